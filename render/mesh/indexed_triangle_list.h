#pragma once
// "ares::IndexedTriangleList", the primitive put together from separate
// arrays: positions, normals, colours, texture coordinates, blending indices
// and weights, 16-bit indices and keyed user arrays, with optional skinning
// parameters. The arrays are engine objects of their own, read through the
// class registry's object references and shared between primitives.
//
// Skinning: the skinning parameters hold the mesh's bones, each an offset
// matrix (from the mesh's space into the bone's) and a pose (the bone's matrix
// in the space of the parent of the node that holds the mesh, set by whoever
// animates the bones). Bone i draws with offset x pose x the parent's world
// matrix, which the render task hands in; vertices blend up to four bones
// through the device's indexed vertex blending.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "core/object/resource.h"
#include "render/mesh/primitive.h"
#include "render/mesh/vertex_buffer.h"
#include "render/mesh/vertex_buffer_texcoord.h"

namespace vt {

namespace gfx {
class Device;
class IndexBuffer;
class VertexDeclaration;
}  // namespace gfx

class TVClassRegistry;

// --- the vertex arrays ---------------------------------------------------------------

// "ares::ArrayVertexPos": x, y, z as f32 per vertex.
class TVArrayVertexPos final : public TVVertexBuffer {
public:
    static constexpr std::uint32_t kStride = 12;
    explicit TVArrayVertexPos(TVVertexBufferDevice* device) : TVVertexBuffer(device, kStride) {}
    TVArrayVertexPos(const TVArrayVertexPos& source) = default;

    // Vertex i of the system-memory copy; (0, 0, 0) past the end.
    Vector3 Position(std::uint32_t index) const;
    // Writes vertex i of the copy (nothing past the end); Upload sends it.
    void SetPosition(std::uint32_t index, const Vector3& position);

    // Four vertices each, filled and uploaded.
    // (-1, 0, 1), (-1, 0, -1), (1, 0, -1), (1, 0, 1).
    void BuildUnitQuad();
    // (-w/2, h, d/2), (-w/2, h, -d/2), (w/2, h, -d/2), (w/2, h, d/2).
    void BuildQuad(float width, float depth, float height);
    // (x0, y, z0 + d), (x0, y, z0), (x0 + w, y, z0), (x0 + w, y, z0 + d).
    void BuildRect(float x0, float z0, float width, float depth, float y);

private:
    void Fill(std::span<const Vector3> positions);
};

// "ares::ArrayVertexNormal": x, y, z as f32 per vertex.
class TVArrayVertexNormal final : public TVVertexBuffer {
public:
    static constexpr std::uint32_t kStride = 12;
    explicit TVArrayVertexNormal(TVVertexBufferDevice* device) : TVVertexBuffer(device, kStride) {}
    TVArrayVertexNormal(const TVArrayVertexNormal& source) = default;

    // Four normals (-1, 0, 0).
    void BuildDefault();
};

// "ares::ArrayVertexColor": one A8R8G8B8 colour per vertex. Its record always
// has a name, and gives each colour as four f32 (red, green, blue, alpha in
// 0..1).
class TVArrayVertexColor final : public TVVertexBuffer {
public:
    static constexpr std::uint32_t kStride = 4;
    explicit TVArrayVertexColor(TVVertexBufferDevice* device) : TVVertexBuffer(device, kStride) {}
    TVArrayVertexColor(const TVArrayVertexColor& source) = default;

    using TVVertexBuffer::LoadFromStream;
    // Name, u32 count, count x (r, g, b, a). Throws TVStreamError on a short
    // record or a count the bytes left cannot hold; the array is unchanged.
    void LoadFromStream(TVStream& stream, std::uint32_t fileVersion) override;

