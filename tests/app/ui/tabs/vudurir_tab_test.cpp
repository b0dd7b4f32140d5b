/*
 * Drives the Vudurir tab through its own widgets and checks what its rules do to the game
 * variables behind them. A typical test builds a savegame from name and value pairs, opens it
 * through the shared fixture, works the controls with clicks, set values or synthetic mouse
 * events, and then compares the widgets with the live variables and the state to be saved.
 * Variable values are compared as text, "true" or "false" for flags and digits for numbers. One
 * rule recurs: opening a game keeps stored values that a control cannot show, while a user's edit
 * writes the adjusted value and whatever depends on it.
 */
#include "app/ui/tabs/vudurir_tab.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/dialogs/personality_test_dialog.h"
#include "app/ui/tabs/state_tab_pictures.h"
#include "state_tab_test_support.h"
#include "testkit/sample/vudurir_states.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

using C = TVVudurirControl;
using Values = testkit::VudurirValues;

// Both the savegames and the fixture take this one position, so a game opened by a test always
// matches the place the fixture was built for.
constexpr TVNodePosition kAt{4, 6, 200};

// Variables named in values get that value, and those named in lacking are left out of the states.
// With the default empty span the set is complete, which most tests rely on to have their controls
// enabled.
testkit::SavegameContents VudurirSavegame(const Values& values, std::span<const std::string_view> lacking = {})
{
    return testing_ui::StateTabSavegame(u"Vudurir", kAt, testkit::VudurirStates(values, lacking));
}

// The live game holds every Vudurir game-state variable.
class VudurirTabTest : public testing_ui::StateTabTest<TVVudurirContext, TVVudurirTab, C> {
protected:
    VudurirTabTest() : StateTabTest(testkit::VudurirVariables(), kAt, "vudurir.m4s") {}

    // Sends only the release, with no press before it, so it works for controls that react to the
    // release alone. The point (8, 8) has to lie inside the widget.
    void Click(QWidget* widget)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(8, 8), widget->mapToGlobal(QPointF(8, 8)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
    // A press on the entry, a move past the drag threshold, moves to each
    // target entry (or point), and the release.
    void Drag(TVViduziList* list, int row, std::initializer_list<QPoint> path)
    {
        // Item rectangles are only valid once the view has laid out its rows, and an earlier drag
        // may have reordered them, so the layout is forced before any point is computed.
        list->doItemsLayout();
        QWidget* port = list->viewport();
        // An item view gets its mouse input on the viewport, and visualItemRect uses viewport
        // coordinates too, so no offset is needed. sendEvent delivers at once, so the list has
        // handled one step before the next is sent.
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), port->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(port, &event);
        };
        const QPoint start = list->visualItemRect(list->item(row)).center();
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QPoint last = start;
        for (QPoint at : path) {
            // A move has no button of its own, but the left button must still be reported as held
            // or the list would not see a drag.
            send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            last = at;
        }
        // The release lands on the last point of the path, or on the start if the path is empty.
        // The held buttons no longer include the left one at this moment.
        send(QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
    }
    // The result is in viewport coordinates and holds for the current order of rows only; after a
    // move the same row number may stand for another piece.
    QPoint RowPoint(TVViduziList* list, int row)
    {
        list->doItemsLayout();
        return list->visualItemRect(list->item(row)).center();
    }
    // Copies the texts, so a list taken before a drag can be compared with the one after it even
    // though the list itself has changed.
    std::vector<std::string> Texts(TVViduziList* list)
    {
        std::vector<std::string> texts;
        for (const TVViduziEntry& e : list->Entries())
            texts.push_back(e.text);
        return texts;
    }
};

