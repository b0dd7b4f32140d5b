// The viewer engine on the sample installation: the observatory's entrance,
// slider, crystal viewer, telescope view and chair, loaded by the node
// loader, show the sample game (antenna off, dome shut), and the viewer's
// static, the telescope's button and glow and the chair's glow show the
// Zazuvur tab's antenna and dome edits once loaded again.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/camera/camera_controller.h"
#include "core/camera/mouse_input.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "render/effects/screen_effects.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_zazuvur_observatory.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

using testkit::kSampleChairNode;
using testkit::kSampleCrystalViewerNode;
using testkit::kSampleEntranceNode;
using testkit::kSampleSliderNode;
using testkit::kSampleObservatoryTelescopeNode;

// Walks through five observatory nodes in a single test, then returns to three of them after the
// antenna and dome edits. The order of the loads matters: the crystal viewer is entered from the
// slider, and the chair comes after the telescope to show that the lens and the mouse look are
// given back. Those two, with the pitch limits, live in the renderer and the services and not in a
// node, so they carry over from one load to the next unless something resets them. Some effects
// are read straight after a load and others only after a Tick.
class SampleObservatoryTest : public gametest::SampleEngineFixture {
protected:
    void Load(std::uint16_t node)
    {
        // World and zone are fixed at 1 and 2, so the node number alone picks the place.
        engine->NodeLoader().SetNode(1, 2, node);
        engine->NodeLoader().LoadNode();
    }
    void Tick()
    {
        // Time moves on by 50 ms before the clock ticks. The cast is needed because a
        // floating-point duration does not convert by itself to an integer-based one.
        now += std::chrono::duration_cast<TVClock::TimePoint::duration>(std::chrono::duration<double>(0.05));
        services.clock->Tick();
        services.scene->Update();
        // The videos come last, as they take the step the clock has just worked out.
        render->AdvanceVideos(*services.scene, services.clock->Step());
    }
    bool ShowsNothing(std::string_view node, std::string_view panel) const
    {
        auto* surface = Find<TVVideoSurface>(node, panel);
        // True only for an existing surface without a source, so a mistyped panel name fails the
        // check and does not pass as an empty one.
        return surface != nullptr && surface->CurrentSource() == nullptr;
    }
    bool Visible(std::string_view node, std::string_view drawable) const
    {
        auto* found = Find<TVDrawable>(node, drawable);
        // A missing drawable counts as hidden. Both button glows are expected hidden first and
        // visible after the edits, which proves their names.
        return found != nullptr && found->IsVisible();
    }
    std::uint32_t FrameOf(std::string_view node, std::string_view video) const
    {
        auto* found = Find<TVVideo>(node, video);
        // Frame 0 stands for a missing video as well as for a real frame 0.
        return found != nullptr ? found->CurrentFrame() : 0;
    }
};

