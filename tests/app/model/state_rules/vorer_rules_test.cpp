/*
 * Checks the Vorer rules, which keep linked puzzle variables consistent and show them on a tab.
 * VorerGame binds the listed variables to live ones, and the case tables run edits on it with no
 * tab, comparing every saved and live value afterwards. The slider test takes each position to a
 * stored value and back without any game. The last test attaches a RecordingTab, refreshes a game
 * full of impossible values, and checks what is shown, what is logged and that nothing is written
 * back. Pins are the one control that flips from what the tab shows instead of what is stored.
 */
#include "app/model/state_rules/vorer_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "core/object/state_variable.h"
#include "state_rules_test_support.h"
#include "testkit/state_groups_writer.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

// The file's type codes.
constexpr std::uint8_t B = 9;
// The game fixture turns these codes into value kinds. A code without a kind is reported as a test
// failure and its variable is left out, after which any Set on that name throws.
constexpr std::uint8_t U8 = 1;
constexpr std::uint8_t U32 = 3;
constexpr std::uint8_t S32 = 6;
constexpr std::uint8_t F = 7;

// Every variable the Vorer rules touch, with the game's type.
const testkit::StateVariable kVorerVariables[] = {
    {"dozivaz_general", "linking_chamber_wall_broken", B},
    {"dozivaz_general", "linking_chamber_mailbox_open", B},
    {"dozivaz_general", "w2_z02_n070_crab_state", U32},
    {"dozivaz_general", "roche_pushed", B},
    {"dozivaz_general", "parasail_joyride_done", B},
    {"dozivaz_general", "firstTime_w2_z01_n150", B},
    {"dozivaz_general", "firstTime_w2_z05_n090", B},
    {"dozivaz_general", "final_joyride_done", B},
    {"shipwreck_puzzle", "elevator_ballsbox_state", S32},
    {"shipwreck_puzzle", "ballsbox_state", S32},
    {"shipwreck_puzzle", "boxposition_state", S32},
    {"comm1_puzzle", "isPlayerSendWarning", B},
    {"comm1_puzzle", "posWheel1", F},
    {"comm1_puzzle", "posWheel2", F},
    {"comm1_puzzle", "posWheel3", F},
    {"z12", "isScavEatingFish", B},
    {"z12", "isFruitOnFloor", B},
    {"z12", "isPredFirstTime", B},
    {"z12", "isN200ActionStart", B},
    {"z12", "isN200OmniLeave", B},
    {"z12", "isN200FuitOnGround", B},
    {"z12", "isN200FruitOmni", B},
    {"z12", "N200PosFruit", F},
    {"scavenger_part1", "sliderPos1", U8},
    {"scavenger_part1", "sliderPos2", U8},
    {"scavenger_part1", "sliderPos3", U8},
    {"scavenger_part1", "hammerPos1", U8},
    {"scavenger_part1", "hammerPos2", U8},
    {"scavenger_part1", "hammerCPPos1", F},
    {"scavenger_part1", "hammerCPPos2", F},
    {"scavenger_part1", "hammerKeyEnter1", B},
    {"scavenger_part1", "hammerKeyEnter2", B},
    {"scavenger_part1", "puzzleGateFinish", B},
    {"predator_scene", "first_time_in10", B},
    {"predator_scene", "first_time_in60", B},
    {"predator_scene", "quit_predator", B},
    {"comm2_puzzle", "isPredArriveN40", B},
    {"comm2_puzzle", "isPredIntroPlayed", B},
    {"comm2_puzzle", "posNoOmni", U32},
    {"comm2_puzzle", "posOmniA", U32},
    {"comm2_puzzle", "posOmniB", U32},
    {"comm2_puzzle", "posOmniC", U32},
    {"comm2_puzzle", "posOmniD", U32},
    {"comm2_puzzle", "posPred", U32},
    {"comm2_puzzle", "isComm2PuzzleFinish", B},
    {"sound", "comm2_puzzle", B},
    {"totem_puzzle", "pos_bone_0", U32},
    {"totem_puzzle", "pos_bone_1", U32},
    {"totem_puzzle", "pos_bone_2", U32},
    {"totem_puzzle", "pos_bone_3", U32},
    {"totem_puzzle", "pos_bone_4", U32},
    {"totem_puzzle", "is_bridge_down", B},
    {"w2_z05_171", "is_age_key_success", B},
    {"w2_z05_171", "is_age_key_gone", B},
    {"vorer_puzzle_visited", "m_shipwreck_visited", B},
    {"vorer_puzzle_visited", "m_com1_visited", B},
    {"vorer_puzzle_visited", "m_scavenger_visited", B},
    {"vorer_puzzle_visited", "m_totem_visited", B},
    {"vorer_puzzle_visited", "m_com2_visited", B},
    {"vorer_puzzle_visited", "m_dozivaz_key_visited", B},
};

