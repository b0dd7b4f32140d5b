#pragma once
// The Vorer's bridge nodes of the sample installation: w2_z04_n080, whose
// bridge follows a bool variable of its own node (down), and by the
// lakehouse w2_z06_n010 (the bone mechanism: five bones with their rails and
// videos, fourteen bread-box lids, the handle, the counterweight and its key
// frames) and w2_z06_n020 (the crossing to node 030, the node's right
// hotspot), which follow the totem puzzle's live variables as the Vorer tab
// names them (the bridge up, the bones at the sample game's places). Each
// node has its two enter-node blocks, whose lines show the bridge's panel up
// or down and switch the node's left hotspot, made with the video, rail and
// object writers, and loaded by the node loader.
//
// Into each node's files, in load order:
//   video/vorer_bridge.bik.alt  the timing of every video
//                               (kSampleVorerVideoFrames frames)
//   vorer_<video>.bin           the node's videos
//   vorer_<panel>.bin           its panels, each showing its first video
//   vorer_<rail>.bin            the bones' rails
//   vorer_<variable>.bin        its own variables (key frames, the bridge)
//   vorer_<block>.bin           the enter-node blocks
//   ai/<key>/<key>.ai           the behaviour's member lines

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleZone04BridgeNode = "w2_z04_n080";
inline constexpr std::string_view kSampleBoneNode = "w2_z06_n010";
inline constexpr std::string_view kSampleCrossingNode = "w2_z06_n020";
inline constexpr std::uint32_t kSampleVorerVideoFrames = 140;
// The counterweight's key frames; the third is where it swings from.
inline constexpr std::uint32_t kSampleCounterweightKeyFrames[] = {1, 70, 100};

// Each node's behaviour has its node's key and is loaded under it.
std::vector<std::string_view> SampleVorerBridgeNodeNames();
// The object items AddSampleVorerBridgeNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVorerBridgeItems();
// The files of the node `nodeName` (one of SampleVorerBridgeNodeNames) into its files.
void AddSampleVorerBridgeNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
