// The shamans' bell rings in its node: when the rings come for each pair of
// bounds and ring count, what each ring tells its subscribers and when the
// bell's own sound runs, across node loads and the bell's death.
#include "game/ages/vudurir/ring_bell_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/clock/clock.h"
#include "game/ages/vudurir/bell_shaman_nodes.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using namespace vudurir;

// The ring-bell's node. The tests that leave it load another number in the same zone, and the ring
// record has to live through that.
constexpr TVNodeLocation kBellNode{4, 3, 20};
// Length of a frame in seconds. A ring can come only at a frame, so times are compared with one
// step of tolerance.
constexpr double kStep = 0.05;

struct RingListener {
    int rings = 0;
    void OnRing() { ++rings; }
};

// The ring-bell's case with these bounds and flags.
BehaviourCase RingBellCase(std::int64_t min, std::int64_t max, bool shaman, std::int64_t soundDelay = 250)
{
    // The bounds are in milliseconds. The last pair is fixed at 2000, twice the 1000 most tests
    // use for the plain pair, so the spacing of the rings tells which pair was drawn from.
    BehaviourCase c = VudurirNodeCase(w4_ring_bell::kKey);
    MemberOf(c, "m_timeBeforeRingBellMin").value = std::to_string(min);
    MemberOf(c, "m_timeBeforeRingBellMax").value = std::to_string(max);
    MemberOf(c, "m_timeBeforeRingBellLastMin").value = "2000";
    MemberOf(c, "m_timeBeforeRingBellLastMax").value = "2000";
    MemberOf(c, "m_timeBeforeStartSound").value = std::to_string(soundDelay);
    SetState(c, "global.state.mainage_general.is_shaman_n20", shaman ? 1 : 0);
    return c;
}

// The node with the ring-bell and, when asked, the bell that plays itself.
NodeRecipe BellNode(const BehaviourCase& ringBell, bool withBell)
{
    NodeRecipe recipe;
    const BehaviourCase bell = VudurirNodeCase(w4_z03_bell::kKey);
    // The objects of both behaviours are built either way; only the bell's behaviour depends on
    // `withBell`. The builders are copied into the lambda because `bell` is gone when this
    // function returns.
    recipe.Objects([ringObjects = ringBell.objects, bellObjects = bell.objects](NodeBuilder& b) {
        ringObjects(b);
        bellObjects(b);
    });
    recipe.Behaviour(ringBell.key, LinesOf(ringBell.members));
    if (withBell)
        recipe.Behaviour(bell.key, LinesOf(bell.members));
    return recipe;
}

w4_ring_bell& RingBellOf(BehaviourTestBed& bed)
{
    auto* ringBell = bed.Find<w4_ring_bell>(w4_ring_bell::kKey);
    EXPECT_NE(ringBell, nullptr) << bed.LogSinceStart();
    return *ringBell;
}

double BlocksRun(BehaviourTestBed& bed)
{
    // The script's global counts the runs of the ring-bell's own sound block. Before the first run
    // it does not exist and counts as 0.
    return bed.scripts.GlobalNumber("m_commandBlock").value_or(0);
}

// The game times of the rings in the next `seconds`.
std::vector<double> RingTimes(BehaviourTestBed& bed, double seconds)
{
    std::vector<double> times;
    // The record belongs to the bed's context and not to the node, so the reference stays good
    // while frames run.
    TVBellRingRecord& record = *BellRingRecordOf(bed.context);
    double last = record.lastRingTime;
    // The small margin keeps the rounding of repeated additions from adding a frame: 5.1 s has to
    // be 102 steps, not 103.
    for (double t = 0; t < seconds - 1e-9; t += kStep) {
        bed.Frame(kStep);
        // An exact comparison is right here, as the time is a stored value and not worked out
        // again. Two rings in one frame would count as one.
        if (record.lastRingTime != last) {
            last = record.lastRingTime;
            times.push_back(last);
        }
    }
    return times;
}

