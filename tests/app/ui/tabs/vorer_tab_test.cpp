/*
 * Opens savegames made from the Vorer sample states, works the tab's widgets and compares the
 * outcome with the game's variables. Every savegame starts from the full sample list, with values
 * replaced or left out by name, so a test spells out just what matters to it. The tab is shown on
 * construction because part of the input is real mouse events, such as clicks on a cover or a pin
 * and drags over the nest list. Widgets, live variables and saved variables are then held against
 * each other, both for refreshes that must write nothing and for edits that must pull other
 * controls along.
 */
#include "app/ui/tabs/vorer_tab.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ui/tabs/state_tab_pictures.h"
#include "app/ui/tabs/vorer_nest_list.h"
#include "app/ui/tabs/vorer_pictures.h"
#include "state_tab_test_support.h"
#include "testkit/sample/vorer_states.h"
#include "testkit/state_groups_writer.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

using C = TVVorerControl;

constexpr TVNodePosition kAt{2, 1, 10};

// A savegame holding every Vorer variable of the sample states: the sample's
// values, or 0 and false, with `values` over them (bools as 0 or 1); names
// in `lacking` are left out of the file.
using Values = std::map<std::string, double>;
// A key in `values` that the sample does not have is ignored without a message, so a misspelt name
// leaves its variable at the default. `lacking` is looked up first and wins over `values`.
testkit::SavegameContents VorerSavegame(const Values& values, bool sampleValues = false,
                                        const std::set<std::string>& lacking = {})
{
    std::vector<testkit::SaveGroup> groups;
    for (testkit::SaveGroup& group : testkit::VorerSampleStates()) {
        // The group is rebuilt empty under its own name and is kept even when all its variables
        // are left out.
        testkit::SaveGroup kept{group.name, {}};
        for (testkit::SaveVariable& variable : group.variables) {
            const std::string full = group.name + "." + variable.name;
            if (lacking.count(full))
                continue;
            const auto it = values.find(full);
            // The new value keeps the type code the sample gave the variable, so the one map of
            // doubles serves every type, with 1 turning into true for a bool.
            if (it != values.end())
                variable.value = testkit::SaveValueOfTypeCode(variable.value.typeCode, it->second);
            else if (!sampleValues)
                variable.value = testkit::SaveValueOfTypeCode(variable.value.typeCode, 0);
            kept.variables.push_back(std::move(variable));
        }
        groups.push_back(std::move(kept));
    }
    return testing_ui::StateTabSavegame(u"Vorer", kAt, std::move(groups));
}

using testing_ui::ChangeWatcher;

// The live game holds every Vorer variable of the sample states.
class VorerTabTest : public testing_ui::StateTabTest<TVVorerContext, TVVorerTab, C> {
protected:
    // Shown, so the mouse reaches the controls as the user's does.
    VorerTabTest() : StateTabTest(testkit::VorerSampleStates(), kAt, "vorer.m4s") { tab.show(); }

    // Reads the texts from top to bottom as the user sees them, so it catches a wrong label that
    // Order() alone would not show.
    QStringList NestRows()
    {
        QStringList rows;
        for (int r = 0; r < tab.NestList()->count(); ++r)
            rows << tab.NestList()->item(r)->text();
        return rows;
    }
    // The mouse pressed on the first point, moved over the others, released on the last.
    void DragNests(const std::vector<QPoint>& points)
    {
        // The events go to the viewport because that is where an item view handles the mouse, and
        // the points are in its coordinates. sendEvent delivers at once, so the whole drag has
        // been handled when this method returns.
        QWidget* viewport = tab.NestList()->viewport();
        auto send = [&](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, held, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton);
        // The first point is sent again as a move, which stays on the pressed row. A move names no
        // changed button but reports the left one as held, and the release reports none held, as
        // in a real drag.
        for (const QPoint& p : points)
            send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton);
    }
    // Asks the list for the row's rectangle at each call, so the tests need no fixed row height.
    // `row` must be an existing row, 0 to 4.
    QPoint RowPoint(int row)
    {
        return tab.NestList()->visualItemRect(tab.NestList()->item(row)).center();
    }
};

