/*
 * Builds and combines 4x4 matrices for row vectors: translation sits in the last row, and in a
 * product the left factor acts first. Sines, cosines and products are worked out in double and
 * stored as float. The determinant and the inverse both come from ComputeAdjugate, while the
 * composed rotations are chained from the single-axis ones.
 */
#include "core/math/math_matrix.h"

#include <cmath>
#include <numbers>

namespace vt {

namespace {

// The adjugate (transposed cofactors) and the determinant, in double. The 3x3
// minors share their 2x2 sub-determinants, and the determinant is the cofactor
// expansion along the first column.
struct Adjugate {
    std::array<std::array<double, 4>, 4> adj;
    double det;
};

Adjugate ComputeAdjugate(const Matrix& m)
{
    double a[16];
    // Flattened row by row, so a[6] is m[1][2].
    for (std::size_t i = 0; i < 16; ++i)
        a[i] = m.m[i / 4][i % 4];
    // 2x2 determinants of rows 0 and 1, and of rows 2 and 3.
    const double s0 = a[0] * a[5] - a[1] * a[4], s1 = a[0] * a[6] - a[2] * a[4];
    const double s2 = a[0] * a[7] - a[3] * a[4], s3 = a[1] * a[6] - a[2] * a[5];
    const double s4 = a[1] * a[7] - a[3] * a[5], s5 = a[2] * a[7] - a[3] * a[6];
    // c0 to c5 take the same column pairs as s0 to s5, in the order 01, 02, 03, 12, 13, 23.
    const double c5 = a[10] * a[15] - a[11] * a[14], c4 = a[9] * a[15] - a[11] * a[13];
    const double c3 = a[9] * a[14] - a[10] * a[13], c2 = a[8] * a[15] - a[11] * a[12];
    const double c1 = a[8] * a[14] - a[10] * a[12], c0 = a[8] * a[13] - a[9] * a[12];
    Adjugate r{};
    // The first two entries of each row leave out row 0 or 1 and so use the c minors; the last two
    // leave out row 2 or 3 and use the s minors. The signs alternate like a chessboard, and a
    // wrong one spoils MatInverse without any error.
    r.adj[0] = {a[5] * c5 - a[6] * c4 + a[7] * c3, -a[1] * c5 + a[2] * c4 - a[3] * c3,
                a[13] * s5 - a[14] * s4 + a[15] * s3, -a[9] * s5 + a[10] * s4 - a[11] * s3};
    r.adj[1] = {-a[4] * c5 + a[6] * c2 - a[7] * c1, a[0] * c5 - a[2] * c2 + a[3] * c1,
                -a[12] * s5 + a[14] * s2 - a[15] * s1, a[8] * s5 - a[10] * s2 + a[11] * s1};
    r.adj[2] = {a[4] * c4 - a[5] * c2 + a[7] * c0, -a[0] * c4 + a[1] * c2 - a[3] * c0,
                a[12] * s4 - a[13] * s2 + a[15] * s0, -a[8] * s4 + a[9] * s2 - a[11] * s0};
    r.adj[3] = {-a[4] * c3 + a[5] * c1 - a[6] * c0, a[0] * c3 - a[1] * c1 + a[2] * c0,
                -a[12] * s3 + a[13] * s1 - a[14] * s0, a[8] * s3 - a[9] * s1 + a[10] * s0};
    // adj[0][i] is the cofactor of m[i][0].
    r.det = a[0] * r.adj[0][0] + a[4] * r.adj[0][1] + a[8] * r.adj[0][2] + a[12] * r.adj[0][3];
    return r;
}

}  // namespace

Matrix MatMultiplyRotation(const Matrix& a, const Matrix& b)
{
    // Only the upper 3x3 block is filled in, so translation or projection parts of a and b are
    // dropped and the result keeps the identity's last row and column.
    Matrix r = kIdentityMatrix;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            r.m[i][j] = static_cast<float>(static_cast<double>(a.m[i][0]) * b.m[0][j] +
                                           static_cast<double>(a.m[i][1]) * b.m[1][j] +
                                           static_cast<double>(a.m[i][2]) * b.m[2][j]);
    return r;
}

Matrix MatTranspose(const Matrix& m)
{
    // Written to a separate matrix, since swapping in place would overwrite entries still to be
    // read. For a pure rotation the transpose is also the inverse and costs far less than
    // MatInverse.
    Matrix r;
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            r.m[i][j] = m.m[j][i];
    return r;
}

Matrix MatTranslation(const Vector3& v)
{
    Matrix r = kIdentityMatrix;
    // The last row is added to a row vector whose w is 1; one with w = 0, a direction, is not
    // moved.
    r.m[3] = {v.x, v.y, v.z, 1.0f};
    return r;
}

Matrix MatScaling(const Vector4& s)
{
    Matrix r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    // s.w scales the homogeneous coordinate, so it should be 1 for a plain scaling of points.
    r.m[3][3] = s.w;
    return r;
}

Matrix MatRotationX(float radians)
{
    const auto c = static_cast<float>(std::cos(static_cast<double>(radians)));
    const auto s = static_cast<float>(std::sin(static_cast<double>(radians)));
    Matrix r = kIdentityMatrix;
    r.m[1][1] = c;
    // The sign pattern belongs to row vectors: a quarter turn takes (0,1,0) to (0,0,1).
    // Transposing it would turn the other way.
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Matrix MatRotationY(float radians)
{
    const auto c = static_cast<float>(std::cos(static_cast<double>(radians)));
    const auto s = static_cast<float>(std::sin(static_cast<double>(radians)));
    Matrix r = kIdentityMatrix;
    r.m[0][0] = c;
    // The minus sits above the diagonal here, unlike X and Z, because the cycle runs from z to x:
    // a quarter turn takes (0,0,1) to (1,0,0).
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix MatRotationZ(float radians)
{
    const auto c = static_cast<float>(std::cos(static_cast<double>(radians)));
    const auto s = static_cast<float>(std::sin(static_cast<double>(radians)));
    Matrix r = kIdentityMatrix;
    r.m[0][0] = c;
    // A quarter turn takes (1,0,0) to (0,1,0).
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Matrix MatRotationAxis(const Vector3& axis, float radians)
{
    const double c = std::cos(static_cast<double>(radians));
    const double s = std::sin(static_cast<double>(radians));
    const double t = 1.0 - c;
    // The axis must have unit length and is not normalised here; a longer one would add scaling to
    // the turn. With (0,0,1) the entries reduce to those of MatRotationZ.
    const double x = axis.x, y = axis.y, z = axis.z;
    Matrix r = kIdentityMatrix;
    r.m[0][0] = static_cast<float>(x * x * t + c);
    r.m[0][1] = static_cast<float>(x * y * t + z * s);
    r.m[0][2] = static_cast<float>(x * z * t - y * s);
    r.m[1][0] = static_cast<float>(x * y * t - z * s);
    r.m[1][1] = static_cast<float>(y * y * t + c);
    r.m[1][2] = static_cast<float>(y * z * t + x * s);
    r.m[2][0] = static_cast<float>(x * z * t + y * s);
    r.m[2][1] = static_cast<float>(y * z * t - x * s);
    r.m[2][2] = static_cast<float>(z * z * t + c);
    return r;
}

Matrix MatRotationXYZ(float ax, float ay, float az)
{
    // Turns about x first, then y, then z; rotations do not commute, so the order of the factors
    // matters.
    return MatMultiplyRotation(MatMultiplyRotation(MatRotationX(ax), MatRotationY(ay)), MatRotationZ(az));
}

Matrix MatRotationYXZDegrees(float ax, float ay, float az)
{
    constexpr double kToRadians = std::numbers::pi / 180.0;
    // Degrees are converted in double and narrowed once per angle. The factors stand in the order
    // Y, X, Z although the parameters come as x, y, z.
    return MatRotationY(static_cast<float>(ay * kToRadians)) * MatRotationX(static_cast<float>(ax * kToRadians)) *
           MatRotationZ(static_cast<float>(az * kToRadians));
}

float MatDeterminant(const Matrix& m) { return static_cast<float>(ComputeAdjugate(m).det); }

Matrix MatInverse(const Matrix& m)
{
    const Adjugate a = ComputeAdjugate(m);
    // Only an exact 0 counts as singular; a tiny determinant goes on and gives very large entries.
    // The identity returned here looks like a real inverse, so callers who must tell them apart
    // need a check of their own.
    if (a.det == 0)
        return kIdentityMatrix;
    const double inv = 1.0 / a.det;
    Matrix r;
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            r.m[i][j] = static_cast<float>(a.adj[i][j] * inv);
    return r;
}

}  // namespace vt
