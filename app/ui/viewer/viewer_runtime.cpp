#include "app/ui/viewer/viewer_runtime.h"

#include <QScreen>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <span>
#include <vector>

#include "app/model/services.h"
#include "app/model/sound_setup.h"
#include "app/ui/viewer/cursor_host.h"
#include "app/ui/viewer/device_check.h"
#include "app/ui/viewer/dvd_watch.h"
#include "app/ui/viewer/idle_host.h"
#include "app/ui/viewer/viewer_panel.h"
#include "core/camera/camera_mouse_look.h"
#include "core/loading/node_loader.h"
#include "core/log.h"
#include "core/services/shell_services.h"
#include "game/viewer_engine.h"
#include "platform/gfx/context.h"
#include "platform/gfx/device.h"
#include "platform/win/drives.h"
#include "render/effects/screen_effects.h"
#include "render/frame/hand_click_overlay.h"
#include "render/frame/node_fade.h"
#include "render/frame/sprite_overlay.h"
#include "render/frame/render_layers.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/frame/visibility_registry.h"
#include "render/hierarchy/rail_input_listener.h"
#include "render/material/shader_loader.h"
#include "render/render_contexts.h"

namespace vt {

namespace {

void ReportError(win::TVMessageBoxes& boxes, const std::string& text)
{
    boxes.Show({text, "Error", win::TVMessageKind::Error, win::TVMessageButtons::Ok, win::TVMessageOwner::None});
    TVLog::ErrorLine(text);
}

}  // namespace

// A listener of the captured mouse (looking around, dragging a rail) that
// holds the pointer inside the view while the capture lasts.
class TVViewerRuntime::PointerGrab final : public TVInputListener {
public:
    PointerGrab(TVInputListener& inner, TVViewerPanel& panel) : m_inner(inner), m_panel(panel) {}
    void OnMotion(std::int32_t dx, std::int32_t dy, std::int32_t wheel) override { m_inner.OnMotion(dx, dy, wheel); }
    void OnButton(std::uint32_t button, bool pressed) override { m_inner.OnButton(button, pressed); }
    void OnAcquired() override { m_inner.OnAcquired(); }
    void OnReset() override { m_inner.OnReset(); }
    void OnInputRecovered() override { m_inner.OnInputRecovered(); }
    void OnCaptureBegun() override
    {
        QWidget* view = Target();
        view->grabMouse(Qt::BlankCursor);
        m_grabbed = true;
        m_inner.OnCaptureBegun();
    }
    void OnCaptureReleased() override
    {
        m_inner.OnCaptureReleased();
        if (!m_grabbed)
            return;
        m_grabbed = false;
        Target()->releaseMouse();
    }

private:
    QWidget* Target() const
    {
        return m_panel.GlView() != nullptr ? static_cast<QWidget*>(m_panel.GlView()) : &m_panel;
    }

    TVInputListener& m_inner;
    TVViewerPanel& m_panel;
    bool m_grabbed = false;
};

// What the node loader asks of the shell: the window's lists and "Save As",
// the edition, and the saved game's variables (none until a game is loaded).
class TVViewerRuntime::ShellLink final : public TVShellServices {
public:
    ShellLink(TVViewerRuntimeHost& host, const TGameInstallation* installation)
        : m_host(host), m_installation(installation)
    {
    }
    void SelectWorldZoneNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node) override
    {
        m_host.SelectWorldZoneNode(world, zone, node);
    }
    void SetSaveAsEnabled(bool enabled) override { m_host.SetSaveAsEnabled(enabled); }
    // Before any source is selected the core runs as the full edition.
    TVEdition Edition() const override
    {
        const TVEdition edition = m_installation != nullptr ? m_installation->Edition() : TVEdition::None;
        return edition == TVEdition::None ? TVEdition::Full : edition;
    }
    TVValue* NodeRuleVariable(TVNodeRuleVariable which) override { return m_host.NodeRuleVariable(which); }
    void ApplyNodeRuleVariable(TVNodeRuleVariable which) override { m_host.ApplyNodeRuleVariable(which); }
    TVValue* SavedVariable(std::string_view group, std::string_view name) override
    {
        return m_host.SavedVariable(group, name);
    }
    void ApplySavedVariable(std::string_view group, std::string_view name) override
    {
        m_host.ApplySavedVariable(group, name);
    }
    bool IsGameLoaded() const override { return m_host.IsGameLoaded(); }

private:
    TVViewerRuntimeHost& m_host;
    const TGameInstallation* m_installation;
};