// The loaded game as the rules see it.
class VorerGame : public testing_model::StateRulesGame<TVVorerContext> {
public:
    // No name is left out here, so every slot has a variable and a full refresh must report no
    // missing control.
    VorerGame() : StateRulesGame(kVorerVariables) {}
};

using Values = testing_model::StateTexts;
using RuleCase = testing_model::RuleCase<TVVorerContext>;
using testing_model::RunCases;

// Key 1 needs slider 1 at 3, hammer 1 at 2 and pin 1 up; key 2 needs slider 3 at 0, hammer 2 at 3
// and pin 2 down. The key and gate flags are absent on purpose: the rules have to work them out
// from the positions.
const Values kGateKeysSet = {
    {"scavenger_part1.sliderPos1", "3"}, {"scavenger_part1.hammerPos1", "2"}, {"scavenger_part1.hammerCPPos1", "1"},
    {"scavenger_part1.sliderPos3", "0"}, {"scavenger_part1.hammerPos2", "3"}, {"scavenger_part1.hammerCPPos2", "0"},
};

// Every edit of a slider, hammer or pin works the two key flags and the gate flag out again, and
// the gate is open only while both keys are in.
TEST(VorerRulesTest, GateOpensOnlyWithBothKeys)
{
    // Index 1 is hammerPos1, so the order of kGateKeysSet matters here; a reordered list would put
    // a different part out of place.
    Values halfway = kGateKeysSet;
    halfway[1].second = "1";  // hammer 1 one step off
    RunCases<VorerGame>({
        {"the last step opens the gate", halfway, [](auto& v) { VorerSetHammer1(v, 2); },
         {{"scavenger_part1.hammerPos1", "2"},
          {"scavenger_part1.hammerKeyEnter1", "true"},
          {"scavenger_part1.hammerKeyEnter2", "true"},
          {"scavenger_part1.puzzleGateFinish", "true"}}},
        {"slider 2 takes no part", kGateKeysSet, [](auto& v) { VorerSetSlider2(v, 2); },
         {{"scavenger_part1.sliderPos2", "2"},
          {"scavenger_part1.hammerKeyEnter1", "true"},
          {"scavenger_part1.hammerKeyEnter2", "true"},
          {"scavenger_part1.puzzleGateFinish", "true"}}},
        {"pin 1 at exactly 0.5 opens neither key", kGateKeysSet,
         [](auto& v) {
             // Pin 1 has to be above 0.5 for its key and pin 2 below it, so exactly 0.5 satisfies
             // neither. The values are written directly and the status is updated by hand, because
             // the pin edits accept only the states 0 and 1.
             v.WriteF32(StateSlot("scavenger_part1", "hammerCPPos1"), 0.5f);
             v.WriteF32(StateSlot("scavenger_part1", "hammerCPPos2"), 0.5f);
             VorerUpdateGateStatus(v);
         },
         {{"scavenger_part1.hammerCPPos1", "0.5"},
          {"scavenger_part1.hammerCPPos2", "0.5"},
          {"scavenger_part1.hammerKeyEnter1", "false"},
          {"scavenger_part1.hammerKeyEnter2", "false"},
          {"scavenger_part1.puzzleGateFinish", "false"}}},
        {"pin 2 up closes the gate again",
         [] {
             // The gate starts open, so the false expected afterwards has to be written by the
             // rules and cannot be a default that was there all along. Key 1 stays in, which shows
             // that the keys are judged separately.
             Values open = kGateKeysSet;
             open.push_back({"scavenger_part1.puzzleGateFinish", "true"});
             return open;
         }(),
         [](auto& v) { VorerSetHammerCP2(v, 1); },
         {{"scavenger_part1.hammerCPPos2", "1"},
          {"scavenger_part1.hammerKeyEnter1", "true"},
          {"scavenger_part1.hammerKeyEnter2", "false"},
          {"scavenger_part1.puzzleGateFinish", "false"}}},
        {"a refresh without a tab still works the status out", kGateKeysSet, [](auto& v) { VorerRefreshGate(v); },
         {{"scavenger_part1.hammerKeyEnter1", "true"},
          {"scavenger_part1.hammerKeyEnter2", "true"},
          {"scavenger_part1.puzzleGateFinish", "true"}}},
        {"positions and states the controls lack change nothing", {{"scavenger_part1.sliderPos1", "1"}},
         [](auto& v) {
             // Each argument lies just outside what its control offers: slider 1 ends at 3, a
             // hammer has no position below 0 and a pin has no state 2. An empty list afterwards
             // means the whole game must stay as it was.
             VorerSetSlider1(v, 4);
             VorerSetHammer2(v, -1);
             VorerSetHammerCP1(v, 2);
         },
         {}},
        {"guarded edits write nothing while a refresh holds the count", {{"scavenger_part1.sliderPos1", "1"}},
         [](auto& v) {
             // The scope holds the updating count for the rest of the lambda. The five slider
             // edits have to return early, while the pin edit writes and works the gate out again.
             // The gate stays shut all the same, since slider 1 is at 1 and key 1 needs 3.
             const TVUpdatingCounter::Scope hold(v.Updating());
             VorerSetSlider1(v, 3);
             VorerSetWheel2(v, 0.5f);
             VorerSetBasketBalls(v, 2);
             VorerSetBone(v, 1, 3);
             VorerSetFruitPosition(v, 0.5f);
             VorerSetHammerCP1(v, 1);  // a pin is no slider: it writes
         },
         {{"scavenger_part1.hammerCPPos1", "1"}}},
    });
}

