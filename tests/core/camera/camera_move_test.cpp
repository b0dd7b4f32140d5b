#include "core/camera/camera_move.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/math/program_random.h"

namespace vt {
namespace {

TEST(CameraMove, OnePeriodIsOneSineSwingEachWay)
{
    TVCameraShake shake;
    shake.amplitude = 10;
    shake.frequency = 1;
    shake.duration = 5;
    TVCameraMove move(shake);
    TVProgramRandom random;
    random.Seed(1);
    struct Case {
        double t;
        float yaw;
    };
    // Each step's time since the previous one.
    const Case cases[] = {
        {0.125, 10 * std::sin(std::numbers::pi_v<float> / 4)},
        {0.25, 10},
        {0.375, 10 * std::sin(std::numbers::pi_v<float> / 4)},
        {0.5, 0},
        {0.75, -10},
        {1.0, 0},
        {1.25, 10},
    };
    double previous = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(move.Step(c.t - previous, &random));
        previous = c.t;
        EXPECT_NEAR(move.Offset().yaw, c.yaw, 1e-4f) << "t = " << c.t;
        EXPECT_EQ(move.Offset().pitch, 0.0f);  // no spread: level swings
    }
}

TEST(CameraMove, ADecayingMoveEndsAtFivePercent)
{
    TVCameraShake shake;
    shake.amplitude = 8;
    shake.duration = 2;
    shake.decay = true;
    TVCameraMove move(shake);
    TVProgramRandom random;
    random.Seed(1);
    EXPECT_DOUBLE_EQ(move.CurrentAmplitude(), 8.0);
    move.Step(1.0, &random);
    EXPECT_NEAR(move.CurrentAmplitude(), 8 * std::sqrt(0.05), 1e-9);
    EXPECT_FALSE(move.Step(1.0, &random));  // 2 s: finished
    EXPECT_NEAR(move.CurrentAmplitude(), 0.4, 1e-9);
    EXPECT_TRUE(move.IsFinished());
    EXPECT_EQ(move.Offset().yaw, 0.0f);
}

TEST(CameraMove, SpreadTiltsSwingsWithinAQuarterTurn)
{
    TVCameraShake shake;
    shake.amplitude = 1;
    shake.frequency = 1;
    shake.duration = 100;
    shake.spread = 10;  // more than a quarter turn: limited to pi / 2
    TVCameraMove move(shake);
    EXPECT_FLOAT_EQ(move.Shake().spread, std::numbers::pi_v<float> / 2);
    TVProgramRandom random;
    random.Seed(7);
    bool tilted = false;
    for (int quarter = 0; quarter < 80; ++quarter) {
        move.Step(0.25, &random);  // a whole quarter at once: to the next peak or zero
        const TVAngleOffset o = move.Offset();
        EXPECT_NEAR(std::hypot(o.yaw, o.pitch), quarter % 2 == 0 ? 1.0 : 0.0, 1e-4);
        // Out on the first half of a period, back on the second; the tilt
        // is a fraction of the spread, so it only ever adds to the direction.
        if (quarter % 4 == 0) {
            EXPECT_GE(o.yaw, -1e-6f);
            EXPECT_GE(o.pitch, -1e-6f);
        } else if (quarter % 4 == 2) {
            EXPECT_LE(o.yaw, 1e-6f);
            EXPECT_LE(o.pitch, 1e-6f);
        }
        tilted = tilted || std::fabs(o.pitch) > 0.1f;
    }
    EXPECT_TRUE(tilted);
}

}  // namespace
}  // namespace vt
