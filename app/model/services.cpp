#include "app/model/services.h"

#include <cassert>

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

// The settings reach the camera controller through it; the sound manager
// joins when it exists.
class TVConfigLinks final : public TVConfigListener {
public:
    explicit TVConfigLinks(TVCameraController& camera) : m_camera(camera) {}
    void CameraSpeedChanged(float speed) override { m_camera.SetSpeed(speed); }
    void InvertYChanged(bool invert) override { m_camera.SetInvertY(invert); }
    void SoundsRequested(bool /*on*/) override {}
    void MusicRequested(bool /*on*/) override {}

private:
    TVCameraController& m_camera;
};

}  // namespace

std::uint32_t TVProgramRandom::Next(std::uint32_t range)
{
    // The generator of the program's run-time library, which the start-up's
    // one-in-five draw depends on.
    m_seed = m_seed * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(m_seed) * range) >> 32);
}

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
    if (m_trace)
        m_trace(name, TVServiceStep::Created);
    return *slot;
}

template <typename T>
void Services::Free(std::unique_ptr<T>& slot, std::string_view name)
{
    if (slot == nullptr)
        return;
    slot.reset();
    if (m_trace)
        m_trace(name, TVServiceStep::Freed);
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

    Create(clock, "TVClock", &events, TVClock::TimeSource{}, hosts.idleHost);
    Create(cameraController, "TVCameraController", &events, *transforms, clock.get());
    // font list, shader loader, view pair
    Create(inputManager, "TVInputManager", hosts.cursorHost);
    // render-state cache, visibility registry, click dispatcher, hit-test mask renderer

    Create(fileSystem, "TM4BFileSystem");
    // loader registry, class registry
    // the six screen-effect managers

    Create(mainThreadQueue, "TVMainThreadQueue", events);
    // sound manager, sound-bank loader, music player, world-handler holder

    // hand-click overlay, viewer mouse listener
    configLinks = std::make_unique<TVConfigLinks>(*cameraController);
    Create(config, "TVConfig", configFile, configLinks.get());
}

void Services::FreeAll()
{
    // The render singletons.
    Free(config, "TVConfig");
    configLinks.reset();
    // viewer mouse listener, hand-click overlay
    // The game services: world-handler holder, music player, sound-bank loader, sound manager.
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
