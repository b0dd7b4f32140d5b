/*
 * Checks the curve from decibels to volume and the ramp that moves a level over time. The ramp
 * tests hand in every clock time themselves, so no real time passes. A ramp starts from the level
 * last set, and Update returns true on the call that reaches the target.
 */
#include "sound/playback/decibel_ramp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vt {
namespace {

TEST(DecibelsToVolume, SpansFullToFloor)
{
    EXPECT_FLOAT_EQ(DecibelsToVolume(0), 1.0f);
    EXPECT_NEAR(DecibelsToVolume(-96), 0.00001f, 1e-9f);
    // Half the decibels give the square root of the volume, about 0.00316, so the curve is
    // exponential between its two ends.
    EXPECT_NEAR(DecibelsToVolume(-48), std::sqrt(0.00001f), 1e-7f);
    EXPECT_GT(DecibelsToVolume(kMutedDb), DecibelsToVolume(kSilenceDb));
}

struct StartCase {
    const char* name;
    double duration;
    float from;
    float target;
    bool starts;
};

class RampStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(RampStart, StartsOnlyOnARealMove)
{
    const StartCase& c = GetParam();
    TVDecibelRamp ramp;
    ramp.Set(c.from);
    EXPECT_EQ(ramp.Start(TVDecibelRamp::Kind::External, c.duration, c.target, 10.0), c.starts);
    EXPECT_EQ(ramp.Active(), c.starts);
    // A ramp that does not start leaves the level where it was.
    EXPECT_FLOAT_EQ(ramp.Current(), c.from);
}

// The smallest step that counts as a move lies between 0.005 and 0.02 dB.
INSTANTIATE_TEST_SUITE_P(Cases, RampStart,
                         ::testing::Values(StartCase{"move", 1.0, -10, -20, true},
                                           StartCase{"zero_time", 0.0, -10, -20, false},
                                           StartCase{"tiny_step", 1.0, -10, -10.005f, false},
                                           StartCase{"just_enough", 1.0, -10, -10.02f, true}),
                         [](const auto& param) { return param.param.name; });

TEST(DecibelRamp, MovesInProportionAndEndsOnTarget)
{
    TVDecibelRamp ramp;
    ramp.Set(-96);
    ASSERT_TRUE(ramp.Start(TVDecibelRamp::Kind::VoiceFade, 2.0, 0, 100.0));
    EXPECT_FALSE(ramp.Update(100.5));
    // 96 dB in 2 s is 48 dB a second: after 0.5 s, -96 + 24 = -72.
    EXPECT_FLOAT_EQ(ramp.Current(), -72);
    // Paused, time passes without moving it.
    ramp.Pause();
    EXPECT_FALSE(ramp.Update(150.0));
    EXPECT_FLOAT_EQ(ramp.Current(), -72);
    ramp.Resume();
    // Only the second since the paused Update at 150 counts: -72 + 48 = -24.
    EXPECT_FALSE(ramp.Update(151.0));
    EXPECT_FLOAT_EQ(ramp.Current(), -24);
    EXPECT_TRUE(ramp.Update(160.0));
    EXPECT_FLOAT_EQ(ramp.Current(), 0);
    EXPECT_FALSE(ramp.Active());
    EXPECT_FALSE(ramp.Update(161.0));
}

}  // namespace
}  // namespace vt
