#pragma once
// Vertex and index buffers: a CPU copy that Lock hands out and Unlock
// uploads (only the bytes locked since the last upload), over one GL buffer.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/device_child.h"
#include "platform/gfx/types.h"

namespace vt::gfx {

class Buffer : public DeviceChild {
public:
    ~Buffer() override;

    std::uint32_t Length() const { return static_cast<std::uint32_t>(m_copy.size()); }
    std::uint32_t GetUsage() const { return m_usage; }
    Pool GetPool() const { return m_pool; }
    bool IsLocked() const { return m_locked; }

    // `size` 0 locks from `offset` to the end. The range must lie inside.
    bool Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags);
    bool Unlock();

    std::uint32_t GlName() const { return m_buffer; }
    // The CPU copy, for read-only use (picking, tests).
    const std::vector<std::byte>& Contents() const { return m_copy; }

protected:
    Buffer(Device& device, std::uint32_t length, std::uint32_t usage, Pool pool);

private:
    void ReleaseGl() override;

    std::vector<std::byte> m_copy;
    std::uint32_t m_usage;
    Pool m_pool;
    std::uint32_t m_buffer = 0;
    bool m_locked = false;
    bool m_lockReadOnly = false;
    bool m_lockDiscard = false;
    std::uint32_t m_lockOffset = 0;
    std::uint32_t m_lockSize = 0;
};

class VertexBuffer final : public Buffer {
public:
    // Made by Device::CreateVertexBuffer.
    VertexBuffer(Device& device, std::uint32_t length, std::uint32_t usage, Pool pool)
        : Buffer(device, length, usage, pool)
    {
    }
};

class IndexBuffer final : public Buffer {
public:
    // Made by Device::CreateIndexBuffer; format Index16 or Index32.
    IndexBuffer(Device& device, std::uint32_t length, std::uint32_t usage, Format format, Pool pool)
        : Buffer(device, length, usage, pool), m_format(format)
    {
    }
    Format GetFormat() const { return m_format; }
    std::uint32_t IndexSize() const { return m_format == Format::Index32 ? 4 : 2; }

private:
    Format m_format;
};

}  // namespace vt::gfx
