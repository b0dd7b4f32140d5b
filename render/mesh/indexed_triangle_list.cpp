/*
 * Holds the vertex, index, user and skinning arrays of a mesh and draws them as one indexed
 * triangle list. The arrays keep a copy in memory that is edited and then uploaded to a device
 * buffer; picking and bounds read the copy, drawing reads the buffer. Loaded or built, a list's
 * parts pass through Assemble, which checks that they fit together, stores them, and derives the
 * bounds, the stream list and the vertex declaration. A draw is BeginDraw, Draw, EndDraw in that
 * order, since the last undoes the render states and world matrix the first has set.
 */
#include "render/mesh/indexed_triangle_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "platform/gfx/device.h"

namespace vt {

namespace {

// Element by element with rows staying rows: nothing is transposed.
gfx::Matrix4 ToDeviceMatrix(const Matrix& m)
{
    gfx::Matrix4 d;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            d.at(row, column) = m.m[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    return d;
}

// The negated test sends NaN to 0 together with zero and negative values. In between the value is
// rounded: 0.5 gives 127.5 and so 128.
std::uint32_t ColorChannel(float value)
{
    if (!(value > 0))
        return 0;
    if (value >= 1)
        return 255;
    return static_cast<std::uint32_t>(std::lround(value * 255.0));
}

}  // namespace

// --- vertex arrays -----------------------------------------------------------------------

Vector3 TVArrayVertexPos::Position(std::uint32_t index) const
{
    Vector3 p;
    const std::span<const std::byte> copy = Copy();
    // An index past the end leaves the vector as constructed instead of reading outside the copy.
    if (static_cast<std::size_t>(index) * kStride + kStride <= copy.size())
        std::memcpy(&p, copy.data() + static_cast<std::size_t>(index) * kStride, sizeof p);
    return p;
}

// Changes the copy only. The device sees the new position after an Upload, which BuildGrid does
// once after its loop rather than per vertex. An index past the end is ignored.
void TVArrayVertexPos::SetPosition(std::uint32_t index, const Vector3& position)
{
    const std::span<std::byte> copy = MutableCopy();
    if (static_cast<std::size_t>(index) * kStride + kStride <= copy.size())
        std::memcpy(copy.data() + static_cast<std::size_t>(index) * kStride, &position, sizeof position);
}

// Replaces the whole array. The quad builders below end here, so their corners are on their way to
// the device when they return.
void TVArrayVertexPos::Fill(std::span<const Vector3> positions)
{
    Allocate(static_cast<std::uint32_t>(positions.size()));
    std::memcpy(MutableCopy().data(), positions.data(), positions.size() * sizeof(Vector3));
    SetFilled(true);
    Upload();
}

// The corner order, the same in the next two builders, is what BuildDefaultQuad's indices 0 1 2
// and 0 2 3 expect: the two triangles share the diagonal from corner 0 to corner 2. Another order
// would turn or fold the quad.
void TVArrayVertexPos::BuildUnitQuad()
{
    const Vector3 quad[] = {{-1, 0, 1}, {-1, 0, -1}, {1, 0, -1}, {1, 0, 1}};
    Fill(quad);
}

// Centred on the origin in x and z: width 4, depth 2 and height 1 give x from -2 to 2 and z from
// -1 to 1, all at y = 1.
void TVArrayVertexPos::BuildQuad(float width, float depth, float height)
{
    const float w = width / 2, d = depth / 2;
    const Vector3 quad[] = {{-w, height, d}, {-w, height, -d}, {w, height, -d}, {w, height, d}};
    Fill(quad);
}

// Starts at a corner instead of the centre: x0 = 0, z0 = 0, width 2 and depth 3 give (0, y, 3),
// (0, y, 0), (2, y, 0), (2, y, 3).
void TVArrayVertexPos::BuildRect(float x0, float z0, float width, float depth, float y)
{
    const Vector3 quad[] = {{x0, y, z0 + depth}, {x0, y, z0}, {x0 + width, y, z0}, {x0 + width, y, z0 + depth}};
    Fill(quad);
}

// One equal normal for each corner of a quad. Assemble refuses them beside a position array that
// does not hold exactly four vertices.
void TVArrayVertexNormal::BuildDefault()
{
    const Vector3 normals[] = {{-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}};
    Allocate(4);
    std::memcpy(MutableCopy().data(), normals, sizeof normals);
    SetFilled(true);
    Upload();
}

// Alpha goes in the top byte, then red, green and blue: opaque red (1, 0, 0, 1) gives 0xFFFF0000.
// Channels outside 0 to 1 are clamped, so none can spill into its neighbour.
std::uint32_t PackVertexColor(float red, float green, float blue, float alpha)
{
    return ColorChannel(alpha) << 24 | ColorChannel(red) << 16 | ColorChannel(green) << 8 | ColorChannel(blue);
}

void TVArrayVertexColor::LoadFromStream(TVStream& stream, std::uint32_t /*fileVersion*/)
{
    std::string name = ReadStringField(stream, TVStringField::GeometryName);
    const std::uint32_t count = stream.ReadU32();
    // The record holds four floats per colour, the copy one packed word: 100 colours take 1600
    // bytes from the stream and 400 in memory.
    stream.RequireRecords(count, 16);
    const std::span<const std::byte> values = stream.ReadView(static_cast<std::uint64_t>(count) * 16);
    // The values are taken from the stream before this call, so a short record fails while the old
    // colours are still in place.
    if (!Allocate(count))
        stream.Fail("colour array too large");
    SetName(std::move(name));
    std::span<std::byte> copy = MutableCopy();
    for (std::uint32_t i = 0; i < count; ++i) {
        float rgba[4];
        std::memcpy(rgba, values.data() + static_cast<std::size_t>(i) * 16, sizeof rgba);
        const std::uint32_t packed = PackVertexColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        std::memcpy(copy.data() + static_cast<std::size_t>(i) * kStride, &packed, sizeof packed);
    }
    SetFilled(true);
    Upload();
}

// An index past the end gives 0, which a caller cannot tell from a stored transparent black.
std::uint32_t TVArrayVertexColor::Color(std::uint32_t index) const
{
    std::uint32_t colour = 0;
    const std::span<const std::byte> copy = Copy();
    if (static_cast<std::size_t>(index) * kStride + kStride <= copy.size())
        std::memcpy(&colour, copy.data() + static_cast<std::size_t>(index) * kStride, sizeof colour);
    return colour;
}

void TVArrayVertexColor::SetAlpha(float alpha)
{
    // Packing the alpha gives it the same clamping and rounding as loaded colours. With 0.5 the
    // byte is 128, written at offsets 3, 7, 11 and so on, while red, green and blue stay as they
    // are.
    const std::uint32_t a = PackVertexColor(0, 0, 0, alpha) >> 24;
    std::span<std::byte> copy = Lock(false);
    // A8R8G8B8 in little-endian order: the alpha is the fourth byte.
    for (std::size_t i = 3; i < copy.size(); i += kStride)
        copy[i] = static_cast<std::byte>(a);
    Unlock();
}

// --- index array ---------------------------------------------------------------------------

TVArrayVertexIndex::TVArrayVertexIndex(gfx::Device* device) : m_device(device) {}

TVArrayVertexIndex::TVArrayVertexIndex(const TVArrayVertexIndex& source)
    : TVResource(source), m_device(source.m_device), m_usage(source.m_usage), m_streamVersion(source.m_streamVersion)
{
    // SetCount makes this array a device buffer of its own, using the device and usage set in the
    // initialiser list, and fills the copy with zeros; the indices must therefore be copied after
    // it and uploaded last.
    SetCount(source.m_count);
    std::copy(source.m_copy.begin(), source.m_copy.end(), m_copy.begin());
    Upload();
}

TVArrayVertexIndex::~TVArrayVertexIndex() = default;

void TVArrayVertexIndex::LoadFromStream(TVStream& stream, std::uint32_t fileVersion)
{
    std::string name;
    // Arrays older than the named version have no name field; reading one would take the count for
    // part of a string.
    const bool named = fileVersion >= kNamedVersion;
    if (named)
        name = ReadStringField(stream, TVStringField::GeometryName);
    const std::uint32_t count = stream.ReadU32();
    stream.RequireRecords(count, 2);
    const std::span<const std::byte> bytes = stream.ReadView(static_cast<std::uint64_t>(count) * 2);
    // Discards the old indices, so it comes only after all the bytes have been obtained from the
    // stream.
    if (!SetCount(count))
        stream.Fail("index array too large");
    if (named)
        SetName(std::move(name));
    // An empty view may have a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty())
        std::memcpy(m_copy.data(), bytes.data(), bytes.size());
    Upload();
}

// Resizes the array and drops its contents: the copy is all zeros until it is filled and uploaded.
// The size in bytes must fit 32 bits, so 2147483647 indices are the most; a larger count returns
// false before anything has changed.
bool TVArrayVertexIndex::SetCount(std::uint32_t count)
{
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * 2;
    if (bytes > std::numeric_limits<std::uint32_t>::max())
        return false;
    m_count = count;
    // Rounded down: 7 indices make 2 triangles and the last index is not drawn.
    m_triangleCount = count / 3;
    m_byteSize = static_cast<std::uint32_t>(bytes);
    m_buffer.reset();
    if (m_device && m_byteSize > 0) {
        m_buffer = m_device->CreateIndexBuffer(m_byteSize, m_usage | gfx::Usage::WriteOnly, gfx::Format::Index16,
                                               gfx::Pool::Managed);
        // Only logged, and the call still succeeds: the copy remains usable for picking, and
        // PartsStillFit keeps a list without an index buffer from being drawn.
        if (!m_buffer)
            TVLog::ErrorLine("Index array \"" + Name() + "\": the device could not create an index buffer of " +
                             std::to_string(m_byteSize) + " bytes");
    }
    m_copy.assign(count, 0);
    m_maxIndex = 0;
    return true;
}

// Two triangles over four vertices, sharing the edge between 0 and 2. The array also loses its
// name.
void TVArrayVertexIndex::BuildDefaultQuad()
{
    SetName({});
    SetCount(6);
    const std::uint16_t quad[] = {0, 1, 2, 0, 2, 3};
    std::copy(std::begin(quad), std::end(quad), m_copy.begin());
    Upload();
}

void TVArrayVertexIndex::SetData(std::span<const std::byte> source)
{
    // An odd last byte is dropped, so 7 bytes give 3 indices. The upper bound keeps the byte size
    // within what SetCount accepts.
    const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::size_t>(source.size() / 2, UINT32_MAX / 2));
    // A copy that cannot take the indices is made anew rather than written
    // past its end.
    if (count > m_copy.size() && !SetCount(count))
        return;
    // A source shorter than the array replaces its first indices; the count and the remaining
    // indices stay.
    if (count > 0)
        std::memcpy(m_copy.data(), source.data(), static_cast<std::size_t>(count) * 2);
    Upload();
}

// Hands out the copy in memory, not device memory, so it works without a device and the old
// indices can be read through it. The span is good until the next SetCount, and the changes reach
// the device in Unlock.
std::span<std::uint16_t> TVArrayVertexIndex::Lock()
{
    m_locked = true;
    return m_copy;
}

void TVArrayVertexIndex::Unlock()
{
    // Without a Lock before it there is nothing new to send.
    if (!m_locked)
        return;
    m_locked = false;
    Upload();
}

void TVArrayVertexIndex::Upload()
{
    // Done first, and also without a device buffer, because PartsStillFit compares this stored
    // value at every draw instead of searching all the indices again.
    m_maxIndex = m_copy.empty() ? 0 : *std::max_element(m_copy.begin(), m_copy.end());
    if (!m_buffer || m_copy.empty())
        return;
    void* data = nullptr;
    if (!m_buffer->Lock(0, m_byteSize, &data, gfx::Lock::None) || !data)
        return;
    std::memcpy(data, m_copy.data(), m_byteSize);
    m_buffer->Unlock();
}

// --- user array ------------------------------------------------------------------------------

void TVUserArray::LoadFromStream(TVStream& stream)
{
    std::string name = ReadStringField(stream, TVStringField::GeometryName);
    stream.Skip(4);
    const std::uint32_t kind = stream.ReadU32();
    const std::uint32_t count = stream.ReadU32();
    // Checked before the view is taken, so that a damaged count fails here; the name and the old
    // data are still untouched.
    stream.RequireRecords(count, ElementSize(kind));
    const std::span<const std::byte> data = stream.ReadView(static_cast<std::uint64_t>(count) * ElementSize(kind));
    SetName(std::move(name));
    Assign(kind, count, data);
}

// Gives 0 for an array of another kind or an index past the end, the same as a stored zero. The
// bytes are copied out because a byte array need not be aligned for a float.
float TVUserArray::FloatAt(std::uint32_t index) const
{
    float value = 0;
    if (m_kind == kWordKind && index < m_count)
        std::memcpy(&value, m_data.data() + static_cast<std::size_t>(index) * 4, sizeof value);
    return value;
}

// Data shorter than the count asks for lowers the count to the whole elements present: 10 elements
// of 4 bytes with 30 bytes given leave a count of 7. Data that is too long is cut to the size
// asked for.
void TVUserArray::Assign(std::uint32_t kind, std::uint32_t count, std::span<const std::byte> data)
{
    const std::size_t size = static_cast<std::size_t>(count) * ElementSize(kind);
    m_kind = kind;
    m_count = static_cast<std::uint32_t>(std::min<std::size_t>(count, data.size() / ElementSize(kind)));
    m_data.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(size, data.size())));
}

