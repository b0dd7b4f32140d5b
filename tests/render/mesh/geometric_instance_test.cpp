// Geometric instances and their levels of detail: which objects of a record
// are kept, the active flag, the layout before version 5, damaged records,
// and what the owning scene-graph node passes down (owner, world matrix, the
// parent's world matrix for skinned meshes, visibility).
#include "render/mesh/geometric_instance.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "render/frame/render_state_cache.h"
#include "render/material/effect.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/render_task.h"
#include "testkit/m4b_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using testkit::InlineObject;

// A test describes a record with testkit, Load packs it into an archive, mounts that and follows a
// reference to it through the registry, so a record passes the class lookup and version handling
// of an external file. Members are constructed in the order declared and destroyed in reverse: the
// scene is built on events, the registry on the scene and files, and materials on the cache and
// transforms, so none of these may move above what it is given.
class GeometricInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TVClassCatalog catalog;
        OfferPrimitiveClasses(catalog, primitives);
        OfferMaterialClasses(catalog, materials);
        FillClassRegistry(registry, catalog, true);
    }

    // The object of an external file of that version and class.
    TVResourceRef<TVResource> Load(std::int32_t version, std::string_view className, std::vector<std::byte> record)
    {
        // The counter gives m1, m2 and so on, so a test that loads several times neither
        // overwrites an archive that is still mounted nor mounts two at the same place.
        const std::string folder = "m" + std::to_string(++m_archives);
        testkit::M4BFolder root;
        root.AddFile("object.bin", testkit::ExternalObjectFile(version, className, record));
        const auto path = dir.Path() / (folder + ".m4b");
        const auto bytes = testkit::WriteFolderTableArchive(root);
        // The unnamed stream dies at the end of this statement, which flushes and closes the file.
        // A named one would still be open, perhaps with bytes unwritten, when the archive is
        // mounted.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(files.MountExternal(path, "/" + folder));
        TVStreamWriter reference;
        testkit::WriteExternalObject(reference, "/" + folder + "/object.bin");
        TVStream stream = reference.ToStream("reference.bin");
        return registry.ReadObjectReference(stream);
    }
    template <class T>
    TVResourceRef<T> LoadAs(std::int32_t version, std::string_view className, std::vector<std::byte> record)
    {
        // dynamic_cast of a null pointer gives null, so a record that failed and an object of
        // another class both come back as an empty reference; callers check for it before they go
        // on.
        auto object = Load(version, className, std::move(record));
        return TVResourceRef<T>(dynamic_cast<T*>(object.Get()));
    }

    static InlineObject Task(std::int32_t version, std::string name, std::optional<InlineObject> primitive = {})
    {
        testkit::RenderTaskData data;
        data.name = std::move(name);
        data.primitive = std::move(primitive);
        return testkit::TaskObject(version, data);
    }
    static InlineObject Effect(std::int32_t version, std::string name)
    {
        testkit::EffectRecord record;
        record.name = std::move(name);
        return {"ares::Effect", testkit::WriteEffectRecord(record, version)};
    }
    // Despite the name this is one triangle. Its three vertices give their whole weight (255 of
    // 255) to bone 0, "hand", the part that the node test looks up by name.
    static InlineObject SkinnedQuad(std::int32_t version)
    {
        testkit::TriangleListData quad;
        quad.name = "skinned";
        quad.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        quad.indices = {0, 1, 2};
        quad.blendIndices = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
        quad.blendWeights = {{255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}};
        quad.bones = {{"hand", kIdentityMatrix}};
        return {"ares::IndexedTriangleList", testkit::TriangleListRecord(version, quad)};
    }

    testkit::TempDir dir;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVRenderStateCache cache;
    TVTransformState transforms;
    TVMaterialContext materials{cache, transforms};
    TVPrimitiveContext primitives;

private:
    int m_archives = 0;
};

