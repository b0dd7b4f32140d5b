#pragma once
// The forest's nodes for behaviour tests, as bridge_case.h describes the
// bridges: each case names every member its class reads, an object member
// the node's object of the member's own name ("m_hammerVideo[1][2]" names
// "m_hammerVideo_1_2"), a member no step uses a spare object of its class.
// The game state is the sample game's as the Vorer tab names it: sliders at
// 3, 1, 2, hammers in states 2 and 3 with their rails at 1 and 0, the first
// key entered, the gate unsolved; the omnis gone and the fruit on the ground
// at 20/70. Slider videos have kSliderFrames frames, every other video
// kForestFrames; every rail starts halfway.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/ages/vorer/bridge_case.h"

namespace vt::gametest::vorer {

inline constexpr std::string_view kSliderPathPrefix = "global.state.scavenger_part1.sliderPos";
inline constexpr std::string_view kHammerPathPrefix = "global.state.scavenger_part1.hammerPos";
inline constexpr std::string_view kPinPathPrefix = "global.state.scavenger_part1.hammerCPPos";
inline constexpr std::string_view kKeyPathPrefix = "global.state.scavenger_part1.hammerKeyEnter";
inline constexpr std::string_view kGateSolvedPath = "global.state.scavenger_part1.puzzleGateFinish";
inline constexpr std::string_view kGateFirstTimePath = "global.state.scavenger_part1.firstTimepuzzleGateFinish";
inline constexpr std::string_view kPredatorPath = "global.state.z12.isPredFirstTime";
inline constexpr std::string_view kOmnisLeftPath = "global.state.z12.isN200OmniLeave";
inline constexpr std::string_view kFruitTakenPath = "global.state.z12.isN200FruitOmni";
inline constexpr std::string_view kFruitOnGroundPath = "global.state.z12.isN200FuitOnGround";
inline constexpr std::string_view kFruitPlacePath = "global.state.z12.N200PosFruit";
inline constexpr std::uint32_t kSliderFrames = 74;
inline constexpr std::uint32_t kForestFrames = 60;
inline constexpr float kForestRailStart = 0.5f;

// "<prefix><n>", n counted from 1 as the game names them.
std::string Numbered1(std::string_view prefix, std::size_t index);

// The case of one class key, in its node (2/12/151, 2/12/150, 2/12/200,
// 2/12/210; "w2_z12_timer" in 2/12/200).
BehaviourCase ForestCase(std::string_view key);
std::vector<std::string_view> ForestKeys();

// The case loaded on a fresh bed, the f32 variable at `path` holding NaN as
// a saved game can (a cell's setters keep a NaN out).
std::unique_ptr<BehaviourTestBed> LoadedWithNaN(const BehaviourCase& c, std::string_view path);

std::string At(std::string_view member, std::size_t i);
std::string At(std::string_view member, std::size_t i, std::size_t j);

}  // namespace vt::gametest::vorer