// Some variables may not contradict each other, so one edit has to write several. Each case starts
// from the conflicting state, so that a neighbour left alone shows up.
TEST(VorerRulesTest, EditsWithoutATabKeepNeighbouringVariablesConsistent)
{
    // The flag isPredFirstTime runs against its check box: a mangree that is not hurt stores true.
    // Undoing the hurt also clears each later event in the chain and puts the fruit back to 0, as
    // none of them can have happened without it. The fruit slider runs backwards over 70 steps,
    // with step 35 storing 0.5.
    RunCases<VorerGame>({
        {"crab back clears the small rock",
         {{"dozivaz_general.w2_z02_n070_crab_state", "3"}, {"dozivaz_general.roche_pushed", "true"}},
         [](auto& v) { VorerSetCrabGone(v, false); },
         {{"dozivaz_general.w2_z02_n070_crab_state", "0"}, {"dozivaz_general.roche_pushed", "false"}}},
        {"crab gone writes 3", {{"dozivaz_general.w2_z02_n070_crab_state", "2"}},
         [](auto& v) { VorerSetCrabGone(v, true); }, {{"dozivaz_general.w2_z02_n070_crab_state", "3"}}},
        {"Karnak eating takes the forest fruit", {{"z12.isFruitOnFloor", "true"}},
         [](auto& v) { VorerSetKarnakEating(v, true); },
         {{"z12.isScavEatingFish", "true"}, {"z12.isFruitOnFloor", "false"}}},
        {"the forest fruit stops Karnak eating", {{"z12.isScavEatingFish", "true"}},
         [](auto& v) { VorerSetForestFruitOnGround(v, true); },
         {{"z12.isScavEatingFish", "false"}, {"z12.isFruitOnFloor", "true"}}},
        {"a mangree not hurt undoes the whole chain",
         {{"z12.isN200ActionStart", "true"},
          {"z12.isN200OmniLeave", "true"},
          {"z12.isN200FuitOnGround", "true"},
          {"z12.isN200FruitOmni", "true"},
          {"z12.N200PosFruit", "1"}},
         [](auto& v) { VorerSetMangreeHurt(v, false); },
         {{"z12.isPredFirstTime", "true"},
          {"z12.isN200ActionStart", "false"},
          {"z12.isN200OmniLeave", "false"},
          {"z12.isN200FuitOnGround", "false"},
          {"z12.isN200FruitOmni", "false"},
          {"z12.N200PosFruit", "0"}}},
        {"fruit eaten puts the fruit at 1", {{"z12.isN200FuitOnGround", "true"}},
         [](auto& v) { VorerSetFruitEaten(v, true); }, {{"z12.isN200FruitOmni", "true"}, {"z12.N200PosFruit", "1"}}},
        {"the fruit slider writes its step", {},
         [](auto& v) { VorerSetFruitPosition(v, kVorerFruitScale.ValueOf(35)); }, {{"z12.N200PosFruit", "0.5"}}},
        {"bones 0 and 7 write 1 and 140; a step beyond writes nothing", {{"totem_puzzle.pos_bone_2", "61"}},
         [](auto& v) {
             // Bones count from 1 in the call and from 0 in the variable names, so bone 5 writes
             // pos_bone_4. The steps 0 to 7 store positions, from 1 at step 0 up to 140 at step 7.
             // Step 8 has no position, and the 61 of bone 3 has to stay, although it need not be a
             // value a step would store.
             VorerSetBone(v, 1, 0);
             VorerSetBone(v, 5, 7);
             VorerSetBone(v, 3, 8);
         },
         {{"totem_puzzle.pos_bone_0", "1"}, {"totem_puzzle.pos_bone_4", "140"}}},
        {"creature solved writes both", {}, [](auto& v) { VorerSetCreatureSolved(v, true); },
         {{"w2_z05_171.is_age_key_success", "true"}, {"w2_z05_171.is_age_key_gone", "true"}}},
        {"no crate position writes none", {{"shipwreck_puzzle.boxposition_state", "1"}},
         [](auto& v) {
             // The crate has the positions 0 to 2. The stored 1 differs from both arguments and
             // from the nearest valid ends, so a write that clamps would be noticed as well.
             VorerSetCratePosition(v, -1);
             VorerSetCratePosition(v, 3);
         },
         {}},
        {"crate and ball counts", {},
         [](auto& v) {
             // The first two calls are at the top of their ranges and write. The third is one
             // above it, and because ballsbox_state is not listed afterwards, the case fails if 5,
             // or a clamped 4, is stored there.
             VorerSetCratePosition(v, 2);
             VorerSetBasketBalls(v, 4);
             VorerSetCrateBalls(v, 5);
         },
         {{"shipwreck_puzzle.boxposition_state", "2"}, {"shipwreck_puzzle.elevator_ballsbox_state", "4"}}},
        {"the visited covers", {},
         [](auto& v) {
             // The cover and its variable carry different names: Gate marks the scavenger variable
             // and Creature the dozivaz key one.
             VorerCoverClicked(v, TVVorerControl::Gate);
             VorerCoverClicked(v, TVVorerControl::Creature);
         },
         {{"vorer_puzzle_visited.m_scavenger_visited", "true"},
          {"vorer_puzzle_visited.m_dozivaz_key_visited", "true"}}},
    });
}

