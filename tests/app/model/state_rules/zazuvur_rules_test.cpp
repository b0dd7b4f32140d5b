/*
 * Checks the Zazuvur state rules by running edits on a test game whose variables come from one
 * table, then comparing the values left behind. Most edits are rows of a case table holding a
 * name, starting values, one call on the rules object and the expected values. The remaining tests
 * cover change notifications, games that lack some slots, nested refresh holds, the conversion
 * between slider steps and floats, and a full refresh with a tab and a log attached. Edits run
 * without a tab, so what they show is the effect on the variables alone.
 */
#include "app/model/state_rules/zazuvur_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include "core/log.h"
#include "core/object/state_variable.h"
#include "state_rules_test_support.h"
#include "testkit/state_groups_writer.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

// The file's type codes.
constexpr std::uint8_t B = 9;
constexpr std::uint8_t U8 = 1;
constexpr std::uint8_t U32 = 3;
constexpr std::uint8_t F = 7;

// Every variable the Zazuvur rules touch, with the game's type.
const testkit::StateVariable kZazuvurVariables[] = {
    {"sound_puzzle", "puzzle_status", U32},
    {"sound_puzzle", "davur_status", U32},
    {"sound_puzzle", "is_solved", B},
    {"sound_puzzle", "is_enable", B},
    {"personality_test", "player_personality_w5_z02_n030_DoneSoundPuzzle", B},
    {"personality_test", "player_personality_w5_z04_n050_SeeZizidaGecko", B},
    {"personality_test", "player_personality_w5_z04_n130_SeeViduziFlute", B},
    {"live_action_zazuvur", "Davur_AsLeaveLab", B},
    {"live_action_zazuvur", "viduzi_in_garden", B},
    {"live_action_zazuvur", "viduzi_in_garden2", B},
    {"live_action_zazuvur", "firstTime_w5_z04_n040", B},
    {"live_action_zazuvur", "firstTime_w5_z04_n050", B},
    {"live_action_zazuvur", "viduzi_happy_w5_z04_n050", B},
    {"live_action_zazuvur", "firstTime_w5_z04_n090", B},
    {"live_action_zazuvur", "viduzi_in_study", B},
    {"live_action_zazuvur", "viduzi_at_vivarium", B},
    {"live_action_zazuvur", "firstTime_w5_z04_n130", B},
    {"live_action_zazuvur", "firstTime_w1_z06_n010", B},
    {"zazuvur_general", "electricity_on", B},
    {"zazuvur_general", "microscope_lens_state", U8},
    {"zazuvur_general", "butterflys_out", B},
    {"zazuvur_general", "z04_n120_door_open", B},
    {"zazuvur_general", "bridge_at200", B},
    {"zazuvur_general", "z01_n040_elevator", B},
    {"zazuvur_general", "z01_n190_elevator", B},
    {"zazuvur_general", "z07_desordre", B},
    {"zazuvur_general", "z09_n060_door_open", B},
    {"zazuvur_general", "z09_n060_drawer_open", B},
    {"zazuvur_general", "necklace_on_ground", B},
    {"zazuvur_general", "dome_door_open", B},
    {"zazuvur_general", "z05_n020_fire_started", B},
    {"zazuvur_general", "z05_n051_dial1_pos", F},
    {"zazuvur_general", "z05_n051_dial2_pos", F},
    {"zazuvur_general", "z05_n051_dial3_pos", F},
    {"zazuvur_general", "z07_n020_pillow_moved", B},
    {"zazuvur_general", "z09_n060_lamp_open", B},
    {"zazuvur_general", "z09_n040_lamp_open", B},
    {"zazuvur_general", "z06_n020_door_opened", B},
    {"zazuvur_general", "z06_n010_sphere_pivoted", B},
    {"zazuvur_general", "davur_desk_lamp_position", F},
    {"sound", "seen_dozivaz", B},
    {"amulet", "is_found", B},
    {"family_tree", "lamp_is_on", B},
    {"family_tree", "lamp_position", F},
    {"family_tree", "puzzle_solved", B},
    {"antenna_puzzle", "is_activated", B},
    {"fireplace_puzzle", "puzzle_solved", B},
    {"zazuvur_puzzle_visited", "m_sound_visited", B},
    {"zazuvur_puzzle_visited", "m_power_visited", B},
    {"zazuvur_puzzle_visited", "m_waterwheel_visited", B},
    {"zazuvur_puzzle_visited", "m_telescope_visited", B},
    {"zazuvur_puzzle_visited", "m_fire_place_visited", B},
    {"zazuvur_puzzle_visited", "m_family_visited", B},
    {"power_puzzle", "waterwheel_button_on", B},
    {"power_puzzle", "clap1_open", B},
    {"power_puzzle", "clap2_open", B},
    {"power_puzzle", "row1_powerlevel", U8},
    {"power_puzzle", "row2_powerlevel", U8},
    {"power_puzzle", "row3_powerlevel", U8},
    {"power_puzzle", "row4_powerlevel", U8},
    {"power_puzzle", "row5_powerlevel", U8},
    {"power_puzzle", "row6_powerlevel", U8},
    {"power_puzzle", "row1_on", B},
    {"power_puzzle", "row2_on", B},
    {"power_puzzle", "row3_on", B},
    {"power_puzzle", "row4_on", B},
    {"power_puzzle", "row5_on", B},
    {"power_puzzle", "row6_on", B},
};

