#pragma once
// Vectors and planes: plain records of 32-bit floats, as the game stores them.
// Compound results (lengths, dot and cross products) are computed in double
// and stored as float, so that chains of them do not lose more than one
// rounding per stored value.

#include <cmath>

namespace vt {

struct Vector2 {
    float x = 0;
    float y = 0;
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    friend constexpr bool operator==(const Vector4&, const Vector4&) = default;
};

// a x + b y + c z + d = 0; (a, b, c) is the normal.
struct Plane {
    float a = 0;
    float b = 0;
    float c = 0;
    float d = 0;
    friend constexpr bool operator==(const Plane&, const Plane&) = default;
};

constexpr Vector2 Vec2Make(float x, float y) { return {x, y}; }
constexpr Vector3 Vec3Make(float x, float y, float z) { return {x, y, z}; }
constexpr Vector4 Vec4Make(float x, float y, float z, float w) { return {x, y, z, w}; }

constexpr Vector2 Vec2Add(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 Vec2Subtract(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }

constexpr Vector3 Vec3Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 Vec3Subtract(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// The vector from b to a, under the name the picking code uses.
constexpr Vector3 Vec3Direction(const Vector3& a, const Vector3& b) { return Vec3Subtract(a, b); }
constexpr Vector3 Vec3Negate(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 Vec3Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

constexpr double Vec3DotPrecise(const Vector3& a, const Vector3& b)
{
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}
constexpr float Vec3Dot(const Vector3& a, const Vector3& b) { return static_cast<float>(Vec3DotPrecise(a, b)); }

constexpr Vector3 Vec3Cross(const Vector3& a, const Vector3& b)
{
    const double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
    return {static_cast<float>(ay * bz - az * by), static_cast<float>(az * bx - ax * bz),
            static_cast<float>(ax * by - ay * bx)};
}

inline float Vec3Length(const Vector3& v) { return static_cast<float>(std::sqrt(Vec3DotPrecise(v, v))); }

inline float Vec3Distance(const Vector3& a, const Vector3& b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double dz = static_cast<double>(b.z) - a.z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

constexpr bool Vec3IsZero(const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// The zero vector stays zero instead of becoming NaN.
inline Vector3 Vec3Normalize(const Vector3& v)
{
    if (Vec3IsZero(v))
        return {};
    const double length = std::sqrt(Vec3DotPrecise(v, v));
    return {static_cast<float>(v.x / length), static_cast<float>(v.y / length), static_cast<float>(v.z / length)};
}

constexpr Vector4 Vec3ToVec4(const Vector3& v) { return {v.x, v.y, v.z, 1.0f}; }
// The caller keeps w non-zero.
constexpr Vector3 Vec4ToVec3(const Vector4& v) { return {v.x / v.w, v.y / v.w, v.z / v.w}; }

// Scales the whole plane so that its normal has unit length. A plane without a
// normal has no direction to keep and is returned unchanged.
inline Plane PlaneNormalize(const Plane& p)
{
    const double lengthSquared = static_cast<double>(p.a) * p.a + static_cast<double>(p.b) * p.b +
                                 static_cast<double>(p.c) * p.c;
    if (lengthSquared == 0)
        return p;
    const double inv = 1.0 / std::sqrt(lengthSquared);
    return {static_cast<float>(p.a * inv), static_cast<float>(p.b * inv), static_cast<float>(p.c * inv),
            static_cast<float>(p.d * inv)};
}

// Signed distance of a point from a plane with a unit normal.
constexpr double PlaneDistance(const Plane& p, const Vector3& v)
{
    return static_cast<double>(p.a) * v.x + static_cast<double>(p.b) * v.y + static_cast<double>(p.c) * v.z + p.d;
}

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return Vec3Add(a, b); }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return Vec3Subtract(a, b); }
constexpr Vector3 operator-(const Vector3& v) { return Vec3Negate(v); }
constexpr Vector3 operator*(const Vector3& v, float s) { return Vec3Scale(v, s); }

}  // namespace vt
