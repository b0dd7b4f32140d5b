/*
 * Drives the Vizev tab through its widgets and compares what it shows with the game state behind
 * it. Savegames are built in memory from variable names and values, opened through the shared
 * fixture, and read back as widgets, as live variables and as saved variables. Edits enter through
 * the widgets, so the tab's signal handling and its coupling rules run as for a user's change.
 * Much of the checking is about two rules: showing a game must not alter its values, and what it
 * shows must not depend on the game opened before.
 */
#include "app/ui/tabs/vizev_tab.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSlider>
#include <QSpinBox>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state_tab_test_support.h"
#include "testkit/sample/vizev_states.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

using C = TVVizevControl;

// Goes both to the savegame builder and to the fixture, so that the file and the test setup agree
// on the position.
constexpr TVNodePosition kAt{3, 4, 130};

testkit::SavegameContents SavegameOf(std::vector<testkit::SaveGroup> groups)
{
    return testing_ui::StateTabSavegame(u"Vizev", kAt, std::move(groups));
}

// A name in `lacking` is absent from the file altogether, which is not the same as holding 0: the
// tab disables the control bound to it, although the live game does have the variable.
testkit::SavegameContents VizevSavegame(const testkit::VizevValues& values,
                                        std::span<const std::string_view> lacking = {})
{
    return SavegameOf(testkit::VizevStates(values, lacking));
}

using testing_ui::ChangeWatcher;

// The live game holds every Vizev game-state variable.
class VizevTabTest : public testing_ui::StateTabTest<TVVizevContext, TVVizevTab, C> {
protected:
    VizevTabTest() : StateTabTest(testkit::VizevVariables(), kAt, "vizev.m4s") {}

    QString Text(C control) { return Get<QLabel>(control)->text(); }
    // An empty string stands for no selection, as with a console that is on but still at step 0.
    // The test of out-of-range values checks currentIndex() for -1 instead, which cannot be
    // confused with an entry's text.
    QString Chosen(C list)
    {
        auto* box = Get<QComboBox>(list);
        return box->currentIndex() < 0 ? QString() : box->currentText();
    }
    // The texts come in index order, so a place in the result is also the index to give to Pick:
    // with "1" and "4" listed, index 1 chooses "4".
    QStringList Entries(C list)
    {
        QStringList entries;
        auto* box = Get<QComboBox>(list);
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        return entries;
    }
};

// Each is the common start of one console's variable names, completed by a suffix such as "power"
// or "lever_state". The last underscore belongs to the prefix, so suffixes are added without one.
const std::string kGarden = "rockship_puzzle.n070_";
const std::string kDocking = "rockship_puzzle.n230_";
const std::string kIsland = "rockship_puzzle.z04n130_";