TEST(RingBell, RingsAtTheDrawnIntervalsAndSoundsUnlessABellPlaysItself)
{
    struct Row {
        std::string_view name;
        std::int64_t min, max;
        std::int32_t ringCount;
        bool shaman, attached;
        std::vector<double> rings;  // in 5.1 s from the load
        double blocks;
    };
    // The sound comes 250 ms after its ring. Rings at 1 to 5 s start sounds at 1.25 to 5.25 s, the
    // last past the 5.1 s watched, hence 5 rings but 4 blocks. Rings at 2 and 4 s both sound in
    // time, hence 2. An attached bell plays itself and leaves the count at 0.
    const Row rows[] = {
        {"no shaman", 1000, 1000, 0, false, false, {}, 0},
        {"equal bounds", 1000, 1000, 0, true, false, {1, 2, 3, 4, 5}, 4},
        {"bell attached", 1000, 1000, 0, true, true, {1, 2, 3, 4, 5}, 0},
        {"crossed bounds give the lower", 1000, 500, 0, true, false, {1, 2, 3, 4, 5}, 4},
        {"count 4 still the plain pair", 1000, 1000, 4, true, false, {1, 2, 3, 4, 5}, 4},
        {"count 5 the last pair", 1000, 1000, 5, true, false, {2, 4}, 2},
        {"count 6 none", 1000, 1000, 6, true, false, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourTestBed bed;
        const BehaviourCase c = RingBellCase(row.min, row.max, row.shaman);
        c.prepare(bed);
        bed.SetState(c.state);
        // Set before the load, since the first interval is already chosen by the count. The rings
        // leave it alone: at 5 a second ring comes after 2 s more, while a count of 6 would have
        // ended them.
        BellRingRecordOf(bed.context)->bellRingCount = row.ringCount;
        bed.Load(kBellNode, BellNode(c, row.attached));
        RingListener listener;
        RingBellOf(bed).SubscribeRing<&RingListener::OnRing>(0, &listener);
        const double loaded = bed.clock.GameTime();
        const std::vector<double> times = RingTimes(bed, 5.1);
        // Stops here on a wrong number of rings, because the loop below indexes both lists
        // together.
        ASSERT_EQ(times.size(), row.rings.size());
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - loaded, row.rings[i], kStep + 1e-6) << i;
        EXPECT_EQ(listener.rings, static_cast<int>(row.rings.size()));
        EXPECT_EQ(BlocksRun(bed), row.blocks);
        EXPECT_EQ(RingBellOf(bed).BellAttached, row.attached);
        if (row.attached) {
            EXPECT_TRUE(Playing(bed, "m_bell_video"));
        }
        EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
    }
}

TEST(RingBell, DrawsBothBoundsInSixtyFourBits)
{
    struct Row {
        std::int32_t min, max;
        std::uint32_t values, drawn;
        double seconds;
    };
    constexpr std::int32_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kHigh = std::numeric_limits<std::int32_t>::max();
    // A draw covers max - min + 1 values and the interval is (min + drawn) / 1000 seconds. For
    // 4000 to 8000 that is 4001 values, and 4000 drawn gives 8.0. In the third row -2000000000 +
    // 2000001000 = 1000 gives 1.0, with a count of values too large for a signed 32-bit number.
    const Row rows[] = {
        {4000, 8000, 4001, 0, 4.0},
        {4000, 8000, 4001, 4000, 8.0},
        {-2000000000, 2000000000, 4000000001u, 2000001000u, 1.0},
        // Past 2^32 values the top one is lost; the draw stays in range.
        {kLow, kHigh, std::numeric_limits<std::uint32_t>::max(), 2147483648u, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.min) + ".." + std::to_string(row.max));
        BehaviourTestBed bed;
        BehaviourCase c = RingBellCase(row.min, row.max, true);
        // Made without loading a node: the interval needs the members alone, and no load may use
        // up the scripted draw.
        auto made = bed.Make(c.key, LinesOf(c.members));
        auto* ringBell = dynamic_cast<w4_ring_bell*>(made.get());
        ASSERT_NE(ringBell, nullptr);
        bed.ScriptNextDraw(row.values, row.drawn);
        // A missing interval turns into -1, which no row expects, so it fails instead of passing
        // as 0.
        EXPECT_DOUBLE_EQ(ringBell->DrawInterval(0).value_or(-1.0), row.seconds);
    }
}

