#pragma once
// Render targets: textures that the renderer draws into (the hit mask, the
// screen effects, the capture of the last frame for a node transition), each
// with an optional depth surface of its own. Drawing into one is bracketed by
// BeginRender and EndRender; targets nest, and each EndRender puts back the
// surfaces and the projection's pixel offset of the drawing it interrupted.
//
// A target is made lazily: its texture and depth surface exist only after the
// first BeginRender that follows a change of size, format or depth wish.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/camera/screen_size.h"
#include "core/hierarchy/transform_state.h"
#include "platform/gfx/device.h"
#include "render/texture/texture.h"

namespace vt {

class TVRenderTarget;

// What every render target of one device shares: the device, the transform
// state that carries the pixel offset, the back-buffer size and the stack of
// targets being drawn into. The program's services own one; it outlives every
// render target made with it, and the screen size it watches outlives it.
class TVRenderTargetContext {
public:
    // `screenSize` may be null: the screen size then stays what the back
    // buffer measured when the first target was made.
    TVRenderTargetContext(gfx::Device& device, TVTransformState& transform, TVScreenSize* screenSize);
    ~TVRenderTargetContext();
    TVRenderTargetContext(const TVRenderTargetContext&) = delete;
    TVRenderTargetContext& operator=(const TVRenderTargetContext&) = delete;

    gfx::Device& Device() const { return m_device; }
    TVTransformState& Transform() const { return m_transform; }

    // The back-buffer size, recorded when the first target is made and
    // followed through the screen size's change event after that.
    std::uint32_t ScreenWidth() const { return m_screenWidth; }
    std::uint32_t ScreenHeight() const { return m_screenHeight; }
    // The size the projection's pixel offset is set for.
    std::uint32_t CurrentWidth() const { return m_currentWidth; }
    std::uint32_t CurrentHeight() const { return m_currentHeight; }
    // Targets between BeginRender and EndRender.
    std::uint32_t NestingCount() const { return static_cast<std::uint32_t>(m_active.size()); }
    // The target drawn into now, or null.
    TVRenderTarget* Innermost() const { return m_active.empty() ? nullptr : m_active.back(); }

private:
    friend class TVRenderTarget;

    void Register(TVRenderTarget& target);
    void Unregister(TVRenderTarget& target);
    void OnScreenSizeChanged(std::uint32_t width, std::uint32_t height);
    // Makes the size current and sets the pixel offset for it, when it is not
    // current already.
    void UseSize(std::uint32_t width, std::uint32_t height);

    gfx::Device& m_device;
    TVTransformState& m_transform;
    TVScreenSize* m_screenSize;
    bool m_screenRecorded = false;
    std::uint32_t m_screenWidth = 0;
    std::uint32_t m_screenHeight = 0;
    std::uint32_t m_currentWidth = 0;
    std::uint32_t m_currentHeight = 0;
    std::vector<TVRenderTarget*> m_targets;
    std::vector<TVRenderTarget*> m_active;  // outermost first
};

class TVRenderTarget : public TVTexture {
public:
    explicit TVRenderTarget(TVRenderTargetContext& context);
    // A target destroyed while it is drawn into ends that drawing first.
    ~TVRenderTarget() override;

    // Requests; the target is remade at the next BeginRender when a value
    // differs from the one it was made with.
    void SetWidth(std::uint32_t width);
    void SetHeight(std::uint32_t height);
    void SetFormat(gfx::Format format);
    void SetDepthBuffer(bool wanted);
    // A target that follows the screen takes the back-buffer size now and
    // whenever it changes (the hit mask, the screen effects, the capture).
    void SetFollowsScreenSize(bool follow);

    // Makes the target the device's render target 0 (and its depth surface
    // the depth-stencil surface, when it has one), saving what was set. A
    // target without depth of its own shares the depth surface in use when
    // that is at least as large, and is drawn without depth otherwise.
    // Nothing for a target already drawn into. False, switching nothing, when
    // the target could not be made (reported when making it failed): the
    // caller then skips its drawing, and EndRender does nothing.
    bool BeginRender();
    // Puts back what BeginRender saved. Ending a target that others were begun
    // inside ends those first; ending one that did not begin does nothing.
    void EndRender();

    bool IsActive() const { return m_active; }
    bool FollowsScreenSize() const { return m_followsScreen; }
    bool HasDepth() const { return m_hasDepth; }
    gfx::Surface* DepthSurface() const { return m_depth.get(); }
    std::uint32_t RequestedWidth() const { return m_requestedWidth; }
    std::uint32_t RequestedHeight() const { return m_requestedHeight; }
    gfx::Format RequestedFormat() const { return m_requestedFormat; }

private:
    friend class TVRenderTargetContext;

    // Remakes what a request changed; nothing while drawn into.
    void Recreate();
    // Whether the target has every surface it wants.
    bool Usable() const;
    // Puts back the saved surfaces; the context's stack is the caller's.
    void Restore();
    void MarkSizeOrFormatChanged();

    TVRenderTargetContext& m_context;
    std::unique_ptr<gfx::Surface> m_depth;
    std::uint32_t m_requestedWidth = 0;
    std::uint32_t m_requestedHeight = 0;
    gfx::Format m_requestedFormat = gfx::Format::Unknown;
    bool m_active = false;
    gfx::Surface* m_savedColour = nullptr;
    gfx::Surface* m_savedDepth = nullptr;
    std::uint32_t m_savedWidth = 0;
    std::uint32_t m_savedHeight = 0;
    bool m_textureDirty = false;
    bool m_depthDirty = false;
    bool m_hasDepth = false;
    bool m_depthWanted = false;
    // Drawn without the shared depth surface, which is smaller than the target.
    bool m_depthDetached = false;
    bool m_followsScreen = false;
};

// A new A8R8G8B8 target that follows the screen's size and has no depth
// surface of its own: it shares the back buffer's, which is as large.
TVTextureRef<TVRenderTarget> MakeScreenColourTarget(TVRenderTargetContext& context);

}  // namespace vt
