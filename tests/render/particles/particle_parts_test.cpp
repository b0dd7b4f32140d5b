// The parts of a description at work: the emitter shapes and velocity modes
// with scripted draws, the placed forces at their edges, the integrator, the
// plane bounce crossed in one step, and the orbital force.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/math/math_matrix.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_forces.h"
#include "render/particles/particle_modifiers.h"
#include "tests/render/particles/particle_fixture.h"

namespace vt {
namespace {

using testing::Near;
using testkit::ParticleForceData;
using testkit::ParticleSystemData;

class ParticlePartsTest : public testing::ParticleTest {
protected:
    // One particle emitted by a shape, with the draws given.
    Vector3 EmitOne(const testkit::ParticleShapeData& shape, std::deque<double> scripted, Vector3* velocity = nullptr)
    {
        ParticleSystemData data;
        data.shape = shape;
        auto system = Make(data);
        draws = std::move(scripted);
        system->Emit(1);
        if (velocity != nullptr)
            *velocity = Velocities(*system)[0];
        return Positions(*system)[0];
    }
};

TEST_F(ParticlePartsTest, EachShapeKindPlacesItsParticleFromTheDrawsInOrder)
{
    constexpr float kHalfRoot2 = 0.70710678f;
    // Some rows traced: kind 1 turns u = 0.75 into (1.5 - 1) x 2 = 1 on X and v = 0.25 into (0.5 -
    // 1) x 3 = -1.5 on Z. Kind 2 has r = 0.5 x 2 = 1 at a quarter turn, which is +Z. Kinds 6 and 7
    // reach the same 45 degrees from different draws, 0.75 and 0.5, because their ranges differ.
    // Kind 8 takes its height last: (2 x 0.875 - 1) x 4 = 3.
    struct Case {
        std::uint32_t kind;
        std::deque<double> draws;  // after the velocity's (mode 3 draws none)
        Vector3 expected;
    };
    // a = 2, b = 3, c = 4; the shape stands at (10, 0, 0), unrotated.
    const Case cases[] = {
        {0, {}, {10, 0, 0}},
        {1, {0.75, 0.25}, {11, 0, -1.5f}},             // (2u - 1) a X + (2v - 1) b Z
        {2, {0.5, 0.25}, {10, 0, 1}},                  // r = u a, theta = 2 pi v
        {3, {0.5}, {8, 0, 0}},                         // on the circle of radius a
        {4, {0.5, 0.0, 0.5}, {11, 1.5f, 0}},           // h = w b along +Y
        {5, {0.25, 0.5}, {10, 1.5f, 2}},
        {6, {0.5, 0.0, 0.75}, {10 + kHalfRoot2, 0, kHalfRoot2}},  // phi = pi w - pi/2
        {7, {0.5, 0.0, 0.5}, {10 + kHalfRoot2, 0, kHalfRoot2}},   // phi = pi/2 w
        {8, {0.75, 0.25, 1.0 - 0.125}, {11, 3, -1.5f}},            // u on X, v on Z, w on Y
    };
    for (const Case& c : cases) {
        testkit::ParticleShapeData shape;
        shape.kind = c.kind;
        shape.a = 2;
        shape.b = 3;
        shape.c = 4;
        // This mode takes no numbers, so the whole script is left for the position.
        shape.velocityMode = 3;
        shape.position = {10, 0, 0};
        EXPECT_TRUE(Near(EmitOne(shape, c.draws), c.expected, 1e-4f)) << "kind " << c.kind;
        EXPECT_EQ(fallbackDraws, 0) << "kind " << c.kind << " drew more than its numbers";
        // Reset so that one kind that draws too much is not reported again for the kinds after it.
        fallbackDraws = 0;
    }
}

TEST_F(ParticlePartsTest, ARectangleWithoutDepthEmitsOnASegmentAlongX)
{
    testkit::ParticleShapeData shape;
    shape.kind = 1;
    shape.a = 2;
    shape.velocityMode = 3;
    // X is (2u - 1) x 2, so 0 gives the end at -2, 0.5 the middle, and 0.999 gives 1.996, just
    // short of the other end.
    for (const double u : {0.0, 0.5, 0.999}) {
        const Vector3 p = EmitOne(shape, {u, 0.3});
        EXPECT_NEAR(p.x, 4 * u - 2, 1e-4) << u;
        EXPECT_EQ(p.y, 0);
        EXPECT_EQ(p.z, 0);
    }
}

TEST_F(ParticlePartsTest, TheVelocityModesDrawBeforeThePositions)
{
    struct Case {
        std::uint32_t mode;
        std::deque<double> draws;
        Vector3 expected;
    };
    const float a = std::numbers::pi_v<float> / 4;
    // Angles are drawn before the speed. In mode 1 a first draw just under 1 gives nearly +A, 45
    // degrees, and the 0 after it gives the lowest speed, 2. In mode 2 the 0.5 makes the first
    // angle 0, the second draw gives nearly +B, 22.5 degrees, and the speed is again 2, so Y is
    // about 1.848 and Z about 0.765.
    const Case cases[] = {
        {0, {0.5}, {0, 3, 0}},                                   // s = 2 + 2 u along Y
        {1, {1.0 - 1e-9, 0.0}, {2 * std::sin(a), 2 * std::cos(a), 0}},  // alpha = 2A u - A
        {2, {0.5, 1.0 - 1e-9, 0.0}, {0, 2 * std::cos(a / 2), 2 * std::sin(a / 2)}},
    };
    for (const Case& c : cases) {
        testkit::ParticleShapeData shape;
        shape.kind = 3;  // one position draw after the velocity's
        shape.a = 1;
        shape.velocityMode = c.mode;
        shape.speedMin = 2;
        shape.speedMax = 4;
        shape.angleA = a;
        shape.angleB = a / 2;
        std::deque<double> scripted = c.draws;
        // Queued last on purpose: a shape that placed its particle before drawing the velocity
        // would take another number here, and both checks would be off.
        scripted.push_back(0.25);  // the circle's angle: (0, 0, 1)
        Vector3 velocity;
        const Vector3 position = EmitOne(shape, scripted, &velocity);
        EXPECT_TRUE(Near(velocity, c.expected, 1e-4f)) << "mode " << c.mode;
        EXPECT_TRUE(Near(position, {0, 0, 1}, 1e-4f)) << "mode " << c.mode;
    }
}

TEST_F(ParticlePartsTest, AnotherVelocityModeKeepsTheVelocityAndEqualSpeedsGiveOne)
{
    ParticleSystemData data;
    data.shape.velocityMode = 0;
    // With equal limits the speed is 5 whatever is drawn, so the three particles need no script.
    data.shape.speedMin = data.shape.speedMax = 5;
    data.shape.rotation = {90, 0, 0};  // Y turns towards Z
    auto system = Make(data);
    system->Emit(3);
    for (const Vector3& v : Velocities(*system))
        EXPECT_TRUE(Near(v, {0, 0, 5}, 1e-4f));

    data.shape.velocityMode = 7;
    auto keeps = Make(data);
    keeps->Emit(1);
    // Distinct values written by hand, so that a velocity left alone can be told from one that was
    // reset.
    Velocities(*keeps)[0] = {1, 2, 3};
    keeps->SetStarted(true);
    keeps->SetTargetPartCount(1);
    std::vector<std::uint32_t> first{0};
    // Emits again on the slots listed, here slot 0, instead of adding a particle. That slot
    // already holds a velocity the shape could overwrite.
    keeps->Desc().Shape().EmitOn(*keeps, first);
    EXPECT_TRUE(Near(Velocities(*keeps)[0], {1, 2, 3}));
}

TEST_F(ParticlePartsTest, AShapeMovedBetweenEmissionsEmitsAtTheNewPlace)
{
    auto system = Make(ParticleSystemData{});
    system->Emit(1);
    auto parent = MakeResource<TVSceneNode>();
    parent->SetMatrix(MatTranslation({0, 0, 5}));
    // The matrix is the shape's offset inside the node and is given once. The node's own matrix is
    // read at each emission: (1, 0, 0) plus (0, 0, 5) gives the second particle, and plus (0, 7,
    // 0) the third. Particles already emitted stay where they were.
    system->Desc().Shape().AttachToNode(parent.Get(), MatTranslation({1, 0, 0}));
    system->Emit(1);
    parent->SetMatrix(MatTranslation({0, 7, 0}));
    system->Emit(1);
    EXPECT_TRUE(Near(Positions(*system)[0], {0, 0, 0}));
    EXPECT_TRUE(Near(Positions(*system)[1], {1, 0, 5}));
    EXPECT_TRUE(Near(Positions(*system)[2], {1, 7, 0}));
}

// --- forces ------------------------------------------------------------------

struct ForceCase {
    const char* what;
    ParticleForceData force;
    Vector3 particle;
    Vector3 velocity;
    Vector3 expected;  // the acceleration the force adds
};

class ForceTest : public ParticlePartsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, AddsItsShareToTheAcceleration)
{
    const ForceCase& c = GetParam();
    ParticleSystemData data;
    data.forces = {c.force};
    auto system = Make(data);
    system->Emit(1);
    // Overwrites what the shape emitted, so a case depends on its own numbers alone. This must
    // come before Prepare, which reads both streams to work out the acceleration.
    Positions(*system)[0] = c.particle;
    Velocities(*system)[0] = c.velocity;
    system->Desc().Prepare(*system);
    const Vector3 a = system->FindStream(particle_stream::kAcceleration)->As<Vector3>()[0];
    EXPECT_TRUE(Near(a, c.expected, 1e-4f)) << c.what;
    // Near already fails on NaN. Checking it separately names the cause in the cases where a
    // radius, length or distance of 0 might be divided by.
    EXPECT_FALSE(std::isnan(a.x) || std::isnan(a.y) || std::isnan(a.z)) << c.what;
}

// The push is strength x (1 - distance / radius) along the field's own Y axis, wherever the
// particle lies. At distance 2 of radius 4 that is 2 x 0.5 = 1, and with radius -4 it is 2 x 1.5 =
// 3.
ParticleForceData Field(float strength, float radius, Vector3 rotation = {})
{
    ParticleForceData f;
    f.code = 1;
    f.name = "field";
    f.position = {0, 0, 0};
    f.rotation = rotation;
    f.strength = strength;
    f.radius = radius;
    return f;
}

// The segment runs from the force's origin along +Y for `length`. The push points away from it and
// fades to 0 at the radius: 0.5 out of radius 1 gives 3 x 0.5 = 1.5.
ParticleForceData Capsule(float strength, float radius, float length)
{
    ParticleForceData f;
    f.code = 4;
    f.name = "hand";
    f.strength = strength;
    f.radius = radius;
    f.length = length;
    return f;
}

// The acceleration is -k x velocity, so 0.5 on (2, -4, 6) gives (-1, 2, -3).
ParticleForceData Drag(float k)
{
    ParticleForceData f;
    f.code = 3;
    f.name = "drag";
    f.k = k;
    return f;
}

// The pull is towards a sphere of radius `offset` round the centre. At x = 3 moving outward at 1
// it is -2 x (3 - 1) - 1 x 1 = -5. At the centre there is no direction to pull along, and the
// damping is left out as well.
ParticleForceData Spring(float spring, float damping, float offset)
{
    ParticleForceData f;
    f.code = 2;
    f.name = "hold";
    f.spring = spring;
    f.damping = damping;
    f.offset = offset;
    return f;
}

// The capsule's ends are flat, not rounded: (0.5, -0.1, 0) is about 0.51 from the segment's start,
// well within the radius of 1, and still gets nothing.
INSTANTIATE_TEST_SUITE_P(
    Forces, ForceTest,
    ::testing::Values(
        ForceCase{"a field at its centre: the full strength along Y", Field(2, 4), {0, 0, 0}, {}, {0, 2, 0}},
        ForceCase{"a field halfway: half, still along Y, not outward", Field(2, 4), {2, 0, 0}, {}, {0, 1, 0}},
        ForceCase{"a field at its radius: nothing", Field(2, 4), {4, 0, 0}, {}, {0, 0, 0}},
        ForceCase{"a field turned 90 about X pushes along Z", Field(2, 4, {90, 0, 0}), {0, 0, 0}, {}, {0, 0, 2}},
        ForceCase{"a field of radius 0: nothing, no division", Field(2, 0), {0, 0, 0}, {}, {0, 0, 0}},
        ForceCase{"a negative radius follows the formula", Field(2, -4), {2, 0, 0}, {}, {0, 3, 0}},
        ForceCase{"a particle on the hand's axis is not pushed", Capsule(3, 1, 4), {0, 2, 0}, {}, {0, 0, 0}},
        ForceCase{"inside the capsule: away from the segment", Capsule(3, 1, 4), {0.5f, 2, 0}, {}, {1.5f, 0, 0}},
        ForceCase{"beyond the segment's far end: nothing", Capsule(3, 1, 4), {0.5f, 4.5f, 0}, {}, {0, 0, 0}},
        ForceCase{"before its start: nothing", Capsule(3, 1, 4), {0.5f, -0.1f, 0}, {}, {0, 0, 0}},
        ForceCase{"at the capsule's radius: nothing", Capsule(3, 1, 4), {1, 2, 0}, {}, {0, 0, 0}},
        ForceCase{"a hand of length 0 pushes nothing", Capsule(3, 1, 0), {0.5f, 0, 0}, {}, {0, 0, 0}},
        ForceCase{"drag against the velocity", Drag(0.5f), {}, {2, -4, 6}, {-1, 2, -3}},
        ForceCase{"a spring pulls back to its sphere, the damper slows", Spring(2, 1, 1), {3, 0, 0}, {1, 0, 0},
                  {-5, 0, 0}},
        ForceCase{"at the centre the spring does nothing", Spring(2, 1, 1), {0, 0, 0}, {1, 0, 0}, {0, 0, 0}}));

TEST_F(ParticlePartsTest, ADisabledForceDoesNotApplyAndTheForcesReadTheirNodes)
{
    ParticleSystemData data;
    data.forces = {Field(2, 4), Drag(1)};
    auto system = Make(data);
    system->Emit(1);
    Velocities(*system)[0] = {1, 0, 0};
    auto& orbital = system->Desc().Orbital();
    // The numbers are indices into the record's list of forces: 0 is the field, 1 the drag. Both
    // start enabled.
    EXPECT_EQ(orbital.EnabledForces(), (std::set<std::uint32_t>{0, 1}));
    orbital.SetForceEnabled(0, false);
    system->Desc().Prepare(*system);
    EXPECT_TRUE(Near(system->FindStream(particle_stream::kAcceleration)->As<Vector3>()[0], {-1, 0, 0}));

    orbital.SetForceEnabled(0, true);
    auto parent = MakeResource<TVSceneNode>();
    parent->SetMatrix(MatTranslation({2, 0, 0}));
    system->Desc().Force(0)->AttachTo(parent.Get());
    // The node puts the field's centre 2 away from the particle, so it gives half its strength, +1
    // on Y, and the drag -1 on X. Prepare starts the sum afresh: on top of the earlier result X
    // would be -2.
    system->Desc().Prepare(*system);
    EXPECT_TRUE(Near(system->FindStream(particle_stream::kAcceleration)->As<Vector3>()[0], {-1, 1, 0}));
}

TEST_F(ParticlePartsTest, TheSpringGrowsARecordAtItsCentreAndIgnoresOtherKeys)
{
    ParticleSystemData data;
    ParticleForceData hold = Spring(2, 0, 0);
    hold.key = 7;
    data.forces = {hold};
    auto system = Make(data);
    system->Emit(2);
    // One record per particle, at the same index as in the other streams. The first field is the
    // key that is matched with the force's own.
    auto records = system->FindStream(particle_stream::kAttachment)->As<TVAttachmentRecord>();
    records[0] = {7, 0, {0, 0, 0}, 0};
    records[1] = {8, 0, {0, 0, 0}, 0};
    // Placed off the centre, where this spring would pull with -2. The zero acceleration below
    // therefore comes from key 8 not matching 7.
    Positions(*system)[1] = {1, 0, 0};
    system->Desc().Prepare(*system);
    EXPECT_FLOAT_EQ(records[0].growth, TVSphereAttachment::kGrowthStep);
    EXPECT_TRUE(Near(system->FindStream(particle_stream::kAcceleration)->As<Vector3>()[1], {0, 0, 0}));
}

// --- motion ----------------------------------------------------------------------

TEST_F(ParticlePartsTest, TheIntegratorIsExactUnderAConstantAcceleration)
{
    ParticleSystemData data;
    data.acceleration = {0, 0, -10};
    data.shape.velocityMode = 0;
    data.shape.speedMin = data.shape.speedMax = 3;
    auto system = Make(data);
    system->SetStarted(true);
    system->SetTargetPartCount(1);
    system->Emit(1);
    // Four steps of 0.05 s make 0.2 s, so Y is 3 x 0.2 = 0.6 and Z is -10 x 0.04 / 2 = -0.2. The
    // half-square term is needed in each step: moving by the old velocity alone would end at
    // -0.15, by the new one at -0.25.
    for (int i = 0; i < 4; ++i)
        Step(*system, 0.05);
    // p = v t + a t^2 / 2 at t = 0.2.
    EXPECT_TRUE(Near(Positions(*system)[0], {0, 0.6f, -0.2f}, 1e-5f));
    EXPECT_TRUE(Near(Velocities(*system)[0], {0, 3, -2}, 1e-5f));
}

TEST_F(ParticlePartsTest, APlaneCrossedInOneStepBouncesTheParticleBack)
{
    ParticleSystemData data;
    data.bounce = {"floor", true, false, {0, 0, 1, 0}, 0.5f};  // z = 0
    auto system = Make(data);
    system->SetStarted(true);
    system->SetTargetPartCount(1);
    system->Emit(1);
    Positions(*system)[0] = {0, 0, 0.2f};
    // The crossing is judged on the path from the previous position to the present one, so both
    // have to start above the plane.
    system->FindStream(particle_stream::kPreviousPosition)->As<Vector3>()[0] = {0, 0, 0.2f};
    Velocities(*system)[0] = {1, 0, -10};  // through the plane and far below in one frame
    // Unhindered, the particle would reach z = 0.2 - 1 = -0.8. Instead the velocity is mirrored to
    // (1, 0, 10) and scaled by 0.5, sideways part included, and the particle returns to where the
    // step began.
    Step(*system, 0.1);
    EXPECT_TRUE(Near(Positions(*system)[0], {0, 0, 0.2f})) << "back where it was";
    EXPECT_TRUE(Near(Velocities(*system)[0], {0.5f, 0, 5}));
    Step(*system, 0.1);
    EXPECT_GT(Positions(*system)[0].z, 0.2f) << "and away";
}

TEST_F(ParticlePartsTest, OrbitsCircleTheShapesCentreWithinTheRange)
{
    ParticleSystemData data;
    data.shape.position = {0, 5, 0};
    data.orbital = {"orbital_0", true, true, {0, 0, 2}, 15, 16, 90};
    auto system = Make(data);
    system->SetStarted(true);
    system->SetTargetPartCount(3);
    auto& orbital = system->Desc().Orbital();
    orbital.SetRange(16, 15);  // either order gives the same range
    // The first three numbers go before those of the orbits. The rest are pairs of radius and
    // phase, one pair per particle, with radius draws at 0, 0.5 and nearly 1 to cover the range
    // from end to end.
    draws = {0.5, 0.5, 0.5, /*radius*/ 0.0, /*phase*/ 0.0, 0.5, 0.25, 0.999, 0.75};
    system->Emit(3);
    for (const Vector3& p : Positions(*system)) {
        // Measured from the shape's position, since that is the orbit's centre, not the world's
        // origin.
        const Vector3 offset = Vec3Subtract(p, {0, 5, 0});
        EXPECT_NEAR(offset.z, 0, 1e-4) << "in the plane across the fixed axis";
        EXPECT_GE(Vec3Length(offset), 15 - 1e-3);
        EXPECT_LE(Vec3Length(offset), 16 + 1e-3);
    }
    const Vector3 before = Positions(*system)[0];
    Step(*system, 1.0 / 10);
    const Vector3 after = Positions(*system)[0];
    // A step has to turn the particle about the centre. Moving it straight along its velocity
    // would carry it outward a little in each frame.
    EXPECT_NEAR(Vec3Length(Vec3Subtract(after, {0, 5, 0})), Vec3Length(Vec3Subtract(before, {0, 5, 0})), 1e-3);
    EXPECT_FALSE(Near(before, after)) << "it moves round";

    orbital.SetAxisFixed(false);
    system->Emit(0);
    fallbackDraws = 0;
    // With the queue empty, any number the new system takes is counted in `fallbackDraws`.
    draws.clear();
    auto random = Make(data);
    random->Desc().Orbital().SetAxisFixed(false);
    random->Emit(1);
    EXPECT_GT(fallbackDraws, 0) << "a random axis draws";
}

}  // namespace
}  // namespace vt
