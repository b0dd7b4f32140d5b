#pragma once
// The Vorer south forest's nodes of the sample installation, which follow
// the hunt's and the age key's saved variables as the Vorer tab names them
// (the sample game: omnis A to D in nests 0, 4, 2 and 1, nest 3 empty, the
// predator at 1, the age key not won):
//   w2_z05_n080  the clearing: five nest panels with an open and a closed
//                look each, the predator's panel with its five waits and
//                breakers, its moves from nest 1 and its fall (with its
//                frame, a node variable), the plant
//   w2_z05_n090  the age key: the two creatures' panels and videos with
//                their key frames (node variables), the omni's panel with
//                its introduction and leaving
//   w2_z05_n170  the joyride node: the luminous plant's panel with its two
//                looks, the idling omni's panel and four videos, the two
//                transition panels with their videos
// Written by SampleNodeContent (sample_node_content.h), the videos sharing
// video/vorer_south_forest.bik (kSampleSouthForestVideoFrames frames), the
// items named "vorer_<object>.bin".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleClearingNode = "w2_z05_n080";
inline constexpr std::string_view kSampleAgeKeyNode = "w2_z05_n090";
inline constexpr std::string_view kSampleJoyrideNode = "w2_z05_n170";
inline constexpr std::uint32_t kSampleSouthForestVideoFrames = 40;

std::vector<std::string_view> SampleVorerSouthForestNodeNames();
// The object items AddSampleVorerSouthForestNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVorerSouthForestItems();
// The files of the node `nodeName` (one of SampleVorerSouthForestNodeNames) into its files.
void AddSampleVorerSouthForestNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
