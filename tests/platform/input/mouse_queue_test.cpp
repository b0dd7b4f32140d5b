/*
 * Checks how a mouse event queue records, limits and hands out device-style records. The tests
 * push motion, button and wheel input, then drain the queue through a shared helper that returns
 * both the events and the read status. Recording depends on state: the queue must be acquired
 * first, and giving it up or losing the input ends recording until it is acquired again. A fixed
 * clock makes the time stamps predictable.
 */
#include "platform/input/mouse_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt::input {
namespace {

std::vector<MouseEvent> ReadAll(MouseQueue& queue, MouseReadResult* result = nullptr)
{
    // The room exceeds the queue's capacity, so a single Read can drain it and a queue that held
    // too much would show up as extra events.
    std::vector<MouseEvent> out(MouseQueue::kBufferSize + 8);
    std::size_t count = 0;
    const MouseReadResult r = queue.Read(out, count);
    if (result != nullptr)
        *result = r;
    // Read fills only the first count slots, so the unused tail is cut off; otherwise default
    // events would be compared as real ones.
    out.resize(count);
    return out;
}

MouseQueue MakeQueue()
{
    return MouseQueue([] { return 1234u; });
}

TEST(MouseQueue, RecordsMotionButtonsAndWheelAsDeviceRecords)
{
    MouseQueue queue = MakeQueue();
    ASSERT_TRUE(queue.Acquire());
    queue.PushMotion(5, -3);
    queue.PushMotion(0, 7);
    queue.PushMotion(0, 0);  // nothing to record
    queue.PushButton(0, true);
    queue.PushWheel(-120);
    queue.PushButton(0, false);
    queue.PushButton(4, true);  // no such button

    MouseReadResult result{};
    const auto events = ReadAll(queue, &result);
    EXPECT_EQ(result, MouseReadResult::Ok);
    struct Expected {
        MouseItem item;
        std::uint32_t data;
    };
    // Six records come from seven pushes: two for the first motion, one for the second because its
    // X is zero, then press, wheel and release. Negative movement is stored as its unsigned bit
    // pattern.
    const Expected expected[] = {
        {MouseItem::X, 5u},       {MouseItem::Y, static_cast<std::uint32_t>(-3)},
        {MouseItem::Y, 7u},       {MouseItem::Button0, 0x80u},
        {MouseItem::Wheel, static_cast<std::uint32_t>(-120)}, {MouseItem::Button0, 0u},
    };
    // A wrong size must stop the test here, since the lines below index up to events[5].
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].item, expected[i].item) << i;
        EXPECT_EQ(events[i].data, expected[i].data) << i;
        EXPECT_EQ(events[i].timeStamp, 1234u) << i;
    }
    // Both axes of one motion share its sequence number; the next motion has another.
    EXPECT_EQ(events[0].sequence, events[1].sequence);
    EXPECT_NE(events[1].sequence, events[2].sequence);
    EXPECT_EQ(events[1].Motion(), -3);
    EXPECT_TRUE(events[3].IsButton());
    EXPECT_EQ(events[3].Button(), 0u);
    EXPECT_TRUE(events[3].IsPressed());
    EXPECT_FALSE(events[5].IsPressed());
    EXPECT_EQ(queue.BufferedCount(), 0u);
}

TEST(MouseQueue, KeepsTheOldest256AndReportsTheOverflowOnce)
{
    MouseQueue queue = MakeQueue();
    queue.Acquire();
    // With Y at zero each push makes one record, so 300 pushes overrun the 256 places by 44.
    for (int i = 1; i <= 300; ++i)
        queue.PushMotion(i, 0);
    EXPECT_EQ(queue.BufferedCount(), MouseQueue::kBufferSize);

    MouseReadResult result{};
    auto events = ReadAll(queue, &result);
    EXPECT_EQ(result, MouseReadResult::BufferOverflow);
    ASSERT_EQ(events.size(), 256u);
    EXPECT_EQ(events.front().Motion(), 1);
    EXPECT_EQ(events.back().Motion(), 256);  // 257..300 were lost

    queue.PushMotion(-1, 0);
    events = ReadAll(queue, &result);
    EXPECT_EQ(result, MouseReadResult::Ok);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Motion(), -1);
}

TEST(MouseQueue, ReadsInChunksInOrder)
{
    MouseQueue queue = MakeQueue();
    queue.Acquire();
    for (int i = 1; i <= 10; ++i)
        queue.PushWheel(i);
    std::vector<MouseEvent> chunk(4);
    std::vector<std::int32_t> seen;
    std::size_t count = 0;
    // Ten events in chunks of four arrive as 4, 4 and 2, and the short chunk ends the loop. A
    // failed ASSERT leaves the test, so a bad status cannot keep it looping.
    do {
        ASSERT_EQ(queue.Read(chunk, count), MouseReadResult::Ok);
        for (std::size_t i = 0; i < count; ++i)
            seen.push_back(chunk[i].Motion());
    } while (count == chunk.size());
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(MouseQueue, RecordsOnlyWhileAcquired)
{
    MouseQueue queue = MakeQueue();
    queue.PushMotion(1, 1);
    MouseReadResult result{};
    EXPECT_TRUE(ReadAll(queue, &result).empty());
    EXPECT_EQ(result, MouseReadResult::NotAcquired);

    queue.Acquire();
    queue.PushButton(1, true);
    queue.Unacquire();  // drops what was buffered
    queue.Acquire();
    EXPECT_TRUE(ReadAll(queue, &result).empty());
    EXPECT_EQ(result, MouseReadResult::Ok);
}

TEST(MouseQueue, LostInputIsReportedOnceAndNeedsAcquiringAgain)
{
    MouseQueue queue = MakeQueue();
    queue.Acquire();
    queue.PushMotion(3, 0);
    queue.LoseInput();
    queue.PushMotion(4, 0);  // not acquired any more

    MouseReadResult result{};
    // The motion of 3 was buffered before the loss, yet it is not delivered: the loss discards it,
    // and the first read carries only the status.
    EXPECT_TRUE(ReadAll(queue, &result).empty());
    EXPECT_EQ(result, MouseReadResult::InputLost);
    ReadAll(queue, &result);
    EXPECT_EQ(result, MouseReadResult::NotAcquired);

    queue.Acquire();
    queue.PushMotion(5, 0);
    const auto events = ReadAll(queue, &result);
    EXPECT_EQ(result, MouseReadResult::Ok);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Motion(), 5);
}

}  // namespace
}  // namespace vt::input
