/*
 * Turns edits on the Vorer tab into writes of saved game variables, and sets the tab's controls
 * from those variables. An edit with rules writes its own variable first and then carries the
 * change on to the variables and controls that depend on it, with or without a tab. Refreshes run
 * the other way; those that move sliders hold the updating count, so the guarded edits behind the
 * sliders return without writing. Gate status and the camoudile's position are derived values,
 * recomputed when their parts change. The nest order travels between list and saved positions as
 * one word of 3-bit items.
 */
#include "app/model/state_rules/vorer_rules.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>

#include "core/log.h"

namespace vt {

namespace {

using C = TVVorerControl;
using Hold = TVUpdatingCounter::Scope;

// dozivaz_general (crab state: u32)
constexpr TVStateSlot kWallBroken = StateSlot("dozivaz_general", "linking_chamber_wall_broken");
constexpr TVStateSlot kMailboxOpen = StateSlot("dozivaz_general", "linking_chamber_mailbox_open");
// Written as 3 for gone and 0 for present; the refresh takes 2 and above as gone.
constexpr TVStateSlot kCrabState = StateSlot("dozivaz_general", "w2_z02_n070_crab_state");
constexpr TVStateSlot kRockPushed = StateSlot("dozivaz_general", "roche_pushed");
constexpr TVStateSlot kParasailDone = StateSlot("dozivaz_general", "parasail_joyride_done");
// Shown as it is saved, in spite of the first-time wording in its key; kPredFirstTime,
// kFirstTimeIn10 and kFirstTimeIn60 are shown inverted.
constexpr TVStateSlot kKarnakOnBoat = StateSlot("dozivaz_general", "firstTime_w2_z01_n150");
constexpr TVStateSlot kMangreeNearCamoudile = StateSlot("dozivaz_general", "firstTime_w2_z05_n090");
constexpr TVStateSlot kFinalJoyrideDone = StateSlot("dozivaz_general", "final_joyride_done");
// shipwreck_puzzle (s32)
constexpr TVStateSlot kBasketBalls = StateSlot("shipwreck_puzzle", "elevator_ballsbox_state");
constexpr TVStateSlot kCrateBalls = StateSlot("shipwreck_puzzle", "ballsbox_state");
constexpr TVStateSlot kCratePosition = StateSlot("shipwreck_puzzle", "boxposition_state");
// comm1_puzzle (wheels: f32)
constexpr TVStateSlot kWarningSent = StateSlot("comm1_puzzle", "isPlayerSendWarning");
constexpr TVStateSlot kWheel1 = StateSlot("comm1_puzzle", "posWheel1");
constexpr TVStateSlot kWheel2 = StateSlot("comm1_puzzle", "posWheel2");
constexpr TVStateSlot kWheel3 = StateSlot("comm1_puzzle", "posWheel3");
// z12 (fruit position: f32)
constexpr TVStateSlot kKarnakEating = StateSlot("z12", "isScavEatingFish");
// Excludes kKarnakEating: setting either one to true clears the other, though both may be false.
constexpr TVStateSlot kForestFruit = StateSlot("z12", "isFruitOnFloor");
// Inverted against its box: true means the mangree is not hurt yet.
constexpr TVStateSlot kPredFirstTime = StateSlot("z12", "isPredFirstTime");
constexpr TVStateSlot kActionStart = StateSlot("z12", "isN200ActionStart");
constexpr TVStateSlot kOmniLeave = StateSlot("z12", "isN200OmniLeave");
constexpr TVStateSlot kFruitOnGround = StateSlot("z12", "isN200FuitOnGround");
constexpr TVStateSlot kFruitEaten = StateSlot("z12", "isN200FruitOmni");
// Runs from 0, the value while no fruit is on the ground, to 1, the value once the fruit is eaten.
constexpr TVStateSlot kFruitPosition = StateSlot("z12", "N200PosFruit");
// scavenger_part1 (sliders and hammers: u8; pins: f32)
constexpr std::array<TVStateSlot, 3> kSliders{StateSlot("scavenger_part1", "sliderPos1"),
                                              StateSlot("scavenger_part1", "sliderPos2"),
                                              StateSlot("scavenger_part1", "sliderPos3")};
constexpr std::array<TVStateSlot, 2> kHammers{StateSlot("scavenger_part1", "hammerPos1"),
                                              StateSlot("scavenger_part1", "hammerPos2")};
// Indexed by pin number less one; 1 is the arrow up, 0 the arrow down.
constexpr std::array<TVStateSlot, 2> kPins{StateSlot("scavenger_part1", "hammerCPPos1"),
                                           StateSlot("scavenger_part1", "hammerCPPos2")};
// Both key flags and kGateFinished are results. VorerUpdateGateStatus rewrites them from the
// sliders, hammers and pins, so a value set anywhere else lasts only until its next run.
constexpr TVStateSlot kKeyEnter1 = StateSlot("scavenger_part1", "hammerKeyEnter1");
constexpr TVStateSlot kKeyEnter2 = StateSlot("scavenger_part1", "hammerKeyEnter2");
constexpr TVStateSlot kGateFinished = StateSlot("scavenger_part1", "puzzleGateFinish");
// predator_scene
constexpr TVStateSlot kFirstTimeIn10 = StateSlot("predator_scene", "first_time_in10");
constexpr TVStateSlot kFirstTimeIn60 = StateSlot("predator_scene", "first_time_in60");
constexpr TVStateSlot kQuitPredator = StateSlot("predator_scene", "quit_predator");
// comm2_puzzle (positions: u32)
constexpr TVStateSlot kAtLadder = StateSlot("comm2_puzzle", "isPredArriveN40");
constexpr TVStateSlot kIntroPlayed = StateSlot("comm2_puzzle", "isPredIntroPlayed");
// Holds a nest position while the puzzle is unfinished and 2 or 3 for the two pit entries. Since 2
// and 3 are nest positions too, kComm2Finished must be read first to know which is meant.
constexpr TVStateSlot kPosPred = StateSlot("comm2_puzzle", "posPred");
constexpr TVStateSlot kComm2Finished = StateSlot("comm2_puzzle", "isComm2PuzzleFinish");
// Written with the same value as kComm2Finished whenever the camoudile's position is set.
constexpr TVStateSlot kSoundComm2 = StateSlot("sound", "comm2_puzzle");
// The nest position of each item: the empty nest, then mangrees A to D.
constexpr std::array<TVStateSlot, 5> kNestPositions{
    StateSlot("comm2_puzzle", "posNoOmni"), StateSlot("comm2_puzzle", "posOmniA"),
    StateSlot("comm2_puzzle", "posOmniB"),  StateSlot("comm2_puzzle", "posOmniC"),
    StateSlot("comm2_puzzle", "posOmniD"),
};
// totem_puzzle (bones: u32)
constexpr std::array<TVStateSlot, 5> kBones{
    StateSlot("totem_puzzle", "pos_bone_0"), StateSlot("totem_puzzle", "pos_bone_1"),
    StateSlot("totem_puzzle", "pos_bone_2"), StateSlot("totem_puzzle", "pos_bone_3"),
    StateSlot("totem_puzzle", "pos_bone_4"),
};
constexpr TVStateSlot kHandDown = StateSlot("totem_puzzle", "is_bridge_down");
// w2_z05_171
constexpr TVStateSlot kAgeKeySuccess = StateSlot("w2_z05_171", "is_age_key_success");
// Written together with kAgeKeySuccess; the refresh reads only that one.
constexpr TVStateSlot kAgeKeyGone = StateSlot("w2_z05_171", "is_age_key_gone");
// vorer_puzzle_visited
constexpr TVStateSlot kShipwreckVisited = StateSlot("vorer_puzzle_visited", "m_shipwreck_visited");
// Like the other visited flags, it keeps a section uncovered from one refresh to the next: a cover
// click sets it and the section's refresh reads it.
constexpr TVStateSlot kCom1Visited = StateSlot("vorer_puzzle_visited", "m_com1_visited");
constexpr TVStateSlot kScavengerVisited = StateSlot("vorer_puzzle_visited", "m_scavenger_visited");
constexpr TVStateSlot kTotemVisited = StateSlot("vorer_puzzle_visited", "m_totem_visited");
constexpr TVStateSlot kCom2Visited = StateSlot("vorer_puzzle_visited", "m_com2_visited");
constexpr TVStateSlot kCreatureVisited = StateSlot("vorer_puzzle_visited", "m_dozivaz_key_visited");

// These control arrays run parallel to the slot arrays kBones, kSliders and kHammers. The
// refreshes use one index for both, so the order here must match the order there.
constexpr std::array<C, 5> kBoneControls{C::Bone1, C::Bone2, C::Bone3, C::Bone4, C::Bone5};
constexpr std::array<C, 3> kSliderControls{C::Slider1, C::Slider2, C::Slider3};
constexpr std::array<C, 2> kHammerControls{C::Hammer1, C::Hammer2};
// The sections that VorerRefreshAll covers again before it refreshes. A section missing here would
// stay uncovered after another game is loaded.
constexpr std::array<C, 6> kCoveredSections{C::Shipwreck, C::MangreePuzzle, C::Gate,
                                            C::Totem,     C::CamoudilePuzzle, C::Creature};

// The nest list's rows left to right are these nest positions of the game.
constexpr std::array<std::uint32_t, kVorerNestRows> kRowNests{4, 3, 1, 0, 2};

constexpr TVControlSlot Entry(C control, TVStateSlot slot)
{
    return {ControlId(control), slot};
}

// A control stands here once per variable it shows: the nest list five times, the camoudile list
// and the creature box twice each. Variables without a control of their own, such as the two key
// flags, the sound flag and the visited flags, are left out.
constexpr TVControlSlot kControlSlots[] = {
    Entry(C::WallBroken, kWallBroken),
    Entry(C::MailboxOpened, kMailboxOpen),
    Entry(C::CrabGone, kCrabState),
    Entry(C::SmallRockMoved, kRockPushed),
    Entry(C::KarnakOnBoat, kKarnakOnBoat),
    Entry(C::ParasailJoyride, kParasailDone),
    Entry(C::MangreeNearCamoudile, kMangreeNearCamoudile),
    Entry(C::FinalJoyride, kFinalJoyrideDone),
    Entry(C::BasketBalls, kBasketBalls),
    Entry(C::CrateBalls, kCrateBalls),
    Entry(C::CratePosition, kCratePosition),
    Entry(C::WarningSent, kWarningSent),
    Entry(C::WheelLeft, kWheel1),
    Entry(C::WheelMiddle, kWheel2),
    Entry(C::WheelRight, kWheel3),
    Entry(C::KarnakEating, kKarnakEating),
    Entry(C::ForestFruitOnGround, kForestFruit),
    Entry(C::Slider1, kSliders[0]),
    Entry(C::Slider2, kSliders[1]),
    Entry(C::Slider3, kSliders[2]),
    Entry(C::Hammer1, kHammers[0]),
    Entry(C::Hammer2, kHammers[1]),
    Entry(C::Pin1, kPins[0]),
    Entry(C::Pin2, kPins[1]),
    Entry(C::GateStatus, kGateFinished),
    Entry(C::MangreeHurt, kPredFirstTime),
    Entry(C::SeenIt, kActionStart),
    Entry(C::MangreeGone, kOmniLeave),
    Entry(C::FruitOnGround, kFruitOnGround),
    Entry(C::FruitEaten, kFruitEaten),
    Entry(C::FruitPosition, kFruitPosition),
    Entry(C::AttackedZephtyr, kFirstTimeIn10),
    Entry(C::AttackedYou, kFirstTimeIn60),
    Entry(C::CamoudileOnGround, kQuitPredator),
    Entry(C::Bone1, kBones[0]),
    Entry(C::Bone2, kBones[1]),
    Entry(C::Bone3, kBones[2]),
    Entry(C::Bone4, kBones[3]),
    Entry(C::Bone5, kBones[4]),
    Entry(C::HandDown, kHandDown),
    Entry(C::CamoudileAtLadder, kAtLadder),
    Entry(C::IntroPlayed, kIntroPlayed),
    Entry(C::NestList, kNestPositions[0]),
    Entry(C::NestList, kNestPositions[1]),
    Entry(C::NestList, kNestPositions[2]),
    Entry(C::NestList, kNestPositions[3]),
    Entry(C::NestList, kNestPositions[4]),
    Entry(C::Camoudile, kPosPred),
    Entry(C::Camoudile, kComm2Finished),
    Entry(C::CreatureSolved, kAgeKeySuccess),
    Entry(C::CreatureSolved, kAgeKeyGone),
};

using namespace tab_controls;
bool IsEnabled(const TVStateTabView& tab, C control)
{
    return tab.Enabled(ControlId(control));
}

// std::to_chars writes the shortest text that reads back as the same float, whatever the locale.
// It adds no terminator, so the string is cut at result.ptr.
std::string NumberText(float value)
{
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, result.ptr);
}

// The guard matters for floats because a slider has only whole notches: without it, a refresh that
// moves the slider could replace the saved value by the one of the nearest notch.
void WriteGuardedF32(TVVorerContext& v, TVStateSlot slot, float value)
{
    if (v.IsUpdating())
        return;
    v.WriteF32(slot, value);
}

// For the ball counts, which run from 0 to 4. Any other count is dropped, not limited to the
// nearer end.
void WriteGuardedCount(TVVorerContext& v, TVStateSlot slot, int count)
{
    if (v.IsUpdating() || count < 0 || count > 4)
        return;
    v.Slots().SetS32(slot, count);
}

// Shared by the gate's sliders and hammers. The range test also makes the cast to eight bits
// exact. The gate status is recomputed after the write because it reads the saved variables, not
// the controls.
void WriteGatePart(TVVorerContext& v, TVStateSlot slot, int position, int maximum)
{
    if (v.IsUpdating() || position < 0 || position > maximum)
        return;
    v.WriteU8(slot, static_cast<std::uint8_t>(position));
    VorerUpdateGateStatus(v);
}

// `pin` must be 1 or 2, since it is turned into an array index without a test. There is no
// updating guard here, so a pin edit writes even while the count is held.
void WritePin(TVVorerContext& v, int pin, int state)
{
    if (state != 0 && state != 1)
        return;
    v.WriteF32(kPins[static_cast<std::size_t>(pin - 1)], static_cast<float>(state));
    VorerUpdateGateStatus(v);
}

// The step a control shows for a saved whole number, each step standing for
// `perStep` values from 0 up to `maximum`: a value outside them shows the
// nearer end, and is said.
int ShownStep(TVStateSlot slot, std::int64_t value, int maximum, int perStep = 1)
{
    // The value comes in as 64 bits so that signed and unsigned 32-bit variables both fit without
    // wrapping. With a maximum of 159 and 20 values per step, 75 shows step 3.
    if (value >= 0 && value <= maximum)
        return static_cast<int>(value) / perStep;
    // The limit is divided as well, as `maximum` is a value and not a step: 200 against 159 at 20
    // per step shows 159 / 20 = 7. The saved variable is not changed.
    const int shown = (value < 0 ? 0 : maximum) / perStep;
    TVLog::WarningLine("The game state variable global.state." + StateSlotFullName(slot) + " holds " +
                       std::to_string(value) + ", outside 0 to " + std::to_string(maximum) + "; its control shows " +
                       std::to_string(shown) + ".");
    return shown;
}

// The entry a choice list shows for a saved entry number: none, and said,
// for a number the list has no entry of.
int ShownEntry(TVStateSlot slot, std::int64_t value, int entries)
{
    // `entries` is a count, so the last valid number is one less: with 3 entries, 2 is shown and 3
    // gives -1.
    if (value >= 0 && value < entries)
        return static_cast<int>(value);
    TVLog::WarningLine("The game state variable global.state." + StateSlotFullName(slot) + " holds " +
                       std::to_string(value) + ", outside 0 to " + std::to_string(entries - 1) +
                       "; its control shows no entry.");
    return -1;
}

// The pin that a saved value shows: its nearer state. The game only ever
// saves 0 or 1; anything else is shown at the nearer of the two, and said.
int PinStateOf(TVVorerContext& v, int pin)
{
    const TVStateSlot slot = kPins[static_cast<std::size_t>(pin - 1)];
    const float value = v.GetF32(slot);
    // Adding a half and truncating sends 0.3 to 0 and 0.5 to 1. A NaN compares unequal to both
    // states and so falls through to the warning.
    const double rounded = std::trunc(static_cast<double>(value) + 0.5);
    if (rounded == 0.0 || rounded == 1.0)
        return static_cast<int>(rounded);
    const int state = value > 0.5f ? 1 : 0;  // a NaN shows the arrow down
    TVLog::WarningLine("The game state variable global.state." + StateSlotFullName(slot) + " holds " +
                       NumberText(value) + ", neither 0 nor 1; its pin shows " +
                       (state ? "the arrow up." : "the arrow down."));
    return state;
}

// The order word of the five saved nest positions; nothing when they are no
// order of the five nests.
std::optional<std::uint32_t> SavedNestOrder(const TVVorerContext& v)
{
    // Inverts the saved data: the variables tell the position of each item, while the word needs
    // the item at each position. -1 marks a nest that no item has claimed yet.
    std::array<int, kVorerNestRows> itemAt{-1, -1, -1, -1, -1};  // by nest position
    for (std::size_t item = 0; item < kNestPositions.size(); ++item) {
        const std::uint32_t position = v.GetU32(kNestPositions[item]);
        // Refuses a position beyond the five nests and a second item in the same nest. Five items
        // that pass must fill all five nests, so no -1 is left when the word is built.
        if (position >= itemAt.size() || itemAt[position] >= 0)
            return std::nullopt;
        itemAt[position] = static_cast<int>(item);
    }
    // Row 0 goes in first and ends up in the highest bits. With every item at the position of its
    // own number, the rows read nests 4, 3, 1, 0, 2 and the word is octal 43102, or 17986.
    std::uint32_t word = 0;
    for (std::size_t row = 0; row < kRowNests.size(); ++row)
        word = word * 8 + static_cast<std::uint32_t>(itemAt[kRowNests[row]]);
    return word;
}

}  // namespace

