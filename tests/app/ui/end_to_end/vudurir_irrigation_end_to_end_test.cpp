// The program in a real window: the sample's game opened (the carriage at
// the back centre, the block at 0, the handle at 2 feeding stream 3), the
// viewer goes to the irrigation's cart node and jacks node, which show it;
// the handle set to 0 on the Vudurir tab and the cart node loaded again
// shows the left side running and the panorama's layer of streams 1 and 2.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "end_to_end_support.h"
#include "sample_game_end_to_end.h"

#include "app/ui/main_window.h"
#include "app/ui/tabs/vudurir_tab.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "render/frame/drawable.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_vudurir_nodes.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace e2e;

// What the cart node shows, read off its objects.
struct CartView {
    bool rightRuns = false;
    bool leftRuns = false;
    // 99 is neither expected point; 0 would not do, as the handle at 0 puts the cart at point 0
    // and a view without a reading would pass.
    std::size_t cartPoint = 99;
    std::string layer;
};

TEST_F(SampleGameEndToEnd, TheVudurirIrrigationNodesShowTheGameAndAHandleSetOnTheTab)
{
    CartView saved;
    CartView edited;
    bool jacksAtPicture8 = false;
    bool stream6Water = false;
    bool flowersCharging = false;

    // The world is fixed to Vudurir; the window is dereferenced when a step calls this, not while
    // the script is being built.
    auto go = [&](const QString& zone, const QString& node) {
        return ChooseNode(*shown, QStringLiteral("Vudurir"), zone, node);
    };
    const std::string_view cart = testkit::kSampleCartNode;
    const std::string_view jacks = testkit::kSampleJacksNode;
    auto readCart = [&](CartView& view) {
        // A side runs only if both its gear and its flow video are on their panels and playing, so
        // a side half at work reads as stopped.
        view.rightRuns = scene.ShowsOn(cart, "gear_right_panel", "gear_right_0") && scene.Playing(cart, "gear_right_0") &&
                         scene.ShowsOn(cart, "flow_right_panel", "flow_right_0") && scene.Playing(cart, "flow_right_0");
        view.leftRuns = scene.ShowsOn(cart, "gear_left_panel", "gear_left_0") && scene.Playing(cart, "gear_left_0") &&
                        scene.ShowsOn(cart, "flow_left_panel", "flow_left_0") && scene.Playing(cart, "flow_left_0");
        // Without a rail, cartPoint keeps the value it had.
        if (auto* rail = dynamic_cast<TVRail*>(scene.Find(cart, "cart_rail")))
            view.cartPoint = rail->CurrentPoint();
        auto* cube = dynamic_cast<TVCubeNode*>(scene.Find(cart, testkit::kSampleDefaultCube));
        // The name is taken only after the cube and its current layer are both known to exist.
        view.layer = cube != nullptr && cube->CurrentLayer() != nullptr ? cube->CurrentLayer()->Name() : "";
    };

    script.Add("to the cart node", [&] { return scene.NodeShown("w1_z01_n010") && go("Age entrance", "70"); });
    script.Add("the handle feeds the right side", [&] {
        if (!scene.NodeShown(cart))
            return false;
        readCart(saved);
        return go(QStringLiteral("Stone forest"), QStringLiteral("200"));
    });
    script.Add("the jacks show the carriage and block", [&] {
        if (!scene.NodeShown(jacks))
            return false;
        // All three jacks must show their picture 8 at once.
        jacksAtPicture8 = scene.ShowsOn(jacks, "jack1_panel", "jack1_8") && scene.ShowsOn(jacks, "jack3_panel", "jack3_8") &&
                          scene.ShowsOn(jacks, "jack2_panel", "jack2_8");
        // Stream 6 must show while stream 4 is hidden, so a node that simply showed every water
        // panel would fail.
        stream6Water = scene.ShowsOn(jacks, "river_panel", "river") && scene.Playing(jacks, "river") &&
                       scene.Visible(jacks, "water_r6_panel") && !scene.Visible(jacks, "water_r4_panel");
        flowersCharging = scene.ShowsOn(jacks, "flower_panel_0", "flower_0");
        // Back to the cart node, where the handle's effect can be seen when it is loaded again.
        return go(QStringLiteral("Age entrance"), QStringLiteral("70"));
    });
    script.Add("the handle at 0 on the Vudurir tab", [&] {
        if (!scene.NodeShown(cart))
            return false;
        auto* tab = shown->StateTabPage(TVStateTab::Vudurir)->findChild<TVVudurirTab*>();
        QSlider* handle = tab->ControlAs<QSlider>(TVVudurirControl::Handle);
        handle->setValue(0);
        QTest::mouseClick(shown->ChangeButton(), Qt::LeftButton);
        return true;
    });
    script.Add("the cart node loaded again runs the left side", [&] {
        if (!scene.NodeShown(cart))
            return false;
        // The cart node was already shown at the edit, so NodeShown alone proves little. The
        // reading overwrites edited, and the step succeeds only with the left side running, which
        // was stopped in the saved game; point and layer come from that same reading.
        readCart(edited);
        if (!edited.leftRuns)
            return false;
        boxes.QueueAnswer(win::TVMessageResult::No);  // do not save when quitting
        return true;
    });

    RunScript(dir, boxes, script, shown);
    EXPECT_TRUE(saved.rightRuns);
    EXPECT_FALSE(saved.leftRuns);
    // The handle's value is the cart's point on the rail: 2 runs the right side with the day
    // layer, 0 the left side with the night layer.
    EXPECT_EQ(saved.cartPoint, 2u);
    EXPECT_EQ(saved.layer, testkit::kSampleDayState);
    EXPECT_TRUE(jacksAtPicture8);
    EXPECT_TRUE(stream6Water);
    EXPECT_TRUE(flowersCharging);
    EXPECT_TRUE(edited.leftRuns);
    // The last step waited only for the left side, so the right side's stop, the cart's point and
    // the layer are first tested here.
    EXPECT_FALSE(edited.rightRuns);
    EXPECT_EQ(edited.cartPoint, 0u);
    EXPECT_EQ(edited.layer, testkit::kSampleNightState);
    // The behaviours found everything their lines name.
    EXPECT_EQ(LoggedProblemsNaming(dir, {"w4_z01_n070:", "w4_z01_irri3snd:", "w4_z02_n200:", "w4_z02_big_flowers:"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace vt