// The loaded game as the rules see it.
class ZazuvurGame : public testing_model::StateRulesGame<TVZazuvurContext> {
public:
    // Names in lacking have the dotted form group.variable, as in the case table, and the game is
    // built without those slots. The default empty set gives a game with the whole table, which is
    // what the case table relies on for its expected values.
    explicit ZazuvurGame(const std::set<std::string>& lacking = {}) : StateRulesGame(kZazuvurVariables, lacking) {}
};

using Values = testing_model::StateTexts;
using RuleCase = testing_model::RuleCase<TVZazuvurContext>;
using testing_model::RunCases;

// A row states just the starting values that matter to it. Variables it leaves out start as false
// or 0: the row that passes status -1 names no electricity_on and still expects false, and the row
// with the held count expects an untouched dial to read 0. Values are compared as text, so a float
// of one half must read back as 0.5 and a whole one as 1.
TEST(ZazuvurRulesTest, EditsWithoutATabWriteTheSavedAndTheLiveGame)
{
    // Setting the puzzle to done looks at both rows to choose the electricity. With rows 3 and 4
    // on it becomes false, and with row 3 alone it becomes true, hence the second case that sets
    // row 3 by itself. The waterwheel button reads the same two rows but goes the other way: both
    // on gives electricity_on true.
    const Values rowsOn = {{"power_puzzle.row3_on", "true"}, {"power_puzzle.row4_on", "true"}};
    // The integer given to a setter is the chosen entry, which need not be the number stored:
    // Davur state 3 stores 8 and state 1 stores 2, while puzzle status 3 stores 3 and -1 stores
    // nothing. A row counts as on at one level of its own, such as 5 for row 3, so level 4 turns
    // it off and opens clap 1. Going back to 5 turns it on but leaves the clap open; the button
    // closes it. Level 300 would wrap to 44 in an 8-bit slot, so the case expects the old 9 to
    // stay.
    const RuleCase cases[] = {
        {"Done with rows 3 and 4 on turns the electricity off", rowsOn,
         [](auto& z) { ZazuvurSetDavurPuzzleStatus(z, 3); },
         {{"sound_puzzle.puzzle_status", "3"},
          {"sound_puzzle.is_solved", "true"},
          {"personality_test.player_personality_w5_z02_n030_DoneSoundPuzzle", "true"},
          {"zazuvur_general.electricity_on", "false"}}},
        {"Done with row 4 off turns it on", {{"power_puzzle.row3_on", "true"}},
         [](auto& z) { ZazuvurSetDavurPuzzleStatus(z, 3); },
         {{"sound_puzzle.puzzle_status", "3"},
          {"sound_puzzle.is_solved", "true"},
          {"personality_test.player_personality_w5_z02_n030_DoneSoundPuzzle", "true"},
          {"zazuvur_general.electricity_on", "true"}}},
        {"another status clears the puzzle and turns the power on",
         {{"sound_puzzle.is_solved", "true"},
          {"personality_test.player_personality_w5_z02_n030_DoneSoundPuzzle", "true"}},
         [](auto& z) { ZazuvurSetDavurPuzzleStatus(z, 1); },
         {{"sound_puzzle.puzzle_status", "1"},
          {"sound_puzzle.is_solved", "false"},
          {"personality_test.player_personality_w5_z02_n030_DoneSoundPuzzle", "false"},
          {"zazuvur_general.electricity_on", "true"}}},
        {"no status entry writes no status", {{"sound_puzzle.puzzle_status", "2"}},
         [](auto& z) { ZazuvurSetDavurPuzzleStatus(z, -1); },
         {{"sound_puzzle.puzzle_status", "2"}, {"zazuvur_general.electricity_on", "false"}}},
        {"Gone", {{"sound_puzzle.is_enable", "true"}}, [](auto& z) { ZazuvurSetDavurState(z, 3); },
         {{"sound_puzzle.davur_status", "8"},
          {"sound_puzzle.is_enable", "false"},
          {"live_action_zazuvur.Davur_AsLeaveLab", "true"}}},
        {"Attempt 1", {{"live_action_zazuvur.Davur_AsLeaveLab", "true"}},
         [](auto& z) { ZazuvurSetDavurState(z, 1); },
         {{"sound_puzzle.davur_status", "2"},
          {"sound_puzzle.is_enable", "true"},
          {"live_action_zazuvur.Davur_AsLeaveLab", "false"}}},
        {"row 3 off its level opens clap 1", {}, [](auto& z) { ZazuvurSetRowPower(z, 3, 4); },
         {{"power_puzzle.row3_powerlevel", "4"},
          {"power_puzzle.row3_on", "false"},
          {"power_puzzle.clap1_open", "true"},
          {"power_puzzle.clap2_open", "false"}}},
        {"row 3 back at 5 closes nothing", {{"power_puzzle.clap1_open", "true"}},
         [](auto& z) { ZazuvurSetRowPower(z, 3, 5); },
         {{"power_puzzle.row3_powerlevel", "5"},
          {"power_puzzle.row3_on", "true"},
          {"power_puzzle.clap1_open", "true"}}},
        {"once Davur is gone a row off its level cuts the power",
         {{"live_action_zazuvur.Davur_AsLeaveLab", "true"}, {"zazuvur_general.electricity_on", "true"}},
         [](auto& z) { ZazuvurSetRowPower(z, 1, 2); },
         {{"power_puzzle.row1_powerlevel", "2"}, {"zazuvur_general.electricity_on", "false"}}},
        {"a level no up-down has changes nothing", {{"power_puzzle.row1_powerlevel", "9"}},
         [](auto& z) { ZazuvurSetRowPower(z, 1, 300); }, {{"power_puzzle.row1_powerlevel", "9"}}},
        {"releasing the lever opens the claps and resets the rows",
         {{"power_puzzle.waterwheel_button_on", "true"},
          {"power_puzzle.row2_powerlevel", "6"},
          {"power_puzzle.row2_on", "true"}},
         [](auto& z) { ZazuvurSetWaterwheelLever(z, false); },
         {{"power_puzzle.waterwheel_button_on", "false"},
          {"power_puzzle.clap1_open", "true"},
          {"power_puzzle.clap2_open", "true"},
          {"power_puzzle.row1_powerlevel", "9"},
          {"power_puzzle.row1_on", "true"},
          {"power_puzzle.row2_powerlevel", "0"},
          {"power_puzzle.row2_on", "false"},
          {"power_puzzle.row5_powerlevel", "6"},
          {"power_puzzle.row5_on", "true"},
          {"power_puzzle.row6_on", "false"}}},
        {"the button with rows 3 and 4 on solves the puzzle",
         {{"power_puzzle.row3_on", "true"}, {"power_puzzle.row4_on", "true"}, {"power_puzzle.clap1_open", "true"}},
         [](auto& z) { ZazuvurPressWaterwheelButton(z); },
         {{"power_puzzle.clap1_open", "false"},
          {"power_puzzle.clap2_open", "false"},
          {"zazuvur_general.electricity_on", "true"},
          {"power_puzzle.row1_powerlevel", "9"},
          {"power_puzzle.row2_powerlevel", "6"},
          {"power_puzzle.row3_powerlevel", "5"},
          {"power_puzzle.row4_powerlevel", "5"},
          {"power_puzzle.row5_powerlevel", "6"},
          {"power_puzzle.row6_powerlevel", "3"},
          {"power_puzzle.row1_on", "true"},
          {"power_puzzle.row2_on", "true"},
          {"power_puzzle.row5_on", "true"},
          {"power_puzzle.row6_on", "true"}}},
        {"the button with row 3 off opens clap 1 and, Davur gone, cuts the power",
         {{"power_puzzle.row4_on", "true"},
          {"live_action_zazuvur.Davur_AsLeaveLab", "true"},
          {"zazuvur_general.electricity_on", "true"}},
         [](auto& z) { ZazuvurPressWaterwheelButton(z); },
         {{"power_puzzle.clap1_open", "true"},
          {"power_puzzle.clap2_open", "false"},
          {"zazuvur_general.electricity_on", "false"},
          {"power_puzzle.row1_powerlevel", "0"}}},
        {"garden speech without a tab never sees the gecko",
         {{"live_action_zazuvur.firstTime_w5_z04_n050", "true"},
          {"personality_test.player_personality_w5_z04_n050_SeeZizidaGecko", "true"}},
         [](auto& z) { ZazuvurSetGardenSpeechDone(z, true); },
         {{"live_action_zazuvur.firstTime_w5_z04_n050", "false"},
          {"personality_test.player_personality_w5_z04_n050_SeeZizidaGecko", "false"}}},
        {"gecko choice", {}, [](auto& z) { ZazuvurSetGeckoChoice(z, 0); },
         {{"live_action_zazuvur.viduzi_happy_w5_z04_n050", "true"},
          {"personality_test.player_personality_w5_z04_n050_SeeZizidaGecko", "false"}}},
        {"Viduzi in study", {{"live_action_zazuvur.viduzi_at_vivarium", "true"}},
         [](auto& z) { ZazuvurSetViduziWhere(z, 1); },
         {{"live_action_zazuvur.firstTime_w5_z04_n090", "true"},
          {"live_action_zazuvur.viduzi_in_study", "true"},
          {"live_action_zazuvur.viduzi_at_vivarium", "false"}}},
        {"Viduzi at the vivarium",
         {{"live_action_zazuvur.viduzi_in_study", "true"}, {"live_action_zazuvur.firstTime_w5_z04_n090", "true"}},
         [](auto& z) { ZazuvurSetViduziWhere(z, 2); },
         {{"live_action_zazuvur.firstTime_w5_z04_n090", "false"},
          {"live_action_zazuvur.viduzi_in_study", "false"},
          {"live_action_zazuvur.viduzi_at_vivarium", "true"}}},
        {"elevator at the bottom", {{"zazuvur_general.z01_n040_elevator", "true"}},
         [](auto& z) { ZazuvurSetElevator(z, 2); },
         {{"zazuvur_general.z01_n040_elevator", "false"}, {"zazuvur_general.z01_n190_elevator", "true"}}},
        {"bridge to Viduzi's room", {{"zazuvur_general.bridge_at200", "true"}},
         [](auto& z) { ZazuvurSetBridge(z, 1); }, {{"zazuvur_general.bridge_at200", "false"}}},
        {"lens size", {}, [](auto& z) { ZazuvurSetLensSize(z, 2); }, {{"zazuvur_general.microscope_lens_state", "2"}}},
        {"seen from garden 2 is the opposite of the first time",
         {{"live_action_zazuvur.firstTime_w5_z04_n040", "true"}},
         [](auto& z) { ZazuvurSetSeenFromGarden2(z, true); }, {{"live_action_zazuvur.firstTime_w5_z04_n040", "false"}}},
        {"Vudurir book", {{"live_action_zazuvur.firstTime_w1_z06_n010", "true"}},
         [](auto& z) { ZazuvurSetVudurirBookAvailable(z, true); },
         {{"live_action_zazuvur.firstTime_w1_z06_n010", "false"},
          {"zazuvur_general.z07_desordre", "true"},
          {"sound.seen_dozivaz", "true"}}},
        {"Vudurir book in the short demo leaves Dozivaz alone", {},
         [](auto& z) {
             // The flag has to be set before the edit, which reads it while it runs. The previous
             // row makes the same call without the flag and ends with seen_dozivaz true; here it
             // stays false, while z07_desordre is still set.
             z.SetShortDemo(true);
             ZazuvurSetVudurirBookAvailable(z, true);
         },
         {{"zazuvur_general.z07_desordre", "true"}, {"sound.seen_dozivaz", "false"}}},
        {"garden 2 speech", {{"live_action_zazuvur.firstTime_w5_z04_n130", "true"}},
         [](auto& z) { ZazuvurSetGarden2SpeechDone(z, true); },
         {{"live_action_zazuvur.firstTime_w5_z04_n130", "false"},
          {"personality_test.player_personality_w5_z04_n130_SeeViduziFlute", "true"}}},
        {"necklace on the ground", {{"amulet.is_found", "true"}}, [](auto& z) { ZazuvurSetNecklaceOnGround(z, true); },
         {{"amulet.is_found", "false"}, {"zazuvur_general.necklace_on_ground", "true"}}},
        {"sphere opened", {{"zazuvur_general.z06_n010_sphere_pivoted", "true"}},
         [](auto& z) { ZazuvurSetSphereOpened(z, true); },
         {{"zazuvur_general.z06_n020_door_opened", "true"}, {"zazuvur_general.z06_n010_sphere_pivoted", "false"}}},
        {"a lamp off unsolves the fireplace",
         {{"zazuvur_general.z09_n040_lamp_open", "true"}, {"fireplace_puzzle.puzzle_solved", "true"}},
         [](auto& z) { ZazuvurSetBedLampOn(z, false); },
         {{"zazuvur_general.z09_n040_lamp_open", "false"}, {"fireplace_puzzle.puzzle_solved", "false"}}},
        {"a lamp on leaves the fireplace as it is", {{"fireplace_puzzle.puzzle_solved", "true"}},
         [](auto& z) { ZazuvurSetDeskLampOn(z, true); },
         {{"zazuvur_general.z09_n060_lamp_open", "true"}, {"fireplace_puzzle.puzzle_solved", "true"}}},
        {"the power cover marks both visited variables", {},
         [](auto& z) { ZazuvurCoverClicked(z, TVZazuvurControl::Power); },
         {{"zazuvur_puzzle_visited.m_power_visited", "true"}, {"zazuvur_puzzle_visited.m_waterwheel_visited", "true"}}},
        {"the observatory cover", {}, [](auto& z) { ZazuvurCoverClicked(z, TVZazuvurControl::Observatory); },
         {{"zazuvur_puzzle_visited.m_telescope_visited", "true"}}},
        {"sliders write their scaled value", {},
         [](auto& z) {
             // The setters take the scaled value and not the slider step. The oil lamp scale runs
             // from 1 to 51, so step 26 is its middle and must come out as 0.5.
             ZazuvurSetOilLampPosition(z, kZazuvurOilLampScale.ValueOf(26));
             // Step 46 of the dial stands for a full 1.
             ZazuvurSetOvenDial2(z, kZazuvurOvenDialScale.ValueOf(46));
         },
         {{"zazuvur_general.davur_desk_lamp_position", "0.5"}, {"zazuvur_general.z05_n051_dial2_pos", "1"}}},
        {"guarded edits write nothing while a refresh holds the count",
         {{"family_tree.lamp_position", "0.25"}, {"power_puzzle.row2_powerlevel", "1"}},
         [](auto& z) {
             // The hold lasts as long as this named object, so it covers the whole lambda. An
             // unnamed temporary would be destroyed at the end of its own statement, and the edits
             // below would then run with the count already released.
             const TVUpdatingCounter::Scope hold(z.Updating());
             // The new values of the three guarded edits all differ from the ones held: 0.75
             // against 0.25, 0.5 against 0 and level 4 against 1. A write that slipped past the
             // guard would therefore show up in the comparison.
             ZazuvurSetGarden2LampPosition(z, 0.75f);
             ZazuvurSetOvenDial1(z, 0.5f);
             ZazuvurSetRowPower(z, 2, 4);
             // This write has to land. It shows that the game still takes edits during the hold,
             // so the unchanged values come from the guard in the other setters.
             ZazuvurSetFireStarted(z, true);  // a check box's edit is not guarded
         },
         {{"family_tree.lamp_position", "0.25"},
          {"zazuvur_general.z05_n051_dial1_pos", "0"},
          {"power_puzzle.row2_powerlevel", "1"},
          {"zazuvur_general.z05_n020_fire_started", "true"}}},
    };
    RunCases<ZazuvurGame>(cases);
}