    // Colour i of the copy; 0 past the end.
    std::uint32_t Color(std::uint32_t index) const;
    // Every colour's alpha (0..1, to the nearest of 0..255), uploaded.
    void SetAlpha(float alpha);
};

// Each channel to the nearest of 0..255 (0.5 x 255 = 127.5 gives 128; values
// outside 0..1 are held at the ends and NaN gives 0), packed A8R8G8B8.
std::uint32_t PackVertexColor(float red, float green, float blue, float alpha);

// "ares::ArrayVertexBlendingIndex": four bone indices per vertex, one byte
// each.
class TVArrayVertexBlendingIndex final : public TVVertexBuffer {
public:
    static constexpr std::uint32_t kStride = 4;
    explicit TVArrayVertexBlendingIndex(TVVertexBufferDevice* device) : TVVertexBuffer(device, kStride) {}
    TVArrayVertexBlendingIndex(const TVArrayVertexBlendingIndex& source) = default;
};

// "ares::ArrayVertexBlendingWeight": four bytes per vertex; the first three
// are the weights of the first three bones (byte / 255), the fourth bone
// takes what they leave of 1.
class TVArrayVertexBlendingWeight final : public TVVertexBuffer {
public:
    static constexpr std::uint32_t kStride = 4;
    explicit TVArrayVertexBlendingWeight(TVVertexBufferDevice* device) : TVVertexBuffer(device, kStride) {}
    TVArrayVertexBlendingWeight(const TVArrayVertexBlendingWeight& source) = default;
};

// "ares::ArrayVertexIndex": 16-bit triangle-list indices, a system-memory
// copy and a write-only index buffer in the managed pool that mirrors it.
class TVArrayVertexIndex final : public TVResource {
public:
    static constexpr std::uint32_t kNamedVersion = 5;

    // The device is not owned; without one the indices live in system memory.
    explicit TVArrayVertexIndex(gfx::Device* device = nullptr);
    // The copy: name, usage and indices, in a device buffer of its own.
    TVArrayVertexIndex(const TVArrayVertexIndex& source);
    ~TVArrayVertexIndex() override;

    void SetStreamVersion(std::uint32_t version) { m_streamVersion = version; }
    void LoadFromStream(TVStream& stream) override { LoadFromStream(stream, m_streamVersion); }
    // The name from version 5 on, u32 count n, n x u16. Throws TVStreamError
    // on a short record or a count the bytes left cannot hold; the array is
    // then unchanged.
    void LoadFromStream(TVStream& stream, std::uint32_t fileVersion);

    // n indices, zero, in a new device buffer; false (nothing changed) when
    // 2n bytes do not fit 32 bits.
    bool SetCount(std::uint32_t count);
    // Six indices 0, 1, 2, 0, 2, 3 (two triangles of a quad); the name cleared.
    void BuildDefaultQuad();
    // Copies bytes / 2 indices into the copy and uploads; a copy too small
    // for them (or none yet) is made anew of that many indices first.
    void SetData(std::span<const std::byte> source);
    // The copy to write, then Unlock, which uploads it.
    std::span<std::uint16_t> Lock();
    void Unlock();
    void Upload();

    std::span<const std::uint16_t> Indices() const { return m_copy; }
    std::uint32_t Count() const { return m_count; }
    // Count / 3: trailing indices of an incomplete triangle are not drawn.
    std::uint32_t TriangleCount() const { return m_triangleCount; }
    std::uint32_t ByteSize() const { return m_byteSize; }
    // The largest index of the copy; 0 when empty.
    std::uint16_t MaxIndex() const { return m_maxIndex; }
    bool IsLocked() const { return m_locked; }
    gfx::IndexBuffer* DeviceBuffer() const { return m_buffer.get(); }

private:
    gfx::Device* m_device;
    std::unique_ptr<gfx::IndexBuffer> m_buffer;
    std::uint32_t m_triangleCount = 0;
    std::uint32_t m_usage = 0;
    std::uint32_t m_count = 0;
    std::vector<std::uint16_t> m_copy;
    std::uint32_t m_byteSize = 0;
    std::uint16_t m_maxIndex = 0;
    bool m_locked = false;
    std::uint32_t m_streamVersion = 0;
};

// "ares::UserArray": keyed raw data that an owner keeps beside its vertices
// (per-vertex weights of a deformer, for one). Elements are 4 bytes for kind
// 1 and 1 byte for any other kind.
class TVUserArray final : public TVResource {
public:
    static constexpr std::uint32_t kWordKind = 1;
    static constexpr std::uint32_t ElementSize(std::uint32_t kind) { return kind == kWordKind ? 4 : 1; }

    TVUserArray() = default;
    TVUserArray(const TVUserArray& source) = default;

    // Name (always), 4 bytes skipped, u32 kind, u32 count, count elements.
    // Throws TVStreamError on a short record or a count the bytes left cannot
    // hold; the array is then unchanged.
    void LoadFromStream(TVStream& stream) override;

