#pragma once
// The six screen effects of one device, made with the render contexts when the
// device starts and freed with them. The four that chain through render
// targets fill the render layers' effect slots (amulet, haze, geometry set,
// lens, in the chain's order); the projector's light and the shadow are laid
// over the layer groups before the chain; the shadow's silhouette is drawn at
// the scene's visibility step, before the layers.

#include "render/effects/amulet_effect.h"
#include "render/effects/geometry_set_effect.h"
#include "render/effects/haze_effect.h"
#include "render/effects/lens_effect.h"
#include "render/effects/projector_effect.h"
#include "render/effects/shadow_effect.h"
#include "render/frame/render_layers.h"

namespace vt {

class TVScreenEffects final : public TVFrameOverlay {
public:
    // Fills the layers' slots and scene overlay; the layers must outlive the
    // effects.
    explicit TVScreenEffects(const TVScreenEffectDeps& deps);
    // Empties them again.
    ~TVScreenEffects() override;
    TVScreenEffects(const TVScreenEffects&) = delete;
    TVScreenEffects& operator=(const TVScreenEffects&) = delete;

    TVAmuletEffect& Amulet() { return m_amulet; }
    TVHazeEffect& Haze() { return m_haze; }
    TVGeometrySetEffect& GeometrySet() { return m_geometrySet; }
    TVLensEffect& Lens() { return m_lens; }
    TVShadowEffect& Shadow() { return m_shadow; }
    TVProjectorEffect& Projector() { return m_projector; }

    // The scene's visibility step of the frame: with the view camera current
    // and lighting on, before the layers draw.
    void UpdateWhenVisible() { m_shadow.Render(); }
    // The edition switch's reset.
    void ResetShadowAndProjector();
    // A close-up left by an edition switch: the four chain effects off, the
    // geometries they held forgotten.
    void SwitchChainOff();

    // The projector's light, then the shadow.
    void Draw() override;

private:
    TVRenderLayers* m_layers;
    TVAmuletEffect m_amulet;
    TVHazeEffect m_haze;
    TVGeometrySetEffect m_geometrySet;
    TVLensEffect m_lens;
    TVShadowEffect m_shadow;
    TVProjectorEffect m_projector;
};

}  // namespace vt