// Counts the notifications of the value it is registered with. The handler is told the value but
// ignores it, so a test that has to tell two values apart needs one counter for each. Registration
// goes by address: the counter must stay in place until it is removed.
struct ChangeCounter {
    int count = 0;
    void Changed(TVValue*) { ++count; }
};

// Entry 0 of the bridge stands for true and entry 1 for false. Starting from true, choosing entry
// 0 repeats the held value and must stay silent, while entry 1 flips it and must be reported
// exactly once on each side.
TEST(ZazuvurRulesTest, AnEditToTheValueHeldFiresNoChangeAndAMissingSlotTakesNoWrite)
{
    ZazuvurGame game;
    game.Set("zazuvur_general.bridge_at200", "true");
    // The saved variable leads to its live counterpart, and each has a value with handlers of its
    // own. One edit writes both, so both are watched.
    TVSavedVariable& bridge = game.Saved("zazuvur_general.bridge_at200");
    ChangeCounter saved;
    ChangeCounter live;
    bridge.Value().AddChangeHandler<&ChangeCounter::Changed>(&saved);
    bridge.LiveVariable()->Value()->AddChangeHandler<&ChangeCounter::Changed>(&live);
    ZazuvurSetBridge(game.rules, 0);
    EXPECT_EQ(saved.count, 0);
    EXPECT_EQ(live.count, 0);
    // A count of 2 here would mean that the edit wrote the same value twice, for instance once
    // directly and once through the other side.
    ZazuvurSetBridge(game.rules, 1);
    EXPECT_EQ(saved.count, 1);
    EXPECT_EQ(live.count, 1);  // a watching object sees the edit
    // The counters are declared after the game and are destroyed before it. Removing the handlers
    // first leaves the game with no pointer to a counter that is gone.
    bridge.Value().RemoveChangeHandler<&ChangeCounter::Changed>(&saved);
    bridge.LiveVariable()->Value()->RemoveChangeHandler<&ChangeCounter::Changed>(&live);

    // A game without the claps: the button's rules skip them and do the rest.
    ZazuvurGame lacking({"power_puzzle.clap1_open", "power_puzzle.clap2_open"});
    // Both rows must be on for the button to take its solving branch. With row 3 or row 4 off it
    // would reset the levels instead, and the checks below would not apply.
    lacking.Set("power_puzzle.row3_on", "true");
    lacking.Set("power_puzzle.row4_on", "true");
    ZazuvurPressWaterwheelButton(lacking.rules);
    // These two values are written by the same branch that closes the claps. Finding them set
    // shows that a missing clap slot does not end the edit early; row 6 gets the same 3 as in the
    // full game.
    EXPECT_EQ(lacking.SavedText("zazuvur_general.electricity_on"), "true");
    EXPECT_EQ(lacking.SavedText("power_puzzle.row6_powerlevel"), "3");
    // The edit must not create the slot it failed to find, so the live table still answers null
    // for it.
    EXPECT_EQ(lacking.table.Variable(StateSlot("power_puzzle", "clap1_open")), nullptr);
}

