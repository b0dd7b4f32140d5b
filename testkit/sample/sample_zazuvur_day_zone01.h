#pragma once
// Zazuvur's zone 01 by day in the sample installation, made with the video,
// animation and object writers and loaded by the node loader:
// - w5_z01_n010, the opening: three geometries (link nodes) hidden with the
//   node's cube and its ambient sound paused until kSampleDayIntroMs after
//   the first frame, with the camera's limits.
// - w5_z01_n040, the cliff-top call: the lever's panel, video and rail, the
//   two elevator panels with their four videos, the hotspot towards the
//   cabin (the node's right hotspot) and the garden power glow. The
//   sample's door is closed and row 5 without power, so the hotspot is off,
//   the lever blocked and the glow dark.
// - w5_z01_n140, the garden: twelve bird panels, each with an animated
//   texture of one video, and the garden lever with its four glows. The
//   sample's claps are shut, so the birds arrive, and the lever is up.
// - w5_z01_n290, the day cabin: the night cabin's members with the day's
//   shorter arrays. The sample's elevator stands at the garden top, stop 0,
//   whose joyride row shows.
//
// Into each node's files, in load order: the videos' timing
// (video/zazuvur_day.bik.alt), then the node's items as
// SampleZazuvurDayZone01Items lists them, then ai/<key>/<key>.ai for each
// behaviour of the node.

#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleDayOpeningNode = "w5_z01_n010";
inline constexpr std::string_view kSampleDayCliffTopNode = "w5_z01_n040";
inline constexpr std::string_view kSampleDayGardenNode = "w5_z01_n140";
inline constexpr std::string_view kSampleDayCabinNode = "w5_z01_n290";
inline constexpr std::int32_t kSampleDayIntroMs = 1500;
inline constexpr std::uint32_t kSampleDayZone01VideoFrames = 10;

std::vector<std::string_view> SampleZazuvurDayZone01NodeNames();
// The object items AddSampleZazuvurDayZone01 adds, in load order.
std::vector<std::string> SampleZazuvurDayZone01Items();
void AddSampleZazuvurDayZone01(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
