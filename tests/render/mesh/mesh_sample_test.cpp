// The sample meshes of the sample installation's nodes, read through the
// class registry from a node archive with every class the program registers,
// and drawn by their render tasks on the headless device: the textured, lit
// mesh under its node's light, the mesh of one render task per material, and
// the skinned mesh posed from a copy of the hierarchy its clip plays, each
// against positions worked out on the CPU.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>

#include "core/animation/animation_classes.h"
#include "core/camera/camera.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_classes.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/material/effect.h"
#include "render/mesh/geometric_instance.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/mesh/scene_light.h"
#include "render/texture/texture_record.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/support/temp_dir.h"
#include "tests/render/render_state_fixture.h"

namespace vt {
namespace {

constexpr std::string_view kNode = "w1_z01_n010";

class MeshSampleTest : public testing::RenderStateTest {
protected:
    MeshSampleTest() : clock(&events, [this] { return now; }) {}

    void SetUp() override
    {
        RenderStateTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        textures.device = &device();
        materials = std::make_unique<TVMaterialContext>(*cache, transforms, &device());
        materials->SetTextures(&textures);
        primitives = std::make_unique<TVPrimitiveContext>(&device());
        primitives->SetCache(cache.get());
        primitives->SetTransforms(&transforms);

        hierarchies.device = &device();
        hierarchies.clock = &clock;
        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        RegisterAnimationClasses(catalog, clock);
        OfferTextureRecordClass(catalog, textures);
        OfferMaterialClasses(catalog, *materials);
        OfferPrimitiveClasses(catalog, *primitives);
        OfferHierarchyClasses(catalog, hierarchies);
        FillClassRegistry(registry, catalog, true);

        std::vector<testkit::M4BFile> files;
        meshes = testkit::AddSampleMeshes(files, kNode);
        testkit::M4BFolder root;
        for (auto& file : files)
            root.AddFile(file.name, std::move(file.bytes));
        const auto path = dir.Path() / "node.m4b";
        const auto bytes = testkit::WriteFolderTableArchive(root);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(archives.MountExternal(path, "/node"));
        scene.SetCurrentNodeName(std::string(kNode));
        clock.Resync();
    }

    void TearDown() override
    {
        // The hierarchies' geometry goes while the contexts it was made with stand.
        scene.ClearAll();
    }

    // The scene-graph node of a geometry file, its world matrices pushed to
    // its tasks.
    TVResourceRef<TVSceneNode> LoadGeometry(std::string_view file)
    {
        TVStreamWriter reference;
        testkit::WriteExternalObject(reference, "/node/" + std::string(file));
        TVStream stream = reference.ToStream("reference.bin");
        auto object = registry.ReadObjectReference(stream);
        TVResourceRef<TVSceneNode> node(dynamic_cast<TVSceneNode*>(object.Get()));
        EXPECT_TRUE(node) << file;
        if (node)
            node->UpdateWorldMatrix();
        return node;
    }
    // Looking down -Z at the window (left, top) - (right, bottom), as wide as
    // the back buffer is.
    void LookAt(float left, float top, float right, float bottom)
    {
        camera.LookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
        camera.SetOrthoOffCenter(left, top, right, bottom, 0.1f, 100);
        camera.UpdateFrustum();
        camera.Apply(transforms);
    }
    std::uint32_t At(const testing::Picture& picture, const Vector3& p) const
    {
        const Vector3 ndc = camera.ProjectPoint(Vec3ToVec4(p));
        return picture.At(static_cast<std::uint32_t>((ndc.x + 1) / 2 * testing::kBackBufferWidth),
                          static_cast<std::uint32_t>((1 - ndc.y) / 2 * testing::kBackBufferHeight));
    }
    static void DrawTasks(const TVSceneNode& node)
    {
        std::vector<TVRenderTask*> tasks;
        node.CollectRenderTasks(tasks);
        for (TVRenderTask* task : tasks)
            task->Draw();
    }
    void Advance(TVBase& object, double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            now += std::chrono::milliseconds(100);
            clock.Tick();
            object.Update();
        }
    }

    testkit::TempDir dir;
    TVEventRegistry events;
    TVClock::TimePoint now{};
    TVClock clock;
    TVScene scene{events};
    TM4BFileSystem archives;
    TVClassRegistry registry{scene, archives};
    TVTextureContext textures;
    std::unique_ptr<TVMaterialContext> materials;
    std::unique_ptr<TVPrimitiveContext> primitives;
    // No render layers: the test draws the geometry itself.
    TVHierarchyContext hierarchies;
    testkit::SampleMeshes meshes;
    TVCamera camera;
};

TEST_F(MeshSampleTest, TheTexturedMeshShowsItsPictureUnderItsNodesLight)
{
    auto node = LoadGeometry(testkit::kSampleLitMeshFile);
    ASSERT_TRUE(node);
    TVSceneNode* sun = node->FindNode("sun");
    ASSERT_NE(sun, nullptr);
    auto* light = dynamic_cast<TVSceneLight*>(sun->Light());
    ASSERT_NE(light, nullptr);
    ASSERT_TRUE(light->ApplyTo(device(), 0));

    LookAt(-2, 1, 2, -1);
    DrawTasks(*node);
    const testing::Picture picture = ReadBackBuffer();
    // Facing the light, each quarter of the quad shows its texel in full.
    const std::pair<Vector3, std::uint32_t> expected[] = {
        {{-0.5f, 0.5f, 0}, 0xFFFF0000}, {{0.5f, 0.5f, 0}, 0xFF00FF00},
        {{-0.5f, -0.5f, 0}, 0xFF0000FF}, {{0.5f, -0.5f, 0}, 0xFFFFFFFF},
    };
    for (const auto& [point, colour] : expected)
        EXPECT_TRUE(testing::NearArgb(At(picture, point), colour, 2)) << point.x << " " << point.y;
    EXPECT_EQ(At(picture, {1.5f, 0, 0}), 0xFF000000u);

    // The light turned away leaves the quad dark.
    device().LightEnable(0, false);
    device().Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1, 0);
    materials->BeginFrame();
    DrawTasks(*node);
    EXPECT_TRUE(testing::NearArgb(At(ReadBackBuffer(), {-0.5f, 0.5f, 0}), 0xFF000000, 4));
}

