// "aigeometryfader": the fade factor of every branch, the angles of a target
// drawable, a target ahead at four yaws, the first frame at alpha 0 and the
// smoothing after it, the view turning, the enable flag, and the colour
// scaled by an interpolator or a red lightset.

#include "game/interface/geometry_fader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/math/math_matrix.h"
#include "render/frame/drawable.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/mesh_nodes.h"

namespace vt {
namespace {

using gametest::NodeBuilder;
using gametest::NodeRecipe;

// Checks the fader from its two pure calculations up to whole runs in a node. FadeFactor and
// DirectionAngles are called directly with tables of values; the other tests load the fader with
// the lines of Glow and watch what it sets on a recording drawable. Turning the camera or moving
// the target changes the angle, which sets a target alpha that the shown alpha then approaches
// frame by frame. A change of view takes two frames to reach the target alpha, so the tests step
// at least that many before checking it.
constexpr TVNodeLocation kNode{2, 7, 50};
constexpr std::string_view kPrefix = "w2_z07_n050.";

// A drawable that keeps what the fader sets on it.
class RecordingDrawable final : public TVDrawable {
public:
    explicit RecordingDrawable(TVEventRegistry& events) : TVDrawable(events, {}) {}
    // The calls are counted as well as the value, so a test can tell "not set again" from "set to
    // the same value".
    void SetAlpha(float value) override
    {
        alpha = value;
        ++alphaCalls;
    }
    void SetBlendMode(std::uint32_t s, std::uint32_t d) override
    {
        source = s;
        destination = d;
    }
    void SetColor(float r, float g, float b) override { colour = {r, g, b}; }

