// The observatory's entrance, slider and telescope view loaded in their
// nodes: the entrance's first states with the iris shut, the slider at the
// saved fraction, the telescope's fixed screen, pitch limits, lens and mouse
// from activation to the node's leaving; the tab's antenna edit reaching the
// view, and bad data.
#include "game/ages/zazuvur/observatory_telescope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "render/effects/lens_effect.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

constexpr TVNodeLocation kSliderNode{1, 2, 30};
constexpr TVNodeLocation kTelescopeNode{1, 2, 150};
constexpr TVNodeLocation kElsewhere{1, 2, 40};
constexpr std::string_view kAntennaPath = "global.state.antenna_puzzle.is_activated";
constexpr std::string_view kSliderPath = "global.state.zazuvur_general.observatory_slider";
constexpr std::uint32_t kSliderFrames = 101;
// For each name here the case also writes a video whose name adds _video, and the tests build the
// same name to find it.
constexpr std::string_view kScreenPanels[] = {"m_main_panel", "m_vert_panel", "m_horiz_panel", "m_needle_vert_panel",
                                              "m_needle_horiz_panel"};

BehaviourCase EntranceCase()
{
    NightCaseWriter w(w1_z02_n010::kKey, {1, 2, 10});
    w.Object("m_lever_panel", NightObject::Panel).Object("m_lever_panel_video", NightObject::Video);
    w.Objects("m_iris_panel", NightObject::Panel, 2).Objects("m_iris_panel_video", NightObject::Video, 2);
    w.Object("m_irisHotspot", NightObject::Hotspot);
    w.Unused({"m_rail", "m_railHotspot", "m_iris_panel_video_kf_open[0]", "m_iris_panel_video_kf_open[1]"});
    return w.Number("m_timer_length", "u32", "10").Number("m_railSensitivity", "f32", "0.5").Done();
}

BehaviourCase SliderCase(float position)
{
    NightCaseWriter w(w1_z02_n030::kKey, kSliderNode);
    w.Object("m_slider_panel", NightObject::Panel).Refer("m_slider_panel_video", "slider_video");
    // Object would give a video of kLeverVideoFrames frames. The slider needs a longer one to tell
    // its positions apart, so it is built by hand and named through Refer.
    w.Build([](NodeBuilder& b) { b.Video("slider_video", kSliderFrames); });
    // Widening to double keeps a NaN a NaN, which the slider test relies on.
    return w.Variable("m_sliderPosition_variable", kSliderPath, TVValueKind::F32, double{position}).Done();
}

BehaviourCase TelescopeCase(float minPitch = -10, float maxPitch = 50)
{
    NightCaseWriter w(w1_z02_n150::kKey, kTelescopeNode);
    for (std::string_view panel : kScreenPanels)
        w.Object(panel, NightObject::Panel).Object(std::string(panel) + "_video", NightObject::Video);
    w.Object("m_crystal_button", NightObject::Panel).Object("m_crystal_button_state", NightObject::Video);
    // The pressed-in frame is the only key frame of this case, so it holds kKeyFrameBase, 7; the
    // reload test counts on that.
    w.KeyFrame("m_crystal_button_state_pressedIn").Flag("m_antennaActivated_variable", kAntennaPath);
    // One side hotspot a hotspot, the other a link node: both are the hierarchy's.
    w.Object("m_buttonGlow", NightObject::Link).Object("m_hotspotLeft", NightObject::Hotspot);
    w.Object("m_hotspotRight", NightObject::Link);
    w.Object("m_lensGeometry", NightObject::Link).Object("m_lensGeometryHighLight", NightObject::Link);
    w.Object("m_lensGeometryMoonHighLight", NightObject::Link);
    w.Number("m_minPitch", "f32", std::to_string(minPitch)).Number("m_maxPitch", "f32", std::to_string(maxPitch));
    w.Unused({"m_railRight", "m_railLeft"});
    w.Number("m_railContextualState", "u32", "1").Number("m_railGrabState", "u32", "2");
    for (std::string_view member :
         {"m_sensitivity", "m_yawForceMultiplier", "m_pitchForceMultiplier", "m_inertiaLevel", "m_lensCameraDistance"})
        w.Number(member, "f32", "1.5");
    return w.Done();
}

