#pragma once
// The Vizev's conductor node of the sample installation, w3_z02_n202
// (kSampleGlowsNode): the conductor glows "w3_z02_n202" with its eighteen
// conductors, two cable panels and seven glows, beside the rock ship
// "w3_rockship" and the tutorial lever "w3_z02_tutor_state" with their
// panels, written as a sample node content (sample_node_content.h) and
// loaded by the node loader.
//
// Into the node's files, in load order:
//   video/glows_state.bik.alt   the timing of every video
//                               (kSampleGlowsStateFrames frames)
//   glows_<video>.bin           the cable states, the rock ship's nine
//                               levels, the bridge's state, the lever's two
//   glows_<panel>.bin           the two cable panels, the rock ship's, the
//                               bridge's and the lever's, each showing its
//                               first video
//   geometry/glows_*.bin        a quad per conductor ("garden_<i>",
//   glows_<glow>.bin            "docking_<i>", "nearest_<i>"), per glow of
//                               kSampleGlows and the St. Elmo glow, and the
//                               hierarchy loader that draws it
//   ai/<key>/<key>.ai           each behaviour's member lines
// The variables are the live game state's, under the names the Vizev tab
// writes: the consoles' powers and switches, the breaker and the selector,
// the rock-ship level, the garden device's lever.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleGlowsNode = "w3_z02_n202";
inline constexpr std::uint32_t kSampleGlowsStateFrames = 150;
// Milliseconds from the node's load to the light-up, of each conductor
// step, and of each consumer glow's fade.
inline constexpr std::int32_t kSampleGlowsStartDelay = 1000;
inline constexpr std::int32_t kSampleConductorSpeed = 300;
inline constexpr std::int32_t kSampleConsumerSpeed = 600;
// The conductor rows' names and lengths.
inline constexpr std::string_view kSampleConductorRows[3] = {"garden", "docking", "nearest"};
inline constexpr std::size_t kSampleConductorCounts[3] = {4, 7, 7};
// The seven glows, in the behaviour's order.
inline constexpr std::string_view kSampleGlows[7] = {"garden_cables", "docking_cables", "nearest_cables", "fuse",
                                                     "instrument",    "elevator",       "figurines"};
inline constexpr std::string_view kSampleStElmoGlow = "st_elmo";

// The object items AddSampleVizevGlows adds to the node's files, in load order.
std::vector<std::string> SampleVizevGlowsItems();
// The files, into the node's files; `nodeName` makes the dotted paths.
void AddSampleVizevGlows(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
