#pragma once
// The program's engine singletons, in one record owned by the program (or by
// a test fixture): created in the order the start-up gives and freed in the
// order of the shut-down, so that a test can build a fresh engine and tear it
// down again. A start-up that stops early leaves later slots empty, and every
// free tolerates an empty slot.
//
// Adding a singleton: its slot below (declared where its free runs: later
// slots are freed first), one line in the Create step that makes it, one in
// FreeAll.
//
// Not here: what lives with the graphics device (render-state cache, render
// layers, visibility registry, fade renderer, fonts, shader loader, hit-test
// mask and the other render contexts) is made and freed with the device by
// the viewer runtime; the class registry, the loader registry and the node
// loader belong to the viewer engine, which the runtime makes after the device
// and frees before it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "app/model/config.h"
#include "app/model/game_installation.h"
#include "core/math/program_random.h"
#include "core/camera/camera_controller.h"
#include "core/camera/mouse_input.h"
#include "core/camera/screen_size.h"
#include "core/clock/clock.h"
#include "core/clock/main_thread_queue.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/node_globals.h"
#include "core/log.h"
#include "core/object/event.h"
#include "core/object/scene.h"
#include "platform/win/message_box.h"
#include "sound/playback/sound_context.h"
#include "sound/sound_system.h"

namespace vt {

// The bracket of the log: opened at the start of the start-up, closed after
// every singleton is gone. While it is open, the message boxes the log shows
// (an archive that cannot be mounted, a device that cannot start) go to the
// program's message-box interface.
class TVLogSession {
public:
    TVLogSession();
    TVLogSession(const TVLogSession&) = delete;
    TVLogSession& operator=(const TVLogSession&) = delete;
    // Close.
    ~TVLogSession();

    // The boxes the log shows go to `boxes` (not owned; null: none) until Close.
    void ShowBoxesWith(win::TVMessageBoxes* boxes);
    // Opens the log below `baseFolder` at `level`; false when its folder or
    // file cannot be made (the program then runs without a log).
    bool Open(const std::filesystem::path& baseFolder, std::uint8_t level);
    // Closes the log and stops routing its boxes; nothing when not opened.
    void Close();

private:
    class BoxSink;
    std::unique_ptr<BoxSink> m_sink;
    bool m_active = false;  // something to undo on Close
};

// What the engine singletons need of the program around them; none is owned.
struct TVEngineHosts {
    TVIdleHost* idleHost = nullptr;      // the GUI's idle loop, for the frame clock
    TVCursorHost* cursorHost = nullptr;  // pins the cursor while the mouse is captured
    TVClock::TimeSource timeSource;      // the frame clock's "now"; empty: the monotonic clock
};

// Creation and freeing of each singleton, by name, for a trace of the order.
enum class TVServiceStep : std::uint8_t { Created, Freed };
using TVServiceTrace = std::function<void(std::string_view name, TVServiceStep step)>;

class Services {
public:
    Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    // FreeAll.
    ~Services();

    // Hears of every creation and free, for tests of the order; set before
    // the first Create.
    void SetTrace(TVServiceTrace trace) { m_trace = std::move(trace); }

    // The start-up's creation steps, in the order it takes them.
    TVEventRegistry& CreateEventRegistry();
    // The game check: the installation decides whether the program can run.
    TGameInstallation& CreateInstallation(const TVInstallationSources& sources);
    // Everything after the game check. `configFile`: where config.ini lives
    // (empty without a home folder: the settings then only live for the run).
    void CreateEngine(const std::filesystem::path& configFile, const TVEngineHosts& hosts = {});

    // The shut-down: every singleton that exists, the render singletons
    // first, then the game services, registries, archives, the scene (while
    // everything its objects use still exists), the engine singletons, the
    // installation and the event registry; the log last. Safe to repeat.
    void FreeAll();

    // Exist before every singleton and outlive them.
    TVProgramRandom random;
    // The shell sets Direct3DMode when it starts or stops its devices.
    TVNodeGlobals nodeGlobals;
    TVLogSession log;

    // --- slots, in reverse order of freeing ---
    std::unique_ptr<TVEventRegistry> eventRegistry;
    std::unique_ptr<TGameInstallation> installation;
    // Reset at start-up like the other engine state; lives with the engine
    // singletons that keep a reference to it.
    std::unique_ptr<TVTransformState> transforms;
    std::unique_ptr<TVScreenSize> screenSize;
    // The engine singletons. The clock comes before the camera controller,
    // which steps its moves by it.
    std::unique_ptr<TVClock> clock;
    std::unique_ptr<TVCameraController> cameraController;
    std::unique_ptr<TVInputManager> inputManager;
    std::unique_ptr<TVScene> scene;
    std::unique_ptr<TM4BFileSystem> fileSystem;
    // The game services.
    std::unique_ptr<TVMainThreadQueue> mainThreadQueue;
    // The frame clock as sound reads it, then the sound system, which makes
    // the sound manager, the sound-bank loader and the music player in that
    // order. It is the camera controller's listener sink and answers the
    // scene's "shared.sound." lookups; its device is started from the main
    // window's creation (StartSoundOutput).
    std::unique_ptr<TVClockSoundClock> soundClock;
    std::unique_ptr<TVSoundSystem> sound;
    // The settings, which tell the camera controller and the sound their
    // changes through the forwarder.
    std::unique_ptr<TVConfigListener> configForwarder;
    std::unique_ptr<TVConfig> config;

private:
    template <typename T, typename... Args>
    T& Create(std::unique_ptr<T>& slot, std::string_view name, Args&&... args);
    template <typename T>
    void Free(std::unique_ptr<T>& slot, std::string_view name);
    void Note(std::string_view name, TVServiceStep step) const;
    void CreateSound();
    void FreeSound();

    TVServiceTrace m_trace;
};

}  // namespace vt