TEST_F(SampleObservatoryTest, TheObservatoryShowsTheSampleGameAndTheTabsEditsAfterAReload)
{
    Load(10);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleEntranceNode);
    EXPECT_TRUE(Shows(kSampleEntranceNode, "entrance_lever_panel", "entrance_lever"));
    EXPECT_TRUE(Shows(kSampleEntranceNode, "entrance_iris_panel_1", "entrance_iris_1"));
    EXPECT_FALSE(Find<TVHotspotNode>(kSampleEntranceNode, "hotspot_left")->IsEnabled());
    // The right one is the scripted rail's grip there.
    EXPECT_TRUE(Find<TVHotspotNode>(kSampleEntranceNode, "hotspot_right")->IsEnabled());

    Load(30);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleSliderNode);
    EXPECT_TRUE(Shows(kSampleSliderNode, "slider_panel", "slider"));
    EXPECT_EQ(FrameOf(kSampleSliderNode, "slider"), testkit::kSampleSliderFrame);

    // Walked in from the slider: at rest; the antenna is off, so the doors
    // go back to their start and the crystals are left alone.
    Load(41);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleCrystalViewerNode);
    EXPECT_TRUE(Shows(kSampleCrystalViewerNode, "viewer_door_panel_4", "viewer_door_4"));
    // The panel itself must exist; only its source is absent, because the crystals were not
    // touched.
    EXPECT_TRUE(ShowsNothing(kSampleCrystalViewerNode, "viewer_crystal_panel_0"));
    EXPECT_TRUE(Shows(kSampleCrystalViewerNode, "viewer_button_panel_5", "viewer_button_5"));
    EXPECT_FALSE(Visible(kSampleCrystalViewerNode, "viewer_screen_panel"));
    EXPECT_EQ(Find<TVRail>(kSampleCrystalViewerNode, "viewer_slider_rail")->CurrentPoint(), 0u);
    // Empty while the antenna is off; the last load of this node expects the static here.
    EXPECT_TRUE(ShowsNothing(kSampleCrystalViewerNode, "viewer_static_panel"));

    Load(150);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleObservatoryTelescopeNode);
    // Kept as a reference to the renderer's own effect, so the check after the chair has loaded
    // sees the same lens and not a copy.
    TVLensEffect& lens = render->Effects().Lens();
    EXPECT_TRUE(lens.IsEnabled());
    // Compares identity: the lens must use this very object of the node as its geometry.
    EXPECT_EQ(lens.Geometry(), Find(kSampleObservatoryTelescopeNode, "telescope_lens"));
    EXPECT_TRUE(Find<TVDrawable>(kSampleObservatoryTelescopeNode, "telescope_main_panel")->FixedToScreen());
    EXPECT_TRUE(Find<TVDrawable>(kSampleObservatoryTelescopeNode, "hotspot_left")->FixedToScreen());
    EXPECT_FALSE(Visible(kSampleObservatoryTelescopeNode, "telescope_button_glow"));
    EXPECT_FLOAT_EQ(services.cameraController->PitchMin(), testkit::kSampleObservatoryTelescopeMinPitch);
    EXPECT_FLOAT_EQ(services.cameraController->PitchMax(), testkit::kSampleObservatoryTelescopeMaxPitch);
    // The suspended mouse look is expected only after a tick, while the lens and the pitch limits
    // are already checked straight after the load.
    Tick();
    EXPECT_TRUE(services.inputManager->MouseLookSuspended());

    Load(160);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleChairNode);
    // Leaving the telescope must switch the lens off and free the mouse look at once, before any
    // tick in the chair node.
    EXPECT_FALSE(lens.IsEnabled());
    EXPECT_FALSE(services.inputManager->MouseLookSuspended());
    EXPECT_FALSE(Visible(kSampleChairNode, "chair_button_glow"));
    EXPECT_FALSE(Visible(kSampleChairNode, "chair_button_3"));
    // The camera attachment and the chair's own pitch limit are read after one tick.
    Tick();
    EXPECT_TRUE(Find<TVLinkNode>(kSampleChairNode, "chair")->IsAttachedToCamera());
    EXPECT_FLOAT_EQ(services.cameraController->PitchMax(), testkit::kSampleChairMaxPitch);

    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetAntennaActivated(tab, true);
    ZazuvurSetDomeOpened(tab, true);

    // The chair is the current node and is loaded again, since the edits alone are not expected to
    // change what it already shows.
    Load(160);
    EXPECT_TRUE(Visible(kSampleChairNode, "chair_button_glow"));
    Load(150);
    EXPECT_TRUE(Visible(kSampleObservatoryTelescopeNode, "telescope_button_glow"));
    EXPECT_EQ(FrameOf(kSampleObservatoryTelescopeNode, "telescope_button"), testkit::kSampleCrystalButtonFrame);
    Load(41);
    EXPECT_TRUE(Shows(kSampleCrystalViewerNode, "viewer_static_panel", "viewer_static"));
    // A source on the panel does not say that the video runs, so playing is checked on its own.
    EXPECT_TRUE(Find<TVVideo>(kSampleCrystalViewerNode, "viewer_static")->IsPlaying());
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
