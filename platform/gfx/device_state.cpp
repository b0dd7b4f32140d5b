/*
 * Fills a DeviceState with the values a Direct3D device starts from, so that the first draw has a
 * defined state even if the caller has set nothing. Each table is zeroed first and the entries
 * that differ from zero are written over it. The render targets, viewport and scissor rectangle
 * are not touched and keep what they held.
 */
#include "platform/gfx/device_state.h"

namespace vt::gfx {

void DeviceState::SetDefaults()
{
    auto rs = [this](RenderState s, std::uint32_t v) { renderStates[Value(s)] = v; };
    // Float states share the array of 32-bit integers, so they go in through FloatBits rather than
    // by a numeric conversion, and whoever reads them has to convert them back the same way.
    auto rsf = [this](RenderState s, float v) { renderStates[Value(s)] = FloatBits(v); };
    // Has to come before the writes below, which it would otherwise erase. A state not named below
    // stays at 0.
    renderStates.fill(0);
    rs(RenderState::ZEnable, 1);
    rs(RenderState::FillMode, Value(FillMode::Solid));
    rs(RenderState::ShadeMode, 2);  // Gouraud
    rs(RenderState::ZWriteEnable, 1);
    rs(RenderState::LastPixel, 1);
    // Source times one plus destination times zero: a pixel replaces what was there, even if
    // blending is turned on with no factors set.
    rs(RenderState::SrcBlend, Value(Blend::One));
    rs(RenderState::DestBlend, Value(Blend::Zero));
    rs(RenderState::CullMode, Value(Cull::CCW));
    rs(RenderState::ZFunc, Value(Cmp::LessEqual));
    rs(RenderState::AlphaFunc, Value(Cmp::Always));
    rsf(RenderState::FogEnd, 1.0f);
    rsf(RenderState::FogDensity, 1.0f);
    rs(RenderState::StencilFail, Value(StencilOp::Keep));
    rs(RenderState::StencilZFail, Value(StencilOp::Keep));
    rs(RenderState::StencilPass, Value(StencilOp::Keep));
    rs(RenderState::StencilFunc, Value(Cmp::Always));
    // All bits set, so neither the stencil test nor a stencil write masks anything out until the
    // caller narrows it.
    rs(RenderState::StencilMask, 0xFFFFFFFF);
    rs(RenderState::StencilWriteMask, 0xFFFFFFFF);
    rs(RenderState::TextureFactor, 0xFFFFFFFF);
    rs(RenderState::Clipping, 1);
    rs(RenderState::Lighting, 1);
    rs(RenderState::ColorVertex, 1);
    rs(RenderState::LocalViewer, 1);
    rs(RenderState::DiffuseMaterialSource, Value(MaterialColorSource::Color1));
    rs(RenderState::SpecularMaterialSource, Value(MaterialColorSource::Color2));
    rsf(RenderState::PointSize, 1.0f);
    rsf(RenderState::PointSizeMin, 1.0f);
    rsf(RenderState::PointScaleA, 1.0f);
    rs(RenderState::MultisampleAntialias, 1);
    rs(RenderState::MultisampleMask, 0xFFFFFFFF);
    rsf(RenderState::PointSizeMax, 64.0f);
    rs(RenderState::ColorWriteEnable, ColorWrite::All);
    rs(RenderState::BlendOp, Value(BlendOp::Add));
    rs(RenderState::PositionDegree, 3);
    rs(RenderState::NormalDegree, 1);
    rsf(RenderState::MinTessellationLevel, 1.0f);
    rsf(RenderState::MaxTessellationLevel, 1.0f);
    rsf(RenderState::AdaptiveTessZ, 1.0f);
    rs(RenderState::CcwStencilFail, Value(StencilOp::Keep));
    rs(RenderState::CcwStencilZFail, Value(StencilOp::Keep));
    rs(RenderState::CcwStencilPass, Value(StencilOp::Keep));
    rs(RenderState::CcwStencilFunc, Value(Cmp::Always));
    rs(RenderState::ColorWriteEnable1, ColorWrite::All);
    rs(RenderState::ColorWriteEnable2, ColorWrite::All);
    rs(RenderState::ColorWriteEnable3, ColorWrite::All);
    rs(RenderState::BlendFactor, 0xFFFFFFFF);
    rs(RenderState::SrcBlendAlpha, Value(Blend::One));
    rs(RenderState::DestBlendAlpha, Value(Blend::Zero));
    rs(RenderState::BlendOpAlpha, Value(BlendOp::Add));

    for (std::uint32_t s = 0; s < kMaxTextureStages; ++s) {
        auto& st = stageStates[s];
        st.fill(0);
        // Only stage 0 works at first: it multiplies the texture by the current colour and takes
        // alpha from the texture alone. The stages after it are disabled, though their arguments
        // are filled in, so turning one on needs no more than an operation.
        st[Value(TextureStageState::ColorOp)] = Value(s == 0 ? TextureOp::Modulate : TextureOp::Disable);
        st[Value(TextureStageState::ColorArg1)] = TextureArg::Texture;
        st[Value(TextureStageState::ColorArg2)] = TextureArg::Current;
        st[Value(TextureStageState::AlphaOp)] = Value(s == 0 ? TextureOp::SelectArg1 : TextureOp::Disable);
        st[Value(TextureStageState::AlphaArg1)] = TextureArg::Texture;
        st[Value(TextureStageState::AlphaArg2)] = TextureArg::Current;
        st[Value(TextureStageState::ColorArg0)] = TextureArg::Current;
        st[Value(TextureStageState::AlphaArg0)] = TextureArg::Current;
        st[Value(TextureStageState::ResultArg)] = TextureArg::Current;
        // Each stage starts on the coordinate set of its own number: stage 2 reads set 2.
        st[Value(TextureStageState::TexCoordIndex)] = s;

        auto& sm = samplerStates[s];
        sm.fill(0);
        sm[Value(SamplerState::AddressU)] = Value(TextureAddress::Wrap);
        sm[Value(SamplerState::AddressV)] = Value(TextureAddress::Wrap);
        sm[Value(SamplerState::AddressW)] = Value(TextureAddress::Wrap);
        sm[Value(SamplerState::MagFilter)] = Value(TextureFilter::Point);
        sm[Value(SamplerState::MinFilter)] = Value(TextureFilter::Point);
        // No mip filter means sampling stays on the base level until the caller asks for more.
        sm[Value(SamplerState::MipFilter)] = Value(TextureFilter::None);
        sm[Value(SamplerState::MaxAnisotropy)] = 1;
    }
    textures.fill(nullptr);

    worlds.fill(Matrix4{});
    view = projection = Matrix4{};
    textureMatrices.fill(Matrix4{});
    material = Material{};
    lights.fill(Light{});
    lightEnabled.fill(false);
    // The bindings here are plain pointers and are dropped without any release, so the objects
    // must be owned elsewhere.
    declaration = nullptr;
    streams.fill(StreamBinding{});
    indices = nullptr;
    pixelShader = nullptr;
    for (auto& c : pixelConstants)
        c.fill(0.0f);
}

}  // namespace vt::gfx
