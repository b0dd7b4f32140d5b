#pragma once
// The view a drawable fixed to the screen draws under: the view camera's
// default view, whichever way the camera looks. The view in use comes back
// when the scope ends, on every way out of the drawing.

#include "core/camera/camera.h"
#include "core/math/math_matrix.h"

namespace vt {

class TVDrawable;
class TVTransformState;

class TVFixedToScreenView {
public:
    // Nothing changes for a drawable that is not fixed, or one without a
    // camera controller.
    explicit TVFixedToScreenView(const TVDrawable& drawable);
    ~TVFixedToScreenView();
    TVFixedToScreenView(const TVFixedToScreenView&) = delete;
    TVFixedToScreenView& operator=(const TVFixedToScreenView&) = delete;

private:
    TVTransformState* m_transforms = nullptr;
    Matrix m_view{};
};

// What a drawable fixed to the screen is seen by: the view camera's
// projection under its default view, for the tests against the frustum.
TVCamera FixedToScreenCamera(const TVCamera& viewCamera);

}  // namespace vt
