#pragma once
// The screen effects' script commands (the "Afx" procedures): each forwards
// to its effect. An object argument that is nil, or of another class, is nil:
// a geometry setter then clears its slot, the other commands do nothing.

#include <vector>

#include "core/script/command_table.h"

namespace vt {

class TVScreenEffects;

// The effects must outlive the script engine the rows are registered with.
std::vector<TVCommandRow> EffectCommandRows(TVScreenEffects& effects);

}  // namespace vt
