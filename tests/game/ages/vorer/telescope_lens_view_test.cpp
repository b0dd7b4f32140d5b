// The telescope view: the camera held to the telescope's limits and turned
// to its start, clicks alternating zoom in and zoom back through the two
// field-of-view interpolators, everything put back on leaving, and bad data.
#include "game/ages/vorer/telescope_lens_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/animation/interpolator_object.h"
#include "core/camera/camera_controller.h"
#include "tests/game/ages/vorer/zone_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

constexpr float kZoomedIn = 30.0f;
constexpr float kStartFov = 90.0f;
// At the test bed's 20 ms frame a zoom lasts 10 frames. The tests step 3 frames (60 ms) to be
// inside it, and RunZoom steps 200 / 20 + 3 = 13 to be past its end.
constexpr std::uint32_t kZoomMilliseconds = 200;

// The defaults make a complete telescope whose start, pitch 5 and yaw 130, lies inside its limits,
// so a test names just the fields it bends. Designated initializers must follow the order of
// declaration here.
struct View {
    float minPitch = -20, maxPitch = 20, minYaw = 100, maxYaw = 160;
    float initialPitch = 5, initialYaw = 130;
    bool zoomIn = true, zoomBack = true;
    // The zoom-in interpolator of the double kind.
    bool doubleValues = false;
};

std::string Number(float value) { return std::to_string(value); }

BehaviourCase TelescopeView(const View& v)
{
    ZoneCaseWriter w(w2_z06_n180::kKey, {2, 6, 180});
    w.Number("m_MinPitch", "f32", Number(v.minPitch)).Number("m_MaxPitch", "f32", Number(v.maxPitch));
    w.Number("m_MinYaw", "f32", Number(v.minYaw)).Number("m_MaxYaw", "f32", Number(v.maxYaw));
    w.Number("m_InitialYaw", "f32", Number(v.initialYaw)).Number("m_InitialPitch", "f32", Number(v.initialPitch));
    w.Number("m_MinFOV", "f32", "20").Number("m_MaxFOV", "f32", "90");
    w.Number("m_Inertia", "f32", "0.5").Number("m_MouseSensitivity", "f32", "0.2");
    // A false flag leaves out the member that names the interpolator, while the interpolator
    // object itself is still made below. The behaviour then lacks its reference although the scene
    // holds the object.
    if (v.zoomIn)
        w.Number("m_fovinterpolator", "string", "w2_z06_n180.zoom_in");
    if (v.zoomBack)
        w.Number("m_fovinterpolatorR", "string", "w2_z06_n180.zoom_back");
    w.Number("m_shakeAmplitude", "f32", "1").Number("m_shakeFrequency", "f32", "2");
    w.Number("m_shakeTheta", "f32", "0").Number("m_shakeChaos", "f32", "0.1");
    w.Number("m_world", "u8", "2").Number("m_zone", "u8", "6").Number("m_node", "u8", "170");
    w.Object("m_lensGeometry", ZoneKind::LinkNode).Object("m_lensGeometryHighLight", ZoneKind::LinkNode);
    w.Number("m_lensCameraDistance", "f32", "3");
    BehaviourCase c = w.Done();
    // The earlier builder is copied into the lambda before c.objects is overwritten; calling
    // c.objects from inside would make the lambda call itself. doubleValues is copied as well,
    // because the returned case outlives the View, often a temporary.
    c.objects = [objects = c.objects, doubleValues = v.doubleValues](NodeBuilder& b) {
        objects(b);
        TVInterpolatorObject& in = b.Interpolator("zoom_in", kStartFov, kZoomedIn, kZoomMilliseconds);
        if (doubleValues) {
            // Range and duration are given again on the interpolator fetched after the change of
            // kind, so the double run covers the same 90 to 30 in 200 ms and both kinds can be
            // held to the same numbers.
            in.SetKinds(0, 1);
            in.Interpolator()->SetRange(kStartFov, kZoomedIn);
            in.Interpolator()->SetDuration(kZoomMilliseconds);
        }
        // It starts at the 30 where zoom_in stops and ends at 90, so two completed zooms bring the
        // camera back to where it began.
        b.Interpolator("zoom_back", kZoomedIn, kStartFov, kZoomMilliseconds);
    };
    return c;
}

