// The renderer's rows of the script command table: the 3-D rule over the
// classes they take, nil or another class for every object they take, and
// the procedures over node drawables, link nodes and root nodes on real ones.
#include "render/render_procedures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/hierarchy/hierarchy_clip.h"
#include "core/object/scene.h"
#include "core/script/script_engine.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/material/effect.h"
#include "render/mesh/render_task.h"
#include "testkit/support/log_capture.h"
#include "tests/render/hierarchy/hierarchy_fixture.h"

namespace vt {
namespace {

// Runs each row that takes an object with arguments that are not of its class, and expects the
// script to go on with neutral results.
TEST(RenderProcedures, RowsOverDrawablesLightsetsAndClipGroupsNeedTheDeviceAndTakeNilAndOtherClasses)
{
    TVEventRegistry events;
    TVScene scene(events);
    scene.SetCurrentNodeName("w1_z01_n010");
    auto plain = std::make_unique<TVBase>(events);
    plain->SetName("plain");
    scene.AddObject(std::move(plain), TVSceneList::Node);
    const std::vector<TVCommandRow> rows = RenderCommandRows(scene, nullptr);

    // Every row but the cube nodes' is over a class of the 3-D tables.
    for (const TVCommandRow& row : rows)
        EXPECT_EQ(row.threeDOnly, row.name != "LayerSetState") << row.name;
    // An engine without 3-D takes just the LayerSetState row, hence the count of 1.
    // GeometrySetVisibility is then an unknown command, and the chunk that calls it fails.
    TVScriptEngine flat;
    EXPECT_EQ(RegisterCommandRows(flat, rows, /*threeD=*/false), 1u);
    EXPECT_FALSE(flat.RunScriptChunk("GeometrySetVisibility('w1_z01_n010.plain', 0)"));

    TVScriptEngine engine;
    engine.SetObjectResolver([&](std::string_view path) { return scene.ResolvePath(path); });
    EXPECT_EQ(RegisterCommandRows(engine, rows, /*threeD=*/true), rows.size());
    std::vector<double> results;
    // Wrapping a call in Result(...) hands its return values to this command as arguments, which
    // are numbered from 1. A procedure that returns nothing leaves the list empty.
    engine.RegisterCommand("Result", [&](TVScriptCall& call) {
        for (int i = 1; i <= call.ArgumentCount(); ++i)
            results.push_back(call.Number(i));
    });
    for (const TVCommandRow& row : rows) {
        // This row takes no object of the 3-D classes, so the bad paths below do not apply to it.
        if (row.name == "LayerSetState")
            continue;
        // The plain object does resolve, but it is a bare TVBase, so it tests the class check
        // rather than the lookup.
        for (const char* path : {"'NULL.x'", "'w1_z01_n010.plain'", "nil"}) {
            std::string call = row.name + "(" + path;
            // The path is the first argument, so filling starts at index 1. A row of three
            // arguments becomes name('NULL.x', 1, 1).
            for (std::size_t i = 1; i < row.args.size(); ++i)
                call += ", 1";
            call += ")";
            results.clear();
            EXPECT_TRUE(engine.RunScriptChunk("Result(" + call + ")")) << call << ": " << engine.LastError();
            // Nil gives zeros, and the identity for a world matrix.
            std::vector<double> expected(results.size(), 0.0);
            // The expected list takes its length from the results, so values are compared but not
            // their number. For the matrix, d * 5 gives 0, 5, 10 and 15, the diagonal of sixteen
            // values row after row; at() throws if fewer came back.
            if (row.name == "GetDrawableWorldMatrix")
                for (std::size_t d = 0; d < 4; ++d)
                    expected.at(d * 5) = 1.0;
            EXPECT_EQ(results, expected) << call;
        }
    }
    scene.ClearAll();
}

using testing::QuadTask;
using testing::TaskNode;

// Two node drawables in a scene, reachable both directly and by path from a script engine that
// holds the renderer's commands. The scene owns the drawables; first and second only point at them
// and are stale once TearDown has cleared it.
class NodeProceduresTest : public testing::HierarchyContextsTest {
protected:
    void SetUp() override
    {
        HierarchyContextsTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before its contexts are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The first file holds two tasks and the second one, so the draw counts in the tests tell
        // the two trees apart.
        MountNode({testing::GeometryFile("one.bin", TaskNode("one", {QuadTask("a", {-1, 0, 0}, "Stone", 0xFF0000FF),
                                                                      QuadTask("b", {1, 0, 0}, "stone", 0x00FF00FF)})),
                   testing::GeometryFile("two.bin", TaskNode("two", {QuadTask("c", {0, 0, 0}, "Moss", 0x0000FFFF)}))});
        first = Attached<TVNodeDrawable>("first", "/node/one.bin");
        second = Attached<TVNodeDrawable>("second", "/node/two.bin");
        ASSERT_TRUE(first->AttachedNode() && second->AttachedNode());
        rows = RenderCommandRows(scene, nullptr);
        // Paths are resolved while a chunk runs, so objects a test adds later are found too.
        engine.SetObjectResolver([this](std::string_view path) { return scene.ResolvePath(path); });
        RegisterCommandRows(engine, rows, /*threeD=*/true);
    }
    void TearDown() override
    {
        // The drawables' effects go before the material context.
        scene.ClearAll();
        HierarchyContextsTest::TearDown();
    }
    // Names the drawable and attaches its geometry before the scene takes ownership. The downcast
    // holds because the object was made as a T a few lines above.
    template <typename T>
    T* Attached(std::string name, std::string_view file)
    {
        auto drawable = std::make_unique<T>(events, &Context());
        drawable->SetName(std::move(name));
        drawable->AttachNode(LoadGeometry(file));
        return static_cast<T*>(scene.AddObject(std::move(drawable), TVSceneList::Node));
    }
    // The quotes are part of the result, since it is pasted into script text as a string literal.
    static std::string Path(std::string_view name) { return "'" + std::string(kNode) + "." + std::string(name) + "'"; }

