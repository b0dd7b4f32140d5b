/*
 * Pushes events into a MouseQueue and checks what TVInputManager tells its listener. Events reach
 * the listener only through Poll(), and only while the device is captured, so the tests capture,
 * clear the log of the capture's own notifications, push, poll and compare. A fake cursor shows
 * where the manager puts the pointer. Losing the device, a full buffer, a missing device and a
 * capture that ends inside a callback are covered too.
 */
#include "core/camera/mouse_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt {
namespace {

// Writes every notification as one line.
class RecordingListener : public TVInputListener {
public:
    void OnButton(std::uint32_t button, bool pressed) override
    {
        log.push_back("button " + std::to_string(button) + (pressed ? " down" : " up"));
        // Calls back into the manager while its Poll() is still running, which is what the
        // mid-poll test needs. It is off by default, so other tests keep their capture after a
        // button goes up.
        if (releaseOnButtonUp && !pressed && manager != nullptr)
            manager->ReleaseCapture();
    }
    void OnMotion(std::int32_t dx, std::int32_t dy, std::int32_t wheel) override
    {
        log.push_back("motion " + std::to_string(dx) + " " + std::to_string(dy) + " " + std::to_string(wheel));
    }
    void OnAcquired() override { log.push_back("acquired"); }
    void OnReset() override { log.push_back("reset"); }
    void OnCaptureBegun() override { log.push_back("begun"); }
    void OnCaptureReleased() override { log.push_back("released"); }
    void OnInputRecovered() override { log.push_back("recovered"); }

    std::vector<std::string> log;
    TVInputManager* manager = nullptr;
    bool releaseOnButtonUp = false;
};

// Holds the position in memory, so a test plays the user by writing to it and then sees whether
// the manager moved it back.
class FakeCursor : public TVCursorHost {
public:
    std::optional<TVCursorPosition> CursorPosition() override { return position; }
    void SetCursorPosition(TVCursorPosition p) override
    {
        position = p;
        ++sets;
    }
    TVCursorPosition position{100, 200};
    int sets = 0;
};

class MouseInputTest : public ::testing::Test {
protected:
    // The device is added in the body, when all members exist, because the listener is declared
    // after the manager that gets its address.
    MouseInputTest()
    {
        listener.manager = &manager;
        index = manager.AddDevice(&queue, &listener, true);
    }

