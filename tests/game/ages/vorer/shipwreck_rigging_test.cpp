// The shipwreck's rigging by the way the player came and the animation
// level, the trap by its state, the scavenger by the first visit and by
// chance, the rocking interpolator looping from activation to deactivation
// with one value handler, bad data, and the Vorer tab's first visit reaching
// the scavenger after a reload.
#include "game/ages/vorer/shipwreck_rigging.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/model/state_rules/vorer_rules.h"
#include "core/object/state_variable.h"
#include "core/object/scene.h"
#include "game/interface/options_manager.h"
#include "render/video/video.h"
#include "testkit/savegame_writer.h"
#include "tests/game/ages/vorer/shipwreck_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

// Spells the name of an array element as the class registers it, so index 2 of m_rope_panel
// becomes "m_rope_panel[2]". The tests use one spelling for the member and for the node's object,
// because the case gives both the same name.
std::string At(std::string_view member, std::size_t i) { return TVAIObject::ElementName(member, {i}); }
std::string At(std::string_view member, std::size_t i, std::size_t j) { return TVAIObject::ElementName(member, {i, j}); }

// Loaded after `before` ran on the fresh bed, with the node at `from` left just before.
std::unique_ptr<BehaviourTestBed> LoadedAfter(const BehaviourCase& c, TVNodeLocation from,
                                              const std::function<void(BehaviourTestBed&)>& before = {})
{
    // The order matters. The state and `before` must be in place before the first load, since the
    // behaviour reads them when its node activates. The load of `from` then makes that node the
    // one just left when c.node loads. An empty `before` is skipped because calling an empty
    // std::function throws.
    auto bed = std::make_unique<BehaviourTestBed>();
    bed->SetState(c.state);
    if (before)
        before(*bed);
    bed->Load(from);
    bed->Load(c.node, RecipeOf(c));
    return bed;
}

// The options file read with the animation level; none for -1.
void SetAnimationLevel(BehaviourTestBed& bed, std::int32_t level)
{
    // The manager goes to the scene's global list because two node loads follow and the behaviour
    // must still find it after them. The scene takes ownership, so the raw pointer serves only to
    // fill in the options. A failed ASSERT here leaves this helper, not the calling test.
    std::unique_ptr<TVAIObject> made = bed.Make(kOptionsManagerKey);
    ASSERT_NE(made, nullptr);
    auto* manager = static_cast<TVAIOptionsManager*>(bed.scene.AddObject(std::move(made), TVSceneList::Global));
    // With -1 the manager exists but has read no file, so it keeps its own starting level. The
    // table expects that to animate like level 3.
    if (level < 0)
        return;
    testkit::OptionsFileContents file;
    file.animationLevel = level;
    manager->Options().LoadOptionsBytes(testkit::WriteOptionsFile(file, false));
}

bool Moving(BehaviourTestBed& bed, std::string_view member)
{
    // A video has to be both playing and looping to count, so one that runs a single time is not
    // moving. A name that finds no video gives false.
    const TVVideo* video = VideoNamed(bed, member);
    return video != nullptr && video->IsPlaying() && video->Looping();
}

