// The forest's animals: the herbivores' grazing chain and the hand and
// mouse given back on leaving; the eating scavenger's runs of drawn length
// (ranges the wrong way round and at the ends of u32 included) and the omni
// by the fallen fruit, also after the Vorer tab's edits; the perch's three
// scavengers over a seeded hour, their delays and the perch's rules, each
// end's next video, calls pending at destruction; videos without frames and
// bad data.
#include "game/ages/vorer/forest_animals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/model/state_rules/vorer_rules.h"
#include "core/clock/clock.h"
#include "render/video/video.h"
#include "tests/game/ages/vorer/scavenger_case.h"
#include "tests/game/ages/vorer/shipwreck_case.h"
#include "tests/game/ages/vorer/south_forest_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

using H = w2_z12_n100;
using T = w2_z12_n130;
using P = w2_z12_n190;

std::string At(std::string_view member, std::size_t i) { return TVAIObject::ElementName(member, {i}); }

// The videos of `members` in the order they start.
class StartOrder {
public:
    // The index is the position in `members`. It also advances past a name without a video, so the
    // numbers of the later videos do not shift. The events keep a pointer to this object, so it
    // must stay in place while the videos run.
    void Watch(BehaviourTestBed& bed, std::initializer_list<std::string_view> members)
    {
        std::uint32_t index = 0;
        for (std::string_view member : members) {
            if (TVVideo* video = VideoNamed(bed, member))
                video->Started().Add<&StartOrder::OnStarted>(this, index);
            ++index;
        }
    }
    void OnStarted(TVBase*, std::uint32_t index) { order.push_back(index); }
    std::vector<std::uint32_t> order;
};

// --- the herbivores -------------------------------------------------------------------------

TEST(ForestHerbivores, GrazeFromVideo2OnlyWhileTheyAreThere)
{
    for (const bool there : {true, false}) {
        SCOPED_TRACE(there ? "there" : "gone");
        BehaviourCase c = ScavengerCase(H::kKey);
        StateOf(c, kHerbivoresPath).value = there;
        auto bed = LoadedCase(c);
        for (std::string_view herb : {"m_herb1", "m_herb2"}) {
            const std::string panel = std::string(herb) + "Panel";
            const std::string videos = std::string(herb) + "Video";
            EXPECT_EQ(ShownOn(*bed, panel), there ? ObjectNamed(*bed, At(videos, 2)) : nullptr);
            EXPECT_EQ(PlayingNow(*bed, At(videos, 2)), there);
            // Only videos 0 to 3 belong to the chain and have a listener, one each. With the
            // herbivores gone nothing is joined at all.
            for (std::size_t i = 0; i < H::kVideos; ++i)
                EXPECT_EQ(VideoNamed(*bed, At(videos, i))->Stopped().Count(), there && i < 4 ? 1u : 0u) << i;
        }
    }
}