// --- skinning ----------------------------------------------------------------------------------

TVSkinBone::TVSkinBone(std::string name, const Matrix& offset) : m_offset(offset) { SetName(std::move(name)); }

void TVSkinBone::LoadFromStream(TVStream& stream)
{
    std::string name = ReadStringField(stream, TVStringField::GeometryName);
    // Sixteen floats, row after row, read into a local matrix so that a short record leaves the
    // bone unchanged.
    Matrix offset;
    for (auto& row : offset.m)
        for (float& value : row)
            value = stream.ReadF32();
    SetName(std::move(name));
    m_offset = offset;
}

TVSkinningParameters::TVSkinningParameters(const TVSkinningParameters& source)
    : TVResource(source), m_registry(source.m_registry)
{
    // The bones are copied so that two meshes can be posed apart. Their order has to stay the
    // same, because the blending indices refer to bones by position.
    m_bones.reserve(source.m_bones.size());
    for (const auto& bone : source.m_bones)
        m_bones.push_back(MakeResource<TVSkinBone>(*bone));
}

void TVSkinningParameters::LoadFromStream(TVStream& stream)
{
    LoadFromStream(stream, m_registry ? m_registry->FileVersion() : 14);
}

// The skinning record is not known byte by byte: this layout is ours, made of
// the fields a skinned mesh needs, and testkit/mesh_writer.cpp writes it.
void TVSkinningParameters::LoadFromStream(TVStream& stream, std::int32_t fileVersion)
{
    std::string name;
    if (fileVersion >= 5)
        name = ReadStringField(stream, TVStringField::GeometryName);
    const std::uint32_t count = stream.ReadU32();
    // Checked before the reserve below, so a damaged count cannot ask for a huge list.
    if (count > kMaxBones)
        stream.Fail("skinning parameters of " + std::to_string(count) + " bones");
    // Each bone takes at least its name's length and its matrix.
    stream.RequireRecords(count, 4 + 64);
    std::vector<TVResourceRef<TVSkinBone>> bones;
    bones.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto bone = MakeResource<TVSkinBone>();
        bone->LoadFromStream(stream);
        bones.push_back(std::move(bone));
    }
    if (fileVersion >= 5)
        SetName(std::move(name));
    // The old bones are released only now, after every new one has been read.
    m_bones = std::move(bones);
}

