/*
 * Builds the sample's live game-state file: a root folder with one subfolder per variable group
 * and one typed variable record per slot of the included list. Types come first, collected by
 * SavedTypeCodes from the saved games, the start template and the kUntyped table.
 * SampleLiveStateGroups then joins them to the slots and sorts the slots into groups, and
 * SampleLiveStateFile turns the groups into nested records. A variable without a type, or a table
 * row for one already typed, raises std::logic_error, so the slot list and the type sources have
 * to be changed together.
 */
#include "testkit/sample/live_states.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/object/value.h"
#include "testkit/effect_record_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/savegame_writer.h"

namespace vt::testkit {

namespace {

// The rows of the included list are the initialisers of this aggregate, so its two fields and
// their order have to fit them. The list carries no types, which is why each slot has to be looked
// up in the map of type codes later.
struct StateSlotName {
    std::string_view group;
    std::string_view name;
};

// The editor's list of the game-state variables it addresses.
constexpr StateSlotName kStateSlots[] = {
#include "app/model/savegame/state_slots.inc"
};

// These numbers share one map with the type codes read from saved games and end up in
// ValueKindOfTypeCode, so they have to stay equal to the codes used there. They follow neither
// width nor declaration order: the unsigned integer is 3 and the signed one 6. The byte code
// serves a single row of the table, rockship_zone.
constexpr std::uint8_t kU8 = 1;
// Two rows use the signed code, final_puzzle_state and bridge_state of shipwreck_puzzle. Other
// states in the table, such as elevator_state, are unsigned, so the word "state" in a name does
// not settle the type.
constexpr std::uint8_t kS32 = 6;
// Also used for time limits and thresholds, for example subtitle_time_before_fadeout and the
// critical rates, besides angles such as lamp_yaw.
constexpr std::uint8_t kF32 = 7;
// Covers colours and shapes stored as numbers as well, for example current_door0_color, while
// current_door0_open beside it is a bool.
constexpr std::uint8_t kU32 = 3;
constexpr std::uint8_t kBool = 9;
// Used by the two text rows of the group "game", sequenceFamilly and sequencePlaying; their
// neighbours sequenceNode, sequencePos and sequenceVar are unsigned integers.
constexpr std::uint8_t kText = 10;

// One hand-typed variable. Group and name together identify it, so the same name may appear under
// two groups: demo_mode stands under both "demo" and "demos", and each needs its own row. Spelling
// counts, odd forms included, since the lookup compares both texts exactly with those of the slot
// list.
struct UntypedVariable {
    std::string_view group;
    std::string_view name;
    std::uint8_t typeCode;
};

// The variables that none of the sample's saved games holds, so no state
// list gives their type: flags are bools, positions, angles, factors and
// times floats, states, indices and counts unsigned integers; the node
// loader's rules read the rock ship's zone as a byte, the final passage's
// choice as a signed integer and the passage itself as a text, and the music
// player writes its sequence's numbers and texts.
constexpr UntypedVariable kUntyped[] = {
    {"3guides_puzzle", "HandlingParticle_node", kU32},
    {"3guides_puzzle", "HandlingParticle_node_max", kU32},
    {"3guides_puzzle", "HandlingParticle_time", kF32},
    {"3guides_puzzle", "HandlingParticle_time_max", kF32},
    {"3guides_puzzle", "HandlingParticle_type", kU32},
    {"3guides_puzzle", "gamerType_type", kU32},
    {"DataRate", "critical", kF32},
    {"DataRate", "high", kF32},
    {"FrameRate", "critical", kF32},
    {"FrameRate", "low", kF32},
    {"VideoTotalResolution", "critical", kF32},
    {"VideoTotalResolution", "high", kF32},
    {"dozivaz_general", "firstTime_w2_z02_n030", kBool},
    {"dozivaz_general", "firstTime_w2_z02_n140", kBool},
    {"dozivaz_general", "firstTime_w2_z04_n030", kBool},
    {"dozivaz_general", "firstTime_w2_z04_n040", kBool},
    {"dozivaz_general", "firstTime_w2_z04_n050", kBool},
    {"dozivaz_general", "firstTime_w2_z04_n140", kBool},
    {"dozivaz_general", "firstTime_w2_z05_n120", kBool},
    {"dozivaz_general", "firstTime_w2_z05_n140", kBool},
    {"dozivaz_general", "firstTime_w2_z05_n150", kBool},
    {"dozivaz_general", "firstTime_w2_z12_n060", kBool},
    {"dozivaz_general", "firstTime_w2_z12_n100", kBool},
    {"dozivaz_general", "firstTime_w2_z12_n120", kBool},
    {"dozivaz_general", "firstTime_w2_z12_n130", kBool},
    {"dozivaz_general", "firstTime_w2_z12_n190", kBool},
    {"dozivaz_general", "linking_chamber_podium_up", kBool},
    {"dozivaz_general", "shipwreck_piege_ouvert", kBool},
    {"dozivaz_general", "supply_depot_plan_open", kBool},
    {"dozivaz_general", "w2_z01_poison_active", kBool},
    {"dozivaz_general", "w2_z01_scav1", kBool},
    {"dozivaz_general", "w2_z01_scav2", kBool},
    {"dozivaz_general", "w2_z01_scav3", kBool},
    {"dozivaz_general", "w2_z03_n050_plantepushed", kBool},
    {"dozivaz_general", "w2_z06_scav02", kBool},
    {"dozivaz_general", "w2_z06_scav02_down", kBool},
    {"dozivaz_general", "zip_helper_w2_z01_n010", kBool},
    {"comm1_puzzle", "isOmni3Far", kBool},
    {"comm1_puzzle", "isPlanDeroule", kBool},
    {"comm1_puzzle", "n20Omni3Far", kBool},
    {"comm2_puzzle", "isBackSubNode", kBool},
    {"comm2_puzzle", "lastPosOmniShow", kBool},
    {"comm2_puzzle", "posWheel1", kBool},
    {"comm2_puzzle", "posWheel2", kBool},
    {"comm2_puzzle", "posWheel3", kBool},
    {"crystal_viewer", "current_crytal_color", kU32},
    {"crystal_viewer", "current_crytal_shape", kU32},
    {"crystal_viewer", "current_door0_color", kU32},
    {"crystal_viewer", "current_door0_open", kBool},
    {"crystal_viewer", "current_door0_shape", kU32},
    {"crystal_viewer", "current_door1_color", kU32},
    {"crystal_viewer", "current_door1_open", kBool},
    {"crystal_viewer", "current_door1_shape", kU32},
    {"crystal_viewer", "current_door2_color", kU32},
    {"crystal_viewer", "current_door2_open", kBool},
    {"crystal_viewer", "current_door2_shape", kU32},
    {"crystal_viewer", "current_door3_color", kU32},
    {"crystal_viewer", "current_door3_open", kBool},
    {"crystal_viewer", "current_door3_shape", kU32},
    {"crystal_viewer", "current_door4_color", kU32},
    {"crystal_viewer", "current_door4_open", kBool},
    {"crystal_viewer", "current_door4_shape", kU32},
    {"demo", "demo_mode", kBool},
    {"demo", "first_in", kBool},
    {"demos", "demo_mode", kBool},
    {"demos", "first_in", kBool},
    {"demos", "success", kBool},
    {"dream_world_puzzle", "isEnteringTheDreamWorld", kBool},
    {"family_tree", "lamp_pitch", kF32},
    {"family_tree", "lamp_yaw", kF32},
    {"final_puzzle", "final_puzzle_state", kS32},
    {"fireplace_puzzle", "elevatorUp", kBool},
    {"fireplace_puzzle", "square_pressed_X", kU32},
    {"fireplace_puzzle", "square_pressed_Y", kU32},
    {"footstep", "dbSoundMin", kF32},
    {"footstep", "footstepFrequency", kF32},
    {"footstep", "rotationPivotAngleMax", kF32},
    {"footstep", "rotationPivotAngleMin", kF32},
    {"footstep", "rotationSpeedMaxSound", kF32},
    {"game", "anim_factor1", kF32},
    {"game", "anim_factor2", kF32},
    {"game", "animspark_factor", kF32},
    {"game", "been_to_vorer", kBool},
    {"game", "been_to_vorer_and_vizev", kBool},
    {"game", "been_to_vizev", kBool},
    {"game", "can_open_to_subnode", kBool},
    {"game", "can_orient_after_subnode", kBool},
    {"game", "can_transit", kBool},
    {"game", "game_finished", kBool},
    {"game", "has_intro_played", kBool},
    {"game", "last_pitch", kF32},
    {"game", "last_yaw", kF32},
    {"game", "sequenceFamilly", kText},
    {"game", "sequenceNode", kU32},
    {"game", "sequencePlaying", kText},
    {"game", "sequencePos", kU32},
    {"game", "sequenceVar", kU32},
    {"game", "subtitle_time_before_fadeout", kF32},
    {"game", "time_in_vorer", kF32},
    {"game", "time_in_vizev", kF32},
    {"gate_puzzle", "gates_illusion_on", kBool},
    {"gate_puzzle", "gates_open_0", kBool},
    {"gate_puzzle", "gates_open_1", kBool},
    {"gate_puzzle", "gates_open_10", kBool},
    {"gate_puzzle", "gates_open_11", kBool},
    {"gate_puzzle", "gates_open_2", kBool},
    {"gate_puzzle", "gates_open_3", kBool},
    {"gate_puzzle", "gates_open_4", kBool},
    {"gate_puzzle", "gates_open_5", kBool},
    {"gate_puzzle", "gates_open_6", kBool},
    {"gate_puzzle", "gates_open_7", kBool},
    {"gate_puzzle", "gates_open_8", kBool},
    {"gate_puzzle", "gates_open_9", kBool},
    {"gate_puzzle", "gates_puzzle_finished", kBool},
    {"hankerchief", "clicked_hand", kBool},
    {"vorer_puzzle_state", "m_dozivaz_key_done", kBool},
    {"vorer_puzzle_state", "m_com1_done", kBool},
    {"vorer_puzzle_state", "m_com2_done", kBool},
    {"vorer_puzzle_state", "m_scavenger_done", kBool},
    {"vorer_puzzle_state", "m_shipwreck_done", kBool},
    {"vorer_puzzle_state", "m_totem_done", kBool},
    {"irrigation_puzzle", "irrigation_device3_chariot_state", kU32},
    {"lightset_test", "factor1", kF32},
    {"lightset_test", "factor2", kF32},
    {"lightset_test", "factor3", kF32},
    {"live_action_main_age", "cinematic_w4_z03_n020_has_played", kBool},
    {"live_action_main_age", "cinematic_w4_z03_n050_cloth_given", kBool},
    {"live_action_main_age", "cinematic_w4_z03_n050_cloth_has_played", kBool},
    {"live_action_main_age", "cinematic_w4_z03_n090_has_played", kBool},
    {"live_action_main_age", "cinematic_w4_z04_n030_has_played", kBool},
    {"live_action_main_age", "cinematic_w4_z04_n050_has_played", kBool},
    {"live_action_main_age", "cinematic_w4_z04_n090_has_played", kBool},
    {"live_action_main_age", "cinematic_w4_z05_n030_has_played", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z02_n090", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z03_n010", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z03_n020", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z03_n030", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z03_n090", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z04_n010", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z04_n020", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z04_n030", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z04_n050", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z04_n090", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z04_n160", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z04_n200", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z05_n010", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z05_n030", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z05_n050", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z06_n020", kBool},
    {"live_action_main_age", "firstTimeInNode_w4_z06_n161", kBool},
    {"live_action_main_age", "viduzi_dead", kBool},
    {"live_action_zazuvur", "firstTime_w5_z01_n020", kBool},
    {"live_action_zazuvur", "firstTime_w5_z01_n130", kBool},
    {"live_action_zazuvur", "firstTime_w5_z02_n030", kBool},
    {"live_action_zazuvur", "firstTime_w5_z02_n140", kBool},
    {"live_action_zazuvur", "firstTime_w5_z04_n140", kBool},
    {"mainage_general", "is_shaman_first_time_n20", kBool},
    {"mainage_general", "nextVision", kU32},
    {"mainage_general", "stenope_pos", kF32},
    {"personality_test", "player_personalityLB_w1_z03_n090_Vudurir", kBool},
    {"personality_test", "player_personalityLB_w1_z06_n010_Vorer", kBool},
    {"personality_test", "player_personalityLB_w1_z06_n010_Zazoz", kBool},
    {"personality_test", "player_personalityLB_w2_z02_n012_Zazuvur", kBool},
    {"personality_test", "player_personalityLB_w3_z01_n271_Zazuvur", kBool},
    {"personality_test", "player_personalityLB_w4_z01_n010_Zazuvur", kBool},
    {"personality_test", "player_personality_Amulet", kBool},
    {"personality_test", "player_personality_BookPage", kBool},
    {"personality_test", "player_personality_HelpMapHint", kBool},
    {"personality_test", "player_personality_LinkingBook", kBool},
    {"personality_test", "player_personality_PageInJournal", kBool},
    {"personality_test", "player_personality_PictureTaken", kBool},
    {"personality_test", "player_personality_SaveGame", kBool},
    {"personality_test", "player_personality_TimeInGame", kF32},
    {"personality_test", "player_personality_ZipUsage", kBool},
    {"personality_test", "player_personality_amulet_var", kBool},
    {"personality_test", "player_personality_backforth_var", kBool},
    {"personality_test", "player_personality_exploration_var", kBool},
    {"personality_test", "player_personality_help_var", kBool},
    {"personality_test", "player_personality_interaction_var", kBool},
    {"personality_test", "player_personality_journal_var", kBool},
    {"personality_test", "player_personality_notes_var", kBool},
    {"personality_test", "player_personality_picture_var", kBool},
    {"personality_test", "player_personality_reset_var", kBool},
    {"personality_test", "player_personality_save_var", kBool},
    {"personality_test", "player_personality_skiptransition_var", kBool},
    {"personality_test", "player_personality_time_var", kF32},
    {"personality_test", "player_personality_w1_z02_n041_SeeDavurCrystalViewer", kBool},
    {"personality_test", "player_personality_w5_z01_n010_TookPhotoZizida", kBool},
    {"personality_test", "player_personality_zip_var", kBool},
    {"power_puzzle", "waterwheel_lever_down", kBool},
    {"rockship_puzzle", "n070_firsttime", kBool},
    {"rockship_puzzle", "n230_firsttime", kBool},
    {"rockship_puzzle", "rockship_zone", kU8},
    {"rockship_puzzle", "z04n130_firsttime", kBool},
    {"scavenger", "is_puzzle_finish", kBool},
    {"scavenger_part1", "firstTimepuzzleGateFinish", kBool},
    {"scavenger_part2", "isPuzzleScavengerPart2Finish", kBool},
    {"vudurir_puzzle_state", "m_dozivaz_key_done", kBool},
    {"vudurir_puzzle_state", "m_batysphere_done", kBool},
    {"vudurir_puzzle_state", "m_dreamworld_done", kBool},
    {"vudurir_puzzle_state", "m_final1_game_done", kBool},
    {"vudurir_puzzle_state", "m_final2_game_done", kBool},
    {"vudurir_puzzle_state", "m_guides_done", kBool},
    {"vudurir_puzzle_state", "m_irrigation1_done", kBool},
    {"vudurir_puzzle_state", "m_irrigation2_done", kBool},
    {"vudurir_puzzle_state", "m_irrigation3_done", kBool},
    {"vudurir_puzzle_visited", "m_final2_game_visited", kBool},
    {"vudurir_puzzle_visited", "m_guides_visited", kBool},
    {"shipwreck_puzzle", "bridge_state", kS32},
    {"revavo_general", "linking_chamber_podium_up", kBool},
    {"revavokey_puzzle", "number_good_solutions_by_player", kU32},
    {"revavokey_puzzle", "sol0_ball_color_at_11", kU32},
    {"revavokey_puzzle", "sol0_ball_color_at_15", kU32},
    {"revavokey_puzzle", "sol0_ball_color_at_19", kU32},
    {"revavokey_puzzle", "sol0_ball_color_at_23", kU32},
    {"revavokey_puzzle", "sol0_ball_color_at_3", kU32},
    {"revavokey_puzzle", "sol0_ball_color_at_7", kU32},
    {"revavokey_puzzle", "sol1_ball_color_at_11", kU32},
    {"revavokey_puzzle", "sol1_ball_color_at_15", kU32},
    {"revavokey_puzzle", "sol1_ball_color_at_19", kU32},
    {"revavokey_puzzle", "sol1_ball_color_at_23", kU32},
    {"revavokey_puzzle", "sol1_ball_color_at_3", kU32},
    {"revavokey_puzzle", "sol1_ball_color_at_7", kU32},
    {"revavokey_puzzle", "sol2_ball_color_at_11", kU32},
    {"revavokey_puzzle", "sol2_ball_color_at_15", kU32},
    {"revavokey_puzzle", "sol2_ball_color_at_19", kU32},
    {"revavokey_puzzle", "sol2_ball_color_at_23", kU32},
    {"revavokey_puzzle", "sol2_ball_color_at_3", kU32},
    {"revavokey_puzzle", "sol2_ball_color_at_7", kU32},
    {"revavokey_puzzle", "sol3_ball_color_at_11", kU32},
    {"revavokey_puzzle", "sol3_ball_color_at_15", kU32},
    {"revavokey_puzzle", "sol3_ball_color_at_19", kU32},
    {"revavokey_puzzle", "sol3_ball_color_at_23", kU32},
    {"revavokey_puzzle", "sol3_ball_color_at_3", kU32},
    {"revavokey_puzzle", "sol3_ball_color_at_7", kU32},
    {"revavokey_puzzle", "sol4_ball_color_at_11", kU32},
    {"revavokey_puzzle", "sol4_ball_color_at_15", kU32},
    {"revavokey_puzzle", "sol4_ball_color_at_19", kU32},
    {"revavokey_puzzle", "sol4_ball_color_at_23", kU32},
    {"revavokey_puzzle", "sol4_ball_color_at_3", kU32},
    {"revavokey_puzzle", "sol4_ball_color_at_7", kU32},
    {"revavokey_puzzle", "sol5_ball_color_at_11", kU32},
    {"revavokey_puzzle", "sol5_ball_color_at_15", kU32},
    {"revavokey_puzzle", "sol5_ball_color_at_19", kU32},
    {"revavokey_puzzle", "sol5_ball_color_at_23", kU32},
    {"revavokey_puzzle", "sol5_ball_color_at_3", kU32},
    {"revavokey_puzzle", "sol5_ball_color_at_7", kU32},
    {"revavokey_puzzle", "sol6_ball_color_at_11", kU32},
    {"revavokey_puzzle", "sol6_ball_color_at_15", kU32},
    {"revavokey_puzzle", "sol6_ball_color_at_19", kU32},
    {"revavokey_puzzle", "sol6_ball_color_at_23", kU32},
    {"revavokey_puzzle", "sol6_ball_color_at_3", kU32},
    {"revavokey_puzzle", "sol6_ball_color_at_7", kU32},
    {"revavokey_puzzle", "sol7_ball_color_at_11", kU32},
    {"revavokey_puzzle", "sol7_ball_color_at_15", kU32},
    {"revavokey_puzzle", "sol7_ball_color_at_19", kU32},
    {"revavokey_puzzle", "sol7_ball_color_at_23", kU32},
    {"revavokey_puzzle", "sol7_ball_color_at_3", kU32},
    {"revavokey_puzzle", "sol7_ball_color_at_7", kU32},
    {"revavokey_puzzle", "sol8_ball_color_at_11", kU32},
    {"revavokey_puzzle", "sol8_ball_color_at_15", kU32},
    {"revavokey_puzzle", "sol8_ball_color_at_19", kU32},
    {"revavokey_puzzle", "sol8_ball_color_at_23", kU32},
    {"revavokey_puzzle", "sol8_ball_color_at_3", kU32},
    {"revavokey_puzzle", "sol8_ball_color_at_7", kU32},
    {"revavokey_puzzle", "sol9_ball_color_at_11", kU32},
    {"revavokey_puzzle", "sol9_ball_color_at_15", kU32},
    {"revavokey_puzzle", "sol9_ball_color_at_19", kU32},
    {"revavokey_puzzle", "sol9_ball_color_at_23", kU32},
    {"revavokey_puzzle", "sol9_ball_color_at_3", kU32},
    {"revavokey_puzzle", "sol9_ball_color_at_7", kU32},
    {"sound", "air_filled", kBool},
    {"sound", "been_to_water", kBool},
    {"sound", "fly_by", kBool},
    {"sound", "indream1", kBool},
    {"sound", "joyride_dozivaz", kBool},
    {"sound", "joyride_revavo", kBool},
    {"sound", "lake1", kBool},
    {"sound", "lake2", kBool},
    {"sound", "lake3", kBool},
    {"sound", "lake_all_play", kBool},
    {"sound", "music_should_play", kBool},
    {"sound", "object_changed_state", kBool},
    {"sound", "object_changed_state2", kBool},
    {"sound", "object_changed_state3", kBool},
    {"sound", "parasail", kBool},
    {"sound", "personality_start", kBool},
    {"sound", "rockship_island", kBool},
    {"sound", "savane_away", kBool},
    {"sound", "revavo_on_chair", kBool},
    {"sound", "start_jungle", kBool},
    {"sound", "startdream", kBool},
    {"sound", "totem_hand_up", kBool},
    {"sound", "update_music", kBool},
    {"sound_puzzle", "first_time_amplitude", kBool},
    {"sound_puzzle", "first_time_frequency", kBool},
    {"sound_puzzle", "first_time_phase", kBool},
    {"sound_puzzle", "signal1_amplitude", kF32},
    {"sound_puzzle", "signal1_frequency", kF32},
    {"sound_puzzle", "signal1_phase", kF32},
    {"sound_puzzle", "signal2_amplitude", kF32},
    {"sound_puzzle", "signal2_frequency", kF32},
    {"sound_puzzle", "signal2_phase", kF32},
    {"sound_puzzle", "sound_device_force_flatlines", kBool},
    {"sound_puzzle", "sound_device_remove_power", kBool},
    {"soundrail", "m_beforePlayOver", kF32},
    {"soundrail", "m_fadeInValue", kF32},
    {"soundrail", "m_fadeOutValue", kF32},
    {"soundrail", "m_timeCheckDistance", kF32},
    {"vizev_puzzle_state", "m_l_conductor_done", kBool},
    {"vizev_puzzle_state", "m_rockship_done", kBool},
    {"vizev_puzzle_state", "m_splinter_cell_done", kBool},
    {"vizev_puzzle_state", "m_tuning_done", kBool},
    {"vizev_puzzle_visited", "m_l_conductor_visited", kBool},
    {"vizev_puzzle_visited", "m_tuning_visited", kBool},
    {"splinter_cell_puzzle", "currentVertex0", kU32},
    {"splinter_cell_puzzle", "currentVertex1", kU32},
    {"splinter_cell_puzzle", "currentVertex2", kU32},
    {"splinter_cell_puzzle", "last_affected_lock", kU32},
    {"test", "v1", kBool},
    {"test", "v2", kBool},
    {"zazuvur_general", "elevator_bridge", kBool},
    {"zazuvur_general", "elevator_observatory", kBool},
    {"zazuvur_general", "elevator_state", kU32},
    {"zazuvur_general", "z01_n020_bird", kBool},
    {"zazuvur_general", "z01_n020_door_open", kBool},
    {"zazuvur_general", "z01_n020_timer_value", kF32},
    {"zazuvur_general", "z01_n040_door_open", kBool},
    {"zazuvur_general", "z01_n040_timer_value", kF32},
    {"zazuvur_general", "z01_n090_book_open", kBool},
    {"zazuvur_general", "z01_n090_gecko_left", kBool},
    {"zazuvur_general", "z01_n160_gecko_left", kBool},
    {"zazuvur_general", "z02_n041_davur_played", kBool},
    {"zazuvur_general", "z02_n130_door_open", kBool},
    {"zazuvur_general", "z02_n130_timer_value", kF32},
    {"zazuvur_general", "z04_n140_bird", kBool},
    {"zazuvur_general", "z05_n050_drawer1_open", kBool},
    {"zazuvur_general", "z05_n050_drawer2_open", kBool},
    {"zazuvur_general", "z05_n051_cur_time_start1", kF32},
    {"zazuvur_general", "z05_n051_cur_time_start2", kF32},
    {"zazuvur_general", "z05_n051_cur_time_stop1", kF32},
    {"zazuvur_general", "z05_n051_cur_time_stop2", kF32},
    {"zazuvur_general", "z05_n051_emitter_max_speed", kF32},
    {"zazuvur_general", "z05_n051_max_part_num", kU32},
    {"zazuvur_general", "z05_n060_fawcet_started", kBool},
    {"zazuvur_general", "z07_fish", kBool},
    {"zazuvur_general", "z07_n020_pillow_moved_mess", kBool},
    {"zazuvur_general", "z07_n030_boulier_up", kBool},
    {"zazuvur_general", "z2_ascenceur_open", kBool},
    {"zazuvur_general", "z2_n141_open", kBool},
    {"zazuvur_general", "z2_n142_open", kBool},
    {"zazuvur_general", "z2_n143_open", kBool},
    {"zazuvur_puzzle_state", "m_family_done", kBool},
    {"zazuvur_puzzle_state", "m_fire_place_done", kBool},
    {"zazuvur_puzzle_state", "m_power_done", kBool},
    {"zazuvur_puzzle_state", "m_sound_done", kBool},
    {"zazuvur_puzzle_state", "m_telescope_done", kBool},
    {"zazuvur_puzzle_state", "m_waterwheel_done", kBool},
    {"tuning_puzzle", "instrument_tuned", kBool},
    {"tutorial_device_synch", "n052_last_timer_id", kU32},
    {"tutorial_device_synch", "n052_pierre_charged", kBool},
    {"tutorial_device_synch", "n052_reset_delay1", kF32},
    {"tutorial_device_synch", "n052_reset_delay2", kF32},
    {"tutorial_device_synch", "n052_reset_delay3", kF32},
    {"tutorial_device_synch", "n052_reset_delay4", kF32},
    {"tutorial_device_synch", "n052_statuette_charged", kBool},
    {"w3_tutorial_device", "n104_crystal_power", kU32},
    {"workshop", "lights_on", kBool},
    {"workshop", "n200_scream", kBool},
    {"workshop", "trappe_open", kBool},
    {"z12", "isScavFirstTime", kBool},
    {"zip", "from_zip", kBool},
    {"zip", "has_used_zip", kBool},
};

using TypeCodes = std::map<std::pair<std::string, std::string>, std::uint8_t, std::less<>>;

// Collects one type code per (group, name) pair. Saved variables go in first and the hand-written
// table second, and this order lets the second loop detect a row that the saved games have made
// needless. The keys own copies of their strings, so the map stays valid after the local save
// groups are destroyed. Only types are kept; the values in the saved games are dropped.
TypeCodes SavedTypeCodes()
{
    TypeCodes codes;
    std::vector<SaveGroup> groups = SampleSavedGameGroups();
    // The start template adds its groups to the same list, so a variable it holds needs no row in
    // kUntyped either. The merge has to come before the loop below, which reads the combined list.
    MergeSaveGroups(groups, StartTemplate().groups);
    // The result of emplace is ignored here on purpose of the map's rule: an existing key keeps
    // its first code. If a pair occurs twice in the merged groups, with codes 3 and then 6, the
    // map holds 3 and nothing is reported.
    for (const SaveGroup& group : groups)
        for (const SaveVariable& variable : group.variables)
            codes.emplace(std::pair(group.name, variable.name), variable.value.typeCode);
    // Here a failed insertion is an error, unlike above. A row must name a pair that is not in the
    // map yet, so the table cannot silently disagree with a saved game. When a new sample save
    // starts to hold, say, sound.lake1, its row has to be removed from the table. A row entered
    // twice in the table ends in the same exception.
    for (const UntypedVariable& variable : kUntyped)
        if (!codes.emplace(std::pair(std::string(variable.group), std::string(variable.name)), variable.typeCode).second)
            throw std::logic_error("the sample's saved games type " + std::string(variable.group) + "." +
                                   std::string(variable.name) + " already");
    return codes;
}

}  // namespace

// Gives each slot of the included list its type code and gathers the slots by group. The slot list
// decides what appears and in which order: groups stand in the order of their first slot,
// variables in the order of their slots. A typed variable that no slot names is left out without
// an error, whereas a slot without a type throws.
std::vector<SampleLiveGroup> SampleLiveStateGroups()
{
    // Built once ahead of the loop, because each call gathers and merges the saved games again. An
    // inconsistent table therefore throws here, before any slot is looked at.
    const TypeCodes codes = SavedTypeCodes();
    std::vector<SampleLiveGroup> groups;
    for (const StateSlotName& slot : kStateSlots) {
        // The slot's views are turned into strings to form the same kind of key that the map
        // stores. Both parts must match, so a variable of the same name in another group does not
        // supply a type.
        const auto code = codes.find(std::pair(std::string(slot.group), std::string(slot.name)));
        // Reached when a slot is in neither the merged save groups nor kUntyped. Adding a slot to
        // the included list thus needs a saved game that holds the variable or a new row in the
        // table; the message names the pair to add.
        if (code == codes.end())
            throw std::logic_error("no type for the game-state variable " + std::string(slot.group) + "." +
                                   std::string(slot.name));
        // A linear search over a vector keeps the order of first appearance, which a map keyed by
        // name would replace with alphabetical order. It searches all groups, not just the last,
        // so the slots of one group need not be adjacent in the list.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const SampleLiveGroup& g) { return g.name == slot.group; });
        // A new group starts without variables. The insertion may move the vector's storage, so
        // the returned iterator replaces the old one before it is used below. For slots a.x, b.y,
        // a.z the first two create a and b, and the third finds a again, giving a with x and z,
        // then b with y.
        if (group == groups.end())
            group = groups.insert(groups.end(), SampleLiveGroup{std::string(slot.group), {}});
        // Runs for new and existing groups alike, so no group is ever left empty. Only the group
        // is searched for, not the variable: a slot listed twice would give two entries.
        group->variables.push_back({std::string(slot.name), code->second});
    }
    return groups;
}

// Produces three levels: the root folder (type 7), one folder per group (type 7) and one variable
// record (type 40) in it per slot. Records are built from the inside out, since a folder's entries
// are finished bytes by the time the folder itself is written. An exception from the type lookup
// or the kind check leaves the function before anything is returned, so a caller never gets a
// partial file.
std::vector<std::byte> SampleLiveStateFile()
{
    // The root starts with its name alone; the loop below fills its entries, and it is not written
    // until the return.
    FolderRecord state{std::string(kSampleLiveStateName), {}, {}};
    // The groups are returned by value and live until the loop ends, so the references to them and
    // to their variables stay valid throughout.
    for (const SampleLiveGroup& group : SampleLiveStateGroups()) {
        FolderRecord folder{group.name, {}, {}};
        for (const SampleLiveVariable& variable : group.variables) {
            // Type codes and value kinds are separate numberings, and this is the first point
            // where a code is checked. Codes taken from saved games reach it just as they were
            // stored.
            const std::optional<TVValueKind> kind = ValueKindOfTypeCode(variable.typeCode);
            // No default kind is substituted for an unknown code: a guess would put a wrongly
            // typed variable in the file. The message gives the number, which leads back to a
            // saved game or a table row.
            if (!kind)
                throw std::logic_error("type code " + std::to_string(variable.typeCode) + " has no value kind");
            // The value is made from its kind alone, so the file carries the right type for each
            // variable but none of the values held in the saved games.
            const TVValue zero(*kind);
            // The name in the record is the bare variable name. Its group is expressed only by the
            // folder that holds the entry.
            folder.entries.push_back(ObjectFolderEntry(40, StateVariableRecord(variable.name, zero)));
        }
        // The folder is written after the inner loop, when its entries are complete; a variable
        // added to it later would not be in these bytes. Its bytes then become a single entry of
        // the root.
        state.entries.push_back(ObjectFolderEntry(7, WriteFolderRecord(folder)));
    }
    // The root is an object record of its own and not a folder entry, because no folder encloses
    // it. It has the same type, 7, as the group folders inside it.
    return ObjectRecord(7, WriteFolderRecord(state));
}

}  // namespace vt::testkit
