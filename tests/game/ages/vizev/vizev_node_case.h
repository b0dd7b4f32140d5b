#pragma once
// The Vizev's node behaviours (elevator, zone 01 to 03, prison door, the
// conductor glows, the tutorial device, the circuit book, the rock ship and
// the tutorial lever) in their
// nodes for behaviour tests. A case names every member its class reads; each
// object member names an object of the node built in code under the member's
// own name ("m_panel[1]" names "m_panel_1"), key frames are s32 variables of
// the game state, and the members no step uses name one spare video. The game
// state is the variables the Vizev tab writes, under their game names.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/support/behaviour_case.h"
#include "tests/game/support/recording_drawables.h"

namespace vt::gametest {

class BehaviourTestBed;

inline constexpr std::uint32_t kNodeVideoFrames = 30;
inline constexpr std::string_view kElevatorPath = "global.state.revavo_general.elevator_state";
inline constexpr std::string_view kBlockedUpPath = "global.state.revavo_general.elevatorblockedUp";
inline constexpr std::string_view kTensionPath = "global.state.revavo_general.tension";
inline constexpr std::string_view kGardenLeverPath = "global.state.w3_tutorial_device.n104_lever_pos";
inline constexpr std::string_view kRockshipLevelState = "global.state.rockship_puzzle.rockship_level";
inline constexpr std::string_view kRockshipZonePath = "global.state.rockship_puzzle.rockship_zone";
inline constexpr std::string_view kBoltPath = "global.state.revavo_general.w3_z03_boulon_position";
inline constexpr std::string_view kPrisonDoorPath = "global.state.revavo_general.prisondoor_opened";
inline constexpr std::string_view kTrapLockPath = "global.state.revavo_general.z02_n060_traplock";
inline constexpr std::string_view kGardenPowerPath = "global.state.rockship_puzzle.n070_power";
inline constexpr std::string_view kDockingPowerPath = "global.state.rockship_puzzle.n230_power";
inline constexpr std::string_view kNearestPowerPath = "global.state.rockship_puzzle.z04n130_power";
inline constexpr std::string_view kGardenOnPath = "global.state.rockship_puzzle.n070_console_is_on";
inline constexpr std::string_view kDockingOnPath = "global.state.rockship_puzzle.n230_console_is_on";
inline constexpr std::string_view kNearestOnPath = "global.state.rockship_puzzle.z04n130_console_is_on";
inline constexpr std::string_view kBreakerPath = "global.state.splinter_cell_puzzle.breaker_ok";
inline constexpr std::string_view kSelectorPath = "global.state.splinter_cell_puzzle.selecteur_position";
inline constexpr std::string_view kStoneChargedPath = "global.state.tutorial_device_synch.n052_pierre_charged";
inline constexpr std::string_view kStatuetteChargedPath = "global.state.tutorial_device_synch.n052_statuette_charged";
// The circuit book's own sub-node, as its case's lines name it.
inline constexpr TVNodeLocation kBookSubNode{3, 2, 151};
// The conductor node's start delay and fade speeds, in milliseconds.
inline constexpr int kGlowStartDelay = 1000;
inline constexpr int kConductorSpeed = 500;
inline constexpr int kConsumerSpeed = 750;
inline constexpr int kDeviceFadeSpeed = 400;

// Key frame i of a case's tables: 3 i + 2, within the videos.
std::int32_t KeyFrameAt(std::size_t i);

// The case of one class key, in the state of the sample game (elevator at
// the middle level, blocked at the top, bolt half-way, door open, tension 4,
// lever 1, rock ship at level 2 in zone 2; the garden console on at 2, the
// docking console on at 0, the nearest off, the breaker ok, the selector 1;
// the stone and the statuette charged).
BehaviourCase VizevNodeCase(std::string_view key);
// Every key the cases cover.
std::vector<std::string_view> VizevNodeKeys();

// The current frame of the video named after `videoMember`.
std::uint32_t FrameOf(BehaviourTestBed& bed, std::string_view videoMember);
// The glow named after `member`; fails the test when there is none.
RecordingGlow& GlowOf(BehaviourTestBed& bed, std::string_view member);

}  // namespace vt::gametest
