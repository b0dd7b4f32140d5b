/*
 * Checks the rules that keep a loaded game's linked variables consistent when one of them is
 * edited: water flow, basin level, key, levers, ball colours, piece order and the personality
 * test. A test fills a VudurirGame through Set, calls a rule on game.rules, then compares the
 * saved cells with an earlier snapshot and with their live counterparts. Water rules work from
 * cached values, so the water tests load those caches before calling a setter. Most couplings are
 * table rows whose last column names the expected changes, which makes a cell missing from that
 * column an assertion that it stays as it was.
 */
#include "app/model/state_rules/vudurir_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/model/state_rules/vudurir_personality.h"
#include "core/object/state_variable.h"
#include "state_rules_test_support.h"
#include "testkit/sample/vudurir_states.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

// Counts change notifications, whichever cell sends them. The handler ignores its argument, so one
// counter can be registered on many cells, and a count of 0 shows that no watched cell reported a
// change.
struct ChangeCounter {
    int count = 0;
    void Changed(TVValue*) { ++count; }
};

using Values = std::map<std::string, std::string>;

// The loaded game as the rules see it, and a watcher on every live cell.
class VudurirGame : public testing_model::StateRulesGame<TVVudurirContext> {
public:
    // `lacking` names variables to leave out of the game, for testing rules on a game without
    // them. The base has already built the cells when the body runs, so creating them is not
    // counted.
    explicit VudurirGame(const std::set<std::string>& lacking = {})
        : StateRulesGame(testkit::VudurirVariables(), lacking)
    {
        // The handler is bound to the address of liveChanges, so this object has to stay where it
        // was built for as long as the handlers are registered.
        for (const auto& [name, value] : Snapshot())
            Saved(name).LiveVariable()->Value()->AddChangeHandler<&ChangeCounter::Changed>(&liveChanges);
    }
    // Unregisters what the constructor registered. The body runs before liveChanges and then the
    // base are destroyed, so no cell still points at the counter once it is gone.
    ~VudurirGame()
    {
        for (const auto& [name, value] : Snapshot())
            Saved(name).LiveVariable()->Value()->RemoveChangeHandler<&ChangeCounter::Changed>(&liveChanges);
    }

    using StateRulesGame::Set;
    // Sets the saved and the live cells, as a loaded game has them; the
    // watcher counts from here.
    void Set(const Values& values)
    {
        // Resolves to the two-argument Set of the base. The using-declaration above is needed for
        // that, because the overload taking Values would otherwise hide it. Cells not named in
        // `values` keep what they hold, so successive calls add up.
        for (const auto& [full, value] : values)
            Set(full, value);
        // Clearing comes after the writes, since these writes notify the watcher too and would
        // otherwise be counted as the work of the rule under test.
        liveChanges.count = 0;
    }
    // What changed since `before`, saved and live alike.
    Values ChangesSince(const Values& before) const
    {
        // Maps each changed name to its new value; the old value is not reported. `before` must be
        // a snapshot of a game with the same variables, because at() throws on a name it does not
        // hold.
        Values changed;
        for (const auto& [name, value] : Snapshot()) {
            // A non-fatal check, so one call reports each cell that differs and still returns the
            // full list of changes.
            EXPECT_EQ(value, LiveText(name)) << name << ": the live game differs from the saved one";
            if (before.at(name) != value)
                changed[name] = value;
        }
        return changed;
    }

    // Public so that tests can read the count directly. It covers the time since the last Set with
    // a table of values, or since construction if there was none.
    ChangeCounter liveChanges;
};

std::string Stream(int n)
{
    return "irrigation_puzzle.m_Ruisseau" + std::to_string(n) + "State_var";
}

// Gives a value to all nine streams, not just the wet ones: Streams({3, 4}) sets streams 3 and 4
// to "true" and the other seven to "false". A case can therefore state the whole flow without
// relying on the starting values.
Values Streams(std::initializer_list<int> wet)
{
    Values values;
    for (int n = 1; n <= 9; ++n)
        values[Stream(n)] = std::find(wet.begin(), wet.end(), n) != wet.end() ? "true" : "false";
    return values;
}

// On a name present in both, `b` wins. This lets a case start from a shared state and override a
// few cells, as the wheel case does when it dries stream 9 of `fed`. `a` is taken by value, so the
// caller's map is untouched.
Values Merge(Values a, const Values& b)
{
    for (const auto& [k, x] : b)
        a[k] = x;
    return a;
}

