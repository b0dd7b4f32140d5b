#include "core/math/math_curves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vt {
namespace {

TEST(MathCurves, RoundToIntRoundsHalfToEven)
{
    struct Case {
        double value;
        std::int64_t expected;
    };
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},   {-0.5, 0},         {-1.5, -2},
        {-2.5, -2}, {2.4, 2},   {2.6, 3},   {-2.6, -3}, {3e9, 3000000000}, {-7.0, -7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

TEST(MathCurves, EaseInOutPieces)
{
    // a = b = 0.25: k = 1 / 1.5.
    struct Case {
        float t, easeIn, easeOut, expected;
    };
    const Case cases[] = {
        {0.0f, 0.25f, 0.25f, 0.0f},
        {0.125f, 0.25f, 0.25f, 1.0f / 24},       // k / a * t^2
        {0.25f, 0.25f, 0.25f, 1.0f / 6},         // both pieces meet here
        {0.5f, 0.25f, 0.25f, 0.5f},              // k * (2t - a)
        {0.875f, 0.25f, 0.25f, 1 - 1.0f / 24},   // 1 - k / b * (1 - t)^2
        {1.0f, 0.25f, 0.25f, 1.0f},
        {0.5f, 0.6f, 0.6f, 0.5f},                // scaled to 0.5 each
        {0.3f, 0.0f, 0.0f, 0.3f},                // no easing at all
        {1.0f, 0.3f, 0.0f, 1.0f},                // empty ease-out piece
        {0.0f, 0.0f, 0.3f, 0.0f},                // empty ease-in piece
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseInOut(c.t, c.easeIn, c.easeOut), c.expected, 1e-6f)
            << c.t << " " << c.easeIn << " " << c.easeOut;
    // Zero fractions never divide by zero, also outside 0..1.
    EXPECT_TRUE(std::isfinite(EaseInOut(-0.1f, 0.0f, 0.3f)));
    EXPECT_EQ(EaseInOut(1.2f, 0.3f, 0.0f), 1.0f);
}

TEST(MathCurves, AngleBetweenDirections)
{
    struct Case {
        float pitch1, yaw1, pitch2, yaw2, expected;
    };
    const Case cases[] = {
        {0, 350, 0, 10, 20},  // across north
        {0, 10, 0, 350, 20},
        {0, 0, 90, 0, 90},
        {45, 0, 45, 180, 90},
        {0, 0, 0, 180, 180},
        {30, 123, 30, 123, 0},  // equal directions: 0, not NaN from rounding
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AngleBetweenDirections(c.pitch1, c.yaw1, c.pitch2, c.yaw2), c.expected, 1e-3f);
}

TEST(MathCurves, SineTableEntries)
{
    const SineTable& table = GetSineTable();
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[256], 16383);
    EXPECT_EQ(table[257], 16384);
    EXPECT_EQ(table[258], 16384);
    EXPECT_EQ(table[1029], -44);
    SineTable built{};
    BuildSineTable(built);
    EXPECT_EQ(built, table);
}

TEST(MathCurves, FastSinIndexesInsideTheTable)
{
    struct Case {
        std::int32_t angle, expected;
    };
    const Case cases[] = {
        {0, 0},
        {25700, 16384},                    // index 257, the peak
        {25799, 16384},                    // truncated to the same index
        {kFastSinTurn - 1, -44},           // index 1029
        {103000, 0},                       // index 1030 wraps to 0
        {-100, -44},                       // below the range: still a table entry
        {-2147483647 - 1, GetSineTable()[static_cast<std::size_t>(((-21474836 % 1030) + 1030) % 1030)]},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FastSin(c.angle), c.expected) << c.angle;
}

}  // namespace
}  // namespace vt
