#pragma once
// Zazuvur's lamp desk and garden power puzzle in the sample installation:
// w1_z03_n090 (the desk: the lamp's rail, flame, handle, linking book and
// fly-by panels and videos, the lamp's panel and its two lightsets, each
// driven by its own looping interpolator, and the flame's and book's key
// frames), w1_z04_n110 (the puzzle by night: twelve button panels, six
// gauges, six lights, enter, reset and door with their videos, the frame
// variables and the incubator sound) and w5_z04_n110 (the same puzzle by
// day), made with the shared node-content writer (SampleNodeContent,
// sample_node_content.h) and loaded by the node loader.
//
// Each node's content is of video file "zazuvur_puzzle"
// (kSampleStudyVideoFrames frames) and item prefix "zazuvur_", with one
// behaviour, the two puzzle nodes' under the night node's key: its panels
// show nothing, the desk's rail "desk_rail" runs across the view (points at
// 0 and 1) and its frame variables are u32.
// The variables are the live game state's, as the Zazuvur tab names them:
// the lamp "zazuvur_general.davur_desk_lamp_position", the book
// "zazuvur_general.z01_n090_book_open", the levels
// "power_puzzle.row1_powerlevel" .. "row6_powerlevel", the wheel
// "power_puzzle.waterwheel_button_on". The desk's book hotspot and its way
// on to Vudurir name nothing here: the sample has no link nodes for them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleDeskNode = "w1_z03_n090";
inline constexpr std::string_view kSampleNightPuzzleNode = "w1_z04_n110";
inline constexpr std::string_view kSampleDayPuzzleNode = "w5_z04_n110";
inline constexpr std::uint32_t kSampleStudyVideoFrames = 24;
// The flame's full frame: the desk's flame shows trunc(this x position).
inline constexpr std::uint32_t kSampleFlameFullFrame = 16;
// Gauge frame of level l: l + 1; light i's frames: below 5, above 6, at its
// target 7.
inline constexpr std::uint32_t kSampleLightBelowFrame = 5;
inline constexpr std::uint32_t kSampleLightAboveFrame = 6;
inline constexpr std::uint32_t kSampleLightAtTargetFrame = 7;
inline constexpr std::uint32_t kSampleButtonRestFrame = 2;
inline constexpr std::string_view kSampleIncubatorSound = "incubator";

std::vector<std::string_view> SampleZazuvurStudyGardenNodeNames();
// The object items AddSampleZazuvurStudyGarden adds to any of the nodes, in load order.
std::vector<std::string> SampleZazuvurStudyGardenItems();
// The files of the node `nodeName` (one of SampleZazuvurStudyGardenNodeNames).
void AddSampleZazuvurStudyGarden(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);
// The sounds of the node's sound bank: the puzzle's incubator.
std::vector<std::string> SampleZazuvurStudyGardenSounds(std::string_view nodeName);

}  // namespace vt::testkit
