#pragma once
// A two-dimensional texture. Lockable textures (managed, dynamic, system
// memory) keep a CPU copy of level 0 that Lock hands out with its pitch and
// Unlock uploads; render-target textures live on the GPU only and expose
// level 0 as a surface to draw into. The GL texture is swizzled so that
// every format samples as Direct3D samples it (A8 as 0,0,0,a; L8 as l,l,l,1;
// A8L8 as l,l,l,a; X8R8G8B8 with alpha 1).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/device_child.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/types.h"

namespace vt::gfx {

class Texture final : public DeviceChild {
public:
    // Made by Device::CreateTexture, which checks the arguments.
    Texture(Device& device, std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
            Format format, Pool pool);
    ~Texture() override;

    std::uint32_t Width() const { return m_desc.width; }
    std::uint32_t Height() const { return m_desc.height; }
    std::uint32_t LevelCount() const { return m_levels; }
    Format GetFormat() const { return m_desc.format; }
    const SurfaceDesc& GetLevelDesc() const { return m_desc; }
    bool IsRenderTarget() const { return (m_desc.usage & Usage::RenderTarget) != 0; }
    bool IsLocked() const { return m_locked; }

    // Level 0 only; null for other levels.
    Surface* GetSurfaceLevel(std::uint32_t level);

    // Level 0 of a lockable texture; `rect` (or the whole level when null)
    // must lie inside it. The pointer addresses the rectangle's first texel.
    bool LockRect(std::uint32_t level, LockedRect& locked, const Rect* rect, std::uint32_t flags);
    bool UnlockRect(std::uint32_t level);

    std::uint32_t GlName() const { return m_texture; }
    // Row pitch of the CPU copy in bytes.
    std::uint32_t Pitch() const { return m_desc.width * BytesPerPixel(m_desc.format); }
    // Replaces the CPU copy of a lockable texture after the GPU content
    // changed (a copy into the texture).
    void ReadBackIntoCopy();

private:
    void ReleaseGl() override;
    void Upload(const Rect& rect);

    SurfaceDesc m_desc;
    std::uint32_t m_levels;
    std::uint32_t m_texture = 0;
    std::vector<std::byte> m_copy;
    std::unique_ptr<Surface> m_level0;
    bool m_locked = false;
    bool m_lockReadOnly = false;
    Rect m_lockRect;
};

// The GL upload layout of a colour format.
struct GlTextureFormat {
    std::uint32_t internalFormat = 0;
    std::uint32_t format = 0;
    std::uint32_t type = 0;
    std::array<std::int32_t, 4> swizzle{};
};
GlTextureFormat GlFormatOf(Format format);

}  // namespace vt::gfx
