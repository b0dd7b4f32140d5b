/*
 * Lays the mist over the frame in a single full-screen pass. SetAdditive and SetOpacity only store
 * settings; Draw turns them into a packed texture factor, sets up the first stage on the shared
 * render-state cache and hands the frame's texture to the screen pass, which issues the draw. The
 * cache has to be filled before that last call.
 */
#include "render/effects/haze_effect.h"

#include <algorithm>
#include <cmath>

#include "render/frame/render_state_cache.h"

namespace vt {

namespace {

// Rounds to nearest with halves away from zero: 255 at opacity 0.5 is 127.5 and gives 128.
std::uint32_t Scaled(std::uint32_t channel, float factor)
{
    return static_cast<std::uint32_t>(std::lround(static_cast<float>(channel) * factor));
}

}  // namespace

void TVHazeEffect::SetOpacity(float opacity)
{
    // NaN reads as no haze.
    m_opacity = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
}

void TVHazeEffect::Draw()
{
    using namespace gfx;
    TVRenderStateCache& cache = *Deps().cache;
    const std::uint32_t alpha = Scaled(255, m_opacity);
    cache.ResetStages();
    if (m_additive) {
        // Add has no weight of its own, so the opacity is multiplied into the colour here: at 0.5
        // each channel 200 becomes 100 and the factor is 0x80646464.
        const std::uint32_t r = Scaled(kMistColour >> 16 & 0xFF, m_opacity);
        const std::uint32_t g = Scaled(kMistColour >> 8 & 0xFF, m_opacity);
        const std::uint32_t b = Scaled(kMistColour & 0xFF, m_opacity);
        cache.SetTextureFactor(alpha << 24 | r << 16 | g << 8 | b);
        cache.SetColorOp2(TextureArg::Texture, TextureArg::TFactor, Value(TextureOp::Add));
    } else {
        // Here the colour stays at full strength, since the blend operation weighs it by the
        // factor's alpha; scaling it too would apply the opacity twice.
        cache.SetTextureFactor(alpha << 24 | (kMistColour & 0xFFFFFF));
        // BlendFactorAlpha: arg1 x factor alpha + arg2 x (1 - factor alpha).
        cache.SetColorOp2(TextureArg::TFactor, TextureArg::Texture, Value(TextureOp::BlendFactorAlpha));
    }
    cache.SetAlphaOp1(TextureArg::Texture, Value(TextureOp::SelectArg1));
    cache.SetFilters(Value(TextureFilter::Point), Value(TextureFilter::Point), Value(TextureFilter::None));
    cache.SetAddress(Value(TextureAddress::Clamp), Value(TextureAddress::Clamp), Value(TextureAddress::Clamp));
    cache.SetTexCoordIndex(0);
    cache.SetTextureTransformFlags(TextureTransformFlags::Disable);
    cache.NextStage();
    cache.SetBlend(Value(Blend::One), Value(Blend::Zero), Value(BlendOp::Add));
    Pass().Draw(FrameTexture() != nullptr ? FrameTexture()->DeviceTexture() : nullptr);
}

}  // namespace vt
