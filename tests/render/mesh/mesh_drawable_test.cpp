// The mesh drawable (type 3) with the sample meshes: read through the class
// registry from a node archive, placed ahead of the view camera and drawn by
// the render layers' frame; lit by its own light only, switched by the
// Meshes toggle, posed by the clip it starts; malformed records refused.
#include <gtest/gtest.h>

#include <cmath>

#include "core/file/game_strings.h"
#include "core/hierarchy/hierarchy_root.h"
#include "core/math/math_matrix.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/mesh_drawable.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_meshes.h"
#include "tests/render/render_contexts_fixture.h"

namespace vt {
namespace {

class MeshDrawableTest : public testing::RenderContextsTest {
protected:
    void SetUp() override
    {
        RenderContextsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::vector<testkit::M4BFile> nodeFiles;
        meshes = testkit::AddSampleMeshes(nodeFiles, kNode);
        MountNode(std::move(nodeFiles));
    }

    // The node's objects in the order of its list: the hierarchy, its copies,
    // then the three drawables.
    void LoadAll()
    {
        for (const std::string& object : meshes.objects)
            ASSERT_NE(Load(object), nullptr) << object;
        for (const std::string& object : meshes.drawables) {
            auto* mesh = dynamic_cast<TVMeshDrawable*>(Load(object));
            ASSERT_NE(mesh, nullptr) << object;
            drawables.push_back(mesh);
        }
    }
    // Where a point of a drawable's geometry lies in the world.
    static Vector3 World(TVMeshDrawable& mesh, const Vector3& local)
    {
        return Vec3TransformPoint(local, mesh.Geometry()->GetWorldMatrix());
    }

    testkit::SampleMeshes meshes;
    std::vector<TVMeshDrawable*> drawables;
};

TEST_F(MeshDrawableTest, TheSampleMeshesDrawWherePlacedLitByTheirOwnLight)
{
    LoadAll();
    ASSERT_EQ(drawables.size(), 3u);
    TVMeshDrawable& lit = *drawables[0];
    ASSERT_NE(lit.Geometry(), nullptr);
    EXPECT_EQ(lit.Name(), "lit_mesh");
    EXPECT_EQ(lit.Placement(), testkit::SampleMeshPlacement(0));
    const auto& list = layers->List(TVDrawable::kDefaultGroup, TVMeshDrawable::kMeshLayer);
    EXPECT_EQ(list.size(), 3u);

    // The frame's light, which the mesh's own must not replace for good.
    gfx::Light frameLight;
    frameLight.direction = {-1, 0, 0};
    frameLight.diffuse = {1, 1, 1, 1};
    ASSERT_TRUE(device().SetLight(0, frameLight));
    device().LightEnable(0, false);

    testing::Picture picture = Frame();
    // Facing its light, each quarter of the quad shows its texel in full.
    const std::pair<Vector3, std::uint32_t> expected[] = {
        {{-0.5f, 0.5f, 0}, 0xFFFF0000}, {{0.5f, 0.5f, 0}, 0xFF00FF00},
        {{-0.5f, -0.5f, 0}, 0xFF0000FF}, {{0.5f, -0.5f, 0}, 0xFFFFFFFF},
    };
    for (const auto& [point, colour] : expected)
        EXPECT_TRUE(testing::NearArgb(At(picture, World(lit, point)), colour, 8)) << point.x << " " << point.y;
    EXPECT_GT(lit.TasksDrawn(), 0u);
    gfx::Light after;
    ASSERT_TRUE(device().GetLight(0, after));
    EXPECT_EQ(after, frameLight);
    EXPECT_FALSE(device().GetLightEnable(0));

    // The Meshes toggle off: nothing of them is drawn.
    meshesShown = false;
    picture = Frame();
    for (const auto& [point, colour] : expected)
        EXPECT_EQ(At(picture, World(lit, point)), 0xFF000000u);
}

TEST_F(MeshDrawableTest, TheSkinnedMeshIsPosedByTheClipItStarts)
{
    LoadAll();
    ASSERT_EQ(drawables.size(), 3u);
    TVMeshDrawable& skinned = *drawables[1];
    EXPECT_EQ(skinned.PoseSourcePath(), std::string(kNode) + ".skeleton");
    auto* skeleton = dynamic_cast<TVRootNode*>(scene.ResolvePath(skinned.PoseSourcePath()));
    ASSERT_NE(skeleton, nullptr);

    std::vector<TVRenderTask*> tasks;
    skinned.Geometry()->CollectRenderTasks(tasks);
    ASSERT_EQ(tasks.size(), 1u);
    auto* strip = dynamic_cast<TVIndexedTriangleList*>(tasks[0]->Primitive());
    ASSERT_NE(strip, nullptr);
    const TVSkinBone* tip = strip->FindPart(testkit::kSampleBoneNames[1]);
    ASSERT_NE(tip, nullptr);

    // The first frame finds the hierarchy and starts the clip; a second
    // into the two-second sway the tip has turned a quarter about Z.
    Tick(0.1);
    EXPECT_EQ(skinned.PoseSource(), skeleton);
    EXPECT_TRUE(skeleton->IsPlaying());
    for (int i = 0; i < 10; ++i)
        Tick(0.1);
    EXPECT_NEAR(tip->Pose().m[0][1], 1, 1e-3);

    // Drawn, the tip stands where its bone carried it, beside the strip's rest.
    const testing::Picture picture = Frame();
    const Vector3 restTip = World(skinned, {0, 1.8f, 0});
    EXPECT_EQ(At(picture, restTip), 0xFF000000u);

    // The hierarchy gone, the mesh keeps its last pose and draws on.
    scene.RemoveObject(skeleton, TVSceneList::Node);
    EXPECT_EQ(skinned.PoseSource(), nullptr);
    Tick(0.1);
    Frame();
}

TEST_F(MeshDrawableTest, MalformedRecordsAreRefusedOrLeaveTheDrawableEmpty)
{
    testkit::MeshDrawableData data;
    data.name = "mesh";
    data.geometryFile = "/node/" + std::string(testkit::kSampleLitMeshFile);
    const std::vector<std::byte> whole = testkit::ObjectRecord(testkit::kMeshDrawableTypeId,
                                                               testkit::MeshDrawableRecord(data));
    // Every record cut short loads nothing and leaves no drawable in a layer.
    const std::size_t headerEnd = whole.size() - testkit::MeshDrawableRecord(data).size();
    for (std::size_t size = headerEnd; size < whole.size(); ++size) {
        std::vector<std::byte> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(LoadBytes(std::move(cut), "cut"), nullptr) << size;
    }
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 0u);
    EXPECT_TRUE(layers->List(TVDrawable::kDefaultGroup, TVMeshDrawable::kMeshLayer).empty());

