/*
 * Ties the controls of the Vizev tab to the game's variables in both directions. Edits write a
 * variable into the saved and the live game and bring dependent variables and controls into line;
 * refreshes read the variables and move the controls. Slider and console edits return early while
 * the updating count is held, so that a refresh does not store a rounded or limited position. The
 * three consoles share one set of functions driven by tables of steps and choices, and changes to
 * their power lead to a new rockship level. VizevRefreshAll resets and covers the tab before the
 * section refreshes fill it.
 */
#include "app/model/state_rules/vizev_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/log.h"

namespace vt {

namespace {

using C = TVVizevControl;
using Hold = TVUpdatingCounter::Scope;

// revavo_general
constexpr TVStateSlot kElevatorState = StateSlot("revavo_general", "elevator_state");  // u8, 2 - level index
// Kept as the opposite of elevator_w3_z06_n070_position; VizevSetElevatorPresent writes both
// together.
constexpr TVStateSlot kElevatorBlockedUp = StateSlot("revavo_general", "elevatorblockedUp");
constexpr TVStateSlot kMailboxOpen = StateSlot("revavo_general", "mailbox_open_in_270");
constexpr TVStateSlot kPrisonDoorOpened = StateSlot("revavo_general", "prisondoor_opened");
constexpr TVStateSlot kLabNut = StateSlot("revavo_general", "w3_z03_boulon_position");  // f32
constexpr TVStateSlot kTrapLock = StateSlot("revavo_general", "z02_n060_traplock");
constexpr TVStateSlot kBigRockUp = StateSlot("revavo_general", "z04_n110_blockingrock_up");
// The tab shows the big rock as up only while this is true, and VizevSetSmallRockGone clears the
// big rock's variable when this one turns false.
constexpr TVStateSlot kSmallRockFree = StateSlot("revavo_general", "z04_n170_blockingrock_free");
// others
constexpr TVStateSlot kGardenDeviceLever = StateSlot("w3_tutorial_device", "n104_lever_pos");  // s8
constexpr TVStateSlot kRockshipMusic = StateSlot("sound", "rockship_firsttime");
// Follows nara_state: VizevSetNaraGone writes the same value to both.
constexpr TVStateSlot kRevavoDone = StateSlot("sound", "revavo_done");
// The two visited flags decide whether a refresh opens the covered sections; a click on a cover
// sets them.
constexpr TVStateSlot kRockshipVisited = StateSlot("vizev_puzzle_visited", "m_rockship_visited");
constexpr TVStateSlot kSplinterCellVisited = StateSlot("vizev_puzzle_visited", "m_splinter_cell_visited");
// tuning_puzzle (u8, 0 to 8), roulette 1 to 3
constexpr std::array<TVStateSlot, 3> kRoulettes{StateSlot("tuning_puzzle", "roulette1State"),
                                                StateSlot("tuning_puzzle", "roulette2State"),
                                                StateSlot("tuning_puzzle", "roulette3State")};
// Paired by index with kRoulettes, which runs from right to left: roulette 1 is the right slider.
constexpr std::array<C, 3> kRouletteControls{C::RouletteRight, C::RouletteMiddle, C::RouletteLeft};
// Saved states count from 0, so the solved sliders stand one higher: right at 7, middle at 3, left
// at 4. No solution is 0, so a roulette whose slot is missing, which reads as 0, cannot count as
// solved.
constexpr std::array<std::uint8_t, 3> kRouletteSolution{6, 2, 3};
// States 0 to 8, shown at slider positions 1 to 9.
constexpr int kRouletteStates = 9;
// rockship_puzzle
constexpr TVStateSlot kRockshipLevel = StateSlot("rockship_puzzle", "rockship_level");  // s8
// splinter_cell_puzzle
constexpr TVStateSlot kStatuettePosition = StateSlot("splinter_cell_puzzle", "bac_statuette_position");
constexpr TVStateSlot kBreakerOk = StateSlot("splinter_cell_puzzle", "breaker_ok");
constexpr TVStateSlot kControlPanel = StateSlot("splinter_cell_puzzle", "control_panel_position");
constexpr TVStateSlot kElevatorPosition = StateSlot("splinter_cell_puzzle", "elevator_w3_z06_n070_position");
constexpr TVStateSlot kNaraState = StateSlot("splinter_cell_puzzle", "nara_state");
constexpr TVStateSlot kPuzzleOver = StateSlot("splinter_cell_puzzle", "puzzleOver");
constexpr TVStateSlot kSelecteur = StateSlot("splinter_cell_puzzle", "selecteur_position");
constexpr TVStateSlot kStatueInNara = StateSlot("splinter_cell_puzzle", "statue_in_nara_container");
constexpr TVStateSlot kStatueInRoc = StateSlot("splinter_cell_puzzle", "statue_in_roc_container");

// One frequency lock. The status is derived from the frame but is a variable of its own, so an
// edit of the frame has to write both.
struct LockInfo {
    TVStateSlot frame;  // u32
    TVStateSlot state;  // u8
    C slider;
    C status;
    // The last frame; edits accept positions 1 to this.
    int maximum;
};
// Indexed by the value of TVVizevLock, so the rows must keep that enumeration's order;
// kControlSlots relies on the same order.
constexpr std::array<LockInfo, 4> kLocks{{
    {StateSlot("splinter_cell_puzzle", "current_frame_quartz"), StateSlot("splinter_cell_puzzle", "lock_quartz_state"),
     C::QuartzFrame, C::QuartzStatus, 1481},
    {StateSlot("splinter_cell_puzzle", "current_frame_ruby"), StateSlot("splinter_cell_puzzle", "lock_ruby_state"),
     C::RubyFrame, C::RubyStatus, 1031},
    {StateSlot("splinter_cell_puzzle", "current_frame_roc"), StateSlot("splinter_cell_puzzle", "lock_roc_state"),
     C::RocFrame, C::RocStatus, 581},
    {StateSlot("splinter_cell_puzzle", "current_frame_nara"), StateSlot("splinter_cell_puzzle", "lock_nara_state"),
     C::NaraFrame, C::NaraStatus, 371},
}};

const LockInfo& Lock(TVVizevLock lock)
{
    return kLocks[static_cast<std::size_t>(lock)];
}

// --- the consoles ---

using W = TVConsoleWrites;

// A choice holds its text, its number and what it writes on top of its step. Here the step sets
// all four variables already, so the choice adds nothing.
constexpr TVConsoleChoice kGarden0[] = {{"0", 0, W()}};
// In the middle steps the lever state goes with the value: instant power 0 is written with lever
// state 2, and 1 with lever state 0.
constexpr TVConsoleChoice kGarden1[] = {{"0", 0, W().Instant(0).Lever(2)},
                                        {"1", 1, W().Instant(1).Lever(0)}};
constexpr TVConsoleChoice kGarden2[] = {{"2", 2, W().Instant(2).Lever(1)},
                                        {"3", 3, W().Instant(3).Lever(1)}};
// On the last step the choices set the power itself, not the instant power.
constexpr TVConsoleChoice kGarden3[] = {
    {"1", 1, W().Power(1)}, {"2", 2, W().Power(2)}, {"3", 3, W().Power(3)}, {"4", 4, W().Power(4)}};
// The row number is the step. Steps before the last keep the power at 0 and store their own number
// in the shift counter; the last one puts the counter back to 0 and leaves the power to the
// choice. Step 0 and the last step therefore share counter 0, and RefreshConsole tells them apart
// by the power, which works because no choice of a last step has power 0.
constexpr TVConsoleStep kGardenSteps[] = {
    {W().Power(0).Instant(0).Lever(1).Shift(0), kGarden0},
    {W().Power(0).Shift(1), kGarden1},
    {W().Power(0).Shift(2), kGarden2},
    {W().Instant(0).Lever(1).Shift(0), kGarden3},
};

constexpr TVConsoleChoice kDocking0[] = {{"0", 0, W().Instant(0).Lever(1)}};
constexpr TVConsoleChoice kDocking1[] = {{"1", 1, W().Instant(1).Lever(0)},
                                         {"4", 4, W().Instant(4).Lever(2)}};
// kDocking2 and kDocking4 name no lever state, because their steps set it to 1.
constexpr TVConsoleChoice kDocking2[] = {{"0", 0, W().Instant(0)}, {"2", 2, W().Instant(2)}};
constexpr TVConsoleChoice kDocking3[] = {{"1", 1, W().Instant(1).Lever(0)},
                                         {"3", 3, W().Instant(3).Lever(0)},
                                         {"4", 4, W().Instant(4).Lever(2)},
                                         {"6", 6, W().Instant(6).Lever(2)}};
constexpr TVConsoleChoice kDocking4[] = {{"0", 0, W().Instant(0)},
                                         {"1", 1, W().Instant(1)},
                                         {"2", 2, W().Instant(2)},
                                         {"4", 4, W().Instant(4)}};
constexpr TVConsoleChoice kDocking5[] = {{"2", 2, W().Power(2)}, {"3", 3, W().Power(3)}, {"4", 4, W().Power(4)},
                                         {"5", 5, W().Power(5)}, {"6", 6, W().Power(6)}, {"7", 7, W().Power(7)}};
// Built like kGardenSteps with two more shifts. Steps 1 and 3 leave the lever state to their
// choices.
constexpr TVConsoleStep kDockingSteps[] = {
    {W().Power(0).Lever(1).Shift(0), kDocking0},
    {W().Power(0).Shift(1), kDocking1},
    {W().Power(0).Lever(1).Shift(2), kDocking2},
    {W().Power(0).Shift(3), kDocking3},
    {W().Power(0).Lever(1).Shift(4), kDocking4},
    {W().Instant(0).Lever(1).Shift(0), kDocking5},
};

constexpr TVConsoleChoice kIsland0[] = {{"0", 0, W().Instant(0).Lever(1)}};
constexpr TVConsoleChoice kIsland1[] = {{"7", 7, W().Instant(7).Lever(0)},
                                        {"10", 10, W().Instant(10).Lever(2)}};
constexpr TVConsoleChoice kIsland2[] = {{"4", 4, W().Instant(4).Lever(1)},
                                        {"7", 7, W().Instant(7).Lever(1)},
                                        {"12", 12, W().Instant(12).Lever(3)}};
// Two choices share the number 14 and differ in the lever state, 0 or 2, which the text counts
// from 1. After loading, the saved lever state is what tells them apart.
constexpr TVConsoleChoice kIsland3[] = {{"11", 11, W().Instant(11).Lever(0)},
                                        {"14 (cursor at 1)", 14, W().Instant(14).Lever(0)},
                                        {"14 (cursor at 3)", 14, W().Instant(14).Lever(2)},
                                        {"17", 17, W().Instant(17).Lever(2)},
                                        {"22", 22, W().Instant(22).Lever(2)}};
// Here 19 appears twice, with lever state 1 or 3.
constexpr TVConsoleChoice kIsland4[] = {{"8", 8, W().Instant(8).Lever(1)},
                                        {"11", 11, W().Instant(11).Lever(1)},
                                        {"14", 14, W().Instant(14).Lever(1)},
                                        {"16", 16, W().Instant(16).Lever(3)},
                                        {"19 (cursor at 2)", 19, W().Instant(19).Lever(1)},
                                        {"19 (cursor at 4)", 19, W().Instant(19).Lever(3)},
                                        {"24", 24, W().Instant(24).Lever(3)}};
constexpr TVConsoleChoice kIsland5[] = {{"15", 15, W().Power(15)}, {"18", 18, W().Power(18)},
                                        {"21", 21, W().Power(21)}, {"24", 24, W().Power(24)},
                                        {"26", 26, W().Power(26)}, {"29", 29, W().Power(29)},
                                        {"34", 34, W().Power(34)}};
// Steps 0 to 4 name no lever state, so each of their choices has to carry one.
constexpr TVConsoleStep kIslandSteps[] = {
    {W().Power(0).Shift(0), kIsland0},
    {W().Power(0).Shift(1), kIsland1},
    {W().Power(0).Shift(2), kIsland2},
    {W().Power(0).Shift(3), kIsland3},
    {W().Power(0).Shift(4), kIsland4},
    {W().Instant(0).Lever(1).Shift(0), kIsland5},
};

// One console: its variables, its controls and its step table. The functions below work on this
// record, so the consoles differ in data and not in code.
struct ConsoleInfo {
    TVStateSlot on;
    TVStateSlot shiftCounter;  // u8
    TVStateSlot instantPower;  // s8
    TVStateSlot power;         // s8
    TVStateSlot leverState;    // u8
    C onBox;
    C step;
    C choice;
    // Indexed by the position of the step control, from 0.
    std::span<const TVConsoleStep> steps;
};

// Indexed by the value of TVVizevConsole. The order also matters where rows are used by number, in
// kControlSlots and VizevUpdateRockshipLevel: 0 is the garden, 1 the docking and 2 the island
// console.
constexpr std::array<ConsoleInfo, 3> kConsoles{{
    {StateSlot("rockship_puzzle", "n070_console_is_on"), StateSlot("rockship_puzzle", "n070_shift_counter"),
     StateSlot("rockship_puzzle", "n070_instant_power"), StateSlot("rockship_puzzle", "n070_power"),
     StateSlot("rockship_puzzle", "n070_lever_state"), C::GardenConsoleOn, C::GardenStep, C::GardenChoice,
     kGardenSteps},
    {StateSlot("rockship_puzzle", "n230_console_is_on"), StateSlot("rockship_puzzle", "n230_shift_counter"),
     StateSlot("rockship_puzzle", "n230_instant_power"), StateSlot("rockship_puzzle", "n230_power"),
     StateSlot("rockship_puzzle", "n230_lever_state"), C::DockingConsoleOn, C::DockingStep, C::DockingChoice,
     kDockingSteps},
    {StateSlot("rockship_puzzle", "z04n130_console_is_on"), StateSlot("rockship_puzzle", "z04n130_shift_counter"),
     StateSlot("rockship_puzzle", "z04n130_instant_power"), StateSlot("rockship_puzzle", "z04n130_power"),
     StateSlot("rockship_puzzle", "z04n130_lever_state"), C::IslandConsoleOn, C::IslandStep, C::IslandChoice,
     kIslandSteps},
}};

const ConsoleInfo& Console(TVVizevConsole console)
{
    return kConsoles[static_cast<std::size_t>(console)];
}

// --- the slots each control shows ---

constexpr TVControlSlot Entry(C control, TVStateSlot slot)
{
    return {ControlId(control), slot};
}

// A control that depends on several variables has an entry for each and stays disabled if any of
// them is missing from the loaded game. A new control needs its entries here too, or it would stay
// usable while its writes do nothing.
constexpr TVControlSlot kControlSlots[] = {
    Entry(C::MailboxOpened, kMailboxOpen),
    Entry(C::ElevatorLevel, kElevatorState),
    Entry(C::RockshipMusic, kRockshipMusic),
    Entry(C::TrapDoorLocked, kTrapLock),
    Entry(C::GardenDeviceCursor, kGardenDeviceLever),
    Entry(C::LabNut, kLabNut),
    Entry(C::SmallRockGone, kSmallRockFree),
    Entry(C::BigRockUp, kBigRockUp),
    Entry(C::PrisonDoorOpened, kPrisonDoorOpened),
    Entry(C::BreakerOk, kBreakerOk),
    Entry(C::ControlPanelDown, kControlPanel),
    Entry(C::GardenConsoleOn, kConsoles[0].on),
    Entry(C::GardenStep, kConsoles[0].shiftCounter),
    Entry(C::GardenStep, kConsoles[0].power),
    Entry(C::GardenChoice, kConsoles[0].instantPower),
    Entry(C::GardenChoice, kConsoles[0].power),
    Entry(C::GardenChoice, kConsoles[0].leverState),
    Entry(C::DockingConsoleOn, kConsoles[1].on),
    Entry(C::DockingStep, kConsoles[1].shiftCounter),
    Entry(C::DockingStep, kConsoles[1].power),
    Entry(C::DockingChoice, kConsoles[1].instantPower),
    Entry(C::DockingChoice, kConsoles[1].power),
    Entry(C::DockingChoice, kConsoles[1].leverState),
    Entry(C::IslandConsoleOn, kConsoles[2].on),
    Entry(C::IslandStep, kConsoles[2].shiftCounter),
    Entry(C::IslandStep, kConsoles[2].power),
    Entry(C::IslandChoice, kConsoles[2].instantPower),
    Entry(C::IslandChoice, kConsoles[2].power),
    Entry(C::IslandChoice, kConsoles[2].leverState),
    Entry(C::RockshipLevel, kRockshipLevel),
    Entry(C::RouletteLeft, kRoulettes[2]),
    Entry(C::RouletteMiddle, kRoulettes[1]),
    Entry(C::RouletteRight, kRoulettes[0]),
    Entry(C::QuartzFrame, kLocks[0].frame),
    Entry(C::QuartzFrame, kLocks[0].state),
    Entry(C::RubyFrame, kLocks[1].frame),
    Entry(C::RubyFrame, kLocks[1].state),
    Entry(C::RocFrame, kLocks[2].frame),
    Entry(C::RocFrame, kLocks[2].state),
    Entry(C::NaraFrame, kLocks[3].frame),
    Entry(C::NaraFrame, kLocks[3].state),
    Entry(C::PuzzleSolved, kPuzzleOver),
    Entry(C::StatueInRocContainer, kStatueInRoc),
    Entry(C::Statuette, kStatuettePosition),
    Entry(C::StatueInNaraContainer, kStatueInNara),
    Entry(C::BombsEnabled, kSelecteur),
    Entry(C::NaraGone, kNaraState),
    Entry(C::NaraGone, kRevavoDone),
    Entry(C::ElevatorPresent, kElevatorPosition),
    Entry(C::ElevatorPresent, kElevatorBlockedUp),
};

// --- small helpers ---

using namespace tab_controls;

// Sets the saved cell alone, like the context's setters, which have none for s8. The value is
// narrowed without a check; the console tables stay well inside the range, with 34 as their
// highest number.
void SetS8(TVVizevContext& v, TVStateSlot slot, int value)
{
    if (TVValue* cell = v.Slots().Cell(slot))
        cell->SetS8(static_cast<std::int8_t>(value));
}
// Callers must keep the value within s8. Those here pass 0, a cursor of 0 or 1, or a level of 1 to
// 9.
void WriteS8(TVVizevContext& v, TVStateSlot slot, int value)
{
    v.Slots().SetS8(slot, static_cast<std::int8_t>(value));
}

std::string DecimalText(int value)
{
    char buffer[16];
    // to_chars writes no terminating zero, so the string is cut at the end pointer it returns. A
    // 32-bit int needs at most 11 of the 16 characters.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// A saved value the tab cannot show as it stands: said once per refresh, in
// the log, so a damaged or foreign file can be traced.
void ReportUnshowable(const TVVizevContext& v, TVStateSlot slot, std::string_view shown)
{
    TVLog::WarningLine("The game's state variable global.state." + StateSlotFullName(slot) + " holds " +
                       v.Slots().GetString(slot) + ", which the Vizev tab cannot show; " + std::string(shown) + ".");
}

// Does nothing without a Vizev view, so the rules may call it whether or not a tab exists.
void SetText(TVVizevContext& v, C control, std::string_view text)
{
    if (TVVizevTabView* view = v.VizevView())
        view->SetText(ControlId(control), text);
}

// The list holds the step's choices, the first chosen (no handler runs).
void ShowStepChoices(TVVizevContext& v, const ConsoleInfo& console, int step, int chosen)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    if (TVVizevTabView* view = v.VizevView()) {
        std::vector<std::string_view> texts;
        // A step outside the table leaves the list empty instead of reading past the end.
        if (step >= 0 && step < static_cast<int>(console.steps.size()))
            for (const TVConsoleChoice& choice : console.steps[static_cast<std::size_t>(step)].choices)
                texts.push_back(choice.text);
        view->SetEntries(ControlId(console.choice), texts);
    }
    // The index counts in the list just filled, so it is chosen last; -1 selects nothing. As no
    // handler runs, a caller that wants the choice stored has to write it itself.
    Choose(*tab, console.choice, chosen);
}

// Puts a row's writes into the saved cells without applying them. A field the row leaves out keeps
// its saved value, which lets a choice be laid over its step.
void SetWrites(TVVizevContext& v, const ConsoleInfo& console, const TVConsoleWrites& writes)
{
    if (writes.power)
        SetS8(v, console.power, *writes.power);
    if (writes.instantPower)
        SetS8(v, console.instantPower, *writes.instantPower);
    if (writes.leverState)
        v.SetU8(console.leverState, static_cast<std::uint8_t>(*writes.leverState));
    if (writes.shiftCounter)
        v.SetU8(console.shiftCounter, static_cast<std::uint8_t>(*writes.shiftCounter));
}

// A console off holds no power and its lever rests in the middle.
void ResetConsoleVariables(TVVizevContext& v, const ConsoleInfo& console)
{
    WriteS8(v, console.power, 0);
    WriteS8(v, console.instantPower, 0);
    v.WriteU8(console.shiftCounter, 0);
    v.WriteU8(console.leverState, 1);
}

// The choice of the step that shows the value; where two share the number,
// the one the lever state was left at, else the later one.
int MatchingChoice(const ConsoleInfo& console, int step, int value, int leverState)
{
    // The step is used as an index unchecked, so callers must pass one the table has.
    const std::span<const TVConsoleChoice> choices = console.steps[static_cast<std::size_t>(step)].choices;
    int match = -1;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].number != value)
            continue;
        // Keep this match but look on for one with the saved lever state. For 14 on island step 3,
        // lever state 0 stops at index 1 and lever state 2 at index 2; lever state 1 fits neither,
        // so the later one, index 2, remains. Without a match the result stays -1.
        match = static_cast<int>(i);
        if (choices[i].writes.leverState == leverState)
            break;
    }
    return match;
}

