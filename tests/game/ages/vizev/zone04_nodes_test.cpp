// The Vizev's zone 04 nodes and telescope loaded in their nodes: the
// floating rock, the slingshot, the way on, the book by the node the player
// comes from, the winches by the two rocks; the telescope's view, limits,
// mouse look and gauge until its node is left; and bad data.
#include "game/ages/vizev/zone04_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/model/state_rules/vizev_rules.h"
#include "core/camera/camera_controller.h"
#include "game/ages/vizev/zone04_telescope.h"
#include "render/video/video.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/node_case_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using Kind = NodeCaseWriter::Kind;

// The tests cover six nodes, whose cases ZoneFourCase writes by key, and the telescope, whose
// larger case TelescopeCase writes. Most set the saved rocks, the tension or the previous node,
// load once and compare panels, frames and hotspots. The telescope's view test halts its loads at
// chosen steps, since it must place the camera after the load's reset and look at it again before
// the next one. The paths tie a case's members to saved variables; the two rock paths are shared
// by several nodes or with the tab's rules.
constexpr std::string_view kRoadRockPath = "global.state.revavo_general.z04_n110_blockingrock_up";
constexpr std::string_view kWheelRockPath = "global.state.revavo_general.z04_n170_blockingrock_free";
constexpr std::string_view kTelescopeTensionPath = "global.state.vizev_tests.telescope_tension";
// The last key frame of winch i's turning video.
constexpr std::int32_t LastFrameOf(std::size_t i) { return static_cast<std::int32_t>(20 + i); }
// Tension 0 gives frame 3, tension 4 frame 11 and tension 8 frame 19; no two tensions share a
// frame, so a wrong index shows up.
constexpr std::int32_t GaugeFrameOf(std::size_t t) { return static_cast<std::int32_t>(2 * t + 3); }

// Shared by each case whose node reads the road rock, so that they all bind the same member to the
// same variable.
void RoadRock(NodeCaseWriter& w, bool free)
{
    w.Variable("m_blockingroad_rock_free", kRoadRockPath, TVValueKind::Bool, free);
}

void FloatingRock(NodeCaseWriter& w, bool free)
{
    w.Of(Kind::Panel, "m_rocheflottante_panel").Of(Kind::Video, "m_rocheflottante_panel_video");
    RoadRock(w, free);
}

// Writes only the members that the key's node reads; a key without a branch gets a case with no
// members. Both rocks are free by default, and wheelFree matters only to w3_z04_n170, the one node
// here that binds that variable.
BehaviourCase ZoneFourCase(std::string_view key, bool roadFree = true, bool wheelFree = true)
{
    // The node number is taken from the key's last three characters, so "170" at the end gives
    // node 170. A key must end in its three-digit number; std::stoi throws when the text does not
    // begin with one.
    const auto number = static_cast<std::uint16_t>(std::stoi(std::string(key.substr(key.size() - 3))));
    NodeCaseWriter w(key, {3, 4, number});
    if (key == w3_z04_n100::kKey) {
        FloatingRock(w, roadFree);
        w.Of(Kind::Panel, "m_slingshot_rock_panel").Of(Kind::Video, "m_slingshot_rock_panel_video");
    } else if (key == w3_z04_n110::kKey) {
        FloatingRock(w, roadFree);
        w.Of(Kind::Hotspot, "m_h_to_w3_z04_n120");
    } else if (key == w3_z04_n160::kKey) {
        FloatingRock(w, roadFree);
    } else if (key == w3_z04_n150::kKey) {
        // Both videos are supplied in every case, since the previous node and not the case decides
        // which one is shown.
        w.Of(Kind::Panel, "m_book_panel").Of(Kind::Video, {"m_book_panel_state_open", "m_book_panel_state_close"});
    } else if (key == w3_z04_n170::kKey) {
        for (std::size_t i = 0; i < w3_z04_n170::kWinches; ++i) {
            // The members count from 1 and the loop from 0: i = 0 names m_treuil1_panel, whose
            // last key frame is LastFrameOf(0) = 20.
            const std::string winch = "m_treuil" + std::to_string(i + 1) + "_panel";
            w.Of(Kind::Panel, winch).Of(Kind::Video, winch + "_video_tourne");
            w.KeyFrame(winch + "_video_tourne_lkf", LastFrameOf(i));
        }
        // Only the first winch has a blocked video, which is why it stands outside the loop.
        w.Of(Kind::Video, "m_treuil1_panel_video_bloque");
        w.Of(Kind::Panel, "m_manette_panel").Of(Kind::Video, "m_manette_panel_video_active");
        RoadRock(w, roadFree);
        w.Variable("m_blockingwheel_rock_free", kWheelRockPath, TVValueKind::Bool, wheelFree);
        // No test here looks at these two, but the node's manifest names them, so the case has to
        // as well.
        w.Unused({"m_roche_panel", "m_roche_panel_video_deprise"});
    } else if (key == w3_z04_n180::kKey) {
        RoadRock(w, roadFree);
        w.Of(Kind::Cube, "m_layerDefault").String("m_layerUp", "rock_up");
    }
    return w.Done();
}

