#pragma once
// The lens: a geometry that shows the frame through it, held in front of the
// eye. The frame the layers drew into the lens's target is copied to the
// screen; then the main geometry, whose materials show that frame on their
// first stage, the highlight and the overlay geometry are drawn over it under
// the view camera's default view moved along the line of sight by the camera
// distance, so the lens stays where it is on the screen while the camera
// turns. None of the three is in a render layer, nor, once the lens is on,
// the node drawables among the main geometry's children (a link node's
// linked hierarchy): the lens alone draws them.

#include "core/math/math_matrix.h"
#include "render/effects/chain_effect.h"
#include "render/effects/held_object.h"
#include "render/frame/drawable.h"

namespace vt {


class TVLensEffect final : public TVChainEffect {
public:
    explicit TVLensEffect(const TVScreenEffectDeps& deps);

    // Each stores the drawable (null clears the slot) and moves it out of the
    // drawn layers (render layer 33).
    void SetGeometry(TVDrawable* drawable);
    void SetHighlightGeometry(TVDrawable* drawable);
    void SetOverlayGeometry(TVDrawable* drawable);
    // Forgets the three; they stay out of the layers.
    void ClearGeometries();
    // On, and the main geometry a node drawable: the lens's frame is mapped
    // onto its tasks and its children, which leave the layers.
    void SetEnabled(bool enabled) override;
    // The offset matrix: the lens geometries moved `distance` along the line
    // of sight, away from the eye.
    void SetCameraDistance(float distance);

    TVDrawable* Geometry() const { return m_geometry.Get(); }
    TVDrawable* HighlightGeometry() const { return m_highlight.Get(); }
    TVDrawable* OverlayGeometry() const { return m_overlay.Get(); }
    const Matrix& OffsetMatrix() const { return m_offset; }

    void Draw() override;

private:
    void Hold(TVHeld<TVDrawable>& slot, TVDrawable* drawable);

    TVHeld<TVDrawable> m_geometry;
    TVHeld<TVDrawable> m_highlight;
    TVHeld<TVDrawable> m_overlay;
    Matrix m_offset = kIdentityMatrix;
};

}  // namespace vt