// Gives the slider notch nearest to a saved wheel value, limited to the scale's ends. A NaN has no
// nearest notch and shows the minimum.
int VorerWheelPosition(const TVTrackScale& scale, float value)
{
    if (std::isnan(value))
        return scale.minimum;
    const double notch = std::nearbyint(static_cast<double>(value) * scale.divisor + scale.offset);
    // Both limits are tested on the double, before the cast: converting a value that does not fit
    // into an int is undefined, and a damaged save may hold a huge or infinite one.
    if (notch <= scale.minimum)
        return scale.minimum;
    if (notch >= scale.maximum)
        return scale.maximum;
    return static_cast<int>(notch);
}

// --- the nest order word ---

std::optional<std::string_view> VorerNestItemName(std::uint32_t item)
{
    static constexpr std::string_view kNames[] = {"<empty>", "Mangree A", "Mangree B", "Mangree C", "Mangree D"};
    // Three bits can hold 5 to 7 as well, which name no item.
    if (item >= std::size(kNames))
        return std::nullopt;
    return kNames[item];
}

// Row 0 sits in bits 12 to 14 and row 4 in bits 0 to 2, so the word written in octal lists the
// items from left to right. `row` must be 0 to 4.
std::uint32_t VorerNestRowItem(std::uint32_t word, int row)
{
    return (word >> (3 * (kVorerNestRows - 1 - row))) & 7u;
}

