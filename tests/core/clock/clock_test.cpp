/*
 * Checks a clock against time that moves by hand, so steps, caps and delays come out as exact
 * numbers. The fixture adds to a stored time point, and the clock reads it through a callback at
 * the next tick. The clock and the objects that receive delayed calls share one event registry,
 * through which a dying object's calls are dropped. The last two tests build their own clocks, one
 * driven by an idle loop and one on the default time source.
 */
#include "core/clock/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace vt {
namespace {

using namespace std::chrono_literals;

// A time source the test moves by hand.
struct FakeTime {
    TVClock::TimePoint now{};
    TVClock::TimeSource Source()
    {
        // The callback holds a pointer to this object, so the object must stay in place and
        // outlive the clock that reads it.
        return [this] { return now; };
    }
};

class ClockTest : public ::testing::Test {
protected:
    void TickAfter(std::chrono::nanoseconds elapsed)
    {
        time.now += elapsed;
        clock.Tick();
    }

    // The order of these members matters: the clock is built from the other two, and as the last
    // one declared it is destroyed first.
    FakeTime time;
    TVEventRegistry registry;
    TVClock clock{&registry, time.Source()};
};

TEST_F(ClockTest, ALongFrameAdvancesEverythingByTheCapOnly)
{
    clock.EnableWorldClock(3);
    clock.ResetAccumulator();
    // The step is capped at 0.1 s, and the other 1.9 s are dropped, not carried over: the 40 ms
    // frame that follows yields 0.04, for a game time of 0.14.
    TickAfter(2s);
    EXPECT_DOUBLE_EQ(clock.Step(), 0.1);
    EXPECT_DOUBLE_EQ(clock.GameTime(), 0.1);
    EXPECT_DOUBLE_EQ(clock.WorldClock(3), 0.1);
    EXPECT_DOUBLE_EQ(clock.Accumulator(), 0.1);
    TickAfter(40ms);
    EXPECT_DOUBLE_EQ(clock.Step(), 0.04);
    EXPECT_DOUBLE_EQ(clock.GameTime(), 0.14);
}

TEST_F(ClockTest, WorldClocksRunOnlyOnceEnabled)
{
    clock.EnableWorldClock(2);
    clock.EnableWorldClock(0);  // worlds outside 1..6 have no clock
    clock.EnableWorldClock(7);
    TickAfter(50ms);
    for (int world = 1; world <= 6; ++world)
        EXPECT_DOUBLE_EQ(clock.WorldClock(world), world == 2 ? 0.05 : 0.0) << world;
    EXPECT_EQ(clock.WorldClock(7), 0.0);
    EXPECT_FALSE(clock.IsAccumulatorRunning());
    EXPECT_EQ(clock.Accumulator(), 0.0);
}

TEST_F(ClockTest, ResyncStepsWithoutGameTimeOrDelayedCalls)
{
    int calls = 0;
    clock.AddDelayedCall(0.01, &calls, [&] { ++calls; });
    clock.EnableWorldClock(1);
    clock.ResetAccumulator();
    time.now += 30s;  // a long node load
    // The first call takes up the 30 s, which reach the world clock and accumulator as one capped
    // 0.1. The second finds no time passed, so it adds nothing and the step reads 0.
    clock.Resync();
    clock.Resync();
    EXPECT_EQ(clock.Step(), 0.0);
    EXPECT_EQ(clock.GameTime(), 0.0);
    EXPECT_DOUBLE_EQ(clock.WorldClock(1), 0.1);
    EXPECT_DOUBLE_EQ(clock.Accumulator(), 0.1);
    EXPECT_EQ(calls, 0);
    // The 30 s were not counted against the 0.01 s delay, so this 20 ms tick is what runs the
    // call.
    TickAfter(20ms);  // the next frame sees a small step
    EXPECT_DOUBLE_EQ(clock.Step(), 0.02);
    EXPECT_EQ(calls, 1);
}

TEST_F(ClockTest, TimeNeverRunsBackwards)
{
    TickAfter(10ms);
    time.now -= 5s;
    clock.Tick();
    EXPECT_EQ(clock.Step(), 0.0);
    EXPECT_DOUBLE_EQ(clock.GameTime(), 0.01);
}

// A target with two distinct methods, so that a test can see from the log which object and which
// method ran. The log is borrowed and must outlive the object.
struct Behaviour : TVEventTarget {
    Behaviour(TVEventRegistry* registry, std::vector<std::string>* out, std::string label)
        : TVEventTarget(registry), log(out), name(std::move(label))
    {
    }
    void Fire() { log->push_back(name); }
    void Other() { log->push_back(name + "/other"); }
    std::vector<std::string>* log;
    std::string name;
};

TEST_F(ClockTest, DelayedCallsRunOnceTheirTimeIsUsedUp)
{
    std::vector<std::string> log;
    Behaviour slow(&registry, &log, "slow");
    Behaviour quick(&registry, &log, "quick");
    // The longer delay is added first, so the order in the log must come from the delays.
    clock.AddDelayedCall<&Behaviour::Fire>(0.5, slow);
    clock.AddDelayedCall<&Behaviour::Fire>(0.2, quick);
    // Steps of 1/16 s add up exactly, so "0 or less" is seen at 0.5 itself.
    for (int i = 0; i < 5; ++i)
        TickAfter(62500us);
    // The quick call ran on the fourth tick, at 0.25 s, the first one past its 0.2 s.
    EXPECT_EQ(log, std::vector<std::string>{"quick"});  // after 0.3125 s
    TickAfter(62500us);
    TickAfter(62500us);
    EXPECT_EQ(log.size(), 1u);
    TickAfter(62500us);  // remaining exactly 0
    EXPECT_EQ(log, (std::vector<std::string>{"quick", "slow"}));
    EXPECT_EQ(clock.DelayedCallCount(), 0u);
}

TEST_F(ClockTest, RemovingAMethodRemovesEveryCopyOfItOnly)
{
    std::vector<std::string> log;
    Behaviour a(&registry, &log, "a");
    Behaviour b(&registry, &log, "b");
    clock.AddDelayedCall<&Behaviour::Fire>(0.01, a);
    clock.AddDelayedCall<&Behaviour::Fire>(0.02, a);
    clock.AddDelayedCall<&Behaviour::Other>(0.01, a);
    clock.AddDelayedCall<&Behaviour::Fire>(0.01, b);
    clock.RemoveDelayedCall<&Behaviour::Fire>(a);
    // Four records were added and both Fire records of a are gone, whatever their delays; its
    // Other record and the one for b remain.
    EXPECT_EQ(clock.DelayedCallCount(), 2u);
    TickAfter(50ms);
    // Walked from the last record to the first.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a/other"}));
}

TEST_F(ClockTest, ADyingObjectTakesItsDelayedCallsWithIt)
{
    std::vector<std::string> log;
    Behaviour survivor(&registry, &log, "survivor");
    {
        Behaviour doomed(&registry, &log, "doomed");
        clock.AddDelayedCall<&Behaviour::Fire>(0.01, doomed);
        // Naming doomed as the owner ties the lambda to that object's life, although the lambda
        // itself doesn't touch it.
        clock.AddDelayedCall(0.01, &doomed, [&log] { log.push_back("lambda of doomed"); });
        clock.AddDelayedCall<&Behaviour::Fire>(0.01, survivor);
        EXPECT_EQ(clock.DelayedCallCount(), 3u);
    }
    EXPECT_EQ(clock.DelayedCallCount(), 1u);
    TickAfter(50ms);
    EXPECT_EQ(log, std::vector<std::string>{"survivor"});
}

TEST_F(ClockTest, CallsMayScheduleRemoveAndClearDuringTheWalk)
{
    std::vector<std::string> log;
    Behaviour first(&registry, &log, "first");
    auto killer = std::make_unique<Behaviour>(&registry, &log, "victim");
    Behaviour* victim = killer.get();
    int owner = 0;
    clock.AddDelayedCall<&Behaviour::Fire>(0.01, *victim);  // walked last: gone by then
    clock.AddDelayedCall<&Behaviour::Fire>(0.01, first);
    // Added last and therefore walked first, so the victim dies before the walk gets to its
    // record.
    clock.AddDelayedCall(0.01, &owner, [&] {
        log.push_back("killer");
        killer.reset();  // the victim dies inside the walk
        // Added now: first counted in the next tick, even with no delay.
        clock.AddDelayedCall(0.0, &owner, [&] { log.push_back("late"); });
    });
    TickAfter(20ms);
    EXPECT_EQ(log, (std::vector<std::string>{"killer", "first"}));
    EXPECT_EQ(clock.DelayedCallCount(), 1u);
    TickAfter(20ms);
    EXPECT_EQ(log.back(), "late");

    // A call that clears everything (a node load) ends the walk's work.
    clock.AddDelayedCall<&Behaviour::Fire>(0.01, first);
    // Again walked first: the record added just before it is cleared before its turn, so the log
    // still ends with "late".
    clock.AddDelayedCall(0.01, &owner, [&] { clock.ClearDelayedCalls(); });
    TickAfter(20ms);
    EXPECT_EQ(log.back(), "late");
    EXPECT_EQ(clock.DelayedCallCount(), 0u);
}

// Stands in for the GUI loop. It keeps the handler for the test to call; true from the handler
// lets the loop wait, false asks for another round.
class RecordingIdleHost : public TVIdleHost {
public:
    void SetIdleHandler(std::function<bool()> h) override { handler = std::move(h); }
    void WakeIdle() override { ++wakes; }
    std::function<bool()> handler;
    int wakes = 0;
};

TEST(Clock, TheIdleLoopRunsTicksOnlyWhileEnabled)
{
    RecordingIdleHost host;
    int ticks = 0;
    {
        TVClock clock(nullptr, {}, &host);
        ASSERT_TRUE(host.handler);
        clock.SetTickHandler([&] { ++ticks; });
        EXPECT_TRUE(host.handler());  // disabled at creation: the GUI may wait
        EXPECT_EQ(ticks, 0);
        clock.SetEnabled(true);
        // Enabling has to wake the host, because a loop that is waiting doesn't call the handler
        // by itself.
        EXPECT_EQ(host.wakes, 1);
        EXPECT_FALSE(host.handler());
        EXPECT_FALSE(host.handler());
        EXPECT_EQ(ticks, 2);
        clock.SetEnabled(false);
        EXPECT_TRUE(clock.Idle());
        EXPECT_EQ(ticks, 2);
    }
    EXPECT_FALSE(host.handler);  // removed with the clock
}

TEST(Clock, TheDefaultSourceIsMonotonic)
{
    // Real time passes here, so just the bounds of a step can be checked.
    TVClock clock;
    for (int i = 0; i < 3; ++i) {
        clock.Tick();
        EXPECT_GE(clock.Step(), 0.0);
        EXPECT_LE(clock.Step(), TVClock::kMaxStep);
    }
}

}  // namespace
}  // namespace vt
