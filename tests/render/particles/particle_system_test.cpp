// The particle system's frame: emission at a rate up to the target, the dead
// recycled or removed, the saved state and what a damaged one does, clones,
// path lookups and the death reports that come last.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/particles/emitter_shape.h"
#include "render/particles/particle_forces.h"
#include "render/particles/particle_modifiers.h"
#include "render/particles/particle_renderers.h"
#include "tests/render/particles/particle_fixture.h"

namespace vt {
namespace {

using testing::Near;
using testkit::ParticleSavedStateData;
using testkit::ParticleSystemData;

// Drives whole particle systems frame by frame and reads back counts, positions and log text.
// Tests describe a system in plain data, which Make turns into a live one or, for records that do
// not parse, is serialised and loaded directly. From there SetStarted or SetActive opens emission,
// Emit adds particles at once, and Step runs a frame of a given length. The fixture's state is
// shared with the system under test: draws feeds its random choices and must be filled just before
// the step that uses them, while log, events, context and particlesShown are read or changed
// around it.
class ParticleSystemTest : public testing::ParticleTest {};

TEST_F(ParticleSystemTest, EmitsAtItsRateOnlyOnceAWholeParticleIsDue)
{
    ParticleSystemData data;
    data.rate = 10;
    auto system = Make(data);
    system->SetActive(true);
    Step(*system, 0.05);
    EXPECT_EQ(system->LiveCount(), 0u);
    EXPECT_NEAR(system->Accumulator(), 0.05, 1e-9);
    Step(*system, 0.05);
    EXPECT_EQ(system->LiveCount(), 1u);
    EXPECT_NEAR(system->Accumulator(), 0.0, 1e-6);
}

// At rate 100 a step of 0.1 s makes ten particles due, so a count of 0 can only come from the gate
// being tested. Started and managed are separate gates, and rate emission needs both open.
TEST_F(ParticleSystemTest, AStoppedOrUnmanagedSystemEmitsNothing)
{
    ParticleSystemData data;
    data.rate = 100;
    auto idle = Make(data);
    Step(*idle, 0.1);
    EXPECT_EQ(idle->LiveCount(), 0u) << "a new system is not started";
    auto unmanaged = Make(data);
    unmanaged->SetStarted(true);
    unmanaged->SetManaged(false);
    Step(*unmanaged, 0.1);
    EXPECT_EQ(unmanaged->LiveCount(), 0u);
}

TEST_F(ParticleSystemTest, EmissionStopsAtTheTargetAndTheMaximum)
{
    ParticleSystemData data;
    data.rate = 1000;
    data.maxCount = 8;
    auto system = Make(data);
    system->SetStarted(true);
    system->SetTargetPartCount(5);
    // A hundred particles are due in this step, 1000 per second for 0.1 s, so the target of 5 is
    // what stops it. The next step has the same surplus and ends at the maximum of 8.
    Step(*system, 0.1);
    EXPECT_EQ(system->LiveCount(), 5u);
    system->SetTargetPartCount(1000);  // above the maximum: harmless
    Step(*system, 0.1);
    EXPECT_EQ(system->LiveCount(), 8u);
    // A direct Emit does not go by the rate, yet it is held to the maximum as well: with 8 of 8
    // live, none of the 100 fit.
    system->Emit(100);
    EXPECT_EQ(system->LiveCount(), 8u);
}

// Rates no frame can turn into a sane count are held in double before they
// become one.
TEST_F(ParticleSystemTest, HugeOrNonFiniteRatesEmitWithinTheMaximum)
{
    const float rates[] = {3e38f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                           -5.0f, 0.0f};
    // Expected counts pair with the rates by index: huge and infinite rates fill the system to 8,
    // while NaN, negative and zero rates emit nothing.
    const std::uint32_t expected[] = {8, 8, 0, 0, 0};
    for (std::size_t i = 0; i < std::size(rates); ++i) {
        ParticleSystemData data;
        data.rate = rates[i];
        auto system = Make(data);
        system->SetStarted(true);
        Step(*system, 0.1);
        Step(*system, 0.1);
        EXPECT_EQ(system->LiveCount(), expected[i]) << "rate " << rates[i];
        // A NaN would stick, since every later sum with it is NaN too, so the accumulator is
        // checked after two steps as well as the count.
        EXPECT_FALSE(std::isnan(system->Accumulator())) << "rate " << rates[i];
    }
}

TEST_F(ParticleSystemTest, TheDeadAreRecycledInPlaceUpToTheTargetAndRemovedAbove)
{
    ParticleSystemData data;
    data.rate = 1000;
    // The triple starts with the shortest and longest life. A draw of 0 gives 0.1 s and a draw of
    // 0.999 gives 0.1 + 0.999 * 0.2, just under 0.3 s, so the deaths below fall in known frames.
    data.lifetime = {"life", true, true, true, {0.1f, 0.3f, 0}};
    data.shape.velocityMode = 0;
    // With equal bounds every speed is 1 whatever is drawn, but the draws are still consumed and
    // must be in the queue ahead of the lives.
    data.shape.speedMin = data.shape.speedMax = 1;
    auto system = Make(data);
    system->SetStarted(true);
    system->SetTargetPartCount(4);
    // The shape's four speeds, then the four lives: two of 0.1 s, two of 0.3 s.
    draws = {0.5, 0.5, 0.5, 0.5, 0, 0, 0.999, 0.999};
    Step(*system, 0.1);
    ASSERT_EQ(system->LiveCount(), 4u);
    // The short lives end: at the target, they start anew at the shape.
    draws = {0.5, 0.5, 0, 0};
    Step(*system, 0.1);
    ASSERT_EQ(system->LiveCount(), 4u);
    EXPECT_TRUE(Near(Positions(*system)[0], {0, 0, 0}));
    EXPECT_TRUE(Near(Positions(*system)[1], {0, 0, 0}));
    // Particle 2 was born at the end of the first step and has moved for one step only: speed 1
    // for 0.1 s gives y = 0.1. The recycled pair is still at the origin because a rebirth comes
    // after the frame's movement.
    EXPECT_TRUE(Near(Positions(*system)[2], {0, 0.1f, 0}));

    // Above the target: the two that end go, none come, the accumulator stays 0.
    system->SetTargetPartCount(1);
    // Four are live against a target of 1, so the two whose second 0.1 s life ends are not reborn.
    // The long-lived pair has used 0.2 s of almost 0.3 s and slides from indices 2 and 3 to 0 and
    // 1.
    Step(*system, 0.1);
    EXPECT_EQ(system->LiveCount(), 2u);
    EXPECT_EQ(system->Accumulator(), 0.0);
    EXPECT_TRUE(Near(Positions(*system)[0], {0, 0.2f, 0})) << "the survivors moved down the streams";
}

// A particle that a lifetime ends and a death plane kills in the same frame
// is one death: a living neighbour must not be removed with it.
TEST_F(ParticleSystemTest, AParticleKilledTwiceInAFrameIsRemovedOnce)
{
    ParticleSystemData data;
    data.maxCount = 2;
    data.lifetime = {"life", true, true, true, {1, 1, 0}};
    // The plane is a normal and a distance: y - 0.5 = 0. A particle dies once it is on the
    // positive side, above y = 0.5.
    data.death = {"death", true, true, {0, 1, 0, -0.5f}};
    data.shape.velocityMode = 0;
    auto system = Make(data);
    system->SetStarted(true);
    // Closes rate emission, so the count after the step shows removals alone. The direct Emit
    // below still works.
    system->SetManaged(false);
    system->Emit(2);
    // Particle 0 crosses the plane y = 0.5 and its life runs out; 1 lives on.
    Velocities(*system)[0] = {0, 10, 0};
    // The lifetime stream has two floats for each particle, so four floats cover both, and the
    // time left is the first of each pair: lives[0] for particle 0, lives[2] for particle 1.
    auto lives = std::span(reinterpret_cast<float*>(system->FindStream(particle_stream::kLifetime)->Bytes().data()), 4);
    lives[0] = 0.05f;
    lives[2] = 5.0f;
    Positions(*system)[1] = {7, 0, 0};
    // In 0.1 s particle 0 rises to y = 1, past the plane, and its 0.05 s of life runs out. Counted
    // as two deaths, it would take the count from 2 to 0.
    Step(*system, 0.1);
    ASSERT_EQ(system->LiveCount(), 1u);
    EXPECT_TRUE(Near(Positions(*system)[0], {7, 0, 0})) << "the living particle stays";
}

// Two particles cross the plane in one frame, and the handler for the first destroys the system.
// After that report the update must not touch the system again, not even to send the second.
TEST_F(ParticleSystemTest, DeathsAreReportedLastAndAHandlerMayDestroyTheSystem)
{
    ParticleSystemData data;
    data.death = {"death", true, true, {0, 1, 0, -0.5f}};
    data.shape.velocityMode = 0;
    data.shape.speedMin = data.shape.speedMax = 10;
    auto system = Make(data);
    system->SetStarted(true);
    system->Emit(2);

    struct Listener : TVEventTarget {
        explicit Listener(TVEventRegistry& e) : TVEventTarget(&e) {}
        void OnDeath(TVBase*, Vector3 position)
        {
            // The position arrives by value, so it can be kept after the system is gone.
            positions.push_back(position);
            owner->reset();  // the system goes inside its own report
        }
        std::vector<Vector3> positions;
        std::unique_ptr<TVParticleSystem>* owner = nullptr;
    } listener(events);
    listener.owner = &system;
    // This reference points into the system's description, so it must not be used after the step
    // that destroys the system.
    TVDeathEvent& death = system->Desc().Death();
    EXPECT_FALSE(death.Notifies());
    death.Subscribe<&Listener::OnDeath>(&listener);
    EXPECT_TRUE(death.Notifies());
    Step(*system, 0.1);
    EXPECT_EQ(system, nullptr);
    ASSERT_EQ(listener.positions.size(), 1u) << "the second report has no system left";
    // The reported position is the one after the frame's movement: speed 10 for 0.1 s puts the
    // particle at y = 1.
    EXPECT_NEAR(listener.positions[0].y, 1.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, ADeathEventReportsOnlyWhenItsRecordEnablesIt)
{
    ParticleSystemData data;
    // The first flag is off here, while the plane is the one that kills at y = 0.5 in the tests
    // above.
    data.death = {"death", false, true, {0, 1, 0, -0.5f}};
    data.shape.speedMin = data.shape.speedMax = 10;
    auto system = Make(data);
    system->SetStarted(true);
    // One particle fills the target, so the rate adds none during the step and the count stays
    // comparable.
    system->SetTargetPartCount(1);
    system->Emit(1);
    struct Listener : TVEventTarget {
        explicit Listener(TVEventRegistry& e) : TVEventTarget(&e) {}
        void OnDeath(TVBase*, Vector3) { ++count; }
        int count = 0;
    } listener(events);
    system->Desc().Death().Subscribe<&Listener::OnDeath>(&listener);
    Step(*system, 0.1);
    EXPECT_EQ(listener.count, 0);
    EXPECT_EQ(system->LiveCount(), 1u) << "a disabled death event kills nothing either";
}

// --- saved states ----------------------------------------------------------------

ParticleSystemData WithSaved(ParticleSavedStateData saved)
{
    ParticleSystemData data;
    // This maximum is the bound the saved states are checked against, and the target a system has
    // once a damaged state is dropped.
    data.maxCount = 4;
    data.saved = std::move(saved);
    return data;
}

TEST_F(ParticleSystemTest, ASavedStateRestoresItsStreamsAndNamesTheUnknownOnes)
{
    ParticleSavedStateData saved;
    saved.target = 3;
    saved.live = 2;
    saved.streams.push_back({particle_stream::kPosition, testkit::Vector3Bytes({{1, 2, 3}, {4, 5, 6}})});
    // The unknown stream sits between two known ones on purpose: the velocities after it must
    // still be read, so it has to be passed over by its own size.
    saved.streams.push_back({0x12345678, {}});
    saved.streams.push_back({particle_stream::kVelocity, testkit::Vector3Bytes({{0, 1, 0}, {0, 2, 0}})});
    auto system = Make(WithSaved(saved));
    EXPECT_EQ(log.Count("Interface 12345678 not found"), 1u) << log.Text();
    EXPECT_EQ(system->LiveCount(), 2u);
    EXPECT_EQ(system->TargetCount(), 3);
    EXPECT_TRUE(Near(Positions(*system)[1], {4, 5, 6}));
    EXPECT_TRUE(Near(Velocities(*system)[1], {0, 2, 0}));
    // Streams the state did not hold have the live count too.
    EXPECT_EQ(system->FindStream(particle_stream::kAcceleration)->Count(), 2u);
}

// A saved state of no particles names its streams with no bytes behind
// them: nothing is copied from nowhere.
TEST_F(ParticleSystemTest, ASavedStateOfNoParticlesLoadsEmptyStreams)
{
    ParticleSavedStateData saved;
    saved.target = 2;
    saved.streams.push_back({particle_stream::kPosition, {}});
    saved.streams.push_back({particle_stream::kVelocity, {}});
    auto system = Make(WithSaved(saved));
    EXPECT_EQ(system->LiveCount(), 0u);
    EXPECT_EQ(system->TargetCount(), 2);
    EXPECT_EQ(Positions(*system).size(), 0u);
    // The empty streams must still be usable: one emission takes the positions from 0 to 1.
    system->Emit(1);
    EXPECT_EQ(Positions(*system).size(), 1u);
}

TEST_F(ParticleSystemTest, ADamagedSavedStateIsDroppedAndTheSystemLoads)
{
    struct Case {
        const char* what;
        ParticleSavedStateData saved;
        bool truncate;
    };
    ParticleSavedStateData above;
    above.live = 5;  // the maximum is 4
    above.streams.push_back({particle_stream::kPosition, testkit::Vector3Bytes(std::vector<Vector3>(5))});
    ParticleSavedStateData shortStream;
    shortStream.live = 3;
    // Three live particles need three positions, but the stream holds only one.
    shortStream.streams.push_back({particle_stream::kPosition, testkit::Vector3Bytes({{1, 1, 1}})});
    ParticleSavedStateData hugeCount;
    hugeCount.live = 1;
    hugeCount.claimedStreamCount = 0xFFFFFFFF;
    ParticleSavedStateData hugeDead;
    hugeDead.live = 1;
    std::vector<std::byte> deadBytes(4);
    // A dead list starts with its count. These four bytes claim 0xFFFFFFFF entries with none
    // behind them, so the count has to be checked against the bytes left before it is used.
    deadBytes[0] = deadBytes[1] = deadBytes[2] = deadBytes[3] = std::byte{0xFF};
    hugeDead.streams.push_back({particle_stream::kDeadList, deadBytes});
    const Case cases[] = {{"live above the maximum", above, false},
                          {"elements past the end", shortStream, false},
                          {"a stream count past the end", hugeCount, false},
                          {"a dead list count past the end", hugeDead, false}};
    for (const Case& c : cases) {
        // A fresh capture for each case, so that one case's message cannot satisfy the next.
        testkit::LogCapture caseLog;
        auto system = Make(WithSaved(c.saved));
        // Only the saved state is lost. The description read before it stays, and the system is
        // visible, empty and aimed at its maximum.
        ASSERT_NE(system->Description(), nullptr) << c.what;
        EXPECT_TRUE(caseLog.ErrorLogged("saved state dropped")) << c.what << ": " << caseLog.Text();
        EXPECT_EQ(system->LiveCount(), 0u) << c.what;
        EXPECT_EQ(system->TargetCount(), 4) << c.what;
        EXPECT_TRUE(system->IsVisible()) << c.what;
        EXPECT_EQ(context->Building(), nullptr) << c.what;
    }
}

TEST_F(ParticleSystemTest, ASavedDeadListKeepsEachIndexBelowTheLiveCountOnce)
{
    ParticleSavedStateData saved;
    saved.live = 3;
    saved.streams.push_back(
        {particle_stream::kPosition, testkit::Vector3Bytes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}})});
    TVStreamWriter dead;
    // With three live particles, 5 and 0xFFFFFFFF are out of range, and 2 and 0 each come twice.
    // What remains is 0 and 2, in ascending order although 2 was written first.
    for (const std::uint32_t index : {5u, 2u, 0u, 2u, 0xFFFFFFFFu, 0u}) {
        if (dead.Size() == 0)
            dead.WriteU32(6);
        dead.WriteU32(index);
    }
    saved.streams.push_back({particle_stream::kDeadList, dead.Take()});
    auto system = Make(WithSaved(saved));
    const auto indices = system->DeadList().Indices();
    EXPECT_EQ(std::vector<std::uint32_t>(indices.begin(), indices.end()), (std::vector<std::uint32_t>{0, 2}));
    system->SetStarted(true);
    system->SetManaged(false);
    // The restored list is acted on in the next frame: particles 0 and 2 go, and the one saved at
    // x = 1 moves to index 0. With the system unmanaged, none are emitted to hide that.
    Step(*system, 0.01);
    ASSERT_EQ(system->LiveCount(), 1u);
    EXPECT_TRUE(Near(Positions(*system)[0], {1, 0, 0}));
}

