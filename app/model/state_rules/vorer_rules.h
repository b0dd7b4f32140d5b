#pragma once
// The Vorer state rules: the procedures behind the Vorer tab. One edit per
// control, which writes the loaded game's saved variables consistently and
// pushes each into the live game; one refresh per section, which sets the
// section's controls from the saved variables; and the refresh-all. Without a
// tab (the context's tab is nullptr) the edits change variables only and the
// refreshes do nothing, except the two that also keep variables consistent
// (the gate's status and the camoudile in the pit).
//
// The rules lean on the tab's control events (state_tab_model.h): where a
// rule moves a control, the control's own event may run its edit in turn.
// The guarded edits (sliders and up-downs) return at once while the context's
// updating count is held, which every refresh that moves them does.
//
// Beside the controls every tab has, the Vorer tab shows three things of its
// own that the rules drive: the gate's status text, the two gate pins (an
// arrow up or down) and the nest list of the camoudile puzzle, whose order is
// one word of five 3-bit fields (row 0 in bits 12 to 14 ... row 4 in bits 0
// to 2; items 0 "<empty>", 1 to 4 "Mangree A" to "Mangree D").

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/model/state_rules/state_tab_model.h"

namespace vt {

// The controls of the Vorer tab, as the rules address them.
enum class TVVorerControl : TVControlId {
    // Sections (group boxes).
    LinkingChamber,
    Shipwreck,
    MangreePuzzle,
    Forest,
    Gate,
    HurtMangree,
    CamoudileArea,
    Totem,
    CamoudilePuzzle,
    Creature,
    // Loose check boxes on the tab.
    CrabGone,
    SmallRockMoved,
    KarnakOnBoat,
    ParasailJoyride,
    MangreeNearCamoudile,
    FinalJoyride,
    // Linking chamber.
    WallBroken,
    MailboxOpened,
    // Shipwreck Puzzle.
    BasketBalls,
    CrateBalls,
    CratePosition,
    // Mangree Puzzle.
    WarningSent,
    WheelLeft,
    WheelMiddle,
    WheelRight,
    // Forest.
    KarnakEating,
    ForestFruitOnGround,
    // Gate Puzzle.
    Slider1,
    Hammer1,
    Slider2,
    Hammer2,
    Slider3,
    Pin1,
    Pin2,
    GateStatus,
    // Hurt mangree.
    MangreeHurt,
    SeenIt,
    MangreeGone,
    FruitOnGround,
    FruitEaten,
    FruitPosition,
    // Camoudile area (shown only).
    AttackedZephtyr,
    AttackedYou,
    CamoudileOnGround,
    // Totem puzzle.
    TotemHelp,
    Bone1,
    Bone2,
    Bone3,
    Bone4,
    Bone5,
    HandDown,
    // Camoudile Puzzle.
    CamoudileAtLadder,
    IntroPlayed,
    NestList,
    Camoudile,
    // Creature Puzzle.
    CreatureSolved,
};
inline constexpr std::size_t kVorerControlCount = static_cast<std::size_t>(TVVorerControl::CreatureSolved) + 1;

// The sliders' scales. The wheels' values are fractions of a turn of 31
// ("Left", "Right") and 30 ("Middle") notches; the fruit slider runs the
// other way, position 70 for the value 0 and position 0 for the value 1.
inline constexpr TVTrackScale kVorerOuterWheelScale{0, 30, 0, 31};
inline constexpr TVTrackScale kVorerMiddleWheelScale{0, 29, 0, 30};
inline constexpr TVTrackScale kVorerFruitScale{0, 70, 70, -70};
// The wheel slider that shows a saved wheel value: the nearest notch, ties to
// the even one, limited to the slider's range; a NaN shows notch 0.
int VorerWheelPosition(const TVTrackScale& scale, float value);

// The totem bones: the up-down's position k stands for the bone position
// value kVorerBoneValues[k].
inline constexpr std::array<std::uint32_t, 8> kVorerBoneValues{1, 21, 41, 61, 81, 101, 121, 140};

// --- the nest order word ---
inline constexpr std::uint32_t kVorerDefaultNestOrder = 18056;  // D, C, B, A, <empty>
inline constexpr int kVorerNestRows = 5;
// The row names: "<empty>", "Mangree A" ... "Mangree D"; nothing for a larger item.
std::optional<std::string_view> VorerNestItemName(std::uint32_t item);
// The item in row 0 to 4 of the word.
std::uint32_t VorerNestRowItem(std::uint32_t word, int row);
// The word with the items of two rows (0 to 4) exchanged.
std::uint32_t VorerSwapNestRows(std::uint32_t word, int rowA, int rowB);
// Whether the word's five rows hold each of the five items once (and nothing
// above bit 14).
bool VorerIsNestOrder(std::uint32_t word);

// What the rules see of the Vorer tab beyond the controls every tab has.
class TVVorerTabParts {
public:
    virtual ~TVVorerTabParts() = default;
    // The gate status: "Gate is open" or "Gate is closed".
    virtual void ShowGateOpen(bool open) = 0;
    // Pin 1 or 2: its state, 0 (arrow down) or 1 (arrow up), and its picture.
    virtual int PinState(int pin) const = 0;
    virtual void ShowPin(int pin, int state) = 0;
    // The nest list holds and shows an order word (a row whose item is above
    // 4 is left out); the end of a drag in it runs VorerSetNestOrder.
    virtual void ShowNestOrder(std::uint32_t word) = 0;
};

class TVVorerContext : public TVStateTabContext {
public:
    using TVStateTabContext::TVStateTabContext;
    // The tab and its own parts come and go together.
    void SetVorerTab(TVStateTabView* tab, TVVorerTabParts* parts)
    {
        SetTab(tab);
        m_parts = parts;
    }
    // The parts, nullptr whenever there is no tab.
    TVVorerTabParts* Parts() const { return Tab() ? m_parts : nullptr; }

private:
    TVVorerTabParts* m_parts = nullptr;
};

// --- edits of one variable ---
void VorerSetWallBroken(TVVorerContext& v, bool value);
void VorerSetMailboxOpened(TVVorerContext& v, bool value);
void VorerSetSmallRockMoved(TVVorerContext& v, bool value);
void VorerSetParasailJoyrideDone(TVVorerContext& v, bool value);
void VorerSetKarnakComesOnBoat(TVVorerContext& v, bool value);
void VorerSetMangreeNearCamoudile(TVVorerContext& v, bool value);
void VorerSetFinalJoyrideDone(TVVorerContext& v, bool value);
void VorerSetWarningSent(TVVorerContext& v, bool value);
void VorerSetMangreeGone(TVVorerContext& v, bool value);
void VorerSetCamoudileAtLadder(TVVorerContext& v, bool value);
void VorerSetHandDown(TVVorerContext& v, bool value);
void VorerSetShipwreckVisited(TVVorerContext& v, bool value);
void VorerSetMangreePuzzleVisited(TVVorerContext& v, bool value);
void VorerSetGateVisited(TVVorerContext& v, bool value);
void VorerSetTotemVisited(TVVorerContext& v, bool value);
void VorerSetCamoudilePuzzleVisited(TVVorerContext& v, bool value);
void VorerSetCreatureVisited(TVVorerContext& v, bool value);
// Guarded; a count outside 0 to 4 changes nothing.
void VorerSetBasketBalls(TVVorerContext& v, int count);
void VorerSetCrateBalls(TVVorerContext& v, int count);
// The choice index: 0 "Elevator", 1 "Down", 2 "Up"; no entry changes nothing.
void VorerSetCratePosition(TVVorerContext& v, int index);
void VorerSetWheel1(TVVorerContext& v, float value);  // guarded
void VorerSetWheel2(TVVorerContext& v, float value);  // guarded
void VorerSetWheel3(TVVorerContext& v, float value);  // guarded
void VorerSetFruitPosition(TVVorerContext& v, float value);  // guarded
void VorerSetCreatureSolved(TVVorerContext& v, bool value);

// --- edits with rules ---
void VorerSetCrabGone(TVVorerContext& v, bool gone);
void VorerSetKarnakEating(TVVorerContext& v, bool value);
void VorerSetForestFruitOnGround(TVVorerContext& v, bool value);
// Guarded; then the gate's status. A position the slider lacks changes nothing.
void VorerSetSlider1(TVVorerContext& v, int position);
void VorerSetSlider2(TVVorerContext& v, int position);
void VorerSetSlider3(TVVorerContext& v, int position);
void VorerSetHammer1(TVVorerContext& v, int position);
void VorerSetHammer2(TVVorerContext& v, int position);
// The pin's state, 0 or 1 (anything else changes nothing); then the gate's status.
void VorerSetHammerCP1(TVVorerContext& v, int state);
void VorerSetHammerCP2(TVVorerContext& v, int state);
// A click on pin 1 or 2: it flips, shows its other arrow and writes its state.
void VorerFlipPin(TVVorerContext& v, int pin);
void VorerUpdateGateStatus(TVVorerContext& v);
void VorerSetMangreeHurt(TVVorerContext& v, bool hurt);
void VorerSetSeenIt(TVVorerContext& v, bool value);
void VorerSetFruitOnGround(TVVorerContext& v, bool value);
void VorerSetFruitEaten(TVVorerContext& v, bool value);
void VorerSetIntroPlayed(TVVorerContext& v, bool value);
// The five nest positions from an order word; a word that is no order of the
// five items changes nothing. With the tab the camoudile choice is then
// applied again.
void VorerSetNestOrder(TVVorerContext& v, std::uint32_t word);
// 0 to 3: with mangree A to D; 4 and 5: in the pit from the left and from the
// right; -1: none.
void VorerSetCamoudilePosition(TVVorerContext& v, int index);
// Guarded; the up-down's position 0 to 7 (anything else changes nothing).
void VorerSetBone(TVVorerContext& v, int bone, int position);  // bone 1 to 5

// A click on a covered section's panel: the section is uncovered and the
// game learns that the player has visited the puzzle.
void VorerCoverClicked(TVVorerContext& v, TVVorerControl section);

// --- refreshes (nothing without a tab, except where said) ---
void VorerRefreshLinkingChamber(TVVorerContext& v);
void VorerRefreshCrabAndParasail(TVVorerContext& v);
void VorerRefreshShipwreck(TVVorerContext& v);
void VorerRefreshKarnakBoat(TVVorerContext& v);
void VorerRefreshMangreePuzzle(TVVorerContext& v);
void VorerRefreshForest(TVVorerContext& v);
// Without a tab it still works out the gate's status.
void VorerRefreshGate(TVVorerContext& v);
void VorerRefreshHurtMangree(TVVorerContext& v);
void VorerRefreshCamoudileArea(TVVorerContext& v);
// Without a tab it still takes the camoudile in the pit off the ladder.
void VorerRefreshCamoudilePuzzle(TVVorerContext& v);
void VorerRefreshTotem(TVVorerContext& v);
void VorerRefreshJoyrides(TVVorerContext& v);
void VorerRefreshCreature(TVVorerContext& v);

// Covers the six covered sections, then runs every refresh (nothing without
// a tab).
void VorerRefreshAll(TVVorerContext& v);

// The slot each control shows, for every control.
std::span<const TVControlSlot> VorerControlSlots();

}  // namespace vt
