#pragma once
// Zazuvur's cliff nodes of the sample installation, made with the video,
// animation, effect and object writers and loaded by the node loader:
// - w1_z01_n270, the linking book stand: the linking book's panel and first
//   state, the full-screen fly-by's panel and state, and a link node
//   standing for the way to Vudurir. The sample's game state holds no visit
//   to the linking chamber, so the stand shows the book and keeps the fly-by
//   hidden.
// - w1_z01_n290, the elevator's cabin: two lever panels and rails, three
//   stop glows, a glow interpolator of animation packs, the exterior
//   lightset and its interpolator, four joyride panels with their key-frame
//   variables. The sample's elevator stands at the top, stop 0.
// - w1_z01_n140, the power station: its panels and videos, the frame
//   variables, the lightning lightset and the wheel's sound. The sample's
//   rows 3 and 4 are off, so both jets loop and the lightning stays dark.
//
// Into each node's files, in load order: the videos' timing
// (video/zazuvur_cliff.bik.alt), then the node's items as
// SampleZazuvurCliffItems lists them, then ai/<key>/<key>.ai.

#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleBookStandNode = "w1_z01_n270";
inline constexpr std::string_view kSampleCabinNode = "w1_z01_n290";
inline constexpr std::string_view kSamplePowerStationNode = "w1_z01_n140";
inline constexpr std::uint32_t kSampleCliffVideoFrames = 10;

// The object items AddSampleZazuvurCliff adds, in load order.
std::vector<std::string> SampleZazuvurCliffItems();
void AddSampleZazuvurCliff(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