// --- records that do not make a system ---------------------------------------------

TEST_F(ParticleSystemTest, ARecordThatDoesNotParseLeavesTheSystemEmptyAndInvisible)
{
    struct Case {
        const char* what;
        ParticleSystemData data;
        std::size_t cut;  // bytes kept; 0: all
    };
    ParticleSystemData badKind;
    badKind.kind = 3;
    ParticleSystemData negative;
    negative.maxCount = -1;
    ParticleSystemData absurd;
    absurd.maxCount = 0x7FFFFFFF;
    ParticleSystemData hugeForces;
    hugeForces.claimedForceCount = 0x7FFFFFFF;
    const Case cases[] = {{"kind 3", badKind, 0},
                          {"a negative maximum", negative, 0},
                          {"an absurd maximum", absurd, 0},
                          {"a huge force count", hugeForces, 0},
                          {"cut in the description", ParticleSystemData{}, 60}};
    for (const Case& c : cases) {
        testkit::LogCapture caseLog;
        std::vector<std::byte> bytes = testkit::ParticleSystemRecord(c.data);
        if (c.cut != 0)
            bytes.resize(c.cut);
        TVParticleSystem system(*context);
        TVStream stream = TVStream::FromBytes(bytes, "bad.bin");
        system.LoadFromStream(stream);
        EXPECT_EQ(system.Description(), nullptr) << c.what;
        EXPECT_FALSE(system.IsVisible()) << c.what;
        EXPECT_EQ(system.StreamCount(), 0u) << c.what;
        // The name is expected even from the record cut to 60 bytes, so it is kept although the
        // rest of the load fails.
        EXPECT_EQ(system.Name(), "particles") << c.what;
        EXPECT_TRUE(caseLog.ErrorLogged("not loaded")) << c.what << ": " << caseLog.Text();
        EXPECT_EQ(context->Building(), nullptr) << c.what << ": the system being built outlived the load";
        // Without a description, each of these calls must do nothing, because a scene may go on
        // updating and drawing an object that failed to load.
        system.SetActive(true);
        system.Update();
        system.Draw();
        system.Emit(3);
        EXPECT_EQ(system.LiveCount(), 0u);
    }
}

