#pragma once
// Zazuvur's signal machine in the sample installation: the tuning node
// w5_z02_n031 with its device. The tuning behaviour names four sliders (a
// panel, a video and a rail each; rail k "signal_rail_<k>" with points at 0
// and 1), two signals' front and back panels with their state videos, the
// button with its state, the three ranges and the four targets; the device
// names its two variables and the timing of its trace. Both are made with
// the shared node-content writer (SampleNodeContent, sample_node_content.h)
// of video file "zazuvur_signal" (kSampleSignalVideoFrames frames) and item
// prefix "zazuvur_", and loaded by the node loader; the panels show nothing.
// The variables are the live game state's: the selector
// "sound_puzzle.slider_position" (1.0 in the sample's saved game), the
// puzzle "sound_puzzle.is_enable" and "sound_puzzle.puzzle_status", the
// device "sound_puzzle.sound_device_remove_power" and
// "sound_puzzle.sound_device_force_flatlines".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleSignalNode = "w5_z02_n031";
inline constexpr std::uint32_t kSampleSignalVideoFrames = 12;
inline constexpr float kSampleSelectorPosition = 1.0f;

// The object items AddSampleZazuvurSignal adds to the node, in load order.
std::vector<std::string> SampleZazuvurSignalItems();
// The node's files; nothing for another node.
void AddSampleZazuvurSignal(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
