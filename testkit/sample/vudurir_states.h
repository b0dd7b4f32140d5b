#pragma once
// The Vudurir game-state variables as a saved game holds them: every variable
// the Vudurir tab and its "Test results" dialog show or write, with the
// game's type, for the sample installation's saved game and for the Vudurir
// tests.

#include <span>
#include <string_view>
#include <vector>

#include "testkit/savegame_writer.h"
#include "testkit/state_groups_writer.h"

namespace vt::testkit {

using VudurirVariable = StateVariable;

// Every Vudurir variable, grouped as the game groups them.
std::span<const VudurirVariable> VudurirVariables();

// Every Vudurir variable at 0 or false, but those named in `values` by
// "group.name" (bools as 0 or 1); names in `lacking` are left out.
using VudurirValues = StateValues;
std::vector<SaveGroup> VudurirStates(const VudurirValues& values, std::span<const std::string_view> lacking = {});

// A game well into the Vudurir age, at values that show on every part of the
// tab: every covered section but the Dreamworld visited, the handle feeding
// stream 3 only, the key gone, the bathysphere up and filled with the basin
// at its highest, a seen colour code, pieces spread over every category, a
// test done with the water guide.
std::vector<SaveGroup> VudurirSampleStates();

}  // namespace vt::testkit