TEST_F(VudurirTabTest, CoversOpenForVisitedSectionsAndOnAClick)
{
    EXPECT_EQ(tab.size(), QSize(808, 556));
    EXPECT_EQ(rules.VudurirTab(), rules.Tab());
    Open(VudurirSavegame({{"vudurir_puzzle_visited.m_batysphere_visited", 1}}));
    EXPECT_FALSE(Covered(C::Bathysphere));
    for (C c : {C::BathysphereUp, C::BathyDoorOpened, C::BathyFilled, C::DrainOpened, C::WaterLevel})
        EXPECT_TRUE(Shown(c));
    // The reason for a failure would not show which section it was, so the number of the control
    // is added to the message.
    for (C section : {C::IrrigationA, C::IrrigationB, C::IrrigationC, C::IrrigationD, C::Dreamworld, C::Viduzi})
        EXPECT_TRUE(Covered(section)) << static_cast<int>(section);
    // The wheel belongs to the section under the IrrigationC cover and stays hidden until that
    // cover opens.
    EXPECT_FALSE(Shown(C::WheelTurned));

    Q_EMIT tab.Cover(C::IrrigationC)->clicked();
    EXPECT_TRUE(Shown(C::WheelTurned));
    // Opening a cover also records the visit. The numbering differs from the control's name: the
    // IrrigationC cover writes the irrigation1 variable.
    EXPECT_EQ(Live("vudurir_puzzle_visited.m_irrigation1_visited"), "true");
    Open(VudurirSavegame({}));
    EXPECT_TRUE(Covered(C::Bathysphere));  // covered again by the next refresh-all
}

TEST_F(VudurirTabTest, TheCarriageBarsWriteRowAndColumn)
{
    // The variable packs both bars as row * 3 + column, and the vertical bar runs against the row:
    // its value is 1 - row. So 4 is row 1, column 1, which shows as vertical 0 and horizontal 1.
    Open(VudurirSavegame({{"irrigation_puzzle.IrrigationDevice2State_var", 4}}));
    auto* vertical = Get<QSlider>(C::CarriageVertical);
    auto* horizontal = Get<QSlider>(C::CarriageHorizontal);
    EXPECT_EQ(vertical->value(), 0);
    EXPECT_EQ(horizontal->value(), 1);
    EXPECT_EQ(Saved("irrigation_puzzle.IrrigationDevice2State_var"), "4");
    horizontal->setValue(2);
    EXPECT_EQ(Live("irrigation_puzzle.IrrigationDevice2State_var"), "5");
    // Setting column 0 gives 3 while the row is still 1; raising the vertical bar to 1 then
    // selects row 0, which leaves 0 * 3 + 0 = 0.
    horizontal->setValue(0);
    vertical->setValue(1);
    EXPECT_EQ(Live("irrigation_puzzle.IrrigationDevice2State_var"), "0");

    // Every place of the carriage, the handle and the water level comes back
    // from the saved file as it was left.
    for (int row = 0; row <= 1; ++row) {
        for (int column = 0; column <= 2; ++column) {
            Get<QSlider>(C::CarriageVertical)->setValue(1 - row);
            Get<QSlider>(C::CarriageHorizontal)->setValue(column);
            SaveAndReopen();
            ASSERT_EQ(Get<QSlider>(C::CarriageVertical)->value(), 1 - row);
            ASSERT_EQ(Get<QSlider>(C::CarriageHorizontal)->value(), column);
            // For row 1 and column 2 the bars stand at 0 and 2 and the file must hold 5, so a
            // swapped or unreversed axis fails here even if the bars themselves come back right.
            ASSERT_EQ(Saved("irrigation_puzzle.IrrigationDevice2State_var"), std::to_string(row * 3 + column));
        }
    }
    for (int handle = 0; handle <= 2; ++handle) {
        Get<QSlider>(C::Handle)->setValue(handle);
        SaveAndReopen();
        ASSERT_EQ(Get<QSlider>(C::Handle)->value(), handle);
    }
    // With the bathysphere in place, the basin filled and the drain open, the level may run from 3
    // to 5. The drain gives the lower bound.
    Open(VudurirSavegame({{"vudurir_puzzle_visited.m_batysphere_visited", 1},
                          {"bathysphere_puzzle.bathysphere", 1},
                          {"bathysphere_puzzle.water_filled", 1},
                          {"bathysphere_puzzle.drain", 1},
                          {"bathysphere_puzzle.water_level", 3}}));
    auto* level = Get<QSpinBox>(C::WaterLevel);
    EXPECT_EQ(level->minimum(), 3);
    EXPECT_EQ(level->maximum(), 5);
    for (int l = 3; l <= 5; ++l) {
        Get<QSpinBox>(C::WaterLevel)->setValue(l);
        SaveAndReopen();
        ASSERT_EQ(Get<QSpinBox>(C::WaterLevel)->value(), l);
        ASSERT_EQ(Saved("bathysphere_puzzle.water_level"), std::to_string(l));
    }
    // Both ends of the range are tried, 0 and 255, along with the value next to each.
    for (int stairs : {0, 1, 254, 255}) {
        Get<QSpinBox>(C::Stairs)->setValue(stairs);
        SaveAndReopen();
        ASSERT_EQ(Get<QSpinBox>(C::Stairs)->value(), stairs);
    }
}