// What the sprite overlay reads of the program: the "Sprites" toggle and the
// node the node loader shows.
class TVViewerRuntime::SpriteHost final : public TVSpriteOverlayHost {
public:
    SpriteHost(const TVConfig* config, const TVViewerRuntime& runtime) : m_config(config), m_runtime(runtime) {}
    bool SpritesShown() const override { return m_config == nullptr || m_config->Sprites; }
    std::uint32_t CurrentWorld() const override
    {
        const TVNodeLoader* loader = m_runtime.NodeLoader();
        return loader != nullptr ? loader->CurrentWorld() : 0;
    }
    std::uint32_t CurrentZone() const override
    {
        const TVNodeLoader* loader = m_runtime.NodeLoader();
        return loader != nullptr ? loader->CurrentZone() : 0;
    }

private:
    const TVConfig* m_config;
    const TVViewerRuntime& m_runtime;
};

TVViewerRuntime::TVViewerRuntime(Services& services, win::TVMessageBoxes& boxes, TVViewerRuntimeHost& host,
                                 const TVViewerRuntimeOptions& options)
    : m_services(services), m_boxes(boxes), m_host(host), m_options(options)
{
}

TVViewerRuntime::~TVViewerRuntime()
{
    Finalize();
}

// ---------------------------------------------------------------------------
// Devices

void TVViewerRuntime::StartDevices()
{
    TVShellGlobals& globals = m_host.Globals();
    m_services.nodeGlobals.direct3DMode = false;
    globals.softwareMode = false;
    if (m_services.screenSize) {
        if (m_services.cameraController)
            m_services.screenSize->Subscribe<&TVCameraController::OnScreenSizeChanged>(
                m_services.cameraController.get());
        m_services.screenSize->SetSize(kScreenWidth, kScreenHeight);
    }

    const bool useD3D = !m_services.config || m_services.config->Switches().UseD3D;
    if (useD3D && m_options.allowHardware)
        m_services.nodeGlobals.direct3DMode = StartHardwareDevice();
    if (!m_services.nodeGlobals.direct3DMode) {
        if (useD3D)
            ReportError(m_boxes, "Error initializing Direct3D.");
        TrySoftwareDevice();
    }
    if (!m_services.nodeGlobals.direct3DMode)
        return;
    const std::uint32_t mask =
        CheckDeviceCaps(m_device->GetDeviceCaps(), [this](std::uint32_t usage, gfx::ResourceType type, gfx::Format format) {
            return m_device->CheckDeviceFormat(usage, type, format);
        });
    if (mask == 0)
        return;
    TVLog::ErrorLine(MissingFeatureText(mask));
    m_boxes.Show({SoftwareFallbackText(mask), "Vantorhune Editor", win::TVMessageKind::Information,
                  win::TVMessageButtons::Ok, win::TVMessageOwner::MainWindow});
    m_services.nodeGlobals.direct3DMode = false;
    FinalizeHardwareDevice();
    TrySoftwareDevice();
}

void TVViewerRuntime::TrySoftwareDevice()
{
    TVShellGlobals& globals = m_host.Globals();
    globals.softwareMode = m_options.allowSoftware && StartSoftwareDevice();
    if (!globals.softwareMode)
        ReportError(m_boxes, "Error initializing DirectDraw.");
}

