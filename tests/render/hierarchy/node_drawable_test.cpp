// Node drawables with and without an attached scene-graph node: the effect
// list by index and by name, drawables added and removed, the depth range the
// render layers sort by, the node's operations, the setters of the drawable
// base, and what the frame shows of it.
#include "render/hierarchy/node_drawable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "render/frame/render_layers.h"
#include "render/material/effect.h"
#include "render/material/internal_effect.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/render_task.h"
#include "tests/render/hierarchy/hierarchy_fixture.h"

namespace vt {
namespace {

using testing::Facing;
using testing::QuadTask;
using testing::TaskNode;

// Each test starts from one loaded node holding three quads, and Attached() wraps that same node
// in a new drawable, so a test reads and changes the node through it. Tests build their drawable
// locally, which means it is gone before TearDown lets the node go and then ends the contexts.
class NodeDrawableTest : public testing::HierarchyContextsTest {
protected:
    void SetUp() override
    {
        HierarchyContextsTest::SetUp();
        // An ASSERT in the base set-up returns only from that function, so a skip or a fatal
        // failure has to be asked for here before anything is loaded.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Three tasks: "Stone", "stone" of another colour, and a third that
        // names the first one's effect.
        std::vector<testkit::InlineObject> tasks = {
            QuadTask("a", {-1, 0, 0}, "Stone", 0xFF0000FF),
            QuadTask("b", {1, 0, 0}, "stone", 0x00FF00FF),
            QuadTask("c", {0, 1, 0}, "Stone", 0),
        };
        MountNode({testing::GeometryFile("three.bin", TaskNode("three", tasks, Facing({0, 6, 0})))});
        node = LoadGeometry("/node/three.bin");
        ASSERT_TRUE(node);
    }
    void TearDown() override
    {
        // The node's effects go before the material context they were made with.
        node.Reset();
        HierarchyContextsTest::TearDown();
    }
    // The drawable with the node attached, in its layer.
    std::unique_ptr<TVNodeDrawable> Attached()
    {
        // Made without a node, the drawable is in no layer. AttachNode fills its drawables and
        // effects and puts it in kNodeLayer.
        auto drawable = std::make_unique<TVNodeDrawable>(events, &Context());
        drawable->AttachNode(node);
        return drawable;
    }
    const std::vector<TVDrawable*>& NodeLayer() const
    {
        return layers->List(TVDrawable::kDefaultGroup, TVNodeDrawable::kNodeLayer);
    }