TEST_F(VudurirTabTest, TheWaterLevelStaysWithinTheRulesOfEachGame)
{
    // Irrigated with the drain open: 3 and nothing else.
    Open(VudurirSavegame({{"bathysphere_puzzle.irrigation", 1},
                          {"bathysphere_puzzle.drain", 1},
                          {"bathysphere_puzzle.water_level", 3}}));
    // This pointer is used again after later Open calls, so opening a game must update the
    // existing spin box and not replace it.
    auto* level = Get<QSpinBox>(C::WaterLevel);
    EXPECT_EQ(level->minimum(), 3);
    EXPECT_EQ(level->maximum(), 3);
    // With both bounds at 3 the spin box turns 4 back into 3, so nothing new reaches the variable.
    level->setValue(4);
    EXPECT_EQ(Saved("bathysphere_puzzle.water_level"), "3");

    // A game in which no box changes still gets its own range, and a stored
    // level above it shows at the top and is kept.
    Open(VudurirSavegame({{"bathysphere_puzzle.water_level", 5}}));
    EXPECT_EQ(level->minimum(), 0);
    EXPECT_EQ(level->maximum(), 4);
    EXPECT_EQ(level->value(), 4);
    EXPECT_EQ(Saved("bathysphere_puzzle.water_level"), "5");

    // The user's door: the level moves into the new range, then the control.
    Open(VudurirSavegame({{"bathysphere_puzzle.bathysphere", 1},
                          {"bathysphere_puzzle.water_filled", 1},
                          {"bathysphere_puzzle.water_level", 5}}));
    EXPECT_EQ(level->maximum(), 5);
    // click() acts like the user and emits clicked, which setChecked() would not. Opening left a
    // stored 5 alone above, but this edit has to write the result: the maximum drops from 5 to 4
    // and the live level goes with it.
    Get<QCheckBox>(C::BathyDoorOpened)->click();
    EXPECT_EQ(level->maximum(), 4);
    EXPECT_EQ(level->value(), 4);
    EXPECT_EQ(Live("bathysphere_puzzle.water_level"), "4");
    Get<QCheckBox>(C::DrainOpened)->click();
    EXPECT_EQ(level->minimum(), 3);
    // 2 lies below the new minimum, so the spin box settles on 3, and the live level follows from
    // 4 to 3.
    level->setValue(2);
    EXPECT_EQ(level->value(), 3);
    EXPECT_EQ(Live("bathysphere_puzzle.water_level"), "3");

    // Unchecking "Key solved" sends the irrigation to the basin.
    Open(VudurirSavegame({{"w4_z05_121.is_age_key_success", 1},
                          {"w4_z05_121.is_age_key_gone", 1},
                          {"bathysphere_puzzle.water_level", 4}}));
    EXPECT_TRUE(Get<QComboBox>(C::Outlet)->isEnabled());
    EXPECT_EQ(Get<QComboBox>(C::Outlet)->currentIndex(), 0);
    // One click sets off a chain: the key can no longer be gone, the outlet is forced to entry 1
    // and locked, and that irrigates the bathysphere basin. The level then falls from 4 to 0, and
    // since the drain is not open here the range shrinks to 0 alone.
    Get<QCheckBox>(C::KeySolved)->click();
    EXPECT_FALSE(Get<QCheckBox>(C::KeyGone)->isChecked());
    EXPECT_FALSE(Get<QCheckBox>(C::KeyGone)->isEnabled());
    EXPECT_EQ(Get<QComboBox>(C::Outlet)->currentIndex(), 1);
    EXPECT_FALSE(Get<QComboBox>(C::Outlet)->isEnabled());
    EXPECT_EQ(Live("w4_z05_121.is_age_key_gone"), "false");
    EXPECT_EQ(Live("irrigation_puzzle.IrrigationDevice4State_var"), "1");
    EXPECT_EQ(Live("bathysphere_puzzle.irrigation"), "true");
    EXPECT_EQ(Live("bathysphere_puzzle.water_level"), "0");
    EXPECT_EQ(level->maximum(), 0);
}