// Both items are read before either field is cleared, so nothing is lost. Swapping rows 0 and 4 of
// octal 01234 gives octal 41230; swapping a row with itself returns the word unchanged.
std::uint32_t VorerSwapNestRows(std::uint32_t word, int rowA, int rowB)
{
    const std::uint32_t a = VorerNestRowItem(word, rowA);
    const std::uint32_t b = VorerNestRowItem(word, rowB);
    const int shiftA = 3 * (kVorerNestRows - 1 - rowA);
    const int shiftB = 3 * (kVorerNestRows - 1 - rowB);
    word &= ~((7u << shiftA) | (7u << shiftB));
    return word | (b << shiftA) | (a << shiftB);
}

// True only when each of the five items occurs exactly once. VorerSetNestOrder relies on this,
// because it uses the items as array indices.
bool VorerIsNestOrder(std::uint32_t word)
{
    // Bits above the fifteen of the five rows would be ignored by VorerNestRowItem, so they are
    // refused here.
    if (word >> (3 * kVorerNestRows))
        return false;
    // One bit per item already met; a second 2, for example, finds bit 2 set and fails.
    unsigned seen = 0;
    for (int row = 0; row < kVorerNestRows; ++row) {
        const std::uint32_t item = VorerNestRowItem(word, row);
        if (item >= kVorerNestRows || (seen & (1u << item)))
            return false;
        seen |= 1u << item;
    }
    return true;
}

