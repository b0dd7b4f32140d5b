// Hierarchy nodes as node drawables: the geometry a node body names is drawn
// at the node's world matrix and moves with the node's clip; copies of a
// hierarchy have effects of their own or share their source's holders, as
// the clip groups want; records with geometry that cannot be read.
#include <gtest/gtest.h>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_post_load.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/material/effect.h"
#include "render/material/internal_effect.h"
#include "testkit/animation_writer.h"
#include "tests/render/hierarchy/hierarchy_fixture.h"

namespace vt {
namespace {

using testing::Facing;
using testing::QuadTask;
using testing::TaskNode;
using testkit::HierarchyNodeData;

constexpr std::int32_t kRootTypeId = 22;
constexpr std::int32_t kLinkTypeId = 12;

class HierarchyGeometryTest : public testing::HierarchyContextsTest {
protected:
    void SetUp() override
    {
        HierarchyContextsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A red quad at the node's origin, turned to face the camera at rest,
        // and the zone hierarchy of a link with it on its top node.
        nodeFiles.push_back(testing::GeometryFile(
            "geometry/red.bin", TaskNode("red", {QuadTask("red", {}, "red", 0xFF0000FF)}, Facing({0, 0, 0}))));
        testkit::RootNodeData zone;
        zone.name = "zone";
        zone.form = 1;
        zone.hierarchy.name = "zone_top";
        zone.hierarchy.geometryFile = "/node/geometry/red.bin";
        nodeFiles.push_back({"notshared/z01/root.bin", testkit::ObjectRecord(kRootTypeId, testkit::RootNodeRecord(zone)), {}, {}});
    }
    void MountAll() { MountNode(nodeFiles); }

    // A root whose top node carries the red quad at `at`, its position the
    // channel "slide", with a looping clip that slides it two units along x
    // in one second.
    std::vector<std::byte> SlidingRoot(const Vector3& at)
    {
        testkit::RootNodeData root;
        root.name = "slider";
        root.form = 1;
        root.hierarchy.name = "frame";
        root.hierarchy.local = MatTranslation(at);
        testkit::AnimatedTransformData slide;
        slide.name = "frame";
        slide.position = at;
        slide.positionName = "slide";
        root.hierarchy.animated = slide;
        root.hierarchy.geometryFile = "/node/geometry/red.bin";
        testkit::AnimTrackData track;
        track.code = 5;
        track.name = "slide";
        track.keys = {{0, {at.x, at.y, at.z, 0}, {}, {}, 0, 0}, {1, {at.x + 2, at.y, at.z, 0}, {}, {}, 0, 0}};
        testkit::AnimClipData clip;
        clip.name = "slide";
        clip.loop = false;
        clip.pack.length = 1;
        clip.pack.tracks.push_back(std::move(track));
        root.clips.push_back(std::move(clip));
        root.startClip = "slide";
        return testkit::ObjectRecord(kRootTypeId, testkit::RootNodeRecord(root));
    }
    static TVHierarchyNode* LinkedTop(TVLinkNode& link)
    {
        auto* zone = dynamic_cast<TVRootNode*>(link.LinkedObject());
        return zone ? zone->Top() : nullptr;
    }

