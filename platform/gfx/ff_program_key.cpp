#include "platform/gfx/ff_program_key.h"

#include <cstring>

#include "platform/gfx/device_state.h"
#include "platform/gfx/vertex_declaration.h"

namespace vt::gfx {

std::size_t FfProgramKeyHash::operator()(const FfProgramKey& key) const
{
    // FNV-1a over the bytes; the key has no padding.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&key);
    for (std::size_t i = 0; i < sizeof key; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ull;
    }
    return static_cast<std::size_t>(hash);
}

OpArguments ArgumentsOf(TextureOp op)
{
    switch (op) {
    case TextureOp::Disable:
        return {false, false, false};
    case TextureOp::SelectArg1:
    case TextureOp::PreModulate:
    case TextureOp::BumpEnvMap:
    case TextureOp::BumpEnvMapLuminance:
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

// The operation's texture-alpha blends read the texture as well.
bool ReadsTextureImplicitly(TextureOp op)
{
    return op == TextureOp::BlendTextureAlpha || op == TextureOp::BlendTextureAlphaPM;
}

}  // namespace

FfProgramKey MakeFfProgramKey(const DeviceState& state, const VertexInputs& inputs, std::uint32_t texturedMask)
{
    FfProgramKey key;
    std::uint8_t eyeSpace = 0;
    for (std::uint32_t s = 0; s < kMaxTextureStages; ++s) {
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
            const std::uint32_t index = state.Stage(s, TextureStageState::TexCoordIndex);
            const std::uint32_t flags = state.Stage(s, TextureStageState::TextureTransformFlags);
            k.sampled = 1;
            k.texCoordSet = static_cast<std::uint8_t>(index & 7);
            k.texCoordGen = static_cast<std::uint8_t>(index >> 16 <= 4 ? index >> 16 : 0);
            k.texCoordInput = k.texCoordGen == 0 ? inputs.texCoords[k.texCoordSet] : 3;
            k.transformCount = static_cast<std::uint8_t>((flags & 0xFF) <= 4 ? flags & 0xFF : 0);
            k.projected = (flags & TextureTransformFlags::Projected) && k.transformCount > 1 ? 1 : 0;
            if (k.texCoordGen != 0)
                eyeSpace = 1;
        }
    }

    key.alphaFunc = static_cast<std::uint8_t>(state.Render(RenderState::AlphaTestEnable)
                                                  ? state.Render(RenderState::AlphaFunc)
                                                  : Value(Cmp::Always));
    if (key.alphaFunc < Value(Cmp::Never) || key.alphaFunc > Value(Cmp::Always))
        key.alphaFunc = Value(Cmp::Always);
    key.specularAdd = state.Render(RenderState::SpecularEnable) ? 1 : 0;
    key.positionComponents = inputs.position;
    key.positionT = inputs.positionT ? 1 : 0;
    key.color0 = inputs.color0 ? 1 : 0;
    key.color1 = inputs.color1 ? 1 : 0;

    // Pre-transformed vertices are never lit.
    if (state.Render(RenderState::Lighting) && !inputs.positionT) {
        key.lighting = 1;
        key.normal = inputs.normal ? 1 : 0;
        key.normalize = state.Render(RenderState::NormalizeNormals) ? 1 : 0;
        key.localViewer = state.Render(RenderState::LocalViewer) ? 1 : 0;
        key.specularLighting = key.specularAdd;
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
    key.needsEyeSpace = eyeSpace;
    return key;
}

}  // namespace vt::gfx
