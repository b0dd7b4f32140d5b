#pragma once
// Vudurir's behaviours in their nodes for behaviour tests. A case names
// every member its class reads; each object member names an object of the
// node built in code under the member's own name ("m_panel[1]" names
// "m_panel_1"; sounds are "shared.sound.<that name>"), and the members no
// step uses name one spare video. The game state holds the irrigation's
// fourteen variables under the names the Vudurir tab writes, at the sample
// game's values (carriage 4, block 0, handle 2, device 1 turned, streams 3,
// 5 and 6 running), and the age key's two flags.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/support/behaviour_case.h"

namespace vt {
class TVRail;
}  // namespace vt

namespace vt::gametest {
class BehaviourTestBed;
class RecordingSound;
}  // namespace vt::gametest

namespace vt::gametest::vudurir {

inline constexpr std::uint32_t kCaseVideoFrames = 30;
// The rails' points: a rail of a case has three, at 0, 0.5 and 1.
inline constexpr std::size_t kCaseRailPoints = 3;

// "global.state.irrigation_puzzle.<name>" of the devices (1 to 4, and 2's
// block) and the streams (1 to 9).
std::string DevicePath(int device);
std::string BlockPath();
// "global.state.bathysphere_puzzle.<name>".
std::string ShaftPath(std::string_view name);
std::string StreamPath(int stream);
// "global.state.mainage_general.<name>".
std::string GeneralPath(std::string_view name);
inline constexpr std::string_view kDreamFinishedPath = "global.state.dream_world_puzzle.isDreamworldPuzzleFinish";
inline constexpr std::string_view kTrapPath = "global.state.mainage_general.w4_z05_n040_n060_trappe_ouverte_variable";
inline constexpr std::string_view kStenopePath = "global.state.mainage_general.stenope_pos";
inline constexpr std::string_view kKeySuccessPath = "global.state.w4_z05_121.is_age_key_success";
inline constexpr std::string_view kKeyGonePath = "global.state.w4_z05_121.is_age_key_gone";
// Zone 06's variables the Vudurir tab does not write.
inline constexpr std::string_view kMemoriesSolvedPath = "global.state.memories_puzzle.is_puzzle_solved";
inline constexpr std::string_view kViduziDeadPath = "global.state.live_action_main_age.viduzi_dead";
inline constexpr std::string_view kFinalPuzzlePath = "global.state.final_puzzle.final_puzzle_state";
inline constexpr std::string_view kDreamStatePath = "global.state.dream_world_puzzle.dream_state";
inline constexpr std::string_view kLeverPulledPath = "global.state.live_action_main_age.w4_z06_n210_manette_pulled";

// The case of one class key.
BehaviourCase VudurirNodeCase(std::string_view key);
std::vector<std::string_view> VudurirNodeKeys();

// The case of each key binds its full manifest quietly.
void ExpectCasesBindQuietly(std::span<const std::string_view> keys);
// The case of each key through its robustness table: members naming objects
// of another class warn.
void RunCasesRobustness(std::span<const std::string_view> keys);

// Sets a device's, the block's or a stream's row.
void SetState(BehaviourCase& c, const std::string& path, std::int64_t value);

TVRail* RailNamed(BehaviourTestBed& bed, std::string_view member);
bool Playing(BehaviourTestBed& bed, std::string_view videoMember);
bool Looping(BehaviourTestBed& bed, std::string_view videoMember);
bool VisibleOn(BehaviourTestBed& bed, std::string_view drawableMember);
RecordingSound* SoundOf(BehaviourTestBed& bed, std::string_view member);
bool SoundPlaying(BehaviourTestBed& bed, std::string_view member);

}  // namespace vt::gametest::vudurir
