/*
 * Drives a viewer's idle loop and its mouse feed and checks their visible effects. The idle tests
 * install a handler, wake the host and pump Qt events, then count how often the handler ran. The
 * feed test acquires an input queue first, sends pointer, button and wheel input through the feed,
 * and reads back the events that arrived.
 */
#include "app/ui/viewer/idle_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <array>
#include <vector>

#include "app/ui/viewer/viewer_panel.h"
#include "platform/input/mouse_queue.h"
#include "tests/app/ui/ui_test_support.h"

namespace vt {
namespace {

// The number of rounds is fixed, so a test goes on even while the host still wants to run.
void ProcessEvents(int rounds = 20)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

TEST(IdleHost, RunsTheHandlerUntilItMayWaitAndAgainWhenWoken)
{
    testing_ui::TestApplication();
    TVQtIdleHost host;
    int calls = 0;
    // Returning true lets the loop wait: calls 1 and 2 ask for another, call 3 ends the run. After
    // the next wake, call 4 returns true at once.
    host.SetIdleHandler([&] { return ++calls >= 3; });
    host.WakeIdle();
    ProcessEvents();
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(host.IsRunning());
    host.WakeIdle();
    ProcessEvents();
    EXPECT_EQ(calls, 4);
    host.SetIdleHandler({});
    host.WakeIdle();
    ProcessEvents();
    EXPECT_EQ(calls, 4);
}

TEST(IdleHost, AFrameHandedToTheWindowHoldsTheLoopUntilItIsShown)
{
    testing_ui::TestApplication();
    TVQtIdleHost host;
    int calls = 0;
    host.SetIdleHandler([&] {
        ++calls;
        host.WaitForPresent();
        return false;
    });
    host.WakeIdle();
    ProcessEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(host.IsRunning());
    host.FramePresented();
    ProcessEvents();
    EXPECT_EQ(calls, 2);
    // The handler refers to calls, which dies before host because it is declared later, so the
    // handler is taken out first.
    host.SetIdleHandler({});
}

TEST(ViewMouseFeed, PointerPositionsBecomeRelativeMotionAndClicks)
{
    input::MouseQueue queue;
    ASSERT_TRUE(queue.Acquire());
    TVViewMouseFeed feed;
    feed.SetQueue(&queue);
    int clicks = 0;
    feed.SetClickHandler([&] { ++clicks; });
    // Presses tell where they fell, after the button reached the mouse.
    std::vector<QPointF> presses;
    feed.SetPressHandler([&](Qt::MouseButton button, QPointF at) {
        if (button == Qt::LeftButton)
            presses.push_back(at);
    });

    feed.Move({100, 100});  // the first position is no motion
    feed.Move({105, 97});
    // Placing the cursor moves the reference point without being motion. X therefore sums to 5 + 2
    // = 7; without it the step from 105 to 52 would add -53.
    feed.CursorPlaced({50, 50});  // the program put the cursor back
    feed.Move({52, 50});
    feed.Press(Qt::LeftButton, {52, 50}, {0.25, 0.5});
    feed.Release(Qt::LeftButton, {52, 50}, true);
    feed.Press(Qt::LeftButton, {52, 50}, {0.75, 0.125});
    feed.Release(Qt::LeftButton, {52, 50}, false);  // let go outside the view
    feed.Wheel(-120);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, (std::vector<QPointF>{{0.25, 0.5}, {0.75, 0.125}}));

    std::array<input::MouseEvent, 16> events{};
    std::size_t count = 0;
    ASSERT_EQ(queue.Read(events, count), input::MouseReadResult::Ok);
    std::int32_t dx = 0, dy = 0, wheel = 0;
    int buttons = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& e = events[i];
        if (e.item == input::MouseItem::X)
            dx += e.Motion();
        else if (e.item == input::MouseItem::Y)
            dy += e.Motion();
        else if (e.item == input::MouseItem::Wheel)
            wheel += e.Motion();
        else if (e.IsButton() && e.Button() == 0)
            ++buttons;
    }
    EXPECT_EQ(dx, 7);
    EXPECT_EQ(dy, -3);
    EXPECT_EQ(wheel, -120);
    // Two presses and two releases make four button events; the release outside only misses the
    // click.
    EXPECT_EQ(buttons, 4);

    feed.LoseInput();
    EXPECT_EQ(queue.Read(events, count), input::MouseReadResult::InputLost);
}

}  // namespace
}  // namespace vt