TEST_F(VorerTabTest, TheSampleStatesShowOnTheTabAndOpeningThemWritesNothing)
{
    EXPECT_EQ(tab.size(), QSize(808, 556));
    EXPECT_EQ(rules.Tab(), &tab.Binding());
    Open(VorerSavegame({}, true), nullptr);
    // The sample holds every variable the tab shows.
    for (const TVControlSlot& entry : VorerControlSlots()) {
        const TVStateSlotName& name = StateSlotName(entry.slot);
        EXPECT_NE(Saved(std::string(name.group) + "." + std::string(name.name)), "(none)") << name.name;
    }
    const auto asLoaded = SavedState();
    tab.RefreshAll();
    EXPECT_EQ(SavedState(), asLoaded);

    EXPECT_FALSE(Covered(C::Shipwreck));
    EXPECT_TRUE(Covered(C::Totem));
    EXPECT_FALSE(Shown(C::Bone1));
    EXPECT_TRUE(Covered(C::Creature));
    EXPECT_TRUE(Get<QCheckBox>(C::CrabGone)->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(C::SmallRockMoved)->isEnabled());
    EXPECT_TRUE(Get<QCheckBox>(C::SmallRockMoved)->isChecked());
    EXPECT_EQ(Get<QSpinBox>(C::BasketBalls)->value(), 3);
    EXPECT_EQ(Get<QComboBox>(C::CratePosition)->currentText(), QStringLiteral("Up"));
    EXPECT_EQ(Get<QSlider>(C::WheelLeft)->value(), 12);
    EXPECT_EQ(Get<QSlider>(C::WheelMiddle)->value(), 20);
    EXPECT_EQ(Get<QSlider>(C::WheelRight)->value(), 7);
    EXPECT_EQ(Get<QSlider>(C::FruitPosition)->value(), 50);
    EXPECT_TRUE(Get<QSlider>(C::FruitPosition)->isEnabled());
    EXPECT_EQ(tab.Pin(1)->PictureNumber(), kPinUpPicture);
    EXPECT_EQ(tab.Pin(2)->PictureNumber(), kPinDownPicture);
    EXPECT_EQ(tab.GateLabel()->text(), QStringLiteral("Gate is closed"));
    EXPECT_EQ(NestRows(), (QStringList{QStringLiteral("Mangree B"), QStringLiteral("<empty>"),
                                       QStringLiteral("Mangree D"), QStringLiteral("Mangree A"),
                                       QStringLiteral("Mangree C")}));
    EXPECT_EQ(Get<QComboBox>(C::Camoudile)->currentText(), QStringLiteral("with Mangree D"));
    EXPECT_TRUE(Get<QCheckBox>(C::CamoudileAtLadder)->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(C::AttackedZephtyr)->isChecked());
    EXPECT_FALSE(Get<QCheckBox>(C::AttackedYou)->isChecked());
}

