/*
 * Serialises mesh, render task, light and camera data into the records of the engine's object
 * streams. Each record function fills its own TVStreamWriter and returns plain bytes, which a
 * containing record then embeds as an inline object under a class name. Fields have no tags, so
 * their order is the format, and an absent object still needs its marker to keep what follows in
 * place. Where a function takes a version, it decides which fields exist, so nested records must
 * be built with the same version as their container. Claimed counts replace only the number
 * written, never the data after it.
 */
#include "testkit/mesh_writer.h"

#include <cstring>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "testkit/object_stream_writer.h"

namespace vt::testkit {

namespace {

// Records have a name from version 5 on; for older versions nothing at all is written, not even an
// empty string.
void WriteName(TVStreamWriter& out, std::int32_t version, std::string_view name)
{
    if (version >= 5)
        WriteString(out, name);
}

// Writes the matrix row by row, unlike LightRecord, which goes column by column.
void WriteMatrix(TVStreamWriter& out, const Matrix& m)
{
    for (const auto& row : m.m)
        for (float value : row)
            out.WriteF32(value);
}

// Both a missing object and one with an empty class name are written as no object, so an entry in
// a list can stand for an empty slot.
void WriteObject(TVStreamWriter& out, const std::optional<InlineObject>& object)
{
    if (object && !object->className.empty())
        WriteInlineObject(out, object->className, object->record);
    else
        WriteNoObject(out);
}

void WriteObject(TVStreamWriter& out, std::string_view className, const std::vector<std::byte>& record)
{
    WriteInlineObject(out, className, record);
}

}  // namespace

// --- vertex arrays -----------------------------------------------------------------------

std::vector<std::byte> Vector3ArrayRecord(std::int32_t version, std::string_view name, std::span<const Vector3> values)
{
    TVStreamWriter out;
    WriteName(out, version, name);
    // Counts vectors, not floats: two vectors give a count of 2 and 24 bytes of data.
    out.WriteU32(static_cast<std::uint32_t>(values.size()));
    for (const Vector3& v : values) {
        out.WriteF32(v.x);
        out.WriteF32(v.y);
        out.WriteF32(v.z);
    }
    return out.Take();
}

std::vector<std::byte> TexCoordArrayRecord(std::int32_t version, std::string_view name, std::span<const Vector2> values)
{
    TVStreamWriter out;
    WriteName(out, version, name);
    out.WriteU32(static_cast<std::uint32_t>(values.size()));
    for (const Vector2& v : values) {
        out.WriteF32(v.x);
        out.WriteF32(v.y);
    }
    return out.Take();
}

std::vector<std::byte> ColorArrayRecord(std::string_view name, std::span<const Vector4> values)
{
    TVStreamWriter out;
    // There is no version here, so the name is always written, even when the triangle list around
    // it is too old to have one.
    WriteString(out, name);
    out.WriteU32(static_cast<std::uint32_t>(values.size()));
    for (const Vector4& v : values) {
        out.WriteF32(v.x);
        out.WriteF32(v.y);
        out.WriteF32(v.z);
        out.WriteF32(v.w);
    }
    return out.Take();
}

// Serves both the blend indices and the blend weights of a triangle list, four bytes per vertex
// with no conversion.
std::vector<std::byte> ByteQuadArrayRecord(std::int32_t version, std::string_view name,
                                           std::span<const std::array<std::uint8_t, 4>> values)
{
    TVStreamWriter out;
    WriteName(out, version, name);
    out.WriteU32(static_cast<std::uint32_t>(values.size()));
    for (const auto& quad : values)
        for (std::uint8_t b : quad)
            out.WriteU8(b);
    return out.Take();
}

std::vector<std::byte> IndexArrayRecord(std::int32_t version, std::string_view name,
                                        std::span<const std::uint16_t> indices, std::optional<std::uint32_t> claimedCount)
{
    TVStreamWriter out;
    WriteName(out, version, name);
    // A claimed count of 9 over three indices writes 9 and then only 6 bytes of indices.
    out.WriteU32(claimedCount.value_or(static_cast<std::uint32_t>(indices.size())));
    for (std::uint16_t index : indices)
        out.WriteU16(index);
    return out.Take();
}

std::vector<std::byte> UserArrayRecord(std::string_view name, std::uint32_t kind, std::uint32_t count,
                                       std::span<const std::byte> data)
{
    TVStreamWriter out;
    WriteString(out, name);
    out.WriteU32(0);
    out.WriteU32(kind);
    // The count is taken as given and not derived from the data, because the element size depends
    // on the kind.
    out.WriteU32(count);
    out.WriteBytes(data);
    return out.Take();
}

std::vector<std::byte> SkinningRecord(std::int32_t version, std::string_view name, std::span<const SkinBoneData> bones,
                                      std::optional<std::uint32_t> claimedCount)
{
    TVStreamWriter out;
    WriteName(out, version, name);
    out.WriteU32(claimedCount.value_or(static_cast<std::uint32_t>(bones.size())));
    for (const SkinBoneData& bone : bones) {
        // Bone names are written for every version; only the record's own name depends on it.
        WriteString(out, bone.name);
        WriteMatrix(out, bone.offset);
    }
    return out.Take();
}

// --- primitives ------------------------------------------------------------------------------

// The layout render/mesh/indexed_triangle_list.cpp reads.
std::vector<std::byte> TriangleListRecord(std::int32_t version, const TriangleListData& list)
{
    TVStreamWriter out;
    WriteName(out, version, list.name);
    // A given position object replaces the generated one, and the positions are then ignored. With
    // an empty class name it produces a list without any position object.
    if (list.positionObject)
        WriteObject(out, list.positionObject);
    else
        WriteObject(out, "ares::ArrayVertexPos", Vector3ArrayRecord(version, list.name + "_pos", list.positions));
    if (list.normals.empty())
        WriteNoObject(out);
    else
        WriteObject(out, "ares::ArrayVertexNormal", Vector3ArrayRecord(version, list.name + "_nrm", list.normals));
    if (list.colors.empty())
        WriteNoObject(out);
    else
        WriteObject(out, "ares::ArrayVertexColor", ColorArrayRecord(list.name + "_col", list.colors));
    // Indices have no empty case: a list without them still gets an index array object, with a
    // count of 0.
    WriteObject(out, "ares::ArrayVertexIndex", IndexArrayRecord(version, list.name + "_idx", list.indices));
    // Texture coordinate sets are counted, so having none takes just a zero and no marker.
    out.WriteU32(static_cast<std::uint32_t>(list.texCoords.size()));
    for (const TexCoordSetData& set : list.texCoords) {
        out.WriteU32(set.channel);
        WriteObject(out, "ares::ArrayVertexTexCoord", TexCoordArrayRecord(version, list.name + "_uv", set.coordinates));
    }
    // The blend arrays get an empty name, which from version 5 on is still written as an empty
    // string.
    if (list.blendIndices.empty())
        WriteNoObject(out);
    else
        WriteObject(out, "ares::ArrayVertexBlendingIndex", ByteQuadArrayRecord(version, "", list.blendIndices));
    if (list.blendWeights.empty())
        WriteNoObject(out);
    else
        WriteObject(out, "ares::ArrayVertexBlendingWeight", ByteQuadArrayRecord(version, "", list.blendWeights));
    if (list.bones.empty())
        WriteNoObject(out);
    else
        WriteObject(out, "ares::SkinningParameters", SkinningRecord(version, list.name + "_skin", list.bones));
    out.WriteU32(static_cast<std::uint32_t>(list.userArrays.size()));
    // Each user array follows its key; the array's own name is left empty.
    for (const UserArrayData& array : list.userArrays) {
        out.WriteU32(array.key);
        WriteObject(out, "ares::UserArray", UserArrayRecord("", array.kind, array.count, array.data));
    }
    return out.Take();
}

// Writes vertex elements, sizes, the bounding box, indices and raw vertex data, in that order. The
// record has neither name nor version. Both counts can be claimed, and they stand apart from the
// arrays they describe.
std::vector<std::byte> InterleavedPrimitiveRecord(const InterleavedData& p)
{
    TVStreamWriter out;
    out.WriteU16(p.claimedElementCount.value_or(static_cast<std::uint16_t>(p.elements.size())));
    for (const VertexElementData& e : p.elements) {
        // Each element takes 11 bytes: a 16-bit offset, five single bytes of which the fourth is
        // zero, and a 32-bit channel.
        out.WriteU16(e.offset);
        out.WriteU8(e.type);
        out.WriteU8(e.method);
        out.WriteU8(e.usage);
        out.WriteU8(0);
        out.WriteU8(e.usageIndex);
        out.WriteU32(e.channel);
    }
    out.WriteU32(p.claimedIndexCount.value_or(static_cast<std::uint32_t>(p.indices.size())));
    out.WriteU16(p.stride);
    out.WriteU32(p.vertexCount);
    out.WriteU16(0);
    // The box is stored as its centre, its axes and its half extents along them.
    for (float f : {p.centre.x, p.centre.y, p.centre.z})
        out.WriteF32(f);
    for (const Vector3& axis : p.axes)
        for (float f : {axis.x, axis.y, axis.z})
            out.WriteF32(f);
    for (float f : {p.halfExtents.x, p.halfExtents.y, p.halfExtents.z})
        out.WriteF32(f);
    for (std::uint16_t index : p.indices)
        out.WriteU16(index);
    // The vertex bytes have no length of their own. Stride and vertex count are written as given,
    // so for a well-formed record the caller makes their product match this size.
    out.WriteBytes(p.vertices);
    return out.Take();
}

// Replaces the elements, stride, vertex count and vertex bytes, but leaves indices and bounds to
// the caller.
void SetColouredVertices(InterleavedData& data, std::span<const Vector3> positions, std::span<const std::uint32_t> colours)
{
    // The position fills bytes 0 to 11 as three floats and the colour bytes 12 to 15, which gives
    // the stride of 16.
    data.elements = {{0, 2, 0, 0, 0, 0}, {12, 4, 0, 10, 0, 0}};
    data.stride = 16;
    data.vertexCount = static_cast<std::uint32_t>(positions.size());
    TVStreamWriter out;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        out.WriteF32(positions[i].x);
        out.WriteF32(positions[i].y);
        out.WriteF32(positions[i].z);
        // Vertices beyond the end of the colours get all bits set; surplus colours are ignored.
        out.WriteU32(i < colours.size() ? colours[i] : 0xFFFFFFFF);
    }
    data.vertices = out.Take();
}