// A position past the last bone gives null, which BoneMatrix turns into the identity matrix.
TVSkinBone* TVSkinningParameters::Bone(std::uint32_t index) const
{
    return index < m_bones.size() ? m_bones[index].Get() : nullptr;
}

// The name must match exactly, including case; of two bones with the same name the first is found.
TVSkinBone* TVSkinningParameters::FindPart(std::string_view name) const
{
    for (const auto& bone : m_bones)
        if (bone->Name() == name)
            return bone.Get();
    return nullptr;
}

// False when the list is full, and nothing is added. New bones go at the end, so existing blending
// indices keep their meaning.
bool TVSkinningParameters::AddBone(std::string name, const Matrix& offset)
{
    if (m_bones.size() >= kMaxBones)
        return false;
    m_bones.push_back(MakeResource<TVSkinBone>(std::move(name), offset));
    return true;
}

// --- triangle list -------------------------------------------------------------------------------

TVIndexedTriangleList::TVIndexedTriangleList(TVPrimitiveContext& context, TVClassRegistry* registry)
    : TVPrimitive(context), m_registry(registry)
{
}

TVIndexedTriangleList::TVIndexedTriangleList(const TVIndexedTriangleList& source)
    : TVPrimitive(source), m_registry(source.m_registry), m_parentWorld(source.m_parentWorld)
{
    // This copies references only. The positions, colours and skinning are then replaced by copies
    // of their own, so that moving vertices, setting the alpha or posing bones in one list does
    // not show in the other. Normals, indices, texture coordinates, blending arrays and user
    // arrays stay shared.
    TVTriangleListParts parts = source.m_parts;
    if (parts.positions)
        parts.positions = MakeResource<TVArrayVertexPos>(*parts.positions);
    if (parts.colors)
        parts.colors = MakeResource<TVArrayVertexColor>(*parts.colors);
    if (parts.skinning)
        parts.skinning = MakeResource<TVSkinningParameters>(*parts.skinning);
    // The stream list and declaration are rebuilt rather than copied, since the source's streams
    // name the source's own arrays. A source that was never filled has nothing to assemble and
    // gives an empty list.
    if (parts.positions || parts.indices)
        Assemble(std::move(parts));
}

