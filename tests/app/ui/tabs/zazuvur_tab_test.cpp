/*
 * Drives the tab's widgets against savegames built from kVariables and checks both what they show
 * and what the game then holds. A test changes a few variables, opens the savegame through the
 * fixture, which refreshes the tab, then clicks or sets widgets. Live reads a variable's text in
 * the open game, Saved its text in the saved file. A refresh has to show the file's values without
 * altering them, apart from the companions of the available book, while an edit also has to update
 * the variables that depend on it.
 */
#include "app/ui/tabs/zazuvur_tab.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSlider>
#include <QSpinBox>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "state_tab_test_support.h"
#include "testkit/state_groups_writer.h"

namespace vt {
namespace {

using C = TVZazuvurControl;

// Type codes for the third column of kVariables. The tests read B variables back as true or false,
// U8 and U32 ones as whole numbers and F ones as decimals such as 0.5.
constexpr std::uint8_t B = 9;
constexpr std::uint8_t U8 = 1;
constexpr std::uint8_t U32 = 3;
constexpr std::uint8_t F = 7;

// The Zazuvur variables of a game, with the game's types.
const testkit::StateVariable kVariables[] = {
    {"sound_puzzle", "puzzle_status", U32}, {"sound_puzzle", "davur_status", U32},
    {"sound_puzzle", "is_solved", B}, {"sound_puzzle", "is_enable", B},
    {"personality_test", "player_personality_w5_z02_n030_DoneSoundPuzzle", B},
    {"personality_test", "player_personality_w5_z04_n050_SeeZizidaGecko", B},
    {"personality_test", "player_personality_w5_z04_n130_SeeViduziFlute", B},
    {"live_action_zazuvur", "Davur_AsLeaveLab", B}, {"live_action_zazuvur", "viduzi_in_garden", B},
    {"live_action_zazuvur", "viduzi_in_garden2", B}, {"live_action_zazuvur", "firstTime_w5_z04_n040", B},
    {"live_action_zazuvur", "firstTime_w5_z04_n050", B}, {"live_action_zazuvur", "viduzi_happy_w5_z04_n050", B},
    {"live_action_zazuvur", "firstTime_w5_z04_n090", B}, {"live_action_zazuvur", "viduzi_in_study", B},
    {"live_action_zazuvur", "viduzi_at_vivarium", B}, {"live_action_zazuvur", "firstTime_w5_z04_n130", B},
    {"live_action_zazuvur", "firstTime_w1_z06_n010", B}, {"zazuvur_general", "electricity_on", B},
    {"zazuvur_general", "microscope_lens_state", U8}, {"zazuvur_general", "butterflys_out", B},
    {"zazuvur_general", "z04_n120_door_open", B}, {"zazuvur_general", "bridge_at200", B},
    {"zazuvur_general", "z01_n040_elevator", B}, {"zazuvur_general", "z01_n190_elevator", B},
    {"zazuvur_general", "z07_desordre", B}, {"zazuvur_general", "z09_n060_door_open", B},
    {"zazuvur_general", "z09_n060_drawer_open", B}, {"zazuvur_general", "necklace_on_ground", B},
    {"zazuvur_general", "dome_door_open", B}, {"zazuvur_general", "z05_n020_fire_started", B},
    {"zazuvur_general", "z05_n051_dial1_pos", F}, {"zazuvur_general", "z05_n051_dial2_pos", F},
    {"zazuvur_general", "z05_n051_dial3_pos", F}, {"zazuvur_general", "z07_n020_pillow_moved", B},
    {"zazuvur_general", "z09_n060_lamp_open", B}, {"zazuvur_general", "z09_n040_lamp_open", B},
    {"zazuvur_general", "z06_n020_door_opened", B}, {"zazuvur_general", "z06_n010_sphere_pivoted", B},
    {"zazuvur_general", "davur_desk_lamp_position", F}, {"sound", "seen_dozivaz", B}, {"amulet", "is_found", B},
    {"family_tree", "lamp_is_on", B}, {"family_tree", "lamp_position", F}, {"family_tree", "puzzle_solved", B},
    {"antenna_puzzle", "is_activated", B}, {"fireplace_puzzle", "puzzle_solved", B},
    {"zazuvur_puzzle_visited", "m_sound_visited", B}, {"zazuvur_puzzle_visited", "m_power_visited", B},
    {"zazuvur_puzzle_visited", "m_waterwheel_visited", B}, {"zazuvur_puzzle_visited", "m_telescope_visited", B},
    {"zazuvur_puzzle_visited", "m_fire_place_visited", B}, {"zazuvur_puzzle_visited", "m_family_visited", B},
    {"power_puzzle", "waterwheel_button_on", B}, {"power_puzzle", "clap1_open", B},
    {"power_puzzle", "clap2_open", B}, {"power_puzzle", "row1_powerlevel", U8},
    {"power_puzzle", "row2_powerlevel", U8}, {"power_puzzle", "row3_powerlevel", U8},
    {"power_puzzle", "row4_powerlevel", U8}, {"power_puzzle", "row5_powerlevel", U8},
    {"power_puzzle", "row6_powerlevel", U8}, {"power_puzzle", "row1_on", B}, {"power_puzzle", "row2_on", B},
    {"power_puzzle", "row3_on", B}, {"power_puzzle", "row4_on", B}, {"power_puzzle", "row5_on", B},
    {"power_puzzle", "row6_on", B},
};

constexpr TVNodePosition kAt{5, 4, 50};

// A savegame holding every Zazuvur variable: 0 or false unless given
// (bools as 0 or 1); names in `lacking` are left out of the file.
testkit::SavegameContents ZazuvurSavegame(const testkit::StateValues& values,
                                          const std::set<std::string>& lacking = {})
{
    // These views point into the strings of lacking, so they must not be used after this function
    // returns.
    const std::vector<std::string_view> left(lacking.begin(), lacking.end());
    return testing_ui::StateTabSavegame(u"Zazuvur", kAt, testkit::StateGroups(kVariables, values, left));
}

using testing_ui::ChangeWatcher;

// Ties the shared tab fixture to this tab's rules context, widget and control enum. The base
// supplies what the tests use: tab, rules, live and table, and helpers such as Open, Get, Pick and
// Saved.
class ZazuvurTabTest : public testing_ui::StateTabTest<TVZazuvurContext, TVZazuvurTab, C> {
protected:
    ZazuvurTabTest() : StateTabTest(kVariables, kAt, "zazuvur.m4s") {}
};

TEST_F(ZazuvurTabTest, EachEditionShowsItsSections)
{
    EXPECT_EQ(tab.size(), QSize(808, 556));
    EXPECT_EQ(rules.Tab(), &tab.Binding());
    Open(ZazuvurSavegame({}), &TVZazuvurTab::RefreshLongDemo);
    std::set<C> shown;
    for (C c : {C::DavurPuzzle, C::Garden, C::VozarozudStudy, C::Garden2, C::Power, C::Observatory, C::CrystalViewer,
                C::DavurRoom, C::Kitchen, C::Fireplace, C::LinkingChamber, C::ViduziRoom, C::DavurStudy,
                C::ElevatorLabel, C::Elevator, C::BridgeLabel, C::Bridge, C::VudurirBook})
        if (Shown(c))
            shown.insert(c);
    // DavurPuzzle counts as shown although its cover lies over it. Hiding by edition and covering
    // are separate, so the cover gets its own check.
    EXPECT_EQ(shown, (std::set<C>{C::DavurPuzzle, C::ElevatorLabel, C::Elevator}));
    EXPECT_TRUE(tab.Cover(C::DavurPuzzle)->isVisibleTo(&tab));

    // The book's box shows the opposite of firstTime_w1_z06_n010, so the value 1 leaves it
    // unchecked. The click below then checks it, and the true in z07_desordre comes from that
    // click, not from the refresh.
    Open(ZazuvurSavegame({{"live_action_zazuvur.firstTime_w1_z06_n010", 1}}), &TVZazuvurTab::RefreshShortDemo);
    shown.clear();
    for (C c : {C::DavurPuzzle, C::Garden, C::VozarozudStudy, C::Garden2, C::Power, C::Observatory, C::CrystalViewer,
                C::DavurRoom, C::Kitchen, C::Fireplace, C::LinkingChamber, C::ViduziRoom, C::DavurStudy,
                C::ElevatorLabel, C::Elevator, C::BridgeLabel, C::Bridge, C::VudurirBook})
        if (Shown(c))
            shown.insert(c);
    EXPECT_EQ(shown, (std::set<C>{C::Fireplace, C::DavurRoom, C::LinkingChamber, C::BridgeLabel, C::Bridge,
                                  C::VudurirBook}));
    // The short demo has no Dozivaz: the book leaves it alone.
    Get<QCheckBox>(C::VudurirBook)->click();
    EXPECT_EQ(Saved("zazuvur_general.z07_desordre"), "true");
    EXPECT_EQ(Saved("sound.seen_dozivaz"), "false");

    // The full refresh runs on a tab two demo refreshes have used, so it has to bring back what
    // they hid: Kitchen in both, DavurPuzzle in the short demo.
    Open(ZazuvurSavegame({}));
    EXPECT_TRUE(Shown(C::Kitchen));
    EXPECT_TRUE(Shown(C::DavurPuzzle));
    EXPECT_FALSE(Get<QGroupBox>(C::CrystalViewer)->isEnabled());
}

TEST_F(ZazuvurTabTest, CoversHideTheirSectionsUntilClickedOrVisited)
{
    Open(ZazuvurSavegame({{"zazuvur_puzzle_visited.m_waterwheel_visited", 1}}));
    EXPECT_FALSE(tab.Cover(C::Power)->isVisibleTo(&tab));  // either visited variable opens it
    EXPECT_TRUE(Shown(C::Row1));
    EXPECT_TRUE(tab.Cover(C::Observatory)->isVisibleTo(&tab));
    EXPECT_FALSE(Shown(C::DomeOpened));

    Open(ZazuvurSavegame({}));
    EXPECT_TRUE(tab.Cover(C::Power)->isVisibleTo(&tab));  // covered again by the next refresh-all
    EXPECT_FALSE(Shown(C::WaterwheelLever));
    // Emitting the signal runs the connected slots without a mouse event or a window on the
    // screen.
    Q_EMIT tab.Cover(C::Power)->clicked();
    EXPECT_TRUE(Shown(C::WaterwheelLever));
    // One visited variable is enough to open the section, but the click writes both.
    EXPECT_EQ(Live("zazuvur_puzzle_visited.m_power_visited"), "true");
    EXPECT_EQ(Live("zazuvur_puzzle_visited.m_waterwheel_visited"), "true");
}

TEST_F(ZazuvurTabTest, PowerPuzzleFollowsTheLeverRowsAndButton)
{
    // Rows 2, 5 and 6 start at 0. Despite its name, waterwheel_button_on belongs to the lever and
    // not to the button: at 1 it leaves the rows enabled.
    Open(ZazuvurSavegame({{"zazuvur_puzzle_visited.m_power_visited", 1},
                          {"power_puzzle.waterwheel_button_on", 1},
                          {"power_puzzle.clap1_open", 1},
                          {"power_puzzle.clap2_open", 1},
                          {"power_puzzle.row1_powerlevel", 9},
                          {"power_puzzle.row1_on", 1},
                          {"power_puzzle.row3_powerlevel", 5},
                          {"power_puzzle.row4_powerlevel", 5}}));
    auto* row3 = Get<QSpinBox>(C::Row3);
    auto* button = Get<TVToggleButton>(C::WaterwheelButton);
    EXPECT_TRUE(row3->isEnabled());
    EXPECT_EQ(row3->value(), 5);
    // The user sets rows 3 and 4 at their levels, then presses the button.
    row3->setValue(4);
    // Row 3 already showed 5, and QSpinBox sends valueChanged only when the value differs, so
    // setting 5 directly would have done nothing. Going to 4 and back makes a real edit, which
    // turns row3_on to true.
    row3->setValue(5);
    Get<QSpinBox>(C::Row4)->setValue(4);
    Get<QSpinBox>(C::Row4)->setValue(5);
    EXPECT_EQ(Live("power_puzzle.row3_on"), "true");
    button->click();
    EXPECT_TRUE(button->isChecked());
    EXPECT_FALSE(button->isEnabled());
    // The levels that solve the puzzle, from row 1 to row 6. The test set rows 3 and 4 alone, yet
    // rows 2, 5 and 6, at 0 in the file, have to end at 6, 6 and 3.
    const char* levels[] = {"9", "6", "5", "5", "6", "3"};
    for (int i = 0; i < 6; ++i) {
        const std::string row = "power_puzzle.row" + std::to_string(i + 1);
        EXPECT_EQ(Saved(row + "_powerlevel"), levels[i]);
        EXPECT_EQ(Live(row + "_on"), "true");
    }
    // This variable runs opposite to the button: false while the button is held in, true again
    // once a row releases it.
    EXPECT_EQ(Live("power_puzzle.clap1_open"), "false");
    EXPECT_EQ(Live("zazuvur_general.electricity_on"), "true");
    // A row off its level releases the button.
    row3->setValue(4);
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(Live("power_puzzle.clap1_open"), "true");
    // Pressing it again with row 3 off keeps it released.
    button->click();
    // A click by itself checks the button, so finding it unchecked means the rule took the press
    // back, because row 3 stands at 4 instead of 5.
    EXPECT_FALSE(button->isChecked());

    // Releasing the lever resets and disables the rows.
    Get<QCheckBox>(C::WaterwheelLever)->click();
    // Rows 1 and 5 rest at 9 and 6, which are also their solving levels; the other four fall to 0.
    const int released[] = {9, 0, 0, 0, 6, 0};
    const C rows[] = {C::Row1, C::Row2, C::Row3, C::Row4, C::Row5, C::Row6};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Get<QSpinBox>(rows[i])->value(), released[i]);
        EXPECT_FALSE(Get<QSpinBox>(rows[i])->isEnabled());
        EXPECT_EQ(Saved("power_puzzle.row" + std::to_string(i + 1) + "_powerlevel"), std::to_string(released[i]));
    }
    EXPECT_EQ(Saved("power_puzzle.waterwheel_button_on"), "false");
}

