#pragma once
// A two-dimensional image the device can draw into or test against: a
// texture's level 0, the back buffer, its depth-stencil buffer, or a
// depth-stencil surface of its own.

#include <cstdint>

#include "platform/gfx/device_child.h"
#include "platform/gfx/types.h"

namespace vt::gfx {

class Texture;

enum class SurfaceKind : std::uint8_t {
    TextureLevel,
    BackBuffer,
    BackBufferDepth,
    DepthStencil,
};

class Surface final : public DeviceChild {
public:
    Surface(Device& device, SurfaceKind kind, const SurfaceDesc& desc, Texture* container = nullptr);
    ~Surface() override;

    const SurfaceDesc& GetDesc() const { return m_desc; }
    SurfaceKind Kind() const { return m_kind; }
    // The texture of a texture level, else null.
    Texture* GetContainer() const { return m_container; }
    // The GL renderbuffer of a depth-stencil surface of its own, else 0.
    std::uint32_t Renderbuffer() const { return m_renderbuffer; }
    bool IsDepthStencil() const { return m_kind == SurfaceKind::BackBufferDepth || m_kind == SurfaceKind::DepthStencil; }

    // Back-buffer surfaces follow the context's size.
    void SetSize(std::uint32_t width, std::uint32_t height)
    {
        m_desc.width = width;
        m_desc.height = height;
    }

private:
    void ReleaseGl() override;

    SurfaceKind m_kind;
    SurfaceDesc m_desc;
    Texture* m_container;
    std::uint32_t m_renderbuffer = 0;
};

}  // namespace vt::gfx
