// The program in a real window: the sample's game opened, the viewer goes to
// the garden power console's node, which shows the saved state (two top
// lights, two elmos, the lever at its middle point, the rock ship at level
// 9); a garden choice on the Vizev tab and the node loaded again show the new
// state.

#include <gtest/gtest.h>

#include <QLineEdit>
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
#include "core/hierarchy/hierarchy_rail.h"
#include "game/ages/vizev/power_consoles.h"
#include "render/frame/drawable.h"
#include "render/video/video.h"
#include "testkit/sample/sample_vizev_console.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace e2e;

// What the console shows, read off the node's objects.
struct ConsoleView {
    int topLit = -1;
    int elmosLit = -1;
    std::size_t leverPoint = 99;
    std::uint32_t rockshipFrom = 0;
    bool rockshipCycles = false;
    // The lights' rows found the node's two glow sounds.
    bool sounds = false;
};

TEST_F(SampleGameEndToEnd, TheGardenConsoleShowsTheGameAndATabEdit)
{
    ConsoleView saved;
    ConsoleView edited;

    const std::string node(testkit::kSampleConsoleNode);
    auto find = [&](std::string_view name) { return scene.Find(node, name); };
    auto lit = [&](std::string_view row) {
        int count = 0;
        for (std::size_t i = 0; i < testkit::kSampleConsoleRowLength; ++i)
            if (auto* glow = dynamic_cast<TVDrawable*>(find(std::string(row) + "_" + std::to_string(i))))
                count += glow->IsVisible() ? 1 : 0;
        return count;
    };
    auto read = [&] {
        ConsoleView view;
        view.topLit = lit("top");
        view.elmosLit = lit("elmo");
        if (auto* rail = dynamic_cast<TVRail*>(find(testkit::kSampleConsoleRail)))
            view.leverPoint = rail->CurrentPoint();
        if (auto* console = dynamic_cast<PowerConsoleBase*>(find(testkit::kSampleConsoleName)))
            view.sounds = console->TopLights().Sound() != nullptr && console->ConnectionLights().Sound() != nullptr &&
                          console->TopLights().Sound() != console->ConnectionLights().Sound();
        if (auto* rockship = dynamic_cast<TVVideo*>(find("rockship"))) {
            view.rockshipFrom = rockship->RangeStart();
            view.rockshipCycles = rockship->Looping() && rockship->IsPlaying();
        }
        return view;
    };

    script.Add("the lists choose the console's node", [&] {
        return scene.NodeShown("w1_z01_n010") && ChooseNode(*shown, QStringLiteral("Vizev"), QStringLiteral("Middle level"), QStringLiteral("70"));
    });
    script.Add("the console shows the saved game", [&] {
        if (!scene.NodeShown(node))
            return false;
        saved = read();
        return true;
    });
    script.Add("the garden console's last step, power 4, on the Vizev tab", [&] {
        if (!ChooseAtLastStep(*shown, TVVizevControl::GardenStep, TVVizevControl::GardenChoice, QStringLiteral("4")))
            return false;
        QTest::mouseClick(shown->ChangeButton(), Qt::LeftButton);
        return true;
    });
    script.Add("the node loaded again shows the edit", [&] {
        if (!scene.NodeShown(node) || lit("top") != 4)
            return false;
        edited = read();
        boxes.QueueAnswer(win::TVMessageResult::No);  // do not save when quitting
        return true;
    });

    RunScript(dir, boxes, script, shown);
    EXPECT_EQ(saved.topLit, 2);
    EXPECT_EQ(saved.elmosLit, 2);
    EXPECT_EQ(saved.leverPoint, 1u);
    EXPECT_EQ(saved.rockshipFrom, testkit::SampleRockshipCycleFrame(9));
    EXPECT_TRUE(saved.rockshipCycles);
    EXPECT_TRUE(saved.sounds);
    EXPECT_EQ(edited.topLit, 4);
    EXPECT_EQ(edited.elmosLit, 0);
    EXPECT_EQ(edited.leverPoint, 1u);
    EXPECT_EQ(edited.rockshipFrom, testkit::SampleRockshipCycleFrame(9));
    // The console found everything its lines name.
    EXPECT_EQ(LoggedProblemsNaming(dir, {testkit::kSampleConsoleName}), std::vector<std::string>{});
}

}  // namespace
}  // namespace vt
