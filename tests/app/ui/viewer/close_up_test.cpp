// The view flags and the close-up state in the program on the software
// device: a suspended mouse look refuses the click on the view until a game
// flow takes it back, and an edition switch from the sample's close-up node
// with its lens on takes back all a close-up leaves behind. (What the node
// shows is drawn by the 3-D device: the end-to-end tests look at it.)
#include <gtest/gtest.h>

#include <initializer_list>

#include "app/model/services.h"
#include "app/ui/main_window.h"
#include "app/ui/viewer/viewer_runtime.h"
#include "core/camera/camera_controller.h"
#include "core/camera/mouse_input.h"
#include "core/loading/node_loader.h"
#include "render/effects/screen_effects.h"
#include "render/frame/hand_click_overlay.h"
#include "render/render_contexts.h"
#include "testkit/sample/sample_close_up.h"
#include "tests/app/ui/ui_test_support.h"

namespace vt {
namespace {

using testing_ui::ProgramFixture;

class CloseUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.window);
        TVViewerRuntimeOptions options;
        options.allowHardware = false;
        window().Create(options);
        if (!window().Globals().softwareMode)
            GTEST_SKIP() << "no EGL software rasteriser";
        // Two editions: the user picks one, which presses "Change".
        window().Action(TVMenuItem::UseFullVersion)->trigger();
        runtime().MainTimerTick();
        ASSERT_EQ(Loader().CurrentNodeName(), "w1_z01_n010");
    }

    TVMainWindow& window() { return *program.window; }
    TVViewerRuntime& runtime() { return *window().Runtime(); }
    TVNodeLoader& Loader() { return *runtime().NodeLoader(); }
    TVScreenEffects& Effects() { return runtime().RenderContexts()->Effects(); }
    TVInputManager& Input() { return *program.services.inputManager; }
    void GoToCloseUp()
    {
        window().SelectWorldZoneNode(1, 1, 30);
        window().ChangeButtonClick();
        // "Change" asks for an editor jump.
        EXPECT_TRUE(Loader().NodeJumpLoad());
        runtime().MainTimerTick();
        ASSERT_EQ(Loader().CurrentNodeName(), testkit::kSampleCloseUpNode);
        EXPECT_FALSE(Loader().NodeJumpLoad());
    }

    ProgramFixture program{testkit::SampleEdition::Full, {}, /*withLongDemo=*/true};
};

// The game flows as they answer when the game starts or opens at once.
class StartingFiles final : public TVFileCommands {
public:
    bool NewGame(bool) override { return true; }
    bool OpenGame() override { return true; }
    bool SaveGame() override { return true; }
    bool ConfirmQuit() override { return true; }
    bool IsGameLoaded() const override { return false; }
};

TEST_F(CloseUpTest, AClickOnTheViewStartsMouseLookUnlessACloseUpSuspendedIt)
{
    StartingFiles files;
    window().SetFileCommands(&files);
    for (const auto flow : {&TVMainWindow::FileNewClick, &TVMainWindow::FileOpenClick}) {
        Input().SetMouseLookSuspended(true);
        runtime().ViewerPanelClick();
        EXPECT_FALSE(Input().HasCapture());
        // A new or an opened game takes the suspension back.
        (window().*flow)();
        EXPECT_FALSE(Input().MouseLookSuspended());
        runtime().ViewerPanelClick();
        EXPECT_TRUE(Input().HasCapture());
        Input().ReleaseCapture();
    }
    window().SetFileCommands(nullptr);
}

TEST_F(CloseUpTest, AnEditionSwitchFromACloseUpWithTheLensOnTakesBackWhatTheCloseUpLeft)
{
    GoToCloseUp();
    // Its "_init" block switched the lens on.
    ASSERT_TRUE(Effects().Lens().IsEnabled());
    // What a close-up's behaviours set and would take back when deactivated.
    Effects().Haze().SetEnabled(true);
    Effects().GeometrySet().SetEnabled(true);
    Input().SetMouseLookSuspended(true);
    Input().SetMotionPaused(true);
    runtime().RenderContexts()->HandClickOverlay().SetHandShown(false);
    TVCameraController& camera = *program.services.cameraController;
    camera.SetPitchMin(-10);
    camera.SetYawLimits(30, 60);
    camera.SetFieldOfView(30);

    program.boxes.QueueAnswer(win::TVMessageResult::No);
    window().Action(TVMenuItem::UseLongDemo)->trigger();
    ASSERT_EQ(program.services.installation->Edition(), TVEdition::LongDemo);
    for (TVChainEffect* effect : std::initializer_list<TVChainEffect*>{
             &Effects().Amulet(), &Effects().Haze(), &Effects().GeometrySet(), &Effects().Lens()})
        EXPECT_FALSE(effect->IsEnabled());
    EXPECT_EQ(Effects().Lens().Geometry(), nullptr);
    EXPECT_TRUE(Effects().GeometrySet().Geometries().empty());
    EXPECT_FALSE(Effects().Projector().IsEnabled());
    EXPECT_FALSE(Input().MouseLookSuspended());
    EXPECT_FALSE(Input().IsMotionPaused());
    EXPECT_TRUE(runtime().RenderContexts()->HandClickOverlay().HandShown());
    EXPECT_EQ(camera.PitchMin(), -90.0f);
    EXPECT_EQ(camera.YawMin(), 0.0f);
    EXPECT_EQ(camera.YawMax(), 360.0f);
    EXPECT_EQ(camera.FieldOfView(), 90.0f);
    // The new edition's node loads and draws on.
    runtime().MainTimerTick();
    EXPECT_NE(Loader().CurrentNodeName(), testkit::kSampleCloseUpNode);
}

}  // namespace
}  // namespace vt