TEST_F(ParticleSystemTest, AnUnknownForceCodeKeepsTheForcesReadAndSkipsTheSavedState)
{
    ParticleSystemData data;
    // Reading stops at code 9. The force before it is kept, while the valid one after it and the
    // saved state are not read, so one force and no live particles remain.
    data.forces = {{3, "drag", {}, {}, 0, 0, 0, 2}, {9, "?"}, {3, "never"}};
    ParticleSavedStateData saved;
    saved.live = 1;
    data.saved = saved;
    auto system = Make(data);
    ASSERT_NE(system->Description(), nullptr);
    EXPECT_TRUE(log.ErrorLogged("Unknown force: 9")) << log.Text();
    EXPECT_EQ(system->Desc().ForceCount(), 1u);
    EXPECT_EQ(system->LiveCount(), 0u);
}

TEST_F(ParticleSystemTest, AShapeKindAboveEightEmitsFromItsCentreAndIsLogged)
{
    ParticleSystemData data;
    data.shape.kind = 9;
    // A size that would spread particles over a known shape. The exact position expected below
    // shows that it is not used.
    data.shape.a = 5;
    data.shape.position = {1, 2, 3};
    auto system = Make(data);
    EXPECT_TRUE(log.Count("Unknown emitter shape kind 9")) << log.Text();
    system->Emit(1);
    EXPECT_TRUE(Near(Positions(*system)[0], {1, 2, 3}));
}

