/*
 * Checks the matrices TVCamera builds and what it derives from them: position, direction, frustum
 * planes and projected points. Expected values follow a right-handed view space, where points
 * ahead have negative z, and row vectors, which put the translation in the last matrix row. The
 * world looks along +Y with Z up until LookAt() or SetWorldMatrix() changes the view. The last
 * test follows the matrices out of the camera, through TVTransformState, into a sink.
 */
#include "core/camera/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/hierarchy/transform_state.h"

namespace vt {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares element by element, as rotations leave tiny remainders where the expected matrix has
// zeros; a failure names the row and column.
void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance = 1e-6f)
{
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "m" << i << j;
}

// Pins the state before any setter has run. The near width of 2 is only a starting value and holds
// until SetPerspective() computes a real one.
TEST(Camera, ANewCameraLooksAlongYWithZUp)
{
    TVCamera camera;
    EXPECT_EQ(Vec4Transform({0, 10, 0, 1}, camera.View()).z, -10.0f);  // in front: -z
    EXPECT_FALSE(camera.IsBehind({0, 10, 0, 1}));
    EXPECT_TRUE(camera.IsBehind({0, -10, 0, 1}));
    EXPECT_EQ(camera.DefaultView(), camera.View());
    EXPECT_FALSE(camera.WasLookAtUsed());
    ExpectNear(camera.GetViewDirection(), {0, 1, 0});
    ExpectNear(camera.GetNegatedUp(), {0, 0, -1});
    EXPECT_EQ(camera.GetNear(), 0.1f);
    EXPECT_EQ(camera.GetFar(), 1000.0f);
    EXPECT_EQ(camera.GetNearWidth(), 2.0f);
    EXPECT_EQ(camera.GetNearHeight(), 0.0f);  // top starts at -1, like bottom
}

// The z axis points from the target back to the eye, so the view direction is its negative. The
// last row holds minus the eye's dot product with each axis, here -1, -2, -3, and GetPosition()
// has to recover the eye from it.
TEST(Camera, LookAtBuildsTheRightHandedView)
{
    TVCamera camera;
    camera.LookAt({1, 2, 3}, {1, 2, 0}, {0, 1, 0});
    // z = (0, 0, 1), x = up x z = (1, 0, 0), y = z x x = (0, 1, 0).
    EXPECT_EQ(camera.View(), MatMake(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1));
    ExpectNear(camera.GetPosition(), {1, 2, 3});
    ExpectNear(camera.GetViewDirection(), {0, 0, -1});
    EXPECT_TRUE(camera.WasLookAtUsed());
}

// The first argument is height over width and the angle is horizontal, so the vertical scale is 1
// / (450 / 800) = 16 / 9.
TEST(Camera, PerspectiveOfA16By9ViewportHasSquarePixels)
{
    TVCamera camera;
    camera.SetPerspective(450.0f / 800.0f, 90, 0.1f, 2000);
    const Matrix& p = camera.Projection();
    EXPECT_NEAR(p.m[0][0], 1.0f, 1e-6f);
    EXPECT_NEAR(p.m[1][1], 16.0f / 9.0f, 1e-6f);
    EXPECT_NEAR(p.m[2][2], -1.00005f, 1e-6f);  // far / (near - far)
    // Puts -z, the distance ahead of the eye, into w, so that the division by w shrinks what is
    // far away.
    EXPECT_EQ(p.m[2][3], -1.0f);
    EXPECT_NEAR(p.m[3][2], -0.100005f, 1e-6f);  // near * far / (near - far)
    EXPECT_EQ(p.m[3][3], 0.0f);
    EXPECT_EQ(p.m[2][0], 0.0f);

    // 45 degrees to the right reaches the right edge...
    EXPECT_NEAR(camera.ProjectPoint({1, 1, 0, 1}).x, 1.0f, 1e-6f);
    // ...and equal offsets at equal depth cover equal pixels across and up an
    // 800 x 450 picture.
    const Vector3 right = camera.ProjectPoint({0.25f, 1, 0, 1});
    // Both offsets cover 100 pixels: 0.25 * 400 across, and 0.25 * 16 / 9 * 225 up.
    const Vector3 up = camera.ProjectPoint({0, 1, 0.25f, 1});
    EXPECT_NEAR(right.x * 400, 100, 1e-3);
    EXPECT_NEAR(up.y * 225, 100, 1e-3);

    // Depth runs 0 at the near plane to 1 at the far plane.
    EXPECT_NEAR(camera.ProjectPoint({0, 0.1f, 0, 1}).z, 0.0f, 1e-5f);
    EXPECT_NEAR(camera.ProjectPoint({0, 2000, 0, 1}).z, 1.0f, 1e-5f);

    // At 90 degrees the half width equals the distance, so the width at the near plane is 2 * 0.1.
    EXPECT_NEAR(camera.GetNearWidth(), 0.2f, 1e-6f);
    EXPECT_NEAR(camera.GetNearHeight(), 0.2f * 450 / 800, 1e-6f);
}

