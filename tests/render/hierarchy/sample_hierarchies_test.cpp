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

TEST_F(SampleHierarchiesTest, EachHierarchyDrawsItsGeometryWhereItsNodesPlaceIt)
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

    testing::Picture picture = Frame();
    // The linked zone's quad, each quarter showing its texel under its light.
    const std::pair<Vector3, std::uint32_t> quarters[] = {
        {{-0.5f, 0.5f, 0}, 0xFFFF0000}, {{0.5f, 0.5f, 0}, 0xFF00FF00},
        {{-0.5f, -0.5f, 0}, 0xFF0000FF}, {{0.5f, -0.5f, 0}, 0xFFFFFFFF},
    };
    for (const auto& [point, colour] : quarters)
        EXPECT_TRUE(testing::NearArgb(At(picture, World(*lit, point)), colour, 8)) << std::hex << At(picture, World(*lit, point));
    EXPECT_TRUE(testing::NearArgb(At(picture, World(*loader, {-0.5f, 0, 0})), 0xFFFF0000, 8));
    EXPECT_TRUE(testing::NearArgb(At(picture, World(*loader, {0.5f, 0, 0})), 0xFF0000FF, 8));
    EXPECT_TRUE(testing::NearArgb(At(picture, World(*skeleton->Top(), {0, 0.5f, 0})), 0xFF30C030, 8));
}

}  // namespace
}  // namespace vt
