/*
 * Holds the matrix functions to results worked out by hand, under the convention that a point is a
 * row vector multiplied from the left. The rotation and translation tests fix where the sines and
 * the offset sit in the matrix, and the product tests build on that to fix which factor acts
 * first. Small integer inputs are compared exactly, while results that pass through sines, cosines
 * or divisions go through ExpectNear.
 */
#include "core/math/math_matrix.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vt {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Compares element by element, so a failure names its place: "m12" is row 1, column 2.
void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance = 1e-6f)
{
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "m" << i << j;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathMatrix, RotationsTurnRowVectorsCounterClockwiseAboutTheirAxis)
{
    struct Case {
        Matrix rotation;
        Vector3 from, to;
    };
    // A row vector picks out rows: (1, 0, 0) under a turn about Z returns row 0, which is (cos,
    // sin, 0) = (0, 1, 0) at 90 degrees.
    const Case cases[] = {
        {MatRotationZ(kPi / 2), {1, 0, 0}, {0, 1, 0}},
        {MatRotationZ(kPi / 2), {0, 1, 0}, {-1, 0, 0}},
        {MatRotationX(kPi / 2), {0, 1, 0}, {0, 0, 1}},
        {MatRotationX(kPi / 2), {0, 0, 1}, {0, -1, 0}},
        {MatRotationY(kPi / 2), {0, 0, 1}, {1, 0, 0}},
        {MatRotationY(kPi / 2), {1, 0, 0}, {0, 0, -1}},
        {MatRotationAxis({0, 0, 1}, kPi / 2), {1, 0, 0}, {0, 1, 0}},
    };
    // The cosine of the float nearest to pi / 2 is not exactly 0, hence the tolerance.
    for (const Case& c : cases)
        ExpectNear(Vec3TransformPoint(c.from, c.rotation), c.to);
    // The layout itself: sin in m12 for X, in m20 for Y, in m01 for Z.
    const Matrix x = MatRotationX(kPi / 6);
    // sin 30 degrees is 0.5. The pair m12 and m21 differs only in sign, so a transposed matrix,
    // which turns the other way, fails here.
    EXPECT_FLOAT_EQ(x.m[1][2], 0.5f);
    EXPECT_FLOAT_EQ(x.m[2][1], -0.5f);
    EXPECT_FLOAT_EQ(MatRotationY(kPi / 6).m[2][0], 0.5f);
    EXPECT_FLOAT_EQ(MatRotationZ(kPi / 6).m[0][1], 0.5f);
}

TEST(MathMatrix, TranslationLivesInRowThreeAndTheLeftFactorActsFirst)
{
    const Matrix t = MatTranslation({10, 20, 30});
    EXPECT_EQ(Vec3TransformPoint({1, 2, 3}, t), (Vector3{11, 22, 33}));
    // The device takes the sixteen floats row by row: the translation is at 12..14.
    EXPECT_EQ(t.Data()[12], 10.0f);
    EXPECT_EQ(t.Data()[13], 20.0f);
    EXPECT_EQ(t.Data()[14], 30.0f);

    const Matrix move = MatTranslation({1, 0, 0});
    const Matrix turn = MatRotationZ(kPi / 2);
    // The origin shows the order: moved first it reaches (1, 0, 0) and is then turned to (0, 1,
    // 0), but turned first it stays put and only the move counts.
    ExpectNear(Vec3TransformPoint({0, 0, 0}, move * turn), {0, 1, 0});  // move, then turn
    ExpectNear(Vec3TransformPoint({0, 0, 0}, turn * move), {1, 0, 0});  // turn, then move

    const Matrix scale = MatScaling({2, 3, 4, 1});
    // Scaling on the left leaves the offset (1, 2, 3) as it is; on the right it scales the offset
    // too, to (2, 6, 12).
    EXPECT_EQ(scale * MatTranslation({1, 2, 3}), MatMake(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1));
    EXPECT_EQ(MatTranslation({1, 2, 3}) * scale, MatMake(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1));
    EXPECT_EQ(MatProduct(scale, t), MatMultiply(scale, t));
}

TEST(MathMatrix, MultiplyOfAGeneralPairByHand)
{
    const Matrix a = MatMake(1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 4, 8, 3, 1, 1, 2);
    const Matrix b = MatMake(1, 0, 2, 0, 0, 1, 0, 3, 1, 1, 1, 1, 0, 2, 0, 1);
    // Row 0 of a * b: (1+3, 2+3+8, 2+3, 6+3+4).
    EXPECT_EQ(a * b, MatMake(4, 13, 5, 13, 12, 29, 17, 33, 6, 26, 8, 30, 4, 6, 7, 6));
    EXPECT_EQ(MatTranspose(a), MatMake(1, 5, 2, 3, 2, 6, 6, 1, 3, 7, 4, 1, 4, 8, 8, 2));
}