    struct Case {
        const char* what;
        std::string geometryFile;
        std::string posePath;
    };
    const Case cases[] = {
        {"no geometry", "", ""},
        {"a geometry file that is missing", "/node/geometry/missing.bin", ""},
        {"a geometry that is no node", "/node/matrix.bin", ""},
        {"a pose source that names nothing", "/node/" + std::string(testkit::kSampleSkinnedMeshFile), "w1_z01_n010.none"},
    };
    std::vector<testkit::M4BFile> nodeFiles;
    testkit::AddSampleMeshes(nodeFiles, kNode);
    TVStreamWriter matrix;
    WriteString(matrix, "a matrix");
    for (int i = 0; i < 16; ++i)
        matrix.WriteF32(i % 5 == 0 ? 1.0f : 0.0f);
    nodeFiles.push_back({"matrix.bin", testkit::ExternalObjectFile(14, "ares::Matrix", matrix.Bytes()), {}, {}});
    files.Unmount("/node");
    MountNode(std::move(nodeFiles));
    for (const Case& c : cases) {
        testkit::MeshDrawableData mesh;
        mesh.name = c.what;
        mesh.geometryFile = c.geometryFile;
        mesh.posePath = c.posePath;
        // Behind the camera: the frame stays empty whatever is drawn.
        mesh.placement = MatTranslation({0, -10, 0});
        auto* drawable = dynamic_cast<TVMeshDrawable*>(LoadBytes(
            testkit::ObjectRecord(testkit::kMeshDrawableTypeId, testkit::MeshDrawableRecord(mesh)), "case"));
        ASSERT_NE(drawable, nullptr) << c.what;
        EXPECT_EQ(drawable->Geometry() != nullptr, !c.posePath.empty()) << c.what;
        drawable->Update();
        EXPECT_EQ(drawable->PoseSource(), nullptr) << c.what;
        const testing::Picture picture = Frame();
        EXPECT_EQ(picture.At(testing::kBackBufferWidth / 2, testing::kBackBufferHeight / 2), 0xFF000000u) << c.what;
    }
    EXPECT_GE(log.Count("it has no geometry"), 2u);
    EXPECT_EQ(log.Count("its geometry is no atlas::Node"), 1u);
}

}  // namespace
}  // namespace vt
