// The hotspot hierarchy: its archive mounted on "/loading" in place of what
// was there, its items by version and class, the hotspots joining the
// hierarchy's scene list, the hit test under a screen point, and records and
// items that cannot be read.
#include "render/hierarchy/hotspot_hierarchy.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/script/engine_procedures.h"
#include "core/script/script_engine.h"
#include "testkit/animation_writer.h"
#include "tests/render/hierarchy/hierarchy_fixture.h"

namespace vt {
namespace {

using testing::Facing;
using testing::QuadTask;
using testing::TaskNode;

constexpr std::int32_t kHotspotTypeId = THotspotHierarchy::kTypeId;

struct Item {
    std::string file;  // below the item folder
    std::vector<std::byte> bytes;
};

// An item holding a red quad of the half size at `at`, its node named `name`
// (from version 5 on; older records carry no name).
Item NodeItem(std::string file, std::int32_t version, std::string name, const Vector3& at, float half = 0.5f)
{
    const testkit::SceneNodeRecord node =
        TaskNode(std::move(name), {QuadTask(file + "_q", {}, file + "_red", 0xFF0000FF, half, version)}, Facing(at), version);
    return {file, testkit::HotspotItem(version, "atlas::Node", testkit::WriteSceneNodeRecord(node, version))};
}

class HotspotHierarchyTest : public testing::HierarchyContextsTest {
protected:
    // A node archive holding the hotspot archives given, by name; the one
    // named `brokenOffset` places its items past its end.
    void MountArchives(const std::vector<std::pair<std::string, std::vector<Item>>>& archives,
                       std::string_view brokenOffset = {})
    {
        testkit::M4BFolder node;
        for (const auto& [name, items] : archives) {
            testkit::M4BFolder archive;
            for (const Item& item : items) {
                testkit::M4BFile& file =
                    archive.AddFile(std::string(testkit::kHotspotItemFolder) + "/" + item.file, item.bytes);
                if (name == brokenOffset)
                    file.offsetField = 0x7FFFFF00;
            }
            node.AddArchive(name, archive);
        }
        Mount(node, "/node");
    }
    THotspotHierarchy* LoadHierarchy(std::string_view archive, std::string name = "spots")
    {
        return dynamic_cast<THotspotHierarchy*>(
            LoadBytes(testkit::ObjectRecord(kHotspotTypeId, testkit::HotspotHierarchyRecord(archive)), name));
    }
    // The hit under the pixel that shows the world point.
    TVHotspotNode* HitAt(THotspotHierarchy& hierarchy, const Vector3& world)
    {
        const TVCamera& camera = cameras.GetViewCamera();
        const Vector3 ndc = camera.ProjectPoint(Vec3ToVec4(world));
        const float x = (ndc.x + 1) / 2 * testing::kBackBufferWidth, y = (1 - ndc.y) / 2 * testing::kBackBufferHeight;
        return hierarchy.HitTest(camera, x, y, testing::kBackBufferWidth, testing::kBackBufferHeight);
    }
};

TEST_F(HotspotHierarchyTest, ItemsOfAnAtlasNodeBecomeHotspotsNamedByTheirRecordOrTheirOldFile)
{
    TVStreamWriter matrix;
    WriteString(matrix, "a matrix");
    for (int i = 0; i < 16; ++i)
        matrix.WriteF32(0);
    std::vector<std::byte> cut = NodeItem("cut.bin", 14, "cut", {0, 6, 0}).bytes;
    cut.resize(cut.size() - 9);
    MountArchives({{"spots.m4b",
                    {NodeItem("new.bin", 5, "door", {-1, 6, 0}), NodeItem("old_gate.bin", 4, "ignored", {1, 6, 0}),
                     {"matrix.bin", testkit::HotspotItem(14, "ares::Matrix", matrix.Bytes())}, {"cut.bin", cut}}}});
    THotspotHierarchy* hierarchy = LoadHierarchy("/node/spots.m4b");
    ASSERT_NE(hierarchy, nullptr) << log.Text();
    EXPECT_EQ(hierarchy->Name(), "spots");

    // Version 5 names the node in its record, version 4 by the item's name.
    ASSERT_EQ(hierarchy->HotspotCount(), 2u);
    EXPECT_EQ(hierarchy->Hotspot(0)->Name(), "door");
    EXPECT_EQ(hierarchy->Hotspot(1)->Name(), "old_gate");
    // The other class and the damaged item are passed over, each said once.
    EXPECT_EQ(log.Count("holds no atlas::Node but ares::Matrix"), 1u);
    EXPECT_EQ(log.Count("Error loading hotspot file \"/loading/notshared/hotspots/hierarchy/cut.bin\""), 1u);

    // They joined the scene's node list under their names, and are drawn.
    EXPECT_EQ(scene.ResolvePath(std::string(kNode) + ".door"), hierarchy->Hotspot(0));
    EXPECT_EQ(scene.ResolvePath(std::string(kNode) + ".old_gate"), hierarchy->Hotspot(1));
    EXPECT_EQ(hierarchy->GetChildCount(), 0u);
    const testing::Picture picture = Frame();
    EXPECT_TRUE(testing::NearArgb(At(picture, {-1, 6, 0}), 0xFFFF0000, 8));
    EXPECT_TRUE(testing::NearArgb(At(picture, {1, 6, 0}), 0xFFFF0000, 8));

    // The hierarchy takes them with it when it goes.
    scene.RemoveObject(hierarchy, TVSceneList::Node);
    EXPECT_EQ(scene.ResolvePath(std::string(kNode) + ".door"), nullptr);
    EXPECT_EQ(Frame().At(testing::kBackBufferWidth / 2, testing::kBackBufferHeight / 2), 0xFF000000u);
}

TEST_F(HotspotHierarchyTest, EachHierarchyMountsItsArchiveInPlaceOfWhatIsThere)
{
    MountArchives({{"first.m4b", {NodeItem("a.bin", 14, "first_spot", {-1, 6, 0})}},
                   {"second.m4b", {NodeItem("b.bin", 14, "second_spot", {1, 6, 0})}},
                   {"broken.m4b", {NodeItem("c.bin", 14, "broken_spot", {0, 6, 0})}}},
                  /*brokenOffset=*/"broken.m4b");
    ASSERT_NE(LoadHierarchy("/node/first.m4b", "first"), nullptr);
    ASSERT_NE(files.FindItem("/loading/notshared/hotspots/hierarchy/a.bin"), nullptr);
    THotspotHierarchy* second = LoadHierarchy("/node/second.m4b", "second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(files.FindItem("/loading/notshared/hotspots/hierarchy/a.bin"), nullptr);
    EXPECT_NE(files.FindItem("/loading/notshared/hotspots/hierarchy/b.bin"), nullptr);
    ASSERT_EQ(second->HotspotCount(), 1u);

    // No archive, or one whose table points past its end: logged, no
    // hotspots, and "/loading" empty.
    for (const char* archive : {"/node/missing.m4b", "/node/broken.m4b"}) {
        ASSERT_NE(LoadHierarchy("/node/second.m4b", "second_again"), nullptr);
        THotspotHierarchy* none = LoadHierarchy(archive, "none");
        ASSERT_NE(none, nullptr) << archive;
        EXPECT_EQ(none->HotspotCount(), 0u) << archive;
        EXPECT_EQ(files.FindItem("/loading/notshared/hotspots/hierarchy/b.bin"), nullptr) << archive;
        EXPECT_EQ(log.Count("Error loading internal file \"" + std::string(archive) + "\""), 1u) << archive;
    }
}

TEST_F(HotspotHierarchyTest, TheHitIsTheNearestEnabledHotspotUnderThePoint)
{
    // One hotspot straight ahead, a larger one behind it, one to the right.
    MountArchives({{"spots.m4b",
                    {NodeItem("near.bin", 14, "near", {0, 4, 0}), NodeItem("far.bin", 14, "far", {0, 8, 0}, 2),
                     NodeItem("side.bin", 14, "side", {3, 6, 0})}}});
    THotspotHierarchy* hierarchy = LoadHierarchy("/node/spots.m4b");
    ASSERT_NE(hierarchy, nullptr);
    ASSERT_EQ(hierarchy->HotspotCount(), 3u);
    TVHotspotNode* nearSpot = hierarchy->Hotspot(0);
    TVHotspotNode* farSpot = hierarchy->Hotspot(1);
    TVHotspotNode* sideSpot = hierarchy->Hotspot(2);

    struct Case {
        const char* what;
        std::vector<TVHotspotNode*> disabled;
        Vector3 point;
        TVHotspotNode* expected;
    };
    const Case cases[] = {
        {"two overlap: the nearer", {}, {0, 8, 0}, nearSpot},
        {"the nearer disabled: the one behind", {nearSpot}, {0, 8, 0}, farSpot},
        {"both disabled", {nearSpot, farSpot}, {0, 8, 0}, nullptr},
        {"only the one behind reaches there", {}, {1.5f, 8, 0}, farSpot},
        {"the one aside", {}, {3, 6, 0}, sideSpot},
        {"outside every one", {}, {-4, 6, 2}, nullptr},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < hierarchy->HotspotCount(); ++i)
            hierarchy->Hotspot(i)->SetFlag(true);
        for (TVHotspotNode* spot : c.disabled)
            spot->SetFlag(false);
        EXPECT_EQ(HitAt(*hierarchy, c.point), c.expected) << c.what;
    }
    // A disabled hotspot is not drawn either.
    for (std::size_t i = 0; i < hierarchy->HotspotCount(); ++i)
        hierarchy->Hotspot(i)->SetFlag(false);
    EXPECT_EQ(Frame().At(testing::kBackBufferWidth / 2, testing::kBackBufferHeight / 2), 0xFF000000u);
}

TEST_F(HotspotHierarchyTest, AHotspotFixedToTheScreenIsHitWhereItWasWhateverWayTheCameraTurns)
{
    MountArchives({{"spots.m4b", {NodeItem("ahead.bin", 14, "ahead", {0, 4, 0})}}});
    THotspotHierarchy* hierarchy = LoadHierarchy("/node/spots.m4b");
    ASSERT_NE(hierarchy, nullptr);
    ASSERT_EQ(hierarchy->HotspotCount(), 1u);
    TVHotspotNode* ahead = hierarchy->Hotspot(0);
    const float x = testing::kBackBufferWidth / 2.0f, y = testing::kBackBufferHeight / 2.0f;
    const auto hitAtCentre = [&] {
        return hierarchy->HitTest(cameras.GetViewCamera(), x, y, testing::kBackBufferWidth,
                                  testing::kBackBufferHeight);
    };
    ASSERT_EQ(hitAtCentre(), ahead);

    // Turned round, the centre of the view shows what lies behind.
    cameras.SetYaw(180);
    cameras.Update();
    EXPECT_EQ(hitAtCentre(), nullptr);
    ahead->SetFixedToScreen(true);
    EXPECT_EQ(hitAtCentre(), ahead);
    // And it is drawn there too.
    EXPECT_NE(Frame().At(testing::kBackBufferWidth / 2, testing::kBackBufferHeight / 2), 0xFF000000u);
}

TEST_F(HotspotHierarchyTest, TheScriptsEnableCommandsSwitchWhetherAHotspotIsHit)
{
    MountArchives({{"spots.m4b", {NodeItem("near.bin", 14, "near", {0, 4, 0}), NodeItem("far.bin", 14, "far", {0, 8, 0}, 2)}}});
    THotspotHierarchy* hierarchy = LoadHierarchy("/node/spots.m4b");
    ASSERT_NE(hierarchy, nullptr);
    ASSERT_EQ(hierarchy->HotspotCount(), 2u);
    TVHotspotNode* nearSpot = hierarchy->Hotspot(0);
    TVHotspotNode* farSpot = hierarchy->Hotspot(1);
    TVScriptEngine engine;
    engine.SetObjectResolver([this](std::string_view path) { return scene.ResolvePath(path); });
    const std::vector<TVCommandRow> rows = CoreCommandRows({});
    RegisterCommandRows(engine, rows, /*threeD=*/true);

    struct Case {
        std::string chunk;
        TVHotspotNode* expected;
    };
    const std::string nearPath = "'" + std::string(kNode) + ".near'";
    const Case cases[] = {
        {"HotspotEnable(" + nearPath + ", false)", farSpot},
        {"HotspotEnable(" + nearPath + ", true)", nearSpot},
        {"GeometryEnable(" + nearPath + ", 0)", farSpot},
        {"GeometryEnable(" + nearPath + ", 1)", nearSpot},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine.RunScriptChunk(c.chunk)) << c.chunk << ": " << engine.LastError();
        EXPECT_EQ(HitAt(*hierarchy, {0, 8, 0}), c.expected) << c.chunk;
    }
}

TEST_F(HotspotHierarchyTest, RecordsAndItemsThatCannotBeReadChangeNothingAndNeverHang)
{
    // An item whose node names the item itself as its object: refused with
    // one error line, and the hotspot loads without it.
    TVStreamWriter self;
    WriteString(self, "self");
    for (float v : MatValues(Facing({0, 6, 0})))
        self.WriteF32(v);
    testkit::WriteExternalObject(self, "/loading/notshared/hotspots/hierarchy/self.bin");
    self.WriteU32(0);  // no children
    self.WriteU8(0);   // the byte of version 11 on
    const std::vector<std::byte> selfItem = testkit::HotspotItem(14, "atlas::Node", self.Bytes());
    testkit::SceneNodeRecord huge = TaskNode("huge", {});
    huge.claimedChildCount = 0x7FFFFFFF;
    MountArchives({{"spots.m4b",
                    {{"self.bin", selfItem},
                     {"huge.bin", testkit::HotspotItem(14, "atlas::Node", testkit::WriteSceneNodeRecord(huge, 14))},
                     {"short.bin", testkit::BytesOf("ruv/")}}},
                   {"kept.m4b", {NodeItem("kept.bin", 14, "kept", {1, 6, 0})}}});
    ASSERT_NE(LoadHierarchy("/node/kept.m4b", "kept"), nullptr);

    THotspotHierarchy* hierarchy = LoadHierarchy("/node/spots.m4b");
    ASSERT_NE(hierarchy, nullptr);
    ASSERT_EQ(hierarchy->HotspotCount(), 1u);
    EXPECT_EQ(hierarchy->Hotspot(0)->Name(), "self");
    EXPECT_EQ(log.Count("names itself"), 1u);
    EXPECT_EQ(log.Count("Error loading hotspot file"), 2u);

    // A hierarchy record cut short loads nothing and leaves "/loading" as it was.
    const std::vector<std::byte> record = testkit::ObjectRecord(kHotspotTypeId, testkit::HotspotHierarchyRecord("/node/kept.m4b"));
    ASSERT_NE(LoadHierarchy("/node/kept.m4b", "kept_again"), nullptr);
    const std::size_t objects = scene.List(TVSceneList::Node).Count();
    for (std::size_t size = 8; size < record.size(); ++size)
        EXPECT_EQ(LoadBytes({record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size)}, "cut"), nullptr) << size;
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), objects);
    EXPECT_NE(files.FindItem("/loading/notshared/hotspots/hierarchy/kept.bin"), nullptr);
}

}  // namespace
}  // namespace vt
