/*
 * Builds the Vorer part of the sample saved game as a plain list of groups, each a group name with
 * its variables and typed values. There is no table of variables behind it: name, type and value
 * stand together in each row, and the Save function that wraps a value decides its type. A
 * variable that is not written here is therefore absent from the result, not zero.
 */
#include "testkit/sample/vorer_states.h"

namespace vt::testkit {

// Makes a new list on each call, so a caller may change its own. Wheel and fruit positions are
// float quotients, 12.0f / 31.0f being about 0.387; with whole numbers the division would give 0.
// In comm2_puzzle the empty nest and the four mangrees use the positions 0 to 4 once each, which
// read left to right run 4, 3, 1, 0, 2. posPred repeats posOmniD's 1 to put the camoudile with
// mangree D, so the two must change together.
std::vector<SaveGroup> VorerSampleStates()
{
    std::vector<SaveGroup> groups;
    // The crab's state is a u32 among bools: it has more than two values, and 3 is the one for
    // gone.
    groups.push_back({"dozivaz_general",
                      {
                          {"linking_chamber_wall_broken", SaveBool(true)},
                          {"linking_chamber_mailbox_open", SaveBool(false)},
                          {"w2_z02_n070_crab_state", SaveU32(3)},  // gone
                          {"roche_pushed", SaveBool(true)},
                          {"parasail_joyride_done", SaveBool(true)},
                          {"firstTime_w2_z01_n150", SaveBool(true)},
                          {"firstTime_w2_z05_n090", SaveBool(false)},
                          {"final_joyride_done", SaveBool(false)},
                          {"w2_z06_n090_toileopened", SaveBool(true)},
                          {"w2_z06_n171_carnetopened", SaveBool(true)},
                      }});
    // These three states are signed, unlike the u32 states of the other groups, so SaveS32 must
    // stay.
    groups.push_back({"shipwreck_puzzle",
                      {
                          {"elevator_ballsbox_state", SaveS32(3)},
                          {"ballsbox_state", SaveS32(1)},
                          {"boxposition_state", SaveS32(2)},  // up
                      }});
    // The wheels at notches 12 of 31, 20 of 30 and 7 of 31.
    groups.push_back({"comm1_puzzle",
                      {
                          {"isPlayerSendWarning", SaveBool(false)},
                          {"posWheel1", SaveF32(12.0f / 31.0f)},
                          {"posWheel2", SaveF32(20.0f / 30.0f)},
                          {"posWheel3", SaveF32(7.0f / 31.0f)},
                      }});
    // The mangree hurt and seen, the fruit on the ground a third of the way.
    groups.push_back({"z12",
                      {
                          {"isScavEatingFish", SaveBool(true)},
                          {"isFruitOnFloor", SaveBool(false)},
                          {"isPredFirstTime", SaveBool(false)},
                          {"isN200ActionStart", SaveBool(true)},
                          {"isN200OmniLeave", SaveBool(true)},
                          {"isN200FuitOnGround", SaveBool(true)},
                          {"isN200FruitOmni", SaveBool(false)},
                          {"N200PosFruit", SaveF32(20.0f / 70.0f)},
                      }});
    // The first key entered, the second not: the gate stays closed.
    groups.push_back({"scavenger_part1",
                      {
                          {"sliderPos1", SaveU8(3)},
                          {"sliderPos2", SaveU8(1)},
                          {"sliderPos3", SaveU8(2)},
                          {"hammerPos1", SaveU8(2)},
                          {"hammerPos2", SaveU8(3)},
                          {"hammerCPPos1", SaveF32(1.0f)},
                          {"hammerCPPos2", SaveF32(0.0f)},
                          {"hammerKeyEnter1", SaveBool(true)},
                          {"hammerKeyEnter2", SaveBool(false)},
                          {"puzzleGateFinish", SaveBool(false)},
                      }});
    // The state numbers are separate for the predator and the two scavengers, and together they
    // make up one scene; changing one alone may leave a mix that is no longer the eating scene.
    groups.push_back({"predator_scene",
                      {
                          {"first_time_in10", SaveBool(false)},
                          {"first_time_in60", SaveBool(true)},
                          {"quit_predator", SaveBool(true)},
                          // The eating scene: one scavenger waiting, one flying.
                          {"leave_zone", SaveBool(false)},
                          {"predator_states", SaveU32(2)},
                          {"scavenger_states", SaveU32(4)},
                          {"scavenger2_states", SaveU32(1)},
                      }});
    // Nests left to right: B, <empty>, D, A, C; the camoudile with mangree D.
    groups.push_back({"comm2_puzzle",
                      {
                          {"isPredArriveN40", SaveBool(true)},
                          {"isPredIntroPlayed", SaveBool(true)},
                          {"posNoOmni", SaveU32(3)},
                          {"posOmniA", SaveU32(0)},
                          {"posOmniB", SaveU32(4)},
                          {"posOmniC", SaveU32(2)},
                          {"posOmniD", SaveU32(1)},
                          {"posPred", SaveU32(1)},
                          {"isComm2PuzzleFinish", SaveBool(false)},
                      }});
    // Here comm2_puzzle is a variable of the group sound, not the group of that name above. The
    // Vizev and Vudurir tables have a sound group too, with other variables, so code that joins
    // the three lists meets the name more than once.
    groups.push_back({"sound", {{"comm2_puzzle", SaveBool(false)}}});
    // The five bones stand at five different positions, and not in the order of their numbers:
    // bone 2 is at 140, bone 3 at 81.
    groups.push_back({"totem_puzzle",
                      {
                          {"is_bridge_down", SaveBool(false)},
                          {"pos_bone_0", SaveU32(1)},
                          {"pos_bone_1", SaveU32(41)},
                          {"pos_bone_2", SaveU32(140)},
                          {"pos_bone_3", SaveU32(81)},
                          {"pos_bone_4", SaveU32(21)},
                      }});
    groups.push_back({"w2_z05_171",
                      {
                          {"is_age_key_success", SaveBool(false)},
                          {"is_age_key_gone", SaveBool(false)},
                      }});
    // Visited does not mean solved: m_com2_visited is true while isComm2PuzzleFinish above is
    // false. The two false flags give the sample unvisited sections beside the visited ones.
    groups.push_back({"vorer_puzzle_visited",
                      {
                          {"m_dozivaz_key_visited", SaveBool(false)},
                          {"m_com1_visited", SaveBool(true)},
                          {"m_com2_visited", SaveBool(true)},
                          {"m_scavenger_visited", SaveBool(true)},
                          {"m_shipwreck_visited", SaveBool(true)},
                          {"m_totem_visited", SaveBool(false)},
                      }});
    return groups;
}

}  // namespace vt::testkit