// Works back from the saved variables to the step and choice that would have written them. The
// caller must hold the updating count: moving the step control runs its handler, which must not
// store a first choice over the saved values.
void RefreshConsole(TVVizevContext& v, TVStateTabView& tab, const ConsoleInfo& console)
{
    const bool on = v.GetBool(console.on);
    Check(tab, console.onBox, on);
    // An off console is not only shown as empty: the refresh also clears whatever its variables
    // still hold, in the saved and the live game.
    if (!on) {
        Move(tab, console.step, 0);
        ShowStepChoices(v, console, 0, 0);
        Enable(tab, console.step, false);
        Enable(tab, console.choice, false);
        ResetConsoleVariables(v, console);
        return;
    }
    const int lastStep = static_cast<int>(console.steps.size()) - 1;
    const int shiftCounter = v.GetU8(console.shiftCounter);
    const int power = v.Slots().GetS8(console.power);
    int step = 0;
    int value = 0;
    bool anyChoice = true;
    // Counter 0 fits both ends of the table, so the power decides. On the garden console, counter
    // 0 with power 3 is the last step, 3, with its third choice.
    if (shiftCounter == 0 && power >= 1) {
        step = lastStep;
        value = power;
    } else if (shiftCounter == 0) {
        // Switched on but without power so far: step 0 with no choice selected.
        anyChoice = false;
    } else {
        step = shiftCounter;
        value = v.Slots().GetS8(console.instantPower);
        // The shifts end one before the last step, where the power is set.
        if (step >= lastStep) {
            // The garden console's last step is 3, so a saved counter of 5 shows as step 2. The
            // instant power is then matched against the choices of step 2, and the saved counter
            // stays as it is.
            step = lastStep - 1;
            ReportUnshowable(v, console.shiftCounter, "the console shows its step " + DecimalText(step));
        }
    }
    // The step moves before the list is filled, because VizevConsoleStepChanged selects the first
    // entry; ShowStepChoices below then puts the saved choice in its place.
    Move(tab, console.step, step);
    Enable(tab, console.step, true);
    Enable(tab, console.choice, true);
    ShowStepChoices(v, console, step,
                    anyChoice ? MatchingChoice(console, step, value, v.GetU8(console.leverState)) : -1);
}

}  // namespace