TEST(ObservatoryEntrance, TheLeverAndIrisShowTheirFirstStatesAndTheIrisHotspotGoesOff)
{
    const BehaviourCase c = EntranceCase();
    BehaviourTestBed bed;
    bed.SetState(c.state);
    NodeLoad load = bed.BeginLoad(c.node, RecipeOf(c));
    load.Through(LoadStep::BindMembers);
    // The load is stopped after binding and the videos are moved to frame 9, so frame 1 at the end
    // shows that the rest of the load set them back and not that they never moved.
    for (std::string_view video : {"m_lever_panel_video", "m_iris_panel_video[0]", "m_iris_panel_video[1]"})
        bed.Find<TVVideo>(ObjectOf(video))->GotoFrame(9);
    load.Finish();

    for (std::string_view panel : {"m_lever_panel", "m_iris_panel[0]", "m_iris_panel[1]"}) {
        SCOPED_TRACE(panel);
        // The suffix goes after _panel and before any index: m_iris_panel[0] becomes
        // m_iris_panel_video[0], and m_lever_panel becomes m_lever_panel_video.
        const std::string video = std::string(panel).insert(panel.find("_panel") + 6, "_video");
        EXPECT_EQ(ShownOn(bed, panel), ObjectNamed(bed, video));
        EXPECT_EQ(FrameOf(bed, video), 1u);
    }
    EXPECT_FALSE(HotspotOn(bed, "m_irisHotspot"));
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST(ObservatorySlider, TheSliderStandsAtTheSavedFractionHeldToItsVideo)
{
    struct Row {
        float t;
        std::uint32_t frame;
    };
    // NaN and -1 end at frame 1 like 0, and 2 ends at frame 100 like 1. Full travel stops one
    // frame short of the video's 101, while one half gives 51.
    const Row rows[] = {{0.0f, 1}, {0.5f, 51}, {1.0f, 100}, {std::nanf(""), 1}, {-1.0f, 1}, {2.0f, 100}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        auto bed = LoadedCase(SliderCase(row.t));
        EXPECT_EQ(ShownOn(*bed, "m_slider_panel"), bed->Find("slider_video"));
        EXPECT_EQ(bed->Find<TVVideo>("slider_video")->CurrentFrame(), row.frame);
    }
}

// Gives each test a bed whose context points at a real lens effect, set before any node loads.
// Load and Leave mark the two ends of a visit to the telescope node.
class ObservatoryTelescopeView : public ::testing::Test {
protected:
    ObservatoryTelescopeView() { bed.context.lens = &lens; }

    void Load(const BehaviourCase& c)
    {
        bed.SetState(c.state);
        bed.Load(c.node, RecipeOf(c));
    }
    // Runs a load to another node only as far as Deactivate. The telescope's objects are still
    // there afterwards, so a test can look them up and see what leaving did to them.
    void Leave()
    {
        NodeLoad leaving = bed.BeginLoad(kElsewhere, {});
        leaving.Through(LoadStep::Deactivate);
    }
    TVDrawable* Drawable(std::string_view member) { return bed.Find<TVDrawable>(ObjectOf(member)); }

    BehaviourTestBed bed;
    // Declared after bed, whose events it points at; members are built in the order in which they
    // stand.
    TVLensEffect lens{TVScreenEffectDeps{.events = &bed.events}};
};

TEST_F(ObservatoryTelescopeView, TheViewStartsClampedByItsLimitsAndLeavesTheCameraThere)
{
    // The pitch in saved is what the camera keeps after leaving. All four rows fit a starting
    // pitch of 30 held by the minimum first and the maximum last: with limits 40 and 20, 30 rises
    // to 40 and then drops to 20.
    struct Row {
        float min;
        float max;
        float saved;
    };
    // Crossed limits give the maximum.
    const Row rows[] = {{-10, 50, 30}, {40, 80, 40}, {40, 20, 20}, {-60, 10, 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.min) + ".." + std::to_string(row.max));
        // A yaw other than 0, so that the 0 read after leaving must come from the visit.
        bed.cameras.SetYaw(200);
        Load(TelescopeCase(row.min, row.max));
        EXPECT_FLOAT_EQ(bed.cameras.PitchMin(), row.min);
        EXPECT_FLOAT_EQ(bed.cameras.PitchMax(), row.max);
        // One bed serves all rows, so leaving has to put the limits back to -90 and 90 before the
        // next row loads, while the pitch stays where the view had it.
        Leave();
        EXPECT_FLOAT_EQ(bed.cameras.PitchMin(), -90);
        EXPECT_FLOAT_EQ(bed.cameras.PitchMax(), 90);
        EXPECT_FLOAT_EQ(bed.cameras.Pitch(), row.saved);
        EXPECT_FLOAT_EQ(bed.cameras.Yaw(), 0);
    }
}