using RuleCase = testing_model::RuleCase<TVVudurirContext, Values>;

// Each case starts with the water caches loaded, as the tab loads them, and
// lists exactly what changes.
void RunCases(std::span<const RuleCase> cases)
{
    // The prepare step matters for the water setters: they compare with cached values and skip
    // equal ones, so a cache that was not loaded could hide or invent a change.
    testing_model::RunCases<VudurirGame, Values>(
        cases, {.prepare =
                    [](VudurirGame& game) {
                        game.rules.Water().LoadIrrigation();
                        game.rules.Water().LoadBathysphere();
                    },
                .listsExactlyTheChanges = true});
}

constexpr const char* kDevice1 = "irrigation_puzzle.IrrigationDevice1State_var";
constexpr const char* kDevice2Block = "irrigation_puzzle.IrrigationDevice2BlockState_var";
constexpr const char* kDevice3 = "irrigation_puzzle.IrrigationDevice3State_var";
constexpr const char* kDevice4 = "irrigation_puzzle.IrrigationDevice4State_var";
constexpr const char* kLevel = "bathysphere_puzzle.water_level";

// Each row gives a name, the cells set beforehand, the edit and the exact changes. Read together,
// the rows show that streams 7 to 9 stay wet while either stream 1 or stream 4 feeds them, and
// that the wheel acts on stream 9 alone.
TEST(VudurirWaterTest, DevicesDriveTheStreamsAsTheWaterFlows)
{
    // The state with the handle at 1 and the block at 1, where all streams but 2 run. Several rows
    // start here so that their change lists show just what the one edit takes away.
    const Values fed = Merge(Streams({1, 3, 4, 5, 6, 7, 8, 9}), {{kDevice3, "1"}, {kDevice2Block, "1"}});
    const RuleCase cases[] = {
        {"the handle at 1 with both ways open waters all but stream 2", {{kDevice2Block, "1"}},
         [](auto& v) { v.Water().SetDevice3(1); },
         {{Stream(1), "true"}, {Stream(3), "true"}, {Stream(4), "true"}, {Stream(5), "true"}, {Stream(6), "true"},
          {Stream(7), "true"}, {Stream(8), "true"}, {Stream(9), "true"}, {kDevice3, "1"}}},
        {"the handle at 2 dries stream 1 but stream 4 keeps 7 to 9", fed, [](auto& v) { v.Water().SetDevice3(2); },
         {{Stream(1), "false"}, {kDevice3, "2"}}},
        {"the block without stream 3 changes the block alone", {}, [](auto& v) { v.Water().SetDevice2Block(2); },
         {{kDevice2Block, "2"}}},
        {"the block closing the right way dries stream 4 and, with stream 1 dry, 7 to 9",
         Merge(Streams({3, 4, 5, 6, 7, 8, 9}), {{kDevice3, "2"}, {kDevice2Block, "1"}}),
         [](auto& v) { v.Water().SetDevice2Block(0); },
         {{kDevice2Block, "0"}, {Stream(4), "false"}, {Stream(7), "false"}, {Stream(8), "false"},
          {Stream(9), "false"}}},
        {"the wheel turned dries stream 9", fed, [](auto& v) { v.Water().SetDevice1(1); },
         {{kDevice1, "1"}, {Stream(9), "false"}}},
        {"the wheel back fills it", Merge(fed, {{kDevice1, "1"}, {Stream(9), "false"}}),
         [](auto& v) { v.Water().SetDevice1(0); }, {{kDevice1, "0"}, {Stream(9), "true"}}},
        {"the wheel without water changes nothing else", {}, [](auto& v) { v.Water().SetDevice1(1); },
         {{kDevice1, "1"}}},
        {"a handle position the game lacks writes itself only", fed, [](auto& v) { v.Water().SetDevice3(3); },
         {{kDevice3, "3"}}},
        {"stream 3 dried dries 4, 5 and 6", fed, [](auto& v) { v.Water().SetStream(3, false); },
         {{Stream(3), "false"}, {Stream(4), "false"}, {Stream(5), "false"}, {Stream(6), "false"}}},
        {"the carriage and the outlet change no stream", fed,
         [](auto& v) {
             v.Water().SetDevice2(5);
             v.Water().SetDevice4(1);
         },
         {{"irrigation_puzzle.IrrigationDevice2State_var", "5"}, {kDevice4, "1"}}},
    };
    RunCases(cases);
}

