#pragma once
// Writers of a node's panorama, byte for byte as the renderer reads it: cube
// node records (type 15) with their layers, cube archives (cube.dsc with the
// faces' slicing, one folder per light set holding one picture per tile),
// heat objects (type 42) with their patch sets, distortions and settings, and
// the ".rle" face files of the heat patches.
//
// The record layouts, where the game's files leave them open (each is read
// by one reader in render/):
// - layer records: skip 4, the name, counts as decimal text, names; all
//   strings scrambled (u32 length, bit pairs swapped);
// - blend layer (kind 66): as the base layer, then the weight (f32);
// - tile pictures: "<set>/<face word>_<column>_<row>.<png|jpg|tga>", two
//   decimal digits each, column 0 at the picture's left, row 0 at its top;
// - ".rle" files: see render/panorama/heat_patch.h.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::int32_t kCubeNodeTypeId = 15;
inline constexpr std::int32_t kHeatObjectTypeId = 42;
inline constexpr std::int32_t kHeatSettingsTypeId = 43;
inline constexpr std::int32_t kHeatDistortionTypeId = 44;
inline constexpr std::int32_t kHeatPatchSetTypeId = 45;

inline constexpr std::uint32_t kBaseLayerKind = 3;
inline constexpr std::uint32_t kLightmapLayerKind = 19;
inline constexpr std::uint32_t kBlendLayerKind = 66;

// Faces: 0 back, 1 front, 2 left, 3 right, 4 top, 5 bottom.
std::string_view PanoramaFaceWord(std::uint32_t face);
// "front_01_00": column 1 of row 0.
std::string PanoramaTileName(std::uint32_t face, std::uint32_t column, std::uint32_t row);

// --- cube node records ---------------------------------------------------------------

struct CubeLayerRecord {
    std::uint32_t kind = kBaseLayerKind;
    std::string name;
    std::vector<std::string> lightSets;
    // Lightmap layers: K, the mod lightmaps, and the N - 1 names of the
    // global lightsets that light the lightmaps.
    std::uint32_t modCount = 0;
    std::vector<std::string> lightsetObjects;
    // Blend layers: the second set's weight.
    float weight = 0.5f;
    // For malformed-input tests: written instead of the light-set count.
    std::optional<std::string> countText;
};

struct CubeRecord {
    std::string name = "layer_default";
    std::string archive;
    float value = 1.0f;
    bool empty = false;
    bool overlay = false;
    std::int32_t group = 4;
    std::vector<std::string> lightSets;
    std::vector<CubeLayerRecord> layers;
    // For malformed-input tests: written instead of the true counts.
    std::optional<std::uint32_t> lightSetCountField;
    std::optional<std::uint32_t> layerCountField;
};

// A layer as the cube record holds it: its u32 kind, then its record.
std::vector<std::byte> CubeLayerBytes(const CubeLayerRecord& layer);
// The cube record, without the object stream header.
std::vector<std::byte> CubeRecordBody(const CubeRecord& cube);
// The object stream of the cube (type 15).
std::vector<std::byte> CubeObject(const CubeRecord& cube);

// --- cube archives ------------------------------------------------------------------------

struct CubeSlicing {
    std::uint32_t columns = 6;
    std::uint32_t rows = 6;
};
using CubeFaceSlicing = std::array<CubeSlicing, 6>;

// "{cube_mapping" with "<face word>_slicing (columns, rows)" for each face.
std::string CubeDescription(const CubeFaceSlicing& slicing);

enum class TilePicture { Rgb, Rgba, Grey };
// A PNG of one colour (0xAARRGGBB; a grey picture takes the red channel).
std::vector<std::byte> SolidTilePng(std::uint32_t argb, std::uint32_t size, TilePicture kind);

// The colour of a tile's picture; none: the light set has no picture for it.
using TileColour = std::function<std::optional<std::uint32_t>(std::uint32_t face, std::uint32_t column,
                                                              std::uint32_t row)>;
// Adds "<set>/<tile name>.png" for every tile that has a colour.
void AddLightSetPictures(M4BFolder& archive, std::string_view set, const CubeFaceSlicing& slicing,
                         std::uint32_t tileSize, TilePicture kind, const TileColour& colour);

// The archive bytes in the form the installation reads: folder tables, or
// the flat table of the short demo.
std::vector<std::byte> WriteArchiveAs(const M4BFolder& archive, bool folderTables);

// --- heat ------------------------------------------------------------------------------------

std::uint16_t PackR5G6B5(std::uint32_t argb);

struct HeatRun {
    std::uint16_t x = 0;
    std::vector<std::uint16_t> pixels;  // R5G6B5
};
struct HeatSpan {
    std::uint32_t row = 0;
    std::vector<HeatRun> runs;
};
struct HeatBlock {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    std::vector<HeatSpan> spans;
};
struct HeatFaceRecord {
    std::uint32_t face = 0;
    std::uint32_t width = 0, height = 0;
    std::uint32_t tileWidth = 0, tileHeight = 0;
    std::vector<HeatBlock> blocks;
    // For malformed-input tests.
    std::optional<std::uint32_t> blockCountField;
};
// A ".rle" face file: 8 bytes ("VTHEAT" and two zero bytes), then the record.
std::vector<std::byte> HeatFaceFile(const HeatFaceRecord& record);

struct HeatDistortionRecord {
    std::string name = "distortion";
    std::uint8_t mode = 0;
    std::array<float, 6> values = {1.0f, 1.0f, 1.0f, 0.625f, 1.0f, 1.0f};
    std::array<float, 5> amplitudes = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    std::array<float, 5> frequencies = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};
struct HeatSettingsRecord {
    std::string name = "settings";
    std::uint8_t mode = 0;
    std::array<std::uint32_t, 8> values{};
};
struct HeatPatchSetRecord {
    std::string name;
    std::vector<std::string> states;
    float rate = 1.0f;
    std::string archive;
    std::optional<HeatDistortionRecord> distortion;
    std::optional<HeatSettingsRecord> settings;
    std::array<std::uint8_t, 6> faceFlags{};
};
struct HeatObjectRecord {
    std::string name = "heat";
    std::string target = "layer_default";
    std::uint8_t mode = 0;
    float valueA = 0.9f;
    float valueB = 0.5f;
    std::vector<HeatPatchSetRecord> sets;
};
// A patch set as a child entry: its u32 type id, then its record.
std::vector<std::byte> HeatPatchSetBytes(const HeatPatchSetRecord& set);
std::vector<std::byte> HeatObjectBody(const HeatObjectRecord& heat);
// The object stream of the heat object (type 42).
std::vector<std::byte> HeatObject(const HeatObjectRecord& heat);

}  // namespace vt::testkit