// Refreshes can nest, so the hold is a count and not a flag. Two scopes bring it to 2, the end of
// the inner one leaves 1, and the end of the outer one gives 0. A plain flag would be cleared by
// the inner scope and let guarded edits through while the outer refresh was still running.
TEST(ZazuvurRulesTest, UpdatingCountHoldsUntilTheOutermostRefreshEnds)
{
    TVUpdatingCounter counter;
    EXPECT_FALSE(counter.Held());
    {
        const TVUpdatingCounter::Scope outer(counter);
        {
            const TVUpdatingCounter::Scope inner(counter);
            EXPECT_EQ(counter.Holds(), 2);
        }
        EXPECT_TRUE(counter.Held());  // a nested refresh's end keeps the outer hold
    }
    EXPECT_FALSE(counter.Held());
}

// A step is turned into a float when the user moves a slider and back into a step when the tab is
// refreshed. If the two conversions disagreed for some step, the slider would jump after a refresh
// without anyone having moved it.
TEST(ZazuvurRulesTest, EverySliderShowsAgainTheStepItWrote)
{
    struct Scale {
        const char* name;
        TVTrackScale scale;
    };
    const Scale scales[] = {
        {"garden 2 lamp", kZazuvurGarden2LampScale},
        {"oven dial", kZazuvurOvenDialScale},
        {"oil lamp", kZazuvurOilLampScale},
    };
    for (const Scale& s : scales) {
        SCOPED_TRACE(s.name);
        // Counts the steps that a simple truncation would get wrong. A float can lie slightly
        // below the exact quotient, and the product then falls just short of the whole step:
        // 29.9999 in place of 30 would be cut to 29.
        int truncationLosses = 0;
        // Both ends are real steps, so the loop includes the maximum. It tries the whole range
        // because the rounding error depends on the step, and a few samples could miss the ones
        // that fail.
        for (int p = s.scale.minimum; p <= s.scale.maximum; ++p) {
            const float value = s.scale.ValueOf(p);
            EXPECT_EQ(s.scale.PositionOf(value), p);
            // What a plain truncation of the product would show.
            if (static_cast<int>(std::trunc(static_cast<double>(value) * s.scale.divisor + s.scale.offset)) != p)
                ++truncationLosses;
        }
        // The string_view makes this a comparison of characters. Comparing the const char pointer
        // with the literal directly would compare addresses.
        if (std::string_view(s.name) == "oil lamp") {
            // More than ten oil lamp steps are lost by truncation, which shows that the round trip
            // above really tests the correction in PositionOf. The other two scales make no such
            // claim.
            EXPECT_GT(truncationLosses, 10);
        }
    }
    // Values no step writes show the truncated step, values out of range the
    // nearer end.
    EXPECT_EQ(kZazuvurOilLampScale.PositionOf(0.5f), 26);
    // Step 46 stands for 1, so one half shows at 23.
    EXPECT_EQ(kZazuvurOvenDialScale.PositionOf(0.5f), 23);
    EXPECT_EQ(kZazuvurGarden2LampScale.PositionOf(0.5f), 59);
    // NaN compares false with every number, so a clamp made of simple comparisons can let it
    // through, and converting it to int is undefined. It has to be caught separately and is shown
    // at the minimum.
    EXPECT_EQ(kZazuvurOilLampScale.PositionOf(std::numeric_limits<float>::quiet_NaN()), 1);
    // This value is far beyond the range of int, where the conversion is undefined too. The limit
    // must therefore be applied before the cast; clamping the converted number would be too late.
    EXPECT_EQ(kZazuvurOilLampScale.PositionOf(1e30f), 51);
    EXPECT_EQ(kZazuvurOilLampScale.PositionOf(-std::numeric_limits<float>::infinity()), 1);
    EXPECT_EQ(kZazuvurGarden2LampScale.PositionOf(-0.001f), 0);
    EXPECT_EQ(EntryIndexOf(2), 2);
    // A stored number with all 32 bits set becomes -1, the index that means no entry is chosen.
    // Ordinary numbers such as 2 pass through as they are.
    EXPECT_EQ(EntryIndexOf(0xFFFFFFFFu), -1);
}

