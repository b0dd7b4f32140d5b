#pragma once
// The main window's run-time side: what its creation starts (the render
// device on the view widget's context, or the software device, with the
// capability check and the fallback; the renderer's singletons; mouse look;
// the node loader), the frame tick that drives the program from the event
// loop, the frame's drawing, the game DVD leaving and coming back, and the
// release of all of it when the window goes.

#include <QObject>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ui/viewer/viewer_control.h"
#include "core/camera/mouse_input.h"
#include "platform/input/mouse_queue.h"
#include "platform/win/message_box.h"

class QSocketNotifier;

namespace vt {

namespace gfx {
class Device;
class ExternalContext;
class HeadlessContext;
}  // namespace gfx

class Services;
class TVCameraMouseLook;
class TVDvdWatch;
class TVFrameDevice;
class TVGfxStateDevice;
class TVNodeFadeRenderer;
class TVQtCursorHost;
class TVQtIdleHost;
class TVRailInputListener;
class TVRenderContexts;
class TVRenderLayers;
class TVRenderStateCache;
class TVNodeLoader;
class TVTransformDeviceAdapter;
class TVViewerEngine;
class TVVisibilityRegistry;

struct TVViewerRuntimeOptions {
    // Which devices may be tried; the settings' "UseD3D" decides further.
    bool allowHardware = true;
    bool allowSoftware = true;
    // The frame clock's idle loop and the cursor; not owned, may be null.
    TVQtIdleHost* idleHost = nullptr;
    TVQtCursorHost* cursorHost = nullptr;
};

class TVViewerRuntime final : public QObject, public TVViewerControl {
    Q_OBJECT
public:
    // The viewer's screen size.
    static constexpr std::uint32_t kScreenWidth = 800;
    static constexpr std::uint32_t kScreenHeight = 450;
    // The original's sleeps between ticks when nothing is drawn.
    static constexpr int kHiddenViewDelayMs = 20;
    static constexpr int kSoftwareIdleDelayMs = 100;
    // Between passes while the view stands still, unless the idle host paces
    // frames itself: a display's refresh.
    static constexpr int kStillPassDelayMs = 16;

    // The host (the main window) outlives the runtime.
    TVViewerRuntime(Services& services, win::TVMessageBoxes& boxes, TVViewerRuntimeHost& host,
                    const TVViewerRuntimeOptions& options);
    ~TVViewerRuntime() override;

    // Creation steps 7 to 11: the hardware device (when "UseD3D" is set),
    // else or after a failed capability check the software device; the
    // host's globals tell the outcome.
    void StartDevices();
    // Steps 12 to 18: class tables and scripts, mouse look, sound, features,
    // the node loader, and the watch on the game DVD.
    void StartSubsystems();
    // The destroy's part: the clock stops, the scene is cleared while the
    // device still exists, then the device and everything made on it go.
    void Finalize();

    // --- TVViewerControl ---
    void SetFrameClockEnabled(bool enabled) override;
    bool SetNodeFromText(std::string_view world, std::string_view zone, std::string_view node) override;
    void SetListsFollowLoad(bool follow) override;
    void LoadNode() override;
    void ResetNodeLoader() override;
    void MakeDeviceCurrent() override;
    void LoadCommonObjects() override;
    void LoadSpecialList(TVEdition edition) override;

    // The edition switch's renderer steps: the interface font (loaded once
    // per edition) and the shaders. LoadCommonObjects loads the font and
    // points the shader loader at the edition in any case.
    void ClearFonts() override;
    void LoadFont(std::string_view name) override;
    void InitShaderLoader() override;
    void PreloadShader(std::string_view name) override;
    void ClearShaders() override;
    void MarkJumpLoad() override;
    void ResetWorldHandlerFlag() override;
    void ResumeMouseLook() override;
    void AttachHandCursor(TVBase* node) override;
    void DetachHandCursor() override;
    void ResetScreenEffects() override;
    // Mouse look and motion back, the hand shown, the chain effects off.
    void EndCloseUp() override;

    // The frame tick and the frame.
    void MainTimerTick();
    void RenderFrame();
    // A press on the view over the grip of a rail drags the rail.
    void ViewerPanelPress(Qt::MouseButton button, QPointF at);
    // A click on the view starts mouse look.
    void ViewerPanelClick();
    // The mount table changed.
    void HandleMountTableChange();

