// The program in a real window: the sample's game opened (hammer 0 locked by
// slider 0, its key entered, the gate closed, the omnis gone and the fruit on
// the ground at 20/70), the viewer goes to the forest's lock, gate and fruit
// tree, which show it; slider 3 at 0 and the fruit eaten on the Vorer tab,
// and the nodes loaded again show hammer 1 locked, the gate open and the
// fruit taken out of sight.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSlider>
#include <QTest>

#include <string>
#include <vector>

#include "end_to_end_support.h"
#include "sample_game_end_to_end.h"

#include "app/model/services.h"
#include "app/ui/main_window.h"
#include "app/ui/tabs/vorer_tab.h"
#include "app/ui/viewer/viewer_runtime.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "testkit/sample/sample_vorer_forest.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace e2e;

// One reading of the lock, gate and tree nodes, filled by three lambdas at different steps. A
// fruitRail of -1 means that no rail was found.
struct ForestView {
    bool hammer0Locked = false;
    bool hammer1Locked = false;
    std::uint32_t bar0Frame = 0;
    std::uint32_t bar1Frame = 0;
    bool gateClosed = false;
    bool gateOpen = false;
    bool fruitShown = false;
    bool fruitTaken = false;
    float fruitRail = -1;
};

TEST_F(SampleGameEndToEnd, TheVorerForestShowsTheGameAndTabEdits)
{
    ForestView saved;
    ForestView edited;

    // The node list is given the digits alone: for a name shaped like w1_z01_n010, substr(8) drops
    // everything up to and including the n and leaves 010. A name shorter than eight characters
    // would make substr throw.
    auto go = [&](std::string_view node) { return scene.Go("Vorer", "Forest", node.substr(8)); };
    const std::string_view lock = testkit::kSampleForestLockNode;
    const std::string_view gate = testkit::kSampleForestGateNode;
    const std::string_view tree = testkit::kSampleFruitTreeNode;
    auto readLock = [&](ForestView& view) {
        view.hammer0Locked = scene.ShowsOn(lock, "hammer_panel_0", "hammer_lock_0");
        view.hammer1Locked = scene.ShowsOn(lock, "hammer_panel_1", "hammer_lock_1");
        view.bar0Frame = scene.FrameOf(lock, "bar_0");
        view.bar1Frame = scene.FrameOf(lock, "bar_1");
    };
    auto readGate = [&](ForestView& view) {
        // Both start true and are narrowed over the three panels, so a gate with mixed pictures
        // counts as neither closed nor open. For panel 2, closed needs gate_still_2_0 and open
        // needs gate_still_2_1.
        view.gateClosed = view.gateOpen = true;
        for (int i = 0; i < 3; ++i) {
            const std::string still = "gate_still_panel_" + std::to_string(i);
            view.gateClosed = view.gateClosed && scene.ShowsOn(gate, still, "gate_still_" + std::to_string(i) + "_0");
            view.gateOpen = view.gateOpen && scene.ShowsOn(gate, still, "gate_still_" + std::to_string(i) + "_1");
        }
    };
    auto readTree = [&](ForestView& view) {
        // The fruit counts as shown only when the panel is visible and holds fruit_1; fruit_2 on
        // the panel is the taken state, read without asking for visibility.
        view.fruitShown = scene.Visible(tree, "fruit_panel") && scene.ShowsOn(tree, "fruit_panel", "fruit_1");
        view.fruitTaken = scene.ShowsOn(tree, "fruit_panel", "fruit_2");
        auto* rail = dynamic_cast<TVRail*>(scene.Find(tree, "fruit_rail"));
        view.fruitRail = rail != nullptr ? rail->Position() : -1.0f;
    };
    auto vorerTab = [&] { return shown->StateTabPage(TVStateTab::Vorer)->findChild<TVVorerTab*>(); };

    script.Add("to the lock", [&] { return scene.NodeShown("w1_z01_n010") && go(lock); });
    script.Add("hammer 0 is locked and its bar at its end", [&] {
        if (!scene.NodeShown(lock))
            return false;
        readLock(saved);
        return go(gate);
    });
    script.Add("the gate is closed", [&] {
        if (!scene.NodeShown(gate))
            return false;
        readGate(saved);
        return go(tree);
    });
    script.Add("the fruit lies on the ground", [&] {
        if (!scene.NodeShown(tree))
            return false;
        readTree(saved);
        // Back to the lock, so that the edits are made there and the next step can watch hammer 1
        // change.
        return go(lock);
    });
    script.Add("slider 3 at 0 and the fruit eaten on the Vorer tab", [&] {
        if (!scene.NodeShown(lock))
            return false;
        TVVorerTab* tab = vorerTab();
        tab->ControlAs<QSlider>(TVVorerControl::Slider3)->setValue(0);
        tab->ControlAs<QCheckBox>(TVVorerControl::FruitEaten)->setChecked(true);
        QTest::mouseClick(shown->ChangeButton(), Qt::LeftButton);
        return true;
    });
    script.Add("the lock loaded again locks hammer 1", [&] {
        // The lock was already shown at the edits, so the step also waits for hammer 1, which was
        // free in the saved game; without that, readLock could read the node as it was before.
        if (!scene.NodeShown(lock) || !scene.ShowsOn(lock, "hammer_panel_1", "hammer_lock_1"))
            return false;
        readLock(edited);
        return go(gate);
    });
    script.Add("the gate stands open", [&] {
        if (!scene.NodeShown(gate))
            return false;
        readGate(edited);
        return go(tree);
    });
    script.Add("the fruit is taken", [&] {
        if (!scene.NodeShown(tree))
            return false;
        readTree(edited);
        boxes.QueueAnswer(win::TVMessageResult::No);  // do not save when quitting
        return true;
    });

    RunScript(dir, boxes, script, shown);
    // The sample's frame count serves as the number of a bar's end frame, with frame 1 as its
    // start: a locked hammer's bar is at the end, a free one's at 1.
    const std::uint32_t last = testkit::kSampleForestVideoFrames;
    EXPECT_TRUE(saved.hammer0Locked);
    EXPECT_FALSE(saved.hammer1Locked);
    EXPECT_EQ(saved.bar0Frame, last);
    EXPECT_EQ(saved.bar1Frame, 1u);
    EXPECT_TRUE(saved.gateClosed);
    EXPECT_TRUE(saved.fruitShown);
    // 20/70 is about 0.2857; the tolerance allows for rounding in how the position is worked out.
    EXPECT_NEAR(saved.fruitRail, 20.0f / 70.0f, 1e-6f);
    // Only slider 3 was moved, so hammer 0 stays locked while hammer 1 joins it.
    EXPECT_TRUE(edited.hammer0Locked);
    EXPECT_TRUE(edited.hammer1Locked);
    EXPECT_EQ(edited.bar1Frame, last);
    EXPECT_TRUE(edited.gateOpen);
    // With fruit_2 on the panel, fruitShown is false by its second half, whatever the panel's
    // visibility.
    EXPECT_FALSE(edited.fruitShown);
    EXPECT_TRUE(edited.fruitTaken);
    // The forest's nodes log nothing.
    const std::vector<std::string_view> nodes = testkit::SampleVorerForestNodeNames();
    EXPECT_EQ(LoggedProblemsNaming(dir, nodes), std::vector<std::string>{});
}

}  // namespace
}  // namespace vt
