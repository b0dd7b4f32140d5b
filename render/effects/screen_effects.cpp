/*
 * Owns the six effects and connects them to the render layers, which then call back into them
 * through raw pointers. Construction registers the four chain effects and this object as the scene
 * overlay, and destruction withdraws all five.
 */
#include "render/effects/screen_effects.h"

namespace vt {

TVScreenEffects::TVScreenEffects(const TVScreenEffectDeps& deps)
    : m_layers(deps.layers),
      m_amulet(deps),
      m_haze(deps),
      m_geometrySet(deps),
      m_lens(deps),
      m_shadow(deps),
      m_projector(deps)
{
    // Without layers the effects still exist and take settings, but nothing is registered.
    if (m_layers == nullptr)
        return;
    m_layers->SetScreenEffect(TVScreenEffectSlot::Amulet, &m_amulet);
    m_layers->SetScreenEffect(TVScreenEffectSlot::Haze, &m_haze);
    m_layers->SetScreenEffect(TVScreenEffectSlot::GeometrySet, &m_geometrySet);
    m_layers->SetScreenEffect(TVScreenEffectSlot::Lens, &m_lens);
    m_layers->SetSceneOverlay(this);
}

TVScreenEffects::~TVScreenEffects()
{
    if (m_layers == nullptr)
        return;
    // The layers outlive this object, so pointers left in place would dangle.
    m_layers->SetSceneOverlay(nullptr);
    for (const TVScreenEffectSlot slot :
         {TVScreenEffectSlot::Amulet, TVScreenEffectSlot::Haze, TVScreenEffectSlot::GeometrySet,
          TVScreenEffectSlot::Lens})
        m_layers->SetScreenEffect(slot, nullptr);
}

void TVScreenEffects::ResetShadowAndProjector()
{
    m_shadow.Reset();
    m_projector.Reset();
}

void TVScreenEffects::SwitchChainOff()
{
    m_amulet.SetEnabled(false);
    m_haze.SetEnabled(false);
    m_geometrySet.ClearGeometries();
    m_geometrySet.SetEnabled(false);
    m_lens.ClearGeometries();
    m_lens.SetEnabled(false);
}

void TVScreenEffects::Draw()
{
    // The order shows in the result: frame 0.4 with light 0.2 and shadow 0.5 gives (0.4 + 0.2) x
    // 0.5 = 0.3, while the shadow first would give 0.4.
    m_projector.DrawOverFrame();
    m_shadow.DrawOverFrame();
}

}  // namespace vt
