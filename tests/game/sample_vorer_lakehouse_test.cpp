// The viewer engine on the sample installation: Vorer's lakehouse close-ups
// and the telescope view, loaded by the node loader. With the live state
// clear the canvas sways and the notebook stays shut; the telescope view
// narrows the camera, hides the hand, shows the lens and zooms at each
// click, and leaving it puts everything back. With the sample's saved game
// open (the canvas lifted, the notebook open) the nodes show both open when
// walked into from their close-ups.
#include <gtest/gtest.h>

#include <string>

#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "render/effects/screen_effects.h"
#include "render/frame/click_dispatcher.h"
#include "render/frame/hand_click_overlay.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/sample/sample_vorer_lakehouse.h"
#include "testkit/support/temp_dir.h"
#include "tests/game/support/sample_engine_fixture.h"

namespace vt {
namespace {

using testkit::kSampleLakehouseCanvasNode;
using testkit::kSampleLakehouseChestNode;
using testkit::kSampleLakehouseTelescopeNode;
using testkit::kSampleLakehouseTelescopeViewNode;

class SampleLakehouseTest : public gametest::SampleEngineFixture {
protected:
    void Load(std::uint16_t node)
    {
        engine->NodeLoader().SetNode(2, 6, node);
        engine->NodeLoader().LoadNode();
    }
    TVBase* Shown(std::string_view node, std::string_view panel) const
    {
        auto* surface = Find<TVVideoSurface>(node, panel);
        return surface != nullptr ? surface->CurrentSource() : nullptr;
    }
    bool Enabled(std::string_view node, std::string_view name) const
    {
        const TVBase* object = Find(node, name);
        return object != nullptr && object->Shown();
    }
    float RailAt(std::string_view node, std::string_view rail) const
    {
        const auto* r = Find<TVRail>(node, rail);
        return r != nullptr ? r->Position() : -1.0f;
    }
    TVCameraController& Camera() const { return *services.cameraController; }
    bool HandShown() const { return render->HandClickOverlay().HandShown(); }
    TVLensEffect& Lens() const { return render->Effects().Lens(); }
};

TEST_F(SampleLakehouseTest, TheTelescopeViewNarrowsZoomsAndPutsEverythingBackOnLeaving)
{
    Load(170);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleLakehouseTelescopeNode);
    const float pitchMin = Camera().PitchMin(), pitchMax = Camera().PitchMax();
    const float yawMin = Camera().YawMin(), yawMax = Camera().YawMax();
    const float fov = Camera().FieldOfView();
    EXPECT_TRUE(Enabled(kSampleLakehouseTelescopeNode, "telescope_panel"));
    EXPECT_FALSE(Enabled(kSampleLakehouseTelescopeNode, "hotspot_left"));

    Load(180);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleLakehouseTelescopeViewNode);
    EXPECT_FLOAT_EQ(Camera().PitchMin(), testkit::kSampleTelescopeLimits[0]);
    EXPECT_FLOAT_EQ(Camera().PitchMax(), testkit::kSampleTelescopeLimits[1]);
    EXPECT_FLOAT_EQ(Camera().YawMin(), testkit::kSampleTelescopeLimits[2]);
    EXPECT_FLOAT_EQ(Camera().YawMax(), testkit::kSampleTelescopeLimits[3]);
    // The load's view reset follows the activation, inside the new limits.
    EXPECT_GE(Camera().Yaw(), testkit::kSampleTelescopeLimits[2]);
    EXPECT_LE(Camera().Yaw(), testkit::kSampleTelescopeLimits[3]);
    EXPECT_FALSE(HandShown());
    EXPECT_TRUE(Lens().IsEnabled());
    EXPECT_EQ(Lens().Geometry(), Find(kSampleLakehouseTelescopeViewNode, "lens"));
    EXPECT_EQ(Lens().HighlightGeometry(), Find(kSampleLakehouseTelescopeViewNode, "lens_highlight"));

    Ticks(2);
    EXPECT_TRUE(engine->Clicks().Dispatch());
    Ticks(3);
    EXPECT_LT(Camera().FieldOfView(), testkit::kSampleTelescopeFov);
    Ticks(10);
    EXPECT_NEAR(Camera().FieldOfView(), testkit::kSampleTelescopeZoomedFov, 0.01f);
    engine->Clicks().Dispatch();
    Ticks(3);  // leaving in the middle of the zoom back

    Load(170);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleLakehouseTelescopeNode);
    EXPECT_FLOAT_EQ(Camera().PitchMin(), pitchMin);
    EXPECT_FLOAT_EQ(Camera().PitchMax(), pitchMax);
    EXPECT_FLOAT_EQ(Camera().YawMin(), yawMin);
    EXPECT_FLOAT_EQ(Camera().YawMax(), yawMax);
    EXPECT_FLOAT_EQ(Camera().FieldOfView(), fov);
    EXPECT_TRUE(HandShown());
    EXPECT_FALSE(Lens().IsEnabled());
    EXPECT_FALSE(engine->Clicks().HasClickHandler());
    // Down from the view: the telescope lowers from its risen frame.
    EXPECT_FALSE(Enabled(kSampleLakehouseTelescopeNode, "telescope_panel"));
    const auto* telescope = Find<TVVideo>(kSampleLakehouseTelescopeNode, "telescope_up");
    ASSERT_NE(telescope, nullptr);
    EXPECT_TRUE(telescope->IsPlaying());
    EXPECT_EQ(telescope->RangeEnd(), testkit::kSampleLakehouseVideoFrames);
    // The notebook is shut in the live state.
    EXPECT_FALSE(Enabled(kSampleLakehouseTelescopeNode, "hotspot_left"));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SampleLakehouseTest, TheSavedGamesFlagsShowTheCanvasLiftedAndTheNotebookOpen)
{
    Load(93);
    Load(90);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleLakehouseCanvasNode);
    EXPECT_EQ(Shown(kSampleLakehouseCanvasNode, "canvas_panel"), Find(kSampleLakehouseCanvasNode, "canvas_sway"));
    EXPECT_TRUE(Enabled(kSampleLakehouseCanvasNode, "hotspot_left"));

    OpenSampleSavedGame();
    Load(93);
    Load(90);
    EXPECT_EQ(Shown(kSampleLakehouseCanvasNode, "canvas_panel"), Find(kSampleLakehouseCanvasNode, "canvas_lift"));
    EXPECT_EQ(Find<TVVideo>(kSampleLakehouseCanvasNode, "canvas_lift")->CurrentFrame(), testkit::kSampleCanvasLiftedFrame);
    EXPECT_TRUE(Enabled(kSampleLakehouseCanvasNode, "hotspot_right"));
    EXPECT_FALSE(Enabled(kSampleLakehouseCanvasNode, "hotspot_left"));
    EXPECT_FALSE(Enabled(kSampleLakehouseCanvasNode, "canvas_grab"));

    Load(180);
    Load(170);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleLakehouseTelescopeNode);
    EXPECT_FLOAT_EQ(RailAt(kSampleLakehouseTelescopeNode, "notebook_rail"), 1.0f);
    EXPECT_TRUE(Enabled(kSampleLakehouseTelescopeNode, "hotspot_left"));

    Load(121);
    Load(120);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleLakehouseChestNode);
    EXPECT_FLOAT_EQ(RailAt(kSampleLakehouseChestNode, "chest_rail"), 1.0f);
    EXPECT_EQ(Find<TVVideo>(kSampleLakehouseChestNode, "chest")->CurrentFrame(), testkit::kSampleChestOpenFrame);
    EXPECT_TRUE(Enabled(kSampleLakehouseChestNode, "hotspot_right"));
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