TEST_F(MeshSampleTest, EachRenderTaskDrawsWithItsOwnMaterial)
{
    auto node = LoadGeometry(testkit::kSampleTwoMaterialMeshFile);
    ASSERT_TRUE(node);
    std::vector<TVRenderTask*> tasks;
    node->CollectRenderTasks(tasks);
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_NE(tasks[0]->Effect(), tasks[1]->Effect());
    // Unlit by any light, the surfaces show their ambient colour.
    device().SetRenderState(gfx::RenderState::Ambient, 0xFFFFFFFF);
    node->SetLocalMatrix(MatTranslation({0.5f, 0, 0}));
    LookAt(-2, 1, 2, -1);
    DrawTasks(*node);
    const testing::Picture picture = ReadBackBuffer();
    EXPECT_TRUE(testing::NearArgb(At(picture, {0, 0, 0}), 0xFFFF0000, 2));
    EXPECT_TRUE(testing::NearArgb(At(picture, {1, 0, 0}), 0xFF0000FF, 2));
    EXPECT_EQ(At(picture, {-1, 0, 0}), 0xFF000000u);
}

TEST_F(MeshSampleTest, TheSkinnedMeshFollowsTheClipOfItsHierarchysCopy)
{
    // The node's objects as the node loader loads them: the hierarchy, then
    // the clip group that copies it.
    ASSERT_GE(meshes.objects.size(), 2u);
    auto* skeleton = dynamic_cast<TVRootNode*>(registry.LoadObject(meshes.objects[0], TVLoadScope::Node));
    ASSERT_NE(skeleton, nullptr);
    auto* copies = dynamic_cast<TVInstancedClipGroup*>(registry.LoadObject(meshes.objects[1], TVLoadScope::Node));
    ASSERT_NE(copies, nullptr);
    auto* copy = dynamic_cast<TVRootNode*>(copies->GetChild(0u));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Top(), nullptr);
    // The copy's frame back at the origin, where this test's camera looks.
    copy->SetLocalMatrix(MatInverse(copy->Top()->LocalMatrix()));
    TVAnimClip* clip = skeleton->FindClip(testkit::kSampleClipName);
    ASSERT_NE(clip, nullptr);
    copy->ApplyTransition(*clip, 0, 0);
    copy->Play();
    Advance(*copies, 1.0);

    auto node = LoadGeometry(testkit::kSampleSkinnedMeshFile);
    ASSERT_TRUE(node);
    std::vector<TVRenderTask*> tasks;
    node->CollectRenderTasks(tasks);
    ASSERT_EQ(tasks.size(), 1u);
    auto* list = dynamic_cast<TVIndexedTriangleList*>(tasks[0]->Primitive());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(PoseBonesFromHierarchy(*list->Skinning(), *copy->Top()), 2u);

    // The tip turned a quarter turn about Z at the middle of the strip.
    const Matrix& tipPose = list->FindPart(testkit::kSampleBoneNames[1])->Pose();
    EXPECT_NEAR(tipPose.m[0][1], 1, 1e-3);
    EXPECT_NEAR(tipPose.m[3][1], 1, 1e-5);

    device().SetRenderState(gfx::RenderState::Ambient, 0xFFFFFFFF);
    LookAt(-2, 2, 2, 0);
    DrawTasks(*node);
    const testing::Picture picture = ReadBackBuffer();

    // The same blend on the CPU.
    const auto& parts = list->Parts();
    auto skinned = [&](std::uint16_t v) {
        std::array<std::uint8_t, 4> bones{}, weights{};
        std::memcpy(bones.data(), parts.blendIndices->Copy().data() + v * 4, 4);
        std::memcpy(weights.data(), parts.blendWeights->Copy().data() + v * 4, 4);
        const float w0 = weights[0] / 255.0f, w1 = weights[1] / 255.0f, w2 = weights[2] / 255.0f;
        const float w[4] = {w0, w1, w2, 1 - w0 - w1 - w2};
        Vector3 sum;
        for (std::size_t i = 0; i < 4; ++i)
            sum = sum + Vec3TransformPoint(list->Positions()->Position(v), list->BoneMatrix(bones[i])) * w[i];
        return sum;
    };
    const std::span<const std::uint16_t> indices = list->Indices()->Indices();
    const std::uint32_t colour = 0xFF30C030;
    for (std::size_t t = 0; t + 3 <= indices.size(); t += 3) {
        const Vector3 a = skinned(indices[t]), b = skinned(indices[t + 1]), c = skinned(indices[t + 2]);
        const Vector3 centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, 0};
        EXPECT_TRUE(testing::NearArgb(At(picture, centre), colour, 2)) << "triangle " << t / 3;
    }
    // Where the tip stood at rest is empty now.
    EXPECT_EQ(At(picture, {0, 1.8f, 0}), 0xFF000000u);
}

}  // namespace
}  // namespace vt
