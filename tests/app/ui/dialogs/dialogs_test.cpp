/*
 * Opens the camera options, About and totem windows without a user and checks them through their
 * own widgets. The camera tests share a fixture with a settings file, a config loaded from it and
 * game options that hold a different speed, so it is clear which of the two the bar shows. They
 * open the dialog, move or click its widgets and then look at the config; where writing matters
 * they save and read the file back through a second config. The other windows are built once and
 * checked for size, text or picture.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include "app/model/config.h"
#include "app/model/savegame/options_file.h"
#include "app/ui/dialogs/about_dialog.h"
#include "app/ui/dialogs/camera_options_dialog.h"
#include "app/ui/dialogs/totem_window.h"
#include "testkit/support/temp_dir.h"
#include "tests/app/ui/ui_test_support.h"

namespace vt {
namespace {

class CameraDialogTest : public ::testing::Test {
protected:
    // The config is constructed with a path to a file that does not exist yet, so the file is
    // written first and then loaded. The game's speed of 0.0018 differs on purpose from the stored
    // 0.0025.
    void SetUp() override
    {
        dir.WriteFile("config.ini", "[Camera]\nSpeed=0.0025\n");
        config.Load();
        options.Current().cameraSpeed = 0.0018f;
    }
    // Opens the dialog as "Camera..." does, without waiting for the user.
    void Open() { dialog.LoadFromSettings(); }
    // Changing the value from code sends the same valueChanged signal as dragging. Moving to the
    // position already held would send none.
    void MoveBar(int position) { dialog.SpeedBar()->setValue(position); }

    // The order of these members matters. Widgets need the application object to exist, the config
    // path needs the directory, and the dialog refers to the config, so each is declared before
    // its user and destroyed after it.
    testing_ui::ApplicationFirst application;
    testkit::TempDir dir;
    TVConfig config{dir / "config.ini"};
    TVOptionsManager options{TVOptionsLayout::Standard};
    // The dialog's function reads this pointer when called, so a test can set it to null after the
    // dialog has been built.
    const TVOptionsManager* optionsManager = &options;
    TVCameraOptionsDialog dialog{config, [this] { return optionsManager; }};
};

TEST_F(CameraDialogTest, OpeningShowsTheSettingsAndChangesNothing)
{
    Open();
    EXPECT_EQ(dialog.windowTitle(), "Camera Options");
    EXPECT_EQ(dialog.size(), QSize(345, 178));
    EXPECT_EQ(dialog.SpeedBar()->maximum(), 400);
    EXPECT_EQ(dialog.SpeedBar()->value(), CameraSpeedToTrackPosition(0.0025f));
    EXPECT_FALSE(dialog.SpeedChanged());
    // The dialog is never shown, so isVisible would be false for its children. isVisibleTo asks
    // whether the button would appear if the dialog did.
    EXPECT_TRUE(dialog.DefaultButton()->isVisibleTo(&dialog));  // an explicit speed is stored
    // OK with an untouched bar must keep the stored speed. Recomputing it from the bar's whole
    // step could give a slightly different number and mark the config as modified.
    dialog.OkButton()->click();
    EXPECT_FLOAT_EQ(config.GetCameraSpeed(), 0.0025f);
    EXPECT_FALSE(config.IsModified());
}

TEST_F(CameraDialogTest, OkStoresTheMovedSpeedAndTheAxis)
{
    Open();
    MoveBar(400);
    EXPECT_TRUE(dialog.SpeedChanged());
    dialog.InvertBox()->setChecked(true);
    dialog.OkButton()->click();
    EXPECT_FLOAT_EQ(config.GetCameraSpeed(), TrackPositionToCameraSpeed(400));
    EXPECT_TRUE(config.SpeedExplicit());
    EXPECT_TRUE(config.InvertY());
}

TEST_F(CameraDialogTest, CancelKeepsEverything)
{
    Open();
    MoveBar(0);
    dialog.InvertBox()->setChecked(true);
    dialog.CancelButton()->click();
    EXPECT_FLOAT_EQ(config.GetCameraSpeed(), 0.0025f);
    EXPECT_FALSE(config.InvertY());
}

TEST_F(CameraDialogTest, DefaultTakesTheGamesSpeedAndMovingTheBarTakesItBack)
{
    Open();
    // Checked beforehand so that the reset by the Default button can be seen.
    dialog.InvertBox()->setChecked(true);
    dialog.DefaultButton()->click();
    EXPECT_TRUE(dialog.DefaultRequested());
    EXPECT_FALSE(dialog.InvertBox()->isChecked());
    EXPECT_FALSE(dialog.DefaultButton()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.SpeedBar()->value(), CameraSpeedToTrackPosition(0.0018f));
    // Default moves the bar itself without losing its request, as checked above; a move made
    // afterwards withdraws it.
    MoveBar(10);
    EXPECT_FALSE(dialog.DefaultRequested());
    EXPECT_TRUE(dialog.DefaultButton()->isVisibleTo(&dialog));
}

TEST_F(CameraDialogTest, DefaultWithOkDropsTheStoredSpeedWhenTheSettingsAreWritten)
{
    // Reads the file with a separate config, since the one in memory cannot tell what was written.
    const auto reread = [this] {
        TVConfig settings(dir / "config.ini");
        settings.Load();
        return settings;
    };
    // Nothing else changed: the file is not rewritten and keeps the speed.
    Open();
    dialog.DefaultButton()->click();
    dialog.OkButton()->click();
    config.Save();
    EXPECT_TRUE(reread().SpeedExplicit());

    // "&Default" also clears the inverted axis; that change is written, and
    // the stored speed goes with it.
    dir.WriteFile("config.ini", "[Camera]\nSpeed=0.0025\n[Mouse]\nInvertY=1\n");
    // Brings in the inverted axis, so that clearing it counts as a change.
    config.Load();
    Open();
    dialog.DefaultButton()->click();
    dialog.OkButton()->click();
    config.Save();
    const TVConfig written = reread();
    EXPECT_FALSE(written.SpeedExplicit());
    EXPECT_FALSE(written.InvertY());
}

TEST_F(CameraDialogTest, ADefaultCancelledEarlierIsForgottenWhenTheDialogOpensAgain)
{
    Open();
    dialog.DefaultButton()->click();
    dialog.CancelButton()->click();
    Open();
    EXPECT_FALSE(dialog.DefaultRequested());
    dialog.OkButton()->click();
    config.Save();
    TVConfig reread(dir / "config.ini");
    reread.Load();
    EXPECT_TRUE(reread.SpeedExplicit());
    EXPECT_FLOAT_EQ(reread.GetCameraSpeed(), 0.0025f);
}

TEST_F(CameraDialogTest, WithoutTheGamesOptionsDefaultDoesNothing)
{
    // Stands for a game whose options are not available.
    optionsManager = nullptr;
    Open();
    const int before = dialog.SpeedBar()->value();
    dialog.DefaultButton()->click();
    EXPECT_FALSE(dialog.DefaultRequested());
    EXPECT_EQ(dialog.SpeedBar()->value(), before);
}

TEST(AboutBox, NamesTheProgramsOwnFilesAndLibraries)
{
    // Makes sure the application exists before the first widget is built.
    testing_ui::TestApplication();
    TVAboutDialog about;
    EXPECT_EQ(about.windowTitle(), "About Vantorhune Editor");
    EXPECT_EQ(about.size(), QSize(537, 250));
    EXPECT_EQ(about.Notice()->geometry(), QRect(160, 16, 367, 193));
    EXPECT_TRUE(about.Notice()->isReadOnly());
    const QString notice = about.Notice()->toPlainText();
    for (const char* part : {"- extras.m4b", "- vantorhune-editor", "Qt 6", "Lua 5.1", "libpng", "zlib", "NO WARRANTY"})
        EXPECT_TRUE(notice.contains(QString::fromLatin1(part))) << part;
    EXPECT_FALSE(notice.contains(QStringLiteral(".dll")));
    EXPECT_EQ(about.OkButton()->text(), "&OK");
    EXPECT_TRUE(about.OkButton()->isDefault());
    EXPECT_EQ(about.WebsiteButton()->geometry(), QRect(360, 215, 75, 25));
}

TEST(TotemWindow, ShowsTheTotemChart)
{
    testing_ui::TestApplication();
    TVTotemWindow totems;
    EXPECT_EQ(totems.windowTitle(), "Totems");
    EXPECT_EQ(totems.size(), QSize(180, 270));
    // Qt::Tool consists of several bits and testFlag wants them all, so a plain dialog would fail.
    EXPECT_TRUE(totems.windowFlags().testFlag(Qt::Tool));
    const QImage picture = totems.Picture()->pixmap().toImage();
    // Stops the test on a wrong size, because the pixels read below must lie inside the image.
    ASSERT_EQ(picture.size(), QSize(180, 270));
    // A drawn picture, not a blank.
    EXPECT_NE(picture.pixel(30, 150), picture.pixel(2, 2));
}

}  // namespace
}  // namespace vt
