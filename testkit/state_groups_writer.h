#pragma once
// Save groups built from a list of game-state variables: the shape the state
// fixtures of the ages share (every variable at 0 or false unless given a
// value, some left out of the file), so each age only lists its variables.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/savegame_writer.h"

namespace vt::testkit {

// One game-state variable as a saved game holds it.
struct StateVariable {
    std::string_view group;
    std::string_view name;
    std::uint8_t typeCode;  // the file's type code: 1 u8, 2 u16, 3 u32, 4 s8, 5 s16, 6 s32, 7 f32, 9 bool
};

// Values by "group.name"; bools as 0 or 1.
using StateValues = std::map<std::string, double, std::less<>>;

// `x` as a value of the numeric or bool type code (converted as a C++ cast
// does, bools true when non-zero). Throws std::invalid_argument for a code
// without a numeric form (texts, vectors), which no fixture should ask for.
SaveValue SaveValueOfTypeCode(std::uint8_t typeCode, double x);

// The variables in groups of the list's order, each at its value in `values`
// or else 0 or false; names ("group.name") in `lacking` are left out.
std::vector<SaveGroup> StateGroups(std::span<const StateVariable> variables, const StateValues& values,
                                   std::span<const std::string_view> lacking = {});

}  // namespace vt::testkit