TEST_F(VorerTabTest, GatePinsFlipAndTheCoverTellsTheGame)
{
    // These values put slider 1 and both hammers on their steps, and the zeros elsewhere suit the
    // rest, so pin 1 is the one part still holding the gate closed.
    Open(VorerSavegame({{"scavenger_part1.sliderPos1", 3},
                        {"scavenger_part1.hammerPos1", 2},
                        {"scavenger_part1.hammerPos2", 3}}));
    EXPECT_TRUE(Covered(C::Gate));
    for (C c : {C::Slider1, C::Hammer1, C::Slider2, C::Hammer2, C::Slider3, C::Pin1, C::Pin2, C::GateStatus})
        EXPECT_FALSE(Shown(c));
    // The click does more than reveal the eight controls: it sets the visited flag in the game,
    // and that flag decides at opening whether the section is covered.
    QTest::mouseClick(tab.Cover(C::Gate), Qt::LeftButton);
    for (C c : {C::Slider1, C::Hammer1, C::Slider2, C::Hammer2, C::Slider3, C::Pin1, C::Pin2, C::GateStatus})
        EXPECT_TRUE(Shown(c));
    EXPECT_EQ(Live("vorer_puzzle_visited.m_scavenger_visited"), "true");

    // Pin 1 up opens the gate; a second click closes it again.
    TVPinPicture* pin = tab.Pin(1);
    // One click runs the whole chain of picture, pin variable, gate text and finish flag. The gate
    // is worked out again from the current settings each time, so the second click takes
    // everything back.
    QTest::mouseClick(pin, Qt::LeftButton);
    EXPECT_EQ(pin->PictureNumber(), kPinUpPicture);
    EXPECT_EQ(Live("scavenger_part1.hammerCPPos1"), "1");
    EXPECT_EQ(tab.GateLabel()->text(), QStringLiteral("Gate is open"));
    EXPECT_EQ(Live("scavenger_part1.puzzleGateFinish"), "true");
    QTest::mouseClick(pin, Qt::LeftButton);
    EXPECT_EQ(pin->PictureNumber(), kPinDownPicture);
    EXPECT_EQ(Live("scavenger_part1.hammerCPPos1"), "0");
    EXPECT_EQ(tab.GateLabel()->text(), QStringLiteral("Gate is closed"));
    EXPECT_EQ(Live("scavenger_part1.puzzleGateFinish"), "false");
    // Slider 2 never changes the gate; slider 3 off its step does.
    QTest::mouseClick(pin, Qt::LeftButton);
    Get<QSlider>(C::Slider2)->setValue(3);
    EXPECT_EQ(tab.GateLabel()->text(), QStringLiteral("Gate is open"));
    // Slider 3 was opened at 0, the step the gate needs, so moving it by one is enough to close
    // the gate.
    Get<QSlider>(C::Slider3)->setValue(1);
    EXPECT_EQ(tab.GateLabel()->text(), QStringLiteral("Gate is closed"));
    EXPECT_EQ(Live("scavenger_part1.hammerKeyEnter2"), "false");

    // The next game covers the section again.
    Open(VorerSavegame({}));
    EXPECT_TRUE(Covered(C::Gate));
    EXPECT_EQ(tab.Pin(1)->PictureNumber(), kPinDownPicture);
}

