// "airipple": each modifier's displacement (planar, circular, without a
// normal), its axes, its phase, the matrices folded into the rest positions,
// the weights, an interpolator shared by two modifiers, and the grid as the
// device receives it.

#include "game/interface/vertex_ripple.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>

#include "core/math/math_matrix.h"
#include "platform/gfx/buffer.h"
#include "platform/gfx/context.h"
#include "platform/gfx/device.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/mesh_nodes.h"

namespace vt {
namespace {

using gametest::NodeBuilder;
using gametest::NodeRecipe;

// The member lines below name objects as w2_z07_n050.…, which is this location written out. Change
// one and the other has to follow.
constexpr TVNodeLocation kNode{2, 7, 50};
constexpr float kPi = std::numbers::pi_v<float>;
// An absolute bound on each component, fitting because the values compared here are small, around
// 10 at most.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Sets the current values that Displacement reads, with no base values or interpolators involved.
// The axes come from the same normal, unnormalised as given, so the two cannot disagree.
TVRippleModifier Modifier(bool planar, Vector3 normal, float amplitude, float frequency, float phase)
{
    TVRippleModifier m;
    m.isPlanar = planar;
    m.normal = normal;
    m.currentAmplitude = amplitude;
    m.currentFrequency = frequency;
    m.phase = phase;
    TVAIRipple::ComputeAxes(normal, m.axis1, m.axis2);
    return m;
}

TEST(RippleModifier, DisplacesAlongTheNormalOrRoundItsPlane)
{
    // Normal +Z: a1 = +Y, a2 = -X.
    const Vector3 up{0, 0, 1};
    struct Case {
        const char* name;
        TVRippleModifier modifier;
        Vector3 rest;
        Vector3 expected;
    };
    // A planar modifier adds a sine along a1 and one along a2 and moves the point along the unit
    // normal: 2 x (sin(pi / 2) + sin(0)) = 2 in the first case. A circular one moves it by a1 cos
    // theta + a2 sin theta. With normal (0, 0, 2) the distance must stay pi / 2; measured along
    // the raw normal it would be pi and give (0, -1, 0).
    const Case cases[] = {
        {"planar: the wave along a1 at its crest, along a2 at 0", Modifier(true, up, 2, 1, 0), {0, kPi / 2, 0}, {0, 0, 2}},
        {"planar: both waves at pi / 2 from the phase", Modifier(true, up, 1, 0, kPi / 2), {3, 4, 5}, {0, 0, 2}},
        {"planar: a long normal is made a unit one", Modifier(true, {0, 0, 4}, 1, 0, kPi / 2), {}, {0, 0, 2}},
        {"circular: theta 0 is along a1", Modifier(false, up, 1, 0, 0), {7, 8, 9}, {0, 1, 0}},
        {"circular: theta from the distance along the normal", Modifier(false, up, 1, 1, 0), {0, 0, kPi / 2}, {-1, 0, 0}},
        {"circular: the distance is measured along the unit normal", Modifier(false, {0, 0, 2}, 1, 1, 0),
         {0, 0, kPi / 2}, {-1, 0, 0}},
        {"circular without a normal adds nothing", Modifier(false, {}, 1, 1, 0.5f), {1, 2, 3}, {}},
        {"planar without a normal adds nothing", Modifier(true, {}, 1, 1, 0.5f), {1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the vertex weight; 1 leaves the displacement at full size.
        ExpectNear(TVAIRipple::Displacement(c.modifier, c.rest, 1.0f), c.expected);
    }
}

// In these rows axis2 is the unit vector of normal x axis1, which is why it is zero when the
// normal is. For (0, 2, 1), axis1 is (0, 1, -2) / sqrt(5), and its product with the normal is 2 -
// 2 = 0. The choice goes by the first component that is not zero, z before y, and not by size:
// here y is larger and z still decides.
TEST(RippleModifier, AxesFollowTheNormalsLargestDefinedComponent)
{
    const float s5 = 1 / std::sqrt(5.0f);
    const float s2 = 1 / std::sqrt(2.0f);
    struct Case {
        Vector3 normal;
        Vector3 axis1;
        Vector3 axis2;
    };
    const Case cases[] = {
        {{0, 2, 1}, {0, s5, -2 * s5}, {-1, 0, 0}},  // n.z != 0
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},          // n.z = 0, n.y != 0
        {{1, 0, 0}, {0, s2, s2}, {0, -s2, s2}},     // neither
        {{0, 0, 0}, {0, s2, s2}, {0, 0, 0}},        // none: a2 stays zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal.x << ", " << c.normal.y << ", " << c.normal.z);
        Vector3 a1, a2;
        TVAIRipple::ComputeAxes(c.normal, a1, a2);
        ExpectNear(a1, c.axis1);
        ExpectNear(a2, c.axis2);
    }
}

// A phase beyond 2 pi comes back into the turn and one below zero is left as it is. Values that
// are not finite must not stay, as they would spoil the positions from then on.
TEST(RippleModifier, ThePhaseComesBackIntoItsTurnInOneStep)
{
    struct Case {
        const char* name;
        float phase;
        float step;
        float expected;
    };
    const float twoPi = 2 * kPi;  // the float just above 2 pi
    // Subtracting 1 keeps the value between 4 and 8, where floats are evenly spaced, so adding it
    // to 1 gives exactly this float again. The case thus tests the last phase that is not reduced.
    const float belowTwoPi = std::nextafter(twoPi, 0.0f);
    const Case cases[] = {
        {"7.0 is taken down once", 0, 7.0f, static_cast<float>(7.0 - 2 * std::numbers::pi)},
        {"below 2 pi it stays", 1, belowTwoPi - 1, belowTwoPi},
        {"2 pi as a float lies just above 2 pi", 0, twoPi, 1.7484555e-7f},
        {"a negative factor lets it fall", 0, -100, -100},
        {"infinite starts again at 0", 1, std::numeric_limits<float>::infinity(), 0},
        {"not a number starts again at 0", 1, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For 2 pi as a float the expected rest is about 1.7e-7. The tolerance would accept 0 as
        // well; what it excludes is a phase left at 6.28.
        EXPECT_NEAR(TVAIRipple::AdvancePhase(c.phase, c.step), c.expected, 1e-6f);
    }
    // So large that taking 2 pi away leaves it as it is.
    for (const float huge : {1e10f, 3e38f}) {
        // Near 1e10 neighbouring floats are 1024 apart, so taking away 2 pi rounds back to the
        // same number. Repeated subtraction would never finish, and the result must nevertheless
        // lie within one turn.
        const float phase = TVAIRipple::AdvancePhase(huge, 1);
        EXPECT_GT(phase, 0);
        // Compared as doubles: the float nearest to 2 pi lies above this bound and would fail.
        EXPECT_LE(phase, 2 * std::numbers::pi);
    }
}

// The node's meshes, made before the bed so that they outlive its scene.
class RippleTest : public testing::Test {
protected:
    // Null if the load made no ripple, which is why tests assert on it before using it.
    TVAIRipple* Ripple() { return bed.Find<TVAIRipple>("ripple"); }
    // Reads the positions held on the CPU side, so these tests need no device.
    std::vector<Vector3> Positions(const TVIndexedTriangleList& mesh) const
    {
        std::vector<Vector3> out;
        for (std::uint32_t v = 0; v < mesh.VertexCount(); ++v)
            out.push_back(mesh.Positions()->Position(v));
        return out;
    }
    // The drawable "water" over `top`, the ripple's lines naming it.
    void LoadWater(TVResourceRef<TVSceneNode> top, testkit::MemberLines lines,
                   std::function<void(NodeBuilder&)> more = {})
    {
        NodeRecipe node;
        node.Objects([top, more](NodeBuilder& b) {
                b.NodeDrawable("water").AttachNode(top);
                if (more)
                    more(b);
            })
            .Behaviour(std::string(kRippleKey), lines.String("m_geometryToRipple", "w2_z07_n050.water"), "ripple");
        // After this the node is active and the matrices are folded, so a test that needs the
        // untouched rest positions has to read them beforehand.
        bed.Load(kNode, node);
    }

    // Members are destroyed in reverse order, so the bed and its scene go first and the context
    // that the meshes were made with goes last. Swapping the two declarations would turn that
    // round.
    TVPrimitiveContext primitives;
    gametest::BehaviourTestBed bed;
};

TEST_F(RippleTest, WithoutModifiersAChildsMatrixIsFoldedIntoTheRestPositions)
{
    const Vector3 shape[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    auto mesh = gametest::TriangleMesh(primitives, shape);
    auto top = gametest::EmptyNode("top", MatTranslation({0, 0, 9}));
    // The same mesh is listed twice, giving the child two tasks that draw one set of vertices.
    // Deforming it once for each task would be double work on shared positions.
    const TVResourceRef<TVIndexedTriangleList> meshes[] = {mesh, mesh};
    auto child = gametest::MeshNode(primitives, "child", MatTranslation({1, 2, 3}), meshes);
    top->AddChild(child);
    LoadWater(top, testkit::MemberLines().Integer("m_numModifier", "u32", 0));

    ASSERT_NE(Ripple(), nullptr);
    EXPECT_EQ(Ripple()->MeshCount(), 1u) << "a mesh two tasks draw is deformed once";
    // The matrix now lives in the positions, so the node must be left with the identity or the
    // mesh would be drawn shifted twice.
    EXPECT_EQ(child->GetLocalMatrix(), kIdentityMatrix);
    EXPECT_EQ(top->GetLocalMatrix(), MatTranslation({0, 0, 9})) << "the top node keeps its matrix when it has children";
    // Two frames show that the positions are worked out from the rest ones each time. Were the
    // offset added to the last result, vertex 0 would be at (2, 4, 6).
    bed.Frames(2);
    const std::vector<Vector3> moved = Positions(*mesh);
    ASSERT_EQ(moved.size(), 3u);
    for (std::size_t v = 0; v < 3; ++v)
        ExpectNear(moved[v], shape[v] + Vector3{1, 2, 3});
}

TEST_F(RippleTest, ANodeWithoutChildrenFoldsItsOwnMatrix)
{
    auto mesh = gametest::TriangleMesh(primitives, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const TVResourceRef<TVIndexedTriangleList> meshes[] = {mesh};
    auto top = gametest::MeshNode(primitives, "top", MatTranslation({0, 5, 0}), meshes);
    // No member lines beyond the geometry are given, so there are no modifiers and the folded
    // matrix is the whole change.
    LoadWater(top, {});
    EXPECT_EQ(top->GetLocalMatrix(), kIdentityMatrix);
    bed.Frame();
    // Vertex 1 rests at (1, 0, 0), and the node's own shift of 5 in y makes it (1, 5, 0).
    ExpectNear(mesh->Positions()->Position(1), {1, 5, 0});
}

TEST(RippleWeights, WeightsScaleTheirModifiersUnlessTheyAreNotOneFloatAVertex)
{
    const float weights[] = {0.5f, 0.25f, 1};
    // Three bytes for three vertices: the count fits and the type does not, so the refusal must
    // come from the type.
    const std::byte bytes[3] = {std::byte{1}, std::byte{2}, std::byte{3}};
    struct Case {
        const char* name;
        std::vector<TVResourceRef<TVUserArray>> arrays;
        bool invert;
        std::array<float, 3> lift;
        std::size_t warnings;
    };
    // Inverting turns a weight w into 1 - w, so 0.5, 0.25 and 1 become 0.5, 0.75 and 0, and the
    // implied weight of 1 becomes 0. An array of the right key that cannot be used is reported and
    // then ignored as if absent; one under another key is passed over silently.
    const Case cases[] = {
        {"none: every weight is 1", {}, false, {1, 1, 1}, 0},
        {"none, inverted: the modifier does nothing", {}, true, {0, 0, 0}, 0},
        {"one float a vertex", {gametest::FloatArray(TVAIRipple::kWeightKey, weights)}, false, {0.5f, 0.25f, 1}, 0},
        {"inverted", {gametest::FloatArray(TVAIRipple::kWeightKey, weights)}, true, {0.5f, 0.75f, 0}, 0},
        {"shorter than the vertices",
         {gametest::FloatArray(TVAIRipple::kWeightKey, std::span(weights).first(2))}, false, {1, 1, 1}, 1},
        {"bytes", {gametest::UserArray(TVAIRipple::kWeightKey, 0, 3, bytes)}, false, {1, 1, 1}, 1},
        {"another key", {gametest::FloatArray(TVAIRipple::kWeightKey + 1, weights)}, false, {1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own context and bed, so no warning carries over from the case before.
        // The context is declared first and thus outlives the bed's scene.
        TVPrimitiveContext primitives;
        gametest::BehaviourTestBed caseBed;
        auto mesh = gametest::TriangleMesh(primitives, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, c.arrays);
        const TVResourceRef<TVIndexedTriangleList> meshes[] = {mesh};
        auto top = gametest::MeshNode(primitives, "top", kIdentityMatrix, meshes);
        // One circular modifier about +Z at phase 0 and frequency 0: every
        // vertex moves by its weight along a1 = +Y.
        testkit::MemberLines lines;
        lines.String("m_geometryToRipple", "w2_z07_n050.water")
            .Integer("m_numModifier", "u32", 1)
            .F32("amplitude[0]", 1)
            .Bool("useVertexWeight[0]", true)
            .Bool("invertAlpha[0]", c.invert)
            .Vec3("vectorNormalToPlane[0]", {0, 0, 1});
        NodeRecipe node;
        node.Objects([top](NodeBuilder& b) { b.NodeDrawable("water").AttachNode(top); })
            .Behaviour(std::string(kRippleKey), lines, "ripple");
        caseBed.Load(kNode, node);
        // Several frames run so that a warning repeated per frame, or a lift that adds up from
        // frame to frame, would fail the checks.
        caseBed.Frames(3);
        EXPECT_EQ(caseBed.Warnings(), c.warnings) << caseBed.LogSinceStart();
        const Vector3 rest[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        for (std::uint32_t v = 0; v < 3; ++v)
            ExpectNear(mesh->Positions()->Position(v), rest[v] + Vector3{0, c.lift[v], 0});
    }
}

TEST_F(RippleTest, AnInterpolatorOnTwoModifiersFollowsTheFirstOnly)
{
    auto mesh = gametest::TriangleMesh(primitives, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const TVResourceRef<TVIndexedTriangleList> meshes[] = {mesh};
    auto top = gametest::MeshNode(primitives, "top", kIdentityMatrix, meshes);
    testkit::MemberLines lines;
    lines.Integer("m_numModifier", "u32", 3);
    // All three modifiers start from amplitude 2 and factor 4, so any difference between them
    // below comes from the interpolators.
    for (std::size_t i = 0; i < 3; ++i)
        lines.F32(TVAIObject::ElementName("amplitude", {i}), 2).F32(TVAIObject::ElementName("factor", {i}), 4);
    lines.String("amplitudeInterpolator[0]", "w2_z07_n050.half")
        .String("amplitudeInterpolator[1]", "w2_z07_n050.half")
        .String("factorInterpolator[2]", "w2_z07_n050.stranger_kind");
    // Both ends of the interpolator are 0.5, so its value does not depend on how much time has
    // passed when the test reads it.
    LoadWater(top, lines, [](NodeBuilder& b) { b.Interpolator("half", 0.5f, 0.5f, 10000); });

    ASSERT_NE(Ripple(), nullptr);
    const auto* half = bed.Find<TVInterpolatorObject>("half");
    ASSERT_NE(half, nullptr);
    EXPECT_TRUE(half->IsPlaying()) << "activation starts the interpolators";
    bed.Frames(2);
    // The interpolator's value scales the base: 2 x 0.5 = 1. The second modifier naming the same
    // interpolator keeps its base of 2.
    EXPECT_FLOAT_EQ(Ripple()->Modifier(0).currentAmplitude, 1);
    EXPECT_FLOAT_EQ(Ripple()->Modifier(1).currentAmplitude, 2);
    EXPECT_FLOAT_EQ(Ripple()->Modifier(2).currentFactor, 4) << "an interpolator that names nothing leaves its base";
    // Each frame of 20 ms moves the phase by 20 x 4 radians, brought back
    // into its turn.
    EXPECT_GT(Ripple()->Modifier(2).phase, 0);
    // A single step of 80 radians is twelve whole turns and about 4.60 over, so taking away one
    // turn a frame would leave the phase far above this bound.
    EXPECT_LE(Ripple()->Modifier(2).phase, 2 * std::numbers::pi);
}

TEST_F(RippleTest, TheNodeLoadedStepIsOneStepMoreAtEachLoad)
{
    auto mesh = gametest::TriangleMesh(primitives, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const TVResourceRef<TVIndexedTriangleList> meshes[] = {mesh};
    auto top = gametest::MeshNode(primitives, "top", kIdentityMatrix, meshes);
    // Phase speed 0.001 a millisecond: a frame of 20 ms adds 0.02.
    LoadWater(top, testkit::MemberLines().Integer("m_numModifier", "u32", 1).F32("factor[0]", 0.001f));
    bed.Frame();
    // The phase so far serves as the measure of one step, to be compared with what the event adds.
    // At about 0.02 it is far from 2 pi, so no wrap can disturb the doubling.
    const float afterFrame = Ripple()->Modifier(0).phase;
    AddTickOnNodeLoaded(*Ripple());
    bed.scene.NodeLoadedEvent().Fire();
    EXPECT_FLOAT_EQ(Ripple()->Modifier(0).phase, 2 * afterFrame);
    // Once the handler is removed, firing the event again must leave the phase where it was.
    RemoveTickOnNodeLoaded(*Ripple());
    bed.scene.NodeLoadedEvent().Fire();
    EXPECT_FLOAT_EQ(Ripple()->Modifier(0).phase, 2 * afterFrame);
}

TEST(RippleOfAnotherClass, TheObjectIsReportedOnceWhenTheRippleIsActivated)
{
    gametest::BehaviourTestBed bed;
    NodeRecipe node;
    // The name resolves, but to an object of a class the ripple cannot deform, which is a
    // different case from a name that finds nothing.
    node.Objects([](NodeBuilder& b) { b.Stranger("rock"); })
        .Behaviour(std::string(kRippleKey), testkit::MemberLines().String("m_geometryToRipple", "w2_z07_n050.rock"),
                   "ripple");
    bed.Load(kNode, node);
    // Five frames pass so that a report made in each frame would show up as more than one warning.
    bed.Frames(5);
    EXPECT_EQ(bed.Warnings(), 1u) << bed.LogSinceStart();
}

TEST(RippleOnTheDevice, TheGridUploadedEachFrameIsTheOneWorkedOutOnTheCpu)
{
    std::string error;
    bool noDisplay = false;
    auto context = gfx::HeadlessContext::Create(64, 64, &error, &noDisplay);
    // A machine without a display skips the test. Any other failure to make the context falls
    // through to the assertion and fails it.
    if (!context && noDisplay)
        GTEST_SKIP() << "no EGL display: " << error;
    ASSERT_TRUE(context) << error;
    // The context must be current before the device is created on it.
    ASSERT_TRUE(context->MakeCurrent());
    auto device = gfx::Device::Create(*context, &error);
    ASSERT_TRUE(device) << error;
    {
        // What uses the device lives in this block and is gone at its end, while the device and
        // its context still exist.
        TVPrimitiveContext primitives(device.get());
        gametest::BehaviourTestBed bed;
        auto grid = MakeResource<TVIndexedTriangleList>(primitives);
        ASSERT_TRUE(grid->BuildGrid(20, 20, 4, 4));
        const TVResourceRef<TVIndexedTriangleList> meshes[] = {grid};
        auto top = gametest::MeshNode(primitives, "top", MatTranslation({0, 6, 0}), meshes);
        std::vector<Vector3> rest;
        // Read before the load, because loading folds the node's matrix and the frames then
        // overwrite these positions. The shift of 6 in y is applied here by hand, as the ripple
        // does for a node without children.
        for (std::uint32_t v = 0; v < grid->VertexCount(); ++v)
            rest.push_back(Vec3TransformPoint(grid->Positions()->Position(v), MatTranslation({0, 6, 0})));
        // One modifier is planar about +Y. The other has no isPlanar line and acts as a circular
        // one about +Z, so the sum covers both formulas.
        testkit::MemberLines lines;
        lines.String("m_geometryToRipple", "w2_z07_n050.water")
            .Integer("m_numModifier", "u32", 2)
            .Bool("isPlanar[0]", true)
            .F32("amplitude[0]", 0.1f)
            .F32("frequency[0]", 3)
            .F32("factor[0]", 0.002f)
            .Vec3("vectorNormalToPlane[0]", {0, 1, 0})
            .F32("amplitude[1]", 0.05f)
            .F32("frequency[1]", 2)
            .F32("factor[1]", 0.001f)
            .Vec3("vectorNormalToPlane[1]", {0, 0, 1});
        NodeRecipe node;
        node.Objects([top](NodeBuilder& b) { b.NodeDrawable("water").AttachNode(top); })
            .Behaviour(std::string(kRippleKey), lines, "ripple");
        bed.Load(kNode, node);
        bed.Frames(5);
        // No frame runs between here and the comparison, so the modifiers still hold the phases
        // with which the last upload was worked out.
        auto* ripple = bed.Find<TVAIRipple>("ripple");
        ASSERT_NE(ripple, nullptr);

        const gfx::VertexBuffer* buffer = grid->Positions()->DeviceBuffer();
        ASSERT_NE(buffer, nullptr);
        const std::vector<std::byte>& uploaded = buffer->Contents();
        // 12 bytes are three 4-byte floats: the buffer holds packed positions and nothing else.
        ASSERT_EQ(uploaded.size(), rest.size() * 12);
        std::size_t moved = 0;
        for (std::size_t v = 0; v < rest.size(); ++v) {
            Vector3 expected = rest[v];
            // Each displacement is taken from the rest position and not from the point as already
            // moved, so the order of the modifiers has no influence beyond rounding.
            for (std::size_t i = 0; i < ripple->ModifierCount(); ++i)
                expected = expected + TVAIRipple::Displacement(ripple->Modifier(i), rest[v], 1);
            float xyz[3];
            // The buffer's contents are plain bytes, so they are copied into floats instead of
            // being read through a cast pointer.
            std::memcpy(xyz, uploaded.data() + v * 12, sizeof xyz);
            ExpectNear({xyz[0], xyz[1], xyz[2]}, expected);
            // Counts the vertices that clearly left their rest position. Without it the comparison
            // would also pass if both sides were a still grid.
            moved += Vec3Distance(expected, rest[v]) > 1e-3f ? 1 : 0;
        }
        EXPECT_GT(moved, rest.size() / 2) << "the waves move most of the grid";
    }
}

}  // namespace
}  // namespace vt
