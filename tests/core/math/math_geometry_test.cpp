#include "core/math/math_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vt {
namespace {

TEST(MathGeometry, TriangleNormalAndPlaneConstant)
{
    // (p2 - p0) x (p1 - p0) = (0, 1, 0) x (1, 0, 0).
    EXPECT_EQ(TriangleNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), (Vector3{0, 0, -1}));
    EXPECT_EQ(TriangleNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), (Vector3{0, 0, 0}));
    EXPECT_DOUBLE_EQ(PlaneConstant({0, 0, 1}, {5, 5, 3}), -3.0);
}

TEST(MathGeometry, SegmentAgainstTrianglePlane)
{
    // A triangle in the plane z = 2 (normal (0, 0, -1), d = 2).
    const std::array<Vector3, 3> triangle = {{{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}};
    struct Case {
        std::array<Vector3, 2> segment;
        bool crosses;
    };
    const Case cases[] = {
        {{{{0, 0, 0}, {0, 0, 5}}}, true},
        {{{{9, 9, 5}, {9, 9, 0}}}, true},  // the plane, not the triangle
        {{{{0, 0, 3}, {0, 0, 5}}}, false},
        {{{{0, 0, 2}, {0, 0, 5}}}, false},  // touching is not crossing
    };
    for (const Case& c : cases) {
        const TrianglePlaneCrossing r = SegmentCrossesTrianglePlane(triangle, c.segment);
        EXPECT_EQ(r.crosses, c.crosses);
        EXPECT_EQ(r.normal, (Vector3{0, 0, -1}));
        EXPECT_DOUBLE_EQ(r.d, 2.0);
    }
}

TEST(MathGeometry, SegmentPlaneIntersection)
{
    const Vector3 up{0, 0, 1};  // plane z = 2: d = -2
    EXPECT_EQ(IntersectSegmentPlane(up, {{{1, 1, 0}, {1, 1, 4}}}, -2), (Vector3{1, 1, 2}));
    // The line through the segment, also beyond its ends.
    EXPECT_EQ(IntersectSegmentPlane(up, {{{0, 0, 3}, {0, 0, 4}}}, -2), (Vector3{0, 0, 2}));
    // Parallel: the first point.
    EXPECT_EQ(IntersectSegmentPlane(up, {{{1, 2, 3}, {4, 5, 3}}}, -2), (Vector3{1, 2, 3}));
    EXPECT_EQ(IntersectSegmentPlane(up, {{{1, 2, 3}, {1, 2, 3}}}, -2), (Vector3{1, 2, 3}));
}

TEST(MathGeometry, PointInTriangle)
{
    const Vector3 a{0, 0, 0}, b{4, 0, 0}, c{0, 4, 0};
    struct Case {
        Vector3 p;
        bool inside;
    };
    const Case cases[] = {
        {{1, 1, 0}, true},  {{2, 2, 0}, true},   // on the hypotenuse
        {{0, 2, 0}, true},  {{4, 0, 0}, true},   // on an edge, on a corner
        {{3, 3, 0}, false}, {{-1, 1, 0}, false}, {{1, -0.01f, 0}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(PointInTriangle(k.p, a, b, c), k.inside) << k.p.x << "," << k.p.y;
}

OrientedBox AxisBox(Vector3 centre, double half)
{
    OrientedBox box;
    box.axes = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    box.halfExtents = {half, half, half};
    box.centre = centre;
    return box;
}

TEST(MathGeometry, RayAgainstOrientedBox)
{
    const auto hit = RayIntersectsOrientedBox({0, 0, 0}, {0, 0, 1}, AxisBox({0, 0, 10}, 1));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(*hit, 9.0, 1e-9);
    // From inside: the exit distance.
    const auto exit = RayIntersectsOrientedBox({0, 0, 0}, {1, 0, 0}, AxisBox({0, 0, 0}, 2));
    ASSERT_TRUE(exit);
    EXPECT_NEAR(*exit, 2.0, 1e-9);
    // Behind the ray, beside it, and parallel to a slab outside it.
    EXPECT_FALSE(RayIntersectsOrientedBox({0, 0, 0}, {0, 0, -1}, AxisBox({0, 0, 10}, 1)));
    EXPECT_FALSE(RayIntersectsOrientedBox({0, 0, 0}, {0, 0, 1}, AxisBox({5, 0, 10}, 1)));
    EXPECT_FALSE(RayIntersectsOrientedBox({3, 0, 0}, {0, 0, 1}, AxisBox({0, 0, 10}, 1)));

    // A box turned by 45 degrees about Z: the ray meets its corner.
    OrientedBox turned = AxisBox({10, 0, 0}, 1);
    const float h = std::sqrt(0.5f);
    turned.axes = {{{h, h, 0}, {-h, h, 0}, {0, 0, 1}}};
    const auto corner = RayIntersectsOrientedBox({0, 0, 0}, {1, 0, 0}, turned);
    ASSERT_TRUE(corner);
    EXPECT_NEAR(*corner, 10.0 - std::sqrt(2.0), 1e-5);
}

}  // namespace
}  // namespace vt
