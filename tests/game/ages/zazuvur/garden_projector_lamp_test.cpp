// The garden's projector lamp and the node beside it, loaded in their
// nodes: the rails and the second rail's hotspot by the lamp's frame, the
// light's sound, the projector's intensity and orientation, the cone's
// placement and its two scrolling texture stages where the device projects
// textures; the tab's edits reaching the node; and bad data.
#include "game/ages/zazuvur/garden_projector_lamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "render/effects/projector_effect.h"
#include "render/frame/render_state_cache.h"
#include "render/material/effect.h"
#include "render/mesh/geometric_instance.h"
#include "render/mesh/render_task.h"
#include "render/video/video.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"
#include "tests/game/support/mesh_nodes.h"

namespace vt::gametest {
namespace {

// Loads the lamp's node, or the one beside it, into a test bed and checks what loading and frame
// steps leave in the rails, sounds, drawables, cone material and projector. LampCase and
// BesideCase describe a node with its saved state, and LampBed supplies the projector and the
// device's texture ability before loading the case. ConeParts owns the effect the cone draws with,
// so a test can read back from the material what the behaviour wrote there. The case's build step
// refers to ConeParts, which therefore has to outlive the loads of that case.
constexpr std::string_view kOnPath = "global.state.family_tree.lamp_is_on";
constexpr std::string_view kPositionPath = "global.state.family_tree.lamp_position";
constexpr std::string_view kPitchPath = "global.state.family_tree.lamp_pitch";
constexpr std::string_view kYawPath = "global.state.family_tree.lamp_yaw";
constexpr std::string_view kLightSound = "lamp_light";
constexpr TVNodeLocation kLampNode{1, 4, 130};
constexpr TVNodeLocation kBesideNode{1, 4, 131};
// The lamp's video runs over frames 1..121: fraction t stands for frame
// 1 + round(119 t + 0.5), ties to even.
constexpr std::uint32_t kLampFrames = 121;
constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;

// Starting values that a test overrides just where it needs to. The default position 0.5 is video
// frame 61, the first at which the second rail stays put and its hotspot opens. Pitch and yaw are
// in degrees.
struct Lamp {
    float position = 0.5f;
    bool on = true;
    float pitch = 30;
    float yaw = 45;
    float stage0Scale = 2;
    std::uint32_t coneStages = 2;
};

// The cone's object: a node drawable whose one task draws with a material
// of `stages` texture stages.
struct ConeParts {
    TVPrimitiveContext primitives;
    TVRenderStateCache cache;
    TVTransformState transforms;
    // Built from cache and transforms and needed by effect, so it has to stand between them:
    // members are constructed in order of declaration and destroyed in reverse.
    TVMaterialContext materials{cache, transforms};
    TVResourceRef<TVEffect> effect = MakeResource<TVEffect>(materials);