    gfx::Device* Device() const { return m_device.get(); }
    TVRenderLayers* RenderLayers() const { return m_layers.get(); }
    TVRenderStateCache* RenderStateCache() const { return m_cache.get(); }
    // The renderer's contexts of the running device; null without one.
    TVRenderContexts* RenderContexts() const { return m_render.get(); }
    TVNodeFadeRenderer* FadeRenderer() const { return m_fade.get(); }
    TVViewerEngine* Engine() const { return m_engine.get(); }
    TVNodeLoader* NodeLoader() const;
    input::MouseQueue& MouseQueue() { return m_mouseQueue; }
    TVQtIdleHost* IdleHost() const { return m_options.idleHost; }
    std::uint64_t FramesDrawn() const { return m_framesDrawn; }
    // Passes whose frame repeated the one shown and was neither drawn nor shown.
    std::uint64_t FramesSkipped() const { return m_framesSkipped; }
    std::uint64_t Ticks() const { return m_ticks; }

    // The player's drags of rails; null before the subsystems start.
    TVRailInputListener* RailInput() const { return m_railInput.get(); }

private:
    class PointerGrab;
    class ShellLink;
    class SpriteHost;

    bool StartHardwareDevice();
    bool StartSoftwareDevice();
    void TrySoftwareDevice();
    void FinalizeHardwareDevice();
    // The hardware device's initialise event.
    void DeviceInitialize();
    void MakeRenderSingletons(bool threeD);
    void MakeRenderContexts(bool threeD);
    void FreeRenderSingletons();
    void UpdateBackBufferTarget();
    void DrawHardwareFrame();
    void DrawSoftwareFrame();
    void DrawScene();
    // After a node load: its first frame probed, new programs primed.
    void PrimeNodePrograms();
    // Whether this pass may only probe its frame (see DrawHardwareFrame).
    bool MayProbe() const;
    // After a frame: true when it was a probe that repeated the last frame
    // shown, which then is neither drawn nor shown.
    bool SkipAfterSigning(bool probed);
    // Renders the pass's frame, probed where it may be, signed; false when the
    // pass ends there and the frame is neither drawn nor shown.
    bool DrawSignedFrame();

    Services& m_services;
    win::TVMessageBoxes& m_boxes;
    TVViewerRuntimeHost& m_host;
    TVViewerRuntimeOptions m_options;

    std::unique_ptr<gfx::ExternalContext> m_viewContext;
    std::unique_ptr<gfx::HeadlessContext> m_softwareContext;
    std::unique_ptr<gfx::Device> m_device;
    std::unique_ptr<TVGfxStateDevice> m_stateDevice;
    std::unique_ptr<TVRenderStateCache> m_cache;
    std::unique_ptr<TVFrameDevice> m_frameDevice;
    std::unique_ptr<TVRenderLayers> m_layers;
    std::unique_ptr<TVTransformDeviceAdapter> m_transformAdapter;
    std::unique_ptr<TVVisibilityRegistry> m_visibility;
    std::unique_ptr<SpriteHost> m_spriteHost;
    std::unique_ptr<TVNodeFadeRenderer> m_fade;
    // Freed first of the render singletons, after the scene is emptied.
    std::unique_ptr<TVRenderContexts> m_render;
    std::unique_ptr<ShellLink> m_shellLink;
    std::unique_ptr<TVViewerEngine> m_engine;

    input::MouseQueue m_mouseQueue;
    std::unique_ptr<TVCameraMouseLook> m_cameraLook;
    std::unique_ptr<PointerGrab> m_mouseLook;
    int m_mouseDevice = -1;
    std::unique_ptr<TVRailInputListener> m_railInput;
    std::unique_ptr<PointerGrab> m_railGrab;

    std::unique_ptr<TVDvdWatch> m_dvdWatch;
    std::unique_ptr<QSocketNotifier> m_mountNotifier;
    int m_mountsFd = -1;

    bool m_finalized = false;
    std::uint64_t m_framesDrawn = 0;
    std::uint64_t m_framesSkipped = 0;
    // The signature of the last frame shown, and whether it repeated the one
    // before: then the view stands still and the next frames are probed.
    std::optional<std::uint64_t> m_lastSignature;
    bool m_viewStill = false;
    std::uint64_t m_ticks = 0;
};

}  // namespace vt
