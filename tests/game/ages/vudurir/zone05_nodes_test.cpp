// Vudurir's zone 05 nodes in their nodes: Zizurodo's two nodes, the levers,
// the falls and trap door with the irrigation open or closed, the luminous
// panel, the pinhole's yaw, video and rail with saved positions in and out
// of range, and the outlet set on the Vudurir tab reaching the falls.
#include "game/ages/vudurir/zone05_nodes.h"

#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "render/video/video.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using namespace vudurir;

// Both sweeps at the end of the test list walk these keys, so a node class missing here gets
// neither the manifest check nor the bad data table.
constexpr std::string_view kZoneKeys[] = {w4_z05_n030::kKey, w4_z05_n050::kKey, w4_z05_n060::kKey,
                                          w4_z05_n121::kKey, w4_z05_n130::kKey, w4_z05_stenope::kKey};

TEST(ZoneFiveZizurodo, AtNode030HeRunsOnlyWhenHereWithTheKeySolved)
{
    // All four pairs of flags are tried, each on a fresh case and bed, so nothing set for one pair
    // carries over. Only here = true with solved = true may show, play and loop the panel; either
    // flag alone must leave all three off.
    for (bool here : {false, true})
        for (bool solved : {false, true}) {
            SCOPED_TRACE(::testing::Message() << here << solved);
            BehaviourCase c = VudurirNodeCase(w4_z05_n030::kKey);
            SetState(c, GeneralPath("is_zizurodo_n130"), here);
            SetState(c, std::string(kKeySuccessPath), solved);
            auto bed = LoadedCase(c);
            const bool runs = here && solved;
            EXPECT_EQ(ShownOn(*bed, "m_zizurodo_panel") != nullptr, runs);
            EXPECT_EQ(Playing(*bed, "m_zizurodo_panel_state"), runs);
            EXPECT_EQ(Looping(*bed, "m_zizurodo_panel_state"), runs);
        }
}

// With both flags true, the first-visit flag picks between the two videos: true shows element 0
// and narrows the view to 71, false shows and plays element 1 and leaves the view alone. If either
// flag is false the scene stays empty and the way to 131 is open instead.
TEST(ZoneFiveZizurodo, HisSceneShowsTheFirstVisitAtSeventyOneDegreesOrPlaysTheLaterOne)
{
    struct Row {
        bool here, solved, first;
        const char* shown;
        bool laterPlaying, wayOn;
        float fieldOfView;
    };
    const float wide = 90.0f;
    const Row rows[] = {
        {true, true, true, "m_zizurodo_panel_state[0]", false, false, 71.0f},
        {true, true, false, "m_zizurodo_panel_state[1]", true, false, wide},
        {true, false, true, "", false, true, wide},
        {false, true, true, "", false, true, wide},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.here << row.solved << row.first);
        BehaviourCase c = VudurirNodeCase(w4_z05_n130::kKey);
        SetState(c, GeneralPath("is_zizurodo_n130"), row.here);
        SetState(c, std::string(kKeySuccessPath), row.solved);
        SetState(c, GeneralPath("is_zizurodo_first_time_n130"), row.first);
        BehaviourTestBed bed;
        bed.SetState(c.state);
        // Set before Load, because the node may change it while loading. A row that expects 90
        // then shows that the node left the value alone; setting it afterwards would wipe out the
        // 71 of the first row.
        bed.cameras.SetFieldOfView(wide);
        bed.Load(c.node, RecipeOf(c));
        // The first character of the name decides: a row without a name expects nullptr and skips
        // the object lookup.
        EXPECT_EQ(ShownOn(bed, "m_zizurodo_panel"), *row.shown ? ObjectNamed(bed, row.shown) : nullptr);
        EXPECT_EQ(Playing(bed, "m_zizurodo_panel_state[1]"), row.laterPlaying);
        // Looping follows the two scene flags and not the choice of video. In the first row
        // element 1 is already set to loop although it is neither shown nor playing.
        EXPECT_EQ(Looping(bed, "m_zizurodo_panel_state[1]"), row.here && row.solved);
        EXPECT_EQ(HotspotOn(bed, "m_h_w4_z05_n131"), row.wayOn);
        EXPECT_FLOAT_EQ(bed.cameras.FieldOfView(), row.fieldOfView);
        // Leaving resets the angle limits and keeps the field of view.
        bed.cameras.SetPitchMin(-10.0f);
        // Loading another node is what makes this one leave. The lower pitch limit was moved to
        // -10 just before, so reading -90 afterwards proves a reset and not a value that was never
        // touched.
        bed.Load({4, 5, 131});
        EXPECT_FLOAT_EQ(bed.cameras.PitchMin(), -90.0f);
        EXPECT_FLOAT_EQ(bed.cameras.FieldOfView(), row.fieldOfView);
    }
}

