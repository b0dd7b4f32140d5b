#pragma once
// Zazuvur's lever nodes of the sample installation: w1_z01_n020 (the
// observatory iris, with the three interface-bar widgets), w1_z02_n060 (the
// dome lever) and w1_z01_n200 (the bridge lever), each with the lever's
// panel, video and rail and the machine's panels, videos and key frame its
// behaviour's lines name, made with the video, widget, rail and object
// writers, and loaded by the node loader.
//
// Into each node's files, in load order:
//   video/zazuvur_lever.bik.alt   the timing of every video
//                                 (kSampleLeverVideoFrames frames)
//   zazuvur_<video>.bin           the node's videos
//   zazuvur_<panel>.bin           its panels, each showing nothing
//   zazuvur_<object>.bin          its rail ("lever_track", points at 0 and
//                                 1), key frame (u32) and widgets
//   ai/<key>/<key>.ai             the behaviour's member lines
// The crossings are the node's sample hotspots (sample_meshes.h): the way
// into the observatory and the bridge's crossing to the right
// "hotspot_right", the crossing to the left "hotspot_left". The flags are
// the live game state's, as the Zazuvur tab names them; the iris's is
// "zazuvur_general.z01_n020_door_open".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleIrisNode = "w1_z01_n020";
inline constexpr std::string_view kSampleDomeNode = "w1_z02_n060";
inline constexpr std::string_view kSampleBridgeNode = "w1_z01_n200";
inline constexpr std::uint32_t kSampleLeverVideoFrames = 20;
inline constexpr std::uint32_t kSampleIrisOpenFrame = 12;
inline constexpr float kSampleBridgeLeverDelta = 0.1f;
// What a registry of the engine core's classes alone loads of the iris's
// node beyond the sample's own objects: its key frame.
inline constexpr std::size_t kSampleIrisNodeCoreObjects = 1;

std::vector<std::string_view> SampleZazuvurLeverNodeNames();
// The object items AddSampleZazuvurLevers adds to any of the nodes, in load order.
std::vector<std::string> SampleZazuvurLeverItems();
// The files of the node `nodeName` (one of SampleZazuvurLeverNodeNames).
void AddSampleZazuvurLevers(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