// A nest order is one number with three bits for each of five rows, the top row in the highest
// bits. Item 0 is the empty nest and 1 to 4 are the mangrees A to D. The rows from top to bottom
// stand for the nests 4, 3, 1, 0 and 2, so a row number is not a nest number.
TEST(VorerRulesTest, NestOrderAndCamoudile)
{
    // The default order reads D, C, B, A, empty from the top, in octal 43210. Through the
    // row-to-nest mapping, D sits in nest 4, C in 3, B in 1 and A in 0, and nest 2 is empty.
    const Values firstOrder = {{"comm2_puzzle.posOmniD", "4"},
                               {"comm2_puzzle.posOmniC", "3"},
                               {"comm2_puzzle.posOmniB", "1"},
                               {"comm2_puzzle.posOmniA", "0"},
                               {"comm2_puzzle.posNoOmni", "2"}};
    // The number 2257 is 04321 in octal: empty, D, C, B, A. Each item moves down one row, so D
    // goes from nest 4 to nest 3 and A ends in nest 2. For the camoudile, entry 5 is the pit: it
    // sets the finish flag and the sound flag with it. An entry for a mangree stores the nest
    // where that mangree sits, so entry 2 follows posOmniC.
    RunCases<VorerGame>({
        {"the first order", {{"comm2_puzzle.posOmniD", "0"}, {"comm2_puzzle.posNoOmni", "4"}},
         [](auto& v) { VorerSetNestOrder(v, kVorerDefaultNestOrder); }, firstOrder},
        {"the empty nest dragged to the top", {},
         [](auto& v) { VorerSetNestOrder(v, 2257); },
         {{"comm2_puzzle.posNoOmni", "4"},
          {"comm2_puzzle.posOmniD", "3"},
          {"comm2_puzzle.posOmniC", "1"},
          {"comm2_puzzle.posOmniB", "0"},
          {"comm2_puzzle.posOmniA", "2"}}},
        {"a word that is no order changes nothing", {{"comm2_puzzle.posOmniA", "3"}},
         [](auto& v) {
             VorerSetNestOrder(v, 0);                             // five empty nests
             VorerSetNestOrder(v, kVorerDefaultNestOrder | 7u);   // an item 7
             VorerSetNestOrder(v, kVorerDefaultNestOrder << 3);   // a sixth row
         },
         {}},
        {"in the pit from the right", {{"comm2_puzzle.isPredArriveN40", "true"}},
         [](auto& v) { VorerSetCamoudilePosition(v, 5); },
         {{"comm2_puzzle.posPred", "3"},
          {"comm2_puzzle.isComm2PuzzleFinish", "true"},
          {"sound.comm2_puzzle", "true"},
          {"comm2_puzzle.isPredArriveN40", "false"}}},
        {"with mangree C takes its nest",
         {{"comm2_puzzle.posOmniC", "2"}, {"comm2_puzzle.isComm2PuzzleFinish", "true"}},
         [](auto& v) { VorerSetCamoudilePosition(v, 2); },
         {{"comm2_puzzle.posPred", "2"}, {"comm2_puzzle.isComm2PuzzleFinish", "false"}}},
        {"no entry leaves the camoudile where it is", {{"comm2_puzzle.posPred", "4"}},
         [](auto& v) { VorerSetCamoudilePosition(v, -1); }, {}},
        {"an intro not played puts everything back", {{"comm2_puzzle.isPredIntroPlayed", "true"}},
         [](auto& v) { VorerSetIntroPlayed(v, false); },
         [&] {
             // Putting the intro back resets the nests as well as the flag, so the expected values
             // are the first order plus two more. The lambda runs while the table is being built,
             // so capturing firstOrder by reference is fine.
             Values after = firstOrder;
             after.push_back({"comm2_puzzle.isPredIntroPlayed", "false"});
             // The reset must store the nests first and place the camoudile after that, since its
             // position is read from the mangree's nest.
             after.push_back({"comm2_puzzle.posPred", "0"});  // with mangree A, at nest 0
             return after;
         }()},
        {"a refresh without a tab takes the camoudile in the pit off the ladder",
         {{"comm2_puzzle.isComm2PuzzleFinish", "true"}, {"comm2_puzzle.isPredArriveN40", "true"}},
         [](auto& v) { VorerRefreshCamoudilePuzzle(v); }, {{"comm2_puzzle.isPredArriveN40", "false"}}},
    });

    // The word's rows and the drag that carries "<empty>" up one row at a time.
    EXPECT_EQ(*VorerNestItemName(VorerNestRowItem(kVorerDefaultNestOrder, 0)), "Mangree D");
    EXPECT_EQ(*VorerNestItemName(VorerNestRowItem(kVorerDefaultNestOrder, 4)), "<empty>");
    // Items run from 0 to 4, so 5 is the first number without a name. The function returns an
    // empty optional for it, and callers have to check before they dereference.
    EXPECT_FALSE(VorerNestItemName(5));
    // Four swaps of neighbouring rows carry the last row to the top and keep the others in order.
    // In octal the word goes 43210, 43201, 43021, 40321, 04321.
    std::uint32_t word = kVorerDefaultNestOrder;
    for (int row = 4; row > 0; --row)
        word = VorerSwapNestRows(word, row, row - 1);
    EXPECT_EQ(word, 2257u);
    EXPECT_TRUE(VorerIsNestOrder(word));
    // Adding 1 turns the last row from item 1 into item 2. Each row alone would still be valid, so
    // the check has to look for repeated items too.
    EXPECT_FALSE(VorerIsNestOrder(word + 1));  // mangree B twice
}

