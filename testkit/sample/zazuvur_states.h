#pragma once
// The Zazuvur game state of the sample saved game: every variable the Zazuvur
// tab shows and edits, with the game's types, at the values of a game played
// for a while in Zazuvur.

#include <vector>

#include "testkit/savegame_writer.h"

namespace vt::testkit {

std::vector<SaveGroup> ZazuvurSampleStates();

}  // namespace vt::testkit
