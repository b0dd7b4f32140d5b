#include "testkit/panorama_writer.h"

#include <algorithm>
#include <cstdio>

#include "core/file/game_strings.h"
#include "core/loading/load_lists.h"
#include "core/file/stream.h"
#include "testkit/dsc_writer.h"
#include "testkit/image_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample_nodes.h"

namespace vt::testkit {

namespace {

constexpr std::array<std::string_view, 6> kFaceWords = {"back", "front", "left", "right", "top", "bottom"};

void WriteCount(TVStreamWriter& w, std::size_t count) { WriteCryptedString(w, std::to_string(count)); }

void Flatten(const M4BFolder& folder, const std::string& prefix, std::vector<M4BFlatEntry>& out)
{
    for (const M4BFile& file : folder.files)
        out.push_back({prefix + file.name, file.bytes, {}, {}});
    for (const M4BFolder& sub : folder.folders)
        Flatten(sub, prefix + sub.name + "/", out);
}

std::uint8_t Channel(std::uint32_t argb, int shift) { return static_cast<std::uint8_t>(argb >> shift & 0xFF); }

std::uint32_t Darker(std::uint32_t argb)
{
    const auto half = [&](int shift) { return std::uint32_t{Channel(argb, shift)} / 2 << shift; };
    return 0xFF000000 | half(16) | half(8) | half(0);
}

}  // namespace

std::string_view PanoramaFaceWord(std::uint32_t face) { return face < 6 ? kFaceWords[face] : std::string_view{}; }

std::string PanoramaTileName(std::uint32_t face, std::uint32_t column, std::uint32_t row)
{
    char suffix[16];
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
    if (layer.countText)
        WriteCryptedString(w, *layer.countText);
    else
        WriteCount(w, layer.lightSets.size());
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
    if (cube.empty)
        return w.Take();
    w.WriteS32(cube.group);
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
        pixel = {Channel(argb, 16)};
        break;
    }
    png.rows.reserve(std::size_t{size} * size * pixel.size());
    for (std::uint32_t i = 0; i < size * size; ++i)
        png.rows.insert(png.rows.end(), pixel.begin(), pixel.end());
    return WritePng(png);
}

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
    if (folderTables)
        return WriteFolderTableArchive(archive);
    std::vector<M4BFlatEntry> entries;
    Flatten(archive, "", entries);
    return WriteFlatArchive(entries);
}

// --- heat --------------------------------------------------------------------------------------------

std::uint16_t PackR5G6B5(std::uint32_t argb)
{
    return static_cast<std::uint16_t>((Channel(argb, 16) >> 3) << 11 | (Channel(argb, 8) >> 2) << 5 |
                                      Channel(argb, 0) >> 3);
}

std::vector<std::byte> HeatFaceFile(const HeatFaceRecord& record)
{
    TVStreamWriter w;
    w.WriteBytes(std::string_view("VTHEAT\0\0", 8));
    w.WriteU32(record.face);
    w.WriteU32(record.width);
    w.WriteU32(record.height);
    w.WriteU32(record.tileWidth);
    w.WriteU32(record.tileHeight);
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
                w.WriteU16(static_cast<std::uint16_t>(run.pixels.size()));
                for (std::uint16_t pixel : run.pixels)
                    w.WriteU16(pixel);
            }
        }
    }
    return w.Take();
}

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
    for (std::uint8_t flag : set.faceFlags)
        w.WriteU8(flag);
    return w.Take();
}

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

// --- the sample's panorama ----------------------------------------------------------------------------

std::uint32_t SamplePanoramaTileColour(std::string_view nodeName, std::uint32_t face, std::uint32_t column,
                                       std::uint32_t row)
{
    std::uint32_t tint = 0;
    for (char c : nodeName)
        tint += static_cast<unsigned char>(c);
    const std::uint32_t r = 0x30 + 0x28 * (face % 6);
    const std::uint32_t g = 0x40 + 0x80 * (column % 2);
    const std::uint32_t b = 0x20 + 0x80 * (row % 2) + 0x10 * (tint % 4);
    return 0xFF000000 | r << 16 | g << 8 | b;
}

HeatFaceRecord SampleHeatFace(std::string_view nodeName)
{
    constexpr std::uint32_t kFace = kSamplePanoramaSlicing * kSamplePanoramaTileSize;
    HeatFaceRecord record{kSampleHeatFace, kFace, kFace, kSamplePanoramaTileSize, kSamplePanoramaTileSize, {}, {}};
    // Vertical stripes two pixels wide, of the tile's colour and a darker
    // one, which the distortion sways.
    const std::uint32_t light = SamplePanoramaTileColour(nodeName, kSampleHeatFace, 0, 0);
    const std::uint32_t dark = Darker(light);
    HeatBlock block{2, 2, 12, 12, {}};
    for (std::uint32_t row = 0; row < block.height; ++row) {
        HeatRun run{0, {}};
        for (std::uint32_t x = 0; x < block.width; ++x)
            run.pixels.push_back(PackR5G6B5(x / 2 % 2 == 0 ? light : dark));
        block.spans.push_back({row, {run}});
    }
    record.blocks.push_back(std::move(block));
    return record;
}

