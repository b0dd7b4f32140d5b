#pragma once
// Writers of the geometry records as the game's geometry files hold them:
// the vertex arrays, skinning parameters, indexed triangle lists, interleaved
// primitives, render tasks, geometric instances and their levels, lights,
// perspective cameras, and the clip group records (type ids 25 and 64). Each
// writes the record as the class's reader reads it, after the class name (or,
// for the clip groups, after the object stream's header); objects inside a
// record are written inline.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "core/math/math_vector.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/m4b_writer.h"

namespace vt::testkit {

// --- vertex arrays ---

// Positions and normals: the name from version 5 on, the count, x, y, z each.
std::vector<std::byte> Vector3ArrayRecord(std::int32_t version, std::string_view name,
                                          std::span<const Vector3> values);
// Texture coordinates as the game stores them, v from the bottom.
std::vector<std::byte> TexCoordArrayRecord(std::int32_t version, std::string_view name,
                                           std::span<const Vector2> values);
// The name (always), the count, r, g, b, a (0..1) each.
std::vector<std::byte> ColorArrayRecord(std::string_view name, std::span<const Vector4> values);
// Blending indices or weights: the name from version 5 on, the count, four
// bytes each.
std::vector<std::byte> ByteQuadArrayRecord(std::int32_t version, std::string_view name,
                                           std::span<const std::array<std::uint8_t, 4>> values);
std::vector<std::byte> IndexArrayRecord(std::int32_t version, std::string_view name,
                                        std::span<const std::uint16_t> indices,
                                        std::optional<std::uint32_t> claimedCount = {});
// The name (always), 4 bytes, the kind, the count and the data as given.
std::vector<std::byte> UserArrayRecord(std::string_view name, std::uint32_t kind, std::uint32_t count,
                                       std::span<const std::byte> data);

struct SkinBoneData {
    std::string name;
    Matrix offset = kIdentityMatrix;
};
std::vector<std::byte> SkinningRecord(std::int32_t version, std::string_view name,
                                      std::span<const SkinBoneData> bones,
                                      std::optional<std::uint32_t> claimedCount = {});

// --- primitives ---

struct TexCoordSetData {
    std::uint32_t channel = 0;
    std::vector<Vector2> coordinates;  // as the game stores them
};

struct UserArrayData {
    std::uint32_t key = 0;
    std::uint32_t kind = 1;
    std::uint32_t count = 0;
    std::vector<std::byte> data;
};

// An indexed triangle list with its arrays inline. Empty optional arrays are
// written as no object; the skinning parameters are written when `bones` is
// not empty. `extraObjects` replace an array by another object for
// malformed-input tests.
struct TriangleListData {
    std::string name;  // from version 5 on
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector4> colors;
    std::vector<std::uint16_t> indices;
    std::vector<TexCoordSetData> texCoords;
    std::vector<std::array<std::uint8_t, 4>> blendIndices;
    std::vector<std::array<std::uint8_t, 4>> blendWeights;
    std::vector<SkinBoneData> bones;
    std::vector<UserArrayData> userArrays;
    // Written instead of the position array when set.
    std::optional<InlineObject> positionObject;
};
std::vector<std::byte> TriangleListRecord(std::int32_t version, const TriangleListData& list);

struct VertexElementData {
    std::uint16_t offset = 0;
    std::uint8_t type = 2;  // float3
    std::uint8_t method = 0;
    std::uint8_t usage = 0;  // position
    std::uint8_t usageIndex = 0;
    std::uint32_t channel = 0;  // the texture-coordinate channel id
};

struct InterleavedData {
    std::vector<VertexElementData> elements;
    std::vector<std::uint16_t> indices;
    std::uint16_t stride = 12;
    std::vector<std::byte> vertices;  // vertexCount x stride bytes
    std::uint32_t vertexCount = 0;
    Vector3 centre;
    std::array<Vector3, 3> axes = {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}};
    Vector3 halfExtents{1, 1, 1};
    // Written instead of the true values.
    std::optional<std::uint16_t> claimedElementCount;
    std::optional<std::uint32_t> claimedIndexCount;
};
std::vector<std::byte> InterleavedPrimitiveRecord(const InterleavedData& primitive);
// Vertices of position (float3) and colour (D3DCOLOR, A8R8G8B8) at offsets 0
// and 12, stride 16: the elements, stride, count and bytes of `data`.
void SetColouredVertices(InterleavedData& data, std::span<const Vector3> positions,
                         std::span<const std::uint32_t> colours);

