// The particle systems that carry actors: which actor rides which slot, the
// layer group the depth-writing panels leave the system in, the culling of
// actor spheres against the view (exact at the planes, scaled by the
// particle), stopping and restarting, streams that cannot be culled, the
// actor groups' orbit axis, and nodes taken out and put back under a node
// unload.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/math/math_matrix.h"
#include "game/interface/actor_groups_and_spawns.h"
#include "game/interface/interface_behaviours.h"
#include "game/interface/interface_bar.h"
#include "game/interface/particle_emit_actors.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_forces.h"
#include "render/particles/particle_modifiers.h"
#include "render/particles/particle_procedures.h"
#include "render/particles/particle_renderers.h"
#include "render/particles/particle_stream.h"
#include "render/render_procedures.h"
#include "testkit/particle_writer.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/robustness.h"

namespace vt::gametest {
namespace {

// The node the swarm tests load. The prefix below spells the same three numbers, 1, 1 and 10, as
// "w1_z01_n010.", so the two have to be changed together or the member lines name objects that are
// not there.
constexpr TVNodeLocation kNode{1, 1, 10};
const std::string kN = "w1_z01_n010.";
constexpr std::string_view kSystem = "swarm";

testkit::ParticleSystemData SwarmSystem(std::int32_t capacity)
{
    testkit::ParticleSystemData data;
    data.kind = 2;
    data.maxCount = capacity;
    data.rate = 0;  // only what the behaviour emits
    // Equal limits leave the scale no spread: a particle has scale 1, and its actor is culled with
    // the plain radius of the volume, unless a test writes the scale stream itself.
    data.scaleMin = data.scaleMax = 1;
    return data;
}

// A system of `capacity` slots and one group of copies of the model "bug"
// per count, named "bugs_<i>".
TVParticleSystem& BuildSwarm(NodeBuilder& b, std::int32_t capacity, const std::vector<std::uint32_t>& counts)
{
    // The builder calls take short names, but a group refers to its model by the full name, prefix
    // included. Counts {4, 3} give "bugs_0" with 4 copies and "bugs_1" with 3.
    TVParticleSystem& system = b.ParticleSystem(kSystem, SwarmSystem(capacity));
    b.Model("bug");
    for (std::size_t i = 0; i < counts.size(); ++i)
        b.InstancedClipGroup("bugs_" + std::to_string(i), counts[i], kN + "bug");
    return system;
}

// Wraps BuildSwarm for NodeRecipe::objects. The captures are copies because the function runs
// after this call has returned, when references to the parameters would dangle.
std::function<void(NodeBuilder&)> Swarm(std::int32_t capacity, std::vector<std::uint32_t> counts)
{
    return [capacity, counts](NodeBuilder& b) { BuildSwarm(b, capacity, counts); };
}

// The two members that each behaviour here needs to find its system: the system by its full name,
// and its renderer by that name with ".renderer" added.
testkit::MemberLines SystemLines()
{
    testkit::MemberLines lines;
    lines.String("m_particleSystem", kN + std::string(kSystem)).String("m_renderer", kN + std::string(kSystem) + ".renderer");
    return lines;
}

// The form for the behaviours that take a single group, named directly by m_multiActor.
// TVAIOrbitalActorGroups takes the list made by GroupsLines instead.
testkit::MemberLines OneGroupLines()
{
    return SystemLines().String("m_multiActor", kN + "bugs_0");
}

// Item i names the group "bugs_i" of BuildSwarm, so the count must not exceed the number of groups
// built. GroupsLines(2) writes a size of 2, then the items for "bugs_0" and "bugs_1".
testkit::MemberLines GroupsLines(std::size_t count)
{
    testkit::MemberLines lines = SystemLines();
    lines.Integer("actor_groups.size", "u32", static_cast<std::int64_t>(count));
    for (std::size_t i = 0; i < count; ++i)
        lines.String("actor_groups.item[" + std::to_string(i) + "].m_multiActor", kN + "bugs_" + std::to_string(i));
    return lines;
}

// A volume for the model "bug" under the global name the orbital bugs look for.
void AddVolumes(BehaviourTestBed& bed, float radius)
{
    // The callers add the volumes before they load the node. The entry says "shared.bug" while the
    // groups use the node's own "bug"; EachGroupTakesTheBoundingVolumeOfItsModel expects the
    // radius all the same, so the prefixes need not agree.
    auto volumes = std::make_unique<TVAIOrbitalBoundingVolumes>(bed.context);
    volumes->Create("orbital_bounding_volumes");
    volumes->LoadMemberText("bounding_volumes.size, u32, 1\n"
                            "bounding_volumes.item[0].m_modelName, string, \"shared.bug\"\n"
                            "bounding_volumes.item[0].m_boundingSphereRadius, f32, " +
                            std::to_string(radius) + "\n");
    // Binding comes before the move into the scene, since the local pointer is empty afterwards.
    volumes->BindMembersAndRelease();
    bed.scene.AddObject(std::move(volumes), TVSceneList::Global);
}

// The result of Find is dereferenced unchecked, so this helper and those built on it are for use
// only while a node with the swarm system is loaded.
TVParticleSystem& System(const BehaviourTestBed& bed) { return *bed.Find<TVParticleSystem>(kSystem); }

TVParticleRenderer& Renderer(const BehaviourTestBed& bed)
{
    return dynamic_cast<TVParticleRenderer&>(System(bed).Desc().Renderer());
}

// Index counts the copies within one group, not the slots: with groups {4, 3}, slot 5 carries
// group 1, index 1. The result is null if the child is not a root node.
TVRootNode* Actor(const BehaviourTestBed& bed, std::size_t group, std::uint32_t index)
{
    return dynamic_cast<TVRootNode*>(bed.Find<TVClipGroup>("bugs_" + std::to_string(group))->GetChild(index));
}

// Whether the actor's node hangs below slot `slot` now.
bool Rides(const BehaviourTestBed& bed, TVRootNode* actor, std::size_t slot)
{
    // Compares with the exact slot node, so an actor riding another slot fails too. A detached
    // actor keeps its carrier node but has no parent, and gives false.
    TVSceneNode* node = actor->CarrierNode();
    return node != nullptr && node->Parent() == Renderer(bed).Slot(slot);
}

// A point `beyond` units outside the far plane of the view, on the view's axis.
Vector3 BeyondFarPlane(BehaviourTestBed& bed, float beyond)
{
    const TVCamera& camera = bed.cameras.GetViewCamera();
    const Plane& far = camera.GetFrustumPlane(TVFrustumPlane::Far);
    const Vector3 ahead = Vec3Add(camera.GetPosition(), Vec3Scale(camera.GetViewDirection(), 10));
    // The signed distance of a point 10 units ahead of the camera. The far plane's normal points
    // out of the view, so the distance is negative inside. Double keeps the small remainder exact
    // enough when large terms cancel.
    const double distance = double{far.a} * ahead.x + double{far.b} * ahead.y + double{far.c} * ahead.z + far.d;
    // Moving by this much along the unit normal leaves the point at signed distance `beyond`. If
    // the point ahead is at -90 and `beyond` is 2, it moves 92 and ends at 2; a negative `beyond`
    // ends inside the view.
    const auto along = static_cast<float>(beyond - distance);
    return Vec3Add(ahead, Vec3Scale({far.a, far.b, far.c}, along));
}

void SetParticle(BehaviourTestBed& bed, std::uint32_t index, const Vector3& position)
{
    // Writes straight into the live stream, so the system must have a position stream and a slot
    // at `index`. The tests then run a frame to let the behaviour cull against the new place.
    System(bed).FindStream(particle_stream::kPosition)->As<Vector3>()[index] = position;
}

TEST(ParticleEmitActors, TheFiveKeysMakeTheirClassesThroughTheCatalogInThreeDModeOnly)
{
    BehaviourTestBed bed;
    TVClassCatalog catalog;
    OfferInterfaceBehaviours(catalog, bed.context);
    // One catalog serves both passes and only FillClassRegistry is told the mode, so this checks
    // that the filtering happens there. Each pass gets a fresh registry, or the classes of the 3D
    // pass would still be registered in the second.
    for (const bool threeD : {true, false}) {
        TVClassRegistry registry{bed.scene, bed.files};
        FillClassRegistry(registry, catalog, threeD);
        const auto made = [&](std::string_view key) { return registry.CreateBehaviour(key, key); };
        SCOPED_TRACE(threeD);
        // Comparing with threeD checks both directions: the key gives this class in 3D mode and
        // must not give it otherwise. The made object lives to the end of the full expression,
        // long enough for the cast.
        EXPECT_EQ(dynamic_cast<TVAIPSEmitActors*>(made(kPSEmitActorsKey).get()) != nullptr, threeD);
        EXPECT_EQ(dynamic_cast<TVAIOrbitalBugs*>(made(kOrbitalBugsKey).get()) != nullptr, threeD);
        EXPECT_EQ(dynamic_cast<TVAIOrbitalActorGroups*>(made(kOrbitalActorGroupsKey).get()) != nullptr, threeD);
        EXPECT_EQ(dynamic_cast<TVAIPSSpawnOnDeath*>(made(kPSSpawnOnDeathKey).get()) != nullptr, threeD);
        EXPECT_EQ(dynamic_cast<TVAIPSSpawnOnDeathPlane*>(made(kPSSpawnOnDeathPlaneKey).get()) != nullptr, threeD);
    }
}

TEST(ParticleEmitActors, ActorsFillTheSlotsGroupAfterGroupAndTheRestStayHidden)
{
    struct Case {
        std::string_view key;
        std::int32_t capacity;
        std::vector<std::uint32_t> groups;
        std::vector<TVActorSlot> slots;
    };
    // There are as many filled slots as the smaller of capacity and actor count. Capacity 3 with 5
    // actors fills 3, capacity 8 with 2 actors fills 2, and capacity 10 with groups of 4 and 3
    // fills 7, the second group starting at slot 4.
    const Case cases[] = {
        {kPSEmitActorsKey, 3, {5}, {{0, 0}, {0, 1}, {0, 2}}},
        {kOrbitalBugsKey, 3, {5}, {{0, 0}, {0, 1}, {0, 2}}},
        {kOrbitalBugsKey, 8, {2}, {{0, 0}, {0, 1}}},
        {kOrbitalActorGroupsKey, 10, {4, 3}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " capacity " << c.capacity);
        BehaviourTestBed bed;
        NodeRecipe node;
        node.objects = Swarm(c.capacity, c.groups);
        node.behaviours.push_back(
            {std::string(c.key), c.groups.size() > 1 ? GroupsLines(c.groups.size()) : OneGroupLines(), {}});
        bed.Load(kNode, node);
        bed.Frame();
        // All three keys are looked up through TVAIPSEmitActors, which is where TotalActors and
        // Slots come from.
        auto* behaviour = bed.Find<TVAIPSEmitActors>(c.key);
        ASSERT_NE(behaviour, nullptr);
        std::uint32_t total = 0;
        for (std::uint32_t n : c.groups)
            total += n;
        // The total includes actors that found no slot: 5 in the first case, although only 3 ride.
        EXPECT_EQ(behaviour->TotalActors(), total);
        // Has to stop the test on a mismatch, because the loop below indexes the behaviour's slots
        // with the positions of the expected ones.
        ASSERT_EQ(behaviour->Slots().size(), c.slots.size());
        // The orbital behaviours emit one particle for each filled slot. The plain one emits none
        // and the system's rate is 0, so its count stays 0, yet its actors must still ride their
        // slots.
        EXPECT_EQ(System(bed).LiveCount(), c.key == kPSEmitActorsKey ? 0u : c.slots.size());
        // Marks which actor of which group has a slot, so that the last loop can find the ones
        // left over. With 5 actors in 3 slots those are actors 3 and 4, which must be stored in no
        // layer.
        std::vector<std::vector<bool>> riding(c.groups.size());
        for (std::size_t g = 0; g < c.groups.size(); ++g)
            riding[g].assign(c.groups[g], false);
        for (std::size_t s = 0; s < c.slots.size(); ++s) {
            EXPECT_EQ(behaviour->Slots()[s].group, c.slots[s].group) << s;
            EXPECT_EQ(behaviour->Slots()[s].actor, c.slots[s].actor) << s;
            TVRootNode* actor = Actor(bed, c.slots[s].group, static_cast<std::uint32_t>(c.slots[s].actor));
            EXPECT_TRUE(Rides(bed, actor, s)) << s;
            // Without a clip the emitting actors stand; the orbital ones play.
            EXPECT_EQ(actor->IsPlaying(), c.key != kPSEmitActorsKey) << s;
            riding[c.slots[s].group][static_cast<std::size_t>(c.slots[s].actor)] = true;
        }
        for (std::size_t g = 0; g < c.groups.size(); ++g)
            for (std::uint32_t i = 0; i < c.groups[g]; ++i)
                if (!riding[g][i]) {
                    EXPECT_EQ(Actor(bed, g, i)->StoredRenderLayer(), TVDrawable::kNoLayer) << g << "/" << i;
                }
    }
}

TEST(ParticleEmitActors, TheSystemDrawsOneGroupBelowTheLowestDepthWritingPanelButNeverBelowGroupZero)
{
    struct Case {
        std::vector<std::int32_t> panels;
        std::int32_t system;
        std::int32_t expected;
    };
    // The limit is the lowest marking panel minus one, but at least 0, and the system only ever
    // moves down to it. Panels {4, 3} give 2: a system in 4 drops to 2, one in 1 stays. Panel {0}
    // would give -1 and is held at 0. Without marking panels the system keeps its 4.
    const Case cases[] = {{{4, 3}, 4, 2}, {{4, 3}, 1, 1}, {{0}, 4, 0}, {{}, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "system in " << c.system << ", " << c.panels.size() << " panels");
        BehaviourTestBed bed;
        NodeRecipe node;
        // Capturing the case by reference works because the recipe is used up by bed.Load within
        // the same pass of the loop.
        node.objects = [&c](NodeBuilder& b) {
            AtlasNodeSetLayerIndex(&BuildSwarm(b, 3, {3}), c.system);
            for (std::size_t i = 0; i < c.panels.size(); ++i)
                AtlasNodeSetLayerIndex(&b.Panel("panel_" + std::to_string(i)), c.panels[i]);
            // A panel that does not write depth has no say.
            AtlasNodeSetLayerIndex(&b.Panel("plain_panel"), -5);
        };
        testkit::MemberLines lines = OneGroupLines();
        // One more than the marking panels, for the plain panel that goes last without
        // m_panelMarksZ. If it counted, its layer -5 would pull the system to 0 and the first,
        // second and fourth cases would fail.
        lines.Integer("points_of_orbit.size", "u32", static_cast<std::int64_t>(c.panels.size() + 1));
        for (std::size_t i = 0; i < c.panels.size(); ++i) {
            const std::string item = "points_of_orbit.item[" + std::to_string(i) + "].";
            lines.String(item + "m_panel", kN + "panel_" + std::to_string(i)).Bool(item + "m_panelMarksZ", true);
        }
        lines.String("points_of_orbit.item[" + std::to_string(c.panels.size()) + "].m_panel", kN + "plain_panel");
        node.behaviours.push_back({std::string(kOrbitalBugsKey), lines, {}});
        bed.Load(kNode, node);
        // Read without running a frame: the layer group has to be settled by the load itself.
        EXPECT_EQ(System(bed).GetLayerGroup(), c.expected);
    }
}

TEST(ParticleEmitActors, ASphereOutsideAPlaneByExactlyItsRadiusIsOutsideAndOneReachingInIsVisible)
{
    BehaviourTestBed bed;
    NodeRecipe node;
    node.objects = Swarm(3, {3});
    node.behaviours.push_back({std::string(kOrbitalBugsKey), OneGroupLines(), {}});
    bed.Load(kNode, node);
    auto* bugs = bed.Find<TVAIOrbitalBugs>(kOrbitalBugsKey);
    ASSERT_NE(bugs, nullptr);
    const Plane& far = bed.cameras.GetViewCamera().GetFrustumPlane(TVFrustumPlane::Far);
    // With 0 beyond, the point lies on the far plane, and the cases step from it along the normal.
    // It is on the view's axis, which keeps the other planes from deciding the result.
    const Vector3 onPlane = BeyondFarPlane(bed, 0);
    const Vector3 normal{far.a, far.b, far.c};
    struct Case {
        float beyond;
        float radius;
        bool visible;
    };
    // The sphere counts as visible only if its radius is greater than the distance of its centre
    // beyond the plane. 1.999 against 2 reaches in, 2 against 2 does not, and a sphere of radius 0
    // half a unit outside is just a point outside.
    const Case cases[] = {
        {2, 2, false}, {1.999f, 2, true}, {0, 0.5f, true}, {-1, 0.5f, true}, {3, 2, false}, {0.5f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.beyond << " beyond, radius " << c.radius);
        // Built in double, so the distance is the one asked for.
        const Vector3 centre{static_cast<float>(onPlane.x + double{normal.x} * c.beyond),
                             static_cast<float>(onPlane.y + double{normal.y} * c.beyond),
                             static_cast<float>(onPlane.z + double{normal.z} * c.beyond)};
        // The distance measured inwards, so a centre 2 units beyond the plane gives -2. A sphere
        // is out when this is not greater than minus its radius.
        const double t = -(double{far.a} * centre.x + double{far.b} * centre.y + double{far.c} * centre.z) - far.d;
        // The case at the boundary needs the distance exact in floats.
        if (c.beyond == c.radius) {
            // Guards the test's own arithmetic. Were the centre rounded to 1.9999999 beyond, the
            // sphere would reach in and the expectation below would fail for a reason that has
            // nothing to do with SphereInView.
            ASSERT_EQ(t, -double{c.radius});
        }
        EXPECT_EQ(bugs->SphereInView(centre, c.radius), c.visible);
    }
}

TEST(ParticleEmitActors, AnActorIsCulledWithTheGroupRadiusTimesItsParticlesLargestScale)
{
    struct Case {
        Vector3 scale;
        float beyond;
        bool shown;
    };
    // Radius 0.5: scale (1, 3, 2) gives 1.5, which still reaches 1.2 beyond
    // the far plane; 2 (the last component) would not.
    const Case cases[] = {{{1, 3, 2}, 1.2f, true}, {{1, 1, 2}, 1.2f, false}, {{3, 1, 1}, 1.2f, true}, {{1, 1, 1}, -2, true}};
    // The other cases: (1, 1, 2) gives 0.5 * 2 = 1, short of 1.2, so the actor goes; (3, 1, 1)
    // gives 1.5 with the largest value in first place; the last one has its centre 2 units inside.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale.x << "," << c.scale.y << "," << c.scale.z);
        BehaviourTestBed bed;
        AddVolumes(bed, 0.5f);
        NodeRecipe node;
        node.objects = Swarm(1, {1});
        node.behaviours.push_back({std::string(kOrbitalBugsKey), OneGroupLines(), {}});
        bed.Load(kNode, node);
        // Scale and position are overwritten after the load and before the frame, so the cull in
        // that frame is the one the expectations see.
        System(bed).FindStream(particle_stream::kScale)->As<Vector3>()[0] = c.scale;
        SetParticle(bed, 0, BeyondFarPlane(bed, c.beyond));
        bed.Frame();
        EXPECT_EQ(Rides(bed, Actor(bed, 0, 0), 0), c.shown);
        // Culling does more than take the actor off its slot: its clip stops as well, and an actor
        // in view keeps playing.
        EXPECT_EQ(Actor(bed, 0, 0)->IsPlaying(), c.shown);
    }
}

TEST(ParticleEmitActors, StoppingTheSystemDetachesEveryActorAndStartingItAgainBringsThemBack)
{
    BehaviourTestBed bed;
    NodeRecipe node;
    node.objects = Swarm(3, {3});
    node.behaviours.push_back({std::string(kOrbitalBugsKey), OneGroupLines(), {}});
    bed.Load(kNode, node);
    bed.Frame();
    // Makes sure the actors ride first; otherwise finding them detached after the stop would prove
    // nothing.
    for (std::uint32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(Rides(bed, Actor(bed, 0, i), i));
    ParticleSystemStop(&System(bed));
    // The actors are checked only after a frame has followed the stop, and likewise the start
    // below.
    bed.Frame();
    for (std::uint32_t i = 0; i < 3; ++i) {
        // The carrier node itself survives the detaching and is what gets hung back later; only
        // its parent goes.
        EXPECT_EQ(Actor(bed, 0, i)->CarrierNode()->Parent(), nullptr) << i;
        EXPECT_FALSE(Actor(bed, 0, i)->IsPlaying()) << i;
    }
    // The same link seen from the other end: the slot must have let go of its child too, not just
    // the actor of its parent.
    EXPECT_EQ(Renderer(bed).Slot(0)->ChildCount(), 0u);
    ParticleSystemStart(&System(bed));
    bed.Frame();
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Rides(bed, Actor(bed, 0, i), i)) << i;
        EXPECT_TRUE(Actor(bed, 0, i)->IsPlaying()) << i;
    }
}