TEST_F(VudurirTabTest, TheWorkshopCodeIsDrawnShownAndCycled)
{
    Open(VudurirSavegame({}));
    for (C ball : {C::BallAt3, C::BallAt23})
        EXPECT_FALSE(Shown(ball));
    // The first look at the code is what draws it, so the colours are not known in advance and the
    // checks below test only what holds for every draw.
    Get<QCheckBox>(C::SawCodeInVizev)->click();
    std::multiset<int> groups;
    for (C ball : {C::BallAt3, C::BallAt7, C::BallAt11, C::BallAt15, C::BallAt19, C::BallAt23}) {
        EXPECT_TRUE(Shown(ball));
        // Turns a control into a ball number from 0 to 5 by subtraction. This needs the six ball
        // enumerators to stay consecutive and in this order.
        const int index = rules.BallIndex(static_cast<int>(ball) - static_cast<int>(C::BallAt3));
        ASSERT_GE(index, 0);
        groups.insert(index / 3);
        EXPECT_FALSE(tab.ControlAs<TVImageControl>(ball)->Picture().isNull());
    }
    // The colour indices form groups of three. Exactly three of the six balls must fall in group
    // 0, which is why a multiset is used: it counts repeated groups.
    EXPECT_EQ(groups.count(0), 3u);
    Get<QCheckBox>(C::SawCodeInVizev)->click();
    EXPECT_FALSE(Shown(C::BallAt3));

    // A seen code shows its colours and draws no new one.
    Open(VudurirSavegame({{"revavokey_puzzle.is_revavo_key_visited", 1},
                          {"revavokey_puzzle.good_sol_ball_color_at_3", 20},
                          {"revavokey_puzzle.good_sol_ball_color_at_7", 1}}));
    EXPECT_EQ(Saved("revavokey_puzzle.good_sol_ball_color_at_3"), "20");
    EXPECT_EQ(rules.BallIndex(0), 4);
    // A click steps to the next colour of the same group and wraps at its end: 20 has index 4 and
    // becomes 200, and the next click leads to 2.
    Click(tab.Control(C::BallAt3));
    EXPECT_EQ(Live("revavokey_puzzle.good_sol_ball_color_at_3"), "200");
    Click(tab.Control(C::BallAt3));
    EXPECT_EQ(Live("revavokey_puzzle.good_sol_ball_color_at_3"), "2");
    EXPECT_EQ(tab.ControlAs<TVImageControl>(C::BallAt3)->Picture(), StateTabPicture(213));
    // A ball whose code is none of the six shows nothing until clicked.
    EXPECT_TRUE(tab.ControlAs<TVImageControl>(C::BallAt11)->Picture().isNull());
    EXPECT_EQ(Saved("revavokey_puzzle.good_sol_ball_color_at_11"), "0");
}

