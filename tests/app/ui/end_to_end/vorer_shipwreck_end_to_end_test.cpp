// The program in a real window: the sample's game opened (the crate above
// with one ball in it, three in the basket, the elevator down, the first
// visit to the scavenger's node to come), the viewer goes to the shipwreck's
// elevator top, cannonballs, scavenger and rigging, which show it; four
// balls in the crate, the crate at the tab's first position, two balls in
// the basket and no first visit on the Vorer tab, and the nodes loaded
// again show the edits.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "end_to_end_support.h"
#include "sample_game_end_to_end.h"

#include "app/ui/main_window.h"
#include "app/ui/tabs/vorer_tab.h"
#include "render/video/video.h"
#include "testkit/sample/sample_vorer_shipwreck.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace e2e;

// Readings from the elevator top, cannonball and scavenger nodes. cannonballCrateShown starts true
// because the saved game must show it false, and a crateFrame of 0 means that crate_4 was not on
// its panel.
struct ShipwreckView {
    bool elevatorCrateShown = false;  // the crate panel of n100, visible
    bool elevatorCrateState2 = false;
    bool elevatorCrateWayOpen = false;  // n100's way to the crate below
    bool cannonballCrateShown = true;
    bool ballsShown = false;
    std::uint32_t crateFrame = 0;
    bool scavengerThere = false;
};