TVIndexedTriangleList::~TVIndexedTriangleList() = default;

void TVIndexedTriangleList::LoadFromStream(TVStream& stream)
{
    LoadFromStream(stream, m_registry ? m_registry->FileVersion() : 14);
}

namespace {

// An object reference that must be of class T (or absent).
template <class T>
TVResourceRef<T> ReadArray(TVStream& stream, TVClassRegistry& registry, const char* what)
{
    // An absent object is allowed here and gives an empty reference; Assemble decides later which
    // arrays a list cannot do without. An object of another class ends the whole load.
    TVResourceRef<TVResource> object = registry.ReadObjectReference(stream);
    if (!object)
        return {};
    T* typed = dynamic_cast<T*>(object.Get());
    if (!typed)
        stream.Fail(std::string("the ") + what + " of a triangle list is an object of another class");
    return TVResourceRef<T>(typed);
}

}  // namespace

// The triangle list's record is not known byte by byte: this layout is ours,
// the arrays in the order the list is described by (positions, normals,
// colours, indices, texture coordinates) and then what skinning and the
// deformers add; testkit/mesh_writer.cpp writes it.
//   name (from version 5 on);
//   positions, normals, colours, indices: one object reference each;
//   u32 texture-coordinate set count, then per set a u32 channel id and an
//   object reference;
//   blending indices, blending weights, skinning parameters: one object
//   reference each;
//   u32 user array count, then per array a u32 key and an object reference.
void TVIndexedTriangleList::LoadFromStream(TVStream& stream, std::int32_t fileVersion)
{
    if (!m_registry)
        stream.Fail("a triangle list read without the class registry");
    TVClassRegistry& registry = *m_registry;
    std::string name;
    if (fileVersion >= 5)
        name = ReadStringField(stream, TVStringField::GeometryName);
    // Gathered apart from the members, so that a failure anywhere below leaves the current mesh in
    // place.
    TVTriangleListParts parts;
    parts.positions = ReadArray<TVArrayVertexPos>(stream, registry, "position array");
    parts.normals = ReadArray<TVArrayVertexNormal>(stream, registry, "normal array");
    parts.colors = ReadArray<TVArrayVertexColor>(stream, registry, "colour array");
    parts.indices = ReadArray<TVArrayVertexIndex>(stream, registry, "index array");
    const std::uint32_t setCount = stream.ReadU32();
    if (setCount > kMaxTexCoordSets)
        stream.Fail("a triangle list of " + std::to_string(setCount) + " texture coordinate sets");
    for (std::uint32_t i = 0; i < setCount; ++i) {
        TVTexCoordSet set;
        // The channel id is in the record even when the array is absent, so it is always read. A
        // set without an array is dropped and later ones move up: with channel 3 absent and
        // channel 5 present, channel 5 becomes set 0.
        set.channel = stream.ReadU32();
        set.array = ReadArray<TVArrayVertexTexCoord>(stream, registry, "texture coordinate array");
        if (set.array)
            parts.texCoords.push_back(std::move(set));
    }
    parts.blendIndices = ReadArray<TVArrayVertexBlendingIndex>(stream, registry, "blending index array");
    parts.blendWeights = ReadArray<TVArrayVertexBlendingWeight>(stream, registry, "blending weight array");
    parts.skinning = ReadArray<TVSkinningParameters>(stream, registry, "skinning parameters");
    const std::uint32_t userCount = stream.ReadU32();
    if (userCount > kMaxUserArrays)
        stream.Fail("a triangle list of " + std::to_string(userCount) + " user arrays");
    for (std::uint32_t i = 0; i < userCount; ++i) {
        const std::uint32_t key = stream.ReadU32();
        TVResourceRef<TVUserArray> array = ReadArray<TVUserArray>(stream, registry, "user array");
        if (array) {
            // The key comes from the list's record, not the array's, and is put on the array so
            // that FindPartByKey can compare it.
            array->SetKey(key);
            parts.userArrays.push_back(std::move(array));
        }
    }
    // The name is set after this check, which is why the message uses the local one: a refused
    // record changes neither name nor parts.
    const std::string problem = Assemble(std::move(parts));
    if (!problem.empty())
        stream.Fail("triangle list \"" + name + "\": " + problem);
    if (fileVersion >= 5)
        SetName(std::move(name));
}

