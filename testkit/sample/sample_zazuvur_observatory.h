#pragma once
// The observatory of Zazuvur by night in the sample installation:
// w1_z02_n010 (the entrance: lever, two iris halves, the iris hotspot, the
// node's left sample hotspot: its right one is the scripted rail's grip),
// w1_z02_n030 (the slider and its saved position), w1_z02_n041 (the crystal
// viewer: six buttons, five doors with their crystals, the screen, slider
// and rheostat on their rails, the antenna's static panel and glitch
// lightset), w1_z02_n150 (the telescope view: five screen panels, the
// crystal button and its glow, the node's two sample hotspots at the sides,
// the lens's three geometries) and w1_z02_n160 (the chair, its four buttons
// and glow, the two movement loops). The chair's transition towards
// w1_z02_n170 names nothing: a transition behaviour has no class key of its
// own that a node's list could load.
//
// Each node is a SampleNodeContent of video file "zazuvur_observatory"
// (kSampleObservatoryVideoFrames frames) and item prefix "zazuvur_", with one
// behaviour (ai/<node>/<node>.ai): its panels show nothing and stand in rows
// of seven, its frame variables are u32, the slider's position is an f32
// variable and the glitch lightset follows its "<name>_source" interpolator.
// The state is the live game state's, as the Zazuvur tab names it: the
// antenna "antenna_puzzle.is_activated"; the crystals those of the group
// "crystal_viewer", which only savegames write.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleEntranceNode = "w1_z02_n010";
inline constexpr std::string_view kSampleSliderNode = "w1_z02_n030";
inline constexpr std::string_view kSampleCrystalViewerNode = "w1_z02_n041";
inline constexpr std::string_view kSampleObservatoryTelescopeNode = "w1_z02_n150";
inline constexpr std::string_view kSampleChairNode = "w1_z02_n160";
inline constexpr std::uint32_t kSampleObservatoryVideoFrames = 21;
inline constexpr float kSampleSliderPosition = 0.5f;
// The frame the slider's video shows at that position.
inline constexpr std::uint32_t kSampleSliderFrame = 11;
// The pressed-in crystal button's frame.
inline constexpr std::uint32_t kSampleCrystalButtonFrame = 6;
inline constexpr float kSampleObservatoryTelescopeMinPitch = -20;
inline constexpr float kSampleObservatoryTelescopeMaxPitch = 40;
inline constexpr float kSampleChairMinPitch = -25;
inline constexpr float kSampleChairMaxPitch = 35;
inline constexpr std::string_view kSampleChairUpDownSound = "SFX_Obs_Chair_UpDown";
inline constexpr std::string_view kSampleChairLeftRightSound = "SFX_Obs_Chair_LeftRight";

std::vector<std::string_view> SampleZazuvurObservatoryNodeNames();
// The object items AddSampleZazuvurObservatory adds to any of the nodes, in
// load order.
std::vector<std::string> SampleZazuvurObservatoryItems();
// The files of the node `nodeName` (one of SampleZazuvurObservatoryNodeNames).
void AddSampleZazuvurObservatory(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);
// The sounds the node's behaviour plays.
std::vector<std::string> SampleZazuvurObservatorySounds(std::string_view nodeName);

}  // namespace vt::testkit
