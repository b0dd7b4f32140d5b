/*
 * Builds a node's sample panorama in memory and hooks it into that node's object list. Tile
 * colours are computed from node name, face, column and row, so a check can recompute the expected
 * colour instead of storing pictures. AddSamplePanorama packs the pictures into three nested
 * archives, writes the two cube objects and the heat object that refer to them by path, and
 * finally rewrites the list to name the objects. The files must already hold the object list,
 * since nodes without one are left unchanged.
 */
#include "testkit/sample/sample_panorama.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/file/stream.h"
#include "core/loading/load_lists.h"
#include "testkit/object_stream_writer.h"

namespace vt::testkit {

namespace {

std::uint8_t Channel(std::uint32_t argb, int shift) { return static_cast<std::uint8_t>(argb >> shift & 0xFF); }

// Takes each channel out before halving it, so no bit spills into the channel below; alpha is
// forced to opaque. For example 0xFFF84020 becomes 0xFF7C2010.
std::uint32_t Darker(std::uint32_t argb)
{
    const auto half = [&](int shift) { return std::uint32_t{Channel(argb, shift)} / 2 << shift; };
    return 0xFF000000 | half(16) | half(8) | half(0);
}

}  // namespace

// The factors keep every channel below 0x100, so the shifts cannot overlap: red peaks at 0x30 +
// 0x28 * 5 = 0xF8, green at 0xC0 and blue at 0xD0. Nodes whose character sums agree modulo 4 share
// their colours.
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
    // Starting at 2 and 12 pixels long, the block ends at 14, within the first 16-pixel tile. Its
    // rows count from the block's own top, not from the face's.
    HeatBlock block{2, 2, 12, 12, {}};
    for (std::uint32_t row = 0; row < block.height; ++row) {
        HeatRun run{0, {}};
        // x / 2 % 2 gives 0, 0, 1, 1, 0, 0 and so on, so the 12 pixels make three light and three
        // dark stripes.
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
    // Makes a second call harmless: without this check the archives, the objects and their list
    // entries would all be added twice.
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
                            // An empty optional stands for a tile without a picture, so this set
                            // covers five faces of four tiles, 20 pictures in all.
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
    // The light set names must match the folders written into the archive above, and the state
    // names are what the heat set below is tied to.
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
    // Naming the day state alone keeps the patch out of the night state.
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
    // No check for the end is needed, because the list was found above and files have only been
    // appended since.
    TVStream stream(objectList->bytes, std::string(kSampleObjectList));
    std::vector<std::string> names;
    ReadBinarizerNames(stream, names);
    // An entry is the file's path under "/node/" without ".bin", so "objects/heat.bin" is listed
    // as "/node/objects/heat". A list of three names grows to six.
    for (std::string_view object : {"cube_default", "cube_overlay", "heat"})
        names.push_back("/node/objects/" + std::string(object));
    objectList->bytes = BinarizerLog(names);
}

// Run this after the nodes have received their object lists, or they stay without a panorama.
void AddSamplePanoramas(std::vector<SampleNode>& nodes, bool folderTables)
{
    for (SampleNode& node : nodes)
        AddSamplePanorama(node.files, node.Name(), folderTables);
}

}  // namespace vt::testkit
