/*
 * Serialises plain structs into the byte layouts of the animation, node, rail and hotspot records.
 * Functions that return bytes fill a TVStreamWriter of their own, while those that take a writer
 * append to it, so a record nests by passing one writer down: root node to hierarchy body to
 * animated transform, or clip to pack to track to key. Fields carry no tags, so the order of the
 * write calls is the format and must match the reader's. Where an optional count field is set it
 * replaces only the number written; the elements still follow in full.
 */
#include "testkit/animation_writer.h"

#include <bit>
#include <charconv>
#include <stdexcept>

#include "core/file/game_strings.h"
#include "testkit/object_stream_writer.h"

namespace vt::testkit {

// Uses the shortest text that reads back as the same double, whatever the locale: 0.5 gives "0.5"
// and 1.0 gives "1". That form fits well within 64 characters, and to_chars adds no terminator, so
// the length comes from result.ptr.
std::string NumberText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

void WriteInterpolator(TVStreamWriter& out, const InterpolatorData& fields)
{
    out.WriteU32(fields.duration);
    out.WriteBool(fields.loop);
    out.WriteF32(fields.speed);
    // The count is a single byte, so 255 modifiers are the most it can state truthfully.
    out.WriteU8(fields.modifierCountField.value_or(static_cast<std::uint8_t>(fields.modifiers.size())));
    // A set ownData wins even when it holds no bytes, and goes out raw instead of as scrambled
    // number texts. PackInterpolatorData builds such a block.
    if (fields.ownData)
        out.WriteBytes(*fields.ownData);
    else
        for (const std::string& number : fields.ownNumbers)
            WriteCryptedString(out, number);
    // The length of a modifier's number list is not written, so the caller must give as many
    // numbers as the mode calls for; one too many or too few shifts everything after it.
    for (const InterpolatorModifierData& modifier : fields.modifiers) {
        out.WriteU8(modifier.mode);
        out.WriteU8(modifier.subMode);
        for (const std::string& number : modifier.numbers)
            WriteCryptedString(out, number);
    }
}

std::vector<std::byte> InterpolatorObjectRecord(std::string_view name, std::uint8_t curve, std::uint8_t value,
                                                const InterpolatorData& fields)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, name);
    out.WriteU8(curve);
    out.WriteU8(value);
    WriteInterpolator(out, fields);
    return out.Take();
}

namespace {

// The count must not exceed 4, as the array index is not checked.
void WriteFloats(TVStreamWriter& out, const std::array<float, 4>& v, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out.WriteF32(v[i]);
}

// The key layouts the track readers read: time, value, then per kind the
// tangents (or control quaternions) and the ease fractions.
void WriteKey(TVStreamWriter& out, std::uint32_t code, const AnimKeyData& key)
{
    out.WriteF32(key.time);
    // A key stores neither its kind nor its size; the track's code alone decides them. Code 3
    // takes 20 bytes (time and four floats), code 8 takes 40 (time and three triples) and code 12
    // takes 60 (time, three quadruples and two ease values).
    switch (code) {
    // The conversion drops the fraction, so 2.9 is written as 2. The value must fit a byte after
    // that, since converting a float outside the range is undefined.
    case 0: out.WriteU8(static_cast<std::uint8_t>(key.value[0])); return;
    // The float only carries the word's bits: 1.0f goes out as 0x3F800000, not as 1. A caller
    // wanting a given integer has to bit_cast it into value[0].
    case 1: out.WriteU32(std::bit_cast<std::uint32_t>(key.value[0])); return;
    case 2: WriteFloats(out, key.value, 3); return;
    case 3: WriteFloats(out, key.value, 4); return;
    case 4: WriteFloats(out, key.value, 1); return;
    case 5: WriteFloats(out, key.value, 3); return;
    case 6: WriteFloats(out, key.value, 4); return;
    case 7:
    case 8: {
        const std::size_t n = code == 7 ? 1 : 3;
        WriteFloats(out, key.value, n);
        WriteFloats(out, key.in, n);
        WriteFloats(out, key.out, n);
        return;
    }
    case 9:
        WriteFloats(out, key.value, 4);
        WriteFloats(out, key.out, 4);
        return;
    case 10:
    case 11:
    case 12: {
        const std::size_t n = code == 10 ? 1 : code == 11 ? 3 : 4;
        WriteFloats(out, key.value, n);
        WriteFloats(out, key.in, n);
        WriteFloats(out, key.out, n);
        out.WriteF32(key.easeIn);
        out.WriteF32(key.easeOut);
        return;
    }
    // The key's time is already in the stream when this throws, so the writer's content is then
    // incomplete. A track without keys never gets here, whatever its code.
    default: throw std::invalid_argument("no key layout for track type " + std::to_string(code));
    }
}

void WriteVector3(TVStreamWriter& out, const Vector3& v)
{
    out.WriteF32(v.x);
    out.WriteF32(v.y);
    out.WriteF32(v.z);
}

void WriteQuaternion(TVStreamWriter& out, const Quaternion& q)
{
    out.WriteF32(q.x);
    out.WriteF32(q.y);
    out.WriteF32(q.z);
    out.WriteF32(q.w);
}

// Writes the three axes one after another, each as a zero word, its value and its plain name,
// instead of three values followed by three names.
void WriteComponents(TVStreamWriter& out, const std::array<float, 3>& values, const std::array<std::string, 3>& names)
{
    for (std::size_t i = 0; i < 3; ++i) {
        out.WriteU32(0);
        out.WriteF32(values[i]);
        WriteString(out, names[i]);
    }
}

}  // namespace