// Kept apart from ZoneFourCase because the telescope takes a tension instead of the rocks. The
// tension 4 used by default has a key frame, so the case loads without a warning; the view test
// replaces the yaw limits written here.
BehaviourCase TelescopeCase(std::int64_t tension = 4)
{
    NodeCaseWriter w(w3_z04_n200::kKey, {3, 4, 200});
    w.Float("m_minYaw", 20.0f).Float("m_maxYaw", 50.0f).Float("m_minPitch", -10.0f).Float("m_maxPitch", 15.0f);
    w.Array(Kind::Panel, "m_telescopeBackground_panel", w3_z04_n200::kBackgroundPanels)
        .Array(Kind::Video, "m_telescopeBackground_panel_state", w3_z04_n200::kBackgroundPanels)
        .Array(Kind::Panel, "m_zoom_panel", w3_z04_n200::kZoomPanels)
        .Array(Kind::Video, "m_zoom_panel_state", w3_z04_n200::kZoomPanels)
        .Of(Kind::Panel, "m_tensiometre_slide")
        .Of(Kind::Video, "m_tensiometre_slide_video");
    // One key frame for each tension the gauge knows, named by its index, so the array's length
    // and the table's stay equal.
    for (std::size_t t = 0; t < w3_z04_n200::kTensionFrames; ++t)
        w.KeyFrame(TVAIObject::ElementName("m_tensiometre_slide_video_KF", {t}), GaugeFrameOf(t));
    w.Variable("m_tension", kTelescopeTensionPath, TVValueKind::U8, tension);
    for (std::string_view member : {"m_yawZoomObjLookAt", "m_pitchZoomObjLookAt", "m_yawZoomObj", "m_pitchZoomObj"})
        w.UnusedArray(member, w3_z04_n200::kZoomPanels);
    for (std::string_view member : {"m_sensitivity", "m_yawForceMultiplier", "m_pitchForceMultiplier", "m_inertiaLevel"})
        w.Float(member, 1.0f);
    for (std::string_view member : {"geometryToHide", "m_fovinterpolator", "m_fovinterpolatorR"})
        w.UnusedArray(member, 2);
    w.Unused({"m_background_wdg", "m_black_wdg", "m_buttonUp_wdg", "m_buttonLeft_wdg", "m_buttonDown_wdg",
              "m_buttonRight_wdg", "m_buttonCenter_wdg", "m_buttonUp_video", "m_buttonLeft_video", "m_buttonDown_video",
              "m_buttonRight_video", "m_buttonCenter_video", "m_buttonUp_video_pressed_kf",
              "m_buttonLeft_video_pressed_kf", "m_buttonDown_video_pressed_kf", "m_buttonRight_video_pressed_kf",
              "m_buttonCenter_video_pressed_kf", "m_zooomIn_sound", "m_zooomOut_sound"});
    BehaviourCase c = w.Done();
    // The tension picks one of the kTensionFrames key frames, so the variable carries that count
    // as its limit. This comes after Done because StateOf looks the variable up in the finished
    // case.
    StateOf(c, kTelescopeTensionPath).indexLimit = w3_z04_n200::kTensionFrames;
    return c;
}

// The keys ZoneFourCase can write. The telescope is missing on purpose: it needs its own builder,
// and the last two tests add it by hand.
constexpr std::string_view kKeys[] = {w3_z04_n100::kKey, w3_z04_n110::kKey, w3_z04_n150::kKey,
                                      w3_z04_n160::kKey, w3_z04_n170::kKey, w3_z04_n180::kKey};

