/*
 * Checks the vector and plane helpers with inputs whose results come out by hand, such as lengths
 * of 5 and 7. Besides the plain arithmetic it fixes the handedness of the cross product and what
 * happens to input without a direction, which comes back unchanged.
 */
#include "core/math/math_vector.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathVector, CrossProductFollowsTheRightHandRule)
{
    struct Case {
        Vector3 a, b, expected;
    };
    // The last row by hand: (3*7 - 4*6, 4*5 - 2*7, 2*6 - 3*5) = (-3, 6, -3). Swapping the operands
    // flips the sign, as the fourth row shows.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{2, 3, 4}, {5, 6, 7}, {-3, 6, -3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vec3Cross(c.a, c.b), c.expected);
}

TEST(MathVector, LengthsDotAndNormalisation)
{
    EXPECT_FLOAT_EQ(Vec3Length({2, 3, 6}), 7.0f);
    // The difference is (2, 3, 6), the vector of length 7 from above.
    EXPECT_FLOAT_EQ(Vec3Distance({1, 1, 1}, {3, 4, 7}), 7.0f);
    EXPECT_FLOAT_EQ(Vec3Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    ExpectNear(Vec3Normalize({3, 4, 0}), {0.6f, 0.8f, 0});
    // The zero vector has no direction and stays zero instead of turning into NaN.
    EXPECT_EQ(Vec3Normalize({0, 0, 0}), (Vector3{0, 0, 0}));
    EXPECT_TRUE(Vec3IsZero({0, -0.0f, 0}));
    // The square of 1e-30 underflows to 0 in a float, so a test on the squared length would
    // wrongly call this vector zero.
    EXPECT_FALSE(Vec3IsZero({0, 1e-30f, 0}));
}

TEST(MathVector, HomogeneousConversions)
{
    EXPECT_EQ(Vec3ToVec4({1, 2, 3}), (Vector4{1, 2, 3, 1}));
    // The way back divides by w: (2, 4, 6) / 2.
    EXPECT_EQ(Vec4ToVec3({2, 4, 6, 2}), (Vector3{1, 2, 3}));
}

TEST(MathVector, PlaneNormalizeScalesTheWholePlane)
{
    EXPECT_EQ(PlaneNormalize({0, 0, 2, 4}), (Plane{0, 0, 1, 2}));
    // The normal (3, 0, 4) has length 5, and d is divided by it too: -10 / 5 = -2. Scaling the
    // normal alone would move the plane.
    const Plane p = PlaneNormalize({3, 0, 4, -10});
    EXPECT_FLOAT_EQ(p.a, 0.6f);
    EXPECT_FLOAT_EQ(p.c, 0.8f);
    EXPECT_FLOAT_EQ(p.d, -2.0f);
    // A plane without a normal is left alone rather than filled with infinities.
    EXPECT_EQ(PlaneNormalize({0, 0, 0, 1}), (Plane{0, 0, 0, 1}));
}

}  // namespace
}  // namespace vt
