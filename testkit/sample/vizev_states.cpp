/*
 * Lists the Vizev game-state variables with their types and turns them into saved-game groups. One
 * constant table is the source for both the list handed to callers and the groups: VizevStates
 * passes it to StateGroups together with the wanted values and the names to leave out.
 * VizevSampleStates is one fixed set of values sent down that same path, so a variable has to be
 * in the table before a value for it can take effect.
 */
#include "testkit/sample/vizev_states.h"

namespace vt::testkit {

namespace {

// Type codes for the third member of the table's rows. They have gaps (1, 3, 4, 7, 9), so they
// can't be counted up from one another, and the Vudurir table uses the same numbers for the types
// it shares.
constexpr std::uint8_t kU8 = 1;
constexpr std::uint8_t kU32 = 3;
constexpr std::uint8_t kS8 = 4;
// Used by w3_z03_boulon_position alone, the one variable here whose sample value, 0.5, is not a
// whole number.
constexpr std::uint8_t kF32 = 7;
constexpr std::uint8_t kBool = 9;

// Each row is group, name and type code. Values are named by the first two joined with a dot, so
// the row sound, revavo_done is reached as "sound.revavo_done"; renaming a row means renaming its
// key in VizevSampleStates and in other callers' values. Rows of one group stand together, and a
// new row belongs with its group.
constexpr VizevVariable kVariables[] = {
    {"revavo_general", "elevator_state", kU8},
    {"revavo_general", "elevatorblockedUp", kBool},
    {"revavo_general", "mailbox_open_in_270", kBool},
    {"revavo_general", "prisondoor_opened", kBool},
    {"revavo_general", "w3_z03_boulon_position", kF32},
    {"revavo_general", "z02_n060_traplock", kBool},
    {"revavo_general", "z04_n110_blockingrock_up", kBool},
    {"revavo_general", "z04_n170_blockingrock_free", kBool},
    {"w3_tutorial_device", "n104_lever_pos", kS8},
    {"sound", "rockship_firsttime", kBool},
    {"sound", "revavo_done", kBool},
    {"vizev_puzzle_visited", "m_rockship_visited", kBool},
    {"vizev_puzzle_visited", "m_splinter_cell_visited", kBool},
    {"tuning_puzzle", "roulette1State", kU8},
    {"tuning_puzzle", "roulette2State", kU8},
    {"tuning_puzzle", "roulette3State", kU8},
    {"rockship_puzzle", "n070_console_is_on", kBool},
    {"rockship_puzzle", "n070_shift_counter", kU8},
    {"rockship_puzzle", "n070_instant_power", kS8},
    {"rockship_puzzle", "n070_power", kS8},
    {"rockship_puzzle", "n070_lever_state", kU8},
    {"rockship_puzzle", "n230_console_is_on", kBool},
    {"rockship_puzzle", "n230_shift_counter", kU8},
    {"rockship_puzzle", "n230_instant_power", kS8},
    {"rockship_puzzle", "n230_power", kS8},
    {"rockship_puzzle", "n230_lever_state", kU8},
    {"rockship_puzzle", "z04n130_console_is_on", kBool},
    {"rockship_puzzle", "z04n130_shift_counter", kU8},
    {"rockship_puzzle", "z04n130_instant_power", kS8},
    {"rockship_puzzle", "z04n130_power", kS8},
    {"rockship_puzzle", "z04n130_lever_state", kU8},
    {"rockship_puzzle", "rockship_level", kS8},
    {"splinter_cell_puzzle", "bac_statuette_position", kBool},
    {"splinter_cell_puzzle", "breaker_ok", kBool},
    {"splinter_cell_puzzle", "control_panel_position", kBool},
    {"splinter_cell_puzzle", "current_frame_quartz", kU32},
    {"splinter_cell_puzzle", "current_frame_ruby", kU32},
    {"splinter_cell_puzzle", "current_frame_roc", kU32},
    {"splinter_cell_puzzle", "current_frame_nara", kU32},
    {"splinter_cell_puzzle", "lock_quartz_state", kU8},
    {"splinter_cell_puzzle", "lock_ruby_state", kU8},
    {"splinter_cell_puzzle", "lock_roc_state", kU8},
    {"splinter_cell_puzzle", "lock_nara_state", kU8},
    {"splinter_cell_puzzle", "elevator_w3_z06_n070_position", kBool},
    {"splinter_cell_puzzle", "nara_state", kBool},
    {"splinter_cell_puzzle", "puzzleOver", kBool},
    {"splinter_cell_puzzle", "selecteur_position", kBool},
    {"splinter_cell_puzzle", "statue_in_nara_container", kBool},
    {"splinter_cell_puzzle", "statue_in_roc_container", kBool},
};

}  // namespace

// The span looks straight into the constant table, which lives as long as the program, so callers
// may keep it.
std::span<const VizevVariable> VizevVariables()
{
    return kVariables;
}

// Always starts from the whole table, so `values` need name only what differs from 0 or false, and
// a variable goes missing only through `lacking`.
std::vector<SaveGroup> VizevStates(const VizevValues& values, std::span<const std::string_view> lacking)
{
    return StateGroups(kVariables, values, lacking);
}

// Leaves out `lacking`, so the whole table is in the result. What is not named here stays at 0 or
// false, such as puzzleOver, statue_in_nara_container and z04n130_console_is_on. The locks for
// quartz, ruby, roc and nara get 2, 0, 4 and 1; the ruby 0 equals the default and is written out
// so that the four can be read side by side.
std::vector<SaveGroup> VizevSampleStates()
{
    return VizevStates({
        {"revavo_general.mailbox_open_in_270", 1},
        {"revavo_general.elevator_state", 1},  // level 2
        {"revavo_general.w3_z03_boulon_position", 0.5},
        {"revavo_general.z04_n170_blockingrock_free", 1},
        {"revavo_general.z04_n110_blockingrock_up", 1},
        {"revavo_general.prisondoor_opened", 1},
        {"revavo_general.elevatorblockedUp", 1},
        {"w3_tutorial_device.n104_lever_pos", 1},  // right
        {"sound.rockship_firsttime", 1},
        {"sound.revavo_done", 1},
        {"vizev_puzzle_visited.m_rockship_visited", 1},
        {"vizev_puzzle_visited.m_splinter_cell_visited", 1},
        // The Garden console's power set at 2, the Docking station's at its
        // second shift showing 2; the Nearest island's off.
        {"rockship_puzzle.n070_console_is_on", 1},
        {"rockship_puzzle.n070_power", 2},
        {"rockship_puzzle.n070_lever_state", 1},
        {"rockship_puzzle.n230_console_is_on", 1},
        {"rockship_puzzle.n230_shift_counter", 2},
        {"rockship_puzzle.n230_instant_power", 2},
        {"rockship_puzzle.n230_lever_state", 1},
        {"rockship_puzzle.z04n130_lever_state", 1},
        {"rockship_puzzle.rockship_level", 9},
        // Tuned: right, middle and left at 6, 2 and 3.
        {"tuning_puzzle.roulette1State", 6},
        {"tuning_puzzle.roulette2State", 2},
        {"tuning_puzzle.roulette3State", 3},
        {"splinter_cell_puzzle.breaker_ok", 1},
        {"splinter_cell_puzzle.current_frame_quartz", 45},
        {"splinter_cell_puzzle.lock_quartz_state", 2},
        {"splinter_cell_puzzle.current_frame_ruby", 1},
        {"splinter_cell_puzzle.lock_ruby_state", 0},
        {"splinter_cell_puzzle.current_frame_roc", 100},
        {"splinter_cell_puzzle.lock_roc_state", 4},
        {"splinter_cell_puzzle.current_frame_nara", 10},
        {"splinter_cell_puzzle.lock_nara_state", 1},
        {"splinter_cell_puzzle.statue_in_roc_container", 1},
        {"splinter_cell_puzzle.bac_statuette_position", 1},
        {"splinter_cell_puzzle.selecteur_position", 1},
        {"splinter_cell_puzzle.nara_state", 1},
    });
}

}  // namespace vt::testkit
