/*
 * Works in two steps per frame, joined by m_target and m_rendered. Render draws the geometry as a
 * flat silhouette into the target and sets the flag; DrawOverFrame later multiplies the frame by
 * that target and clears the flag. Both write their stage and blend states to the shared cache, so
 * neither relies on what the other left there.
 */
#include "render/effects/shadow_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/device.h"
#include "render/effects/geometry_pass.h"
#include "render/frame/render_state_cache.h"
#include "render/hierarchy/node_drawable.h"

namespace vt {

namespace {

float Channel(float value)
{
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// Needs channels within 0..1, which Channel ensures in the setters; a larger value would run into
// the next byte. 0.5 becomes 128.
std::uint32_t Packed(const TVShadowEffect::Intensity& c)
{
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255.0f)); };
    return 0xFF000000u | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

}  // namespace

TVShadowEffect::TVShadowEffect(const TVScreenEffectDeps& deps) : m_deps(deps), m_pass(deps), m_geometry(*deps.events)
{
}

void TVShadowEffect::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    // The target is made at the first switch-on and kept when the effect goes off or is reset, so
    // switching again costs no new one.
    if (enabled && !m_target && m_deps.targets != nullptr) {
        m_target = MakeScreenColourTarget(*m_deps.targets);
    }
}

void TVShadowEffect::SetGeometry(TVDrawable* drawable)
{
    m_geometry.Set(drawable);
}

void TVShadowEffect::SetIntensityOn(float r, float g, float b)
{
    m_on = {Channel(r), Channel(g), Channel(b)};
}

void TVShadowEffect::SetIntensityOff(float r, float g, float b)
{
    m_off = {Channel(r), Channel(g), Channel(b)};
}

void TVShadowEffect::Reset()
{
    m_enabled = false;
    m_geometry.Set(nullptr);
    m_on = kDefaultOn;
    m_off = kDefaultOff;
    m_rendered = false;
}

void TVShadowEffect::Render()
{
    // Cleared before the tests, so a frame that draws no silhouette can't reuse an older one.
    m_rendered = false;
    auto* geometry = dynamic_cast<TVNodeDrawable*>(m_geometry.Get());
    // BeginRender comes last in the condition: once it has succeeded, nothing returns before the
    // matching EndRender.
    if (!m_enabled || geometry == nullptr || !m_target || !m_target->BeginRender())
        return;
    using namespace gfx;
    TVRenderStateCache& cache = *m_deps.cache;
    // Only the colour is cleared; depth is neither tested nor written below, so the silhouette
    // covers the geometry's whole outline even where something stands in front of it.
    m_deps.device->Clear({}, ClearFlags::Target, Packed(m_off), 1.0f, 0);
    cache.ResetStages();
    cache.SetTextureFactor(Packed(m_on));
    // Colour and alpha both come from the factor, so the geometry's own textures and lighting
    // leave no trace in the silhouette.
    cache.SetColorOp1(TextureArg::TFactor, Value(TextureOp::SelectArg1));
    cache.SetAlphaOp1(TextureArg::TFactor, Value(TextureOp::SelectArg1));
    cache.NextStage();
    cache.SetBlend(Value(Blend::One), Value(Blend::Zero), Value(BlendOp::Add));
    {
        TVStatePush zEnable(cache, TVPushedState::ZEnable, 0);
        TVStatePush zWrite(cache, TVPushedState::ZWriteEnable, 0);
        TVStatePush lighting(cache, TVPushedState::Lighting, 0);
        TVStatePush cull(cache, TVPushedState::CullMode, Value(Cull::None));
        m_deps.device->SetTexture(0, nullptr);
        DrawGeometryWithCurrentStates(*geometry, *m_deps.transforms, cache);
    }
    m_target->EndRender();
    if (m_deps.statesReplaced)
        m_deps.statesReplaced();
    m_rendered = true;
}

void TVShadowEffect::DrawOverFrame()
{
    if (!m_rendered || !m_enabled || !m_target)
        return;
    // Each silhouette is used once: a second call without a new Render does nothing.
    m_rendered = false;
    using namespace gfx;
    TVRenderStateCache& cache = *m_deps.cache;
    cache.ResetStages();
    cache.SetColorOp1(TextureArg::Texture, Value(TextureOp::SelectArg1));
    cache.SetAlphaOp1(TextureArg::Texture, Value(TextureOp::SelectArg1));
    // The target has the screen's size, so point sampling takes one texel per pixel and keeps the
    // outline unblurred.
    cache.SetFilters(Value(TextureFilter::Point), Value(TextureFilter::Point), Value(TextureFilter::None));
    cache.SetAddress(Value(TextureAddress::Clamp), Value(TextureAddress::Clamp), Value(TextureAddress::Clamp));
    cache.SetTexCoordIndex(0);
    cache.SetTextureTransformFlags(TextureTransformFlags::Disable);
    cache.NextStage();
    // frame x target.
    cache.SetBlend(Value(Blend::Zero), Value(Blend::SrcColor), Value(BlendOp::Add));
    // These two last to the end of the function and so cover the quad; the pass itself only pushes
    // lighting and culling. With on = 0.5, a frame value of 0.8 under the silhouette becomes about
    // 0.4.
    TVStatePush zEnable(cache, TVPushedState::ZEnable, 0);
    TVStatePush zWrite(cache, TVPushedState::ZWriteEnable, 0);
    m_pass.Draw(m_target->DeviceTexture());
}

}  // namespace vt
