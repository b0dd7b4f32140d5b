#pragma once
// Writers of the animation records: interpolator records and interpolator
// objects (type id 14), animation packs with their tracks and keys, animated
// transforms, hierarchy node records (type id 8), root nodes (22), link nodes
// (12), rails (31), hotspot hierarchies (13) with the items of their archive,
// and hierarchy loaders (24). Each writes the record as the object's
// LoadFromStream reads it, after the object stream's header.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/file/stream.h"
#include "core/math/math_matrix.h"
#include "core/math/math_quaternion.h"
#include "core/math/math_vector.h"

namespace vt::testkit {

// The text form of a number in the interpolator records.
std::string NumberText(double value);

struct InterpolatorModifierData {
    std::uint8_t mode = 0;
    std::uint8_t subMode = 0;
    std::vector<std::string> numbers;  // one for add and multiply, two for clamp
};

struct InterpolatorData {
    std::uint32_t duration = 1000;
    bool loop = false;
    float speed = 1;
    // The formula kinds' two numbers (from and to, or amplitude and frequency).
    std::vector<std::string> ownNumbers = {"0", "1"};
    // Written instead of ownNumbers when set (the pack kind's data).
    std::optional<std::vector<std::byte>> ownData;
    std::vector<InterpolatorModifierData> modifiers;
    // For malformed-input tests: written instead of the true count.
    std::optional<std::uint8_t> modifierCountField;
};

void WriteInterpolator(TVStreamWriter& out, const InterpolatorData& fields);
// The type-14 record: 4 bytes, name (scrambled), curve, value, the interpolator.
std::vector<std::byte> InterpolatorObjectRecord(std::string_view name, std::uint8_t curve, std::uint8_t value,
                                                const InterpolatorData& fields);

// A key of any kind; each kind writes the fields it has: the value's first
// 1 (byte kind, as an integer), 1 (word and float kinds), 3 or 4 components;
// the word kind writes value[0]'s bits.
struct AnimKeyData {
    float time = 0;
    std::array<float, 4> value{};
    std::array<float, 4> in{};   // tangent or control quaternion
    std::array<float, 4> out{};  // tangent or control quaternion (kind 9 writes this one only)
    float easeIn = 0;
    float easeOut = 0;
};

struct AnimTrackData {
    std::uint32_t code = 4;
    std::string name;
    bool hasKeys = true;
    std::vector<AnimKeyData> keys;
    std::optional<std::uint32_t> keyCountField;
};

struct AnimPackData {
    float length = 1;
    std::vector<AnimTrackData> tracks;
    std::optional<std::uint32_t> trackCountField;
};

void WriteAnimationPack(TVStreamWriter& out, const AnimPackData& fields);
std::vector<std::byte> AnimationPackBytes(const AnimPackData& fields);
// The pack interpolator's own data: a byte, the pack count, the packs.
std::vector<std::byte> PackInterpolatorData(const std::vector<AnimPackData>& packs);

struct AnimatedTransformData {
    std::string name;
    std::array<std::uint8_t, 2> flags{};
    std::uint32_t translationCode = 0;  // 0 vector, 2 components
    Vector3 position;
    std::string positionName;
    std::array<float, 3> components{};
    std::array<std::string, 3> componentNames;
    std::uint32_t rotationCode = 0;  // 0 quaternion, 2 angles
    Quaternion rotation = kIdentityQuaternion;
    std::string rotationName;
    std::array<float, 3> angles{};
    std::array<std::string, 3> angleNames;
    std::uint32_t scaleCode = 1;  // 0 scale with orientation, 1 fixed
    Vector3 scale{1, 1, 1};
    std::string scaleName;
    Quaternion orientation = kIdentityQuaternion;
    std::string orientationName;
};

void WriteAnimatedTransform(TVStreamWriter& out, const AnimatedTransformData& fields);

void WriteNodeMatrix(TVStreamWriter& out, const Matrix& m);

struct HierarchyNodeData {
    std::string name;
    Matrix local = kIdentityMatrix;
    std::optional<AnimatedTransformData> animated;
    // The geometry: an external file by name, else an inline "atlas::Node"
    // record when one is given, else none.
    std::string geometryFile;
    std::vector<std::byte> geometryNode;
    std::vector<HierarchyNodeData> children;
    std::optional<std::uint32_t> childCountField;
};

void WriteHierarchyNodeBody(TVStreamWriter& out, const HierarchyNodeData& fields);
// The type-8 record: 4 bytes, then the body.
std::vector<std::byte> HierarchyNodeRecord(const HierarchyNodeData& fields);

struct AnimClipData {
    std::string name;
    bool loop = false;
    AnimPackData pack;
};

void WriteAnimClip(TVStreamWriter& out, const AnimClipData& fields);

struct RootNodeData {
    std::string name;
    Matrix local = kIdentityMatrix;
    std::uint8_t form = 0;  // 0 none, 1 inline, 2 linked
    HierarchyNodeData hierarchy;  // form 1
    std::string linkPath;         // form 2
    std::vector<AnimClipData> clips;
    std::optional<std::uint32_t> clipCountField;
    std::string startClip;  // the clip that plays from the first frame on
};

std::vector<std::byte> RootNodeRecord(const RootNodeData& fields);

std::vector<std::byte> LinkNodeRecord(std::string_view name, std::string_view zone,
                                      const Matrix& local = kIdentityMatrix);

struct RailPointData {
    Vector3 position;
    Vector3 in;
    Vector3 out;
    float parameter = 0;
};

struct RailData {
    std::string name;
    std::vector<RailPointData> points;
    std::optional<std::uint32_t> pointCountField;
    std::string follower;  // the object the rail moves; empty for none
};

std::vector<std::byte> RailRecord(const RailData& fields);

// The hotspot hierarchy's record: 4 bytes, the archive item (plain string).
std::vector<std::byte> HotspotHierarchyRecord(std::string_view archive);
// An item of a hotspot archive: 8 bytes of signature, the version, the class
// name (plain string), then the record as given.
std::vector<std::byte> HotspotItem(std::int32_t version, std::string_view className,
                                   std::span<const std::byte> record);
// The folder of a hotspot archive that holds the items.
inline constexpr std::string_view kHotspotItemFolder = "notshared/hotspots/hierarchy";
// The hierarchy loader's record: 4 bytes, the archive item (plain string).
std::vector<std::byte> HierarchyLoaderRecord(std::string_view item);

}  // namespace vt::testkit