TEST(ParticleEmitActors, ASystemWithoutStreamsIsNotCulledAndSaysSoOnce)
{
    BehaviourTestBed bed;
    NodeRecipe node;
    node.objects = [](NodeBuilder& b) {
        testkit::ParticleSystemData broken = SwarmSystem(3);
        // Replaces the kind 2 that SwarmSystem sets. This leaves a system the behaviour finds by
        // name but cannot cull, as it has no streams to read positions and scales from.
        broken.kind = 7;
        b.ParticleSystem(kSystem, broken);
        b.Model("bug");
        b.InstancedClipGroup("bugs_0", 3, kN + "bug");
    };
    node.behaviours.push_back({std::string(kOrbitalBugsKey), OneGroupLines(), {}});
    bed.Load(kNode, node);
    // Drops what the load logged, so that the count below covers the frames alone.
    bed.ForgetLog();
    bed.Frames(3);
    // Three frames but one message: reporting on each frame would give 3. The bed counts it among
    // the warnings although its text carries "ERROR: ".
    EXPECT_EQ(bed.Warnings(), 1u) << bed.LogSinceStart();
    EXPECT_NE(bed.LogSinceStart().find("ERROR: "), std::string::npos);
}

TEST(ParticleEmitActors, AFalseConditionAttachesNothingAndHidesTheOrbitPointsLinkNodes)
{
    for (const std::string_view key : {kPSEmitActorsKey, kOrbitalBugsKey}) {
        SCOPED_TRACE(key);
        BehaviourTestBed bed;
        // The state is set before the load, as the condition is already decided when the test
        // looks after one frame.
        bed.SetState({{"global.state.test.swarm_on", TVValueKind::Bool, 0}});
        NodeRecipe node;
        node.objects = [](NodeBuilder& b) {
            BuildSwarm(b, 3, {3});
            b.LinkNode("perch");
        };
        // Both keys get the same lines, orbit point included. Only the orbital bugs hide the
        // perch; with the plain emitting behaviour it stays visible.
        testkit::MemberLines lines = OneGroupLines();
        lines.String("m_condition", "global.state.test.swarm_on")
            .Integer("points_of_orbit.size", "u32", 1)
            .String("points_of_orbit.item[0].m_geometry", kN + "perch");
        node.behaviours.push_back({std::string(key), lines, {}});
        bed.Load(kNode, node);
        bed.Frame();
        auto* behaviour = bed.Find<TVAIPSEmitActors>(key);
        EXPECT_FALSE(behaviour->Enabled());
        EXPECT_TRUE(behaviour->Slots().empty());
        // A false condition keeps the system from starting at all, so there are no slots to fill
        // either. The actor groups behave differently, as the next test shows.
        EXPECT_FALSE(System(bed).Started());
        EXPECT_EQ(bed.Find<TVLinkNode>("perch")->IsVisible(), key == kPSEmitActorsKey);
    }
}

