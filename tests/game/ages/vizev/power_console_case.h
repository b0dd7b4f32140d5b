#pragma once
// The three Vizev power consoles in their nodes for behaviour tests: every
// member the consoles read named in a manifest, the panels, videos, the
// lever's rail and the gauge geometries built in code, and the console's
// "rockship_puzzle" variables with the rock ship's key frames in the game
// state. The key frames are the same for every test: the rock ship's cycle at
// level i starts at frame 10 i and its position is 10 i + 5; the meter's frame
// for index i is i + 2.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/ages/vizev/power_consoles.h"
#include "tests/game/support/robustness.h"

namespace vt::gametest {

struct ConsoleSpec {
    std::string_view key;
    TVNodeLocation node;
    // Of its variables: "rockship_puzzle.<prefix>power" and the others.
    std::string_view prefix;
    TPowerConsoleShape shape;
    bool rockship = false;
};

inline constexpr ConsoleSpec kGardenConsole{w3_z02_n070::kKey, {3, 2, 70}, "n070_", w3_z02_n070::kShape, true};
inline constexpr ConsoleSpec kDockingConsole{w3_z02_n230::kKey, {3, 2, 230}, "n230_", w3_z02_n230::kShape, true};
inline constexpr ConsoleSpec kIslandConsole{w3_z04_n130::kKey, {3, 4, 130}, "z04n130_", w3_z04_n130::kShape, false};

// What the game state says of a console.
struct ConsoleState {
    std::int64_t power = 2;
    std::int64_t instantPower = 1;
    bool on = true;
    std::int64_t shiftCounter = 2;
    std::int64_t leverState = 1;
    std::int64_t rockshipLevel = 9;
};

inline constexpr std::uint32_t kRockshipFrames = 120;
inline constexpr std::uint32_t kMeterFrames = 20;
inline constexpr std::int32_t kFadeSpeed = 250;

inline std::uint32_t CycleKeyFrame(std::size_t level) { return static_cast<std::uint32_t>(10 * level); }
inline std::uint32_t PositionKeyFrame(std::size_t level) { return static_cast<std::uint32_t>(10 * level + 5); }
inline std::uint32_t MeterKeyFrame(std::size_t index) { return static_cast<std::uint32_t>(index + 2); }

// The game state's path of a console variable ("power", "lever_state"...).
std::string ConsoleVariable(const ConsoleSpec& console, std::string_view name);
inline constexpr std::string_view kRockshipLevelPath = "global.state.rockship_puzzle.rockship_level";

// The names of a row's geometries: "elmo_<i>", "top_<i>", "bottom_<i>",
// "connection_<i>".
std::string GeometryName(std::string_view row, std::size_t index);

BehaviourCase ConsoleCase(const ConsoleSpec& console, const ConsoleState& state = {});

}  // namespace vt::gametest
