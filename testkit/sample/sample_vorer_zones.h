#pragma once
// Vorer's zone 02 and 03 nodes of the sample installation, which follow the
// live variables as the Vorer tab names them (the sample game: the wall
// broken, the mailbox closed, the crab gone, the rock pushed, the warning not
// sent, the wheels at notches 12, 20 and 7):
//   w2_z02_n010  the fog horn and its rail, the linking book on its podium,
//                the mailbox with its rail and closed frame, the ways to
//                n011 and n012 (the node's left and right hotspots), the
//                wall that can be broken and the electric hum
//   w2_z02_n070  the rock (its way on, the left hotspot) and the crab
//   w2_z03_n070  the three omni panels with their 17 clips, running, the
//                three wheels and the plan, the way to n100 (the right
//                hotspot)
// Made with the video, rail and object writers and loaded by the node loader.
//
// Into each node's files, in load order:
//   video/vorer_zones.bik.alt  the timing of every video
//                              (kSampleVorerZoneVideoFrames frames)
//   vorer_zone_<video>.bin     the node's videos
//   vorer_zone_<rail>.bin, vorer_zone_<link>.bin
//                              its rails and link nodes
//   vorer_zone_<panel>.bin     its panels, each showing its first video
//   vorer_zone_<variable>.bin  its key frames
//   ai/<key>/<key>.ai          each behaviour's member lines

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleFogHornNode = "w2_z02_n010";
inline constexpr std::string_view kSampleRockNode = "w2_z02_n070";
inline constexpr std::string_view kSampleOmniNode = "w2_z03_n070";
inline constexpr std::string_view kSampleElectricHum = "vorer_electric_hum";
inline constexpr std::uint32_t kSampleVorerZoneVideoFrames = 30;
inline constexpr std::uint32_t kSampleMailboxClosedFrame = 24;
inline constexpr std::uint32_t kSampleWallBrokenFrame = 18;
inline constexpr std::uint32_t kSamplePlanUnrolledFrame = 27;

std::vector<std::string_view> SampleVorerZoneNodeNames();
// The object items AddSampleVorerZoneNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVorerZoneItems();
// The files of the node `nodeName` (one of SampleVorerZoneNodeNames) into its files.
void AddSampleVorerZoneNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);
// The sound effects the node's behaviours play (the hum of w2_z02_n010).
std::vector<std::string> SampleVorerZoneSounds(std::string_view nodeName);

}  // namespace vt::testkit