// A slider that shows another step than the one it wrote would shift a little on each refresh, and
// an edit from there would store the shifted value.
TEST(VorerRulesTest, EverySliderShowsAgainTheStepItWrote)
{
    // `show` is the conversion the rules use and has to return every step; `showAsBefore` is a
    // plain multiplication that loses some of them and serves as the comparison.
    struct Slider {
        const char* name;
        TVTrackScale scale;
        std::function<int(float)> show;
        std::function<int(float)> showAsBefore;  // what the tab showed before the mend
    };
    // The wheels go through VorerWheelPosition with their own scale, while the fruit uses its
    // scale directly. Truncation is risky for the fruit: a result a hair under a whole number,
    // which float rounding can produce, drops to the step below.
    const Slider sliders[] = {
        {"left and right wheels", kVorerOuterWheelScale,
         [](float value) { return VorerWheelPosition(kVorerOuterWheelScale, value); },
         [](float value) { return static_cast<int>(std::nearbyint(value * 30.0)); }},
        {"middle wheel", kVorerMiddleWheelScale,
         [](float value) { return VorerWheelPosition(kVorerMiddleWheelScale, value); },
         [](float value) { return static_cast<int>(std::nearbyint(value * 29.0)); }},
        {"fruit", kVorerFruitScale, [](float value) { return kVorerFruitScale.PositionOf(value); },
         [](float value) { return static_cast<int>(std::trunc(70.0 - value * 70.0)); }},
    };
    for (const Slider& s : sliders) {
        SCOPED_TRACE(s.name);
        int lostBefore = 0;
        // Both ends are included, as the range of a scale contains its minimum and its maximum.
        for (int p = s.scale.minimum; p <= s.scale.maximum; ++p) {
            const float value = s.scale.ValueOf(p);
            EXPECT_EQ(s.show(value), p);
            // The comparison adds 1 for each step the plain formula gets wrong.
            lostBefore += s.showAsBefore(value) != p;
        }
        // Shows that the round trip is a real test: if the plain formula kept every step as well,
        // the check above could not tell the two apart.
        EXPECT_GT(lostBefore, 0);
    }
    // The fruit scale runs downwards, with the far end of the slider storing 0 and the near end 1.
    EXPECT_FLOAT_EQ(kVorerFruitScale.ValueOf(70), 0.0f);
    EXPECT_FLOAT_EQ(kVorerFruitScale.ValueOf(0), 1.0f);
    // The game's own values: the nearest notch, the ends beyond the range.
    EXPECT_EQ(VorerWheelPosition(kVorerOuterWheelScale, 0.999f), 30);
    // 0.5 times 29 is 14.5. nearbyint rounds such a half to the even 14 in the default rounding
    // mode, while the rules have to answer 15.
    EXPECT_EQ(VorerWheelPosition(kVorerMiddleWheelScale, 0.5f), 15);
    EXPECT_EQ(VorerWheelPosition(kVorerOuterWheelScale, -3.0f), 0);
    // NaN compares false with everything, so a plain range check lets it through, and casting it
    // to int is undefined in C++. It has to be caught before the cast, and the slider then shows
    // 0.
    EXPECT_EQ(VorerWheelPosition(kVorerOuterWheelScale, std::numeric_limits<float>::quiet_NaN()), 0);
    // Because this scale runs backwards, a value above 1 ends at step 0 and one below 0 at step
    // 70.
    EXPECT_EQ(kVorerFruitScale.PositionOf(2.0f), 0);
    EXPECT_EQ(kVorerFruitScale.PositionOf(-1.0f), 70);
}