bool TVViewerRuntime::StartHardwareDevice()
{
    TVViewerPanel& panel = *m_host.ViewerPanel();
    TVGlView& view = panel.CreateGlView();
    // The widget makes its context when it is first shown.
    if (!view.HasContext()) {
        TVLog::WarningLine("OpenGL: the view has no GL 3.3 core context");
        panel.DestroyGlView();
        return false;
    }
    view.makeCurrent();
    const qreal ratio = view.devicePixelRatioF();
    m_viewContext = std::make_unique<gfx::ExternalContext>(
        view.defaultFramebufferObject(), static_cast<std::uint32_t>(view.width() * ratio),
        static_cast<std::uint32_t>(view.height() * ratio));
    std::string error;
    m_device = gfx::Device::Create(*m_viewContext, &error);
    if (!m_device) {
        TVLog::WarningLine("OpenGL: " + error);
        m_viewContext.reset();
        view.doneCurrent();
        panel.DestroyGlView();
        return false;
    }
    DeviceInitialize();
    MakeRenderSingletons(true);
    if (m_options.idleHost != nullptr) {
        connect(&view, &QOpenGLWidget::frameSwapped, m_options.idleHost, &TVQtIdleHost::FramePresented);
        // A display refreshed 60 times a second is drawn for at most that
        // often, with or without vsync.
        const qreal refresh = view.screen() != nullptr ? view.screen()->refreshRate() : 0.0;
        if (refresh > 1.0)
            m_options.idleHost->SetMinimumFrameInterval(static_cast<int>(1000.0 / refresh));
    }
    return true;
}

bool TVViewerRuntime::StartSoftwareDevice()
{
    std::string error;
    m_softwareContext = gfx::HeadlessContext::Create(kScreenWidth, kScreenHeight, &error);
    if (!m_softwareContext || !m_softwareContext->MakeCurrent()) {
        TVLog::WarningLine("software device: " + error);
        m_softwareContext.reset();
        return false;
    }
    m_device = gfx::Device::Create(*m_softwareContext, &error);
    if (!m_device) {
        TVLog::WarningLine("software device: " + error);
        m_softwareContext.reset();
        return false;
    }
    DeviceInitialize();
    MakeRenderSingletons(false);
    return true;
}

void TVViewerRuntime::DeviceInitialize()
{
    m_device->SetPixelShader(nullptr);
    m_device->SetLight(0, DefaultSceneLight());
    m_device->SetRenderState(gfx::RenderState::Ambient, 0);
}

void TVViewerRuntime::MakeRenderSingletons(bool threeD)
{
    m_stateDevice = std::make_unique<TVGfxStateDevice>(*m_device);
    m_cache = std::make_unique<TVRenderStateCache>(m_stateDevice.get());
    m_cache->Reset();
    m_frameDevice = std::make_unique<TVGfxFrameDevice>(*m_device);
    m_layers = std::make_unique<TVRenderLayers>(m_cache.get(), m_frameDevice.get());
    // The software device is the same device on a software rasteriser: it
    // draws the same frame.
    m_layers->Set3DDevice(true);
    m_layers->SetCameraController(m_services.cameraController.get());
    m_transformAdapter = std::make_unique<TVTransformDeviceAdapter>(*m_device);
    if (m_services.transforms)
        m_services.transforms->SetSink(m_transformAdapter.get());
    if (threeD && m_services.transforms && m_services.cameraController)
        m_fade = std::make_unique<TVNodeFadeRenderer>(*m_device, *m_cache, *m_services.transforms,
                                                      *m_services.cameraController, m_services.screenSize.get());
    // The panels the renderer's classes make join it.
    if (!m_visibility)
        m_visibility = std::make_unique<TVVisibilityRegistry>();
    MakeRenderContexts(threeD);
}

void TVViewerRuntime::MakeRenderContexts(bool threeD)
{
    Services& s = m_services;
    if (!s.transforms || !s.cameraController || !s.clock || !s.eventRegistry || !s.fileSystem)
        return;
    TVRenderDeps render;
    render.device = m_device.get();
    render.cache = m_cache.get();
    render.transforms = s.transforms.get();
    render.layers = m_layers.get();
    render.cameras = s.cameraController.get();
    render.screenSize = s.screenSize.get();
    render.clock = s.clock.get();
    render.events = s.eventRegistry.get();
    render.files = s.fileSystem.get();
    render.sound = s.sound.get();
    render.visibility = m_visibility.get();
    if (TVConfig* config = s.config.get()) {
        render.meshesShown = [config] { return config->Meshes; };
        render.panelsShown = [config] { return config->Panels; };
        render.waterShown = [config] { return config->Water; };
        render.particlesShown = [config] { return config->Particles; };
    }
    render.random = &s.random;
    m_spriteHost = std::make_unique<SpriteHost>(s.config.get(), *this);
    render.spriteHost = m_spriteHost.get();
    m_render = std::make_unique<TVRenderContexts>(render);
    // The shader assembler is the program's own; should it ever be missing,
    // the lightsets go as the original's did without its library.
    if (threeD && !m_render->BindShaderAssembler()) {
        TVLog::WarningLine("No D3DX9_33.dll, no lightsets!");
        m_boxes.Show({"Unable to load 'd3dx9_33.dll'. Lightsets will be disabled.", "Warning",
                      win::TVMessageKind::Warning, win::TVMessageButtons::Ok, win::TVMessageOwner::MainWindow});
        if (s.config)
            s.config->SetLightsetsAvailable(false);
    }
}

