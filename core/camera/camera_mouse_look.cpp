/*
 * Passes captured mouse motion on to the camera controller, and ends the capture when the drag
 * button is let go.
 */
#include "core/camera/camera_mouse_look.h"

#include "core/camera/camera_controller.h"

namespace vt {

void TVCameraMouseLook::OnMotion(std::int32_t dx, std::int32_t dy, std::int32_t /*wheel*/) { m_camera.Turn(dx, dy); }

void TVCameraMouseLook::OnButton(std::uint32_t button, bool pressed)
{
    if (!pressed && button == m_dragButton)
        m_input.ReleaseCapture();
}

}  // namespace vt
