// The zone 07 scavengers' sequence: where it starts from the saved states
// (and the draws on leaving the zone), each step's end and the draw that
// picks the next, the flying loop's landings, a seeded ten-minute run that
// never leaves the table, a halted branch, videos without frames, a
// sequence destroyed before its videos; the resting predator's pictures and
// geometries; bad data.
#include "game/ages/vorer/scavenger_animations.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/effects/geometry_set_effect.h"
#include "render/video/video.h"
#include "tests/game/ages/vorer/scavenger_case.h"
#include "tests/game/ages/vorer/shipwreck_case.h"
#include "tests/game/ages/vorer/south_forest_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

using S = ScavengerAnimationBase;
// The third leaving video has no entry in the step tables, so it gets the number one past the last
// step, and loops up to and including it cover the whole chain.
constexpr std::uint32_t kLeave3 = S::kSteps + 1;

// Takes 1 to kLeave3. The last number must be caught here because StepVideo indexes its table with
// step - 1 and has nothing stored for it.
std::string_view VideoOfStep(std::uint32_t step)
{
    return step == kLeave3 ? std::string_view("m_ScavengerLeaveVideo3") : StepVideo(step);
}

// Starts from the first node's case and overwrites all five saved values the sequence starts from,
// so a row never depends on the case's defaults. The steps are widened from unsigned, so
// 0xFFFFFFFF is stored as 4294967295 and not as -1.
BehaviourCase Saved(bool firstVisit, bool leaving, std::uint32_t predator, std::uint32_t s0, std::uint32_t s1)
{
    BehaviourCase c = ScavengerCase(w2_z07_n010::kKey);
    StateOf(c, kFirstVisit10Path).value = firstVisit;
    StateOf(c, kLeaveZonePath).value = leaving;
    StateOf(c, kPredatorStatePath).value = std::int64_t{predator};
    StateOf(c, kScavengerStatePath).value = std::int64_t{s0};
    StateOf(c, kScavenger2StatePath).value = std::int64_t{s1};
    return c;
}

// Asks every step video whether it is playing and collects the numbers. The eating video is no
// step and never appears here, and two scavengers on the same step would show as one entry.
std::set<std::uint32_t> PlayingSteps(BehaviourTestBed& bed)
{
    std::set<std::uint32_t> steps;
    for (std::uint32_t step = 1; step <= kLeave3; ++step)
        if (PlayingNow(bed, VideoOfStep(step)))
            steps.insert(step);
    return steps;
}

// The generator so that its first float draw lies above the leaving
// draw's eating bound and its second is `r2` or the closest state above it
// that allows that.
void ScriptLeavingDraws(BehaviourTestBed& bed, double r2)
{
    // The generator is taken to step as state * kMultiplier + 1 modulo 2^32, with a draw being the
    // new state divided by 2^32. Running it backwards needs the multiplier's inverse modulo 2^32,
    // which exists because the multiplier is odd.
    constexpr std::uint32_t kMultiplier = 134775813u;
    std::uint32_t inverse = kMultiplier;
    // Newton's iteration doubles the number of correct low bits each round. An odd number is its
    // own inverse modulo 8, so the start has 3 correct bits and the rounds give 6, 12, 24, 48 and
    // 96, more than the 32 needed.
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - kMultiplier * inverse;
    // Undoes one step of the generator; the unsigned subtraction and product wrap modulo 2^32 as
    // the forward step does, so state 0 has a predecessor too.
    const auto before = [inverse](std::uint32_t state) { return (state - 1u) * inverse; };
    // The wanted second draw as a state: 0.6 gives 2576980377, the fraction being cut off.
    auto second = static_cast<std::uint32_t>(r2 * 4294967296.0);
    // Each try moves the second draw up by only 2^-32 while its predecessor jumps widely, so a
    // fitting pair turns up after few tries. The rows that use this keep 1e-5 from a bound, about
    // 42949 states, which leaves room for the search without crossing it.
    for (int tries = 0; tries < 100000; ++tries, ++second) {
        const std::uint32_t first = before(second);
        if (first / 4294967296.0 > 0.2) {
            // Seeds two steps back: the first draw then lands on `first` and the one after it on
            // `second`.
            bed.random.Seed(before(first));
            return;
        }
    }
    ADD_FAILURE() << "no state draws " << r2 << " second";
}