TEST_F(VizevTabTest, TheSampleGameShowsOnEveryPartAndItsRefreshChangesNothing)
{
    EXPECT_EQ(tab.size(), QSize(808, 556));
    EXPECT_EQ(rules.Tab(), &tab.Binding());
    const testkit::SavegameContents sample = SavegameOf(testkit::VizevSampleStates());
    Open(sample);
    // The expected state comes from loading the same bytes into a separate savegame that no tab
    // has touched. A state taken from the tab's own game after opening would already contain a
    // wrong write and hide it.
    std::map<std::string, std::string> file;
    {
        // The state as the file has it, read back untouched.
        const std::vector<std::byte> bytes = testkit::WriteSavegame(sample);
        TVStream stream(bytes, "vizev.m4s");
        TVSavegame untouched;
        std::string error;
        ASSERT_TRUE(untouched.Load(stream, 3, error)) << error;
        file = testing_ui::SavedStateOf(untouched);
    }
    EXPECT_EQ(SavedState(), file);

    EXPECT_TRUE(Get<QCheckBox>(C::MailboxOpened)->isChecked());
    EXPECT_EQ(Chosen(C::ElevatorLevel), "2");
    EXPECT_EQ(Chosen(C::GardenDeviceCursor), "Right");
    EXPECT_EQ(Get<QSlider>(C::LabNut)->value(), 30);
    EXPECT_TRUE(Get<QCheckBox>(C::BigRockUp)->isEnabled());
    EXPECT_TRUE(Get<QCheckBox>(C::BigRockUp)->isChecked());

    EXPECT_FALSE(Covered(C::Power));
    // The garden console stands at its last step, 3, so its choice of 2 counts as power. The
    // docking console is at step 2 of 5 and its choice adds nothing yet, which is why the total
    // below is 2 and not 4.
    EXPECT_EQ(Get<QSpinBox>(C::GardenStep)->value(), 3);
    EXPECT_EQ(Chosen(C::GardenChoice), "2");
    EXPECT_EQ(Get<QSpinBox>(C::DockingStep)->value(), 2);
    EXPECT_EQ(Entries(C::DockingChoice), (QStringList{"0", "2"}));
    EXPECT_EQ(Chosen(C::DockingChoice), "2");
    EXPECT_FALSE(Get<QSpinBox>(C::IslandStep)->isEnabled());
    EXPECT_FALSE(Get<QComboBox>(C::IslandChoice)->isEnabled());
    // The levels expected in these tests fit 7 plus garden power minus docking power, with 9 as
    // the upper limit: 7 + 2 = 9 here, 7 + 3 - 7 = 3 in the console test, and 7 when neither has
    // power.
    EXPECT_EQ(Text(C::RockshipLevel), "9");
    EXPECT_EQ(Text(C::TotalPower), "2");

    EXPECT_FALSE(Covered(C::Tuning));
    EXPECT_EQ(Get<QSlider>(C::RouletteLeft)->value(), 4);
    EXPECT_EQ(Get<QSlider>(C::RouletteMiddle)->value(), 3);
    EXPECT_EQ(Get<QSlider>(C::RouletteRight)->value(), 7);
    EXPECT_TRUE(Shown(C::InstrumentTuned));
    EXPECT_TRUE(Get<QLabel>(C::InstrumentTuned)->font().bold());

    EXPECT_FALSE(Covered(C::FrequencyLocks));
    EXPECT_EQ(Get<QSlider>(C::QuartzFrame)->maximum(), 1481);
    EXPECT_EQ(Get<QSlider>(C::QuartzFrame)->value(), 45);
    EXPECT_EQ(Text(C::QuartzStatus), "Shaking");
    EXPECT_EQ(Text(C::RubyStatus), "Locked");
    EXPECT_EQ(Text(C::RocStatus), "Unlocked");
    EXPECT_EQ(Text(C::NaraStatus), "Vibrating");

    EXPECT_EQ(Get<QSlider>(C::Statuette)->value(), 1);
    EXPECT_TRUE(Get<QCheckBox>(C::NaraGone)->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(C::ElevatorPresent)->isEnabled());
    EXPECT_FALSE(Get<QCheckBox>(C::ElevatorPresent)->isChecked());
}