TEST_F(GeometricInstanceTest, ALevelKeepsItsTasksInOrderAndReleasesTheRest)
{
    // Four entries, of which an effect and an empty one are no tasks. The kept tasks close up:
    // "second" is written at position 3 and found at index 1.
    const InlineObject objects[] = {Task(14, "first"), Effect(14, "stray"), InlineObject{}, Task(14, "second")};
    auto lod = LoadAs<TVGeometricInstanceLOD>(14, "atlas::GeometricInstanceLOD",
                                              testkit::GeometricInstanceLODRecord(14, "lod", objects));
    ASSERT_TRUE(lod);
    EXPECT_EQ(lod->Name(), "lod");
    ASSERT_EQ(lod->TaskCount(), 2u);
    EXPECT_EQ(lod->Task(0)->Name(), "first");
    EXPECT_EQ(lod->Task(1)->Name(), "second");
    // The stray effect went with the level's reference: nobody else held it.
    EXPECT_EQ(materials.LiveEffects(), 0);
}

TEST_F(GeometricInstanceTest, TheActiveFlagSwitchesEveryTaskOfEveryLevel)
{
    const InlineObject tasks1[] = {Task(14, "a"), Task(14, "b")};
    const InlineObject tasks2[] = {Task(14, "c")};
    // The bare task among the levels is skipped both as a level and as a task: two levels and
    // three tasks remain, not four.
    const InlineObject levels[] = {testkit::LevelObject(14, "one", tasks1), Task(14, "not a level"),
                                   testkit::LevelObject(14, "two", tasks2)};
    // Both values are loaded, so a task that ignored the flag and kept its default would fail in
    // one of the two rounds.
    for (bool active : {false, true}) {
        auto instance = LoadAs<TVGeometricInstance>(14, "atlas::GeometricInstance",
                                                    testkit::GeometricInstanceRecord(14, "instance", active, levels));
        ASSERT_TRUE(instance);
        EXPECT_EQ(instance->LevelCount(), 2u);
        std::vector<TVRenderTask*> collected;
        instance->CollectRenderTasks(collected);
        // Tasks are collected level by level: a and b of the first, then c of the second at index
        // 2. The size has to be asserted, since a shorter vector would be read past its end.
        ASSERT_EQ(collected.size(), 3u);
        EXPECT_EQ(collected[2]->Name(), "c");
        for (TVRenderTask* task : collected)
            EXPECT_EQ(task->IsActive(), active) << task->Name();
    }
}

TEST_F(GeometricInstanceTest, BeforeVersionFiveTheRecordsStartWithTheirCounts)
{
    const InlineObject tasks[] = {Task(4, "")};
    // The level and the instance are handed the name "ignored", and both must come back with empty
    // names: a version 4 record has no place for it.
    const InlineObject levels[] = {testkit::LevelObject(4, "ignored", tasks)};
    auto instance = LoadAs<TVGeometricInstance>(4, "atlas::GeometricInstance",
                                                testkit::GeometricInstanceRecord(4, "ignored", true, levels));
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->Name(), "");
    ASSERT_EQ(instance->LevelCount(), 1u);
    EXPECT_EQ(instance->Level(0)->Name(), "");
    EXPECT_EQ(instance->Level(0)->TaskCount(), 1u);
}

TEST_F(GeometricInstanceTest, CountsPastTheBytesFailTheRecord)
{
    const InlineObject tasks[] = {Task(14, "a")};
    // The level claims 0xFFFFFFFF objects and holds one; the instance below claims 1000 and holds
    // none. Read through the registry, both give an empty reference instead of throwing.
    EXPECT_FALSE(Load(14, "atlas::GeometricInstanceLOD",
                      testkit::GeometricInstanceLODRecord(14, "lod", tasks, 0xFFFFFFFF)));
    EXPECT_FALSE(Load(14, "atlas::GeometricInstance",
                      testkit::GeometricInstanceRecord(14, "instance", true, {}, 1000)));
    // In place, the same is a stream error and the level keeps what it had.
    TVGeometricInstanceLOD lod(&registry);
    // The record does contain one whole task before the bytes run out. TaskCount must still be 0
    // afterwards, so a failed read hands over nothing it had read so far.
    TVStream stream = TVStream::FromBytes(testkit::GeometricInstanceLODRecord(4, "", tasks, 1000), "lod.bin");
    EXPECT_THROW(lod.LoadFromStream(stream, 4), TVStreamError);
    EXPECT_EQ(lod.TaskCount(), 0u);
}

