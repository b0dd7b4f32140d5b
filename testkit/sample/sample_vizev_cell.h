#pragma once
// The Vizev's splinter cell of the sample installation: the cell node
// w3_z05_n090 (kSampleCellNode) with the cell puzzle's family (the lights,
// the instrument, the utilities, the locks, the figurines and the manager,
// listed in that order) and the roc's sub-node w3_z05_n092
// (kSampleRocSubNode) with its lock views; written as sample node contents
// (sample_node_content.h) and loaded by the node loader.
//
// Into each node's files, in load order:
//   video/cell_state.bik.alt   the timing of every video
//                              (kSampleCellStateFrames frames)
//   cell_<video>.bin           the state videos and, for the locks, animated
//                              textures of one video each
//   cell_<rail>.bin            the selectors' and the slider's rails
//   cell_<panel>.bin           the panels, each showing its first video
//   cell_<variable>.bin        the key frames (s32 for the selectors, u32
//                              for the locks) and, in the cell, the sample's
//                              own notes (u8: 1, 0, 0), tuning (off) and
//                              selector on the statue (on: no note sounds)
//   geometry/cell_*.bin        a quad per glare, glow, mask and container
//   cell_<glow>.bin            and statue light, and its hierarchy loader;
//                              the lights' pack interpolator
//                              (kSampleCellReference: 0 dark, 2 lit)
//   ai/<key>/<name>.ai         each behaviour's lines
// The layer is the sample panorama's: "state_default" for the active cell,
// "state_night" for the inactive one. The roc's sub-node hotspot is the
// node's sample "hotspot_left", the way back "hotspot_right". The puzzle's
// variables are the live game state's, under the names the Vizev tab writes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleCellNode = "w3_z05_n090";
inline constexpr std::string_view kSampleRocSubNode = "w3_z05_n092";
inline constexpr std::string_view kSampleCellLightsName = "cell_lights";
inline constexpr std::string_view kSampleCellReference = "cell_pulse";
inline constexpr std::uint32_t kSampleCellStateFrames = 120;
// The selectors' key frame k: 2 + 3 k; a lock's key frame j: 20 + 20 j.
std::uint32_t SampleCellSelectorFrame(std::size_t k);
std::uint32_t SampleCellLockFrame(std::size_t j);

std::vector<std::string_view> SampleVizevCellNodeNames();
// The object items AddSampleVizevCell adds to either node, in load order.
std::vector<std::string> SampleVizevCellItems();
// The files of the node `nodeName` into its files; nothing for another node.
void AddSampleVizevCell(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