// --- clones and lookups ------------------------------------------------------------

TEST_F(ParticleSystemTest, ACloneCopiesStateStreamsAndLayerAndLivesOnItsOwn)
{
    ParticleSystemData data;
    data.shape.velocityMode = 0;
    data.shape.speedMin = data.shape.speedMax = 1;
    auto system = Make(data);
    system->SetStarted(true);
    system->SetTargetPartCount(6);
    system->Emit(2);
    // Changes a particle by hand after emission, so the clone can only match by copying the stream
    // contents and not by emitting again.
    Positions(*system)[1] = {9, 9, 9};
    auto clone = system->CreateClone();
    EXPECT_EQ(clone->LiveCount(), 2u);
    EXPECT_EQ(clone->TargetCount(), 6);
    EXPECT_TRUE(clone->Started());
    EXPECT_EQ(clone->StoredRenderLayer(), TVParticleSystem::kTilingLayer);
    EXPECT_TRUE(Near(Positions(*clone)[1], {9, 9, 9}));
    EXPECT_NE(&clone->Desc().Shape(), &system->Desc().Shape());
    // The clone's components write the clone's streams.
    clone->Emit(1);
    EXPECT_EQ(system->LiveCount(), 2u);
    EXPECT_EQ(Positions(*clone).size(), 3u);
    // The original goes before the clone's first step, so any pointer the clone still had into it
    // would be used after its end. The clone then goes from 3 to 4 by its own rate, within the
    // copied target of 6.
    system.reset();
    Step(*clone, 0.1);
    EXPECT_EQ(clone->LiveCount(), 4u) << "the clone emits on its own";
}

