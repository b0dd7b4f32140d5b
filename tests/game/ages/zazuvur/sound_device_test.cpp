// The signal device of Zazuvur by day: its trace's timing from the node's
// start (curves, randomised periods never below 1 ms, dots), the outputs per
// frame, and the two variables other behaviours switch through it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include "core/animation/interpolator_object.h"
#include "game/ages/zazuvur/signal_device.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"

namespace vt::gametest {
namespace {

constexpr TVNodeLocation kDeviceNode{5, 2, 31};
const std::string kRemovePower = "global.state.sound_puzzle.sound_device_remove_power";
const std::string kFlatLines = "global.state.sound_puzzle.sound_device_force_flatlines";

// Every member the device reads, each with a value that works: a 1000 ms
// scroll over a range of 2 of a slice of 0.5, fades every 100 ms, shakes
// every 60 and 80 ms, each pulse a second long, dots every 30 and 45 ms.
BehaviourCase DeviceCase()
{
    NightCaseWriter w(sounddevice::kKey, kDeviceNode);
    w.Variable("m_removePowerVariable", kRemovePower, TVValueKind::Bool, false);
    w.Variable("m_forceFlatLinesVariable", kFlatLines, TVValueKind::Bool, false);
    // A variation of 0 keeps the periods at the members' own values, so the tests can count exact
    // milliseconds; the seeded test raises it.
    w.Number("m_signalDisplayTimeSlice", "f32", "0.5").Number("m_effectsPeriodVariation", "f32", "0");
    w.Number("m_scrollingPeriod", "s32", "1000").Number("m_scrollingRange", "f32", "2");
    w.Number("m_fadingPeriod", "s32", "100").Number("m_fadingDuration", "s32", "1000");
    w.Number("m_fadingMinValue", "f32", "0.25").Number("m_fadingNbCycle", "f32", "1");
    const char* shakePeriods[] = {"60", "80"};
    // The fraction in 45.9 is there to be cut: the device is expected to hold a period of 45 whole
    // milliseconds.
    const char* dotPeriods[] = {"30", "45.9"};
    for (std::size_t i = 0; i < 2; ++i) {
        // The lambda holds the index, so each pair of members below is written for the same shake
        // or dot.
        const auto e = [i](std::string_view m) { return TVAIObject::ElementName(m, {i}); };
        w.Number(e("m_shakingPeriod"), "s32", shakePeriods[i]).Number(e("m_shakingDuration"), "s32", "1000");
        w.Number(e("m_shakingRange"), "f32", "0.5").Number(e("m_shakingNbCycle"), "f32", "1");
        w.Number(e("m_movingDotSpeed"), "f32", "4").Number(e("m_movingDotRadius"), "f32", "3");
        w.Number(e("m_movingDotPeriod"), "f32", dotPeriods[i]);
    }
    return w.Done();
}

// Throws when the device is missing, so a test ends with a message before using a null pointer. A
// gtest ASSERT cannot do this, as it needs a function that returns void.
sounddevice& DeviceOf(BehaviourTestBed& bed)
{
    auto* device = bed.Find<sounddevice>(sounddevice::kKey);
    if (device == nullptr)
        throw std::runtime_error("no device in the node");
    return *device;
}

const TVFloatWaveInterpolator& WaveOf(const sounddevice& device, std::size_t curve)
{
    // The cast to a reference throws std::bad_cast if the curve has another kind of interpolator,
    // which fails the test at this point.
    return dynamic_cast<const TVFloatWaveInterpolator&>(*device.CurveObject(curve).Interpolator());
}

TEST(SignalDevice, TheStartSetsTheCurvesAndTimersFromTheMembersAndDoesSoAgainOnAReload)
{
    auto bed = LoadedCase(DeviceCase());
    // The second pass checks the device after the reload at the end of the first, and it is looked
    // up anew since the reload may have replaced it.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        sounddevice& device = DeviceOf(*bed);
        const TVInterpolatorObject& scroll = device.CurveObject(sounddevice::kScroll);
        // The scroll runs and loops from the start, while the fade and the two shakes stand still
        // until their first period has passed.
        EXPECT_TRUE(scroll.IsPlaying());
        EXPECT_TRUE(scroll.Interpolator()->IsLooping());
        EXPECT_EQ(scroll.Interpolator()->Duration(), 1000u);
        EXPECT_EQ(WaveOf(device, sounddevice::kScroll).Amplitude(), 1.0f);
        for (std::size_t curve : {sounddevice::kFade, sounddevice::kShake0, sounddevice::kShake1}) {
            EXPECT_FALSE(device.CurveObject(curve).IsPlaying()) << curve;
            EXPECT_FALSE(device.CurveObject(curve).Interpolator()->IsLooping()) << curve;
            EXPECT_EQ(WaveOf(device, curve).Amplitude(), 2.0f) << curve;
            EXPECT_EQ(WaveOf(device, curve).Frequency(), 1.0f) << curve;
        }
        // The range member of 2 times the time slice of 0.5 gives 1.
        EXPECT_EQ(device.ScrollingRange(), 1.0f);
        EXPECT_EQ(device.Fading().period, 100u);
        EXPECT_EQ(device.Fading().elapsed, 0u);
        EXPECT_EQ(device.Fading().on, 1);
        EXPECT_EQ(device.Shaking(1).period, 80u);
        EXPECT_EQ(device.ShakeFactor(0), 1.0f);
        EXPECT_EQ(device.Dot(0).period, 30u);
        EXPECT_EQ(device.Dot(1).period, 45u);
        EXPECT_EQ(device.DotSpeed(1), 0.125f);
        EXPECT_EQ(device.DotRadius(1), 0.0f);
        bed->Reload();
    }
}

TEST(SignalDevice, AThousandMillisecondScrollCycleLastsHalfASecond)
{
    auto bed = LoadedCase(DeviceCase());
    // The curve runs twice a frame: 25 ms frames take it a twentieth of its
    // cycle on; offset = wave * range * slice, the wave from 0.5 up to 1.
    struct Tick {
        int frames;
        float offset;
    };
    // Five 25 ms frames, each counted twice, move the curve by 250 ms, a quarter of its 1000 ms
    // cycle. The offset starts at 0.5, peaks at 1, passes 0.5 and 0, and is back at 0.5 after 20
    // frames, which is 500 ms of game time. The rows build on one another, so their order matters.
    const Tick ticks[] = {{5, 1.0f}, {5, 0.5f}, {5, 0.0f}, {5, 0.5f}, {5, 1.0f}};
    for (const Tick& tick : ticks) {
        bed->Frames(tick.frames, 0.025);
        EXPECT_NEAR(DeviceOf(*bed).ScrollOffset(), tick.offset, 1e-4);
    }
}

TEST(SignalDevice, PulsesAndDotsComeEachPeriodAndFramesBelowAMillisecondAddNothing)
{
    auto bed = LoadedCase(DeviceCase());
    sounddevice& device = DeviceOf(*bed);
    // 0.9 ms is less than one whole millisecond, so the timers stay at 0.
    bed->Frame(0.0009);
    EXPECT_EQ(device.Fading().elapsed, 0u);
    EXPECT_EQ(device.Dot(0).elapsed, 0u);

    bed->Frame(0.025);
    EXPECT_EQ(device.Fading().elapsed, 25u);
    // 25 ms is short of the dot's 30 ms period, so it has no radius yet.
    EXPECT_EQ(device.DotRadius(0), 0.0f);
    bed->Frame(0.025);  // 50 ms: dot 0 has passed its 30 ms
    // The rest is carried into the next period: 50 - 30 = 20. Dot 1 has passed its 45 ms in the
    // same frame, so both dots have their radius.
    EXPECT_EQ(device.Dot(0).elapsed, 20u);
    EXPECT_EQ(device.DotRadius(0), 1.5f);
    EXPECT_EQ(device.DotRadius(1), 1.5f);
    EXPECT_FALSE(device.CurveObject(sounddevice::kShake0).IsPlaying());
    bed->Frame(0.025);  // 75 ms: shake 0's first pulse, 15 ms into its period
    // 75 - 60 = 15, so the pulse began inside this frame, while the fade still waits for its 100
    // ms.
    EXPECT_EQ(device.Shaking(0).elapsed, 15u);
    EXPECT_TRUE(device.CurveObject(sounddevice::kShake0).IsPlaying());
    EXPECT_FALSE(device.CurveObject(sounddevice::kFade).IsPlaying());
    bed->Frames(3, 0.025);  // 150 ms: the fade's pulse has begun
    // 150 - 100 = 50 ms into the fade's second period.
    EXPECT_EQ(device.Fading().elapsed, 50u);
    EXPECT_TRUE(device.CurveObject(sounddevice::kFade).IsPlaying());
    // A shake of range 0.5 keeps its factor within 0.5 .. 1.5, the fade
    // within its floor and 1.
    for (int frame = 0; frame < 40; ++frame) {
        bed->Frame(0.005);
        EXPECT_GE(device.ShakeFactor(0), 0.5f);
        EXPECT_LE(device.ShakeFactor(0), 1.5f);
        EXPECT_GE(device.FadeLevel(), 0.25f);
        EXPECT_LE(device.FadeLevel(), 1.0f);
    }
}

TEST(SignalDevice, SeededPulsesDrawTheirPeriodsAndCycleCountsWithinTheirRanges)
{
    // The first two fields are member values; counts holds the cycle counts that must turn up, and
    // lowest and highest are inclusive bounds for the period in milliseconds.
    struct Draws {
        const char* cycles;
        const char* variation;
        std::set<float> counts;
        std::uint32_t lowest;
        std::uint32_t highest;
    };
    // A variation of 1 spreads the period of 20 by half of itself to each side, from 10 up to but
    // not including 30. A cycle count of 4 draws whole counts from 1 to 4, and 0.2 draws 0 or 1.
    const Draws rows[] = {
        {"1", "0", {1.0f}, 20, 20},
        {"4", "0", {1.0f, 2.0f, 3.0f, 4.0f}, 20, 20},
        {"1", "1", {1.0f}, 10, 29},
        {"0.2", "0", {0.0f, 1.0f}, 20, 20},
    };
    for (const Draws& row : rows) {
        SCOPED_TRACE(std::string(row.cycles) + " cycles, variation " + row.variation);
        BehaviourCase c = DeviceCase();
        MemberOf(c, "m_fadingPeriod").value = "20";
        MemberOf(c, "m_fadingNbCycle").value = row.cycles;
        MemberOf(c, "m_effectsPeriodVariation").value = row.variation;
        auto bed = LoadedCase(c);
        // A fixed seed repeats the same draws on each run; without it a rare count could be missed
        // now and then and the set comparison would fail.
        bed->random.Seed(1234);
        sounddevice& device = DeviceOf(*bed);
        std::set<float> counts;
        for (int frame = 0; frame < 400; ++frame) {
            // A 30 ms frame is longer than the longest period of 29 ms, so at least one period
            // ends in each frame.
            bed->Frame(0.03);
            counts.insert(WaveOf(device, sounddevice::kFade).Frequency());
            EXPECT_GE(device.Fading().period, row.lowest);
            EXPECT_LE(device.Fading().period, row.highest);
        }
        // Comparing whole sets catches a count outside the range as well as one that was never
        // drawn.
        EXPECT_EQ(counts, row.counts);
    }
}

TEST(SignalDevice, PeriodsBelowAMillisecondAndFloatsOutOfRangeCountAsTheirBoundsWithoutAHang)
{
    struct Row {
        const char* what;
        const char* member;
        const char* value;
    };
    const Row rows[] = {
        {"no fading period", "m_fadingPeriod", "0"},
        {"a negative shaking period", "m_shakingPeriod[0]", "-40"},
        {"a variation drawing periods below zero", "m_effectsPeriodVariation", "3"},
        {"a negative dot period", "m_movingDotPeriod[0]", "-5"},
        {"a dot period past 32 bits", "m_movingDotPeriod[1]", "3e38"},
        {"a cycle count past 32 bits", "m_shakingNbCycle[1]", "3e38"},
        {"a dot without speed", "m_movingDotSpeed[0]", "0"},
        {"no curve durations", "m_fadingDuration", "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BehaviourCase c = DeviceCase();
        // Each row starts from a shake and a scroll without duration, and its own member is
        // spoiled on top of that.
        MemberOf(c, "m_shakingDuration[0]").value = "0";
        MemberOf(c, "m_scrollingPeriod").value = "0";
        MemberOf(c, row.member).value = row.value;
        auto bed = LoadedCase(c);
        sounddevice& device = DeviceOf(*bed);
        // A frame of 100 ms holds a hundred periods of 1 ms, so the timers have to catch up over
        // many periods in one step and still finish.
        bed->Frames(20, 0.1);
        EXPECT_GE(device.Fading().period, 1u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_GE(device.Shaking(i).period, 1u);
            EXPECT_GE(device.Dot(i).period, 1u);
            // The time left over is always less than a period; with a period of 1 ms it can only
            // be 0.
            EXPECT_LT(device.Dot(i).elapsed, device.Dot(i).period);
        }
        // Durations of 0 count as 1 ms, the same lower bound as the periods.
        EXPECT_EQ(device.CurveObject(sounddevice::kScroll).Interpolator()->Duration(), 1u);
        EXPECT_EQ(device.CurveObject(sounddevice::kShake0).Interpolator()->Duration(), 1u);
    }
    BehaviourCase c = DeviceCase();
    MemberOf(c, "m_movingDotPeriod[1]").value = "3e38";
    MemberOf(c, "m_movingDotSpeed[0]").value = "0";
    auto bed = LoadedCase(c);
    // 3e38 is far beyond 4294967295, the largest 32-bit value, and converting such a float
    // directly is undefined in C++, so the period has to stop at that bound.
    EXPECT_EQ(DeviceOf(*bed).Dot(1).period, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(DeviceOf(*bed).DotSpeed(0), 0.0f);
}

// Counts change events. The event holds a pointer to the counter, so the counter has to be removed
// from the event before it goes out of scope.
struct ChangeCounter {
    void OnChange(TVValue*) { ++changes; }
    int changes = 0;
};

TEST(SignalDevice, TheSwitchesSetTheirVariablesOnceAChangeAndConvertAnotherCellKind)
{
    BehaviourCase c = DeviceCase();
    // The device's member expects a bool, but this cell is made U32, so the switch has to write 1
    // in the cell's own kind.
    StateOf(c, kFlatLines).kind = TVValueKind::U32;
    StateOf(c, kFlatLines).value = std::int64_t{0};
    auto bed = LoadedCase(c);
    sounddevice& device = DeviceOf(*bed);
    ChangeCounter counter;
    TVValue* power = bed->State(kRemovePower)->Value();
    power->ChangeEvent().Add<&ChangeCounter::OnChange>(&counter);
    device.SetRemovePower(true);
    // Setting the same value again raises no event, so the count stays at 1.
    device.SetRemovePower(true);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_TRUE(power->GetBool());
    // The counter is destroyed before the bed, as it was declared later, and the event must not
    // keep a pointer to it.
    power->ChangeEvent().Remove<&ChangeCounter::OnChange>(&counter);

    device.SetForceFlatLines(true);
    EXPECT_EQ(bed->State(kFlatLines)->Value()->GetU32(), 1u);

    // This device is made without a node or members, so it has no variables to switch; both calls
    // have to pass without a warning.
    BehaviourTestBed bare;
    auto made = bare.Make(sounddevice::kKey);
    auto* lone = dynamic_cast<sounddevice*>(made.get());
    ASSERT_NE(lone, nullptr);
    lone->SetRemovePower(true);
    lone->SetForceFlatLines(true);
    EXPECT_EQ(bare.Warnings(), 0u);
}

TEST(SignalDevice, FramesAfterTheNodeIsLeftTouchNothingOfIt)
{
    auto bed = LoadedCase(DeviceCase());
    // A few frames run first, so the device is at work when its node is left.
    bed->Frames(3);
    bed->Load({5, 2, 10});
    // These frames run with the device's node gone; a frame hook left behind would be called here.
    bed->Frames(10);
    EXPECT_EQ(bed->Find<sounddevice>(sounddevice::kKey), nullptr);
}

TEST(SignalDevice, TheFullManifestBindsQuietly)
{
    ExpectManifestBindsQuietly(DeviceCase());
}

TEST(SignalDevice, BadDataLeavesDefinedFallbacks)
{
    const BehaviourCase c = DeviceCase();
    // The rows spoil different members, so the check asks for the one bound that holds for all of
    // them: a fading period of at least 1 ms.
    RunRobustnessTable(c, RobustnessTable(c), [](BehaviourTestBed& bed, const RobustnessCase& row) {
        SCOPED_TRACE(row.name);
        auto* device = bed.Find<sounddevice>(sounddevice::kKey);
        ASSERT_NE(device, nullptr);
        EXPECT_GE(device->Fading().period, 1u);
    });
}

}  // namespace
}  // namespace vt::gametest
