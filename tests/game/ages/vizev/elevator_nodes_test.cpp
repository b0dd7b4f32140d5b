// The Vizev elevator's nodes loaded in their nodes: the cab, its doors and
// the ways into it at every saved position, the shaft blocked or not, bad
// data, and a Vizev tab edit reaching the upper call button.
#include "game/ages/vizev/elevator_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/model/state_rules/vizev_rules.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// The eight behaviours that the manifest and bad-data tests run over. A further elevator behaviour
// needs an entry here to be covered by both.
constexpr std::string_view kElevatorKeys[] = {w3_ascenseur::kKey, w3_z01_n200::kKey, w3_ascenseur_static::kKey,
                                              w3_z01_n100::kKey,  w3_z01_n190::kKey, w3_z05_n020::kKey,
                                              w3_z02_n020::kKey,  w3_z01_n080::kKey};

// Loads a behaviour in its node with the cab saved at the given position. For w3_z01_n080 the
// position is not written; the state its own test varies is kBlockedUpPath.
std::unique_ptr<BehaviourTestBed> AtPosition(std::string_view key, std::int64_t position)
{
    BehaviourCase c = VizevNodeCase(key);
    if (key != w3_z01_n080::kKey)
        StateOf(c, kElevatorPath).value = position;
    return LoadedCase(c);
}

// A call-button node of the upper or lower level: doors at their key frames
// and the way in open only at its level.
void ExpectCallNode(BehaviourTestBed& bed, bool here, std::string_view hotspot)
{
    // The call button shows wherever the cab is, so it is checked without regard to `here`.
    EXPECT_EQ(ShownOn(bed, "m_callbutton_panel"), ObjectNamed(bed, "m_callbutton_panel_state"));
    EXPECT_EQ(HotspotOn(bed, hotspot), here);
    for (std::size_t i = 0; i < ElevatorCallNode::kDoors; ++i) {
        const std::string panel = "m_ascenseur_panel[" + std::to_string(i) + "]";
        const std::string state = "m_ascenseur_panel_state[" + std::to_string(i) + "]";
        // With the cab elsewhere a door panel must show nothing at all, not its video at some
        // other frame. The frame is therefore checked just where the video is shown.
        EXPECT_EQ(ShownOn(bed, panel), here ? ObjectNamed(bed, state) : nullptr);
        if (here) {
            // The doors take the key frames in order from 0, so door i must rest at KeyFrameAt(i).
            EXPECT_EQ(FrameOf(bed, state), static_cast<std::uint32_t>(KeyFrameAt(i)));
        }
    }
}

TEST(ElevatorNodes, EachLevelShowsTheCabOnlyWhereItStands)
{
    // Five positions against three level constants: at least two of them name no level, and there
    // the cab must be hidden and the ways in closed in all the level nodes below.
    for (std::int64_t position : {0, 1, 2, 3, 255}) {
        SCOPED_TRACE("position " + std::to_string(position));
        {
            auto bed = AtPosition(w3_z01_n190::kKey, position);
            ExpectCallNode(*bed, position == kElevatorUpperLevel, "m_h_to_w3_z01_n200");
            EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
        }
        {
            auto bed = AtPosition(w3_z05_n020::kKey, position);
            ExpectCallNode(*bed, position == kElevatorLowerLevel, "m_h_to_w3_z05_n010");
        }
        {
            // The middle level has two separately named cab panels instead of a numbered row of
            // doors, so ExpectCallNode does not fit. Their videos must rest at key frames 8 and 9.
            auto bed = AtPosition(w3_z02_n020::kKey, position);
            const bool here = position == kElevatorMiddleLevel;
            EXPECT_EQ(ShownOn(*bed, "m_callbutton_panel"), ObjectNamed(*bed, "m_callbutton_panel_video"));
            EXPECT_EQ(HotspotOn(*bed, "m_h_to_w3_z02_n010"), here);
            EXPECT_EQ(ShownOn(*bed, "m_ascenseur01_panel"),
                      here ? ObjectNamed(*bed, "m_ascenseur01_panel_descend_video") : nullptr);
            EXPECT_EQ(ShownOn(*bed, "m_ascenseur02_panel"),
                      here ? ObjectNamed(*bed, "m_ascenseur02_panel_descend_video") : nullptr);
            if (here) {
                EXPECT_EQ(FrameOf(*bed, "m_ascenseur01_panel_descend_video"), static_cast<std::uint32_t>(KeyFrameAt(8)));
                EXPECT_EQ(FrameOf(*bed, "m_ascenseur02_panel_descend_video"), static_cast<std::uint32_t>(KeyFrameAt(9)));
            }
        }
        {
            // This node shows a still picture of the cab, tied to the upper level like the call
            // node of w3_z01_n190.
            auto bed = AtPosition(w3_z01_n100::kKey, position);
            EXPECT_EQ(ShownOn(*bed, "m_ascenseur_panel"),
                      position == kElevatorUpperLevel ? ObjectNamed(*bed, "m_ascenseur_panel_video_static") : nullptr);
        }
        // The two control panels do not depend on the position: the same picture at key frame 4 is
        // expected for all five values.
        for (std::string_view key : {w3_ascenseur::kKey, w3_z01_n200::kKey}) {
            SCOPED_TRACE(key);
            auto bed = AtPosition(key, position);
            EXPECT_EQ(ShownOn(*bed, "m_asccontrole_panel"), ObjectNamed(*bed, "m_asccontrole_panel_state"));
            EXPECT_EQ(FrameOf(*bed, "m_asccontrole_panel_state"), static_cast<std::uint32_t>(KeyFrameAt(4)));
        }
    }
}

