#include "core/camera/camera_mouse_look.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/camera/camera_controller.h"
#include "core/hierarchy/transform_state.h"

namespace vt {
namespace {

// The whole road of a drag: the view widget's events into the queue, the
// poll, the listener, the camera.
TEST(CameraMouseLook, InjectedMotionTurnsTheCameraUntilTheButtonIsReleased)
{
    TVEventRegistry registry;
    TVTransformState transforms;
    TVCameraController camera(&registry, transforms, nullptr);
    input::MouseQueue queue;
    TVInputManager input;
    TVCameraMouseLook look(camera, input);
    const int mouse = input.AddDevice(&queue, &look, true);

    queue.PushMotion(500, 0);  // before the capture: not recorded
    input.Capture(mouse, true);
    queue.PushButton(0, true);
    queue.PushMotion(40, -10);
    queue.PushMotion(60, -40);
    input.Poll();
    camera.Update();
    // 100 counts right and 50 up at 0.0018 rad per count: the view turns
    // right, which lowers the yaw.
    EXPECT_NEAR(camera.Yaw(), 360 - 10.31324f, 1e-3f);
    EXPECT_GT(camera.GetViewCamera().GetViewDirection().x, 0.1f);
    EXPECT_NEAR(camera.Pitch(), 5.15662f, 1e-4f);
    EXPECT_TRUE(input.HasCapture());

    queue.PushButton(1, false);  // another button: the drag goes on
    queue.PushMotion(-100, 0);
    input.Poll();
    EXPECT_NEAR(std::fmod(camera.Yaw(), 360.0f), 0.0f, 1e-3f);

    queue.PushButton(0, false);
    input.Poll();
    EXPECT_FALSE(input.HasCapture());
    queue.PushMotion(100, 100);  // released: no longer recorded
    input.Poll();
    EXPECT_NEAR(std::fmod(camera.Yaw(), 360.0f), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace vt