TEST(ParticleEmitActors, TheActorGroupsOrbitTheUpAxisUnmanagedWhateverTheCondition)
{
    for (const bool condition : {true, false}) {
        SCOPED_TRACE(condition);
        BehaviourTestBed bed;
        bed.SetState({{"global.state.test.swarm_on", TVValueKind::Bool, condition ? 1 : 0}});
        NodeRecipe node;
        node.objects = Swarm(10, {4, 3});
        node.behaviours.push_back(
            {std::string(kOrbitalActorGroupsKey), GroupsLines(2).String("m_condition", "global.state.test.swarm_on"), {}});
        bed.Load(kNode, node);
        const TVOrbitalForce& orbital = System(bed).Desc().Orbital();
        // Checked right after the load and the same in both passes: unlike for the orbital bugs, a
        // false condition does not keep this system from starting.
        EXPECT_TRUE(System(bed).Started());
        EXPECT_FALSE(System(bed).Managed());
        // Without a fixed axis, the axis value compared in the next line would say nothing about
        // how the groups orbit.
        EXPECT_TRUE(orbital.Settings().fixedAxis);
        EXPECT_EQ(orbital.Settings().axis, (Vector3{0, 0, 1}));
        EXPECT_EQ(bed.Find<TVAIOrbitalActorGroups>(kOrbitalActorGroupsKey)->Groups().size(), 2u);
    }
}

