// Scene-graph records: "atlas::Node" by file version with the objects it holds
// and its children, world matrices and attachments, copies, "ares::Matrix",
// folders with their record kinds, and damaged, lying and deeply nested
// records.
#include "render/mesh/scene_graph_resources.h"

#include <gtest/gtest.h>

#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "render/frame/render_state_cache.h"
#include "render/material/effect.h"
#include "render/panorama/lightset.h"
#include "testkit/effect_record_writer.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

// Written after a record and read back; finding it proves that the reader took exactly the
// record's bytes.
constexpr std::uint32_t kTrailer = 0xC0FFEE42;

// Stand-ins for the classes a node holds; each record is one u32 tag.
struct Live {
    int objects = 0;
};

// Records what the node hands down (owner, world matrix and visibility) so that tests can read it
// back. It counts itself in Live on construction, copying and destruction, which lets a test tell
// how many of these objects are still alive.
class FakeGeometry final : public TVNodeGeometry {
public:
    explicit FakeGeometry(Live& live) : m_live(live) { ++m_live.objects; }
    // Written out so that a copy is counted too. Owner, matrix and visibility are left at their
    // defaults: an owner found on a copy was therefore set by the node that cloned it.
    FakeGeometry(const FakeGeometry& source) : TVNodeGeometry(source), tag(source.tag), m_live(source.m_live)
    {
        ++m_live.objects;
    }
    ~FakeGeometry() override { --m_live.objects; }
    void LoadFromStream(TVStream& stream) override { tag = stream.ReadU32(); }
    TVResourceRef<TVNodeGeometry> CloneGeometry() const override { return MakeResource<FakeGeometry>(*this); }
    void SetOwner(TVSceneNode* node) override { owner = node; }
    void SetWorldMatrix(const Matrix& m) override { world = m; }
    void CollectRenderTasks(std::vector<TVRenderTask*>& tasks) const override
    {
        tasks.push_back(nullptr);
    }
    void SetTasksVisible(bool v) override { visible = v; }
    TVResource* FindPart(std::string_view name) const override
    {
        // The name is made from the tag, so geometry read with tag 3 answers to "part3". The cast
        // is needed because this const lookup returns a pointer to a mutable part.
        return name == "part" + std::to_string(tag) ? const_cast<FakeGeometry*>(this) : nullptr;
    }

    std::uint32_t tag = 0;
    TVSceneNode* owner = nullptr;
    Matrix world{};
    bool visible = true;

private:
    Live& m_live;
};

template <class Base>
class Tagged final : public Base {
public:
    explicit Tagged(Live& live) : m_live(live) { ++m_live.objects; }
    ~Tagged() override { --m_live.objects; }
    // The tag is dropped but has to be consumed all the same, or the node's next field would be
    // read from it.
    void LoadFromStream(TVStream& stream) override { stream.ReadU32(); }

private:
    Live& m_live;
};

std::vector<std::byte> Tag(std::uint32_t value)
{
    TVStreamWriter out;
    out.WriteU32(value);
    return out.Take();
}

testkit::SceneNodeRecord Node(std::string name, const testkit::MatrixValues& matrix = testkit::kIdentityValues)
{
    testkit::SceneNodeRecord record;
    record.name = std::move(name);
    record.matrix = matrix;
    return record;
}