TEST_F(ParticleSystemTest, PathsBelowTheSystemNameItsParts)
{
    ParticleSystemData data;
    data.forces = {{3, "push", {}, {}, 0, 0, 0, 1}, {1, "push"}};
    auto system = Make(data);
    const auto find = [&](std::string_view name) {
        const std::string_view parts[] = {"node", "particles", name};
        // The index 2 says where the lookup starts: the node and system names are already matched
        // and only the part name is left.
        return system->FindByPath(parts, 2);
    };
    EXPECT_EQ(find("emitter"), static_cast<TVBase*>(&system->Desc().Shape()));
    EXPECT_EQ(find("Renderer"), static_cast<TVBase*>(&system->Desc().Renderer()));
    EXPECT_EQ(find("push"), static_cast<TVBase*>(system->Desc().Force(1))) << "the last of the name";
    EXPECT_EQ(find("orbital"), static_cast<TVBase*>(&system->Desc().Orbital()));
    EXPECT_EQ(find("nothing"), nullptr);
    const std::string_view deeper[] = {"node", "particles", "emitter", "more"};
    // The parts have nothing below them, so a longer path finds nothing instead of stopping at the
    // emitter.
    EXPECT_EQ(system->FindByPath(deeper, 2), nullptr);
}

TEST_F(ParticleSystemTest, TheKindsTakeTheirLayersAndTheParticlesToggleStopsTheBuild)
{
    ParticleSystemData tiling;
    auto quads = Make(tiling);
    EXPECT_EQ(quads->StoredRenderLayer(), TVParticleSystem::kTilingLayer);
    ParticleSystemData drawn;
    drawn.kind = 2;
    drawn.meshByte = 0;  // stored flag 1: the system draws the tasks
    EXPECT_EQ(Make(drawn)->StoredRenderLayer(), TVParticleSystem::kMeshLayer);
    ParticleSystemData own;
    own.kind = 2;
    own.meshByte = 1;
    auto ownLayers = Make(own);
    EXPECT_EQ(ownLayers->StoredRenderLayer(), TVDrawable::kNoLayer);
    EXPECT_NE(ownLayers->FindStream(particle_stream::kMeshTag), nullptr);

    // Casting to a reference throws if the renderer is not the tiling one, so a wrong kind fails
    // here and not at the vertex checks.
    auto& renderer = dynamic_cast<TVTilingRenderer&>(quads->Desc().Renderer());
    quads->SetStarted(true);
    quads->Emit(2);
    particlesShown = false;
    Step(*quads, 0.01);
    EXPECT_TRUE(renderer.Vertices().empty());
    particlesShown = true;
    Step(*quads, 0.01);
    // Two particles at six vertices each, two triangles per quad, make 12. The particles lived
    // through the hidden frame; only the vertex build was skipped.
    EXPECT_EQ(renderer.Vertices().size(), 12u);
}

}  // namespace
}  // namespace vt