TEST_F(VizevTabTest, CoversHideTheirSectionsUntilClickedOrVisited)
{
    // Each slider shows its variable plus one, and the variables are numbered from right to left:
    // roulette1State 6 is the right slider at 7, roulette2State 2 the middle one at 3,
    // roulette3State 3 the left one at 4. This is the tuned combination.
    Open(VizevSavegame({{"tuning_puzzle.roulette1State", 6},
                        {"tuning_puzzle.roulette2State", 2},
                        {"tuning_puzzle.roulette3State", 3}}));
    EXPECT_TRUE(Covered(C::Power));
    EXPECT_TRUE(Covered(C::Tuning));
    EXPECT_TRUE(Covered(C::FrequencyLocks));
    EXPECT_FALSE(Shown(C::GardenStep));
    EXPECT_FALSE(Shown(C::QuartzFrame));
    EXPECT_FALSE(Shown(C::RouletteLeft));
    EXPECT_TRUE(Shown(C::InstrumentTuned));  // the solved text stands over the cover

    // Emitting the signal runs the connected code without a mouse event. The tuning and lock
    // sections share one visited flag, so uncovering either uncovers both, while the power section
    // has a flag of its own and stays covered.
    Q_EMIT tab.Cover(C::FrequencyLocks)->clicked();
    EXPECT_FALSE(Covered(C::FrequencyLocks));
    EXPECT_FALSE(Covered(C::Tuning));
    EXPECT_TRUE(Covered(C::Power));
    EXPECT_TRUE(Shown(C::RouletteLeft));
    EXPECT_TRUE(Shown(C::InstrumentTuned));
    EXPECT_EQ(Live("vizev_puzzle_visited.m_splinter_cell_visited"), "true");
    EXPECT_EQ(Live("vizev_puzzle_visited.m_rockship_visited"), "false");

    // Untuning hides the text, tuning again shows it.
    Get<QSlider>(C::RouletteMiddle)->setValue(4);
    // One slider off its place is enough to lose the tuning, as the other two have not moved.
    EXPECT_FALSE(Shown(C::InstrumentTuned));
    EXPECT_EQ(Live("tuning_puzzle.roulette2State"), "3");
    Get<QSlider>(C::RouletteMiddle)->setValue(3);
    EXPECT_TRUE(Shown(C::InstrumentTuned));

    Q_EMIT tab.Cover(C::Power)->clicked();
    EXPECT_TRUE(Shown(C::IslandChoice));
    EXPECT_EQ(Live("vizev_puzzle_visited.m_rockship_visited"), "true");

    // The next game, not visited, is covered again.
    Open(VizevSavegame({}));
    EXPECT_TRUE(Covered(C::Power));
    EXPECT_TRUE(Covered(C::Tuning));
    EXPECT_FALSE(Shown(C::InstrumentTuned));
}

TEST_F(VizevTabTest, ConsolesFollowTheirStepSelectorsAndOnBoxes)
{
    Open(VizevSavegame({{"vizev_puzzle_visited.m_rockship_visited", 1},
                        {kDocking + "console_is_on", 1},
                        {kDocking + "lever_state", 1},
                        {kGarden + "console_is_on", 1},
                        {kGarden + "power", 3},
                        {kGarden + "lever_state", 1}}));
    // No step has been taken, so the selector is enabled at 0 with nothing chosen. The garden's
    // power of 3 would give level 10, which the label shows as the limit, 9.
    auto* step = Get<QSpinBox>(C::DockingStep);
    EXPECT_TRUE(step->isEnabled());
    EXPECT_EQ(step->value(), 0);
    EXPECT_EQ(Chosen(C::DockingChoice), "");
    EXPECT_EQ(Text(C::RockshipLevel), "9");

    // Leaving step 0 fills the list for step 1 and takes its first entry, which is written at
    // once. Before the last step a choice goes into instant_power, power stays 0, and
    // shift_counter records the step.
    step->stepUp();
    EXPECT_EQ(Entries(C::DockingChoice), (QStringList{"1", "4"}));
    EXPECT_EQ(Chosen(C::DockingChoice), "1");
    EXPECT_EQ(Live(kDocking + "instant_power"), "1");
    EXPECT_EQ(Live(kDocking + "lever_state"), "0");
    EXPECT_EQ(Live(kDocking + "power"), "0");
    EXPECT_EQ(Live(kDocking + "shift_counter"), "1");
    // The lever moves with the choice: 0 for the first of the two entries, 2 for the second. Its
    // value at rest is 1, as switching the console off shows further down.
    Pick(C::DockingChoice, 1);
    EXPECT_EQ(Live(kDocking + "instant_power"), "4");
    EXPECT_EQ(Live(kDocking + "lever_state"), "2");

    step->setValue(5);
    step->stepUp();  // beyond the last step: refused
    EXPECT_EQ(step->value(), 5);
    EXPECT_EQ(Entries(C::DockingChoice), (QStringList{"2", "3", "4", "5", "6", "7"}));
    // A choice at the last step is the one that counts: the 7 goes into power and the counter
    // returns to 0. The level drops to 7 + 3 - 7 = 3, and the total is 3 from the garden plus 7.
    Pick(C::DockingChoice, 5);
    EXPECT_EQ(Live(kDocking + "power"), "7");
    EXPECT_EQ(Live(kDocking + "shift_counter"), "0");
    EXPECT_EQ(Live("rockship_puzzle.rockship_level"), "3");
    EXPECT_EQ(Text(C::RockshipLevel), "3");
    EXPECT_EQ(Text(C::TotalPower), "10");

    // Off: back to step 0, disabled, the variables at rest, the level again.
    Get<QCheckBox>(C::DockingConsoleOn)->click();
    EXPECT_EQ(step->value(), 0);
    EXPECT_FALSE(step->isEnabled());
    EXPECT_FALSE(Get<QComboBox>(C::DockingChoice)->isEnabled());
    EXPECT_EQ(Entries(C::DockingChoice), (QStringList{"0"}));
    EXPECT_EQ(Live(kDocking + "console_is_on"), "false");
    EXPECT_EQ(Live(kDocking + "power"), "0");
    EXPECT_EQ(Live(kDocking + "lever_state"), "1");
    EXPECT_EQ(Live("rockship_puzzle.rockship_level"), "9");
    EXPECT_EQ(Text(C::TotalPower), "3");
    // On again: enabled, nothing written.
    const auto before = SavedState();
    Get<QCheckBox>(C::DockingConsoleOn)->click();
    EXPECT_TRUE(step->isEnabled());
    auto after = SavedState();
    // The one variable that may differ is set back in the copy, so comparing the whole maps
    // catches a write to any other variable.
    after[kDocking + "console_is_on"] = "false";
    EXPECT_EQ(after, before);
}