void TVViewerRuntime::FreeRenderSingletons()
{
    m_render.reset();
    m_spriteHost.reset();
    m_fade.reset();
    if (m_services.transforms)
        m_services.transforms->SetSink(nullptr);
    m_transformAdapter.reset();
    m_layers.reset();
    m_frameDevice.reset();
    m_cache.reset();
    m_stateDevice.reset();
}

void TVViewerRuntime::FinalizeHardwareDevice()
{
    // The device's finalise event: the clock stops and the scene, whose
    // objects hold device resources, is emptied while the device exists.
    SetFrameClockEnabled(false);
    MakeDeviceCurrent();
    if (m_services.scene)
        m_services.scene->ClearAll();
    m_engine.reset();
    FreeRenderSingletons();
    m_device.reset();
    m_viewContext.reset();
    if (TVGlView* view = m_host.ViewerPanel()->GlView()) {
        view->doneCurrent();
        m_host.ViewerPanel()->DestroyGlView();
    }
}

void TVViewerRuntime::MakeDeviceCurrent()
{
    if (m_viewContext != nullptr) {
        if (TVGlView* view = m_host.ViewerPanel()->GlView())
            view->makeCurrent();
    } else if (m_softwareContext != nullptr) {
        m_softwareContext->MakeCurrent();
    }
}

void TVViewerRuntime::UpdateBackBufferTarget()
{
    TVGlView* view = m_host.ViewerPanel()->GlView();
    if (view == nullptr || m_viewContext == nullptr)
        return;
    // The widget may make a new framebuffer object (a new screen, a new
    // pixel ratio); the device follows it at BeginScene.
    const qreal ratio = view->devicePixelRatioF();
    m_viewContext->SetTarget(view->defaultFramebufferObject(), static_cast<std::uint32_t>(view->width() * ratio),
                             static_cast<std::uint32_t>(view->height() * ratio));
}

// ---------------------------------------------------------------------------
// Subsystems

void TVViewerRuntime::StartSubsystems()
{
    Services& s = m_services;
    // Mouse look: the view's pointer feeds the buffered mouse the input
    // manager polls.
    TVViewerPanel& panel = *m_host.ViewerPanel();
    panel.MouseFeed().SetQueue(&m_mouseQueue);
    panel.MouseFeed().SetClickHandler([this] { ViewerPanelClick(); });
    panel.MouseFeed().SetPressHandler([this](Qt::MouseButton button, QPointF at) { ViewerPanelPress(button, at); });
    if (m_options.cursorHost != nullptr)
        m_options.cursorHost->SetMovedListener([&panel](QPoint global) { panel.MouseFeed().CursorPlaced(global); });
    if (s.inputManager && s.cameraController) {
        m_cameraLook = std::make_unique<TVCameraMouseLook>(*s.cameraController, *s.inputManager);
        m_mouseLook = std::make_unique<PointerGrab>(*m_cameraLook, panel);
        m_mouseDevice = s.inputManager->AddDevice(&m_mouseQueue, m_mouseLook.get(), true);
        // The player's drags of rails read the same mouse.
        if (s.scene && s.eventRegistry) {
            m_railInput = std::make_unique<TVRailInputListener>(*s.eventRegistry, *s.scene, *s.cameraController,
                                                                *s.inputManager);
            m_railGrab = std::make_unique<PointerGrab>(*m_railInput, panel);
            m_railInput->SetDevice(s.inputManager->AddDevice(&m_mouseQueue, m_railGrab.get(), true));
        }
    }

    StartSoundOutput(s);
    // Lightsets need the shader assembler, which is the program's own, and
    // water needs MMX, which every x86-64 processor has: both are available.

    if (!m_visibility)
        m_visibility = std::make_unique<TVVisibilityRegistry>();
    if (s.scene && s.fileSystem && s.clock) {
        MakeDeviceCurrent();
        m_shellLink = std::make_unique<ShellLink>(m_host, s.installation.get());
        m_engine = std::make_unique<TVViewerEngine>(s, m_shellLink.get(), m_fade.get(), m_layers.get(),
                                                    m_services.nodeGlobals.direct3DMode, m_render.get());
    }
    if (s.clock)
        s.clock->SetTickHandler([this] { MainTimerTick(); });

    // The game DVD: its volume is watched through the kernel's mount table.
    if (s.installation && s.installation->Record(TVEdition::Dvd).Installed) {
        m_dvdWatch = std::make_unique<TVDvdWatch>(DvdRootOfDataFolder(s.installation->Record(TVEdition::Dvd).DataFolder),
                                                  win::ReadDrives(), DiscIdentityOnMachine);
        m_mountsFd = ::open(std::string(win::kProcessMountTable).c_str(), O_RDONLY | O_CLOEXEC);
        if (m_mountsFd >= 0) {
            m_mountNotifier = std::make_unique<QSocketNotifier>(m_mountsFd, QSocketNotifier::Exception);
            connect(m_mountNotifier.get(), &QSocketNotifier::activated, this, [this] { HandleMountTableChange(); });
        }
    }
}

