// The viewer engine on the sample installation: the Vizev's tray node and
// Nara's room, loaded by the node loader, show the sample game (the consoles'
// power 2, the Nara broken, the elevator's flag off, tray and selector at 1):
// two lights and the first side pair lit, the slider's range 0 to 0.55, no
// tray light, the broken Nara's layer and the selector at its second point.
// The Nara back and the garden and docking consoles at 4 and 7 on the Vizev
// tab show once the nodes are loaded again.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vizev_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "game/ages/vizev/statuette_nodes_cell_lights.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_vizev_statuettes.h"
#include "testkit/support/log_capture.h"
#include "tests/game/sample_vizev_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

class SampleStatuetteNodesTest : public gametest::SampleVizevFixture {
protected:
    void Load(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        engine->NodeLoader().SetNode(world, zone, node);
        engine->NodeLoader().LoadNode();
    }
    // The sample game's consoles and splinter cell, over the new game's.
    void SetSampleGame() const
    {
        const std::pair<std::string_view, std::int64_t> values[] = {
            {"rockship_puzzle.n070_power", 2},
            {"splinter_cell_puzzle.breaker_ok", 1},
            {"splinter_cell_puzzle.nara_state", 1},
            {"splinter_cell_puzzle.statue_in_roc_container", 1},
            {"splinter_cell_puzzle.bac_statuette_position", 1},
            {"splinter_cell_puzzle.selecteur_position", 1}};
        SetStates(values);
    }
    std::size_t VisibleTrayLights() const
    {
        std::size_t visible = 0;
        for (std::string_view row : {"tray_", "figure_"})
            for (std::size_t i = 0; i < 3; ++i)
                visible += Get<TVDrawable>(std::string(row) + std::to_string(i)).IsVisible() ? 1 : 0;
        return visible;
    }
};

// The console's last step and the choice showing `power`.
void ChoosePower(TVVizevContext& tab, TVVizevConsole console, int power)
{
    const int last = VizevConsoleLastStep(console);
    const auto choices = VizevConsoleSteps(console)[static_cast<std::size_t>(last)].choices;
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].number == power) {
            VizevConsoleStepChanged(tab, console, last);
            VizevSetConsoleChoice(tab, console, last, static_cast<int>(i));
            return;
        }
    ADD_FAILURE() << "no choice of power " << power;
}

TEST_F(SampleStatuetteNodesTest, TheTrayAndTheNarasRoomShowTheSampleGameAndTheTabsEditsAfterAReload)
{
    SetSampleGame();
    testkit::LogCapture log;
    Load(3, 5, 80);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleTrayNode);
    auto& lights = Get<w3_splinter_cell_lights>(testkit::kSampleCellLights);
    EXPECT_EQ(lights.TotalPower(), 2);
    EXPECT_EQ(LitLights(), 2u);
    EXPECT_EQ(lights.LightAnimation(1), w3_splinter_cell_lights::kLit);
    EXPECT_EQ(lights.SideAnimation(0), w3_splinter_cell_lights::kLit);
    EXPECT_EQ(lights.SideAnimation(1), w3_splinter_cell_lights::kDark);
    auto& tray = Get<TVRail>("tray_rail");
    EXPECT_FLOAT_EQ(tray.RangeUpper(), 0.55f);
    EXPECT_FLOAT_EQ(tray.RangeLower(), 0.0f);
    EXPECT_EQ(tray.CurrentPoint(), 2u);
    EXPECT_FLOAT_EQ(tray.Position(), testkit::kSampleTrayRailTimes[2]);
    EXPECT_EQ(VisibleTrayLights(), 0u);

    Load(3, 6, 40);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleNaraNode);
    EXPECT_EQ(Layer(), testkit::kSampleNightState);
    EXPECT_EQ(Get<TVRail>("selector_rail").CurrentPoint(), 1u);
    EXPECT_EQ(Get<TVVideo>("selector_state").CurrentFrame(), testkit::kSampleSelectorFrames[1]);
    EXPECT_EQ(Get<TVVideoSurface>("container_panel").CurrentSource(), Find("container_state_1"));
    EXPECT_TRUE(Get<TVHotspotNode>("hotspot_right").IsEnabled());

    gametest::StateTabBinding binding(*services.scene);
    TVVizevContext tab{binding.Slots()};
    VizevSetNaraGone(tab, false);
    ChoosePower(tab, TVVizevConsole::Garden, 4);
    ChoosePower(tab, TVVizevConsole::Docking, 7);

    Load(3, 6, 40);
    EXPECT_EQ(Layer(), testkit::kSampleDayState);
    EXPECT_FALSE(Get<TVHotspotNode>("hotspot_right").IsEnabled());

    Load(3, 5, 80);
    EXPECT_FLOAT_EQ(Get<TVRail>("tray_rail").RangeUpper(), 1.0f);
    EXPECT_EQ(LitLights(), 11u);
    // The Nara back, the statuette in the rock container: the tray's light
    // at position 1, the middle one and the rock figure's.
    EXPECT_EQ(VisibleTrayLights(), 3u);
    for (std::string_view key : {"w3_z05_n080:", "w3_z06_n040:", "cell_lights:"})
        EXPECT_EQ(log.Count(key), 0u) << key << "\n" << log.Text();
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