TEST_F(VizevTabTest, NaraTheElevatorAndTheRocksStayCoupled)
{
    Open(VizevSavegame({{"splinter_cell_puzzle.nara_state", 1},
                        {"sound.revavo_done", 1},
                        {"revavo_general.elevatorblockedUp", 1},
                        {"revavo_general.z04_n170_blockingrock_free", 1},
                        {"revavo_general.z04_n110_blockingrock_up", 1}}));
    // The file has Nara and the small rock gone, the conditions under which the elevator box and
    // the big rock box can be edited. Taking a condition away forces the dependent box to a fixed
    // value and disables it: present for the elevator, not up for the big rock.
    auto* elevator = Get<QCheckBox>(C::ElevatorPresent);
    EXPECT_TRUE(elevator->isEnabled());
    EXPECT_FALSE(elevator->isChecked());
    // The box starts checked, so this click brings Nara back. It reaches four variables:
    // nara_state and revavo_done become false, the elevator is put in place and its blocked flag
    // is cleared.
    Get<QCheckBox>(C::NaraGone)->click();
    EXPECT_TRUE(elevator->isChecked());
    EXPECT_FALSE(elevator->isEnabled());
    EXPECT_EQ(Live("splinter_cell_puzzle.nara_state"), "false");
    EXPECT_EQ(Live("sound.revavo_done"), "false");
    EXPECT_EQ(Live("splinter_cell_puzzle.elevator_w3_z06_n070_position"), "true");
    EXPECT_EQ(Live("revavo_general.elevatorblockedUp"), "false");

    auto* bigRock = Get<QCheckBox>(C::BigRockUp);
    EXPECT_TRUE(bigRock->isChecked());
    Get<QCheckBox>(C::SmallRockGone)->click();
    EXPECT_FALSE(bigRock->isChecked());
    EXPECT_FALSE(bigRock->isEnabled());
    EXPECT_EQ(Live("revavo_general.z04_n110_blockingrock_up"), "false");

    // A game where Nara is still there shows the elevator present, disabled.
    Open(VizevSavegame({{"splinter_cell_puzzle.elevator_w3_z06_n070_position", 0}}));
    // The file holds 0 for the elevator, yet the box is checked: while Nara is there, that decides
    // and not the elevator's own variable. The pointers taken earlier are still valid because
    // opening a game refills the widgets and does not rebuild them.
    EXPECT_TRUE(elevator->isChecked());
    EXPECT_FALSE(elevator->isEnabled());
    EXPECT_FALSE(bigRock->isEnabled());
}