// A positive distance means outside, so a visible point yields an empty list. At 90 degrees and
// depth 10 the frustum reaches 10 to each side, which puts 20 outside exactly one plane.
TEST(Camera, FrustumPlanesPointOutwards)
{
    TVCamera camera;
    camera.SetPerspective(1, 90, 0.1f, 1000);
    // Collects the planes in index order and casts the index to TVFrustumPlane. The expected lists
    // must therefore follow the order of the enum, since vectors compare element by element.
    auto outside = [&](const Vector3& p) {
        std::vector<TVFrustumPlane> planes;
        for (std::size_t i = 0; i < 6; ++i)
            if (PlaneDistance(camera.GetFrustumPlane(i), p) > 0)
                planes.push_back(static_cast<TVFrustumPlane>(i));
        return planes;
    };
    using P = TVFrustumPlane;
    struct Case {
        Vector3 point;
        std::vector<TVFrustumPlane> outside;
    };
    const Case cases[] = {
        {{0, 10, 0}, {}},
        {{-20, 10, 0}, {P::Left}},
        {{20, 10, 0}, {P::Right}},
        {{0, 10, 20}, {P::Top}},
        {{0, 10, -20}, {P::Bottom}},
        {{0, 0.01f, 0}, {P::Near}},  // between the eye and the near plane
        {{0, -10, 0}, {P::Left, P::Right, P::Top, P::Bottom, P::Near}},  // behind the eye
        {{0, 2000, 0}, {P::Far}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outside(c.point), c.outside) << c.point.x << "," << c.point.y << "," << c.point.z;
    for (std::size_t i = 0; i < 6; ++i) {
        const Plane& plane = camera.GetFrustumPlane(i);
        // The normals must have unit length for PlaneDistance() to give a true distance and not
        // just a sign.
        EXPECT_NEAR(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c, 1.0f, 1e-5f);
    }
}

TEST(Camera, ProjectingAPointInTheEyePlaneDividesByATinyW)
{
    TVCamera camera;
    camera.SetPerspective(1, 90, 0.1f, 1000);
    // The point lies level with the eye, so w is 0. A divisor of 1e-5 takes its place, and x
    // becomes 1 / 1e-5 = 1e5 instead of infinity.
    const Vector3 p = camera.ProjectPoint({1, 0, 0, 1});  // w = 0
    EXPECT_NEAR(p.x, 1e5f, 1.0f);
}

// The scale is 2 / size, so 4 x 2 units give 0.5 and 1; depth uses 1 / (near - far) = -0.1. In the
// off-centre call x runs from 0 to 4 and y from 0 to 2: x = 0 lands on -1 and x = 4 on 4 * 0.5 - 1
// = 1.
TEST(Camera, OrthographicProjections)
{
    TVCamera camera;
    camera.SetOrtho(4, 2, 1, 11);
    ExpectNear(camera.Projection(), MatMake(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.1f, 0, 0, 0, -0.1f, 1));
    camera.SetOrthoOffCenter(0, 2, 4, 0, 0, 10);
    ExpectNear(camera.Projection(), MatMake(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.1f, 0, -1, -1, 0, 1));
    // Extents stay those of the last perspective (here the constructor's).
    EXPECT_EQ(camera.GetNearWidth(), 2.0f);
}

// The normalised axes become the rows of the base matrix. An identity world matrix then has to
// give the default view, and World() must stay the inverse of View().
TEST(Camera, WorldMatrixIsTakenRelativeToTheBaseAxes)
{
    TVCamera camera;
    camera.SetBaseAxes({2, 0, 0}, {0, 0, 3}, {0, -4, 0});  // normalised: the +Y-looking frame
    EXPECT_EQ(camera.BaseMatrix(), MatMake(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1));
    camera.SetWorldMatrix(MatTranslation({0, 0, 0}));
    ExpectNear(camera.View(), camera.DefaultView());
    camera.SetWorldMatrix(MatRotationX(std::numbers::pi_v<float> / 2));  // pitched up 90 degrees
    ExpectNear(camera.GetViewDirection(), {0, 0, 1});
    ExpectNear(camera.View() * camera.World(), kIdentityMatrix);
}

// Keeps a copy of each matrix with its kind, in call order.
class RecordingSink : public TVTransformSink {
public:
    void SetTransform(TVTransformKind kind, const Matrix& matrix) override { calls.emplace_back(kind, matrix); }
    std::vector<std::pair<TVTransformKind, Matrix>> calls;
};

TEST(Camera, ApplySetsViewThenProjection)
{
    TVCamera camera;
    camera.SetPerspective(0.75f, 90, 0.1f, 100);
    // Turns the view away from the default, so that the third call can be told from the first.
    camera.LookAt({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    TVTransformState state;
    RecordingSink sink;
    state.SetSink(&sink);
    camera.Apply(state);
    camera.ApplyDefaultView(state);
    // Apply() makes two calls and ApplyDefaultView() one. ASSERT guards the indexing below.
    ASSERT_EQ(sink.calls.size(), 3u);
    EXPECT_EQ(sink.calls[0].first, TVTransformKind::View);
    EXPECT_EQ(sink.calls[0].second, camera.View());
    EXPECT_EQ(sink.calls[1].first, TVTransformKind::Projection);
    EXPECT_EQ(sink.calls[1].second, camera.Projection());
    EXPECT_EQ(sink.calls[2].second, camera.DefaultView());
}

}  // namespace
}  // namespace vt
