/*
 * Ties the quaternion functions to the matrix functions, so that a rotation may be held in either
 * form and composed in the same order. Most checks convert a quaternion with QuatToMatrix or turn
 * a vector by it and compare with the matrix or hand-worked result. The later tests cover blending
 * between rotations and the full transformation built from scaling, rotation and translation.
 * Which functions normalise their axis and which take it as given is part of what is checked.
 */
#include "core/math/math_quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vt {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance = 1e-6f)
{
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "m" << i << j;
}

// Compares components, so q and -q count as different here although they are the same rotation.
// Where the sign does not matter, compare through QuatToMatrix instead.
void ExpectNear(const Quaternion& actual, const Quaternion& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathQuaternion, AxisRotationsMatchTheMatrixRotations)
{
    const float angle = 0.7f;
    ExpectNear(QuatToMatrix(QuatFromAxisAngle({1, 0, 0}, angle)), MatRotationX(angle));
    ExpectNear(QuatToMatrix(QuatFromAxisAngle({0, 1, 0}, angle)), MatRotationY(angle));
    ExpectNear(QuatToMatrix(QuatFromAxisAngle({0, 0, 1}, angle)), MatRotationZ(angle));
    const Quaternion q = QuatFromAxisAngle({0, 0, 1}, kPi / 2);
    const float h = std::sqrt(0.5f);
    // The components hold the half angle: sin 45 and cos 45 degrees, both about 0.7071.
    ExpectNear(q, {0, 0, h, h});
    // The axis is not normalised.
    ExpectNear(QuatFromAxisAngle({0, 0, 2}, kPi / 2), {0, 0, 2 * h, h});
}

TEST(MathQuaternion, MultiplyAppliesTheLeftRotationFirst)
{
    const Quaternion z90 = QuatFromAxisAngle({0, 0, 1}, kPi / 2);
    const Quaternion x90 = QuatFromAxisAngle({1, 0, 0}, kPi / 2);
    // The product in the other order differs only in y, +0.5 instead of -0.5, so that sign tells
    // the two orders apart.
    const Quaternion zThenX = QuatMultiply(z90, x90);
    // By hand from the component formulas.
    ExpectNear(zThenX, {0.5f, -0.5f, 0.5f, 0.5f});
    // (1, 0, 0): Z turns it to (0, 1, 0), X then to (0, 0, 1).
    ExpectNear(Vec3RotateByQuat({1, 0, 0}, zThenX), {0, 0, 1});
    // X leaves (1, 0, 0) where it is, and Z then turns it to (0, 1, 0).
    ExpectNear(Vec3RotateByQuat({1, 0, 0}, QuatMultiply(x90, z90)), {0, 1, 0});
    // The same order as the matrices.
    const Quaternion a = QuatFromAxisAngle({1, 0, 0}, 0.5f);
    // Normalised by hand, because QuatFromAxisAngle takes the axis length as given and the matrix
    // comparison needs a unit quaternion.
    const Quaternion b = QuatFromAxisAngle(Vec3Normalize({1, 2, 3}), 1.1f);
    ExpectNear(QuatToMatrix(QuatMultiply(a, b)), QuatToMatrix(a) * QuatToMatrix(b));
}

TEST(MathQuaternion, EulerAnglesComposeXThenYThenZ)
{
    ExpectNear(QuatToMatrix(QuatFromEuler(0.3f, 0.5f, 0.7f)), MatRotationXYZ(0.3f, 0.5f, 0.7f));
}

TEST(MathQuaternion, RotateAboutAxisNormalisesTheAxisAndActsFirst)
{
    const Quaternion q = QuatFromAxisAngle({1, 0, 0}, kPi / 2);
    // The axis has length 5 and still gives the result for the unit axis, unlike in
    // QuatFromAxisAngle. The new turn goes in as the left factor, so it acts before q.
    const Quaternion r = QuatRotateAboutAxis(q, {0, 0, 5}, kPi / 2);
    ExpectNear(r, QuatMultiply(QuatFromAxisAngle({0, 0, 1}, kPi / 2), q));
}

