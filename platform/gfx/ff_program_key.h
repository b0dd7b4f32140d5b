#pragma once
// The key of a generated program: exactly the states that change the
// program's text, reduced so that states which cannot matter (the arguments
// an operation does not read, the stages after the first disabled one, the
// lighting inputs while lighting is off, the combiner while a pixel shader
// replaces it) do not split the cache. Values that only feed uniforms
// (matrices, colours, the alpha reference, shader constants) are not part of
// it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/gfx/types.h"

namespace vt::gfx {

struct DeviceState;
struct VertexInputs;
class PixelShader;

struct FfStageKey {
    std::uint8_t colorOp = 0;  // TextureOp, 0 past the last stage (and under a pixel shader)
    std::uint8_t alphaOp = 0;
    std::array<std::uint8_t, 3> colorArgs{};  // arg1, arg2, arg0
    std::array<std::uint8_t, 3> alphaArgs{};
    std::uint8_t resultToTemp = 0;
    std::uint8_t sampled = 0;          // the combiner reads this stage's texture
    std::uint8_t texCoordOut = 0;      // the vertex part writes this stage's coordinates
    std::uint8_t texCoordSet = 0;      // 0..7
    std::uint8_t texCoordGen = 0;      // TexCoordIndex high word: 0 pass-through .. 4 sphere map
    std::uint8_t texCoordInput = 0;    // components of the set in the vertices (pass-through)
    std::uint8_t transformCount = 0;   // 0 none, 1..4
    std::uint8_t projected = 0;
    std::uint8_t reserved = 0;
    friend bool operator==(const FfStageKey&, const FfStageKey&) = default;
};

struct FfProgramKey {
    // The pixel shader that replaces the combiner (its serial), 0 for none.
    std::uint32_t pixelShader = 0;
    std::array<FfStageKey, kMaxTextureStages> stages{};
    std::uint8_t alphaFunc = 0;  // Cmp; Always while alpha test is off
    std::uint8_t specularAdd = 0;
    std::uint8_t positionComponents = 0;
    std::uint8_t positionT = 0;
    std::uint8_t color0 = 0;
    std::uint8_t color1 = 0;
    // Lighting, all 0 while lighting is off.
    std::uint8_t lighting = 0;
    std::uint8_t specularLighting = 0;
    std::uint8_t diffuseSource = 0;   // MaterialColorSource after the vertex-colour test
    std::uint8_t ambientSource = 0;
    std::uint8_t specularSource = 0;
    std::uint8_t emissiveSource = 0;
    std::array<std::uint8_t, kMaxLights> lightTypes{};  // LightType of enabled lights, 0 for off
    // The camera-space normal, read by lighting or coordinate generation.
    std::uint8_t normal = 0;
    std::uint8_t normalize = 0;
    // Read by specular lighting and the reflection vector.
    std::uint8_t localViewer = 0;
    // Camera-space position or normal needed by texture-coordinate generation.
    std::uint8_t needsEyeSpace = 0;
    // Vertex blending: the number of world matrices blended (0: none),
    // whether the vertices index them, the weight components the vertices
    // carry and whether the indices arrive as normalised bytes.
    std::uint8_t blendMatrices = 0;
    std::uint8_t blendIndexed = 0;
    std::uint8_t blendWeightInput = 0;
    std::uint8_t blendIndicesNormalized = 0;

    friend bool operator==(const FfProgramKey&, const FfProgramKey&) = default;
};
static_assert(std::has_unique_object_representations_v<FfProgramKey>, "the key is hashed as bytes: no padding");

struct FfProgramKeyHash {
    std::size_t operator()(const FfProgramKey& key) const;
};

// `texturedMask`: bit per stage that has a texture bound. `pixelShader`: the
// shader in force, null for the fixed-function combiner.
FfProgramKey MakeFfProgramKey(const DeviceState& state, const VertexInputs& inputs, std::uint32_t texturedMask,
                              const PixelShader* pixelShader = nullptr);

// Whether an operation reads argument 1, 2 and 0.
struct OpArguments {
    bool arg1, arg2, arg0;
};
OpArguments ArgumentsOf(TextureOp op);

}  // namespace vt::gfx
