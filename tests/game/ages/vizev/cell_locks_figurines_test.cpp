// The cell's locks, the sub-nodes' lock loops and the figurine lights: the
// segment each lock state plays in the cell, the states published on
// leaving, the loops in a sub-node over its animations' stops (the own lock
// by the published table), and which container and statue lights show.
#include "game/ages/vizev/cell_locks_figurines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/model/state_rules/vizev_rules.h"
#include "core/object/state_variable.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/vizev/cell_puzzle_case.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// Frames enough for any segment of the cases to play to its end.
constexpr int kSegmentFrames = 150;

// Loads one behaviour with the objects its members refer to and nothing else of the node. The
// state must be set before Load, because the behaviours read it when they start. The caller owns
// the bed, and with it everything loaded.
std::unique_ptr<BehaviourTestBed> LoadedAlone(const BehaviourCase& c, bool loadCellFirst = false)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    AddNoteSounds(*bed);
    bed->SetState(c.state);
    if (loadCellFirst) {
        bed->SetState(CellStateRows({}));
        bed->Load(kCellNode, CellNodeRecipe());
    }
    NodeRecipe recipe;
    recipe.Objects(c.objects).Behaviour(c.key, LinesOf(c.members), c.key);
    bed->Load(c.node, recipe);
    return bed;
}

std::uint32_t Frame(BehaviourTestBed& bed, std::string_view member)
{
    return GetVideoCurrentFrame(ObjectNamed(bed, member));
}

bool Playing(BehaviourTestBed& bed, std::string_view member)
{
    return IsVideoPlaying(ObjectNamed(bed, member));
}

// Looks the member's object up as a drawable and uses it at once, so the member must name a
// drawable that is loaded.
bool Visible(BehaviourTestBed& bed, std::string_view member)
{
    return bed.Find<TVDrawable>(ObjectOf(member))->IsVisible();
}

// Builds the name of an array member: "m_bac_light" and 2 give "m_bac_light[2]".
std::string Element(std::string_view member, std::size_t i)
{
    return std::string(member) + "[" + std::to_string(i) + "]";
}