// --- render tasks, instances ------------------------------------------------------------------

std::vector<std::byte> RenderTaskRecord(std::int32_t version, const RenderTaskData& task)
{
    // The version adds fields in steps: the enabled flag and the check byte from 4, names from 5
    // and the extra word from 8. A version 3 record has none of them.
    TVStreamWriter out;
    WriteName(out, version, task.name);
    if (version >= 4)
        out.WriteU8(task.enabled ? 1 : 0);
    // The matrix object is named after the task, and the version is passed on so that its record
    // matches.
    if (task.matrix)
        WriteObject(out, "ares::Matrix", WriteMatrixRecord({task.name + "_matrix", MatValues(*task.matrix)}, version));
    else
        WriteNoObject(out);
    // A file name wins over an inline primitive; without either, no object is written.
    if (!task.primitiveFile.empty())
        WriteExternalObject(out, task.primitiveFile);
    else
        WriteObject(out, task.primitive);
    out.WriteU8(task.renderState ? 1 : 0);
    // The flag alone says whether a render state follows. An empty file name means the state is
    // given by class instead, and only the class "ares::RenderState" adds a name, from version 5
    // on.
    if (task.renderState) {
        WriteString(out, task.renderStateFile);
        if (task.renderStateFile.empty()) {
            WriteString(out, task.renderStateClass);
            if (task.renderStateClass == "ares::RenderState" && version >= 5)
                WriteString(out, task.renderStateName);
        }
    }
    // The effect as an object of the load's shared list: inline (a reference
    // without a file name), by the name another record shares it under, or none.
    if (task.effect) {
        // An effect that is set wins over the shared name, even if its class name is empty and it
        // ends up as no object.
        WriteObject(out, task.effect);
    } else if (!task.effectSharedName.empty()) {
        // The 1 marks an object as present, and the name after it refers to the shared one instead
        // of starting an inline record.
        out.WriteU8(1);
        WriteString(out, task.effectSharedName);
    } else {
        WriteNoObject(out);
    }
    if (version >= 4)
        out.WriteU8(task.checkByte);
    if (version >= 8)
        out.WriteU32(task.extra);
    return out.Take();
}