    // Counted reference, shared with the drawables made from it. A test may put another loaded
    // node here before it calls Attached(), as the vertex colour test does.
    TVResourceRef<TVSceneNode> node;
};

// The setters are called before the getters on purpose: the position must still read as zero and
// the matrix as identity, so values given without a node are not kept.
TEST_F(NodeDrawableTest, WithoutANodeEveryOperationDoesNothingOrGivesZero)
{
    TVNodeDrawable drawable(events, &Context());
    EXPECT_EQ(drawable.AttachedNode(), nullptr);
    EXPECT_EQ(drawable.DrawableCount(), 0u);
    EXPECT_EQ(drawable.EffectCount(), 0u);
    // With an empty list index 0 is already past the end, so these three cover below, at and
    // beyond it.
    for (std::int32_t index : {-1, 0, 1})
        EXPECT_EQ(drawable.GetEffect(index), nullptr) << index;
    EXPECT_EQ(drawable.FindEffect("Stone"), nullptr);
    drawable.SetNodeVisible(false);
    drawable.SetPosition(1, 2, 3);
    drawable.SetAlpha(0.5f);
    drawable.SetVertexDiffuseAlpha(0.5f);
    EXPECT_EQ(drawable.GetPosition(), (Vector3{}));
    EXPECT_EQ(drawable.GetWorldMatrix(), kIdentityMatrix);
    // Nothing to draw, so in no layer, and a frame shows nothing of it.
    EXPECT_EQ(drawable.StoredRenderLayer(), TVDrawable::kNoLayer);
    // Called directly, since a drawable in no layer would not be reached through the layers.
    drawable.Draw();
    EXPECT_EQ(drawable.TasksDrawn(), 0u);
}

// Three tasks give two effects, because the third task names "Stone" again and reuses the entry
// the first one made.
TEST_F(NodeDrawableTest, TheEffectListHoldsEachEffectOnceInTheOrderOfFirstUse)
{
    auto drawable = Attached();
    ASSERT_EQ(drawable->DrawableCount(), 3u);
    ASSERT_EQ(drawable->EffectCount(), 2u);
    const TVEffect* first = drawable->GetEffect(0);
    ASSERT_NE(first, nullptr);

    struct ByIndex {
        std::int32_t index;
        const char* name;  // null: none
    };
    // The list has indices 0 and 1, so -1 and 2 are the nearest values outside it, and 1000 lies
    // far outside.
    const ByIndex byIndex[] = {{-1, nullptr}, {0, "Stone"}, {1, "stone"}, {2, nullptr}, {1000, nullptr}};
    for (const ByIndex& c : byIndex) {
        const TVEffect* effect = drawable->GetEffect(c.index);
        EXPECT_EQ(effect != nullptr, c.name != nullptr) << c.index;
        // The expectation above does not stop the test, so a wrong null must not be dereferenced
        // here.
        if (effect && c.name) {
            EXPECT_EQ(effect->Name(), c.name) << c.index;
        }
    }
    // Names are told apart by case.
    struct ByName {
        const char* name;
        const TVEffect* expected;
    };
    const ByName byName[] = {{"Stone", first}, {"stone", drawable->GetEffect(1)}, {"STONE", nullptr}, {"", nullptr}};
    for (const ByName& c : byName)
        EXPECT_EQ(drawable->FindEffect(c.name), c.expected) << c.name;

    // The two tasks of one effect share one holder.
    std::size_t sharing = 0;
    // Compares holders by address rather than by name, and goes through all drawables because
    // their order follows depth, not the order of the tasks.
    for (std::size_t i = 0; i < drawable->DrawableCount(); ++i)
        sharing += drawable->Drawable(i)->Effect() == first ? 1 : 0;
    EXPECT_EQ(sharing, 2u);
    EXPECT_EQ(drawable->EffectHolder(0)->RefCount(), 3);  // the list and two drawables
}

// The return values tell whether the list changed: a second add and a second removal both give
// false and leave the counts alone. Only one task uses "stone", so its removal takes the effects
// from 2 to 1, and adding it brings them back to 2.
TEST_F(NodeDrawableTest, ADrawableJoinsOnceAndLeavesWithItsEffectWhenItWasTheLastToUseIt)
{
    auto drawable = Attached();
    TVRenderTask* task = drawable->Drawable(0);
    EXPECT_FALSE(drawable->AddDrawable(*task));
    EXPECT_EQ(drawable->DrawableCount(), 3u);

    // The task of "stone" goes, and its effect with it; then it comes back.
    TVRenderTask* stoneTask = nullptr;
    // Searched by effect name, since the index depends on the depth order. The pointer is used
    // again after the removal, which relies on RemoveDrawable not destroying the task.
    for (std::size_t i = 0; i < drawable->DrawableCount(); ++i)
        if (drawable->Drawable(i)->Effect()->Name() == "stone")
            stoneTask = drawable->Drawable(i);
    ASSERT_NE(stoneTask, nullptr);
    ASSERT_TRUE(drawable->RemoveDrawable(*stoneTask));
    EXPECT_FALSE(drawable->RemoveDrawable(*stoneTask));
    EXPECT_EQ(drawable->DrawableCount(), 2u);
    EXPECT_EQ(drawable->EffectCount(), 1u);
    EXPECT_EQ(drawable->FindEffect("stone"), nullptr);
    EXPECT_TRUE(drawable->AddDrawable(*stoneTask));
    EXPECT_EQ(drawable->EffectCount(), 2u);
    EXPECT_NE(drawable->FindEffect("stone"), nullptr);
}

TEST_F(NodeDrawableTest, TheLayerSortsItAgainOnlyWhenTheDepthRangeChanges)
{
    auto drawable = Attached();
    ASSERT_EQ(drawable->StoredRenderLayer(), TVNodeDrawable::kNodeLayer);
    EXPECT_EQ(NodeLayer().size(), 1u);
    // Farthest first: the quads at x = -1 and 1 lie farther than the one at 0.
    EXPECT_GE(drawable->FarthestDistance(), drawable->NearestDistance());
    // Index 2 is the nearest drawable. The quads at x = -1 and 1 are equally far off, so the test
    // does not ask which of them comes first, only that "a" is not last.
    EXPECT_NE(drawable->Drawable(2)->Name(), "a");
    // The depth is the farthest distance in thousandths, rounded: a distance of 6.0828 gives 6083.
    EXPECT_EQ(drawable->Depth(), static_cast<std::int32_t>(std::lround(drawable->FarthestDistance() * 1000)));

    struct Case {
        const char* what;
        Vector3 position;
        bool resorted;
    };
    // The rows depend on their order, each starting where the one before left the node. The third
    // expects no sorting only because the second already moved it to y = 9.
    const Case cases[] = {
        {"the same place again", {0, 6, 0}, false},
        {"farther off", {0, 9, 0}, true},
        {"farther off again", {0, 9, 0}, false},
        {"nearer", {0, 3, 0}, true},
    };
    for (const Case& c : cases) {
        Frame();  // the layers sort what is marked
        // The mark must be clear beforehand, or a mark found after SetPosition could be left over
        // from an earlier change.
        ASSERT_FALSE(layers->Group(TVDrawable::kDefaultGroup)->NeedsSort(TVNodeDrawable::kNodeLayer)) << c.what;
        const float farthest = drawable->FarthestDistance();
        drawable->SetPosition(c.position.x, c.position.y, c.position.z);
        EXPECT_EQ(layers->Group(TVDrawable::kDefaultGroup)->NeedsSort(TVNodeDrawable::kNodeLayer), c.resorted) << c.what;
        // Compared exactly, so setting the same position again must give the very same distance.
        EXPECT_EQ(drawable->FarthestDistance() != farthest, c.resorted) << c.what;
        // Moving the drawable must not enter it in the layer a second time.
        EXPECT_EQ(NodeLayer().size(), 1u) << c.what;
    }
    EXPECT_NEAR(drawable->GetPosition().y, 3, 1e-5);
}

TEST_F(NodeDrawableTest, TheDrawableSettersReachEveryEffectAndTheGeometrysVertexColours)
{
    testkit::TriangleListData coloured;
    coloured.name = "coloured";
    coloured.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Opaque red, green and blue, so that vertex 0 also shows the channel order of the stored
    // colours.
    coloured.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    coloured.indices = {0, 1, 2};
    testkit::RenderTaskData task;
    task.name = "coloured_task";
    task.primitive =
        testkit::InlineObject{"ares::IndexedTriangleList", testkit::TriangleListRecord(testing::kGeometryVersion, coloured)};
    const std::vector<testkit::InlineObject> tasks = {QuadTask("a", {}, "Stone", 0xFF0000FF),
                                                      testkit::TaskObject(testing::kGeometryVersion, task)};
    // The set-up has already mounted an archive on "/node", so that one goes before the new one
    // takes its place.
    files.Unmount("/node");
    MountNode({testing::GeometryFile("two.bin", TaskNode("two", tasks))});
    node = LoadGeometry("/node/two.bin");
    ASSERT_TRUE(node);
    auto drawable = Attached();

    drawable->SetAlpha(0.25f);
    ASSERT_NE(drawable->GetEffect(0), nullptr);
    EXPECT_FLOAT_EQ(drawable->GetEffect(0)->Material()->GetOpacity(), 0.25f);

    drawable->SetVertexDiffuseAlpha(0.5f);
    TVIndexedTriangleList* list = nullptr;
    // Being a triangle list is not enough to pick the right primitive, so the colour array is
    // asked for as well.
    for (std::size_t i = 0; i < drawable->DrawableCount(); ++i)
        if (auto* l = dynamic_cast<TVIndexedTriangleList*>(drawable->Drawable(i)->Primitive()); l && l->Parts().colors)
            list = l;
    ASSERT_NE(list, nullptr);
    // Alpha is the top byte: 0.5 * 255 = 127.5, stored as 128. The check below masks it off to
    // show that vertex 0 is still pure red.
    for (std::uint32_t v = 0; v < 3; ++v)
        EXPECT_EQ(list->Parts().colors->Color(v) >> 24, 128u) << v;
    EXPECT_EQ(list->Parts().colors->Color(0) & 0x00FFFFFF, 0x00FF0000u);
}

TEST_F(NodeDrawableTest, TheFrameShowsItUnlessItsTasksAreHiddenItIsDisabledOrMeshesAreOff)
{
    auto drawable = Attached();
    // The centre of quad "a" in world space, taken through the node's matrix so that the sampled
    // pixel follows the node's placement.
    const Vector3 red = Vec3TransformPoint({-1, 0, 0}, node->GetWorldMatrix());
    EXPECT_TRUE(testing::NearArgb(At(Frame(), red), 0xFFFF0000, 8));

    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    // Three independent switches, on the node, on the drawable and on the frame. Each row turns
    // its own back on, so the next one starts from a visible quad.
    const Case cases[] = {
        {"the node's tasks hidden", [&](bool on) { drawable->SetNodeVisible(on); }},
        {"the geometry disabled", [&](bool on) { drawable->SetFlag(on); }},
        {"meshes off", [&](bool on) { meshesShown = on; }},
    };
    for (const Case& c : cases) {
        c.set(false);
        EXPECT_EQ(At(Frame(), red), 0xFF000000u) << c.what;
        c.set(true);
        EXPECT_TRUE(testing::NearArgb(At(Frame(), red), 0xFFFF0000, 8)) << c.what;
    }
}

}  // namespace
}  // namespace vt
