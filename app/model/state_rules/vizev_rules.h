#pragma once
// The Vizev state rules: the procedures behind the Vizev tab. One edit per
// control, which writes the loaded game's saved variables and pushes each
// into the live game; one refresh per section, which sets the section's
// controls from the saved variables; and the refresh-all. Besides, the
// age's derived rules: the rockship's three power consoles with their lever
// steps, the rockship level that follows from them, the tuning puzzle's
// solution, the status of the four frequency locks, and the couplings
// between neighbouring variables. Without a tab (the context's tab is
// nullptr) the edits change variables only and the refreshes do nothing.
//
// The rules lean on the tab's control events (state_tab_model.h): where a
// rule moves a control, the control's own event may run its edit in turn.
// The guarded edits (sliders, choice lists of the consoles, step selectors)
// return at once while the context's updating count is held.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/model/state_rules/state_tab_model.h"

namespace vt {

// The controls of the Vizev tab, as the rules address them.
enum class TVVizevControl : TVControlId {
    // Sections (group boxes).
    LinkingChamber,
    NearestIsland,
    Power,
    Tuning,
    FrequencyLocks,
    BombFactory,
    // Loose controls on the tab.
    MailboxOpened,
    ElevatorLevel,
    RockshipMusic,
    TrapDoorLocked,
    GardenDeviceCursor,
    LabNut,
    SmallRockGone,
    BigRockUp,
    PrisonDoorOpened,
    BreakerOk,
    ControlPanelDown,
    // Power: per console its on box, its step selector (an up-down whose
    // number is the step) and its choice list; then the two level texts.
    GardenConsoleOn,
    GardenStep,
    GardenChoice,
    DockingConsoleOn,
    DockingStep,
    DockingChoice,
    IslandConsoleOn,
    IslandStep,
    IslandChoice,
    RockshipLevel,
    TotalPower,
    // Tuning Puzzle: the sliders left to right, and the solved text.
    RouletteLeft,
    RouletteMiddle,
    RouletteRight,
    InstrumentTuned,
    // Frequency Locks Puzzle.
    QuartzFrame,
    RubyFrame,
    RocFrame,
    NaraFrame,
    QuartzStatus,
    RubyStatus,
    RocStatus,
    NaraStatus,
    PuzzleSolved,
    // Bomb Factory.
    StatueInRocContainer,
    Statuette,
    StatueInNaraContainer,
    BombsEnabled,
    NaraGone,
    ElevatorPresent,
};
inline constexpr std::size_t kVizevControlCount = static_cast<std::size_t>(TVVizevControl::ElevatorPresent) + 1;

// What the Vizev rules need of their tab beyond the shared view: the static
// texts they set, and the consoles' choice lists, whose entries follow the
// step. Neither runs any handler.
class TVVizevTabView {
public:
    virtual ~TVVizevTabView() = default;
    virtual void SetText(TVControlId control, std::string_view text) = 0;
    // The list's entries replaced; no entry chosen.
    virtual void SetEntries(TVControlId control, std::span<const std::string_view> entries) = 0;
    // Every static text back to its built text, every console list empty.
    virtual void ResetTexts() = 0;
};

class TVVizevContext : public TVStateTabContext {
public:
    using TVStateTabContext::TVStateTabContext;
    // Set together with the shared view by the tab, cleared with it.
    TVVizevTabView* VizevView() const { return m_view; }
    void SetVizevView(TVVizevTabView* view) { m_view = view; }

private:
    TVVizevTabView* m_view = nullptr;
};

// --- the rockship's power consoles ---

enum class TVVizevConsole : std::uint8_t { Garden, Docking, Island };
inline constexpr TVVizevConsole kVizevConsoles[] = {TVVizevConsole::Garden, TVVizevConsole::Docking,
                                                    TVVizevConsole::Island};

// What a step or a choice writes; an empty field leaves its variable alone.
struct TVConsoleWrites {
    std::optional<int> power;
    std::optional<int> instantPower;
    std::optional<int> leverState;
    std::optional<int> shiftCounter;

