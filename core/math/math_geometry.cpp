/*
 * Answers picking queries in double precision on float vectors. SegmentCrossesTrianglePlane yields
 * the normal and constant that IntersectSegmentPlane takes, and the point found there can go to
 * PointInTriangle. The box test stands apart and works on one pair of faces at a time.
 */
#include "core/math/math_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vt {

namespace {

struct DVec {
    double x, y, z;
};

DVec D(const Vector3& v) { return {v.x, v.y, v.z}; }
DVec Sub(const DVec& a, const DVec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const DVec& a, const DVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
DVec Cross(const DVec& a, const DVec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// p and q lie on the same side of the line through `from` along `edge`.
bool SameSide(const DVec& from, const DVec& edge, const DVec& p, const DVec& q)
{
    // Both cross products are perpendicular to the edge and agree in direction when the points
    // share a side. A point on the line gives 0, which counts as the same side.
    return Dot(Cross(edge, Sub(p, from)), Cross(edge, Sub(q, from))) >= 0;
}

}  // namespace

Vector3 TriangleNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    // The order of the operands sets the facing: (0,0,0), (1,0,0), (0,1,0) gives (0,0,-1), and
    // swapping two corners flips it.
    return Vec3Normalize(Vec3Cross(p2 - p0, p1 - p0));
}

double PlaneConstant(const Vector3& normal, const Vector3& point) { return -Vec3DotPrecise(normal, point); }

TrianglePlaneCrossing SegmentCrossesTrianglePlane(const std::array<Vector3, 3>& triangle,
                                                  const std::array<Vector3, 2>& segment)
{
    TrianglePlaneCrossing result;
    result.normal = TriangleNormal(triangle[0], triangle[1], triangle[2]);
    result.d = PlaneConstant(result.normal, triangle[0]);
    const double s0 = Vec3DotPrecise(result.normal, segment[0]) + result.d;
    const double s1 = Vec3DotPrecise(result.normal, segment[1]) + result.d;
    // An end lying on the plane makes the product 0 and is no crossing; so does a degenerate
    // triangle, whose normal is zero.
    result.crosses = s0 * s1 < 0;
    return result;
}

Vector3 IntersectSegmentPlane(const Vector3& normal, const std::array<Vector3, 2>& segment, double d)
{
    const DVec n = D(normal);
    const DVec p0 = D(segment[0]);
    DVec dir = Sub(D(segment[1]), p0);
    const double length = std::sqrt(Dot(dir, dir));
    if (length == 0)
        return segment[0];
    dir = {dir.x / length, dir.y / length, dir.z / length};
    const double den = Dot(n, dir);
    if (std::fabs(den) <= 1e-12)
        return segment[0];
    // dir has unit length, so t is a distance from the first point. It is not limited to the
    // segment, and the result may lie beyond either end.
    const double t = -(Dot(n, p0) + d) / den;
    return {static_cast<float>(p0.x + dir.x * t), static_cast<float>(p0.y + dir.y * t),
            static_cast<float>(p0.z + dir.z * t)};
}

bool PointInTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c)
{
    const DVec pp = D(p), aa = D(a), bb = D(b), cc = D(c);
    // Height above the triangle's plane does not affect these tests, so a point off the plane is
    // judged by its projection. Callers that need a true hit must pass a point on the plane.
    return SameSide(bb, Sub(cc, bb), pp, aa) && SameSide(aa, Sub(cc, aa), pp, bb) &&
           SameSide(aa, Sub(bb, aa), pp, cc);
}

std::optional<double> RayIntersectsOrientedBox(const Vector3& origin, const Vector3& direction,
                                               const OrientedBox& box)
{
    // The starting interval also bounds the reach: a box entered beyond 99999.9 direction lengths
    // counts as missed.
    double tmin = -99999.9;
    double tmax = 99999.9;
    const DVec p = Sub(D(box.centre), D(origin));
    const DVec dir = D(direction);
    for (std::size_t i = 0; i < 3; ++i) {
        const DVec axis = D(box.axes[i]);
        const double h = box.halfExtents[i];
        const double e = Dot(axis, p);
        const double f = Dot(axis, dir);
        if (std::fabs(f) > 1e-5) {
            // Where the ray crosses the two faces across this axis. With e = 10, h = 2 and f = 1
            // they are 12 and 8, swapped to 8..12.
            double t1 = (e + h) / f;
            double t2 = (e - h) / f;
            if (t1 > t2)
                std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            // The ray is inside the box only where all three intervals overlap; a negative tmax
            // puts the box behind the origin.
            if (tmin > tmax || tmax < 0)
                return std::nullopt;
        } else if (-e - h > 0 || -e + h < 0) {
            // A ray almost parallel to these faces never enters if its origin is outside them, and
            // dividing by f would be meaningless.
            return std::nullopt;
        }
    }
    // From inside the box tmin is not positive, so an interval of -2..2 gives the exit at 2.
    return tmin > 0 ? tmin : tmax;
}

}  // namespace vt
