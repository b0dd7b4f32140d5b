#include "platform/gfx/ff_program_key.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/device_state.h"
#include "platform/gfx/pixel_shader.h"
#include "platform/gfx/vertex_declaration.h"

namespace vt::gfx {

std::size_t FfProgramKeyHash::operator()(const FfProgramKey& key) const
{
    // Eight bytes a step over the key, which has no padding, then a final
    // mix so that every bit of the last word reaches the low bits.
    static_assert(sizeof(FfProgramKey) % sizeof(std::uint64_t) == 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&key);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < sizeof key; i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        hash = (hash ^ word) * 0x100000001b3ull;
        hash ^= hash >> 29;
    }
    hash ^= hash >> 32;
    hash *= 0xd6e8feb86659fd93ull;
    hash ^= hash >> 32;
    return static_cast<std::size_t>(hash);
}

OpArguments ArgumentsOf(TextureOp op)
{
    switch (op) {
    case TextureOp::Disable:
    case TextureOp::BumpEnvMap:
    case TextureOp::BumpEnvMapLuminance:
        // A bump stage reads its texture as offsets and passes the current
        // colour on.
        return {false, false, false};
    case TextureOp::SelectArg1:
    case TextureOp::PreModulate:
        return {true, false, false};
    case TextureOp::SelectArg2:
        return {false, true, false};
    case TextureOp::MultiplyAdd:
    case TextureOp::Lerp:
        return {true, true, true};
    default:
        return {true, true, false};
    }
}

namespace {

bool IsKnownOp(std::uint32_t op) { return op >= Value(TextureOp::Disable) && op <= Value(TextureOp::Lerp); }

bool ReadsArg(std::uint32_t arg, std::uint32_t selector) { return (arg & TextureArg::SelectMask) == selector; }

// Operations that read the stage's texture whatever their arguments: the
// texture-alpha blends and the bump offsets.
bool ReadsTextureImplicitly(TextureOp op)
{
    return op == TextureOp::BlendTextureAlpha || op == TextureOp::BlendTextureAlphaPM ||
           op == TextureOp::BumpEnvMap || op == TextureOp::BumpEnvMapLuminance;
}

}  // namespace

namespace {

// The vertex-side fields of a stage: where its coordinates come from and
// how they are transformed. Returns whether they need camera space.
bool FillCoordinates(FfStageKey& k, const DeviceState& state, const VertexInputs& inputs, std::uint32_t s)
{
    const std::uint32_t index = state.Stage(s, TextureStageState::TexCoordIndex);
    const std::uint32_t flags = state.Stage(s, TextureStageState::TextureTransformFlags);
    k.texCoordOut = 1;
    k.texCoordSet = static_cast<std::uint8_t>(index & 7);
    k.texCoordGen = static_cast<std::uint8_t>(index >> 16 <= 4 ? index >> 16 : 0);
    k.texCoordInput = k.texCoordGen == 0 ? inputs.texCoords[k.texCoordSet] : 3;
    k.transformCount = static_cast<std::uint8_t>((flags & 0xFF) <= 4 ? flags & 0xFF : 0);
    k.projected = (flags & TextureTransformFlags::Projected) && k.transformCount > 1 ? 1 : 0;
    return k.texCoordGen != 0;
}

}  // namespace

