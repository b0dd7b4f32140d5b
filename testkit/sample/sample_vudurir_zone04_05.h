#pragma once
// Vudurir's zone 04 and zone 05 nodes of the sample installation:
// w4_z04_n020 (Revavo's and Zezuzu's full-screen scenes), w4_z04_n230 (the
// dream world's entrance: its mask and camera limits; the node beyond it,
// w4_z04_n250, holds nothing of its own), w4_z05_n060 (the
// lever, trap door, falls and vortex) and w4_z05_n140 (the pinhole camera
// "w4_z05_stenope"), each with the panels, videos and rails its lines name,
// loaded by the node loader.
//
// Into each node's files, in load order:
//   video/vudurir_zone.bik.alt  the timing of every video
//                               (kSampleVudurirZoneFrames frames)
//   zone_<video>.bin            the node's videos
//   zone_<panel>.bin            its panels, each showing the node's still
//   zone_<rail>.bin             the rails (three points at 0, 0.5 and 1)
//   ai/<key>/<key>.ai           each behaviour's member lines
// The lines take the flags from the Vudurir tab's variables; the pinhole's
// position is a savegame's only, which the sample's game state lacks, so it
// reads 0. The ways on are the node's two sample hotspots: the first stands
// for the way each node closes first (n020's [0], n060's to node 040), the
// second for the rest. The mask lowered and the filled head are the
// panorama's night layer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::uint32_t kSampleVudurirZoneFrames = 20;
inline constexpr std::string_view kSamplePinholeNode = "w4_z05_n140";
// The entrance's camera limits, degrees.
inline constexpr float kSampleEntrancePitch[2] = {-30.0f, 25.0f};
inline constexpr float kSampleEntranceYaw[2] = {300.0f, 60.0f};
// The pinhole's projection: pitch and the yaws at positions 0, 0.5 and 1.
inline constexpr float kSamplePinholePitch = -12.0f;
inline constexpr float kSamplePinholeYaws[3] = {10.0f, 50.0f, 70.0f};

std::vector<std::string_view> SampleVudurirZoneNodeNames();
// The object items AddSampleVudurirZoneNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVudurirZoneItems();
void AddSampleVudurirZoneNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