TEST_F(ZazuvurTabTest, FireplaceGardenAndSlidersKeepTheirRules)
{
    // Both lamp variables start at 1 so that the solved box is enabled. With z09_n040_lamp_open at
    // 0, as in game a of a later test, it is disabled.
    Open(ZazuvurSavegame({{"zazuvur_puzzle_visited.m_fire_place_visited", 1},
                          {"zazuvur_general.z09_n060_lamp_open", 1},
                          {"zazuvur_general.z09_n040_lamp_open", 1},
                          {"fireplace_puzzle.puzzle_solved", 1},
                          {"zazuvur_general.davur_desk_lamp_position", 0.5},
                          {"zazuvur_general.z05_n051_dial1_pos", 0.5},
                          {"family_tree.lamp_position", 0.5},
                          {"live_action_zazuvur.firstTime_w5_z04_n050", 1}}));
    auto* solved = Get<QCheckBox>(C::FireplaceSolved);
    EXPECT_TRUE(solved->isEnabled());
    EXPECT_TRUE(solved->isChecked());
    Get<QCheckBox>(C::BedLampOn)->click();
    // Switching the lamp off does more than disable the box: it clears the solution in the widget
    // and in the game.
    EXPECT_FALSE(solved->isChecked());
    EXPECT_FALSE(solved->isEnabled());
    EXPECT_EQ(Live("fireplace_puzzle.puzzle_solved"), "false");
    Get<QCheckBox>(C::BedLampOn)->click();
    EXPECT_TRUE(solved->isEnabled());

    // The refresh moved the sliders and wrote nothing back.
    EXPECT_EQ(Get<QSlider>(C::OilLamp)->value(), 26);
    EXPECT_EQ(Get<QSlider>(C::OvenDial1)->value(), 23);
    EXPECT_EQ(Get<QSlider>(C::Garden2LampPosition)->value(), 59);
    EXPECT_EQ(Saved("zazuvur_general.z05_n051_dial1_pos"), "0.5");
    EXPECT_EQ(Saved("family_tree.lamp_position"), "0.5");
    // The two pairs checked here fit (step - 1) / 50: step 4 gives 3 / 50 = 0.06 and step 26 gives
    // 25 / 50 = 0.5.
    Get<QSlider>(C::OilLamp)->setValue(4);
    EXPECT_EQ(Live("zazuvur_general.davur_desk_lamp_position"), "0.06");
    Get<QSlider>(C::OilLamp)->setValue(26);
    EXPECT_EQ(Live("zazuvur_general.davur_desk_lamp_position"), "0.5");

    // "Speech done" sees the gecko only with "with".
    Pick(C::Gecko, 1);
    // Index 1 is "without" and index 0 "with". The speech stays done while the pick changes, so
    // the second pick alone has to turn the variable to true.
    Get<QCheckBox>(C::GardenSpeechDone)->click();
    EXPECT_EQ(Live("personality_test.player_personality_w5_z04_n050_SeeZizidaGecko"), "false");
    Pick(C::Gecko, 0);
    EXPECT_EQ(Live("personality_test.player_personality_w5_z04_n050_SeeZizidaGecko"), "true");
}

