/*
 * Keeps a buffer's contents twice, in memory and in a GL buffer object. Lock hands out a pointer
 * into the memory copy, and Unlock uploads just the locked range, so GL sees no change before
 * Unlock. One lock may be open at a time.
 */
#include "platform/gfx/buffer.h"

#include <epoxy/gl.h>

#include "platform/gfx/device.h"

namespace vt::gfx {

namespace {

GLenum GlUsage(std::uint32_t usage) { return (usage & Usage::Dynamic) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW; }

}  // namespace

Buffer::Buffer(Device& device, std::uint32_t length, std::uint32_t usage, Pool pool)
    : DeviceChild(device), m_copy(length), m_usage(usage), m_pool(pool)
{
    glGenBuffers(1, &m_buffer);
    // The copy-write target is not part of any vertex array's state, so an
    // upload never disturbs the bindings the device has made.
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(length), m_copy.data(), GlUsage(usage));
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

Buffer::~Buffer()
{
    if (GetDevice())
        ReleaseGl();
}

void Buffer::ReleaseGl()
{
    if (!m_buffer)
        return;
    // GL may give a deleted name to a new buffer, so the device is told first.
    if (Device* device = GetDevice())
        device->Gl().ForgetBuffer(m_buffer);
    glDeleteBuffers(1, &m_buffer);
    // Zero makes a second release do nothing and lets Unlock skip the upload.
    m_buffer = 0;
}

bool Buffer::Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags)
{
    const std::uint64_t length = m_copy.size();
    // Size 0 means the rest: offset 40 of 100 bytes locks 60.
    if (size == 0 && offset <= length)
        size = static_cast<std::uint32_t>(length - offset);
    // Added in 64 bits, so a huge offset cannot wrap past the check.
    if (m_locked || !data || static_cast<std::uint64_t>(offset) + size > length)
        return false;
    m_locked = true;
    m_lockReadOnly = (flags & Lock::ReadOnly) != 0;
    m_lockDiscard = (flags & Lock::Discard) != 0;
    m_lockOffset = offset;
    m_lockSize = size;
    *data = m_copy.data() + offset;
    return true;
}

bool Buffer::Unlock()
{
    if (!m_locked)
        return false;
    m_locked = false;
    if (m_lockReadOnly || m_lockSize == 0 || !m_buffer)
        return true;
    if (Device* device = GetDevice())
        device->NoteContentChange();
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_buffer);
    // glBufferData replaces the whole store, so a discarding lock of only a part takes the other
    // branch, which keeps the remaining bytes.
    if (m_lockDiscard && m_lockOffset == 0 && m_lockSize == m_copy.size()) {
        // A fresh store lets the driver keep drawing from the old one.
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(m_copy.size()), m_copy.data(), GlUsage(m_usage));
    } else {
        glBufferSubData(GL_COPY_WRITE_BUFFER, m_lockOffset, m_lockSize, m_copy.data() + m_lockOffset);
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    return true;
}

}  // namespace vt::gfx
