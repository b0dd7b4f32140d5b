#include "render/frame/fixed_view.h"

#include "core/camera/camera_controller.h"
#include "core/hierarchy/transform_state.h"
#include "render/frame/drawable.h"

namespace vt {

TVFixedToScreenView::TVFixedToScreenView(const TVDrawable& drawable)
{
    TVCameraController* cameras = drawable.Host().cameras;
    if (!drawable.FixedToScreen() || cameras == nullptr)
        return;
    m_transforms = &cameras->Transforms();
    m_view = m_transforms->View();
    cameras->GetViewCamera().ApplyDefaultView(*m_transforms);
}

TVFixedToScreenView::~TVFixedToScreenView()
{
    if (m_transforms != nullptr)
        m_transforms->SetView(m_view);
}

TVCamera FixedToScreenCamera(const TVCamera& viewCamera)
{
    // Every camera's default view is the one it has at rest: from the origin
    // along +Y with +Z up.
    TVCamera camera = viewCamera;
    camera.LookAt({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    return camera;
}

}  // namespace vt