TEST_F(ZazuvurTabTest, EverySliderShowsTheStepItSavedAfterReopening)
{
    Open(ZazuvurSavegame({}));
    for (C c : {C::OilLamp, C::OvenDial2, C::Garden2LampPosition}) {
        auto* bar = Get<QSlider>(c);
        // Walks both ends and each step between, since the conversion to a stored number and back
        // may lose a step anywhere. Step 4 of the oil lamp is stored as 0.06, for example; if that
        // came back slightly low and were cut down instead of rounded, step 3 would show.
        for (int p = bar->minimum(); p <= bar->maximum(); ++p) {
            bar->setValue(p);
            SaveAndReopen();
            ASSERT_EQ(bar->value(), p) << static_cast<int>(c);
        }
    }
}

TEST_F(ZazuvurTabTest, OpeningAGameGivesTheSameStateWhateverWasOpenBefore)
{
    // A game whose controls, left by the previous one, would otherwise decide
    // what the refresh writes: its bed lamp is off but its puzzle solved, its
    // book not yet available, its sphere closed.
    const testkit::SavegameContents a = ZazuvurSavegame({{"fireplace_puzzle.puzzle_solved", 1},
                                                         {"zazuvur_general.z09_n060_lamp_open", 1},
                                                         {"live_action_zazuvur.firstTime_w1_z06_n010", 1},
                                                         {"zazuvur_general.z07_desordre", 1},
                                                         {"sound.seen_dozivaz", 1},
                                                         {"zazuvur_general.z06_n010_sphere_pivoted", 1},
                                                         {"live_action_zazuvur.firstTime_w5_z04_n050", 1},
                                                         {"live_action_zazuvur.viduzi_happy_w5_z04_n050", 1}});
    // Unlike a, this game has the bed lamp on with the puzzle unsolved, the book available, as its
    // firstTime_w1_z06_n010 is 0, and the gecko seen. A refresh of a that still read these
    // controls would save a different state.
    const testkit::SavegameContents b =
        ZazuvurSavegame({{"zazuvur_general.z09_n040_lamp_open", 1},
                         {"zazuvur_general.z09_n060_lamp_open", 1},
                         {"zazuvur_general.z06_n020_door_opened", 1},
                         {"power_puzzle.waterwheel_button_on", 1},
                         {"personality_test.player_personality_w5_z04_n050_SeeZizidaGecko", 1}});
    const testkit::SavegameContents c = ZazuvurSavegame({{"zazuvur_puzzle_visited.m_power_visited", 1}});

    Open(a);
    // The reference state, taken before b or c has touched the tab.
    const auto first = SavedState();
    Open(b);
    Open(a);
    const auto afterB = SavedState();
    Open(c);
    Open(a);
    EXPECT_EQ(SavedState(), first);
    EXPECT_EQ(afterB, first);
    // A's own state stands: nothing the previous game left behind edited it.
    EXPECT_EQ(first.at("fireplace_puzzle.puzzle_solved"), "true");
    EXPECT_EQ(first.at("zazuvur_general.z07_desordre"), "true");
    EXPECT_EQ(first.at("zazuvur_general.z06_n010_sphere_pivoted"), "true");
    EXPECT_EQ(first.at("personality_test.player_personality_w5_z04_n050_SeeZizidaGecko"), "false");
    // Disabled yet still checked: opening a file with the bed lamp off keeps its solution, whereas
    // switching the lamp off by hand clears it. The refresh must not run that edit.
    EXPECT_FALSE(Get<QCheckBox>(C::FireplaceSolved)->isEnabled());
    EXPECT_TRUE(Get<QCheckBox>(C::FireplaceSolved)->isChecked());

    // And a box that reads true still runs its edit, as on the first load:
    // the book available writes its companions.
    Open(ZazuvurSavegame({{"live_action_zazuvur.firstTime_w1_z06_n010", 0}}));
    // Both variables are 0 in this file, so the opening itself wrote them.
    EXPECT_EQ(Saved("zazuvur_general.z07_desordre"), "true");
    EXPECT_EQ(Live("sound.seen_dozivaz"), "true");
}

