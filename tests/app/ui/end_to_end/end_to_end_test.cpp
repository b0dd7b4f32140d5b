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
#include "core/loading/class_registry.h"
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
        const QImage screen = shown->screen()->grabWindow(shown->winId()).toImage();
        const QPoint centre = view->mapTo(shown, view->rect().center());
        onScreen = screen.pixel(centre) == firstFrame.pixel(view->rect().center());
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
        QComboBox& worlds = *shown->WorldList();
        worlds.setCurrentIndex(1);
        emit worlds.activated(1);
        QComboBox& zones = *shown->ZoneList();
        zones.setCurrentIndex(0);
        emit zones.activated(0);
        QComboBox& nodes = *shown->NodeList();
        nodes.setCurrentIndex(1);
        emit nodes.activated(1);
        QTest::mouseClick(shown->ChangeButton(), Qt::LeftButton);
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

    const int exitCode = RunProgram(dir, boxes, [&](TVMainWindow& window) {
        shown = &window;
        script.Start(window);
    });

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(script.Failure(), "");
    EXPECT_TRUE(script.Finished());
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

// The figures of the viewer in its window (frames per second, processor
// time per second while it only shows the node) against the same frame drawn
// and read back by the headless device in the same run. Not a test: run by
// measure_frame_rate.sh.
TEST(EndToEnd, DISABLED_FrameRateOfTheViewer)
{
    testkit::TempDir dir;
    PrepareMachine(dir);
    win::TVMessageBoxRecorder boxes;
    constexpr double kSeconds = 5.0;
    // Paced to the display's refresh rate as the program runs, then as fast
    // as frames can be presented.
    struct Phase {
        const char* name;
        double frames = 0, seconds = 0, processor = 0;
    };
    std::vector<Phase> phases{{"paced to the display"}, {"unpaced"}};
    std::size_t phase = 0;
    TVMainWindow* shown = nullptr;
    QTimer poll;
    QElapsedTimer wall;
    std::uint64_t firstFrame = 0;
    double firstProcessor = 0;
    int paceMs = 0;
    const int exitCode = RunProgram(dir, boxes, [&](TVMainWindow& window) {
        shown = &window;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TVViewerRuntime& runtime = *shown->Runtime();
            TVNodeLoader* nodes = runtime.NodeLoader();
            if (!wall.isValid()) {
                if (nodes == nullptr || nodes->CurrentNodeName() != "w6_z01_n021" || nodes->IsFading() ||
                    runtime.FramesDrawn() < 10)
                    return;
                paceMs = runtime.IdleHost()->MinimumFrameInterval();
                if (phase == 1)
                    runtime.IdleHost()->SetMinimumFrameInterval(0);
                wall.start();
                firstFrame = runtime.FramesDrawn();
                firstProcessor = ProcessorSeconds();
                return;
            }
            if (wall.elapsed() < kSeconds * 1000)
                return;
            Phase& p = phases[phase];
            p.seconds = static_cast<double>(wall.elapsed()) / 1000.0;
            p.frames = static_cast<double>(runtime.FramesDrawn() - firstFrame);
            p.processor = ProcessorSeconds() - firstProcessor;
            wall.invalidate();
            if (++phase < phases.size())
                return;
            poll.stop();
            boxes.QueueAnswer(win::TVMessageResult::No);
            shown->close();
        });
        poll.start(50);
    });
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(phase, phases.size());

    std::string error;
    auto context = gfx::HeadlessContext::Create(TVViewerRuntime::kScreenWidth, TVViewerRuntime::kScreenHeight, &error);
    if (!context || !context->MakeCurrent())
        GTEST_SKIP() << error;
    auto device = gfx::Device::Create(*context, &error);
    ASSERT_TRUE(device) << error;
    TVGfxStateDevice states(*device);
    TVRenderStateCache cache(&states);
    cache.Reset();
    TVGfxFrameDevice frameDevice(*device);
    TVRenderLayers layers(&cache, &frameDevice);
    layers.Set3DDevice(true);
    std::vector<std::byte> pixels(std::size_t{TVViewerRuntime::kScreenWidth} * TVViewerRuntime::kScreenHeight * 4);
    constexpr int kFrames = 300;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        device->BeginScene();
        device->Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer | gfx::ClearFlags::Stencil, 0, 1.0f, 0);
        layers.DrawAll();
        device->EndScene();
        device->ReadSurface(device->GetBackBuffer(), pixels, TVViewerRuntime::kScreenWidth * 4);
    }
    const double headless =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;

    for (const Phase& p : phases)
        std::printf("window under Xvfb, %s (%d ms): %.1f frames/s, %.2f ms/frame, processor %.0f%% of one core\n",
                    p.name, &p == &phases[0] ? paceMs : 0, p.frames / p.seconds, 1000.0 * p.seconds / p.frames,
                    100.0 * p.processor / p.seconds);
    std::printf("renderer: %s\n", context->Renderer().c_str());
    std::printf("baseline, headless frame with read-back: %.2f ms/frame (%.1f frames/s)\n", 1000.0 * headless,
                1.0 / headless);
}

}  // namespace
}  // namespace vt

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