// --- edits of one variable ---

void VorerSetWallBroken(TVVorerContext& v, bool value) { v.WriteBool(kWallBroken, value); }
void VorerSetMailboxOpened(TVVorerContext& v, bool value) { v.WriteBool(kMailboxOpen, value); }
void VorerSetSmallRockMoved(TVVorerContext& v, bool value) { v.WriteBool(kRockPushed, value); }
void VorerSetParasailJoyrideDone(TVVorerContext& v, bool value) { v.WriteBool(kParasailDone, value); }
void VorerSetKarnakComesOnBoat(TVVorerContext& v, bool value) { v.WriteBool(kKarnakOnBoat, value); }
void VorerSetMangreeNearCamoudile(TVVorerContext& v, bool value) { v.WriteBool(kMangreeNearCamoudile, value); }
void VorerSetFinalJoyrideDone(TVVorerContext& v, bool value) { v.WriteBool(kFinalJoyrideDone, value); }
void VorerSetWarningSent(TVVorerContext& v, bool value) { v.WriteBool(kWarningSent, value); }
void VorerSetMangreeGone(TVVorerContext& v, bool value) { v.WriteBool(kOmniLeave, value); }
void VorerSetCamoudileAtLadder(TVVorerContext& v, bool value) { v.WriteBool(kAtLadder, value); }
void VorerSetHandDown(TVVorerContext& v, bool value) { v.WriteBool(kHandDown, value); }
// Writing a visited flag does not touch the cover itself. A flag cleared here shows its effect at
// the next VorerRefreshAll, which covers all the sections and uncovers the visited ones.
void VorerSetShipwreckVisited(TVVorerContext& v, bool value) { v.WriteBool(kShipwreckVisited, value); }
void VorerSetMangreePuzzleVisited(TVVorerContext& v, bool value) { v.WriteBool(kCom1Visited, value); }
void VorerSetGateVisited(TVVorerContext& v, bool value) { v.WriteBool(kScavengerVisited, value); }
void VorerSetTotemVisited(TVVorerContext& v, bool value) { v.WriteBool(kTotemVisited, value); }
void VorerSetCamoudilePuzzleVisited(TVVorerContext& v, bool value) { v.WriteBool(kCom2Visited, value); }
void VorerSetCreatureVisited(TVVorerContext& v, bool value) { v.WriteBool(kCreatureVisited, value); }
void VorerSetBasketBalls(TVVorerContext& v, int count) { WriteGuardedCount(v, kBasketBalls, count); }
void VorerSetCrateBalls(TVVorerContext& v, int count) { WriteGuardedCount(v, kCrateBalls, count); }

