/*
 * Checks the Vizev rules on a small loaded game in which each saved variable is bound to a live
 * one. The table tests put values in, run edits with no tab attached and then compare the whole
 * game, so an unexpected write fails just as a lost one does. The refresh tests go the other way:
 * they attach a StoringView, which keeps whatever the rules set, call a refresh and read the
 * controls back. Between the two runs the rockship level, which the rules work out from the
 * console powers, so many cases list it although no edit names it.
 */
#include "app/model/state_rules/vizev_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/state_variable.h"
#include "state_rules_test_support.h"
#include "testkit/sample/vizev_states.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

using C = TVVizevControl;

// The loaded game as the rules see it.
class VizevGame : public testing_model::StateRulesGame<TVVizevContext> {
public:
    // Names in `lacking` get no saved or live variable at all and no slot binding. Set, SavedText
    // and LiveText throw for such a name, because the lookup behind them uses map::at, so a test
    // may leave out only variables it does not touch itself.
    explicit VizevGame(const std::set<std::string>& lacking = {}) : StateRulesGame(testkit::VizevVariables(), lacking)
    {
    }

    // Every saved value equals its live one.
    void ExpectLiveFollowsSaved() const
    {
        // Walks the bound variables only, so a game built with lacking names can use it too. It
        // catches a rule that writes the saved cell and forgets to apply it to the running game.
        for (const auto& [name, value] : Snapshot())
            EXPECT_EQ(LiveText(name), value) << name;
    }
};

using Values = testing_model::StateTexts;
using RuleCase = testing_model::RuleCase<TVVizevContext>;
using testing_model::RunCases;

// Each prefix ends in an underscore and takes a bare variable name: kGarden + "power" is
// "rockship_puzzle.n070_power". The three consoles use the same names after the prefix, which lets
// one loop further down test them all.
const std::string kGarden = "rockship_puzzle.n070_";
const std::string kDocking = "rockship_puzzle.n230_";
const std::string kIsland = "rockship_puzzle.z04n130_";

