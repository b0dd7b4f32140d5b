/*
 * Turns one serialized record into an indexed triangle mesh that draws itself and answers pick
 * rays. LoadFromStream parses and checks the record in local variables, then moves the result into
 * the members and builds the device objects from it. BeginDraw, Draw and EndDraw run in that order
 * around a draw and share the draw state flag, which tells EndDraw whether there is anything to
 * undo. Picking works on the system-memory copies, while SetVertexDiffuseAlpha writes into the
 * vertex buffer itself.
 */
#include "render/mesh/interleaved_primitive.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/file/stream.h"
#include "core/file/stream_vectors.h"
#include "core/log.h"
#include "platform/gfx/device.h"
#include "render/mesh/indexed_triangle_list.h"

namespace vt {

// The switch has no default, so a byte that matches no enumerator falls through to the last
// return. LoadFromStream relies on that zero to refuse an element, and on the other sizes to keep
// elements inside the stride.
std::uint32_t DeclTypeSize(std::uint8_t type)
{
    using gfx::DeclType;
    switch (static_cast<DeclType>(type)) {
    case DeclType::Float1: return 4;
    case DeclType::Float2: return 8;
    case DeclType::Float3: return 12;
    case DeclType::Float4: return 16;
    case DeclType::Color:
    case DeclType::UByte4:
    case DeclType::Short2:
    case DeclType::UByte4N:
    case DeclType::Short2N:
    case DeclType::UShort2N:
    case DeclType::UDec3:
    case DeclType::Dec3N:
    case DeclType::Float16_2: return 4;
    case DeclType::Short4:
    case DeclType::Short4N:
    case DeclType::UShort4N:
    case DeclType::Float16_4: return 8;
    case DeclType::Unused: return 0;
    }
    return 0;
}

TVInterleavedPrimitive::TVInterleavedPrimitive(TVPrimitiveContext& context, TVClassRegistry* /*registry*/)
    : TVPrimitive(context)
{
}

// Defined here because the header only forward-declares the buffer and declaration classes, and
// unique_ptr needs their full types to delete them.
TVInterleavedPrimitive::~TVInterleavedPrimitive() = default;

void TVInterleavedPrimitive::LoadFromStream(TVStream& stream)
{
    // The element records first: everything after them is checked against
    // them before anything of the primitive changes.
    const std::uint16_t elementCount = stream.ReadU16();
    if (elementCount > kMaxElements)
        stream.Fail("a vertex declaration of " + std::to_string(elementCount) + " elements");
    // One element takes 11 bytes: offset 2, type, method and usage 1 each, a skipped byte, usage
    // index 1 and channel 4. A change to the reads in the loop must change this number too.
    stream.RequireRecords(elementCount, 11);
    std::vector<gfx::VertexElement> elements;
    std::vector<std::uint32_t> channels;
    elements.reserve(elementCount);
    bool hasDiffuse = false, hasSpecular = false;
    for (std::uint16_t i = 0; i < elementCount; ++i) {
        gfx::VertexElement element;
        element.offset = stream.ReadU16();
        const std::uint8_t type = stream.ReadU8();
        const std::uint8_t method = stream.ReadU8();
        const std::uint8_t usage = stream.ReadU8();
        stream.Skip(1);
        element.usageIndex = stream.ReadU8();
        const std::uint32_t channel = stream.ReadU32();
        // The raw bytes are tested before the casts below, so the stored enums hold only values
        // that passed.
        if (DeclTypeSize(type) == 0 || method > gfx::Value(gfx::DeclMethod::LookUpPresampled) ||
            usage > gfx::Value(gfx::DeclUsage::Sample))
            stream.Fail("vertex element " + std::to_string(i) + " of unknown type, method or usage");
        element.type = static_cast<gfx::DeclType>(type);
        element.method = static_cast<gfx::DeclMethod>(method);
        element.usage = static_cast<gfx::DeclUsage>(usage);
        // One entry per texture coordinate element, in declaration order. FindTexCoordChannel
        // answers with the place in this list: texture coordinates with channels 7 and 9 give {7,
        // 9}, and a search for 9 returns 1.
        if (element.usage == gfx::DeclUsage::TexCoord)
            channels.push_back(channel);
        // Both the type and the usage must match, so a colour stored as four floats sets neither
        // flag. Usage index 0 counts as diffuse and 1 as specular.
        if (element.type == gfx::DeclType::Color && element.usage == gfx::DeclUsage::Color) {
            hasDiffuse = hasDiffuse || element.usageIndex == 0;
            hasSpecular = hasSpecular || element.usageIndex == 1;
        }
        elements.push_back(element);
    }
    const std::uint32_t indexCount = stream.ReadU32();
    const std::uint16_t stride = stream.ReadU16();
    const std::uint32_t vertexCount = stream.ReadU32();
    stream.Skip(2);
    const Vector3 centre = ReadVector3(stream);
    std::array<Vector3, 3> axes{};
    for (Vector3& axis : axes)
        axis = ReadVector3(stream);
    std::array<double, 3> halfExtents{};
    for (double& h : halfExtents)
        h = stream.ReadF32();

    // The stride follows the elements in the record, so this test has to wait until now. A Float3
    // at offset 12 ends at byte 24 and needs a stride of at least 24.
    for (const gfx::VertexElement& element : elements)
        if (element.offset + DeclTypeSize(gfx::Value(element.type)) > stride)
            stream.Fail("a vertex element past the stride of " + std::to_string(stride) + " bytes");
    const auto position = std::find_if(elements.begin(), elements.end(), [](const gfx::VertexElement& e) {
        return e.usage == gfx::DeclUsage::Position && e.usageIndex == 0;
    });
    // A Float4 will do as well, because only its first three floats are copied out below.
    if (position == elements.end() ||
        (position->type != gfx::DeclType::Float3 && position->type != gfx::DeclType::Float4))
        stream.Fail("a vertex declaration without a three-float position");

    // The count is checked against the stream before the vector is sized, so a damaged count
    // cannot cause a huge allocation.
    stream.RequireRecords(indexCount, 2);
    std::vector<std::uint16_t> indices(indexCount);
    for (std::uint16_t& index : indices)
        index = stream.ReadU16();
    stream.RequireRecords(vertexCount, stride);
    // The product is widened first: 70000 vertices of 65535 bytes make 4587450000, which does not
    // fit in 32 bits. The span owns nothing; its bytes are copied into the positions and the
    // vertex buffer below.
    const std::span<const std::byte> vertices =
        stream.ReadView(static_cast<std::uint64_t>(vertexCount) * stride);
    for (std::uint16_t index : indices)
        if (index >= vertexCount)
            stream.Fail("an index past the last of " + std::to_string(vertexCount) + " vertices");

    // The record is sound; the primitive takes it.
    std::vector<Vector3> positions(vertexCount);
    // The box starts inside out, so that the first vertex pulls both ends onto itself. With no
    // vertices it would stay that way, which is why an empty mesh gets a default box instead.
    TVBox box{{9999999.0f, 9999999.0f, 9999999.0f}, {-9999999.0f, -9999999.0f, -9999999.0f}};
    for (std::uint32_t v = 0; v < vertexCount; ++v) {
        Vector3& p = positions[v];
        // Copied bytewise because neither the stride nor the offset has to be a multiple of a
        // float's alignment.
        std::memcpy(&p, vertices.data() + static_cast<std::size_t>(v) * stride + position->offset, sizeof p);
        box.minimum = {std::min(box.minimum.x, p.x), std::min(box.minimum.y, p.y), std::min(box.minimum.z, p.z)};
        box.maximum = {std::max(box.maximum.x, p.x), std::max(box.maximum.y, p.y), std::max(box.maximum.z, p.z)};
    }
    SetLocalBounds(vertexCount > 0 ? box : TVBox{});
    OrientedBox oriented;
    for (std::size_t i = 0; i < 3; ++i)
        oriented.axes[i] = Vec3Normalize(axes[i]);
    oriented.halfExtents = halfExtents;
    oriented.centre = centre;
    // Must follow SetLocalBounds, which fills the oriented box from the axis-aligned one and would
    // overwrite the record's own.
    SetOrientedBox(oriented);

    m_elements = std::move(elements);
    m_channels = std::move(channels);
    m_stride = stride;
    m_vertexCount = vertexCount;
    m_hasDiffuse = hasDiffuse;
    m_hasSpecular = hasSpecular;
    m_positions = std::move(positions);
    m_indices = std::move(indices);
    // A trailing incomplete triangle is dropped: 8 indices give 2 triangles.
    m_triangleCount = indexCount / 3;

    // The old device objects go first, so a reload without a device leaves null pointers, which
    // Draw tests, and not the buffers of the previous record.
    m_vertexBuffer.reset();
    m_indexBuffer.reset();
    m_declaration.reset();
    gfx::Device* device = Context().Device();
    // Loading without a device still succeeds; bounds and picking need only the copies made above.
    if (!device)
        return;
    m_declaration = device->CreateVertexDeclaration(m_elements);
    if (!vertices.empty()) {
        m_vertexBuffer = device->CreateVertexBuffer(static_cast<std::uint32_t>(vertices.size()),
                                                    gfx::Usage::WriteOnly, gfx::Pool::Managed);
        void* data = nullptr;
        if (m_vertexBuffer && m_vertexBuffer->Lock(0, 0, &data, gfx::Lock::None) && data) {
            std::memcpy(data, vertices.data(), vertices.size());
            m_vertexBuffer->Unlock();
        }
    }
    if (!m_indices.empty()) {
        m_indexBuffer = device->CreateIndexBuffer(indexCount * 2, gfx::Usage::WriteOnly, gfx::Format::Index16,
                                                  gfx::Pool::Managed);
        void* data = nullptr;
        if (m_indexBuffer && m_indexBuffer->Lock(0, 0, &data, gfx::Lock::None) && data) {
            std::memcpy(data, m_indices.data(), m_indices.size() * 2);
            m_indexBuffer->Unlock();
        }
    }
    // A failed creation is logged and not thrown, since the members have already changed. Draw
    // then skips the primitive, while picking goes on working.
    if (!m_declaration || (!vertices.empty() && !m_vertexBuffer) || (!m_indices.empty() && !m_indexBuffer))
        TVLog::ErrorLine("Interleaved primitive in " + stream.Name() + ": the device could not make its buffers");
}

// Touches the device only when the vertices carry colours. The second colour feeds the emissive
// material source, although its flag is named for specular.
void TVInterleavedPrimitive::BeginDraw()
{
    gfx::Device* device = Context().Device();
    if (!device || !(m_hasDiffuse || m_hasSpecular))
        return;
    device->SetRenderState(gfx::RenderState::ColorVertex, 1);
    SetDrawStateFlag(true);
    if (m_hasDiffuse)
        device->SetRenderState(gfx::RenderState::DiffuseMaterialSource, gfx::Value(gfx::MaterialColorSource::Color1));
    if (m_hasSpecular)
        device->SetRenderState(gfx::RenderState::EmissiveMaterialSource,
                               gfx::Value(gfx::MaterialColorSource::Color2));
}

void TVInterleavedPrimitive::Draw()
{
    gfx::Device* device = Context().Device();
    if (!device || !m_declaration || !m_vertexBuffer || !m_indexBuffer || m_triangleCount == 0)
        return;
    device->SetVertexDeclaration(m_declaration.get());
    device->SetStreamSource(0, m_vertexBuffer.get(), 0, m_stride);
    device->SetIndices(m_indexBuffer.get());
    // The vertex range runs from 0 to the full count, which holds because the loader refused
    // indices past the last vertex.
    device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, m_vertexCount, 0, m_triangleCount);
}