TEST_F(GeometricInstanceTest, TheNodePassesItsMatricesAndVisibilityDown)
{
    const InlineObject tasks[] = {Task(14, "skin", SkinnedQuad(14)), Task(14, "plain")};
    const InlineObject levels[] = {testkit::LevelObject(14, "lod", tasks)};
    auto instance = LoadAs<TVGeometricInstance>(14, "atlas::GeometricInstance",
                                                testkit::GeometricInstanceRecord(14, "instance", true, levels));
    ASSERT_TRUE(instance);
    // `instance` keeps its own reference to the end of the test, so this pointer and the task
    // pointers collected below stay valid even after the node lets go of the geometry.
    TVGeometricInstance* raw = instance.Get();

    auto parent = MakeResource<TVSceneNode>();
    auto child = MakeResource<TVSceneNode>();
    TVSceneNode* node = child.Get();
    ASSERT_TRUE(parent->AddChild(child));
    node->SetGeometry(instance);
    EXPECT_EQ(raw->Owner(), node);
    const Matrix parentMatrix = MatTranslation({0, 0, -3});
    const Matrix local = MatTranslation({1, 0, 0});
    // The matrices are set after the geometry is attached, the child's before the parent's, so the
    // parent's change has to travel through a child already placed and on into its tasks.
    node->SetLocalMatrix(local);
    parent->SetLocalMatrix(parentMatrix);

    std::vector<TVRenderTask*> collected;
    raw->CollectRenderTasks(collected);
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[0]->Owner(), node);
    // The local matrix comes first in the product. Here the task ends at (1, 0, -3).
    EXPECT_EQ(collected[1]->WorldMatrix(), local * parentMatrix);
    auto* list = dynamic_cast<TVIndexedTriangleList*>(collected[0]->Primitive());
    ASSERT_NE(list, nullptr);
    // The skinned list gets the matrix of the node's parent, (0, 0, -3), without the node's own
    // step of 1 along x that the task's world matrix includes.
    EXPECT_EQ(list->ParentWorldMatrix(), parentMatrix);
    // The node's search by name reaches the bones of its geometry. The next check rules out that
    // both sides are equal merely because both are null.
    EXPECT_EQ(node->FindByName("hand"), list->FindPart("hand"));
    EXPECT_NE(list->FindPart("hand"), nullptr);

    // The tasks are not collected again: the change must reach the ones already handed out.
    node->SetVisible(false);
    EXPECT_FALSE(collected[0]->IsShown());
    EXPECT_FALSE(collected[1]->IsShown());

    // A copy has tasks of its own and no owner until its node takes it.
    auto copy = raw->CloneGeometry();
    std::vector<TVRenderTask*> copied;
    copy->CollectRenderTasks(copied);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_NE(copied[0], collected[0]);
    EXPECT_EQ(copied[0]->Owner(), nullptr);
    // The skinned list is copied along with its task. A shared one would carry the pose and parent
    // matrix of one instance over to the other.
    EXPECT_NE(copied[0]->Primitive(), collected[0]->Primitive());

    // An empty reference detaches the geometry. Its tasks live on through `instance`, so an owner
    // left in them would point at a node they no longer belong to.
    node->SetGeometry({});
    EXPECT_EQ(collected[0]->Owner(), nullptr);
}

}  // namespace
}  // namespace vt
