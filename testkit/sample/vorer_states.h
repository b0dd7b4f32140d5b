#pragma once
// The Vorer game state of the sample saved game: every variable the Vorer tab
// shows and edits, with the game's types, at values that show something on
// the tab (some sections visited, some not; the gate one step from open, the
// nests in an order of their own, the camoudile with a mangree).

#include <vector>

#include "testkit/savegame_writer.h"

namespace vt::testkit {

std::vector<SaveGroup> VorerSampleStates();

}  // namespace vt::testkit