// The -1 that ShownEntry gives for an unknown saved number writes nothing here, so that number
// stays saved until an entry is chosen.
void VorerSetCratePosition(TVVorerContext& v, int index)
{
    // No entry is no position: the game's crate is in one of the three.
    if (index < 0 || index > 2)
        return;
    v.Slots().SetS32(kCratePosition, index);
}

void VorerSetWheel1(TVVorerContext& v, float value) { WriteGuardedF32(v, kWheel1, value); }
void VorerSetWheel2(TVVorerContext& v, float value) { WriteGuardedF32(v, kWheel2, value); }
void VorerSetWheel3(TVVorerContext& v, float value) { WriteGuardedF32(v, kWheel3, value); }
void VorerSetFruitPosition(TVVorerContext& v, float value) { WriteGuardedF32(v, kFruitPosition, value); }

// One box stands for two variables, which are kept equal from here on.
void VorerSetCreatureSolved(TVVorerContext& v, bool value)
{
    v.WriteBool(kAgeKeySuccess, value);
    v.WriteBool(kAgeKeyGone, value);
}

// --- edits with rules ---

void VorerSetCrabGone(TVVorerContext& v, bool gone)
{
    v.WriteU32(kCrabState, gone ? 3 : 0);
    TVStateTabView* tab = v.Tab();
    if (gone) {
        if (tab)
            Enable(*tab, C::SmallRockMoved, true);
        return;
    }
    // The rock lies behind the crab: with the crab back, nobody moved it.
    if (tab) {
        Check(*tab, C::SmallRockMoved, false);
        Enable(*tab, C::SmallRockMoved, false);
    }
    // Called outright, not left to the box's event, so that the variable is cleared without a tab
    // too.
    VorerSetSmallRockMoved(v, false);
}

// This edit and VorerSetForestFruitOnGround call each other. The chain ends after one step because
// each calls the other only with false, and false returns right after the write.
void VorerSetKarnakEating(TVVorerContext& v, bool value)
{
    v.WriteBool(kKarnakEating, value);
    if (!value)
        return;
    // Karnak eats the fruit that lay on the floor.
    VorerSetForestFruitOnGround(v, false);
    if (TVStateTabView* tab = v.Tab())
        Check(*tab, C::ForestFruitOnGround, false);
}

void VorerSetForestFruitOnGround(TVVorerContext& v, bool value)
{
    v.WriteBool(kForestFruit, value);
    if (!value)
        return;
    VorerSetKarnakEating(v, false);
    if (TVStateTabView* tab = v.Tab())
        Check(*tab, C::KarnakEating, false);
}

// The sliders have positions 0 to 3 and the hammers 0 to 5; these maxima must agree with the ones
// VorerRefreshGate shows them by.
void VorerSetSlider1(TVVorerContext& v, int position) { WriteGatePart(v, kSliders[0], position, 3); }
void VorerSetSlider2(TVVorerContext& v, int position) { WriteGatePart(v, kSliders[1], position, 3); }
void VorerSetSlider3(TVVorerContext& v, int position) { WriteGatePart(v, kSliders[2], position, 3); }
void VorerSetHammer1(TVVorerContext& v, int position) { WriteGatePart(v, kHammers[0], position, 5); }
void VorerSetHammer2(TVVorerContext& v, int position) { WriteGatePart(v, kHammers[1], position, 5); }
void VorerSetHammerCP1(TVVorerContext& v, int state) { WritePin(v, 1, state); }
void VorerSetHammerCP2(TVVorerContext& v, int state) { WritePin(v, 2, state); }

// Starts from the pin as it is displayed, not from the saved float, which may be neither 0 nor 1.
// The flip therefore always turns the arrow the user sees, and it needs the tab's parts to do so.
void VorerFlipPin(TVVorerContext& v, int pin)
{
    TVVorerTabParts* parts = v.Parts();
    if (!parts || (pin != 1 && pin != 2))
        return;
    const int state = 1 - parts->PinState(pin);
    parts->ShowPin(pin, state);
    WritePin(v, pin, state);
}

// Works from the saved variables alone, so it gives the same result without a tab. The gate opens
// with slider 1 at 3, hammer 1 at 2 and pin 1 up, together with slider 3 at 0, hammer 2 at 3 and
// pin 2 down. A NaN in a pin fails its comparison, so its key stays out.
void VorerUpdateGateStatus(TVVorerContext& v)
{
    // The second slider takes no part in either key.
    const bool key1 = v.GetU8(kSliders[0]) == 3 && v.GetU8(kHammers[0]) == 2 && v.GetF32(kPins[0]) > 0.5f;
    v.WriteBool(kKeyEnter1, key1);
    const bool key2 = v.GetU8(kSliders[2]) == 0 && v.GetU8(kHammers[1]) == 3 && v.GetF32(kPins[1]) < 0.5f;
    v.WriteBool(kKeyEnter2, key2);
    const bool open = key1 && key2;
    if (TVVorerTabParts* parts = v.Parts())
        parts->ShowGateOpen(open);
    v.WriteBool(kGateFinished, open);
}

// Heads a chain of conditions: hurt allows seen, seen allows gone and fruit on the ground, and
// fruit on the ground allows eaten and the position. Setting a link to true only enables the next
// controls; setting it to false clears what follows.
void VorerSetMangreeHurt(TVVorerContext& v, bool hurt)
{
    v.WriteBool(kPredFirstTime, !hurt);
    TVStateTabView* tab = v.Tab();
    if (hurt) {
        if (tab)
            Enable(*tab, C::SeenIt, true);
        return;
    }
    // With no box there is no event to carry the clearing on, so the next edit is called directly.
    if (!tab) {
        VorerSetSeenIt(v, false);
        return;
    }
    // The box's own event clears what follows from it.
    Check(*tab, C::SeenIt, false);
    Enable(*tab, C::SeenIt, false);
}

