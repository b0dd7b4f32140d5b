// The shipwreck's crate and cannonball machines loaded in their nodes: what
// each shows for the crate, balls, basket and elevator states, state values
// without an entry (negative, past the arrays, the largest s32) leaving the
// panel as the earlier steps left it with one warning, the crate's key
// frames, bad data, and a Vorer tab edit reaching the nodes after a reload.
#include "game/ages/vorer/shipwreck_machines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "app/model/state_rules/vorer_rules.h"
#include "core/object/state_variable.h"
#include "render/video/video.h"
#include "tests/game/ages/vorer/shipwreck_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

// The largest value the s32 state variables can hold, kept as 64 bits because the rows of a case
// store their values that way.
constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();

std::string At(std::string_view member, std::size_t i) { return TVAIObject::ElementName(member, {i}); }

// Rows fill this by position, so the order of the fields matters: {1, 2, 3} is crate 1, balls 2,
// basket 3 and elevator 0.
struct Machine {
    std::int64_t crate = 0;
    std::int64_t balls = 0;
    std::int64_t basket = 0;
    std::int64_t elevator = 0;
};

// Overwrites the values of the puzzle rows the case has and adds none. A state the class does not
// read is therefore ignored: node 50 has no balls row, and a balls value given for it changes
// nothing.
BehaviourCase CaseWith(std::string_view key, const Machine& m)
{
    BehaviourCase c = ShipwreckCase(key);
    for (StateRow& row : c.state) {
        if (row.path == kCratePath)
            row.value = m.crate;
        if (row.path == kBallsPath)
            row.value = m.balls;
        if (row.path == kBasketPath)
            row.value = m.basket;
        if (row.path == kElevatorPath)
            row.value = m.elevator;
    }
    return c;
}

// Counts the places in the log where the state's name is followed by a space. "balls state" is
// also part of "elevator balls state", so the shorter name suits node 40, whose case has no basket
// variable, and the nodes with a basket use the longer one.
std::size_t WarningsAbout(BehaviourTestBed& bed, std::string_view state)
{
    const std::string log = bed.LogSinceStart();
    std::size_t count = 0;
    for (std::size_t at = log.find(std::string(state) + " "); at != std::string::npos;
         at = log.find(std::string(state) + " ", at + 1))
        ++count;
    return count;
}

