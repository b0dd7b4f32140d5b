// The saved-games dialog on a folder of saved games: its layout, the titles
// with their thumbnails, a pick among equal titles, double click and delete.

#include "app/ui/dialogs/saved_games_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/ui/game_flow_host.h"
#include "testkit/savegame_writer.h"
#include "tests/app/ui/ui_test_support.h"

namespace vt {
namespace {

using win::TVMessageResult;

// A picture of 16 by 9 pixels, four bytes each, with red as the third byte: {0, 0, 255, 0} is pure
// red. The listing test reads the colour back, which would expose swapped channels.
std::vector<std::byte> RedPictureJpeg()
{
    TVThumbnail picture;
    picture.width = 16;
    picture.height = 9;
    for (std::uint32_t i = 0; i < picture.width * picture.height; ++i)
        for (std::uint8_t b : {0, 0, 255, 0})
            picture.pixels.push_back(std::byte{b});
    return EncodeThumbnailJpeg(picture, kThumbnailJpegQuality);
}

// Starts from the smallest savegame the test kit writes and replaces title and thumbnail. By
// default the thumbnail is empty, which stands for a save without a picture.
std::vector<std::byte> Savegame(std::u16string title, std::vector<std::byte> thumbnail = {})
{
    testkit::SavegameContents contents = testkit::MinimalSavegame();
    contents.title = std::move(title);
    contents.thumbnail = std::move(thumbnail);
    return testkit::WriteSavegame(contents);
}

QStringList Titles(const QListWidget& list)
{
    QStringList titles;
    for (int i = 0; i < list.count(); ++i)
        titles << list.item(i)->text();
    return titles;
}

class SavedGamesDialogTest : public ::testing::Test {
protected:
    SavedGamesDialogTest()
    {
        dir.WriteFile("a.m4s", Savegame(u"First", RedPictureJpeg()));
        dir.WriteFile("b.m4s", Savegame(u"Twin"));
        // A thumbnail that is no JPEG shows none, and the entry stays.
        dir.WriteFile("c.m4s", Savegame(u"Twin", std::vector<std::byte>(40, std::byte{0x5A})));
        dir.WriteFile("default.m4s", Savegame(u"Never listed"));
    }

    // Shows the dialog over the folder; `act` runs while it is up and must
    // close it (a failing check closes it anyway).
    bool Run(bool loadMode, const std::function<void(TVQtSavedGamesDialog&)>& act)
    {
        // The list is filled for the mode before the dialog shows it, and closed after the dialog
        // ends. The chosen file name and title are read after Run, so they have to outlast Close.
        list.Show(folder, boxes, loadMode, u"", "");
        dialog.SetShownHook([&act](TVQtSavedGamesDialog& d) {
            act(d);
            // Without this a callback that leaves the dialog open would block ShowModal for good.
            if (d.isVisible())
                d.reject();
        });
        const bool ok = dialog.ShowModal(loadMode ? "Load game" : "Save game", list);
        list.Close();
        return ok;
    }