TEST_F(VudurirTabTest, ViduziPiecesAreDraggedWithinTheirList)
{
    Values values{{"vudurir_puzzle_visited.m_final1_game_visited", 1}};
    // Part 1: pieces 1 to 7 in Chess at positions 0 to 6, 8 to 10 in Figurine.
    for (int piece = 1; piece <= 10; ++piece) {
        // The variable names use two digits, so pieces below 10 get a leading zero: icon07, but
        // icon10.
        const std::string icon = std::string(piece < 10 ? "icon0" : "icon") + std::to_string(piece);
        // The object number picks the heading and the position counts from 0 under it. Piece 7
        // gets object 0, position 6; piece 8 gets object 1, position 0.
        values["final_puzzle_w4_z06_n310." + icon + "_object"] = piece <= 7 ? 0 : 1;
        values["final_puzzle_w4_z06_n310." + icon + "_position"] = piece <= 7 ? piece - 1 : piece - 8;
    }
    tab.show();
    Open(VudurirSavegame(values));
    auto* part1 = Get<TVViduziList>(C::Part1);
    auto* part2 = Get<TVViduziList>(C::Part2);
    ASSERT_EQ(part1->count(), 15);
    // Headers take up rows as well. Row 0 is the first header, so pieces 1 to 7 fill rows 1 to 7
    // and the Figurine header is row 8.
    EXPECT_EQ(part1->item(7)->text(), QStringLiteral("Piece 7"));
    EXPECT_EQ(part1->item(8)->text(), QStringLiteral("-- Figurine --"));

    // Piece 7 to just below the Figurine header.
    Drag(part1, 7, {RowPoint(part1, 7) + QPoint(0, 6), RowPoint(part1, 8)});
    EXPECT_EQ(part1->item(8)->text(), QStringLiteral("Piece 7"));
    EXPECT_EQ(Live("final_puzzle_w4_z06_n310.icon07_object"), "1");
    EXPECT_EQ(Live("final_puzzle_w4_z06_n310.icon07_position"), "0");
    // The pieces already under Figurine shift down to make room, so piece 8 goes from position 0
    // to 1. Those left in Chess, such as piece 6 at position 5, keep their numbers.
    EXPECT_EQ(Live("final_puzzle_w4_z06_n310.icon08_position"), "1");
    EXPECT_EQ(Live("final_puzzle_w4_z06_n310.icon06_position"), "5");

    // A header does not move; nor does a piece dragged over the other list.
    const auto before1 = Texts(part1);
    const auto before2 = Texts(part2);
    const auto saved = SavedState();
    Drag(part1, 0, {RowPoint(part1, 0) + QPoint(0, 8), RowPoint(part1, 4)});
    // Drag sends each event to the first list's viewport, so a point in the second list has to be
    // translated through global coordinates into the first list's own.
    const QPoint overPart2 = part1->viewport()->mapFromGlobal(part2->viewport()->mapToGlobal(RowPoint(part2, 3)));
    Drag(part1, 2, {RowPoint(part1, 2) + QPoint(0, 6), overPart2});
    EXPECT_EQ(Texts(part1), before1);
    EXPECT_EQ(Texts(part2), before2);
    EXPECT_EQ(SavedState(), saved);

    // Reopened, the order is the one left.
    SaveAndReopen();
    // The two rejected drags changed nothing, so the texts taken before them are still the
    // expected order.
    EXPECT_EQ(Texts(Get<TVViduziList>(C::Part1)), before1);
}

TEST_F(VudurirTabTest, OpeningAGameGivesTheSameStateWhateverWasOpenBefore)
{
    // A's handle moves when it is shown, and its rules keep the basin: as
    // A's own values give it, irrigated and empty.
    const testkit::SavegameContents a = VudurirSavegame({
        {"irrigation_puzzle.IrrigationDevice3State_var", 2},
        {"irrigation_puzzle.IrrigationDevice2BlockState_var", 1},
        {"irrigation_puzzle.m_Ruisseau3State_var", 1},
        {"irrigation_puzzle.m_Ruisseau4State_var", 1},
        {"irrigation_puzzle.m_Ruisseau5State_var", 1},
        {"irrigation_puzzle.m_Ruisseau6State_var", 1},
        {"irrigation_puzzle.m_Ruisseau7State_var", 1},
        {"irrigation_puzzle.m_Ruisseau8State_var", 1},
        {"irrigation_puzzle.m_Ruisseau9State_var", 1},
        {"mainage_general.is_shaman_z04_n020", 1},
        {"live_action_main_age.number_visits_w4_z06_n200", 2},
        {"live_action_main_age.firstTimeInNode_w4_z06_n200", 1},
    });
    // B leaves a full basin and an irrigated outlet behind, C a drain.
    testkit::SavegameContents b = VudurirSavegame({{"bathysphere_puzzle.bathysphere", 1},
                                                   {"bathysphere_puzzle.water_filled", 1},
                                                   {"bathysphere_puzzle.water_level", 5},
                                                   {"w4_z05_121.is_age_key_success", 1},
                                                   {"mainage_general.is_bathisphere_broken", 1},
                                                   {"irrigation_puzzle.IrrigationDevice3State_var", 1}});
    testkit::SavegameContents c = VudurirSavegame({{"bathysphere_puzzle.drain", 1},
                                                   {"bathysphere_puzzle.irrigation", 1},
                                                   {"bathysphere_puzzle.water_level", 5},
                                                   {"revavokey_puzzle.is_revavo_key_visited", 1}});
    // The fixture is new for each test, so this state of A is not influenced by B or C and can
    // serve as the reference for both later openings.
    Open(a);
    const auto first = SavedState();
    Open(b);
    // Anything B left in the widgets or the rules, such as its level of 5 or its wider range,
    // would show up here as a difference from the reference.
    Open(a);
    EXPECT_EQ(SavedState(), first);
    Open(c);
    Open(a);
    EXPECT_EQ(SavedState(), first);
    EXPECT_EQ(first.at("bathysphere_puzzle.water_level"), "0");
    EXPECT_EQ(first.at("irrigation_puzzle.m_Ruisseau1State_var"), "false");
    EXPECT_EQ(first.at("mainage_general.is_shaman_z04_n020"), "true");  // shown unchecked, kept
}