// --- tables ---

std::span<const TVConsoleStep> VizevConsoleSteps(TVVizevConsole console)
{
    return Console(console).steps;
}

// 3 for the garden console, 5 for the docking and island consoles.
int VizevConsoleLastStep(TVVizevConsole console)
{
    return static_cast<int>(Console(console).steps.size()) - 1;
}

int VizevLockMaximum(TVVizevLock lock)
{
    return Lock(lock).maximum;
}

// Frames up to 1 give 0, 2 to 29 give 1, 30 to 59 give 2, and from 60 on the code is 4; 3 is never
// produced. Even the shortest lock, which ends at 371, can reach 4.
std::uint8_t VizevLockStatusCode(int position)
{
    if (position <= 1)
        return 0;
    if (position < 30)
        return 1;
    if (position < 60)
        return 2;
    return 4;
}

// An empty text marks a code that has no status, such as 3. VizevRefreshFrequencyLocks relies on
// it to fall back to the frame.
std::string_view VizevLockStatusText(std::uint32_t code)
{
    switch (code) {
    case 0: return "Locked";
    case 1: return "Vibrating";
    case 2: return "Shaking";
    case 4: return "Unlocked";
    default: return {};
    }
}

// Garden power raises the level and docking power lowers it: 4 and 2 give 9, 1 and 7 give 1, and
// no power at all gives 7. The limits come into play when one console has no power: 4 and 0 would
// give 11 and become 9, 0 and 7 would give 0 and become 1.
int VizevRockshipLevelOf(int gardenPower, int dockingPower)
{
    return std::clamp(gardenPower - dockingPower + 7, 1, 9);
}

