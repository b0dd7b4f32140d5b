#pragma once
// Davur's bedroom of Zazuvur in the sample installation: w1_z09_n030 (the
// key board: 48 key panels with a video each from a writer loop, the solved
// pattern, the pressed-key frame variable, the descent panel, the control
// window with its two videos, the fireplace button, the necklace with its
// glint's fader, the two lamps as two link nodes each with a fader each and
// the two laser command blocks), w1_z09_n060 (the cabinet: main panel,
// button, doors with the open doors' frame variable, the lever's two rails
// with their grab nodes, the desk lamp as two panels with its fader, and
// the two plants with their looping interpolators), w1_z06_n050 below the
// board and the cabinet's sub-nodes w1_z09_n061 .. n063, which are bare.
//
// Each node is a SampleNodeContent of video file "zazuvur_bedroom"
// (kSampleBedroomVideoFrames frames) and item prefix "zazuvur_": its panels
// show nothing and stand in rows of eight, its rails are drawn upwards, its
// frame variables are u32, its plants' interpolators loop, and the halo and
// glint faders (ai/aigeometryfader/<f>.ai) come before the behaviour naming
// them.
// The variables are the live game state's, as the Zazuvur tab names them
// (all in "zazuvur_general"): the lamps "z09_n040_lamp_open" and
// "z09_n060_lamp_open", the necklace "necklace_on_ground", the big door
// "z09_n060_door_open" and the doors "z09_n060_drawer_open". The board's
// hotspot to w1_z09_n020 and the cabinet's sub-node hotspots name nothing
// here: the sample has no hotspot hierarchy for them. Each laser block
// appends " <block name>" to the script global "bedroom_lasers".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleKeyBoardNode = "w1_z09_n030";
inline constexpr std::string_view kSampleCabinetNode = "w1_z09_n060";
inline constexpr std::string_view kSampleBelowBoardNode = "w1_z06_n050";
inline constexpr std::uint32_t kSampleBedroomVideoFrames = 12;
// The frame a pressed key of the solved board shows, and the open doors'.
inline constexpr std::uint32_t kSampleKeyPressedFrame = 7;
inline constexpr std::uint32_t kSampleDoorsOpenFrame = 9;
// The plants' speed at interpolator value 0, and what full value adds.
inline constexpr std::uint32_t kSamplePlantMinFps = 8;
inline constexpr std::uint32_t kSamplePlantMaxFps = 16;
// The faders' range as loaded.
inline constexpr float kSampleHaloAlphaMin = 0.2f;
inline constexpr float kSampleHaloAlphaMax = 0.8f;

// A key of the solved board is pressed on the board's two diagonals.
bool SampleKeyBoardSolved(std::size_t row, std::size_t column);

std::vector<std::string_view> SampleZazuvurBedroomNodeNames();
// The object items AddSampleZazuvurBedroom adds to any of the nodes, in load order.
std::vector<std::string> SampleZazuvurBedroomItems();
// The files of the node `nodeName` (one of SampleZazuvurBedroomNodeNames,
// the two nodes with content).
void AddSampleZazuvurBedroom(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

}  // namespace vt::testkit
