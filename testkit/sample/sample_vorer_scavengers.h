#pragma once
// Vorer's scavengers and forest animals in the sample installation, which
// follow the sample game's predator scene and forest state (the predator
// eating, one scavenger waiting, one flying; the scavenger eating the fish):
//   w2_z07_n010  the scavengers' sequence: the fourteen step panels and
//                videos, the predator eating, the dead omni
//   w2_z07_n060  the resting predator: its two panels, three videos and the
//                two link nodes of its geometry set
//   w2_z12_n130  the fruit tree, the eating scavenger's three videos, the
//                omni by the fallen fruit (its panel shows the empty clearing
//                until then)
//   w2_z12_n190  the perch: three scavengers' panels and fifteen videos
// Written with the sample node content writer and loaded by the node loader.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleScavengerSequenceNode = "w2_z07_n010";
inline constexpr std::string_view kSampleRestingPredatorNode = "w2_z07_n060";
inline constexpr std::string_view kSampleFruitScavengerNode = "w2_z12_n130";
inline constexpr std::string_view kSamplePerchNode = "w2_z12_n190";
inline constexpr std::uint32_t kSampleScavengerVideoFrames = 30;

std::vector<std::string_view> SampleVorerScavengerNodeNames();
// The object items AddSampleVorerScavengerNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVorerScavengerItems();
// The files of the node `nodeName` (one of SampleVorerScavengerNodeNames) into its files.
void AddSampleVorerScavengerNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