    input::MouseQueue queue{[] { return 0u; }};
    FakeCursor cursor;
    TVInputManager manager{&cursor};
    RecordingListener listener;
    int index = -1;
};

// A capture gives three notifications in a fixed order and its release one more. The queue is
// acquired for just that span.
TEST_F(MouseInputTest, CaptureTellsTheListenerInOrder)
{
    ASSERT_EQ(index, 0);
    EXPECT_TRUE(manager.IsExclusive(index));
    manager.Capture(index, true);
    EXPECT_TRUE(manager.HasCapture());
    EXPECT_TRUE(queue.IsAcquired());
    manager.ReleaseCapture();
    EXPECT_FALSE(queue.IsAcquired());
    EXPECT_EQ(listener.log, (std::vector<std::string>{"acquired", "reset", "begun", "released"}));
}

// All motion in one poll becomes a single line, sent ahead of the buttons even though button 0
// went down first: 3 + 4 = 7, -2 + 0 = -2, wheel 120. Button changes are not merged, so a press
// and release within one poll both arrive, in the order pushed.
TEST_F(MouseInputTest, PollSumsTheMotionThenHandsOnEachButtonChange)
{
    manager.Capture(index, false);
    listener.log.clear();
    queue.PushButton(0, true);
    queue.PushMotion(3, -2);
    queue.PushMotion(4, 0);
    queue.PushWheel(120);
    queue.PushButton(0, false);
    queue.PushButton(1, true);
    cursor.position = {150, 260};  // the user moved it
    manager.Poll();
    EXPECT_EQ(listener.log, (std::vector<std::string>{"motion 7 -2 120", "button 0 down", "button 0 up",
                                                      "button 1 down"}));
    // Pinned back where the capture began.
    EXPECT_EQ(cursor.position, (TVCursorPosition{100, 200}));

    listener.log.clear();
    // An empty poll must not send a motion of 0 0 0.
    manager.Poll();  // nothing new
    EXPECT_TRUE(listener.log.empty());
}

// Pausing holds back the motion notification alone; a press in the same poll still arrives.
TEST_F(MouseInputTest, PausedMotionStillDeliversButtons)
{
    manager.Capture(index, false);
    listener.log.clear();
    manager.SetMotionPaused(true);
    queue.PushMotion(5, 5);
    queue.PushButton(2, true);
    manager.Poll();
    EXPECT_EQ(listener.log, std::vector<std::string>{"button 2 down"});
}

// Poll() has to notice after a callback that the capture is gone and drop the remaining events.
// Otherwise button 1 would reach a listener that was already told of the release.
TEST_F(MouseInputTest, TheListenerMayEndTheCaptureMidPoll)
{
    listener.releaseOnButtonUp = true;
    manager.Capture(index, false);
    listener.log.clear();
    queue.PushButton(0, false);
    queue.PushButton(1, true);  // after the release: not delivered
    manager.Poll();
    EXPECT_EQ(listener.log, (std::vector<std::string>{"button 0 up", "released"}));
    EXPECT_FALSE(manager.HasCapture());
    manager.Poll();  // without a capture nothing happens
    EXPECT_EQ(listener.log.size(), 2u);
}

// The poll that finds the device lost acquires it again and reports only the recovery. The capture
// itself survives, so the next poll delivers motion as usual.
TEST_F(MouseInputTest, ALostDeviceIsAcquiredAgainAndPolledAgain)
{
    manager.Capture(index, false);
    listener.log.clear();
    queue.PushMotion(9, 9);
    queue.LoseInput();  // what was buffered is gone
    manager.Poll();
    EXPECT_TRUE(queue.IsAcquired());
    EXPECT_EQ(listener.log, std::vector<std::string>{"recovered"});
    queue.PushMotion(1, 2);
    manager.Poll();
    EXPECT_EQ(listener.log.back(), "motion 1 2 0");
}

// PollOnce() empties the buffer without telling the listener, so 300 motions of 10 cause no jump.
// The single count pushed afterwards arrives alone.
TEST_F(MouseInputTest, PollOnceDrainsWhatWasBufferedDuringALoad)
{
    manager.Capture(index, false);
    listener.log.clear();
    for (int i = 0; i < 300; ++i)  // more than the buffer holds
        queue.PushMotion(10, 0);
    manager.PollOnce();
    EXPECT_TRUE(listener.log.empty());
    EXPECT_EQ(queue.BufferedCount(), 0u);
    queue.PushMotion(1, 0);
    manager.Poll();
    EXPECT_EQ(listener.log, std::vector<std::string>{"motion 1 0 0"});
}

// With one count per event the sum gives the number delivered: 256 of 300, the other 44 being
// dropped. An overflow is not treated as a lost device, since no recovery is logged.
TEST_F(MouseInputTest, AFullBufferDeliversTheFirst256Events)
{
    manager.Capture(index, false);
    listener.log.clear();
    for (int i = 0; i < 300; ++i)
        queue.PushMotion(1, 0);
    manager.Poll();
    EXPECT_EQ(listener.log, std::vector<std::string>{"motion 256 0 0"});
}

// A null queue gives the index -1, and capturing that or an index never handed out is ignored.
// Callers can pass the result of AddDevice() on without a check.
TEST(MouseInput, WithoutAMouseThereIsNoDevice)
{
    TVInputManager manager;
    RecordingListener listener;
    EXPECT_EQ(manager.AddDevice(static_cast<input::MouseQueue*>(nullptr), &listener, false), -1);
    manager.Capture(-1, false);
    manager.Capture(3, false);
    EXPECT_FALSE(manager.HasCapture());
    manager.Poll();
    EXPECT_TRUE(listener.log.empty());
}

// At most one device is captured at a time. The manager is declared last and so destroyed before
// the queues and listeners whose addresses it was given.
TEST(MouseInput, CapturingAnotherDeviceReleasesTheFirst)
{
    input::MouseQueue first, second;
    RecordingListener a, b;
    TVInputManager manager;
    const int ia = manager.AddDevice(&first, &a, false);
    const int ib = manager.AddDevice(&second, &b, false);
    manager.Capture(ia, false);
    manager.Capture(ib, false);
    EXPECT_EQ(manager.CapturedIndex(), ib);
    EXPECT_FALSE(first.IsAcquired());
    EXPECT_EQ(a.log.back(), "released");
    EXPECT_EQ(b.log.back(), "begun");
}

}  // namespace
}  // namespace vt
