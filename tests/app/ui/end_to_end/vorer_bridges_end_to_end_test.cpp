// The program in a real window: the sample's game opened (the totem's hand
// up, the bones at 1, 41, 140, 81 and 21), the viewer goes to the lakehouse's
// bone mechanism and crossing and to the swamp's bridge, which show it; the
// hand put down and the first bone at the tab's last position on the Vorer
// tab, and the nodes loaded again show the edits.

#include <gtest/gtest.h>

#include <QCheckBox>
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
#include "core/hierarchy/hierarchy_rail.h"
#include "render/video/video.h"
#include "testkit/sample/sample_vorer_bridges.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace e2e;

// The index is the bone's number: readBones checks entries 1 to 4, while bone 0, the one edited on
// the tab, has its own expected frames below. 140 is the end of the range, so a frame divided by
// 140 gives the rail position.
constexpr std::uint32_t kSavedBones[] = {1, 41, 140, 81, 21};

// What the nodes show, read off their objects.
struct NodesView {
    // The starting values are the opposite of what the test expects of the saved game, such as
    // counterweightSwings and crossingOpen being true, so a saved view that was never read fails
    // the checks.
    bool bridgeUp = false;
    bool bonesAtTheirPlaces = false;
    std::uint32_t firstBoneFrame = 0;
    float firstBoneRail = -1;
    bool counterweightSwings = true;
    bool lidsRaised = false;
    bool crossingOpen = true;
    bool swampBridgeDown = false;
};

