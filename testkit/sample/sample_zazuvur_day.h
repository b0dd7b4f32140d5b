#pragma once
// Zazuvur by day in the sample installation: the sound-puzzle room
// w5_z02_n030 (Davur's four panels and six videos, four ways on as link
// nodes, the signal panels, the selector slider on its rail and a
// "sounddevice" the room switches off), the microscope and incubator beside
// the power puzzle in w5_z04_n110 (the microscope with its three key frames,
// the lever, Viduzi, the three ways to the lens sub-nodes, the incubator's
// three items as animated textures), the lamp w5_z04_n130 (lamp and button,
// the two lamp rails, Viduzi) and the intro panel of the node where a new
// game starts, w6_z01_n021. Made with the shared node-content writer
// (SampleNodeContent, sample_node_content.h) and loaded by the node loader.
//
// Each node's content is of video file "zazuvur_day" (kSampleDayVideoFrames
// frames) and item prefix "zazuvur_day_": its panels show nothing, its rails
// are drawn upwards (points at 0 and 1), its ways are link nodes and its key
// frames are s32 variables.
// The variables are the live game state's, as the Zazuvur tab names them:
// "sound_puzzle.davur_status", "is_solved" and "slider_position", the
// device's "sound_puzzle.sound_device_remove_power" and
// "sound_device_force_flatlines", "zazuvur_general.microscope_lens_state"
// and "butterflys_out", "power_puzzle.row6_on", "family_tree.lamp_position"
// and "lamp_is_on", and the "live_action_zazuvur" flags.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleSoundRoomNode = "w5_z02_n030";
inline constexpr std::string_view kSampleMicroscopeNode = "w5_z04_n110";
inline constexpr std::string_view kSampleLampNode = "w5_z04_n130";
inline constexpr std::string_view kSampleIntroNode = "w6_z01_n021";
inline constexpr std::uint32_t kSampleDayVideoFrames = 90;
// The microscope's key frame of lens i.
inline constexpr std::uint32_t kSampleLensFrames[3] = {10, 20, 30};

std::vector<std::string_view> SampleZazuvurDayNodeNames();
// The object items AddSampleZazuvurDay adds to any of the nodes, in load order.
std::vector<std::string> SampleZazuvurDayItems();
// The node's files; nothing for another node.
void AddSampleZazuvurDay(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