// Elements 12 to 14 are the fourth row and come back as m[3][0], m[3][1] and m[3][2]:
// Translation(1, 2, 3) puts 2 in m[3][1].
testkit::MatrixValues Translation(float x, float y, float z)
{
    testkit::MatrixValues m = testkit::kIdentityValues;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

class SceneGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TVLog::Open(logDir.Path()));
        TVLog::SetLevel(3);
        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        OfferMaterialClasses(catalog, context);
        // The factories run when the registry builds an object, after SetUp() has returned, so
        // they capture the fixture and not a local variable.
        catalog.AddObjectClass("atlas::GeometricInstance", [this](TVClassRegistry&) -> TVResourceRef<TVResource> {
            return MakeResource<FakeGeometry>(live);
        });
        catalog.AddObjectClass("atlas::Light", [this](TVClassRegistry&) -> TVResourceRef<TVResource> {
            return MakeResource<Tagged<TVNodeLight>>(live);
        });
        catalog.AddObjectClass("atlas::CameraPerspective", [this](TVClassRegistry&) -> TVResourceRef<TVResource> {
            return MakeResource<Tagged<TVNodeCamera>>(live);
        });
        // A class a node does not hold.
        catalog.AddObjectClass("ares::Light", [this](TVClassRegistry&) -> TVResourceRef<TVResource> {
            struct Other final : TVResource {
                explicit Other(Live& l) : live(l) { ++live.objects; }
                ~Other() override { --live.objects; }
                void LoadFromStream(TVStream& stream) override { stream.ReadU32(); }
                Live& live;
            };
            return MakeResource<Other>(live);
        });
        FillClassRegistry(registry, catalog, true);
    }
    void TearDown() override { TVLog::Close(); }

    // Reads the record directly; only records whose children (nested through
    // the registry, at the registry's version) need no version of their own.
    TVResourceRef<TVSceneNode> LoadNode(const testkit::SceneNodeRecord& record, std::int32_t version)
    {
        TVStreamWriter out;
        testkit::WriteSceneNodeRecord(out, record, version);
        out.WriteU32(kTrailer);
        TVStream stream = out.ToStream("node.bin");
        auto node = MakeResource<TVSceneNode>(&registry);
        node->LoadFromStream(stream, version);
        EXPECT_EQ(stream.ReadU32(), kTrailer);
        return node;
    }
    // Reads the record as the geometry file that holds it, so that the
    // children are read at the file's version too.
    TVResourceRef<TVSceneNode> LoadNodeFile(const testkit::SceneNodeRecord& record, std::int32_t version = 14)
    {
        const std::string folder = "/files" + std::to_string(++mounts);
        testkit::M4BFolder archive;
        archive.AddFile("node.bin",
                        testkit::ExternalObjectFile(version, "atlas::Node", testkit::WriteSceneNodeRecord(record, version)));
        EXPECT_TRUE(files.MountExternal(
            dir.WriteFile("a" + std::to_string(mounts) + ".m4b", testkit::WriteFolderTableArchive(archive)), folder));
        TVStreamWriter out;
        // The reference leaves out the ".bin" that the archive entry has; the load must find
        // node.bin all the same.
        testkit::WriteExternalObject(out, folder + "/node");
        TVStream stream = out.ToStream("reference");
        TVResourceRef<TVResource> object = registry.ReadObjectReference(stream);
        // Null when the object read is not a node, so callers assert on the result.
        return TVResourceRef<TVSceneNode>(dynamic_cast<TVSceneNode*>(object.Get()));
    }
    static testkit::InlineObject Object(std::string className, std::uint32_t tag)
    {
        return {std::move(className), Tag(tag)};
    }

    // Members die in reverse order. The directories come first, so they are removed after the
    // mounted archives are let go. `live` stands ahead of the scene and the registry, so it still
    // exists when objects they hold are destroyed and lower the count.
    testkit::TempDir logDir;
    testkit::TempDir dir;
    int mounts = 0;
    Live live;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVRenderStateCache cache;
    TVTransformState transforms;
    TVMaterialContext context{cache, transforms};
};

