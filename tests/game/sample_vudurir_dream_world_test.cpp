// The viewer engine on the sample installation: Vudurir's dream world,
// loaded by the node loader, shows the sample game (a first visit, two
// pieces per puzzle object): the forty-two memories wait hidden far out on
// their paths, the two staged scenes stand hidden and still, and the final
// puzzle's columns stand at -18 degrees plus and minus half the offset; the
// Vudurir tab's "First time in Dream" switched off shows the memories in
// their formation after a reload, and a piece moved takes its column.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/animation/interpolator_object.h"
#include "core/loading/node_loader.h"
#include "game/ages/vudurir/dream_world_memories.h"
#include "game/ages/vudurir/final_puzzle_layout.h"
#include "game/interface/spline_paths.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/node_drawable.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/particle_system.h"
#include "testkit/sample/sample_vudurir_dream_world.h"
#include "testkit/support/log_capture.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

// Loads nodes by name over the sample saved game and compares the objects found in them with the
// values the sample data gives. Two of the tests then change the state through the Vudurir tab,
// load the same node again and look their puzzle object up anew, since the checks are about what
// the second load built. In each test the saved game is opened and the log capture set up before
// the first load, so that the nodes start from that state and what they log while loading is
// counted.
class SampleDreamWorldTest : public gametest::SampleEngineFixture {
protected:
    void Load(std::string_view name)
    {
        // Cuts a number out of the node's name by position: "w4_z06_n070" gives 4 at index 1, 6 at
        // index 4 and 70 at index 8. std::stoi reads base 10, so the leading zeros do not turn the
        // digits into octal, and it throws if no digits stand there.
        const auto number = [&](std::size_t at, std::size_t length) {
            return static_cast<std::uint16_t>(std::stoi(std::string(name.substr(at, length))));
        };
        engine->NodeLoader().SetNode(static_cast<std::uint8_t>(number(1, 1)), static_cast<std::uint8_t>(number(4, 2)),
                                     number(8, 3));
        engine->NodeLoader().LoadNode();
        // A fatal failure here leaves this helper but not the test that called it, so the callers
        // still check their own pointers.
        ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), name);
    }
    // Normalized to length 1, so that multiplying by a distance gives the point that far out in
    // this direction.
    Vector3 Unit(std::size_t i) const
    {
        const testkit::SampleMemoryDirection d = testkit::SampleMemoryDirectionOf(i);
        return Vec3Normalize({d.x, d.y, d.z});
    }
    void ExpectAt(const TVNodeDrawable& memory, const Vector3& at) const
    {
        // The translation sits in row 3 of the matrix, x, y and z in columns 0 to 2.
        const Matrix& m = memory.AttachedNode()->GetLocalMatrix();
        EXPECT_NEAR(m.m[3][0], at.x, 1e-3f);
        EXPECT_NEAR(m.m[3][1], at.y, 1e-3f);
        EXPECT_NEAR(m.m[3][2], at.z, 1e-3f);
    }
};

TEST_F(SampleDreamWorldTest, TheMemoriesWaitFarOutOnAFirstVisitAndStandInFormationOnceTheTabSaysSo)
{
    OpenSampleSavedGame();
    testkit::LogCapture log;
    Load(testkit::kSampleMemoriesNode);
    auto* puzzle = Find<w4_dreamworld_puzzle>(w4_dreamworld_puzzle::kKey);
    ASSERT_NE(puzzle, nullptr);
    auto* group = Find<TVClipGroup>(testkit::kSampleMemories);
    ASSERT_NE(group, nullptr);
    // Fatal, as the loop below walks the memories by index up to this count.
    ASSERT_EQ(group->Children().Count(), w4_dreamworld_puzzle::kMemories);
    Ticks(3);
    for (std::size_t i = 0; i < w4_dreamworld_puzzle::kMemories; ++i) {
        SCOPED_TRACE(i);
        auto* memory = puzzle->GeometryOf(i);
        ASSERT_NE(memory, nullptr);
        EXPECT_FALSE(memory->IsVisible());
        ExpectAt(*memory, Unit(i) * testkit::kSampleMemoriesFar);
        ASSERT_NE(puzzle->MemoryAt(i).orbital, nullptr);
        EXPECT_FALSE(puzzle->MemoryAt(i).orbital->IsVisible());
        auto* path = Find<aisplinepath>("path_" + std::to_string(i));
        ASSERT_NE(path, nullptr);
        // Ties the numbering together: path i has to carry the very object that the puzzle gives
        // as memory i.
        EXPECT_EQ(path->Geometry(), memory);
        EXPECT_GE(path->Waypoints().size(), 4u);
    }
    EXPECT_EQ(puzzle->MemoryAt(0).colour, w4_dreamworld_puzzle::kColours);

    gametest::StateTabBinding binding(*services.scene);
    TVVudurirContext tab{binding.Slots()};
    VudurirSetFirstTimeInDream(tab, false);
    Load(testkit::kSampleMemoriesNode);
    // Looked up again so that the checks read the second load's puzzle and not the pointer from
    // before it.
    puzzle = Find<w4_dreamworld_puzzle>(w4_dreamworld_puzzle::kKey);
    ASSERT_NE(puzzle, nullptr);
    Ticks(2);
    // Three memories stand in for the whole formation here, while the first visit was checked for
    // all of them.
    for (std::size_t i : {std::size_t{0}, std::size_t{16}, std::size_t{30}}) {
        SCOPED_TRACE(i);
        auto* memory = puzzle->GeometryOf(i);
        ASSERT_NE(memory, nullptr);
        EXPECT_TRUE(memory->IsVisible());
        const Matrix& m = memory->AttachedNode()->GetLocalMatrix();
        // Compares the distance from the origin and leaves the direction open: (near, 0, 0) and
        // (0, near, 0) would both pass.
        EXPECT_NEAR(std::hypot(m.m[3][0], m.m[3][1], m.m[3][2]), testkit::kSampleMemoriesNear, 1e-3f);
        EXPECT_TRUE(puzzle->MemoryAt(i).orbital->IsVisible());
    }
    // The capture spans both loads, so a message from either one fails this.
    EXPECT_EQ(log.Count("w4_dreamworld_puzzle:"), 0u) << log.Text().substr(0, 4000);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SampleDreamWorldTest, BothStagedScenesStandHiddenAndStillUntilAScriptShowsThem)
{
    OpenSampleSavedGame();
    testkit::LogCapture log;
    for (std::string_view node : {testkit::kSampleDreamWorldNode, testkit::kSampleFinalPartANode}) {
        SCOPED_TRACE(node);
        Load(node);
        Ticks(2);
        // A drawable that is not found counts as hidden, which lets the same three names be asked
        // of both nodes. The fade below has to exist in both.
        for (std::string_view drawable : {"background", "light_guide", "guide_sparks01"})
            EXPECT_FALSE(Find<TVDrawable>(drawable) != nullptr && Find<TVDrawable>(drawable)->IsVisible()) << drawable;
        auto* fade = Find<TVInterpolatorObject>("guide_fade");
        ASSERT_NE(fade, nullptr);
        EXPECT_FALSE(fade->IsPlaying());
    }
    // Runs after the loop, so the cores are looked up with the second of the two nodes loaded.
    for (std::string_view core : {"revavo_core", "viduzi_core"}) {
        auto* system = Find<TVParticleSystem>(core);
        ASSERT_NE(system, nullptr) << core;
        EXPECT_FALSE(system->IsVisible());
        // Hidden does not mean stopped: the particle systems have started although they are not
        // seen.
        EXPECT_TRUE(system->Started());
    }
    for (std::string_view key : {"w4_dreamworld:", "w4_dreamworld_final_part_a:"})
        EXPECT_EQ(log.Count(key), 0u) << key << "\n" << log.Text().substr(0, 4000);
}

