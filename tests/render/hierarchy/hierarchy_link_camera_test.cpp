// Link nodes attached to the camera: what hangs ahead of them stays ahead of
// the view as the camera turns, within the limits given; detaching, and a
// link node dying while attached.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/camera/camera_controller.h"
#include "core/hierarchy/transform_state.h"
#include "render/hierarchy/hierarchy_link.h"

namespace vt {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class LinkCameraTest : public ::testing::Test {
protected:
    LinkCameraTest()
    {
        context.host.cameras = &cameras;
        link = std::make_unique<TVLinkNode>(events, &context);
        link->SetLocalMatrix(MatTranslation({0, 0, 1}));  // raised one unit
        auto ahead = std::make_unique<TVHierarchyNode>(events, &context);
        ahead->SetLocalMatrix(MatTranslation({0, 5, 0}));
        tip = &link->AddNode(std::move(ahead));
    }

    void Turn(float pitch, float yaw)
    {
        cameras.SetPitch(pitch);
        cameras.SetYaw(yaw);
        cameras.Refresh();
    }
    // Where the link node holds what lies five units ahead of it.
    Vector3 Ahead() const { return tip->Position() - Vector3{0, 0, 1}; }
    Vector3 ViewDirectionTimes(float distance)
    {
        const Vector3 d = cameras.GetViewCamera().GetViewDirection();
        return {d.x * distance, d.y * distance, d.z * distance};
    }

    TVEventRegistry events;
    TVTransformState transforms;
    TVCameraController cameras{&events, transforms, nullptr};
    TVHierarchyContext context;
    std::unique_ptr<TVLinkNode> link;
    TVHierarchyNode* tip = nullptr;
};

TEST_F(LinkCameraTest, AnAttachedLinkNodeKeepsWhatHangsAheadOfItAheadOfTheView)
{
    Turn(10, 30);
    link->AttachToCamera(-90, 90, 0, 360);
    EXPECT_TRUE(link->IsAttachedToCamera());
    ExpectNear(Ahead(), ViewDirectionTimes(5));  // applied at once

    const float turns[][2] = {{0, 0}, {0, 90}, {0, 270}, {-30, 180}, {45, 135}};
    for (const auto& [pitch, yaw] : turns) {
        SCOPED_TRACE(::testing::PrintToString(pitch) + " / " + ::testing::PrintToString(yaw));
        Turn(pitch, yaw);
        ExpectNear(Ahead(), ViewDirectionTimes(5));
    }
    // A second attach changes nothing: the first limits stay.
    link->AttachToCamera(0, 0, 0, 0);
    EXPECT_EQ(link->CameraLimits().pitchMax, 90);
}

TEST_F(LinkCameraTest, TheLinkNodeTurnsOnlyWithinItsLimits)
{
    link->AttachToCamera(-10, 20, 90, 180);
    struct Case {
        float pitch, yaw;        // the camera's
        float heldPitch, heldYaw;  // the link node's
    };
    const Case cases[] = {
        {0, 120, 0, 120}, {45, 120, 20, 120}, {-45, 100, -10, 100}, {0, 30, 0, 90}, {0, 270, 0, 180},
    };
    constexpr float kRadians = 3.14159265f / 180;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.pitch) + " / " + ::testing::PrintToString(c.yaw));
        Turn(c.pitch, c.yaw);
        const Matrix held = MatRotationX(c.heldPitch * kRadians) * MatRotationZ(c.heldYaw * kRadians);
        ExpectNear(Ahead(), Vec3TransformPoint({0, 5, 0}, held));
    }
}

TEST_F(LinkCameraTest, DetachingStopsTheFollowingAndResetsMatrixAndLimits)
{
    link->AttachToCamera(-10, 20, 90, 180);
    Turn(0, 120);
    link->DetachFromCamera();
    EXPECT_FALSE(link->IsAttachedToCamera());
    EXPECT_EQ(link->LocalMatrix(), kIdentityMatrix);
    EXPECT_EQ(link->CameraLimits(), (TVAngleLimits{-90, 90, 0, 360}));
    Turn(30, 200);
    EXPECT_EQ(link->LocalMatrix(), kIdentityMatrix);
    link->DetachFromCamera();  // not attached: nothing

    // Without a camera controller there is nothing to follow.
    TVHierarchyContext none;
    TVLinkNode lone(events, &none);
    lone.AttachToCamera(-90, 90, 0, 360);
    EXPECT_FALSE(lone.IsAttachedToCamera());
}

TEST_F(LinkCameraTest, ALinkNodeDestroyedWhileAttachedLeavesTheCameraAlone)
{
    link->AttachToCamera(-90, 90, 0, 360);
    auto other = std::make_unique<TVLinkNode>(events, &context);
    other->AttachToCamera(-90, 90, 0, 360);
    link.reset();
    Turn(20, 60);  // the camera changes with one attached node gone
    const Matrix expected = MatRotationX(20 * 3.14159265f / 180) * MatRotationZ(60 * 3.14159265f / 180);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_NEAR(other->LocalMatrix().m[i][j], expected.m[i][j], 1e-5f);
}

}  // namespace
}  // namespace vt