// No case here attaches a tab, so the edits must work from their arguments and the stored values
// alone.
TEST(VizevRulesTest, EditsWithoutATabWriteTheSavedAndTheLiveGame)
{
    // An empty list of values before means the variables hold what CreateValue gave them. Where a
    // case expects no write, it first stores a value that a wrong write would change, and lists
    // that value again afterwards. The elevator list runs against its stored state: entry 0 stores
    // 2 and entry 2 stores 0.
    const RuleCase cases[] = {
        {"mailbox", {}, [](auto& v) { VizevSetMailboxOpen(v, true); }, {{"revavo_general.mailbox_open_in_270", "true"}}},
        {"elevator level 1 is state 2", {}, [](auto& v) { VizevSetElevatorLevel(v, 0); },
         {{"revavo_general.elevator_state", "2"}}},
        {"elevator level 3 is state 0", {{"revavo_general.elevator_state", "2"}},
         [](auto& v) { VizevSetElevatorLevel(v, 2); }, {{"revavo_general.elevator_state", "0"}}},
        {"no elevator entry writes nothing", {{"revavo_general.elevator_state", "1"}},
         [](auto& v) {
             // -1 is what a list without a selection reports and 3 is one past the last of the
             // three levels. Turned into a state without a range check they would give 3 and -1,
             // so the stored 1 shows whether either got through.
             VizevSetElevatorLevel(v, -1);
             VizevSetElevatorLevel(v, 3);
         },
         {{"revavo_general.elevator_state", "1"}}},
        {"garden device right", {}, [](auto& v) { VizevSetGardenDeviceCursor(v, 1); },
         {{"w3_tutorial_device.n104_lever_pos", "1"}}},
        {"no garden device entry never writes -1", {{"w3_tutorial_device.n104_lever_pos", "1"}},
         [](auto& v) { VizevSetGardenDeviceCursor(v, -1); }, {{"w3_tutorial_device.n104_lever_pos", "1"}}},
        {"lab nut", {}, [](auto& v) { VizevSetLabNutPosition(v, kVizevLabNutScale.ValueOf(60)); },
         {{"revavo_general.w3_z03_boulon_position", "1"}}},
        {"statuette toward the nara container", {}, [](auto& v) { VizevSetStatuettePosition(v, 1); },
         {{"splinter_cell_puzzle.bac_statuette_position", "true"}}},
        {"roulette 2 at slider 3", {}, [](auto& v) { VizevSetRoulette(v, 2, 3); }, {{"tuning_puzzle.roulette2State", "2"}}},
        {"a roulette position no slider has writes nothing", {{"tuning_puzzle.roulette1State", "4"}},
         [](auto& v) {
             // A roulette slider counts from 1 and the game from 0: slider 3 stores 2, so the
             // positions 1 to 9 store 0 to 8. Positions 0 and 10 lie just outside, and 4 names a
             // roulette that does not exist. None of the three calls may touch the 4 stored for
             // roulette 1.
             VizevSetRoulette(v, 1, 0);
             VizevSetRoulette(v, 1, 10);
             VizevSetRoulette(v, 4, 2);
         },
         {{"tuning_puzzle.roulette1State", "4"}}},
        {"small rock back lowers the big rock",
         {{"revavo_general.z04_n170_blockingrock_free", "true"}, {"revavo_general.z04_n110_blockingrock_up", "true"}},
         [](auto& v) { VizevSetSmallRockGone(v, false); },
         {{"revavo_general.z04_n170_blockingrock_free", "false"}, {"revavo_general.z04_n110_blockingrock_up", "false"}}},
        {"small rock gone leaves the big rock", {}, [](auto& v) { VizevSetSmallRockGone(v, true); },
         {{"revavo_general.z04_n170_blockingrock_free", "true"}}},
        {"Nara back brings the elevator", {{"splinter_cell_puzzle.nara_state", "true"}, {"sound.revavo_done", "true"},
                                           {"revavo_general.elevatorblockedUp", "true"}},
         [](auto& v) { VizevSetNaraGone(v, false); },
         {{"splinter_cell_puzzle.nara_state", "false"},
          {"sound.revavo_done", "false"},
          {"splinter_cell_puzzle.elevator_w3_z06_n070_position", "true"},
          {"revavo_general.elevatorblockedUp", "false"}}},
        {"Nara gone", {}, [](auto& v) { VizevSetNaraGone(v, true); },
         {{"splinter_cell_puzzle.nara_state", "true"}, {"sound.revavo_done", "true"}}},
        {"elevator away blocks it up", {{"splinter_cell_puzzle.elevator_w3_z06_n070_position", "true"}},
         [](auto& v) { VizevSetElevatorPresent(v, false); },
         {{"splinter_cell_puzzle.elevator_w3_z06_n070_position", "false"}, {"revavo_general.elevatorblockedUp", "true"}}},
        {"a lock's frame and status both reach the live game", {},
         [](auto& v) {
             // One call writes two variables, the frame and the status code worked out from it.
             // Frame 30 is the first that gives code 2, and 371 is the end of Nara's slider and
             // gives code 4.
             VizevSetLockFrame(v, TVVizevLock::Quartz, 30);
             VizevSetLockFrame(v, TVVizevLock::Nara, 371);
         },
         {{"splinter_cell_puzzle.current_frame_quartz", "30"},
          {"splinter_cell_puzzle.lock_quartz_state", "2"},
          {"splinter_cell_puzzle.current_frame_nara", "371"},
          {"splinter_cell_puzzle.lock_nara_state", "4"}}},
        {"a frame beyond the lock's slider writes nothing", {{"splinter_cell_puzzle.current_frame_roc", "5"}},
         [](auto& v) {
             // The two positions lie past the end of Roc's slider and below its first frame, which
             // is 1. The status code must stay as it was too, since anything not listed afterwards
             // has to keep its value.
             VizevSetLockFrame(v, TVVizevLock::Roc, 582);
             VizevSetLockFrame(v, TVVizevLock::Roc, 0);
         },
         {{"splinter_cell_puzzle.current_frame_roc", "5"}}},
        {"a console off rests its variables and recomputes the level",
         {{kDocking + "console_is_on", "true"},
          {kDocking + "power", "5"},
          {kDocking + "instant_power", "3"},
          {kDocking + "shift_counter", "2"},
          {kDocking + "lever_state", "3"},
          {kGarden + "power", "2"}},
         [](auto& v) { VizevSetConsoleOn(v, TVVizevConsole::Docking, false); },
         {{kDocking + "console_is_on", "false"},
          {kDocking + "power", "0"},
          {kDocking + "instant_power", "0"},
          {kDocking + "shift_counter", "0"},
          {kDocking + "lever_state", "1"},
          {"rockship_puzzle.rockship_level", "9"}}},
        {"a console on writes nothing more", {{kIsland + "power", "15"}, {kIsland + "lever_state", "3"}},
         [](auto& v) { VizevSetConsoleOn(v, TVVizevConsole::Island, true); }, {{kIsland + "console_is_on", "true"}}},
        {"guarded edits write nothing while a refresh holds the count",
         {{"revavo_general.w3_z03_boulon_position", "0.25"}, {kGarden + "power", "3"}},
         [](auto& v) {
             // The scope raises the updating count until the lambda returns, the state the rules
             // are in while a refresh fills the controls. Without the guard, a control that
             // reports a change while it is being filled would write a half-shown value back. The
             // console edits must not even recompute the level: it is not listed afterwards, so a
             // write to it fails the case.
             const TVUpdatingCounter::Scope hold(v.Updating());
             VizevSetLabNutPosition(v, 0.75f);
             VizevSetStatuettePosition(v, 1);
             VizevSetRoulette(v, 1, 7);
             VizevSetLockFrame(v, TVVizevLock::Ruby, 40);
             VizevSetConsoleChoice(v, TVVizevConsole::Garden, 3, 0);
             VizevConsoleStepChanged(v, TVVizevConsole::Garden, 1);
             VizevSetBreakerOk(v, true);  // a check box's edit is not guarded
         },
         {{"revavo_general.w3_z03_boulon_position", "0.25"}, {"splinter_cell_puzzle.breaker_ok", "true"}}},
        {"covers mark their visited variables", {},
         [](auto& v) {
             // Uncovering a section stores that the player has visited it. The Power cover goes
             // with the rockship variable and the FrequencyLocks cover with the splinter cell one,
             // so the names of control and variable do not match by themselves.
             VizevCoverClicked(v, C::Power);
             VizevCoverClicked(v, C::FrequencyLocks);
         },
         {{"vizev_puzzle_visited.m_rockship_visited", "true"},
          {"vizev_puzzle_visited.m_splinter_cell_visited", "true"}}},
    };
    // Each case gets a game of its own, so the order of the table does not matter and no value
    // carries over from one case to the next.
    RunCases<VizevGame>(cases);
}

