#pragma once
// 4x4 matrices in the layout the game and the device use: row-major, row
// vectors multiplied from the left (p' = p * M), the translation in row 3, and
// in A * B the transform A acts first. Matrices reach the device unchanged.

#include <array>
#include <cstddef>
#include <span>

#include "core/math/math_vector.h"

namespace vt {

struct Matrix {
    // m[row][column]
    std::array<std::array<float, 4>, 4> m{};

    // The sixteen floats row after row, as the device takes them.
    const float* Data() const { return m[0].data(); }
    friend constexpr bool operator==(const Matrix&, const Matrix&) = default;
};

constexpr Matrix MatMake(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                         float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
{
    Matrix r;
    r.m[0] = {m00, m01, m02, m03};
    r.m[1] = {m10, m11, m12, m13};
    r.m[2] = {m20, m21, m22, m23};
    r.m[3] = {m30, m31, m32, m33};
    return r;
}

inline constexpr Matrix kIdentityMatrix = MatMake(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

// The sixteen floats row after row, as records and procedure values hold a
// matrix, and back.
constexpr std::array<float, 16> MatValues(const Matrix& m)
{
    std::array<float, 16> values{};
    for (std::size_t i = 0; i < 16; ++i)
        values[i] = m.m[i / 4][i % 4];
    return values;
}

constexpr Matrix MatFromValues(std::span<const float, 16> values)
{
    Matrix m;
    for (std::size_t i = 0; i < 16; ++i)
        m.m[i / 4][i % 4] = values[i];
    return m;
}

// A * B: A acts first.
constexpr Matrix MatMultiply(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (std::size_t i = 0; i < 4; ++i) {
        const double a0 = a.m[i][0], a1 = a.m[i][1], a2 = a.m[i][2], a3 = a.m[i][3];
        for (std::size_t j = 0; j < 4; ++j)
            r.m[i][j] = static_cast<float>(a0 * b.m[0][j] + a1 * b.m[1][j] + a2 * b.m[2][j] + a3 * b.m[3][j]);
    }
    return r;
}
// The second name of the same product, kept because both are used.
constexpr Matrix MatProduct(const Matrix& a, const Matrix& b) { return MatMultiply(a, b); }
constexpr Matrix operator*(const Matrix& a, const Matrix& b) { return MatMultiply(a, b); }

// Product of the upper 3x3 parts; the rest is that of the identity.
Matrix MatMultiplyRotation(const Matrix& a, const Matrix& b);
Matrix MatTranspose(const Matrix& m);
Matrix MatTranslation(const Vector3& v);
// Diagonal (sx, sy, sz, sw), everything else 0.
Matrix MatScaling(const Vector4& s);
Matrix MatRotationX(float radians);
Matrix MatRotationY(float radians);
Matrix MatRotationZ(float radians);
// Rotation about the axis as given: the axis is not normalised.
Matrix MatRotationAxis(const Vector3& axis, float radians);
// RotX(ax) * RotY(ay) * RotZ(az).
Matrix MatRotationXYZ(float ax, float ay, float az);
// RotY(ay) * RotX(ax) * RotZ(az), angles in degrees.
Matrix MatRotationYXZDegrees(float ax, float ay, float az);
// Cofactor expansion along the first column.
float MatDeterminant(const Matrix& m);
// Adjugate over determinant; a singular matrix (determinant exactly 0) yields
// the identity, which the callers treat as "no transform".
Matrix MatInverse(const Matrix& m);

// (p, 1) * M, first three components, no divide by w.
constexpr Vector3 Vec3TransformPoint(const Vector3& p, const Matrix& m)
{
    const double x = p.x, y = p.y, z = p.z;
    return {static_cast<float>(x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0]),
            static_cast<float>(x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1]),
            static_cast<float>(x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2])};
}

// v * M with all four components.
constexpr Vector4 Vec4Transform(const Vector4& v, const Matrix& m)
{
    const double x = v.x, y = v.y, z = v.z, w = v.w;
    Vector4 r;
    r.x = static_cast<float>(x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + w * m.m[3][0]);
    r.y = static_cast<float>(x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + w * m.m[3][1]);
    r.z = static_cast<float>(x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + w * m.m[3][2]);
    r.w = static_cast<float>(x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + w * m.m[3][3]);
    return r;
}
constexpr Vector4 Vec4MultiplyMatrix(const Vector4& v, const Matrix& m) { return Vec4Transform(v, m); }

// Column form: component i = m[i][0] x + m[i][1] y + m[i][2] z + m[i][3].
constexpr Vector3 Vec3RotateTransposed(const Vector3& v, const Matrix& m)
{
    const double x = v.x, y = v.y, z = v.z;
    return {static_cast<float>(m.m[0][0] * x + m.m[0][1] * y + m.m[0][2] * z + m.m[0][3]),
            static_cast<float>(m.m[1][0] * x + m.m[1][1] * y + m.m[1][2] * z + m.m[1][3]),
            static_cast<float>(m.m[2][0] * x + m.m[2][1] * y + m.m[2][2] * z + m.m[2][3])};
}

}  // namespace vt