// The case's node loaded without the behaviour, then the behaviour made and
// activated on it: what activation leaves, before the load's view reset.
struct Activated {
    // Owns the behaviour. The pointer below looks into it, so it is valid while this struct lives
    // and null when the cast fails. The tests declare the bed first, which destroys the behaviour
    // before the bed it was made on.
    std::unique_ptr<TVAIObject> object;
    w2_z06_n180* telescope = nullptr;
};

Activated ActivateIn(BehaviourTestBed& bed, const BehaviourCase& c)
{
    bed.Load(c.node, NodeRecipe().Objects(c.objects));
    Activated a{bed.Make(w2_z06_n180::kKey, LinesOf(c.members))};
    a.telescope = dynamic_cast<w2_z06_n180*>(a.object.get());
    // A failed cast skips the activation and leaves the null for the caller's own ASSERT_NE to
    // report.
    if (a.telescope != nullptr)
        a.telescope->Activate();
    return a;
}

// Frames enough for a zoom to run to its end.
void RunZoom(BehaviourTestBed& bed) { bed.Frames(static_cast<int>(kZoomMilliseconds / 20) + 3); }

TEST(TelescopeView, NarrowsTheCameraAndTurnsItInsideTheNewLimits)
{
    struct Row {
        std::string_view name;
        View view;
        float pitch, yaw;
    };
    // A start outside the limits is held to the nearer one and the other angle is untouched: pitch
    // 35 against -20..20 gives 20, pitch -50 gives -20, yaw 170 against 100..160 gives 160.
    const Row rows[] = {
        {"inside", {}, 5.0f, 130.0f},
        {"pitch above the limit", {.initialPitch = 35}, 20.0f, 130.0f},
        {"pitch below the limit", {.initialPitch = -50}, -20.0f, 130.0f},
        {"yaw past the limit", {.initialYaw = 170}, 5.0f, 160.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourTestBed bed;
        // The limits are read before activation because they are the values Deactivate has to
        // bring back; afterwards the camera holds the telescope's own.
        const float pitchMin = bed.cameras.PitchMin(), pitchMax = bed.cameras.PitchMax();
        const float yawMin = bed.cameras.YawMin(), yawMax = bed.cameras.YawMax();
        const Activated a = ActivateIn(bed, TelescopeView(row.view));
        ASSERT_NE(a.telescope, nullptr);
        EXPECT_FLOAT_EQ(bed.cameras.PitchMin(), row.view.minPitch);
        EXPECT_FLOAT_EQ(bed.cameras.PitchMax(), row.view.maxPitch);
        EXPECT_FLOAT_EQ(bed.cameras.YawMin(), row.view.minYaw);
        EXPECT_FLOAT_EQ(bed.cameras.YawMax(), row.view.maxYaw);
        EXPECT_FLOAT_EQ(bed.cameras.Pitch(), row.pitch);
        EXPECT_FLOAT_EQ(bed.cameras.Yaw(), row.yaw);
        EXPECT_TRUE(bed.clicks.HasClickHandler());

        a.telescope->Deactivate();
        EXPECT_FLOAT_EQ(bed.cameras.PitchMin(), pitchMin);
        EXPECT_FLOAT_EQ(bed.cameras.PitchMax(), pitchMax);
        EXPECT_FLOAT_EQ(bed.cameras.YawMin(), yawMin);
        EXPECT_FLOAT_EQ(bed.cameras.YawMax(), yawMax);
        EXPECT_FALSE(bed.clicks.HasClickHandler());
    }
}

TEST(TelescopeView, ClicksAlternateZoomInAndBackAndAreIgnoredWhileOneRuns)
{
    for (const bool doubleValues : {false, true}) {
        SCOPED_TRACE(doubleValues ? "double values" : "float values");
        BehaviourTestBed bed;
        const Activated a = ActivateIn(bed, TelescopeView({.doubleValues = doubleValues}));
        w2_z06_n180* telescope = a.telescope;
        ASSERT_NE(telescope, nullptr);
        EXPECT_TRUE(telescope->Ready());
        EXPECT_TRUE(telescope->ZoomInNext());

        EXPECT_TRUE(bed.Click());
        EXPECT_FALSE(telescope->Ready());
        bed.Frames(3);
        const float midway = bed.cameras.FieldOfView();
        EXPECT_LT(midway, kStartFov);
        EXPECT_GT(midway, kZoomedIn);
        bed.Click();  // ignored: the zoom runs on
        bed.Frames(2);
        // Now 100 of the 200 ms have passed. Had the second click started the zoom back, the field
        // of view would be wider than midway instead of narrower.
        EXPECT_LT(bed.cameras.FieldOfView(), midway);
        RunZoom(bed);
        EXPECT_NEAR(bed.cameras.FieldOfView(), kZoomedIn, 0.01f);
        EXPECT_TRUE(telescope->Ready());
        // The direction turns over when a zoom ends, not when it is clicked; the looping case
        // below, which never ends, keeps ZoomInNext true.
        EXPECT_FALSE(telescope->ZoomInNext());

        bed.Click();
        RunZoom(bed);
        EXPECT_NEAR(bed.cameras.FieldOfView(), kStartFov, 0.01f);
        EXPECT_TRUE(telescope->Ready());
        EXPECT_TRUE(telescope->ZoomInNext());
    }
}

TEST(TelescopeView, AClickWithoutItsInterpolatorChangesNothing)
{
    struct Row {
        std::string_view name;
        View view;
        bool firstZooms;
    };
    // Without its interpolator a click neither zooms nor changes direction. With no zoom back the
    // first click still narrows to 30, and it is the second that finds nothing to play.
    const Row rows[] = {
        {"no zoom in", {.zoomIn = false}, false},
        {"no zoom back", {.zoomBack = false}, true},
        {"neither", {.zoomIn = false, .zoomBack = false}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourTestBed bed;
        const Activated a = ActivateIn(bed, TelescopeView(row.view));
        w2_z06_n180* telescope = a.telescope;
        ASSERT_NE(telescope, nullptr);
        bed.Click();
        RunZoom(bed);
        EXPECT_TRUE(telescope->Ready());
        EXPECT_EQ(telescope->ZoomInNext(), !row.firstZooms);
        // The unzoomed rows rely on the bed's camera having a field of view of 90 from the start.
        EXPECT_NEAR(bed.cameras.FieldOfView(), row.firstZooms ? kZoomedIn : kStartFov, 0.01f);
        // The next click, the other way (or the same one again), is taken too.
        bed.Click();
        RunZoom(bed);
        EXPECT_TRUE(telescope->Ready());
    }
}

TEST(TelescopeView, ALoopingZoomNeverEndsSoLaterClicksAreIgnored)
{
    BehaviourTestBed bed;
    const Activated a = ActivateIn(bed, TelescopeView({}));
    // Looping is switched on after activation but before the click, so the zoom starts normally
    // and then never reports an end. Two RunZoom calls cover 520 ms, more than twice its length.
    bed.Find<TVInterpolatorObject>("zoom_in")->SetLooping(true);
    w2_z06_n180* telescope = a.telescope;
    ASSERT_NE(telescope, nullptr);
    bed.Click();
    RunZoom(bed);
    RunZoom(bed);
    EXPECT_FALSE(telescope->Ready());
    EXPECT_TRUE(telescope->ZoomInNext());
    EXPECT_FALSE(bed.Find<TVInterpolatorObject>("zoom_back")->IsPlaying());
}

TEST(TelescopeView, LeavingMidZoomPutsTheFieldOfViewBackForGood)
{
    BehaviourTestBed bed;
    // 75 is the end of neither interpolator, so finding it again after Deactivate shows that the
    // value from before activation was restored and not simply 90. It must be set before
    // ActivateIn for that reason.
    bed.cameras.SetFieldOfView(75.0f);
    const Activated a = ActivateIn(bed, TelescopeView({}));
    bed.Click();
    bed.Frames(3);
    EXPECT_LT(bed.cameras.FieldOfView(), 75.0f);
    auto* zoomIn = bed.Find<TVInterpolatorObject>("zoom_in");
    ASSERT_NE(zoomIn, nullptr);
    EXPECT_TRUE(zoomIn->IsPlaying());
    ASSERT_NE(a.telescope, nullptr);
    a.telescope->Deactivate();
    EXPECT_FLOAT_EQ(bed.cameras.FieldOfView(), 75.0f);
    // Long enough for the interrupted zoom to have reached its end, so an interpolator still
    // driving the camera would show here as a value other than 75.
    RunZoom(bed);
    EXPECT_FLOAT_EQ(bed.cameras.FieldOfView(), 75.0f);
    EXPECT_FALSE(bed.Click());
}

TEST(TelescopeView, TheRealLoadActivatesItThenResetsTheViewInsideTheLimits)
{
    BehaviourTestBed bed;
    const BehaviourCase c = TelescopeView({});
    bed.Load(c.node, RecipeOf(c));
    EXPECT_FLOAT_EQ(bed.cameras.PitchMin(), -20.0f);
    EXPECT_FLOAT_EQ(bed.cameras.YawMax(), 160.0f);
    // The telescope's initial pitch is 5, so 0 shows that the load's view reset came after the
    // activation. The limits survive that reset, which is why the yaw is checked against 100..160
    // and not against 130.
    EXPECT_FLOAT_EQ(bed.cameras.Pitch(), 0.0f);
    EXPECT_GE(bed.cameras.Yaw(), 100.0f);
    EXPECT_LE(bed.cameras.Yaw(), 160.0f);
    EXPECT_TRUE(bed.Click());
    RunZoom(bed);
    EXPECT_NEAR(bed.cameras.FieldOfView(), kZoomedIn, 0.01f);
    // Loading another node takes the normal way out of the telescope, here after a finished zoom
    // in, so the field of view has to go from 30 back to 90.
    bed.Load({2, 6, 170});
    EXPECT_FLOAT_EQ(bed.cameras.FieldOfView(), kStartFov);
    EXPECT_FALSE(bed.clicks.HasClickHandler());
}

TEST(TelescopeView, FreedWithoutDeactivateTakesItsClickHandlerWithIt)
{
    BehaviourTestBed bed;
    const BehaviourCase c = TelescopeView({});
    bed.Load(c.node, RecipeOf(c));
    ASSERT_TRUE(bed.clicks.HasClickHandler());
    // As an edition switch frees the node's objects.
    bed.scene.ClearLists(kSceneNodeListsBit);
    EXPECT_FALSE(bed.clicks.HasClickHandler());
    EXPECT_FALSE(bed.Click());
    // Frames after the release must run without reaching the freed telescope.
    bed.Frames(3);
}

TEST(TelescopeView, BadDataEndsInItsFallbackWithoutACrash)
{
    // The third view crosses the pitch limits, 30 to -30, so no pitch satisfies both.
    for (const View& view : {View{}, View{.zoomIn = false}, View{.minPitch = 30, .maxPitch = -30}}) {
        const BehaviourCase c = TelescopeView(view);
        ExpectManifestBindsQuietly(c);
        const std::vector<RobustnessCase> rows = RobustnessTable(c);
        // 15 frames are 300 ms, more than a zoom lasts, so the second click can find the telescope
        // ready and go the other way before the load leaves the node.
        RunRobustnessTable(c, rows, [](BehaviourTestBed& bed, const RobustnessCase&) {
            bed.Click();
            bed.Frames(15);
            bed.Click();
            bed.Frames(15);
            bed.Load({2, 6, 170});
        });
    }
}

}  // namespace
}  // namespace vt::gametest::vorer