TEST_F(SceneGraphTest, TheNodeRecordFollowsTheFileVersion)
{
    // The name starts at version 5, hence 4 and 5. For the later versions the check that matters
    // is the one in LoadNode(): a field read at the wrong size misses kTrailer even when name and
    // matrix are right.
    for (const std::int32_t version : {4, 5, 10, 11, 14}) {
        SCOPED_TRACE(version);
        testkit::SceneNodeRecord record;
        record.name = "door";
        record.matrix = Translation(1, 2, 3);
        record.trailer = 0x77;
        auto node = LoadNode(record, version);
        EXPECT_EQ(node->Name(), version >= 5 ? "door" : "");
        EXPECT_FLOAT_EQ(node->GetLocalMatrix().m[3][1], 2.0f);
        EXPECT_EQ(node->ChildCount(), 0u);
    }
    testkit::MatrixRecord matrix{"pivot", Translation(4, 5, 6)};
    for (const std::int32_t version : {4, 5}) {
        TVStream stream = TVStream::FromBytes(testkit::WriteMatrixRecord(matrix, version), "matrix.bin");
        TVMatrixResource resource;
        resource.LoadFromStream(stream, version);
        EXPECT_TRUE(stream.AtEnd());
        EXPECT_EQ(resource.Name(), version >= 5 ? "pivot" : "");
        EXPECT_FLOAT_EQ(resource.Value().m[3][2], 6.0f);
    }
}