// A choice is written in two layers: first what its step always writes, then what the choice
// itself writes over that. The rockship level is recomputed at the end from the Garden and Docking
// powers.
TEST(VizevRulesTest, ConsoleChoicesFollowTheStepTables)
{
    // The levels listed fit 7 plus the Garden power minus the Docking power, held between 1 and 9.
    // Garden 1 and Docking 2 give 6, Garden 4 alone gives 11 and is held to 9, and Docking 7 alone
    // gives 0 and is raised to 1. Island's power takes no part, which is why its 34 leaves the
    // level where Garden's 4 put it.
    const RuleCase cases[] = {
        {"Garden step 3, first choice: the power is set", {{kDocking + "power", "2"}, {kGarden + "instant_power", "3"}},
         [](auto& v) { VizevSetConsoleChoice(v, TVVizevConsole::Garden, 3, 0); },
         {{kGarden + "power", "1"},
          {kGarden + "instant_power", "0"},
          {kGarden + "lever_state", "1"},
          {kGarden + "shift_counter", "0"},
          {"rockship_puzzle.rockship_level", "6"}}},
        {"Docking step 1 from the selector", {},
         [](auto& v) { VizevConsoleStepChanged(v, TVVizevConsole::Docking, 1); },
         {{kDocking + "instant_power", "1"},
          {kDocking + "lever_state", "0"},
          {kDocking + "power", "0"},
          {kDocking + "shift_counter", "1"},
          {"rockship_puzzle.rockship_level", "7"}}},
        {"Island step 3, 14 with the cursor at 3", {},
         [](auto& v) { VizevSetConsoleChoice(v, TVVizevConsole::Island, 3, 2); },
         {{kIsland + "instant_power", "14"},
          {kIsland + "lever_state", "2"},
          {kIsland + "shift_counter", "3"},
          {"rockship_puzzle.rockship_level", "7"}}},
        {"Island step 5: its power does not move the level", {{kGarden + "power", "4"}},
         [](auto& v) { VizevSetConsoleChoice(v, TVVizevConsole::Island, 5, 6); },
         {{kIsland + "power", "34"},
          {kIsland + "instant_power", "0"},
          {kIsland + "lever_state", "1"},
          {"rockship_puzzle.rockship_level", "9"}}},
        {"Docking power 7 gives level 1", {},
         [](auto& v) { VizevSetConsoleChoice(v, TVVizevConsole::Docking, 5, 5); },
         {{kDocking + "power", "7"}, {kDocking + "lever_state", "1"}, {"rockship_puzzle.rockship_level", "1"}}},
        {"an index the step lacks writes the step part only", {{kDocking + "instant_power", "6"}},
         [](auto& v) { VizevSetConsoleChoice(v, TVVizevConsole::Docking, 2, 9); },
         {{kDocking + "lever_state", "1"},
          {kDocking + "shift_counter", "2"},
          {kDocking + "instant_power", "6"},
          {"rockship_puzzle.rockship_level", "7"}}},
        {"a step beyond the last writes nothing but the level", {{kGarden + "shift_counter", "2"}},
         [](auto& v) {
             // Garden's last step is 3, so 4 and -1 are the nearest steps outside. The stored
             // shift counter of 2 must survive both calls, yet the level is still recomputed, and
             // with both powers at 0 it becomes 7.
             VizevSetConsoleChoice(v, TVVizevConsole::Garden, 4, 0);
             VizevSetConsoleChoice(v, TVVizevConsole::Garden, -1, 0);
         },
         {{"rockship_puzzle.rockship_level", "7"}}},
    };
    RunCases<VizevGame>(cases);

    // Every choice of every step: the step part, then the choice over it.
    for (TVVizevConsole console : kVizevConsoles) {
        // The conditional treats whatever is neither Garden nor Docking as Island, so a console
        // added to kVizevConsoles would be tested under Island's names until it gets a branch
        // here.
        const std::string prefix = console == TVVizevConsole::Garden    ? kGarden
                                   : console == TVVizevConsole::Docking ? kDocking
                                                                        : kIsland;
        // The expected values below come from the same step tables the rules use. This loop
        // therefore proves that the tables are applied correctly, while the literal numbers in the
        // cases above pin down some of their contents.
        const std::span<const TVConsoleStep> steps = VizevConsoleSteps(console);
        // Steps count from 0, so a last step of 3 means four steps for Garden, and 5 means six for
        // each of the other two.
        EXPECT_EQ(VizevConsoleLastStep(console), console == TVVizevConsole::Garden ? 3 : 5);
        for (std::size_t s = 0; s < steps.size(); ++s) {
            for (std::size_t i = 0; i < steps[s].choices.size(); ++i) {
                SCOPED_TRACE(prefix + " step " + std::to_string(s) + " choice " + std::string(steps[s].choices[i].text));
                // A new game for each choice keeps the writes of the previous one from hiding a
                // variable that this one fails to write.
                VizevGame game;
                // 99 marks a variable as untouched. Filling all four first makes a missing write
                // visible as well as a surplus one, which default values could hide: a write of 0
                // over 0 would look like no write.
                for (const char* name : {"power", "instant_power", "lever_state", "shift_counter"})
                    game.Set(prefix + name, "99");
                // The console stays switched off in this game, so the loop also shows that a
                // choice is written without looking at console_is_on.
                VizevSetConsoleChoice(game.rules, console, static_cast<int>(s), static_cast<int>(i));
                const TVConsoleWrites& part = steps[s].stepPart;
                const TVConsoleWrites& choice = steps[s].choices[i].writes;
                // Here `a` is the step's value and `b` the choice's. The choice wins where both
                // are present, the step's value stands where the choice has none, and where
                // neither has one the variable must still read 99.
                auto expect = [&](const char* name, std::optional<int> a, std::optional<int> b) {
                    const std::optional<int> value = b ? b : a;
                    EXPECT_EQ(game.LiveText(prefix + name), value ? std::to_string(*value) : "99") << name;
                };
                expect("power", part.power, choice.power);
                expect("instant_power", part.instantPower, choice.instantPower);
                expect("lever_state", part.leverState, choice.leverState);
                expect("shift_counter", part.shiftCounter, choice.shiftCounter);
                // The last step sets the power the choice names; the others shift.
                if (static_cast<int>(s) == VizevConsoleLastStep(console))
                    EXPECT_EQ(game.LiveText(prefix + "power"), std::to_string(steps[s].choices[i].number));
                else
                    EXPECT_EQ(game.LiveText(prefix + "instant_power"), std::to_string(steps[s].choices[i].number));
                // The checks above read the live texts only. This one closes the gap by comparing
                // every saved value, including the level, with its live partner.
                game.ExpectLiveFollowsSaved();
            }
        }
    }
}

