// The viewer engine on the sample installation: the splinter cell node and
// the roc's sub-node, loaded by the node loader, show the sample game (the
// puzzle not over, the control panel up, the consoles' power 2, the locks at
// 2, 0, 4 from frame 100 and 1, the Nara broken): the active cell with its
// lights off, the trap short of power, the roc lock resuming at 100 and no
// container light. A solved puzzle and the roc slider at 60 on the Vizev tab
// show once the nodes are loaded again.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vizev_rules.h"
#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "game/ages/vizev/statuette_nodes_cell_lights.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_procedures.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_vizev_cell.h"
#include "testkit/support/log_capture.h"
#include "tests/game/sample_vizev_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

class SampleCellTest : public gametest::SampleVizevFixture {
protected:
    void Load(std::uint16_t node)
    {
        engine->NodeLoader().SetNode(3, 5, node);
        engine->NodeLoader().LoadNode();
        // The manager's one run comes with the node's first frame.
        services.clock->Tick();
        services.scene->Update();
    }
    bool Visible(std::string_view name) const { return Get<TVDrawable>(name).IsVisible(); }
    void SetSampleGame() const
    {
        const std::pair<std::string_view, std::int64_t> values[] = {
            {"rockship_puzzle.n070_power", 2},
            {"splinter_cell_puzzle.puzzleOver", 0},
            {"splinter_cell_puzzle.control_panel_position", 0},
            {"splinter_cell_puzzle.lock_quartz_state", 2},
            {"splinter_cell_puzzle.lock_ruby_state", 0},
            {"splinter_cell_puzzle.lock_roc_state", 4},
            {"splinter_cell_puzzle.current_frame_roc", 100},
            {"splinter_cell_puzzle.lock_nara_state", 1},
            {"splinter_cell_puzzle.nara_state", 1},
            {"splinter_cell_puzzle.statue_in_roc_container", 1},
            {"splinter_cell_puzzle.bac_statuette_position", 1}};
        SetStates(values);
    }
    std::size_t VisibleContainerLights() const
    {
        std::size_t visible = 0;
        for (std::string_view row : {"container_light_", "statue_light_"})
            for (std::size_t i = 0; i < 3; ++i)
                visible += Visible(std::string(row) + std::to_string(i)) ? 1 : 0;
        return visible;
    }
};

TEST_F(SampleCellTest, TheCellAndTheRocSubNodeShowTheSampleGameAndTheTabsEditsAfterAReload)
{
    SetSampleGame();
    testkit::LogCapture log;
    Load(90);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleCellNode);
    EXPECT_EQ(Layer(), testkit::kSampleDayState);
    EXPECT_TRUE(Visible("slider_panel"));
    EXPECT_TRUE(Visible("mask_0"));
    EXPECT_TRUE(Visible("selector_panel_0"));
    EXPECT_EQ(Get<w3_splinter_cell_lights>(testkit::kSampleCellLightsName).TotalPower(), 2);
    EXPECT_EQ(LitLights(), 0u) << "the control panel up leaves the lights off";
    EXPECT_EQ(Get<TVVideoSurface>("trap_panel").CurrentSource(), Find("trap_state_1"));
    EXPECT_TRUE(Get<TVHotspotNode>("hotspot_left").IsEnabled());
    EXPECT_FALSE(Get<TVHotspotNode>("hotspot_right").IsEnabled());
    EXPECT_EQ(VisibleContainerLights(), 0u);
    EXPECT_TRUE(IsVideoPlaying(Find("lock_state_2")));
    EXPECT_GE(GetVideoCurrentFrame(Find("lock_state_2")), 100u);
    EXPECT_FALSE(IsVideoPlaying(Find("lock_state_1")));
    // Note 1 of the first selector: key frame 2.
    EXPECT_EQ(GetVideoCurrentFrame(Find("selector_state_0")), testkit::SampleCellSelectorFrame(2));

    Load(92);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleRocSubNode);
    EXPECT_TRUE(IsVideoPlaying(Find("own_lock_state")));
    EXPECT_LE(GetVideoCurrentFrame(Find("own_lock_state")), 100u);
    EXPECT_GE(GetVideoCurrentFrame(Find("own_lock_state")), 99u) << "resuming at 100";

    gametest::StateTabBinding binding(*services.scene);
    TVVizevContext tab{binding.Slots()};
    VizevSetPuzzleSolved(tab, true);
    VizevSetControlPanelDown(tab, false);
    VizevSetLockFrame(tab, TVVizevLock::Roc, 60);

    Load(92);
    EXPECT_GE(GetVideoCurrentFrame(Find("own_lock_state")), 60u);
    EXPECT_LE(GetVideoCurrentFrame(Find("own_lock_state")), 61u) << "resuming at 60";

    Load(90);
    EXPECT_EQ(Layer(), testkit::kSampleNightState);
    EXPECT_FALSE(Visible("slider_panel"));
    EXPECT_FALSE(Visible("lock_panel_0"));
    EXPECT_TRUE(Get<TVHotspotNode>("hotspot_right").IsEnabled());
    EXPECT_FALSE(Get<TVHotspotNode>("hotspot_left").IsEnabled());
    EXPECT_EQ(Get<TVVideoSurface>("bridge_panel").CurrentSource(), Find("bridge_state_1"));
    for (std::string_view name : {"cell_lights:", "cell_instrument:", "cell_utils:", "cell_locks:", "cell_figurines:",
                                  "cell_manager:", "cell_subnode:"})
        EXPECT_EQ(log.Count(name), 0u) << name << "\n" << log.Text();
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