void TVViewerRuntime::HandleMountTableChange()
{
    if (m_dvdWatch == nullptr || !m_services.installation ||
        m_services.installation->Edition() != TVEdition::Dvd)
        return;
    TVShellGlobals& globals = m_host.Globals();
    switch (m_dvdWatch->OnMountTable(win::ReadDrives())) {
    case TVDvdChange::Removed:
        globals.dvdMissing = true;
        SoundDiscRemoved(m_services);
        break;
    case TVDvdChange::Arrived:
        // The same disc, perhaps at another folder: the DVD's record follows it.
        if (m_dvdWatch->Root() != m_services.installation->DvdRoot() &&
            !m_services.installation->FollowDvdTo(m_dvdWatch->Root()))
            break;
        globals.dvdMissing = false;
        SoundDiscReturned(m_services);
        break;
    case TVDvdChange::None:
        break;
    }
}

void TVViewerRuntime::Finalize()
{
    if (m_finalized)
        return;
    m_finalized = true;
    SetFrameClockEnabled(false);
    if (m_services.clock)
        m_services.clock->SetTickHandler({});
    if (m_services.inputManager)
        m_services.inputManager->ReleaseCapture();
    m_mountNotifier.reset();
    if (m_mountsFd >= 0)
        ::close(m_mountsFd);
    m_mountsFd = -1;
    if (m_options.cursorHost != nullptr)
        m_options.cursorHost->SetMovedListener({});
    TVViewerPanel& panel = *m_host.ViewerPanel();
    panel.MouseFeed().SetQueue(nullptr);
    panel.MouseFeed().SetClickHandler({});
    panel.MouseFeed().SetPressHandler({});
    if (m_services.screenSize && m_services.cameraController)
        m_services.screenSize->Unsubscribe<&TVCameraController::OnScreenSizeChanged>(
            m_services.cameraController.get());

    if (m_device) {
        FinalizeHardwareDevice();
        m_softwareContext.reset();
    }
    if (m_services.scene)
        m_services.scene->ClearAll();
    m_engine.reset();
    m_shellLink.reset();
    m_visibility.reset();
    m_services.nodeGlobals.direct3DMode = false;
    m_host.Globals().softwareMode = false;
}

// ---------------------------------------------------------------------------
// TVViewerControl

void TVViewerRuntime::SetFrameClockEnabled(bool enabled)
{
    if (m_services.clock)
        m_services.clock->SetEnabled(enabled);
}

TVNodeLoader* TVViewerRuntime::NodeLoader() const
{
    return m_engine != nullptr ? &m_engine->NodeLoader() : nullptr;
}