// The steps each start and each end, in order, as the videos' events tell
// them. An end is heard after the sequence's own handler has run, so the
// start an end causes comes just before it.
class StepLog {
public:
    struct Entry {
        bool start;
        std::uint32_t step;
    };
    // Call this once the node is loaded and before its first frame: earlier the sequence's
    // handlers would not yet be ahead of these, and later the opening starts would be missed. The
    // step number is bound to each handler because the event's sender alone does not tell it.
    void Watch(BehaviourTestBed& bed)
    {
        for (std::uint32_t step = 1; step <= kLeave3; ++step) {
            TVVideo* video = VideoNamed(bed, VideoOfStep(step));
            if (video == nullptr)
                continue;
            video->Started().Add<&StepLog::OnStarted>(this, step);
            // The flying loop's ends are no step's.
            if (step != 1)
                video->Stopped().Add<&StepLog::OnEnded>(this, step);
        }
    }
    void OnStarted(TVBase*, std::uint32_t step)
    {
        entries.push_back({true, step});
        steps.push_back(step);
    }
    void OnEnded(TVBase*, std::uint32_t step) { entries.push_back({false, step}); }

    // Starts and ends interleaved, for checking which end caused which start.
    std::vector<Entry> entries;
    // The starts alone, for counting and for asking whether a step was ever reached.
    std::vector<std::uint32_t> steps;
};

