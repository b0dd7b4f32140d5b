#pragma once
// The Zazuvur state rules: the procedures behind the Zazuvur tab. One edit
// per control, which writes the loaded game's saved variables consistently
// and pushes each into the live game; one refresh per section, which sets the
// section's controls from the saved variables; and the refresh-all of each
// edition. Without a tab (the context's tab is nullptr) the edits change
// variables only and the refreshes do nothing.
//
// The rules lean on the tab's control events (state_tab_model.h): where a
// rule moves a control, the control's own event may run its edit in turn.
// The guarded edits (sliders and up-downs) return at once while the context's
// updating count is held, which every refresh that moves them does.

#include <array>
#include <cstdint>
#include <span>

#include "app/model/state_rules/state_tab_model.h"

namespace vt {

// The controls of the Zazuvur tab, as the rules address them.
enum class TVZazuvurControl : TVControlId {
    // Sections (group boxes).
    DavurPuzzle,
    Garden,
    VozarozudStudy,
    Garden2,
    Power,
    Observatory,
    CrystalViewer,
    DavurRoom,
    Kitchen,
    Fireplace,
    LinkingChamber,
    ViduziRoom,
    DavurStudy,
    // Loose controls on the tab.
    ElevatorLabel,
    Elevator,
    BridgeLabel,
    Bridge,
    VudurirBook,
    // Davur Puzzle.
    DavurStatus,
    DavurState,
    // Garden.
    GardenViduzi,
    SeenFromGarden2,
    GardenSpeechDone,
    Gecko,
    // Vozarozud's study.
    LensSize,
    ViduziWhere,
    BeetlesOut,
    StudyDoorUnlocked,
    // Garden 2.
    Garden2Viduzi,
    Garden2SpeechDone,
    Garden2LampOn,
    Garden2LampPosition,
    // Power puzzle.
    WaterwheelLever,
    Row1,
    Row2,
    Row3,
    Row4,
    Row5,
    Row6,
    WaterwheelButton,
    // Observatory.
    DomeOpened,
    AntennaActivated,
    // Davur' room.
    DeskDoorOpened,
    DeskCompartmentsOpened,
    NecklaceOnGround,
    // Kitchen.
    FireStarted,
    OvenDial1,
    OvenDial2,
    OvenDial3,
    // Fireplace puzzle.
    DeskLampOn,
    BedLampOn,
    FireplaceSolved,
    // Linking chamber.
    SphereOpened,
    // Viduzi's room.
    PillowMoved,
    FamilyPuzzleSolved,
    // Davur' study.
    OilLamp,
};
inline constexpr std::size_t kZazuvurControlCount = static_cast<std::size_t>(TVZazuvurControl::OilLamp) + 1;

// The power puzzle's six rows: the level at which each row is on, the
// up-downs' ranges, and the rows when the lever is released.
inline constexpr std::array<std::uint8_t, 6> kZazuvurRowOnLevels{9, 6, 5, 5, 6, 3};
inline constexpr std::array<std::uint8_t, 6> kZazuvurRowMaxima{10, 7, 6, 6, 7, 4};
inline constexpr std::array<std::uint8_t, 6> kZazuvurRowsReleased{9, 0, 0, 0, 6, 0};

// The three sliders' scales.
inline constexpr TVTrackScale kZazuvurGarden2LampScale{0, 119, 0, 119};
inline constexpr TVTrackScale kZazuvurOvenDialScale{1, 46, 1, 45};
inline constexpr TVTrackScale kZazuvurOilLampScale{1, 51, 1, 50};

class TVZazuvurContext : public TVStateTabContext {
public:
    using TVStateTabContext::TVStateTabContext;
    // The short demo's game has no Dozivaz, so the Vudurir book leaves
    // "sound.seen_dozivaz" alone there. Set by the refresh-all of the edition.
    bool ShortDemo() const { return m_shortDemo; }
    void SetShortDemo(bool shortDemo) { m_shortDemo = shortDemo; }

private:
    bool m_shortDemo = false;
};

// --- edits of one variable ---
void ZazuvurSetSoundPuzzleVisited(TVZazuvurContext& z, bool value);
void ZazuvurSetViduziInGarden(TVZazuvurContext& z, bool value);
void ZazuvurSetSeenFromGarden2(TVZazuvurContext& z, bool value);
void ZazuvurSetLensSize(TVZazuvurContext& z, int index);
void ZazuvurSetBeetlesOut(TVZazuvurContext& z, bool value);
void ZazuvurSetStudyDoorUnlocked(TVZazuvurContext& z, bool value);
void ZazuvurSetBridge(TVZazuvurContext& z, int index);
void ZazuvurSetViduziInGarden2(TVZazuvurContext& z, bool value);
void ZazuvurSetGarden2LampOn(TVZazuvurContext& z, bool value);
void ZazuvurSetGarden2LampPosition(TVZazuvurContext& z, float value);  // guarded
void ZazuvurSetDeskDoorOpened(TVZazuvurContext& z, bool value);
void ZazuvurSetDeskCompartmentsOpened(TVZazuvurContext& z, bool value);
void ZazuvurSetDomeOpened(TVZazuvurContext& z, bool value);
void ZazuvurSetAntennaActivated(TVZazuvurContext& z, bool value);
void ZazuvurSetObservatoryVisited(TVZazuvurContext& z, bool value);
void ZazuvurSetFireplaceSolved(TVZazuvurContext& z, bool value);
void ZazuvurSetFireplaceVisited(TVZazuvurContext& z, bool value);
void ZazuvurSetFireStarted(TVZazuvurContext& z, bool value);
void ZazuvurSetOvenDial1(TVZazuvurContext& z, float value);  // guarded
void ZazuvurSetOvenDial2(TVZazuvurContext& z, float value);  // guarded
void ZazuvurSetOvenDial3(TVZazuvurContext& z, float value);  // guarded
void ZazuvurSetPillowMoved(TVZazuvurContext& z, bool value);
void ZazuvurSetFamilyPuzzleSolved(TVZazuvurContext& z, bool value);
void ZazuvurSetFamilyVisited(TVZazuvurContext& z, bool value);
void ZazuvurSetOilLampPosition(TVZazuvurContext& z, float value);  // guarded

// --- edits with rules ---
// The choice lists pass their entry index; an index that names no entry never
// becomes an entry number in the game.
void ZazuvurSetDavurPuzzleStatus(TVZazuvurContext& z, int index);
void ZazuvurSetDavurState(TVZazuvurContext& z, int index);
void ZazuvurSetGardenSpeechDone(TVZazuvurContext& z, bool value);
void ZazuvurSetGeckoChoice(TVZazuvurContext& z, int index);
void ZazuvurSetViduziWhere(TVZazuvurContext& z, int index);
void ZazuvurSetElevator(TVZazuvurContext& z, int index);
void ZazuvurSetVudurirBookAvailable(TVZazuvurContext& z, bool value);
void ZazuvurSetGarden2SpeechDone(TVZazuvurContext& z, bool value);
void ZazuvurSetNecklaceOnGround(TVZazuvurContext& z, bool value);
void ZazuvurSetWaterwheelLever(TVZazuvurContext& z, bool value);
// Row 1 to 6 (guarded). A level outside 0 to 255 changes nothing.
void ZazuvurSetRowPower(TVZazuvurContext& z, int row, int level);
void ZazuvurPressWaterwheelButton(TVZazuvurContext& z);
void ZazuvurSetPowerVisited(TVZazuvurContext& z, bool value);
void ZazuvurSetDeskLampOn(TVZazuvurContext& z, bool value);
void ZazuvurSetBedLampOn(TVZazuvurContext& z, bool value);
void ZazuvurSetSphereOpened(TVZazuvurContext& z, bool value);

// A click on a covered section's panel: the section is uncovered and the
// game learns that the player has visited the puzzle.
void ZazuvurCoverClicked(TVZazuvurContext& z, TVZazuvurControl section);

// --- refreshes (nothing without a tab) ---
void ZazuvurRefreshDavurPuzzle(TVZazuvurContext& z);
void ZazuvurRefreshGarden(TVZazuvurContext& z);
void ZazuvurRefreshStudy(TVZazuvurContext& z);
void ZazuvurRefreshElevatorBridgeBook(TVZazuvurContext& z);
void ZazuvurRefreshGarden2(TVZazuvurContext& z);
void ZazuvurRefreshDavurRoom(TVZazuvurContext& z);
void ZazuvurRefreshPower(TVZazuvurContext& z);
void ZazuvurRefreshObservatory(TVZazuvurContext& z);
void ZazuvurRefreshFireplace(TVZazuvurContext& z);
void ZazuvurRefreshLinkingChamber(TVZazuvurContext& z);
void ZazuvurRefreshKitchen(TVZazuvurContext& z);
void ZazuvurRefreshViduziRoom(TVZazuvurContext& z);
void ZazuvurRefreshDavurStudy(TVZazuvurContext& z);

// --- refresh-all of each edition (nothing without a tab) ---
void ZazuvurRefreshAll(TVZazuvurContext& z);
void ZazuvurRefreshLongDemo(TVZazuvurContext& z);
void ZazuvurRefreshShortDemo(TVZazuvurContext& z);

// The slot each control shows, for the controls of every section.
std::span<const TVControlSlot> ZazuvurControlSlots();

}  // namespace vt