TEST(ParticleEmitActors, ActorsLeaveAndReturnAsTheirParticlesMoveAndANodeUnloadedWithActorsOutFreesCleanly)
{
    BehaviourTestBed bed;
    AddVolumes(bed, 0.5f);
    NodeRecipe node;
    node.objects = Swarm(3, {5});
    node.behaviours.push_back({std::string(kOrbitalBugsKey), OneGroupLines(), {}});
    bed.Load(kNode, node);
    // Five units to either side of the plane is far more than the radius of 0.5, so neither place
    // is near the limit.
    const Vector3 in = BeyondFarPlane(bed, -5);
    const Vector3 out = BeyondFarPlane(bed, 5);
    for (int cycle = 0; cycle < 4; ++cycle) {
        // An even sum of cycle and index is inside. Cycle 0 shows actors 0 and 2 and hides 1,
        // cycle 1 the reverse, so over four cycles every riding actor both leaves and returns. The
        // two copies beyond the capacity of 3 never ride.
        for (std::uint32_t i = 0; i < 3; ++i)
            SetParticle(bed, i, ((cycle + i) & 1) != 0 ? out : in);
        bed.Frame();
        for (std::uint32_t i = 0; i < 3; ++i) {
            const bool shown = ((cycle + i) & 1) == 0;
            EXPECT_EQ(Rides(bed, Actor(bed, 0, i), i), shown) << cycle << "/" << i;
            // Stricter than the line above: a culled actor must hang nowhere, not merely somewhere
            // other than its slot.
            EXPECT_EQ(Actor(bed, 0, i)->CarrierNode()->Parent() == nullptr, !shown) << cycle << "/" << i;
        }
    }
    // Actors 0 and 2 are out now; the node goes, then it is loaded again.
    bed.Load({1, 1, 20});
    bed.Frames(2);
    bed.Load(kNode, node);
    bed.Frames(2);
    // Actor 0 was out when the node went, so riding again shows that the reloaded node starts
    // afresh.
    EXPECT_TRUE(Rides(bed, Actor(bed, 0, 0), 0));
}

