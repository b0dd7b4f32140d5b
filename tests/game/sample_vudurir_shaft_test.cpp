// The viewer engine on the sample installation: Vudurir's shaft nodes and
// zone 02's cart view and chest, loaded by the node loader, show the sample
// game (the bathysphere up and filled, its door and the drain closed, the
// water at level 5, no inflow, the carriage at 4); the pump room logs the
// porthole level 5 lacks; the drain opened and the carriage moved on the
// Vudurir tab show once the nodes are loaded again.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "render/frame/drawable.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/support/log_capture.h"
#include "tests/game/sample_vudurir_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

class SampleShaftNodesTest : public gametest::SampleVudurirFixture {
protected:
    // The sample game's bathysphere and carriage, over the new game's.
    void SetSampleGame() const
    {
        const std::pair<std::string_view, std::uint8_t> values[] = {
            {"bathysphere_puzzle.bathysphere", 1}, {"bathysphere_puzzle.water_filled", 1},
            {"bathysphere_puzzle.water_level", 5}, {"irrigation_puzzle.IrrigationDevice2State_var", 4}};
        for (const auto& [name, value] : values) {
            auto* variable = dynamic_cast<TVStateVariable*>(services.scene->ResolvePath("global.state." + std::string(name)));
            ASSERT_NE(variable, nullptr) << name;
            gametest::SetCell(*variable->Value(), std::int64_t{value});
        }
    }
};

TEST_F(SampleShaftNodesTest, TheShaftAndCartNodesShowTheSampleGameAndTheTabsEditsAfterAReload)
{
    SetSampleGame();
    testkit::LogCapture log;
    Load(4, 6, 70);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), "w4_z06_n070");
    EXPECT_TRUE(Visible("watergeometry_5"));
    EXPECT_FALSE(Visible("watergeometry_4"));
    EXPECT_TRUE(Shows("door_panel", "door_panel_state"));
    EXPECT_EQ(Layer(), testkit::kSampleNightState);

    Load(4, 6, 80);
    EXPECT_TRUE(Shows("porte_panel_0", "porte_panel_state_0"));
    EXPECT_EQ(log.Count("w4_z06_n080: water level 5"), 1u) << log.Text().substr(0, 6000);

    Load(4, 6, 110);
    EXPECT_TRUE(Shows("bathy_1", "bathy_states_1_6"));
    EXPECT_TRUE(Shows("engrenage", "engrenage_state_1"));

    Load(4, 6, 250);
    EXPECT_TRUE(Shows("bathy_panel", "bathy_panel_state_3"));
    EXPECT_TRUE(Shows("engr4", "engr4_state_0"));

    Load(4, 2, 210);
    EXPECT_TRUE(Shows("chariot_panel", "chariot_panel_state_4"));
    EXPECT_TRUE(Shows("flower_panel", "flower_panel_state"));

    Load(4, 2, 241);
    EXPECT_TRUE(Shows("chest_panel", "chest_panel_state"));
    EXPECT_EQ(dynamic_cast<TVRail*>(Find("chest_r"))->CurrentPoint(), 0u);
    Load(4, 2, 242);
    Load(4, 2, 241);
    EXPECT_EQ(dynamic_cast<TVRail*>(Find("chest_r"))->CurrentPoint(), 2u);

    gametest::StateTabBinding binding(*services.scene);
    TVVudurirContext tab{binding.Slots()};
    tab.Water().LoadBathysphere();
    tab.Water().LoadIrrigation();
    VudurirSetDrainOpened(tab, true);
    VudurirSetCarriage(tab, 1);

    Load(4, 6, 110);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(dynamic_cast<TVRail*>(Find("roue_rail_" + std::to_string(i)))->Position(), 1.0f);
    EXPECT_TRUE(Shows("bathy_1", "bathy_states_1_5"));
    Load(4, 2, 210);
    EXPECT_FALSE(Shows("chariot_panel", "chariot_panel_state_4"));
    for (std::string_view key : {"w4_z06_n070:", "w4_z06_n110:", "w4_z06_n250:", "w4_z02_n210:", "w4_z02_n241:",
                                 "w4_z02_small_flowers:"})
        EXPECT_EQ(log.Count(key), 0u) << key << "\n" << log.Text();
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
