/*
 * Builds test data for cube panoramas and heat effects: node records, tile archives, heat pictures
 * and heat objects. Records are assembled from the inside out, with layers going into a cube body
 * and patch sets into a heat body, and ObjectRecord puts the header on the outermost one only. For
 * archives, AddLightSetPictures fills a folder tree with solid tiles named by face, column and
 * row, and WriteArchiveAs then stores that tree in one of two layouts. Several counts can be
 * overridden by the caller, so a record may claim more or fewer items than it holds.
 */
#include "testkit/panorama_writer.h"

#include <cstdio>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "testkit/dsc_writer.h"
#include "testkit/image_writer.h"
#include "testkit/object_stream_writer.h"

namespace vt::testkit {

namespace {

constexpr std::array<std::string_view, 6> kFaceWords = {"back", "front", "left", "right", "top", "bottom"};

// Counts in a layer are scrambled decimal text, not binary: 12 is written as the string "12". The
// cube body around the layers uses plain u32 counts.
void WriteCount(TVStreamWriter& w, std::size_t count) { WriteCryptedString(w, std::to_string(count)); }

// Turns the tree into full paths, so file "a.png" in folder "set" becomes "set/a.png". A folder's
// own files come before those of its subfolders, and entries are appended to `out`.
void Flatten(const M4BFolder& folder, const std::string& prefix, std::vector<M4BFlatEntry>& out)
{
    for (const M4BFile& file : folder.files)
        out.push_back({prefix + file.name, file.bytes, {}, {}});
    for (const M4BFolder& sub : folder.folders)
        Flatten(sub, prefix + sub.name + "/", out);
}

// The shift binds tighter than the mask: 0xFF804020 with shift 8 gives 0x40.
std::uint8_t Channel(std::uint32_t argb, int shift) { return static_cast<std::uint8_t>(argb >> shift & 0xFF); }

}  // namespace

// A face index of 6 or more gives an empty word instead of reading past the table.
std::string_view PanoramaFaceWord(std::uint32_t face) { return face < 6 ? kFaceWords[face] : std::string_view{}; }

std::string PanoramaTileName(std::uint32_t face, std::uint32_t column, std::uint32_t row)
{
    char suffix[16];
    // The remainders keep both numbers at two digits, so the suffix fits the buffer. Face 0,
    // column 3, row 1 gives "back_03_01"; column 103 would give the same name.
    std::snprintf(suffix, sizeof suffix, "_%02u_%02u", column % 100, row % 100);
    return std::string(PanoramaFaceWord(face)) + suffix;
}

// --- cube node records ---------------------------------------------------------------------------

std::vector<std::byte> CubeLayerBytes(const CubeLayerRecord& layer)
{
    TVStreamWriter w;
    w.WriteU32(layer.kind);
    w.WriteU32(0);
    WriteCryptedString(w, layer.name);
    // A given text replaces the count as it stands, even if it is no number; the light sets below
    // are still all written.
    if (layer.countText)
        WriteCryptedString(w, *layer.countText);
    else
        WriteCount(w, layer.lightSets.size());
    // This second count sits between the light set count and the names, while the objects it goes
    // with follow the names. It is taken from modCount, not from the size of lightsetObjects, so
    // the caller keeps the two in step.
    if (layer.kind == kLightmapLayerKind)
        WriteCount(w, layer.modCount);
    for (const std::string& set : layer.lightSets)
        WriteCryptedString(w, set);
    if (layer.kind == kLightmapLayerKind)
        for (const std::string& object : layer.lightsetObjects)
            WriteCryptedString(w, object);
    if (layer.kind == kBlendLayerKind)
        w.WriteF32(layer.weight);
    return w.Take();
}

std::vector<std::byte> CubeRecordBody(const CubeRecord& cube)
{
    TVStreamWriter w;
    w.WriteU32(0);
    WriteCryptedString(w, cube.name);
    WriteCryptedString(w, cube.archive);
    w.WriteF32(cube.value);
    w.WriteU8(cube.empty ? 1 : 0);
    w.WriteZeros(12);
    w.WriteU8(cube.overlay ? 1 : 0);
    // An empty cube ends here: group, light sets and layers are absent altogether, not written as
    // zero counts.
    if (cube.empty)
        return w.Take();
    w.WriteS32(cube.group);
    // The override changes only the number written; the loop still writes each light set present.
    // The layer count below works the same way.
    w.WriteU32(cube.lightSetCountField.value_or(static_cast<std::uint32_t>(cube.lightSets.size())));
    for (const std::string& set : cube.lightSets)
        WriteCryptedString(w, set);
    w.WriteU32(cube.layerCountField.value_or(static_cast<std::uint32_t>(cube.layers.size())));
    for (const CubeLayerRecord& layer : cube.layers)
        w.WriteBytes(CubeLayerBytes(layer));
    return w.Take();
}

std::vector<std::byte> CubeObject(const CubeRecord& cube) { return ObjectRecord(kCubeNodeTypeId, CubeRecordBody(cube)); }

// --- cube archives -----------------------------------------------------------------------------------

std::string CubeDescription(const CubeFaceSlicing& slicing)
{
    DscBlock mapping{"cube_mapping", {}};
    // Each face gets an entry such as "back_slicing" with columns first, then rows. All six are
    // written, in the face order that the tile names use.
    for (std::uint32_t face = 0; face < 6; ++face)
        mapping.children.push_back(DscEntry{std::string(PanoramaFaceWord(face)) + "_slicing",
                                            {static_cast<std::int32_t>(slicing[face].columns),
                                             static_cast<std::int32_t>(slicing[face].rows)}});
    return WriteDscDocument(DscBlock{"", {mapping}});
}

std::vector<std::byte> SolidTilePng(std::uint32_t argb, std::uint32_t size, TilePicture kind)
{
    PngPicture png;
    png.width = png.height = size;
    std::vector<std::uint8_t> pixel;
    switch (kind) {
    case TilePicture::Rgb:
        png.colourType = 2;
        pixel = {Channel(argb, 16), Channel(argb, 8), Channel(argb, 0)};
        break;
    case TilePicture::Rgba:
        png.colourType = 6;
        pixel = {Channel(argb, 16), Channel(argb, 8), Channel(argb, 0), Channel(argb, 24)};
        break;
    case TilePicture::Grey:
        png.colourType = 0;
        // A grey tile takes its level from the red channel alone; green, blue and alpha are
        // dropped.
        pixel = {Channel(argb, 16)};
        break;
    }
    png.rows.reserve(std::size_t{size} * size * pixel.size());
    for (std::uint32_t i = 0; i < size * size; ++i)
        png.rows.insert(png.rows.end(), pixel.begin(), pixel.end());
    return WritePng(png);
}

// Asks `colour` once per tile, row by row within a face. When it returns no value the tile's file
// is left out, which is how an archive with gaps is made.
void AddLightSetPictures(M4BFolder& archive, std::string_view set, const CubeFaceSlicing& slicing,
                         std::uint32_t tileSize, TilePicture kind, const TileColour& colour)
{
    M4BFolder& folder = archive.Folder(set);
    for (std::uint32_t face = 0; face < 6; ++face)
        for (std::uint32_t row = 0; row < slicing[face].rows; ++row)
            for (std::uint32_t column = 0; column < slicing[face].columns; ++column)
                if (const std::optional<std::uint32_t> argb = colour(face, column, row))
                    folder.AddFile(PanoramaTileName(face, column, row) + ".png", SolidTilePng(*argb, tileSize, kind));
}

std::vector<std::byte> WriteArchiveAs(const M4BFolder& archive, bool folderTables)
{
    // The same tree serves both layouts: the folder table writer takes it as it is, the flat one
    // needs full paths first.
    if (folderTables)
        return WriteFolderTableArchive(archive);
    std::vector<M4BFlatEntry> entries;
    Flatten(archive, "", entries);
    return WriteFlatArchive(entries);
}

// --- heat --------------------------------------------------------------------------------------------

std::uint16_t PackR5G6B5(std::uint32_t argb)
{
    // Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha: 0xFFFF8000 gives 31 <<
    // 11 | 32 << 5 | 0 = 0xFC00.
    return static_cast<std::uint16_t>((Channel(argb, 16) >> 3) << 11 | (Channel(argb, 8) >> 2) << 5 |
                                      Channel(argb, 0) >> 3);
}

std::vector<std::byte> HeatFaceFile(const HeatFaceRecord& record)
{
    TVStreamWriter w;
    // The explicit length keeps the two zero bytes; without it the view would end at the first
    // zero and the tag would be 6 bytes long.
    w.WriteBytes(std::string_view("VTHEAT\0\0", 8));
    w.WriteU32(record.face);
    w.WriteU32(record.width);
    w.WriteU32(record.height);
    w.WriteU32(record.tileWidth);
    w.WriteU32(record.tileHeight);
    // Only the block count can be overridden; span, run and pixel counts come from the data.
    w.WriteU32(record.blockCountField.value_or(static_cast<std::uint32_t>(record.blocks.size())));
    for (const HeatBlock& block : record.blocks) {
        w.WriteU32(block.x);
        w.WriteU32(block.y);
        w.WriteU32(block.width);
        w.WriteU32(block.height);
        w.WriteU32(static_cast<std::uint32_t>(block.spans.size()));
        for (const HeatSpan& span : block.spans) {
            w.WriteU32(span.row);
            w.WriteU32(static_cast<std::uint32_t>(span.runs.size()));
            for (const HeatRun& run : span.runs) {
                w.WriteU16(run.x);
                // Position and length are 16-bit, unlike the 32-bit fields around them, so a run
                // of 3 pixels takes 2 + 2 + 6 = 10 bytes.
                w.WriteU16(static_cast<std::uint16_t>(run.pixels.size()));
                for (std::uint16_t pixel : run.pixels)
                    w.WriteU16(pixel);
            }
        }
    }
    return w.Take();
}

// Starts with a bare type id and no file tag, because a set is nested inside a heat object's body.
// The distortion and settings parts inside it start the same way.
std::vector<std::byte> HeatPatchSetBytes(const HeatPatchSetRecord& set)
{
    TVStreamWriter w;
    w.WriteU32(kHeatPatchSetTypeId);
    w.WriteU32(0);
    WriteCryptedString(w, set.name);
    w.WriteU32(static_cast<std::uint32_t>(set.states.size()));
    for (const std::string& state : set.states)
        WriteCryptedString(w, state);
    w.WriteF32(set.rate);
    WriteCryptedString(w, set.archive);
    // The number of parts that follow, 0 to 2. Each part opens with its own type id, which tells a
    // lone distortion from lone settings, and distortion goes first when both are set.
    w.WriteU32((set.distortion ? 1u : 0u) + (set.settings ? 1u : 0u));
    if (set.distortion) {
        const HeatDistortionRecord& d = *set.distortion;
        w.WriteU32(kHeatDistortionTypeId);
        w.WriteU32(0);
        WriteCryptedString(w, d.name);
        w.WriteU8(d.mode);
        for (float v : d.values)
            w.WriteF32(v);
        for (float v : d.amplitudes)
            w.WriteF32(v);
        for (float v : d.frequencies)
            w.WriteF32(v);
    }
    if (set.settings) {
        const HeatSettingsRecord& s = *set.settings;
        w.WriteU32(kHeatSettingsTypeId);
        w.WriteU32(0);
        WriteCryptedString(w, s.name);
        w.WriteU8(s.mode);
        for (std::uint32_t v : s.values)
            w.WriteU32(v);
    }
    // Written without a count, after the optional parts and even when there are none.
    for (std::uint8_t flag : set.faceFlags)
        w.WriteU8(flag);
    return w.Take();
}

// The body without a header; HeatObject adds the tag and type id. Sets follow each other directly
// with no byte lengths, so a reader must parse one fully to find the next.
std::vector<std::byte> HeatObjectBody(const HeatObjectRecord& heat)
{
    TVStreamWriter w;
    w.WriteU32(0);
    WriteCryptedString(w, heat.name);
    WriteCryptedString(w, heat.target);
    w.WriteU8(heat.mode);
    w.WriteF32(heat.valueA);
    w.WriteF32(heat.valueB);
    w.WriteU32(static_cast<std::uint32_t>(heat.sets.size()));
    for (const HeatPatchSetRecord& set : heat.sets)
        w.WriteBytes(HeatPatchSetBytes(set));
    return w.Take();
}

std::vector<std::byte> HeatObject(const HeatObjectRecord& heat)
{
    return ObjectRecord(kHeatObjectTypeId, HeatObjectBody(heat));
}

}  // namespace vt::testkit