TEST_F(VorerTabTest, DraggingANestCarriesItRowByRowAndWritesThePositions)
{
    // The first order: nests D, C, B, A, <empty>.
    Open(VorerSavegame({{"vorer_puzzle_visited.m_com2_visited", 1},
                        {"comm2_puzzle.isPredIntroPlayed", 1},
                        {"comm2_puzzle.posOmniD", 4},
                        {"comm2_puzzle.posOmniC", 3},
                        {"comm2_puzzle.posOmniB", 1},
                        {"comm2_puzzle.posOmniA", 0},
                        {"comm2_puzzle.posNoOmni", 2},
                        {"comm2_puzzle.posPred", 1}}));
    // The rows from top to bottom stand for positions 4, 3, 1, 0 and 2, not for 0 to 4. That is
    // why D at position 4 heads the list and the empty nest at position 2 ends it.
    EXPECT_FALSE(Covered(C::CamoudilePuzzle));
    EXPECT_EQ(tab.NestList()->Order(), kVorerDefaultNestOrder);
    EXPECT_EQ(Get<QComboBox>(C::Camoudile)->currentIndex(), 1);  // with mangree B, at nest 1

    // A click without a drag writes nothing.
    ChangeWatcher watcher;
    // The empty nest is the one dragged below, so its variable would show a change for each row
    // crossed if positions were written during the drag.
    TVValue& noOmni = live.Cell("comm2_puzzle.posNoOmni");
    noOmni.AddChangeHandler<&ChangeWatcher::Changed>(&watcher);
    QTest::mouseClick(tab.NestList()->viewport(), Qt::LeftButton, {}, RowPoint(2));
    EXPECT_EQ(watcher.count, 0);

    // The empty nest travels up four rows, and each nest it passes moves down by one.
    DragNests({RowPoint(4), RowPoint(3), RowPoint(2), RowPoint(1), RowPoint(0)});
    EXPECT_EQ(NestRows(), (QStringList{QStringLiteral("<empty>"), QStringLiteral("Mangree D"),
                                       QStringLiteral("Mangree C"), QStringLiteral("Mangree B"),
                                       QStringLiteral("Mangree A")}));
    EXPECT_EQ(tab.NestList()->Order(), 2257u);
    // On its way up the empty nest passes positions 0, 1, 3 and 4, yet its variable changes once,
    // straight from 2 to 4. The rows move in the list during the drag, and the game is written a
    // single time.
    EXPECT_EQ(watcher.count, 1);
    noOmni.RemoveChangeHandler<&ChangeWatcher::Changed>(&watcher);
    const std::map<std::string, std::string> positions{{"posNoOmni", "4"}, {"posOmniD", "3"}, {"posOmniC", "1"},
                                                       {"posOmniB", "0"}, {"posOmniA", "2"}};
    for (const auto& [name, value] : positions)
        EXPECT_EQ(Live("comm2_puzzle." + name), value) << name;
    // The camoudile choice was applied again: mangree B now sits at nest 0.
    EXPECT_EQ(Live("comm2_puzzle.posPred"), "0");

    // A drag from below the rows carries nothing.
    const QPoint below(RowPoint(4).x(), tab.NestList()->viewport()->height() - 2);
    // Makes sure that no row reaches this far down; otherwise the press would land on a row and
    // the drag after it would prove nothing.
    ASSERT_FALSE(tab.NestList()->indexAt(below).isValid());
    DragNests({below, RowPoint(2), RowPoint(0)});
    EXPECT_EQ(tab.NestList()->Order(), 2257u);

    // The pit takes the camoudile off the ladder for good.
    Get<QCheckBox>(C::CamoudileAtLadder)->click();
    EXPECT_EQ(Live("comm2_puzzle.isPredArriveN40"), "true");
    // posPred alone cannot tell the pit from a nest, since 3 is also where D sits now. The finish
    // flag makes the difference, which is why it is written together with the position.
    Pick(C::Camoudile, 5);
    EXPECT_EQ(Live("comm2_puzzle.posPred"), "3");
    EXPECT_EQ(Live("comm2_puzzle.isComm2PuzzleFinish"), "true");
    EXPECT_EQ(Live("sound.comm2_puzzle"), "true");
    EXPECT_EQ(Live("comm2_puzzle.isPredArriveN40"), "false");
    EXPECT_FALSE(Get<QCheckBox>(C::CamoudileAtLadder)->isEnabled());
    // Intro not played: the first order and mangree A again.
    Get<QCheckBox>(C::IntroPlayed)->click();
    EXPECT_EQ(tab.NestList()->Order(), kVorerDefaultNestOrder);
    EXPECT_EQ(Get<QComboBox>(C::Camoudile)->currentIndex(), 0);
    EXPECT_EQ(Live("comm2_puzzle.posNoOmni"), "2");
    EXPECT_EQ(Live("comm2_puzzle.posPred"), "0");
    EXPECT_EQ(Live("comm2_puzzle.isComm2PuzzleFinish"), "false");
    EXPECT_TRUE(Get<QCheckBox>(C::CamoudileAtLadder)->isEnabled());

    // Saved and opened again, the pit with posPred 2 shows "in pit from left".
    Pick(C::Camoudile, 4);
    SaveAndReopen();
    EXPECT_EQ(Get<QComboBox>(C::Camoudile)->currentIndex(), 4);
    EXPECT_FALSE(Get<QCheckBox>(C::CamoudileAtLadder)->isEnabled());
}