TEST_F(SceneGraphTest, ANodeKeepsTheObjectsOfItsRolesAndItsNodeChildren)
{
    struct Case {
        const char* className;
        bool geometry, light, camera;
    };
    const Case cases[] = {
        {"atlas::GeometricInstance", true, false, false},
        {"atlas::Light", false, true, false},
        {"atlas::CameraPerspective", false, false, true},
        {"ares::Light", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        testkit::SceneNodeRecord record;
        record.object = Object(c.className, 9);
        record.children = {Node("a"), Node("b")};
        // Both lie in the child list, where nodes alone are kept: the atlas::Light is dropped
        // here, although the same class is kept as the node's own object.
        record.otherChildren = {Object("ares::Light", 1), Object("atlas::Light", 2)};
        {
            auto node = LoadNodeFile(record);
            ASSERT_NE(node.Get(), nullptr);
            EXPECT_EQ(node->Geometry() != nullptr, c.geometry);
            EXPECT_EQ(node->Light() != nullptr, c.light);
            EXPECT_EQ(node->Camera() != nullptr, c.camera);
            if (c.geometry) {
                EXPECT_EQ(static_cast<FakeGeometry*>(node->Geometry())->owner, node.Get());
            }
            ASSERT_EQ(node->ChildCount(), 2u);
            EXPECT_EQ(node->Child(0)->Name(), "a");
            EXPECT_EQ(node->Child(1)->Parent(), node.Get());
            // Objects of other classes are gone already.
            EXPECT_EQ(live.objects, c.geometry || c.light || c.camera ? 1 : 0);
        }
        // The braces end the node's life before this check. Each case comes with three counted
        // objects, the node's own and the two other children; one still alive here would be a
        // leak.
        EXPECT_EQ(live.objects, 0);
    }
}

TEST_F(SceneGraphTest, WorldMatricesComposeDownTheTreeAndReachGeometryAndAttachments)
{
    testkit::SceneNodeRecord child = Node("child", Translation(0, 1, 0));
    child.object = Object("atlas::GeometricInstance", 3);
    testkit::SceneNodeRecord record = Node("root", Translation(10, 0, 0));
    record.children = {child};
    auto root = LoadNodeFile(record);
    ASSERT_NE(root.Get(), nullptr);
    TVSceneNode* node = root->FindNode("child");
    ASSERT_NE(node, nullptr);
    // The child is moved by (0, 1, 0) under a root at (10, 0, 0), so its world matrix has 10 in x
    // and 1 in y.
    EXPECT_FLOAT_EQ(node->GetWorldMatrix().m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(node->GetWorldMatrix().m[3][1], 1.0f);

    auto follower = MakeResource<TVSceneNode>();
    ASSERT_TRUE(node->Attach(follower.Get()));
    EXPECT_EQ(node->AttachedCount(), 1u);
    EXPECT_FLOAT_EQ(follower->GetLocalMatrix().m[3][0], 10.0f);

    // Geometry and follower are read below without asking the tree for a world matrix first, so
    // the change has to be pushed down within the setter.
    root->SetLocalMatrix(MatTranslation({20, 0, 0}));
    const auto* geometry = static_cast<FakeGeometry*>(node->Geometry());
    EXPECT_FLOAT_EQ(geometry->world.m[3][0], 20.0f);
    EXPECT_FLOAT_EQ(follower->GetLocalMatrix().m[3][0], 20.0f);
    // Replaces the root's (20, 0, 0). The child keeps its own step of 1 in y, so its geometry ends
    // at (0, 1, 5).
    root->SetMatrix(MatTranslation({0, 0, 5}));
    EXPECT_FLOAT_EQ(geometry->world.m[3][2], 5.0f);
    EXPECT_FLOAT_EQ(geometry->world.m[3][1], 1.0f);

    // Matrices that would follow each other round a circle are refused.
    EXPECT_FALSE(node->Attach(root.Get()));
    // A node attached to itself is the shortest circle. The next line would close a longer one, as
    // `follower` already takes its matrix from `node`. Parent links obey the same rule: the root
    // may go neither below its descendant nor below itself.
    EXPECT_FALSE(node->Attach(node));
    EXPECT_FALSE(follower->Attach(node));
    EXPECT_FALSE(root->SetParent(node));
    EXPECT_FALSE(root->AddChild(TVResourceRef<TVSceneNode>(root.Get())));

    std::vector<TVRenderTask*> tasks;
    root->CollectRenderTasks(tasks);
    EXPECT_EQ(tasks.size(), 1u);
    EXPECT_EQ(root->FindByName("part3"), geometry);
    EXPECT_EQ(root->FindByName("child"), node);
    EXPECT_EQ(root->FindByName("nothing"), nullptr);
    root->SetTreeVisible(false);
    EXPECT_FALSE(geometry->visible);
}

TEST_F(SceneGraphTest, ACopyHasItsOwnGeometryAndChildren)
{
    testkit::SceneNodeRecord child = Node("child");
    child.object = Object("atlas::GeometricInstance", 4);
    testkit::SceneNodeRecord record = Node("root");
    record.object = Object("atlas::Light", 1);
    record.children = {child};
    auto root = LoadNodeFile(record);
    ASSERT_NE(root.Get(), nullptr);
    root->SetFlags(1, 2);
    {
        TVSceneNode copy(*root);
        EXPECT_EQ(copy.Name(), "root");
        EXPECT_EQ(copy.SecondFlag(), 2);
        // The light is not carried over, unlike the geometry, which is cloned; the copy's light
        // slot stays empty.
        EXPECT_EQ(copy.Light(), nullptr);
        ASSERT_EQ(copy.ChildCount(), 1u);
        TVSceneNode* copiedChild = copy.Child(0);
        EXPECT_NE(copiedChild, root->Child(0));
        EXPECT_EQ(copiedChild->Parent(), &copy);
        ASSERT_NE(copiedChild->Geometry(), nullptr);
        EXPECT_NE(copiedChild->Geometry(), root->Child(0)->Geometry());
        EXPECT_EQ(static_cast<FakeGeometry*>(copiedChild->Geometry())->owner, copiedChild);
        // Light and geometry of the source make 2, the cloned geometry makes 3. The copy dies at
        // the brace below, and the count falls back to 2.
        EXPECT_EQ(live.objects, 3);
    }
    EXPECT_EQ(live.objects, 2);
}

TEST_F(SceneGraphTest, DamagedLyingAndDeepNodeRecordsFailAsStreamErrors)
{
    // Read inline, at the registry's version outside any file (0): no names.
    testkit::SceneNodeRecord record = Node("", Translation(1, 0, 0));
    record.object = Object("atlas::GeometricInstance", 1);
    record.children = {Node("")};
    const std::vector<std::byte> bytes = testkit::WriteSceneNodeRecord(record, 0);
    {
        // The whole record has to load first; otherwise the cut ones below could fail for a reason
        // other than their length.
        TVStream whole = TVStream::FromBytes(bytes, "whole.bin");
        auto node = MakeResource<TVSceneNode>(&registry);
        node->LoadFromStream(whole);
        EXPECT_TRUE(whole.AtEnd());
        EXPECT_EQ(node->ChildCount(), 1u);
    }
    // Tries each length from 0 to one byte short of the record, so cuts fall between fields as
    // well as inside them. A cut must throw and not pass as a smaller node.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        TVStream stream({bytes.data(), size}, "cut.bin");
        auto node = MakeResource<TVSceneNode>(&registry);
        EXPECT_THROW(node->LoadFromStream(stream), TVStreamError) << size;
    }
    // Cuts late in the record fail with the geometry already built; 0 shows that it was released
    // along with its node.
    EXPECT_EQ(live.objects, 0);

    testkit::SceneNodeRecord lying = record;
    // The record holds one child and claims 4294967295. The test accepts nothing but
    // TVStreamError, so a reader that fails by running out of memory for the claimed count does
    // not pass.
    lying.claimedChildCount = 0xFFFFFFFF;
    TVStream huge = TVStream::FromBytes(testkit::WriteSceneNodeRecord(lying, 0), "huge.bin");
    auto node = MakeResource<TVSceneNode>(&registry);
    EXPECT_THROW(node->LoadFromStream(huge), TVStreamError);

    // Nesting is bounded: a chain deeper than the registry allows fails as a
    // whole, one within it loads.
    const std::size_t limit = TVClassRegistry::kMaxNesting;
    // The depths keep clear of the limit itself, two below and eight above, so the result does not
    // hang on how the outermost record is counted.
    for (const std::size_t depth : {limit - 2, limit + 8}) {
        SCOPED_TRACE(depth);
        TVStream chain = TVStream::FromBytes(testkit::WriteSceneNodeRecord(testkit::NodeChain(depth), 0), "chain");
        auto top = MakeResource<TVSceneNode>(&registry);
        if (depth < limit) {
            top->LoadFromStream(chain);
            // Starts at 1 because the top node is part of the chain's depth; the walk stops at the
            // node that has no child.
            std::size_t levels = 1;
            for (TVSceneNode* at = top.Get(); at->ChildCount() == 1; at = at->Child(0))
                ++levels;
            EXPECT_EQ(levels, depth);
        } else {
            EXPECT_THROW(top->LoadFromStream(chain), TVStreamError);
        }
    }
    // Without a registry only records without objects can be read.
    TVStream plain = TVStream::FromBytes(testkit::WriteSceneNodeRecord(Node("x"), 14), "plain.bin");
    TVSceneNode alone;
    alone.LoadFromStream(plain, 14);
    EXPECT_EQ(alone.Name(), "x");
    TVStream full = TVStream::FromBytes(bytes, "full.bin");
    TVSceneNode without;
    // These bytes hold a geometry and a child, which have to be built by a registry; its absence
    // is reported as a stream error.
    EXPECT_THROW(without.LoadFromStream(full, 0), TVStreamError);
}

TEST_F(SceneGraphTest, AFolderReadsItsRecordKindsAndEndsAtKind35)
{
    TVValue value(TVValueKind::U32);
    value.SetU32(7);
    const std::vector<std::byte> stateVariable = testkit::StateVariableRecord("global.state.x", value);
    // Seven records under a count of 8. The two skipped ones leave no child; kinds 20, 40 and 7
    // give a lightset, a state variable and a folder. The lightset "after" lies behind the end
    // record, so three children remain.
    const testkit::FolderRecord record{
        "lights",
        {testkit::SkippedFolderEntry(), testkit::SkippedNamedFolderEntry("ignored"),
         testkit::ObjectFolderEntry(20, testkit::WriteLightsetRecord({"lamp", 1, 1, 1, ""})),
         testkit::ObjectFolderEntry(40, stateVariable), testkit::ObjectFolderEntry(7, testkit::WriteFolderRecord({"inner", {}, {}})),
         testkit::EndFolderEntry(), testkit::ObjectFolderEntry(20, testkit::WriteLightsetRecord({"after", 1, 1, 1, ""}))},
        // The count announces one record more than there is: kind 35 ends
        // the folder before it matters.
        8};
    std::vector<std::byte> bytes = testkit::WriteFolderRecord(record);
    TVStream stream = TVStream::FromBytes(testkit::ObjectRecord(TVFolder::kTypeId, bytes), "folder.bin");
    // Loaded with Global scope, the folder is reached through the scene, and its children answer
    // to paths that start with "global". The raw pointer is not released here.
    auto* folder = dynamic_cast<TVFolder*>(registry.LoadObjectStream("/node/folder.bin", stream, TVLoadScope::Global));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Name(), "lights");
    EXPECT_TRUE(folder->IsPathContainer());
    ASSERT_EQ(folder->GetChildCount(), 3u);
    EXPECT_NE(dynamic_cast<TVLightset*>(folder->GetChild(0)), nullptr);
    EXPECT_NE(dynamic_cast<TVStateVariable*>(folder->GetChild(1)), nullptr);
    EXPECT_EQ(folder->GetChild(2)->Name(), "inner");
    EXPECT_EQ(scene.ResolvePath("global.lights.lamp"), folder->GetChild(0));
    folder->Update();

    // The view shares the folder's children without owning them, so the folder must outlive it.
    // Loading into it is refused: it throws on the same bytes that made the folder above.
    TVRefFolder view(events, *folder);
    EXPECT_EQ(view.GetChildCount(), 3u);
    EXPECT_FALSE(view.Children().OwnsObjects());
    TVStream again = TVStream::FromBytes(bytes, "again.bin");
    EXPECT_THROW(view.LoadFromStream(again), TVStreamError);
}