// --- render tasks, instances ---

struct RenderTaskData {
    std::string name;  // from version 5 on
    bool enabled = true;  // from version 4 on
    std::optional<Matrix> matrix;  // an "ares::Matrix" object, else none
    std::optional<InlineObject> primitive;
    // Set: the primitive is the external file of that name instead.
    std::string primitiveFile;
    bool renderState = false;
    std::string renderStateFile;  // empty: the render state follows inline
    std::string renderStateClass = "ares::RenderState";
    std::string renderStateName;  // for "ares::RenderState" from version 5 on
    // The effect: an inline object, else the name of an object shared in the
    // same load when `effectSharedName` is set, else no object.
    std::optional<InlineObject> effect;
    std::string effectSharedName;
    std::uint8_t checkByte = 0;      // from version 4 on
    std::uint32_t extra = 0;         // from version 8 on
};
std::vector<std::byte> RenderTaskRecord(std::int32_t version, const RenderTaskData& task);

// A level of detail of the objects given (tasks or anything else); an object
// without a class name is written as no object.
std::vector<std::byte> GeometricInstanceLODRecord(std::int32_t version, std::string_view name,
                                                  std::span<const InlineObject> objects,
                                                  std::optional<std::uint32_t> claimedCount = {});
std::vector<std::byte> GeometricInstanceRecord(std::int32_t version, std::string_view name, bool active,
                                               std::span<const InlineObject> levels,
                                               std::optional<std::uint32_t> claimedCount = {});
// Shorthands: an inline render task, level, instance.
InlineObject TaskObject(std::int32_t version, const RenderTaskData& task);
InlineObject LevelObject(std::int32_t version, std::string_view name, std::span<const InlineObject> tasks);
InlineObject InstanceObject(std::int32_t version, std::string_view name, bool active,
                            std::span<const InlineObject> levels);

// --- lights, cameras ---

struct LightData {
    std::string name;
    std::uint32_t kind = 0x42700193;  // directional
    Matrix matrix = kIdentityMatrix;  // the light's matrix; written transposed
    Vector4 ambient, diffuse{1, 1, 1, 1}, specular;
    float range = 100, attenuation0 = 1, attenuation1 = 0, attenuation2 = 0;
    float theta = 0.5f, phi = 1, falloff = 1;
};
std::vector<std::byte> LightRecord(const LightData& light);
// "atlas::Light": the name and the light inline (none when not given).
std::vector<std::byte> SceneLightRecord(std::string_view name, const std::optional<LightData>& light);

struct CameraPerspectiveData {
    std::string name;  // from version 5 on
    Matrix matrix = kIdentityMatrix;
    std::array<std::uint32_t, 14> words{};
    std::array<std::uint8_t, 2> bytes{};
    std::array<std::uint32_t, 4> trailing{};
};
std::vector<std::byte> CameraPerspectiveRecord(std::int32_t version, const CameraPerspectiveData& camera);

// --- clip groups ---

inline constexpr std::int32_t kInstancedClipGroupTypeId = 25;
inline constexpr std::int32_t kLinkClipGroupTypeId = 64;
// Both kinds: 4 bytes, the name, the count and the source path (scrambled).
std::vector<std::byte> ClipGroupRecord(std::string_view name, std::uint32_t count, std::string_view sourcePath);

}  // namespace vt::testkit
