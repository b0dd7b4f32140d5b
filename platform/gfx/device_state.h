#pragma once
// The state recorded by the device's setters, in Direct3D's terms: what the
// caller last set, before any translation to GL. Draws resolve it; the
// device's dirty flags say which parts changed since the last draw.

#include <array>
#include <cstdint>

#include "platform/gfx/types.h"

namespace vt::gfx {

class Texture;
class VertexBuffer;
class IndexBuffer;
class VertexDeclaration;
class Surface;
class PixelShader;

struct StreamBinding {
    VertexBuffer* buffer = nullptr;
    std::uint32_t offset = 0;
    std::uint32_t stride = 0;
    friend bool operator==(const StreamBinding&, const StreamBinding&) = default;
};

struct DeviceState {
    std::array<std::uint32_t, kRenderStateCount> renderStates{};
    std::array<std::array<std::uint32_t, kTextureStageStateCount>, kMaxTextureStages> stageStates{};
    std::array<std::array<std::uint32_t, kSamplerStateCount>, kMaxTextureStages> samplerStates{};
    std::array<Texture*, kMaxTextureStages> textures{};

    // World matrices: index 0 is the world transform, the others serve
    // vertex blending.
    std::array<Matrix4, kMaxWorldMatrices> worlds{};
    Matrix4 view;
    Matrix4 projection;
    std::array<Matrix4, kMaxTextureStages> textureMatrices{};

    Material material;
    std::array<Light, kMaxLights> lights{};
    std::array<bool, kMaxLights> lightEnabled{};

    Viewport viewport;
    Rect scissor;

    VertexDeclaration* declaration = nullptr;
    std::array<StreamBinding, kMaxStreams> streams{};
    IndexBuffer* indices = nullptr;

    PixelShader* pixelShader = nullptr;
    std::array<std::array<float, 4>, kMaxPixelShaderConstants> pixelConstants{};

    Surface* renderTarget = nullptr;
    Surface* depthStencil = nullptr;

    std::uint32_t Render(RenderState s) const { return renderStates[Value(s)]; }
    std::uint32_t Stage(std::uint32_t stage, TextureStageState s) const { return stageStates[stage][Value(s)]; }
    std::uint32_t Sampler(std::uint32_t stage, SamplerState s) const { return samplerStates[stage][Value(s)]; }

    // Direct3D's values at device creation (render targets and bindings
    // are left to the device).
    void SetDefaults();
};

}  // namespace vt::gfx
