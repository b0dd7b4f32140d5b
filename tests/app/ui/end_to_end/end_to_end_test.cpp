// The program in a real window: started on a sample installation, it draws
// the first node, turns the view under injected mouse motion, goes to another
// node chosen in the lists with the cross-fade, and quits with a closed log.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "end_to_end_support.h"

#include "app/model/services.h"
#include "app/ui/main_window.h"
#include "app/ui/program.h"
#include "app/ui/viewer/idle_host.h"
#include "app/ui/viewer/viewer_panel.h"
#include "app/ui/viewer/viewer_runtime.h"
#include "core/camera/camera_controller.h"
#include "core/loading/class_registry.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/clip_group.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_particles.h"
#include "core/loading/node_loader.h"
#include "game/viewer_engine.h"
#include "platform/gfx/context.h"
#include "platform/gfx/device.h"
#include "platform/win/message_box.h"
#include "render/frame/node_fade.h"
#include "render/frame/render_layers.h"
#include "render/frame/render_state_cache.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using namespace e2e;

// The panorama cube's type id: its class is registered, and the sample's
// nodes show a picture.
constexpr std::int32_t kCubeNodeTypeId = 15;


TEST(EndToEnd, LooksAroundTwoNodesAndQuitsCleanly)
{
    testkit::TempDir dir;
    PrepareMachine(dir);

    win::TVMessageBoxRecorder boxes;
    Script script;
    bool hardware = false;
    bool panorama = false;
    bool turned = false;
    bool fadeSeenRunning = false;
    bool fadeCaptured = false;
    float yawBefore = 0;
    QImage firstFrame;
    bool onScreen = false;
    int screenGrabs = 0;
    QPoint anchor;
    int motions = 0;
    TVMainWindow* shown = nullptr;

    auto runtime = [&]() -> TVViewerRuntime& { return *shown->Runtime(); };
    auto loader = [&]() -> TVNodeLoader* { return runtime().NodeLoader(); };
    auto yaw = [&] { return shown->EngineServices().cameraController->Yaw(); };

    // A new game starts at the game's start node.
    script.Add("the first node is drawn", [&] {
        TVNodeLoader* nodes = loader();
        if (nodes == nullptr || nodes->CurrentNodeName() != "w6_z01_n021" || nodes->IsFading() ||
            runtime().FramesDrawn() < 5)
            return false;
        hardware = shown->EngineServices().nodeGlobals.direct3DMode;
        TVGlView* view = shown->ViewerPanel()->GlView();
        if (view == nullptr)
            return true;
        firstFrame = view->grabFramebuffer();
        // What reaches the screen is the frame drawn, not the panel's caption.
        // The start node moves, and a busy machine can show the frame before
        // the one just grabbed: a few frames may pass until both agree.
        const QImage screen = shown->screen()->grabWindow(shown->winId()).toImage();
        const QPoint centre = view->mapTo(shown, view->rect().center());
        onScreen = screen.pixel(centre) == firstFrame.pixel(view->rect().center());
        if (!onScreen && ++screenGrabs < 30)
            return false;
        Screenshot(*shown, "first-node");
        panorama = runtime().Engine()->Registry().TypeIdClass(kCubeNodeTypeId) != nullptr;
        return true;
    });
    script.Add("a click on the view starts mouse look", [&] {
        TVGlView* view = shown->ViewerPanel()->GlView();
        anchor = view->mapToGlobal(view->rect().center());
        QCursor::setPos(anchor);
        yawBefore = yaw();
        Click(*view, anchor);
        return true;
    });
    script.Add("injected motion turns the view", [&] {
        TVGlView* view = shown->ViewerPanel()->GlView();
        // The input manager puts the cursor back where the drag began at
        // every frame: each event moves 20 counts from there.
        Send(*view, QEvent::MouseMove, QCursor::pos() + QPoint(20, 0), Qt::NoButton, Qt::NoButton);
        if (++motions < 10)
            return false;
        turned = std::abs(yaw() - yawBefore) > 1.0f;
        Screenshot(*shown, "turned");
        return true;
    });
    script.Add("another click ends mouse look", [&] {
        TVGlView* view = shown->ViewerPanel()->GlView();
        Click(*view, QCursor::pos());
        return true;
    });
    script.Add("the lists choose node 20 of Vorer's first zone", [&] {
        ChooseNodeAt(*shown, 1, 0, 1);
        return shown->Globals().pendingLoad == 0;
    });
    script.Add("the new node fades in over the old one", [&] {
        TVNodeLoader* nodes = loader();
        if (nodes->CurrentNodeName() != "w2_z01_n020")
            return false;
        if (nodes->IsFading()) {
            fadeSeenRunning = fadeSeenRunning || (nodes->Fade() > 0.0 && nodes->Fade() < 1.0);
            if (TVNodeFadeRenderer* fade = runtime().FadeRenderer())
                fadeCaptured = fadeCaptured || fade->HasCapture();
            return false;
        }
        return true;
    });
    script.Add("the lists show the node", [&] {
        if (shown->WorldList()->currentText() != "Vorer" || shown->NodeList()->currentText() != "20")
            return false;
        Screenshot(*shown, "second-node");
        // The close asks whether to save the game started: no.
        boxes.QueueAnswer(win::TVMessageResult::No);
        return true;
    });

    RunScript(dir, boxes, script, shown);
    for (const auto& box : boxes.Shown())
        if (box.caption != "Quitting")
            ADD_FAILURE() << "box: " << box.caption << ": " << box.text;
    EXPECT_TRUE(hardware) << "the view's OpenGL device did not start";
    EXPECT_FALSE(firstFrame.isNull());
    EXPECT_TRUE(onScreen) << "the drawn frame is not what the window shows";
    EXPECT_TRUE(panorama) << "the panorama's class is not registered";
    EXPECT_FALSE(IsUniform(firstFrame)) << "the panorama is not drawn";
    EXPECT_TRUE(turned) << "the view did not turn";
    EXPECT_TRUE(fadeSeenRunning);
    EXPECT_TRUE(fadeCaptured);
    const std::string last = LastLogLine(dir / "state/vantorhune-editor/logs");
    EXPECT_NE(last.find("--End of file--"), std::string::npos) << last;
}