TEST_F(ZazuvurTabTest, FileValuesOutOfRangeShowClampedOrNoEntryAndMissingSlotsDisable)
{
    Open(ZazuvurSavegame({{"sound_puzzle.puzzle_status", 7},
                          {"sound_puzzle.davur_status", 5},
                          {"zazuvur_general.microscope_lens_state", 200},
                          {"power_puzzle.waterwheel_button_on", 1},
                          {"power_puzzle.clap1_open", 1},
                          {"power_puzzle.row1_powerlevel", 200},
                          {"power_puzzle.row6_powerlevel", 9},
                          {"zazuvur_general.davur_desk_lamp_position", std::numeric_limits<double>::quiet_NaN()},
                          {"zazuvur_general.z05_n051_dial3_pos", 1e9}},
                         {"family_tree.lamp_position", "live_action_zazuvur.viduzi_in_garden"}));
    // A value without an entry selects nothing, which QComboBox reports as -1.
    EXPECT_EQ(Get<QComboBox>(C::DavurStatus)->currentIndex(), -1);
    EXPECT_EQ(Get<QComboBox>(C::DavurState)->currentIndex(), -1);
    EXPECT_EQ(Get<QComboBox>(C::LensSize)->currentIndex(), -1);
    // Each row has its own upper limit: 200 shows as 10 in row 1, and 9 shows as 4 in row 6.
    EXPECT_EQ(Get<QSpinBox>(C::Row1)->value(), 10);
    EXPECT_EQ(Get<QSpinBox>(C::Row6)->value(), 4);
    // NaN compares false with every number, so a plain range check can let it through, and
    // converting it to an integer is undefined. The slider still has to end on a definite step,
    // here 1, while 1e9 stops at 46.
    EXPECT_EQ(Get<QSlider>(C::OilLamp)->value(), 1);
    EXPECT_EQ(Get<QSlider>(C::OvenDial3)->value(), 46);
    // Showing them wrote nothing back.
    EXPECT_EQ(Saved("sound_puzzle.puzzle_status"), "7");
    EXPECT_EQ(Saved("zazuvur_general.microscope_lens_state"), "200");
    EXPECT_EQ(Saved("power_puzzle.row1_powerlevel"), "200");

    // A lacking variable disables its own control, not the whole section: Garden2LampOn stays
    // enabled beside the lamp's position. Saving must not add the variable either.
    EXPECT_FALSE(Get<QSlider>(C::Garden2LampPosition)->isEnabled());
    EXPECT_FALSE(Get<QCheckBox>(C::GardenViduzi)->isEnabled());
    EXPECT_TRUE(Get<QCheckBox>(C::Garden2LampOn)->isEnabled());
    EXPECT_EQ(Saved("family_tree.lamp_position"), "(none)");

    // The next game has them again: enabled again.
    Open(ZazuvurSavegame({}));
    EXPECT_TRUE(Get<QSlider>(C::Garden2LampPosition)->isEnabled());
    EXPECT_TRUE(Get<QCheckBox>(C::GardenViduzi)->isEnabled());
}