    // Runs inside the case's build step, so loading the case again sets the material class of the
    // same effect anew. The geometry is nested from the inside out: task, level, instance, node.
    TVResourceRef<TVSceneNode> Node(std::uint32_t stages)
    {
        effect->SetMaterialClass<TVMultiStageMaterial>(stages);
        auto task = MakeResource<TVRenderTask>(primitives);
        task->SetPrimitive(TriangleMesh(primitives, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}));
        task->SetEffect(effect.Get());
        auto level = MakeResource<TVGeometricInstanceLOD>();
        level->AddTask(task);
        auto instance = MakeResource<TVGeometricInstance>();
        instance->AddLevel(level);
        TVResourceRef<TVSceneNode> node = EmptyNode("cone", kIdentityMatrix);
        node->SetGeometry(instance);
        return node;
    }
    // Valid once Node() has run, since that call gives the effect the multi-stage class this
    // unchecked cast relies on. In the tests that means after the load.
    TVMultiStageMaterial& Material() { return static_cast<TVMultiStageMaterial&>(*effect->Material()); }
};

// The numbers fixed here are the inputs of the expected matrices below: scale 3, the first stage
// turned by 90 degrees, projection pitch 20 and yaw 90.
BehaviourCase LampCase(ConeParts& cone, const Lamp& lamp)
{
    NightCaseWriter w(w1_z04_n130::kKey, kLampNode);
    w.Unused({"m_projector", "m_zbox", "m_lampHotspot"});
    w.Object("m_lamp_panel", NightObject::Panel).Object("m_button_panel", NightObject::Panel);
    w.Refer("m_lamp_panel_state", "lamp_video").Object("m_button_panel_state", NightObject::Video);
    w.Object("m_lampRail", NightObject::Rail).Object("m_lampRail2", NightObject::Rail);
    w.Refer("m_lampHotspot2", "m_lampHotspot2");
    w.Variable("m_lampPosition_variable", kPositionPath, TVValueKind::F32, lamp.position);
    w.Variable("m_lampIsOn_variable", kOnPath, TVValueKind::Bool, lamp.on);
    w.Variable("m_lampPitch_variable", kPitchPath, TVValueKind::F32, lamp.pitch);
    w.Variable("m_lampYaw_variable", kYawPath, TVValueKind::F32, lamp.yaw);
    w.Sound("m_soundLight", kLightSound);
    for (std::string_view angle : w1_z04_n130::kRailAngleMembers)
        w.Number(angle, "f32", "12");
    w.Object("m_volumetricLight", NightObject::Link).Refer("m_volumetricLightEffect", "cone_effect");
    w.Number("m_stage0Scale", "f32", std::to_string(lamp.stage0Scale))
        .Number("m_stage0Rotation", "f32", "90")
        // As the game writes a vector: "vector2(10, -1)", cut at the comma.
        .Number("m_stage0Speed", "vector2(10", "-1)")
        .Number("m_stage1Speed", "vector2(-1", "10)")
        .Number("m_projectionPitch", "f32", "20")
        .Number("m_projectionYaw", "f32", "90")
        .Number("m_scale", "f32", "3");
    // The cone is held by reference and used when the node is built; stages is copied because lamp
    // may be a temporary, as in LampCase(cone, {}).
    w.Build([&cone, stages = lamp.coneStages](NodeBuilder& b) {
        b.Video("lamp_video", kLampFrames);
        b.LinkNode("m_lampHotspot2").SetFlag(false);
        b.NodeDrawable("cone_effect").AttachNode(cone.Node(stages));
    });
    return w.Done();
}

BehaviourCase BesideCase(bool on, float pitch, float yaw)
{
    NightCaseWriter w(w1_z04_n131::kKey, kBesideNode);
    w.Unused({"m_projector", "m_zbox"});
    w.Variable("m_lampIsOn_variable", kOnPath, TVValueKind::Bool, on);
    w.Variable("m_lampPitch_variable", kPitchPath, TVValueKind::F32, pitch);
    w.Variable("m_lampYaw_variable", kYawPath, TVValueKind::F32, yaw);
    return w.Done();
}

// A bed whose engine has the projector, with or without the device's
// projected textures.
struct LampBed {
    // The projector's address has to be in the bed's context before a node is loaded. The texture
    // caps are overwritten as a whole, so with projected false no capability bit is left.
    explicit LampBed(bool projected)
    {
        bed.context.projector = &projector;
        bed.context.deviceCaps.textureCaps = projected ? gfx::TextureCaps::Projected : 0;
    }
    // The state goes in before the node because the lamp applies it while loading: the tests check
    // rails and projector straight afterwards, without stepping a frame. A case may come without a
    // prepare step.
    void Load(const BehaviourCase& c)
    {
        if (c.prepare)
            c.prepare(bed);
        bed.SetState(c.state);
        bed.Load(c.node, RecipeOf(c));
    }
    w1_z04_n130& Behaviour() { return *bed.Find<w1_z04_n130>(std::string(w1_z04_n130::kKey)); }
    float RailAt(std::string_view member) { return bed.Find<TVRail>(member)->Position(); }