TEST(EndToEnd, AnExceptionInTheEventLoopIsLoggedShownAndEndsTheProgram)
{
    testkit::TempDir dir;
    PrepareMachine(dir);
    win::TVMessageBoxRecorder boxes;
    const int exitCode = RunProgram(dir, boxes, [](TVMainWindow&) { throw std::runtime_error("the handler failed"); });
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "the handler failed");
    EXPECT_EQ(boxes.Shown()[0].kind, win::TVMessageKind::Error);
    std::string log;
    for (const auto& entry : fs::directory_iterator(dir / "state/vantorhune-editor/logs"))
        log = testkit::ReadFileText(entry.path());
    EXPECT_NE(log.find("ERROR: the handler failed"), std::string::npos);
    EXPECT_NE(LastLogLine(dir / "state/vantorhune-editor/logs").find("--End of file--"), std::string::npos);
}

TEST(EndToEnd, EachRequestToEndEndsTheProgramCleanlyWithoutAQuestion)
{
    const struct {
        int number;
        const char* name;
    } requests[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& request : requests) {
        SCOPED_TRACE(request.name);
        testkit::TempDir dir;
        PrepareMachine(dir);
        win::TVMessageBoxRecorder boxes;
        Script script;
        TVMainWindow* shown = nullptr;
        // A game is loaded, so that closing the window would ask whether to save it.
        script.Add("the first node is drawn", [&] {
            TVNodeLoader* nodes = shown->Runtime()->NodeLoader();
            return nodes != nullptr && nodes->CurrentNodeName() == "w6_z01_n021" && !nodes->IsFading() &&
                   shown->Runtime()->FramesDrawn() >= 2;
        });
        script.Add("the request is sent", [&] {
            ::kill(::getpid(), request.number);
            return true;
        });
        script.Add("the program ends by itself", [] { return false; });

        const int exitCode = RunProgram(dir, boxes, [&](TVMainWindow& window) {
            shown = &window;
            script.Start(window);
        });

        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(script.Failure(), "");
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown().front().text;
        const std::string last = LastLogLine(dir / "state/vantorhune-editor/logs");
        EXPECT_NE(last.find("--End of file--"), std::string::npos) << last;
        std::string log;
        for (const auto& entry : fs::directory_iterator(dir / "state/vantorhune-editor/logs"))
            log = testkit::ReadFileText(entry.path());
        EXPECT_NE(log.find(std::string("Ended by ") + request.name), std::string::npos);
    }
}

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The same frame as the window shows, drawn by the program's own device with
// its layers and read back, `frames` times: what a frame costs the renderer
// without the window's presentation. Milliseconds per frame.
double SameFrameReadBack(TVViewerRuntime& runtime, int frames)
{
    runtime.MakeDeviceCurrent();
    gfx::Device& device = *runtime.Device();
    gfx::Surface& back = *device.GetBackBuffer();
    const std::uint32_t width = back.GetDesc().width;
    const std::uint32_t height = back.GetDesc().height;
    std::vector<std::byte> pixels(std::size_t{width} * height * 4);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        device.BeginScene();
        device.Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer | gfx::ClearFlags::Stencil, 0, 1.0f, 0);
        runtime.RenderFrame();
        device.EndScene();
        device.ReadSurface(&back, pixels, width * 4);
    }
    return 1000.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