TEST(ElevatorNodes, KeyFramesAreHeldToTheirVideos)
{
    // Both ends of the range are tried: -5 and 0 must land on the first frame, 999 on the last. A
    // negative value turned into an unsigned one before the limits were applied would be huge, and
    // would end on the last frame instead.
    for (std::int64_t frame : {-5, 0, 999}) {
        SCOPED_TRACE("key frame " + std::to_string(frame));
        BehaviourCase c = VizevNodeCase(w3_z01_n200::kKey);
        StateOf(c, "global.state.vizev_keys.m_asccontrole_panel_state_kf_neutral").value = frame;
        auto bed = LoadedCase(c);
        auto* lever = bed->Find<TVVideo>("m_asccontrole_panel_state");
        EXPECT_EQ(lever->CurrentFrame(), frame > 0 ? lever->RangeEnd() : lever->RangeStart());
    }
}

TEST(ElevatorNodes, TheStandingCabComparesItsLevelWidened)
{
    // The values are chosen to collide if cut to eight bits: 258 would become 2, and -1 would
    // equal 255. Compared at full width neither pair matches, so the cab shows just for 0 with 0
    // and 2 with 2.
    for (std::int64_t present : {-1, 0, 2, 258})
        for (std::int64_t position : {0, 1, 2, 255}) {
            SCOPED_TRACE("present " + std::to_string(present) + ", position " + std::to_string(position));
            BehaviourCase c = VizevNodeCase(w3_ascenseur_static::kKey);
            // The level reaches the behaviour as manifest text and the position as a state value,
            // so the two arrive by different routes before they are compared.
            MemberOf(c, "m_elevator_present_level").value = std::to_string(present);
            StateOf(c, kElevatorPath).value = position;
            auto bed = LoadedCase(c);
            EXPECT_EQ(ShownOn(*bed, "m_elevator_panel"),
                      position == present ? ObjectNamed(*bed, "m_elevator_panel_state") : nullptr);
        }
}

TEST(ElevatorNodes, TheShaftClosesOneWayOutBlockedOrNot)
{
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "blocked" : "not blocked");
        BehaviourCase c = VizevNodeCase(w3_z01_n080::kKey);
        StateOf(c, kBlockedUpPath).value = blocked;
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_callbutton_panel"), ObjectNamed(*bed, "m_callbutton_panel_state"));
        // Both ways are checked in both states, so a node with the two open together, or with
        // neither open, fails.
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w3_z01_n250"), blocked);
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w3_z01_n081"), !blocked);
        // The second index, 1, is the picture used when the shaft is blocked. When it is not, the
        // panel must stay empty instead of showing another entry.
        for (std::size_t j = 0; j < w3_z01_n080::kCabParts; ++j) {
            const std::string part = "m_ascenseur_panel[" + std::to_string(j) + "]";
            const std::string state = "m_ascenseur_panel_state[" + std::to_string(j) + "][1]";
            EXPECT_EQ(ShownOn(*bed, part), blocked ? ObjectNamed(*bed, state) : nullptr);
        }
    }
}

TEST(ElevatorNodes, TheFullManifestsBindQuietly)
{
    for (std::string_view key : kElevatorKeys) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(VizevNodeCase(key));
    }
}

TEST(ElevatorNodes, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : kElevatorKeys) {
        SCOPED_TRACE(key);
        const BehaviourCase base = VizevNodeCase(key);
        std::vector<RobustnessCase> cases = RobustnessTable(base);
        // The callback is handed the bed and the case but not the behaviour, hence the captured
        // key. It adds checks to a single case, picked by its name, so renaming that case would
        // silently switch them off.
        RunRobustnessTable(base, cases, [key](BehaviourTestBed& bed, const RobustnessCase& robustness) {
            // The control panels read no position.
            if (robustness.name != "variables of another type" || key == w3_ascenseur::kKey ||
                key == w3_z01_n200::kKey)
                return;
            // A position of another type reads as the lower level.
            EXPECT_GT(bed.Warnings(), 0u);
            // The fallback is seen from both sides: the way in opens at the lower level and stays
            // shut at the upper one. The remaining behaviours are held to the warning alone.
            if (key == w3_z05_n020::kKey) {
                EXPECT_TRUE(HotspotOn(bed, "m_h_to_w3_z05_n010"));
            }
            if (key == w3_z01_n190::kKey) {
                EXPECT_FALSE(HotspotOn(bed, "m_h_to_w3_z01_n200"));
            }
        });
    }
}

TEST(ElevatorNodes, AnUpperLevelChosenOnTheVizevTabShowsAfterAReload)
{
    const BehaviourCase c = VizevNodeCase(w3_z01_n190::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // The saved position must not be the upper level already, or the edit would change nothing
    // that can be seen.
    ASSERT_FALSE(HotspotOn(bed, "m_h_to_w3_z01_n200"));

    TVVizevContext tab{binding.Slots()};
    // The tab's first choice is the upper level.
    VizevSetElevatorLevel(tab, 0);
    // The node is loaded again so that the behaviour starts from the edited position; button,
    // doors and way in are then checked together.
    bed.Reload();

    ExpectCallNode(bed, true, "m_h_to_w3_z01_n200");
}

}  // namespace
}  // namespace vt::gametest