// Returns an empty string on success, otherwise what is wrong. The members are not touched until
// all checks have passed, so a refused set of parts leaves the previous mesh drawable.
std::string TVIndexedTriangleList::Assemble(TVTriangleListParts parts)
{
    if (!parts.positions)
        return "no position array";
    if (!parts.indices)
        return "no index array";
    const std::uint32_t vertices = parts.positions->Count();
    // An absent optional array counts as fitting; a present one needs exactly one entry per
    // position, because an index selects the same entry in every stream.
    auto sameCount = [&](const TVVertexBuffer* array) { return !array || array->Count() == vertices; };
    if (!sameCount(parts.normals.Get()) || !sameCount(parts.colors.Get()) || !sameCount(parts.blendIndices.Get()) ||
        !sameCount(parts.blendWeights.Get()))
        return "an array holds another number of vertices than the " + std::to_string(vertices) + " positions";
    if (parts.texCoords.size() > kMaxTexCoordSets)
        return "too many texture coordinate sets";
    for (const TVTexCoordSet& set : parts.texCoords)
        if (!set.array || !sameCount(set.array.Get()))
            return "a texture coordinate array holds another number of vertices than the positions";
    const bool skinned = parts.blendIndices || parts.blendWeights || parts.skinning;
    // Blending needs all three: the indices pick bones, the weights mix them, and the parameters
    // hold their matrices. BuildDeclaration tests only the skinning and then uses both blending
    // arrays, which this rule makes possible.
    if (skinned && !(parts.blendIndices && parts.blendWeights && parts.skinning))
        return "blending indices, weights and skinning parameters come only together";
    if (skinned && parts.skinning->BoneCount() == 0)
        return "skinning parameters without bones";
    // Each array takes a stream of its own: positions, normals, two texture coordinate sets and
    // the two blending arrays make 1 + 1 + 2 + 2 = 6.
    const std::size_t streams = 1 + (parts.normals ? 1 : 0) + (parts.colors ? 1 : 0) + parts.texCoords.size() +
                                (skinned ? 2 : 0);
    if (streams > gfx::kMaxStreams)
        return "more arrays than the device has streams";
    const std::span<const std::uint16_t> indices = parts.indices->Indices();
    // With 4 vertices an index of 3 passes and 4 is refused. An empty index array is tested first,
    // since it has no largest element to look at.
    if (!indices.empty() && *std::max_element(indices.begin(), indices.end()) >= vertices)
        return "an index past the last of " + std::to_string(vertices) + " vertices";
    if (skinned) {
        const std::uint32_t bones = parts.skinning->BoneCount();
        // Each byte is a bone number, and all of them are checked, including those whose weight
        // may be zero: with 20 bones, 0 to 19 pass.
        for (std::byte b : parts.blendIndices->Copy())
            if (std::to_integer<std::uint32_t>(b) >= bones)
                return "a blending index past the last of " + std::to_string(bones) + " bones";
    }

    // The parts have to be in place before the next calls, which read the members and not the
    // argument.
    m_parts = std::move(parts);
    m_blending = false;
    UpdateBounds();
    BuildDeclaration();
    return {};
}

