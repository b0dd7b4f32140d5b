/*
 * Drives the Services record through its life: the event registry is made first, then in most
 * tests an installation, then the engine's singletons, and FreeAll or the record's destructor
 * takes them down again. A trace callback notes the names so that both orders can be compared with
 * exact lists. Further tests check that a scene object dies before the clock and camera controller
 * it uses, that settings reach the camera controller, and when log messages become boxes.
 */
#include "app/model/services.h"

#include <gtest/gtest.h>

#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// The recorder captures this, so a Trace must stay in place and outlive the Services that calls
// it. The tests declare it first because the record's destructor still reports what it frees.
struct Trace {
    std::vector<std::string> created;
    std::vector<std::string> freed;
    TVServiceTrace Recorder()
    {
        return [this](std::string_view name, TVServiceStep step) {
            (step == TVServiceStep::Created ? created : freed).emplace_back(name);
        };
    }
};

TEST(Services, SingletonsAreMadeInStartUpOrderAndFreedInShutDownOrder)
{
    testkit::TempDir dir;
    Trace trace;
    Services services;
    services.SetTrace(trace.Recorder());
    services.CreateEventRegistry();
    services.CreateInstallation({});
    services.CreateEngine(dir / "config/config.ini");
    // The first two names come from the two calls before CreateEngine; the other twelve are made
    // by CreateEngine itself, ending with the settings.
    EXPECT_EQ(trace.created,
              (std::vector<std::string>{"TVEventRegistry", "TGameInstallation", "TVScene", "TVTransformState",
                                        "TVScreenSize", "TVClock", "TVCameraController", "TVInputManager",
                                        "TM4BFileSystem", "TVMainThreadQueue", "TVSoundManager",
                                        "TVSoundBankLoader", "TVMusicPlayer", "TVConfig"}));
    EXPECT_TRUE(services.scene && services.transforms && services.screenSize && services.clock &&
                services.cameraController && services.inputManager && services.fileSystem &&
                services.mainThreadQueue && services.sound && services.config);
    EXPECT_EQ(services.config->File(), dir / "config/config.ini");

    // The order is the reverse of creation except for the scene, which goes seventh instead of
    // twelfth. The main thread queue is already gone by then, so a scene object's destructor must
    // not use it.
    services.FreeAll();
    // The scene and the archives go while the engine singletons their
    // objects use still exist; the registry every event refers to goes last.
    EXPECT_EQ(trace.freed,
              (std::vector<std::string>{"TVConfig", "TVMusicPlayer", "TVSoundBankLoader", "TVSoundManager",
                                        "TVMainThreadQueue", "TM4BFileSystem", "TVScene", "TVInputManager",
                                        "TVCameraController", "TVClock", "TVScreenSize", "TVTransformState",
                                        "TGameInstallation", "TVEventRegistry"}));
    EXPECT_FALSE(services.eventRegistry || services.installation || services.scene || services.sound ||
                 services.config);
    // A second call finds nothing to free and reports nothing, so the count stays at 14.
    services.FreeAll();
    EXPECT_EQ(trace.freed.size(), 14u);
}

TEST(Services, AStartUpThatStoppedEarlyFreesOnlyWhatExists)
{
    Trace trace;
    {
        // No FreeAll here: leaving the scope must free the two singletons that were made and
        // report none of the engine's.
        Services services;
        services.SetTrace(trace.Recorder());
        services.CreateEventRegistry();
        services.CreateInstallation({});
        EXPECT_FALSE(services.installation->RunFlag());
    }
    EXPECT_EQ(trace.freed, (std::vector<std::string>{"TGameInstallation", "TVEventRegistry"}));
}

// An object of the scene that, as the game's objects do, holds delayed calls,
// a queued handler and camera subscriptions until it dies.
class Busy final : public TVBase {
public:
    Busy(Services& services) : TVBase(*services.eventRegistry), m_services(services)
    {
        services.clock->AddDelayedCall<&Busy::Later>(5.0, *this);
        services.mainThreadQueue->PostFirst<&Busy::Later>(this);
        services.cameraController->AddViewChangedHandler<&Busy::ViewChanged>(this);
    }
    ~Busy() override
    {
        // Read during destruction, since after FreeAll both singletons are gone whatever the order
        // was.
        diedWithClock = m_services.clock != nullptr && m_services.cameraController != nullptr;
        m_services.clock->RemoveDelayedCallsOf(this);
    }
    void Later() {}
    void ViewChanged(TVCamera*) {}

    // Static because the object is gone when the test reads it.
    static inline bool diedWithClock = false;

private:
    Services& m_services;
};

TEST(Services, SceneObjectsDieWhileTheSingletonsTheyUseStillExist)
{
    testkit::TempDir dir;
    Services services;
    services.CreateEventRegistry();
    services.CreateInstallation({});
    services.CreateEngine(dir / "config.ini");
    services.scene->AddObject(std::make_unique<Busy>(services), TVSceneList::Global);
    // The clock is never ticked, so the delayed call is still pending when the scene is freed.
    ASSERT_EQ(services.clock->DelayedCallCount(), 1u);
    Busy::diedWithClock = false;
    services.FreeAll();
    EXPECT_TRUE(Busy::diedWithClock);
}

TEST(Services, SettingsReachTheCameraController)
{
    testkit::TempDir dir;
    Services services;
    services.CreateEventRegistry();
    services.CreateEngine(dir / "config.ini");
    // No Load and no clock tick follows: the setter itself must pass the value on.
    services.config->SetCameraSpeed(true, 0.003f);
    EXPECT_FLOAT_EQ(services.cameraController->Speed(), 0.003f);
    services.config->SetInvertY(true);
    EXPECT_TRUE(services.cameraController->InvertY());
}

TEST(LogSession, TheLogsBoxesGoToTheMessageBoxesUntilClosed)
{
    testkit::TempDir dir;
    win::TVMessageBoxRecorder boxes;
    {
        TVLogSession session;
        session.ShowBoxesWith(&boxes);
        ASSERT_TRUE(session.Open(dir / "state", 3));
        EXPECT_EQ(TVLog::Level(), 3);
        TVLog::Error("Error initializing Direct3D.", "Error");
        TVLog::Warning("careful", "Warning");
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[0].text, "Error initializing Direct3D.");
        EXPECT_EQ(boxes.Shown()[0].caption, "Error");
        EXPECT_EQ(boxes.Shown()[0].kind, win::TVMessageKind::Error);
        EXPECT_EQ(boxes.Shown()[0].owner, win::TVMessageOwner::None);
        EXPECT_EQ(boxes.Shown()[1].kind, win::TVMessageKind::Warning);
    }
    EXPECT_FALSE(TVLog::IsOpen());
    // With the session gone its box output is detached too, so the count stays at two.
    TVLog::Error("after", "Error");
    EXPECT_EQ(boxes.Shown().size(), 2u);
    const std::string text = testkit::ReadFileText(TVLog::FilePath());
    EXPECT_NE(text.find("ERROR: Error initializing Direct3D."), std::string::npos);
    EXPECT_NE(text.find("--End of file--"), std::string::npos);

    // A folder that cannot be made: no log, but the boxes still show.
    dir.WriteFile("blocked", "a file");
    // The third box comes from this session; the recorder still holds the two earlier ones.
    TVLogSession session;
    session.ShowBoxesWith(&boxes);
    EXPECT_FALSE(session.Open(dir / "blocked", 3));
    TVLog::Error("no log", "Error");
    EXPECT_EQ(boxes.Shown().size(), 3u);
}

}  // namespace
}  // namespace vt