// These are the pure functions and scales behind the edits, so the test needs neither a game nor a
// view.
TEST(VizevRulesTest, LockStatusAndRockshipLevelTables)
{
    // The positions sit on both sides of each limit: code 0 holds for frame 1 only, code 1 from 2
    // to 29, code 2 from 30 to 59, and code 4 from 60 on. No frame gives 3.
    const std::pair<int, std::uint8_t> codes[] = {{1, 0}, {2, 1}, {29, 1}, {30, 2}, {59, 2}, {60, 4}, {1481, 4}};
    for (const auto& [position, code] : codes)
        EXPECT_EQ(VizevLockStatusCode(position), code) << position;
    EXPECT_EQ(VizevLockStatusText(0), "Locked");
    EXPECT_EQ(VizevLockStatusText(1), "Vibrating");
    EXPECT_EQ(VizevLockStatusText(2), "Shaking");
    EXPECT_EQ(VizevLockStatusText(4), "Unlocked");
    // Code 3 can still be stored in a file. The empty text marks it as unknown, and a refresh then
    // takes the text from the frame instead.
    EXPECT_EQ(VizevLockStatusText(3), "");
    // The sliders differ in length from lock to lock, so a frame has to be checked against its own
    // lock's maximum: 1481 is valid for Quartz and far outside Nara's range.
    EXPECT_EQ(VizevLockMaximum(TVVizevLock::Quartz), 1481);
    EXPECT_EQ(VizevLockMaximum(TVVizevLock::Nara), 371);

    // Garden's power comes first and Docking's second. Swapped, the first line would give 3
    // instead of 9 and the third 8 instead of 6.
    EXPECT_EQ(VizevRockshipLevelOf(4, 0), 9);
    EXPECT_EQ(VizevRockshipLevelOf(0, 7), 1);
    EXPECT_EQ(VizevRockshipLevelOf(1, 2), 6);
    EXPECT_EQ(VizevRockshipLevelOf(-128, 127), 1);  // a damaged file's powers

    // The lab nut: every position shows again after its value is stored.
    for (int p = kVizevLabNutScale.minimum; p <= kVizevLabNutScale.maximum; ++p)
        EXPECT_EQ(kVizevLabNutScale.PositionOf(kVizevLabNutScale.ValueOf(p)), p) << p;
    // The middle of the value range falls on the middle of the slider, as position 60 stores 1.
    EXPECT_EQ(kVizevLabNutScale.PositionOf(0.5f), 30);
}

