/*
 * Lists the Vudurir game-state variables with their types and turns them into saved-game groups.
 * VudurirStates hands the constant table, the wanted values and the names to leave out to
 * StateGroups, which makes the groups. VudurirSampleStates fills in one set of values, partly from
 * a written list and partly from a loop over the ten pieces of the two final puzzles, and sends it
 * down the same path. Table and values meet only through the text "group.name", so the spelling
 * has to agree on both sides.
 */
#include "testkit/sample/vudurir_states.h"

namespace vt::testkit {

namespace {

// Type codes for the third member of the table's rows, with the same numbers as in the Vizev table
// where both have the type. The unsigned type matters for the ball colors: the sample gives
// good_sol_ball_color_at_23 the value 200, which fits a u8 but not an s8, whose highest value is
// 127.
constexpr std::uint8_t kU8 = 1;
constexpr std::uint8_t kS8 = 4;
// Used only by the object and position rows of the two final puzzles.
constexpr std::uint8_t kS32 = 6;
constexpr std::uint8_t kBool = 9;

// Each row is group, name and type code, with the rows of one group together. No group or name
// holds a dot itself, so "group.name" always splits in one way. The final puzzles take 40 rows:
// two groups, ten icons in each, and an object and a position for each icon. Their numbers have
// two digits, icon01 to icon10, and the loop in VudurirSampleStates builds its keys to match; a
// change to these names has to be made there as well.
constexpr VudurirVariable kVariables[] = {
    {"irrigation_puzzle", "IrrigationDevice1State_var", kU8},
    {"irrigation_puzzle", "IrrigationDevice2State_var", kU8},
    {"irrigation_puzzle", "IrrigationDevice3State_var", kU8},
    {"irrigation_puzzle", "IrrigationDevice4State_var", kU8},
    {"irrigation_puzzle", "IrrigationDevice2BlockState_var", kU8},
    {"irrigation_puzzle", "m_Ruisseau1State_var", kBool},
    {"irrigation_puzzle", "m_Ruisseau2State_var", kBool},
    {"irrigation_puzzle", "m_Ruisseau3State_var", kBool},
    {"irrigation_puzzle", "m_Ruisseau4State_var", kBool},
    {"irrigation_puzzle", "m_Ruisseau5State_var", kBool},
    {"irrigation_puzzle", "m_Ruisseau6State_var", kBool},
    {"irrigation_puzzle", "m_Ruisseau7State_var", kBool},
    {"irrigation_puzzle", "m_Ruisseau8State_var", kBool},
    {"irrigation_puzzle", "m_Ruisseau9State_var", kBool},
    {"bathysphere_puzzle", "bathydoor", kBool},
    {"bathysphere_puzzle", "bathysphere", kBool},
    {"bathysphere_puzzle", "drain", kBool},
    {"bathysphere_puzzle", "irrigation", kBool},
    {"bathysphere_puzzle", "water_filled", kBool},
    {"bathysphere_puzzle", "water_level", kU8},
    {"w4_z05_121", "is_age_key_success", kBool},
    {"w4_z05_121", "is_age_key_gone", kBool},
    {"mainage_general", "is_shaman_n10", kBool},
    {"mainage_general", "is_shaman_n20", kBool},
    {"mainage_general", "is_shaman_n90", kBool},
    {"mainage_general", "is_shaman_first_time_n90", kBool},
    {"mainage_general", "is_bathisphere_broken", kBool},
    {"mainage_general", "is_shaman_z04_n020", kBool},
    {"mainage_general", "is_shaman_first_time_z04_n020", kBool},
    {"mainage_general", "is_shaman_z04_n090", kBool},
    {"mainage_general", "is_shaman_first_time_z04_n090", kBool},
    {"mainage_general", "is_dozivaz_n50", kBool},
    {"mainage_general", "w4_z05_n040_n060_trappe_ouverte_variable", kBool},
    {"mainage_general", "is_zizurodo_n130", kBool},
    {"mainage_general", "is_zizurodo_first_time_n130", kBool},
    {"mainage_general", "is_shaman_hotel_n50", kBool},
    {"mainage_general", "is_test_personality_begin_n50", kBool},
    {"mainage_general", "is_z04_door_open", kBool},
    {"mainage_general", "is_shaman_first_time_z04_n050", kBool},
    {"mainage_general", "is_shaman_first_time_z04_n200", kBool},
    {"mainage_general", "w4_z06_n140_bridgeUp", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z02_n010", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z06_n230", kBool},
    {"live_action_main_age", "number_visits_w4_z06_n200", kU8},
    {"live_action_main_age", "firstTimeInNode_w4_z06_n200", kBool},
    {"live_action_main_age", "w4_z06_n210_manette_pulled", kS8},
    {"live_action_main_age", "firstTimeInNode_w4_z06_n210", kBool},
    {"live_action_main_age", "cinematic_w4_z06_n161_has_played", kBool},
    {"3guides_puzzle", "3guidesPuzzle_won", kBool},
    {"dream_world_puzzle", "isLiveActionFinishStartDream", kBool},
    {"dream_world_puzzle", "isDreamworldPuzzleFirstTime", kBool},
    {"dream_world_puzzle", "isDreamworldPuzzleFinish", kBool},
    {"revavokey_puzzle", "is_revavo_key_visited", kBool},
    {"revavokey_puzzle", "is_puzzle_solved", kBool},
    {"revavokey_puzzle", "good_sol_ball_color_at_3", kU8},
    {"revavokey_puzzle", "good_sol_ball_color_at_7", kU8},
    {"revavokey_puzzle", "good_sol_ball_color_at_11", kU8},
    {"revavokey_puzzle", "good_sol_ball_color_at_15", kU8},
    {"revavokey_puzzle", "good_sol_ball_color_at_19", kU8},
    {"revavokey_puzzle", "good_sol_ball_color_at_23", kU8},
    {"final_puzzle_w4_z06_n310", "icon01_object", kS32},
    {"final_puzzle_w4_z06_n310", "icon01_position", kS32},
    {"final_puzzle_w4_z06_n310", "icon02_object", kS32},
    {"final_puzzle_w4_z06_n310", "icon02_position", kS32},
    {"final_puzzle_w4_z06_n310", "icon03_object", kS32},
    {"final_puzzle_w4_z06_n310", "icon03_position", kS32},
    {"final_puzzle_w4_z06_n310", "icon04_object", kS32},
    {"final_puzzle_w4_z06_n310", "icon04_position", kS32},
    {"final_puzzle_w4_z06_n310", "icon05_object", kS32},
    {"final_puzzle_w4_z06_n310", "icon05_position", kS32},
    {"final_puzzle_w4_z06_n310", "icon06_object", kS32},
    {"final_puzzle_w4_z06_n310", "icon06_position", kS32},
    {"final_puzzle_w4_z06_n310", "icon07_object", kS32},
    {"final_puzzle_w4_z06_n310", "icon07_position", kS32},
    {"final_puzzle_w4_z06_n310", "icon08_object", kS32},
    {"final_puzzle_w4_z06_n310", "icon08_position", kS32},
    {"final_puzzle_w4_z06_n310", "icon09_object", kS32},
    {"final_puzzle_w4_z06_n310", "icon09_position", kS32},
    {"final_puzzle_w4_z06_n310", "icon10_object", kS32},
    {"final_puzzle_w4_z06_n310", "icon10_position", kS32},
    {"final_puzzle_w4_z06_n320", "icon01_object", kS32},
    {"final_puzzle_w4_z06_n320", "icon01_position", kS32},
    {"final_puzzle_w4_z06_n320", "icon02_object", kS32},
    {"final_puzzle_w4_z06_n320", "icon02_position", kS32},
    {"final_puzzle_w4_z06_n320", "icon03_object", kS32},
    {"final_puzzle_w4_z06_n320", "icon03_position", kS32},
    {"final_puzzle_w4_z06_n320", "icon04_object", kS32},
    {"final_puzzle_w4_z06_n320", "icon04_position", kS32},
    {"final_puzzle_w4_z06_n320", "icon05_object", kS32},
    {"final_puzzle_w4_z06_n320", "icon05_position", kS32},
    {"final_puzzle_w4_z06_n320", "icon06_object", kS32},
    {"final_puzzle_w4_z06_n320", "icon06_position", kS32},
    {"final_puzzle_w4_z06_n320", "icon07_object", kS32},
    {"final_puzzle_w4_z06_n320", "icon07_position", kS32},
    {"final_puzzle_w4_z06_n320", "icon08_object", kS32},
    {"final_puzzle_w4_z06_n320", "icon08_position", kS32},
    {"final_puzzle_w4_z06_n320", "icon09_object", kS32},
    {"final_puzzle_w4_z06_n320", "icon09_position", kS32},
    {"final_puzzle_w4_z06_n320", "icon10_object", kS32},
    {"final_puzzle_w4_z06_n320", "icon10_position", kS32},
    {"vudurir_puzzle_visited", "m_irrigation3_visited", kBool},
    {"vudurir_puzzle_visited", "m_irrigation2_visited", kBool},
    {"vudurir_puzzle_visited", "m_irrigation1_visited", kBool},
    {"vudurir_puzzle_visited", "m_dozivaz_key_visited", kBool},
    {"vudurir_puzzle_visited", "m_dreamworld_visited", kBool},
    {"vudurir_puzzle_visited", "m_batysphere_visited", kBool},
    {"vudurir_puzzle_visited", "m_final1_game_visited", kBool},
    {"personality_test", "player_personality_var", kS8},
    {"personality_test", "player_personality_testDone", kBool},
    {"personality_test", "player_personality_HeadLine", kU8},
    {"personality_test", "player_personality_FateLine", kU8},
    {"personality_test", "player_personality_LifeLine", kU8},
    {"personality_test", "player_personality_OffspringLine", kU8},
    {"personality_test", "player_personality_HeartLine", kU8},
    {"personality_test", "player_personality_HealthLine", kU8},
    {"sound", "personality_done", kBool},
};

}  // namespace

// The span looks straight into the constant table, which lives as long as the program, so it stays
// valid and costs no copy.
std::span<const VudurirVariable> VudurirVariables()
{
    return kVariables;
}

// Works as VizevStates does, over this file's table: the whole table goes in, and `values` and
// `lacking` are passed on unchanged. Giving a variable another type or adding one is therefore a
// change to the table alone, with nothing to adapt here.
std::vector<SaveGroup> VudurirStates(const VudurirValues& values, std::span<const std::string_view> lacking)
{
    return StateGroups(kVariables, values, lacking);
}

// A sample game with most sections visited. m_dreamworld_visited is the one visited flag not
// named, although isDreamworldPuzzleFirstTime is set, so the two should not be taken to move
// together.
std::vector<SaveGroup> VudurirSampleStates()
{
    // Held in a named variable, not passed on at once as in VizevSampleStates, because the loop
    // below still adds the icon values. Entries of 0, such as IrrigationDevice4State_var and
    // w4_z06_n210_manette_pulled, equal the default and are written out because 0 is a real
    // position there. The drain and the bathysphere's door are closed by not being named at all.
    VudurirValues values{
        {"vudurir_puzzle_visited.m_irrigation3_visited", 1},
        {"vudurir_puzzle_visited.m_irrigation2_visited", 1},
        {"vudurir_puzzle_visited.m_irrigation1_visited", 1},
        {"vudurir_puzzle_visited.m_dozivaz_key_visited", 1},
        {"vudurir_puzzle_visited.m_batysphere_visited", 1},
        {"vudurir_puzzle_visited.m_final1_game_visited", 1},
        // The wheel turned, the carriage at row 1 column 1, the handle at 2
        // feeding stream 3, whose block sends the water to stream 6 only.
        {"irrigation_puzzle.IrrigationDevice1State_var", 1},
        {"irrigation_puzzle.IrrigationDevice2State_var", 4},
        {"irrigation_puzzle.IrrigationDevice2BlockState_var", 0},
        {"irrigation_puzzle.IrrigationDevice3State_var", 2},
        {"irrigation_puzzle.IrrigationDevice4State_var", 0},
        {"irrigation_puzzle.m_Ruisseau3State_var", 1},
        {"irrigation_puzzle.m_Ruisseau5State_var", 1},
        {"irrigation_puzzle.m_Ruisseau6State_var", 1},
        {"w4_z05_121.is_age_key_success", 1},
        {"w4_z05_121.is_age_key_gone", 1},
        // Up, filled, door closed, drain closed: the basin may reach 5.
        {"bathysphere_puzzle.bathysphere", 1},
        {"bathysphere_puzzle.water_filled", 1},
        {"bathysphere_puzzle.water_level", 5},
        {"mainage_general.is_shaman_n10", 1},
        {"mainage_general.is_shaman_n90", 1},
        {"mainage_general.is_shaman_n20", 1},
        {"mainage_general.is_bathisphere_broken", 1},
        {"mainage_general.is_shaman_z04_n020", 1},
        {"mainage_general.is_shaman_first_time_z04_n020", 1},
        {"mainage_general.is_dozivaz_n50", 1},
        {"mainage_general.is_zizurodo_n130", 1},
        {"mainage_general.is_shaman_hotel_n50", 1},
        {"mainage_general.is_test_personality_begin_n50", 1},
        {"mainage_general.is_z04_door_open", 1},
        {"mainage_general.is_shaman_first_time_z04_n200", 1},
        {"mainage_general.w4_z06_n140_bridgeUp", 1},
        {"live_action_main_age.firstTimeInNode_w4_z06_n230", 1},
        {"live_action_main_age.number_visits_w4_z06_n200", 3},
        {"live_action_main_age.firstTimeInNode_w4_z06_n200", 1},
        {"live_action_main_age.w4_z06_n210_manette_pulled", 0},  // amber
        {"live_action_main_age.firstTimeInNode_w4_z06_n210", 1},
        {"3guides_puzzle.3guidesPuzzle_won", 1},
        {"dream_world_puzzle.isDreamworldPuzzleFirstTime", 1},
        // Three balls of each group.
        {"revavokey_puzzle.is_revavo_key_visited", 1},
        {"revavokey_puzzle.good_sol_ball_color_at_3", 1},
        {"revavokey_puzzle.good_sol_ball_color_at_7", 20},
        {"revavokey_puzzle.good_sol_ball_color_at_11", 100},
        {"revavokey_puzzle.good_sol_ball_color_at_15", 2},
        {"revavokey_puzzle.good_sol_ball_color_at_19", 10},
        {"revavokey_puzzle.good_sol_ball_color_at_23", 200},
        // The water guide, every line drawn.
        {"personality_test.player_personality_var", 1},
        {"personality_test.player_personality_testDone", 1},
        {"sound.personality_done", 1},
        {"personality_test.player_personality_HeadLine", 3},
        {"personality_test.player_personality_FateLine", 4},
        {"personality_test.player_personality_LifeLine", 5},
        {"personality_test.player_personality_OffspringLine", 2},
        {"personality_test.player_personality_HeartLine", 1},
        {"personality_test.player_personality_HealthLine", 3},
    };
    // The pieces round the categories in turn.
    for (int piece = 1; piece <= 10; ++piece) {
        // Pieces 1 to 9 get a leading zero, so 7 gives icon07 and 10 gives icon10, as the table
        // spells them. The brackets round the choice are needed: + binds tighter than ?:, so
        // without them pieces 1 to 9 would all be named icon0 and overwrite each other's values.
        const std::string icon = (piece < 10 ? "icon0" : "icon") + std::to_string(piece);
        // Five objects in turn: pieces 1 to 5 get 0 to 4, and pieces 6 to 10 get 0 to 4 again. The
        // keys are not in the list above, so the assignment adds them.
        values["final_puzzle_w4_z06_n310." + icon + "_object"] = (piece - 1) % 5;
        // Whole-number division gives the round the piece falls in: 0 for pieces 1 to 5, 1 for 6
        // to 10. Piece 7 has object 6 % 5 = 1 and position 6 / 5 = 1. Remainder and quotient use
        // the same 5, which is why no two pieces share both object and position; change one
        // without the other and some would collide or leave gaps.
        values["final_puzzle_w4_z06_n310." + icon + "_position"] = (piece - 1) / 5;
        // The second puzzle goes round four objects, so the same piece lands elsewhere than in the
        // first: piece 7 has object 6 % 4 = 2 here.
        values["final_puzzle_w4_z06_n320." + icon + "_object"] = (piece - 1) % 4;
        // Ten pieces over four objects don't come out even. Positions run from 0 to 2, with only
        // pieces 9 and 10 at 2, so objects 0 and 1 hold three pieces and objects 2 and 3 hold two.
        values["final_puzzle_w4_z06_n320." + icon + "_position"] = (piece - 1) / 4;
    }
    // Nothing is named as lacking, so the result has the whole table, including variables given no
    // value above. This has to come after the loop, or the icons would all stay at 0.
    return VudurirStates(values);
}

}  // namespace vt::testkit
