#pragma once
// The Vizev's zone 04 and zone 06 nodes of the sample installation, written
// as sample node contents (sample_node_content.h), the lightnings' quads with
// the mesh and effect writers, and loaded by the node loader:
//   w3_z04_n170   the winches ("w3_z04_n170"): the three winches' turning
//                 videos, winch 1's blocked one, the handle
//   w3_z04_n200   the telescope ("w3_z04_n200"): eight background and three
//                 zoom panels, the tension gauge over nine key frames, the
//                 tension (the node's own u8, kSampleTelescopeTension)
//   w3_z06_n080   the roulettes ("w3_z06_n080"): per roulette a lever, two
//                 parts, one or two strings and a rail of 17 points
//   w3_z06_n091   the ball panels ("w3_z06_n091"), six balls
//   w3_z04_n010   the sky ("w3_lightning"): two lightnings, each a quad
//                 rippled by an "airipple", whose two-stage effect scrolls a
//                 ramp texture, and one lightset
// Into each node's files, in load order, SampleVizevZoneFourSixItems(). Key
// frames are the nodes' own s32 variables: entry s of any table gives
// SampleVizevZoneKeyFrame(s). The rocks, roulettes and balls are the live
// game state's, as the Vizev and Vudurir tabs name them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleWinchesNode = "w3_z04_n170";
inline constexpr std::string_view kSampleTelescopeNode = "w3_z04_n200";
inline constexpr std::string_view kSampleRoulettesNode = "w3_z06_n080";
inline constexpr std::string_view kSampleBallsNode = "w3_z06_n091";
inline constexpr std::string_view kSampleLightningNode = "w3_z04_n010";
inline constexpr std::uint32_t kSampleZoneStateFrames = 60;
inline constexpr std::uint8_t kSampleTelescopeTension = 4;
inline constexpr std::size_t kSampleRoulettePoints = 17;
// The sky's lightnings, their quads and their lightset.
inline constexpr std::size_t kSampleLightnings = 2;
inline constexpr std::string_view kSampleLightningLightset = "lightning_light";

std::vector<std::string_view> SampleVizevZoneFourSixNodeNames();
// The frame of table entry s: 3 s + 2.
std::uint32_t SampleVizevZoneKeyFrame(std::size_t s);
// The time of rail point p of a roulette: p / 16.
float SampleRoulettePointTime(std::size_t p);
// The quad of lightning k, which its ripple ripples.
std::string SampleLightningQuad(std::size_t k);

// The object items AddSampleVizevZoneFourSix adds to any of the nodes, in
// load order.
std::vector<std::string> SampleVizevZoneFourSixItems();
// The files of the node `nodeName` (one of SampleVizevZoneFourSixNodeNames).
void AddSampleVizevZoneFourSix(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
