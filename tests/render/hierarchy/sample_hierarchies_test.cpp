// The sample installation's 3-D content read through the class registry from
// a node archive, joined by the post-load step and drawn by the render
// layers' frame: each hierarchy's geometry where its nodes place it, the
// skinned strip on its clip, the copies of the clip groups, the hotspots hit
// under their points, and the "Meshes" toggle.
#include <gtest/gtest.h>

#include <cmath>

#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_loader.h"
#include "render/hierarchy/hierarchy_post_load.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"
#include "testkit/sample/sample_meshes.h"
#include "tests/render/render_contexts_fixture.h"

namespace vt {
namespace {

class SampleHierarchiesTest : public testing::RenderContextsTest {
protected:
    void SetUp() override
    {
        RenderContextsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::vector<testkit::M4BFile> nodeFiles;
        meshes = testkit::AddSampleMeshes(nodeFiles, kNode);
        MountNode(std::move(nodeFiles));
        for (const std::string& object : meshes.objects)
            ASSERT_NE(Load(object), nullptr) << object << "\n" << log.Text();
        AttachLoadedHierarchies(scene, RegistryItemLoader(*registry));
    }

    TVBase* Object(std::string_view name) { return scene.ResolvePath(std::string(kNode) + "." + std::string(name)); }
    template <class T>
    T* Get(std::string_view name)
    {
        return dynamic_cast<T*>(Object(name));
    }
    // Where a point of a node drawable's geometry lies in the world.
    static Vector3 World(const TVNodeDrawable& drawable, const Vector3& local)
    {
        return Vec3TransformPoint(local, drawable.AttachedNode()->GetWorldMatrix());
    }

    testkit::SampleMeshes meshes;
};

TEST_F(SampleHierarchiesTest, EachHierarchyDrawsItsGeometryWhereItsNodesPlaceItLitByItsOwnLights)
{
    auto* link = Get<TVLinkNode>(testkit::kSampleZoneLink);
    ASSERT_NE(link, nullptr);
    auto* zone = dynamic_cast<TVRootNode*>(link->LinkedObject());
    ASSERT_NE(zone, nullptr) << log.Text();
    TVNodeDrawable* lit = zone->Top();
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(lit->AttachedNode(), nullptr);
    auto* loader = Get<THierarchyLoader>(testkit::kSampleLoadedMesh);
    ASSERT_NE(loader, nullptr);
    auto* skeleton = Get<TVRootNode>(testkit::kSampleSkeleton);
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(skeleton->Top(), nullptr);
    ASSERT_NE(skeleton->Top()->AttachedNode(), nullptr);

    // The frame's light, which the trees' own must not replace for good.
    gfx::Light frameLight;
    frameLight.direction = {-1, 0, 0};
    frameLight.diffuse = {1, 1, 1, 1};
    ASSERT_TRUE(device().SetLight(0, frameLight));
    device().LightEnable(0, false);

    const testing::Picture picture = Frame();
    // The linked zone's quad, each quarter showing its texel under its light.
    const std::pair<Vector3, std::uint32_t> quarters[] = {
        {{-0.5f, 0.5f, 0}, 0xFFFF0000}, {{0.5f, 0.5f, 0}, 0xFF00FF00},
        {{-0.5f, -0.5f, 0}, 0xFF0000FF}, {{0.5f, -0.5f, 0}, 0xFFFFFFFF},
    };
    for (const auto& [point, colour] : quarters)
        EXPECT_TRUE(testing::NearArgb(At(picture, World(*lit, point)), colour, 8)) << point.x << " " << point.y;
    EXPECT_TRUE(testing::NearArgb(At(picture, World(*loader, {-0.5f, 0, 0})), 0xFFFF0000, 8));
    EXPECT_TRUE(testing::NearArgb(At(picture, World(*loader, {0.5f, 0, 0})), 0xFF0000FF, 8));
    EXPECT_TRUE(testing::NearArgb(At(picture, World(*skeleton->Top(), {0, 0.5f, 0})), 0xFF30C030, 8));
    gfx::Light after;
    ASSERT_TRUE(device().GetLight(0, after));
    EXPECT_EQ(after, frameLight);
    EXPECT_FALSE(device().GetLightEnable(0));

    // The Meshes toggle off: nothing of them is drawn.
    meshesShown = false;
    const testing::Picture none = Frame();
    for (const auto& [point, colour] : quarters)
        EXPECT_EQ(At(none, World(*lit, point)), 0xFF000000u);
    EXPECT_EQ(At(none, World(*loader, {-0.5f, 0, 0})), 0xFF000000u);
}

TEST_F(SampleHierarchiesTest, TheSkinnedStripSwingsOnTheClipItsRootPlays)
{
    auto* skeleton = Get<TVRootNode>(testkit::kSampleSkeleton);
    ASSERT_NE(skeleton, nullptr);
    TVHierarchyNode* top = skeleton->Top();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->DrawableCount(), 1u);
    auto* strip = dynamic_cast<TVIndexedTriangleList*>(top->Drawable(0)->Primitive());
    ASSERT_NE(strip, nullptr);
    const TVSkinBone* tip = strip->FindPart(testkit::kSampleBoneNames[1]);
    ASSERT_NE(tip, nullptr);