    // Builders for the tables: W().Power(0).Shift(1).
    constexpr TVConsoleWrites Power(int value) const { return With(&TVConsoleWrites::power, value); }
    constexpr TVConsoleWrites Instant(int value) const { return With(&TVConsoleWrites::instantPower, value); }
    constexpr TVConsoleWrites Lever(int value) const { return With(&TVConsoleWrites::leverState, value); }
    constexpr TVConsoleWrites Shift(int value) const { return With(&TVConsoleWrites::shiftCounter, value); }

private:
    constexpr TVConsoleWrites With(std::optional<int> TVConsoleWrites::*field, int value) const
    {
        TVConsoleWrites writes = *this;
        writes.*field = value;
        return writes;
    }
};

struct TVConsoleChoice {
    std::string_view text;
    int number;  // the power the choice shows
    TVConsoleWrites writes;
};

struct TVConsoleStep {
    TVConsoleWrites stepPart;
    std::span<const TVConsoleChoice> choices;
};

// The console's steps, 0 to the last (at which the power is set).
std::span<const TVConsoleStep> VizevConsoleSteps(TVVizevConsole console);
int VizevConsoleLastStep(TVVizevConsole console);

// The frequency locks, top to bottom, with their sliders' maxima.
enum class TVVizevLock : std::uint8_t { Quartz, Ruby, Roc, Nara };
inline constexpr TVVizevLock kVizevLocks[] = {TVVizevLock::Quartz, TVVizevLock::Ruby, TVVizevLock::Roc,
                                              TVVizevLock::Nara};
int VizevLockMaximum(TVVizevLock lock);
// The status code of a slider position: 0 at 1, 1 from 2 to 29, 2 from 30 to
// 59, 4 from 60 (there is no 3).
std::uint8_t VizevLockStatusCode(int position);
// "Locked", "Vibrating", "Shaking", "Unlocked"; empty for a code without text.
std::string_view VizevLockStatusText(std::uint32_t code);

// The lab nut's slider: value = (position - 1) / 59.
inline constexpr TVTrackScale kVizevLabNutScale{1, 60, 1, 59};
// Garden power - Docking station power + 7, limited to 1 to 9.
int VizevRockshipLevelOf(int gardenPower, int dockingPower);

// --- edits of one variable ---
void VizevSetMailboxOpen(TVVizevContext& v, bool value);
// Choice indices: one that names no entry writes nothing.
void VizevSetElevatorLevel(TVVizevContext& v, int index);
void VizevSetTrapDoorLocked(TVVizevContext& v, bool value);
void VizevSetGardenDeviceCursor(TVVizevContext& v, int index);
void VizevSetLabNutPosition(TVVizevContext& v, float value);  // guarded
void VizevSetRockshipMusic(TVVizevContext& v, bool value);
void VizevSetBigRockUp(TVVizevContext& v, bool value);
void VizevSetPrisonDoorOpened(TVVizevContext& v, bool value);
void VizevSetBreakerOk(TVVizevContext& v, bool value);
void VizevSetControlPanelDown(TVVizevContext& v, bool value);
void VizevSetRockshipVisited(TVVizevContext& v, bool value);
void VizevSetSplinterCellVisited(TVVizevContext& v, bool value);
void VizevSetPuzzleSolved(TVVizevContext& v, bool value);
void VizevSetStatueInRocContainer(TVVizevContext& v, bool value);
void VizevSetStatueInNaraContainer(TVVizevContext& v, bool value);
void VizevSetStatuettePosition(TVVizevContext& v, int position);  // guarded
void VizevSetBombsEnabled(TVVizevContext& v, bool value);
// Roulette 1 to 3 (the right, middle and left slider), slider position 1 to 9
// (guarded); then the solution test. A position outside 1 to 9 writes nothing.
void VizevSetRoulette(TVVizevContext& v, int roulette, int position);

// --- edits with rules ---
void VizevSetSmallRockGone(TVVizevContext& v, bool value);
void VizevSetNaraGone(TVVizevContext& v, bool value);
void VizevSetElevatorPresent(TVVizevContext& v, bool value);
// The lock's slider position (guarded): the frame, then the status code,
// both into the live game as well; the status text follows.
void VizevSetLockFrame(TVVizevContext& v, TVVizevLock lock, int position);
void VizevSetConsoleOn(TVVizevContext& v, TVVizevConsole console, bool value);
// A choice of the step's list (guarded).
void VizevSetConsoleChoice(TVVizevContext& v, TVVizevConsole console, int step, int index);
// The step selector moved to `step`: the choice list gets the step's choices,
// the first chosen, and that choice's edit runs (writing nothing while held).
void VizevConsoleStepChanged(TVVizevContext& v, TVVizevConsole console, int step);
void VizevUpdateRockshipLevel(TVVizevContext& v);
void VizevUpdateInstrumentTuned(TVVizevContext& v);

// --- covered sections ---
void VizevUncoverPower(TVVizevContext& v, bool show);
// "Instrument tuned" stays visible exactly while the puzzle is solved, covered or not.
void VizevUncoverTuning(TVVizevContext& v, bool show);
void VizevUncoverFrequencyLocks(TVVizevContext& v, bool show);
// A click on a cover panel: the Power cover uncovers Power; the Tuning and the
// Frequency Locks covers uncover both, which share one visited variable.
void VizevCoverClicked(TVVizevContext& v, TVVizevControl section);

// --- refreshes (nothing without a tab), in the refresh-all's order ---
void VizevRefreshLinkingChamber(TVVizevContext& v);
void VizevRefreshGeneral(TVVizevContext& v);
void VizevRefreshNearestIsland(TVVizevContext& v);
void VizevRefreshPower(TVVizevContext& v);
void VizevRefreshPrison(TVVizevContext& v);
void VizevRefreshTuning(TVVizevContext& v);
void VizevRefreshFrequencyLocks(TVVizevContext& v);
void VizevRefreshBombFactory(TVVizevContext& v);
void VizevRefreshAll(TVVizevContext& v);

// The slots each control shows, for every control that shows one.
std::span<const TVControlSlot> VizevControlSlots();

}  // namespace vt
