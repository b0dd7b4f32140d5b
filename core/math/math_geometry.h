#pragma once
// Geometric queries behind picking: triangle planes, segments against planes
// and triangles, and rays against oriented boxes.

#include <array>
#include <optional>

#include "core/math/math_vector.h"

namespace vt {

struct OrientedBox {
    std::array<Vector3, 3> axes{};          // unit length
    std::array<double, 3> halfExtents{};    // one per axis
    Vector3 centre;
};

// normalise((p2 - p0) x (p1 - p0)); a degenerate triangle gives (0, 0, 0).
Vector3 TriangleNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2);
// d = -(n . p) for the plane with normal n through p.
double PlaneConstant(const Vector3& normal, const Vector3& point);

struct TrianglePlaneCrossing {
    bool crosses = false;   // the segment's ends lie strictly on opposite sides
    Vector3 normal;         // of the triangle's plane
    double d = 0;
};
TrianglePlaneCrossing SegmentCrossesTrianglePlane(const std::array<Vector3, 3>& triangle,
                                                  const std::array<Vector3, 2>& segment);

// Where the line through the segment meets the plane (n, d); the segment's
// first point when the line runs parallel to the plane.
Vector3 IntersectSegmentPlane(const Vector3& normal, const std::array<Vector3, 2>& segment, double d);

// True when p lies on the inner side of all three edges; points on an edge count
// as inside.
bool PointInTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);

// The distance along the ray to where it enters the box, or to where it leaves
// it when the origin is inside; nothing when the ray misses.
std::optional<double> RayIntersectsOrientedBox(const Vector3& origin, const Vector3& direction,
                                               const OrientedBox& box);

}  // namespace vt
