// The program in a real window: the sample's game opened (the consoles' power
// 2, the Nara broken, tray and selector at 1), the viewer goes to the tray
// node, where two splinter cell lights are lit and the slider reaches 0.55,
// then to Nara's room, in the broken Nara's layer. The Nara back and the
// garden and docking consoles at 4 and 7 chosen on the Vizev tab, the room
// loaded again shows the intact Nara's layer without the way to the button,
// and the tray node eleven lights and the slider's full range.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "end_to_end_support.h"
#include "sample_game_end_to_end.h"
#include "vizev_tab_steps.h"

#include "app/ui/main_window.h"
#include "app/ui/tabs/vizev_tab.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "game/ages/vizev/statuette_nodes_cell_lights.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_vizev_statuettes.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace e2e;

struct TrayView {
    std::size_t lit = 0;
    float upper = -1;
};

TEST_F(SampleGameEndToEnd, TheStatuetteNodesShowTheSavedGameAndATabEdit)
{
    TrayView savedTray;
    TrayView editedTray;
    std::string savedLayer;
    std::string editedLayer;
    bool editedWayOpen = true;

    auto find = [&](std::string_view node, std::string_view name) { return scene.Find(node, name); };
    auto tray = [&] {
        TrayView view;
        const std::string_view node = testkit::kSampleTrayNode;
        if (auto* lights = dynamic_cast<w3_splinter_cell_lights*>(find(node, testkit::kSampleCellLights)))
            for (std::size_t i = 0; i < w3_splinter_cell_lights::kLights; ++i)
                view.lit += lights->LightAnimation(i) == w3_splinter_cell_lights::kLit ? 1 : 0;
        if (auto* rail = dynamic_cast<TVRail*>(find(node, "tray_rail")))
            view.upper = rail->RangeUpper();
        return view;
    };
    auto layer = [&] {
        auto* cube = dynamic_cast<TVCubeNode*>(find(testkit::kSampleNaraNode, testkit::kSampleDefaultCube));
        return cube != nullptr && cube->CurrentLayer() != nullptr ? cube->CurrentLayer()->Name() : std::string();
    };

    script.Add("to the tray node", [&] {
        return scene.NodeShown("w1_z01_n010") && scene.Go("Vizev", "Spider chair", "80");
    });
    script.Add("the tray node lights two lights", [&] {
        if (!scene.NodeShown(testkit::kSampleTrayNode))
            return false;
        savedTray = tray();
        return scene.Go("Vizev", "Bomb factory", "40");
    });
    script.Add("Nara's room in the broken Nara's layer", [&] {
        if (!scene.NodeShown(testkit::kSampleNaraNode))
            return false;
        savedLayer = layer();
        return true;
    });
    script.Add("the Nara back, the garden at 4 and the docking station at 7 on the Vizev tab", [&] {
        VizevTabOf(*shown)->ControlAs<QCheckBox>(TVVizevControl::NaraGone)->setChecked(false);
        if (!ChooseAtLastStep(*shown, TVVizevControl::GardenStep, TVVizevControl::GardenChoice, QStringLiteral("4")) ||
            !ChooseAtLastStep(*shown, TVVizevControl::DockingStep, TVVizevControl::DockingChoice, QStringLiteral("7")))
            return false;
        QTest::mouseClick(shown->ChangeButton(), Qt::LeftButton);
        return true;
    });
    script.Add("the room loaded again shows the intact Nara", [&] {
        if (!scene.NodeShown(testkit::kSampleNaraNode) || layer() != testkit::kSampleDayState)
            return false;
        editedLayer = layer();
        editedWayOpen = scene.WayOpen(testkit::kSampleNaraNode, "hotspot_right");
        return scene.Go("Vizev", "Spider chair", "80");
    });
    script.Add("the tray node lights eleven lights", [&] {
        if (!scene.NodeShown(testkit::kSampleTrayNode))
            return false;
        editedTray = tray();
        boxes.QueueAnswer(win::TVMessageResult::No);  // do not save when quitting
        return true;
    });

    RunScript(dir, boxes, script, shown);
    EXPECT_EQ(savedTray.lit, 2u);
    EXPECT_FLOAT_EQ(savedTray.upper, 0.55f);
    EXPECT_EQ(savedLayer, testkit::kSampleNightState);
    EXPECT_EQ(editedLayer, testkit::kSampleDayState);
    EXPECT_FALSE(editedWayOpen);
    EXPECT_EQ(editedTray.lit, 11u);
    EXPECT_FLOAT_EQ(editedTray.upper, 1.0f);
    EXPECT_EQ(LoggedProblemsNaming(dir, {"w3_z05_n080:", "w3_z06_n040:", "cell_lights:"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace vt
