#pragma once
// The behaviours of Zazuvur's zone 01 by day in their nodes, for behaviour
// tests. Each case names every member its class reads, written as the
// night cases are (night_case_writer.h: "m_panel[1]" names "m_panel_1"):
// geometries keep their visibility, the default cube is "layer_default",
// the birds' videos are animated textures of kBirdVideoFrames frames, and
// the flags are the variables the Zazuvur tab writes or the live state
// holds, under their game names, all false.

#include <string_view>
#include <vector>

#include "tests/game/ages/zazuvur/night_lever_case.h"
#include "tests/game/support/robustness.h"

namespace vt::gametest {

inline constexpr std::uint32_t kBirdVideoFrames = 3;
inline constexpr std::int32_t kIntroMs = 2500;
inline constexpr std::int32_t kBirdMinSeconds = 5;
inline constexpr std::int32_t kBirdMaxSeconds = 15;
inline constexpr float kGeckoChance = 0.5f;
inline constexpr float kBridgeDelta = 0.1f;
inline constexpr float kPitchLimits[2] = {-20, 30};
// The yaw's allowed range wraps past 360, so yaw 0 lies inside it.
inline constexpr float kYawLimits[2] = {300, 60};
inline constexpr std::string_view kDavurLeftPath = "global.state.live_action_zazuvur.Davur_AsLeaveLab";
inline constexpr std::string_view kDayDoorOpenPath = "global.state.zazuvur_general.z01_n040_door_open";
inline constexpr std::string_view kDayTimerPath = "global.state.zazuvur_general.z01_n040_timer_value";
inline constexpr std::string_view kFirstGreetingPath = "global.state.live_action_zazuvur.firstTime_w5_z01_n130";
inline constexpr std::string_view kLeverPulledPath = "global.state.power_puzzle.waterwheel_lever_down";

// The case of one class key of the zone.
BehaviourCase DayZoneCase(std::string_view key);
std::vector<std::string_view> DayZoneKeys();

}  // namespace vt::gametest
