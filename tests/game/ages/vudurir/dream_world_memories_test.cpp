// The dream world's forty-two memories in their node: each path built from
// the formation's directions (four waypoints, or five with the detour on the
// far side of memory 16), the memories placed far out and hidden on a first
// visit or at their places otherwise, their colours and texture motion drawn
// in range, the particle clones hung on the first frame and run every frame
// for the shown memories only; groups with too few copies, templates that
// cannot be copied, destruction in either order, and the Vudurir tab's
// "First time in Dream" reaching the node.
#include "game/ages/vudurir/dream_world_memories.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/animation/interpolator_object.h"
#include "core/object/scene.h"
#include "game/interface/spline_paths.h"
#include "render/hierarchy/clip_group.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_forces.h"
#include "render/particles/particle_modifiers.h"
#include "render/particles/particle_system.h"
#include "testkit/particle_writer.h"
#include "tests/game/ages/vudurir/dream_world_case.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using namespace vudurir;
using Puzzle = w4_dreamworld_puzzle;

// The null check is an EXPECT, so a missing behaviour fails the test but still returns null.
// Callers put their own ASSERT_NE before the first dereference to end the test there.
Puzzle* PuzzleOf(BehaviourTestBed& bed)
{
    auto* puzzle = bed.Find<Puzzle>(std::string(Puzzle::kKey));
    EXPECT_NE(puzzle, nullptr);
    return puzzle;
}

// Returns null without a failure of its own when no path of that name exists, so the check is left
// to the caller.
aisplinepath* PathOf(BehaviourTestBed& bed, std::size_t i)
{
    return bed.Find<aisplinepath>("path_" + std::to_string(i));
}

// Compares each component on its own with an absolute tolerance. At the largest distance used
// here, 20, a float still resolves steps of about 0.000002, so 0.0001 leaves room for normalising
// and scaling but not for a wrong waypoint.
void ExpectNear(const Vector3& a, const Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The translation sits in the fourth row of the matrix, m[3][0] to m[3][2], and is read from the
// local matrix, so the result is relative to the node's parent. The memory must have an attached
// node, since it is dereferenced unchecked.
Vector3 PositionOf(const MemoryGeometry& memory)
{
    const Matrix& m = memory.AttachedNode()->GetLocalMatrix();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// Every row runs for a first and a later visit, because the waypoints must not depend on the
// visit. Only the memory's starting place, visibility and alpha do.
TEST(DreamMemories, EachPathRunsFarNearFormationAndOnToTheCameraWithADetourFromTheFarSide)
{
    // Each component of a normalised diagonal: (1, -1, 0) has length sqrt(2), so its unit vector
    // is about (0.707, -0.707, 0).
    const float s = 1.0f / std::sqrt(2.0f);
    const Vector3 r{0, kMemoriesToCamera, 0};
    const Vector3 side{kMemoriesOnSide, 0, 0};
    struct Row {
        const char* name;
        std::size_t memory;
        Vector3 direction;
        Vector3 unit;
        // The detour, when the memory lies on the far side of memory 0.
        std::optional<Vector3> detour;
    };
    // The directions have lengths other than 1 so that a missing normalisation shows. A detour
    // needs a negative dot product with memory 0's +Y: the "square" rows give 0 and get none. Its
    // sign comes from the dot product with memory 16's +X: (1, -1, 0) gives 1 and detours to -X,
    // while (-1, -1, 0) gives -1 and (0, -1, 1) gives 0, and both detour to +X. A zero direction
    // must stay zero rather than turn into NaN, which puts its first three waypoints at the
    // origin.
    const Row rows[] = {
        {"memory 0 itself", 0, {0, 3, 0}, {0, 1, 0}, std::nullopt},
        {"square to memory 0", 3, {0, 0, 2}, {0, 0, 1}, std::nullopt},
        {"memory 16 square to memory 0", 16, {4, 0, 0}, {1, 0, 0}, std::nullopt},
        {"behind, on memory 16's side", 5, {1, -1, 0}, {s, -s, 0}, -side},
        {"behind, away from memory 16", 6, {-1, -1, 0}, {-s, -s, 0}, side},
        {"behind, square to memory 16", 7, {0, -1, 1}, {0, -s, s}, side},
        {"no direction", 8, {0, 0, 0}, {0, 0, 0}, std::nullopt},
    };
    for (bool firstVisit : {true, false})
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (firstVisit ? ", first visit" : ", later visit"));
            // Memory 16 is pinned to +X in each row because the side of the detour is measured
            // against it. In memory 16's own row the two entries are equal, so it makes no
            // difference which one is used.
            auto bed = LoadedCase(MemoriesCase(firstVisit, {{row.memory, row.direction}, {16, {4, 0, 0}}}));
            aisplinepath* path = PathOf(*bed, row.memory);
            ASSERT_NE(path, nullptr);
            // With the distances 20 and 8, the first three waypoints lie 20, (20 - 8) * 0.5 = 6
            // and 8 units out along the unit direction.
            std::vector<Vector3> expected = {row.unit * kMemoriesFar, row.unit * ((kMemoriesFar - kMemoriesNear) * 0.5f),
                                             row.unit * kMemoriesNear};
            // The detour goes in before the camera point, so it becomes the fourth of five
            // waypoints and the last one is the same for every memory.
            if (row.detour)
                expected.push_back(*row.detour);
            expected.push_back(r);
            // Fatal, because the loop below indexes the path's waypoints by the expected count.
            ASSERT_EQ(path->Waypoints().size(), expected.size());
            for (std::size_t k = 0; k < expected.size(); ++k)
                ExpectNear(path->Waypoints()[k], expected[k]);
            EXPECT_FALSE(path->m_loop);
            EXPECT_TRUE(path->PathBuilt());
            // An open path has one segment fewer than waypoints: four waypoints take three speeds,
            // five take four. The detour's speed belongs to the segment leading to the detour, and
            // the last stretch to the camera keeps the final speed either way.
            std::vector<float> speeds = {Puzzle::kPathSpeed, Puzzle::kPathSpeed, Puzzle::kFinalSpeed};
            if (row.detour)
                speeds = {Puzzle::kPathSpeed, Puzzle::kPathSpeed, Puzzle::kDetourSpeed, Puzzle::kFinalSpeed};
            ASSERT_EQ(path->Segments().size(), speeds.size());
            for (std::size_t k = 0; k < speeds.size(); ++k)
                EXPECT_FLOAT_EQ(path->Segments()[k].speed, speeds[k]) << "segment " << k;
            MemoryGeometry* memory = MemoryOf(*bed, row.memory);
            ASSERT_NE(memory, nullptr);
            EXPECT_EQ(path->Geometry(), memory);
            // The memory waits at its first waypoint or stands at its third.
            ExpectNear(PositionOf(*memory), expected[firstVisit ? 0 : 2]);
            EXPECT_EQ(memory->IsVisible(), !firstVisit);
            EXPECT_FLOAT_EQ(memory->alpha, firstVisit ? 0.0f : 1.0f);
            EXPECT_EQ(memory->GetLayerGroup(), 4);
            EXPECT_EQ(memory->GetRenderLayer(), 0);
        }
}

