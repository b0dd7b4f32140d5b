// "aibillboardingspherical" and "aibugglows": the billboard's rows for an
// object ahead, at the origin, straight above or below and once it is gone;
// the glows' positions, the actors without a glow, the copies not made, a
// false condition, fewer live particles than actors, layer groups, the
// drawables given back, and the behaviour freed without its deactivation.

#include "game/interface/billboards.h"

#include <gtest/gtest.h>

#include "core/math/math_matrix.h"
#include "render/hierarchy/hierarchy_node.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/mesh/geometric_instance.h"
#include "render/mesh/render_task.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/mesh_nodes.h"

namespace vt {
namespace {

using gametest::NodeBuilder;
using gametest::NodeRecipe;

// The path prefix below spells this location out by hand (2, 7, 50 gives w2_z07_n050). Change both
// together, or the member values built from the prefix name objects of another node.
constexpr TVNodeLocation kNode{2, 7, 50};
const std::string kPrefix = "w2_z07_n050.";

// Drops the fourth column, so a test that cares about it reads m[row][3] itself. Rows 0 to 2 are
// the object's X, Y and Z axes and row 3 its position.
Vector3 Row(const Matrix& m, std::size_t row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

// Compares within 1e-5 because normalised axes carry rounding. A failure is reported at the lines
// in here, so callers that loop set a trace naming the case.
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Calls the static FaceCamera on drawables built without a scene, so the expected rows depend on
// the object's own matrix alone.
TEST(Billboard, FaceCameraTurnsTheYAxisToTheOriginWithZUp)
{
    struct Case {
        const char* name;
        Vector3 at;
        Vector3 r, f, u;
    };
    // Y is the unit vector from the object to the origin and X is the cross product of Y and Z. At
    // (0, 5, 0), Y is (0, -1, 0), Z is (0, 0, 1) and so X is (-1, 0, 0). Straight above or below,
    // Y runs along the world's Z and that product would be zero, so world Y serves as up instead.
    const Case cases[] = {
        {"ahead", {0, 5, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {"to the left", {-3, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {"straight above: Y is taken as up", {0, 0, 5}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {"straight below", {0, 0, -2}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    };
    // Declared ahead of the drawables built on it, so it is destroyed after them.
    TVEventRegistry events;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVNodeDrawable object(events, nullptr);
        Matrix start = MatTranslation(c.at);
        start.m[0][3] = 0.25f;  // the fourth column stays
        object.AttachNode(gametest::EmptyNode("sprite", start));
        TVAIBillboardingSpherical::FaceCamera(&object);
        const Matrix m = object.AttachedNode()->GetLocalMatrix();
        ExpectNear(Row(m, 0), c.r);
        ExpectNear(Row(m, 1), c.f);
        ExpectNear(Row(m, 2), c.u);
        ExpectNear(Row(m, 3), c.at);
        EXPECT_EQ(m.m[0][3], 0.25f);
    }
    // An object at the origin has no direction to the camera to normalise. The start is a rotation
    // rather than the identity, so a reset matrix would show up as a difference.
    TVNodeDrawable origin(events, nullptr);
    const Matrix turned = MatRotationZ(0.5f);
    origin.AttachNode(gametest::EmptyNode("sprite", turned));
    TVAIBillboardingSpherical::FaceCamera(&origin);
    EXPECT_EQ(origin.AttachedNode()->GetLocalMatrix(), turned) << "at the origin the object keeps its matrix";
    // Neither a drawable with no node attached nor a null pointer has a matrix to check; the test
    // is that both calls return.
    TVNodeDrawable bare(events, nullptr);
    TVAIBillboardingSpherical::FaceCamera(&bare);
    TVAIBillboardingSpherical::FaceCamera(nullptr);
}

TEST(Billboard, TurnsItsObjectEveryFrameUntilTheObjectIsGone)
{
    gametest::BehaviourTestBed bed;
    NodeRecipe node;
    node.Objects([](NodeBuilder& b) {
            b.NodeDrawable("sprite").AttachNode(gametest::EmptyNode("sprite", MatTranslation({0, 5, 0})));
        })
        .Behaviour(std::string(kBillboardingSphericalKey), testkit::MemberLines().String("m_geometry", kPrefix + "sprite"),
                   "billboard");
    bed.Load(kNode, node);
    auto* billboard = bed.Find<TVAIBillboardingSpherical>("billboard");
    auto* sprite = bed.Find<TVNodeDrawable>("sprite");
    ASSERT_NE(billboard, nullptr);
    ASSERT_NE(sprite, nullptr);
    // The frame below still turns the sprite, which pins that the turning goes on after
    // Deactivate.
    billboard->Deactivate();
    // The new matrix has no rotation, so its Y row starts as (0, 1, 0). Reading (-1, 0, 0) after
    // the frame proves that the frame did the turning.
    sprite->AttachedNode()->SetLocalMatrix(MatTranslation({5, 0, 0}));
    bed.Frame();
    ExpectNear(Row(sprite->AttachedNode()->GetLocalMatrix(), 1), {-1, 0, 0});
    // From here on the sprite pointer must not be used. The billboard has to notice by itself that
    // its object is gone, and without a warning.
    ASSERT_TRUE(bed.scene.RemoveObject(sprite, TVSceneList::Node));
    bed.Frames(3);
    EXPECT_EQ(bed.Warnings(), 0u);
}

// The glow keeps the target's direction and loses the given distance from its length. For (3, 0,
// 4), length 5, a distance of -5 gives length 10 and so (6, 0, 8); for length 10 a distance of 12
// gives -2, past the camera. A target of length zero stays where it is.
TEST(BugGlows, AGlowIsPulledFromItsTargetTowardsTheCamera)
{
    struct Case {
        const char* name;
        Vector3 target;
        float distance;
        Vector3 expected;
    };
    const Case cases[] = {
        {"nearer the camera", {0, 10, 0}, 2, {0, 8, 0}},
        {"at the camera", {0, 10, 0}, 10, {0, 0, 0}},
        {"beyond the camera: behind it", {0, 10, 0}, 12, {0, -2, 0}},
        {"pushed away", {3, 0, 4}, -5, {6, 0, 8}},
        {"a target at the camera", {0, 0, 0}, 2, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(TVAIBugGlows::GlowPosition(c.target, c.distance), c.expected);
    }
}

// An insect: a body, the node its glow follows and the glow, a sprite.
struct InsectParts {
    // The flags nest: glowInstance counts only with glowNode set, and glowTask only with both. The
    // cases further down fill them by position, so their order matters.
    bool glowNode = true;
    bool glowInstance = true;
    bool glowTask = true;
};

// Loads a swarm and keeps pointers to the behaviour and its clip group. The members are public
// because one test makes its own fixture objects and reaches into them from outside.
class BugGlowsTest : public testing::Test {
public:
    // A swarm of `copies` insects, its particle system and condition as asked.
    void LoadSwarm(std::uint32_t copies, InsectParts parts, testkit::MemberLines lines, bool withSource = true)
    {
        // The caller's member lines come first and the fixture's are appended to them, so a test
        // can add a condition without repeating the rest.
        NodeRecipe node;
        node.Objects([this, copies, parts, withSource](NodeBuilder& b) {
                auto body = gametest::TriangleMesh(primitives, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
                auto sprite = gametest::TriangleMesh(primitives, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
                const TVResourceRef<TVIndexedTriangleList> bodyMeshes[] = {body};
                const TVResourceRef<TVIndexedTriangleList> glowMeshes[] = {sprite};
                auto top = gametest::MeshNode(primitives, "body", MatTranslation({0, 10, 0}), bodyMeshes);
                // A child of the body, so its offset adds to the body's place: (0, 10, 0) plus (0,
                // 0, 1) is the glow's target.
                top->AddChild(gametest::EmptyNode("head", MatTranslation({0, 0, 1})));
                if (parts.glowNode) {
                    // Without an instance the node is an empty one of the same name; without a
                    // task it is a mesh node given no meshes. The glow node is thus found by name
                    // in both cases but has nothing to take.
                    TVResourceRef<TVSceneNode> glow =
                        parts.glowInstance ? gametest::MeshNode(primitives, "light", kIdentityMatrix,
                                                                parts.glowTask ? std::span(glowMeshes)
                                                                               : std::span<const TVResourceRef<TVIndexedTriangleList>>())
                                           : gametest::EmptyNode("light", kIdentityMatrix);
                    top->AddChild(glow);
                }
                // Without the source the clip group below still names insect_model, which then
                // does not exist, and no copies are made.
                if (withSource)
                    b.LinkNode("insect_model").AttachNode(top);
                // Built here: the builder makes link clip groups only.
                gametest::InstancedClipGroup(bed.scene, bed.clock, bed.contexts.hierarchies, "swarm", copies,
                                             kPrefix + "insect_model");
                b.ParticleSystem("bugs");
            })
            .Behaviour(std::string(kBugGlowsKey),
                       lines.String("m_multiActor", kPrefix + "swarm")
                           .String("m_glowNodeName", "light")
                           .String("m_targetNodeName", "head")
                           .F32("m_glowSize", 0.5f)
                           .F32("m_glowDistanceFromTarget", 1)
                           .String("m_particleSystem", kPrefix + "bugs"),
                       "glows");
        bed.Load(kNode, node);
        glows = bed.Find<TVAIBugGlows>("glows");
        swarm = bed.Find<TVInstancedClipGroup>("swarm");
        // Fatal assertions need a function returning void, which is why the helper stores its
        // results in members instead of returning them.
        ASSERT_NE(glows, nullptr);
        ASSERT_NE(swarm, nullptr);
    }
    TVNodeDrawable* Actor(std::size_t i) const { return dynamic_cast<TVNodeDrawable*>(swarm->GetChild(static_cast<std::uint32_t>(i))); }
    // The actor's part that holds its geometry: its top node.
    TVNodeDrawable* Part(std::size_t i) const
    {
        // The cast of a null actor is null too, so a missing actor and one that is no root node
        // both give null.
        auto* root = dynamic_cast<TVRootNode*>(Actor(i));
        return root != nullptr ? root->Top() : nullptr;
    }

    // Declared before the bed and so destroyed after it: the meshes in the bed's nodes are built
    // on this context.
    TVPrimitiveContext primitives;
    gametest::BehaviourTestBed bed;
    TVAIBugGlows* glows = nullptr;
    TVInstancedClipGroup* swarm = nullptr;
};

// An insect starts with two drawables, body and glow. Taking the glow leaves one with the part and
// puts one per actor, three here, into the holder.
TEST_F(BugGlowsTest, EachActorsGlowMovesIntoTheHolderInFrontOfItsTarget)
{
    LoadSwarm(3, {}, {});
    ASSERT_EQ(glows->GlowCount(), 3u);
    EXPECT_TRUE(glows->GlowHolder()->IsVisible());
    EXPECT_EQ(glows->GlowHolder()->DrawableCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Actor(i)->IsVisible());
        EXPECT_FALSE(Part(i)->IsVisible());
        EXPECT_EQ(Part(i)->DrawableCount(), 1u) << "the body stays with its actor";
    }
    bed.Frame();
    // Without live particles no glow moves; one emitted moves the first.
    const Matrix unmoved = glows->GlowNode(1)->GetWorldMatrix();
    bed.Find<TVParticleSystem>("bugs")->Emit(1);
    ASSERT_EQ(bed.Find<TVParticleSystem>("bugs")->LiveCount(), 1u);
    // Called directly, with no frame in between, so it meets exactly the one live particle just
    // asserted.
    glows->UpdateGlows();
    // The head stands at (0, 10, 1): the glow one unit nearer the camera.
    const Vector3 head{0, 10, 1};
    // The head is sqrt(101), about 10.05, from the camera. One unit less scales it by about
    // 0.9005, which puts the glow near (0, 9.005, 0.9005).
    ExpectNear(Row(glows->GlowNode(0)->GetWorldMatrix(), 3), head * ((Vec3Length(head) - 1) / Vec3Length(head)));
    EXPECT_EQ(glows->GlowNode(1)->GetWorldMatrix(), unmoved);
    // The length of an axis row is the scale, here the m_glowSize of 0.5 set by the fixture.
    EXPECT_NEAR(Vec3Length(Row(glows->GlowNode(0)->GetWorldMatrix(), 0)), 0.5f, 1e-5f) << "the sprite's size";
}

TEST_F(BugGlowsTest, DeactivationGivesTheDrawablesBackAndLeavesTheActorsHidden)
{
    LoadSwarm(2, {}, {});
    ASSERT_EQ(glows->GlowCount(), 2u);
    glows->Deactivate();
    EXPECT_EQ(glows->GlowCount(), 0u);
    EXPECT_EQ(glows->GlowHolder()->DrawableCount(), 0u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Two again: the body that stayed and the glow handed back.
        EXPECT_EQ(Part(i)->DrawableCount(), 2u);
        EXPECT_FALSE(Actor(i)->IsVisible());
    }
    // With the glow list empty, further frames must still run.
    bed.Frames(2);
}

TEST(BugGlowsWithoutGlows, ActorsWithoutAGlowToTakeKeepTheirLook)
{
    struct Case {
        const char* name;
        InsectParts parts;
        std::uint32_t copies;
        bool source;
        testkit::MemberLines lines;
    };
    // Each case takes away one thing the glows need; empty braces leave all the parts in place.
    const Case cases[] = {
        {"no glow node", {false, true, true}, 2, true, {}},
        {"a glow node without an instance", {true, false, true}, 2, true, {}},
        {"a glow instance without a task", {true, true, false}, 2, true, {}},
        {"no copies made", {}, 2, false, {}},
        {"a false condition", {}, 2, true, testkit::MemberLines().String("m_condition", "global.state.bugs.on")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so no scene carries over to the next. TestBody is pure
        // virtual in the test base class and has to be defined before the fixture can be created
        // by hand.
        struct Bed : BugGlowsTest {
            void TestBody() override {}
        } test;
        // Set before the load, so the condition already reads false when the behaviour activates.
        // Only the last case names this variable.
        test.bed.SetState({{"global.state.bugs.on", TVValueKind::Bool, 0}});
        test.LoadSwarm(c.copies, c.parts, c.lines, c.source);
        EXPECT_EQ(test.glows->GlowCount(), 0u);
        EXPECT_EQ(test.glows->GlowHolder()->DrawableCount(), 0u);
        // Without the source there are no actors, and Actor(i) would give null, so the loop is
        // skipped.
        for (std::uint32_t i = 0; i < c.copies && c.source; ++i) {
            EXPECT_TRUE(test.Actor(i)->IsVisible());
        }
        test.bed.Frames(3);
    }
}

TEST(BugGlowsOfAnotherClass, AParticleSystemOfAnotherClassIsReportedOnce)
{
    gametest::BehaviourTestBed bed;
    NodeRecipe node;
    node.Objects([](NodeBuilder& b) { b.Stranger("rock"); })
        .Behaviour(std::string(kBugGlowsKey), testkit::MemberLines().String("m_particleSystem", kPrefix + "rock"), "glows");
    bed.Load(kNode, node);
    bed.Frames(5);
    // One warning over a load and five frames: the wrong class is not reported again per frame,
    // and the members left unset add no warning of their own.
    EXPECT_EQ(bed.Warnings(), 1u) << bed.LogSinceStart();
}

// Keeps the groups in order of arrival, so a repeated event shows as a second entry.
struct LayerRecorder : TVEventTarget {
    explicit LayerRecorder(TVEventRegistry& events) : TVEventTarget(&events) {}
    void OnLayer(TVBase* /*sender*/, std::int32_t group) { groups.push_back(group); }
    std::vector<std::int32_t> groups;
};

TEST_F(BugGlowsTest, TheSameLayerGroupAgainFiresNothing)
{
    LoadSwarm(2, {}, {});
    LayerRecorder holder(bed.events);
    LayerRecorder actor(bed.events);
    // Subscribed after the load, so layer changes made while loading are not in the lists.
    glows->GlowHolder()->SubscribeLayerChanged<&LayerRecorder::OnLayer>(&holder);
    Part(0)->SubscribeLayerChanged<&LayerRecorder::OnLayer>(&actor);
    glows->SetLayerGroup(3);
    glows->SetLayerGroup(3);
    EXPECT_EQ(holder.groups, std::vector<std::int32_t>{3});
    EXPECT_EQ(actor.groups, std::vector<std::int32_t>{3});
    EXPECT_EQ(Actor(1)->GetLayerGroup(), 3);
    // Taken off before the recorders go out of scope, and before the frame below changes the
    // holder's group once more.
    glows->GlowHolder()->UnsubscribeLayerChanged<&LayerRecorder::OnLayer>(&holder);
    Part(0)->UnsubscribeLayerChanged<&LayerRecorder::OnLayer>(&actor);
    // The frame gives the holder the particles' group back.
    bed.Frame();
    EXPECT_EQ(glows->GlowHolder()->GetLayerGroup(), bed.Find<TVParticleSystem>("bugs")->GetLayerGroup());
}

TEST_F(BugGlowsTest, FreedWithoutItsDeactivationWhileItHoldsTheGlows)
{
    LoadSwarm(2, {}, {});
    ASSERT_EQ(glows->GlowCount(), 2u);
    // The loader frees the node's behaviours before its other objects.
    ASSERT_TRUE(bed.scene.RemoveObject(glows, TVSceneList::Node));
    bed.Frames(2);
    // One, not the two that Deactivate leaves: the glow is not handed back on this path, and the
    // actor keeps just its body.
    EXPECT_EQ(Part(0)->DrawableCount(), 1u);
}

}  // namespace
}  // namespace vt
