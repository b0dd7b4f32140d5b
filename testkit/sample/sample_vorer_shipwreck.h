#pragma once
// The Vorer shipwreck's nodes of the sample installation, which follow the
// shipwreck puzzle's live variables as the Vorer tab names them (the sample
// game: the crate above, one ball in it, three in the basket, the elevator
// down):
//   w2_z01_n040  the cannonballs and the crate, with the crate's out key
//                frames, its two positions' link nodes and rails
//   w2_z01_n080  the ways of putting balls into the crate and taking one back
//   w2_z01_n100  the top of the elevator: lever, locks, crate, the full-screen
//                view, the machine's link nodes and the node cube's states
//   w2_z01_n170  the rigging's 26 panels, the ways to 160 and 171 (the
//                node's left and right hotspots) and the winch, and the
//                ship's rocking ("w2_z01_tangage") with its interpolator
//   w2_z01_n150  the scavenger, there on the first visit only (the tab's
//                "Karnak will come on the boat"), blocking the way to 160
// Made with the video, rail, animation and object writers and loaded by the
// node loader.
//
// Into each node's files, in load order:
//   video/vorer_shipwreck.bik.alt  the timing of every video
//                                  (kSampleShipwreckVideoFrames frames)
//   vorer_<video>.bin              the node's videos
//   vorer_<panel>.bin              its panels, each showing its first video
//   vorer_<rail>.bin, vorer_<link>.bin, vorer_<variable>.bin,
//   vorer_<interpolator>.bin       its rails, link nodes, key frames and
//                                  interpolator
//   ai/<key>/<key>.ai              each behaviour's member lines

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleCannonballNode = "w2_z01_n040";
inline constexpr std::string_view kSampleCrateLoadingNode = "w2_z01_n080";
inline constexpr std::string_view kSampleElevatorTopNode = "w2_z01_n100";
inline constexpr std::string_view kSampleRiggingNode = "w2_z01_n170";
inline constexpr std::string_view kSampleScavengerNode = "w2_z01_n150";
inline constexpr std::string_view kSampleRockingKey = "w2_z01_tangage";
inline constexpr std::uint32_t kSampleShipwreckVideoFrames = 60;
// The crate's out key frame per balls state.
inline constexpr std::uint32_t kSampleCrateOutKeyFrames[] = {12, 24, 36, 48, 59};

std::vector<std::string_view> SampleVorerShipwreckNodeNames();
// The object items AddSampleVorerShipwreckNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVorerShipwreckItems();
// The files of the node `nodeName` (one of SampleVorerShipwreckNodeNames) into its files.
void AddSampleVorerShipwreckNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