// A tab without widgets: it remembers what the rules set and runs no events.
class RecordingTab final : public TVStateTabView, public TVVorerTabParts {
public:
    // The getters return a fallback for controls the rules never set: unchecked, no entry,
    // position 0, enabled.
    bool Checked(TVControlId control) const override { return Get(checked, control); }
    void SetChecked(TVControlId control, bool value) override { checked[control] = value; }
    // -1 is the index of a list without a selection. A fallback of 0 would look like the first
    // entry being chosen.
    int Index(TVControlId control) const override { return Get(indices, control, -1); }
    void SetIndex(TVControlId control, int index) override { indices[control] = index; }
    int Position(TVControlId control) const override { return Get(positions, control); }
    void SetPosition(TVControlId control, int position) override { positions[control] = position; }
    bool Enabled(TVControlId control) const override { return Get(enabled, control, 1) != 0; }
    void SetEnabled(TVControlId control, bool value) override { enabled[control] = value; }
    void SetVisible(TVControlId, bool) override {}
    void Uncover(TVControlId, bool) override {}
    // Clears only the missing marks, so that each refresh reports them anew; everything else
    // recorded stays.
    void ResetControls() override { missing.clear(); }
    void SetSlotMissing(TVControlId control, bool isMissing) override
    {
        if (isMissing)
            missing.insert(static_cast<TVVorerControl>(control));
    }

