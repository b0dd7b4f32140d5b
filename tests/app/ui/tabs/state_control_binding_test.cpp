#include "app/ui/tabs/state_control_binding.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <string>
#include <vector>

#include "app/ui/tabs/state_tab.h"
#include "app/ui/tabs/state_tab_pictures.h"
#include "tests/app/ui/ui_test_support.h"

namespace vt {
namespace {

enum Id : TVControlId { Box, List, Bar, Rows, Button, Section, Member };

TEST(StateControlBindingTest, EachControlRunsItsHandlerAsTheRulesExpect)
{
    testing_ui::TestApplication();
    QWidget top;
    auto* box = new QCheckBox(QStringLiteral("Box"), &top);
    auto* list = new QComboBox(&top);
    list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list->setCurrentIndex(-1);
    auto* bar = new QSlider(Qt::Horizontal, &top);
    bar->setRange(1, 46);
    bar->setValue(1);
    auto* rows = new QSpinBox(&top);
    rows->setRange(0, 6);
    rows->setValue(0);
    rows->setEnabled(false);
    auto* button = new TVToggleButton(&top);
    auto* section = new QWidget(&top);
    section->setGeometry(0, 100, 100, 60);
    auto* member = new QCheckBox(QStringLiteral("Member"), section);
    auto* cover = new TVCoverPanel(QStringLiteral("Click to display"), section);
    cover->setGeometry(0, 0, 100, 60);

    std::vector<std::string> events;
    auto record = [&](std::string what) { events.push_back(std::move(what)); };
    {
        TVStateControlBinding b;
        b.AddCheckBox(Box, box, [&](bool v) { record(v ? "box on" : "box off"); });
        b.AddChoiceList(List, list, [&](int i) { record("list " + std::to_string(i)); });
        b.AddTrackBar(Bar, bar, [&](int p) { record("bar " + std::to_string(p)); });
        b.AddUpDown(Rows, rows, [&](int v) { record("rows " + std::to_string(v)); });
        b.AddToggleButton(Button, button, [&] { record("press"); });
        b.AddWidget(Section, section);
        b.AddCheckBox(Member, member, {});
        b.AddCover(Section, cover, {member}, [&] { record("cover"); });
        top.show();

        // Check box: code and user alike, on real changes only.
        b.SetChecked(Box, true);
        b.SetChecked(Box, true);
        box->click();
        // Choice list: code selects silently, out of range selects none; the user's choice runs.
        b.SetIndex(List, 1);
        EXPECT_EQ(b.Index(List), 1);
        b.SetIndex(List, 7);
        EXPECT_EQ(b.Index(List), -1);
        list->setCurrentIndex(2);
        Q_EMIT list->activated(2);  // what the user's pick delivers
        // Track bar: code moves it like the user; beyond the range it stops at the end.
        b.SetPosition(Bar, 23);
        b.SetPosition(Bar, 23);
        b.SetPosition(Bar, 900);
        EXPECT_EQ(b.Position(Bar), 46);
        // Up-down: the same, and no step leaves its range.
        b.SetPosition(Rows, 5);
        b.SetPosition(Rows, -3);
        EXPECT_EQ(b.Position(Rows), 0);
        b.SetPosition(Rows, 6);
        rows->setEnabled(true);
        rows->stepBy(1);
        EXPECT_EQ(b.Position(Rows), 6);
        // Toggle button: code checks it silently and that disables it; a press checks and runs.
        b.SetChecked(Button, true);
        EXPECT_FALSE(button->isEnabled());
        b.SetChecked(Button, false);
        EXPECT_TRUE(button->isEnabled());
        button->click();
        EXPECT_TRUE(button->isChecked());
        EXPECT_FALSE(button->isEnabled());
        button->click();  // pressed buttons take no press
        EXPECT_EQ(events, (std::vector<std::string>{"box on", "box off", "list 2", "bar 23", "bar 46", "rows 5",
                                                    "rows 0", "rows 6", "press"}));
        events.clear();

        // Cover: the panel hides the members until uncovered; its click runs the handler.
        b.Uncover(Section, false);
        EXPECT_TRUE(cover->isVisible());
        EXPECT_FALSE(member->isVisible());
        QTest::mouseClick(cover, Qt::LeftButton);
        EXPECT_EQ(events, std::vector<std::string>{"cover"});
        b.Uncover(Section, true);
        EXPECT_FALSE(cover->isVisible());
        EXPECT_TRUE(member->isVisible());

        // A missing slot keeps its control disabled whatever the rules ask.
        b.SetSlotMissing(Box, true);
        b.SetEnabled(Box, true);
        EXPECT_FALSE(box->isEnabled());
        EXPECT_TRUE(b.Enabled(Box));
        b.SetSlotMissing(Button, true);
        b.SetChecked(Button, false);
        EXPECT_FALSE(button->isEnabled());

        // Reset: every control as built, no handler runs, no slot missing.
        b.SetChecked(Box, true);
        b.SetIndex(List, 1);
        events.clear();
        b.ResetControls();
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(box->isEnabled());
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_EQ(bar->value(), 1);
        EXPECT_EQ(rows->value(), 0);
        EXPECT_FALSE(rows->isEnabled());  // built disabled
        EXPECT_FALSE(button->isChecked());
        EXPECT_TRUE(button->isEnabled());
        EXPECT_TRUE(events.empty());
    }
    // The binding is gone before its widgets: their events reach nothing.
    events.clear();
    box->click();
    bar->setValue(9);
    EXPECT_TRUE(events.empty());
}

TEST(StateControlBindingTest, PicturesSitCentredWithOffsetsHalvedTowardZero)
{
    testing_ui::TestApplication();
    TVImageControl image;
    EXPECT_EQ(image.size(), QSize(23, 23));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    image.SetPicture(red);
    EXPECT_EQ(image.PictureOrigin(), QPoint(3, 3));
    const QImage shown = image.grab().toImage();
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(18, 18), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(19, 19), QColor(Qt::red));

    image.resize(11, 11);
    image.SetPicture(QImage(20, 14, QImage::Format_ARGB32));
    EXPECT_EQ(image.PictureOrigin(), QPoint(-4, -1));

    // The program's own pictures: a number it lacks leaves the picture alone.
    EXPECT_TRUE(image.LoadProgramPicture(kPinUpPicture));
    EXPECT_EQ(image.Picture().size(), QSize(5, 12));
    EXPECT_EQ(image.Picture().pixelColor(2, 0), QColor(Qt::black));  // the up arrow's shaft
    EXPECT_EQ(image.Picture().pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.Picture().pixelColor(0, 4), QColor(Qt::black));  // its head's outer corner
    EXPECT_FALSE(image.LoadProgramPicture(999));
    EXPECT_EQ(image.Picture().size(), QSize(5, 12));
    for (int n : {kDryStreamPicture, kWaterStreamPicture, kFirstBallPicture, kFirstBallPicture + 5}) {
        const QImage disc = StateTabPicture(n);
        EXPECT_EQ(disc.size(), QSize(16, 16)) << n;
        EXPECT_EQ(disc.pixelColor(0, 0).alpha(), 0) << n;
        EXPECT_EQ(disc.pixelColor(8, 8).alpha(), 255) << n;
    }
    EXPECT_NE(StateTabPicture(kFirstBallPicture).pixel(8, 8), StateTabPicture(kFirstBallPicture + 1).pixel(8, 8));
    EXPECT_TRUE(StateTabPicture(kFirstBallPicture + 6).isNull());
}

}  // namespace
}  // namespace vt