void WriteAnimationPack(TVStreamWriter& out, const AnimPackData& fields)
{
    out.WriteF32(fields.length);
    out.WriteU32(fields.trackCountField.value_or(static_cast<std::uint32_t>(fields.tracks.size())));
    for (const AnimTrackData& track : fields.tracks) {
        out.WriteU32(track.code);
        WriteString(out, track.name);
        out.WriteBool(track.hasKeys);
        // Without keys the track ends at the flag: no key count follows, and keys left in the
        // struct are ignored.
        if (!track.hasKeys)
            continue;
        out.WriteU32(track.keyCountField.value_or(static_cast<std::uint32_t>(track.keys.size())));
        for (const AnimKeyData& key : track.keys)
            WriteKey(out, track.code, key);
    }
}

std::vector<std::byte> AnimationPackBytes(const AnimPackData& fields)
{
    TVStreamWriter out;
    WriteAnimationPack(out, fields);
    return out.Take();
}

// The result is meant for InterpolatorData::ownData. The packs are counted in one byte, unlike the
// tracks and keys inside them, which have 32-bit counts.
std::vector<std::byte> PackInterpolatorData(const std::vector<AnimPackData>& packs)
{
    TVStreamWriter out;
    out.WriteU8(0);
    out.WriteU8(static_cast<std::uint8_t>(packs.size()));
    for (const AnimPackData& pack : packs)
        WriteAnimationPack(out, pack);
    return out.Take();
}

// Writes translation, rotation and scale in turn, each led by a code that selects its layout.
void WriteAnimatedTransform(TVStreamWriter& out, const AnimatedTransformData& fields)
{
    WriteString(out, fields.name);
    out.WriteU8(fields.flags[0]);
    out.WriteU8(fields.flags[1]);
    out.WriteU32(fields.translationCode);
    if (fields.translationCode == 0) {
        WriteVector3(out, fields.position);
        WriteString(out, fields.positionName);
    } else if (fields.translationCode == 2) {
        WriteComponents(out, fields.components, fields.componentNames);
    } else {
        // A translation code other than 0 or 2 ends the transform here, so neither the rotation
        // nor the scale code is written. The rotation below ends it in the same way.
        return;
    }
    out.WriteU32(fields.rotationCode);
    if (fields.rotationCode == 0) {
        WriteQuaternion(out, fields.rotation);
        WriteString(out, fields.rotationName);
    } else if (fields.rotationCode == 2) {
        WriteComponents(out, fields.angles, fields.angleNames);
    } else {
        return;
    }
    out.WriteU32(fields.scaleCode);
    // Every scale code but 0, the default 1 included, is written with nothing after it.
    if (fields.scaleCode == 0) {
        WriteVector3(out, fields.scale);
        WriteString(out, fields.scaleName);
        WriteQuaternion(out, fields.orientation);
        WriteString(out, fields.orientationName);
    }
}