    // The copies stand at rest where the strip stands; they go, so that
    // only the strip shows.
    scene.RemoveObject(Object(testkit::kSampleSkeletonCopies), TVSceneList::Node);
    // At rest the tip stands straight above the base.
    const Vector3 restTip = World(*top, {0, 1.8f, 0});
    EXPECT_TRUE(testing::NearArgb(At(Frame(), restTip), 0xFF30C030, 8));

    // The first frame starts the clip; a second into the two-second sway the
    // tip has turned a quarter about Z, and where it stood is empty.
    Tick(0.01);
    EXPECT_TRUE(skeleton->IsPlaying());
    for (int i = 0; i < 10; ++i)
        Tick(0.1);
    const testing::Picture swung = Frame();
    EXPECT_NEAR(tip->Pose().m[0][1], 1, 1e-2);
    EXPECT_EQ(At(swung, restTip), 0xFF000000u);
    EXPECT_TRUE(testing::NearArgb(At(swung, World(*top, {0, 0.5f, 0})), 0xFF30C030, 8));
}

TEST_F(SampleHierarchiesTest, TheClipGroupsHoldTwoCopiesEachDrawnWhereTheyArePut)
{
    auto* linkCopies = Get<TVLinkClipGroup>(testkit::kSampleLinkCopies);
    auto* rootCopies = Get<TVInstancedClipGroup>(testkit::kSampleSkeletonCopies);
    ASSERT_TRUE(linkCopies && rootCopies);
    ASSERT_EQ(linkCopies->GetChildCount(), 2u);
    ASSERT_EQ(rootCopies->GetChildCount(), 2u);
    auto* link = Get<TVLinkNode>(testkit::kSampleZoneLink);
    auto* zone = dynamic_cast<TVRootNode*>(link->LinkedObject());
    ASSERT_NE(zone, nullptr);

    // Copy 1 of the link moved down out of its source's place draws there,
    // with the holders it shares with its source.
    auto* copy = dynamic_cast<TVLinkNode*>(linkCopies->GetChild(1u));
    ASSERT_NE(copy, nullptr);
    auto* copiedZone = dynamic_cast<TVRootNode*>(copy->LinkedObject());
    ASSERT_NE(copiedZone, nullptr);
    ASSERT_NE(copiedZone->Top(), nullptr);
    EXPECT_EQ(copiedZone->Top()->EffectHolder(0), zone->Top()->EffectHolder(0));
    Matrix moved = copy->LocalMatrix();
    moved.m[3][2] -= 1.2f;
    copy->SetLocalMatrix(moved);
    const Vector3 there = World(*copiedZone->Top(), {0.5f, -0.5f, 0});
    EXPECT_TRUE(testing::NearArgb(At(Frame(), there), 0xFFFFFFFF, 8));

    // The skeleton's copies draw their own strips.
    for (std::uint32_t i = 0; i < 2; ++i) {
        auto* root = dynamic_cast<TVRootNode*>(rootCopies->GetChild(i));
        ASSERT_NE(root, nullptr) << i;
        ASSERT_NE(root->Top(), nullptr) << i;
        EXPECT_EQ(root->Top()->DrawableCount(), 1u) << i;
    }
}

TEST_F(SampleHierarchiesTest, EachHotspotIsHitUnderItsPointAndNowhereElse)
{
    auto* hotspots = Get<THotspotHierarchy>(testkit::kSampleHotspots);
    ASSERT_NE(hotspots, nullptr);
    ASSERT_EQ(hotspots->HotspotCount(), testkit::kSampleHotspotNames.size());
    const TVCamera& camera = cameras.GetViewCamera();
    const auto hit = [&](const Vector3& world) {
        const Vector3 ndc = camera.ProjectPoint(Vec3ToVec4(world));
        return hotspots->HitTest(camera, (ndc.x + 1) / 2 * testing::kBackBufferWidth,
                                 (1 - ndc.y) / 2 * testing::kBackBufferHeight, testing::kBackBufferWidth,
                                 testing::kBackBufferHeight);
    };
    for (std::size_t i = 0; i < testkit::kSampleHotspotNames.size(); ++i) {
        auto* spot = Get<TVHotspotNode>(testkit::kSampleHotspotNames[i]);
        ASSERT_NE(spot, nullptr) << i;
        EXPECT_EQ(hit(spot->GetPosition()), spot) << i;
        // Drawn half transparent over what lies behind.
        EXPECT_NE(At(Frame(), spot->GetPosition()), 0xFF000000u) << i;
    }
    EXPECT_EQ(hit({0, 6, 1.2f}), nullptr);
}

}  // namespace
}  // namespace vt