// Waits for the start node, then measures `phases` one after another for
// kSeconds each: frames drawn per second and processor time per second.
// `during` runs at every poll of a phase (every 5 ms).
struct Phase {
    const char* name;
    std::function<void(TVMainWindow&)> during;
    double frames = 0, skipped = 0, seconds = 0, processor = 0;
};

struct Measured {
    std::vector<Phase> phases;
    double sameFrameMs = 0;
    int paceMs = 0;
};

void MeasureViewer(Measured& m, const std::function<void(std::size_t, TVMainWindow&)>& beginPhase)
{
    testkit::TempDir dir;
    PrepareMachine(dir);
    win::TVMessageBoxRecorder boxes;
    constexpr double kSeconds = 5.0;
    std::size_t phase = 0;
    TVMainWindow* shown = nullptr;
    QTimer poll;
    QElapsedTimer wall;
    std::uint64_t firstFrame = 0, firstSkipped = 0;
    double firstProcessor = 0;
    const int exitCode = RunProgram(dir, boxes, [&](TVMainWindow& window) {
        shown = &window;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TVViewerRuntime& runtime = *shown->Runtime();
            TVNodeLoader* nodes = runtime.NodeLoader();
            if (!wall.isValid()) {
                if (nodes == nullptr || nodes->CurrentNodeName() != "w6_z01_n021" || nodes->IsFading() ||
                    runtime.FramesDrawn() < 10)
                    return;
                m.paceMs = runtime.IdleHost()->MinimumFrameInterval();
                beginPhase(phase, *shown);
                wall.start();
                firstFrame = runtime.FramesDrawn();
                firstSkipped = runtime.FramesSkipped();
                firstProcessor = ProcessorSeconds();
                return;
            }
            Phase& p = m.phases[phase];
            if (p.during)
                p.during(*shown);
            if (wall.elapsed() < kSeconds * 1000)
                return;
            p.seconds = static_cast<double>(wall.elapsed()) / 1000.0;
            p.frames = static_cast<double>(runtime.FramesDrawn() - firstFrame);
            p.skipped = static_cast<double>(runtime.FramesSkipped() - firstSkipped);
            p.processor = ProcessorSeconds() - firstProcessor;
            wall.invalidate();
            if (++phase < m.phases.size())
                return;
            poll.stop();
            m.sameFrameMs = SameFrameReadBack(runtime, 100);
            boxes.QueueAnswer(win::TVMessageResult::No);
            shown->close();
        });
        // Faster than the display: whatever `during` changes, it changes for
        // every frame.
        poll.start(5);
    });
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(phase, m.phases.size());
}

void PrintPhases(const Measured& m)
{
    for (const Phase& p : m.phases)
        std::printf("window under Xvfb, %s: %.1f frames/s drawn (%.1f/s unchanged, not drawn), processor %.1f%% of "
                    "one core\n",
                    p.name, p.frames / p.seconds, p.skipped / p.seconds, 100.0 * p.processor / p.seconds);
}