TEST(CellLocks, EachStatePlaysItsSegmentOrLeavesTheLockStill)
{
    struct Row {
        std::int64_t state;
        std::uint32_t frame;
        bool playing;
    };
    const std::uint32_t still = 1;
    // States 0, 3 and 255 leave the video on its first frame. States 1 and 2 start it at key frame
    // 0 or 1 of lock 0. State 4 resumes at the stored frame 45, which reads 46 after the step.
    const Row rows[] = {{0, still, false},
                        {1, static_cast<std::uint32_t>(LockKeyFrame(0, 0)), true},
                        {2, static_cast<std::uint32_t>(LockKeyFrame(0, 1)), true},
                        {3, still, false},
                        // Setting a frame steps the video once.
                        {4, 46, true},
                        {255, still, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        CellState state;
        // Only lock 0 varies; the other three keep the values of the sample state.
        state.lockStates[0] = row.state;
        auto bed = LoadedAlone(CellCase(w3_sc_locks::kKey, state));
        EXPECT_EQ(ShownOn(*bed, "m_lock_panel[0]"), ObjectNamed(*bed, "m_lock_panel_state[0]"));
        EXPECT_EQ(Frame(*bed, "m_lock_panel_state[0]"), row.frame);
        EXPECT_EQ(Playing(*bed, "m_lock_panel_state[0]"), row.playing);
        bed->Frames(3);
        if (row.state == 4) {
            EXPECT_GT(Frame(*bed, "m_lock_panel_state[0]"), 45u) << "a resuming lock plays on from its frame";
        }
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(CellLocks, LeavingTheCellPublishesTheStatesReadAtStart)
{
    auto bed = LoadedAlone(CellCase(w3_sc_locks::kKey));
    // Still all zero after Start: the cell publishes when it is left, not when it is entered.
    EXPECT_EQ(bed->store.Get<TVCellLockTable>().states, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    // A change after Start is not what the lock showed: the states read stand.
    bed->State(LockStatePath(1))->Value()->SetU8(3);
    // Loading another node leaves the cell and so triggers the publishing. Lock 1 was set to 3 in
    // between, yet its entry is the 0 read at Start.
    bed->Load({3, 5, 100});
    EXPECT_EQ(bed->store.Get<TVCellLockTable>().states, (std::array<std::uint8_t, 4>{2, 0, 4, 1}));
}

TEST(CellLocks, ShowLockPanels)
{
    auto bed = LoadedAlone(CellCase(w3_sc_locks::kKey));
    auto* locks = bed->Find<w3_sc_locks>(w3_sc_locks::kKey);
    // The pointer is used right below, so the test must stop here if the behaviour was not loaded.
    ASSERT_NE(locks, nullptr);
    for (bool visible : {true, false}) {
        locks->ShowLockPanels(visible);
        for (std::size_t i = 0; i < kCellLocks; ++i)
            EXPECT_EQ(Visible(*bed, Element("m_lock_panel", i)), visible);
    }
}

// Key frame j of a lock as an unsigned number, to compare with Frame. Segment j of a lock runs
// from Kf(lock, j) to Kf(lock, j + 1).
std::uint32_t Kf(std::size_t lock, std::size_t j)
{
    return static_cast<std::uint32_t>(LockKeyFrame(lock, j));
}

TEST(CellSubnodes, TheSharedLocksLoopTheirSegmentsAndTheOwnFollowsTheTable)
{
    // The sample state: quartz 2, ruby 0, roc 4 at 100, nara 1; the roc's sub-node.
    auto bed = LoadedAlone(CellCase(w3_sc_subnodes::kKey));
    EXPECT_EQ(ShownOn(*bed, "m_lock_panel"), ObjectNamed(*bed, "m_lock_panel_state"));
    EXPECT_EQ(bed->Find<TVDrawable>("m_lock_panel")->GetLayerGroup(), w3_sc_subnodes::kOwnLockGroup);
    EXPECT_EQ(GetVideoFPS(ObjectNamed(*bed, "m_lock_panel_state")), 15u);
    EXPECT_EQ(Frame(*bed, "m_lock_panel_state"), 100u);
    // State 2 starts at key frame 1 and, two lines below, state 1 starts at key frame 0. Ruby's
    // state 0 leaves its video on frame 1.
    EXPECT_EQ(Frame(*bed, "m_shared_lock_panel_state[0]"), Kf(0, 1));
    EXPECT_EQ(Frame(*bed, "m_shared_lock_panel_state[1]"), 1u);
    EXPECT_FALSE(Playing(*bed, "m_shared_lock_panel_state[2]")) << "the own lock's shared view is left alone";
    EXPECT_EQ(Frame(*bed, "m_shared_lock_panel_state[3]"), Kf(3, 0));

    bed->Frames(kSegmentFrames);
    // Quartz and nara loop in their segments; the roc stopped at kf[3] after
    // its one segment, the table (nothing published) holding 0.
    for (std::size_t lock : {0u, 3u}) {
        SCOPED_TRACE(lock);
        // State 2 loops from key frame 1 to 2 and state 1 from 0 to 1. Where exactly a loop stands
        // after so many frames is left open, so the checks only bound it by the ends of its
        // segment.
        const std::size_t from = lock == 0 ? 1 : 0;
        EXPECT_TRUE(Playing(*bed, Element("m_shared_lock_panel_state", lock)));
        EXPECT_GE(Frame(*bed, Element("m_shared_lock_panel_state", lock)), Kf(lock, from));
        EXPECT_LE(Frame(*bed, Element("m_shared_lock_panel_state", lock)), Kf(lock, from + 1));
    }
    EXPECT_FALSE(Playing(*bed, "m_lock_panel_state"));
    // The roc resumed at 100 inside its last segment, so a single pass ends exactly on key frame
    // 3.
    EXPECT_EQ(Frame(*bed, "m_lock_panel_state"), Kf(2, 3));
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

TEST(CellSubnodes, TheStatePublishedByTheCellWinsFromTheSecondLoopOn)
{
    struct Row {
        std::int64_t cellState;
        bool loops;
        std::size_t from;
    };
    // A published 4 loops between key frames 2 and 3, a 1 between 0 and 1, and a 2 between 1 and
    // 2. A 3 has no segment, so the lock stops after its first pass.
    const Row rows[] = {{4, true, 2}, {1, true, 0}, {2, true, 1}, {3, false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cellState);
        CellState cell;
        cell.lockStates[2] = row.cellState;
        auto bed = std::make_unique<BehaviourTestBed>();
        AddNoteSounds(*bed);
        bed->SetState(CellStateRows(cell));
        // The cell must start with the row's state in place, because it later publishes what it
        // read here.
        bed->Load(kCellNode, CellNodeRecipe());
        // The sub-node reads the sample's roc state 4 at 100 whatever the cell showed.
        bed->State(LockStatePath(2))->Value()->SetU8(4);
        const BehaviourCase c = CellCase(w3_sc_subnodes::kKey);
        // Takes just the key frames from the case. Applying all its rows could put the sample's
        // lock states back over the ones set above.
        for (const StateRow& keyFrame : c.state)
            if (keyFrame.path.starts_with("global.state.cell_keys."))
                bed->SetState({keyFrame});
        NodeRecipe recipe;
        recipe.Objects(c.objects).Behaviour(c.key, LinesOf(c.members), c.key);
        bed->Load(c.node, recipe);
        // The same in each row: the first pass follows the sub-node's own state, and the published
        // one takes over after it.
        EXPECT_EQ(Frame(*bed, "m_lock_panel_state"), 100u);
        bed->Frames(kSegmentFrames);
        EXPECT_EQ(Playing(*bed, "m_lock_panel_state"), row.loops);
        if (row.loops) {
            EXPECT_GE(Frame(*bed, "m_lock_panel_state"), Kf(2, row.from));
            EXPECT_LE(Frame(*bed, "m_lock_panel_state"), Kf(2, row.from + 1));
        }
        // After the first pass the behaviour reports the published state, no longer the 4 it
        // started with.
        EXPECT_EQ(bed->Find<w3_sc_subnodes>(w3_sc_subnodes::kKey)->State(2), row.cellState);
    }
}

TEST(CellSubnodes, AMaterialAboveTheLastLockShowsAllFourAsSharedViews)
{
    // The locks are numbered 0 to 3, so material 4 belongs to none of them and no lock is the
    // sub-node's own.
    auto bed = LoadedAlone(CellCase(w3_sc_subnodes::kKey, {}, 4));
    EXPECT_EQ(Frame(*bed, "m_shared_lock_panel_state[2]"), 100u);
    EXPECT_TRUE(Playing(*bed, "m_shared_lock_panel_state[2]"));
    EXPECT_FALSE(Playing(*bed, "m_lock_panel_state"));
    // The one warning is expected here, unlike in the tests that ask for zero.
    EXPECT_EQ(bed->Warnings(), 1u) << bed->LogSinceStart();
    bed->Frames(kSegmentFrames);
    EXPECT_TRUE(Playing(*bed, "m_shared_lock_panel_state[2]"));
    // As a shared view the roc keeps looping from key frame 2, where as the own lock with nothing
    // published it stops after one pass.
    EXPECT_GE(Frame(*bed, "m_shared_lock_panel_state[2]"), Kf(2, 2));
}

TEST(CellSubnodes, EqualKeyFramesStopEachTickAndNeitherRecurseNorHang)
{
    BehaviourCase c = CellCase(w3_sc_subnodes::kKey);
    // With all key frames at 20 a segment ends where it begins, so a video stops as soon as it is
    // started. A stop that restarted the video on the spot would call itself without end; reaching
    // the checks below is part of the test.
    for (StateRow& row : c.state)
        if (row.path.starts_with("global.state.cell_keys."))
            row.value = std::int64_t{20};
    auto bed = LoadedAlone(c);
    bed->Frames(50);
    for (std::size_t lock : {0u, 3u})
        EXPECT_EQ(Frame(*bed, Element("m_shared_lock_panel_state", lock)), 20u);
}

TEST(CellSubnodes, TheRocSliderOnTheVizevTabResumesTheSubNodeThereAfterAReload)
{
    const BehaviourCase c = CellCase(w3_sc_subnodes::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // The baseline: it shows that the 60 read after the reload comes from the slider and not from
    // the sample state.
    ASSERT_EQ(Frame(bed, "m_lock_panel_state"), 100u);

    TVVizevContext tab{binding.Slots()};
    VizevSetLockFrame(tab, TVVizevLock::Roc, 60);
    // The sub-node reads its state when it starts, so the new frame shows after it has been loaded
    // again.
    bed.Reload();
    // A missing behaviour gives 0 and fails the comparison instead of crashing the test.
    EXPECT_EQ(bed.Find<w3_sc_subnodes>(c.key) ? bed.Find<w3_sc_subnodes>(c.key)->State(2) : 0, 4);
    EXPECT_EQ(Frame(bed, "m_lock_panel_state"), 60u);
    bed.Frames(10);
    EXPECT_GT(Frame(bed, "m_lock_panel_state"), 60u) << "towards kf[3]";
}

TEST(CellFigurines, TheContainerAndStatueLights)
{
    struct Row {
        bool atNara, c0, c1;
        std::array<bool, 3> container;
        std::array<bool, 3> statue;
    };
    // All eight combinations of the three flags. The container lights are 0 and 1 away from nara
    // and 1 and 2 at nara. Away from nara, c0 lights statue light 0 and c1 light 1; at nara, c0
    // lights both 1 and 2, and c1 has no effect.
    const Row rows[] = {
        {false, false, false, {true, true, false}, {false, false, false}},
        {false, true, false, {true, true, false}, {true, false, false}},
        {false, false, true, {true, true, false}, {false, true, false}},
        {false, true, true, {true, true, false}, {true, true, false}},
        {true, false, false, {false, true, true}, {false, false, false}},
        {true, true, false, {false, true, true}, {false, true, true}},
        {true, false, true, {false, true, true}, {false, false, false}},
        {true, true, true, {false, true, true}, {false, true, true}},
    };
    for (const Row& row : rows)
        for (bool broken : {false, true}) {
            SCOPED_TRACE(::testing::Message() << row.atNara << row.c0 << row.c1 << " broken " << broken);
            CellState state;
            state.bacAtNara = row.atNara;
            state.statueInRoc = row.c0;
            state.statueInNara = row.c1;
            // A broken nara overrides the table: all lights go dark and the nara panel is hidden,
            // so each row is run twice.
            state.naraBroken = broken;
            auto bed = LoadedAlone(CellCase(w3_sc_figurines::kKey, state));
            for (std::size_t i = 0; i < w3_sc_figurines::kLights; ++i) {
                EXPECT_EQ(Visible(*bed, Element("m_bac_light", i)), row.container[i] && !broken) << i;
                EXPECT_EQ(Visible(*bed, Element("m_statue_in_bac_light", i)), row.statue[i] && !broken) << i;
            }
            EXPECT_EQ(Visible(*bed, "m_nara_panel"), !broken);
            // Switches off both groups whatever the flags say, including lights that were already
            // dark.
            bed->Find<w3_sc_figurines>(w3_sc_figurines::kKey)->ShowLights(false);
            for (std::size_t i = 0; i < w3_sc_figurines::kLights; ++i) {
                EXPECT_FALSE(Visible(*bed, Element("m_bac_light", i)));
                EXPECT_FALSE(Visible(*bed, Element("m_statue_in_bac_light", i)));
            }
        }
}

TEST(CellFigurines, StartShowsTheUpperFigurinesAndHidesTheLowerAndTheFlashes)
{
    auto bed = LoadedAlone(CellCase(w3_sc_figurines::kKey));
    EXPECT_EQ(ShownOn(*bed, "m_figurines_haut_panel[0]"), ObjectNamed(*bed, "m_figurines_haut_panel_state[2]"));
    EXPECT_EQ(ShownOn(*bed, "m_figurines_haut_panel[1]"), ObjectNamed(*bed, "m_figurines_haut_panel_state[3]"));
    for (std::string_view panel : {"m_figurines_bas_panel[0]", "m_figurines_bas_panel[1]",
                                   "m_flash_d_roche_explosion_panel", "m_flash_d_sans_roche_panel",
                                   "m_flash_g_avec_roche_panel", "m_flash_g_sans_roche_panel"})
        EXPECT_FALSE(Visible(*bed, panel)) << panel;
    // This panel was found hidden just above, yet its picture is already in place: what a panel
    // shows and whether it is visible are set apart from each other.
    EXPECT_EQ(ShownOn(*bed, "m_flash_g_sans_roche_panel"), ObjectNamed(*bed, "m_flash_g_sans_roche_panel_state"));
    EXPECT_EQ(ShownOn(*bed, "m_nara_panel"), ObjectNamed(*bed, "m_nara_panel_state"));
}

TEST(CellLocksFigurines, Robustness)
{
    for (std::string_view key : {w3_sc_locks::kKey, w3_sc_subnodes::kKey, w3_sc_figurines::kKey}) {
        SCOPED_TRACE(key);
        const BehaviourCase c = CellCase(key);
        ExpectManifestBindsQuietly(c);
        std::vector<RobustnessCase> cases = RobustnessTable(c);
        // The sub-node waits for its videos to stop, so it gets one more case, in which the own
        // lock and a shared one both point at an ordinary video.
        if (key == w3_sc_subnodes::kKey)
            cases.push_back({"a plain video as stop source", [](BehaviourCase& b) {
                                 MemberOf(b, "m_lock_panel_state").value = "w3_z05_n092.spare_w3_sc_subnodes";
                                 MemberOf(b, "m_shared_lock_panel_state[0]").value = "w3_z05_n092.spare_w3_sc_subnodes";
                             }});
        // The callback is empty: beyond what the table run checks itself, no case has a result of
        // its own to compare.
        RunRobustnessTable(c, cases, [](BehaviourTestBed&, const RobustnessCase&) {});
    }
}

}  // namespace
}  // namespace vt::gametest