// The rows separate two regimes. With water coming in, through irrigation or stream 7, the highest
// level is 0, or 3 if the drain is open. Without it the level is 4, or 5 when the basin is filled,
// the bathysphere is up and the door is shut. The drain makes no difference in that second regime:
// filled and up gives 5 with it open or shut.
TEST(VudurirWaterTest, TheHighestLevelFollowsTheBasin)
{
    struct Case {
        bool irrigation, stream7, drain, filled, up, door;
        int max;
    };
    const Case cases[] = {
        {false, false, false, false, false, false, 4}, {false, false, false, true, true, false, 5},
        {false, false, false, true, true, true, 4},    {false, false, true, true, true, false, 5},
        {false, true, false, true, true, false, 0},    {false, true, true, false, false, false, 3},
        {true, false, false, false, false, false, 0},  {true, false, true, true, true, false, 3},
    };
    for (const Case& c : cases) {
        // A new game for each row, so neither cells nor cached water values carry over from the
        // row before.
        VudurirGame game;
        auto b = [](bool x) { return std::string(x ? "true" : "false"); };
        game.Set({{"bathysphere_puzzle.irrigation", b(c.irrigation)},
                  {Stream(7), b(c.stream7)},
                  {"bathysphere_puzzle.drain", b(c.drain)},
                  {"bathysphere_puzzle.water_filled", b(c.filled)},
                  {"bathysphere_puzzle.bathysphere", b(c.up)},
                  {"bathysphere_puzzle.bathydoor", b(c.door)}});
        game.rules.Water().LoadBathysphere();
        EXPECT_EQ(game.rules.Water().MaxWaterLevel(), c.max);
        EXPECT_EQ(game.liveChanges.count, 0) << "a load writes nothing";
    }

    // A value equal to the cached one writes nothing and recomputes nothing.
    VudurirGame game;
    game.Set({{"bathysphere_puzzle.bathysphere", "true"}});
    game.rules.Water().LoadBathysphere();
    // Changes the cell behind the cache's back. The maximum of 4 was computed without irrigation,
    // so it becomes outdated here and can reveal whether a later call recomputes it. This Set also
    // clears the count.
    game.Set({{"bathysphere_puzzle.irrigation", "true"}});
    game.rules.Water().SetBathysphere(true);
    EXPECT_EQ(game.rules.Water().MaxWaterLevel(), 4);
    EXPECT_EQ(game.liveChanges.count, 0);
    // The door really changes, from false to true, so the maximum is computed again. The new
    // result of 0 shows that the irrigation written after the load is now taken into account.
    game.rules.Water().SetDoor(true);
    EXPECT_EQ(game.rules.Water().MaxWaterLevel(), 0);
    EXPECT_EQ(game.LiveText("bathysphere_puzzle.bathydoor"), "true");
}

