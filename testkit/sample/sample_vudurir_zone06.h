#pragma once
// Vudurir's zone 06 nodes of the sample installation, with what their lines
// name, which follow the Vudurir tab's variables (the sample game: the
// bridge up, Viduzi visited three times and met for the first time):
//   w4_z06_n061  the workshop board: 18 ball panels with their videos, 72
//                key frames (node variables, key frame i at frame i + 2),
//                25 node markers on link nodes (the centre straight ahead,
//                the ring of 24 around it) and 36 link markers between
//                them, the door, the reset button and the success overlay;
//                the solutions bind the tab's "revavokey_puzzle" variables
//   w4_z06_n020  the bridge, the winch with its three-point rail and the
//                bathysphere; the way over the bridge is the node's second
//                sample hotspot
//   w4_z06_n200  Viduzi's five videos and the memory globe (a link node)
//                with its interpolator; Viduzi's death and the dream state
//                come from savegames only, so they read false and 0
// Written by SampleNodeContent (sample_node_content.h), the videos sharing
// video/vudurir_zone06.bik (kSampleZone06VideoFrames frames), the items
// named "zone06_<object>.bin".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/math_vector.h"
#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleWorkshopNode = "w4_z06_n061";
inline constexpr std::string_view kSampleWinchNode = "w4_z06_n020";
inline constexpr std::string_view kSampleViduziNode = "w4_z06_n200";
inline constexpr std::uint32_t kSampleZone06VideoFrames = 80;
// The board's centre, straight ahead of the start view.
inline constexpr Vector3 kSampleBoardCentre{0, 6, 0};

std::vector<std::string_view> SampleVudurirZone06NodeNames();
// The object items AddSampleVudurirZone06Node adds to any of the nodes, in load order.
std::vector<std::string> SampleVudurirZone06Items();
// The files of the node `nodeName` (one of SampleVudurirZone06NodeNames) into its files.
void AddSampleVudurirZone06Node(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
