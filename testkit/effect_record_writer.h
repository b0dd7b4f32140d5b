#pragma once
// Writers of the material and scene-graph records as the game's geometry and
// node files hold them: "ares::Effect" records with their typed parameters,
// "atlas::Node" and "ares::Matrix" records, folder records (type id 7),
// lightset records (type id 20), and pixel-shader texts for the lightmap
// materials.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/texture_record_writer.h"

namespace vt {
class TVStreamWriter;
}

namespace vt::testkit {

// The ids of the records.
namespace effect_ids {
inline constexpr std::uint32_t kUntexturedLit = 0x457005ae;
inline constexpr std::uint32_t kMultiStage1 = 0x457005b0;
inline constexpr std::uint32_t kMultiStage2 = 0x457005b1;
inline constexpr std::uint32_t kMultiStage3 = 0x457005b2;
inline constexpr std::uint32_t kMultiStage4 = 0x457005b3;
inline constexpr std::uint32_t kProjectedTexture = 0x457005b6;
inline constexpr std::uint32_t kFlatGrey = 0x41600320;
inline constexpr std::uint32_t kUntextured = 0x4270010c;

inline constexpr std::uint32_t kEmissive = 0x10000000;
inline constexpr std::uint32_t kAmbient = 0x20000000;
inline constexpr std::uint32_t kDiffuse = 0x30000000;
inline constexpr std::uint32_t kSpecular = 0x40000000;
inline constexpr std::uint32_t kPower = 0x50000000;
inline constexpr std::uint32_t kOpacity = 0x60000000;
inline constexpr std::uint32_t kSrcBlend = 1;
inline constexpr std::uint32_t kDestBlend = 2;
inline constexpr std::uint32_t kBlendOp = 3;
inline constexpr std::uint32_t kTwoSided = 4;  // the lit untextured material's lighting flag
inline constexpr std::uint32_t kLighting = 5;

// Fields of a multi-stage stage (stage from 0).
enum class StageField : std::uint32_t {
    Texture = 0,
    TexCoordSet = 1,
    AddressU = 2,
    AddressV = 3,
    ColorOp = 4,
    AlphaOp = 5,
    Filter = 6,
    Matrix = 100,
    TexCoordMode = 101,
};
constexpr std::uint32_t Stage(std::uint32_t stage, StageField field)
{
    return (stage + 1) * 10000 + static_cast<std::uint32_t>(field);
}
}  // namespace effect_ids

using MatrixValues = std::array<float, 16>;
inline constexpr MatrixValues kIdentityValues = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One parameter: format, id and the value's bytes.
struct EffectParameter {
    std::uint32_t format = 0;
    std::uint32_t id = 0;
    std::vector<std::byte> value;
};
EffectParameter WordParameter(std::uint32_t id, std::uint32_t value);
EffectParameter FloatParameter(std::uint32_t id, float value);
EffectParameter MatrixParameter(std::uint32_t id, const MatrixValues& value);
// Red in the top byte, alpha in the low one.
EffectParameter ColorParameter(std::uint32_t id, std::uint32_t rgba);
// An inline "ares::Texture" record of the file version.
EffectParameter TextureParameter(std::uint32_t id, const TextureRecord& texture, std::int32_t fileVersion);
// An inline object of any class.
EffectParameter ObjectParameter(std::uint32_t id, std::string_view className, const std::vector<std::byte>& record);
// Format 13 with no object.
EffectParameter NoObjectParameter(std::uint32_t id);
// Zero-based as the records store blend factors, addresses and operations.
EffectParameter EnumParameter(std::uint32_t id, std::uint32_t zeroBased);
EffectParameter FlagParameter(std::uint32_t id, std::uint8_t value);
EffectParameter RawParameter(std::uint32_t format, std::uint32_t id, std::vector<std::byte> value);

struct EffectRecord {
    std::string name;  // written from file version 5 on
    std::uint32_t effectTypeId = effect_ids::kUntextured;
    std::uint32_t headerWord = 0;
    std::vector<EffectParameter> parameters;
    // Written instead of the true count.
    std::optional<std::uint32_t> claimedCount;
};
void WriteEffectRecord(TVStreamWriter& out, const EffectRecord& record, std::int32_t fileVersion);
std::vector<std::byte> WriteEffectRecord(const EffectRecord& record, std::int32_t fileVersion);

// --- scene graph ---

struct InlineObject {
    std::string className;
    std::vector<std::byte> record;
};

struct MatrixRecord {
    std::string name;  // from file version 5 on
    MatrixValues matrix = kIdentityValues;
};
std::vector<std::byte> WriteMatrixRecord(const MatrixRecord& record, std::int32_t fileVersion);

struct SceneNodeRecord {
    std::string name;  // from file version 5 on
    MatrixValues matrix = kIdentityValues;
    std::optional<InlineObject> object;  // none: "no object"
    std::vector<SceneNodeRecord> children;
    // Written after the node children as inline objects.
    std::vector<InlineObject> otherChildren;
    std::optional<std::uint32_t> claimedChildCount;
    std::uint8_t trailer = 0;  // from file version 11 on
};
void WriteSceneNodeRecord(TVStreamWriter& out, const SceneNodeRecord& record, std::int32_t fileVersion);
std::vector<std::byte> WriteSceneNodeRecord(const SceneNodeRecord& record, std::int32_t fileVersion);
// A chain of `depth` nodes, each the only child of the one before.
SceneNodeRecord NodeChain(std::size_t depth);

// --- node objects ---

// A record of a folder: its kind, then what the kind holds.
struct FolderEntry {
    std::uint32_t kind = 0;
    std::vector<std::byte> record;
};
FolderEntry SkippedFolderEntry();                        // kind 26, 24 bytes
FolderEntry SkippedNamedFolderEntry(std::string_view text);  // kind 9
FolderEntry EndFolderEntry();                            // kind 35
// A node object of the type id and its record (after the type id).
FolderEntry ObjectFolderEntry(std::uint32_t typeId, std::vector<std::byte> record);

struct FolderRecord {
    std::string name;
    std::vector<FolderEntry> entries;
    std::optional<std::uint32_t> claimedCount;
};
// The record of type id 7, after the object stream's header.
std::vector<std::byte> WriteFolderRecord(const FolderRecord& record);
// `depth` folders, each holding the next.
FolderRecord FolderChain(std::size_t depth);

struct LightsetRecord {
    std::string name;
    float r = 1, g = 1, b = 1;
    std::string sourcePath;
};
// The record of type id 20, after the object stream's header.
std::vector<std::byte> WriteLightsetRecord(const LightsetRecord& record);

// --- shaders ---

// "ps_lightmap_<mods>_mod_<adds>_add".
std::string LightmapShaderName(int mods, int adds);
// A pixel shader 2.0 text that draws what the fixed-function lightmap chain
// draws: base x (1 - sum of mod lightmap x c[i]) + sum of add lightmap x c[j],
// each step saturated, the base texture's alpha. Texture stage 0 holds the
// base texture, stages 1 .. mods + adds the lightmaps.
std::string LightmapShaderText(int mods, int adds);
// A text the assembler refuses.
std::string BrokenShaderText();

}  // namespace vt::testkit