// Each row makes one edit through a free function and lists the knock-on changes with it. For the
// water rows the level is cut to the new maximum: 4 becomes 0 when irrigation starts with the
// drain shut, and 5 becomes 3 when the drain is open. Opening the drain also works upwards, taking
// 1 to 3.
TEST(VudurirRulesTest, EditsWithoutATabKeepTheirCouplings)
{
    const RuleCase cases[] = {
        {"a key not solved is not gone, and the outlet sends the water to the basin",
         {{"w4_z05_121.is_age_key_success", "true"}, {"w4_z05_121.is_age_key_gone", "true"}, {kLevel, "4"}},
         [](auto& v) { VudurirSetKeySolved(v, false); },
         {{"w4_z05_121.is_age_key_success", "false"},
          {"w4_z05_121.is_age_key_gone", "false"},
          {kDevice4, "1"},
          {"bathysphere_puzzle.irrigation", "true"},
          {kLevel, "0"}}},
        {"with the drain open the level stops at 3",
         {{"w4_z05_121.is_age_key_gone", "true"}, {"bathysphere_puzzle.drain", "true"}, {kLevel, "5"}},
         [](auto& v) { VudurirSetKeyGone(v, false); },
         {{"w4_z05_121.is_age_key_gone", "false"},
          {kDevice4, "1"},
          {"bathysphere_puzzle.irrigation", "true"},
          {kLevel, "3"}}},
        {"the drain opened raises the level to 3", {{kLevel, "1"}}, [](auto& v) { VudurirSetDrainOpened(v, true); },
         {{"bathysphere_puzzle.drain", "true"}, {kLevel, "3"}}},
        {"the door opened brings a full basin back to 4",
         {{"bathysphere_puzzle.bathysphere", "true"}, {"bathysphere_puzzle.water_filled", "true"}, {kLevel, "5"}},
         [](auto& v) { VudurirSetBathyDoorOpened(v, true); },
         {{"bathysphere_puzzle.bathydoor", "true"}, {kLevel, "4"}}},
        {"the handle that waters stream 7 empties the basin", {{kLevel, "4"}},
         [](auto& v) { VudurirSetHandle(v, 0); },
         {{Stream(1), "true"}, {Stream(7), "true"}, {Stream(8), "true"}, {Stream(9), "true"}, {kLevel, "0"}}},
        {"the offering taken back", {{"3guides_puzzle.3guidesPuzzle_won", "true"}},
         [](auto& v) { VudurirSetOfferingGiven(v, false); }, {{"3guides_puzzle.3guidesPuzzle_won", "false"}}},
        {"no lever", {{"live_action_main_age.firstTimeInNode_w4_z06_n210", "true"}},
         [](auto& v) { VudurirSetLeverPulled(v, 0); },
         {{"live_action_main_age.w4_z06_n210_manette_pulled", "-1"},
          {"live_action_main_age.firstTimeInNode_w4_z06_n210", "false"}}},
        {"the amber lever", {}, [](auto& v) { VudurirSetLeverPulled(v, 1); },
         {{"live_action_main_age.firstTimeInNode_w4_z06_n210", "true"}}},
        {"a lever the list lacks", {}, [](auto& v) { VudurirSetLeverPulled(v, 3); }, {}},
        {"no climb", {{"live_action_main_age.number_visits_w4_z06_n200", "4"},
                      {"live_action_main_age.firstTimeInNode_w4_z06_n200", "true"}},
         [](auto& v) { VudurirSetStairsClimbed(v, 0); },
         {{"live_action_main_age.number_visits_w4_z06_n200", "0"},
          {"live_action_main_age.firstTimeInNode_w4_z06_n200", "false"}}},
        {"five climbs", {}, [](auto& v) { VudurirSetStairsClimbed(v, 5); },
         {{"live_action_main_age.number_visits_w4_z06_n200", "5"},
          {"live_action_main_age.firstTimeInNode_w4_z06_n200", "true"}}},
        {"the harvester whole sends Zezuzu away",
         {{"mainage_general.is_bathisphere_broken", "true"}, {"mainage_general.is_shaman_z04_n020", "true"}},
         [](auto& v) { VudurirSetHarvesterDestroyed(v, false); },
         {{"mainage_general.is_bathisphere_broken", "false"}, {"mainage_general.is_shaman_z04_n020", "false"}}},
        {"protectors awake: no test",
         {{"mainage_general.is_shaman_hotel_n50", "true"}, {"mainage_general.is_test_personality_begin_n50", "true"}},
         [](auto& v) { VudurirSetProtectorsSleeping(v, false); },
         {{"mainage_general.is_shaman_hotel_n50", "false"},
          {"mainage_general.is_test_personality_begin_n50", "false"}}},
        {"the water level is guarded", {},
         [](auto& v) {
             // Holds the updating counter up for the length of the call, the state in which a
             // setter must ignore the edit. The empty change list is the proof that it did.
             const TVUpdatingCounter::Scope hold(v.Updating());
             VudurirSetWaterLevel(v, 3);
         },
         {}},
        {"a magenta ball clicked twice goes yellow, then cyan",
         {{"revavokey_puzzle.good_sol_ball_color_at_11", "20"}},
         [](auto& v) {
             // Ball index 2 belongs to the cell ending in 11, the third of the six ball cells. The
             // index is set from code 20 to match that cell, because the click moves on from the
             // current ball.
             v.SetBallIndex(2, VudurirBallIndexOfCode(20));
             VudurirClickBall(v, 2);
             // The row compares just the start with the end, so the middle step of 20, 200, 2 has
             // to be checked here. Without this, a click that went straight to 2 and a second one
             // that did nothing would pass.
             EXPECT_EQ(v.Slots().GetU8(StateSlot("revavokey_puzzle", "good_sol_ball_color_at_11")), 200);
             VudurirClickBall(v, 2);
         },
         {{"revavokey_puzzle.good_sol_ball_color_at_11", "2"}}},
        {"a Part 1 order", {{"final_puzzle_w4_z06_n310.icon02_object", "3"}},
         [](auto& v) {
             // Headers carry negative numbers: -1 opens category 0 and -2 opens category 1.
             // Positions count from 0 below each header, so Piece 3 stays at 0, Piece 1 goes to 1,
             // and Piece 2 moves from category 3 to category 1 at position 0. The entry without a
             // number belongs to no piece and writes nothing.
             const TVViduziEntry order[] = {{"-- Chess --", -1}, {"Piece 3", 3}, {"Piece 1", 1},
                                            {"-- Figurine --", -2}, {"Piece 2", 2}, {"loose", std::nullopt}};
             VudurirApplyViduziOrder(v, 1, order);
         },
         {{"final_puzzle_w4_z06_n310.icon01_position", "1"}, {"final_puzzle_w4_z06_n310.icon02_object", "1"}}},
        {"pieces and categories that do not exist write nothing", {},
         [](auto& v) {
             // The three calls share one row because each has to leave all cells alone. Pieces run
             // from 1 to 10, so 11 is just past the end.
             VudurirSetPiece(v, 1, 11, 1, 0);
             VudurirSetPiece(v, 2, 1, 0, 0);
             VudurirSetPiece(v, 3, 1, 1, 0);
         },
         {}},
    };
    RunCases(cases);
}