TEST_F(SampleDreamWorldTest, TheFinalPuzzlesColumnsStandAtTheirYawsAndAMovedPieceTakesItsColumn)
{
    OpenSampleSavedGame();
    testkit::LogCapture log;
    Load(testkit::kSampleFinalPuzzleNode);
    auto* puzzle = Find<w4_final_puzzle>(w4_final_puzzle::kKey);
    ASSERT_NE(puzzle, nullptr);
    ASSERT_EQ(puzzle->Objects().size(), 5u);
    // Two pieces stand half the offset to either side of -18. With an offset of 10, say, they
    // would be at -13 and -23.
    const float half = testkit::kSampleFinalPuzzlePitchOffset / 2;
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const PuzzleObject& object = *puzzle->Objects()[k];
        // Fatal, because the lines below index both shapes.
        ASSERT_EQ(object.shapes.size(), 2u);
        EXPECT_FLOAT_EQ(object.shapes[0]->pitch, -18.0f + half);
        EXPECT_FLOAT_EQ(object.shapes[1]->pitch, -18.0f - half);
        EXPECT_FLOAT_EQ(object.shapes[0]->yaw, testkit::kSampleFinalPuzzleYaws[k]);
        // Object k holds icon k first and icon k + 5 second, so object 0 has icons 0 and 5, and
        // object 4 has icons 4 and 9.
        EXPECT_EQ(object.shapes[0]->shapeDummy->Resolve(), Find(testkit::SampleFinalPuzzleIcon(k)));
        EXPECT_EQ(object.shapes[1]->shapeDummy->Resolve(), Find(testkit::SampleFinalPuzzleIcon(k + 5)));
    }
    gametest::StateTabBinding binding(*services.scene);
    TVVudurirContext tab{binding.Slots()};
    // Piece 1 into the last category, after its two pieces.
    VudurirSetPiece(tab, 1, 1, 5, 2);
    Load(testkit::kSampleFinalPuzzleNode);
    puzzle = Find<w4_final_puzzle>(w4_final_puzzle::kKey);
    ASSERT_NE(puzzle, nullptr);
    ASSERT_EQ(puzzle->Objects()[4]->shapes.size(), 3u);
    // The moved piece comes third, behind the two already there, and brings icon 0 along from
    // object 0.
    EXPECT_EQ(puzzle->Objects()[4]->shapes[2]->shapeDummy->Resolve(), Find(testkit::SampleFinalPuzzleIcon(0)));
    // With three pieces the column centres on the middle one, so the second piece moves from half
    // the offset below -18 to exactly -18.
    EXPECT_FLOAT_EQ(puzzle->Objects()[4]->shapes[1]->pitch, -18.0f);
    // The piece is moved and not copied: object 0 drops from two shapes to one as object 4 grows
    // to three.
    EXPECT_EQ(puzzle->Objects()[0]->shapes.size(), 1u);
    EXPECT_EQ(log.Count("w4_final_puzzle:"), 0u) << log.Text().substr(0, 4000);
}

}  // namespace
}  // namespace vt
