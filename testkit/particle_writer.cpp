/*
 * Serialises particle system test data into the byte sequence that the particle readers expect.
 * ParticleSystemRecord is the entry point for a whole record: it writes the name, passes the
 * system to WriteParticleDescription for the shape, modifiers, renderer part and forces, then adds
 * the optional saved state. The parts append to one shared stream, so the order of the calls is
 * the file layout. The claimed counts can replace the true ones to build malformed records.
 */
#include "testkit/particle_writer.h"

#include <cstring>

#include "core/file/game_strings.h"

namespace vt::testkit {

namespace {

void WriteVector3(TVStreamWriter& out, const Vector3& v)
{
    out.WriteF32(v.x);
    out.WriteF32(v.y);
    out.WriteF32(v.z);
}

void WritePlane(TVStreamWriter& out, const Plane& p)
{
    out.WriteF32(p.a);
    out.WriteF32(p.b);
    out.WriteF32(p.c);
    out.WriteF32(p.d);
}

// With twoVectors the flags are followed by six floats, otherwise by just the x and y of first; y,
// z and second are then partly or wholly left out, as lifetime and growth need two numbers.
void WriteModifier(TVStreamWriter& out, const ParticleModifierData& m, bool twoVectors)
{
    WriteCryptedString(out, m.name);
    out.WriteBool(m.enabled);
    out.WriteBool(m.initialise);
    out.WriteBool(m.perFrame);
    if (twoVectors) {
        WriteVector3(out, m.first);
        WriteVector3(out, m.second);
    } else {
        out.WriteF32(m.first.x);
        out.WriteF32(m.first.y);
    }
}

}  // namespace

void WriteParticleShape(TVStreamWriter& out, const ParticleShapeData& shape)
{
    out.WriteU32(shape.kind);
    out.WriteF32(shape.a);
    out.WriteF32(shape.b);
    out.WriteF32(shape.c);
    out.WriteU32(shape.velocityMode);
    out.WriteF32(shape.speedMin);
    out.WriteF32(shape.speedMax);
    out.WriteF32(shape.angleA);
    out.WriteF32(shape.angleB);
    WriteVector3(out, shape.position);
    WriteVector3(out, shape.rotation);
}

void WriteParticleForce(TVStreamWriter& out, const ParticleForceData& force)
{
    out.WriteS32(force.code);
    // An unknown code such as 0 or 5 ends the force after its four code bytes, without even a
    // name.
    if (force.code < 1 || force.code > 4)
        return;
    WriteCryptedString(out, force.name);
    if (force.code == 3) {
        out.WriteF32(force.k);
        return;
    }
    WriteVector3(out, force.position);
    WriteVector3(out, force.rotation);
    // Codes 1 and 4 skip this block and share strength and radius; 4 then adds length.
    if (force.code == 2) {
        out.WriteU32(force.key);
        out.WriteF32(force.spring);
        out.WriteF32(force.damping);
        out.WriteF32(force.offset);
        return;
    }
    out.WriteF32(force.strength);
    out.WriteF32(force.radius);
    if (force.code == 4)
        out.WriteF32(force.length);
}

void WriteParticleDescription(TVStreamWriter& out, const ParticleSystemData& s)
{
    out.WriteU32(s.kind);
    WriteParticleShape(out, s.shape);
    out.WriteS32(s.maxCount);
    out.WriteF32(s.rate);
    WriteModifier(out, s.lifetime, false);
    WriteModifier(out, s.growth, false);
    WriteModifier(out, s.spread, true);
    WriteCryptedString(out, s.integrator);
    WriteCryptedString(out, s.bounce.name);
    out.WriteBool(s.bounce.enabled);
    WritePlane(out, s.bounce.plane);
    out.WriteF32(s.bounce.restitution);
    WriteCryptedString(out, s.previous);
    WriteCryptedString(out, s.death.name);
    out.WriteBool(s.death.enabled);
    out.WriteBool(s.death.kill);
    WritePlane(out, s.death.plane);
    WriteCryptedString(out, s.orbital.name);
    out.WriteBool(s.orbital.enabled);
    out.WriteBool(s.orbital.fixedAxis);
    WriteVector3(out, s.orbital.axis);
    out.WriteF32(s.orbital.first);
    out.WriteF32(s.orbital.second);
    out.WriteF32(s.orbital.speed);
    WriteVector3(out, s.acceleration);
    // Any other kind writes no renderer part, so the force count follows the acceleration
    // directly.
    if (s.kind == 1) {
        WriteCryptedString(out, s.tilingName);
        out.WriteF32(s.width);
        out.WriteF32(s.height);
        out.WriteU32(s.colour);
        out.WriteU32(s.sourceBlend);
        out.WriteU32(s.destinationBlend);
    } else if (s.kind == 2) {
        WriteCryptedString(out, s.meshName);
        out.WriteBool(s.meshEnabled);
        out.WriteBool(s.meshPerFrame);
        out.WriteF32(s.scaleMin);
        out.WriteF32(s.scaleMax);
        out.WriteF32(s.spin);
        out.WriteU8(s.meshByte);
    }
    // A claimed count changes this number alone; the loop still writes each real force. Two forces
    // with a claim of 5 give the count 5 and two force records.
    out.WriteS32(s.claimedForceCount.value_or(static_cast<std::int32_t>(s.forces.size())));
    for (const ParticleForceData& force : s.forces)
        WriteParticleForce(out, force);
}

void WriteParticleSavedState(TVStreamWriter& out, const ParticleSavedStateData& saved)
{
    out.WriteZeros(4);
    out.WriteU32(0);
    out.WriteZeros(16);
    out.WriteU32(saved.target);
    out.WriteU32(saved.live);
    out.WriteU32(saved.claimedStreamCount.value_or(static_cast<std::uint32_t>(saved.streams.size())));
    // No length stands between the id and the bytes, so a stream's contents must already have the
    // size its reader expects.
    for (const ParticleSavedStreamData& stream : saved.streams) {
        out.WriteU32(stream.id);
        out.WriteBytes(stream.bytes);
    }
}

std::vector<std::byte> ParticleSystemRecord(const ParticleSystemData& system)
{
    TVStreamWriter out;
    out.WriteZeros(4);
    WriteCryptedString(out, system.name);
    WriteParticleDescription(out, system);
    // The flag tells the reader whether a saved state follows.
    out.WriteU32(system.saved ? 1 : 0);
    if (system.saved)
        WriteParticleSavedState(out, *system.saved);
    return out.Take();
}

std::vector<std::byte> Vector3Bytes(const std::vector<Vector3>& values)
{
    // The elements are copied as they lie in memory. An empty vector skips the copy because its
    // data pointer may be null, which memcpy does not allow.
    std::vector<std::byte> bytes(values.size() * sizeof(Vector3));
    if (!values.empty())
        std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

}  // namespace vt::testkit
