#pragma once
// Looking around with the mouse: the captured mouse's motion turns the camera
// controller, and letting go of the button that began the drag ends the
// capture. The shell captures the mouse when the user presses a button on the
// view.

#include <cstdint>

#include "core/camera/mouse_input.h"

namespace vt {

class TVCameraController;

class TVCameraMouseLook final : public TVInputListener {
public:
    // Neither is owned; both must outlive the listener.
    TVCameraMouseLook(TVCameraController& camera, TVInputManager& input) : m_camera(camera), m_input(input) {}

    void OnMotion(std::int32_t dx, std::int32_t dy, std::int32_t wheel) override;
    void OnButton(std::uint32_t button, bool pressed) override;

    void SetDragButton(std::uint32_t button) { m_dragButton = button; }
    std::uint32_t DragButton() const { return m_dragButton; }

private:
    TVCameraController& m_camera;
    TVInputManager& m_input;
    std::uint32_t m_dragButton = 0;
};

}  // namespace vt
