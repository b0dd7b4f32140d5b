// The sprite overlay: when it draws, with which camera and states, in which
// order.
#include <gtest/gtest.h>

#include "core/hierarchy/transform_state.h"
#include "render/frame/sprite_overlay.h"
#include "tests/render/recording_drawable.h"

namespace vt {
namespace {

using testing::Log;
using testing::RecordingDrawable;

// The overlay's questions to its host, answered from plain fields so that a test can change them
// between two draws. The defaults, world 1 and zone 1, lead to camera B.
struct Host final : TVSpriteOverlayHost {
    bool SpritesShown() const override { return shown; }
    std::uint32_t CurrentWorld() const override { return world; }
    std::uint32_t CurrentZone() const override { return zone; }
    bool shown = true;
    std::uint32_t world = 1;
    std::uint32_t zone = 1;
};

class SpriteOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        overlay.SetHost(&host);
        // The reset goes into the same log as the draws, so its place is checked too: once, after
        // the last drawable.
        overlay.SetMaterialClassReset([this] { log.push_back("forget material class"); });
        overlay.Add(&a);
        overlay.Add(&b);
    }

    TVEventRegistry events;
    Log log;
    TVRenderStateCache cache;
    TVTransformState transforms;
    TVSpriteOverlay overlay{cache, transforms};
    Host host;
    RecordingDrawable a{events, {}, log, "a", &cache};
    RecordingDrawable b{events, {}, log, "b", &cache};
};

TEST_F(SpriteOverlayTest, DrawsTheListInOrderWithDepthOff)
{
    overlay.Draw();
    EXPECT_EQ(log, (Log{"draw a z0 zw0 cull2 light1 cw15", "draw b z0 zw0 cull2 light1 cw15",
                        "forget material class"}));
    // Both depth states are wanted on again once Draw returns, but the transforms are not put
    // back: they stay those of the camera used.
    EXPECT_EQ(cache.Wanted(TVCachedState::ZEnable), 1u);
    EXPECT_EQ(cache.Wanted(TVCachedState::ZWriteEnable), 1u);
    EXPECT_EQ(transforms.View(), overlay.CameraB().View());
    EXPECT_EQ(transforms.Projection(), overlay.CameraB().Projection());
}

TEST_F(SpriteOverlayTest, WorldSixZoneSixUsesTheOtherCamera)
{
    // Both numbers must be 6 to get camera A; 6/5 and 5/6 each miss by one and get B. The host
    // changes between draws, so the choice has to be made anew in each Draw.
    for (auto [world, zone, camera] : {std::tuple{6u, 6u, &overlay.CameraA()}, std::tuple{6u, 5u, &overlay.CameraB()},
                                       std::tuple{5u, 6u, &overlay.CameraB()}}) {
        host.world = world;
        host.zone = zone;
        overlay.Draw();
        EXPECT_EQ(transforms.View(), camera->View()) << world << " " << zone;
    }
    // Only the views differ, which is why the loop above compares views: equal projections could
    // not tell the cameras apart.
    EXPECT_NE(overlay.CameraA().View(), overlay.CameraB().View());
    EXPECT_EQ(overlay.CameraA().Projection(), overlay.CameraB().Projection());
}

TEST_F(SpriteOverlayTest, NothingWhileSpritesAreOffOrNoneListed)
{
    host.shown = false;
    overlay.Draw();
    EXPECT_TRUE(log.empty());
    // A hidden overlay returns before it touches the transforms, so the view is still the
    // identity.
    EXPECT_EQ(transforms.View(), kIdentityMatrix);
    host.shown = true;
    overlay.Remove(&a);
    overlay.Remove(&b);
    overlay.Draw();
    // An empty list skips the material class reset as well, or its line would be in the log.
    EXPECT_TRUE(log.empty());
}

TEST_F(SpriteOverlayTest, TheCamerasShowTheOverlayRectangle)
{
    // Camera B looks along +Y with +X up: x runs up the screen from 0.1745
    // to 0.9245, -z across it from 0 to 1.
    const TVCamera& camera = overlay.CameraB();
    const Vector3 bottomLeft = camera.ProjectPoint({0.1745f, 0, 0, 1});
    const Vector3 topRight = camera.ProjectPoint({0.9245f, 0, -1, 1});
    EXPECT_NEAR(bottomLeft.x, -1, 1e-4);
    EXPECT_NEAR(bottomLeft.y, -1, 1e-4);
    EXPECT_NEAR(topRight.x, 1, 1e-4);
    EXPECT_NEAR(topRight.y, 1, 1e-4);
}

}  // namespace
}  // namespace vt
