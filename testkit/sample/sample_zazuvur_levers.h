#pragma once
// Zazuvur's lever nodes of the sample installation: w1_z01_n020 (the
// observatory iris, with the three interface-bar widgets), w1_z02_n060 (the
// dome lever) and w1_z01_n200 (the bridge lever), each with the lever's
// panel, video and rail and the machine's panels, videos and key frame its
// behaviour's lines name, made with the shared node-content writer
// (SampleNodeContent, sample_node_content.h) and loaded by the node loader.
//
// Each node's content is of video file "zazuvur_lever"
// (kSampleLeverVideoFrames frames) and item prefix "zazuvur_", with one
// behaviour (ai/<node>/<node>.ai): its panels show nothing, its rail
// "lever_track" runs across the view (points at 0 and 1), its key frame is
// u32 and its widgets are objects whose records the writer writes.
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