std::vector<std::byte> GeometricInstanceLODRecord(std::int32_t version, std::string_view name,
                                                  std::span<const InlineObject> objects,
                                                  std::optional<std::uint32_t> claimedCount)
{
    TVStreamWriter out;
    WriteName(out, version, name);
    out.WriteU32(claimedCount.value_or(static_cast<std::uint32_t>(objects.size())));
    for (const InlineObject& object : objects)
        WriteObject(out, std::optional<InlineObject>(object));
    return out.Take();
}

std::vector<std::byte> GeometricInstanceRecord(std::int32_t version, std::string_view name, bool active,
                                               std::span<const InlineObject> levels,
                                               std::optional<std::uint32_t> claimedCount)
{
    TVStreamWriter out;
    WriteName(out, version, name);
    out.WriteU32(claimedCount.value_or(static_cast<std::uint32_t>(levels.size())));
    // The active flag stands between the count and the levels, so the count does not directly
    // precede the list.
    out.WriteU8(active ? 1 : 0);
    for (const InlineObject& level : levels)
        WriteObject(out, std::optional<InlineObject>(level));
    return out.Take();
}

// The innermost of three builders that nest: tasks go into LevelObject, and levels into
// InstanceObject. Each serialises at once, so later changes to the task data do not show in the
// object. Pass the same version to all three.
InlineObject TaskObject(std::int32_t version, const RenderTaskData& task)
{
    return {"ares::RenderTask", RenderTaskRecord(version, task)};
}