// A tab that keeps what the rules set, without events.
class StoringView final : public TVStateTabView, public TVVizevTabView {
public:
    // The defaults stand for a control the rules never touched: enabled, visible, covered and
    // without a selected entry. A test that expects one of these has to set something else first,
    // or it would pass without the rules doing anything.
    struct State {
        bool checked = false;
        int index = -1;
        int position = 0;
        bool enabled = true;
        bool visible = true;
        bool shown = false;  // a covered section's controls
        std::string text;
        std::vector<std::string> entries;
    };

    // The getters go through Of and never add an entry, while the setters use m[c], which creates
    // one with the defaults on first use.
    bool Checked(TVControlId c) const override { return Of(c).checked; }
    void SetChecked(TVControlId c, bool checked) override { m[c].checked = checked; }
    int Index(TVControlId c) const override { return Of(c).index; }
    void SetIndex(TVControlId c, int index) override
    {
        // Lists the rules fill check their entries; the fixed ones keep what they get.
        const auto count = static_cast<int>(m[c].entries.size());
        // With three entries an index of 3 becomes -1, as in a real list. A control whose entries
        // were never set takes any index as it comes, so a test on a fixed list sees exactly what
        // the rules passed.
        m[c].index = count == 0 || (index >= 0 && index < count) ? index : -1;
    }
    int Position(TVControlId c) const override { return Of(c).position; }
    void SetPosition(TVControlId c, int position) override { m[c].position = position; }
    bool Enabled(TVControlId c) const override { return Of(c).enabled; }
    void SetEnabled(TVControlId c, bool enabled) override { m[c].enabled = enabled; }
    void SetVisible(TVControlId c, bool visible) override { m[c].visible = visible; }
    void Uncover(TVControlId c, bool show) override { m[c].shown = show; }
    // Only the set of missing controls is cleared. Positions, indices and texts stay, so a value
    // left from an earlier refresh shows if the rules forget to set it again.
    void ResetControls() override { missing.clear(); }
    void SetSlotMissing(TVControlId c, bool isMissing) override
    {
        // A call with false removes nothing; a control leaves the set only through ResetControls.
        if (isMissing)
            missing.insert(static_cast<C>(c));
    }
    void SetText(TVControlId c, std::string_view text) override { m[c].text = std::string(text); }
    void SetEntries(TVControlId c, std::span<const std::string_view> entries) override
    {
        // The entries are copied into strings because the views passed in may point at text that
        // ends with the call.
        m[c].entries.assign(entries.begin(), entries.end());
        // New entries drop the selection, so the rules have to fill a list before they select in
        // it. In the other order the index would be lost and the list would show nothing chosen.
        m[c].index = -1;
    }
    void ResetTexts() override {}