TEST_F(VizevTabTest, EverySliderShowsTheStepItSavedAfterReopening)
{
    Open(VizevSavegame({{"vizev_puzzle_visited.m_splinter_cell_visited", 1}}));
    for (C c : {C::LabNut, C::RouletteLeft, C::RouletteMiddle, C::RouletteRight, C::Statuette}) {
        auto* bar = Get<QSlider>(c);
        // Each position makes a full trip through the file, so an offset or rounding error
        // anywhere in the range comes back as a different position. The test stops at the first
        // one that fails and prints the control's number.
        for (int p = bar->minimum(); p <= bar->maximum(); ++p) {
            bar->setValue(p);
            SaveAndReopen();
            ASSERT_EQ(bar->value(), p) << static_cast<int>(c);
        }
    }
    // The locks: at each status boundary, with the status their file holds.
    const std::pair<int, const char*> stops[] = {{2, "Vibrating"}, {29, "Vibrating"}, {30, "Shaking"},
                                                 {59, "Shaking"},  {60, "Unlocked"},  {1, "Locked"}};
    for (C c : {C::QuartzFrame, C::RubyFrame, C::RocFrame, C::NaraFrame}) {
        auto* bar = Get<QSlider>(c);
        // Finds the status label by distance. The frame and status controls must follow the same
        // order in the enum, because the gap measured for Quartz is used for all four locks.
        const C status = static_cast<C>(ControlId(c) + (ControlId(C::QuartzStatus) - ControlId(C::QuartzFrame)));
        for (const auto& [p, text] : stops) {
            bar->setValue(p);
            // The text is checked twice, first as the edit sets it and then as opening the saved
            // file works it out, since the two must agree.
            EXPECT_EQ(Text(status), text);
            SaveAndReopen();
            ASSERT_EQ(bar->value(), p);
            EXPECT_EQ(Text(status), text);
        }
        // The top end is read from the slider because the locks differ: 1481 for Quartz, 371 for
        // Nara.
        bar->setValue(bar->maximum());
        SaveAndReopen();
        EXPECT_EQ(bar->value(), bar->maximum());
    }
    // Nara comes last in the loop and was left at its maximum, well past 60, so its lock must hold
    // the unlocked state, 4.
    EXPECT_EQ(Saved("splinter_cell_puzzle.lock_nara_state"), "4");
    EXPECT_EQ(Live("splinter_cell_puzzle.lock_nara_state"), "4");
}

TEST_F(VizevTabTest, OpeningAGameGivesTheSameStateWhateverWasOpenBefore)
{
    // A game whose consoles and locks leave controls that the next refresh
    // would otherwise start from.
    const testkit::SavegameContents a = VizevSavegame({{kGarden + "console_is_on", 1},
                                                       {kGarden + "shift_counter", 2},
                                                       {kGarden + "instant_power", 3},
                                                       {kGarden + "lever_state", 1},
                                                       {"splinter_cell_puzzle.current_frame_roc", 12},
                                                       {"splinter_cell_puzzle.lock_roc_state", 1},
                                                       {"splinter_cell_puzzle.nara_state", 1},
                                                       {"sound.revavo_done", 1}});
    // Differs from the first game wherever a leftover could do harm: the garden console is
    // finished, the island console is on, the Roc lock has another state and the rocks are free.
    // Whatever a refresh fails to reset would show up in the next game opened.
    const testkit::SavegameContents b = VizevSavegame({{kGarden + "console_is_on", 1},
                                                       {kGarden + "power", 4},
                                                       {kIsland + "console_is_on", 1},
                                                       {kIsland + "shift_counter", 4},
                                                       {kIsland + "instant_power", 19},
                                                       {"splinter_cell_puzzle.lock_roc_state", 3},
                                                       {"revavo_general.z04_n170_blockingrock_free", 1},
                                                       {"revavo_general.z04_n110_blockingrock_up", 1},
                                                       {"vizev_puzzle_visited.m_rockship_visited", 1}});
    const testkit::SavegameContents c = VizevSavegame({{"splinter_cell_puzzle.elevator_w3_z06_n070_position", 1}});

    Open(a);
    const auto first = SavedState();
    const QString firstChoice = Chosen(C::GardenChoice);
    Open(b);
    EXPECT_EQ(Chosen(C::IslandChoice), "19 (cursor at 4)");
    Open(a);
    const auto afterB = SavedState();
    EXPECT_EQ(Chosen(C::GardenChoice), firstChoice);
    EXPECT_EQ(Chosen(C::IslandChoice), "0");  // off: step 0
    Open(c);
    Open(a);
    EXPECT_EQ(SavedState(), first);
    EXPECT_EQ(afterB, first);
    // Equal maps alone would also pass if each opening gave the same wrong state, so the values
    // are tied to the file here. The choice of 3 is at step 2 and is not power yet, which leaves
    // the level at 7.
    EXPECT_EQ(firstChoice, "3");
    EXPECT_EQ(Text(C::RocStatus), "Vibrating");
    EXPECT_EQ(first.at(kGarden + "instant_power"), "3");
    EXPECT_EQ(first.at(kGarden + "shift_counter"), "2");
    EXPECT_EQ(first.at("rockship_puzzle.rockship_level"), "7");
}