TEST(RingBell, AnIntervalOfNoTimeRingsOnceATick)
{
    BehaviourTestBed bed;
    const BehaviourCase c = RingBellCase(-5, -5, true, 0);
    c.prepare(bed);
    bed.SetState(c.state);
    bed.Load(kBellNode, BellNode(c, false));
    RingListener listener;
    RingBellOf(bed).SubscribeRing<&RingListener::OnRing>(0, &listener);
    // Bounds below zero leave no waiting time at all. Ten frames must give exactly ten rings; a
    // chain that rang again within the same tick would never leave the first frame.
    bed.Frames(10, kStep);
    EXPECT_EQ(listener.rings, 10);
    // Each ring's sound, due at once, waits for the tick after its ring.
    EXPECT_EQ(BlocksRun(bed), 9);
}

TEST(RingBell, ANodeLoadEndsTheChainAndAReturnAfterTheIntervalRingsAtOnce)
{
    BehaviourTestBed bed;
    const BehaviourCase c = RingBellCase(1000, 1000, true);
    c.prepare(bed);
    bed.SetState(c.state);
    bed.Load(kBellNode, BellNode(c, false));
    // Stops halfway between the rings at 1 s and 2 s, so that a ring is pending when the node is
    // left.
    ASSERT_EQ(RingTimes(bed, 1.5).size(), 1u);
    const double lastRing = BellRingRecordOf(bed.context)->lastRingTime;

    bed.Load({4, 3, 10});
    EXPECT_EQ(bed.clock.DelayedCallCount(), 0u);
    // Two seconds pass in the other node, enough for the pending ring to come if it had outlived
    // the load.
    bed.Frames(40, kStep);
    EXPECT_EQ(BellRingRecordOf(bed.context)->lastRingTime, lastRing);

    // Away for longer than the interval: the ring is overdue.
    bed.Load(kBellNode, BellNode(c, false));
    const double back = bed.clock.GameTime();
    // A single frame is enough: the last ring kept in the record lies further back than the
    // interval, so no new interval is waited for.
    const std::vector<double> times = RingTimes(bed, kStep);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], back, kStep + 1e-6);
}

TEST(RingBell, ABellFreedBeforeARingIsForgotten)
{
    BehaviourTestBed bed;
    const BehaviourCase c = RingBellCase(1000, 1000, true);
    c.prepare(bed);
    bed.SetState(c.state);
    bed.Load(kBellNode, BellNode(c, false));
    const BehaviourCase bellCase = VudurirNodeCase(w4_z03_bell::kKey);
    {
        // The bell lives just for this block and is destroyed before the first ring at 1 s.
        // Ringing it then would touch freed memory.
        auto bell = bed.Make(bellCase.key, LinesOf(bellCase.members));
        ASSERT_TRUE(RingBellOf(bed).BellAttached);
    }
    EXPECT_EQ(RingTimes(bed, 2.1).size(), 2u);
    // The first ring's sound would have been due at 1.25 s, inside the 2.1 s watched. The
    // ring-bell stays silent even though the bell that attached is gone.
    EXPECT_EQ(BlocksRun(bed), 0);
}

TEST(RingBell, AShamanSetOnTheVudurirTabRingsTheBellAtTheReload)
{
    BehaviourTestBed bed;
    const BehaviourCase c = RingBellCase(1000, 1000, false);
    c.prepare(bed);
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(kBellNode, BellNode(c, true));
    // Without a shaman no ring comes, so the ring counted after the reload can be due to the tab's
    // edit alone.
    ASSERT_TRUE(RingTimes(bed, 1.5).empty());
    TVVudurirContext tab{binding.Slots()};
    VudurirSetAnyaRingsBell(tab, true);
    bed.Reload();
    // The bell is still after the reload itself; the ring a second later is what starts its video.
    ASSERT_FALSE(Playing(bed, "m_bell_video"));
    EXPECT_EQ(RingTimes(bed, 1.5).size(), 1u);
    EXPECT_TRUE(Playing(bed, "m_bell_video"));
    EXPECT_EQ(BlocksRun(bed), 0);
}

TEST(RingBell, TheFullManifestBindsQuietly)
{
    ExpectManifestBindsQuietly(VudurirNodeCase(w4_ring_bell::kKey));
}

TEST(RingBell, BadDataLeavesDefinedFallbacks)
{
    const BehaviourCase base = VudurirNodeCase(w4_ring_bell::kKey);
    RunRobustnessTable(base, RobustnessTable(base), [](BehaviourTestBed& bed, const RobustnessCase&) {
        // Two seconds of frames, so that delayed calls set up from the bad data get their time as
        // well as the load.
        bed.Frames(40, kStep);
    });
}

}  // namespace
}  // namespace vt::gametest
