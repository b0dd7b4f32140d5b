/*
 * Builds material, scene-graph, folder and lightset records as bytes, and shader texts for
 * lightmaps. The parameter makers encode a value and tag it with its format and id, and
 * WriteEffectRecord then strings the results together. Nested objects are serialised first and
 * wrapped by WriteInlineObject, which is how textures and child nodes enter their parents. The
 * file version decides which fields exist, so one version has to be used for a record and all that
 * is nested in it.
 */
#include "testkit/effect_record_writer.h"


#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "testkit/object_stream_writer.h"

namespace vt::testkit {

namespace {

std::vector<std::byte> Bytes(TVStreamWriter& out) { return out.Take(); }

}  // namespace

EffectParameter WordParameter(std::uint32_t id, std::uint32_t value)
{
    TVStreamWriter out;
    out.WriteU32(value);
    return {0, id, Bytes(out)};
}

EffectParameter FloatParameter(std::uint32_t id, float value)
{
    TVStreamWriter out;
    out.WriteF32(value);
    return {4, id, Bytes(out)};
}

EffectParameter MatrixParameter(std::uint32_t id, const MatrixValues& value)
{
    TVStreamWriter out;
    for (const float v : value)
        out.WriteF32(v);
    return {10, id, Bytes(out)};
}

EffectParameter ColorParameter(std::uint32_t id, std::uint32_t rgba)
{
    TVStreamWriter out;
    out.WriteU32(rgba);
    return {12, id, Bytes(out)};
}

// Has no format of its own: the texture is an inline object and gets format 13 from
// ObjectParameter.
EffectParameter TextureParameter(std::uint32_t id, const TextureRecord& texture, std::int32_t fileVersion)
{
    return ObjectParameter(id, "ares::Texture", WriteTextureRecord(texture, fileVersion));
}

EffectParameter ObjectParameter(std::uint32_t id, std::string_view className, const std::vector<std::byte>& record)
{
    TVStreamWriter out;
    WriteInlineObject(out, className, record);
    return {13, id, Bytes(out)};
}

// Keeps format 13, so the parameter still counts as an object parameter, only with an empty
// reference as its value.
EffectParameter NoObjectParameter(std::uint32_t id)
{
    TVStreamWriter out;
    WriteNoObject(out);
    return {13, id, Bytes(out)};
}

// The value is written unchanged, so the caller must already have made it zero-based. Its bytes
// equal those of WordParameter; only the format number differs.
EffectParameter EnumParameter(std::uint32_t id, std::uint32_t zeroBased)
{
    TVStreamWriter out;
    out.WriteU32(zeroBased);
    return {14, id, Bytes(out)};
}

EffectParameter FlagParameter(std::uint32_t id, std::uint8_t value)
{
    TVStreamWriter out;
    out.WriteU8(value);
    return {15, id, Bytes(out)};
}

// Neither the format nor the byte count is checked, which allows values that do not match their
// format.
EffectParameter RawParameter(std::uint32_t format, std::uint32_t id, std::vector<std::byte> value)
{
    return {format, id, std::move(value)};
}

void WriteEffectRecord(TVStreamWriter& out, const EffectRecord& record, std::int32_t fileVersion)
{
    if (fileVersion >= 5)
        WriteString(out, record.name);
    out.WriteU32(record.effectTypeId);
    out.WriteU32(record.headerWord);
    out.WriteU32(record.claimedCount.value_or(static_cast<std::uint32_t>(record.parameters.size())));
    // No length is written for a value, so its format has to imply the size. A word parameter
    // takes 12 bytes with format and id, a flag only 9, without padding.
    for (const EffectParameter& p : record.parameters) {
        out.WriteU32(p.format);
        out.WriteU32(p.id);
        out.WriteBytes(p.value);
    }
}

std::vector<std::byte> WriteEffectRecord(const EffectRecord& record, std::int32_t fileVersion)
{
    TVStreamWriter out;
    WriteEffectRecord(out, record, fileVersion);
    return out.Take();
}

// --- scene graph ---

namespace {

void WriteMatrix(TVStreamWriter& out, const MatrixValues& m)
{
    for (const float v : m)
        out.WriteF32(v);
}

}  // namespace

std::vector<std::byte> WriteMatrixRecord(const MatrixRecord& record, std::int32_t fileVersion)
{
    TVStreamWriter out;
    if (fileVersion >= 5)
        WriteString(out, record.name);
    WriteMatrix(out, record.matrix);
    return out.Take();
}

// Recurses through the byte-returning overload: each child becomes a complete record before it is
// copied into its parent, so call depth grows with the depth of the tree.
void WriteSceneNodeRecord(TVStreamWriter& out, const SceneNodeRecord& record, std::int32_t fileVersion)
{
    if (fileVersion >= 5)
        WriteString(out, record.name);
    WriteMatrix(out, record.matrix);
    if (record.object)
        WriteInlineObject(out, record.object->className, record.object->record);
    else
        WriteNoObject(out);
    // One count covers both lists: two node children and one other object give 3.
    const auto count = static_cast<std::uint32_t>(record.children.size() + record.otherChildren.size());
    out.WriteU32(record.claimedChildCount.value_or(count));
    for (const SceneNodeRecord& child : record.children)
        WriteInlineObject(out, "atlas::Node", WriteSceneNodeRecord(child, fileVersion));
    for (const InlineObject& other : record.otherChildren)
        WriteInlineObject(out, other.className, other.record);
    // The trailer follows the children, so each nested node ends with its own before the parent's
    // is written.
    if (fileVersion >= 11)
        out.WriteU8(record.trailer);
}

std::vector<std::byte> WriteSceneNodeRecord(const SceneNodeRecord& record, std::int32_t fileVersion)
{
    TVStreamWriter out;
    WriteSceneNodeRecord(out, record, fileVersion);
    return out.Take();
}

// Builds from the innermost node outwards: depth 3 starts with n3, wraps it in n2 and that in n1,
// which is returned. Depth 0 still gives a single node, named "n0".
SceneNodeRecord NodeChain(std::size_t depth)
{
    SceneNodeRecord node;
    node.name = "n" + std::to_string(depth);
    for (std::size_t level = depth; level > 1; --level) {
        SceneNodeRecord parent;
        parent.name = "n" + std::to_string(level - 1);
        parent.children.push_back(std::move(node));
        node = std::move(parent);
    }
    return node;
}

// --- node objects ---

FolderEntry SkippedFolderEntry() { return {26, std::vector<std::byte>(24, std::byte{0x5A})}; }

FolderEntry SkippedNamedFolderEntry(std::string_view text)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, text);
    // 81 zero bytes follow the text, whatever its length.
    out.WriteZeros(16 + 1 + 64);
    return {9, out.Take()};
}