bool TVViewerRuntime::SetNodeFromText(std::string_view world, std::string_view zone, std::string_view node)
{
    TVNodeLoader* loader = NodeLoader();
    if (loader == nullptr)
        return false;
    try {
        loader->SetNodeFromText(world, zone, node);
        return true;
    } catch (const TVNodeTextError& e) {
        // A folder whose name holds no number is no node to go to; the
        // program goes on with the node it shows.
        TVLog::ErrorLine(e.what());
        return false;
    }
}

void TVViewerRuntime::SetListsFollowLoad(bool follow)
{
    if (TVNodeLoader* loader = NodeLoader())
        loader->SetNoSelect(!follow);
}

void TVViewerRuntime::LoadNode()
{
    TVNodeLoader* loader = NodeLoader();
    if (loader == nullptr)
        return;
    MakeDeviceCurrent();
    loader->LoadNode();
    PrimeNodePrograms();
}

void TVViewerRuntime::PrimeNodePrograms()
{
    if (m_device == nullptr || m_cache == nullptr || m_layers == nullptr)
        return;
    // The new node's frame, probed while the node loads: the programs its
    // materials need are compiled and readied by the driver now, not by the
    // first frame after the switch. Nothing is drawn or shown.
    Services& s = m_services;
    m_device->BeginSigning(gfx::Device::SignMode::Probe);
    m_device->PrimeNewProgramsWhileProbing();
    m_device->BeginScene();
    m_device->Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer | gfx::ClearFlags::Stencil, 0, 1.0f, 0);
    if (m_render != nullptr)
        m_render->BeginFrame();
    if (s.cameraController) {
        m_cache->PushLighting(1);
        s.cameraController->UseViewCamera(true);
        m_cache->PopLighting();
    }
    DrawScene();
    m_device->EndScene();
    m_device->EndSigning();
}

void TVViewerRuntime::ResetNodeLoader()
{
    if (TVNodeLoader* loader = NodeLoader())
        loader->Reset();
}

void TVViewerRuntime::LoadCommonObjects()
{
    if (m_engine == nullptr)
        return;
    MakeDeviceCurrent();
    // The objects of the new edition draw with its interface font and find
    // its shaders (the archives are mounted by now); a font the edition
    // switch loaded already stays.
    if (m_render != nullptr && m_services.nodeGlobals.direct3DMode) {
        InitShaderLoader();
        LoadFont(TVRenderContexts::kInterfaceFont);
    }
    m_engine->LoadCommonObjects();
}

void TVViewerRuntime::ClearFonts()
{
    if (m_render != nullptr)
        m_render->ClearFonts();
}

void TVViewerRuntime::LoadFont(std::string_view name)
{
    if (m_render == nullptr)
        return;
    MakeDeviceCurrent();
    m_render->LoadFont(name);
}

void TVViewerRuntime::InitShaderLoader()
{
    if (m_render == nullptr)
        return;
    const TGameInstallation* installation = m_services.installation.get();
    m_render->InitShaderLoader(installation != nullptr ? installation->GetSystemFolder() : std::filesystem::path());
}

void TVViewerRuntime::PreloadShader(std::string_view name)
{
    if (m_render == nullptr)
        return;
    MakeDeviceCurrent();
    m_render->Shaders().LoadShader(name);
}

void TVViewerRuntime::ClearShaders()
{
    if (m_render == nullptr)
        return;
    MakeDeviceCurrent();
    // Clearing unbinds the assembler too; the next edition's shaders must
    // still assemble, so it is bound again at once.
    m_render->Shaders().Clear();
    if (m_services.nodeGlobals.direct3DMode)
        m_render->BindShaderAssembler();
}

void TVViewerRuntime::LoadSpecialList(TVEdition edition)
{
    if (m_engine != nullptr)
        m_engine->LoadSpecialList(edition);
}

// ---------------------------------------------------------------------------
// The frame tick