// --- edits of one variable ---

void VizevSetMailboxOpen(TVVizevContext& v, bool value) { v.WriteBool(kMailboxOpen, value); }
// The check box edits here do not look at the updating count, so a box that changes during a
// refresh can still write to the game.
void VizevSetTrapDoorLocked(TVVizevContext& v, bool value) { v.WriteBool(kTrapLock, value); }
void VizevSetRockshipMusic(TVVizevContext& v, bool value) { v.WriteBool(kRockshipMusic, value); }
// Does not test the small rock. VizevSetSmallRockGone keeps that rule by disabling this control
// and clearing the variable.
void VizevSetBigRockUp(TVVizevContext& v, bool value) { v.WriteBool(kBigRockUp, value); }
void VizevSetPrisonDoorOpened(TVVizevContext& v, bool value) { v.WriteBool(kPrisonDoorOpened, value); }
void VizevSetBreakerOk(TVVizevContext& v, bool value) { v.WriteBool(kBreakerOk, value); }
void VizevSetControlPanelDown(TVVizevContext& v, bool value) { v.WriteBool(kControlPanel, value); }
void VizevSetRockshipVisited(TVVizevContext& v, bool value) { v.WriteBool(kRockshipVisited, value); }
void VizevSetSplinterCellVisited(TVVizevContext& v, bool value) { v.WriteBool(kSplinterCellVisited, value); }
void VizevSetPuzzleSolved(TVVizevContext& v, bool value) { v.WriteBool(kPuzzleOver, value); }
void VizevSetStatueInRocContainer(TVVizevContext& v, bool value) { v.WriteBool(kStatueInRoc, value); }
void VizevSetStatueInNaraContainer(TVVizevContext& v, bool value) { v.WriteBool(kStatueInNara, value); }
void VizevSetBombsEnabled(TVVizevContext& v, bool value) { v.WriteBool(kSelecteur, value); }