TEST(DreamMemories, ColoursAndTextureMotionAreDrawnInRangeAndMemoryZeroIsAlwaysTheSeventh)
{
    for (std::uint32_t seed : {1u, 7u, 1234u}) {
        SCOPED_TRACE(seed);
        const BehaviourCase c = MemoriesCase(false);
        // The bed is set up by hand instead of through LoadedCase because the seed has to be in
        // place before Load. The colours and speeds are read straight after loading, with no frame
        // run, so they are drawn during the load.
        BehaviourTestBed bed;
        bed.random.Seed(seed);
        bed.SetState(c.state);
        c.prepare(bed);
        bed.Load(c.node, RecipeOf(c));
        Puzzle* puzzle = PuzzleOf(bed);
        ASSERT_NE(puzzle, nullptr);
        // Memory 0's colour does not depend on the draw, so it must come out the same for every
        // seed.
        EXPECT_EQ(puzzle->MemoryAt(0).colour, Puzzle::kColours);
        for (std::size_t i = 0; i < Puzzle::kMemories; ++i) {
            SCOPED_TRACE(i);
            const std::uint8_t colour = puzzle->MemoryAt(i).colour;
            EXPECT_GE(colour, 1);
            EXPECT_LE(colour, Puzzle::kColours);
            MemoryGeometry* memory = MemoryOf(bed, i);
            ASSERT_NE(memory, nullptr);
            const TVStageTransform& motion = memory->Material(0).Stage(0)->transform;
            // The ranges are half open: the lower bound may be drawn, the upper one may not. All
            // three speeds stay negative, so no memory's texture stands still or runs the other
            // way.
            EXPECT_GE(motion.speedU, -0.3f);
            EXPECT_LT(motion.speedU, -0.05f);
            EXPECT_GE(motion.speedV, -0.2f);
            EXPECT_LT(motion.speedV, -0.02f);
            EXPECT_GE(motion.rotationSpeed, -29.0f);
            EXPECT_LT(motion.rotationSpeed, -3.0f);
            // The second effect's motion is fixed, not drawn, so it is compared with exact values
            // for every memory and seed.
            EXPECT_FLOAT_EQ(memory->Material(1).Stage(0)->transform.speedU, -0.1f);
            EXPECT_FLOAT_EQ(memory->Material(1).Stage(0)->transform.speedV, -0.05f);
            TVStageTransform strip;
            // The colour picks one of seven columns along U: colour 3 gives an offset of 3/7,
            // about 0.429, and colour 7 wraps round to 0. The matrix is built with the same call
            // and compared for equality, and all three effects must carry it so that a memory has
            // one colour throughout.
            strip.SetOffset(static_cast<float>(colour % 7) / 7.0f, 0.0f);
            for (std::size_t e = 0; e < 3; ++e)
                EXPECT_EQ(memory->Material(e).Stage(1)->transform.matrix, strip.matrix) << "effect " << e;
        }
    }
}