void TVViewerRuntime::MainTimerTick()
{
    Services& s = m_services;
    TVShellGlobals& globals = m_host.Globals();
    ++m_ticks;
    MakeDeviceCurrent();
    if (s.clock)
        s.clock->Tick();
    UpdateSoundEmitters(s);
    if (s.scene)
        s.scene->Update();
    if (s.mainThreadQueue)
        s.mainThreadQueue->RunAll();
    if (s.inputManager)
        s.inputManager->Poll();
    if (s.cameraController)
        s.cameraController->Update();
    if (m_visibility)
        m_visibility->UpdateFrame();
    if (m_render && s.scene && s.clock)
        m_render->AdvanceVideos(*s.scene, s.clock->Step());
    if (m_engine)
        m_engine->Clicks().Unblock();

    if (m_services.nodeGlobals.direct3DMode) {
        if (m_host.ViewerPageShown())
            DrawHardwareFrame();
        else if (m_options.idleHost != nullptr)
            m_options.idleHost->DelayNextPass(kHiddenViewDelayMs);
    } else if (globals.softwareMode) {
        if (!m_host.IsActiveWindow() || !m_host.ViewerPageShown()) {
            if (m_options.idleHost != nullptr)
                m_options.idleHost->DelayNextPass(kSoftwareIdleDelayMs);
        } else {
            DrawSoftwareFrame();
        }
    }

    if (globals.pendingLoad == 0) {
        // The frame just shown is the old picture of the transition.
        globals.pendingLoad = -1;
        SetListsFollowLoad(true);
        LoadNode();
    }
    // Outside the tick's work: a box's own loop may run the next tick.
    if (m_engine != nullptr)
        m_engine->ShowPendingWarnings();
}

// A frame is drawn only when something that draws has changed. Every frame
// shown is signed by the device (every draw with all its states, the
// vertices, the revision of every texture's and buffer's contents, the
// window's framebuffer); once a frame repeats the one before, the view
// stands still, and the following passes only probe theirs: the frame is
// built as always (the clock, the behaviours, the camera and the fades
// advance alike), but nothing is rasterised or presented, and when its
// signature is the last one shown the pass ends there and the next comes a
// frame's time later. Whatever changes the picture (the camera, a fade, a
// video's frame, an animation, a widget, an effect, the window's size)
// changes the signature: that probe's frame is thrown away and the next
// pass, at once, draws and shows.
bool TVViewerRuntime::MayProbe() const
{
    if (!m_viewStill || m_host.Globals().pendingLoad >= 0)
        return false;
    const TVNodeLoader* loader = NodeLoader();
    return loader == nullptr || !loader->IsFading();
}

bool TVViewerRuntime::SkipAfterSigning(bool probed)
{
    const std::optional<std::uint64_t> signature = m_device->EndSigning();
    const bool repeated = signature && signature == m_lastSignature;
    if (probed) {
        if (repeated) {
            ++m_framesSkipped;
            if (m_options.idleHost != nullptr) {
                const int interval = m_options.idleHost->MinimumFrameInterval();
                m_options.idleHost->DelayNextPass(interval > 0 ? interval : kStillPassDelayMs);
            }
            return true;
        }
        // Changed: this frame was not drawn; the next pass draws at once.
        m_viewStill = false;
        return true;
    }
    m_viewStill = repeated;
    m_lastSignature = signature;
    return false;
}

bool TVViewerRuntime::DrawSignedFrame()
{
    const bool probe = MayProbe();
    m_device->BeginSigning(probe ? gfx::Device::SignMode::Probe : gfx::Device::SignMode::Sign);
    m_device->BeginScene();
    m_device->Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer | gfx::ClearFlags::Stencil, 0, 1.0f, 0);
    RenderFrame();
    m_device->EndScene();
    return !SkipAfterSigning(probe);
}

void TVViewerRuntime::DrawHardwareFrame()
{
    TVGlView* view = m_host.ViewerPanel()->GlView();
    if (view == nullptr || m_device == nullptr)
        return;
    UpdateBackBufferTarget();
    if (!DrawSignedFrame())
        return;
    if (m_host.Globals().pendingLoad == 0)
        if (TVNodeLoader* loader = NodeLoader())
            loader->CaptureFrame();
    m_device->Present();
    view->update();
    if (m_options.idleHost != nullptr)
        m_options.idleHost->WaitForPresent();
    ++m_framesDrawn;
}

