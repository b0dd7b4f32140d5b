#pragma once
// Vudurir's shamans' village in the sample installation, loaded by the node
// loader: the bell node w4_z03_n020 with the ringing bell ("w4_ring_bell",
// a ring every 4 to 8 s), the bell that plays itself ("w4_z03_bell") and
// the shaman at the rope ("w4_z03_n020": two shaman textures longer than
// their last pull of the rope, two bells, the rope, the start frames of
// each ring); the guides' node w4_z03_n050 ("w4_z03_n050": the three guides
// and their cinematics, the blow effects, the cloth, the ball, the ways on,
// the dream sphere and incense as quad widgets, the podium as the
// panorama's night layer); the temple w4_z03_n100 ("w4_z03_temple", the
// water guide's, written -2) with its way in.
//
// Into each node's files, in load order:
//   video/vudurir_village.bik.alt  the timing of every video
//                                  (kSampleVillageFrames frames)
//   village_<video>.bin            the videos and the shaman's textures
//   village_<panel>.bin            the panels, each showing nothing
//   village_<widget>.bin           hotspots and effects (quad widgets)
//   village_<kf>.bin               the rings' start frames (s32)
//   ai/<key>/<key>.ai              each behaviour's member lines
// The lines name the variables the Vudurir tab writes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleBellNode = "w4_z03_n020";
inline constexpr std::string_view kSampleGuidesNode = "w4_z03_n050";
inline constexpr std::string_view kSampleTempleNode = "w4_z03_n100";
inline constexpr std::uint32_t kSampleVillageFrames = 800;
inline constexpr std::int32_t kSampleTempleGuide = -2;

std::vector<std::string_view> SampleVudurirVillageNodeNames();
// The object items AddSampleVudurirVillageNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVudurirVillageItems();
// Adds nothing to a node not listed.
void AddSampleVudurirVillageNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