// The codes are drawn at random, so the rule is tried with 40 fixed seeds. Fixing them makes a
// failure repeatable, and the wider sample makes a wrong split between the groups likely to show.
TEST(VudurirRulesTest, ASeenCodeHasThreeBallsOfEachGroup)
{
    for (unsigned seed = 0; seed < 40; ++seed) {
        VudurirGame game;
        game.rules.Random().seed(seed);
        VudurirSetSawCodeInVizev(game.rules, true);
        EXPECT_EQ(game.LiveText("revavokey_puzzle.is_revavo_key_visited"), "true");
        std::multiset<int> groups;
        for (const char* at : {"3", "7", "11", "15", "19", "23"}) {
            const int code = std::stoi(game.LiveText(std::string("revavokey_puzzle.good_sol_ball_color_at_") + at));
            const int index = VudurirBallIndexOfCode(static_cast<std::uint32_t>(code));
            // Has to come before the division. An unknown code gives a negative index, and -1 / 3
            // is 0 in C++, so it would otherwise be counted as a member of group 1.
            ASSERT_GE(index, 0) << code;
            // Indices 0 to 2 fall in group 1 and 3 to 5 in group 2; index 4, for example, gives 4
            // / 3 + 1 = 2. With six balls, three in each of these groups leaves no room for any
            // other group.
            groups.insert(index / 3 + 1);
        }
        EXPECT_EQ(groups.count(1), 3u);
        EXPECT_EQ(groups.count(2), 3u);
    }
    VudurirGame guarded;
    // While this scope is alive the same call must write nothing, neither the visited flag nor a
    // ball. The scope is declared after the game, so it is released before the game is destroyed.
    const TVUpdatingCounter::Scope hold(guarded.rules.Updating());
    VudurirSetSawCodeInVizev(guarded.rules, true);
    EXPECT_EQ(guarded.liveChanges.count, 0);
}

std::vector<std::string> Texts(const std::vector<TVViduziEntry>& entries)
{
    std::vector<std::string> texts;
    for (const TVViduziEntry& e : entries)
        texts.push_back(e.text);
    return texts;
}