TEST(ParticleEmitActors, AGroupWhoseCopiesWereNeverMadeAttachesNothing)
{
    BehaviourTestBed bed;
    NodeRecipe node;
    node.objects = [](NodeBuilder& b) {
        b.ParticleSystem(kSystem, SwarmSystem(3));
        // No model of this name is built, so the 5 copies asked for are never made. The behaviour
        // has to count the copies that exist, which gives 0, and not the number requested.
        b.InstancedClipGroup("bugs_0", 5, kN + "no_model");
    };
    node.behaviours.push_back({std::string(kOrbitalBugsKey), OneGroupLines(), {}});
    bed.Load(kNode, node);
    bed.Frames(2);
    auto* bugs = bed.Find<TVAIOrbitalBugs>(kOrbitalBugsKey);
    EXPECT_EQ(bugs->TotalActors(), 0u);
    EXPECT_TRUE(bugs->Attachments().empty());
}

TEST(ParticleEmitActors, EachGroupTakesTheBoundingVolumeOfItsModel)
{
    BehaviourTestBed bed;
    AddVolumes(bed, 0.75f);
    NodeRecipe node;
    node.objects = [](NodeBuilder& b) {
        BuildSwarm(b, 10, {2});
        // A second model that AddVolumes has no entry for. Its group must fall back to
        // kUnknownRadius and not take over the 0.75 of the bugs.
        b.Model("moth");
        b.InstancedClipGroup("moths", 2, kN + "moth");
    };
    testkit::MemberLines lines = SystemLines();
    lines.Integer("actor_groups.size", "u32", 2)
        .String("actor_groups.item[0].m_multiActor", kN + "bugs_0")
        .String("actor_groups.item[1].m_multiActor", kN + "moths");
    node.behaviours.push_back({std::string(kOrbitalActorGroupsKey), lines, {}});
    bed.Load(kNode, node);
    const auto& groups = bed.Find<TVAIOrbitalActorGroups>(kOrbitalActorGroupsKey)->Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_FLOAT_EQ(groups[0].radius, 0.75f);
    EXPECT_FLOAT_EQ(groups[1].radius, TVAIOrbitalBoundingVolumes::kUnknownRadius);
}