TEST(ForestHerbivores, EachEndPicksTheNextVideoAsTheTableDraws)
{
    struct Row {
        std::uint32_t ended;
        std::optional<std::uint32_t> draw;  // Random(4)
        std::optional<std::size_t> next;    // none: nothing new starts
    };
    // Video 0 goes on to 1 on a draw of 0 and repeats otherwise; video 2 goes on to 3 on a 0 and
    // repeats on a 3. Videos 1 and 3 have one fixed successor, 2 and 0, and take no draw. Indices
    // 4 and 99 lie outside the chain and must change nothing.
    const Row rows[] = {
        {0, 0, 1}, {0, 1, 0}, {0, 3, 0}, {1, {}, 2}, {2, 0, 3}, {2, 3, 2}, {3, {}, 0}, {4, {}, {}}, {99, {}, {}},
    };
    for (const int herb : {1, 2}) {
        const std::string panel = "m_herb" + std::to_string(herb) + "Panel";
        const std::string videos = "m_herb" + std::to_string(herb) + "Video";
        for (const Row& row : rows) {
            SCOPED_TRACE("herbivore " + std::to_string(herb) + ", video " + std::to_string(row.ended) + " ended");
            auto bed = LoadedCase(ScavengerCase(H::kKey));
            auto* herbivores = bed->Find<H>(H::kKey);
            ASSERT_NE(herbivores, nullptr);
            // The load left video 2 running. With it stopped by hand, a video found playing below
            // was started by the handler, and the rows without a successor find video 2 still on
            // the panel but standing still.
            VideoNamed(*bed, At(videos, 2))->Stop();
            if (row.draw)
                bed->ScriptNextDraw(4, *row.draw);
            // Taken just before the handler runs: an unchanged seed proves that a fixed step used
            // up no random number, which would shift every later draw.
            const std::uint32_t seed = bed->random.SeedValue();
            // The handler is called directly with the index of the ended video, so a row can also
            // pass an index that no video has.
            if (herb == 1)
                herbivores->OnHerb1Stopped(nullptr, row.ended);
            else
                herbivores->OnHerb2Stopped(nullptr, row.ended);
            if (!row.draw) {
                EXPECT_EQ(bed->random.SeedValue(), seed);
            }
            if (row.next) {
                EXPECT_EQ(ShownOn(*bed, panel), ObjectNamed(*bed, At(videos, *row.next)));
                EXPECT_TRUE(PlayingNow(*bed, At(videos, *row.next)));
            } else {
                EXPECT_EQ(ShownOn(*bed, panel), ObjectNamed(*bed, At(videos, 2)));
                EXPECT_FALSE(PlayingNow(*bed, At(videos, 2)));
            }
        }
    }
}

TEST(ForestHerbivores, LeavingGivesTheHandAndTheMouseBackWhetherOrNotTheyWereThere)
{
    for (const bool there : {true, false}) {
        SCOPED_TRACE(there ? "there" : "gone");
        BehaviourCase c = ScavengerCase(H::kKey);
        StateOf(c, kHerbivoresPath).value = there;
        auto bed = LoadedCase(c);
        // Paused only after the load, so nothing but the change of node that follows can release
        // it.
        bed->input.SetMotionPaused(true);
        bed->Load({2, 12, 101});
        EXPECT_FALSE(bed->input.IsMotionPaused());
    }
}

// --- the eating scavenger -------------------------------------------------------------------

BehaviourCase Eating(std::uint32_t min, std::uint32_t max)
{
    // Sets both ends of the range as manifest text. `min` may be above `max`; the tests use that
    // on purpose.
    BehaviourCase c = ScavengerCase(T::kKey);
    MemberOf(c, "m_minCycleEat").value = std::to_string(min);
    MemberOf(c, "m_maxCycleEat").value = std::to_string(max);
    return c;
}

