// The program in a real window: the sample's game opened (the garden console
// on at 2, the docking console on at 0, the nearest island's off, the
// breaker in, the rock ship at level 9, the garden device's lever at 1), the
// viewer goes to the conductor node, where after the start delay two garden
// conductors light, the cable panels play, the rock ship loops its ninth
// video and the lever shows its state 1; the nearest console on at 21 and the
// garden at power 1 chosen on the Vizev tab and the node loaded again light
// three nearest conductors and one garden conductor and move the rock ship
// to the level the tab computes.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "end_to_end_support.h"
#include "sample_game_end_to_end.h"
#include "vizev_tab_steps.h"

#include "app/ui/main_window.h"
#include "app/ui/tabs/vizev_tab.h"
#include "core/loading/node_loader.h"
#include "render/frame/drawable.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_vizev_glows.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace e2e;

// What the node shows, read off its objects.
struct GlowsView {
    int garden = -1;
    int docking = -1;
    int nearest = -1;
    bool cablesPlay = false;
    std::string rockship;
    bool rockshipLoops = false;
    bool leverAtOne = false;
    bool stElmoHidden = false;
};

TEST_F(SampleGameEndToEnd, TheConductorNodeLightsTheSavedLinesAndATabEdit)
{
    GlowsView saved;
    GlowsView edited;

    const std::string node(testkit::kSampleGlowsNode);
    auto nodeShown = [&] { return scene.NodeShown(node); };
    auto find = [&](std::string_view name) { return scene.Find(node, name); };
    auto lit = [&](std::size_t row) {
        int count = 0;
        for (std::size_t i = 0; i < testkit::kSampleConductorCounts[row]; ++i)
            if (auto* glow = dynamic_cast<TVDrawable*>(
                    find(std::string(testkit::kSampleConductorRows[row]) + "_" + std::to_string(i))))
                count += glow->IsVisible() ? 1 : 0;
        return count;
    };
    auto read = [&] {
        GlowsView view;
        view.garden = lit(0);
        view.docking = lit(1);
        view.nearest = lit(2);
        view.cablesPlay = true;
        for (std::string_view cable : {"cable_state_0", "cable_state_1"}) {
            auto* video = dynamic_cast<TVVideo*>(find(cable));
            view.cablesPlay = view.cablesPlay && video != nullptr && video->IsPlaying();
        }
        if (auto* panel = dynamic_cast<TVVideoSurface*>(find("rockship_panel"))) {
            if (auto* video = dynamic_cast<TVVideo*>(panel->CurrentSource())) {
                view.rockship = video->Name();
                view.rockshipLoops = video->Looping() && video->IsPlaying();
            }
        }
        auto* lever = dynamic_cast<TVVideoSurface*>(find("lever_panel"));
        view.leverAtOne = lever != nullptr && lever->CurrentSource() == find("lever_state_1");
        auto* stElmo = dynamic_cast<TVDrawable*>(find(testkit::kSampleStElmoGlow));
        view.stElmoHidden = stElmo != nullptr && !stElmo->IsVisible();
        return view;
    };

    script.Add("to the conductor node", [&] {
        TVNodeLoader* nodes = scene.Loader();
        return nodes != nullptr && nodes->CurrentNodeName() == "w1_z01_n010" && !nodes->IsFading() &&
               ChooseNode(*shown, QStringLiteral("Vizev"), QStringLiteral("Middle level"), QStringLiteral("202"));
    });
    script.Add("after the start delay the garden's two conductors light", [&] {
        if (!nodeShown() || lit(0) != 2)
            return false;
        saved = read();
        return true;
    });
    script.Add("the nearest console on at 21 and the garden at 1 on the Vizev tab", [&] {
        VizevTabOf(*shown)->ControlAs<QCheckBox>(TVVizevControl::IslandConsoleOn)->setChecked(true);
        if (!ChooseAtLastStep(*shown, TVVizevControl::IslandStep, TVVizevControl::IslandChoice, QStringLiteral("21")) ||
            !ChooseAtLastStep(*shown, TVVizevControl::GardenStep, TVVizevControl::GardenChoice, QStringLiteral("1")))
            return false;
        QTest::mouseClick(shown->ChangeButton(), Qt::LeftButton);
        return true;
    });
    script.Add("the node loaded again lights three nearest conductors", [&] {
        if (!nodeShown() || lit(2) != 3)
            return false;
        edited = read();
        boxes.QueueAnswer(win::TVMessageResult::No);  // do not save when quitting
        return true;
    });

    RunScript(dir, boxes, script, shown);
    EXPECT_EQ(saved.garden, 2);
    EXPECT_EQ(saved.docking, 0);
    EXPECT_EQ(saved.nearest, 0);
    EXPECT_TRUE(saved.cablesPlay);
    EXPECT_EQ(saved.rockship, "rockship_level_9");
    EXPECT_TRUE(saved.rockshipLoops);
    EXPECT_TRUE(saved.leverAtOne);
    EXPECT_TRUE(saved.stElmoHidden);
    EXPECT_EQ(edited.garden, 1);
    EXPECT_EQ(edited.nearest, 3);
    EXPECT_EQ(edited.rockship, "rockship_level_8");
    EXPECT_TRUE(edited.rockshipLoops);
    // The behaviours found everything their lines name.
    EXPECT_EQ(LoggedProblemsNaming(dir, {"w3_z02_n202:", "w3_rockship:", "w3_z02_tutor_state:"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace vt