    std::vector<testkit::M4BFile> nodeFiles;
};

TEST_F(HierarchyGeometryTest, ANodeDrawsItsGeometryWhereItsClipMovesIt)
{
    MountAll();
    auto* root = dynamic_cast<TVRootNode*>(LoadBytes(SlidingRoot({-1, 6, 0}), "slider"));
    ASSERT_NE(root, nullptr) << log.Text();
    ASSERT_NE(root->Top(), nullptr);
    ASSERT_EQ(root->Top()->DrawableCount(), 1u);
    EXPECT_TRUE(testing::NearArgb(At(Frame(), {-1, 6, 0}), 0xFFFF0000, 8));

    // The first frame starts the clip; a second later the quad stands two
    // units on, and its old place is empty.
    Tick(0.01);
    for (int i = 0; i < 10; ++i)
        Tick(0.1);
    EXPECT_NEAR(root->Top()->Position().x, 1, 1e-3);
    const testing::Picture moved = Frame();
    EXPECT_TRUE(testing::NearArgb(At(moved, {1, 6, 0}), 0xFFFF0000, 8));
    EXPECT_EQ(At(moved, {-1, 6, 0}), 0xFF000000u);
}

TEST_F(HierarchyGeometryTest, CopiesHaveEffectsOfTheirOwnOrShareTheirSourcesHolders)
{
    MountAll();
    HierarchyNodeData body;
    body.name = "body";
    body.local = MatTranslation({0, 6, 0});
    body.geometryFile = "/node/geometry/red.bin";
    body.children = {HierarchyNodeData{"arm"}};
    body.children[0].geometryFile = "/node/geometry/red.bin";
    auto* source = dynamic_cast<TVHierarchyNode*>(
        LoadBytes(testkit::ObjectRecord(static_cast<std::int32_t>(TVHierarchyNode::kTypeId), testkit::HierarchyNodeRecord(body)), "body"));
    ASSERT_NE(source, nullptr) << log.Text();
    ASSERT_NE(source->GetEffect(0), nullptr);

    struct Case {
        TVCopyEffects effects;
        bool shared;
    };
    for (const Case c : {Case{TVCopyEffects::Own, false}, Case{TVCopyEffects::Share, true}}) {
        SCOPED_TRACE(c.shared ? "shared" : "own");
        source->SetAlpha(1);
        const auto copy = source->CloneTree(c.effects);
        ASSERT_EQ(copy->NodeCount(), 1u);
        for (const auto& [from, to] : {std::pair<TVHierarchyNode*, TVHierarchyNode*>{source, copy.get()},
                                      {source->Node(0), copy->Node(0)}}) {
            ASSERT_EQ(to->EffectCount(), 1u);
            EXPECT_EQ(to->EffectHolder(0) == from->EffectHolder(0), c.shared);
            EXPECT_EQ(to->GetEffect(0) == from->GetEffect(0), c.shared);
            EXPECT_EQ(to->GetEffect(0)->Name(), "red");
        }
        copy->SetAlpha(0.25f);
        EXPECT_FLOAT_EQ(source->GetEffect(0)->Material()->GetOpacity(), c.shared ? 0.25f : 1.0f);
        // Either way the copy draws on its own, where it is put (its node
        // two units aside within the copy's frame).
        copy->SetPosition(2, 0, 0);
        const testing::Picture picture = Frame();
        EXPECT_NE(At(picture, {2, 6, 0}), 0xFF000000u);
    }
}

TEST_F(HierarchyGeometryTest, LinkCopiesShareTheHoldersOfTheirSourceAndInstancedCopiesFadeApart)
{
    MountAll();
    auto* link = dynamic_cast<TVLinkNode*>(
        LoadBytes(testkit::ObjectRecord(kLinkTypeId, testkit::LinkNodeRecord("link", "z01", MatTranslation({-1, 6, 0}))), "link"));
    ASSERT_NE(link, nullptr);
    // The groups load before the link has its zone: their copies are made
    // again once the post-load step brings it.
    auto* linkCopies = dynamic_cast<TVLinkClipGroup*>(LoadBytes(
        testkit::ObjectRecord(testkit::kLinkClipGroupTypeId, testkit::ClipGroupRecord("link_copies", 2, std::string(kNode) + ".link")),
        "link_copies"));
    ASSERT_NE(linkCopies, nullptr);
    auto* slider = dynamic_cast<TVRootNode*>(LoadBytes(SlidingRoot({1, 6, 0}), "slider"));
    ASSERT_NE(slider, nullptr);
    auto* rootCopies = dynamic_cast<TVInstancedClipGroup*>(LoadBytes(
        testkit::ObjectRecord(testkit::kInstancedClipGroupTypeId,
                              testkit::ClipGroupRecord("root_copies", 2, std::string(kNode) + ".slider")),
        "root_copies"));
    ASSERT_NE(rootCopies, nullptr);
    AttachLoadedHierarchies(scene, RegistryItemLoader(*registry));

    TVHierarchyNode* linked = LinkedTop(*link);
    ASSERT_NE(linked, nullptr);
    ASSERT_EQ(linkCopies->GetChildCount(), 2u);
    for (std::uint32_t i = 0; i < 2; ++i) {
        auto* copy = dynamic_cast<TVLinkNode*>(linkCopies->GetChild(i));
        ASSERT_NE(copy, nullptr) << i;
        TVHierarchyNode* top = LinkedTop(*copy);
        ASSERT_NE(top, nullptr) << i;
        ASSERT_EQ(top->EffectCount(), 1u);
        EXPECT_EQ(top->EffectHolder(0), linked->EffectHolder(0)) << i;
    }
    LinkedTop(*static_cast<TVLinkNode*>(linkCopies->GetChild(1u)))->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(linked->GetEffect(0)->Material()->GetOpacity(), 0.5f);

    ASSERT_EQ(rootCopies->GetChildCount(), 2u);
    auto* first = dynamic_cast<TVRootNode*>(rootCopies->GetChild(0u));
    auto* second = dynamic_cast<TVRootNode*>(rootCopies->GetChild(1u));
    ASSERT_TRUE(first && second && first->Top() && second->Top());
    EXPECT_NE(first->Top()->GetEffect(0), slider->Top()->GetEffect(0));
    EXPECT_NE(first->Top()->GetEffect(0), second->Top()->GetEffect(0));
    first->Top()->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(second->Top()->GetEffect(0)->Material()->GetOpacity(), 1.0f);
}

TEST_F(HierarchyGeometryTest, GeometryThatCannotBeReadIsLoggedOrFailsTheRecord)
{
    TVStreamWriter matrix;
    WriteString(matrix, "a matrix");
    for (int i = 0; i < 16; ++i)
        matrix.WriteF32(i % 5 == 0 ? 1.0f : 0.0f);
    nodeFiles.push_back({"geometry/matrix.bin", testkit::ExternalObjectFile(14, "ares::Matrix", matrix.Bytes()), {}, {}});
    MountAll();

    // A geometry of another class, or a file that is missing: the node loads
    // without geometry, and says so.
    struct Logged {
        const char* what;
        std::string file;
        const char* line;
    };
    const Logged logged[] = {
        {"another class", "/node/geometry/matrix.bin", "its geometry is no atlas::Node"},
        {"a missing file", "/node/geometry/missing.bin", "file not found"},
    };
    for (const Logged& c : logged) {
        HierarchyNodeData body;
        body.name = c.what;
        body.geometryFile = c.file;
        const std::size_t before = log.Count(c.line);
        auto* node = dynamic_cast<TVHierarchyNode*>(LoadBytes(
            testkit::ObjectRecord(static_cast<std::int32_t>(TVHierarchyNode::kTypeId), testkit::HierarchyNodeRecord(body)),
            "node"));
        ASSERT_NE(node, nullptr) << c.what;
        EXPECT_EQ(node->AttachedNode(), nullptr) << c.what;
        EXPECT_EQ(node->StoredRenderLayer(), TVDrawable::kNoLayer) << c.what;
        EXPECT_EQ(log.Count(c.line), before + 1) << c.what;
    }

    // Without a registry the geometry cannot be read, nor skipped.
    HierarchyNodeData body;
    body.name = "body";
    body.geometryFile = "/node/geometry/red.bin";
    const std::vector<std::byte> record = testkit::HierarchyNodeRecord(body);
    TVHierarchyNode alone(events);
    TVStream stream = TVStream::FromBytes(record, "body.bin");
    EXPECT_THROW(alone.LoadFromStream(stream), TVStreamError);

    // Every cut of a record with geometry fails, leaving nothing behind.
    const std::vector<std::byte> whole =
        testkit::ObjectRecord(static_cast<std::int32_t>(TVHierarchyNode::kTypeId), record);
    const std::size_t objects = scene.List(TVSceneList::Node).Count();
    for (std::size_t size = whole.size() - record.size(); size < whole.size(); ++size)
        EXPECT_EQ(LoadBytes({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)}, "cut"), nullptr) << size;
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), objects);
}

}  // namespace
}  // namespace vt
