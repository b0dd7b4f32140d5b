#pragma once
// Quaternions stored x, y, z, w. QuatMultiply(a, b) composes "a, then b" in the
// same order as the matrices that QuatToMatrix gives for row vectors, so
// QuatToMatrix(QuatMultiply(a, b)) == QuatToMatrix(a) * QuatToMatrix(b).

#include <cmath>

#include "core/math/math_matrix.h"
#include "core/math/math_vector.h"

namespace vt {

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

inline constexpr Quaternion kIdentityQuaternion{0, 0, 0, 1};

// Rotation a followed by rotation b.
constexpr Quaternion QuatMultiply(const Quaternion& a, const Quaternion& b)
{
    const double ax = a.x, ay = a.y, az = a.z, aw = a.w, bx = b.x, by = b.y, bz = b.z, bw = b.w;
    return {static_cast<float>(aw * bx + ax * bw + az * by - ay * bz),
            static_cast<float>(aw * by + ay * bw + ax * bz - az * bx),
            static_cast<float>(aw * bz + az * bw + ay * bx - ax * by),
            static_cast<float>(aw * bw - ax * bx - ay * by - az * bz)};
}

// (axis * sin(angle/2), cos(angle/2)); the axis is taken as given.
Quaternion QuatFromAxisAngle(const Vector3& axis, float radians);
// QuatMultiply(QuatMultiply(qX, qY), qZ): X first, then Y, then Z.
Quaternion QuatFromEuler(float ax, float ay, float az);
// The rotation about the (normalised) axis applied before q.
Quaternion QuatRotateAboutAxis(const Quaternion& q, const Vector3& axis, float radians);

// Rotation matrix of a unit quaternion.
constexpr Matrix QuatToMatrix(const Quaternion& q)
{
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix r;
    r.m[0] = {static_cast<float>(1 - 2 * (y * y + z * z)), static_cast<float>(2 * (x * y + z * w)),
              static_cast<float>(2 * (x * z - y * w)), 0.0f};
    r.m[1] = {static_cast<float>(2 * (x * y - z * w)), static_cast<float>(1 - 2 * (x * x + z * z)),
              static_cast<float>(2 * (y * z + x * w)), 0.0f};
    r.m[2] = {static_cast<float>(2 * (x * z + y * w)), static_cast<float>(2 * (y * z - x * w)),
              static_cast<float>(1 - 2 * (x * x + y * y)), 0.0f};
    r.m[3] = {0.0f, 0.0f, 0.0f, 1.0f};
    return r;
}

// v * QuatToMatrix(q), upper 3x3 only.
Vector3 Vec3RotateByQuat(const Vector3& v, const Quaternion& q);

// Spherical interpolation along the shorter arc; the result is not renormalised.
// Inline: animation tracks call it per key in tight loops.
inline Quaternion QuatSlerp(const Quaternion& a, Quaternion b, float t)
{
    double cosine = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                    static_cast<double>(a.z) * b.z + static_cast<double>(a.w) * b.w;
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    double w0 = 1.0 - t;
    double w1 = t;
    // Nearly equal rotations blend linearly: sin(theta) would vanish.
    if (1.0 - cosine > 1e-7) {
        const double theta = std::acos(cosine);
        const double sinTheta = std::sin(theta);
        w0 = std::sin((1.0 - t) * theta) / sinTheta;
        w1 = std::sin(t * theta) / sinTheta;
    }
    return {static_cast<float>(w0 * a.x + w1 * b.x), static_cast<float>(w0 * a.y + w1 * b.y),
            static_cast<float>(w0 * a.z + w1 * b.z), static_cast<float>(w0 * a.w + w1 * b.w)};
}

// QuatSlerp(QuatSlerp(q1, c, t), QuatSlerp(a, b, t), 2t(1 - t)).
Quaternion QuatSquad(const Quaternion& q1, const Quaternion& a, const Quaternion& b, const Quaternion& c, float t);

// Scaling about a centre in a rotated frame, then rotation about a centre, then
// translation: Tsc^-1 Rsr^-1 S Rsr Tsc Trc^-1 R Trc T.
Matrix MatTransformation(const Vector3& scalingCentre, const Quaternion& scalingRotation, const Vector3& scaling,
                         const Vector3& rotationCentre, const Quaternion& rotation, const Vector3& translation);

}  // namespace vt
