// The viewer engine on the sample installation: Vudurir's zone 04 scene and
// entrance and zone 05's falls and pinhole, loaded by the node loader, show
// the sample game (the bathysphere broken, Zezuzu here, the outlet at 0):
// Zezuzu full screen with only his group drawn and the mouse paused, the
// node after it drawn whole and turning, the entrance's limits until it is
// left and its mask down when coming back from the node beyond, the falls and vortex running with the way to node 040 shut, and the
// pinhole at its start yaw; the harvester repaired and the outlet opened on
// the Vudurir tab show once the nodes are loaded again.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/camera/camera_controller.h"
#include "core/camera/mouse_input.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "render/effects/projector_effect.h"
#include "render/effects/screen_effects.h"
#include "render/frame/drawable.h"
#include "render/frame/render_layers.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_vudurir_zone04_05.h"
#include "testkit/support/log_capture.h"
#include "tests/game/sample_vudurir_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

class SampleVudurirZoneTest : public gametest::SampleVudurirFixture {
protected:
    bool Enabled(std::string_view hotspot) const
    {
        auto* h = dynamic_cast<TVHotspotNode*>(Find(hotspot));
        return h != nullptr && h->IsEnabled();
    }
    bool Playing(std::string_view video) const
    {
        auto* v = dynamic_cast<TVVideo*>(Find(video));
        return v != nullptr && v->IsPlaying();
    }
    std::vector<bool> Groups() const
    {
        std::vector<bool> enabled;
        for (std::int32_t g = 0; g < TVRenderLayers::kGroupCount; ++g)
            enabled.push_back(layers->Group(g)->IsEnabled());
        return enabled;
    }
    // The sample game's flags, over the new game's.
    void SetSampleGame() const
    {
        const std::pair<std::string_view, bool> values[] = {{"mainage_general.is_bathisphere_broken", true},
                                                            {"mainage_general.is_shaman_z04_n020", true},
                                                            {"bathysphere_puzzle.irrigation", false}};
        for (const auto& [name, value] : values) {
            auto* variable = dynamic_cast<TVStateVariable*>(services.scene->ResolvePath("global.state." + std::string(name)));
            ASSERT_NE(variable, nullptr) << name;
            gametest::SetCell(*variable->Value(), value);
        }
    }
};

TEST_F(SampleVudurirZoneTest, TheZoneNodesShowTheSampleGameAndTheTabsEditsAfterAReload)
{
    SetSampleGame();
    testkit::LogCapture log;
    TVCameraController& camera = *services.cameraController;
    Load(4, 4, 20);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), "w4_z04_n020");
    EXPECT_TRUE(Shows("shaman_panel", "shaman_panel_state"));
    EXPECT_EQ(dynamic_cast<TVDrawable*>(Find("shaman_panel"))->GetLayerGroup(), 0);
    EXPECT_EQ(Groups(), (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_TRUE(services.inputManager->IsMotionPaused());
    EXPECT_FALSE(Enabled(testkit::kSampleHotspotNames[0]));

    // The node after it draws whole and turns; the entrance limits the
    // camera until it is left.
    Load(4, 4, 230);
    EXPECT_EQ(Groups(), std::vector<bool>(TVRenderLayers::kGroupCount, true));
    EXPECT_FALSE(services.inputManager->IsMotionPaused());
    EXPECT_FLOAT_EQ(camera.PitchMin(), testkit::kSampleEntrancePitch[0]);
    EXPECT_FLOAT_EQ(camera.PitchMax(), testkit::kSampleEntrancePitch[1]);
    EXPECT_FLOAT_EQ(camera.YawMin(), testkit::kSampleEntranceYaw[0]);
    EXPECT_FLOAT_EQ(camera.YawMax(), testkit::kSampleEntranceYaw[1]);
    EXPECT_NE(Layer(), testkit::kSampleNightState);
    // Back from the node beyond, the mask is down before the dream is solved.
    Load(4, 4, 250);
    Load(4, 4, 230);
    EXPECT_EQ(Layer(), testkit::kSampleNightState);

    Load(4, 5, 60);
    EXPECT_FLOAT_EQ(camera.PitchMin(), -90.0f);
    EXPECT_FLOAT_EQ(camera.YawMax(), 360.0f);
    EXPECT_TRUE(Shows("vortexpanel", "vortexvideo"));
    EXPECT_TRUE(Playing("chutevideo"));
    EXPECT_EQ(Layer(), testkit::kSampleNightState);
    EXPECT_TRUE(Shows("trappe_panel", "trappeouvre_video"));
    EXPECT_FALSE(Enabled(testkit::kSampleHotspotNames[0]));
    EXPECT_FALSE(Enabled(testkit::kSampleHotspotNames[1]));

    Load(4, 5, 140);
    const TVProjectorEffect& projector = render->Effects().Projector();
    EXPECT_FLOAT_EQ(projector.Pitch(), testkit::kSamplePinholePitch);
    EXPECT_FLOAT_EQ(projector.Yaw(), testkit::kSamplePinholeYaws[0]);
    EXPECT_TRUE(Shows("stenopepanel", "stenopevideo"));
    EXPECT_FLOAT_EQ(dynamic_cast<TVRail*>(Find("stenoperail"))->Position(), 0.0f);

    gametest::StateTabBinding binding(*services.scene);
    TVVudurirContext tab{binding.Slots()};
    tab.Water().LoadIrrigation();
    VudurirSetHarvesterDestroyed(tab, false);
    VudurirSetIrrigationOutlet(tab, 1);
    VudurirSetDreamSolved(tab, true);

    Load(4, 4, 20);
    EXPECT_TRUE(Shows("revavo_panel", "revavo_panel_state"));
    EXPECT_FLOAT_EQ(camera.Pitch(), -9.9f);
    Load(4, 4, 230);
    EXPECT_EQ(Layer(), testkit::kSampleNightState);
    Load(4, 5, 60);
    EXPECT_FALSE(Playing("vortexvideo"));
    EXPECT_TRUE(Enabled(testkit::kSampleHotspotNames[1]));
    for (std::string_view key : {"w4_z04_n020:", "w4_z04_n230:", "w4_z05_n060:", "w4_z05_stenope:"})
        EXPECT_EQ(log.Count(key), 0u) << key << "\n" << log.Text().substr(0, 6000);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
