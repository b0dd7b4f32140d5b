#pragma once
// The Vudurir state rules: the procedures behind the Vudurir tab. One edit
// per control, which writes the loaded game's saved variables consistently
// and pushes each into the live game; one refresh per section, which sets the
// section's controls from the saved variables; the refresh-all. Without a tab
// the edits change variables only and the refreshes do nothing, except that
// the irrigation and bathysphere refreshes still load the water cache.
//
// The rules lean on the tab's control events (state_tab_model.h): where a
// rule moves a control, the control's own event runs its edit in turn. Every
// event of the tab reaches the rules through VudurirControlChanged, so the
// same table serves the widgets and the tests. Two edits are guarded by the
// updating count (the water level and "Saw code in Vizev"); the refresh-all
// holds it throughout, so a refresh never writes either.
//
// Values from the file that no control can show (an unknown device position,
// ball code, lever, piece category) are logged, shown as no entry or at the
// nearer end without running any edit, and kept as they are.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/model/state_rules/state_tab_model.h"
#include "app/model/state_rules/vudurir_water_cache.h"

namespace vt {

// The controls of the Vudurir tab, as the rules address them.
enum class TVVudurirControl : TVControlId {
    // Sections (group boxes); the covered ones first.
    IrrigationA,
    IrrigationB,
    IrrigationC,
    IrrigationD,
    Dreamworld,
    Bathysphere,
    Viduzi,
    Anya,
    Harvester,
    Zizurodo,
    HallOfSpirits,
    MemoryChamber,
    WorkshopPuzzle,
    Workshop,
    // Irrigation Puzzle A to D.
    Handle,
    CarriageVertical,
    CarriageHorizontal,
    StreamBlock,
    WheelTurned,
    KeySolved,
    KeyGone,
    Outlet,
    // The stream markers, stream 1 to 9.
    Stream1,
    Stream2,
    Stream3,
    Stream4,
    Stream5,
    Stream6,
    Stream7,
    Stream8,
    Stream9,
    // Loose check boxes and the sections without cover.
    DozivazRunsAway,
    AnyaGreets,
    AnyaRingsBell,
    AnyaFeedsButterflies,
    AnyaTalks,
    HarvesterDestroyed,
    ZezuzuFirstLocation,
    ZezuzuFirstTalks,
    ZezuzuSecondLocation,
    ZezuzuSecondTalks,
    DozivazInRootChamber,
    TrapDoorOpened,
    ZizurodoOnAltar,
    ZizurodoTalks,
    ProtectorsSleeping,
    TestReady,
    Results,
    OfferingGiven,
    DoorsOpened,
    AnyaClosesDoors,
    ZanikaPresent,
    // Dreamworld Puzzle, bridge.
    Curtains,
    FirstTimeInDream,
    DreamSolved,
    BridgeUp,
    WillMeetRevavo,
    // Bathysphere Puzzle.
    BathysphereUp,
    BathyDoorOpened,
    BathyFilled,
    DrainOpened,
    WaterLevel,
    // Workshop Puzzle: the balls at 3, 7, 11, 15, 19 and 23.
    SawCodeInVizev,
    BallAt3,
    BallAt7,
    BallAt11,
    BallAt15,
    BallAt19,
    BallAt23,
    WorkshopSolved,
    // Workshop.
    Stairs,
    Lever,
    SawDozivazWithFlower,
    // Viduzi Puzzle.
    Part1,
    Part2,
};
inline constexpr std::size_t kVudurirControlCount = static_cast<std::size_t>(TVVudurirControl::Part2) + 1;
inline constexpr int kVudurirBallCount = 6;
inline constexpr int kViduziPieceCount = 10;

// One entry of a Viduzi list: a category's header (a negative number, minus
// the category counted from 1) or a piece (its number, 1 to 10). Entries
// without a number (the lists as built) are skipped when an order is applied.
struct TVViduziEntry {
    std::string text;
    std::optional<int> number;
    friend bool operator==(const TVViduziEntry&, const TVViduziEntry&) = default;
};

// What the Vudurir rules see of their tab beyond the common controls.
class TVVudurirTabView : public TVStateTabView {
public:
    // An up-down's range, without running its handler. ResetControls gives
    // back the range it was built with.
    virtual void SetRange(TVControlId control, int minimum, int maximum) = 0;
    // A picture control shows the program's picture of that number
    // (state_tab_pictures.h), or nothing for -1.
    virtual void ShowPicture(TVControlId control, int number) = 0;
    // A Viduzi list's entries, first to last.
    virtual std::vector<TVViduziEntry> Entries(TVControlId list) const = 0;
    virtual void SetEntries(TVControlId list, std::span<const TVViduziEntry> entries) = 0;
};

class TVVudurirContext : public TVStateTabContext {
public:
    explicit TVVudurirContext(StateSlotTable& table);