TEST(MathQuaternion, SlerpFollowsTheShortArc)
{
    const Quaternion identity = kIdentityQuaternion;
    const Quaternion z90 = QuatFromAxisAngle({0, 0, 1}, kPi / 2);
    // Halfway through 90 degrees is 45 degrees about the same axis.
    ExpectNear(QuatSlerp(identity, z90, 0.5f), QuatFromAxisAngle({0, 0, 1}, kPi / 4));
    ExpectNear(QuatSlerp(identity, z90, 0), identity);
    ExpectNear(QuatSlerp(identity, z90, 1), z90);

    // -q is the same rotation: the blend stays at q for every t.
    const Quaternion q = QuatFromAxisAngle(Vec3Normalize({1, 1, 0}), 0.8f);
    // The dot product of q and minusQ is -1, so a blend that ignored the sign would take the long
    // way round. The result keeps the sign of the first argument: even t = 1 gives q, not minusQ.
    const Quaternion minusQ{-q.x, -q.y, -q.z, -q.w};
    for (const float t : {0.0f, 0.3f, 0.5f, 1.0f})
        ExpectNear(QuatSlerp(q, minusQ, t), q);
}

TEST(MathQuaternion, NearlyEqualRotationsBlendLinearlyWithoutRenormalising)
{
    const Quaternion a{0, 0, 0, 1};
    // The sine of the angle, by which spherical weights divide, would be 0 here. Linear weights of
    // 0.5 each give x = 0.00015.
    const Quaternion b{0.0003f, 0, 0, 1};  // cosine 1: linear weights
    const Quaternion r = QuatSlerp(a, b, 0.5f);
    EXPECT_FLOAT_EQ(r.x, 0.00015f);
    EXPECT_FLOAT_EQ(r.w, 1.0f);
}

TEST(MathQuaternion, SquadOfEqualKeysIsThatKey)
{
    const Quaternion q = QuatFromAxisAngle({0, 1, 0}, 0.4f);
    ExpectNear(QuatSquad(q, q, q, q, 0.37f), q);
    // t = 0 gives the first key, t = 1 the last inner one.
    const Quaternion q1 = QuatFromAxisAngle({0, 0, 1}, 0.1f);
    const Quaternion c = QuatFromAxisAngle({0, 0, 1}, 0.9f);
    // At both ends the two middle arguments drop out: only q1 counts at t = 0 and only c at t = 1.
    ExpectNear(QuatSquad(q1, q, q, c, 0), q1);
    ExpectNear(QuatSquad(q1, q, q, c, 1), c);
}

TEST(MathQuaternion, TransformationScalesAndRotatesAboutTheirCentres)
{
    const Quaternion none = kIdentityQuaternion;
    const Quaternion z90 = QuatFromAxisAngle({0, 0, 1}, kPi / 2);
    // The fields up to the translation follow the argument order of MatTransformation.
    struct Case {
        Vector3 scalingCentre;
        Quaternion scalingRotation;
        Vector3 scaling, rotationCentre;
        Quaternion rotation;
        Vector3 translation, point, expected;
    };
    // Traced for the rotation case: (2, 1, 0) lies at (1, 0, 0) from the centre, turns to (0, 1,
    // 0), and adding the centre and the translation gives (1, 2, 5). In the cases scaled by 2 the
    // translation still adds 5, not 10, so it comes after the scaling.
    const Case cases[] = {
        // Scaling by 2 about (1, 0, 0) keeps that point and doubles distances from it.
        {{1, 0, 0}, none, {2, 2, 2}, {0, 0, 0}, none, {0, 0, 5}, {1, 0, 0}, {1, 0, 5}},
        {{1, 0, 0}, none, {2, 2, 2}, {0, 0, 0}, none, {0, 0, 5}, {2, 0, 0}, {3, 0, 5}},
        // Rotation by 90 degrees about Z around (1, 1, 0).
        {{0, 0, 0}, none, {1, 1, 1}, {1, 1, 0}, z90, {0, 0, 5}, {2, 1, 0}, {1, 2, 5}},
        // Scaling in a frame turned by 90 degrees about Z: the x factor acts along world y.
        {{0, 0, 0}, z90, {3, 1, 1}, {0, 0, 0}, none, {0, 0, 0}, {0, 1, 0}, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        const Matrix m = MatTransformation(c.scalingCentre, c.scalingRotation, c.scaling, c.rotationCentre,
                                           c.rotation, c.translation);
        ExpectNear(Vec3TransformPoint(c.point, m), c.expected, 1e-5f);
    }
}

}  // namespace
}  // namespace vt
