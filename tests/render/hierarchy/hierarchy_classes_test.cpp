// The hierarchy family in the class tables: each type id creates the class
// that reads its record, the post-load step joins the hierarchies, the
// hierarchy loader draws the node of the file it names, a mesh drawable
// belongs to its owner, and type 3 has no class.
#include "render/hierarchy/hierarchy_classes.h"

#include <gtest/gtest.h>

#include "core/file/game_strings.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_loader.h"
#include "render/hierarchy/hierarchy_post_load.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/hierarchy/mesh_drawable.h"
#include "testkit/animation_writer.h"
#include "tests/render/hierarchy/hierarchy_fixture.h"

namespace vt {
namespace {

using testing::Facing;
using testing::QuadTask;
using testing::TaskNode;

// Taken from the class itself, so the records built here carry the id under which the loader is
// registered.
constexpr std::int32_t kLoaderTypeId = THierarchyLoader::kTypeId;

// Mounts a small set of files under "/node" and loads them through the registry, so each test
// takes the whole way from record bytes to object. Two kinds of file are mixed: object records
// headed by a type id, and external object files headed by a class name.
class HierarchyClassesTest : public testing::HierarchyContextsTest {
protected:
    void SetUp() override
    {
        HierarchyContextsTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before its contexts are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        TVStreamWriter matrix;
        WriteString(matrix, "a matrix");
        // The indices divisible by 5 (0, 5, 10 and 15) are the diagonal of a 4x4 matrix, so this
        // writes the identity.
        for (int i = 0; i < 16; ++i)
            matrix.WriteF32(i % 5 == 0 ? 1.0f : 0.0f);

        testkit::HierarchyNodeData model;
        model.name = "model";
        testkit::RootNodeData actor;
        actor.name = "actor";
        actor.form = 2;
        // The actor holds no hierarchy of its own, only this path to the model that the test loads
        // into the shared scope.
        actor.linkPath = "shared.model";
        testkit::HierarchyNodeData zone;
        // The name differs on purpose from the "z02" in the link record: the link finds the file
        // by the one and reports the other as the linked object's name.
        zone.name = "z02_model";
        std::vector<testkit::M4BFile> nodeFiles = {
            testing::GeometryFile("geometry/quad.bin", TaskNode("quad", {QuadTask("q", {}, "q", 0x00FF00FF)}, Facing({0, 6, 0}))),
            {"geometry/matrix.bin", testkit::ExternalObjectFile(14, "ares::Matrix", matrix.Bytes()), {}, {}},
            {"model.bin", testkit::ObjectRecord(8, testkit::HierarchyNodeRecord(model)), {}, {}},
            {"actor.bin", testkit::ObjectRecord(22, testkit::RootNodeRecord(actor)), {}, {}},
            {"link.bin", testkit::ObjectRecord(12, testkit::LinkNodeRecord("link", "z02")), {}, {}},
            {"notshared/z02/hierarchy/z02.bin", testkit::ObjectRecord(8, testkit::HierarchyNodeRecord(zone)), {}, {}},
        };
        MountNode(std::move(nodeFiles));
    }
    // Gives null both when the record fails to load and when it creates an object of another
    // class.
    THierarchyLoader* LoadLoader(std::string_view item)
    {
        return dynamic_cast<THierarchyLoader*>(
            LoadBytes(testkit::ObjectRecord(kLoaderTypeId, testkit::HierarchyLoaderRecord(item)), "loader"));
    }
};

TEST_F(HierarchyClassesTest, TheTypeIdsCreateTheClassesThatReadTheRecords)
{
    // Loaded into the shared scope because the actor's link path begins with "shared"; the
    // post-load step below needs it there.
    ASSERT_NE(dynamic_cast<TVHierarchyNode*>(registry->LoadObject("/node/model", TVLoadScope::Shared)), nullptr);
    auto* root = dynamic_cast<TVRootNode*>(Load("/node/actor"));
    ASSERT_NE(root, nullptr);
    auto* link = dynamic_cast<TVLinkNode*>(Load("/node/link"));
    ASSERT_NE(link, nullptr);
    const struct {
        std::int32_t typeId;
        const char* className;
    } offered[] = {{8, "TVHierarchyNode"},   {12, "TVLinkNode"},           {13, "THotspotHierarchy"},
                   {22, "TVRootNode"},       {24, "THierarchyLoader"},     {25, "TVInstancedClipGroup"},
                   {64, "TVLinkClipGroup"}};
    for (const auto& o : offered) {
        // Stops the test on a missing class, since the next line reads through the pointer.
        ASSERT_NE(registry->TypeIdClass(o.typeId), nullptr) << o.typeId;
        EXPECT_EQ(registry->TypeIdClass(o.typeId)->name, o.className);
    }

    // The records only name their hierarchies; this step finds and joins them, so the checks on
    // Top and on the linked name have to follow it.
    AttachLoadedHierarchies(scene, RegistryItemLoader(*registry));
    ASSERT_NE(root->Top(), nullptr);
    EXPECT_EQ(root->Top()->Name(), "root");
    EXPECT_EQ(link->LinkedObjectName(), "z02_model");
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 2u);  // the linked hierarchy is the link's own
}

// Type 3 no longer reads mesh drawables: it is the animated texture's, whose
// record a mesh record is not.
TEST_F(HierarchyClassesTest, TheRetiredMeshDrawablesTypeIsTheAnimatedTexturesNow)
{
    const TVObjectClass* type3 = registry->TypeIdClass(3);
    ASSERT_NE(type3, nullptr);
    EXPECT_EQ(type3->name, "TVAnimatedTexture");
    // The class exists but its reader rejects these bytes: one load warning, and no complaint
    // about an unknown type, which would point to a missing class.
    EXPECT_EQ(LoadBytes(testkit::ObjectRecord(3, testkit::BytesOf("a mesh record")), "mesh"), nullptr);
    EXPECT_EQ(log.Count("WARNING: Error loading resource file \"/node/objects/mesh\""), 1u);
    EXPECT_EQ(log.Count("Unknown type (3)"), 0u);
}

TEST_F(HierarchyClassesTest, ALoaderDrawsTheNodeOfTheFileItNames)
{
    THierarchyLoader* loader = LoadLoader("/node/geometry/quad.bin");
    ASSERT_NE(loader, nullptr);
    // The loader's record holds just the file path; the name comes from the node inside the file.
    EXPECT_EQ(loader->Name(), "quad");
    ASSERT_NE(loader->AttachedNode(), nullptr);
    // The effect's colour has red in the top byte and alpha in the low one, the picture has alpha
    // on top: 0x00FF00FF there is 0xFF00FF00 here, opaque green.
    EXPECT_TRUE(testing::NearArgb(At(Frame(), {0, 6, 0}), 0xFF00FF00, 8));

    // A missing file or one of another class: logged, the loader draws nothing.
    struct Case {
        const char* item;
        const char* line;
    };
    // The three fail at different points: no such file, an external object file of the wrong
    // class, and an object record that is no external object file at all.
    const Case cases[] = {
        {"/node/geometry/missing.bin", "Error loading geometry file \"/node/geometry/missing.bin\": file not found"},
        {"/node/geometry/matrix.bin", "the file holds no atlas::Node"},
        {"/node/model.bin", "Error loading geometry file \"/node/model.bin\""},
    };
    // Removes the loader that drew the quad, so the black pixel checked after the loop speaks for
    // the empty loaders alone. `loader` must not be used after this.
    scene.ClearAll();
    for (const Case& c : cases) {
        THierarchyLoader* empty = LoadLoader(c.item);
        ASSERT_NE(empty, nullptr) << c.item;
        EXPECT_EQ(empty->AttachedNode(), nullptr) << c.item;
        EXPECT_EQ(log.Count(c.line), 1u) << c.item;
    }
    // The centre of the picture is where the quad at (0, 6, 0) showed before.
    EXPECT_EQ(Frame().At(testing::kBackBufferWidth / 2, testing::kBackBufferHeight / 2), 0xFF000000u);

    // A record cut short loads nothing.
    const std::vector<std::byte> record =
        testkit::ObjectRecord(kLoaderTypeId, testkit::HierarchyLoaderRecord("/node/geometry/quad.bin"));
    // Tries each length from 8 up to one byte short of the whole record; none may give a half-read
    // loader.
    for (std::size_t size = 8; size < record.size(); ++size)
        EXPECT_EQ(LoadBytes({record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size)}, "cut"), nullptr) << size;
}

TEST_F(HierarchyClassesTest, AMeshDrawableBelongsToItsOwnerAndDrawsWhereItIsPlaced)
{
    auto owner = std::make_unique<TVBase>(events);
    TVMeshDrawable mesh(events, &Context(), owner.get());
    EXPECT_EQ(mesh.Owner(), owner.get());
    auto geometry = LoadGeometry("/node/geometry/quad.bin");
    ASSERT_TRUE(geometry);
    // The file's node stands at (0, 6, 0); the placement moves it two aside.
    mesh.SetGeometry(geometry, MatTranslation({2, 0, 0}));
    const testing::Picture picture = Frame();
    EXPECT_TRUE(testing::NearArgb(At(picture, {2, 6, 0}), 0xFF00FF00, 8));
    EXPECT_EQ(At(picture, {0, 6, 0}), 0xFF000000u);
    // The mesh outlives its owner here, and its owner pointer must turn null instead of dangling.
    owner.reset();
    EXPECT_EQ(mesh.Owner(), nullptr);
}

}  // namespace
}  // namespace vt