    std::uint32_t Key() const { return m_key; }
    void SetKey(std::uint32_t key) { m_key = key; }
    std::uint32_t Kind() const { return m_kind; }
    std::uint32_t Count() const { return m_count; }
    std::span<const std::byte> Data() const { return m_data; }
    // Element i of a kind-1 array as f32; 0 past the end or for other kinds.
    float FloatAt(std::uint32_t index) const;
    // Replaces kind and elements (count x the kind's element size bytes).
    void Assign(std::uint32_t kind, std::uint32_t count, std::span<const std::byte> data);

private:
    std::uint32_t m_key = 0;
    std::uint32_t m_kind = 0;
    std::uint32_t m_count = 0;
    std::vector<std::byte> m_data;
};

// --- skinning ----------------------------------------------------------------------------

// One bone of a skinned mesh, a named part of its geometry.
class TVSkinBone final : public TVResource {
public:
    TVSkinBone() = default;
    TVSkinBone(std::string name, const Matrix& offset);
    TVSkinBone(const TVSkinBone& source) = default;

    // The bone's part of the skinning record: name, offset matrix (16 f32,
    // row after row).
    void LoadFromStream(TVStream& stream) override;

    const Matrix& Offset() const { return m_offset; }
    const Matrix& Pose() const { return m_pose; }
    // The bone's matrix in the space of the parent of the mesh's node.
    void SetPose(const Matrix& pose) { m_pose = pose; }

private:
    Matrix m_offset = kIdentityMatrix;
    Matrix m_pose = kIdentityMatrix;
};

// "ares::SkinningParameters": the bones of a skinned mesh.
class TVSkinningParameters final : public TVResource {
public:
    // A vertex names its bones by one byte each, and the device blends with
    // at most this many matrices.
    static constexpr std::uint32_t kMaxBones = 64;

    explicit TVSkinningParameters(TVClassRegistry* registry = nullptr) : m_registry(registry) {}
    // The copy: every bone copied, poses included, so that copies of a mesh
    // pose apart.
    TVSkinningParameters(const TVSkinningParameters& source);

    void LoadFromStream(TVStream& stream) override;
    // The name from version 5 on, u32 bone count (at most 64), then each
    // bone's name and offset matrix. Throws TVStreamError on a short or
    // lying record; the parameters are then unchanged.
    void LoadFromStream(TVStream& stream, std::int32_t fileVersion);

    std::uint32_t BoneCount() const { return static_cast<std::uint32_t>(m_bones.size()); }
    // Null past the end.
    TVSkinBone* Bone(std::uint32_t index) const;
    // The first bone of exactly that name; null when none.
    TVSkinBone* FindPart(std::string_view name) const;
    // Appends a bone; false when there are 64 already.
    bool AddBone(std::string name, const Matrix& offset);

private:
    TVClassRegistry* m_registry;
    std::vector<TVResourceRef<TVSkinBone>> m_bones;
};

// --- the triangle list ---------------------------------------------------------------------

// A texture-coordinate array and the channel id (the material's coordinate
// set) it carries.
struct TVTexCoordSet {
    std::uint32_t channel = 0;
    TVResourceRef<TVArrayVertexTexCoord> array;
};

// What a triangle list is put together from. Positions and indices are
// required; the per-vertex arrays must hold as many vertices as the
// positions; blending indices, weights and skinning parameters come together
// or not at all.
struct TVTriangleListParts {
    TVResourceRef<TVArrayVertexPos> positions;
    TVResourceRef<TVArrayVertexNormal> normals;
    TVResourceRef<TVArrayVertexColor> colors;
    TVResourceRef<TVArrayVertexIndex> indices;
    std::vector<TVTexCoordSet> texCoords;
    TVResourceRef<TVArrayVertexBlendingIndex> blendIndices;
    TVResourceRef<TVArrayVertexBlendingWeight> blendWeights;
    TVResourceRef<TVSkinningParameters> skinning;
    std::vector<TVResourceRef<TVUserArray>> userArrays;
};

// Rest positions that deformers keep per mesh; empty until one fills it.
struct TVPositionCache {
    std::vector<Vector3> rest;
};

class TVIndexedTriangleList : public TVPrimitive {
public:
    static constexpr std::uint32_t kMaxTexCoordSets = 8;
    // 16-bit indices reach no further.
    static constexpr std::uint32_t kMaxVertices = 65536;
    static constexpr std::uint32_t kMaxUserArrays = 64;

