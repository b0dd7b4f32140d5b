#pragma once
// Vudurir's personality test in the sample installation: the palm node
// w4_z03_n060 with the hand lines ("aihandlines"): its background, its glow
// and the six lines in four lengths each, as quad widgets, loaded by the node
// loader. The lines read the test's variables the Vudurir tab's personality
// dialog writes.
//
// Into the node's files, in load order:
//   personality_<widget>.bin   the background, the glow and "hand_line_<r>_<c>"
//   ai/aihandlines/aihandlines.ai   the behaviour's member lines

#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleHandLinesNode = "w4_z03_n060";

std::vector<std::string_view> SampleVudurirPersonalityNodeNames();
// The object items AddSampleVudurirPersonalityNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVudurirPersonalityItems();
// Adds nothing to a node not listed.
void AddSampleVudurirPersonalityNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