TEST(DreamMemories, TheFirstFrameHangsTheParticlesOnTheMemoriesAndTicksAtOnce)
{
    struct Row {
        bool firstVisit;
        float range[2];
    };
    // The range is the pair of orbital settings expected on each memory's own particle copy: 15 to
    // 16 on a first visit, 5 to 8 later.
    const Row rows[] = {{true, {15.0f, 16.0f}}, {false, {5.0f, 8.0f}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.firstVisit ? "first visit" : "later visit");
        auto bed = LoadedCase(MemoriesCase(row.firstVisit));
        Puzzle* puzzle = PuzzleOf(*bed);
        ASSERT_NE(puzzle, nullptr);
        // Loading alone must leave the memory's node without children. This is the baseline that
        // shows the hanging below is done by the first frame.
        EXPECT_EQ(MemoryOf(*bed, 5)->AttachedNode()->ChildCount(), 0u) << "hung before the first frame";
        bed->Frame();
        for (std::size_t i : {std::size_t{0}, std::size_t{20}, std::size_t{41}}) {
            SCOPED_TRACE(i);
            const Puzzle::Memory& memory = puzzle->MemoryAt(i);
            // Covers every pointer the following lines dereference, so a missing copy ends the
            // test here instead of crashing it.
            ASSERT_TRUE(memory.orbital && memory.orbitalEmitter != nullptr && memory.handRepulsor != nullptr);
            TVSceneNode* node = MemoryOf(*bed, i)->AttachedNode();
            // The emitter's node and the node of the emitter shape both hang directly on the
            // memory's node, so the particles follow the memory. These are the two children the
            // destruction test counts.
            EXPECT_EQ(memory.orbitalEmitter->Node()->Parent(), node);
            EXPECT_EQ(memory.orbital->Desc().Shape().GetNode()->Parent(), node);
            // Hidden memories have a started system too. Only its visibility, and whether it is
            // advanced, depends on the visit.
            EXPECT_TRUE(memory.orbital->Started());
            EXPECT_EQ(memory.orbital->GetLayerGroup(), 2);
            EXPECT_EQ(memory.orbital->IsVisible(), !row.firstVisit);
            const TVOrbitalRecord& orbit = memory.orbital->Desc().Orbital().Settings();
            EXPECT_FLOAT_EQ(orbit.first, row.range[0]);
            EXPECT_FLOAT_EQ(orbit.second, row.range[1]);
            EXPECT_FALSE(memory.fade->IsPlaying());
            // The Tick ran on the first frame: a shown memory has turned
            // to the camera and its particles have run; a hidden one idles.
            const Matrix& m = node->GetLocalMatrix();
            // A rotation whose first two diagonal entries are both 1 is the identity, so these two
            // entries are enough to tell whether the memory has turned.
            const bool turned = m.m[0][0] != 1.0f || m.m[1][1] != 1.0f;
            EXPECT_EQ(turned, !row.firstVisit);
            EXPECT_EQ(memory.orbital->Accumulator() > 0, !row.firstVisit);
        }
        // Memory 3 is outside the sample above, and three more frames show that a hidden memory's
        // system is not started late.
        bed->Frames(3);
        EXPECT_EQ(puzzle->MemoryAt(3).orbital->Accumulator() > 0, !row.firstVisit) << "hidden memories stay idle";
    }
}