    // The tab, nullptr when none exists. Use this, not SetTab.
    void SetVudurirTab(TVVudurirTabView* tab);
    TVVudurirTabView* VudurirTab() const { return Tab() == m_view ? m_view : nullptr; }

    TVVudurirWaterCache& Water() { return m_water; }
    const TVVudurirWaterCache& Water() const { return m_water; }

    // The colour index (0 to 5) each ball shows, -1 for a code that is none
    // of the six.
    int BallIndex(int ball) const { return m_ballIndex[static_cast<std::size_t>(ball)]; }
    void SetBallIndex(int ball, int index) { m_ballIndex[static_cast<std::size_t>(ball)] = index; }

    // The source of the workshop's colour codes, seeded once.
    std::mt19937& Random() { return m_random; }

    // Held while a control shows a file value that no edit may write back:
    // no edit runs from a control's event meanwhile.
    TVUpdatingCounter& Quiet() { return m_quiet; }
    bool IsQuiet() const { return m_quiet.Held(); }

private:
    TVVudurirTabView* m_view = nullptr;
    TVVudurirWaterCache m_water;
    std::array<int, kVudurirBallCount> m_ballIndex{};
    std::mt19937 m_random;
    TVUpdatingCounter m_quiet;
};

// --- a control's event: the control's edit with the control's value (the
// checked state, the entry index or the position; nothing for a ball) ---
void VudurirControlChanged(TVVudurirContext& v, TVVudurirControl control, int value);
// A click on a covered section's panel: uncovered, and the visit recorded.
void VudurirCoverClicked(TVVudurirContext& v, TVVudurirControl section);

// --- edits of one bool variable ---
void VudurirSetDozivazRunsAway(TVVudurirContext& v, bool value);
void VudurirSetAnyaGreets(TVVudurirContext& v, bool value);
void VudurirSetAnyaRingsBell(TVVudurirContext& v, bool value);
void VudurirSetAnyaFeedsButterflies(TVVudurirContext& v, bool value);
void VudurirSetAnyaTalks(TVVudurirContext& v, bool value);
void VudurirSetZezuzuFirstLocation(TVVudurirContext& v, bool value);
void VudurirSetZezuzuFirstTalks(TVVudurirContext& v, bool value);
void VudurirSetZezuzuSecondLocation(TVVudurirContext& v, bool value);
void VudurirSetZezuzuSecondTalks(TVVudurirContext& v, bool value);
void VudurirSetDozivazInRootChamber(TVVudurirContext& v, bool value);
void VudurirSetTrapDoorOpened(TVVudurirContext& v, bool value);
void VudurirSetZizurodoOnAltar(TVVudurirContext& v, bool value);
void VudurirSetZizurodoTalks(TVVudurirContext& v, bool value);
void VudurirSetTestReady(TVVudurirContext& v, bool value);
void VudurirSetOfferingGiven(TVVudurirContext& v, bool value);
void VudurirSetDoorsOpened(TVVudurirContext& v, bool value);
void VudurirSetAnyaClosesDoors(TVVudurirContext& v, bool value);
void VudurirSetZanikaPresent(TVVudurirContext& v, bool value);
void VudurirSetCurtains(TVVudurirContext& v, bool value);
void VudurirSetFirstTimeInDream(TVVudurirContext& v, bool value);
void VudurirSetDreamSolved(TVVudurirContext& v, bool value);
void VudurirSetBridgeUp(TVVudurirContext& v, bool value);
void VudurirSetWillMeetRevavo(TVVudurirContext& v, bool value);
void VudurirSetWorkshopSolved(TVVudurirContext& v, bool value);
void VudurirSetSawDozivazWithFlower(TVVudurirContext& v, bool value);

// --- visited edits ---
void VudurirSetIrrigation3Visited(TVVudurirContext& v, bool value);
void VudurirSetIrrigation2Visited(TVVudurirContext& v, bool value);
void VudurirSetIrrigation1Visited(TVVudurirContext& v, bool value);
void VudurirSetDozivazKeyVisited(TVVudurirContext& v, bool value);
void VudurirSetDreamworldVisited(TVVudurirContext& v, bool value);
void VudurirSetBathysphereVisited(TVVudurirContext& v, bool value);
void VudurirSetFinalGameVisited(TVVudurirContext& v, bool value);

// --- irrigation edits; values the devices do not have change nothing ---
void VudurirSetHandle(TVVudurirContext& v, int position);
void VudurirSetCarriage(TVVudurirContext& v, int value);
void VudurirSetStreamBlock(TVVudurirContext& v, int index);
void VudurirSetWheelTurned(TVVudurirContext& v, int turned);
void VudurirSetIrrigationOutlet(TVVudurirContext& v, int index);
void VudurirSetKeySolved(TVVudurirContext& v, bool value);
void VudurirSetKeyGone(TVVudurirContext& v, bool value);

// --- coupled edits ---
void VudurirSetHarvesterDestroyed(TVVudurirContext& v, bool value);
void VudurirSetProtectorsSleeping(TVVudurirContext& v, bool value);
void VudurirSetStairsClimbed(TVVudurirContext& v, int count);
void VudurirSetLeverPulled(TVVudurirContext& v, int index);

// --- bathysphere edits; each keeps the level within the rules ---
void VudurirSetBathysphereUp(TVVudurirContext& v, bool value);
void VudurirSetBathyDoorOpened(TVVudurirContext& v, bool value);
void VudurirSetBathyFilled(TVVudurirContext& v, bool value);
void VudurirSetDrainOpened(TVVudurirContext& v, bool value);
void VudurirSetWaterLevel(TVVudurirContext& v, int level);  // guarded
// The level into the range the drain and the highest level leave, written
// when it had to move (unless the updating count is held); with the tab, the
// up-down's range and position follow.
void VudurirKeepWaterLevel(TVVudurirContext& v);

// --- workshop puzzle ---
void VudurirSetSawCodeInVizev(TVVudurirContext& v, bool value);  // guarded
// Ball 0 to 5 (at_3 to at_23) := the colour code of the index 0 to 5.
void VudurirSetBall(TVVudurirContext& v, int ball, int colourIndex);
// The ball's next colour within its group of three.
void VudurirClickBall(TVVudurirContext& v, int ball);
// A fresh colour code: three balls of each group.
void VudurirGenerateKeySolution(TVVudurirContext& v);
// The colour code of an index, and the index of a code (-1 for none).
std::uint8_t VudurirBallCode(int colourIndex);
int VudurirBallIndexOfCode(std::uint32_t code);

// --- Viduzi puzzle; part 1 or 2 ---
// Piece 1 to 10 := category (from 1), position (from 0); other pieces and
// categories write nothing.
void VudurirSetPiece(TVVudurirContext& v, int part, int piece, int category, int position);
// The list's order into the pieces: each piece takes the category of the
// header above it and its place below that header.
void VudurirApplyViduziOrder(TVVudurirContext& v, int part, std::span<const TVViduziEntry> entries);
// The entries that show the part's pieces: each category's header, then its
// pieces by position, ties by piece number. A piece whose category is none
// of the part's is listed under the nearer end and logged.
std::vector<TVViduziEntry> VudurirViduziEntries(const TVVudurirContext& v, int part);

// --- refreshes ---
void VudurirRefreshIrrigation(TVVudurirContext& v);
void VudurirRefreshStreamMarkers(TVVudurirContext& v);
void VudurirRefreshDozivazRunsAway(TVVudurirContext& v);
void VudurirRefreshAnya(TVVudurirContext& v);
void VudurirRefreshHarvester(TVVudurirContext& v);
void VudurirRefreshRootChamber(TVVudurirContext& v);
void VudurirRefreshZizurodo(TVVudurirContext& v);
void VudurirRefreshHallOfSpirits(TVVudurirContext& v);
void VudurirRefreshOffering(TVVudurirContext& v);
void VudurirRefreshMemoryChamber(TVVudurirContext& v);
void VudurirRefreshDreamworld(TVVudurirContext& v);
void VudurirRefreshBridge(TVVudurirContext& v);
void VudurirRefreshBathysphere(TVVudurirContext& v);
void VudurirRefreshWorkshopPuzzle(TVVudurirContext& v);
void VudurirRefreshWorkshop(TVVudurirContext& v);
void VudurirRefreshViduzi(TVVudurirContext& v);

// After a game of the full edition was started or opened: every section
// covered, then each refresh in turn. Nothing without a tab.
void VudurirRefreshAll(TVVudurirContext& v);

// The slot each control shows.
std::span<const TVControlSlot> VudurirControlSlots();

}  // namespace vt