TEST(ForestFruitScavenger, EatsInRunsOfTheDrawnLengthEachFollowedByThePause)
{
    struct Row {
        std::string_view name;
        std::uint32_t min, max;
        std::vector<std::uint32_t> order;  // 0 eating, 1 the pause
    };
    // The orders fit a count of the drawn length plus one that drops at every end, the pause's own
    // end included. For 2 to 2 the count starts at 3: two ends each bring another meal and the
    // third brings the pause, which makes three meals. The next count of 3 loses one at the end of
    // the pause, which leaves two meals before the next pause.
    const Row rows[] = {
        {"2 to 2: three, then two at a time", 2, 2, {0, 0, 0, 1, 0, 0, 1, 0, 0, 1}},
        // A run of one ends at every end: after the first meal, pauses only.
        {"0 to 0: one meal, then the pause", 0, 0, {0, 1, 1, 1, 1, 1}},
        {"3 to 1 counts as 3 to 3", 3, 1, {0, 0, 0, 0, 1, 0, 0, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourTestBed bed;
        const BehaviourCase c = Eating(row.min, row.max);
        bed.SetState(c.state);
        // The load is halted once the members are bound: the videos can be found by then, but the
        // behaviour has not started one yet. A watcher added after a whole load would miss the
        // first meal.
        NodeLoad load = bed.BeginLoad(c.node, RecipeOf(c));
        load.Through(LoadStep::BindMembers);
        StartOrder starts;
        starts.Watch(bed, {"m_scavVideo[0]", "m_scavVideo[1]"});
        load.Finish();
        // Each video lasts a few seconds; ten of them well within a minute.
        while (starts.order.size() < row.order.size() && bed.clock.GameTime() < 120)
            bed.Frame();
        // Cuts off starts beyond the row, which one frame may add. If the two minutes ran out
        // first the list stays short, and the comparison fails instead of passing on a prefix.
        starts.order.resize(std::min(starts.order.size(), row.order.size()));
        EXPECT_EQ(starts.order, row.order);
        // The tree is shown whatever the scavenger does, while the omni stays away as long as the
        // scavenger eats.
        EXPECT_EQ(ShownOn(bed, "m_treePanel"), ObjectNamed(bed, "m_treeVideo[0]"));
        EXPECT_EQ(ShownOn(bed, "m_omniPanel"), nullptr);
    }
}

TEST(ForestFruitScavenger, DrawsTheRunsLengthIn64BitsWithinItsRange)
{
    struct Row {
        std::string_view name;
        std::uint32_t min, max;
        std::uint32_t range, draw;  // the scripted draw
        std::uint64_t loops;
    };
    constexpr std::uint32_t kMax = 0xFFFFFFFFu;
    // The range is max - min + 1 and the count is min + draw + 1. For 2 to 4 the range is 3, and
    // the highest draw, 2, gives 5. A maximum below the minimum is raised to it, so 7 to 2 has
    // range 1 and gives 8. From the top of u32 the count is 4294967296, which needs 64 bits. The
    // whole of u32 would have 2^32 values, one too many for a u32 range, so the range is held at
    // 4294967295 and its highest draw gives 4294967295.
    const Row rows[] = {
        {"2 to 4, the lowest draw", 2, 4, 3, 0, 3},
        {"2 to 4, the highest draw", 2, 4, 3, 2, 5},
        {"the maximum below the minimum", 7, 2, 1, 0, 8},
        {"the top of u32 does not wrap to 0", kMax, kMax, 1, 0, std::uint64_t{kMax} + 1},
        {"the whole of u32", 0, kMax, kMax, kMax - 1, kMax},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourTestBed bed;
        const BehaviourCase c = Eating(row.min, row.max);
        bed.SetState(c.state);
        // Scripted before the load, because the first count is drawn while the node loads.
        bed.ScriptNextDraw(row.range, row.draw);
        bed.Load(c.node, RecipeOf(c));
        auto* scavenger = bed.Find<T>(T::kKey);
        ASSERT_NE(scavenger, nullptr);
        EXPECT_EQ(scavenger->LoopsLeft(), row.loops);
        // Each end counts one down; the run's last end brings the pause.
        scavenger->OnEatingStopped(nullptr, 0);
        EXPECT_EQ(scavenger->LoopsLeft(), row.loops - 1);
        EXPECT_EQ(ShownOn(bed, "m_scavPanel"), ObjectNamed(bed, row.loops == 1 ? "m_scavVideo[1]" : "m_scavVideo[0]"));
    }
}

TEST(ForestFruitScavenger, WithoutTheScavengerTheOmniWaitsByAFallenFruit)
{
    for (const bool fruit : {true, false}) {
        SCOPED_TRACE(fruit ? "fruit on the floor" : "fruit up");
        BehaviourCase c = ScavengerCase(T::kKey);
        StateOf(c, kScavEatingPath).value = false;
        StateOf(c, kFruitOnFloorPath).value = fruit;
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_treePanel"), ObjectNamed(*bed, "m_treeVideo[0]"));
        EXPECT_EQ(ShownOn(*bed, "m_omniPanel"), fruit ? ObjectNamed(*bed, "m_omniVideo") : nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_scavPanel"), nullptr);
        // No listener means that the eating chain was never joined, so a stray end of this video
        // could not put the scavenger on its panel.
        EXPECT_EQ(VideoNamed(*bed, "m_scavVideo[0]")->Stopped().Count(), 0u);
        EXPECT_EQ(bed->Find<T>(T::kKey)->FruitOnFloor(), fruit);
    }
}

TEST(ForestFruitScavenger, FollowsTheVorerTabsEditsAfterAReload)
{
    BehaviourCase c = ScavengerCase(T::kKey);
    StateOf(c, kScavEatingPath).value = false;
    auto bed = LoadedCase(c);
    // The edits go through the tab's own rules on the loaded scene's variables, unlike the StateOf
    // edits of the other tests, so the rules that tie two variables together are tested as well.
    StateTabBinding binding(bed->scene);
    TVVorerContext v{binding.Slots()};
    VorerSetKarnakEating(v, true);
    bed->Reload();
    EXPECT_EQ(ShownOn(*bed, "m_scavPanel"), ObjectNamed(*bed, "m_scavVideo[0]"));
    EXPECT_TRUE(PlayingNow(*bed, "m_scavVideo[0]"));
    EXPECT_EQ(ShownOn(*bed, "m_omniPanel"), nullptr);
    VorerSetForestFruitOnGround(v, true);
    bed->Reload();
    // Nothing here turned eating off directly: putting the fruit on the ground did it through the
    // tab's rule. Without that link the reload would show the scavenger again in place of the
    // omni.
    EXPECT_FALSE(bed->State(kScavEatingPath)->Value()->GetBool());
    EXPECT_EQ(ShownOn(*bed, "m_scavPanel"), nullptr);
    EXPECT_EQ(ShownOn(*bed, "m_omniPanel"), ObjectNamed(*bed, "m_omniVideo"));
}

// --- the perch ------------------------------------------------------------------------------

TEST(ForestPerch, ActivationReadiesEveryVideoAndSchedulesThreeArrivals)
{
    auto bed = LoadedCase(ScavengerCase(P::kKey));
    for (std::string_view videos : {"m_videoScav2", "m_videoScav3"})
        for (std::size_t i = 0; i < P::kVideos; ++i) {
            TVVideo* video = VideoNamed(*bed, At(videos, i));
            EXPECT_EQ(video->OptimizationType(), P::kPerchOptimization) << videos << i;
            // Exactly one listener each, since a second would handle every end twice and schedule
            // extra arrivals.
            EXPECT_EQ(video->Stopped().Count(), 1u) << videos << i;
        }
    EXPECT_EQ(VideoNamed(*bed, "m_videoScav4")->Stopped().Count(), 1u);
    // One pending call for each of scavengers 2, 3 and 4. Until a call runs, the flags stay false
    // and the panels empty.
    EXPECT_EQ(bed->clock.DelayedCallCount(), 3u);
    auto* perch = bed->Find<P>(P::kKey);
    ASSERT_NE(perch, nullptr);
    EXPECT_FALSE(perch->Scav2Busy() || perch->Scav3Busy() || perch->Scav3Perched() || perch->Scav2Settled() ||
                 perch->Scav4Active());
    EXPECT_EQ(ShownOn(*bed, "m_panelScav2"), nullptr);
}

// What the perch's scavengers did over a run: each arrival checked against
// the perch's rules the moment it starts, with its time.
class PerchWatch {
public:
    // The two times are used differently. m_scav4Free is itself the earliest allowed arrival, 5 s
    // from now at first, while Scav3Came adds 2 s to m_scav3Free.
    PerchWatch(BehaviourTestBed& bed, const P& perch)
        : m_bed(bed), m_perch(perch), m_scav3Free(Now()), m_scav4Free(Now() + 5.0)
    {
        // The start of video 0 counts as an arrival of scavengers 2 and 3, and the end of video 6
        // as the departure of scavenger 3. Scavenger 4 has a single video, which marks both.
        VideoNamed(bed, "m_videoScav2[0]")->Started().Add<&PerchWatch::Scav2Came>(this);
        VideoNamed(bed, "m_videoScav3[0]")->Started().Add<&PerchWatch::Scav3Came>(this);
        VideoNamed(bed, "m_videoScav4")->Started().Add<&PerchWatch::Scav4Came>(this);
        VideoNamed(bed, "m_videoScav3[6]")->Stopped().Add<&PerchWatch::Scav3Left>(this);
        VideoNamed(bed, "m_videoScav4")->Stopped().Add<&PerchWatch::Scav4Left>(this);
    }
    void Scav2Came(TVBase*)
    {
        // Scavenger 2 comes only to join scavenger 3, which must be perched and at rest, and not
        // while scavenger 4 is about.
        EXPECT_TRUE(m_perch.Scav3Perched() && !m_perch.Scav3Busy() && !m_perch.Scav4Active()) << Now();
        arrivals2.push_back(Now());
    }
    void Scav3Came(TVBase*)
    {
        EXPECT_FALSE(m_perch.Scav4Active()) << Now();
        EXPECT_FALSE(m_perch.Scav2Busy()) << Now();
        // Not before its first delay, nor within 5 s of flying off.
        EXPECT_GE(Now(), m_scav3Free + 2.0 - 1e-9);
        arrivals3.push_back(Now());
        // Far beyond the hour the test runs, so a second arrival without a departure in between
        // fails the check above. Scav3Left puts a real time back.
        m_scav3Free = 1e9;
    }
    void Scav4Came(TVBase*)
    {
        EXPECT_FALSE(m_perch.Scav2Busy() || m_perch.Scav3Busy()) << Now();
        // The small tolerance absorbs the rounding of summed frame times.
        EXPECT_GE(Now(), m_scav4Free - 1e-9);
        arrivals4.push_back(Now());
    }
    // Together with the 2 s added in Scav3Came this makes 5 s: gone at 100, the scavenger may be
    // back from 105 on.
    void Scav3Left(TVBase*) { m_scav3Free = Now() + 3.0; }
    // The whole wait is stored here: gone at 100, scavenger 4 may be back from 109 on.
    void Scav4Left(TVBase*) { m_scav4Free = Now() + 9.0; }

    std::vector<double> arrivals2, arrivals3, arrivals4;

private:
    double Now() const { return m_bed.clock.GameTime(); }

    // Must stay declared above the two times. Members are initialised in the order of declaration,
    // and the times call Now(), which reads m_bed. The bed and the perch must both outlive the
    // watch.
    BehaviourTestBed& m_bed;
    const P& m_perch;
    double m_scav3Free;
    double m_scav4Free;
};

TEST(ForestPerch, OverASeededHourKeepsThePerchsRulesAndOneArrivalPendingEach)
{
    auto bed = LoadedCase(ScavengerCase(P::kKey));
    // Fixes the draws from here on, so a failure can be repeated. The three first arrivals were
    // scheduled during the load and are already pending.
    bed->random.Seed(190);
    auto* perch = bed->Find<P>(P::kKey);
    ASSERT_NE(perch, nullptr);
    PerchWatch watch(*bed, *perch);
    const double start = bed->clock.GameTime();
    // 108000 frames of a thirtieth of a second make 3600 s of game time.
    const int frames = 3600 * 30;
    for (int frame = 0; frame < frames; ++frame) {
        bed->Frame(1.0 / 30.0);
        // Each scavenger may have one arrival pending at most. An arrival scheduled twice would
        // pile up over the hour, and the assertion stops at the first frame where that shows.
        ASSERT_LE(bed->clock.DelayedCallCount(), 3u) << frame;
    }
    // Must stop the test here, as front() on an empty vector is undefined.
    ASSERT_FALSE(watch.arrivals3.empty());
    // The first arrivals within their delays (one frame late at most).
    EXPECT_LE(watch.arrivals3.front() - start, 5.0 + 1.0 / 30.0 + 1e-9);
    ASSERT_FALSE(watch.arrivals4.empty());
    EXPECT_GE(watch.arrivals4.front() - start, 5.0 - 1e-9);
    // All three came and went again and again.
    EXPECT_GT(watch.arrivals2.size(), 5u);
    EXPECT_GT(watch.arrivals3.size(), 5u);
    EXPECT_GT(watch.arrivals4.size(), 5u);
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

TEST(ForestPerch, EachEndPlaysTheNextVideoAsTheTableDraws)
{
    // What one end leaves behind on a freshly loaded perch, where all flags start false. A false
    // therefore says that this end did not set the flag, not that it is false at this point of a
    // real visit.
    struct Flags {
        bool busy, settledOrPerched;
    };
    struct Row {
        int scavenger;
        std::uint32_t ended;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> draw;  // (range, value)
        std::optional<std::size_t> next;
        Flags after;  // scavenger 2: busy, settled; scavenger 3: busy, perched
        std::size_t newCalls;
    };
    // Video 0 is the arrival: its end starts video 1 and marks the scavenger busy, and scavenger 3
    // perched as well. Ends 2 and 6 of scavenger 2 and end 6 of scavenger 3 close a visit: the
    // panel empties and one new call, the next arrival, is scheduled. Index 7 is past the last
    // video and empties the panel without scheduling anything. In the rows with a draw the pair is
    // range and value, so {4, 1} scripts a 1 out of Random(4).
    const Row rows[] = {
        {2, 0, {}, 1, {true, false}, 0},
        {2, 1, std::pair{4u, 1u}, 1, {false, true}, 0},
        {2, 2, {}, {}, {false, false}, 1},
        {2, 3, {}, 4, {false, false}, 0},
        {2, 4, std::pair{8u, 7u}, 4, {false, false}, 0},
        {2, 5, {}, 1, {false, false}, 0},
        {2, 6, {}, {}, {false, false}, 1},
        {3, 0, {}, 1, {true, true}, 0},
        {3, 1, std::pair{4u, 3u}, 1, {false, false}, 0},
        {3, 2, {}, 3, {false, false}, 0},
        {3, 3, std::pair{3u, 1u}, 3, {false, false}, 0},
        {3, 4, std::pair{3u, 2u}, 4, {false, false}, 0},
        {3, 4, std::pair{3u, 0u}, 3, {false, false}, 0},
        {3, 5, {}, 1, {false, false}, 0},
        {3, 6, {}, {}, {false, false}, 1},
        {2, 7, {}, {}, {false, false}, 0},
        {3, 7, {}, {}, {false, false}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("scavenger " + std::to_string(row.scavenger) + ", video " + std::to_string(row.ended));
        auto bed = LoadedCase(ScavengerCase(P::kKey));
        auto* perch = bed->Find<P>(P::kKey);
        ASSERT_NE(perch, nullptr);
        if (row.draw)
            bed->ScriptNextDraw(row.draw->first, row.draw->second);
        // Counted before the handler runs, because the arrivals scheduled by the load are still
        // pending and must not be taken for new ones.
        const std::size_t calls = bed->clock.DelayedCallCount();
        const std::string videos = row.scavenger == 2 ? "m_videoScav2" : "m_videoScav3";
        const std::string panel = row.scavenger == 2 ? "m_panelScav2" : "m_panelScav3";
        if (row.scavenger == 2)
            perch->OnScav2Stopped(nullptr, row.ended);
        else
            perch->OnScav3Stopped(nullptr, row.ended);
        EXPECT_EQ(ShownOn(*bed, panel), row.next ? ObjectNamed(*bed, At(videos, *row.next)) : nullptr);
        if (row.scavenger == 2) {
            EXPECT_EQ(perch->Scav2Busy(), row.after.busy);
            EXPECT_EQ(perch->Scav2Settled(), row.after.settledOrPerched);
        } else {
            EXPECT_EQ(perch->Scav3Busy(), row.after.busy);
            EXPECT_EQ(perch->Scav3Perched(), row.after.settledOrPerched);
        }
        EXPECT_EQ(bed->clock.DelayedCallCount(), calls + row.newCalls);
    }
}

TEST(ForestPerch, DestroyedWithArrivalsPendingNoneOfThemRuns)
{
    const BehaviourCase c = ScavengerCase(P::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    // Loads only the objects, without the behaviour. The test makes the perch itself, so it can
    // destroy it while the node, its videos and the clock live on.
    bed.Load(c.node, NodeRecipe().Objects(c.objects));
    {
        std::unique_ptr<TVAIObject> perch = bed.Make(c.key, LinesOf(c.members));
        ASSERT_NE(perch, nullptr);
        perch->Activate();
        EXPECT_EQ(bed.clock.DelayedCallCount(), 3u);
    }
    // The destructor has to withdraw its calls. One left behind would run later on a destroyed
    // object.
    EXPECT_EQ(bed.clock.DelayedCallCount(), 0u);
    // 1500 frames, three times the 500 that the test of frameless videos allows for the perch's
    // first arrivals, so a call that survived would have shown itself on a panel.
    bed.Frames(30 * 50);
    EXPECT_EQ(ShownOn(bed, "m_panelScav2"), nullptr);
    EXPECT_EQ(ShownOn(bed, "m_panelScav3"), nullptr);
    EXPECT_EQ(ShownOn(bed, "m_panelScav4"), nullptr);
}

// --- all three ------------------------------------------------------------------------------

TEST(ForestAnimals, VideosWithoutFramesEndFromTheFramesAdvanceNeverInsideAHandler)
{
    struct Row {
        std::string_view key;
        std::vector<std::string> videos;
        int minEnds;
    };
    std::vector<std::string> herbs, eating, perch;
    for (std::string_view member : {"m_herb1Video", "m_herb2Video"})
        for (std::size_t i = 0; i < H::kVideos; ++i)
            herbs.push_back(At(member, i));
    for (std::size_t i = 0; i < T::kScavengerVideos; ++i)
        eating.push_back(At("m_scavVideo", i));
    for (std::string_view member : {"m_videoScav2", "m_videoScav3"})
        for (std::size_t i = 0; i < P::kVideos; ++i)
            perch.push_back(At(member, i));
    perch.push_back("m_videoScav4");
    // The least number of ends expected. Over 100 frames the two herbivores must reach 150 between
    // them and the one scavenger 90, which a chain that stalled on a video without frames would
    // miss. The perch spends most of its time waiting, so one end is enough.
    const Row rows[] = {{H::kKey, herbs, 150}, {T::kKey, eating, 90}, {P::kKey, perch, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        BehaviourCase c = ScavengerCase(row.key);
        std::vector<std::string> objects;
        for (const std::string& member : row.videos) {
            // The replacement object is called "frameless_" plus the member's object name, and the
            // watcher has to be given that same name.
            MakeFrameless(c, {member});
            objects.push_back("frameless_" + ObjectOf(member));
        }
        // Declared before the bed so that it is destroyed after it, since the listeners on the
        // bed's videos write to it.
        EndDepth depth;
        auto bed = LoadedWatchingEnds(c, objects, depth);
        // Long enough for the perch's first arrivals.
        bed->Frames(row.key == P::kKey ? 500 : 100);
        // A depth of 1 means that no end was raised inside another end's handler. If starting a
        // video without frames ended it on the spot, the handler would be entered again and the
        // depth would reach 2, growing with each further video of the chain.
        EXPECT_EQ(depth.deepest, 1);
        EXPECT_EQ(depth.depth, 0);
        EXPECT_GE(depth.ends, row.minEnds);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(ForestAnimals, BadDataEndsInTheDefinedFallback)
{
    for (std::string_view key : {H::kKey, T::kKey, P::kKey}) {
        SCOPED_TRACE(key);
        const BehaviourCase c = ScavengerCase(key);
        ExpectManifestBindsQuietly(c);
        std::vector<RobustnessCase> cases = RobustnessTable(c);
        if (key == T::kKey) {
            // Adds the two extreme ranges for the eating count: the ends the wrong way round at
            // full distance, and the widest range there is.
            for (const std::pair<std::string, std::string>& range :
                 {std::pair<std::string, std::string>{"4294967295", "0"}, {"0", "4294967295"}})
                cases.push_back({"eating loops " + range.first + " to " + range.second, [range](BehaviourCase& b) {
                                     // `range` is captured by value because the list it comes from
                                     // is gone by the time the table runs this edit.
                                     MemberOf(b, "m_minCycleEat").value = range.first;
                                     MemberOf(b, "m_maxCycleEat").value = range.second;
                                 }});
        }
        RunRobustnessTable(c, cases, [&c](BehaviourTestBed& bed, const RobustnessCase&) {
            EXPECT_EQ(bed.CurrentNode(), c.node);
            // Three is the perch's own limit, one call for each scavenger, and it holds for bad
            // data too.
            EXPECT_LE(bed.clock.DelayedCallCount(), 3u);
        });
    }
}

}  // namespace
}  // namespace vt::gametest::vorer
