/*
 * Keeps vertex data in system memory and mirrors it into a device buffer. Allocation sizes both
 * sides together, then loading, setting data or a lock and unlock pair writes the system copy, and
 * the upload carries it across whole. Because writes never go to the device buffer directly, an
 * array without one still works and its uploads do nothing.
 */
#include "render/mesh/vertex_buffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <string>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/log.h"
#include "platform/gfx/device.h"

namespace vt {

std::unique_ptr<gfx::VertexBuffer> TVGfxVertexBufferDevice::CreateVertexBuffer(std::uint32_t length,
                                                                               std::uint32_t usage, gfx::Pool pool)
{
    return m_device.CreateVertexBuffer(length, usage, pool);
}

TVVertexBuffer::TVVertexBuffer(TVVertexBufferDevice* device, std::uint32_t stride) : m_device(device), m_stride(stride)
{
    assert(stride > 0);
}

TVVertexBuffer::TVVertexBuffer(const TVVertexBuffer& source)
    : TVResource(source),
      m_device(source.m_device),
      m_stride(source.m_stride),
      m_usage(source.m_usage),
      m_filled(source.m_filled),
      m_flag(source.m_flag),
      m_streamVersion(source.m_streamVersion)
{
    // The usage and stride must already be set here, since allocation reads both. The source's
    // count passed the same size check with the same stride, so it fits again. The new buffer goes
    // into the default pool, whatever pool the source was given.
    Allocate(source.m_count);
    if (source.m_hasCopy)
        std::copy(source.m_copy.begin(), source.m_copy.end(), m_copy.begin());
    Upload();
}

TVVertexBuffer::~TVVertexBuffer() = default;

TVVertexBuffer::Record TVVertexBuffer::ReadRecord(TVStream& stream, std::uint32_t fileVersion) const
{
    Record record;
    if (fileVersion >= kNamedVersion) {
        record.name = ReadStringField(stream, TVStringField::GeometryName);
        record.hasName = true;
    }
    record.count = stream.ReadU32();
    // Bounded by what is left, so neither a lying count nor its product with
    // the stride can make a huge allocation.
    stream.RequireRecords(record.count, m_stride);
    // The bytes are a view, not a copy, so the caller has to copy them out while the stream's data
    // is still there.
    record.bytes = stream.ReadView(static_cast<std::uint64_t>(record.count) * m_stride);
    return record;
}

void TVVertexBuffer::LoadFromStream(TVStream& stream, std::uint32_t fileVersion)
{
    const Record record = ReadRecord(stream, fileVersion);
    // Allocation comes before the name is set, so a refused size leaves the old name and contents
    // in place.
    if (!Allocate(record.count))
        stream.Fail("vertex array too large");
    if (record.hasName)
        SetName(record.name);
    std::copy(record.bytes.begin(), record.bytes.end(), m_copy.begin());
    m_filled = true;
    Upload();
}

bool TVVertexBuffer::Allocate(std::uint32_t count, gfx::Pool pool)
{
    // The product is taken in 64 bits, as 32 would wrap: 134217728 vertices of 32 bytes make
    // 4294967296, one more than fits, and would wrap to 0.
    const std::uint64_t size = static_cast<std::uint64_t>(count) * m_stride;
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        TVLog::ErrorLine("Vertex array \"" + Name() + "\": " + std::to_string(count) + " vertices of " +
                         std::to_string(m_stride) + " bytes do not fit one buffer");
        return false;
    }
    m_count = count;
    m_size = static_cast<std::uint32_t>(size);
    m_buffer.reset();
    // An empty array has nothing to draw and needs no device buffer.
    if (m_device && m_size > 0) {
        m_buffer = m_device->CreateVertexBuffer(m_size, m_usage | gfx::Usage::WriteOnly, pool);
        if (!m_buffer)
            TVLog::ErrorLine("Vertex array \"" + Name() + "\": the device could not create a vertex buffer of " +
                             std::to_string(m_size) + " bytes");
    }
    // This can move the storage, so a span handed out by an earlier lock must not be used after an
    // allocation.
    m_copy.assign(m_size, std::byte{0});
    m_hasCopy = true;
    return true;
}

void TVVertexBuffer::SetData(std::span<const std::byte> source)
{
    if (!m_hasCopy)
        Allocate(m_count);
    assert(source.size() <= m_copy.size() && "more bytes than the array holds");
    // With asserts compiled out the extra bytes are dropped: 100 bytes into a copy of 96 write 96.
    // A shorter source leaves the tail as it was.
    const std::size_t length = std::min(source.size(), m_copy.size());
    std::copy_n(source.begin(), length, m_copy.begin());
    m_filled = true;
    Upload();
}

std::span<std::byte> TVVertexBuffer::Lock(bool skipUpload)
{
    // Before the first allocation the count is 0, so the span returned is empty.
    if (!m_hasCopy)
        Allocate(m_count);
    m_locked = true;
    m_skipUpload = skipUpload;
    return m_copy;
}

void TVVertexBuffer::Unlock()
{
    if (!m_locked)
        return;
    m_locked = false;
    // A skipped upload leaves the changes in system memory until the next upload, which sends the
    // whole copy.
    if (!m_skipUpload)
        Upload();
}

void TVVertexBuffer::Upload()
{
    if (!m_buffer || !m_hasCopy || m_copy.empty())
        return;
    void* data = nullptr;
    // When the device refuses the lock, its buffer keeps the old contents and the system copy
    // stays ahead of it.
    if (!m_buffer->Lock(0, m_size, &data, gfx::Lock::None) || !data)
        return;
    std::memcpy(data, m_copy.data(), m_copy.size());
    m_buffer->Unlock();
}

}  // namespace vt
