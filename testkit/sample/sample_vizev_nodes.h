#pragma once
// The Vizev's elevator, chest and prison-door nodes of the sample
// installation: w3_z01_n190 (the upper call button), w3_z01_n080 (the upper
// shaft), w3_z02_n020 (the middle call button), w3_z03_n053 (the opened
// chest with its bolt) and w3_z05_n030 (the prison door), each with the
// panels, videos and key-frame variables its behaviour's lines name, written
// as a sample node content (sample_node_content.h) and loaded by the node
// loader.
//
// Into each node's files, in load order:
//   video/vizev_state.bik.alt   the timing of every state video
//                               (kSampleVizevStateFrames frames)
//   vizev_<video>.bin           the node's state videos
//   vizev_<panel>.bin           its panels, each showing its first video
//   vizev_<kf>.bin              its key-frame variables (s32)
//   ai/<key>/<key>.ai           the behaviour's member lines
// The ways into the cab and out of the shaft are the node's sample hotspots
// (sample_meshes.h): "hotspot_right", and for the shaft's way to n250
// "hotspot_left". The variables are the live game state's, as the Vizev tab
// names them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleUpperCallNode = "w3_z01_n190";
inline constexpr std::string_view kSampleShaftNode = "w3_z01_n080";
inline constexpr std::string_view kSampleMiddleCallNode = "w3_z02_n020";
inline constexpr std::string_view kSampleChestNode = "w3_z03_n053";
inline constexpr std::string_view kSamplePrisonDoorNode = "w3_z05_n030";
inline constexpr std::uint32_t kSampleVizevStateFrames = 20;

// Each node's behaviour has its node's key and is loaded under it.
std::vector<std::string_view> SampleVizevNodeNames();
// The key frame of the table entry `index` a node's lines name: 2 index + 3.
std::uint32_t SampleVizevKeyFrame(std::size_t index);

// The object items AddSampleVizevNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVizevNodeItems();
// The files of the node `nodeName` (one of SampleVizevNodeNames) into its files.
void AddSampleVizevNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