// Records what the refresh-all asks of a tab.
class RecordingView final : public TVStateTabView {
public:
    // The getters give fixed answers and the plain setters drop what they are told, so values
    // shown by a refresh cannot be read back from this view. Only the reset and the missing-slot
    // calls leave a trace.
    bool Checked(TVControlId) const override { return false; }
    void SetChecked(TVControlId, bool) override {}
    int Index(TVControlId) const override { return -1; }
    void SetIndex(TVControlId, int) override {}
    int Position(TVControlId) const override { return 0; }
    void SetPosition(TVControlId, int) override {}
    bool Enabled(TVControlId) const override { return true; }
    void SetEnabled(TVControlId, bool) override {}
    void SetVisible(TVControlId, bool) override {}
    void Uncover(TVControlId, bool) override {}
    // A reset forgets the marks but keeps counting, so after it the set describes the latest
    // refresh alone while resets covers the view's whole life.
    void ResetControls() override
    {
        ++resets;
        missing.clear();
    }
    // The interface passes a general control id; the cast gives the Zazuvur control, so a test can
    // compare with names. Marking a control twice leaves one entry, and unmarking one that was
    // never marked does nothing.
    void SetSlotMissing(TVControlId control, bool isMissing) override
    {
        if (isMissing)
            missing.insert(static_cast<TVZazuvurControl>(control));
        else
            missing.erase(static_cast<TVZazuvurControl>(control));
    }