// The list runs against the variable: index 0 stores 2 and index 2 stores 0. An index of -1, no
// entry, changes nothing.
void VizevSetElevatorLevel(TVVizevContext& v, int index)
{
    if (index >= 0 && index <= 2)
        v.WriteU8(kElevatorState, static_cast<std::uint8_t>(2 - index));
}

// An empty selection, -1, is refused, so it never reaches the saved lever position.
void VizevSetGardenDeviceCursor(TVVizevContext& v, int index)
{
    if (index == 0 || index == 1)
        WriteS8(v, kGardenDeviceLever, index);
}

// A refresh moves the slider to a whole step. Without the guard, that move could store the step's
// value over a saved one lying between two steps.
void VizevSetLabNutPosition(TVVizevContext& v, float value)
{
    if (!v.IsUpdating())
        v.WriteF32(kLabNut, value);
}

// The slider stands for a bool: 0 stores false, any other position true.
void VizevSetStatuettePosition(TVVizevContext& v, int position)
{
    if (!v.IsUpdating())
        v.WriteBool(kStatuettePosition, position != 0);
}

// Roulettes and positions count from 1, the array and the saved states from 0. Roulette 1 at
// position 7 stores 6, its solved state.
void VizevSetRoulette(TVVizevContext& v, int roulette, int position)
{
    if (v.IsUpdating())
        return;
    if (roulette < 1 || roulette > 3 || position < 1 || position > kRouletteStates)
        return;
    v.WriteU8(kRoulettes[static_cast<std::size_t>(roulette - 1)], static_cast<std::uint8_t>(position - 1));
    VizevUpdateInstrumentTuned(v);
}

