#include "render/particles/particle_records.h"

#include <string>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/stream_vectors.h"
#include "render/particles/particle_stream.h"

namespace vt {

namespace {

Plane ReadPlane(TVStream& stream)
{
    Plane p;
    p.a = stream.ReadF32();
    p.b = stream.ReadF32();
    p.c = stream.ReadF32();
    p.d = stream.ReadF32();
    return p;
}

TVModifierFlags ReadModifierFlags(TVStream& stream)
{
    TVModifierFlags flags;
    flags.enabled = stream.ReadU8() != 0;
    flags.initialise = stream.ReadU8() != 0;
    flags.perFrame = stream.ReadU8() != 0;
    return flags;
}

TVNamedRecord ReadNamedRecord(TVStream& stream)
{
    return {ReadCryptedString(stream)};
}

}  // namespace

std::optional<std::uint32_t> ParticleStreamElementSize(std::uint32_t id)
{
    using namespace particle_stream;
    switch (id) {
    case kPosition:
    case kZeroed:
    case kAcceleration:
    case kVelocity:
    case kScale:
    case kPreviousPosition:
        return 12;
    case kRotation:
        return 16;
    case kAttachment:
        return sizeof(TVAttachmentRecord);
    case kMeshTag:
        return 4;
    case kLifetime:
        return 8;
    case kOrbit:
        return sizeof(TVOrbitRecord);
    case kDeadList:
        return 0;
    default:
        return std::nullopt;
    }
}

// The emitter shape as its own record: f32 a, b, c; u32 velocity mode; f32
// speed minimum and maximum; f32 angles A and B (radians); 3 x f32 position;
// 3 x f32 rotation (degrees). Its kind is read before it, by the description.
TVShapeRecord ReadShapeRecord(TVStream& stream)
{
    TVShapeRecord r;
    r.a = stream.ReadF32();
    r.b = stream.ReadF32();
    r.c = stream.ReadF32();
    r.velocityMode = stream.ReadU32();
    r.speedMin = stream.ReadF32();
    r.speedMax = stream.ReadF32();
    r.angleA = stream.ReadF32();
    r.angleB = stream.ReadF32();
    r.position = ReadVector3(stream);
    r.rotation = ReadVector3(stream);
    return r;
}

// The game's files do not spell out the modifiers' records. Each is read in
// the order its fields are described: the name (scrambled string), the
// enabled, initialise and per-frame bytes, then the two values of its rule.
TVLifetimeRecord ReadLifetimeRecord(TVStream& stream)
{
    TVLifetimeRecord r;
    r.name = ReadCryptedString(stream);
    r.flags = ReadModifierFlags(stream);
    r.minimum = stream.ReadF32();
    r.maximum = stream.ReadF32();
    return r;
}

TVGrowthRecord ReadGrowthRecord(TVStream& stream)
{
    TVGrowthRecord r;
    r.name = ReadCryptedString(stream);
    r.flags = ReadModifierFlags(stream);
    r.start = stream.ReadF32();
    r.rate = stream.ReadF32();
    return r;
}

TVSpreadRecord ReadSpreadRecord(TVStream& stream)
{
    TVSpreadRecord r;
    r.name = ReadCryptedString(stream);
    r.flags = ReadModifierFlags(stream);
    r.spread = ReadVector3(stream);
    r.turbulence = ReadVector3(stream);
    return r;
}

// The name, the enabled byte, the plane (a, b, c, d) and the restitution.
TVPlaneBounceRecord ReadPlaneBounceRecord(TVStream& stream)
{
    TVPlaneBounceRecord r;
    r.name = ReadCryptedString(stream);
    r.enabled = stream.ReadU8() != 0;
    r.plane = ReadPlane(stream);
    r.restitution = stream.ReadF32();
    return r;
}

// The name, the enabled and kill bytes, the plane. The notify byte is not
// stored: a handler's subscription sets it.
TVDeathEventRecord ReadDeathEventRecord(TVStream& stream)
{
    TVDeathEventRecord r;
    r.name = ReadCryptedString(stream);
    r.enabled = stream.ReadU8() != 0;
    r.kill = stream.ReadU8() != 0;
    r.plane = ReadPlane(stream);
    return r;
}

// The name, the enabled and fixed-axis bytes, the fixed axis, the radius pair
// (first, second) and the angular speed in degrees per second.
TVOrbitalRecord ReadOrbitalRecord(TVStream& stream)
{
    TVOrbitalRecord r;
    r.name = ReadCryptedString(stream);
    r.enabled = stream.ReadU8() != 0;
    r.fixedAxis = stream.ReadU8() != 0;
    r.axis = ReadVector3(stream);
    r.first = stream.ReadF32();
    r.second = stream.ReadF32();
    r.speed = stream.ReadF32();
    return r;
}

// The name, the quad's width and height, its colour (u32, red in the top
// byte) and the blend pair as the game stores blend factors (zero-based).
TVTilingRendererRecord ReadTilingRendererRecord(TVStream& stream)
{
    TVTilingRendererRecord r;
    r.name = ReadCryptedString(stream);
    r.width = stream.ReadF32();
    r.height = stream.ReadF32();
    r.colour = stream.ReadU32();
    r.sourceBlend = stream.ReadU32();
    r.destinationBlend = stream.ReadU32();
    return r;
}

// The name, the enabled and per-frame bytes, the scale range and the spin.
TVTiledMeshRecord ReadTiledMeshRecord(TVStream& stream)
{
    TVTiledMeshRecord r;
    r.name = ReadCryptedString(stream);
    r.enabled = stream.ReadU8() != 0;
    r.perFrame = stream.ReadU8() != 0;
    r.scaleMin = stream.ReadF32();
    r.scaleMax = stream.ReadF32();
    r.spin = stream.ReadF32();
    return r;
}

// Code 1: name, position, rotation, strength, radius. Code 2: name,
// position, rotation, the object key (u32), the spring and damping
// coefficients and the radius offset. Code 3: name, k. Code 4: name,
// position, rotation, strength, radius, length.
std::optional<TVForceRecord> ReadForceRecord(TVStream& stream, std::int32_t code)
{
    if (code < 1 || code > 4)
        return std::nullopt;
    TVForceRecord r;
    r.code = code;
    r.name = ReadCryptedString(stream);
    if (code == 3) {
        r.k = stream.ReadF32();
        return r;
    }
    r.position = ReadVector3(stream);
    r.rotation = ReadVector3(stream);
    if (code == 2) {
        r.key = stream.ReadU32();
        r.spring = stream.ReadF32();
        r.damping = stream.ReadF32();
        r.offset = stream.ReadF32();
        return r;
    }
    r.strength = stream.ReadF32();
    r.radius = stream.ReadF32();
    if (code == 4)
        r.length = stream.ReadF32();
    return r;
}

void ReadForceList(TVStream& stream, TVDescriptionRecord& description)
{
    const std::int32_t count = stream.ReadS32();
    if (count <= 0)
        return;
    // Every force takes its code and a name's length at least.
    stream.RequireRecords(static_cast<std::uint32_t>(count), 8);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t code = stream.ReadS32();
        std::optional<TVForceRecord> force = ReadForceRecord(stream, code);
        if (!force) {
            description.unknownForceCode = code;
            return;
        }
        description.forces.push_back(std::move(*force));
    }
}

