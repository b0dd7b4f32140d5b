#pragma once
// The capability record of the device, with the fields and flag values of the
// Direct3D 9 record that the renderer and the start-up check read. The device
// reports one fixed, full set: every path of the renderer that asks for a
// feature finds it, on any GL 3.3 driver including Mesa's software one.

#include <cstdint>

#include "platform/gfx/types.h"

namespace vt::gfx {

namespace Caps2Flags {
inline constexpr std::uint32_t CanAutoGenMipMap = 0x40000000;
inline constexpr std::uint32_t DynamicTextures = 0x20000000;
}  // namespace Caps2Flags

namespace PrimitiveMiscCaps {
inline constexpr std::uint32_t MaskZ = 0x2;
inline constexpr std::uint32_t CullNone = 0x10;
inline constexpr std::uint32_t CullCW = 0x20;
inline constexpr std::uint32_t CullCCW = 0x40;
inline constexpr std::uint32_t ColorWriteEnable = 0x80;
inline constexpr std::uint32_t BlendOp = 0x800;
inline constexpr std::uint32_t TssArgTemp = 0x400;
inline constexpr std::uint32_t PerStageConstant = 0x8000;
inline constexpr std::uint32_t SeparateAlphaBlend = 0x20000;
}  // namespace PrimitiveMiscCaps

namespace BlendCaps {
inline constexpr std::uint32_t Zero = 0x1;
inline constexpr std::uint32_t One = 0x2;
inline constexpr std::uint32_t SrcColor = 0x4;
inline constexpr std::uint32_t InvSrcColor = 0x8;
inline constexpr std::uint32_t SrcAlpha = 0x10;
inline constexpr std::uint32_t InvSrcAlpha = 0x20;
inline constexpr std::uint32_t DestAlpha = 0x40;
inline constexpr std::uint32_t InvDestAlpha = 0x80;
inline constexpr std::uint32_t DestColor = 0x100;
inline constexpr std::uint32_t InvDestColor = 0x200;
inline constexpr std::uint32_t SrcAlphaSat = 0x400;
inline constexpr std::uint32_t BothSrcAlpha = 0x800;
inline constexpr std::uint32_t BothInvSrcAlpha = 0x1000;
inline constexpr std::uint32_t BlendFactor = 0x2000;
}  // namespace BlendCaps

namespace AddressCaps {
inline constexpr std::uint32_t Wrap = 0x1;
inline constexpr std::uint32_t Mirror = 0x2;
inline constexpr std::uint32_t Clamp = 0x4;
inline constexpr std::uint32_t Border = 0x8;
inline constexpr std::uint32_t IndependentUV = 0x10;
inline constexpr std::uint32_t MirrorOnce = 0x20;
}  // namespace AddressCaps

namespace FvfCaps {
inline constexpr std::uint32_t TexCoordCountMask = 0xFFFF;
inline constexpr std::uint32_t DoNotStripElements = 0x80000;
}  // namespace FvfCaps

// The TextureOpCaps bit of a texture operation.
constexpr std::uint32_t TextureOpCap(TextureOp op) { return 1u << (Value(op) - 1); }

constexpr std::uint32_t PixelShaderVersion(std::uint32_t major, std::uint32_t minor)
{
    return 0xFFFF0000u | major << 8 | minor;
}

namespace RasterCaps {
inline constexpr std::uint32_t MipMapLodBias = 0x2000;
inline constexpr std::uint32_t ScissorTest = 0x1000000;
}  // namespace RasterCaps

namespace TextureCaps {
// Texture coordinates divided by their last component (the projector lamp's
// projected texture).
inline constexpr std::uint32_t Projected = 0x400;
}  // namespace TextureCaps

namespace DevCaps {
inline constexpr std::uint32_t HwTransformAndLight = 0x10000;
}  // namespace DevCaps

struct Caps {
    std::uint32_t devCaps = 0;
    std::uint32_t caps2 = 0;
    std::uint32_t primitiveMiscCaps = 0;
    std::uint32_t rasterCaps = 0;
    std::uint32_t srcBlendCaps = 0;
    std::uint32_t destBlendCaps = 0;
    std::uint32_t textureCaps = 0;
    std::uint32_t textureAddressCaps = 0;
    std::uint32_t textureOpCaps = 0;
    std::uint32_t fvfCaps = 0;
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
    std::uint32_t maxTextureBlendStages = 0;
    std::uint32_t maxSimultaneousTextures = 0;
    std::uint32_t maxActiveLights = 0;
    std::uint32_t maxVertexBlendMatrices = 0;
    std::uint32_t maxVertexBlendMatrixIndex = 0;
    std::uint32_t maxStreams = 0;
    std::uint32_t maxPrimitiveCount = 0;
    std::uint32_t maxVertexIndex = 0;
    std::uint32_t pixelShaderVersion = 0;
    std::uint32_t vertexShaderVersion = 0;
    // The range of pixel shader 1.x registers: -value .. +value.
    float pixelShader1xMaxValue = 0;
};

// The record every device of this layer reports; the texture size limits come
// from the driver (at least 2048 on any GL 3.3 driver).
Caps FullCaps(std::uint32_t maxTextureSize);

// Whether a resource of this format, usage and type can be made.
bool IsFormatSupported(std::uint32_t usage, ResourceType type, Format format);

}  // namespace vt::gfx