// --- edits with rules ---

void VizevSetSmallRockGone(TVVizevContext& v, bool value)
{
    v.WriteBool(kSmallRockFree, value);
    TVStateTabView* tab = v.Tab();
    if (tab)
        Enable(*tab, C::BigRockUp, value);
    if (!value) {
        // The big rock cannot stay up once the small one is back.
        if (tab)
            Check(*tab, C::BigRockUp, false);
        // Written here as well, because there may be no tab, or the box may have been unchecked
        // already, in which case its handler does not run.
        v.WriteBool(kBigRockUp, false);
    }
}

// Two variables record that Nara is gone and both have to follow. Once she is gone the elevator
// box is free to edit; when she is back, the elevator is forced present and the box disabled.
void VizevSetNaraGone(TVVizevContext& v, bool value)
{
    v.WriteBool(kNaraState, value);
    v.WriteBool(kRevavoDone, value);
    TVStateTabView* tab = v.Tab();
    if (value) {
        if (tab)
            Enable(*tab, C::ElevatorPresent, true);
        return;
    }
    // While Nara is there, the elevator is too.
    if (tab) {
        // A change of the box runs its handler. Without a tab there is no handler to rely on,
        // hence the direct call below.
        Check(*tab, C::ElevatorPresent, true);
        Enable(*tab, C::ElevatorPresent, false);
    } else {
        VizevSetElevatorPresent(v, true);
    }
}

// The second variable is the reverse of the first: a present elevator stores true and false, an
// absent one false and true.
void VizevSetElevatorPresent(TVVizevContext& v, bool value)
{
    v.WriteBool(kElevatorPosition, value);
    v.WriteBool(kElevatorBlockedUp, !value);
}

// Position 45 on the ruby lock stores frame 45 and code 2 and shows the text for shaking. Position
// 0 and positions past the lock's maximum are refused. The guard matters because a refresh may
// show a limited position, which must not replace the saved frame.
void VizevSetLockFrame(TVVizevContext& v, TVVizevLock lock, int position)
{
    if (v.IsUpdating())
        return;
    const LockInfo& info = Lock(lock);
    if (position < 1 || position > info.maximum)
        return;
    const std::uint8_t code = VizevLockStatusCode(position);
    v.WriteU32(info.frame, static_cast<std::uint32_t>(position));
    // The lock's status is game state like any other: the live game gets it too.
    v.WriteU8(info.state, code);
    SetText(v, info.status, VizevLockStatusText(code));
}

// Switching on writes the switch and enables the controls but leaves the console's other variables
// alone. Switching off also resets those and the step, and brings the level up to date.
void VizevSetConsoleOn(TVVizevContext& v, TVVizevConsole which, bool value)
{
    const ConsoleInfo& console = Console(which);
    v.WriteBool(console.on, value);
    // Moving the step control runs its handler; the hold makes VizevSetConsoleChoice return at
    // once, so the reset below is what decides the variables.
    const Hold hold(v.Updating());
    if (TVStateTabView* tab = v.Tab()) {
        if (!value) {
            Move(*tab, console.step, 0);
            // Filled here too, because the handler does not run when the step already stands at 0.
            ShowStepChoices(v, console, 0, 0);
        }
        Enable(*tab, console.step, value);
        Enable(*tab, console.choice, value);
    }
    if (!value) {
        ResetConsoleVariables(v, console);
        // The hold does not stop this call. It has to follow the reset, so that this console's old
        // power no longer counts.
        VizevUpdateRockshipLevel(v);
    }
}

