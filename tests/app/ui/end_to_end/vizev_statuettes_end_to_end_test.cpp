// The program in a real window: the sample's game opened (the consoles' power
// 2, the Nara broken, tray and selector at 1), the viewer goes to the tray
// node, where two splinter cell lights are lit and the slider reaches 0.55,
// then to Nara's room, in the broken Nara's layer. The Nara back and the
// garden and docking consoles at 4 and 7 chosen on the Vizev tab, the room
// loaded again shows the intact Nara's layer without the way to the button,
// and the tray node eleven lights and the slider's full range.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <string>

#include "end_to_end_support.h"

#include "app/model/services.h"
#include "app/ui/main_window.h"
#include "app/ui/tabs/vizev_tab.h"
#include "app/ui/viewer/viewer_runtime.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "core/object/scene.h"
#include "game/ages/vizev/statuette_nodes_cell_lights.h"
#include "render/hierarchy/hotspot_hierarchy.h"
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

TEST(EndToEnd, TheStatuetteNodesShowTheSavedGameAndATabEdit)
{
    testkit::TempDir dir;
    PrepareMachine(dir);
    win::TVMessageBoxRecorder boxes;
    Script script;
    TVMainWindow* shown = nullptr;
    TrayView savedTray;
    TrayView editedTray;
    std::string savedLayer;
    std::string editedLayer;
    bool editedWayOpen = true;

    auto loader = [&]() -> TVNodeLoader* { return shown->Runtime()->NodeLoader(); };
    auto shows = [&](std::string_view node) {
        TVNodeLoader* nodes = loader();
        return nodes != nullptr && nodes->CurrentNodeName() == node && !nodes->IsFading();
    };
    auto find = [&](std::string_view node, std::string_view name) {
        return shown->EngineServices().scene->ResolvePath(std::string(node) + "." + std::string(name));
    };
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
    auto vizevTab = [&] { return shown->StateTabPage(TVStateTab::Vizev)->findChild<TVVizevTab*>(); };
    // The step selector at its last step and the choice of that text.
    auto choose = [&](TVVizevControl step, TVVizevControl choice, const QString& text) {
        TVVizevTab* tab = vizevTab();
        QSpinBox* steps = tab->ControlAs<QSpinBox>(step);
        steps->setValue(steps->maximum());
        QComboBox* choices = tab->ControlAs<QComboBox>(choice);
        const int index = choices->findText(text);
        if (index < 0)
            return false;
        choices->setCurrentIndex(index);
        emit choices->activated(index);
        return true;
    };

    script.Add("a new game starts at the start node", [&] {
        TVNodeLoader* nodes = loader();
        return nodes != nullptr && nodes->CurrentNodeName() == "w6_z01_n021";
    });
    AddOpenSampleGame(script, boxes, shown);
    script.Add("to the tray node", [&] {
        return shows("w1_z01_n010") &&
               ChooseNode(*shown, QStringLiteral("Vizev"), QStringLiteral("Spider chair"), QStringLiteral("80"));
    });
    script.Add("the tray node lights two lights", [&] {
        if (!shows(testkit::kSampleTrayNode))
            return false;
        savedTray = tray();
        return ChooseNode(*shown, QStringLiteral("Vizev"), QStringLiteral("Bomb factory"), QStringLiteral("40"));
    });
    script.Add("Nara's room in the broken Nara's layer", [&] {
        if (!shows(testkit::kSampleNaraNode))
            return false;
        savedLayer = layer();
        return true;
    });
    script.Add("the Nara back, the garden at 4 and the docking station at 7 on the Vizev tab", [&] {
        vizevTab()->ControlAs<QCheckBox>(TVVizevControl::NaraGone)->setChecked(false);
        if (!choose(TVVizevControl::GardenStep, TVVizevControl::GardenChoice, QStringLiteral("4")) ||
            !choose(TVVizevControl::DockingStep, TVVizevControl::DockingChoice, QStringLiteral("7")))
            return false;
        QTest::mouseClick(shown->ChangeButton(), Qt::LeftButton);
        return true;
    });
    script.Add("the room loaded again shows the intact Nara", [&] {
        if (!shows(testkit::kSampleNaraNode) || layer() != testkit::kSampleDayState)
            return false;
        editedLayer = layer();
        auto* way = dynamic_cast<TVHotspotNode*>(find(testkit::kSampleNaraNode, "hotspot_right"));
        editedWayOpen = way == nullptr || way->IsEnabled();
        return ChooseNode(*shown, QStringLiteral("Vizev"), QStringLiteral("Spider chair"), QStringLiteral("80"));
    });
    script.Add("the tray node lights eleven lights", [&] {
        if (!shows(testkit::kSampleTrayNode))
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
}

}  // namespace
}  // namespace vt
