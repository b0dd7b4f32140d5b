#pragma once
// The Vorer forest's nodes of the sample installation, which follow the
// gate puzzle's and the fruit scene's live variables as the Vorer tab names
// them (the sample game: hammer 0 locked by slider 0, bar 0 at its end, the
// gate closed; the omnis gone and the fruit on the ground at 20/70):
//   w2_z12_n151  the lock: the lid, three sliders with their rails, four
//                bars (three and the left one), two hammers with six videos
//                and rails each and their lock videos
//   w2_z12_n150  the gate: its opening panel and video, three still panels
//                with their closed and open stills
//   w2_z12_n200  the fruit tree: the tree, the fruit's panel with its three
//                videos, its rail and grab node, the two omnis' panels and
//                videos
// Made with the video, rail and object writers and loaded by the node loader.
//
// Into each node's files, in load order:
//   video/vorer_forest.bik.alt  the timing of every video
//                               (kSampleForestVideoFrames frames)
//   vorer_<video>.bin           the node's videos
//   vorer_<rail>.bin, vorer_<link>.bin
//                               its rails and the fruit's grab node
//   vorer_<panel>.bin           its panels, each showing its first video
//   ai/<key>/<key>.ai           the behaviour's member lines

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleForestLockNode = "w2_z12_n151";
inline constexpr std::string_view kSampleForestGateNode = "w2_z12_n150";
inline constexpr std::string_view kSampleFruitTreeNode = "w2_z12_n200";
inline constexpr std::uint32_t kSampleForestVideoFrames = 74;

std::vector<std::string_view> SampleVorerForestNodeNames();
// The object items AddSampleVorerForestNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVorerForestItems();
// The files of the node `nodeName` (one of SampleVorerForestNodeNames) into its files.
void AddSampleVorerForestNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