void TVIndexedTriangleList::UpdateBounds()
{
    const std::uint32_t vertices = VertexCount();
    if (vertices == 0) {
        // Without vertices the box below would stay inside out, its minimum above its maximum, so
        // default bounds are set instead.
        SetLocalBounds({});
        return;
    }
    // Starts inside out so that the first vertex sets both corners: a single vertex at (1, 2, 3)
    // gives a box whose minimum and maximum are both (1, 2, 3). Coordinates are expected to lie
    // within these start values.
    TVBox box{{9999999.0f, 9999999.0f, 9999999.0f}, {-9999999.0f, -9999999.0f, -9999999.0f}};
    for (std::uint32_t i = 0; i < vertices; ++i) {
        const Vector3 p = m_parts.positions->Position(i);
        box.minimum = {std::min(box.minimum.x, p.x), std::min(box.minimum.y, p.y), std::min(box.minimum.z, p.z)};
        box.maximum = {std::max(box.maximum.x, p.x), std::max(box.maximum.y, p.y), std::max(box.maximum.z, p.z)};
    }
    SetLocalBounds(box);
}

// Describes each array as a stream of its own, starting at offset 0. The stream number is the
// array's place in the list, and Draw binds the arrays by that same place: positions and colours
// without normals take streams 0 and 1, and the first texture coordinates stream 2.
void TVIndexedTriangleList::BuildDeclaration()
{
    m_streams.clear();
    m_declaration.reset();
    std::vector<gfx::VertexElement> elements;
    auto add = [&](TVVertexBuffer* array, gfx::DeclType type, gfx::DeclUsage usage, std::uint8_t usageIndex) {
        const auto stream = static_cast<std::uint16_t>(m_streams.size());
        elements.push_back({stream, 0, type, gfx::DeclMethod::Default, usage, usageIndex});
        m_streams.push_back({array, array->Stride()});
    };
    add(m_parts.positions.Get(), gfx::DeclType::Float3, gfx::DeclUsage::Position, 0);
    if (m_parts.normals)
        add(m_parts.normals.Get(), gfx::DeclType::Float3, gfx::DeclUsage::Normal, 0);
    if (m_parts.colors)
        add(m_parts.colors.Get(), gfx::DeclType::Color, gfx::DeclUsage::Color, 0);
    // The usage index is the set's place in the list, not its channel id; FindTexCoordChannel
    // translates from one to the other.
    for (std::size_t i = 0; i < m_parts.texCoords.size(); ++i)
        add(m_parts.texCoords[i].array.Get(), gfx::DeclType::Float2, gfx::DeclUsage::TexCoord,
            static_cast<std::uint8_t>(i));
    if (m_parts.skinning) {
        add(m_parts.blendWeights.Get(), gfx::DeclType::UByte4N, gfx::DeclUsage::BlendWeight, 0);
        add(m_parts.blendIndices.Get(), gfx::DeclType::UByte4, gfx::DeclUsage::BlendIndices, 0);
    }
    // Without a device the declaration stays null and Draw does nothing, while bounds and picking
    // still work.
    if (gfx::Device* device = Context().Device())
        m_declaration = device->CreateVertexDeclaration(elements);
}

// The quad lies flat at height 0: y and height are used along the z axis. Any mesh the list held
// before is replaced.
void TVIndexedTriangleList::BuildQuad(float x, float y, float width, float height)
{
    TVVertexBufferDevice* buffers = Context().VertexBuffers();
    TVTriangleListParts parts;
    parts.positions = MakeResource<TVArrayVertexPos>(buffers);
    parts.positions->BuildRect(x, y, width, height, 0);
    auto uv = MakeResource<TVArrayVertexTexCoord>(buffers);
    uv->Allocate(4);
    // One pair per corner in BuildRect's order: the corner at x and y + height gets (0, 0), the
    // one at x and y gets (0, 1).
    const float coordinates[] = {0, 0, 0, 1, 1, 1, 1, 0};
    std::span<std::byte> copy = uv->Lock(false);
    std::memcpy(copy.data(), coordinates, sizeof coordinates);
    uv->Unlock();
    parts.texCoords.push_back({0, std::move(uv)});
    parts.indices = MakeResource<TVArrayVertexIndex>(Context().Device());
    parts.indices->BuildDefaultQuad();
    Assemble(std::move(parts));
}