// The step's writes go in first and the choice's over them, all in the saved cells. Only then are
// the four variables applied, so the live game does not receive a step without its choice. Garden
// step 1 with index 0 ends as power 0, instant power 0, lever state 2 and shift counter 1.
void VizevSetConsoleChoice(TVVizevContext& v, TVVizevConsole which, int step, int index)
{
    if (v.IsUpdating())
        return;
    const ConsoleInfo& console = Console(which);
    if (step >= 0 && step < static_cast<int>(console.steps.size())) {
        const TVConsoleStep& s = console.steps[static_cast<std::size_t>(step)];
        SetWrites(v, console, s.stepPart);
        // With an index outside the list, such as -1, the step's own writes still count.
        if (index >= 0 && index < static_cast<int>(s.choices.size()))
            SetWrites(v, console, s.choices[static_cast<std::size_t>(index)].writes);
    }
    v.Apply(console.power);
    v.Apply(console.instantPower);
    v.Apply(console.shiftCounter);
    v.Apply(console.leverState);
    VizevUpdateRockshipLevel(v);
}

// A new step starts on its first choice, shown and stored: garden step 3 gives power 1, instant
// power 0, lever state 1 and shift counter 0. During a hold the list is still filled, but nothing
// is stored.
void VizevConsoleStepChanged(TVVizevContext& v, TVVizevConsole which, int step)
{
    ShowStepChoices(v, Console(which), step, 0);
    VizevSetConsoleChoice(v, which, step, 0);
}

// The island power counts in the total but not in the level: powers 4, 3 and 24 give level 8 and
// total 31. The level is written with or without a tab, and during a hold too.
void VizevUpdateRockshipLevel(TVVizevContext& v)
{
    const int garden = v.Slots().GetS8(kConsoles[0].power);
    const int docking = v.Slots().GetS8(kConsoles[1].power);
    const int island = v.Slots().GetS8(kConsoles[2].power);
    const int level = VizevRockshipLevelOf(garden, docking);
    // The level is game state like any other: the live game gets it too.
    WriteS8(v, kRockshipLevel, level);
    if (v.Tab()) {
        SetText(v, C::RockshipLevel, DecimalText(level));
        SetText(v, C::TotalPower, DecimalText(garden + docking + island));
    }
}

// The sign has no variable of its own, so it has to be worked out again whenever a roulette or the
// section's cover changes.
void VizevUpdateInstrumentTuned(TVVizevContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    bool tuned = true;
    for (std::size_t i = 0; i < kRoulettes.size(); ++i)
        tuned = tuned && v.GetU8(kRoulettes[i]) == kRouletteSolution[i];
    tab->SetVisible(ControlId(C::InstrumentTuned), tuned);
}

// --- covered sections ---

void VizevUncoverPower(TVVizevContext& v, bool show)
{
    if (TVStateTabView* tab = v.Tab())
        tab->Uncover(ControlId(C::Power), show);
}

void VizevUncoverTuning(TVVizevContext& v, bool show)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    // Uncover can change which of the section's controls are visible, so the sign is set after it:
    // hidden first, then shown if the roulettes are solved.
    tab->Uncover(ControlId(C::Tuning), show);
    tab->SetVisible(ControlId(C::InstrumentTuned), false);
    VizevUpdateInstrumentTuned(v);
}

void VizevUncoverFrequencyLocks(TVVizevContext& v, bool show)
{
    if (TVStateTabView* tab = v.Tab())
        tab->Uncover(ControlId(C::FrequencyLocks), show);
}

// Opens the section and stores the visit, so that later refreshes open it by themselves. Tuning
// and the frequency locks share one visited flag, so a click on either cover opens both.
void VizevCoverClicked(TVVizevContext& v, TVVizevControl section)
{
    switch (section) {
    case C::Power:
        VizevUncoverPower(v, true);
        VizevSetRockshipVisited(v, true);
        break;
    case C::Tuning:
    case C::FrequencyLocks:
        VizevUncoverTuning(v, true);
        VizevUncoverFrequencyLocks(v, true);
        VizevSetSplinterCellVisited(v, true);
        break;
    default:
        break;
    }
}

// --- refreshes ---

void VizevRefreshLinkingChamber(TVVizevContext& v)
{
    if (TVStateTabView* tab = v.Tab())
        Check(*tab, C::MailboxOpened, v.GetBool(kMailboxOpen));
}

void VizevRefreshGeneral(TVVizevContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    const int elevator = v.GetU8(kElevatorState);
    if (elevator > 2)
        ReportUnshowable(v, kElevatorState, "the elevator level shows no entry");
    // The reverse of VizevSetElevatorLevel: a saved 2 is entry 0. A larger value selects no entry
    // and stays in the game, since selecting from code runs no handler.
    Choose(*tab, C::ElevatorLevel, elevator <= 2 ? 2 - elevator : -1);
    Check(*tab, C::TrapDoorLocked, v.GetBool(kTrapLock));
    const int lever = v.Slots().GetS8(kGardenDeviceLever);
    if (lever != 0 && lever != 1)
        ReportUnshowable(v, kGardenDeviceLever, "the garden device cursor shows no entry");
    Choose(*tab, C::GardenDeviceCursor, lever == 0 || lever == 1 ? lever : -1);
    {
        // Needed for the slider, whose handler does run when code moves it.
        const Hold hold(v.Updating());
        const float nut = v.GetF32(kLabNut);
        // The negated test also catches a NaN, which fails both comparisons; PositionOf then shows
        // it at the minimum.
        if (!(nut >= 0.0f && nut <= 1.0f))
            ReportUnshowable(v, kLabNut, "the lab nut shows the nearer end");
        Move(*tab, C::LabNut, kVizevLabNutScale.PositionOf(nut));
    }
    Check(*tab, C::RockshipMusic, v.GetBool(kRockshipMusic));
}

// The small rock comes first, because its box's handler may change the big rock. A big rock saved
// as up while the small one is still there shows as down.
void VizevRefreshNearestIsland(TVVizevContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    const bool smallRockGone = v.GetBool(kSmallRockFree);
    Check(*tab, C::SmallRockGone, smallRockGone);
    Enable(*tab, C::BigRockUp, smallRockGone);
    Check(*tab, C::BigRockUp, smallRockGone && v.GetBool(kBigRockUp));
}