TEST_F(ObservatoryTelescopeView, TheMouseIsLetGoOnTheFirstFrameOnlyAndLookingAroundWaitsUntilTheNodeIsLeft)
{
    Load(TelescopeCase());
    // Something has to hold the mouse before the first frame, or its release could not be seen.
    // Loading alone does not suspend looking around; the first frame does.
    bed.input.Capture(0, false);
    EXPECT_FALSE(bed.input.MouseLookSuspended());
    bed.Frame();
    EXPECT_TRUE(bed.input.MouseLookSuspended());
    EXPECT_FALSE(bed.input.HasCapture());
    // Captured again after the first frame: two more frames leave it alone, so the release does
    // not happen on every frame.
    bed.input.Capture(0, false);
    bed.Frames(2);
    EXPECT_TRUE(bed.input.HasCapture());
    Leave();
    EXPECT_FALSE(bed.input.MouseLookSuspended());
}

TEST_F(ObservatoryTelescopeView, TheScreenStaysFixedAndTheLensHoldsItsGeometriesUntilTheNodeIsLeft)
{
    Load(TelescopeCase());
    const std::string fixed[] = {"m_main_panel",  "m_vert_panel",   "m_horiz_panel",  "m_needle_vert_panel",
                                 "m_needle_horiz_panel", "m_hotspotLeft", "m_hotspotRight", "m_crystal_button",
                                 "m_buttonGlow"};
    for (const std::string& member : fixed)
        EXPECT_TRUE(Drawable(member)->FixedToScreen()) << member;
    for (std::string_view panel : kScreenPanels)
        EXPECT_EQ(ShownOn(bed, panel), ObjectNamed(bed, std::string(panel) + "_video")) << panel;
    // The lens geometry is the counterexample: it stays unfixed, so fixing is chosen member by
    // member and not applied to every drawable of the node.
    EXPECT_FALSE(Drawable("m_lensGeometry")->FixedToScreen());
    EXPECT_TRUE(lens.IsEnabled());
    EXPECT_EQ(lens.Geometry(), Drawable("m_lensGeometry"));
    EXPECT_EQ(lens.HighlightGeometry(), Drawable("m_lensGeometryHighLight"));
    EXPECT_EQ(lens.OverlayGeometry(), Drawable("m_lensGeometryMoonHighLight"));

    Leave();
    EXPECT_FALSE(lens.IsEnabled());
    EXPECT_EQ(lens.Geometry(), nullptr);
    EXPECT_EQ(lens.HighlightGeometry(), nullptr);
    EXPECT_EQ(lens.OverlayGeometry(), nullptr);
    // Leaving does not undo the fixing, unlike the lens, which is switched off and drops its three
    // geometries, so it keeps no pointer into the node being left.
    for (const std::string& member : fixed)
        EXPECT_TRUE(Drawable(member)->FixedToScreen()) << member;
}

TEST_F(ObservatoryTelescopeView, TheCrystalButtonAndItsGlowFollowTheZazuvurTabAfterAReload)
{
    const BehaviourCase c = TelescopeCase();
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    EXPECT_EQ(ShownOn(bed, "m_crystal_button"), ObjectNamed(bed, "m_crystal_button_state"));
    EXPECT_EQ(FrameOf(bed, "m_crystal_button_state"), 1u);
    EXPECT_FALSE(Drawable("m_buttonGlow")->IsVisible());

    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetAntennaActivated(tab, true);
    bed.Reload();
    // The antenna is now on, so the button's video stands at the pressed-in key frame, 7, where it
    // stood at 1 before the edit and the reload.
    EXPECT_EQ(FrameOf(bed, "m_crystal_button_state"), kKeyFrameBase);
    EXPECT_TRUE(Drawable("m_buttonGlow")->IsVisible());
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST(ObservatoryNodes, TheFullManifestsBindQuietly)
{
    ExpectManifestBindsQuietly(EntranceCase());
    ExpectManifestBindsQuietly(SliderCase(0.5f));
    ExpectManifestBindsQuietly(TelescopeCase());
}

TEST(ObservatoryNodes, BadDataLeavesDefinedFallbacks)
{
    // The entrance takes part in the table but has no extra check below, since its case writes no
    // state variable that could have the wrong type.
    for (const BehaviourCase& base : {EntranceCase(), SliderCase(0.5f), TelescopeCase()}) {
        SCOPED_TRACE(base.key);
        RunRobustnessTable(base, RobustnessTable(base), [&base](BehaviourTestBed& bed, const RobustnessCase& row) {
            // The row is picked by its exact name: if the table renamed it, the checks below would
            // be passed over without a failure.
            if (row.name != "variables of another type")
                return;
            // An unreadable position reads 0; an unreadable antenna, off.
            if (base.key == w1_z02_n030::kKey) {
                EXPECT_EQ(bed.Find<TVVideo>("slider_video")->CurrentFrame(), 1u);
            }
            if (base.key == w1_z02_n150::kKey) {
                EXPECT_FALSE(bed.Find<TVDrawable>("m_buttonGlow")->IsVisible());
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