TEST_F(VorerTabTest, ChainedBoxesFollowEachOther)
{
    Open(VorerSavegame({{"dozivaz_general.w2_z02_n070_crab_state", 2},
                        {"dozivaz_general.roche_pushed", 1},
                        {"z12.isScavEatingFish", 1},
                        {"z12.isN200ActionStart", 1},
                        {"z12.isN200OmniLeave", 1},
                        {"z12.isN200FuitOnGround", 1},
                        {"z12.isN200FruitOmni", 1},
                        {"z12.N200PosFruit", 1},
                        {"predator_scene.first_time_in10", 1}}));
    // A crab state of 2 counts as gone, and its box writes the 3 the editor uses.
    EXPECT_TRUE(Get<QCheckBox>(C::CrabGone)->isChecked());
    EXPECT_EQ(Saved("dozivaz_general.w2_z02_n070_crab_state"), "3");
    // The small rock can be moved only while the crab is gone, so bringing the crab back clears
    // and disables the rock's box and resets its variable too.
    Get<QCheckBox>(C::CrabGone)->click();
    EXPECT_FALSE(Get<QCheckBox>(C::SmallRockMoved)->isChecked());
    EXPECT_FALSE(Get<QCheckBox>(C::SmallRockMoved)->isEnabled());
    EXPECT_EQ(Live("dozivaz_general.roche_pushed"), "false");
    EXPECT_EQ(Live("dozivaz_general.w2_z02_n070_crab_state"), "0");

    // These two boxes exclude each other. Both are clicked in turn because a rule that worked in
    // one direction alone would pass the first half.
    Get<QCheckBox>(C::ForestFruitOnGround)->click();
    EXPECT_FALSE(Get<QCheckBox>(C::KarnakEating)->isChecked());
    EXPECT_EQ(Live("z12.isScavEatingFish"), "false");
    Get<QCheckBox>(C::KarnakEating)->click();
    EXPECT_FALSE(Get<QCheckBox>(C::ForestFruitOnGround)->isChecked());
    EXPECT_EQ(Live("z12.isFruitOnFloor"), "false");

    // The mangree: eaten fruit holds the slider at 0; not hurt undoes it all.
    auto* fruit = Get<QSlider>(C::FruitPosition);
    // The slider runs against its variable, which is (70 - slider) / 70: a file value of 1 is
    // position 0, position 35 is 0.5, and position 70 is 0.
    EXPECT_EQ(fruit->value(), 0);
    EXPECT_FALSE(fruit->isEnabled());
    Get<QCheckBox>(C::FruitEaten)->click();
    EXPECT_TRUE(fruit->isEnabled());
    fruit->setValue(35);
    EXPECT_EQ(Live("z12.N200PosFruit"), "0.5");
    // The box shows the opposite of isPredFirstTime, which is 0 in this file, so it starts checked
    // and the click sets the flag to true. The four boxes that depend on it are cleared and
    // disabled, and the fruit returns to 70, a stored 0.
    Get<QCheckBox>(C::MangreeHurt)->click();
    for (C c : {C::SeenIt, C::MangreeGone, C::FruitOnGround, C::FruitEaten}) {
        EXPECT_FALSE(Get<QCheckBox>(c)->isChecked()) << static_cast<int>(c);
        EXPECT_FALSE(Get<QCheckBox>(c)->isEnabled()) << static_cast<int>(c);
    }
    EXPECT_EQ(fruit->value(), 70);
    EXPECT_FALSE(fruit->isEnabled());
    EXPECT_EQ(Live("z12.isPredFirstTime"), "true");
    EXPECT_EQ(Live("z12.isN200ActionStart"), "false");
    EXPECT_EQ(Live("z12.isN200OmniLeave"), "false");
    EXPECT_EQ(Live("z12.N200PosFruit"), "0");

    // The camoudile area only shows: a click changes the box, the next refresh shows the game again.
    Get<QCheckBox>(C::AttackedZephtyr)->click();
    EXPECT_TRUE(Get<QCheckBox>(C::AttackedZephtyr)->isChecked());
    EXPECT_EQ(Live("predator_scene.first_time_in10"), "true");
    tab.RefreshAll();
    EXPECT_FALSE(Get<QCheckBox>(C::AttackedZephtyr)->isChecked());
}

TEST_F(VorerTabTest, EverySliderAndUpDownShowsTheStepItSavedAfterReopening)
{
    Open(VorerSavegame({{"vorer_puzzle_visited.m_com1_visited", 1}}));
    for (C c : {C::WheelLeft, C::WheelMiddle, C::WheelRight, C::FruitPosition, C::Slider1, C::Hammer2}) {
        auto* bar = Get<QSlider>(c);
        // Matters most for the fruit slider, whose positions are stored as fractions: 69 is stored
        // as 1/70 and must come back as the same whole number.
        for (int p = bar->minimum(); p <= bar->maximum(); ++p) {
            bar->setValue(p);
            SaveAndReopen();
            ASSERT_EQ(bar->value(), p) << static_cast<int>(c);
        }
    }
    for (C c : {C::BasketBalls, C::CrateBalls, C::Bone1, C::Bone5}) {
        auto* box = Get<QSpinBox>(c);
        // Counts down so that the first value set is a real change for a box that opened at its
        // minimum.
        for (int p = box->maximum(); p >= box->minimum(); --p) {
            box->setValue(p);
            SaveAndReopen();
            ASSERT_EQ(box->value(), p) << static_cast<int>(c);
        }
    }
    Get<QSpinBox>(C::Bone5)->setValue(7);
    // The controls are numbered from 1 and the variables from 0, hence Bone5 and pos_bone_4. Step
    // 7 is stored as 140, which is 20 for each step.
    EXPECT_EQ(Saved("totem_puzzle.pos_bone_4"), "140");
}