    // Tests address controls by enum, the interface by id. Reading through this operator adds the
    // control with its defaults if the rules never set it.
    State& operator[](C c) { return m[ControlId(c)]; }
    std::set<C> missing;

private:
    // Returns a reference to a shared default state for an unknown control, which lets the const
    // getters answer without changing the map.
    const State& Of(TVControlId c) const
    {
        static const State none;
        const auto it = m.find(c);
        return it == m.end() ? none : it->second;
    }
    std::map<TVControlId, State> m;
};

// One console's stored values and what its step slider and choice list must show for them; `step`
// also tells the test which console's variables to compare.
struct PowerCase {
    const char* what;
    Values before;
    C step;
    C choice;
    int shownStep;
    std::string chosen;  // "" for none
};

TEST(VizevRulesTest, PowerRefreshShowsEachConsolesStepAndChoiceAndWritesNothingForAConsoleOn)
{
    // A power that is set means the last step, whatever the shift counter says: Garden with power
    // 4 shows step 3. Otherwise the shift counter gives the step and instant_power the entry.
    // Island offers 14 and 19 at several cursor places, so there the lever decides, and the cursor
    // number in the text is the lever state plus one. Nine shifts on Docking show step 4, because
    // step 5 is reserved for a power that is set.
    const PowerCase cases[] = {
        {"Garden at step 2 showing 3",
         {{kGarden + "console_is_on", "true"}, {kGarden + "shift_counter", "2"}, {kGarden + "instant_power", "3"},
          {kGarden + "lever_state", "1"}},
         C::GardenStep, C::GardenChoice, 2, "3"},
        {"Garden power set", {{kGarden + "console_is_on", "true"}, {kGarden + "power", "4"}}, C::GardenStep,
         C::GardenChoice, 3, "4"},
        {"Garden on, nothing done", {{kGarden + "console_is_on", "true"}, {kGarden + "lever_state", "1"}},
         C::GardenStep, C::GardenChoice, 0, ""},
        {"Island 14 with the lever at 2",
         {{kIsland + "console_is_on", "true"}, {kIsland + "shift_counter", "3"}, {kIsland + "instant_power", "14"},
          {kIsland + "lever_state", "2"}},
         C::IslandStep, C::IslandChoice, 3, "14 (cursor at 3)"},
        {"Island 14 with the lever at 0",
         {{kIsland + "console_is_on", "true"}, {kIsland + "shift_counter", "3"}, {kIsland + "instant_power", "14"}},
         C::IslandStep, C::IslandChoice, 3, "14 (cursor at 1)"},
        {"Island 19 with the lever at 1",
         {{kIsland + "console_is_on", "true"}, {kIsland + "shift_counter", "4"}, {kIsland + "instant_power", "19"},
          {kIsland + "lever_state", "1"}},
         C::IslandStep, C::IslandChoice, 4, "19 (cursor at 2)"},
        {"Island 19 with the lever at 3",
         {{kIsland + "console_is_on", "true"}, {kIsland + "shift_counter", "4"}, {kIsland + "instant_power", "19"},
          {kIsland + "lever_state", "3"}},
         C::IslandStep, C::IslandChoice, 4, "19 (cursor at 4)"},
        {"Docking showing a power no choice has",
         {{kDocking + "console_is_on", "true"}, {kDocking + "shift_counter", "1"}, {kDocking + "instant_power", "5"}},
         C::DockingStep, C::DockingChoice, 1, ""},
        {"Docking with more shifts than steps shows its last shift",
         {{kDocking + "console_is_on", "true"}, {kDocking + "shift_counter", "9"}, {kDocking + "instant_power", "2"},
          {kDocking + "lever_state", "1"}},
         C::DockingStep, C::DockingChoice, 4, "2"},
    };
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case makes the log count at the end of the loop belong to this
        // case alone.
        testkit::LogCapture log;
        VizevGame game;
        StoringView view;
        // The same object serves as both views: the general tab with its controls and the part
        // only Vizev has.
        game.rules.SetTab(&view);
        game.rules.SetVizevView(&view);
        for (const auto& [name, value] : c.before)
            game.Set(name, value);
        // Taken after the values are in and before the refresh, so a later difference can only
        // come from the refresh.
        const auto before = game.Snapshot();
        VizevRefreshPower(game.rules);
        // The updating count has to be back at zero after a refresh. If it stayed raised, the
        // guarded edits would write nothing from then on.
        EXPECT_FALSE(game.rules.IsUpdating());
        EXPECT_EQ(view[c.step].position, c.shownStep);
        EXPECT_TRUE(view[c.step].enabled);
        const StoringView::State& list = view[c.choice];
        // A negative index means no entry is chosen and is compared as the empty text. For the
        // others at() throws if the index lies outside the list, so a wrong index cannot read past
        // its end.
        EXPECT_EQ(list.index < 0 ? "" : list.entries.at(static_cast<std::size_t>(list.index)), c.chosen);
        // Nothing but the level is written for a console that is on.
        auto after = game.Snapshot();
        // The refresh always works the level out again, so its change is expected and taken out of
        // the comparison.
        after.erase("rockship_puzzle.rockship_level");
        const std::string& prefix = c.step == C::GardenStep ? kGarden : c.step == C::DockingStep ? kDocking : kIsland;
        for (const auto& [name, value] : after) {
            // Only the console under test is compared. The other two are off in every case, and a
            // refresh puts the variables of a console that is off at rest, which does change them.
            if (name.find(prefix) == 0) {
                EXPECT_EQ(value, before.at(name)) << name;
            }
        }
        // The expected count hangs on the words "more shifts" in the case's description. Rewording
        // that description, or using the words in another case, changes what this line expects.
        EXPECT_EQ(log.Count("shift_counter holds 9"), std::string_view(c.what).find("more shifts") == std::string_view::npos ? 0u : 1u);
    }

    // A console off: step 0, disabled, its variables at rest.
    VizevGame game;
    // Garden is off but holds leftovers, while Docking and Island are on. If Garden's 3 still
    // counted, the level would be 7 + 3 - 2 = 8 and the total 26. With Garden at rest they are 5
    // and 23, which also shows that the rest comes before the sums.
    StoringView view;
    game.rules.SetTab(&view);
    game.rules.SetVizevView(&view);
    game.Set(kGarden + "power", "3");
    game.Set(kGarden + "lever_state", "3");
    game.Set(kDocking + "console_is_on", "true");
    game.Set(kDocking + "power", "2");
    game.Set(kIsland + "console_is_on", "true");
    game.Set(kIsland + "power", "21");
    // The view would report 0 for a slider that was never set. Starting at 2 proves that the
    // refresh moves it back.
    view[C::GardenStep].position = 2;
    VizevRefreshPower(game.rules);
    EXPECT_EQ(view[C::GardenStep].position, 0);
    EXPECT_FALSE(view[C::GardenStep].enabled);
    EXPECT_FALSE(view[C::GardenChoice].enabled);
    // A console that is off still fills its choice list, with the single entry of step 0.
    EXPECT_EQ(view[C::GardenChoice].entries, std::vector<std::string>{"0"});
    EXPECT_EQ(game.LiveText(kGarden + "power"), "0");
    EXPECT_EQ(game.LiveText(kGarden + "lever_state"), "1");
    EXPECT_EQ(game.LiveText("rockship_puzzle.rockship_level"), "5");
    EXPECT_EQ(view[C::RockshipLevel].text, "5");
    EXPECT_EQ(view[C::TotalPower].text, "23");
    game.ExpectLiveFollowsSaved();
}