// The number of balls picks the crate's video and the crate's state decides where it stands. With
// crate 0 and 4 balls the panel shows video 4 at its key frame, 10 * (4 + 1) = 50; with crate 1
// the same video stands at frame 1 and rail 1 goes to 0. Other crate states hide the panel and
// disable both link nodes.
TEST(ShipwreckCannonballs, ShowTheCrateAndTheBallsByTheirStates)
{
    struct Row {
        std::string_view name;
        Machine state;
        std::string box;                  // what the crate panel shows
        // Left empty where the crate is hidden or its video is a leftover; the frame is then not
        // checked.
        std::optional<std::uint32_t> frame;  // the crate video's frame
        bool boxShown;
        std::string balls;                // what the cannonball panel shows
        bool ballsShown;
        bool crate0;
        bool crate1;
        float rail1;
        bool warned = false;
    };
    const Row rows[] = {
        {"crate below", {0, 0}, "m_box040_panel_state[0]", 10, true, "m_boulet040_panel_state_static[0]", true, true, false, kRailStart},
        {"crate below, all balls in", {0, 4}, "m_box040_panel_state[4]", 50, true, "m_boulet040_panel_state_out[3]", false, true, false, kRailStart},
        {"crate on the elevator", {1, 2}, "m_box040_panel_state[2]", 1, true, "m_boulet040_panel_state_static[2]", true, false, true, 0.0f},
        {"crate on the elevator, all in", {1, 4}, "m_box040_panel_state[4]", 1, true, "m_boulet040_panel_state_out[3]", false, false, true, 0.0f},
        {"crate above", {2, 3}, "m_box040_panel_state[3]", std::nullopt, false, "m_boulet040_panel_state_static[3]", true, false, false, kRailStart},
        {"crate 3, all in", {3, 4}, "m_box040_panel_state[4]", std::nullopt, false, "m_boulet040_panel_state_out[3]", false, false, false, kRailStart},
        {"crate -1", {-1, 1}, "m_box040_panel_state[1]", std::nullopt, false, "m_boulet040_panel_state_static[1]", true, false, false, kRailStart},
        // Without an entry the panels keep the last state the earlier steps showed.
        {"balls -1", {0, -1}, "m_box040_panel_state[4]", std::nullopt, true, "m_boulet040_panel_state_out[3]", true, true, false, kRailStart, true},
        {"balls 5", {1, 5}, "m_box040_panel_state[4]", std::nullopt, true, "m_boulet040_panel_state_out[3]", true, false, true, 0.0f, true},
        {"balls the largest", {0, kLargest}, "m_box040_panel_state[4]", std::nullopt, true, "m_boulet040_panel_state_out[3]", true, true, false, kRailStart, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new bed for each row, so a video left over on a panel comes from this load and not
        // from the row before.
        auto bed = LoadedCase(CaseWith(w2_z01_n040::kKey, row.state));
        EXPECT_EQ(ShownOn(*bed, "m_box040_panel"), ObjectNamed(*bed, row.box));
        if (row.frame) {
            EXPECT_EQ(VideoNamed(*bed, row.box)->CurrentFrame(), *row.frame);
        }
        EXPECT_EQ(VisibleOn(*bed, "m_box040_panel"), row.boxShown);
        EXPECT_EQ(ShownOn(*bed, "m_boulet040_panel"), ObjectNamed(*bed, row.balls));
        EXPECT_EQ(VisibleOn(*bed, "m_boulet040_panel"), row.ballsShown);
        EXPECT_EQ(EnabledOn(*bed, "m_crate_hs[0]"), row.crate0);
        EXPECT_EQ(EnabledOn(*bed, "m_crate_hs[1]"), row.crate1);
        // Rail 0 is expected at its start in all rows, even with crate 0, unlike in node 70, where
        // the crate's lower place moves its rail to 0.
        EXPECT_FLOAT_EQ(RailAt(*bed, "m_crate_rail[0]"), kRailStart);
        EXPECT_FLOAT_EQ(RailAt(*bed, "m_crate_rail[1]"), row.rail1);
        // One line for the value, however many arrays it misses.
        EXPECT_EQ(WarningsAbout(*bed, "balls state"), row.warned ? 1u : 0u) << bed->LogSinceStart();
        // Loading the machine must not send the player to another node.
        EXPECT_EQ(bed->CurrentNode(), (TVNodeLocation{2, 1, 40}));
    }
}

// Frames run from 1 to 60 here, so key frame 0 becomes 1 and 61 becomes 60. None of the expected
// frames is one of the default key frames 10 to 50, so a class that read another entry would fail.
TEST(ShipwreckCannonballs, TheCrateStandsAtItsOutKeyFrameKeptWithinTheVideo)
{
    // The last value is the largest u32. Read as signed it would be -1 and end at frame 1, so
    // expecting 60 shows that the key frame is compared as unsigned.
    for (const auto& [keyFrame, frame] : {std::pair{0u, 1u}, std::pair{33u, 33u}, std::pair{60u, 60u},
                                          std::pair{61u, 60u}, std::pair{0xFFFFFFFFu, 60u}}) {
        SCOPED_TRACE(keyFrame);
        BehaviourCase c = CaseWith(w2_z01_n040::kKey, {0, 2});
        // Two balls select entry 2, so this is the one key frame that matters. Widening to 64 bits
        // keeps the largest u32 positive.
        StateOf(c, OutKeyFramePath(2)).value = std::int64_t{keyFrame};
        auto bed = LoadedCase(c);
        EXPECT_EQ(VideoNamed(*bed, "m_box040_panel_state[2]")->CurrentFrame(), frame);
    }
}

// Elevator state 1 enables the hotspot and leaves the crate panel empty whatever the crate's
// state. Any other value tested, -1 and 2 included, counts as down: crate 0 then shows video 0 and
// crate 2 shows video 1, while crates 1 and 3 show none.
TEST(ShipwreckDecks, TheElevatorUpChangesOnlyTheLayerAndDownShowsTheCrate)
{
    struct Row {
        Machine state;
        bool hotspot;
        std::string box;
    };
    const Row rows[] = {
        {{0, 0, 0, 1}, true, ""},
        {{2, 0, 0, 1}, true, ""},
        {{0, 0, 0, 0}, false, "m_box_panel_state[0]"},
        {{2, 0, 0, 0}, false, "m_box_panel_state[1]"},
        {{1, 0, 0, 0}, false, ""},
        {{3, 0, 0, 2}, false, ""},
        {{2, 0, 0, -1}, false, "m_box_panel_state[1]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("crate " + std::to_string(row.state.crate) + ", elevator " + std::to_string(row.state.elevator));
        auto bed = LoadedCase(CaseWith(w2_z01_n050::kKey, row.state));
        EXPECT_EQ(EnabledOn(*bed, "m_hs_w2_z01_n030"), row.hotspot);
        // The panel is loaded without a video.
        EXPECT_EQ(ShownOn(*bed, "m_box_panel"), row.box.empty() ? nullptr : ObjectNamed(*bed, row.box));
    }
}

// The basket, not the balls in the crate, picks both videos: the row with balls 2 and basket 3
// expects entry 3. The crate's place decides the rest. Crate 0 enables link node 0 and sets rail 0
// to 0, crate 1 does the same for the second pair, and crate 2 hides the panel and leaves both
// rails halfway.
TEST(ShipwreckWinch, ShowsTheMachineAndTheCrateByTheBasket)
{
    struct Row {
        std::string_view name;
        Machine state;
        std::string box;
        std::string crateBalls;  // empty: as loaded
        bool boxShown;
        bool crate0;
        bool crate1;
        float rail0;
        float rail1;
        bool warned = false;
    };
    // Basket 4 has a crate video but leaves the ball panel as loaded, without a warning. Baskets
    // -1 and 5 have neither, yet may warn just once, and the crate panel keeps video 4, the last
    // one set while loading.
    const Row rows[] = {
        {"below, basket 0", {0, 0, 0}, "m_box_panel_state[0]", "m_crateBalls_panel_state[0]", true, true, false, 0.0f, kRailStart},
        {"on the elevator, basket 3", {1, 2, 3}, "m_box_panel_state[3]", "m_crateBalls_panel_state[3]", true, false, true, kRailStart, 0.0f},
        {"below, basket 4", {0, 0, 4}, "m_box_panel_state[4]", "", true, true, false, 0.0f, kRailStart},
        {"above", {2, 0, 1}, "m_box_panel_state[1]", "m_crateBalls_panel_state[1]", false, false, false, kRailStart, kRailStart},
        {"basket -1", {0, 0, -1}, "m_box_panel_state[4]", "", true, true, false, 0.0f, kRailStart, true},
        {"basket 5", {1, 0, 5}, "m_box_panel_state[4]", "", true, false, true, kRailStart, 0.0f, true},
        {"basket the largest", {0, 0, kLargest}, "m_box_panel_state[4]", "", true, true, false, 0.0f, kRailStart, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto bed = LoadedCase(CaseWith(w2_z01_n070::kKey, row.state));
        EXPECT_EQ(ShownOn(*bed, "m_box_panel"), ObjectNamed(*bed, row.box));
        EXPECT_EQ(ShownOn(*bed, "m_crateBalls_panel"), row.crateBalls.empty() ? nullptr : ObjectNamed(*bed, row.crateBalls));
        EXPECT_EQ(VisibleOn(*bed, "m_box_panel"), row.boxShown);
        EXPECT_EQ(EnabledOn(*bed, "m_crate_hs[0]"), row.crate0);
        EXPECT_EQ(EnabledOn(*bed, "m_crate_hs[1]"), row.crate1);
        EXPECT_FLOAT_EQ(RailAt(*bed, "m_crate_rail[0]"), row.rail0);
        EXPECT_FLOAT_EQ(RailAt(*bed, "m_crate_rail[1]"), row.rail1);
        EXPECT_EQ(WarningsAbout(*bed, "elevator balls state"), row.warned ? 1u : 0u) << bed->LogSinceStart();
        // The rest of the machine whatever the state.
        EXPECT_EQ(ShownOn(*bed, "m_lever_panel"), ObjectNamed(*bed, "m_lever_panel_state"));
        EXPECT_EQ(ShownOn(*bed, "m_winch_panel"), ObjectNamed(*bed, "m_winch_panel_state"));
        // The counterweights do not start alike: the first is expected on its video 3 and the
        // other two on video 0.
        EXPECT_EQ(ShownOn(*bed, "m_counterweights_panel[0]"), ObjectNamed(*bed, "m_counterweights_panel_state[0][3]"));
        EXPECT_EQ(ShownOn(*bed, "m_counterweights_panel[1]"), ObjectNamed(*bed, "m_counterweights_panel_state[1][0]"));
        EXPECT_EQ(ShownOn(*bed, "m_counterweights_panel[2]"), ObjectNamed(*bed, "m_counterweights_panel_state[2][0]"));
        // The bound is the class's own count of locks, so the loop follows the class if that count
        // changes.
        for (std::size_t i = 0; i < w2_z01_n070::kLocks; ++i)
            EXPECT_EQ(ShownOn(*bed, At("m_lock_panel", i)), ObjectNamed(*bed, At("m_lock_panel_state", i)));
    }
}

// The number of balls already in is also the index of the way that opens next: with 2 in, way 2 is
// enabled and the panel shows "in" video 2. Taking back is possible from 1 ball on. With 4 in no
// way is left to open, and the panel shows the last "out" video.
TEST(ShipwreckCrateLoading, OpensTheWaysTheBallsStateAllows)
{
    struct Row {
        std::string_view name;
        Machine state;
        std::string balls;
        // Signed so that -1 can match no index in the loop below, which then expects all four ways
        // closed.
        int openWay;  // the put-in way enabled, -1 none
        bool takeBack;
        std::string crate;       // empty: as loaded
        std::string crateBalls;  // empty: as loaded
        bool warned = false;
    };
    // The two states treat values past the end differently from negative ones. Balls at the
    // largest s32 and basket 5 pass without a warning, while -1 in either gives one. The crate's
    // own panel gets a video just in the row where the crate is on the elevator.
    const Row rows[] = {
        {"none in", {0, 0, 0}, "m_boulet080_panel_state_in[0]", 0, false, "", "m_crateBalls080_panel_state[0]"},
        {"two in, crate on the elevator", {1, 2, 3}, "m_boulet080_panel_state_in[2]", 2, true, "m_box080_panel_state_out", "m_crateBalls080_panel_state[3]"},
        {"all in", {0, 4, 4}, "m_boulet080_panel_state_out[3]", -1, true, "", ""},
        // The take-back branch for every state past the arrays.
        {"balls the largest", {2, kLargest, 1}, "m_boulet080_panel_state_out[3]", -1, true, "", "m_crateBalls080_panel_state[1]"},
        {"balls -1", {0, -1, 0}, "m_boulet080_panel_state_in[3]", -1, false, "", "m_crateBalls080_panel_state[0]", true},
        {"basket -1", {0, 1, -1}, "m_boulet080_panel_state_in[1]", 1, true, "", "", true},
        {"basket 5", {0, 1, 5}, "m_boulet080_panel_state_in[1]", 1, true, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto bed = LoadedCase(CaseWith(w2_z01_n080::kKey, row.state));
        EXPECT_EQ(ShownOn(*bed, "m_boulet080_panel"), ObjectNamed(*bed, row.balls));
        // All four ways are checked, so a second one left enabled fails the row as well.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(EnabledOn(*bed, At("m_tobox_hs", static_cast<std::size_t>(i))), i == row.openWay) << i;
        EXPECT_EQ(EnabledOn(*bed, "m_frombox_hs"), row.takeBack);
        EXPECT_EQ(ShownOn(*bed, "m_box080_panel"), row.crate.empty() ? nullptr : ObjectNamed(*bed, row.crate));
        EXPECT_EQ(ShownOn(*bed, "m_crateBalls080_panel"), row.crateBalls.empty() ? nullptr : ObjectNamed(*bed, row.crateBalls));
        // Counts all warnings of the bed, not those about one state, because both the balls and
        // the basket can cause one in this node.
        EXPECT_EQ(bed->Warnings(), row.warned ? 1u : 0u) << bed->LogSinceStart();
    }
}

// The machine closes for one combination of these rows: crate 2, basket 2 and elevator 0. Link
// node 1 is then disabled too, though rail 1 still goes to 0. Basket 1, or a basket of 3 or more,
// leaves the winch, lock and lever enabled.
TEST(ShipwreckElevatorTop, ShowsTheCrateAndClosesTheMachineWhenItIsDone)
{
    struct Row {
        std::string_view name;
        Machine state;
        std::string box;
        bool boxShown;
        bool crate0;
        bool crate1;
        bool machine;  // winch, lock and lever
        float rail1;
        bool warned = false;
    };
    // Where the crate is on the elevator, or the elevator state is not 0, the panel is expected on
    // video 2 whatever the basket: it is the last video set while loading, not a choice. "elevator
    // up" shows this with basket 1. Elevator 1 hides the panel, whereas elevator 2 leaves it drawn
    // but with both crate link nodes disabled.
    const Row rows[] = {
        {"above, basket 1", {2, 0, 1, 0}, "m_box_panel_state[1]", true, false, true, true, 0.0f},
        {"above, done", {2, 0, 2, 0}, "m_box_panel_state[2]", true, false, false, false, 0.0f},
        {"below, basket 0", {0, 0, 0, 0}, "m_box_panel_state[0]", true, true, false, true, kRailStart},
        {"on the elevator", {1, 0, 0, 0}, "m_box_panel_state[2]", false, false, false, true, kRailStart},
        {"elevator up", {2, 0, 1, 1}, "m_box_panel_state[2]", false, false, false, true, kRailStart},
        {"elevator 2", {2, 0, 1, 2}, "m_box_panel_state[2]", true, false, false, true, kRailStart},
        // Baskets the tab writes and the crate has no video of: it keeps the
        // last one shown.
        {"above, basket 3", {2, 0, 3, 0}, "m_box_panel_state[2]", true, false, true, true, 0.0f, true},
        {"above, basket 4", {2, 0, 4, 0}, "m_box_panel_state[2]", true, false, true, true, 0.0f, true},
        {"below, basket 3", {0, 0, 3, 0}, "m_box_panel_state[2]", true, true, false, true, kRailStart, true},
        {"below, basket 4", {0, 0, 4, 0}, "m_box_panel_state[2]", true, true, false, true, kRailStart, true},
        {"below, basket -1", {0, 0, -1, 0}, "m_box_panel_state[2]", true, true, false, true, kRailStart, true},
        {"above, basket the largest", {2, 0, kLargest, 0}, "m_box_panel_state[2]", true, false, true, true, 0.0f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto bed = LoadedCase(CaseWith(w2_z01_n100::kKey, row.state));
        EXPECT_EQ(ShownOn(*bed, "m_box_panel"), ObjectNamed(*bed, row.box));
        EXPECT_EQ(VisibleOn(*bed, "m_box_panel"), row.boxShown);
        EXPECT_EQ(EnabledOn(*bed, "m_crate_hs[0]"), row.crate0);
        EXPECT_EQ(EnabledOn(*bed, "m_crate_hs[1]"), row.crate1);
        // The three link nodes open and close together, so one flag in the row covers them.
        for (std::string_view way : {"m_winch_hs", "m_lock_hs", "m_lever_hs"})
            EXPECT_EQ(EnabledOn(*bed, way), row.machine) << way;
        EXPECT_FLOAT_EQ(RailAt(*bed, "m_crate_rail[1]"), row.rail1);
        EXPECT_EQ(WarningsAbout(*bed, "elevator balls state"), row.warned ? 1u : 0u) << bed->LogSinceStart();
        // The full-screen view is prepared and kept hidden.
        EXPECT_EQ(ShownOn(*bed, "m_fullscreen_panel"), ObjectNamed(*bed, "m_fullscreen_panel_state"));
        // The panel already has its video at this point, so what is shown and whether it is drawn
        // have to be checked separately.
        EXPECT_FALSE(VisibleOn(*bed, "m_fullscreen_panel"));
        EXPECT_EQ(ShownOn(*bed, "m_lever_panel"), ObjectNamed(*bed, "m_lever_panel_state"));
    }
}

// The state is read when the class activates and not followed afterwards. Balls go from 1 to 3 in
// the running node, and after three frames the panel must still show entry 1; a second Activate
// brings entry 3.
TEST(ShipwreckMachines, RebuildFromTheStateAtEachActivationOnly)
{
    BehaviourCase c = CaseWith(w2_z01_n040::kKey, {0, 1});
    auto bed = LoadedCase(c);
    // Stops the test if the first picture is wrong, since the later comparison with the same
    // picture would then prove nothing.
    ASSERT_EQ(ShownOn(*bed, "m_boulet040_panel"), ObjectNamed(*bed, "m_boulet040_panel_state_static[1]"));
    bed->State(kBallsPath)->Value()->SetS32(3);
    bed->Frames(3);
    EXPECT_EQ(ShownOn(*bed, "m_boulet040_panel"), ObjectNamed(*bed, "m_boulet040_panel_state_static[1]"));
    bed->Find<TVAIObject>(w2_z01_n040::kKey)->Activate();
    EXPECT_EQ(ShownOn(*bed, "m_boulet040_panel"), ObjectNamed(*bed, "m_boulet040_panel_state_static[3]"));
    // Counted after two activations: the class holds no event subscription, so nothing piles up
    // when a node is entered again.
    EXPECT_EQ(bed->scene.Events().SubscriptionCount(bed->Find<TVAIObject>(w2_z01_n040::kKey)), 0u);
}

TEST(ShipwreckMachines, BadDataEndsInTheDefinedFallback)
{
    // These five classes read the shared puzzle variables; the cases of the other four have no row
    // for them.
    for (std::string_view key : {w2_z01_n040::kKey, w2_z01_n050::kKey, w2_z01_n070::kKey, w2_z01_n080::kKey,
                                 w2_z01_n100::kKey}) {
        SCOPED_TRACE(key);
        const BehaviourCase c = ShipwreckCase(key);
        ExpectBindsAndStaysInItsNode(c);
    }
}

// The starting states differ from the edited ones in crate, balls and basket, so an edit that did
// not arrive would show. Node 40 goes from crate video 1 to 4 and node 100 from 1 to 2, and the
// enabled link node 0 confirms the crate's move from 2 to 0.
TEST(ShipwreckMachines, FollowAVorerTabEditAfterAReload)
{
    struct Row {
        std::string_view key;
        std::string_view panel;
        std::string shown;
    };
    // Crate below with all four balls in, two balls in the basket.
    const Row rows[] = {
        {w2_z01_n040::kKey, "m_box040_panel", "m_box040_panel_state[4]"},
        {w2_z01_n100::kKey, "m_box_panel", "m_box_panel_state[2]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        BehaviourCase c = CaseWith(row.key, {2, 1, 1, 0});
        auto bed = LoadedCase(c);
        // Made over the scene of the loaded bed and declared after it, so it is destroyed before
        // the bed.
        StateTabBinding binding(bed->scene);
        TVVorerContext v{binding.Slots()};
        VorerSetCrateBalls(v, 4);
        VorerSetCratePosition(v, 0);
        VorerSetBasketBalls(v, 2);
        // The edits come first because the classes read the states on activation; without the
        // reload the panels would keep the pictures of the first load.
        bed->Reload();
        EXPECT_EQ(ShownOn(*bed, row.panel), ObjectNamed(*bed, row.shown));
        EXPECT_TRUE(VisibleOn(*bed, row.panel));
        EXPECT_TRUE(EnabledOn(*bed, "m_crate_hs[0]"));
        EXPECT_FALSE(EnabledOn(*bed, "m_crate_hs[1]"));
    }
}

}  // namespace
}  // namespace vt::gametest::vorer
