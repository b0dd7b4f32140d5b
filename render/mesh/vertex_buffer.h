#pragma once
// The base of the engine's vertex arrays: a device vertex buffer of
// count x stride bytes with a system-memory copy that callers fill and upload.
// The copy is the array's truth: copies, locks and device resets read it, and
// the device buffer only mirrors it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/object/resource.h"
#include "platform/gfx/types.h"

namespace vt {

namespace gfx {
class Device;
class VertexBuffer;
}  // namespace gfx

// Where vertex arrays get their device buffers: the graphics device fills it
// (TVGfxVertexBufferDevice); tests fill it to make creation fail.
class TVVertexBufferDevice {
public:
    virtual ~TVVertexBufferDevice() = default;
    // Null when the device cannot make the buffer.
    virtual std::unique_ptr<gfx::VertexBuffer> CreateVertexBuffer(std::uint32_t length, std::uint32_t usage,
                                                                  gfx::Pool pool) = 0;
};

class TVGfxVertexBufferDevice final : public TVVertexBufferDevice {
public:
    explicit TVGfxVertexBufferDevice(gfx::Device& device) : m_device(device) {}
    std::unique_ptr<gfx::VertexBuffer> CreateVertexBuffer(std::uint32_t length, std::uint32_t usage,
                                                          gfx::Pool pool) override;

private:
    gfx::Device& m_device;
};

class TVVertexBuffer : public TVResource {
public:
    // Object streams of this version and later carry the array's name.
    static constexpr std::uint32_t kNamedVersion = 5;

    // The device is not owned and must outlive the array; without one the
    // array lives in system memory only. The stride is each kind's.
    TVVertexBuffer(TVVertexBufferDevice* device, std::uint32_t stride);
    // The copy of another array: its usage, filled flag, flag byte, stride
    // and contents, in a device buffer of its own; not locked.
    TVVertexBuffer(const TVVertexBuffer& source);
    ~TVVertexBuffer() override;

    // The version of the object stream the next LoadFromStream(stream) reads
    // (the object loader sets it from the stream's header).
    void SetStreamVersion(std::uint32_t version) { m_streamVersion = version; }
    std::uint32_t StreamVersion() const { return m_streamVersion; }

    void LoadFromStream(TVStream& stream) override { LoadFromStream(stream, m_streamVersion); }
    // From version 5 on the name, then u32 count and count x stride bytes.
    // Throws TVStreamError (naming stream and offset) on a truncated record
    // or a count the bytes left cannot hold; the array is then unchanged.
    virtual void LoadFromStream(TVStream& stream, std::uint32_t fileVersion);

    // A new device buffer and a zeroed system-memory copy of count x stride
    // bytes. A failed device creation is logged and leaves no device buffer
    // (uploads then do nothing; the copy still holds the data). False, with
    // nothing changed, when count x stride does not fit 32 bits.
    bool Allocate(std::uint32_t count, gfx::Pool pool = gfx::Pool::Managed);
    // Copies the bytes into the copy (made first when there is none; at most
    // its size) and uploads.
    void SetData(std::span<const std::byte> source);
    // The copy (made first when there is none), to write and then Unlock.
    std::span<std::byte> Lock(bool skipUpload);
    // Uploads unless the Lock asked to skip it.
    void Unlock();
    // Copies the system-memory copy into the device buffer.
    void Upload();
    // Before the first Allocate; write-only is always added.
    void AddUsage(std::uint32_t flags) { m_usage |= flags; }

    std::uint32_t Stride() const { return m_stride; }
    std::uint32_t Count() const { return m_count; }
    std::uint32_t Size() const { return m_size; }
    std::uint32_t Usage() const { return m_usage; }
    bool IsFilled() const { return m_filled; }
    bool IsLocked() const { return m_locked; }
    bool HasCopy() const { return m_hasCopy; }
    std::span<const std::byte> Copy() const { return m_copy; }
    // Read by the primitives; true at creation.
    bool Flag() const { return m_flag; }
    void SetFlag(bool flag) { m_flag = flag; }
    // Null while there is none (no device, nothing allocated, creation failed).
    gfx::VertexBuffer* DeviceBuffer() const { return m_buffer.get(); }

protected:
    TVVertexBuffer& operator=(const TVVertexBuffer&) = delete;
    // For kinds that fill the copy themselves.
    std::span<std::byte> MutableCopy() { return m_copy; }
    void SetFilled(bool filled) { m_filled = filled; }
    void SetLocked(bool locked, bool skipUpload)
    {
        m_locked = locked;
        m_skipUpload = skipUpload;
    }
    // The name, count and bytes of a record, read before anything changes.
    struct Record {
        bool hasName = false;
        std::string name;
        std::uint32_t count = 0;
        std::span<const std::byte> bytes;
    };
    Record ReadRecord(TVStream& stream, std::uint32_t fileVersion) const;

private:
    TVVertexBufferDevice* m_device;
    std::unique_ptr<gfx::VertexBuffer> m_buffer;
    std::uint32_t m_stride;
    std::uint32_t m_count = 0;
    std::uint32_t m_usage = 0;
    std::uint32_t m_size = 0;
    std::vector<std::byte> m_copy;
    bool m_hasCopy = false;
    bool m_filled = false;
    bool m_locked = false;
    bool m_flag = true;
    bool m_skipUpload = false;
    std::uint32_t m_streamVersion = 0;
};

}  // namespace vt
