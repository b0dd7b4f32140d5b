/*
 * Draws up to three held geometries over a copy of the frame, with a view that ignores the
 * camera's turning. The setters fill slots that empty themselves when a geometry is destroyed, so
 * Draw tests each slot again every time. The view matrix is shared with other drawing and is put
 * back at the end.
 */
#include "render/effects/lens_effect.h"

#include "core/camera/camera_controller.h"
#include "core/hierarchy/transform_state.h"
#include "render/hierarchy/node_drawable.h"

namespace vt {

TVLensEffect::TVLensEffect(const TVScreenEffectDeps& deps)
    : TVChainEffect(deps), m_geometry(*deps.events), m_highlight(*deps.events), m_overlay(*deps.events)
{
}

void TVLensEffect::Hold(TVHeld<TVDrawable>& slot, TVDrawable* drawable)
{
    slot.Set(drawable);
    if (drawable != nullptr)
        drawable->SetRenderLayer(TVDrawable::kNoLayer);
}

void TVLensEffect::SetGeometry(TVDrawable* drawable)
{
    Hold(m_geometry, drawable);
}

void TVLensEffect::SetHighlightGeometry(TVDrawable* drawable)
{
    Hold(m_highlight, drawable);
}

void TVLensEffect::SetOverlayGeometry(TVDrawable* drawable)
{
    Hold(m_overlay, drawable);
}

void TVLensEffect::ClearGeometries()
{
    m_geometry.Set(nullptr);
    m_highlight.Set(nullptr);
    m_overlay.Set(nullptr);
}

void TVLensEffect::SetEnabled(bool enabled)
{
    TVChainEffect::SetEnabled(enabled);
    // The mapping happens only in this call, so the main geometry has to be set before the effect
    // is switched on; one set later is mapped at the next SetEnabled(true).
    if (enabled)
        if (auto* lens = dynamic_cast<TVNodeDrawable*>(m_geometry.Get()))
            MapFrameOnto(*lens);
}

void TVLensEffect::SetCameraDistance(float distance)
{
    // The camera looks along its -z: a positive distance moves the lens away.
    m_offset = MatTranslation({0, 0, -distance});
}

void TVLensEffect::Draw()
{
    // Copied before the camera test, so the frame is still passed on when there are no cameras.
    CopyFrame();
    TVCameraController* cameras = Deps().cameras;
    if (cameras == nullptr)
        return;
    TVTransformState& transforms = *Deps().transforms;
    const Matrix view = transforms.View();
    // The offset is multiplied on the right, after the view, and so acts in eye space: distance 5
    // takes 5 off each point's eye-space z, whichever way the default view faces.
    transforms.SetView(cameras->GetViewCamera().DefaultView() * m_offset);
    for (TVHeld<TVDrawable>* slot : {&m_geometry, &m_highlight, &m_overlay})
        if (TVDrawable* drawable = slot->Get())
            DrawWithChildren(*drawable);
    transforms.SetView(view);
}

}  // namespace vt