// Two independent inputs drive the table. `arrived` picks which element of each video array is
// shown and which hotspots are on, while the animation level decides whether the shown videos run.
TEST(ShipwreckRigging, ShowsTheArrangementOfTheWayThePlayerCameAndMovesOnlyAtTheHighestLevel)
{
    struct Row {
        std::string_view name;
        // Arrival from below needs the world, zone and node to match 2/1/171 together. The last
        // two rows keep node 171 and change the zone or the world, and both expect the other
        // arrangement.
        TVNodeLocation from;
        std::int32_t animationLevel;  // -1: no options file
        bool arrived;
        bool animated;
    };
    // Level 2 is the row that fixes the threshold: it already expects stillness, so 3 is the
    // lowest level tested that animates.
    const Row rows[] = {
        {"up from 171, highest level", {2, 1, 171}, 3, true, true},
        {"up from 171, level 2", {2, 1, 171}, 2, true, false},
        {"up from 171, lowest level", {2, 1, 171}, 0, true, false},
        {"up from 171, no options file", {2, 1, 171}, -1, true, true},
        {"from 160, highest level", {2, 1, 160}, 3, false, true},
        {"from 160, level 2", {2, 1, 160}, 2, false, false},
        {"from node 171 of another zone", {2, 2, 171}, 3, false, true},
        {"from node 171 of another world", {3, 1, 171}, 3, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BehaviourCase c = ShipwreckCase(w2_z01_n170::kKey);
        auto bed = LoadedAfter(c, row.from, [&row](BehaviourTestBed& b) { SetAnimationLevel(b, row.animationLevel); });
        auto* rigging = bed->Find<w2_z01_n170>(w2_z01_n170::kKey);
        ASSERT_NE(rigging, nullptr);
        EXPECT_EQ(rigging->Arrived(), row.arrived);
        // Second index of the rope and wheel videos. Weights and sails number their arrangements
        // differently, so they choose their own index below.
        const std::size_t state = row.arrived ? 1 : 0;
        for (std::size_t i = 0; i < w2_z01_n170::kRopes; ++i) {
            EXPECT_EQ(ShownOn(*bed, At("m_corde_panel", i)), ObjectNamed(*bed, At("m_corde_panel_video", i, state)));
            // The moving ropes only while they move.
            EXPECT_EQ(ShownOn(*bed, At("m_rope_panel", i)),
                      row.animated ? ObjectNamed(*bed, At("m_rope_panel_video", i)) : nullptr);
            EXPECT_EQ(Moving(*bed, At("m_rope_panel_video", i)), row.animated);
        }
        for (std::size_t i = 0; i < w2_z01_n170::kWeights; ++i) {
            // Weights use element 1 after arriving from 171 and element 2 otherwise. From 160 at
            // level 3, weight 0 shows element 2 and loops; from 171 it shows element 1 and stays
            // still at any level.
            const std::string weight = At("m_poids_panel_video", i, row.arrived ? 1 : 2);
            EXPECT_EQ(ShownOn(*bed, At("m_poids_panel", i)), ObjectNamed(*bed, weight));
            EXPECT_EQ(Moving(*bed, weight), row.animated && !row.arrived);
            EXPECT_EQ(ShownOn(*bed, At("m_roulette_panel", i)), ObjectNamed(*bed, At("m_roulette_panel_video", i, state)));
        }
        // The first sail has a video array of its own, with element 3 for arrival from 171 and 2
        // otherwise. Unlike the weights and the other sails, it moves in both arrangements when
        // the level allows.
        const std::string firstSail = At("m_voile1_panel_video", row.arrived ? 3 : 2);
        EXPECT_EQ(ShownOn(*bed, "m_voile1_panel"), ObjectNamed(*bed, firstSail));
        EXPECT_EQ(Moving(*bed, firstSail), row.animated);
        for (std::size_t i = 0; i < w2_z01_n170::kSails; ++i) {
            // The other sails reverse the weights' rule: element 2 loops after arrival from 171,
            // and element 0 is a still picture.
            const std::string sail = At("m_voile_panel_video", i, row.arrived ? 2 : 0);
            EXPECT_EQ(ShownOn(*bed, At("m_voile_panel", i)), ObjectNamed(*bed, sail));
            EXPECT_EQ(Moving(*bed, sail), row.animated && row.arrived);
        }
        EXPECT_EQ(ShownOn(*bed, "m_loquet_panel"), ObjectNamed(*bed, "m_loquet_panel_video[0]"));
        EXPECT_EQ(ShownOn(*bed, "m_winch_panel"), ObjectNamed(*bed, "m_winch_panel_state[0]"));
        // The two ways out exclude each other. The way to 171 is open after coming from there, and
        // the way to 160 and the winch are open otherwise.
        EXPECT_EQ(EnabledOn(*bed, "m_h_to_w2_z01_n171"), row.arrived);
        EXPECT_EQ(EnabledOn(*bed, "m_h_to_w2_z01_n160"), !row.arrived);
        EXPECT_EQ(EnabledOn(*bed, "m_winch_hs"), !row.arrived);
        EXPECT_TRUE(EnabledOn(*bed, "m_loquet_panel"));
    }
}

// The level changes while the node stays loaded, so a behaviour that kept the level from its first
// activation would fail the last expectation.
TEST(ShipwreckRigging, ReadsTheAnimationLevelAtEachActivation)
{
    const BehaviourCase c = ShipwreckCase(w2_z01_n170::kKey);
    auto bed = LoadedAfter(c, {2, 1, 160}, [](BehaviourTestBed& b) { SetAnimationLevel(b, 0); });
    ASSERT_FALSE(Moving(*bed, "m_voile1_panel_video[2]"));
    const TVOptionsManager* options = FindLiveOptionsManager(bed->scene);
    ASSERT_NE(options, nullptr);
    testkit::OptionsFileContents file;
    file.animationLevel = 3;
    // The lookup returns a const pointer, and reading a new options file changes the manager,
    // hence the cast.
    const_cast<TVOptionsManager*>(options)->LoadOptionsBytes(testkit::WriteOptionsFile(file, false));
    // A direct second activation, without a reload, is enough to pick up level 3.
    bed->Find<TVAIObject>(w2_z01_n170::kKey)->Activate();
    EXPECT_TRUE(Moving(*bed, "m_voile1_panel_video[2]"));
}

TEST(ShipwreckTrap, ShowsTheClosingVideoWhileOpenAndTheChimeAlwaysMoves)
{
    struct Row {
        std::string_view name;
        StateInit value;
        TVValueKind kind;
        // Object name of the video the trap panel must show.
        std::string trap;
        // Whether one message box is expected once two frames have run.
        bool box;
    };
    // The value and the video's name run opposite ways: true shows m_piegeFerme_panel_video and
    // false shows m_piegeOuvre_panel_video. A U32 variable holding 1 is not taken as true; it
    // shows the same video as false and raises one box.
    const Row rows[] = {
        {"open", true, TVValueKind::Bool, "m_piegeFerme_panel_video", false},
        {"closed", false, TVValueKind::Bool, "m_piegeOuvre_panel_video", false},
        {"of another type", std::int64_t{1}, TVValueKind::U32, "m_piegeOuvre_panel_video", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = ShipwreckCase(w2_z01_n140::kKey);
        StateRow& trap = StateOf(c, w2_z01_n140::kTrapPath);
        // Kind and value change together, so the row's value keeps the type its kind announces.
        trap.kind = row.kind;
        trap.value = row.value;
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_piege_panel"), ObjectNamed(*bed, row.trap));
        EXPECT_EQ(ShownOn(*bed, "m_chime_panel"), ObjectNamed(*bed, "m_chime_panel_video"));
        EXPECT_TRUE(Moving(*bed, "m_chime_panel_video"));
        bed->Frames(2);
        EXPECT_EQ(bed->Boxes().size(), row.box ? 1u : 0u);
        // Each activation names the trap afresh and reads it then.
        if (row.kind == TVValueKind::Bool) {
            // Flips the live variable and activates again in the same node. Only Bool rows can
            // take this step, as std::get<bool> throws on the integer row.
            bed->State(w2_z01_n140::kTrapPath)->Value()->SetBool(!std::get<bool>(row.value));
            bed->Find<TVAIObject>(w2_z01_n140::kKey)->Activate();
            EXPECT_NE(ShownOn(*bed, "m_piege_panel"), ObjectNamed(*bed, row.trap));
        }
    }
}

TEST(ShipwreckTrap, WithoutTheTrapVariableTheTrapIsClosed)
{
    BehaviourCase c = ShipwreckCase(w2_z01_n140::kKey);
    // The member still holds the path, but the game state has no variable there. The result
    // matches a variable that is false.
    std::erase_if(c.state, [](const StateRow& r) { return r.path == w2_z01_n140::kTrapPath; });
    auto bed = LoadedCase(c);
    EXPECT_EQ(ShownOn(*bed, "m_piege_panel"), ObjectNamed(*bed, "m_piegeOuvre_panel_video"));
}

// The rows fit a chance of half the member's value, compared strictly: "1.0" means 0.5, so a draw
// of 0.4 brings the scavenger while 0.5 and 0.6 do not. "2.0" accepts 0.99 and "0" refuses even
// 0.0. A first visit overrides the chance, as the first row shows with "0" and a draw of 0.9.
TEST(ShipwreckScavenger, IsThereOnTheFirstVisitAndByChanceAfter)
{
    struct Row {
        std::string_view name;
        bool firstVisit;
        std::string percent;
        double x;
        bool there;
    };
    const Row rows[] = {
        {"first visit, no chance", true, "0", 0.9, true},
        {"no chance", false, "0", 0.0, false},
        {"one in two, drawn low", false, "1.0", 0.4, true},
        {"one in two, drawn high", false, "1.0", 0.6, false},
        {"one in two, drawn at the edge", false, "1.0", 0.5, false},
        {"always", false, "2.0", 0.99, true},
        {"the default", false, "", 0.0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = ShipwreckCase(w2_z01_n150::kKey);
        StateOf(c, kFirstVisitPath).value = row.firstVisit;
        // An empty percent removes the member from the recipe, so the class's own default applies.
        // That default refuses a draw of 0.0, just as "0" does.
        if (row.percent.empty())
            DropMembers(c, "m_purcentOfScavThere");
        else
            MemberOf(c, "m_purcentOfScavThere").value = row.percent;
        // The draw is scripted before either load, so it is waiting when the node activates.
        auto bed = LoadedAfter(c, {2, 1, 140}, [&row](BehaviourTestBed& b) { b.ScriptNextFloat(row.x); });
        EXPECT_EQ(ShownOn(*bed, "m_scav3_panel"), row.there ? ObjectNamed(*bed, "m_scav3_panel_video[0]") : nullptr);
        const TVVideo* scavenger = VideoNamed(*bed, "m_scav3_panel_video[0]");
        EXPECT_EQ(scavenger->IsPlaying(), row.there);
        // The way to 160 is closed exactly while the scavenger is there.
        EXPECT_EQ(EnabledOn(*bed, "m_hotspotTo160"), !row.there);
    }
}

TEST(ShipwreckScavenger, FollowsTheVorerTabsFirstVisitAfterAReload)
{
    BehaviourCase c = ShipwreckCase(w2_z01_n150::kKey);
    // A chance of 0 rules out a lucky draw, so the scavenger seen after the reload can come only
    // from the first visit set through the tab.
    MemberOf(c, "m_purcentOfScavThere").value = "0";
    auto bed = LoadedCase(c);
    ASSERT_TRUE(EnabledOn(*bed, "m_hotspotTo160"));
    // The binding connects the rule's context to the scene's live variables, so the rule writes
    // where the behaviour reads.
    StateTabBinding binding(bed->scene);
    TVVorerContext v{binding.Slots()};
    VorerSetKarnakComesOnBoat(v, true);
    // The node has to activate again, because the behaviour decides about the scavenger on
    // activation.
    bed->Reload();
    EXPECT_EQ(ShownOn(*bed, "m_scav3_panel"), ObjectNamed(*bed, "m_scav3_panel_video[0]"));
    EXPECT_FALSE(EnabledOn(*bed, "m_hotspotTo160"));
}

TEST(ShipwreckRocking, LoopsItsInterpolatorUntilDeactivatedWithOneHandler)
{
    const BehaviourCase c = ShipwreckCase(w2_z01_tangage::kKey);
    auto bed = LoadedCase(c);
    auto* interpolator = bed->Find<TVInterpolatorObject>("m_interpolator");
    auto* rocking = bed->Find<w2_z01_tangage>(w2_z01_tangage::kKey);
    ASSERT_NE(interpolator, nullptr);
    ASSERT_NE(rocking, nullptr);
    EXPECT_TRUE(interpolator->IsPlaying());
    EXPECT_TRUE(interpolator->Interpolator()->IsLooping());
    // A yaw of 90 degrees turns the axis onto +X.
    EXPECT_NEAR(rocking->RockingAxis().x, 1.0f, 1e-6f);
    EXPECT_NEAR(rocking->RockingAxis().y, 0.0f, 1e-6f);
    // Activating a second time without deactivating must not add a second handler; the count below
    // stays at 1.
    rocking->Activate();
    EXPECT_EQ(interpolator->Interpolator()->ValueEvent().Count(), 1u);
    // Past the interpolator's end it goes round again.
    for (int i = 0; i < 40; ++i) {
        bed->Frame(0.1);
        EXPECT_GE(rocking->RockingAngle(), 0.0f);
        EXPECT_LE(rocking->RockingAngle(), w2_z01_tangage::kMaxAngle);
    }
    EXPECT_TRUE(interpolator->IsPlaying());

    struct Row {
        TVInterpolatorValueKind kind;
        double value;
        float angle;
    };
    // The angle is the interpolator's value times kMaxAngle, so 0.5 gives half of it.
    const float half = 0.5f * w2_z01_tangage::kMaxAngle;
    // The last row uses a kind that is neither Single nor Double. It follows a row that left the
    // angle at half, so 0 shows that the handler resets the angle instead of keeping the old one.
    for (const Row& row : {Row{TVInterpolatorValueKind::Single, 0.5, half}, Row{TVInterpolatorValueKind::Double, 0.5, half},
                           Row{static_cast<TVInterpolatorValueKind>(2), 0.5, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        const float single = static_cast<float>(row.value);
        // The handler receives an untyped pointer and reads it according to the kind, so a Single
        // must point to a float and a Double to a double.
        const void* value = row.kind == TVInterpolatorValueKind::Single ? static_cast<const void*>(&single) : &row.value;
        // Firing the event directly gives the handler an exact value, independent of where the
        // interpolator stands in its loop.
        interpolator->Interpolator()->ValueEvent().Fire(row.kind, value);
        EXPECT_FLOAT_EQ(rocking->RockingAngle(), row.angle);
    }

    // Deactivation stops the interpolator and clears the axis that activation had turned onto +X.
    rocking->Deactivate();
    EXPECT_FALSE(interpolator->IsPlaying());
    EXPECT_FLOAT_EQ(rocking->RockingAxis().x, 0.0f);
    // Leaving the node after an explicit deactivation, and running frames afterwards, must also go
    // through without trouble.
    bed->Load({2, 1, 160});
    bed->Frames(3);
}

TEST(ShipwreckRocking, WithoutAnInterpolatorSubscribesNothing)
{
    BehaviourCase c = ShipwreckCase(w2_z01_tangage::kKey);
    // The node still holds its interpolator, but the member names another object, so the behaviour
    // has nothing to bind. The interpolator is then looked up directly to show that it was neither
    // started nor subscribed to, and that no warning was logged.
    MemberOf(c, "m_interpolator").value = InNode(c, "nothing");
    auto bed = LoadedCase(c);
    auto* interpolator = bed->Find<TVInterpolatorObject>("m_interpolator");
    ASSERT_NE(interpolator, nullptr);
    EXPECT_FALSE(interpolator->IsPlaying());
    EXPECT_EQ(interpolator->Interpolator()->ValueEvent().Count(), 0u);
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    // Leaving the node runs the teardown with no interpolator bound.
    bed->Load({2, 1, 160});
}

TEST(ShipwreckRiggingTrapScavengerRocking, BadDataEndsInTheDefinedFallback)
{
    // The trace names the class, so a failure inside the shared check can be traced to its key.
    for (std::string_view key : {w2_z01_n170::kKey, w2_z01_n140::kKey, w2_z01_n150::kKey, w2_z01_tangage::kKey}) {
        SCOPED_TRACE(key);
        const BehaviourCase c = ShipwreckCase(key);
        ExpectBindsAndStaysInItsNode(c);
    }
}

}  // namespace
}  // namespace vt::gametest::vorer