void WriteNodeMatrix(TVStreamWriter& out, const Matrix& m)
{
    for (const auto& row : m.m)
        for (float value : row)
            out.WriteF32(value);
}

// Writes the tree depth first, each node complete before its children. Children are bare bodies:
// the four leading bytes that HierarchyNodeRecord adds belong to the outermost node only.
void WriteHierarchyNodeBody(TVStreamWriter& out, const HierarchyNodeData& fields)
{
    WriteCryptedString(out, fields.name);
    WriteNodeMatrix(out, fields.local);
    out.WriteBool(fields.animated.has_value());
    if (fields.animated)
        WriteAnimatedTransform(out, *fields.animated);
    // An external file name takes precedence, so geometryNode is ignored when both are set. One of
    // the three forms is written in each case, which keeps the child count in its place.
    if (!fields.geometryFile.empty())
        WriteExternalObject(out, fields.geometryFile);
    else if (!fields.geometryNode.empty())
        WriteInlineObject(out, "atlas::Node", fields.geometryNode);
    else
        WriteNoObject(out);
    out.WriteU32(fields.childCountField.value_or(static_cast<std::uint32_t>(fields.children.size())));
    for (const HierarchyNodeData& child : fields.children)
        WriteHierarchyNodeBody(out, child);
}

std::vector<std::byte> HierarchyNodeRecord(const HierarchyNodeData& fields)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteHierarchyNodeBody(out, fields);
    return out.Take();
}

void WriteAnimClip(TVStreamWriter& out, const AnimClipData& fields)
{
    WriteCryptedString(out, fields.name);
    out.WriteBool(fields.loop);
    WriteAnimationPack(out, fields.pack);
}

// Form 1 embeds the hierarchy as a body without leading bytes and form 2 writes the link path.
// With any other form the clip count follows the form byte directly.
std::vector<std::byte> RootNodeRecord(const RootNodeData& fields)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, fields.name);
    WriteNodeMatrix(out, fields.local);
    out.WriteU8(fields.form);
    if (fields.form == 1)
        WriteHierarchyNodeBody(out, fields.hierarchy);
    else if (fields.form == 2)
        WriteCryptedString(out, fields.linkPath);
    out.WriteU32(fields.clipCountField.value_or(static_cast<std::uint32_t>(fields.clips.size())));
    for (const AnimClipData& clip : fields.clips)
        WriteAnimClip(out, clip);
    // Written even when empty, because the record has no flag that would announce its absence.
    WriteCryptedString(out, fields.startClip);
    return out.Take();
}

std::vector<std::byte> LinkNodeRecord(std::string_view name, std::string_view zone, const Matrix& local)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, name);
    WriteCryptedString(out, zone);
    WriteNodeMatrix(out, local);
    return out.Take();
}

std::vector<std::byte> RailRecord(const RailData& fields)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, fields.name);
    out.WriteU32(fields.pointCountField.value_or(static_cast<std::uint32_t>(fields.points.size())));
    for (const RailPointData& point : fields.points) {
        WriteVector3(out, point.position);
        WriteVector3(out, point.in);
        WriteVector3(out, point.out);
        out.WriteF32(point.parameter);
        // Each point is filled up with 24 zero bytes to 64 in all: three vectors of 12 bytes, the
        // parameter's 4 and these.
        out.WriteZeros(24);
    }
    WriteCryptedString(out, fields.follower);
    return out.Take();
}

}  // namespace vt::testkit

namespace vt::testkit {

std::vector<std::byte> HotspotHierarchyRecord(std::string_view archive)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteString(out, archive);
    return out.Take();
}

// The record is appended as given, without a length, so it must already be complete for the class
// named before it.
std::vector<std::byte> HotspotItem(std::int32_t version, std::string_view className,
                                   std::span<const std::byte> record)
{
    TVStreamWriter out;
    WriteGameFileHeader(out, version);
    WriteString(out, className);
    out.WriteBytes(record);
    return out.Take();
}

// Gives the same bytes as HotspotHierarchyRecord for the same string; the type id that tells the
// two apart is not part of either.
std::vector<std::byte> HierarchyLoaderRecord(std::string_view item)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteString(out, item);
    return out.Take();
}

}  // namespace vt::testkit
