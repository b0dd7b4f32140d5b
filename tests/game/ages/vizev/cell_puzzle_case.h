#pragma once
// The splinter cell puzzle's behaviours in their nodes for behaviour tests:
// each class alone with its full manifest (a case of the robustness table),
// and the cell node with the whole family and the splinter cell lights, as
// the game lays it out. Every object member names an object of the node
// under the member's own name ("m_lock_panel[1]" names "m_lock_panel_1");
// key frames are s32 variables of the game state; sounds are the bed's
// recording sounds "note_<set>_<selector>_<note index>". The puzzle's state
// is the variables the Vizev tab writes, under their game names; the notes,
// the tuning and the selector on the statue are variables of the test's own.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/node_case_writer.h"
#include "tests/game/support/node_load.h"
#include "tests/game/support/robustness.h"

namespace vt::gametest {

class BehaviourTestBed;

inline constexpr TVNodeLocation kCellNode{3, 5, 90};
inline constexpr TVNodeLocation kRocSubNode{3, 5, 92};
inline constexpr std::uint32_t kSelectorFrames = 60;
inline constexpr std::uint32_t kLockFrames = 120;
inline constexpr std::string_view kPuzzleOverPath = "global.state.splinter_cell_puzzle.puzzleOver";
inline constexpr std::string_view kFlapPath = "global.state.splinter_cell_puzzle.control_panel_position";
inline constexpr std::string_view kCellLightsName = "cell_lights";

// Selector key frame k: 2 + 3 k; lock key frame j of lock i: 10 + 20 j + i.
std::int32_t SelectorKeyFrame(std::size_t k);
std::int32_t LockKeyFrame(std::size_t lock, std::size_t j);
std::string LockStatePath(std::size_t lock);
std::string LockFramePath(std::size_t lock);
std::string NotePath(std::size_t selector);

struct CellState {
    std::array<std::int64_t, 3> notes{1, 2, 0};
    bool tuned = false;
    bool onStatue = false;
    bool flap = true;
    bool over = false;
    // The garden, docking and nearest consoles.
    std::array<std::int64_t, 3> powers{2, 0, 0};
    std::array<std::int64_t, 4> lockStates{2, 0, 4, 1};
    std::array<std::int64_t, 4> lockFrames{45, 1, 100, 10};
    bool bacAtNara = true;
    bool statueInRoc = true;
    bool statueInNara = false;
    bool naraBroken = false;
};

std::vector<StateRow> CellStateRows(const CellState& state);

// One class alone in the cell node (the sub-nodes' in the roc sub-node, for
// material `material`); siblings the manager names are missing.
BehaviourCase CellCase(std::string_view key, const CellState& state = {}, std::uint8_t material = 2);
// The cell node with the manager, the instrument, the utilities, the locks,
// the figurines and the lights (with a pack reference: 0 dark, 2 lit).
NodeRecipe CellNodeRecipe();
// The sounds the instrument's lines name, added to the bed.
void AddNoteSounds(BehaviourTestBed& bed);
std::string NoteSound(std::size_t set, std::size_t selector, std::size_t noteIndex);

// A fresh bed with the state, the sounds and the cell node loaded.
std::unique_ptr<BehaviourTestBed> LoadedCell(const CellState& state);

}  // namespace vt::gametest