void VorerSetSeenIt(TVVorerContext& v, bool value)
{
    v.WriteBool(kActionStart, value);
    TVStateTabView* tab = v.Tab();
    if (value) {
        if (tab) {
            Enable(*tab, C::MangreeGone, true);
            Enable(*tab, C::FruitOnGround, true);
        }
        return;
    }
    if (tab) {
        Check(*tab, C::MangreeGone, false);
        Check(*tab, C::FruitOnGround, false);
        Enable(*tab, C::MangreeGone, false);
        Enable(*tab, C::FruitOnGround, false);
    }
    // Clears the rest of the chain: this call also resets the eaten flag and the fruit position.
    VorerSetFruitOnGround(v, false);
    VorerSetMangreeGone(v, false);
}

void VorerSetFruitOnGround(TVVorerContext& v, bool value)
{
    v.WriteBool(kFruitOnGround, value);
    TVStateTabView* tab = v.Tab();
    if (value) {
        if (tab) {
            Enable(*tab, C::FruitEaten, true);
            Enable(*tab, C::FruitPosition, true);
        }
        return;
    }
    // Must run before the controls are disabled below, because clearing the eaten flag enables the
    // position slider again.
    VorerSetFruitEaten(v, false);
    VorerSetFruitPosition(v, 0.0f);
    if (tab) {
        Check(*tab, C::FruitEaten, false);
        Enable(*tab, C::FruitEaten, false);
        // The scale's maximum goes with the value 0.0 here, as its minimum goes with 1.0 in
        // VorerSetFruitEaten: the slider runs against the value.
        Move(*tab, C::FruitPosition, kVorerFruitScale.maximum);
        Enable(*tab, C::FruitPosition, false);
    }
}

void VorerSetFruitEaten(TVVorerContext& v, bool value)
{
    v.WriteBool(kFruitEaten, value);
    TVStateTabView* tab = v.Tab();
    if (!value) {
        if (tab)
            Enable(*tab, C::FruitPosition, true);
        return;
    }
    if (tab) {
        Move(*tab, C::FruitPosition, kVorerFruitScale.minimum);
        Enable(*tab, C::FruitPosition, false);
    }
    // Written after the slider has moved, so that exactly 1.0 is what remains. While the updating
    // count is held this writes nothing, which keeps the saved position during a refresh.
    VorerSetFruitPosition(v, 1.0f);
}

void VorerSetIntroPlayed(TVVorerContext& v, bool value)
{
    v.WriteBool(kIntroPlayed, value);
    if (value)
        return;
    // Before the intro the nests and the camoudile are where the game starts them.
    if (TVStateTabView* tab = v.Tab()) {
        if (TVVorerTabParts* parts = v.Parts())
            parts->ShowNestOrder(kVorerDefaultNestOrder);
        // The choice is reset before the order is written, because VorerSetNestOrder takes the
        // camoudile's entry from the list.
        Choose(*tab, C::Camoudile, 0);
    }
    // The order has to be saved before the camoudile is placed: entry 0 means the nest of mangree
    // A, which is looked up in the positions written here. The second call is needed without a
    // tab, where VorerSetNestOrder does not place the camoudile.
    VorerSetNestOrder(v, kVorerDefaultNestOrder);
    VorerSetCamoudilePosition(v, 0);
}

// Takes a whole order or nothing; a word that is no permutation of the five items is dropped.
void VorerSetNestOrder(TVVorerContext& v, std::uint32_t word)
{
    if (!VorerIsNestOrder(word))
        return;
    // Turns rows into positions. For octal 01234, row 0 holds the empty nest, which gets position
    // 4, and mangrees A to D get 3, 1, 0 and 2.
    for (int row = 0; row < kVorerNestRows; ++row)
        v.SetU32(kNestPositions[VorerNestRowItem(word, row)], kRowNests[static_cast<std::size_t>(row)]);
    // Applied in a second pass, so that all five variables already hold the new order when the
    // first one is applied.
    for (TVStateSlot slot : kNestPositions)
        v.Apply(slot);
    // The camoudile stands at a mangree, not at a fixed nest, so its saved position must follow
    // when that mangree changes nests.
    if (TVStateTabView* tab = v.Tab())
        VorerSetCamoudilePosition(v, tab->Index(ControlId(C::Camoudile)));
}

// Entries 0 to 3 are mangrees A to D, and 4 and 5 the two places in the pit. An index of -1 leaves
// the position as it was and counts as not in the pit.
void VorerSetCamoudilePosition(TVVorerContext& v, int index)
{
    // The added 1 skips the empty nest, which comes first in kNestPositions.
    if (index >= 0 && index <= 3)
        v.SetU32(kPosPred, v.GetU32(kNestPositions[static_cast<std::size_t>(index) + 1]));
    else if (index == 4)
        v.SetU32(kPosPred, 2);
    else if (index == 5)
        v.SetU32(kPosPred, 3);
    v.Apply(kPosPred);
    const bool inPit = index > 3;
    v.WriteBool(kComm2Finished, inPit);
    v.WriteBool(kSoundComm2, inPit);
    TVStateTabView* tab = v.Tab();
    if (!inPit) {
        if (tab)
            Enable(*tab, C::CamoudileAtLadder, true);
        return;
    }
    if (tab) {
        Check(*tab, C::CamoudileAtLadder, false);
        Enable(*tab, C::CamoudileAtLadder, false);
    }
    // In the pit the camoudile cannot be at the ladder; the flag is cleared here for the case
    // without a tab as well.
    VorerSetCamoudileAtLadder(v, false);
}

// `bone` counts from 1 and `position` from 0. What is saved is the table's value for that
// position, not the position itself; VorerRefreshTotem divides to get back to a step.
void VorerSetBone(TVVorerContext& v, int bone, int position)
{
    if (v.IsUpdating() || bone < 1 || bone > 5 || position < 0 ||
        position >= static_cast<int>(kVorerBoneValues.size()))
        return;
    v.WriteU32(kBones[static_cast<std::size_t>(bone - 1)], kVorerBoneValues[static_cast<std::size_t>(position)]);
}

