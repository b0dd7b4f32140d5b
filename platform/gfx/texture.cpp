/*
 * Keeps a two-dimensional GL texture together with a CPU copy of its level 0. Callers lock a
 * rectangle of the copy, write to it and unlock; unlocking uploads that rectangle and rebuilds the
 * smaller levels. Render targets have no copy, so they cannot be locked or read back here. GL work
 * on an existing texture depends on the device still being there.
 */
#include "platform/gfx/texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/gfx/device.h"

namespace vt::gfx {

// Pairs each format with its GL storage, its upload layout and a swizzle that restores the
// channels a shader expects. An unlisted format gives an empty description.
GlTextureFormat GlFormatOf(Format format)
{
    switch (format) {
    case Format::A8R8G8B8:
        // The reversed packed type reads each texel as one 32-bit word with blue in the low byte:
        // 0x80FF0000 is red with alpha 0x80.
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    case Format::X8R8G8B8:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
    case Format::A8:
        // The single stored channel is alpha, so a sample reads (0, 0, 0, a).
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
    case Format::L8:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}};
    case Format::A8L8:
        // Little-endian 16-bit texels: luminance in the low byte, alpha in the high one.
        return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}};
    default:
        return {};
    }
}

Texture::Texture(Device& device, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                 std::uint32_t usage, Format format, Pool pool)
    : DeviceChild(device), m_desc{format, usage, pool, width, height}
{
    std::uint32_t fullChain = 1;
    // Counts halvings of the larger side down to 1: 256 x 64 takes 8, giving 9 levels. A request
    // for 0 or 20 levels then yields 9, and a request for 3 stays 3.
    for (std::uint32_t size = std::max(width, height); size > 1; size /= 2)
        ++fullChain;
    m_levels = levels == 0 ? fullChain : std::min(levels, fullChain);

    const GlTextureFormat gl = GlFormatOf(format);
    glGenTextures(1, &m_texture);
    device.Gl().BindTextureForUpload(m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL treats a mipmapped texture as incomplete if levels up to this limit are missing, so a
    // shortened chain must state its end.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_levels - 1));
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, gl.swizzle.data());
    for (std::uint32_t level = 0; level < m_levels; ++level) {
        // The short side reaches 0 first and is held at 1: level 7 of 256 x 64 is 2 x 1. The null
        // data only reserves storage.
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(gl.internalFormat),
                     static_cast<GLsizei>(std::max(width >> level, 1u)),
                     static_cast<GLsizei>(std::max(height >> level, 1u)), 0, gl.format, gl.type, nullptr);
    }
    if (!IsRenderTarget()) {
        m_copy.assign(static_cast<std::size_t>(Pitch()) * height, std::byte{0});
        // Sends the zeroed copy, so the texture starts with defined contents on all its levels.
        Upload({0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)});
    }
    m_level0 = std::make_unique<Surface>(device, SurfaceKind::TextureLevel, m_desc, this);
}

Texture::~Texture()
{
    m_level0.reset();
    if (GetDevice())
        ReleaseGl();
}

void Texture::ReleaseGl()
{
    if (!m_texture)
        return;
    // Must precede the deletion, because GL may hand the same name to a new texture afterwards.
    if (Device* device = GetDevice())
        device->Gl().ForgetTexture(m_texture);
    glDeleteTextures(1, &m_texture);
    m_texture = 0;
}

Surface* Texture::GetSurfaceLevel(std::uint32_t level) { return level == 0 ? m_level0.get() : nullptr; }

bool Texture::LockRect(std::uint32_t level, LockedRect& locked, const Rect* rect, std::uint32_t flags)
{
    const Rect whole{0, 0, static_cast<std::int32_t>(m_desc.width), static_cast<std::int32_t>(m_desc.height)};
    const Rect r = rect ? *rect : whole;
    // Right and bottom are exclusive, so an empty rectangle fails, as does a second lock before
    // the first is undone. On failure `locked` is left untouched.
    if (level != 0 || m_locked || m_copy.empty() || r.left < 0 || r.top < 0 || r.left >= r.right ||
        r.top >= r.bottom || r.right > whole.right || r.bottom > whole.bottom)
        return false;
    m_locked = true;
    m_lockReadOnly = (flags & Lock::ReadOnly) != 0;
    m_lockRect = r;
    locked.pitch = static_cast<std::int32_t>(Pitch());
    // Points at the rectangle's first texel inside the full copy, so callers step rows by the
    // whole pitch. With pitch 1024 and 4 bytes per texel, left 2 and top 3 give offset 3080.
    locked.bits = m_copy.data() + static_cast<std::size_t>(r.top) * Pitch() +
                  static_cast<std::size_t>(r.left) * BytesPerPixel(m_desc.format);
    return true;
}

bool Texture::UnlockRect(std::uint32_t level)
{
    if (level != 0 || !m_locked)
        return false;
    m_locked = false;
    // A read-only lock skips the upload, so anything written under it stays in the copy alone.
    if (!m_lockReadOnly && GetDevice()) {
        GetDevice()->NoteContentChange();
        Upload(m_lockRect);
    }
    return true;
}

void Texture::Upload(const Rect& rect)
{
    Device* device = GetDevice();
    if (!device || !m_texture)
        return;
    const GlTextureFormat gl = GlFormatOf(m_desc.format);
    const std::uint32_t bpp = BytesPerPixel(m_desc.format);
    device->Gl().BindTextureForUpload(m_texture);
    // The source rows span the full texture width even when the rectangle is narrower; without
    // this GL would read them as tightly packed. It is global state, hence the reset to 0
    // afterwards.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(m_desc.width));
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, gl.format,
                    gl.type,
                    m_copy.data() + static_cast<std::size_t>(rect.top) * Pitch() +
                        static_cast<std::size_t>(rect.left) * bpp);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Smaller levels are derived from level 0, so they would show old contents after a partial
    // upload too.
    if (m_levels > 1)
        glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::ReadBackIntoCopy()
{
    Device* device = GetDevice();
    if (!device || m_copy.empty())
        return;
    const GlTextureFormat gl = GlFormatOf(m_desc.format);
    device->Gl().BindTextureForUpload(m_texture);
    // Overwrites the whole copy with level 0, in the same layout that uploads use.
    glGetTexImage(GL_TEXTURE_2D, 0, gl.format, gl.type, m_copy.data());
}

}  // namespace vt::gfx
