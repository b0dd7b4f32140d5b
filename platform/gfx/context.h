#pragma once
// The GL contexts the device draws with. The device never owns a window: it
// uses whatever context is current and draws the back buffer into the
// framebuffer the context names. Two kinds exist: a headless EGL context with
// an offscreen back buffer (tests, tools, benchmarks), and a context made and
// made current by someone else, such as the view widget's.
//
// No GL header appears here, so that Qt's GL headers and ours never meet.

#include <cstdint>
#include <memory>
#include <string>

namespace vt::gfx {

// Where the back buffer lives: a framebuffer object name (0 for the window's
// default framebuffer) and its size.
struct BackBufferTarget {
    std::uint32_t framebuffer = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Whether the framebuffer carries a depth-stencil buffer of its own.
    bool hasDepthStencil = true;
    // The depth-stencil renderbuffer when the context made it (headless), so
    // that render targets without depth of their own can share it as
    // Direct3D shares the automatic depth surface; 0 when not reachable.
    std::uint32_t depthStencilRenderbuffer = 0;
};

class Context {
public:
    virtual ~Context() = default;
    virtual BackBufferTarget BackBuffer() const = 0;
    // Whether other code changes GL state between frames (the device then
    // forgets what it has sent at the start of each scene).
    virtual bool SharesGlState() const = 0;
    virtual void Present() {}
};

// A surfaceless EGL context on Mesa with a GL 3.3 core profile, current on
// the creating thread, and an offscreen back buffer (RGBA8 with a 24-bit
// depth and 8-bit stencil buffer).
class HeadlessContext final : public Context {
public:
    // Null, with the reason in `error`, when no EGL display or no GL 3.3 core
    // context can be had; `noDisplay` tells the first case from the second.
    static std::unique_ptr<HeadlessContext> Create(std::uint32_t width, std::uint32_t height, std::string* error,
                                                   bool* noDisplay = nullptr);
    ~HeadlessContext() override;
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    bool MakeCurrent();
    // Re-makes the back buffer at the new size (its content is lost).
    void Resize(std::uint32_t width, std::uint32_t height);

    BackBufferTarget BackBuffer() const override;
    bool SharesGlState() const override { return false; }
    void Present() override;

    // The GL renderer string ("llvmpipe (LLVM ...)").
    std::string Renderer() const;

private:
    HeadlessContext() = default;
    void MakeBackBuffer();
    void FreeBackBuffer();

    void* m_display = nullptr;
    void* m_context = nullptr;
    std::uint32_t m_framebuffer = 0;
    std::uint32_t m_colour = 0;
    std::uint32_t m_depthStencil = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

// A context made and made current by another part of the program. The device
// draws the back buffer into the framebuffer given here (the widget's own
// framebuffer object, or 0), which the owner updates when it changes.
class ExternalContext final : public Context {
public:
    ExternalContext(std::uint32_t framebuffer, std::uint32_t width, std::uint32_t height)
    {
        SetTarget(framebuffer, width, height);
    }
    void SetTarget(std::uint32_t framebuffer, std::uint32_t width, std::uint32_t height)
    {
        m_target = {framebuffer, width, height, true, 0};
    }
    BackBufferTarget BackBuffer() const override { return m_target; }
    bool SharesGlState() const override { return true; }

private:
    BackBufferTarget m_target;
};

}  // namespace vt::gfx
