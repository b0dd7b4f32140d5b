#pragma once
// Vudurir's irrigation nodes of the sample installation: w4_z01_n070
// (device 3's cart, gears and flows, with the water wheel's sounds
// "w4_z01_irri3snd") and w4_z02_n200 (device 2's jacks, trap doors and the
// water of streams 4 and 6, with the three big flowers
// "w4_z02_big_flowers"), each with the panels, videos, rails, animated
// textures, particle systems, key-frame variables and sounds its lines name,
// loaded by the node loader.
//
// Into each node's files, in load order:
//   video/vudurir_state.bik.alt  the timing of every video
//                                (kSampleVudurirStateFrames frames)
//   vudurir_<video>.bin          the node's videos and the flowers'
//                                animated textures
//   vudurir_<panel>.bin          its panels, each showing its first video
//   vudurir_<rail>.bin           the rails (three points at 0, 0.5 and 1)
//   vudurir_<kf>.bin             the flowers' charged frames (s32)
//   vudurir_<system>.bin         the flowers' particle systems
//   ai/<key>/<key>.ai            each behaviour's member lines
// The lines take the irrigation's variables from the Vudurir tab's slots;
// the wheel state of the water wheel's sounds is the handle's. The
// panorama's day layer stands for the streams' layer states but
// "r1on_r2on_r3off", which the night layer stands for. The sounds are the
// node's sample effects (SampleVudurirSounds).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleCartNode = "w4_z01_n070";
inline constexpr std::string_view kSampleJacksNode = "w4_z02_n200";
inline constexpr std::uint32_t kSampleVudurirStateFrames = 20;
// The flowers charge to this frame of their animated textures.
inline constexpr std::uint32_t kSampleFlowerChargedFrame = 12;

std::vector<std::string_view> SampleVudurirNodeNames();
// The object items AddSampleVudurirNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVudurirNodeItems();
// The files of the node `nodeName` (one of SampleVudurirNodeNames) into its files.
void AddSampleVudurirNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);
// The effects the node's lines name as "shared.sound.<name>".
std::vector<std::string> SampleVudurirSounds(std::string_view nodeName);

}  // namespace vt::testkit