    void ShowGateOpen(bool open) override { gateOpen = open; }
    // Pins are numbered 1 and 2 and stored from 0. There is no range check, so any other number
    // would read outside the array.
    int PinState(int pin) const override { return pins[pin - 1]; }
    void ShowPin(int pin, int state) override { pins[pin - 1] = state; }
    void ShowNestOrder(std::uint32_t word) override { nests = word; }

    // Lets the tests ask by enum. It has to stand in this class next to the override, as a
    // declaration in one class hides functions of the same name from its bases.
    int Position(TVVorerControl control) const { return Position(ControlId(control)); }

    // Checked and enabled flags are kept as ints as well, so that one lookup function serves all
    // four maps.
    std::map<TVControlId, int> checked, indices, positions, enabled;
    std::set<TVVorerControl> missing;
    bool gateOpen = false;
    int pins[2] = {0, 0};
    // Zero reads as five empty nests, which is no valid order. A test that expects the default
    // order can therefore pass only if the rules really showed it.
    std::uint32_t nests = 0;

private:
    // Uses find because operator[] would add an entry for each control that is merely asked about,
    // and cannot be called on a const map.
    static int Get(const std::map<TVControlId, int>& values, TVControlId control, int otherwise = 0)
    {
        const auto it = values.find(control);
        return it == values.end() ? otherwise : it->second;
    }
};

