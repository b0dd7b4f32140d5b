/*
 * Fills an array of texture coordinates from a stream or with a fixed quad, in each case writing
 * the system-memory copy and marking it filled before uploading it to the device.
 */
#include "render/mesh/vertex_buffer_texcoord.h"

#include <array>
#include <cstring>

#include "core/file/stream.h"

namespace vt {

void TVArrayVertexTexCoord::LoadFromStream(TVStream& stream, std::uint32_t fileVersion)
{
    const Record record = ReadRecord(stream, fileVersion);
    if (!Allocate(record.count))
        stream.Fail("texture coordinate array too large");
    if (record.hasName)
        SetName(record.name);
    std::span<std::byte> copy = MutableCopy();
    // Only whole pairs are taken: 20 bytes give two vertices, and the last 4 are ignored.
    for (std::size_t at = 0; at + kStride <= record.bytes.size(); at += kStride) {
        float uv[2];
        std::memcpy(uv, record.bytes.data() + at, sizeof uv);
        // A v of 0.25 from the bottom becomes 0.75 from the top.
        uv[1] = 1.0f - uv[1];
        std::memcpy(copy.data() + at, uv, sizeof uv);
    }
    SetFilled(true);
    Upload();
}

void TVArrayVertexTexCoord::MakeUnitQuad()
{
    static constexpr std::array<float, 8> kQuad = {0, 0, 1, 0, 1, 1, 0, 1};
    Allocate(4);
    std::memcpy(MutableCopy().data(), kQuad.data(), sizeof kQuad);
    SetFilled(true);
    Upload();
}

std::span<std::byte> TVArrayVertexTexCoord::LockCopy()
{
    SetLocked(true, false);
    return MutableCopy();
}

}  // namespace vt
