#pragma once
// The shadow: darkens the screen where its geometry stands. At the scene's
// visibility step, before the layers draw, the geometry's silhouette is drawn
// into the shadow's own target of the screen's size, the "on" intensity inside
// it over the "off" intensity around it; after the layer groups the target
// multiplies the frame, so the colour under the silhouette is scaled by the
// "on" intensity and the rest by the "off" one (white: unchanged). The
// geometry is forgotten at every node load.

#include <array>

#include "render/effects/effect_deps.h"
#include "render/effects/held_object.h"
#include "render/frame/drawable.h"
#include "render/effects/screen_pass.h"
#include "render/texture/render_target.h"
#include "render/texture/texture.h"

namespace vt {


class TVShadowEffect {
public:
    using Intensity = std::array<float, 3>;
    static constexpr Intensity kDefaultOn = {0.5f, 0.5f, 0.5f};
    static constexpr Intensity kDefaultOff = {1.0f, 1.0f, 1.0f};

    explicit TVShadowEffect(const TVScreenEffectDeps& deps);

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    // The geometry whose silhouette casts the shadow (null: none); only node
    // drawables cast one.
    void SetGeometry(TVDrawable* drawable);
    TVDrawable* Geometry() const { return m_geometry.Get(); }
    // Each channel taken into 0..1.
    void SetIntensityOn(float r, float g, float b);
    void SetIntensityOff(float r, float g, float b);
    const Intensity& IntensityOn() const { return m_on; }
    const Intensity& IntensityOff() const { return m_off; }
    // Off, no geometry, the default intensities.
    void Reset();

    // The visibility step: the silhouette into the target, while on and
    // holding a geometry. With the view camera current.
    void Render();
    // After the layer groups: the target multiplies the frame, when the
    // silhouette of this frame was drawn.
    void DrawOverFrame();

private:
    TVScreenEffectDeps m_deps;
    TVScreenPass m_pass;
    TVHeld<TVDrawable> m_geometry;
    TVTextureRef<TVRenderTarget> m_target;
    Intensity m_on = kDefaultOn;
    Intensity m_off = kDefaultOff;
    bool m_enabled = false;
    bool m_rendered = false;
};

}  // namespace vt