TEST(ZoneFourNodes, TheRoadNodesShowTheFloatingRockOnceTheRoadRockIsFree)
{
    struct Row {
        std::string_view key;
        bool free;
    };
    for (const Row row : {Row{w3_z04_n100::kKey, true}, Row{w3_z04_n100::kKey, false}, Row{w3_z04_n110::kKey, true},
                          Row{w3_z04_n110::kKey, false}, Row{w3_z04_n160::kKey, true}, Row{w3_z04_n160::kKey, false}}) {
        SCOPED_TRACE(std::string(row.key) + (row.free ? " free" : " blocked"));
        auto bed = LoadedCase(ZoneFourCase(row.key, row.free));
        // While the road is blocked the panel must show nothing, not merely another video.
        EXPECT_EQ(ShownOn(*bed, "m_rocheflottante_panel"),
                  row.free ? ObjectNamed(*bed, "m_rocheflottante_panel_video") : nullptr);
        if (row.key == w3_z04_n110::kKey) {
            EXPECT_EQ(HotspotOn(*bed, "m_h_to_w3_z04_n120"), row.free);
        }
        // Checked in the free and the blocked row alike, so the slingshot's looping video must not
        // depend on the road rock.
        if (row.key == w3_z04_n100::kKey) {
            EXPECT_EQ(ShownOn(*bed, "m_slingshot_rock_panel"), ObjectNamed(*bed, "m_slingshot_rock_panel_video"));
            auto* slingshot = bed->Find<TVVideo>("m_slingshot_rock_panel_video");
            EXPECT_TRUE(slingshot->Looping());
            EXPECT_TRUE(slingshot->IsPlaying());
        }
    }
}

TEST(ZoneFourNodes, TheBookClosesOnlyWhenThePlayerComesBackFromItsNode)
{
    struct Row {
        TVNodeLocation previous;
        bool closes;
    };
    // Each row after the first changes one part of the location: the node, the zone, then the
    // world. The book may close only if all three match 3/4/151.
    for (const Row row : {Row{{3, 4, 151}, true}, Row{{3, 4, 150}, false}, Row{{3, 5, 151}, false},
                          Row{{1, 4, 151}, false}}) {
        SCOPED_TRACE(std::to_string(row.previous.world) + "/" + std::to_string(row.previous.zone) + "/" +
                     std::to_string(row.previous.node));
        auto bed = LoadedCase(ZoneFourCase(w3_z04_n150::kKey), &row.previous);
        const std::string shown = row.closes ? "m_book_panel_state_close" : "m_book_panel_state_open";
        EXPECT_EQ(ShownOn(*bed, "m_book_panel"), ObjectNamed(*bed, shown));
        // The closing video must be running when it is shown, and must stay stopped when the open
        // book is shown instead.
        EXPECT_EQ(bed->Find<TVVideo>("m_book_panel_state_close")->IsPlaying(), row.closes);
    }
}

TEST(ZoneFourNodes, TheWinchesTurnOnceTheRoadRockIsFreeAndWinchOneIsBlockedBehindBothRocks)
{
    struct Row {
        bool roadFree;
        bool wheelFree;
        bool atLastFrames;
        bool blocked;
    };
    // The road rock alone decides whether the winches stand at their last frames. A blocked wheel
    // changes nothing while the road is free, and a blocked road without a blocked wheel leaves
    // winch one on its turning video, though not at the end.
    for (const Row row : {Row{true, true, true, false}, Row{true, false, true, false}, Row{false, true, false, false},
                          Row{false, false, false, true}}) {
        SCOPED_TRACE(std::string("road ") + (row.roadFree ? "free" : "blocked") + ", wheel " +
                     (row.wheelFree ? "free" : "blocked"));
        auto bed = LoadedCase(ZoneFourCase(w3_z04_n170::kKey, row.roadFree, row.wheelFree));
        EXPECT_EQ(ShownOn(*bed, "m_manette_panel"), ObjectNamed(*bed, "m_manette_panel_video_active"));
        EXPECT_EQ(bed->Find<TVDrawable>("m_manette_panel")->GetLayerGroup(), w3_z04_n170::kHandleLayer);
        for (std::size_t i = 0; i < w3_z04_n170::kWinches; ++i) {
            const std::string winch = "m_treuil" + std::to_string(i + 1) + "_panel";
            // Only winch one, i = 0, has a blocked state; the others keep their turning video on
            // the panel even behind both rocks.
            const std::string shown = i == 0 && row.blocked ? "m_treuil1_panel_video_bloque" : winch + "_video_tourne";
            EXPECT_EQ(ShownOn(*bed, winch), ObjectNamed(*bed, shown)) << winch;
            // Read from the turning video even when winch one shows the blocked one, so the last
            // row also proves that the hidden video was not moved to its end.
            const std::uint32_t frame = FrameOf(*bed, winch + "_video_tourne");
            if (row.atLastFrames)
                EXPECT_EQ(frame, static_cast<std::uint32_t>(LastFrameOf(i))) << winch;
            else
                EXPECT_NE(frame, static_cast<std::uint32_t>(LastFrameOf(i))) << winch;
        }
    }
}