    int resets = 0;
    std::set<TVZazuvurControl> missing;
};

// Leaves out one slot behind each of two controls, runs the full refresh and then reads the log
// file from disk. The log belongs to the whole process, so the test has to put back what it
// changes.
TEST(ZazuvurRulesTest, RefreshAllDisablesTheControlsOfMissingSlotsAndLogsEachOnce)
{
    testkit::TempDir logs;
    ASSERT_TRUE(TVLog::Open(logs.Path()));
    // The old level is kept for the restore further down. The assertions that can end the test
    // early stand before the level is changed or after it is restored, so a failure does not leave
    // later tests with this level.
    const std::uint8_t level = TVLog::Level();
    TVLog::SetLevel(3);
    // Choosing where Viduzi is writes three variables, and only one of them is lacking here. That
    // is enough to have the whole control marked as missing.
    ZazuvurGame game({"live_action_zazuvur.viduzi_at_vivarium", "family_tree.lamp_position"});
    RecordingView view;
    // The rules get a pointer to the view. The view is declared after the game and dies first,
    // which is why the tab is set back to null once the refreshes are done.
    game.rules.SetTab(&view);
    ZazuvurRefreshAll(game.rules);
    // One reset serves the whole refresh. A reset for each group of controls would wipe the marks
    // set by the groups before it.
    EXPECT_EQ(view.resets, 1);
    EXPECT_EQ(view.missing,
              (std::set<TVZazuvurControl>{TVZazuvurControl::ViduziWhere, TVZazuvurControl::Garden2LampPosition}));
    // The long demo shows neither control: nothing is marked.
    ZazuvurRefreshLongDemo(game.rules);
    EXPECT_TRUE(view.missing.empty());
    game.rules.SetTab(nullptr);
    // The path is fetched while the log is open, because the file is opened again for reading
    // after the log has been closed.
    const std::filesystem::path file = TVLog::FilePath();
    TVLog::SetLevel(level);
    // Closing comes before reading, so that no line still waiting in a buffer is absent from the
    // text.
    TVLog::Close();
    std::ifstream in(file);
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function named text.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string line = "global.state.live_action_zazuvur.viduzi_at_vivarium";
    // This must hold before the next check means anything. If the name were absent, find and rfind
    // would both return npos, compare equal and let the test pass.
    ASSERT_NE(text.find(line), std::string::npos);
    // The first and the last occurrence being the same position means that there is exactly one.
    EXPECT_EQ(text.find(line), text.rfind(line));  // once for the game
    EXPECT_NE(text.find("WARNING: "), std::string::npos);

    // Every control the rules list names a Zazuvur control and a slot.
    for (const TVControlSlot& entry : ZazuvurControlSlots())
        EXPECT_LT(entry.control, kZazuvurControlCount);
}

}  // namespace
}  // namespace vt