TEST_F(SampleGameEndToEnd, TheVorerBridgesShowTheGameAndTabEdits)
{
    NodesView saved;
    NodesView edited;

    auto go = [&](std::string_view zone, std::string_view node) { return scene.Go("Vorer", zone, node); };
    const std::string_view bones = testkit::kSampleBoneNode;
    const std::string_view crossing = testkit::kSampleCrossingNode;
    const std::string_view swamp = testkit::kSampleZone04BridgeNode;
    // Fills the bone node's share of a view and leaves crossingOpen and swampBridgeDown alone, so
    // the same reading serves before and after the edits.
    auto readBones = [&](NodesView& view) {
        view.bridgeUp = scene.ShowsOn(bones, "bridge_panel", "bridge_up");
        view.bonesAtTheirPlaces = true;
        // Bone 0 is left out because the edit moves it; the other four must hold in both views.
        // Bone 1 needs frame 41 and rail 41/140, about 0.293, and bone 2 needs frame 140 and rail
        // 1.
        for (std::size_t i = 1; i < 5; ++i) {
            const std::string n = std::to_string(i);
            TVVideo* bone = scene.Video(bones, "bone_video_" + n);
            auto* rail = dynamic_cast<TVRail*>(scene.Find(bones, "bone_rail_" + n));
            // The running result comes first, so one wrong bone keeps it false, and the null tests
            // come before CurrentFrame and Position, which need the objects.
            view.bonesAtTheirPlaces = view.bonesAtTheirPlaces && bone != nullptr && rail != nullptr &&
                                      scene.ShowsOn(bones, "bone_panel_" + n, "bone_video_" + n) &&
                                      bone->CurrentFrame() == kSavedBones[i] &&
                                      rail->Position() == static_cast<float>(kSavedBones[i]) / 140.0f;
        }
        TVVideo* first = scene.Video(bones, "bone_video_0");
        auto* firstRail = dynamic_cast<TVRail*>(scene.Find(bones, "bone_rail_0"));
        // 0 and -1 stand for a missing object; neither equals a frame or position the test
        // expects.
        view.firstBoneFrame = first != nullptr ? first->CurrentFrame() : 0;
        view.firstBoneRail = firstRail != nullptr ? firstRail->Position() : -1;
        TVVideo* counterweight = scene.Video(bones, "counterweight_video");
        view.counterweightSwings = counterweight != nullptr && counterweight->IsPlaying() && counterweight->Looping();
        view.lidsRaised = true;
        for (std::size_t i = 0; i < 14; ++i)
            view.lidsRaised = view.lidsRaised &&
                              scene.ShowsOn(bones, "lid_panel_" + std::to_string(i), "lid_raised_" + std::to_string(i));
    };
    auto vorerTab = [&] { return shown->StateTabPage(TVStateTab::Vorer)->findChild<TVVorerTab*>(); };

    script.Add("to the bone mechanism", [&] { return scene.NodeShown("w1_z01_n010") && go("Lakehouse", "10"); });
    script.Add("the bones stand at their saved places", [&] {
        if (!scene.NodeShown(bones))
            return false;
        readBones(saved);
        return go("Lakehouse", "20");
    });
    script.Add("the crossing is closed", [&] {
        if (!scene.NodeShown(crossing))
            return false;
        saved.crossingOpen = scene.WayOpen(crossing, "hotspot_right");
        return go("Swamp", "80");
    });
    script.Add("the swamp's bridge is down", [&] {
        if (!scene.NodeShown(swamp))
            return false;
        saved.swampBridgeDown = scene.ShowsOn(swamp, "bridge_panel", "bridge_down") && scene.WayOpen(swamp, "hotspot_left");
        // Back to the crossing, so that the edits are made while a node they change is on view.
        return go("Lakehouse", "20");
    });
    script.Add("the hand down and the first bone's last position on the Vorer tab", [&] {
        if (!scene.NodeShown(crossing))
            return false;
        TVVorerTab* tab = vorerTab();
        tab->ControlAs<QCheckBox>(TVVorerControl::HandDown)->setChecked(true);
        QSpinBox* bone = tab->ControlAs<QSpinBox>(TVVorerControl::Bone1);
        bone->setValue(bone->maximum());
        QTest::mouseClick(shown->ChangeButton(), Qt::LeftButton);
        return true;
    });
    script.Add("the crossing loaded again is open", [&] {
        // The crossing was already shown when the edits were made, so NodeShown alone could pass
        // on the old node; the open way is what tells the new load apart.
        if (!scene.NodeShown(crossing) || !scene.WayOpen(crossing, "hotspot_right"))
            return false;
        edited.crossingOpen = true;
        return go("Lakehouse", "10");
    });
    script.Add("the bone mechanism loaded again shows the edits", [&] {
        if (!scene.NodeShown(bones))
            return false;
        readBones(edited);
        boxes.QueueAnswer(win::TVMessageResult::No);  // do not save when quitting
        return true;
    });

    // The steps capture the views and lambdas by reference, so these locals must live until
    // RunScript returns; the checks below read what the steps stored.
    RunScript(dir, boxes, script, shown);
    EXPECT_TRUE(saved.bridgeUp);
    EXPECT_TRUE(saved.bonesAtTheirPlaces);
    EXPECT_EQ(saved.firstBoneFrame, 1u);
    EXPECT_FLOAT_EQ(saved.firstBoneRail, 1.0f / 140.0f);
    EXPECT_FALSE(saved.counterweightSwings);
    EXPECT_TRUE(saved.lidsRaised);
    EXPECT_FALSE(saved.crossingOpen);
    EXPECT_TRUE(saved.swampBridgeDown);
    EXPECT_TRUE(edited.crossingOpen);
    // The hand put down turns three results round: the bridge is no longer up, the counterweight
    // swings and the crossing is open. Bones 1 to 4 stay where they were.
    EXPECT_FALSE(edited.bridgeUp);
    EXPECT_TRUE(edited.bonesAtTheirPlaces);
    // The first bone's last position is frame 140, so its rail is at 140/140 = 1, against 1/140
    // before.
    EXPECT_EQ(edited.firstBoneFrame, 140u);
    EXPECT_FLOAT_EQ(edited.firstBoneRail, 1.0f);
    EXPECT_TRUE(edited.counterweightSwings);
    // The behaviours found everything their lines name.
    EXPECT_EQ(LoggedProblemsNaming(dir, testkit::SampleVorerBridgeNodeNames()), std::vector<std::string>{});
}

}  // namespace
}  // namespace vt