TEST_F(VudurirTabTest, FileValuesTheControlsLackShowNearbyAndAreKept)
{
    // The capture has to exist before Open, because the messages counted below are logged while
    // the game is being opened.
    testkit::LogCapture log;
    const std::string_view lacking[] = {"mainage_general.is_shaman_n10", "bathysphere_puzzle.water_level"};
    Open(VudurirSavegame({{"irrigation_puzzle.IrrigationDevice3State_var", 7},
                          {"irrigation_puzzle.IrrigationDevice2State_var", 9},
                          {"irrigation_puzzle.IrrigationDevice2BlockState_var", 5},
                          {"irrigation_puzzle.IrrigationDevice1State_var", 3},
                          {"w4_z05_121.is_age_key_success", 1},
                          {"w4_z05_121.is_age_key_gone", 1},
                          {"irrigation_puzzle.IrrigationDevice4State_var", 6},
                          {"live_action_main_age.w4_z06_n210_manette_pulled", 5}},
                         lacking));
    // A slider must stand somewhere, so a stored 7 shows at its nearest end, 2. The combo boxes
    // below can show no entry at all, which is index -1.
    EXPECT_EQ(Get<QSlider>(C::Handle)->value(), 2);
    EXPECT_EQ(Get<QComboBox>(C::StreamBlock)->currentIndex(), -1);
    EXPECT_EQ(Get<QComboBox>(C::Outlet)->currentIndex(), -1);
    EXPECT_EQ(Get<QComboBox>(C::Lever)->currentIndex(), -1);
    EXPECT_TRUE(Get<QCheckBox>(C::WheelTurned)->isChecked());
    for (const char* kept : {"irrigation_puzzle.IrrigationDevice3State_var=7",
                             "irrigation_puzzle.IrrigationDevice2State_var=9",
                             "irrigation_puzzle.IrrigationDevice2BlockState_var=5",
                             "irrigation_puzzle.IrrigationDevice1State_var=3",
                             "irrigation_puzzle.IrrigationDevice4State_var=6",
                             "live_action_main_age.w4_z06_n210_manette_pulled=5",
                             "irrigation_puzzle.m_Ruisseau1State_var=false"}) {
        const std::string entry(kept);
        // Each entry is split at its equals sign into the variable's name and the text it must
        // still hold.
        const auto eq = entry.find('=');
        EXPECT_EQ(Saved(entry.substr(0, eq)), entry.substr(eq + 1)) << entry;
        // The Ruisseau entry holds an ordinary "false", not a value outside its control's range,
        // so no message is expected for it.
        if (entry.find("Ruisseau") == std::string::npos) {
            EXPECT_EQ(log.Count(entry.substr(0, eq) + " holds " + entry.substr(eq + 1)), 1u) << entry;
        }
    }
    // Missing variables: their controls stay disabled, once logged.
    EXPECT_FALSE(Get<QCheckBox>(C::AnyaGreets)->isEnabled());
    EXPECT_FALSE(Get<QSpinBox>(C::WaterLevel)->isEnabled());
    EXPECT_TRUE(Get<QCheckBox>(C::AnyaRingsBell)->isEnabled());
    EXPECT_EQ(log.Count("global.state.mainage_general.is_shaman_n10"), 1u);
    // Opening a complete game must enable the control again; being disabled belongs to the game
    // that lacked the variable, not to the tab.
    Open(VudurirSavegame({}));
    EXPECT_TRUE(Get<QCheckBox>(C::AnyaGreets)->isEnabled());
}

