#pragma once
// The south forest's nodes (zone 5) for behaviour tests, as bridge_case.h
// describes the bridges: each case names every member its class reads, an
// object member the node's object of the member's own name, a member no
// step uses a spare object of its class. The game state is the sample
// game's as the Vorer tab names it: the predator arrived and introduced,
// nests 0 to 4 holding A, D, C, <empty>, B and the predator at 1, the hunt
// not over; not back from a close-up, the omni last seen at nest 4, the
// predator last at 1; the key creatures' key frames at 6 and 8, the first
// time in node 090, the age key neither won nor gone, the final joyride not
// made (but for w2_z05_n150, whose omnis show only with both). Every video
// has kSouthForestFrames frames.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/ages/vorer/bridge_case.h"

namespace vt::gametest::vorer {

inline constexpr std::string_view kArrivedPath = "global.state.comm2_puzzle.isPredArriveN40";
inline constexpr std::string_view kIntroPlayedPath = "global.state.comm2_puzzle.isPredIntroPlayed";
inline constexpr std::string_view kHuntOverPath = "global.state.comm2_puzzle.isComm2PuzzleFinish";
inline constexpr std::string_view kPredatorNestPath = "global.state.comm2_puzzle.posPred";
inline constexpr std::string_view kEmptyNestPath = "global.state.comm2_puzzle.posNoOmni";
inline constexpr std::string_view kBackPath = "global.state.comm2_puzzle.isBackSubNode";
inline constexpr std::string_view kLastSeenPath = "global.state.comm2_puzzle.lastPosOmniShow";
inline constexpr std::string_view kFallFramePath = "global.state.comm2_puzzle.fallFrame";
inline constexpr std::string_view kFirstTime090Path = "global.state.dozivaz_general.firstTime_w2_z05_n090";
inline constexpr std::string_view kJoyrideDonePath = "global.state.dozivaz_general.final_joyride_done";
inline constexpr std::string_view kKeyWonPath = "global.state.w2_z05_171.is_age_key_success";
inline constexpr std::string_view kKeyGonePath = "global.state.w2_z05_171.is_age_key_gone";
inline constexpr std::uint32_t kSouthForestFrames = 10;
inline constexpr std::uint32_t kFallFrame = 7;
inline constexpr std::uint32_t kCreatureKeyFrames[] = {6, 8};
// The sample game's nests of omnis A to D.
inline constexpr std::uint32_t kSampleOmniNests[] = {0, 4, 2, 1};

// "global.state.comm2_puzzle.posOmni<A..D>".
std::string OmniNestPath(std::size_t omni);
std::string KeyFramePathOf(std::size_t creature);

// The case of one class key, in its node (2/5/40 for "w2_z05_n040", 2/5/81
// for "w2_z05_n08x").
BehaviourCase SouthForestCase(std::string_view key);
std::vector<std::string_view> SouthForestKeys();

// The case with every video of `members` (the member names) frameless.
void MakeFrameless(BehaviourCase& c, std::initializer_list<std::string_view> members);

}  // namespace vt::gametest::vorer