TEST_F(SceneGraphTest, DamagedLyingAndDeepFoldersAreDropped)
{
    const testkit::FolderRecord record{
        "f", {testkit::SkippedFolderEntry(), testkit::ObjectFolderEntry(20, testkit::WriteLightsetRecord({"l", 1, 1, 1, ""}))}, {}};
    const std::vector<std::byte> bytes = testkit::WriteFolderRecord(record);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        TVFolder folder(events, &registry);
        TVStream stream({bytes.data(), size}, "cut.bin");
        EXPECT_THROW(folder.LoadFromStream(stream), TVStreamError) << size;
    }
    struct Case {
        const char* name;
        std::vector<std::byte> record;
    };
    testkit::FolderRecord lying = record;
    lying.claimedCount = 0x40000000;
    const Case cases[] = {
        {"huge-count", testkit::WriteFolderRecord(lying)},
        {"unknown-type", testkit::WriteFolderRecord({"f", {testkit::ObjectFolderEntry(2, {})}, {}})},
        {"too-deep", testkit::WriteFolderRecord(testkit::FolderChain(TVClassRegistry::kMaxNesting + 4))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVStream stream = TVStream::FromBytes(testkit::ObjectRecord(TVFolder::kTypeId, c.record), c.name);
        // Through the registry a damaged folder does not throw, as it does when read directly
        // above. The result is null and the scene's list stays empty, so no partly read folder is
        // left behind.
        EXPECT_EQ(registry.LoadObjectStream("/node/folder.bin", stream, TVLoadScope::Node), nullptr);
        EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 0u);
    }
    // Twenty levels must load, which shows that the refusal above comes from the depth and not
    // from nesting as such.
    TVStream deep = TVStream::FromBytes(testkit::ObjectRecord(TVFolder::kTypeId, testkit::WriteFolderRecord(testkit::FolderChain(20))), "deep");
    EXPECT_NE(registry.LoadObjectStream("/node/folder.bin", deep, TVLoadScope::Node), nullptr);
}

}  // namespace
}  // namespace vt
