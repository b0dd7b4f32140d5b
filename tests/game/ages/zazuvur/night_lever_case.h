#pragma once
// The lever and bridge-lever nodes of Zazuvur by night in their nodes, for
// behaviour tests. A case names every member its class reads; each object
// member names an object of the node built in code under the member's own
// name ("m_elevator_panel[1]" names "m_elevator_panel_1", as in the Vizev's
// cases, whose lookups these share): panels, videos of kLeverVideoFrames
// frames, a rail with points at 0, 0.5 and 1 standing at its last one,
// hotspots, quad widgets, an interpolator; key frames are u32 variables of
// the game state (the first kKeyFrameBase, then one more each); the members
// no step uses name one spare video. The flags are the variables the
// Zazuvur tab writes, under their game names, all false.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/ages/vizev/vizev_node_case.h"

namespace vt::gametest {

inline constexpr std::uint32_t kLeverVideoFrames = 30;
inline constexpr std::uint32_t kKeyFrameBase = 7;
inline constexpr float kLeverSensitivity = 0.25f;
inline constexpr std::string_view kIrisOpenPath = "global.state.zazuvur_general.z01_n020_iris_open";
inline constexpr std::string_view kElevatorAtTopPath = "global.state.zazuvur_general.z01_n040_elevator";
inline constexpr std::string_view kDoorOpenedPath = "global.state.zazuvur_general.z01_n040_door_opened";
inline constexpr std::string_view kTimerPath = "global.state.zazuvur_general.z01_n040_timer_value";
inline constexpr std::string_view kDomeOpenPath = "global.state.zazuvur_general.dome_door_open";
inline constexpr std::string_view kBridgeAtRightPath = "global.state.zazuvur_general.bridge_at200";
inline constexpr std::string_view kBeenToLinkingChamberPath = "global.state.zazuvur_general.beento_w1_z06_n010";
inline constexpr std::string_view kKeyFramePrefix = "global.state.zazuvur_keys.";
inline constexpr std::string_view kElevatorAtFootPath = "global.state.zazuvur_general.z01_n190_elevator";
inline constexpr std::string_view kValve1OpenPath = "global.state.power_puzzle.clap1_open";
inline constexpr std::string_view kValve2OpenPath = "global.state.power_puzzle.clap2_open";
// Row r (1..6) powered.
std::string RowOnPath(int row);
// The cabin's ride: the arrival sound after kArriveMs, a shake of
// kShakeSeconds.
inline constexpr std::uint32_t kArriveMs = 1500;
inline constexpr float kShakeSeconds = 2.0f;

// The case of one class key.
BehaviourCase NightLeverCase(std::string_view key);
std::vector<std::string_view> LeverPanelKeys();
std::vector<std::string_view> BridgeLeverKeys();

}  // namespace vt::gametest
