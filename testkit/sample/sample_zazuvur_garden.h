#pragma once
// Zazuvur's garden by night in the sample installation, beside the power
// puzzle: the microscope in w1_z04_n110 ("w1_z04_n110a": its picture with
// three key frames, the lever, the close-ups 112 and 113 on the node's two
// hotspots, 114 naming nothing), the door towards the lamp w1_z04_n120 (two
// leaves, its way on the first hotspot), the door of w1_z04_n122 with its
// fireflies (the door, its rail and link node, two instanced clip groups of
// kSampleFireflyCount copies, the carriers' model holding "firefly_box01",
// the flight and glow clips, and an "aibugglows" whose group follows them),
// the projector lamp w1_z04_n130 (lamp and switch, two rails, the second
// rail's link node, the cone's link node and a node drawable of two texture
// stages, the light's sound) and w1_z04_n131. Made with the shared
// node-content writer (SampleNodeContent, sample_node_content.h) and the
// mesh and effect writers, and loaded by the node loader.
//
// Each node's content is of video file "zazuvur_garden"
// (kSampleGardenVideoFrames frames) and item prefix "zazuvur_garden_": its
// panels show nothing and stand in one row, its rails are drawn upwards, its
// key frames are u32, the cone is a hierarchy loader after its geometry, and
// the models' geometry files (geometry/zazuvur_<name>.bin) come before the
// models and clip groups.
// The variables are the live game state's, as the Zazuvur tab names them:
// "zazuvur_general.microscope_lens_state", "z04_n120_door_open" and
// "butterflys_out", "family_tree.lamp_is_on", "lamp_position",
// "lamp_pitch" and "lamp_yaw".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleGardenDoorNode = "w1_z04_n120";
inline constexpr std::string_view kSampleFirefliesNode = "w1_z04_n122";
inline constexpr std::string_view kSampleProjectorLampNode = "w1_z04_n130";
inline constexpr std::string_view kSampleBesideLampNode = "w1_z04_n131";
// Past frame 60 the lamp's second rail gives way to its hotspot.
inline constexpr std::uint32_t kSampleGardenVideoFrames = 121;
// The microscope's key frame of lens i.
inline constexpr std::uint32_t kSampleNightLensFrames[3] = {12, 24, 36};
inline constexpr std::uint32_t kSampleGardenDoorOpenFrame = 40;
inline constexpr std::uint32_t kSampleFireflyCount = 3;
inline constexpr std::string_view kSampleFireflyCarriers = "firefly_carriers";
inline constexpr std::string_view kSampleFireflyGlows = "firefly_glows";
inline constexpr std::string_view kSampleFireflyGlowAi = "firefly_glow_ai";
inline constexpr std::string_view kSampleLampCone = "lamp_cone";
inline constexpr std::string_view kSampleLampLightSound = "lamp_light";

std::vector<std::string_view> SampleZazuvurGardenNodeNames();
// The object items AddSampleZazuvurGarden adds to any of the nodes, in load order.
std::vector<std::string> SampleZazuvurGardenItems();
// The node's files; nothing for another node.
void AddSampleZazuvurGarden(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);
// The sounds of the node's sound bank: the lamp's light.
std::vector<std::string> SampleZazuvurGardenSounds(std::string_view nodeName);

}  // namespace vt::testkit