// Covers the damaged or incomplete file: sliders show the nearest end, lists show no entry, each
// bad value is logged once, and the file's own values stay as they are.
TEST(VizevRulesTest, RefreshAllShowsOutOfRangeValuesClampedOrAsNoEntryLogsThemAndWritesNothingBack)
{
    testkit::LogCapture log;
    // Two variables are absent. One has a check box of its own, the other is only the second half
    // of a lock, whose frame variable is still there.
    VizevGame game({"revavo_general.prisondoor_opened", "splinter_cell_puzzle.lock_ruby_state"});
    StoringView view;
    game.rules.SetTab(&view);
    game.rules.SetVizevView(&view);
    const Values values = {
        {"revavo_general.elevator_state", "7"},
        {"w3_tutorial_device.n104_lever_pos", "-1"},
        {"revavo_general.w3_z03_boulon_position", "3.5"},
        {"tuning_puzzle.roulette2State", "200"},
        {"splinter_cell_puzzle.current_frame_quartz", "5000"},
        {"splinter_cell_puzzle.current_frame_roc", "40"},
        {"splinter_cell_puzzle.lock_roc_state", "3"},
        {"splinter_cell_puzzle.current_frame_nara", "1"},
        {"splinter_cell_puzzle.lock_nara_state", "0"},
        {"splinter_cell_puzzle.nara_state", "true"},
        {"vizev_puzzle_visited.m_splinter_cell_visited", "true"},
    };
    // Values go in before the refresh, with the tab already attached, so the view holds nothing
    // until VizevRefreshAll fills it.
    for (const auto& [name, value] : values)
        game.Set(name, value);
    VizevRefreshAll(game.rules);
    EXPECT_EQ(view[C::ElevatorLevel].index, -1);
    EXPECT_EQ(view[C::GardenDeviceCursor].index, -1);
    EXPECT_EQ(view[C::LabNut].position, 60);
    // The stored 200 would be slider position 201; the slider ends at 9.
    EXPECT_EQ(view[C::RouletteMiddle].position, 9);
    EXPECT_EQ(view[C::QuartzFrame].position, 1481);
    EXPECT_EQ(view[C::RocStatus].text, "Shaking");  // from its frame: code 3 has no text
    // Frame 1 with code 0 is a valid pair, the counterpart to Roc's unknown code, and must cause
    // no log line.
    EXPECT_EQ(view[C::NaraStatus].text, "Locked");
    EXPECT_TRUE(view[C::Tuning].shown);
    EXPECT_TRUE(view[C::FrequencyLocks].shown);
    // Its visited variable was not set, so the section stays covered.
    EXPECT_FALSE(view[C::Power].shown);
    // Clamping is for display only. Had the refresh stored what it shows, opening a damaged file
    // would already change it: 5000 would turn into 1481.
    for (const auto& [name, value] : values)
        EXPECT_EQ(game.SavedText(name), value) << name;
    for (const char* name : {"elevator_state holds 7", "n104_lever_pos holds -1", "w3_z03_boulon_position holds 3.5",
                             "roulette2State holds 200", "current_frame_quartz holds 5000", "lock_roc_state holds 3"})
        EXPECT_EQ(log.Count(name), 1u) << name;
    EXPECT_EQ(log.Count("current_frame_nara"), 0u);
    // The Ruby slider counts as missing although its frame variable exists, because an edit of it
    // has to write the status code as well.
    EXPECT_EQ(view.missing, (std::set<C>{C::PrisonDoorOpened, C::RubyFrame}));
    EXPECT_EQ(log.Count("global.state.splinter_cell_puzzle.lock_ruby_state; its control stays disabled"), 1u);

    // Every listed control is a Vizev control.
    for (const TVControlSlot& entry : VizevControlSlots())
        EXPECT_LT(entry.control, kVizevControlCount);
}

}  // namespace
}  // namespace vt