// Covers sorting, reapplying and out-of-range categories. Pieces sort by position within their
// category, and equal positions keep piece order by number, so Piece 10 follows Piece 9 instead of
// Piece 1.
TEST(VudurirRulesTest, ViduziPiecesListUnderTheirOwnHeaderInAStableOrder)
{
    testkit::LogCapture log;
    VudurirGame game;
    Values values;
    // Part 2: every piece in the Chair category at one position but two: one
    // far below the headers' -1, one above the rest.
    for (int piece = 1; piece <= 10; ++piece) {
        // The cell names use two digits, so pieces 1 to 9 need a leading zero: icon09, then
        // icon10.
        const std::string icon = std::string(piece < 10 ? "icon0" : "icon") + std::to_string(piece);
        values["final_puzzle_w4_z06_n320." + icon + "_object"] = "1";
        values["final_puzzle_w4_z06_n320." + icon + "_position"] = "0";
    }
    // A position below the headers' own number must not lift a piece above its header. Piece 7
    // still comes after "-- Chair --", as the first piece of that category.
    values["final_puzzle_w4_z06_n320.icon07_position"] = "-5";
    values["final_puzzle_w4_z06_n320.icon03_position"] = "9";
    // Part 1: categories outside the five.
    values["final_puzzle_w4_z06_n310.icon04_object"] = "7";
    values["final_puzzle_w4_z06_n310.icon05_object"] = "-3";
    game.Set(values);

    const std::vector<TVViduziEntry> part2 = VudurirViduziEntries(game.rules, 2);
    EXPECT_EQ(Texts(part2), (std::vector<std::string>{"-- Globe --", "-- Chair --", "Piece 7", "Piece 1", "Piece 2",
                                                      "Piece 4", "Piece 5", "Piece 6", "Piece 8", "Piece 9",
                                                      "Piece 10", "Piece 3", "-- Book --", "-- System --"}));
    EXPECT_EQ(part2[0].number, -1);
    EXPECT_EQ(part2[2].number, 7);
    // Applied again, the order keeps every piece in its category.
    const Values before = game.Snapshot();
    VudurirApplyViduziOrder(game.rules, 2, part2);
    // Positions may change because applying numbers the pieces afresh: Piece 7 goes from -5 to 0
    // and Piece 1 from 0 to 1. An _object cell in the list would mean that a piece had changed
    // category.
    for (const auto& [name, value] : game.ChangesSince(before))
        EXPECT_NE(name.find("_position"), std::string::npos) << name << " := " << value;

    const std::vector<TVViduziEntry> part1 = VudurirViduziEntries(game.rules, 1);
    // A category outside the five is shown under the nearest one: 7 puts Piece 4 under the last
    // header and -3 puts Piece 5 under the first. Piece 5 still sorts between 3 and 6, since their
    // positions are equal.
    EXPECT_EQ(Texts(part1),
              (std::vector<std::string>{"-- Chess --", "Piece 1", "Piece 2", "Piece 3", "Piece 5", "Piece 6",
                                        "Piece 7", "Piece 8", "Piece 9", "Piece 10", "-- Figurine --", "-- Picture --",
                                        "-- Book --", "-- Crest --", "Piece 4"}));
    EXPECT_EQ(log.Count("final_puzzle_w4_z06_n310.icon04_object holds 7"), 1u);
    EXPECT_EQ(log.Count("final_puzzle_w4_z06_n310.icon05_object holds -3"), 1u);
    EXPECT_EQ(game.SavedText("final_puzzle_w4_z06_n310.icon04_object"), "7") << "kept until the user moves it";
}

// One missing link must not stop the rest of a chain. Stream 8 fills although stream 7 is absent,
// and the outlet is set although the key's gone flag and the water level are absent.
TEST(VudurirRulesTest, MissingVariablesReadAsZeroAndTakeNoWrite)
{
    VudurirGame game({Stream(7), kLevel, "w4_z05_121.is_age_key_gone"});
    game.rules.Water().LoadIrrigation();
    game.rules.Water().LoadBathysphere();
    VudurirSetHandle(game.rules, 1);
    VudurirSetKeySolved(game.rules, false);
    EXPECT_EQ(game.LiveText(Stream(8)), "true");
    EXPECT_EQ(game.LiveText(kDevice4), "1");
}

// --- the personality test ---

constexpr const char* kGuide = "personality_test.player_personality_var";
constexpr const char* kDone = "personality_test.player_personality_testDone";
constexpr const char* kSoundDone = "sound.personality_done";
// Indexed by the numeric value of TVPersonalityLine, so the order here must match the enumerators.
// A mismatch would make the tests set and check the wrong line.
const char* const kLineNames[] = {"HeadLine", "FateLine", "LifeLine", "OffspringLine", "HeartLine", "HealthLine"};
std::string Line(TVPersonalityLine line)
{
    return std::string("personality_test.player_personality_") + kLineNames[static_cast<int>(line)];
}