void TVViewerRuntime::DrawSoftwareFrame()
{
    if (m_device == nullptr)
        return;
    // The panel keeps showing the last picture read back.
    if (!DrawSignedFrame())
        return;
    QImage frame(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight), QImage::Format_RGB32);
    const std::uint32_t pitch = static_cast<std::uint32_t>(frame.bytesPerLine());
    const std::span<std::byte> pixels(reinterpret_cast<std::byte*>(frame.bits()),
                                      static_cast<std::size_t>(frame.sizeInBytes()));
    if (m_device->ReadSurface(m_device->GetBackBuffer(), pixels, pitch))
        m_host.ViewerPanel()->SetSoftwareFrame(std::move(frame));
    m_device->Present();
    ++m_framesDrawn;
}

void TVViewerRuntime::DrawScene()
{
    if (m_layers)
        m_layers->DrawAll();
}

void TVViewerRuntime::RenderFrame()
{
    Services& s = m_services;
    if (m_cache == nullptr)
        return;
    if (m_render != nullptr) {
        m_render->SetLightsetsEnabled(!s.config || s.config->Lightsets());
        m_render->BeginFrame();
    }
    m_cache->PushLighting(1);
    if (s.cameraController) {
        s.cameraController->UpdateCameraMoves(s.clock ? s.clock->Step() : 0.0);
        s.cameraController->UseViewCamera(true);
    }
    // The scene's visibility step: the shadow's silhouette, before the layers.
    if (m_render != nullptr && (m_services.nodeGlobals.direct3DMode || m_host.Globals().softwareMode))
        m_render->UpdateWhenVisible();
    m_cache->PopLighting();
    DrawScene();
    if (TVNodeLoader* loader = NodeLoader(); loader != nullptr && m_services.nodeGlobals.direct3DMode) {
        m_cache->PushZEnable(0);
        m_cache->PushZWriteEnable(0);
        loader->UpdateFade();
        m_cache->PopZWriteEnable();
        m_cache->PopZEnable();
    }
}

void TVViewerRuntime::ViewerPanelPress(Qt::MouseButton button, QPointF at)
{
    Services& s = m_services;
    if (button != Qt::LeftButton || m_railInput == nullptr ||
        (s.inputManager && s.inputManager->MouseLookSuspended()) || !s.installation ||
        s.installation->Edition() == TVEdition::None)
        return;
    constexpr auto kWidth = static_cast<float>(kScreenWidth), kHeight = static_cast<float>(kScreenHeight);
    m_railInput->Press(0, static_cast<float>(at.x()) * kWidth, static_cast<float>(at.y()) * kHeight, kWidth, kHeight);
}

void TVViewerRuntime::ViewerPanelClick()
{
    Services& s = m_services;
    // A click that ends a drag is the mouse look's; any other is offered to
    // the behaviour that installed a click handler.
    if (m_engine && !(s.inputManager && s.inputManager->HasCapture()))
        m_engine->Clicks().Dispatch();
    if (!s.inputManager || s.inputManager->MouseLookSuspended() || !s.installation ||
        s.installation->Edition() == TVEdition::None)
        return;
    // A click while dragging ends the drag through the buffered mouse.
    if (s.inputManager->HasCapture() || m_mouseDevice < 0)
        return;
    s.inputManager->Capture(m_mouseDevice, true);
}

void TVViewerRuntime::MarkJumpLoad()
{
    if (TVNodeLoader* loader = NodeLoader())
        loader->SetNodeJumpLoad(true);
}

void TVViewerRuntime::ResetWorldHandlerFlag()
{
    if (m_engine != nullptr)
        m_engine->ResetWorldHandlerFlag();
}

void TVViewerRuntime::ResumeMouseLook()
{
    if (m_services.inputManager)
        m_services.inputManager->SetMouseLookSuspended(false);
}

void TVViewerRuntime::AttachHandCursor(TVBase* node)
{
    if (m_render != nullptr)
        m_render->HandClickOverlay().SetNode(node);
}

void TVViewerRuntime::DetachHandCursor()
{
    AttachHandCursor(nullptr);
}

void TVViewerRuntime::ResetScreenEffects()
{
    if (m_render != nullptr)
        m_render->Effects().ResetShadowAndProjector();
}

void TVViewerRuntime::EndCloseUp()
{
    ResumeMouseLook();
    if (m_services.inputManager)
        m_services.inputManager->SetMotionPaused(false);
    if (m_render != nullptr) {
        m_render->HandClickOverlay().SetHandShown(true);
        m_render->Effects().SwitchChainOff();
    }
}

}  // namespace vt