TEST_F(VizevTabTest, FileValuesOutOfRangeShowClampedOrNoEntryAndMissingSlotsDisable)
{
    // Has to exist before the game is opened, because the messages counted below are written while
    // the tab shows it.
    testkit::LogCapture log;
    const std::string_view lacking[] = {"revavo_general.mailbox_open_in_270", "tuning_puzzle.roulette1State"};
    Open(VizevSavegame({{"revavo_general.elevator_state", 7},
                        {"w3_tutorial_device.n104_lever_pos", 2},
                        {"revavo_general.w3_z03_boulon_position", -3},
                        {"tuning_puzzle.roulette3State", 9},
                        {"splinter_cell_puzzle.current_frame_nara", 4000},
                        {"splinter_cell_puzzle.lock_nara_state", 7},
                        {kIsland + "console_is_on", 1},
                        {kIsland + "shift_counter", 200},
                        {kIsland + "instant_power", 24},
                        {kIsland + "lever_state", 3}},
                       lacking));
    // A list has no nearest entry to fall back on, so an unknown value selects nothing, while
    // sliders and step selectors clamp. A roulette3State of 9 would be slider position 10 and
    // stops at 9, frame 4000 stops at 371, and counter 200 at step 4.
    EXPECT_EQ(Get<QComboBox>(C::ElevatorLevel)->currentIndex(), -1);
    EXPECT_EQ(Get<QComboBox>(C::GardenDeviceCursor)->currentIndex(), -1);
    EXPECT_EQ(Get<QSlider>(C::LabNut)->value(), 1);
    EXPECT_EQ(Get<QSlider>(C::RouletteLeft)->value(), 9);
    EXPECT_EQ(Get<QSlider>(C::NaraFrame)->value(), 371);
    // The text fits the clamped frame and not the lock state of 7 in the file: 371 is past 60.
    EXPECT_EQ(Text(C::NaraStatus), "Unlocked");
    EXPECT_EQ(Get<QSpinBox>(C::IslandStep)->value(), 4);
    EXPECT_EQ(Chosen(C::IslandChoice), "24");
    // One message for each odd value: none would mean a silent correction, two that the same value
    // is reported again. The texts are pieces of the tab's messages, so rewording those breaks
    // this loop.
    for (const char* held : {"elevator_state holds 7", "n104_lever_pos holds 2", "boulon_position holds -3",
                             "roulette3State holds 9", "current_frame_nara holds 4000", "lock_nara_state holds 7",
                             "z04n130_shift_counter holds 200"})
        EXPECT_EQ(log.Count(held), 1u) << held;
    // Showing them wrote nothing back.
    EXPECT_EQ(Saved("revavo_general.elevator_state"), "7");
    EXPECT_EQ(Saved("w3_tutorial_device.n104_lever_pos"), "2");
    EXPECT_EQ(Saved("tuning_puzzle.roulette3State"), "9");
    EXPECT_EQ(Saved("splinter_cell_puzzle.current_frame_nara"), "4000");
    EXPECT_EQ(Saved(kIsland + "shift_counter"), "200");

    // An absent variable disables its own control and not the group: roulette1State belongs to the
    // right slider, and the middle one stays enabled. Nor is the absent variable added to the
    // saved game.
    EXPECT_FALSE(Get<QCheckBox>(C::MailboxOpened)->isEnabled());
    EXPECT_FALSE(Get<QSlider>(C::RouletteRight)->isEnabled());
    EXPECT_TRUE(Get<QSlider>(C::RouletteMiddle)->isEnabled());
    EXPECT_EQ(Saved("revavo_general.mailbox_open_in_270"), "(none)");

    Open(VizevSavegame({}));
    EXPECT_TRUE(Get<QCheckBox>(C::MailboxOpened)->isEnabled());
    EXPECT_TRUE(Get<QSlider>(C::RouletteRight)->isEnabled());
}