void VizevRefreshPower(TVVizevContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    {
        const Hold hold(v.Updating());
        // A refresh can open the cover but not close it; VizevRefreshAll closes it beforehand.
        if (v.GetBool(kRockshipVisited))
            VizevUncoverPower(v, true);
        for (const ConsoleInfo& console : kConsoles)
            RefreshConsole(v, *tab, console);
    }
    // Comes after the loop, which clears consoles that are off: a garden console that is off but
    // was saved with power 4 counts as 0 here.
    VizevUpdateRockshipLevel(v);
}

void VizevRefreshPrison(TVVizevContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    Check(*tab, C::PrisonDoorOpened, v.GetBool(kPrisonDoorOpened));
    Check(*tab, C::BreakerOk, v.GetBool(kBreakerOk));
    Check(*tab, C::ControlPanelDown, v.GetBool(kControlPanel));
}

void VizevRefreshTuning(TVVizevContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    {
        const Hold hold(v.Updating());
        if (v.GetBool(kSplinterCellVisited))
            VizevUncoverTuning(v, true);
        for (std::size_t i = 0; i < kRoulettes.size(); ++i) {
            // A saved state of 20 gives 21 and shows as 9; the hold keeps that 9 from being stored
            // as state 8.
            int position = v.GetU8(kRoulettes[i]) + 1;
            if (position > kRouletteStates) {
                ReportUnshowable(v, kRoulettes[i], "its slider shows the nearer end");
                position = kRouletteStates;
            }
            Move(*tab, kRouletteControls[i], position);
        }
    }
    // During the hold VizevSetRoulette returns before it reaches the sign, so the sign is brought
    // up to date here.
    VizevUpdateInstrumentTuned(v);
}

// Works in two passes: first the sliders, then the status texts, because a text may have to be
// taken from where its slider ended up.
void VizevRefreshFrequencyLocks(TVVizevContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    {
        const Hold hold(v.Updating());
        if (v.GetBool(kSplinterCellVisited))
            VizevUncoverFrequencyLocks(v, true);
        Check(*tab, C::PuzzleSolved, v.GetBool(kPuzzleOver));
        for (const LockInfo& lock : kLocks) {
            const std::uint32_t frame = v.GetU32(lock.frame);
            // 0 is the start a fresh game may hold; beyond the end is damage.
            if (frame > static_cast<std::uint32_t>(lock.maximum))
                ReportUnshowable(v, lock.frame, "its slider shows the nearer end");
            // Edits start at position 1, so a saved 0 shows as 1 without a report. On the nara
            // lock a saved 500 is reported and shows as 371.
            Move(*tab, lock.slider, static_cast<int>(std::clamp<std::uint32_t>(frame, 1, lock.maximum)));
        }
    }
    for (const LockInfo& lock : kLocks) {
        std::string_view text = VizevLockStatusText(v.GetU8(lock.state));
        if (text.empty()) {
            // A code without text: the status the slider's frame gives.
            ReportUnshowable(v, lock.state, "the lock shows the status of its frame");
            // A saved code of 3 with frame 45 shows the text for shaking. Only the text is
            // replaced; the saved code stays as it is.
            text = VizevLockStatusText(VizevLockStatusCode(tab->Position(ControlId(lock.slider))));
        }
        SetText(v, lock.status, text);
    }
}

void VizevRefreshBombFactory(TVVizevContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    // Keeps the move of the statuette slider from writing; the check box edits do not look at the
    // hold.
    const Hold hold(v.Updating());
    Check(*tab, C::StatueInRocContainer, v.GetBool(kStatueInRoc));
    Check(*tab, C::StatueInNaraContainer, v.GetBool(kStatueInNara));
    Move(*tab, C::Statuette, v.GetBool(kStatuettePosition) ? 1 : 0);
    Check(*tab, C::BombsEnabled, v.GetBool(kSelecteur));
    const bool naraGone = v.GetBool(kNaraState);
    // Set before the elevator box, because this box's handler may check, enable or disable that
    // one.
    Check(*tab, C::NaraGone, naraGone);
    if (naraGone) {
        Check(*tab, C::ElevatorPresent, v.GetBool(kElevatorPosition));
        Enable(*tab, C::ElevatorPresent, true);
    } else {
        Enable(*tab, C::ElevatorPresent, false);
        // While Nara is there the box shows the elevator as present, whatever its variable says.
        Check(*tab, C::ElevatorPresent, true);
    }
}

// Without a tab nothing happens, not even the clearing of consoles that are off. With one, the
// order matters: the reset removes what the previous game left, then all three sections are
// covered, and then the refreshes open those whose visited flag is set.
void VizevRefreshAll(TVVizevContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    v.BeginRefreshAll({kControlSlots});
    if (TVVizevTabView* view = v.VizevView())
        view->ResetTexts();
    VizevUncoverPower(v, false);
    VizevUncoverTuning(v, false);
    VizevUncoverFrequencyLocks(v, false);
    VizevRefreshLinkingChamber(v);
    VizevRefreshGeneral(v);
    VizevRefreshNearestIsland(v);
    VizevRefreshPower(v);
    VizevRefreshPrison(v);
    VizevRefreshTuning(v);
    VizevRefreshFrequencyLocks(v);
    VizevRefreshBombFactory(v);
}

// The span points into a constant table that lasts as long as the program, so a caller may keep
// it.
std::span<const TVControlSlot> VizevControlSlots()
{
    return kControlSlots;
}

}  // namespace vt