    // The record's layout depends on the version of the object file being
    // read, which `registry` (when given) knows; the registry also reads the
    // arrays. Without one only lists built in code can be made.
    explicit TVIndexedTriangleList(TVPrimitiveContext& context, TVClassRegistry* registry = nullptr);
    // The clone: positions, colours and skinning parameters copied (deformers,
    // colour changes and poses are each copy's own), the other arrays shared;
    // the bounds and the parent world matrix as the source's.
    TVIndexedTriangleList(const TVIndexedTriangleList& source);
    ~TVIndexedTriangleList() override;

    void LoadFromStream(TVStream& stream) override;
    // Reads the record (see the reader for its layout). A record whose arrays
    // do not fit together (counts that differ, an index past the last vertex,
    // a bone index past the last bone, an array of the wrong class) throws
    // TVStreamError; the list is then unchanged.
    void LoadFromStream(TVStream& stream, std::int32_t fileVersion);

    // Takes the parts; on success the bounds follow the positions. The reason
    // (and the list unchanged) when they do not fit together; empty on success.
    std::string Assemble(TVTriangleListParts parts);

    // A rectangle in the plane y = 0: corners (x, 0, y + h), (x, 0, y),
    // (x + w, 0, y), (x + w, 0, y + h), texture coordinates (0, 0), (0, 1),
    // (1, 1), (1, 0), the two triangles of the default quad.
    void BuildQuad(float x, float y, float width, float height);
    // A grid of columns x rows quads, `width` along x and `depth` along z,
    // centred on the origin in the plane y = 0, its texture coordinates running
    // 0..1 from the corner (-w/2, 0, d/2). Columns and rows of 0 are taken as 1;
    // false (nothing changed) for a grid of more than 65536 vertices.
    bool BuildGrid(std::uint32_t columns, std::uint32_t rows, float width, float depth);

    // --- drawing ---
    // Colour arrays switch vertex colours on; skinned lists set their bone
    // matrices (world matrix 0 through the transform state, the others on the
    // device) and indexed vertex blending.
    void BeginDraw() override;
    // Draws the triangles; nothing without a device, or when an array was
    // changed since so that the parts no longer fit together.
    void Draw() override;
    // Takes back what BeginDraw set, the world matrix included.
    void EndDraw() override;

    float Pick(const Matrix& world, bool precise, const Vector3& viewPoint) const override;
    std::uint32_t FindTexCoordChannel(std::uint32_t id) const override;
    // The alpha of the colour array; nothing without one. Each copy of a
    // list has colours of its own.
    void SetVertexDiffuseAlpha(float alpha) override;

    // --- parts ---
    const TVTriangleListParts& Parts() const { return m_parts; }
    TVArrayVertexPos* Positions() const { return m_parts.positions.Get(); }
    TVArrayVertexIndex* Indices() const { return m_parts.indices.Get(); }
    TVSkinningParameters* Skinning() const { return m_parts.skinning.Get(); }
    std::uint32_t VertexCount() const;
    std::uint32_t TriangleCount() const;
    // The first user array of that key; null when none.
    TVUserArray* FindPartByKey(std::uint32_t key) const;
    // The bone of that name; null without skinning parameters or such a bone.
    TVSkinBone* FindPart(std::string_view name) const;
    // Made on first use.
    TVPositionCache& GetPositionCache();
    TVPositionCache* PositionCache() const { return m_positionCache.get(); }

    // The world matrix of the parent of the node that holds the mesh: the
    // space of the bones' poses. Identity until a render task sets it.
    void SetParentWorldMatrix(const Matrix& m) { m_parentWorld = m; }
    const Matrix& ParentWorldMatrix() const { return m_parentWorld; }
    // offset x pose x parent world of bone i; identity past the last bone.
    Matrix BoneMatrix(std::uint32_t index) const;

    // The local box anew from the positions' system-memory copy, after a
    // change of positions.
    void UpdateBounds();

private:
    struct Stream {
        TVVertexBuffer* array;
        std::uint32_t stride;
    };
    void BuildDeclaration();
    bool PartsStillFit() const;

    TVClassRegistry* m_registry;
    TVTriangleListParts m_parts;
    std::vector<Stream> m_streams;
    std::unique_ptr<gfx::VertexDeclaration> m_declaration;
    std::unique_ptr<TVPositionCache> m_positionCache;
    Matrix m_parentWorld = kIdentityMatrix;
    Matrix m_savedWorld = kIdentityMatrix;
    bool m_blending = false;
};

}  // namespace vt