// Checks that the first visit wins over whatever was saved, that leaving the zone draws anew and
// ignores the saved steps, and that otherwise the saved steps are taken as they are. For instance,
// predator 2 with steps 4 and 1 on a first visit gives the flying loop alone and resets the
// predator to 0.
TEST(ScavengerSequence, StartsOnTheFirstFrameFromTheSavedStates)
{
    struct Row {
        std::string_view name;
        bool firstVisit, leaving;
        std::uint32_t predator, s0, s1;
        // `r` scripts the first draw only. `r2` scripts the second and forces the first above 0.2,
        // since a lower first draw picks the eating scene and no second one counts.
        std::optional<double> r, r2;
        std::set<std::uint32_t> playing;
        bool eating;
        std::uint32_t predatorAfter;
    };
    // The second leaving draw splits at 0.55, 0.7 and 0.9 into steps 5, 12, 9 and 1. So r2 0.6
    // passes the first bound, stays below the second and starts step 12, although steps 4 and 1
    // were saved.
    const Row rows[] = {
        {"first visit: the flying loop alone", true, false, 2, 4, 1, {}, {}, {1}, false, 0},
        {"the eating scene, one waiting, one flying", false, false, 2, 4, 1, {}, {}, {1, 4}, true, 2},
        {"the predator away: the saved steps alone", false, false, 0, 5, 0, {}, {}, {5}, false, 0},
        {"predator state 1 is no eating", false, false, 1, 9, 12, {}, {}, {9, 12}, false, 1},
        {"saved steps 14 and 2^32 - 1 start nothing", false, false, 0, 14, 0xFFFFFFFFu, {}, {}, {}, false, 0},
        {"saved step 13", false, false, 0, 13, 0, {}, {}, {13}, false, 0},
        {"leaving, r 0.1: eating and flying", false, true, 0, 4, 1, 0.1, {}, {1}, true, 2},
        {"leaving, r just below 0.2", false, true, 0, 4, 1, 0.2 - 1e-9, {}, {1}, true, 2},
        {"leaving, r2 0.6: the leaving videos", false, true, 2, 4, 1, {}, 0.6, {12}, false, 0},
        {"leaving, r2 0", false, true, 2, 0, 0, {}, 0.0, {5}, false, 0},
        {"leaving, r2 below 0.55", false, true, 2, 0, 0, {}, 0.55 - 1e-5, {5}, false, 0},
        {"leaving, r2 above 0.55", false, true, 2, 0, 0, {}, 0.55 + 1e-5, {12}, false, 0},
        {"leaving, r2 below 0.7", false, true, 2, 0, 0, {}, 0.7 - 1e-5, {12}, false, 0},
        {"leaving, r2 above 0.7", false, true, 2, 0, 0, {}, 0.7 + 1e-5, {9}, false, 0},
        {"leaving, r2 below 0.9", false, true, 2, 0, 0, {}, 0.9 - 1e-5, {9}, false, 0},
        {"leaving, r2 above 0.9", false, true, 2, 0, 0, {}, 0.9 + 1e-5, {1}, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto bed = LoadedCase(Saved(row.firstVisit, row.leaving, row.predator, row.s0, row.s1));
        // Nothing before the first frame.
        EXPECT_TRUE(PlayingSteps(*bed).empty());
        EXPECT_EQ(ShownOn(*bed, "m_OmniDeadPanel"), nullptr);
        // The generator is scripted between loading and the first frame, because the draws under
        // test are made in that frame and the load must not use them up.
        if (row.r)
            bed->ScriptNextFloat(*row.r);
        if (row.r2)
            ScriptLeavingDraws(*bed, *row.r2);
        bed->Frame();
        EXPECT_EQ(PlayingSteps(*bed), row.playing);
        EXPECT_EQ(ShownOn(*bed, "m_OmniDeadPanel"), ObjectNamed(*bed, "m_OmniDeadStatic"));
        // The panel is given its picture in either case and only its visibility follows the eating
        // scene, so both are checked.
        EXPECT_EQ(VisibleOn(*bed, "m_OmniDeadPanel"), !row.eating);
        EXPECT_EQ(PlayingNow(*bed, "m_EatingVideo"), row.eating);
        if (row.eating) {
            EXPECT_EQ(ShownOn(*bed, "m_EatingPanel"), ObjectNamed(*bed, "m_EatingVideo"));
            EXPECT_TRUE(VideoNamed(*bed, "m_EatingVideo")->Looping());
            EXPECT_EQ(VideoNamed(*bed, "m_EatingVideo")->OptimizationType(), S::kEatingOptimization);
        }
        for (std::uint32_t step : row.playing) {
            // kLeave3 has no panel in the step table, so it must not reach StepPanel.
            if (step <= S::kSteps) {
                EXPECT_EQ(ShownOn(*bed, StepPanel(step)), ObjectNamed(*bed, StepVideo(step))) << step;
            }
        }
        if (row.playing.contains(1)) {
            EXPECT_TRUE(VideoNamed(*bed, StepVideo(1))->Looping());
        }
        // A sequence restored straight into step 13 never saw step 12 end, so the panel that end
        // would have hidden must be hidden by the start itself.
        if (row.playing.contains(13)) {
            EXPECT_FALSE(VisibleOn(*bed, StepPanel(12)));
        }
        auto* sequence = bed->Find<S>(w2_z07_n010::kKey);
        ASSERT_NE(sequence, nullptr);
        EXPECT_EQ(sequence->PredatorState(), row.predatorAfter);
        // The first frame's work is done once.
        bed->Frame();
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

// Hands the end of a step straight to the sequence instead of playing the video out, which makes
// each transition a single call with a known draw. Both saved steps are 0, so nothing else plays
// and the set of playing steps must be exactly the next one.
TEST(ScavengerSequence, EachStepsEndStartsTheNextAsTheTableDraws)
{
    struct Row {
        std::uint32_t ended, predator;
        std::optional<double> r;
        std::uint32_t next;
        std::string_view hidden;  // a panel the end hides; empty: none
    };
    // The bounds belong to the upper branch: with the predator away, step 4 goes to 5 below 0.5,
    // repeats from 0.5 and goes to 12 from 0.8. With predator state 2 it never goes to 5; it
    // repeats below 0.7 and leaves from there. The 1e-9 margin is about four generator states.
    const Row rows[] = {
        {2, 0, {}, 3, "m_ScavengerLandingPanel"},
        {3, 0, {}, 4, ""},
        {4, 0, 0.0, 5, "m_ScavengerWaitingPanel"},
        {4, 0, 0.5 - 1e-9, 5, "m_ScavengerWaitingPanel"},
        {4, 0, 0.5, 4, ""},
        {4, 0, 0.8 - 1e-9, 4, ""},
        {4, 0, 0.8, 12, "m_ScavengerWaitingPanel"},
        {4, 2, 0.0, 4, ""},
        {4, 2, 0.7 - 1e-9, 4, ""},
        {4, 2, 0.7, 12, "m_ScavengerWaitingPanel"},
        {5, 0, {}, 9, "m_ScavengerGoEatingPanel"},
        {6, 0, {}, 7, ""},
        {7, 0, 0.55 - 1e-9, 10, ""},
        {7, 0, 0.55, 8, ""},
        {8, 0, {}, 9, ""},
        {9, 0, 0.4 - 1e-9, 10, ""},
        {9, 0, 0.4, 8, ""},
        {10, 0, {}, 11, ""},
        {11, 0, {}, 6, ""},
        {12, 0, {}, 13, "m_ScavengerLeavePanel"},
        {13, 0, {}, kLeave3, "m_ScavengerLeavePanel2"},
        {kLeave3, 0, {}, 1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.ended) + " ended, predator " + std::to_string(row.predator) +
                     ", r " + (row.r ? std::to_string(*row.r) : "none"));
        auto bed = LoadedCase(Saved(false, false, row.predator, 0, 0));
        bed->Frame();
        auto* sequence = bed->Find<S>(w2_z07_n010::kKey);
        ASSERT_NE(sequence, nullptr);
        if (row.r)
            bed->ScriptNextFloat(*row.r);
        // Read after any scripting and right before the end, so that a difference can come only
        // from a draw made in the handler.
        const std::uint32_t seedBefore = bed->random.SeedValue();
        // The sender is what tells the sequence which step ended; this is why the matching video
        // object is passed.
        sequence->OnStepStopped(ObjectNamed(*bed, VideoOfStep(row.ended)), 0);
        // A step without a draw leaves the generator alone.
        if (!row.r) {
            EXPECT_EQ(bed->random.SeedValue(), seedBefore);
        }
        EXPECT_EQ(PlayingSteps(*bed), std::set<std::uint32_t>{row.next});
        if (row.next == kLeave3) {
            EXPECT_EQ(ShownOn(*bed, "m_ScavengerLeavePanel3"), ObjectNamed(*bed, "m_ScavengerLeaveVideo3"));
        } else {
            EXPECT_EQ(ShownOn(*bed, StepPanel(row.next)), ObjectNamed(*bed, StepVideo(row.next)));
        }
        if (!row.hidden.empty()) {
            EXPECT_FALSE(VisibleOn(*bed, row.hidden));
        }
    }
    // An end no step's video sent starts nothing.
    auto bed = LoadedCase(Saved(false, false, 0, 0, 0));
    bed->Frame();
    auto* sequence = bed->Find<S>(w2_z07_n010::kKey);
    sequence->OnStepStopped(ObjectNamed(*bed, "m_EatingVideo"), 0);
    sequence->OnStepStopped(nullptr, 0);
    EXPECT_TRUE(PlayingSteps(*bed).empty());
}

// Covers both conditions for a landing: the frame must be the video's last, and the draw must be
// below 0.4. On other frames the generator must stay untouched, or the flying loop would shift the
// draws of the other scavenger.
TEST(ScavengerSequence, TheFlyingLoopLandsByChanceOnlyAtItsLastFrame)
{
    struct Row {
        std::string_view name;
        std::int32_t frame;
        std::optional<double> r;
        bool lands;
    };
    const Row rows[] = {
        {"the last frame, r below 0.4", static_cast<std::int32_t>(kZoneVideoFrames), 0.4 - 1e-9, true},
        {"the last frame, r 0.4", static_cast<std::int32_t>(kZoneVideoFrames), 0.4, false},
        {"the frame before: no draw", static_cast<std::int32_t>(kZoneVideoFrames) - 1, {}, false},
        {"frame 0: no draw", 0, {}, false},
        {"frame -1: no draw", -1, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A first visit starts the flying loop and nothing else, so a playing step 2 can only come
        // from the call below.
        auto bed = LoadedCase(Saved(true, false, 0, 0, 0));
        bed->Frame();
        auto* sequence = bed->Find<S>(w2_z07_n010::kKey);
        ASSERT_NE(sequence, nullptr);
        if (row.r)
            bed->ScriptNextFloat(*row.r);
        const std::uint32_t seedBefore = bed->random.SeedValue();
        sequence->OnFlyingFrame(ObjectNamed(*bed, StepVideo(1)), row.frame);
        EXPECT_EQ(PlayingNow(*bed, StepVideo(2)), row.lands);
        // Landing does not end the loop: step 2 starts beside it, whatever the draw was.
        EXPECT_TRUE(PlayingNow(*bed, StepVideo(1)));
        if (!row.r) {
            EXPECT_EQ(bed->random.SeedValue(), seedBefore);
        }
    }
}

TEST(ScavengerSequence, ASeededTenMinuteRunTakesOnlyTheTablesSteps)
{
    // (ended, next) of the table; the flying loop lands (step 2) at any time
    // and goes on flying, so several scavengers may be on their way at once.
    const std::set<std::pair<std::uint32_t, std::uint32_t>> allowed = {
        {2, 3},  {3, 4},  {4, 4},   {4, 5},   {4, 12},  {5, 9},        {6, 7},       {7, 8},
        {7, 10}, {8, 9},  {9, 8},   {9, 10},  {10, 11}, {11, 6},       {12, 13},     {13, kLeave3},
        {kLeave3, 1},
    };
    // Declared before the bed, so it is destroyed after it and the address held by the videos'
    // handlers stays valid during the bed's teardown.
    StepLog log;
    auto bed = LoadedCase(Saved(true, false, 0, 0, 0));
    log.Watch(*bed);
    // A fixed seed makes the run repeatable, so a failure shows the same steps each time.
    bed->random.Seed(62);
    const int frames = static_cast<int>(600.0 / BehaviourTestBed::kFrameStep);
    bed->Frames(frames);
    // Stops the test here if hardly anything ran; the look at the first step below needs a log
    // that is not empty.
    ASSERT_GT(log.steps.size(), 20u);
    EXPECT_EQ(log.steps.front(), 1u);
    std::set<std::uint32_t> seen;
    const auto& e = log.entries;
    // Begins at 1 because the first entry is the opening flying loop, which no end caused.
    for (std::size_t i = 1; i < e.size(); ++i) {
        if (!e[i].start)
            continue;
        seen.insert(e[i].step);
        // The cause stands right after the start it triggers. A start of 3 followed by an end of 2
        // looks up {2, 3} and passes; a start followed by another start has no cause. Step 2 is
        // exempt below, since it comes from a frame of the flying loop and not from an end.
        const bool caused = i + 1 < e.size() && !e[i + 1].start && allowed.contains({e[i + 1].step, e[i].step});
        EXPECT_TRUE(caused || e[i].step == 2) << "step " << e[i].step << " started at " << i;
    }
    // Long enough to have gone round the leaving videos and the eating.
    EXPECT_TRUE(seen.contains(kLeave3));
    EXPECT_TRUE(seen.contains(9));
    EXPECT_TRUE(seen.contains(6));
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

// One scavenger begins on step 2, the other on step 10. Step 4 can be reached only from 3 or from
// itself, so its absence shows that the first branch stopped and that the second did not stray
// into it.
TEST(ScavengerSequence, AnUnresolvedStepVideoHaltsItsBranchOnly)
{
    BehaviourCase c = Saved(false, false, 0, 2, 10);
    // Step 3 is the second landing video. Its member now names an object the node does not hold,
    // so the end of step 2 has nothing to start.
    MemberOf(c, StepVideo(3)).value = InNode(c, "nothing_here");
    StepLog log;
    auto bed = LoadedCase(c);
    log.Watch(*bed);
    bed->Frames(static_cast<int>(30.0 / BehaviourTestBed::kFrameStep));
    const std::set<std::uint32_t> started(log.steps.begin(), log.steps.end());
    // The landing's branch stops where its second landing names nothing...
    EXPECT_FALSE(started.contains(4));
    // The end of step 2 hides its own panel even though the next step cannot start, so no finished
    // picture is left standing.
    EXPECT_FALSE(VisibleOn(*bed, StepPanel(2)));
    // ...while the looking scavenger goes on eating and looking.
    EXPECT_TRUE(started.contains(11));
    EXPECT_TRUE(started.contains(6));
    EXPECT_TRUE(started.contains(7));
}

// A video with no frames is over as soon as it plays. If its end were sent from inside the start,
// each handler would start the next step within the last one and the calls would nest without
// limit, as step 4 may follow itself.
TEST(ScavengerSequence, VideosWithoutFramesEndFromTheFramesAdvanceNeverInsideAHandler)
{
    BehaviourCase c = Saved(false, false, 2, 2, 8);
    std::vector<std::string_view> videos;
    for (std::uint32_t step = 1; step <= kLeave3; ++step)
        videos.push_back(VideoOfStep(step));
    for (std::string_view video : videos)
        MakeFrameless(c, {video});
    MakeFrameless(c, {"m_EatingVideo"});
    // The ends are watched by object name, and the frameless videos carry this prefix before the
    // member's usual object name.
    std::vector<std::string> frameless;
    for (std::string_view member : videos)
        frameless.push_back("frameless_" + ObjectOf(member));
    EndDepth depth;
    auto bed = LoadedWatchingEnds(c, frameless, depth);
    bed->Frames(100);
    // A depth of 1 means that no end was sent while another was still being handled; a second one
    // inside a handler would give 2.
    EXPECT_EQ(depth.deepest, 1);
    // Back at zero, each counted entry has had its exit, so no handler was cut short.
    EXPECT_EQ(depth.depth, 0);
    // The chains went on all the while.
    EXPECT_GT(depth.ends, 100);
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

// The node is loaded with its objects only and the sequence is made by hand, so that the test owns
// it and can destroy it while the videos live on.
TEST(ScavengerSequence, DestroyedBeforeItsVideosTheirEndsCallNothing)
{
    const BehaviourCase c = Saved(false, false, 0, 2, 8);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    bed.Load(c.node, NodeRecipe().Objects(c.objects));
    StepLog log;
    log.Watch(bed);
    {
        std::unique_ptr<TVAIObject> sequence = bed.Make(c.key, LinesOf(c.members));
        ASSERT_NE(sequence, nullptr);
        // No load drives this sequence, so activation has to be called here before the first frame
        // can start the saved steps.
        sequence->Activate();
        bed.Frame();
        // The two saved steps, 2 and 8, have started and their videos are still running when the
        // sequence goes away.
        EXPECT_EQ(log.steps.size(), 2u);
    }
    const std::size_t started = log.steps.size();
    bed.Frames(200);
    // An end that still reached the destroyed sequence would start a next step and lengthen the
    // log.
    EXPECT_EQ(log.steps.size(), started);
}

// Uses the case's own defaults: no first visit, not leaving, predator 2, steps 4 and 1. Each node
// must therefore show one waiting, one flying and the eating scene.
TEST(ScavengerSequence, TheThreeNodesRunTheSameSequence)
{
    for (std::string_view key : {w2_z07_n010::kKey, w2_z07_n020::kKey, w2_z07_n021::kKey}) {
        SCOPED_TRACE(key);
        auto bed = LoadedCase(ScavengerCase(key));
        bed->Frame();
        EXPECT_EQ(PlayingSteps(*bed), (std::set<std::uint32_t>{1, 4}));
        EXPECT_TRUE(PlayingNow(*bed, "m_EatingVideo"));
    }
}

// The predator's node on a bed of its own with the geometry-set effect.
struct RestingPredator {
    RestingPredator(bool firstVisit, bool gone)
    {
        BehaviourCase c = ScavengerCase(w2_z07_n060::kKey);
        StateOf(c, kFirstVisit60Path).value = firstVisit;
        StateOf(c, kQuitPredatorPath).value = gone;
        // The effect must be in the context before the load, because the geometries are expected
        // there as soon as the node is loaded.
        bed.context.geometrySet = &effect;
        bed.SetState(c.state);
        bed.Load(c.node, RecipeOf(c));
    }
    // Collected in the order of the name table, since the test compares the whole list and thereby
    // the order as well.
    std::vector<TVDrawable*> Geometries() const
    {
        std::vector<TVDrawable*> nodes;
        for (std::string_view name : kPredatorGeometries)
            nodes.push_back(bed.Find<TVDrawable>(name));
        return nodes;
    }

    // The bed comes first because the effect's initializer takes the address of the bed's events,
    // and members are built in order of declaration.
    BehaviourTestBed bed;
    TVGeometrySetEffect effect{TVScreenEffectDeps{.events = &bed.events}};
};

// Breathing needs both flags false; either one alone keeps the end picture, with the breathing
// video stopped, not looping and its optimization at 0. The geometries are handed to the effect in
// all four combinations.
TEST(RestingPredator, ShowsTheArrivalAndRestAndBreathesOnceTheFirstVisitIsOver)
{
    struct Row {
        bool firstVisit, gone, breathing;
    };
    for (const Row row : {Row{true, false, false}, Row{false, true, false}, Row{true, true, false},
                          Row{false, false, true}}) {
        SCOPED_TRACE(std::string("first visit ") + (row.firstVisit ? "yes" : "no") + ", gone to zone 12 " +
                     (row.gone ? "yes" : "no"));
        RestingPredator p(row.firstVisit, row.gone);
        BehaviourTestBed& bed = p.bed;
        EXPECT_EQ(ShownOn(bed, "m_PredatorStartingPanel"), ObjectNamed(bed, "m_PredatorStartingVideo"));
        EXPECT_EQ(ShownOn(bed, "m_PredatorEndPanel"),
                  ObjectNamed(bed, row.breathing ? "m_PredatorBreathingVideo" : "m_PredatorEndVideo"));
        const TVVideo* breathing = VideoNamed(bed, "m_PredatorBreathingVideo");
        EXPECT_EQ(breathing->IsPlaying(), row.breathing);
        EXPECT_EQ(breathing->Looping(), row.breathing);
        EXPECT_EQ(breathing->OptimizationType(), row.breathing ? w2_z07_n060::kBreathingOptimization : 0u);
        EXPECT_EQ(p.effect.Geometries(), p.Geometries());
        EXPECT_FALSE(PlayingNow(bed, "m_PredatorStartingVideo"));
        EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
        // Leaving the node empties the effect.
        bed.Load({2, 7, 61});
        EXPECT_TRUE(p.effect.Geometries().empty());
        EXPECT_FALSE(p.effect.IsEnabled());
    }
}

TEST(ScavengerAnimations, BadDataEndsInTheDefinedFallback)
{
    for (std::string_view key : {w2_z07_n010::kKey, w2_z07_n020::kKey, w2_z07_n021::kKey, w2_z07_n060::kKey}) {
        SCOPED_TRACE(key);
        const BehaviourCase c = ScavengerCase(key);
        // The sound data must bind without complaint first; otherwise a warning in the table below
        // could not be put down to the damage done there.
        ExpectManifestBindsQuietly(c);
        std::vector<RobustnessCase> cases = RobustnessTable(c);
        // Here the name does resolve, but to a panel where a video is expected, which is a
        // different failure from a name that finds nothing. The resting predator has no such
        // member, so for its key this case runs on unchanged data.
        cases.push_back({"a step video of another class", [](BehaviourCase& b) {
                             for (ManifestMember& m : b.members)
                                 if (m.name == "m_ScavengerLandingVideo")
                                     m.value = InNode(b, "spare_panel");
                         }});
        RunRobustnessTable(c, cases, [&c](BehaviourTestBed& bed, const RobustnessCase&) {
            // Whatever was damaged, the load must still end on the case's own node.
            EXPECT_EQ(bed.CurrentNode(), c.node);
        });
    }
}

}  // namespace
}  // namespace vt::gametest::vorer