TEST_F(SampleGameEndToEnd, TheVorerShipwreckShowsTheGameAndTabEdits)
{
    ShipwreckView saved;
    ShipwreckView edited;

    // A missing object reads as not enabled, the same as one that is not shown.
    auto enabled = [&](std::string_view node, std::string_view name) {
        const TVBase* object = scene.Find(node, name);
        return object != nullptr && object->Shown();
    };
    auto go = [&](std::string_view node) {
        return scene.Go("Vorer", "Shipwreck", node);
    };
    const std::string_view top = testkit::kSampleElevatorTopNode;
    const std::string_view cannonballs = testkit::kSampleCannonballNode;
    const std::string_view scavenger = testkit::kSampleScavengerNode;
    auto readTop = [&](ShipwreckView& view) {
        view.elevatorCrateShown = scene.Visible(top, "crate_panel");
        view.elevatorCrateState2 = scene.ShowsOn(top, "crate_panel", "crate_2");
        view.elevatorCrateWayOpen = enabled(top, "crate_link_0");
    };
    auto readCannonballs = [&](ShipwreckView& view) {
        view.cannonballCrateShown = scene.Visible(cannonballs, "crate_panel");
        // balls_rest_1 is the picture for one ball, the number the saved game has in the crate.
        view.ballsShown = scene.Visible(cannonballs, "balls_panel") && scene.ShowsOn(cannonballs, "balls_panel", "balls_rest_1");
        auto* crate = dynamic_cast<TVVideo*>(scene.Find(cannonballs, "crate_4"));
        // The conditional applies to the whole && expression: the frame is read only if crate_4
        // exists and is what the panel shows, otherwise it is 0.
        view.crateFrame = crate != nullptr && scene.ShowsOn(cannonballs, "crate_panel", "crate_4") ? crate->CurrentFrame() : 0;
    };
    auto vorerTab = [&] { return shown->StateTabPage(TVStateTab::Vorer)->findChild<TVVorerTab*>(); };

    script.Add("to the elevator top", [&] { return scene.NodeShown("w1_z01_n010") && go("100"); });
    script.Add("the crate keeps the last state it has for three balls in the basket", [&] {
        if (!scene.NodeShown(top))
            return false;
        readTop(saved);
        return go("40");
    });
    script.Add("the crate is above and one ball in it", [&] {
        if (!scene.NodeShown(cannonballs))
            return false;
        readCannonballs(saved);
        return go("150");
    });
    script.Add("the scavenger waits for the first visit", [&] {
        if (!scene.NodeShown(scavenger))
            return false;
        // Before the first visit both must hold: the scavenger on the panel and the way right
        // shut.
        saved.scavengerThere = scene.ShowsOn(scavenger, "scavenger_panel", "scavenger") && !enabled(scavenger, "hotspot_right");
        return go("170");
    });
    script.Add("the rigging and the rocking load", [&] {
        // Nothing is read off the rigging; the visit loads it, and the log check at the end
        // refuses problems naming the rocking load.
        if (!scene.NodeShown(testkit::kSampleRiggingNode))
            return false;
        return go("40");
    });
    script.Add("four balls in the crate below, two in the basket, no first visit on the Vorer tab", [&] {
        if (!scene.NodeShown(cannonballs))
            return false;
        TVVorerTab* tab = vorerTab();
        // Four balls bring crate_4 onto the crate's panel, and two in the basket give the elevator
        // a state it has. All four controls are set before the click, so one load shows them
        // together.
        tab->ControlAs<QSpinBox>(TVVorerControl::CrateBalls)->setValue(4);
        tab->ControlAs<QSpinBox>(TVVorerControl::BasketBalls)->setValue(2);
        Pick(*tab->ControlAs<QComboBox>(TVVorerControl::CratePosition), 0);
        tab->ControlAs<QCheckBox>(TVVorerControl::KarnakOnBoat)->setChecked(false);
        QTest::mouseClick(shown->ChangeButton(), Qt::LeftButton);
        return true;
    });
    script.Add("the cannonballs loaded again show the edits", [&] {
        // The cannonballs were already shown at the edits, with the balls panel visible; waiting
        // for that panel to go tells the new load from the old.
        if (!scene.NodeShown(cannonballs) || scene.Visible(cannonballs, "balls_panel"))
            return false;
        readCannonballs(edited);
        return go("100");
    });
    script.Add("the elevator top loaded again shows the edits", [&] {
        if (!scene.NodeShown(top))
            return false;
        readTop(edited);
        return go("150");
    });
    script.Add("the scavenger is gone", [&] {
        if (!scene.NodeShown(scavenger))
            return false;
        // Either sign is enough here, the reverse of the saved reading: expecting false then
        // proves both that the scavenger is off the panel and that the way right is open.
        edited.scavengerThere = scene.ShowsOn(scavenger, "scavenger_panel", "scavenger") || !enabled(scavenger, "hotspot_right");
        boxes.QueueAnswer(win::TVMessageResult::No);  // do not save when quitting
        return true;
    });

    RunScript(dir, boxes, script, shown);
    EXPECT_TRUE(saved.elevatorCrateShown);
    EXPECT_TRUE(saved.elevatorCrateState2);
    EXPECT_FALSE(saved.elevatorCrateWayOpen);
    EXPECT_FALSE(saved.cannonballCrateShown);
    EXPECT_TRUE(saved.ballsShown);
    EXPECT_TRUE(saved.scavengerThere);
    EXPECT_TRUE(edited.elevatorCrateShown);
    // crate_2 is shown both times for different reasons: at first as the last state kept for three
    // balls, now as the state for two.
    EXPECT_TRUE(edited.elevatorCrateState2);
    EXPECT_TRUE(edited.elevatorCrateWayOpen);
    EXPECT_TRUE(edited.cannonballCrateShown);
    EXPECT_FALSE(edited.ballsShown);
    // The index is the number of balls set in the crate.
    EXPECT_EQ(edited.crateFrame, testkit::kSampleCrateOutKeyFrames[4]);
    EXPECT_FALSE(edited.scavengerThere);
    // Only the elevator top's missing crate state is logged, once per load.
    std::size_t missing = 0;
    for (const auto& log : std::filesystem::directory_iterator(dir / "state/vantorhune-editor/logs")) {
        std::ifstream in(log.path());
        for (std::string line; std::getline(in, line);) {
            // Other lines may name the nodes freely; only warnings and errors are examined.
            if (line.find("WARNING") == std::string::npos && line.find("ERROR") == std::string::npos)
                continue;
            // The expected problem names the elevator top, so it is counted and skipped before the
            // checks that refuse a line naming a node.
            if (line.find(std::string(top) + ": the elevator balls state 3") != std::string::npos) {
                ++missing;
                continue;
            }
            for (std::string_view node : testkit::SampleVorerShipwreckNodeNames())
                EXPECT_EQ(line.find(std::string(node)), std::string::npos) << line;
            EXPECT_EQ(line.find(std::string(testkit::kSampleRockingKey)), std::string::npos) << line;
        }
    }
    // The elevator top is loaded twice, but only the first time with three balls in the basket;
    // the second time there are two, a state that exists.
    EXPECT_EQ(missing, 1u);
}

}  // namespace
}  // namespace vt