TEST(DreamMemories, AGroupWithoutACopyForAMemoryLeavesItWithoutGeometryLoggedOnce)
{
    struct Row {
        const char* name;
        std::size_t copies;
        std::size_t withGeometry;
    };
    const Row rows[] = {{"no copies", 0, 0}, {"41 copies", 41, 41}, {"42 copies", 42, 42}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The copies are named from "0" upwards, so with 41 of them it is memory 41, the last,
        // that finds none.
        auto bed = LoadedCase(MemoriesCase(false, {}, row.copies));
        bed->Frames(2);
        Puzzle* puzzle = PuzzleOf(*bed);
        ASSERT_NE(puzzle, nullptr);
        std::size_t with = 0;
        for (std::size_t i = 0; i < Puzzle::kMemories; ++i)
            with += puzzle->GeometryOf(i) != nullptr ? 1 : 0;
        EXPECT_EQ(with, row.withGeometry);
        // The group itself never stands in for a memory.
        EXPECT_EQ(PathOf(*bed, 41)->Geometry(), row.copies == 42 ? MemoryOf(*bed, 41) : nullptr);
        const std::string log = bed->LogSinceStart();
        // Searching again from one past the first hit finds a second message. With no copies at
        // all, 42 memories lack geometry over two frames and still one line may be logged.
        const std::size_t first = log.find("no node drawable");
        EXPECT_EQ(first != std::string::npos, row.withGeometry < 42);
        if (first != std::string::npos) {
            EXPECT_EQ(log.find("no node drawable", first + 1), std::string::npos) << "logged more than once";
        }
    }
}