// The description, in the order its fields are described (the game's files
// give no layout of their own): the shape's kind (u32) and record; the
// maximum count (s32) and the rate (f32); the three per-particle modifiers
// (lifetime, growth, spread), the integrator and the plane bounce (each
// named), the previous-position recorder, TVDeathEvent and then the orbital
// force; the constant acceleration (3 x f32); kind 1's tiling renderer, or
// kind 2's tiled-mesh component and its mesh byte; the forces last.
TVDescriptionRecord ReadDescriptionRecord(TVStream& stream)
{
    TVDescriptionRecord d;
    d.kind = stream.ReadU32();
    if (d.kind != 1 && d.kind != 2)
        throw TVParticleRecordError("Unknown particle system description kind: " + std::to_string(d.kind));
    d.shape.kind = stream.ReadU32();
    const std::uint32_t shapeKind = d.shape.kind;
    d.shape = ReadShapeRecord(stream);
    d.shape.kind = shapeKind;
    d.maxCount = stream.ReadS32();
    if (d.maxCount < 0 || d.maxCount > kMaxParticleCount)
        throw TVParticleRecordError("Particle system maximum count out of range: " + std::to_string(d.maxCount));
    d.rate = stream.ReadF32();
    d.lifetime = ReadLifetimeRecord(stream);
    d.growth = ReadGrowthRecord(stream);
    d.spread = ReadSpreadRecord(stream);
    d.integrator = ReadNamedRecord(stream);
    d.bounce = ReadPlaneBounceRecord(stream);
    d.previous = ReadNamedRecord(stream);
    d.death = ReadDeathEventRecord(stream);
    d.orbital = ReadOrbitalRecord(stream);
    d.acceleration = ReadVector3(stream);
    if (d.kind == 1) {
        d.tiling = ReadTilingRendererRecord(stream);
    } else {
        d.mesh = ReadTiledMeshRecord(stream);
        d.storedMeshFlag = (stream.ReadU8() ^ 1) != 0;
    }
    ReadForceList(stream, d);
    return d;
}