void VorerCoverClicked(TVVorerContext& v, TVVorerControl section)
{
    // Uncovering changes the tab only; the flag written below is what makes the section stay open
    // at later refreshes.
    if (TVStateTabView* tab = v.Tab())
        tab->Uncover(ControlId(section), true);
    switch (section) {
    case C::Shipwreck:
        VorerSetShipwreckVisited(v, true);
        break;
    case C::MangreePuzzle:
        VorerSetMangreePuzzleVisited(v, true);
        break;
    case C::Gate:
        VorerSetGateVisited(v, true);
        break;
    case C::Totem:
        VorerSetTotemVisited(v, true);
        break;
    case C::CamoudilePuzzle:
        VorerSetCamoudilePuzzleVisited(v, true);
        break;
    case C::Creature:
        VorerSetCreatureVisited(v, true);
        break;
    // A control that is no covered section has no visited flag to set.
    default:
        break;
    }
}

// --- refreshes ---

void VorerRefreshLinkingChamber(TVVorerContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    Check(*tab, C::MailboxOpened, v.GetBool(kMailboxOpen));
    Check(*tab, C::WallBroken, v.GetBool(kWallBroken));
}

void VorerRefreshCrabAndParasail(TVVorerContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    const bool gone = v.GetU32(kCrabState) >= 2;
    Check(*tab, C::CrabGone, gone);
    Enable(*tab, C::SmallRockMoved, gone);
    // A rock saved as moved while the crab is still there is shown as not moved, in keeping with
    // the rule in VorerSetCrabGone.
    Check(*tab, C::SmallRockMoved, gone && v.GetBool(kRockPushed));
    Check(*tab, C::ParasailJoyride, v.GetBool(kParasailDone));
}

void VorerRefreshShipwreck(TVVorerContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    // Held until the function returns. Without it, a saved count of 7, shown at 4, could be
    // overwritten with 4 by the slider's own edit.
    const Hold hold(v.Updating());
    if (v.GetBool(kShipwreckVisited))
        tab->Uncover(ControlId(C::Shipwreck), true);
    Move(*tab, C::BasketBalls, ShownStep(kBasketBalls, v.Slots().GetS32(kBasketBalls), 4));
    Move(*tab, C::CrateBalls, ShownStep(kCrateBalls, v.Slots().GetS32(kCrateBalls), 4));
    Choose(*tab, C::CratePosition, ShownEntry(kCratePosition, v.Slots().GetS32(kCratePosition), 3));
}

void VorerRefreshKarnakBoat(TVVorerContext& v)
{
    if (TVStateTabView* tab = v.Tab())
        Check(*tab, C::KarnakOnBoat, v.GetBool(kKarnakOnBoat));
}

void VorerRefreshMangreePuzzle(TVVorerContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    const Hold hold(v.Updating());
    if (v.GetBool(kCom1Visited))
        tab->Uncover(ControlId(C::MangreePuzzle), true);
    Check(*tab, C::WarningSent, v.GetBool(kWarningSent));
    // The two outer wheels share one scale and the middle wheel has its own; each edit takes the
    // value already converted from the slider.
    Move(*tab, C::WheelLeft, VorerWheelPosition(kVorerOuterWheelScale, v.GetF32(kWheel1)));
    Move(*tab, C::WheelMiddle, VorerWheelPosition(kVorerMiddleWheelScale, v.GetF32(kWheel2)));
    Move(*tab, C::WheelRight, VorerWheelPosition(kVorerOuterWheelScale, v.GetF32(kWheel3)));
}

void VorerRefreshForest(TVVorerContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    Check(*tab, C::KarnakEating, v.GetBool(kKarnakEating));
    Check(*tab, C::ForestFruitOnGround, v.GetBool(kForestFruit));
}

// Unlike the other slider refreshes, this one has an effect without a tab: it still recomputes the
// key flags and the gate status.
void VorerRefreshGate(TVVorerContext& v)
{
    if (TVStateTabView* tab = v.Tab()) {
        // The hold ends with this block. While it lasts, the slider and hammer edits return before
        // they reach the status update, which is why the status is brought up to date once at the
        // end.
        const Hold hold(v.Updating());
        if (v.GetBool(kScavengerVisited))
            tab->Uncover(ControlId(C::Gate), true);
        for (std::size_t i = 0; i < kSliderControls.size(); ++i)
            Move(*tab, kSliderControls[i], ShownStep(kSliders[i], v.GetU8(kSliders[i]), 3));
        for (std::size_t i = 0; i < kHammerControls.size(); ++i)
            Move(*tab, kHammerControls[i], ShownStep(kHammers[i], v.GetU8(kHammers[i]), 5));
        if (TVVorerTabParts* parts = v.Parts())
            for (int pin = 1; pin <= 2; ++pin)
                parts->ShowPin(pin, PinStateOf(v, pin));
    }
    VorerUpdateGateStatus(v);
}

void VorerRefreshHurtMangree(TVVorerContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    // The boxes' events may run edits that set the fruit position to 0 or 1; the hold keeps those
    // writes from replacing the saved position before it is shown.
    const Hold hold(v.Updating());
    const bool hurt = !v.GetBool(kPredFirstTime);
    Check(*tab, C::MangreeHurt, hurt);
    Enable(*tab, C::SeenIt, hurt);

    // Each variable is read just before its box is set, not all at the top, as the event of an
    // earlier box may have cleared it.
    const bool seen = v.GetBool(kActionStart);
    Check(*tab, C::SeenIt, seen);
    // Sets the widest case first; the lines below then narrow it, which is why they combine their
    // condition with IsEnabled. The order therefore matters. With seen and fruit true but gone
    // false, FruitEaten starts enabled and ends disabled.
    for (C c : {C::MangreeGone, C::FruitEaten, C::FruitOnGround, C::FruitPosition})
        Enable(*tab, c, seen);

    const bool fruit = v.GetBool(kFruitOnGround);
    Check(*tab, C::FruitOnGround, fruit);
    Enable(*tab, C::FruitEaten, fruit && IsEnabled(*tab, C::FruitEaten));
    Enable(*tab, C::FruitPosition, fruit && IsEnabled(*tab, C::FruitPosition));

    const bool gone = v.GetBool(kOmniLeave);
    Check(*tab, C::MangreeGone, gone);
    Enable(*tab, C::FruitEaten, gone && IsEnabled(*tab, C::FruitEaten));

    const bool eaten = v.GetBool(kFruitEaten);
    Check(*tab, C::FruitEaten, eaten);
    Enable(*tab, C::FruitPosition, !eaten && IsEnabled(*tab, C::FruitPosition));

    Move(*tab, C::FruitPosition, kVorerFruitScale.PositionOf(v.GetF32(kFruitPosition)));
}