void AddSamplePanorama(std::vector<M4BFile>& files, std::string_view nodeName, bool folderTables)
{
    const auto list = std::find_if(files.begin(), files.end(),
                                   [](const M4BFile& file) { return file.name == kSampleObjectList; });
    if (list == files.end())
        return;
    if (std::any_of(files.begin(), files.end(), [](const M4BFile& file) { return file.name.starts_with("cube/"); }))
        return;

    CubeFaceSlicing slicing;
    slicing.fill({kSamplePanoramaSlicing, kSamplePanoramaSlicing});
    const std::string node(nodeName);

    M4BFolder defaultArchive;
    defaultArchive.AddFile("cube.dsc", CubeDescription(slicing));
    AddLightSetPictures(defaultArchive, "set_default", slicing, kSamplePanoramaTileSize, TilePicture::Rgb,
                        [&node](std::uint32_t face, std::uint32_t column, std::uint32_t row) {
                            return std::optional(SamplePanoramaTileColour(node, face, column, row));
                        });
    AddLightSetPictures(defaultArchive, "set_ls_night", slicing, kSamplePanoramaTileSize, TilePicture::Grey,
                        [](std::uint32_t face, std::uint32_t, std::uint32_t) -> std::optional<std::uint32_t> {
                            if (face == 5)
                                return std::nullopt;
                            return 0xFF000000 | kSampleNightGrey << 16 | kSampleNightGrey << 8 | kSampleNightGrey;
                        });

    M4BFolder overlayArchive;
    overlayArchive.AddFile("cube.dsc", CubeDescription(slicing));
    AddLightSetPictures(overlayArchive, "set_default", slicing, kSamplePanoramaTileSize, TilePicture::Rgba,
                        [](std::uint32_t face, std::uint32_t column, std::uint32_t row) -> std::optional<std::uint32_t> {
                            if (face == kSampleOverlayFace && column == kSampleOverlayColumn && row == kSampleOverlayRow)
                                return kSampleOverlayColour;
                            return std::nullopt;
                        });

    M4BFolder heatArchive;
    heatArchive.AddFile("bottom.rle", HeatFaceFile(SampleHeatFace(nodeName)));

    CubeRecord defaultCube;
    defaultCube.name = kSampleDefaultCube;
    defaultCube.archive = "cube/layer_default.m4b";
    defaultCube.lightSets = {"set_default", "set_ls_night"};
    defaultCube.layers = {{kBaseLayerKind, std::string(kSampleDayState), {"set_default"}, 0, {}, 0.5f, {}},
                          {kBaseLayerKind, std::string(kSampleNightState), {"set_default", "set_ls_night"}, 0, {},
                           0.5f, {}}};
    CubeRecord overlayCube;
    overlayCube.name = kSampleOverlayCube;
    overlayCube.archive = "cube/layer_overlay.m4b";
    overlayCube.overlay = true;
    overlayCube.lightSets = {"set_default"};
    overlayCube.layers = {{kBaseLayerKind, std::string(kSampleDayState), {"set_default"}, 0, {}, 0.5f, {}}};

    HeatPatchSetRecord day;
    day.name = "heat_day";
    day.states = {std::string(kSampleDayState)};
    day.rate = 8.0f;
    day.archive = "heat/heat_day.m4b";
    day.distortion = HeatDistortionRecord{};
    day.distortion->values = {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    day.settings = HeatSettingsRecord{};
    day.faceFlags.fill(1);
    HeatObjectRecord heat;
    heat.name = kSampleHeatObject;
    heat.target = kSampleDefaultCube;
    heat.sets = {day};

    files.push_back({"cube/layer_default.m4b", WriteArchiveAs(defaultArchive, folderTables), {}, {}});
    files.push_back({"cube/layer_overlay.m4b", WriteArchiveAs(overlayArchive, folderTables), {}, {}});
    files.push_back({"heat/heat_day.m4b", WriteArchiveAs(heatArchive, folderTables), {}, {}});
    files.push_back({"objects/cube_default.bin", CubeObject(defaultCube), {}, {}});
    files.push_back({"objects/cube_overlay.bin", CubeObject(overlayCube), {}, {}});
    files.push_back({"objects/heat.bin", HeatObject(heat), {}, {}});

    // `files` grew: find the list again.
    const auto objectList = std::find_if(files.begin(), files.end(),
                                         [](const M4BFile& file) { return file.name == kSampleObjectList; });
    TVStream stream(objectList->bytes, std::string(kSampleObjectList));
    std::vector<std::string> names;
    ReadBinarizerNames(stream, names);
    for (std::string_view object : {"cube_default", "cube_overlay", "heat"})
        names.push_back("/node/objects/" + std::string(object));
    objectList->bytes = BinarizerLog(names);
}

void AddSamplePanoramas(std::vector<SampleNode>& nodes, bool folderTables)
{
    for (SampleNode& node : nodes)
        AddSamplePanorama(node.files, node.Name(), folderTables);
}

}  // namespace vt::testkit
