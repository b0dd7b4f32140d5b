#pragma once
// The Vizev game-state variables as a saved game holds them: every variable
// the Vizev tab shows or writes, with the game's type, for the sample
// installation's saved game and for the Vizev tests.

#include <span>
#include <string_view>
#include <vector>

#include "testkit/savegame_writer.h"
#include "testkit/state_groups_writer.h"

namespace vt::testkit {

using VizevVariable = StateVariable;

// Every Vizev variable, grouped as the game groups them.
std::span<const VizevVariable> VizevVariables();

// Every Vizev variable at 0 or false, but those named in `values` by
// "group.name" (bools as 0 or 1); names in `lacking` are left out.
using VizevValues = StateValues;
std::vector<SaveGroup> VizevStates(const VizevValues& values, std::span<const std::string_view> lacking = {});

// A game well into the Vizev age, at values that show on every part of the
// tab: a visited rockship with two consoles on, a solved tuning puzzle, the
// four locks at four different statuses, Nara gone.
std::vector<SaveGroup> VizevSampleStates();

}  // namespace vt::testkit