TEST_F(VorerTabTest, FileValuesOutOfRangeShowSafelyAndMissingSlotsDisable)
{
    testkit::LogCapture log;
    const testkit::SavegameContents odd = VorerSavegame(
        {{"vorer_puzzle_visited.m_scavenger_visited", 1},
         {"vorer_puzzle_visited.m_com2_visited", 1},
         {"scavenger_part1.hammerCPPos1", 5},
         {"scavenger_part1.hammerCPPos2", std::numeric_limits<double>::quiet_NaN()},
         {"scavenger_part1.sliderPos1", 200},
         {"comm2_puzzle.posOmniA", 9},
         {"comm2_puzzle.posOmniB", 9},
         {"shipwreck_puzzle.boxposition_state", 7},
         {"shipwreck_puzzle.elevator_ballsbox_state", -3},
         {"totem_puzzle.pos_bone_0", 4000},
         {"comm1_puzzle.posWheel2", 1e9},
         {"z12.N200PosFruit", -5}},
        false, {"comm1_puzzle.posWheel3", "totem_puzzle.is_bridge_down"});
    Open(odd, nullptr);
    const auto asLoaded = SavedState();
    tab.RefreshAll();
    // A pin has two pictures, so odd values must fall on one of them: 5 shows as up, NaN as down.
    EXPECT_EQ(tab.Pin(1)->PictureNumber(), kPinUpPicture);
    EXPECT_EQ(tab.Pin(2)->PictureNumber(), kPinDownPicture);
    // The game has been shown twice by now, once by opening it and once by RefreshAll, so a count
    // of one means the second refresh did not repeat the message.
    EXPECT_EQ(log.Count("hammerCPPos1 holds 5"), 1u);
    EXPECT_EQ(log.Count("hammerCPPos2 holds nan"), 1u);
    EXPECT_EQ(Get<QSlider>(C::Slider1)->value(), 3);
    EXPECT_EQ(log.Count("sliderPos1 holds 200, outside 0 to 3; its control shows 3."), 1u);
    EXPECT_EQ(log.Count("boxposition_state holds 7, outside 0 to 2; its control shows no entry."), 1u);
    // A and B both claim position 9, and C, D and the empty nest all hold 0, so the values
    // describe no real arrangement. The list falls back to the first order, with one message for
    // the group instead of one for each variable.
    EXPECT_EQ(NestRows(), (QStringList{QStringLiteral("Mangree D"), QStringLiteral("Mangree C"),
                                       QStringLiteral("Mangree B"), QStringLiteral("Mangree A"),
                                       QStringLiteral("<empty>")}));
    EXPECT_EQ(log.Count("nest positions"), 1u);
    EXPECT_EQ(Get<QComboBox>(C::CratePosition)->currentIndex(), -1);
    EXPECT_EQ(Get<QSpinBox>(C::BasketBalls)->value(), 0);
    // Each control stops at the end of its range nearest to the file's value: a bone position of
    // 4000 is far past 140 and shows as 7, and a fruit value of -5 works out to 420 and stops at
    // 70.
    EXPECT_EQ(Get<QSpinBox>(C::Bone1)->value(), 7);
    EXPECT_EQ(Get<QSlider>(C::WheelMiddle)->value(), 29);
    EXPECT_EQ(Get<QSlider>(C::FruitPosition)->value(), 70);
    // Showing them wrote nothing back.
    EXPECT_EQ(SavedState(), asLoaded);

    EXPECT_FALSE(Get<QSlider>(C::WheelRight)->isEnabled());
    EXPECT_FALSE(Get<QCheckBox>(C::HandDown)->isEnabled());
    EXPECT_TRUE(Get<QSlider>(C::WheelLeft)->isEnabled());
    EXPECT_EQ(log.Count("comm1_puzzle.posWheel3"), 1u);

    // Dragging the nests shown writes a true order.
    DragNests({RowPoint(0), RowPoint(1)});
    // Swapping the two top rows puts C at 4 and D at 3. All five positions are written from the
    // order shown, so the two 9s are replaced although neither A nor B was dragged.
    EXPECT_EQ(Saved("comm2_puzzle.posOmniA"), "0");
    EXPECT_EQ(Saved("comm2_puzzle.posOmniB"), "1");
    EXPECT_EQ(Saved("comm2_puzzle.posOmniC"), "4");
    EXPECT_EQ(Saved("comm2_puzzle.posOmniD"), "3");
    EXPECT_EQ(Saved("comm2_puzzle.posNoOmni"), "2");

    // The next game has them again: enabled again.
    Open(VorerSavegame({}));
    EXPECT_TRUE(Get<QSlider>(C::WheelRight)->isEnabled());
    EXPECT_TRUE(Get<QCheckBox>(C::HandDown)->isEnabled());
}

