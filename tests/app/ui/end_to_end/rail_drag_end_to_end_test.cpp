// The program in a real window: on the sample's scripted node the player
// presses on the lever's grip and drags it along its rail, which moves only
// within its range and leaves the view where it was; afterwards a click on
// the view still starts looking around.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCursor>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <string>

#include "end_to_end_support.h"

#include "app/model/services.h"
#include "app/ui/main_window.h"
#include "app/ui/viewer/viewer_panel.h"
#include "app/ui/viewer/viewer_runtime.h"
#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "core/object/scene.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/hierarchy/rail_input_listener.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_nodes.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace e2e;

// The steps depend on their order: the third finds the rail and the grip that the later ones use
// without checking, and the press records the yaw against which both the drag and the later mouse
// look are judged.
TEST(EndToEnd, TheSampleRailDragsWithinItsRange)
{
    testkit::TempDir dir;
    PrepareMachine(dir);
    win::TVMessageBoxRecorder boxes;
    Script script;
    TVMainWindow* shown = nullptr;
    TVRail* rail = nullptr;
    TVHotspotNode* grip = nullptr;
    QPoint anchor;
    // Counts the injected motions of the drag and then, after a reset, those of the mouse look.
    int motions = 0;
    float yawAtPress = 0;
    bool grabbed = false;
    bool leftItsEnd = false;
    bool outOfRange = false;
    bool viewTurnedWhileDragging = false;
    bool lookedAroundAfter = false;

    const std::string node(testkit::kSampleScriptedNode);
    auto services = [&]() -> Services& { return shown->EngineServices(); };
    auto view = [&]() -> TVGlView& { return *shown->ViewerPanel()->GlView(); };
    // Sticky: one position outside 0 to 1 at any sample fails the test. The negated form also
    // catches a NaN, for which both comparisons are false.
    auto watchRange = [&] {
        const float t = rail->Position();
        outOfRange = outOfRange || !(t >= 0.0f && t <= 1.0f);
    };

    // The view has to exist before any later step, because `view` dereferences it unchecked.
    script.Add("the first node is drawn", [&] {
        TVNodeLoader* nodes = shown->Runtime()->NodeLoader();
        return nodes != nullptr && nodes->CurrentNodeName() == "w6_z01_n021" && !nodes->IsFading() &&
               shown->Runtime()->FramesDrawn() >= 2 && shown->ViewerPanel()->GlView() != nullptr;
    });
    script.Add("the lists choose the scripted node", [&] {
        ChooseNodeAt(*shown, 0, 1, 0);
        return true;
    });
    script.Add("the scripted node shows its lever", [&] {
        TVNodeLoader* nodes = shown->Runtime()->NodeLoader();
        if (nodes->CurrentNodeName() != node || nodes->IsFading())
            return false;
        TVScene& scene = *services().scene;
        rail = dynamic_cast<TVRail*>(scene.ResolvePath(node + "." + std::string(testkit::kSampleRail)));
        grip = dynamic_cast<TVHotspotNode*>(scene.ResolvePath(node + "." + std::string(testkit::kSampleHotspotNames[1])));
        // Waits for the rail to stand at its end, 1, because the drag goes from there towards 0
        // and any lower position counts as having moved.
        return rail != nullptr && grip != nullptr && rail->Position() == 1.0f;
    });
    script.Add("a press on the grip grabs the rail", [&] {
        TVCameraController& camera = *services().cameraController;
        // Projected coordinates run from -1 to 1 with y upwards, while widget pixels start at the
        // top left with y downwards, hence the flipped y. In a view of 800 by 600, (0.5, 0.5)
        // becomes pixel (600, 150).
        const Vector3 ndc = camera.GetViewCamera().ProjectPoint(Vec3ToVec4(grip->GetPosition()));
        const QPoint local(static_cast<int>((ndc.x + 1) / 2 * view().width()),
                           static_cast<int>((1 - ndc.y) / 2 * view().height()));
        anchor = view().mapToGlobal(local);
        // The real cursor has to be on the grip as well, since the motions that follow are
        // computed from QCursor::pos().
        QCursor::setPos(anchor);
        yawAtPress = camera.Yaw();
        Send(view(), QEvent::MouseButtonPress, anchor, Qt::LeftButton, Qt::LeftButton);
        // Read at once, without waiting for a frame, so the press itself must have grabbed this
        // very rail.
        grabbed = shown->Runtime()->RailInput()->GrabbedRail() == rail;
        return true;
    });
    script.Add("dragging right moves the grip towards the rail's start, and no further", [&] {
        // The input manager puts the cursor back where the drag began at
        // every frame: each event moves 20 counts from there.
        Send(view(), QEvent::MouseMove, QCursor::pos() + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
        watchRange();
        leftItsEnd = leftItsEnd || rail->Position() < 1.0f;
        // An exact comparison, so even the slightest turn during the drag is noticed, and it stays
        // noticed if the view turns back.
        viewTurnedWhileDragging = viewTurnedWhileDragging || services().cameraController->Yaw() != yawAtPress;
        // Both conditions are needed. If the rail reaches 0 after 25 motions, the other 35 still
        // push against the stop, and watchRange samples the position after each of them.
        return ++motions >= 60 && rail->Position() == 0.0f;
    });
    script.Add("letting go ends the drag", [&] {
        Send(view(), QEvent::MouseButtonRelease, QCursor::pos(), Qt::LeftButton, Qt::NoButton);
        return true;
    });
    // The capture may outlast the release event, so this is polled as a step of its own. The range
    // is still watched meanwhile.
    script.Add("the drag has ended", [&] {
        watchRange();
        return !services().inputManager->HasCapture();
    });
    script.Add("a click on the view still looks around", [&] {
        Click(view(), view().mapToGlobal(QPoint(20, 20)));
        // The drag left the count at 60 or more. Without the reset, the next step would give up
        // after a single motion.
        motions = 0;
        return true;
    });
    script.Add("the view turns under the mouse", [&] {
        Send(view(), QEvent::MouseMove, QCursor::pos() + QPoint(20, 0), Qt::NoButton, Qt::NoButton);
        lookedAroundAfter = std::abs(services().cameraController->Yaw() - yawAtPress) > 1.0f;
        // Gives up after 30 motions and finishes the step all the same, so a view that does not
        // turn is reported by the expectation below and the program still closes in the usual way.
        if (!lookedAroundAfter && ++motions < 30)
            return false;
        // This second click ends the mouse look before the window closes.
        Click(view(), QCursor::pos());
        boxes.QueueAnswer(win::TVMessageResult::No);
        return true;
    });

    RunScript(dir, boxes, script, shown);
    EXPECT_TRUE(grabbed) << "the press on the grip grabbed no rail";
    EXPECT_TRUE(leftItsEnd) << "the rail did not move";
    EXPECT_FALSE(outOfRange) << "the rail left its range";
    EXPECT_FALSE(viewTurnedWhileDragging) << "the view turned during the drag";
    EXPECT_TRUE(lookedAroundAfter) << "mouse look did not start after the drag";
}

}  // namespace
}  // namespace vt
