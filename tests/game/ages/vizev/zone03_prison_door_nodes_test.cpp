// The Vizev's chest nodes and prison door loaded in their nodes: the bolt at
// every saved fraction, the lid from the node the player comes from, the
// chest's layer groups, the door open or closed, bad data, and a Vizev tab
// edit reaching the opened chest.
#include "game/ages/vizev/zone03_prison_door_nodes.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "app/model/state_rules/vizev_rules.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// The tests load the chest and door nodes with chosen saved values or a chosen previous node, then
// compare panels and video frames with what those values call for. Expected frames come from
// FrameAtFraction, which asks the video itself, and BoltOf tells which video carries the bolt. The
// last test goes the longer way: it edits the state through the tab's rules and reloads the node.
// The array also holds the door's key, which has no bolt, so bolt checks must leave it out.
constexpr std::string_view kChestKeys[] = {w3_z03_n050::kKey, w3_z03_n053::kKey, w3_z05_n030::kKey};

// The bolt's video of each chest node.
std::string_view BoltOf(std::string_view key)
{
    // Any key but w3_z03_n050 gets the second name, the door's too, so callers have to filter that
    // key out first.
    return key == w3_z03_n050::kKey ? "m_panel_states_inside_chest[0]" : "m_panel_state[0]";
}

std::uint32_t FrameAtFraction(BehaviourTestBed& bed, std::string_view video, float t)
{
    // Computed from the loaded video and not written as a number, so the expectations follow when
    // the case's video gets another length.
    return GetVideoFrameAtFraction(ObjectNamed(bed, video), t);
}

TEST(ChestNodes, TheBoltStandsAtItsSavedFractionHeldToItsRange)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Row {
        double saved;
        float shown;
        bool warned;
    };
    // A game-state cell never takes a NaN (no store of one is a change), so
    // the reader's NaN rule is the kit's own test.
    const Row rows[] = {{0.0, 0.0f, false}, {0.5, 0.5f, false}, {1.0, 1.0f, false}, {-1.0, 0.0f, true},
                        {2.0, 1.0f, true},  {kInf, 1.0f, true}, {-kInf, 0.0f, true}};
    // The door node is left out, as it has no bolt. The ends 0 and 1 must load silently, while 2.0
    // is held to 1 and -1.0 to 0, each with exactly one warning.
    for (std::string_view key : {w3_z03_n050::kKey, w3_z03_n053::kKey})
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(key) + ", bolt " + std::to_string(row.saved));
            BehaviourCase c = VizevNodeCase(key);
            StateOf(c, kBoltPath).value = row.saved;
            auto bed = LoadedCase(c);
            EXPECT_EQ(FrameOf(*bed, BoltOf(key)), FrameAtFraction(*bed, BoltOf(key), row.shown));
            EXPECT_EQ(bed->Warnings(), row.warned ? 1u : 0u) << bed->LogSinceStart();
        }
}

TEST(ChestNodes, TheLidIsOpenOnlyComingFromTheOpenedChest)
{
    struct Row {
        TVNodeLocation previous;
        bool open;
    };
    // The second row differs from the opened chest only in its node and the third only in its
    // world, so comparing the node number alone would fail the test.
    for (const Row row : {Row{{3, 3, 53}, true}, Row{{3, 3, 54}, false}, Row{{2, 3, 53}, false}}) {
        SCOPED_TRACE("from " + std::to_string(row.previous.world) + "/" + std::to_string(row.previous.zone) + "/" +
                     std::to_string(row.previous.node));
        // LoadedCase gets a pointer to the previous node; the row is declared before the bed and
        // so outlives it.
        auto bed = LoadedCase(VizevNodeCase(w3_z03_n050::kKey), &row.previous);
        // Find takes the object's name, m_panel_state_1, while the helpers take the member's name,
        // m_panel_state[1]; both mean the lid's video.
        auto* lid = bed->Find<TVVideo>("m_panel_state_1");
        EXPECT_EQ(lid->CurrentFrame(), row.open ? FrameAtFraction(*bed, "m_panel_state[1]", 1.0f) : lid->RangeStart());
        // The panels show their states in every row: the previous node decides the lid's frame,
        // not what is shown.
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string n = "[" + std::to_string(i) + "]";
            EXPECT_EQ(ShownOn(*bed, "m_panel" + n), ObjectNamed(*bed, "m_panel_state" + n));
        }
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string n = "[" + std::to_string(i) + "]";
            EXPECT_EQ(ShownOn(*bed, "m_panel_inside_chest" + n), ObjectNamed(*bed, "m_panel_states_inside_chest" + n));
        }
    }
}