TEST(ZoneFourNodes, TheSmallRockBroughtBackOnTheVizevTabBlocksWinchOneAfterAReload)
{
    const BehaviourCase c = ZoneFourCase(w3_z04_n170::kKey, true, true);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // Pins the start with both rocks free; without it the blocked video after the reload would
    // prove no change.
    ASSERT_EQ(ShownOn(bed, "m_treuil1_panel"), ObjectNamed(bed, "m_treuil1_panel_video_tourne"));

    // "Small rock gone" off: the road rock cannot stay up either.
    TVVizevContext tab{binding.Slots()};
    VizevSetSmallRockGone(tab, false);
    bed.Reload();

    // Winch one is blocked only when both rocks are, yet the tab call names only the small one, so
    // this holds only if the rule has brought the road rock down too.
    EXPECT_EQ(ShownOn(bed, "m_treuil1_panel"), ObjectNamed(bed, "m_treuil1_panel_video_bloque"));
    // Winch two's last frame is LastFrameOf(1) = 21; standing elsewhere, it confirms that the road
    // rock is read as blocked.
    EXPECT_NE(FrameOf(bed, "m_treuil2_panel_video_tourne"), static_cast<std::uint32_t>(LastFrameOf(1)));
}

TEST(ZoneFourTelescope, TheViewIsHeldWithinItsLimitsAndGivenBackWhenTheNodeIsLeft)
{
    struct Row {
        float minYaw, maxYaw;
        float expectedYaw;
    };
    // 32.8 inside the limits, above them, and inside a range that wraps past 360.
    for (const Row row : {Row{20.0f, 50.0f, 32.8f}, Row{0.0f, 30.0f, 30.0f}, Row{300.0f, 40.0f, 32.8f}}) {
        SCOPED_TRACE(std::to_string(row.minYaw) + ".." + std::to_string(row.maxYaw));
        BehaviourCase c = TelescopeCase();
        MemberOf(c, "m_minYaw").value = std::to_string(row.minYaw);
        MemberOf(c, "m_maxYaw").value = std::to_string(row.maxYaw);
        // The bed is set up by hand and not through LoadedCase, because the load has to be halted
        // halfway.
        BehaviourTestBed bed;
        bed.SetState(c.state);
        bed.Load({3, 4, 190});
        // The view the telescope finds: the load has reset the camera by then.
        NodeLoad entering = bed.BeginLoad(c.node, RecipeOf(c));
        // The camera is set only after this step; set earlier, the view would be lost to the reset
        // and the telescope would find another one.
        entering.Through(LoadStep::CameraReset);
        // Pitch -12.5 lies below the telescope's minimum of -10, and yaw 117.25 outside each row's
        // limits, so a view held to those limits on its way back would differ.
        bed.cameras.SetPitch(-12.5f);
        bed.cameras.SetYaw(117.25f);
        // Read back from the controller, so that the later comparison is with what it holds and
        // not with the numbers passed in.
        const float pitchBefore = bed.cameras.Pitch();
        const float yawBefore = bed.cameras.Yaw();
        entering.Finish();
        // Mouse look must be off while the telescope is in use, but without the input being
        // captured.
        EXPECT_TRUE(bed.input.MouseLookSuspended());
        EXPECT_FALSE(bed.input.HasCapture());
        EXPECT_FLOAT_EQ(bed.cameras.PitchMin(), -10.0f);
        EXPECT_FLOAT_EQ(bed.cameras.PitchMax(), 15.0f);
        EXPECT_FLOAT_EQ(bed.cameras.YawMin(), row.minYaw);
        EXPECT_FLOAT_EQ(bed.cameras.YawMax(), row.maxYaw);
        // A small tolerance, since float arithmetic need not give 32.8 exactly.
        EXPECT_NEAR(bed.cameras.Yaw(), row.expectedYaw, 1e-4f);
        EXPECT_FLOAT_EQ(bed.cameras.Pitch(), 0.0f);

        NodeLoad leaving = bed.BeginLoad({3, 4, 190}, {});
        // Halted here, before the next load's camera reset, so the full limits and the old view
        // must come from the telescope's own stop.
        leaving.Through(LoadStep::NodeLeaving);
        EXPECT_FLOAT_EQ(bed.cameras.PitchMin(), -90.0f);
        EXPECT_FLOAT_EQ(bed.cameras.PitchMax(), 90.0f);
        EXPECT_FLOAT_EQ(bed.cameras.YawMin(), 0.0f);
        EXPECT_FLOAT_EQ(bed.cameras.YawMax(), 360.0f);
        // The limits have to be widened before the view is given back, or -12.5 would be held to
        // -10.
        EXPECT_FLOAT_EQ(bed.cameras.Pitch(), pitchBefore);
        EXPECT_FLOAT_EQ(bed.cameras.Yaw(), yawBefore);
        EXPECT_FALSE(bed.input.MouseLookSuspended());
    }
}

