#pragma once
// The panorama every node of the sample installation shows, made with the
// panorama writers: a default cube with a day and a night layer, an overlay
// cube of one half-transparent tile, and a heat object that sways a striped
// patch of the bottom face. Tests and benchmarks check what they draw
// against the colours and places named here.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"
#include "testkit/panorama_writer.h"
#include "testkit/sample/sample_nodes.h"

namespace vt::testkit {

// Every face 2 x 2 tiles of 16 x 16 pixels.
inline constexpr std::uint32_t kSamplePanoramaSlicing = 2;
inline constexpr std::uint32_t kSamplePanoramaTileSize = 16;
// The objects it adds to a node: the default cube, the overlay cube, the heat object.
inline constexpr std::size_t kSamplePanoramaObjects = 3;
inline constexpr std::string_view kSampleDefaultCube = "layer_default";
inline constexpr std::string_view kSampleOverlayCube = "layer_overlay";
inline constexpr std::string_view kSampleHeatObject = "heat";
// The default cube's layers: "state_default" shows set_default alone,
// "state_night" set_default times set_ls_night, whose pictures are grey
// kSampleNightGrey on every face but the bottom one (which it lacks).
inline constexpr std::string_view kSampleDayState = "state_default";
inline constexpr std::string_view kSampleNightState = "state_night";
inline constexpr std::uint32_t kSampleNightGrey = 0x80;
// The overlay cube has one picture, half-transparent white, for this tile.
inline constexpr std::uint32_t kSampleOverlayFace = 1;
inline constexpr std::uint32_t kSampleOverlayColumn = 1;
inline constexpr std::uint32_t kSampleOverlayRow = 0;
inline constexpr std::uint32_t kSampleOverlayColour = 0x80FFFFFF;
// The heat patch: a striped block in tile (0, 0) of the bottom face, for
// the state "state_default".
inline constexpr std::uint32_t kSampleHeatFace = 5;

// The default cube's picture of a tile in the node: its own colour per face,
// column and row, tinted per node.
std::uint32_t SamplePanoramaTileColour(std::string_view nodeName, std::uint32_t face, std::uint32_t column,
                                       std::uint32_t row);
// The sample's heat face record of the node.
HeatFaceRecord SampleHeatFace(std::string_view nodeName);

// Adds the panorama's archives and objects to a node's files and appends the
// objects to its object list; nothing for files without the sample's object
// list or with a panorama already.
void AddSamplePanorama(std::vector<M4BFile>& files, std::string_view nodeName, bool folderTables);
// The same for every node.
void AddSamplePanoramas(std::vector<SampleNode>& nodes, bool folderTables);

}  // namespace vt::testkit
