#pragma once
// Writers of the particle system record (object type 29) and its parts, in
// the layouts the renderer's particle readers read (see
// render/particles/particle_records.cpp). The defaults make a small working
// system: a point emitter, 8 particles at 10 a second, every modifier off.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/file/stream.h"
#include "core/math/math_vector.h"

namespace vt::testkit {

struct ParticleShapeData {
    std::uint32_t kind = 0;
    float a = 0, b = 0, c = 0;
    std::uint32_t velocityMode = 0;
    float speedMin = 0, speedMax = 0;
    float angleA = 0, angleB = 0;
    Vector3 position;
    Vector3 rotation;
};

struct ParticleModifierData {
    std::string name;
    bool enabled = false, initialise = false, perFrame = false;
    Vector3 first;   // lifetime: x = minimum, y = maximum; growth: x = start, y = rate; spread: the spread box
    Vector3 second;  // spread: the turbulence box
};

struct ParticlePlaneData {
    std::string name;
    bool enabled = false;
    bool kill = false;  // the death event
    Plane plane;
    float restitution = 1;  // the bounce
};

struct ParticleOrbitalData {
    std::string name = "orbital";
    bool enabled = false, fixedAxis = false;
    Vector3 axis{0, 1, 0};
    float first = 0, second = 0, speed = 0;
};

struct ParticleForceData {
    std::int32_t code = 3;
    std::string name;
    Vector3 position;
    Vector3 rotation;
    float strength = 0, radius = 0, length = 0;
    float k = 0;
    std::uint32_t key = 0;
    float spring = 0, damping = 0, offset = 0;
};

struct ParticleSavedStreamData {
    std::uint32_t id = 0;
    std::vector<std::byte> bytes;  // as the reader takes them (the dead list: its count first)
};

struct ParticleSavedStateData {
    std::uint32_t target = 0;
    std::uint32_t live = 0;
    std::vector<ParticleSavedStreamData> streams;
    std::optional<std::uint32_t> claimedStreamCount;
};

struct ParticleSystemData {
    std::string name = "particles";
    std::uint32_t kind = 1;
    ParticleShapeData shape;
    std::int32_t maxCount = 8;
    float rate = 10;
    ParticleModifierData lifetime{"lifetime"};
    ParticleModifierData growth{"growth"};
    ParticleModifierData spread{"spread"};
    std::string integrator = "integrator";
    ParticlePlaneData bounce{"bounce"};
    std::string previous = "previous";
    ParticlePlaneData death{"death"};
    ParticleOrbitalData orbital;
    Vector3 acceleration;
    // Kind 1's renderer: the quad, its colour (red in the top byte), the
    // blend pair as stored (one below Direct3D's values).
    std::string tilingName = "tiling";
    float width = 1, height = 1;
    std::uint32_t colour = 0xFFFFFFFF;
    std::uint32_t sourceBlend = 4, destinationBlend = 1;
    // Kind 2's mesh component and mesh byte (the stored flag is its XOR 1).
    std::string meshName = "mesh";
    bool meshEnabled = true, meshPerFrame = false;
    float scaleMin = 1, scaleMax = 1, spin = 0;
    std::uint8_t meshByte = 0;
    std::vector<ParticleForceData> forces;
    std::optional<std::int32_t> claimedForceCount;
    std::optional<ParticleSavedStateData> saved;
};

void WriteParticleShape(TVStreamWriter& out, const ParticleShapeData& shape);
void WriteParticleForce(TVStreamWriter& out, const ParticleForceData& force);
void WriteParticleDescription(TVStreamWriter& out, const ParticleSystemData& system);
void WriteParticleSavedState(TVStreamWriter& out, const ParticleSavedStateData& saved);
// The record without the object stream header.
std::vector<std::byte> ParticleSystemRecord(const ParticleSystemData& system);
// The bytes of Vector3 elements, for saved streams.
std::vector<std::byte> Vector3Bytes(const std::vector<Vector3>& values);

}  // namespace vt::testkit