TEST(DreamMemories, ATemplateThatCannotBeCopiedGivesNoCopiesLogged)
{
    struct Row {
        const char* name;
        const char* member;
        std::function<void(BehaviourCase&)> change;
        bool fades;
        bool particles;
    };
    // Names an object that does not exist, while nameStranger names one that exists but has the
    // wrong type. The returned function captures the member pointer by value because it runs after
    // this call has ended; the pointer stays valid because the rows pass string literals.
    const auto nameNothing = [](const char* member) {
        return [member](BehaviourCase& c) { MemberOf(c, member).value = "w4_z06_n200.nothing"; };
    };
    const auto nameStranger = [](const char* member) {
        return [member](BehaviourCase& c) { MemberOf(c, member).value = "w4_z06_n200.spare"; };
    };
    const Row rows[] = {
        {"no fade", "m_interpolatorFadeInOutSource", nameNothing("m_interpolatorFadeInOutSource"), false, true},
        {"a video as fade", "m_interpolatorFadeInOutSource", nameStranger("m_interpolatorFadeInOutSource"), false, true},
        {"an empty fade", "m_interpolatorFadeInOutSource",
         [](BehaviourCase& c) {
             MemberOf(c, "m_interpolatorFadeInOutSource").value = "w4_z06_n200.empty_fade";
             // The init capture copies the old builder before c.objects is overwritten. The new
             // builder calls that copy first, so the node keeps all its usual objects and gains
             // one more.
             c.objects = [objects = c.objects](NodeBuilder& b) {
                 objects(b);
                 b.Object("empty_fade", [](TVEventRegistry& events) {
                     return std::make_unique<TVInterpolatorObject>(events);
                 });
             };
         },
         false, true},
        {"no orbital", "m_psMemoryOrbitalSource", nameNothing("m_psMemoryOrbitalSource"), true, false},
        {"a video as orbital", "m_psMemoryOrbitalSource", nameStranger("m_psMemoryOrbitalSource"), true, false},
        {"an empty orbital", "m_psMemoryOrbitalSource",
         [](BehaviourCase& c) {
             MemberOf(c, "m_psMemoryOrbitalSource").value = "w4_z06_n200.empty_orbital";
             c.objects = [objects = c.objects](NodeBuilder& b) {
                 objects(b);
                 testkit::ParticleSystemData unreadable;
                 unreadable.kind = 9;
                 b.ParticleSystem("empty_orbital", unreadable);
             };
         },
         true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh case, because its change edits the case in place.
        BehaviourCase c = MemoriesCase(false);
        row.change(c);
        auto bed = LoadedCase(c);
        bed->Frames(2);
        Puzzle* puzzle = PuzzleOf(*bed);
        ASSERT_NE(puzzle, nullptr);
        for (std::size_t i = 0; i < Puzzle::kMemories; ++i) {
            // The two templates fail independently: without a fade every memory still gets its
            // particles, and the other way round.
            EXPECT_EQ(puzzle->MemoryAt(i).fade != nullptr, row.fades);
            EXPECT_EQ(puzzle->MemoryAt(i).orbital != nullptr, row.particles);
        }
        EXPECT_GE(bed->Warnings(), 1u);
        // The memories stand in their formation all the same.
        EXPECT_TRUE(MemoryOf(*bed, 9)->IsVisible());
    }
}

TEST(DreamMemories, TheFadeCopiesAdvanceWithTheNodesObjects)
{
    auto bed = LoadedCase(MemoriesCase(false));
    Puzzle* puzzle = PuzzleOf(*bed);
    ASSERT_NE(puzzle, nullptr);
    bed->Frame();
    TVInterpolatorObject& fade = *puzzle->MemoryAt(4).fade;
    // The copies stand idle until started, so without this call the check below would pass even if
    // nothing advanced them.
    fade.Start();
    // Sixty frames make 1.2 s, or 0.02 s a frame, so a one-second fade ends near frame 50 with
    // some ten frames to spare. The test never ticks the fade itself; the bed's frames have to do
    // it.
    bed->Frames(60);
    EXPECT_FALSE(fade.IsPlaying()) << "a one-second fade still plays after 1.2 s";
}

TEST(DreamMemories, DestroyedBeforeOrAfterItsMemoriesNoNodeKeepsAFreedChild)
{
    {
        SCOPED_TRACE("the behaviour first");
        auto bed = LoadedCase(MemoriesCase(false));
        bed->Frame();
        Puzzle* puzzle = PuzzleOf(*bed);
        ASSERT_NE(puzzle, nullptr);
        TVSceneNode* node = MemoryOf(*bed, 2)->AttachedNode();
        // Without two children hanging here first, the zero after the removal would prove nothing.
        // The node belongs to the memory, so it outlives the behaviour and can still be read,
        // while the puzzle pointer is not used again.
        ASSERT_EQ(node->ChildCount(), 2u);
        ASSERT_TRUE(bed->scene.RemoveObject(puzzle, TVSceneList::Node));
        EXPECT_EQ(node->ChildCount(), 0u);
        bed->Frames(2);
    }
    {
        SCOPED_TRACE("the memories first");
        auto bed = LoadedCase(MemoriesCase(true));
        bed->Frame();
        Puzzle* puzzle = PuzzleOf(*bed);
        ASSERT_NE(puzzle, nullptr);
        ASSERT_TRUE(bed->scene.RemoveObject(bed->Find<TVClipGroup>("memories"), TVSceneList::Node));
        // The behaviour outlives its memories here, so it must report null for a geometry that is
        // gone, and then get through further frames and a reload.
        EXPECT_EQ(puzzle->GeometryOf(0), nullptr);
        bed->Frames(2);
        bed->Reload();
        bed->Frames(2);
    }
}

TEST(DreamMemories, TheVudurirTabsFirstTimeInDreamOffShowsTheMemoriesAtTheirPlacesOnReload)
{
    const BehaviourCase c = MemoriesCase(true);
    BehaviourTestBed bed;
    c.prepare(bed);
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    bed.Frame();
    // Confirms that the case starts as a first visit. Otherwise the visible memories at the end
    // would not show that the tab changed anything.
    ASSERT_FALSE(MemoryOf(bed, 10)->IsVisible());
    TVVudurirContext tab{binding.Slots()};
    VudurirSetFirstTimeInDream(tab, false);
    // The visit is decided when the node loads, so the new setting takes effect with the reload.
    // The behaviour and the memories are looked up again afterwards.
    bed.Reload();
    bed.Frame();
    Puzzle* puzzle = PuzzleOf(bed);
    ASSERT_NE(puzzle, nullptr);
    for (std::size_t i : {std::size_t{0}, std::size_t{10}, std::size_t{41}}) {
        SCOPED_TRACE(i);
        MemoryGeometry* memory = MemoryOf(bed, i);
        EXPECT_TRUE(memory->IsVisible());
        // The third waypoint's place, 8 units along the unit direction: memory 0, which points
        // along +Y, stands at (0, 8, 0).
        ExpectNear(PositionOf(*memory), Vec3Normalize(DefaultMemoryDirection(i)) * kMemoriesNear);
        EXPECT_TRUE(puzzle->MemoryAt(i).orbital->IsVisible());
    }
}

TEST(DreamMemories, TheFullManifestBindsQuietlyAndEveryRobustnessCaseRuns)
{
    const BehaviourCase base = MemoriesCase(true);
    ExpectManifestBindsQuietly(base);
    // The callback holds for every robustness case: whatever a case does to the lines, the
    // behaviour itself must still be found under its key.
    RunRobustnessTable(base, RobustnessTable(base), [](BehaviourTestBed& bed, const RobustnessCase&) {
        EXPECT_NE(bed.Find<Puzzle>(std::string(Puzzle::kKey)), nullptr);
    });
}

}  // namespace
}  // namespace vt::gametest