TEST(ZoneFiveLevers, DozivazsLeverAndTheLuminousPanelShowTheirPictures)
{
    auto lever = LoadedCase(VudurirNodeCase(w4_z05_n050::kKey));
    EXPECT_EQ(ShownOn(*lever, "m_manette_panel"), ObjectNamed(*lever, "m_manette_panel_video"));
    // Frame 1, not 0, is the resting frame of a video whose rail stands at position 0.
    EXPECT_EQ(VideoNamed(*lever, "m_manette_panel_video")->CurrentFrame(), 1u);
    EXPECT_EQ(RailNamed(*lever, "m_rail")->CurrentPoint(), 0u);
    EXPECT_FLOAT_EQ(RailNamed(*lever, "m_rail")->Position(), 0.0f);
    auto luminous = LoadedCase(VudurirNodeCase(w4_z05_n121::kKey));
    EXPECT_EQ(ShownOn(*luminous, "m_luminouWin1_panel"), ObjectNamed(*luminous, "m_luminouWin1_panel_video"));
}

// The two variables act independently. Irrigation closed stops the vortex and the falls and opens
// the ways to 070, 080 and 090; the trap variable alone picks the trap picture and the way to 040.
// The four rows cover each pairing, so a change that ties one effect to the wrong variable fails
// at least one row.
TEST(ZoneFiveFalls, TheOpenIrrigationRunsTheFallsAndTheTrapVariableKeepsOrShutsTheWayTo040)
{
    struct Row {
        bool irrigationClosed, trap;
        bool running, to040, othersOn;
        const char* trapShown;
    };
    const Row rows[] = {
        {false, false, true, false, false, "m_trappeOuvre_video"},
        {false, true, true, true, false, "m_trappeFerme_video"},
        {true, false, false, false, true, "m_trappeOuvre_video"},
        {true, true, false, true, true, "m_trappeFerme_video"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.irrigationClosed << row.trap);
        BehaviourCase c = VudurirNodeCase(w4_z05_n060::kKey);
        SetState(c, ShaftPath("irrigation"), row.irrigationClosed);
        SetState(c, std::string(kTrapPath), row.trap);
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_vortexPanel") != nullptr, row.running);
        EXPECT_EQ(ShownOn(*bed, "m_chutePanel") != nullptr, row.running);
        EXPECT_EQ(Playing(*bed, "m_vortexVideo"), row.running);
        EXPECT_EQ(Looping(*bed, "m_chuteVideo"), row.running);
        EXPECT_EQ(ShownOn(*bed, "m_manette_panel"), ObjectNamed(*bed, "m_manette_panel_video"));
        EXPECT_EQ(ShownOn(*bed, "m_trappe_panel"), ObjectNamed(*bed, row.trapShown));
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w4_z05_n040"), row.to040);
        for (std::string_view way : {"m_h_to_w4_z05_n070", "m_h_to_w4_z05_n080", "m_h_to_w4_z05_n090"})
            EXPECT_EQ(HotspotOn(*bed, way), row.othersOn) << way;
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(ZoneFiveFalls, TheOutletSetOnTheVudurirTabStopsTheVortexOnReload)
{
    const BehaviourCase c = VudurirNodeCase(w4_z05_n060::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // Proves the starting point: the case loads with the vortex showing, so its absence after the
    // reload can only come from the tab edit.
    ASSERT_NE(ShownOn(bed, "m_vortexPanel"), nullptr);
    TVVudurirContext tab{binding.Slots()};
    tab.Water().LoadIrrigation();
    VudurirSetIrrigationOutlet(tab, 1);
    // The node takes its panels and hotspots from the state when it loads, so the outlet set
    // through the tab is checked only after the node is loaded again.
    bed.Reload();
    EXPECT_EQ(ShownOn(bed, "m_vortexPanel"), nullptr);
    EXPECT_FALSE(Playing(bed, "m_vortexVideo"));
    for (std::string_view way : {"m_h_to_w4_z05_n070", "m_h_to_w4_z05_n080", "m_h_to_w4_z05_n090"})
        EXPECT_TRUE(HotspotOn(bed, way)) << way;
}

TEST(ZoneFivePinhole, TheYawRunsThroughStartMiddleAndEnd)
{
    struct Row {
        float p, yaw;
    };
    // The yaw runs in two straight pieces that meet at p = 0.5. At 0.25 it is halfway from 10 to
    // 50, which gives 30; at 0.75 it is halfway from 50 to 70, which gives 60. One line from 10 to
    // 70 would give 25 and 55, so the quarter points tell the two apart.
    const Row rows[] = {{0.0f, 10.0f}, {0.25f, 30.0f}, {0.5f, 50.0f}, {0.75f, 60.0f}, {1.0f, 70.0f}};
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(w4_z05_stenope::YawAt(row.p, 10.0f, 50.0f, 70.0f), row.yaw) << row.p;
}

TEST(ZoneFivePinhole, TheSavedPositionMovesTheVideoAndTheRailInsideTheirRange)
{
    struct Row {
        const char* name;
        float saved;
        bool irrigationClosed;
        float position;
        std::uint32_t frame;
        bool warned;
    };
    // A saved position counts only with the irrigation closed: open, 0.75 is ignored and the
    // pinhole rests at 0 without a warning. Outside 0 to 1 the value is pulled to the nearer end,
    // -1 to 0 and 2 to 1, and a warning is logged.
    const Row rows[] = {
        {"a quarter", 0.25f, true, 0.25f, 8, false},
        {"the end", 1.0f, true, 1.0f, kCaseVideoFrames - 1, false},
        {"irrigation open", 0.75f, false, 0.0f, 1, false},
        {"below", -1.0f, true, 0.0f, 1, true},
        {"beyond", 2.0f, true, 1.0f, kCaseVideoFrames - 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = VudurirNodeCase(w4_z05_stenope::kKey);
        SetState(c, ShaftPath("irrigation"), row.irrigationClosed);
        BehaviourTestBed bed;
        bed.SetState(c.state);
        // Written straight into the bed's variable once the case's state is in and before Load, so
        // this is the value the node starts from, out of range or not.
        bed.State(std::string(kStenopePath))->Value()->SetF32(row.saved);
        bed.Load(c.node, RecipeOf(c));
        auto* pinhole = bed.Find<w4_z05_stenope>(std::string(w4_z05_stenope::kKey));
        ASSERT_NE(pinhole, nullptr);
        EXPECT_FLOAT_EQ(pinhole->Position(), row.position);
        EXPECT_EQ(ShownOn(bed, "m_stenopePanel"), ObjectNamed(bed, "m_stenopeVideo"));
        EXPECT_EQ(VideoNamed(bed, "m_stenopeVideo")->CurrentFrame(), row.frame);
        EXPECT_FLOAT_EQ(RailNamed(bed, "m_stenopeRail")->Position(), row.position);
        // A bad position warns once, even though both the video and the rail are placed from it.
        EXPECT_EQ(bed.Warnings(), row.warned ? 1u : 0u) << bed.LogSinceStart();
    }
}

TEST(ZoneFivePinhole, APinholeWithoutPanelOrRailLeavesThoseStepsOutQuietly)
{
    // One member at a time is pointed at a name that matches no object. The pinhole treats each of
    // the three as optional: no warning, and the other steps still run.
    for (std::string_view member : {"m_stenopePanel", "m_stenopeRail", "m_stenopeVideo"}) {
        SCOPED_TRACE(member);
        BehaviourCase c = VudurirNodeCase(w4_z05_stenope::kKey);
        MemberOf(c, member).value = "w4_z05_n140.nothing";
        auto bed = LoadedCase(c);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
        auto* pinhole = bed->Find<w4_z05_stenope>(std::string(w4_z05_stenope::kKey));
        ASSERT_NE(pinhole, nullptr);
        // The position comes from the saved state and not from the rail or the video, so it still
        // reads 0.25 whichever of them is absent.
        EXPECT_FLOAT_EQ(pinhole->Position(), 0.25f);
    }
}

TEST(ZoneFiveNodes, TheFullManifestsBindQuietly)
{
    for (std::string_view key : kZoneKeys) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(VudurirNodeCase(key));
    }
}

TEST(ZoneFiveNodes, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : kZoneKeys) {
        SCOPED_TRACE(key);
        const BehaviourCase base = VudurirNodeCase(key);
        // The table is built from the same base case that it is run on, so its bad entries fit
        // this node's own members and state. The callback adds one check to those the runner makes
        // itself.
        RunRobustnessTable(base, RobustnessTable(base), [key](BehaviourTestBed& bed, const RobustnessCase& robustness) {
            // Zizurodo's scene shows nothing with the flags read as false.
            if (key != w4_z05_n130::kKey && key != w4_z05_n030::kKey && robustness.name == "members of another class") {
                EXPECT_GT(bed.Warnings(), 0u);
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