// Holds no bytes beyond its kind but counts as an entry. WriteFolderRecord does not add one by
// itself.
FolderEntry EndFolderEntry() { return {35, {}}; }

FolderEntry ObjectFolderEntry(std::uint32_t typeId, std::vector<std::byte> record) { return {typeId, std::move(record)}; }

std::vector<std::byte> WriteFolderRecord(const FolderRecord& record)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, record.name);
    out.WriteU32(record.claimedCount.value_or(static_cast<std::uint32_t>(record.entries.size())));
    for (const FolderEntry& entry : record.entries) {
        out.WriteU32(entry.kind);
        out.WriteBytes(entry.record);
    }
    return out.Take();
}

// Unlike NodeChain, this serialises each inner folder as soon as it is wrapped, so only the
// outermost one can still be edited in the result. Depth 0 gives one folder named "f0".
FolderRecord FolderChain(std::size_t depth)
{
    FolderRecord folder{"f" + std::to_string(depth), {}, {}};
    for (std::size_t level = depth; level > 1; --level) {
        FolderRecord parent{"f" + std::to_string(level - 1), {}, {}};
        parent.entries.push_back(ObjectFolderEntry(7, WriteFolderRecord(folder)));
        folder = std::move(parent);
    }
    return folder;
}

std::vector<std::byte> WriteLightsetRecord(const LightsetRecord& record)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, record.name);
    out.WriteF32(record.r);
    out.WriteF32(record.g);
    out.WriteF32(record.b);
    WriteCryptedString(out, record.sourcePath);
    return out.Take();
}

// --- shaders ---

std::string LightmapShaderName(int mods, int adds)
{
    return "ps_lightmap_" + std::to_string(mods) + "_mod_" + std::to_string(adds) + "_add";
}

// Lightmap k (from 1) uses coordinate set and sampler k but constant c[k-1], since stage 0 belongs
// to the base texture. One mod and one add thus sample s0 to s2 and scale the lightmaps by c0 and
// c1. Pixel shader 2.0 has eight coordinate registers, so mods + adds may be 7 at most.
std::string LightmapShaderText(int mods, int adds)
{
    const int lightmaps = mods + adds;
    std::string s = "// " + LightmapShaderName(mods, adds) + "\nps_2_0\n";
    s += "def c15, 1.0, 1.0, 1.0, 1.0\n";
    for (int i = 0; i <= lightmaps; ++i)
        s += "dcl t" + std::to_string(i) + "\n";
    for (int i = 0; i <= lightmaps; ++i)
        s += "dcl_2d s" + std::to_string(i) + "\n";
    s += "texld r0, t0, s0\n";
    for (int i = 0; i < mods; ++i) {
        const std::string n = std::to_string(i + 1);
        s += "texld r1, t" + n + ", s" + n + "\n";
        // The first lightmap sets r2, which holds nothing yet; the later ones add to it.
        if (i == 0)
            s += "mul_sat r2, r1, c0\n";
        else
            s += "mad_sat r2, r1, c" + std::to_string(i) + ", r2\n";
    }
    // Without mods r2 is never written, so it must not be read. Otherwise c15, all ones, turns the
    // sum into the factor that remains, and the .xyz mask keeps the base texture's alpha.
    if (mods > 0) {
        s += "sub r2, c15, r2\n";
        s += "mul_sat r0.xyz, r0, r2\n";
    }
    // Runs after the darkening, so that the added light is not reduced by the mod lightmaps.
    for (int j = mods; j < lightmaps; ++j) {
        const std::string n = std::to_string(j + 1);
        s += "texld r1, t" + n + ", s" + n + "\n";
        s += "mad_sat r0.xyz, r1, c" + std::to_string(j) + ", r0\n";
    }
    s += "mov oC0, r0\n";
    return s;
}

// The text opens like a real shader, but frobnicate is no shader instruction.
std::string BrokenShaderText() { return "ps_2_0\ntexld r0, t0, s0\nfrobnicate r0, r1\n"; }

}  // namespace vt::testkit
