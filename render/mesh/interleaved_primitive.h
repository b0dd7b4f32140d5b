#pragma once
// "ares::InterleavedPrimitive": a primitive whose vertices arrive as one
// interleaved block, described by a vertex declaration read from the same
// record, with 16-bit indices and an oriented box for picking. It keeps
// system-memory copies of the positions and indices for picking.
//
// Every draw hands its declaration, stream and indices to the device, whose
// recorded state drops the ones already in force: a primitive never draws with
// buffers another primitive (or anything else) bound since.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gfx/types.h"
#include "render/mesh/primitive.h"

namespace vt {

namespace gfx {
class IndexBuffer;
class VertexBuffer;
class VertexDeclaration;
}  // namespace gfx

class TVClassRegistry;

class TVInterleavedPrimitive final : public TVPrimitive {
public:
    // Bounds of the record that no game file comes near; larger records are
    // refused rather than allocated.
    static constexpr std::uint32_t kMaxElements = 64;

    // The registry is not used by the record (it has no version test), but
    // kept with the other primitive kinds' constructor shape.
    explicit TVInterleavedPrimitive(TVPrimitiveContext& context, TVClassRegistry* registry = nullptr);
    ~TVInterleavedPrimitive() override;

    // Reads the record. Elements whose type or usage is unknown, or that lie
    // past the stride, a declaration without a three-float position, indices
    // past the last vertex and counts the bytes left cannot hold make the
    // record fail with a TVStreamError; the primitive is then unchanged.
    void LoadFromStream(TVStream& stream) override;

    void BeginDraw() override;
    // Draws nothing without a device or without buffers.
    void Draw() override;
    void EndDraw() override;
    float Pick(const Matrix& world, bool precise, const Vector3& viewPoint) const override;
    std::uint32_t FindTexCoordChannel(std::uint32_t id) const override;
    // The alpha of the diffuse colour element in the vertex buffer; nothing
    // without one. The primitive is shared by the copies of its tasks, which
    // change with it.
    void SetVertexDiffuseAlpha(float alpha) override;

    std::span<const gfx::VertexElement> Elements() const { return m_elements; }
    std::span<const std::uint32_t> TexCoordChannels() const { return m_channels; }
    std::uint16_t Stride() const { return m_stride; }
    std::uint32_t TriangleCount() const { return m_triangleCount; }
    std::uint32_t VertexCount() const { return m_vertexCount; }
    bool HasDiffuse() const { return m_hasDiffuse; }
    bool HasSpecular() const { return m_hasSpecular; }
    std::span<const Vector3> PositionCopy() const { return m_positions; }
    std::span<const std::uint16_t> IndexCopy() const { return m_indices; }

private:
    std::unique_ptr<gfx::VertexBuffer> m_vertexBuffer;
    std::unique_ptr<gfx::IndexBuffer> m_indexBuffer;
    std::unique_ptr<gfx::VertexDeclaration> m_declaration;
    std::vector<gfx::VertexElement> m_elements;
    std::vector<std::uint32_t> m_channels;
    std::uint16_t m_stride = 0;
    std::uint32_t m_triangleCount = 0;
    std::uint32_t m_vertexCount = 0;
    bool m_hasDiffuse = false;
    bool m_hasSpecular = false;
    std::vector<Vector3> m_positions;
    std::vector<std::uint16_t> m_indices;
};

// The bytes a vertex element of the type takes; 0 for unused or unknown types.
std::uint32_t DeclTypeSize(std::uint8_t type);

}  // namespace vt