TEST(MathMatrix, MultiplyRotationUsesTheUpperThreeByThreeOnly)
{
    // The nines fill row 3 and column 3, so any of them taking part in the product would show up
    // in the result.
    const Matrix a = MatMake(1, 2, 3, 9, 4, 5, 6, 9, 7, 8, 9, 9, 9, 9, 9, 9);
    const Matrix r = MatMultiplyRotation(a, kIdentityMatrix);
    EXPECT_EQ(r, MatMake(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1));
}

TEST(MathMatrix, AxisRotationTakesTheAxisAsGiven)
{
    // Axis (0, 0, 2) at 90 degrees: c = 0, s = 1, t = 1.
    const Matrix m = MatRotationAxis({0, 0, 2}, kPi / 2);
    // With z = 2, m01 is s * z = 2 and m22 is t * z * z + c = 4. A unit axis would give 1 in both,
    // so callers must normalise the axis themselves if they want a pure rotation.
    ExpectNear(m, MatMake(0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1));
}

TEST(MathMatrix, EulerOrdersDiffer)
{
    // Three different angles, so that two swapped arguments cannot cancel out.
    const float a = 0.3f, b = 0.5f, c = 0.7f;
    ExpectNear(MatRotationXYZ(a, b, c), MatRotationX(a) * MatRotationY(b) * MatRotationZ(c));
    const float toRad = kPi / 180;
    const Matrix yxz = MatRotationYXZDegrees(30, 40, 50);
    // The arguments come as X, Y, Z angles although the Y rotation acts first.
    ExpectNear(yxz, MatRotationY(40 * toRad) * MatRotationX(30 * toRad) * MatRotationZ(50 * toRad));
    const Matrix xyz = MatRotationXYZ(30 * toRad, 40 * toRad, 50 * toRad);
    // m01 alone differs by sin 40 * sin 30 * cos 50, about 0.21, so the two orders are not
    // interchangeable.
    EXPECT_GT(std::fabs(xyz.m[0][1] - yxz.m[0][1]) + std::fabs(xyz.m[2][0] - yxz.m[2][0]), 0.1f);
}

TEST(MathMatrix, DeterminantAndInverseByHand)
{
    const Matrix a = MatMake(1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 4, 8, 3, 1, 1, 2);
    EXPECT_FLOAT_EQ(MatDeterminant(a), 72.0f);
    EXPECT_FLOAT_EQ(MatDeterminant(MatScaling({2, 3, 4, 1})), 24.0f);
    ExpectNear(MatInverse(a), MatMake(-1.f / 6, 1.f / 18, -1.f / 18, 1.f / 3,  //
                                      -5.f / 6, 5.f / 18, 2.f / 9, -1.f / 3,   //
                                      1.f / 6, 5.f / 18, -5.f / 18, -1.f / 3,  //
                                      7.f / 12, -13.f / 36, 1.f / 9, 1.f / 3));
    // Inverses with an obvious meaning: the opposite move, and the reciprocal factors.
    ExpectNear(MatInverse(MatTranslation({1, 2, 3})), MatTranslation({-1, -2, -3}));
    ExpectNear(MatInverse(MatScaling({2, 4, 8, 1})), MatScaling({0.5f, 0.25f, 0.125f, 1}));
    // Entries of up to 8 magnify the rounding of the inverse, so the tolerance is wider.
    ExpectNear(a * MatInverse(a), kIdentityMatrix, 1e-5f);
}

TEST(MathMatrix, SingularMatricesInvertToTheIdentity)
{
    EXPECT_EQ(MatInverse(Matrix{}), kIdentityMatrix);
    // Row 1 is twice row 0, so the determinant is 0 and there is nothing to divide by. A caller
    // cannot tell this identity from the inverse of a real identity matrix.
    EXPECT_EQ(MatInverse(MatMake(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1)), kIdentityMatrix);
}

TEST(MathMatrix, VectorTransforms)
{
    const Matrix m = MatMake(1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 4, 8, 3, 1, 1, 2);
    // Rows 0 and 3 added up: (1+3, 2+1, 3+1, 4+2).
    EXPECT_EQ(Vec4Transform({1, 0, 0, 1}, m), (Vector4{4, 3, 4, 6}));
    EXPECT_EQ(Vec4MultiplyMatrix({0, 1, 1, 0}, m), (Vector4{7, 12, 11, 16}));
    // The point form ignores column 3 and divides by nothing.
    EXPECT_EQ(Vec3TransformPoint({1, 0, 0}, m), (Vector3{4, 3, 4}));
    // Column form: rows dotted with (x, y, z) plus column 3.
    EXPECT_EQ(Vec3RotateTransposed({1, 1, 1}, m), (Vector3{10, 26, 20}));
}

}  // namespace
}  // namespace vt
