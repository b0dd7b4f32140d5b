// A player's round trip in a real window: the program starts on the sample
// installation with a new game, opens the sample's saved game, changes a
// state on each of the four age tabs, saves it under a new title, changes
// them back, reopens the save and finds the changes; then it quits with a
// closed log.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "end_to_end_support.h"

#include "app/model/services.h"
#include "app/ui/dialogs/saved_games_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/tabs/vizev_tab.h"
#include "app/ui/tabs/vorer_tab.h"
#include "app/ui/tabs/vudurir_tab.h"
#include "app/ui/tabs/zazuvur_tab.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using namespace e2e;
using win::TVMessageResult;

TEST(EndToEnd, OpensChangesSavesAndReopensAGame)
{
    testkit::TempDir dir;
    PrepareMachine(dir);

    win::TVMessageBoxRecorder boxes;
    Script script;
    TVMainWindow* shown = nullptr;
    fs::path savegames;
    fs::path savedFile;
    bool sampleShown = false;
    bool hardware = false;
    // One loose check box per age tab, and whether it was checked in the
    // sample's game.
    struct Edit {
        const char* name;
        std::function<QCheckBox*()> box;
        bool before = false;
        bool reopened = false;
    };
    std::vector<Edit> edits;

    auto tab = [&]() -> TVZazuvurTab* {
        return shown->StateTabPage(TVStateTab::Zazuvur)->findChild<TVZazuvurTab*>();
    };
    auto page = [&](TVStateTab which) { return shown->StateTabPage(which); };
    edits.push_back({"Zazuvur: necklace on ground",
                     [&] { return tab()->ControlAs<QCheckBox>(TVZazuvurControl::NecklaceOnGround); }});
    edits.push_back({"Vorer: crab gone", [&] {
                         return page(TVStateTab::Vorer)->findChild<TVVorerTab*>()->ControlAs<QCheckBox>(
                             TVVorerControl::CrabGone);
                     }});
    edits.push_back({"Vizev: trap door locked", [&] {
                         return page(TVStateTab::Vizev)->findChild<TVVizevTab*>()->ControlAs<QCheckBox>(
                             TVVizevControl::TrapDoorLocked);
                     }});
    edits.push_back({"Vudurir: Dozivaz will run away", [&] {
                         return page(TVStateTab::Vudurir)->findChild<TVVudurirTab*>()->ControlAs<QCheckBox>(
                             TVVudurirControl::DozivazRunsAway);
                     }});
    auto clickAll = [&] {
        for (Edit& edit : edits)
            edit.box()->click();
    };
    const SceneProbe scene(shown);
    // The menu item runs from the event loop: its modal dialog must not run
    // inside the script's step.
    auto later = [&](TVMenuItem item) { QTimer::singleShot(0, shown, [&shown, item] { shown->Action(item)->trigger(); }); };
    // In the dialog when it is up: picks the entry of the title, or types it.
    auto answerDialog = [&](const QString& title) {
        auto* dialog = qobject_cast<TVQtSavedGamesDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return false;
        const QList<QListWidgetItem*> items = dialog->List()->findItems(title, Qt::MatchExactly);
        if (!items.isEmpty())
            dialog->List()->setCurrentItem(items.front());
        else
            dialog->Edit()->setText(title);
        dialog->OkButton()->click();
        return true;
    };

    script.Add("a new game starts at the start node", [&] {
        if (!scene.NodeShown("w6_z01_n021") || !shown->Pages()->isTabVisible(1))
            return false;
        hardware = shown->EngineServices().nodeGlobals.direct3DMode;
        savegames = shown->EngineServices().installation->GetSavegameFolder();
        return true;
    });
    script.Add("open", [&] {
        boxes.QueueAnswer(TVMessageResult::No);  // do not save the new game
        later(TVMenuItem::Open);
        return true;
    });
    script.Add("the sample's game is picked", [&] { return answerDialog(QStringLiteral("Sample game")); });
    script.Add("its node is shown and its state on the tab", [&] {
        if (!scene.NodeShown("w1_z01_n010"))
            return false;
        sampleShown = tab()->ControlAs<QComboBox>(TVZazuvurControl::Bridge)->currentIndex() == 0;
        for (Edit& edit : edits)
            edit.before = edit.box()->isChecked();
        Screenshot(*shown, "sample-game");
        return true;
    });
    script.Add("a state on each tab is changed and the game saved", [&] {
        clickAll();
        later(TVMenuItem::SaveAs);
        return true;
    });
    script.Add("under a new title", [&] { return answerDialog(QStringLiteral("End to end")); });
    script.Add("the save is on disk", [&] {
        for (const auto& entry : fs::directory_iterator(savegames))
            if (entry.path().filename() != testkit::kSampleSavedGameFile && entry.path().extension() == ".m4s")
                savedFile = entry.path();
        return !savedFile.empty();
    });
    script.Add("the states are changed back and the save reopened", [&] {
        clickAll();
        boxes.QueueAnswer(TVMessageResult::No);
        later(TVMenuItem::Open);
        return true;
    });
    script.Add("the save is picked", [&] { return answerDialog(QStringLiteral("End to end")); });
    script.Add("the change is back", [&] {
        if (!scene.NodeShown("w1_z01_n010"))
            return false;
        for (Edit& edit : edits)
            edit.reopened = edit.box()->isChecked();
        boxes.QueueAnswer(TVMessageResult::No);  // do not save when quitting
        return true;
    });

    RunScript(dir, boxes, script, shown);
    EXPECT_TRUE(sampleShown);
    for (const Edit& edit : edits)
        EXPECT_NE(edit.reopened, edit.before) << edit.name;
    ASSERT_FALSE(savedFile.empty());
    // On the view's OpenGL device the save carries a picture of the view.
    if (hardware) {
        EXPECT_FALSE(ReadSavegameThumbnail(TVDiskSavegameFolder(savegames), savedFile.filename().string()).isNull());
    }
    for (const auto& box : boxes.Shown())
        EXPECT_EQ(box.kind, win::TVMessageKind::Question) << box.text;
    const std::string last = LastLogLine(dir / "state/vantorhune-editor/logs");
    EXPECT_NE(last.find("--End of file--"), std::string::npos) << last;
}

}  // namespace
}  // namespace vt