TEST(ChestNodes, ThePanelsJoinTheLayerGroupTheLinesName)
{
    struct Row {
        std::string_view key;
        std::string_view member;
        std::vector<std::string_view> panels;
    };
    // In w3_z03_n053 the layer member governs the m_indice_panel as well as the two numbered
    // panels.
    const Row rows[] = {{w3_z03_n050::kKey, "m_default_layer", {"m_panel[0]", "m_panel[1]"}},
                        {w3_z03_n053::kKey, "m_default_layer_index", {"m_panel[0]", "m_panel[1]", "m_indice_panel"}}};
    for (const Row& row : rows)
        // Groups outside 0..5 are kept out of the render layers' lists.
        for (std::int32_t group : {-1, 0, 3, 9}) {
            SCOPED_TRACE(std::string(row.key) + ", group " + std::to_string(group));
            BehaviourCase c = VizevNodeCase(row.key);
            // Member values are kept as text in the case, hence the conversion of the number.
            MemberOf(c, row.member).value = std::to_string(group);
            auto bed = LoadedCase(c);
            for (std::string_view panel : row.panels)
                EXPECT_EQ(bed->Find<TVVideoSurface>(ObjectOf(panel))->GetLayerGroup(), group);
            // The surfaces keep even -1 and 9 as their group, so two frames are run to take those
            // values through the drawing too.
            bed->Frames(2);
        }
}

TEST(PrisonDoor, ShowsTheDoorOpenOrClosed)
{
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        BehaviourCase c = VizevNodeCase(w3_z05_n030::kKey);
        StateOf(c, kPrisonDoorPath).value = open;
        auto bed = LoadedCase(c);
        for (std::size_t i = 0; i < w3_z05_n030::kDoorPanels; ++i) {
            const std::string n = "[" + std::to_string(i) + "]";
            // Open shows panel 2 alone, closed shows panels 0 and 1; a panel that is not shown
            // must hold no video at all.
            const bool shown = open ? i == 2 : i < 2;
            EXPECT_EQ(ShownOn(*bed, "m_prisondoor_panel" + n),
                      shown ? ObjectNamed(*bed, "m_prisondoor_panel_state" + n) : nullptr);
        }
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w3_z05_n040"), open);
    }
}

TEST(ChestNodes, TheFullManifestsBindQuietly)
{
    for (std::string_view key : kChestKeys) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(VizevNodeCase(key));
    }
}

TEST(ChestNodes, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : kChestKeys) {
        SCOPED_TRACE(key);
        const BehaviourCase base = VizevNodeCase(key);
        RunRobustnessTable(base, RobustnessTable(base), [key](BehaviourTestBed& bed, const RobustnessCase& robustness) {
            // Only the row that changes the variables' types is checked here, and the door is
            // skipped because it has no bolt video to read.
            if (key == w3_z05_n030::kKey || robustness.name != "variables of another type")
                return;
            // A bolt of another type reads as 0.
            EXPECT_EQ(FrameOf(bed, BoltOf(key)), FrameAtFraction(bed, BoltOf(key), 0.0f));
            EXPECT_GT(bed.Warnings(), 0u);
        });
    }
}

TEST(ChestNodes, ALabNutSetOnTheVizevTabShowsAfterAReload)
{
    const BehaviourCase c = VizevNodeCase(w3_z03_n053::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    // The binding supplies the slots through which the tab writes to this scene's state, so it
    // works on the same variables the node reads.
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // Pins the starting point: the sample bolt stands half-way, so the later frame can only come
    // from the edit.
    ASSERT_EQ(FrameOf(bed, "m_panel_state[0]"), FrameAtFraction(bed, "m_panel_state[0]", 0.5f));

    TVVizevContext tab{binding.Slots()};
    // 60 is far above the bolt's range of 0 to 1, so the bolt is expected at its end with one
    // warning, just like a saved 2.0.
    VizevSetLabNutPosition(tab, 60.0f);
    // The frame is set when the node loads, so the edit needs this reload before it can be seen.
    bed.Reload();

    EXPECT_EQ(FrameOf(bed, "m_panel_state[0]"), FrameAtFraction(bed, "m_panel_state[0]", 1.0f));
    EXPECT_EQ(bed.Warnings(), 1u) << bed.LogSinceStart();
}

}  // namespace
}  // namespace vt::gametest
