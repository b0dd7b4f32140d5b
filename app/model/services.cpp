#include "app/model/services.h"

#include <cassert>

#include "app/model/sound_setup.h"
#include "sound/music/music_player.h"

namespace vt {

namespace {

win::TVMessageKind KindOf(TVMessageIcon icon)
{
    switch (icon) {
    case TVMessageIcon::Error: return win::TVMessageKind::Error;
    case TVMessageIcon::Warning: return win::TVMessageKind::Warning;
    case TVMessageIcon::Information: break;
    }
    return win::TVMessageKind::Information;
}

// The settings reach the camera controller and the sound through it. The
// settings have taken the new value when they call, so the sound reads what
// they now hold beside what was asked for.
class TVConfigForwarder final : public TVConfigListener {
public:
    explicit TVConfigForwarder(Services& services) : m_services(services) {}
    void CameraSpeedChanged(float speed) override { m_services.cameraController->SetSpeed(speed); }
    void InvertYChanged(bool invert) override { m_services.cameraController->SetInvertY(invert); }
    void SoundsRequested(bool on) override
    {
        if (m_services.sound && m_services.config)
            m_services.sound->SoundsRequested(on, m_services.config->Sounds());
    }
    void MusicRequested(bool on) override
    {
        if (m_services.sound && m_services.config)
            m_services.sound->MusicRequested(on, m_services.config->Music(),
                                             RunsMusicPlayer(m_services.installation.get()));
    }

private:
    Services& m_services;
};

}  // namespace

class TVLogSession::BoxSink final : public TVMessageSink {
public:
    explicit BoxSink(win::TVMessageBoxes& boxes) : m_boxes(boxes) {}
    void ShowMessage(std::string_view text, std::string_view caption, TVMessageIcon icon) override
    {
        m_boxes.Show({std::string(text), std::string(caption), KindOf(icon), win::TVMessageButtons::Ok,
                      win::TVMessageOwner::None});
    }

private:
    win::TVMessageBoxes& m_boxes;
};

TVLogSession::TVLogSession() = default;

TVLogSession::~TVLogSession()
{
    Close();
}

void TVLogSession::ShowBoxesWith(win::TVMessageBoxes* boxes)
{
    TVLog::SetMessageSink(nullptr);
    m_sink = boxes != nullptr ? std::make_unique<BoxSink>(*boxes) : nullptr;
    TVLog::SetMessageSink(m_sink.get());
    m_active = true;
}

bool TVLogSession::Open(const std::filesystem::path& baseFolder, std::uint8_t level)
{
    m_active = true;
    if (!TVLog::Open(baseFolder))
        return false;
    TVLog::SetLevel(level);
    return true;
}

void TVLogSession::Close()
{
    if (!m_active)
        return;
    TVLog::Close();
    TVLog::SetMessageSink(nullptr);
    m_sink.reset();
    m_active = false;
}

Services::Services() = default;

Services::~Services()
{
    FreeAll();
}

template <typename T, typename... Args>
T& Services::Create(std::unique_ptr<T>& slot, std::string_view name, Args&&... args)
{
    assert(slot == nullptr && "a singleton is created once");
    slot = std::make_unique<T>(std::forward<Args>(args)...);
    Note(name, TVServiceStep::Created);
    return *slot;
}

template <typename T>
void Services::Free(std::unique_ptr<T>& slot, std::string_view name)
{
    if (slot == nullptr)
        return;
    slot.reset();
    Note(name, TVServiceStep::Freed);
}

void Services::Note(std::string_view name, TVServiceStep step) const
{
    if (m_trace)
        m_trace(name, step);
}

TVEventRegistry& Services::CreateEventRegistry()
{
    return Create(eventRegistry, "TVEventRegistry");
}

TGameInstallation& Services::CreateInstallation(const TVInstallationSources& sources)
{
    return Create(installation, "TGameInstallation", sources);
}

void Services::CreateEngine(const std::filesystem::path& configFile, const TVEngineHosts& hosts)
{
    assert(eventRegistry != nullptr && "the event registry comes first");
    TVEventRegistry& events = *eventRegistry;
    Create(scene, "TVScene", events);
    // render-layer manager
    Create(transforms, "TVTransformState");
    Create(screenSize, "TVScreenSize", &events);

    Create(clock, "TVClock", &events, hosts.timeSource, hosts.idleHost);
    Create(cameraController, "TVCameraController", &events, *transforms, clock.get(), &random);
    // font list, shader loader, view pair
    Create(inputManager, "TVInputManager", hosts.cursorHost);
    // render-state cache, visibility registry, click dispatcher, hit-test mask renderer

    Create(fileSystem, "TM4BFileSystem");
    // loader registry, class registry
    // the six screen-effect managers

    Create(mainThreadQueue, "TVMainThreadQueue", events);
    CreateSound();
    // world-handler holder

    // hand-click overlay, viewer mouse listener
    configForwarder = std::make_unique<TVConfigForwarder>(*this);
    Create(config, "TVConfig", configFile, configForwarder.get());
}

void Services::CreateSound()
{
    soundClock = std::make_unique<TVClockSoundClock>(*clock);
    // The music state lives in the live game-state variables the scene
    // resolves; no music state sink of the program's own. The sound's
    // main-thread draws come from the program's generator.
    sound = std::make_unique<TVSoundSystem>(TVSoundSystemDeps{
        *eventRegistry, *mainThreadQueue, *fileSystem, *soundClock, SceneVariableResolver(*scene), nullptr, random});
    for (std::string_view name : {"TVSoundManager", "TVSoundBankLoader", "TVMusicPlayer"})
        Note(name, TVServiceStep::Created);
    cameraController->SetListenerSink(sound.get());
    InstallSceneSoundServices(*scene, *sound, installation.get());
}

void Services::FreeSound()
{
    if (sound == nullptr)
        return;
    // Nothing may reach the sound once it starts to go: the scene's lookups
    // and the camera's listener calls point into it.
    if (scene)
        scene->SetServices({});
    if (cameraController)
        cameraController->SetListenerSink(nullptr);
    sound.reset();
    for (std::string_view name : {"TVMusicPlayer", "TVSoundBankLoader", "TVSoundManager"})
        Note(name, TVServiceStep::Freed);
    soundClock.reset();
}

void Services::FreeAll()
{
    // The render singletons.
    Free(config, "TVConfig");
    configForwarder.reset();
    // viewer mouse listener, hand-click overlay
    // The game services: world-handler holder, music player, sound-bank loader, sound manager.
    FreeSound();
    Free(mainThreadQueue, "TVMainThreadQueue");
    // The six screen-effect managers in reverse; the class registry, the loader registry.
    Free(fileSystem, "TM4BFileSystem");
    Free(scene, "TVScene");
    // render-layer manager
    // The engine singletons (the node loader first).
    Free(inputManager, "TVInputManager");
    Free(cameraController, "TVCameraController");
    Free(clock, "TVClock");
    Free(screenSize, "TVScreenSize");
    Free(transforms, "TVTransformState");
    Free(installation, "TGameInstallation");
    Free(eventRegistry, "TVEventRegistry");
    log.Close();
}

}  // namespace vt