TEST_F(VizevTabTest, AnEditOnTheTabReachesTheLiveGameAndTheSavedFile)
{
    Open(VizevSavegame({{"vizev_puzzle_visited.m_splinter_cell_visited", 1},
                        {"vizev_puzzle_visited.m_rockship_visited", 1},
                        {kGarden + "console_is_on", 1},
                        {kGarden + "lever_state", 1}}));
    ChangeWatcher levelWatcher;
    ChangeWatcher lockWatcher;
    TVValue& level = live.Cell("rockship_puzzle.rockship_level");
    TVValue& lock = live.Cell("splinter_cell_puzzle.lock_quartz_state");
    level.AddChangeHandler<&ChangeWatcher::Changed>(&levelWatcher);
    lock.AddChangeHandler<&ChangeWatcher::Changed>(&lockWatcher);
    Get<QSpinBox>(C::GardenStep)->setValue(3);
    Pick(C::GardenChoice, 3);  // power 4: level 11, limited to 9
    Get<QSlider>(C::QuartzFrame)->setValue(61);
    Pick(C::GardenDeviceCursor, 1);
    EXPECT_EQ(level.GetString(), "9");
    // The level may be written by the step change and again by the choice, so the exact count is
    // left open. The lock state has a single cause, the move to 61, and must go to 4 in one
    // change.
    EXPECT_GE(levelWatcher.count, 1);
    EXPECT_EQ(lock.GetString(), "4");
    EXPECT_EQ(lockWatcher.count, 1);
    EXPECT_EQ(Live("w3_tutorial_device.n104_lever_pos"), "1");
    // The watchers are locals and the live game belongs to the fixture, which outlives them, so
    // the handlers have to come off before the test body ends.
    level.RemoveChangeHandler<&ChangeWatcher::Changed>(&levelWatcher);
    lock.RemoveChangeHandler<&ChangeWatcher::Changed>(&lockWatcher);

    SaveAndReopen();
    EXPECT_EQ(Saved("rockship_puzzle.rockship_level"), "9");
    EXPECT_EQ(Saved(kGarden + "power"), "4");
    EXPECT_EQ(Get<QSpinBox>(C::GardenStep)->value(), 3);
    EXPECT_EQ(Chosen(C::GardenChoice), "4");
    EXPECT_EQ(Get<QSlider>(C::QuartzFrame)->value(), 61);
    EXPECT_EQ(Text(C::QuartzStatus), "Unlocked");
    EXPECT_EQ(Chosen(C::GardenDeviceCursor), "Right");
}

TEST_F(VizevTabTest, TheTabLeavesTheRulesWhenDestroyed)
{
    // A second context over the fixture's variable table, used because the fixture's own tab lives
    // until the test is over and this one has to be destroyed midway.
    TVVizevContext other{table};
    {
        TVVizevTab second(other);
        EXPECT_NE(other.Tab(), nullptr);
        EXPECT_NE(other.VizevView(), nullptr);
    }
    // Both pointers must be cleared by the tab's destructor, or the calls below would reach a
    // destroyed object. Those calls have no expectation after them: getting through without a tab
    // is the test.
    EXPECT_EQ(other.Tab(), nullptr);
    EXPECT_EQ(other.VizevView(), nullptr);
    VizevSetNaraGone(other, false);  // no tab: variables only
    VizevRefreshAll(other);
}

}  // namespace
}  // namespace vt