TEST(ParticleEmitActors, TheHandRepulsorPointsAlongTheViewAndPushesAsHardAsTheCameraMoves)
{
    BehaviourTestBed bed;
    NodeRecipe node;
    node.objects = [](NodeBuilder& b) {
        testkit::ParticleSystemData data = SwarmSystem(3);
        testkit::ParticleForceData hand;
        hand.code = 4;
        // The short name ties three places together: this force, the member line ending in
        // ".hand", and the FindComponent call below.
        hand.name = "hand";
        // A starting value that the behaviour has to overwrite; were it left alone, the comparison
        // with the camera speed would see 9.
        hand.strength = 9;
        hand.radius = 1;
        hand.length = 1;
        data.forces = {hand};
        b.ParticleSystem(kSystem, data);
        b.Model("bug");
        b.InstancedClipGroup("bugs_0", 3, kN + "bug");
    };
    node.behaviours.push_back({std::string(kPSEmitActorsKey),
                               OneGroupLines()
                                   .Bool("m_isHandRepulsing", true)
                                   .String("m_handRepulsor", kN + std::string(kSystem) + ".hand")
                                   .F32("m_freeViewModeStrengthAdjust", 2)
                                   .F32("m_cursorModeStrengthAdjust", 50),
                               {}});
    bed.Load(kNode, node);
    // Turning the camera after the load and before the frame gives it a speed, and a view
    // direction that differs from the one at the load.
    bed.cameras.SetYaw(40);
    bed.Frame();
    auto* hand = dynamic_cast<TVHandRepulsor*>(System(bed).Desc().FindComponent("hand"));
    ASSERT_NE(hand, nullptr);
    // The factor is the 2 of the free view mode. The cursor mode's 50 is set so far apart that
    // picking the wrong one cannot pass.
    EXPECT_FLOAT_EQ(hand->Settings().strength, bed.cameras.EffectiveSpeed() * 2);
    // Brings the world matrix up to date before it is read. The force's direction is the second
    // row, m[1], which must match the normalized view direction.
    hand->UpdateMatrix();
    const Vector3 forward = Vec3Normalize(bed.cameras.GetViewCamera().GetViewDirection());
    EXPECT_NEAR(hand->WorldMatrix().m[1][0], forward.x, 1e-5);
    EXPECT_NEAR(hand->WorldMatrix().m[1][1], forward.y, 1e-5);
    EXPECT_NEAR(hand->WorldMatrix().m[1][2], forward.z, 1e-5);
}