TEST_F(VorerTabTest, OpeningAGameGivesTheSameStateWhateverWasOpenBefore)
{
    // The intro flag is not set here, yet the nests are out of their first order. Clearing "Intro
    // played" by an edit would wipe out just this arrangement, so the game reveals a refresh that
    // runs the edit by mistake.
    const testkit::SavegameContents a = VorerSavegame({{"z12.isPredFirstTime", 1}, {"comm2_puzzle.posNoOmni", 4},
                                                       {"comm2_puzzle.posOmniA", 3}, {"comm2_puzzle.posOmniB", 2},
                                                       {"comm2_puzzle.posOmniC", 1}});
    const testkit::SavegameContents b = VorerSavegame({}, true);
    Open(a);
    const auto first = SavedState();
    // B leaves "Intro played" checked; A's refresh must not uncheck it and so
    // run the edit that puts the nests back in their first order.
    Open(b);
    // The test depends on this: with the box already clear, opening the first game again would
    // have nothing to uncheck and could not go wrong.
    ASSERT_TRUE(Get<QCheckBox>(C::IntroPlayed)->isChecked());
    Open(a);
    EXPECT_EQ(SavedState(), first);
    // A 2 here would be the empty nest's place in the first order, the sign that the edit had run.
    EXPECT_EQ(first.at("comm2_puzzle.posNoOmni"), "4");
}

TEST_F(VorerTabTest, TheTotemButtonShowsTheTotemsAndTheTabLeavesTheRules)
{
    Open(VorerSavegame({{"vorer_puzzle_visited.m_totem_visited", 1}}));
    int shown = 0;
    // The callback refers to a local of this test, so it must not be called once the test body has
    // ended.
    tab.SetShowTotems([&shown] { ++shown; });
    ASSERT_TRUE(Shown(C::TotemHelp));
    const auto before = SavedState();
    tab.TotemButton()->click();
    EXPECT_EQ(shown, 1);
    // The button does no more than run the callback; the game's state must be the same before and
    // after.
    EXPECT_EQ(SavedState(), before);

    // Built on the fixture's own table, so a change made through this context reaches the
    // variables that Saved reads at the end.
    TVVorerContext other{table};
    {
        TVVorerTab second(other);
        EXPECT_NE(other.Parts(), nullptr);
    }
    // The destructor must clear both pointers, because the two calls below check for a tab through
    // this context and would otherwise reach a destroyed one.
    EXPECT_EQ(other.Tab(), nullptr);
    EXPECT_EQ(other.Parts(), nullptr);
    VorerFlipPin(other, 1);  // no tab: nothing to flip
    VorerSetIntroPlayed(other, false);
    // The variable was 0 in this file, so the 2 shows that the first nest order is written even
    // without a tab to show it.
    EXPECT_EQ(Saved("comm2_puzzle.posNoOmni"), "2");
}

}  // namespace
}  // namespace vt
