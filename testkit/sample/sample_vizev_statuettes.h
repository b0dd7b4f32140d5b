#pragma once
// The Vizev's statuette nodes of the sample installation: the tray seen from
// its slider, w3_z05_n080 (kSampleTrayNode), with the splinter cell lights,
// and the Nara's room, w3_z06_n040 (kSampleNaraNode), with the selector;
// written as sample node contents (sample_node_content.h) and loaded by the
// node loader.
//
// Into each node's files, in load order:
//   video/statuettes_state.bik.alt the timing of every state video
//                                  (kSampleStatuetteStateFrames frames)
//   statuettes_<video>.bin         the node's state videos
//   statuettes_<rail>.bin          the tray's rail of three points
//                                  (kSampleTrayRailTimes) or the selector's
//                                  of two (0 and 1)
//   statuettes_<panel>.bin         its panels, each showing its first video
//   statuettes_<kf>.bin            the selector's key-frame variables (s32)
//   geometry/statuettes_*.bin      in the tray node a quad per light
//   statuettes_<glow>.bin          ("light_<i>"), side glow ("side_<j>_<k>"),
//                                  the tuning glow and each tray and figure
//                                  light ("tray_<i>", "figure_<i>"), and the
//                                  hierarchy loader that draws it; the
//                                  lights' pack interpolator
//                                  (kSampleCellLightsReference: animation 0
//                                  dark, 1 half, 2 lit)
//   ai/<key>/<name>.ai             the lights' lines ("cell_lights", listed
//                                  first) and the node's behaviour's
// The Nara's room shows the sample panorama's layers: intact "state_default",
// broken "state_night" and, broken without the elevator, a state the cube
// lacks (so its default). Its way to the selector's button is the node's
// sample hotspot "hotspot_right". The variables are the live game state's,
// under the names the Vizev tab writes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleTrayNode = "w3_z05_n080";
inline constexpr std::string_view kSampleNaraNode = "w3_z06_n040";
inline constexpr std::string_view kSampleCellLights = "cell_lights";
inline constexpr std::string_view kSampleCellLightsReference = "cell_light_pulse";
inline constexpr std::uint32_t kSampleStatuetteStateFrames = 20;
inline constexpr float kSampleTrayRailTimes[3] = {0.0f, 0.4f, 0.8f};
// The key frames the selector's panel shows at positions 0 and 1.
inline constexpr std::uint32_t kSampleSelectorFrames[2] = {2, 12};

std::vector<std::string_view> SampleVizevStatuetteNodeNames();

// The object items AddSampleVizevStatuettes adds to either node, in load order.
std::vector<std::string> SampleVizevStatuetteItems();
// The files of the node `nodeName` (one of SampleVizevStatuetteNodeNames)
// into its files; nothing for another node.
void AddSampleVizevStatuettes(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