// Makes a flat grid centred on the origin. Two columns and one row give 3 * 2 = 6 vertices and 2 *
// 1 * 6 = 12 indices. A zero count is raised to 1. Too many vertices return false and leave the
// current mesh alone.
bool TVIndexedTriangleList::BuildGrid(std::uint32_t columns, std::uint32_t rows, float width, float depth)
{
    columns = std::max(columns, 1u);
    rows = std::max(rows, 1u);
    // Multiplied in 64 bits so that huge counts cannot wrap round to a small product and pass the
    // limit. The limit matters because the indices below are stored in 16 bits.
    const std::uint64_t vertices = (static_cast<std::uint64_t>(columns) + 1) * (static_cast<std::uint64_t>(rows) + 1);
    if (vertices > kMaxVertices)
        return false;
    const std::uint32_t across = columns + 1;
    TVVertexBufferDevice* buffers = Context().VertexBuffers();
    TVTriangleListParts parts;
    parts.positions = MakeResource<TVArrayVertexPos>(buffers);
    parts.positions->Allocate(static_cast<std::uint32_t>(vertices));
    auto uv = MakeResource<TVArrayVertexTexCoord>(buffers);
    uv->Allocate(static_cast<std::uint32_t>(vertices));
    std::span<std::byte> uvCopy = uv->Lock(true);
    for (std::uint32_t r = 0; r <= rows; ++r) {
        for (std::uint32_t c = 0; c <= columns; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(columns);
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            const std::uint32_t i = r * across + c;
            // Row 0 lies at the largest z, since v grows as z falls: with depth 2, v = 0 gives z =
            // 1 and v = 1 gives z = -1. This matches the texture coordinates of BuildQuad.
            parts.positions->SetPosition(i, {(u - 0.5f) * width, 0, (0.5f - v) * depth});
            const float coordinates[] = {u, v};
            std::memcpy(uvCopy.data() + static_cast<std::size_t>(i) * 8, coordinates, sizeof coordinates);
        }
    }
    uv->Unlock();
    uv->Upload();
    // SetPosition has written only to the copy, so all positions go to the device here at once.
    parts.positions->Upload();
    parts.texCoords.push_back({0, std::move(uv)});
    parts.indices = MakeResource<TVArrayVertexIndex>(Context().Device());
    parts.indices->SetCount(columns * rows * 6);
    std::span<std::uint16_t> indices = parts.indices->Lock();
    std::size_t at = 0;
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < columns; ++c) {
            // The corners in BuildRect's order, so each cell's two triangles
            // wind as the default quad's.
            const auto topLeft = static_cast<std::uint16_t>(r * across + c);
            const auto bottomLeft = static_cast<std::uint16_t>((r + 1) * across + c);
            const auto bottomRight = static_cast<std::uint16_t>(bottomLeft + 1);
            const auto topRight = static_cast<std::uint16_t>(topLeft + 1);
            // In a grid of 2 columns, with 3 vertices across, the cell at row 0 and column 1 has
            // the corners 1, 4, 5 and 2, which gives the triangles 1 4 5 and 1 5 2.
            for (std::uint16_t index : {topLeft, bottomLeft, bottomRight, topLeft, bottomRight, topRight})
                indices[at++] = index;
        }
    }
    // Must come before Assemble: it uploads the indices and updates the largest one, which drawing
    // checks.
    parts.indices->Unlock();
    return Assemble(std::move(parts)).empty();
}

std::uint32_t TVIndexedTriangleList::VertexCount() const
{
    return m_parts.positions ? m_parts.positions->Count() : 0;
}

std::uint32_t TVIndexedTriangleList::TriangleCount() const
{
    return m_parts.indices ? m_parts.indices->TriangleCount() : 0;
}

TVUserArray* TVIndexedTriangleList::FindPartByKey(std::uint32_t key) const
{
    // Arrays are searched in record order, so the first one wins when a key occurs twice.
    for (const auto& array : m_parts.userArrays)
        if (array->Key() == key)
            return array.Get();
    return nullptr;
}

TVSkinBone* TVIndexedTriangleList::FindPart(std::string_view name) const
{
    return m_parts.skinning ? m_parts.skinning->FindPart(name) : nullptr;
}

// Made on first use and kept from then on, so lists that never ask for it do not pay for one. The
// reference belongs to the list.
TVPositionCache& TVIndexedTriangleList::GetPositionCache()
{
    if (!m_positionCache)
        m_positionCache = std::make_unique<TVPositionCache>();
    return *m_positionCache;
}

Matrix TVIndexedTriangleList::BoneMatrix(std::uint32_t index) const
{
    const TVSkinBone* bone = m_parts.skinning ? m_parts.skinning->Bone(index) : nullptr;
    if (!bone)
        return kIdentityMatrix;
    // Applied from left to right to a row vector: first the bone's offset, then its pose, then the
    // parent's world matrix. The order cannot be exchanged.
    return bone->Offset() * bone->Pose() * m_parentWorld;
}

