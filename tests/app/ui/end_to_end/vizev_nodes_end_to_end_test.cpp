// The program in a real window: the sample's game opened (the elevator at
// the middle level and blocked at the top, the bolt half-way, the prison door
// open), the viewer goes to the elevator's, the chest's and the prison door's
// nodes, which show it; the upper level and the lab nut at its end chosen on
// the Vizev tab and the nodes loaded again show the edits.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "end_to_end_support.h"
#include "sample_game_end_to_end.h"
#include "vizev_tab_steps.h"

#include "app/ui/main_window.h"
#include "app/ui/tabs/vizev_tab.h"
#include "render/video/video_procedures.h"
#include "testkit/sample/sample_vizev_nodes.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace e2e;

// What the nodes show, read off their objects.
struct NodesView {
    // The defaults are the opposite of what the test expects of the saved view, so a reading that
    // was not taken fails: the two ways expected shut start open, and the bolt's frame 0 differs
    // from its half-way frame 1.
    bool middleHalvesDescended = false;
    bool middleWayIn = false;
    bool upperWayIn = true;
    bool upperDoorsAtTheirFrames = false;
    bool shaftPartsBlocked = false;
    bool shaftWayTo081 = true;
    bool shaftWayTo250 = false;
    std::uint32_t boltFrame = 0;
    std::uint32_t boltHalfWay = 1;
    std::uint32_t boltEnd = 1;
    bool prisonDoorOpen = false;
};