// The flag makes this a no-op after a BeginDraw that returned early. Both sources go back to the
// material, even if just one was switched, which is harmless and needs no second flag.
void TVInterleavedPrimitive::EndDraw()
{
    gfx::Device* device = Context().Device();
    if (!device || !DrawStateFlag())
        return;
    device->SetRenderState(gfx::RenderState::ColorVertex, 0);
    SetDrawStateFlag(false);
    device->SetRenderState(gfx::RenderState::DiffuseMaterialSource, gfx::Value(gfx::MaterialColorSource::Material));
    device->SetRenderState(gfx::RenderState::EmissiveMaterialSource, gfx::Value(gfx::MaterialColorSource::Material));
}

// Changes the vertex buffer alone, so the new alpha lasts until the next load replaces that
// buffer.
void TVInterleavedPrimitive::SetVertexDiffuseAlpha(float alpha)
{
    const auto diffuse = std::find_if(m_elements.begin(), m_elements.end(), [](const gfx::VertexElement& e) {
        return e.type == gfx::DeclType::Color && e.usage == gfx::DeclUsage::Color && e.usageIndex == 0;
    });
    void* data = nullptr;
    if (diffuse == m_elements.end() || !m_vertexBuffer ||
        !m_vertexBuffer->Lock(0, 0, &data, gfx::Lock::None) || data == nullptr)
        return;
    // Only the alpha matters here: the packed colour holds it in the top byte, and the shift
    // brings it down.
    const auto a = static_cast<std::byte>(PackVertexColor(0, 0, 0, alpha) >> 24);
    // With a stride of 24 and the diffuse colour at offset 12, the alpha of vertex 2 is byte 2 *
    // 24 + 12 + 3 = 63. The stride check at load keeps this inside the vertex.
    auto* bytes = static_cast<std::byte*>(data);
    // D3DCOLOR keeps its alpha in the fourth byte.
    for (std::uint32_t v = 0; v < m_vertexCount; ++v)
        bytes[static_cast<std::size_t>(v) * m_stride + diffuse->offset + 3] = a;
    m_vertexBuffer->Unlock();
}

float TVInterleavedPrimitive::Pick(const Matrix& world, bool precise, const Vector3& viewPoint) const
{
    // The position copy is tightly packed, 12 bytes each, as PickTriangles expects; the
    // interleaved block with its stride would not fit there.
    return PickTriangles(world, precise, viewPoint, PickBox(), std::as_bytes(std::span(m_positions)), m_indices);
}

std::uint32_t TVInterleavedPrimitive::FindTexCoordChannel(std::uint32_t id) const
{
    const auto it = std::find(m_channels.begin(), m_channels.end(), id);
    // An unknown id gives 0, the same answer as the first channel, so callers cannot tell the two
    // apart.
    return it != m_channels.end() ? static_cast<std::uint32_t>(it - m_channels.begin()) : 0;
}

}  // namespace vt