// Sliders and pins show the nearest valid state, lists show no entry, and a nest order that makes
// no sense is replaced as a whole. The stored values stay as they are until the user edits a
// control.
TEST(VorerRulesTest, SavedValuesOutsideTheRulesRangesAreShownSafelyAndLogged)
{
    testkit::LogCapture log;
    VorerGame game;
    RecordingTab tab;
    // One object takes both roles, the general tab and the parts only Vorer has.
    game.rules.SetVorerTab(&tab, &tab);
    game.Set("scavenger_part1.hammerCPPos1", "5");
    game.Set("scavenger_part1.hammerCPPos2", "-2");
    game.Set("comm2_puzzle.posOmniA", "7");  // no nest 7
    game.Set("comm2_puzzle.posPred", "6");
    // This fits the unsigned variable but not a 32-bit signed int. Converted too early it would
    // turn negative and show step 0 instead of the top step 7.
    game.Set("totem_puzzle.pos_bone_3", "4000000000");
    game.Set("shipwreck_puzzle.elevator_ballsbox_state", "-3");
    game.Set("shipwreck_puzzle.boxposition_state", "-1");
    const auto before = game.Snapshot();

    VorerRefreshAll(game.rules);
    EXPECT_EQ(tab.pins[0], 1);  // the nearer state, never picture 405
    EXPECT_EQ(tab.pins[1], 0);
    EXPECT_EQ(log.Count("hammerCPPos1 holds 5"), 1u);
    EXPECT_EQ(log.Count("hammerCPPos2 holds -2"), 1u);
    // One impossible nest makes the whole order unusable, so the tab shows the default for all
    // five rows and a single line is logged, not one for each nest.
    EXPECT_EQ(tab.nests, kVorerDefaultNestOrder);
    EXPECT_EQ(log.Count("nest positions of global.state.comm2_puzzle"), 1u);
    EXPECT_EQ(tab.Index(ControlId(TVVorerControl::Camoudile)), -1);  // with no mangree
    // Bone4 shows pos_bone_3, because the controls count from 1.
    EXPECT_EQ(tab.Position(TVVorerControl::Bone4), 7);
    // The same kind of bad value is treated differently by control: the slider for the balls moves
    // to its nearest end, 0, while the crate's list below shows no entry.
    EXPECT_EQ(tab.Position(TVVorerControl::BasketBalls), 0);
    EXPECT_EQ(tab.Index(ControlId(TVVorerControl::CratePosition)), -1);
    EXPECT_EQ(log.Count("pos_bone_3 holds 4000000000, outside 0 to 159; its control shows 7."), 1u);
    EXPECT_EQ(log.Count("elevator_ballsbox_state holds -3, outside 0 to 4; its control shows 0."), 1u);
    EXPECT_EQ(log.Count("boxposition_state holds -1, outside 0 to 2; its control shows no entry."), 1u);
    // Showing them wrote nothing back; the gate status follows the pins read.
    auto after = game.Snapshot();
    EXPECT_EQ(after["scavenger_part1.hammerCPPos1"], "5");
    EXPECT_EQ(after["comm2_puzzle.posOmniA"], "7");
    EXPECT_EQ(after["shipwreck_puzzle.boxposition_state"], "-1");
    // Compares every variable, including the key and gate flags the refresh works out again. Those
    // stay false here because slider 1 is at 0, not 3, so equality holds although they are
    // recomputed.
    EXPECT_EQ(after, before);
    EXPECT_TRUE(tab.missing.empty());

    // Flipping a pin from what it shows writes a state the game knows.
    VorerFlipPin(game.rules, 1);
    EXPECT_EQ(tab.pins[0], 0);
    EXPECT_EQ(game.SavedText("scavenger_part1.hammerCPPos1"), "0");
    // The tab is declared after the game and is destroyed before it, so detaching here leaves the
    // rules without a pointer to it. Both views go together, and Parts then has to report null.
    game.rules.SetVorerTab(nullptr, nullptr);
    EXPECT_EQ(game.rules.Parts(), nullptr);

    // Every control the rules list names a Vorer control.
    for (const TVControlSlot& entry : VorerControlSlots())
        EXPECT_LT(entry.control, kVorerControlCount);
}

}  // namespace
}  // namespace vt