bool TVIndexedTriangleList::PartsStillFit() const
{
    // The arrays are shared and may have been refilled since they were put
    // together: the device must never read past one of them.
    const std::uint32_t vertices = VertexCount();
    // The largest index is compared with the present vertex count: indices up to 3 fit 4 vertices
    // but no longer fit when the shared positions are refilled with 3.
    if (!m_parts.indices || m_parts.indices->Count() == 0 || vertices == 0 ||
        m_parts.indices->MaxIndex() >= vertices)
        return false;
    for (const Stream& stream : m_streams)
        if (stream.array->Count() != vertices || !stream.array->DeviceBuffer())
            return false;
    return m_parts.indices->DeviceBuffer() != nullptr;
}

void TVIndexedTriangleList::BeginDraw()
{
    gfx::Device* device = Context().Device();
    if (!device)
        return;
    if (m_parts.colors) {
        device->SetRenderState(gfx::RenderState::ColorVertex, 1);
        device->SetRenderState(gfx::RenderState::DiffuseMaterialSource, gfx::Value(gfx::MaterialColorSource::Color1));
        // Tells EndDraw that there are colour states to put back.
        SetDrawStateFlag(true);
    }
    TVTransformState* transforms = Context().Transforms();
    if (m_parts.skinning && transforms) {
        const std::uint32_t bones = m_parts.skinning->BoneCount();
        // Saved before the next line overwrites it; EndDraw puts it back.
        m_savedWorld = transforms->World();
        // Bone 0 uses the same device slot as the ordinary world matrix, so it goes through the
        // transform state, which then knows the current value. The other bones have slots of their
        // own and are set on the device directly.
        transforms->SetWorld(BoneMatrix(0));
        for (std::uint32_t i = 1; i < bones; ++i)
            device->SetTransform(gfx::WorldMatrix(i), ToDeviceMatrix(BoneMatrix(i)));
        // Three weights are read per vertex and the device takes the fourth as one minus their
        // sum, so each vertex can follow four bones.
        device->SetRenderState(gfx::RenderState::VertexBlend, gfx::Value(gfx::VertexBlendFlags::Weights3));
        device->SetRenderState(gfx::RenderState::IndexedVertexBlendEnable, 1);
        m_blending = true;
    }
}

void TVIndexedTriangleList::Draw()
{
    gfx::Device* device = Context().Device();
    // Tested at each draw, because shared arrays can change between Assemble and here; a list that
    // no longer fits is skipped without touching the device.
    if (!device || !m_declaration || !PartsStillFit())
        return;
    device->SetVertexDeclaration(m_declaration.get());
    // The loop index is the stream number the declaration was built with, so the two must come
    // from the same BuildDeclaration call.
    for (std::size_t i = 0; i < m_streams.size(); ++i)
        device->SetStreamSource(static_cast<std::uint32_t>(i), m_streams[i].array->DeviceBuffer(), 0,
                                m_streams[i].stride);
    device->SetIndices(m_parts.indices->DeviceBuffer());
    device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, VertexCount(), 0, TriangleCount());
}

void TVIndexedTriangleList::EndDraw()
{
    gfx::Device* device = Context().Device();
    if (!device)
        return;
    // Undoes only what BeginDraw recorded as set, so a list without colours or skinning leaves the
    // device states alone, and a second call does nothing.
    if (DrawStateFlag()) {
        device->SetRenderState(gfx::RenderState::ColorVertex, 0);
        device->SetRenderState(gfx::RenderState::DiffuseMaterialSource,
                               gfx::Value(gfx::MaterialColorSource::Material));
        SetDrawStateFlag(false);
    }
    if (m_blending) {
        device->SetRenderState(gfx::RenderState::VertexBlend, gfx::Value(gfx::VertexBlendFlags::Disable));
        device->SetRenderState(gfx::RenderState::IndexedVertexBlendEnable, 0);
        if (TVTransformState* transforms = Context().Transforms())
            transforms->SetWorld(m_savedWorld);
        m_blending = false;
    }
}

// Sets one alpha for all vertices; a list without a colour array has nowhere to keep it and stays
// unchanged.
void TVIndexedTriangleList::SetVertexDiffuseAlpha(float alpha)
{
    if (m_parts.colors)
        m_parts.colors->SetAlpha(alpha);
}

float TVIndexedTriangleList::Pick(const Matrix& world, bool precise, const Vector3& viewPoint) const
{
    if (!m_parts.positions || !m_parts.indices)
        return kNoHit;
    // Works on the copies in memory, so no device is needed. The positions are those stored,
    // without the bones' poses applied.
    return PickTriangles(world, precise, viewPoint, PickBox(), m_parts.positions->Copy(), m_parts.indices->Indices());
}

std::uint32_t TVIndexedTriangleList::FindTexCoordChannel(std::uint32_t id) const
{
    for (std::size_t i = 0; i < m_parts.texCoords.size(); ++i)
        if (m_parts.texCoords[i].channel == id)
            return static_cast<std::uint32_t>(i);
    // An unknown id falls back to the first set. With channels 2 and 7, id 7 gives 1, while both 2
    // and 9 give 0, so a result of 0 does not prove that the channel exists.
    return 0;
}

}  // namespace vt