    // Declared before projector, which is given the address of bed.events, so the events exist
    // when the projector is built and outlast it.
    BehaviourTestBed bed;
    TVProjectorEffect projector{TVScreenEffectDeps{.events = &bed.events}};
};

bool Warned(BehaviourTestBed& bed, std::string_view text)
{
    return bed.LogSinceStart().find(text) != std::string::npos;
}

// Dot product of rows a and b over their first three columns. A result of 1 for a row with itself
// means unit length, and 0 for two different rows means a right angle.
float Dot(const Matrix& m, std::size_t a, std::size_t b)
{
    return m.m[a][0] * m.m[b][0] + m.m[a][1] * m.m[b][1] + m.m[a][2] * m.m[b][2];
}

TEST(GardenProjectorLamp, TheLampStandsOnItsRailsAndLightsByTheSavedState)
{
    struct Case {
        std::string name;
        Lamp lamp;
        float rail;
        float rail2;  // < 0: left where it stood (1, its last point)
        bool hotspot2;
        bool warned;
    };
    // The first rail takes the position, the second frame / 60 up to frame 60. 0.4916 gives 119 *
    // 0.4916 + 0.5 = 59.0004, so frame 60 and 60 / 60 = 1; 0.5 gives 60, so frame 61, where the
    // second rail is left alone. Both rows leave that rail at 1, so the hotspot is what shows
    // whether it was moved or passed over. Position 0 gives 0.5, a tie that goes to 0: frame 1.
    const Case cases[] = {
        {"frame 60: the second rail at its end", {.position = 0.4916f}, 0.4916f, 1.0f, false, false},
        {"frame 61: the second rail stays, its hotspot opens", {.position = 0.5f}, 0.5f, -1, true, false},
        {"frame 1, lamp off", {.position = 0, .on = false}, 0, 1.0f / 60, false, false},
        {"a quarter: frame 31", {.position = 0.25f}, 0.25f, 31.0f / 60, false, false},
        {"the lamp at its end", {.position = 1}, 1, -1, true, false},
        {"-infinity", {.position = -std::numeric_limits<float>::infinity()}, 0, 1.0f / 60, false, true},
        {"-1", {.position = -1}, 0, 1.0f / 60, false, true},
        {"2", {.position = 2}, 1, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConeParts cone;
        LampBed lamp(true);
        lamp.Load(LampCase(cone, c.lamp));
        BehaviourTestBed& bed = lamp.bed;
        EXPECT_FLOAT_EQ(lamp.RailAt("m_lampRail"), c.rail);
        EXPECT_FLOAT_EQ(lamp.RailAt("m_lampRail2"), c.rail2 < 0 ? 1.0f : c.rail2);
        EXPECT_EQ(bed.Find("m_lampHotspot2")->Shown(), c.hotspot2);
        EXPECT_EQ(ShownOn(bed, "m_lamp_panel"), bed.Find("lamp_video"));
        EXPECT_EQ(ShownOn(bed, "m_button_panel"), ObjectNamed(bed, "m_button_panel_state"));
        EXPECT_EQ(bed.sound.Sound(kLightSound)->Starts(), c.lamp.on ? 1u : 0u);
        const float level = c.lamp.on ? 1.0f : 0.0f;
        EXPECT_EQ(lamp.projector.IntensityOn(), (TVProjectorEffect::Intensity{level, level, level}));
        EXPECT_EQ(bed.Find<TVDrawable>(ObjectOf("m_volumetricLight"))->IsVisible(), c.lamp.on);
        // Positions outside 0 to 1, infinity included, are brought to the nearer end and logged,
        // while exactly 0 and 1 pass without a warning.
        EXPECT_EQ(Warned(bed, "WARNING: "), c.warned) << bed.LogSinceStart();
    }
}

TEST(GardenProjectorLamp, TheConeLooksAlongTheLampFromItsPivot)
{
    struct Case {
        float pitch, yaw;
    };
    const Case cases[] = {{0, 0}, {30, 45}, {-60, 200}, {90, -90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pitch) + ", " + std::to_string(c.yaw));
        const Matrix m = w1_z04_n130::ConeMatrix(w1_z04_n130::kLampPivot, c.pitch * kRadians, c.yaw * kRadians);
        for (std::size_t a = 0; a < 3; ++a) {
            EXPECT_NEAR(Dot(m, a, a), 1, 1e-5f);
            EXPECT_FLOAT_EQ(m.m[a][3], 0);
            for (std::size_t b = a + 1; b < 3; ++b)
                EXPECT_NEAR(Dot(m, a, b), 0, 1e-5f);
        }
        // Forward is the y axis turned by pitch about x and yaw about z, and it has to land in the
        // matrix's third row. At 0, 0 it stays (0, 1, 0).
        const Vector3 forward = Vec3Normalize(Vec3TransformPoint({0, 1, 0}, MatRotationXYZ(c.pitch * kRadians, 0, c.yaw * kRadians)));
        EXPECT_NEAR(m.m[2][0], forward.x, 1e-5f);
        EXPECT_NEAR(m.m[2][1], forward.y, 1e-5f);
        EXPECT_NEAR(m.m[2][2], forward.z, 1e-5f);
        const Vector3 p = w1_z04_n130::kLampPivot;
        EXPECT_EQ((Vector4{m.m[3][0], m.m[3][1], m.m[3][2], m.m[3][3]}), (Vector4{p.x, p.y, p.z, 1}));
        // Right is square to the way back to the origin.
        EXPECT_NEAR(m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z, 0, 1e-4f);
    }
    // Through the node: the saved angles in degrees.
    ConeParts cone;
    // The device projects no textures here, which must not stop the cone from being placed.
    LampBed lamp(false);
    lamp.Load(LampCase(cone, {.pitch = 30, .yaw = 45}));
    EXPECT_EQ(lamp.bed.Find<TVLinkNode>(ObjectOf("m_volumetricLight"))->LocalMatrix(),
              w1_z04_n130::ConeMatrix(w1_z04_n130::kLampPivot, 30 * kRadians, 45 * kRadians));
}

TEST(GardenProjectorLamp, WithProjectedTexturesTheConesStagesScrollUnderTheViewsProjection)
{
    ConeParts cone;
    LampBed lamp(true);
    lamp.Load(LampCase(cone, {}));
    w1_z04_n130& behaviour = lamp.Behaviour();
    for (std::uint32_t stage = 0; stage < 2; ++stage)
        EXPECT_EQ(cone.Material().Stage(stage)->texCoordMode, w1_z04_n130::kProjectedPositions);
    // M0 turns a quarter and scales by 3, M1 scales by 3 / 2.
    const Matrix m0 = MatRotationZ(90 * kRadians) * MatScaling({3, 3, 1, 1});
    EXPECT_EQ(behaviour.StageMatrix(0), m0);
    EXPECT_EQ(behaviour.StageMatrix(1), MatScaling({1.5f, 1.5f, 1, 1}));

    // One step of 0.1 s at speeds (10, -1) and (-1, 10): each offset that
    // reaches 1 wraps to 0, each that falls below 0 gains 1.
    lamp.bed.Frame(0.1);
    EXPECT_NEAR(behaviour.StageOffset(0).u, 0, 1e-6f);
    EXPECT_NEAR(behaviour.StageOffset(0).v, 0.9f, 1e-6f);
    EXPECT_NEAR(behaviour.StageOffset(1).u, 0.9f, 1e-6f);
    EXPECT_NEAR(behaviour.StageOffset(1).v, 0, 1e-6f);
    // Half a step carries on from the wrapped values: u is 0 + 10 * 0.05 = 0.5 and v is 0.9 - 1 *
    // 0.05 = 0.85, neither needing a wrap.
    lamp.bed.Frame(0.05);
    EXPECT_NEAR(behaviour.StageOffset(0).u, 0.5f, 1e-6f);
    EXPECT_NEAR(behaviour.StageOffset(0).v, 0.85f, 1e-6f);

    TVCamera& view = lamp.bed.cameras.GetViewCamera();
    // The angles are negated and in reverse order because this undoes a turn: pitch 20 followed by
    // yaw 90 is inverted by yaw -90 followed by pitch -20.
    const Matrix t = view.World() * MatRotationZ(-90 * kRadians) * MatRotationX(-20 * kRadians) *
                     w1_z04_n130::kAxis * view.Projection() * w1_z04_n130::kTextureBias;
    EXPECT_EQ(behaviour.ProjectionMatrix(), t);
    // The scroll comes after the stage's own turn and scale, so an offset of 0.5 moves the texture
    // by 0.5 and not by three times that. v is read back instead of written as 0.85, which it
    // matches only to within rounding.
    EXPECT_EQ(cone.Material().GetTextureMatrix(0), t * m0 * MatTranslation({0.5f, behaviour.StageOffset(0).v, 0}));
    EXPECT_EQ(cone.Material().GetTextureMatrix(1),
              t * MatScaling({1.5f, 1.5f, 1, 1}) *
                  MatTranslation({behaviour.StageOffset(1).u, behaviour.StageOffset(1).v, 0}));
    EXPECT_EQ(lamp.bed.Warnings(), 0u) << lamp.bed.LogSinceStart();
}

// Without the device's support the cone's material has to stay as it was, with texture coordinate
// mode 0 and an identity matrix on its first stage, even after frames have passed.
TEST(GardenProjectorLamp, WithoutProjectedTexturesNothingScrolls)
{
    ConeParts cone;
    LampBed lamp(false);
    lamp.Load(LampCase(cone, {}));
    lamp.bed.Frames(3, 0.1);
    EXPECT_FALSE(lamp.Behaviour().ProjectedTextures());
    EXPECT_EQ(lamp.Behaviour().StageOffset(0).u, 0);
    EXPECT_EQ(lamp.Behaviour().StageOffset(1).v, 0);
    EXPECT_EQ(cone.Material().Stage(0)->texCoordMode, 0u);
    EXPECT_EQ(cone.Material().GetTextureMatrix(0), kIdentityMatrix);
    // The cone is still shown with the lamp.
    EXPECT_TRUE(lamp.bed.Find<TVDrawable>(ObjectOf("m_volumetricLight"))->IsVisible());
}

// The second stage's scale is m_scale / stage0Scale. With the divisor 0 replaced by 1 it is 3 / 1
// = 3, where a plain division would put infinity into the matrix.
TEST(GardenProjectorLamp, AStageScaleOfZeroDividesByOne)
{
    ConeParts cone;
    LampBed lamp(true);
    lamp.Load(LampCase(cone, {.stage0Scale = 0}));
    EXPECT_EQ(lamp.Behaviour().StageMatrix(1), MatScaling({3, 3, 1, 1}));
}

TEST(GardenProjectorLamp, TheNodeBesidePointsAndLightsTheProjector)
{
    struct Case {
        bool on;
        float pitch, yaw;
        float expectedPitch, expectedYaw;
        bool warned;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // A non-finite angle becomes 0 with a warning and the other angle is kept, so infinity with 20
    // gives 0 and 20. Finite angles pass through unchanged: 270 is not wrapped to -90.
    const Case cases[] = {
        {true, 10, 20, 10, 20, false},
        {false, -35, 270, -35, 270, false},
        {true, inf, 20, 0, 20, true},
        {false, 10, -inf, 10, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pitch) + ", " + std::to_string(c.yaw));
        LampBed lamp(true);
        lamp.Load(BesideCase(c.on, c.pitch, c.yaw));
        EXPECT_FLOAT_EQ(lamp.projector.Pitch(), c.expectedPitch);
        EXPECT_FLOAT_EQ(lamp.projector.Yaw(), c.expectedYaw);
        const float level = c.on ? 1.0f : 0.0f;
        EXPECT_EQ(lamp.projector.IntensityOn(), (TVProjectorEffect::Intensity{level, level, level}));
        EXPECT_EQ(Warned(lamp.bed, "no finite angle"), c.warned);
    }
}

TEST(GardenProjectorLamp, TheLampFollowsTheZazuvurTabAfterAReload)
{
    ConeParts cone;
    LampBed lamp(true);
    const BehaviourCase c = LampCase(cone, {.position = 0, .on = false});
    if (c.prepare)
        c.prepare(lamp.bed);
    lamp.bed.SetState(c.state);
    // The tab's binding goes between setting the state and loading the node, which is why the
    // steps of LampBed::Load are written out here.
    StateTabBinding binding(lamp.bed.scene);
    lamp.bed.Load(c.node, RecipeOf(c));
    EXPECT_FALSE(lamp.bed.Find<TVDrawable>(ObjectOf("m_volumetricLight"))->IsVisible());

    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetGarden2LampOn(tab, true);
    ZazuvurSetGarden2LampPosition(tab, 60.0f / 119.0f);
    // The edits are checked once the node has been loaded again; this test says nothing about a
    // loaded lamp following them at once.
    lamp.bed.Reload();
    EXPECT_TRUE(lamp.bed.Find<TVDrawable>(ObjectOf("m_volumetricLight"))->IsVisible());
    EXPECT_FLOAT_EQ(lamp.RailAt("m_lampRail"), 60.0f / 119.0f);
    EXPECT_EQ(lamp.projector.IntensityOn(), (TVProjectorEffect::Intensity{1, 1, 1}));
    // One start in total, because the first load found the lamp off and started nothing.
    EXPECT_EQ(lamp.bed.sound.Sound(kLightSound)->Starts(), 1u);
    EXPECT_EQ(lamp.bed.Warnings(), 0u) << lamp.bed.LogSinceStart();
}

TEST(GardenProjectorLamp, TheFullManifestsBindQuietly)
{
    ConeParts cone;
    ExpectManifestBindsQuietly(LampCase(cone, {}));
    ExpectManifestBindsQuietly(BesideCase(true, 10, 20));
}

TEST(GardenProjectorLamp, BadDataLeavesDefinedFallbacks)
{
    ConeParts cone;
    const BehaviourCase lampCase = LampCase(cone, {});
    RunRobustnessTable(lampCase, RobustnessTable(lampCase), [](BehaviourTestBed&, const RobustnessCase&) {});
    // With projected textures, a cone's object that is no drawable with two
    // stages is passed over, logged once.
    struct Case {
        std::string name;
        std::uint32_t stages;
        bool panel;
    };
    // The first row is a drawable whose material has a single stage. In the second the cone keeps
    // its two stages, but the member refers to the lamp's own panel instead.
    const Case cases[] = {{"one stage", 1, false}, {"a panel", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConeParts parts;
        LampBed lamp(true);
        BehaviourCase changed = LampCase(parts, {.coneStages = c.stages});
        if (c.panel)
            MemberOf(changed, "m_volumetricLightEffect").value =
                TVNodeLoader::NodeName(1, 4, 130) + "." + ObjectOf("m_lamp_panel");
        lamp.Load(changed);
        // The count has to be one even after three frames, so the warning must not be repeated by
        // the steps.
        lamp.bed.Frames(3);
        EXPECT_EQ(lamp.bed.Warnings(), 1u) << lamp.bed.LogSinceStart();
        EXPECT_TRUE(Warned(lamp.bed, "no drawable with two texture stages")) << lamp.bed.LogSinceStart();
        EXPECT_EQ(parts.Material().Stage(0)->texCoordMode, 0u);
        EXPECT_EQ(parts.Material().GetTextureMatrix(0), kIdentityMatrix);
    }

    const BehaviourCase beside = BesideCase(true, 10, 20);
    RunRobustnessTable(beside, RobustnessTable(beside), [](BehaviourTestBed&, const RobustnessCase&) {});
}

}  // namespace
}  // namespace vt::gametest