    testing_ui::ApplicationFirst application;
    testkit::TempDir dir;
    TVDiskSavegameFolder folder{dir.Path()};
    win::TVMessageBoxRecorder boxes;
    TVSavedGamesList list;
    TVQtSavedGamesDialog dialog;
};

// Checks the layout at the first size, then 100 pixels wider and higher. The list grows both ways,
// the edit line grows in width and moves down, and the buttons keep their size and follow the
// lower right corner.
TEST_F(SavedGamesDialogTest, IsLaidOutAsTheGamesDialogAndFollowsItsSize)
{
    Run(true, [](TVQtSavedGamesDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Load game");
        EXPECT_EQ(d.size(), QSize(303, 392));
        EXPECT_EQ(d.List()->geometry(), QRect(8, 8, 287, 319));
        EXPECT_EQ(d.Edit()->geometry(), QRect(8, 333, 287, 21));
        EXPECT_EQ(d.OkButton()->geometry(), QRect(220, 360, 75, 25));
        EXPECT_EQ(d.CancelButton()->geometry(), QRect(139, 360, 75, 25));
        EXPECT_EQ(d.DeleteButton()->geometry(), QRect(58, 360, 75, 25));
        EXPECT_EQ(d.OkButton()->text(), "&OK");
        EXPECT_EQ(d.CancelButton()->text(), "&Cancel");
        EXPECT_EQ(d.DeleteButton()->text(), "&Delete");
        EXPECT_TRUE(d.OkButton()->isDefault());
        EXPECT_EQ(d.List()->visualItemRect(d.List()->item(0)).height(), TVQtSavedGamesDialog::kItemHeight);
        d.resize(403, 492);
        EXPECT_EQ(d.List()->geometry(), QRect(8, 8, 387, 419));
        EXPECT_EQ(d.Edit()->geometry(), QRect(8, 433, 387, 21));
        EXPECT_EQ(d.OkButton()->geometry(), QRect(320, 460, 75, 25));
        EXPECT_EQ(d.DeleteButton()->geometry(), QRect(158, 460, 75, 25));
    });
}

// Checks the icons in the open dialog first, then reads thumbnails straight from the folder, where
// unusable data must give a null image.
TEST_F(SavedGamesDialogTest, ListsTheTitlesWithTheirThumbnails)
{
    Run(true, [](TVQtSavedGamesDialog& d) {
        ASSERT_EQ(Titles(*d.List()), (QStringList{"First", "Twin", "Twin"}));
        EXPECT_FALSE(d.List()->item(0)->icon().isNull());
        EXPECT_TRUE(d.List()->item(1)->icon().isNull());
        EXPECT_TRUE(d.List()->item(2)->icon().isNull());
        // Nothing chosen yet: in load mode neither "&OK" nor "&Delete".
        EXPECT_FALSE(d.OkButton()->isEnabled());
        EXPECT_FALSE(d.DeleteButton()->isEnabled());
    });
    const QImage thumbnail = ReadSavegameThumbnail(folder, "a.m4s");
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.size(), QSize(16, 9));
    // JPEG loses some precision, so the colour is checked against bounds and not for exactly 255
    // and 0.
    EXPECT_GT(qRed(thumbnail.pixel(8, 4)), 200);
    EXPECT_LT(qGreen(thumbnail.pixel(8, 4)), 60);
    // No thumbnail, a damaged one, a file cut inside it, a missing file.
    EXPECT_TRUE(ReadSavegameThumbnail(folder, "b.m4s").isNull());
    EXPECT_TRUE(ReadSavegameThumbnail(folder, "c.m4s").isNull());
    std::vector<std::byte> cut = Savegame(u"Cut", RedPictureJpeg());
    // For "Cut" the length field starts at 16 + 2 * 3 + 32 = 54 and takes four bytes. Cutting at
    // 60 keeps the whole length but just two bytes of the picture.
    cut.resize(60);
    dir.WriteFile("cut.m4s", cut);
    EXPECT_TRUE(ReadSavegameThumbnail(folder, "cut.m4s").isNull());
    EXPECT_TRUE(ReadSavegameThumbnail(folder, "none.m4s").isNull());
    // A length beyond any picture, after the title "Lying" and the save time.
    std::vector<std::byte> lying = Savegame(u"Lying", RedPictureJpeg());
    // The title has five characters of two bytes, so the length starts at 58 and this is its last
    // byte, 61. As the highest byte, 0x7F claims about two billion bytes.
    lying[16 + 2 * 5 + 32 + 3] = std::byte{0x7F};
    dir.WriteFile("lying.m4s", lying);
    EXPECT_TRUE(ReadSavegameThumbnail(folder, "lying.m4s").isNull());
}

// Rows 1 and 2 both read "Twin", so the text in the edit line cannot tell them apart. The file
// name shows that the picked row decides.
TEST_F(SavedGamesDialogTest, OkTakesThePickedEntryAmongEqualTitles)
{
    const bool ok = Run(true, [](TVQtSavedGamesDialog& d) {
        d.List()->setCurrentRow(2);
        EXPECT_EQ(d.Edit()->text(), "Twin");
        EXPECT_TRUE(d.OkButton()->isEnabled());
        EXPECT_TRUE(d.DeleteButton()->isEnabled());
        d.OkButton()->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(list.ChosenFileName(), "c.m4s");
    EXPECT_EQ(list.ChosenTitle(), u"Twin");

    // A double click chooses at once; typing a title that no entry has makes
    // a new save in save mode.
    EXPECT_TRUE(Run(true, [](TVQtSavedGamesDialog& d) {
        // The signal is emitted directly, with no mouse events, and the callback presses no
        // button: the double click alone has to end the dialog with success.
        emit d.List()->itemDoubleClicked(d.List()->item(0));
    }));
    EXPECT_EQ(list.ChosenFileName(), "a.m4s");
    // Save mode accepts a title that no entry has, but not an empty one. The empty file name
    // afterwards says that no existing save was taken.
    EXPECT_TRUE(Run(false, [](TVQtSavedGamesDialog& d) {
        d.Edit()->setText("");
        EXPECT_FALSE(d.OkButton()->isEnabled());
        d.Edit()->setText("Brand new");
        EXPECT_TRUE(d.OkButton()->isEnabled());
        d.OkButton()->click();
    }));
    EXPECT_EQ(list.ChosenFileName(), "");
    EXPECT_EQ(list.ChosenTitle(), u"Brand new");
    EXPECT_FALSE(Run(true, [](TVQtSavedGamesDialog& d) { d.CancelButton()->click(); }));
}

TEST_F(SavedGamesDialogTest, DeleteRemovesThePickedEntryAndItsFileOnlyOnYes)
{
    Run(true, [this](TVQtSavedGamesDialog& d) {
        d.List()->setCurrentRow(2);
        // The answer is queued before the click because the question is asked while the click is
        // handled. After No the row stays picked, so the second click needs no new choice.
        boxes.QueueAnswer(TVMessageResult::No);
        d.DeleteButton()->click();
        EXPECT_EQ(d.List()->count(), 3);
        boxes.QueueAnswer(TVMessageResult::Yes);
        d.DeleteButton()->click();
        EXPECT_EQ(Titles(*d.List()), (QStringList{"First", "Twin"}));
        EXPECT_FALSE(d.DeleteButton()->isEnabled());
    });
    // An ASSERT, since the next lines index into the recorded boxes.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Delete game");
    EXPECT_EQ(boxes.Shown()[0].text, "Are you sure you want to delete this game?");
    EXPECT_FALSE(folder.Exists("c.m4s"));
    // The other "Twin" keeps its file: deletion goes by the entry and not by its title.
    EXPECT_TRUE(folder.Exists("b.m4s"));
    EXPECT_TRUE(folder.Exists("default.m4s"));
}

}  // namespace
}  // namespace vt