void VorerRefreshCamoudileArea(TVVorerContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    // These three variables say the opposite of their boxes: a first time still to come means that
    // the attack has not happened.
    Check(*tab, C::AttackedZephtyr, !v.GetBool(kFirstTimeIn10));
    Check(*tab, C::AttackedYou, !v.GetBool(kFirstTimeIn60));
    Check(*tab, C::CamoudileOnGround, !v.GetBool(kQuitPredator));
}

void VorerRefreshCamoudilePuzzle(TVVorerContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (tab) {
        if (v.GetBool(kCom2Visited))
            tab->Uncover(ControlId(C::CamoudilePuzzle), true);
        std::optional<std::uint32_t> word = SavedNestOrder(v);
        if (!word) {
            // Shown only: the saved positions stay as they are until the
            // player orders the nests.
            TVLog::WarningLine("The nest positions of global.state.comm2_puzzle are not one nest each; the "
                               "nest list shows the first order.");
            // The default goes to the list only. Nothing is written, since opening a game must not
            // alter positions that could not be read as an order.
            word = kVorerDefaultNestOrder;
        }
        if (TVVorerTabParts* parts = v.Parts())
            parts->ShowNestOrder(*word);
    }

    // The finished flag decides how the position is read: 2 is entry 4 of the list when finished,
    // but an ordinary nest otherwise. This branch also clears the ladder flag without a tab.
    if (v.GetBool(kComm2Finished)) {
        if (tab) {
            Choose(*tab, C::Camoudile, v.GetU32(kPosPred) == 2 ? 4 : 5);
            Check(*tab, C::CamoudileAtLadder, false);
            Enable(*tab, C::CamoudileAtLadder, false);
        }
        VorerSetCamoudileAtLadder(v, false);
    } else if (tab) {
        const std::uint32_t pred = v.GetU32(kPosPred);
        int entry = -1;
        // Looks for the mangree whose nest the camoudile is at and stops at the first match. With
        // A to D at 3, 1, 0 and 2, a position of 0 gives entry 2, mangree C. The empty nest is not
        // searched, so a camoudile there shows no entry.
        for (int mangree = 0; mangree < 4 && entry < 0; ++mangree)
            if (v.GetU32(kNestPositions[static_cast<std::size_t>(mangree) + 1]) == pred)
                entry = mangree;
        Choose(*tab, C::Camoudile, entry);
        Enable(*tab, C::CamoudileAtLadder, true);
        Check(*tab, C::CamoudileAtLadder, v.GetBool(kAtLadder));
    }

    if (tab)
        Check(*tab, C::IntroPlayed, v.GetBool(kIntroPlayed));
}

void VorerRefreshTotem(TVVorerContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    // A bone value between two steps, such as 75, is shown at its step but must stay saved as 75;
    // the hold sees to that.
    const Hold hold(v.Updating());
    if (v.GetBool(kTotemVisited))
        tab->Uncover(ControlId(C::Totem), true);
    Check(*tab, C::HandDown, v.GetBool(kHandDown));
    // Each step covers 20 values, the last one 140 to 159.
    constexpr int kLastBoneValue = 20 * static_cast<int>(kVorerBoneValues.size()) - 1;
    // The variable is unsigned, so only the upper end can be exceeded; a value above 159 shows the
    // last step, 7.
    for (std::size_t i = 0; i < kBones.size(); ++i)
        Move(*tab, kBoneControls[i], ShownStep(kBones[i], v.GetU32(kBones[i]), kLastBoneValue, 20));
}

void VorerRefreshJoyrides(TVVorerContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    Check(*tab, C::MangreeNearCamoudile, v.GetBool(kMangreeNearCamoudile));
    Check(*tab, C::FinalJoyride, v.GetBool(kFinalJoyrideDone));
}

void VorerRefreshCreature(TVVorerContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    if (v.GetBool(kCreatureVisited))
        tab->Uncover(ControlId(C::Creature), true);
    // Goes by the success flag alone; kAgeKeyGone is not compared with it.
    Check(*tab, C::CreatureSolved, v.GetBool(kAgeKeySuccess));
}

void VorerRefreshAll(TVVorerContext& v)
{
    TVStateTabView* tab = v.Tab();
    if (!tab)
        return;
    // Comes before any section is refreshed and gets the same table that VorerControlSlots hands
    // out.
    v.BeginRefreshAll({kControlSlots});
    // The section refreshes only ever uncover, so the covers must be put back first; otherwise a
    // section opened for the previous game would stay open for a game that never visited it.
    for (C section : kCoveredSections)
        tab->Uncover(ControlId(section), false);
    VorerRefreshLinkingChamber(v);
    VorerRefreshCrabAndParasail(v);
    VorerRefreshShipwreck(v);
    VorerRefreshKarnakBoat(v);
    VorerRefreshMangreePuzzle(v);
    VorerRefreshForest(v);
    VorerRefreshGate(v);
    VorerRefreshHurtMangree(v);
    VorerRefreshCamoudileArea(v);
    VorerRefreshCamoudilePuzzle(v);
    VorerRefreshTotem(v);
    VorerRefreshJoyrides(v);
    VorerRefreshCreature(v);
}

// The span refers to a constant table that lives as long as the program, so callers may keep it.
std::span<const TVControlSlot> VorerControlSlots()
{
    return kControlSlots;
}

}  // namespace vt
