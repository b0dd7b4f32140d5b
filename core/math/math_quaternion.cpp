/*
 * Builds rotations as quaternions and turns them into matrices where a vector or a full transform
 * needs one. The Euler and about-axis builders both go through the axis-angle one, and in every
 * product the left factor acts first.
 */
#include "core/math/math_quaternion.h"

#include <cmath>

namespace vt {

Quaternion QuatFromAxisAngle(const Vector3& axis, float radians)
{
    // Half the angle goes in: 180 degrees about (0, 0, 1) gives (0, 0, 1, 0) up to rounding.
    const double half = static_cast<double>(radians) / 2;
    const double s = std::sin(half);
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
            static_cast<float>(std::cos(half))};
}

Quaternion QuatFromEuler(float ax, float ay, float az)
{
    const Quaternion qx = QuatFromAxisAngle({1, 0, 0}, ax);
    const Quaternion qy = QuatFromAxisAngle({0, 1, 0}, ay);
    const Quaternion qz = QuatFromAxisAngle({0, 0, 1}, az);
    return QuatMultiply(QuatMultiply(qx, qy), qz);
}

Quaternion QuatRotateAboutAxis(const Quaternion& q, const Vector3& axis, float radians)
{
    // An axis of length 2 would double the vector part and leave a non-unit factor.
    return QuatMultiply(QuatFromAxisAngle(Vec3Normalize(axis), radians), q);
}

Vector3 Vec3RotateByQuat(const Vector3& v, const Quaternion& q)
{
    const Matrix m = QuatToMatrix(q);
    const double x = v.x, y = v.y, z = v.z;
    return {static_cast<float>(x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0]),
            static_cast<float>(x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1]),
            static_cast<float>(x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2])};
}

Quaternion QuatSquad(const Quaternion& q1, const Quaternion& a, const Quaternion& b, const Quaternion& c, float t)
{
    // The weight is 0 at both ends and 0.5 at t = 0.5, so the curve runs from q1 to c and leans
    // towards a and b only between.
    const auto blend = static_cast<float>(2.0 * t * (1.0 - t));
    return QuatSlerp(QuatSlerp(q1, c, t), QuatSlerp(a, b, t), blend);
}

Matrix MatTransformation(const Vector3& scalingCentre, const Quaternion& scalingRotation, const Vector3& scaling,
                         const Vector3& rotationCentre, const Quaternion& rotation, const Vector3& translation)
{
    const Matrix tsc = MatTranslation(scalingCentre);
    const Matrix rsr = QuatToMatrix(scalingRotation);
    const Matrix s = MatScaling({scaling.x, scaling.y, scaling.z, 1.0f});
    const Matrix trc = MatTranslation(rotationCentre);
    const Matrix r = QuatToMatrix(rotation);
    const Matrix t = MatTranslation(translation);
    // Only translations and a rotation are inverted, never s, so a zero scale factor just flattens
    // its axis.
    return MatInverse(tsc) * MatInverse(rsr) * s * rsr * tsc * MatInverse(trc) * r * trc * t;
}

}  // namespace vt