TEST(ZoneFourTelescope, AStopWithoutAStartGivesTheLevelView)
{
    BehaviourTestBed bed;
    // Builds the object directly from its lines, without a node load, so Start never runs and no
    // earlier view has been kept.
    std::unique_ptr<TVAIObject> telescope = bed.Make(w3_z04_n200::kKey, LinesOf(TelescopeCase().members));
    // Any view away from level will do; it makes sure that the zeros below come from Stop.
    bed.cameras.SetPitch(20.0f);
    bed.cameras.SetYaw(80.0f);
    telescope->Stop();
    EXPECT_FLOAT_EQ(bed.cameras.Pitch(), 0.0f);
    EXPECT_FLOAT_EQ(bed.cameras.Yaw(), 0.0f);
    EXPECT_FLOAT_EQ(bed.cameras.YawMax(), 360.0f);
}

TEST(ZoneFourTelescope, TheGaugeShowsTheTensionsFrameAndKeepsItsFrameBeyondTheTable)
{
    // 8 is the last tension with a key frame and 9 the first without; 0 and 255 are the ends of a
    // U8.
    for (std::int64_t tension : {0, 4, 8, 9, 255}) {
        SCOPED_TRACE("tension " + std::to_string(tension));
        auto bed = LoadedCase(TelescopeCase(tension));
        EXPECT_EQ(ShownOn(*bed, "m_tensiometre_slide"), ObjectNamed(*bed, "m_tensiometre_slide_video"));
        for (std::size_t i = 0; i < w3_z04_n200::kBackgroundPanels; ++i)
            EXPECT_EQ(ShownOn(*bed, "m_telescopeBackground_panel[" + std::to_string(i) + "]"),
                      ObjectNamed(*bed, "m_telescopeBackground_panel_state[" + std::to_string(i) + "]"));
        for (std::size_t i = 0; i < w3_z04_n200::kZoomPanels; ++i)
            EXPECT_EQ(ShownOn(*bed, "m_zoom_panel[" + std::to_string(i) + "]"),
                      ObjectNamed(*bed, "m_zoom_panel_state[" + std::to_string(i) + "]"));
        const bool inTable = tension < 9;
        // Within the table tension 4 expects frame 11. Beyond it the gauge is compared with a zoom
        // video, whose frame the telescope does not set, so both must stand where loading left
        // them.
        const std::uint32_t frame = FrameOf(*bed, "m_tensiometre_slide_video");
        if (inTable)
            EXPECT_EQ(frame, static_cast<std::uint32_t>(GaugeFrameOf(static_cast<std::size_t>(tension))));
        else
            EXPECT_EQ(frame, FrameOf(*bed, "m_zoom_panel_state[0]"));  // as loaded
        // A tension beyond the table has to be reported, and one within it must load without a
        // warning.
        EXPECT_EQ(bed->Warnings() > 0, !inTable) << bed->LogSinceStart();
    }
}

TEST(ZoneFourNodes, TheFullManifestsBindQuietly)
{
    for (std::string_view key : kKeys) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(ZoneFourCase(key));
    }
    ExpectManifestBindsQuietly(TelescopeCase());
}

TEST(ZoneFourNodes, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : kKeys) {
        SCOPED_TRACE(key);
        const BehaviourCase base = ZoneFourCase(key);
        // The callback is empty: these nodes add no expectations of their own, and the run rests
        // on what RunRobustnessTable itself does for each row.
        RunRobustnessTable(base, RobustnessTable(base), [](BehaviourTestBed&, const RobustnessCase&) {});
    }
    const BehaviourCase telescope = TelescopeCase();
    RunRobustnessTable(telescope, RobustnessTable(telescope), [](BehaviourTestBed&, const RobustnessCase&) {});
}

}  // namespace
}  // namespace vt::gametest
