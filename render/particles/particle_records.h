#pragma once
// The record of a particle system (node object type 29) as plain data, and
// its readers. A reader takes a stream and returns the record or throws a
// TVStreamError (a TVDataError for a value that no system can hold); the
// system and its components apply the record afterwards, so every reader is
// tested and fuzzed with bytes alone. testkit/particle_writer.cpp writes the
// same layouts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/file/data_error.h"
#include "core/math/math_vector.h"

namespace vt {

class TVStream;

// A record that no system can be made from: the description kind is unknown
// or the maximum count is negative or beyond what a system holds.
class TVParticleRecordError : public TVDataError {
public:
    using TVDataError::TVDataError;
};

// Room for more than any of the game's systems uses, and few enough that
// every stream of a system (and kind 2's node per slot) stays small.
inline constexpr std::int32_t kMaxParticleCount = 65536;

struct TVShapeRecord {
    std::uint32_t kind = 0;
    float a = 0, b = 0, c = 0;
    std::uint32_t velocityMode = 0;
    float speedMin = 0, speedMax = 0;
    float angleA = 0, angleB = 0;
    Vector3 position;
    Vector3 rotation;  // degrees
};

// What the three per-particle modifiers share.
struct TVModifierFlags {
    bool enabled = false;
    bool initialise = false;
    bool perFrame = false;
};

// First modifier: each particle lives between the two times (seconds).
struct TVLifetimeRecord {
    std::string name;
    TVModifierFlags flags;
    float minimum = 0, maximum = 0;
};
// Second: each particle starts at a scale and grows by a rate (per second).
struct TVGrowthRecord {
    std::string name;
    TVModifierFlags flags;
    float start = 1, rate = 0;
};
// Third: each particle's start velocity is spread by a random offset within
// the box ±spread, and every frame it is stirred within ±turbulence (per second).
struct TVSpreadRecord {
    std::string name;
    TVModifierFlags flags;
    Vector3 spread;
    Vector3 turbulence;
};
struct TVNamedRecord {
    std::string name;
};
struct TVPlaneBounceRecord {
    std::string name;
    bool enabled = false;
    Plane plane;
    float restitution = 1;
};
struct TVDeathEventRecord {
    std::string name;
    bool enabled = false;
    bool kill = false;
    Plane plane;
};
struct TVOrbitalRecord {
    std::string name;
    bool enabled = false;
    bool fixedAxis = false;
    Vector3 axis;
    float first = 0, second = 0;  // the radius range
    float speed = 0;              // degrees per second
};
struct TVTilingRendererRecord {
    std::string name;
    float width = 1, height = 1;
    std::uint32_t colour = 0xFFFFFFFF;  // red in the top byte, alpha in the low one
    // Blend factors as the game stores them, one below Direct3D's values.
    std::uint32_t sourceBlend = 4, destinationBlend = 1;
};
struct TVTiledMeshRecord {
    std::string name;
    bool enabled = false;
    bool perFrame = false;
    float scaleMin = 1, scaleMax = 1;
    float spin = 0;  // degrees per second about Y
};

struct TVForceRecord {
    std::int32_t code = 0;
    std::string name;
    Vector3 position;
    Vector3 rotation;  // degrees
    float strength = 0, radius = 0, length = 0;  // codes 1 and 4
    float k = 0;                                 // code 3
    std::uint32_t key = 0;                       // code 2 ...
    float spring = 0, damping = 0, offset = 0;
};

struct TVDescriptionRecord {
    std::uint32_t kind = 0;  // 1 tiling, 2 mesh
    TVShapeRecord shape;
    std::int32_t maxCount = 0;
    float rate = 0;
    TVLifetimeRecord lifetime;
    TVGrowthRecord growth;
    TVSpreadRecord spread;
    TVNamedRecord integrator;
    TVPlaneBounceRecord bounce;
    TVNamedRecord previous;
    TVDeathEventRecord death;
    TVOrbitalRecord orbital;
    Vector3 acceleration;
    TVTilingRendererRecord tiling;  // kind 1
    TVTiledMeshRecord mesh;         // kind 2
    bool storedMeshFlag = false;    // kind 2: its byte XOR 1
    std::vector<TVForceRecord> forces;
    // The force list held a code of no known force: the forces after it and
    // the saved state are not where anything can find them.
    std::optional<std::int32_t> unknownForceCode;
};

struct TVSavedStream {
    std::uint32_t id = 0;
    // The element bytes (a per-particle stream) or the u32 indices (the dead
    // list); empty for an id no part uses, whose data has no known length.
    std::vector<std::byte> bytes;
};
struct TVSavedStateRecord {
    std::uint32_t target = 0;
    std::uint32_t live = 0;
    std::vector<TVSavedStream> streams;
};

struct TVParticleSystemRecord {
    std::string name;
    TVDescriptionRecord description;
    std::optional<TVSavedStateRecord> saved;
    // Why a saved state that was there is not kept (empty: none dropped).
    std::string savedDropped;
};

// The element size of the part's stream of that id (0: the dead list, whose
// saved form is a count and indices); nullopt for an id no part uses.
std::optional<std::uint32_t> ParticleStreamElementSize(std::uint32_t id);

// The readers, one per component record, then the whole.
TVShapeRecord ReadShapeRecord(TVStream& stream);
TVLifetimeRecord ReadLifetimeRecord(TVStream& stream);
TVGrowthRecord ReadGrowthRecord(TVStream& stream);
TVSpreadRecord ReadSpreadRecord(TVStream& stream);
TVPlaneBounceRecord ReadPlaneBounceRecord(TVStream& stream);
TVDeathEventRecord ReadDeathEventRecord(TVStream& stream);
TVOrbitalRecord ReadOrbitalRecord(TVStream& stream);
TVTilingRendererRecord ReadTilingRendererRecord(TVStream& stream);
TVTiledMeshRecord ReadTiledMeshRecord(TVStream& stream);
// One force after its code; nullopt for an unknown code (nothing read).
std::optional<TVForceRecord> ReadForceRecord(TVStream& stream, std::int32_t code);
// The count and the forces into `description`; stops at an unknown code.
void ReadForceList(TVStream& stream, TVDescriptionRecord& description);
TVDescriptionRecord ReadDescriptionRecord(TVStream& stream);
// After the saved-state flag: the header and the streams. A live count above
// `maxCount` or streams past the end throw; the caller drops the state.
TVSavedStateRecord ReadSavedStateRecord(TVStream& stream, std::int32_t maxCount);
TVParticleSystemRecord ReadParticleSystemRecord(TVStream& stream);

}  // namespace vt