// The figures of the viewer in its window (frames per second, processor
// time per second) against the same frame drawn and read back by the
// program's own device in the same run. The view is kept moving (the camera
// turns a little every pass), so that every frame is drawn. Not a test: run
// by measure_frame_rate.sh.
TEST(EndToEnd, DISABLED_FrameRateOfTheViewer)
{
    Measured m;
    auto turn = [](TVMainWindow& window) {
        if (TVCameraController* camera = window.EngineServices().cameraController.get())
            camera->SetYaw(camera->Yaw() + 0.5f);
    };
    m.phases = {{"paced to the display, turning", turn}, {"unpaced, turning", turn}};
    MeasureViewer(m, [](std::size_t phase, TVMainWindow& window) {
        if (phase == 1)
            window.Runtime()->IdleHost()->SetMinimumFrameInterval(0);
    });
    if (HasFatalFailure())
        return;
    PrintPhases(m);
    for (const Phase& p : m.phases)
        std::printf("%s: %.2f ms/frame shown\n", p.name, 1000.0 * p.seconds / p.frames);
    std::printf("baseline, the same frame drawn and read back by the program's device: %.2f ms/frame (%.1f "
                "frames/s)\n",
                m.sameFrameMs, 1000.0 / m.sameFrameMs);
}

// A still view costs nearly nothing: the start node as it starts (its
// skinned skeleton swings in a loop and its particles fly: every frame
// changes), then with those hidden and left alone, then looked around with the mouse (mouse look:
// motion through the buffered mouse every 5 ms), which brings back full rate,
// then left alone again. Not a test: run by measure_still_view.sh.
TEST(EndToEnd, DISABLED_StillViewOfTheViewer)
{
    Measured m;
    m.phases = {{"start view", {}},
                {"still view, what moves hidden", {}},
                {"mouse look, moving",
                 [](TVMainWindow& window) { window.Runtime()->MouseQueue().PushMotion(1, 0); }},
                {"still again", {}}};
    MeasureViewer(m, [](std::size_t phase, TVMainWindow& window) {
        TVViewerRuntime& runtime = *window.Runtime();
        if (phase == 1) {
            // The skeleton and its copies swing in a loop: every frame changes.
            TVScene& scene = *window.EngineServices().scene;
            std::function<void(TVBase&)> hide = [&hide](TVBase& object) {
                if (auto* drawable = dynamic_cast<TVDrawable*>(&object))
                    drawable->SetVisible(false);
                for (TVBase* child : object.Children())
                    hide(*child);
            };
            TVBase* skeleton = scene.ResolvePath("w6_z01_n021." + std::string(testkit::kSampleSkeleton));
            ASSERT_NE(skeleton, nullptr);
            hide(*skeleton);
            auto* copies = dynamic_cast<TVClipGroup*>(
                scene.ResolvePath("w6_z01_n021." + std::string(testkit::kSampleSkeletonCopies)));
            ASSERT_NE(copies, nullptr);
            for (std::uint32_t i = 0; i < copies->Count(); ++i)
                hide(*copies->GetChild(i));
            // So do the particles, and the meshes that ride the drops.
            std::vector<std::string_view> moving = {testkit::kSampleSmokeSystem, testkit::kSampleDropsSystem};
            moving.insert(moving.end(), std::begin(testkit::kSampleDropMeshes), std::end(testkit::kSampleDropMeshes));
            for (std::string_view name : moving)
                if (TVBase* object = scene.ResolvePath("w6_z01_n021." + std::string(name)))
                    hide(*object);
        }
        if (phase == 2)
            runtime.ViewerPanelClick();
        if (phase == 3) {
            // A click ends the mouse look.
            runtime.MouseQueue().PushButton(0, true);
            runtime.MouseQueue().PushButton(0, false);
        }
    });
    if (HasFatalFailure())
        return;
    PrintPhases(m);
    std::printf("the same frame drawn and read back by the program's device: %.2f ms/frame\n", m.sameFrameMs);
}

}  // namespace
}  // namespace vt

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
