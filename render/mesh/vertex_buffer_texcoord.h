#pragma once
// "ares::ArrayVertexTexCoord": a vertex array of texture coordinates, u and v
// as two f32 per vertex. The game stores v from the bottom of the picture;
// the array holds it from the top, as the device samples.

#include <span>

#include "render/mesh/vertex_buffer.h"

namespace vt {

class TVArrayVertexTexCoord final : public TVVertexBuffer {
public:
    static constexpr std::uint32_t kStride = 8;

    explicit TVArrayVertexTexCoord(TVVertexBufferDevice* device) : TVVertexBuffer(device, kStride) {}
    TVArrayVertexTexCoord(const TVArrayVertexTexCoord& source) = default;

    using TVVertexBuffer::LoadFromStream;
    // Stores (u, 1 - v) for every (u, v) read, in the system-memory copy and
    // the device buffer alike; errors as TVVertexBuffer's.
    void LoadFromStream(TVStream& stream, std::uint32_t fileVersion) override;

    // Four vertices (0, 0), (1, 0), (1, 1), (0, 1).
    void MakeUnitQuad();
    // The copy as it is (empty when there is none), locked, without
    // allocating; Unlock uploads it.
    std::span<std::byte> LockCopy();
};

}  // namespace vt