// 4 bytes skipped, a u32 not kept, 8, 4 and 4 bytes skipped, the target and
// live counts and the stream count (u32 each), then per stream its id and
// its data: `live` elements of the id's size, or for the dead list a u32
// count and that many indices. An id no part uses carries nothing.
TVSavedStateRecord ReadSavedStateRecord(TVStream& stream, std::int32_t maxCount)
{
    TVSavedStateRecord saved;
    stream.Skip(4);
    stream.ReadU32();
    stream.Skip(8 + 4 + 4);
    saved.target = stream.ReadU32();
    saved.live = stream.ReadU32();
    if (saved.live > static_cast<std::uint32_t>(maxCount))
        stream.Fail("saved live count " + std::to_string(saved.live) + " above the maximum " +
                    std::to_string(maxCount));
    const std::uint32_t count = stream.ReadU32();
    stream.RequireRecords(count, 4);
    saved.streams.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        TVSavedStream entry;
        entry.id = stream.ReadU32();
        const std::optional<std::uint32_t> size = ParticleStreamElementSize(entry.id);
        if (size && *size > 0) {
            stream.RequireRecords(saved.live, *size);
            const auto view = stream.ReadView(std::uint64_t{saved.live} * *size);
            entry.bytes.assign(view.begin(), view.end());
        } else if (size) {
            const std::uint32_t indices = stream.ReadU32();
            stream.RequireRecords(indices, 4);
            const auto view = stream.ReadView(std::uint64_t{indices} * 4);
            entry.bytes.assign(view.begin(), view.end());
        }
        saved.streams.push_back(std::move(entry));
    }
    return saved;
}

// 4 bytes skipped, the name (scrambled string), the description, the u32
// saved-state flag and, when it is set, the saved state.
TVParticleSystemRecord ReadParticleSystemRecord(TVStream& stream)
{
    TVParticleSystemRecord record;
    stream.Skip(4);
    record.name = ReadCryptedString(stream);
    record.description = ReadDescriptionRecord(stream);
    if (record.description.unknownForceCode)
        return record;
    if (stream.ReadU32() == 0)
        return record;
    try {
        record.saved = ReadSavedStateRecord(stream, record.description.maxCount);
    } catch (const TVStreamError& error) {
        record.savedDropped = error.what();
    }
    return record;
}

}  // namespace vt