TEST_F(ZazuvurTabTest, AnEditOnTheTabReachesTheLiveGameAndTheSavedFile)
{
    Open(ZazuvurSavegame({{"zazuvur_general.bridge_at200", 1}}));
    // Index 0 stands for true and index 1 for false.
    EXPECT_EQ(Get<QComboBox>(C::Bridge)->currentIndex(), 0);
    ChangeWatcher watcher;
    TVValue& bridge = live.Cell("zazuvur_general.bridge_at200");
    bridge.AddChangeHandler<&ChangeWatcher::Changed>(&watcher);
    Pick(C::Bridge, 1);
    EXPECT_EQ(watcher.count, 1);
    EXPECT_EQ(bridge.GetString(), "false");
    // The handler points at watcher, a local object, so it is removed while both watcher and the
    // cell exist, before another game is opened.
    bridge.RemoveChangeHandler<&ChangeWatcher::Changed>(&watcher);

    // With nullptr the file is opened without a refresh. Setting index 0 then makes the box
    // disagree with the stored false; as this is no user pick, the variable has to stay false and
    // RefreshAll has to put the box back to 1.
    Open(Save(), nullptr);
    Get<QComboBox>(C::Bridge)->setCurrentIndex(0);
    tab.RefreshAll();
    EXPECT_EQ(Saved("zazuvur_general.bridge_at200"), "false");
    EXPECT_EQ(Get<QComboBox>(C::Bridge)->currentIndex(), 1);
}

TEST_F(ZazuvurTabTest, TheTabLeavesTheRulesWhenDestroyed)
{
    TVZazuvurContext other{table};
    {
        TVZazuvurTab second(other);
        EXPECT_NE(other.Tab(), nullptr);
    }
    // The rules reach their tab through this pointer, so leaving it set would let a later rule use
    // a destroyed tab.
    EXPECT_EQ(other.Tab(), nullptr);
    ZazuvurSetGardenSpeechDone(other, true);  // no tab: variables only
}

}  // namespace
}  // namespace vt
