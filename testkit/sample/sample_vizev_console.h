#pragma once
// The garden power console of the sample installation, in its node
// w3_z02_n070 (kSampleConsoleNode), made with the video, animation, mesh and
// object writers: what the console "w3_z02_n070" reads, loaded by the node
// loader and bound by the console's member lines.
//
// Into the node's files, in load order:
//   video/console_*.bik.alt   timing files: the rock ship (kSampleRockshipFrames
//                             frames), its meter (kSampleMeterFrames) and the
//                             small state videos (kSampleStateFrames)
//   console_<video>.bin       the videos: switch off and on, the cover open,
//                             the three lever states, the button pushed, the
//                             rock ship and the meter
//   console_<panel>.bin       the panels: switch, cover, lever, button, rock
//                             ship and meter, each showing its first video
//   console_kf_*.bin          the key-frame variables (s32): the rock ship's
//                             cycle and position at levels 1 to 9, the meter's
//                             17 frames
//   console_lever_rail.bin    the lever's rail of three points
//   geometry/console_*.bin    a quad per glow of the four rows (elmos, top,
//   console_<glow>.bin        bottom and connection lights, four each), and the
//                             hierarchy loader that draws it
//   ai/w3_z02_n070/console.ai the console's member lines
// The console's "rockship_puzzle" variables are the live game state's; its two
// glow sounds are short tones of the node's sound bank (SampleConsoleSounds).
//
// The key frames: the rock ship's cycle at level i starts at frame 10 i and
// its position is 10 i + 5; the meter's frame at index i is i + 1.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleConsoleNode = "w3_z02_n070";
inline constexpr std::string_view kSampleConsoleKey = "w3_z02_n070";
inline constexpr std::string_view kSampleConsoleName = "console";
inline constexpr std::uint32_t kSampleRockshipFrames = 100;
inline constexpr std::uint32_t kSampleMeterFrames = 20;
inline constexpr std::uint32_t kSampleStateFrames = 4;
inline constexpr std::size_t kSampleConsoleRowLength = 4;
inline constexpr std::size_t kSampleConsoleLeverStates = 3;
inline constexpr std::string_view kSampleConsoleRail = "lever_rail";
// The lever rail's points' parameters.
inline constexpr float kSampleConsoleRailTimes[kSampleConsoleLeverStates] = {0.0f, 0.5f, 1.0f};
// The rows' geometries: "<row>_<i>".
inline constexpr std::string_view kSampleConsoleRows[4] = {"elmo", "top", "bottom", "connection"};

// The sounds of the lights and of the connection lights, as the node's sound
// bank names them.
std::vector<std::string> SampleConsoleSounds();

// A key-frame variable's object record: an s32 state variable of the node.
std::vector<std::byte> SampleKeyFrameVariable(std::string_view name, std::uint32_t frame);

// A small quad of vertex colours facing the camera, at (x, 5, z), as the
// file "geometry/<prefix><name>.bin" of a scene node `name`.
M4BFile SampleGlowGeometry(std::string_view prefix, const std::string& name, float x, float z);

// The object record of a looping pack interpolator `name` whose animation a
// lasts a second through the values keys[a], evenly spread.
std::vector<std::byte> SamplePackReference(std::string_view name, const std::vector<std::vector<float>>& keys);

std::uint32_t SampleRockshipCycleFrame(int level);
std::uint32_t SampleRockshipPositionFrame(int level);
std::uint32_t SampleMeterFrame(std::size_t index);

// The object items AddSampleVizevConsole adds to the node's files, in load order.
std::vector<std::string> SampleVizevConsoleItems();
// The files, into the node's files; `nodeName` makes the dotted paths.
void AddSampleVizevConsole(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