FfProgramKey MakeFfProgramKey(const DeviceState& state, const VertexInputs& inputs, std::uint32_t texturedMask,
                              const PixelShader* pixelShader)
{
    FfProgramKey key;
    bool eyeSpace = false;
    if (pixelShader) {
        // The shader replaces the combiner; the vertex part still makes the
        // coordinates of every texture register it reads, from the stage of
        // the same number.
        key.pixelShader = pixelShader->Serial();
        for (std::uint32_t s = 0; s < kMaxTextureStages; ++s) {
            if (pixelShader->TexCoordMask() & (1u << s)) {
                eyeSpace |= FillCoordinates(key.stages[s], state, inputs, s);
                key.stages[s].projected &= (pixelShader->ProjectedTexCoordMask() >> s) & 1;
            }
        }
    }
    for (std::uint32_t s = 0; s < kMaxTextureStages && !pixelShader; ++s) {
        const std::uint32_t colorOp = state.Stage(s, TextureStageState::ColorOp);
        if (!IsKnownOp(colorOp) || colorOp == Value(TextureOp::Disable))
            break;
        std::uint32_t alphaOp = state.Stage(s, TextureStageState::AlphaOp);
        // A disabled (or unknown) alpha operation beside a working colour
        // operation passes the alpha on.
        const bool alphaPasses = !IsKnownOp(alphaOp) || alphaOp == Value(TextureOp::Disable);
        const std::array<std::uint32_t, 3> colorArgs{state.Stage(s, TextureStageState::ColorArg1),
                                                     state.Stage(s, TextureStageState::ColorArg2),
                                                     state.Stage(s, TextureStageState::ColorArg0)};
        std::array<std::uint32_t, 3> alphaArgs{state.Stage(s, TextureStageState::AlphaArg1),
                                               state.Stage(s, TextureStageState::AlphaArg2),
                                               state.Stage(s, TextureStageState::AlphaArg0)};
        if (alphaPasses) {
            alphaOp = Value(TextureOp::SelectArg1);
            alphaArgs = {TextureArg::Current, 0, 0};
        }
        const OpArguments colorUses = ArgumentsOf(static_cast<TextureOp>(colorOp));
        const OpArguments alphaUses = ArgumentsOf(static_cast<TextureOp>(alphaOp));
        const std::array<bool, 3> colorUsed{colorUses.arg1, colorUses.arg2, colorUses.arg0};
        const std::array<bool, 3> alphaUsed{alphaUses.arg1, alphaUses.arg2, alphaUses.arg0};

        bool readsTexture = ReadsTextureImplicitly(static_cast<TextureOp>(colorOp)) ||
                            ReadsTextureImplicitly(static_cast<TextureOp>(alphaOp));
        for (std::size_t i = 0; i < 3; ++i) {
            readsTexture |= colorUsed[i] && ReadsArg(colorArgs[i], TextureArg::Texture);
            readsTexture |= alphaUsed[i] && ReadsArg(alphaArgs[i], TextureArg::Texture);
        }
        // A stage that reads a texture it does not have is off, and so is
        // every stage after it: binding no texture disables the stage.
        if (readsTexture && !(texturedMask & (1u << s)))
            break;

        FfStageKey& k = key.stages[s];
        k.colorOp = static_cast<std::uint8_t>(colorOp);
        k.alphaOp = static_cast<std::uint8_t>(alphaOp);
        for (std::size_t i = 0; i < 3; ++i) {
            k.colorArgs[i] = colorUsed[i] ? static_cast<std::uint8_t>(colorArgs[i] & 0x3F) : 0;
            k.alphaArgs[i] = alphaUsed[i] ? static_cast<std::uint8_t>(alphaArgs[i] & 0x3F) : 0;
        }
        k.resultToTemp = ReadsArg(state.Stage(s, TextureStageState::ResultArg), TextureArg::Temp) ? 1 : 0;
        if (readsTexture) {
            k.sampled = 1;
            eyeSpace |= FillCoordinates(k, state, inputs, s);
        }
    }
    key.alphaFunc = static_cast<std::uint8_t>(state.Render(RenderState::AlphaTestEnable)
                                                  ? state.Render(RenderState::AlphaFunc)
                                                  : Value(Cmp::Always));
    if (key.alphaFunc < Value(Cmp::Never) || key.alphaFunc > Value(Cmp::Always))
        key.alphaFunc = Value(Cmp::Always);
    // The specular sum is added by the fixed-function combiner only.
    key.specularAdd = state.Render(RenderState::SpecularEnable) && !pixelShader ? 1 : 0;
    key.positionComponents = inputs.position;
    key.positionT = inputs.positionT ? 1 : 0;
    key.color0 = inputs.color0 ? 1 : 0;
    key.color1 = inputs.color1 ? 1 : 0;

    bool normalGenerated = false, reflectionGenerated = false;
    for (const FfStageKey& k : key.stages) {
        if (!k.texCoordOut)
            continue;
        normalGenerated |= k.texCoordGen == 1 || k.texCoordGen == 3 || k.texCoordGen == 4;
        reflectionGenerated |= k.texCoordGen == 3;
    }

    // Pre-transformed vertices are never lit.
    const bool lit = state.Render(RenderState::Lighting) && !inputs.positionT;
    if (lit) {
        key.lighting = 1;
        key.specularLighting = state.Render(RenderState::SpecularEnable) ? 1 : 0;
        // A vertex colour source without that colour in the vertices falls
        // back to the material, as does any source while colour vertex is off.
        auto source = [&](RenderState rs) -> std::uint8_t {
            const std::uint32_t v = state.Render(rs);
            if (!state.Render(RenderState::ColorVertex))
                return 0;
            if (v == Value(MaterialColorSource::Color1) && inputs.color0)
                return 1;
            if (v == Value(MaterialColorSource::Color2) && inputs.color1)
                return 2;
            return 0;
        };
        key.diffuseSource = source(RenderState::DiffuseMaterialSource);
        key.ambientSource = source(RenderState::AmbientMaterialSource);
        key.specularSource = source(RenderState::SpecularMaterialSource);
        key.emissiveSource = source(RenderState::EmissiveMaterialSource);
        for (std::uint32_t i = 0; i < kMaxLights; ++i) {
            const auto type = Value(state.lights[i].type);
            if (state.lightEnabled[i] && type >= Value(LightType::Point) && type <= Value(LightType::Directional))
                key.lightTypes[i] = static_cast<std::uint8_t>(type);
        }
    }
    if ((lit || normalGenerated) && inputs.normal) {
        key.normal = 1;
        key.normalize = state.Render(RenderState::NormalizeNormals) ? 1 : 0;
    }
    if ((key.specularLighting || reflectionGenerated) && state.Render(RenderState::LocalViewer))
        key.localViewer = 1;
    key.needsEyeSpace = eyeSpace ? 1 : 0;

    // Vertex blending: 1 to 3 weights blend 2 to 4 matrices, the last
    // weight being 1 minus the others; "0 weights" uses one matrix, which
    // matters only when the vertices index it. Tweening is not emulated.
    if (!inputs.positionT) {
        const std::uint32_t blend = state.Render(RenderState::VertexBlend);
        std::uint8_t matrices = 0;
        if (blend >= Value(VertexBlendFlags::Weights1) && blend <= Value(VertexBlendFlags::Weights3))
            matrices = static_cast<std::uint8_t>(blend + 1);
        else if (blend == Value(VertexBlendFlags::Weights0))
            matrices = 1;
        const bool indexed = matrices > 0 && state.Render(RenderState::IndexedVertexBlendEnable) && inputs.blendIndices;
        if (indexed || matrices > 1) {
            key.blendMatrices = matrices;
            key.blendIndexed = indexed ? 1 : 0;
            key.blendWeightInput = std::min<std::uint8_t>(inputs.blendWeights, 4);
            key.blendIndicesNormalized = indexed && inputs.blendIndicesNormalized ? 1 : 0;
        }
    }
    return key;
}

}  // namespace vt::gfx