    TVNodeDrawable* first = nullptr;
    TVNodeDrawable* second = nullptr;
    std::vector<TVCommandRow> rows;
    TVScriptEngine engine;
};

// Turns rounding noise into zero so that vectors can be compared exactly. Six times the cosine of
// 90 degrees in floats is about -2.6e-7, which becomes 0, while values of 1e-5 and more pass
// unchanged.
float Near(float value) { return std::abs(value) < 1e-5f ? 0.0f : value; }
Vector3 Rounded(const Vector3& v) { return {Near(v.x), Near(v.y), Near(v.z)}; }

// With no angles the node lies at the distance along +Y. A yaw of 90 swings that to -X and a pitch
// of 90 to +Z. The last case shows that scale lengthens the axes but not the distance: y stays 3
// with a scale of 2.
TEST_F(NodeProceduresTest, AtlasNodeSetTransformPlacesTheNodeByPitchYawDistanceAndScale)
{
    struct Case {
        float pitch, yaw, distance, scale;
        Vector3 position;
        float axisLength;
    };
    const Case cases[] = {
        {0, 0, 6, 1, {0, 6, 0}, 1},
        {0, 90, 6, 1, {-6, 0, 0}, 1},
        {90, 0, 6, 1, {0, 0, 6}, 1},
        {0, 0, 3, 2, {0, 3, 0}, 2},
    };
    for (const Case& c : cases) {
        AtlasNodeSetTransform(first, c.pitch, c.yaw, c.distance, c.scale);
        EXPECT_EQ(Rounded(first->GetPosition()), c.position) << c.pitch << " " << c.yaw;
        const Matrix world = first->GetWorldMatrix();
        // The length of the matrix's first row is the scale, whatever the rotation.
        EXPECT_FLOAT_EQ(std::hypot(world.m[0][0], world.m[0][1], world.m[0][2]), c.axisLength);
    }
    // Values that are no numbers leave the node where it was.
    AtlasNodeSetTransform(first, std::nanf(""), 0, 1, 1);
    // Both calls ask for a distance of 1, so y would no longer be the 3 left by the last case if
    // either were applied.
    AtlasNodeSetTransform(first, 0, 0, 1, std::numeric_limits<float>::infinity());
    EXPECT_EQ(Rounded(first->GetPosition()), (Vector3{0, 3, 0}));
    // A hierarchy node without a scene node of its own takes it as its matrix.
    TVHierarchyNode bare(events);
    // This node is in no scene and holds no geometry, so its own position shows the result.
    AtlasNodeSetTransform(&bare, 0, 0, 6, 1);
    EXPECT_EQ(Rounded(bare.Position()), (Vector3{0, 6, 0}));
}

// Matrices are passed as sixteen numbers in row order with the translation in the last row, so
// values 13 to 15 are the position.
TEST_F(NodeProceduresTest, SixteenValuesReachTheLinkNodesMatrixAndTheStagesTextureMatrixRowAfterRow)
{
    auto* link = static_cast<TVLinkNode*>(scene.AddObject(std::make_unique<TVLinkNode>(events), TVSceneList::Node));
    link->SetName("link");
    ASSERT_TRUE(engine.RunScriptChunk("SetLinkNodeMatrix(" + Path("link") + ", 1,0,0,0, 0,1,0,0, 0,0,1,0, 4,5,6,1)"))
        << engine.LastError();
    EXPECT_EQ(link->Position(), (Vector3{4, 5, 6}));

    // One effect for each of the two tasks in the first file; the loops below rely on that count.
    ASSERT_EQ(first->EffectCount(), 2u);
    std::vector<TVMultiStageMaterial*> materials;
    // Each material gets two stages, so 0 and 1 are the valid indices and 2 is the first one past
    // the end.
    for (std::int32_t i = 0; i < 2; ++i)
        materials.push_back(&first->GetEffect(i)->SetMaterialClass<TVMultiStageMaterial>(2u));
    ASSERT_TRUE(engine.RunScriptChunk("DrawableCallWithMatrix(" + Path("first") +
                                      ", 1, 1,0,0,0, 0,1,0,0, 0,0,1,0, 0.25,0.5,0,1)"))
        << engine.LastError();
    // The single call must reach the materials of both effects, and stage 0 must keep its identity
    // matrix.
    for (TVMultiStageMaterial* material : materials) {
        EXPECT_EQ(material->Stage(0)->transform.matrix, kIdentityMatrix);
        EXPECT_EQ(material->Stage(1)->transform.matrix, MatTranslation({0.25f, 0.5f, 0}));
    }

    // A stage the material has not: logged for each effect, nothing changes.
    for (const char* index : {"2", "-1"}) {
        testkit::LogCapture stageLog;
        // The chunk still succeeds, as a bad stage is logged and not raised as a script error. The
        // matrix scales by 2, so a write to stage 1 by mistake would show.
        ASSERT_TRUE(engine.RunScriptChunk("DrawableCallWithMatrix(" + Path("first") + ", " + index +
                                          ", 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1)"));
        EXPECT_EQ(stageLog.Count(std::string("DrawableCallWithMatrix: stage ") + index + " is not one of first's"), 2u);
        for (TVMultiStageMaterial* material : materials)
            EXPECT_EQ(material->Stage(1)->transform.matrix, MatTranslation({0.25f, 0.5f, 0})) << index;
    }
}

// Follows one drawable through being moved, refused, released and orphaned. The counts taken first
// are the baseline for finding the second drawable as it was.
TEST_F(NodeProceduresTest, MoveNodeUnderHidesTheDrawableAndHangsItsNodeBelowTheOtherButNeverInItsOwnTree)
{
    const std::size_t secondTasks = second->DrawableCount();
    const std::size_t secondChildren = second->AttachedNode()->ChildCount();
    MoveNodeUnder(first, second);
    EXPECT_EQ(first->StoredRenderLayer(), TVDrawable::kNoLayer);
    // The other draws the moved tree as its own, and carries it along.
    EXPECT_EQ(second->DrawableCount(), secondTasks + first->DrawableCount());
    // Moving the parent's matrix by 5 along z has to show in the first drawable's position, which
    // proves that the nodes are really linked.
    second->AttachedNode()->SetLocalMatrix(MatTranslation({0, 0, 5}));
    EXPECT_EQ(Rounded(first->GetPosition()), (Vector3{0, 0, 5}));

    // After the move above, first's node lies in second's tree, so putting second under first
    // would close a loop.
    struct Case {
        const char* what;
        TVNodeDrawable* drawable;
        TVNodeDrawable* parent;
    };
    const Case refused[] = {
        {"under itself", first, first},
        {"under a node of its own tree", second, first},
    };
    for (const Case& c : refused) {
        testkit::LogCapture refusal;
        // A successful move sets the layer to kNoLayer, so an unchanged layer shows that a refusal
        // came before the drawable was hidden.
        const std::int32_t layer = c.drawable->StoredRenderLayer();
        MoveNodeUnder(c.drawable, c.parent);
        EXPECT_EQ(refusal.Count("MoveNodeUnder: " + c.drawable->Name() + " cannot move under " + c.parent->Name()), 1u)
            << c.what;
        EXPECT_EQ(c.drawable->StoredRenderLayer(), layer) << c.what;
    }
    EXPECT_EQ(Rounded(first->GetPosition()), (Vector3{0, 0, 5}));
    EXPECT_EQ(second->AttachedNode()->Parent()->Parent(), nullptr);

    // Without a parent the node hangs below none and stays where its frame puts it.
    MoveNodeUnder(first, nullptr);
    // The 5 along z came from the parent alone, so it goes when the link is cut.
    EXPECT_EQ(Rounded(first->GetPosition()), (Vector3{}));
    EXPECT_EQ(second->AttachedNode()->ChildCount(), secondChildren);
    EXPECT_EQ(second->DrawableCount(), secondTasks);

    // A drawable it was moved under may go first; the node then hangs below none.
    {
        // The host belongs to this block and not to the scene, so it is destroyed at the closing
        // brace while first still hangs below it.
        auto host = std::make_unique<TVNodeDrawable>(events, &Context());
        host->AttachNode(LoadGeometry("/node/two.bin"));
        MoveNodeUnder(first, host.get());
        EXPECT_EQ(first->MovedUnder(), host.get());
    }
    EXPECT_EQ(first->MovedUnder(), nullptr);
    // The orphaned node must still be fit to move again, and its tasks count once more in the
    // second drawable.
    MoveNodeUnder(first, second);
    EXPECT_EQ(second->DrawableCount(), secondTasks + first->DrawableCount());
}

TEST_F(NodeProceduresTest, LinkNodeSetGeometryFlagHidesAndShowsTheTasksOfItsNode)
{
    TVLinkNode* link = Attached<TVLinkNode>("link", "/node/two.bin");
    ASSERT_EQ(link->DrawableCount(), 1u);
    // Hiding comes first, so the second pass shows that the flag brings a hidden task back.
    for (const bool flag : {false, true}) {
        LinkNodeSetGeometryFlag(link, flag);
        EXPECT_EQ(link->Drawable(0)->IsShown(), flag);
    }
}

// Each apply adds a player to the root's mixer, so the second one is found at index 1 beside the
// first. The clip is 4 long, which puts the start time of 1.5 inside it.
TEST_F(NodeProceduresTest, AnimApplyStartsTheClipAtOnceAndATransitionFromItsTimeWithItsFade)
{
    auto* root = static_cast<TVRootNode*>(scene.AddObject(std::make_unique<TVRootNode>(events), TVSceneList::Node));
    TVAnimClip& clip = root->AddClip(std::make_unique<TVAnimClip>(events));
    auto pack = MakeResource<TAnimationPack>();
    pack->SetLength(4);
    clip.SetPack(std::move(pack));

    AnimApply(root, &clip);
    ASSERT_EQ(root->Mixer().PlayerCount(), 1u);
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_TRUE(clip.IsPlaying());
    EXPECT_EQ(root->Mixer().Player(0)->Time(), 0.0f);
    // AnimApply takes no fade from its caller; the timer it makes lasts 1.
    EXPECT_EQ(root->Mixer().Timers()[0].Duration(), 1.0f);

    // The root is stopped first so that IsPlaying below can only be true because the transition
    // started it.
    root->Stop();
    AnimApplyTransition(root, &clip, 1.5f, 0.0f, 0.25f);
    ASSERT_EQ(root->Mixer().PlayerCount(), 2u);
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_EQ(root->Mixer().Player(1)->Time(), 1.5f);
    EXPECT_EQ(root->Mixer().Timers()[1].Duration(), 0.25f);

    // Without a clip the root is left as it is.
    root->Stop();
    // Neither starts the stopped root nor adds a player: the count stays at 2.
    AnimApply(root, nullptr);
    EXPECT_FALSE(root->IsPlaying());
    EXPECT_EQ(root->Mixer().PlayerCount(), 2u);
}

}  // namespace
}  // namespace vt