TEST(VudurirPersonalityTest, TheDialogShowsTheTestAsStored)
{
    testkit::LogCapture log;
    VudurirGame game;
    game.Set({{kGuide, "2"}, {Line(TVPersonalityLine::Head), "3"}, {Line(TVPersonalityLine::Fate), "9"}});
    // Not done: nothing of it shows.
    EXPECT_EQ(PersonalityShownEntries(game.rules), TVPersonalityEntries{});
    // Adds the done flag to the cells set above, which keep their values. The same stored test now
    // shows, so the flag alone decides whether it appears.
    game.Set({{kDone, "true"}});
    TVPersonalityEntries shown = PersonalityShownEntries(game.rules);
    EXPECT_EQ(shown.guide, 3);
    EXPECT_EQ(shown.lines, (std::array<int, 6>{2, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(shown.linesEnabled);
    EXPECT_EQ(log.Count("player_personality_FateLine holds 9"), 1u);
    EXPECT_EQ(log.Count("player_personality_LifeLine"), 0u) << "a line never drawn is no fault";
    game.Set({{kGuide, "7"}});
    EXPECT_EQ(PersonalityShownEntries(game.rules).guide, -1);
}

// The choice is compared with what the dialog showed on opening, and the differences are written.
// Values the dialog could not show therefore survive unless the user picks something else in that
// place. The exception is a test not yet done: choosing a guide writes all six lines, replacing
// leftovers such as the heart line's 4.
TEST(VudurirPersonalityTest, OkWritesWhatTheUserChanged)
{
    struct Case {
        const char* what;
        Values before;
        std::function<TVPersonalityEntries(TVPersonalityEntries)> choose;
        Values changed;
    };
    const Case cases[] = {
        {"Fire with a tiny head line on a test not done",
         {{Line(TVPersonalityLine::Life), "0"}, {Line(TVPersonalityLine::Heart), "4"}},
         [](TVPersonalityEntries e) {
             // Entry 3 is stored as guide 2, and entry 1 of the head line as 2. The five lines
             // left alone are stored as 1, and both done flags are set.
             e.guide = 3;
             e.lines[0] = 1;
             return e;
         },
         {{kGuide, "2"},
          {kDone, "true"},
          {kSoundDone, "true"},
          {Line(TVPersonalityLine::Head), "2"},
          {Line(TVPersonalityLine::Fate), "1"},
          {Line(TVPersonalityLine::Life), "1"},
          {Line(TVPersonalityLine::Offspring), "1"},
          {Line(TVPersonalityLine::Heart), "1"},
          {Line(TVPersonalityLine::Health), "1"}}},
        {"no guide writes no line",
         {{kGuide, "1"}, {kDone, "true"}, {kSoundDone, "true"}, {Line(TVPersonalityLine::Head), "5"}},
         [](TVPersonalityEntries e) {
             // Entry 0 means no guide, stored as -1 with both done flags cleared. The lines are
             // changed as well, to show that they are not written in this case: the head line
             // keeps its 5.
             e.guide = 0;
             e.lines.fill(0);
             return e;
         },
         {{kGuide, "-1"}, {kDone, "false"}, {kSoundDone, "false"}}},
        {"nothing changed writes nothing, whatever the file holds",
         {{kGuide, "9"}, {kDone, "true"}, {Line(TVPersonalityLine::Fate), "0"}, {Line(TVPersonalityLine::Life), "8"}},
         [](TVPersonalityEntries e) { return e; }, {}},
        {"one line changed writes that line alone",
         {{kGuide, "9"}, {kDone, "true"}, {Line(TVPersonalityLine::Life), "8"}, {Line(TVPersonalityLine::Heart), "2"}},
         [](TVPersonalityEntries e) {
             // The heart line's stored 2 was shown as entry 1, so entry 4 is a real change and is
             // stored as 5. The guide's 9 and the life line's 8 were shown as -1 and are still -1,
             // so they stay in the file.
             e.lines[static_cast<int>(TVPersonalityLine::Heart)] = 4;
             return e;
         },
         {{Line(TVPersonalityLine::Heart), "5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VudurirGame game;
        game.Set(c.before);
        // `opened` is the reference for what the user changed. The choose function receives a
        // copy, so its edits leave this reference as the dialog first showed it.
        const TVPersonalityEntries opened = PersonalityShownEntries(game.rules);
        const Values before = game.Snapshot();
        PersonalityApplyChoice(game.rules, opened, c.choose(opened));
        EXPECT_EQ(game.ChangesSince(before), c.changed);
    }
}

}  // namespace
}  // namespace vt