// The fixture's constructor has already added the steps that open the sample's game, so these
// follow them. Five nodes are read first, then the tab is edited once, and only the upper call
// button and the chest are visited again.
TEST_F(SampleGameEndToEnd, TheVizevElevatorChestAndPrisonDoorShowTheGameAndTabEdits)
{
    NodesView saved;
    // Filled by readUpper and readChest alone; its middle, shaft and prison fields keep their
    // defaults and are not checked.
    NodesView edited;

    auto go = [&](std::string_view zone, std::string_view node) { return scene.Go("Vizev", zone, node); };
    const std::string_view upper = testkit::kSampleUpperCallNode;
    const std::string_view middle = testkit::kSampleMiddleCallNode;
    const std::string_view shaft = testkit::kSampleShaftNode;
    const std::string_view chest = testkit::kSampleChestNode;
    const std::string_view prison = testkit::kSamplePrisonDoorNode;
    auto readUpper = [&](NodesView& view) {
        view.upperWayIn = scene.WayOpen(upper, "hotspot_right");
        // Each door panel must show its own video, and that video must stand at the key frame of
        // the same index: door 0 at key frame 0, door 1 at key frame 1.
        view.upperDoorsAtTheirFrames =
            scene.ShowsOn(upper, "door_panel_0", "door_state_0") && scene.ShowsOn(upper, "door_panel_1", "door_state_1") &&
            scene.FrameOf(upper, "door_state_0") == testkit::SampleVizevKeyFrame(0) &&
            scene.FrameOf(upper, "door_state_1") == testkit::SampleVizevKeyFrame(1);
    };
    auto readChest = [&](NodesView& view) {
        view.boltFrame = scene.FrameOf(chest, "bolt_state");
        // The reference frames come from the bolt's own video, so the expectations hold whatever
        // its length.
        view.boltHalfWay = GetVideoFrameAtFraction(scene.Find(chest, "bolt_state"), 0.5f);
        view.boltEnd = GetVideoFrameAtFraction(scene.Find(chest, "bolt_state"), 1.0f);
    };

    // The && keeps the viewer from leaving before the sample's node is shown; until then the step
    // returns false and the script waits.
    script.Add("to the middle call button", [&] { return scene.NodeShown("w1_z01_n010") && go("Middle level", "20"); });
    script.Add("the cab stands at the middle level", [&] {
        if (!scene.NodeShown(middle))
            return false;
        // The key frame is the half's number plus 6: half 1 at key frame 7, half 2 at 8.
        saved.middleHalvesDescended =
            scene.ShowsOn(middle, "cab_half_panel_1", "descend_video_1") && scene.ShowsOn(middle, "cab_half_panel_2", "descend_video_2") &&
            scene.FrameOf(middle, "descend_video_1") == testkit::SampleVizevKeyFrame(7) &&
            scene.FrameOf(middle, "descend_video_2") == testkit::SampleVizevKeyFrame(8);
        saved.middleWayIn = scene.WayOpen(middle, "hotspot_right");
        return go("Upper level", "190");
    });
    script.Add("the upper call button has no cab", [&] {
        if (!scene.NodeShown(upper))
            return false;
        readUpper(saved);
        return go("Upper level", "80");
    });
    script.Add("the shaft is blocked", [&] {
        if (!scene.NodeShown(shaft))
            return false;
        // Starts true and is and-ed over the four panels, so one wrong panel leaves it false. For
        // j = 2, cab_panel_2 must show cab_state_2_1.
        saved.shaftPartsBlocked = true;
        for (int j = 0; j < 4; ++j)
            saved.shaftPartsBlocked = saved.shaftPartsBlocked &&
                                      scene.ShowsOn(shaft, "cab_panel_" + std::to_string(j), "cab_state_" + std::to_string(j) + "_1");
        saved.shaftWayTo081 = scene.WayOpen(shaft, "hotspot_right");
        saved.shaftWayTo250 = scene.WayOpen(shaft, "hotspot_left");
        return go("Revavo' lab", "53");
    });
    script.Add("the bolt stands half-way", [&] {
        if (!scene.NodeShown(chest))
            return false;
        readChest(saved);
        return go("Spider chair", "30");
    });
    script.Add("the prison door is open", [&] {
        if (!scene.NodeShown(prison))
            return false;
        saved.prisonDoorOpen = scene.ShowsOn(prison, "door_panel_2", "door_state_2") && scene.WayOpen(prison, "hotspot_right");
        // Goes back to the upper call button so that the edit is made there and the reload can be
        // compared with the first reading.
        return go("Upper level", "190");
    });
    script.Add("the upper level and the lab nut's end on the Vizev tab", [&] {
        if (!scene.NodeShown(upper))
            return false;
        TVVizevTab* tab = VizevTabOf(*shown);
        // Both edits are made before the button is clicked, so the one reload comes after the
        // level and the nut are set.
        Pick(*tab->ControlAs<QComboBox>(TVVizevControl::ElevatorLevel), 0);
        QSlider* nut = tab->ControlAs<QSlider>(TVVizevControl::LabNut);
        nut->setValue(nut->maximum());
        QTest::mouseClick(shown->ChangeButton(), Qt::LeftButton);
        return true;
    });
    script.Add("the upper call button loaded again has the cab", [&] {
        // The node was already shown before the reload, so its name alone would let the old state
        // be read. The way in was shut then, and its opening marks the new state.
        if (!scene.NodeShown(upper) || !scene.WayOpen(upper, "hotspot_right"))
            return false;
        readUpper(edited);
        return go("Revavo' lab", "53");
    });
    script.Add("the chest loaded again has the bolt at its end", [&] {
        // The name is enough here, since the viewer arrives from another node and the chest is
        // loaded after the edit.
        if (!scene.NodeShown(chest))
            return false;
        readChest(edited);
        boxes.QueueAnswer(win::TVMessageResult::No);  // do not save when quitting
        return true;
    });

    // The steps run inside this call and fill the locals they captured by reference; the
    // expectations below read those copies, not the scene.
    RunScript(dir, boxes, script, shown);
    EXPECT_TRUE(saved.middleHalvesDescended);
    EXPECT_TRUE(saved.middleWayIn);
    EXPECT_FALSE(saved.upperWayIn);
    EXPECT_TRUE(saved.shaftPartsBlocked);
    EXPECT_FALSE(saved.shaftWayTo081);
    EXPECT_TRUE(saved.shaftWayTo250);
    // Both frames were read in the same visit, so this compares the bolt's position with the
    // middle of its video.
    EXPECT_EQ(saved.boltFrame, saved.boltHalfWay);
    EXPECT_TRUE(saved.prisonDoorOpen);
    EXPECT_TRUE(edited.upperWayIn);
    EXPECT_TRUE(edited.upperDoorsAtTheirFrames);
    EXPECT_EQ(edited.boltFrame, edited.boltEnd);
    // The behaviours found everything their lines name.
    EXPECT_EQ(LoggedProblemsNaming(dir, testkit::SampleVizevNodeNames()), std::vector<std::string>{});
}

}  // namespace
}  // namespace vt
