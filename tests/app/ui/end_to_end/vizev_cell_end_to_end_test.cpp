// The program in a real window: the sample's game opened (the puzzle not
// over, the control panel up, the roc lock resuming at 100), the viewer goes
// to the splinter cell, which shows the active cell with the way back shut,
// then to the roc's sub-node, whose lock resumes at 100. "Puzzle solved"
// ticked on the Vizev tab, the cell loaded again is inactive with its way
// back open.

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
#include "core/loading/node_loader.h"
#include "render/video/video_procedures.h"
#include "testkit/sample/sample_vizev_cell.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace e2e;

struct CellView {
    bool slider = false;
    bool wayBack = false;
    bool wayToRoc = false;
};

TEST_F(SampleGameEndToEnd, TheSplinterCellShowsTheSavedGameAndATabEdit)
{
    CellView saved;
    CellView edited;
    std::uint32_t rocFrame = 0;
    bool rocPlaying = false;

    const std::string_view cell = testkit::kSampleCellNode;
    auto view = [&] {
        return CellView{scene.Visible(cell, "slider_panel"), scene.WayOpen(cell, "hotspot_right"),
                        scene.WayOpen(cell, "hotspot_left")};
    };

    script.Add("to the splinter cell", [&] {
        return scene.NodeShown("w1_z01_n010") && scene.Go("Vizev", "Spider chair", "90");
    });
    script.Add("the active cell", [&] {
        if (!scene.NodeShown(cell) || !scene.Visible(cell, "slider_panel"))
            return false;
        saved = view();
        return scene.Go("Vizev", "Spider chair", "92");
    });
    script.Add("the roc's sub-node resumes its lock", [&] {
        if (!scene.NodeShown(testkit::kSampleRocSubNode))
            return false;
        // The lock is an animated texture: its first video answers.
        TVBase* lock = scene.Find(testkit::kSampleRocSubNode, "own_lock_state");
        rocFrame = GetVideoCurrentFrame(lock);
        rocPlaying = IsVideoPlaying(lock);
        return scene.Go("Vizev", "Spider chair", "90");
    });
    script.Add("the puzzle solved on the Vizev tab", [&] {
        if (!scene.NodeShown(cell))
            return false;
        VizevTabOf(*shown)->ControlAs<QCheckBox>(TVVizevControl::PuzzleSolved)->setChecked(true);
        QTest::mouseClick(shown->ChangeButton(), Qt::LeftButton);
        return true;
    });
    script.Add("the cell loaded again is inactive", [&] {
        if (!scene.NodeShown(cell) || scene.Visible(cell, "slider_panel"))
            return false;
        edited = view();
        boxes.QueueAnswer(win::TVMessageResult::No);  // do not save when quitting
        return true;
    });

    RunScript(dir, boxes, script, shown);
    EXPECT_TRUE(saved.slider);
    EXPECT_FALSE(saved.wayBack);
    EXPECT_TRUE(saved.wayToRoc);
    EXPECT_TRUE(rocPlaying);
    // From 100 down to key frame 3, then looping from key frame 2 as the cell published.
    EXPECT_GE(rocFrame, testkit::SampleCellLockFrame(2));
    EXPECT_LE(rocFrame, 101u);
    EXPECT_FALSE(edited.slider);
    EXPECT_TRUE(edited.wayBack);
    EXPECT_FALSE(edited.wayToRoc);
    EXPECT_EQ(LoggedProblemsNaming(dir, {"cell_lights:", "cell_instrument:", "cell_utils:", "cell_locks:",
                                         "cell_figurines:", "cell_manager:", "cell_subnode:"}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace vt