// --- the robustness rows ----------------------------------------------------------

std::vector<BehaviourCase> ActorCases()
{
    // Five copies for three slots, so the table also runs with actors left over, and a panel and a
    // link node for the orbit points to name.
    auto objects = [](NodeBuilder& b) {
        BuildSwarm(b, 3, {5});
        b.Panel("panel");
        b.LinkNode("perch");
    };
    // Captures by reference, which holds since it is called only inside this function; each case
    // gets its own copy of the objects function.
    auto make = [&](std::string_view key, MemberManifest members) {
        BehaviourCase c;
        c.key = std::string(key);
        c.node = kNode;
        c.members = std::move(members);
        c.objects = objects;
        return c;
    };
    const std::string system = kN + std::string(kSystem);
    const MemberManifest common = {
        {"m_particleSystem", "string", system},
        {"m_renderer", "string", system + ".renderer"},
        {"m_emitter", "string", system + ".emitter"},
        {"m_emitterDummy", "string", kN + "perch"},
        {"m_isHandRepulsing", "bool", "1"},
        {"m_freeViewModeStrengthAdjust", "f32", "2"},
        {"m_cursorModeStrengthAdjust", "f32", "3"},
    };
    const MemberManifest orbit = {
        {"m_depthPanelAdjust", "f32", "1"},
        {"points_of_orbit.size", "u32", "1", 1},
        {"points_of_orbit.item[0].m_panel", "string", kN + "panel"},
        {"points_of_orbit.item[0].m_panelMarksZ", "bool", "1"},
        {"points_of_orbit.item[0].m_getPosFromPanel", "bool", "1"},
        {"points_of_orbit.item[0].m_geometry", "string", kN + "perch"},
        {"points_of_orbit.item[0].m_getPosFromGeometry", "bool", "1"},
        {"points_of_orbit.item[0].m_geometryMarksZ", "bool", "1"},
    };
    // Appends the parts in the order given, so a list's size row stays ahead of its item rows.
    const auto joined = [](std::initializer_list<MemberManifest> parts) {
        MemberManifest all;
        for (const MemberManifest& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const MemberManifest group = {{"m_multiActor", "string", kN + "bugs_0"}};
    const MemberManifest groups = {{"actor_groups.size", "u32", "1", 1},
                                   {"actor_groups.item[0].m_multiActor", "string", kN + "bugs_0"}};
    // The plain behaviour gets no orbit rows, and only the actor groups take the list form of the
    // group.
    return {
        make(kPSEmitActorsKey, joined({common, group})),
        make(kOrbitalBugsKey, joined({common, group, orbit})),
        make(kOrbitalActorGroupsKey, joined({common, orbit, groups})),
    };
}

TEST(ParticleEmitActors, EveryCaseOfEveryActorBehaviourLoadsRunsAndLeavesItsNode)
{
    for (const BehaviourCase& behaviour : ActorCases()) {
        SCOPED_TRACE(behaviour.key);
        RunRobustnessTable(behaviour, RobustnessTable(behaviour), [](BehaviourTestBed& bed, const RobustnessCase&) {
            // Each case ends by going to another node and running on, so whatever a damaged member
            // left behind is also taken through the unload.
            bed.Load({1, 1, 20});
            bed.Frames(3);
        });
    }
}

TEST(ParticleEmitActors, EveryFullActorManifestBindsQuietly)
{
    for (const BehaviourCase& behaviour : ActorCases()) {
        SCOPED_TRACE(behaviour.key);
        ExpectManifestBindsQuietly(behaviour);
    }
}

}  // namespace
}  // namespace vt::gametest