    // Starts outside the range 0 to 1, as the colour below does, so a value that was never set
    // cannot pass for a real one.
    float alpha = -1;
    int alphaCalls = 0;
    std::uint32_t source = 0;
    std::uint32_t destination = 0;
    Vector3 colour{-1, -1, -1};

private:
    void DrawVisible() override {}
};

// The outer bound is angleMin and the inner one angleMax, so the first is the larger number.
// Between them the fraction is the distance from the outer bound over the width: at 20, (30 - 20)
// / (30 - 10) = 0.5, which gives 0.25 for exponent 2 and 2 for exponent -1. The result is thus not
// held to 1 between the bounds.
TEST(GeometryFader, TheFadeFactorOfEveryBranch)
{
    struct Case {
        const char* name;
        float angle, angleMin, angleMax, exponent, expected;
    };
    const Case cases[] = {
        {"below the inner bound", 5, 30, 10, 2, 1},
        {"between, squared", 20, 30, 10, 2, 0.25f},
        {"between, as computed past 1", 20, 30, 10, -1, 2},
        {"at the outer bound", 30, 30, 10, 2, 0},
        {"at the outer bound, exponent 0", 30, 30, 10, 0, 1},
        {"at the outer bound, a negative exponent overflows to 1", 30, 30, 10, -1, 1},
        {"beyond the outer bound", 31, 30, 10, 2, 0},
        {"equal bounds: fraction 0", 30, 30, 30, 2, 0},
        {"equal bounds, a negative exponent", 30, 30, 30, -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float f = TVAIGeometryFader::FadeFactor(c.angle, c.angleMin, c.angleMax, c.exponent);
        EXPECT_FALSE(std::isnan(f));
        EXPECT_FLOAT_EQ(f, c.expected);
    }
}

// The direction runs from the origin to the tip of the object's Y axis, the point (0, 1, 0) put
// through its matrix. Z is up, and yaw grows from +Y towards -X.
TEST(GeometryFader, TheTargetsAnglesFromWhereItsYAxisPoints)
{
    struct Case {
        const char* name;
        Matrix world;
        float pitch, yaw;
    };
    const Case cases[] = {
        {"ahead", kIdentityMatrix, 0, 0},
        {"straight up", MatMake(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1), 90, 0},
        {"straight down", MatMake(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1), -90, 0},
        {"left, along -X", MatTranslation({-1, -1, 0}), 0, 90},
        {"behind", MatTranslation({0, -2, 0}), 0, 180},
        {"right, along +X", MatTranslation({1, -1, 0}), 0, 270},
        {"up and to the left", MatTranslation({-1, 0, 1}), 35.26439f, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither starting value is an expected result, so an output left unwritten fails the
        // check.
        float pitch = -1, yaw = -1;
        TVAIGeometryFader::DirectionAngles(c.world, pitch, yaw);
        EXPECT_NEAR(pitch, c.pitch, 1e-3f);
        EXPECT_NEAR(yaw, c.yaw, 1e-3f);
    }
}

// A glow fully shown within 10 degrees, gone beyond 40.
testkit::MemberLines Glow()
{
    testkit::MemberLines lines;
    lines.F32("m_angleMin", 40)
        .F32("m_angleMax", 10)
        .F32("m_exponent", 1)
        .F32("m_speedIn", 1)
        .F32("m_speedOut", 2)
        .F32("m_alphaMin", 0)
        .F32("m_alphaMax", 1)
        .Integer("m_blendModeSrc", "u32", 2)
        .Integer("m_blendModeDest", "u32", 7)
        .Vec3("m_constantIntensity", {0.5f, 0.6f, 0.8f});
    return lines;
}

class GeometryFaderTest : public testing::Test {
protected:
    // The glow "glow" faded by the fader's lines; `build` adds objects.
    TVAIGeometryFader* Load(testkit::MemberLines lines, std::function<void(NodeBuilder&)> build = {})
    {
        NodeRecipe node;
        node.Objects([this, build](NodeBuilder& b) {
                auto drawable = std::make_unique<RecordingDrawable>(bed.scene.Events());
                drawable->SetName("glow");
                glow = static_cast<RecordingDrawable*>(bed.scene.AddObject(std::move(drawable), TVSceneList::Node));
                if (build)
                    build(b);
            })
            .Behaviour(std::string(kGeometryFaderKey),
                       lines.String("m_destinationGeometryResName", std::string(kPrefix) + "glow"), "fader");
        bed.Load(kNode, node);
        return bed.Find<TVAIGeometryFader>("fader");
    }
    gametest::BehaviourTestBed bed;
    RecordingDrawable* glow = nullptr;
};

// At speed 1 alpha moves 0.02 a frame: the first frame shows 0 and ten more reach 0.2. Sixty
// further frames would add 1.2, so this also tests the stop at the target of 1.
TEST_F(GeometryFaderTest, AlphaShowsZeroOnTheFirstFrameThenRisesAndFallsAtItsSpeeds)
{
    TVAIGeometryFader* fader = Load(Glow());
    ASSERT_NE(fader, nullptr);
    EXPECT_TRUE(glow->IsVisible());
    EXPECT_EQ(glow->source, 2u);
    EXPECT_EQ(glow->destination, 7u);
    bed.Frame();
    EXPECT_FLOAT_EQ(fader->TargetAlpha(), 1) << "the view looks at the fixed target";
    EXPECT_FLOAT_EQ(glow->alpha, 0);
    bed.Frames(10);
    EXPECT_NEAR(glow->alpha, 0.2f, 1e-5f);
    bed.Frames(60);
    EXPECT_FLOAT_EQ(glow->alpha, 1) << "held at the target once it passes it";
    EXPECT_EQ(glow->colour.x, 0.5f);
    EXPECT_EQ(glow->colour.y, 0.6f);
    EXPECT_EQ(glow->colour.z, 0.8f);

    // Turned away beyond the outer bound: the factor is worked out on the
    // next frame, once, and from that frame on alpha falls at twice the
    // speed.
    bed.cameras.SetYaw(90);
    // This frame just notices the turned view and marks the factor as out of date; the next one
    // works it out and clears the mark.
    bed.Frame();
    EXPECT_TRUE(fader->Dirty());
    bed.Frame();
    EXPECT_FALSE(fader->Dirty());
    EXPECT_FLOAT_EQ(fader->TargetAlpha(), 0);
    bed.Frames(5);
    // Six falls, not five: the frame that worked out the new target already moved alpha. At speed
    // 2 each is 0.04, which leaves 1 - 0.24 = 0.76.
    EXPECT_NEAR(glow->alpha, 1 - 6 * 0.04f, 1e-5f);
}

TEST_F(GeometryFaderTest, WhileDisabledTheDrawableKeepsItsLastAlpha)
{
    TVAIGeometryFader* fader = Load(Glow());
    // Eleven frames bring alpha to 0.2, well short of the target, so there is still room to rise
    // once the fader is enabled again.
    bed.Frames(11);
    const float shown = glow->alpha;
    const int calls = glow->alphaCalls;
    // Disabled, the fader makes no SetAlpha call at all and keeps its own alpha. Enabling it goes
    // on from that value instead of starting again at 0.
    fader->SetFlag(false);
    bed.Frames(10);
    EXPECT_EQ(glow->alphaCalls, calls);
    EXPECT_FLOAT_EQ(fader->CurrentAlpha(), shown);
    fader->SetFlag(true);
    bed.Frame();
    EXPECT_GT(glow->alpha, shown);
}

// The target is moved around the view while the camera turns with it, so the angle between them
// should stay near 0 at each yaw.
TEST_F(GeometryFaderTest, ATargetAheadOfTheViewAtFourYawsIsLookedAt)
{
    TVAIGeometryFader* fader =
        Load(Glow().String("m_targetObjectResName", std::string(kPrefix) + "target"), [](NodeBuilder& b) {
            b.NodeDrawable("target").AttachNode(gametest::EmptyNode("t", kIdentityMatrix));
        });
    auto* target = bed.Find<TVNodeDrawable>("target");
    ASSERT_NE(target, nullptr);
    for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        SCOPED_TRACE(yaw);
        const float radians = yaw * std::numbers::pi_v<float> / 180;
        // Its +Y axis five units along the yaw's direction.
        const Vector3 along{-std::sin(radians) * 5, std::cos(radians) * 5, 0};
        // The tip of the Y axis is what counts, so its one unit is taken off: for yaw 90 the node
        // goes to (-5, -1, 0) and the tip lands on (-5, 0, 0).
        target->AttachedNode()->SetLocalMatrix(MatTranslation(along - Vector3{0, 1, 0}));
        bed.cameras.SetYaw(yaw);
        // One frame to notice the change and one to work out the factor.
        bed.Frames(2);
        EXPECT_NEAR(fader->TargetYaw(), yaw, 1e-3f);
        EXPECT_FLOAT_EQ(fader->TargetAlpha(), 1);
        // And a quarter turn away it fades out.
        bed.cameras.SetYaw(std::fmod(yaw + 90, 360.0f));
        bed.Frames(2);
        EXPECT_FLOAT_EQ(fader->TargetAlpha(), 0);
    }
}

// All three possible sources exist in each case, so the first one shows that a source must be
// named to count. An object of the wrong class leaves the colour as it is, just like no source.
TEST(GeometryFaderColour, AnInterpolatorOrARedLightsetScalesTheColour)
{
    struct Case {
        const char* name;
        std::string source;
        Vector3 multipliers;
    };
    const Case cases[] = {
        {"none", "", {1, 1, 1}},
        {"an object of another class", "stranger", {1, 1, 1}},
        {"an interpolator at 0.25", "quarter", {0.25f, 0.25f, 0.25f}},
        {"a lightset lit red", "red", {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gametest::BehaviourTestBed caseBed;
        NodeRecipe node;
        RecordingDrawable* shown = nullptr;
        // Captures locals by reference, which works because the objects are built during the Load
        // below, while those locals still exist.
        node.Objects([&](NodeBuilder& b) {
                auto drawable = std::make_unique<RecordingDrawable>(caseBed.scene.Events());
                drawable->SetName("glow");
                shown = static_cast<RecordingDrawable*>(caseBed.scene.AddObject(std::move(drawable), TVSceneList::Node));
                b.Stranger("stranger");
                b.Interpolator("quarter", 0.25f, 0.25f, 1000);
                b.Lightset("red");
            })
            .Behaviour(std::string(kGeometryFaderKey),
                       Glow()
                           .String("m_destinationGeometryResName", std::string(kPrefix) + "glow")
                           .String("m_interpolatorResName", c.source.empty() ? "" : std::string(kPrefix) + c.source),
                       "fader");
        caseBed.Load(kNode, node);
        // The test itself lights the lightset and starts the interpolator, in all cases, so their
        // values are there before the frames run.
        if (auto* red = caseBed.Find<TVLightset>("red"))
            red->SetValue(1, 0, 0);
        if (auto* quarter = caseBed.Find<TVInterpolatorObject>("quarter"))
            quarter->Start();
        caseBed.Frames(2);
        ASSERT_NE(shown, nullptr);
        // The constant intensity times the source, component by component: the interpolator at
        // 0.25 gives 0.125, 0.15 and 0.2, and the red lightset leaves 0.5, 0 and 0.
        EXPECT_FLOAT_EQ(shown->colour.x, 0.5f * c.multipliers.x);
        EXPECT_FLOAT_EQ(shown->colour.y, 0.6f * c.multipliers.y);
        EXPECT_FLOAT_EQ(shown->colour.z, 0.8f * c.multipliers.z);
    }
}

// The recipe is written out here because the fixture's Load would add a real destination. With
// one, the first frame already brings the target alpha to 1, so a 0 after three frames means the
// step never ran.
TEST_F(GeometryFaderTest, WithoutADestinationNothingIsSubscribed)
{
    NodeRecipe node;
    node.Behaviour(std::string(kGeometryFaderKey), Glow().String("m_destinationGeometryResName", "nothing"), "fader");
    bed.Load(kNode, node);
    bed.Frames(3);
    const auto* fader = bed.Find<TVAIGeometryFader>("fader");
    ASSERT_NE(fader, nullptr);
    EXPECT_FLOAT_EQ(fader->TargetAlpha(), 0) << "no frame step ran";
    EXPECT_EQ(bed.Warnings(), 0u);
}

}  // namespace
}  // namespace vt