InlineObject LevelObject(std::int32_t version, std::string_view name, std::span<const InlineObject> tasks)
{
    return {"atlas::GeometricInstanceLOD", GeometricInstanceLODRecord(version, name, tasks)};
}

InlineObject InstanceObject(std::int32_t version, std::string_view name, bool active,
                            std::span<const InlineObject> levels)
{
    return {"atlas::GeometricInstance", GeometricInstanceRecord(version, name, active, levels)};
}

// --- lights, cameras ------------------------------------------------------------------------------

std::vector<std::byte> LightRecord(const LightData& light)
{
    TVStreamWriter out;
    WriteString(out, light.name);
    out.WriteU32(light.kind);
    out.WriteZeros(4 + 12);
    // Column by column, so a value at row 3, column 0 is the fourth float written, where
    // WriteMatrix would make it the thirteenth.
    for (std::size_t column = 0; column < 4; ++column)
        for (std::size_t row = 0; row < 4; ++row)
            out.WriteF32(light.matrix.m[row][column]);
    // Each colour has 8 zero bytes before its four floats, 24 bytes in all.
    for (const Vector4& colour : {light.ambient, light.diffuse, light.specular}) {
        out.WriteZeros(8);
        for (float f : {colour.x, colour.y, colour.z, colour.w})
            out.WriteF32(f);
    }
    // Each single value also has 8 zero bytes before it, so it takes 12 bytes.
    auto value = [&](float f) {
        out.WriteZeros(8);
        out.WriteF32(f);
    };
    // The kind decides which values exist. 0x42700193 leaves out range and attenuation, and
    // 0x42700192 leaves out theta, phi and falloff. Any other kind writes all seven, 84 bytes;
    // these two write 36 and 48.
    if (light.kind != 0x42700193) {
        value(light.range);
        value(light.attenuation0);
        value(light.attenuation1);
        value(light.attenuation2);
    }
    if (light.kind != 0x42700192) {
        value(light.theta);
        value(light.phi);
        value(light.falloff);
    }
    return out.Take();
}

std::vector<std::byte> SceneLightRecord(std::string_view name, const std::optional<LightData>& light)
{
    TVStreamWriter out;
    WriteString(out, name);
    // A scene light without a light keeps its name and gets the no-object marker.
    if (light)
        WriteObject(out, "ares::Light", LightRecord(*light));
    else
        WriteNoObject(out);
    return out.Take();
}

std::vector<std::byte> CameraPerspectiveRecord(std::int32_t version, const CameraPerspectiveData& camera)
{
    TVStreamWriter out;
    WriteName(out, version, camera.name);
    WriteMatrix(out, camera.matrix);
    // Words, bytes and trailing words are copied through without interpretation; no count is
    // written, so their number is fixed by the camera type.
    for (std::uint32_t word : camera.words)
        out.WriteU32(word);
    for (std::uint8_t byte : camera.bytes)
        out.WriteU8(byte);
    for (std::uint32_t word : camera.trailing)
        out.WriteU32(word);
    return out.Take();
}

std::vector<std::byte> ClipGroupRecord(std::string_view name, std::uint32_t count, std::string_view sourcePath)
{
    TVStreamWriter out;
    out.WriteU32(0);
    // Both strings of this record go through WriteCryptedString, unlike the plain names in the
    // other records. The count between them is written as given.
    WriteCryptedString(out, name);
    out.WriteU32(count);
    WriteCryptedString(out, sourcePath);
    return out.Take();
}

}  // namespace vt::testkit