TEST_F(VudurirTabTest, AnEditReachesTheLiveGameAndTheSavedFile)
{
    Open(VudurirSavegame({{"mainage_general.is_shaman_hotel_n50", 1},
                          {"mainage_general.is_test_personality_begin_n50", 1},
                          {"live_action_main_age.w4_z06_n210_manette_pulled", 1}}));
    // For these two values the entry is one above the stored number: a pulled value of 1 shows
    // entry 2, and picking entry 1 below writes 0.
    EXPECT_EQ(Get<QComboBox>(C::Lever)->currentIndex(), 2);
    EXPECT_TRUE(Get<QCheckBox>(C::TestReady)->isChecked());
    // The click clears this box, and the test cannot be ready without it, so TestReady is both
    // unset in the game and disabled.
    Get<QCheckBox>(C::ProtectorsSleeping)->click();
    EXPECT_FALSE(Get<QCheckBox>(C::TestReady)->isEnabled());
    EXPECT_EQ(Live("mainage_general.is_test_personality_begin_n50"), "false");
    Pick(C::Lever, 1);
    EXPECT_EQ(Live("live_action_main_age.w4_z06_n210_manette_pulled"), "0");

    // "Results" shows the dialog with the game as it is now.
    bool shown = false;
    // The timer is queued before the button is clicked because that click does not return until
    // the dialog is closed. The callback therefore runs while the dialog is open, and its click on
    // OK is what lets the test go on.
    QTimer::singleShot(0, [&] {
        TVPersonalityTestDialog& dialog = tab.PersonalityDialog();
        shown = dialog.isVisible();
        dialog.GuideList()->setCurrentIndex(2);
        // QComboBox emits activated only for a choice made by the user, so after setCurrentIndex
        // the signal is sent by hand.
        Q_EMIT dialog.GuideList()->activated(2);
        dialog.OkButton()->click();
    });
    Get<QPushButton>(C::Results)->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Live("personality_test.player_personality_var"), "1");

    SaveAndReopen();
    EXPECT_EQ(Get<QComboBox>(C::Lever)->currentIndex(), 1);
    EXPECT_FALSE(Get<QCheckBox>(C::ProtectorsSleeping)->isChecked());
    EXPECT_EQ(Saved("personality_test.player_personality_testDone"), "true");
    // The lever choice is stored in two variables: besides the pulled value, the node must be
    // marked as entered.
    EXPECT_EQ(Saved("live_action_main_age.firstTimeInNode_w4_z06_n210"), "true");
}

TEST_F(VudurirTabTest, TheSampleStatesShowOnEveryPart)
{
    testkit::SavegameContents sample = VudurirSavegame({});
    // Only the groups of variables are replaced; the rest of the savegame, including its position,
    // stays as the helper built it.
    sample.groups = testkit::VudurirSampleStates();
    Open(sample);
    // Taken after opening, so any adjustment made by Open is already included and the comparison
    // below is about the refresh alone.
    const auto opened = SavedState();
    EXPECT_FALSE(Covered(C::IrrigationA));
    EXPECT_TRUE(Covered(C::Dreamworld));
    EXPECT_EQ(Get<QSpinBox>(C::WaterLevel)->value(), 5);
    EXPECT_TRUE(Shown(C::BallAt7));
    EXPECT_EQ(Get<TVViduziList>(C::Part2)->count(), 14);
    tab.RefreshAll();
    EXPECT_EQ(SavedState(), opened) << "a refresh rewrites nothing";
}

TEST_F(VudurirTabTest, TheTabLeavesTheRulesWhenDestroyed)
{
    // A second rules object over the fixture's table keeps this test apart from the tab the
    // fixture already owns.
    TVVudurirContext other{table};
    {
        // The tab registers itself with the rules it is given, and the end of this scope destroys
        // it, which must clear that pointer again.
        TVVudurirTab second(other);
        EXPECT_NE(other.VudurirTab(), nullptr);
    }
    EXPECT_EQ(other.VudurirTab(), nullptr);
    // Nothing is compared here: the call only has to get through its chain of changes without
    // reaching for a tab, since the pointer is null by now.
    VudurirSetKeySolved(other, false);  // no tab: variables only
}

}  // namespace
}  // namespace vt
