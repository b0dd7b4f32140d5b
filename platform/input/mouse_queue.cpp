/*
 * Buffers mouse events in a fixed ring between the pushing side and a poller calling Read. Acquire
 * must come first, since the push methods ignore input until then. Losing input empties the ring
 * and leaves a notice for one Read, after which Acquire is needed again. There is no locking, so
 * callers must serialise access.
 */
#include "platform/input/mouse_queue.h"

#include <utility>

namespace vt::input {

MouseQueue::MouseQueue(MillisecondClock clock) : m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock = [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
        };
    }
}

void MouseQueue::Push(MouseItem item, std::uint32_t data, std::uint32_t sequence)
{
    // The newest event is dropped and the older ones kept; its sequence number is already used up.
    if (m_count == kBufferSize) {
        m_overflowed = true;
        return;
    }
    // The free slot follows the newest event: head 250 with 10 buffered gives 260 % 256 = 4.
    MouseEvent& e = m_ring[(m_head + m_count) % kBufferSize];
    e = MouseEvent{item, data, m_clock(), sequence, 0};
    ++m_count;
}

void MouseQueue::PushMotion(std::int32_t dx, std::int32_t dy)
{
    if (!m_acquired || (dx == 0 && dy == 0))
        return;
    // Taken once, so that the X and Y records of one motion can be paired.
    const std::uint32_t sequence = m_nextSequence++;
    if (dx != 0)
        Push(MouseItem::X, static_cast<std::uint32_t>(dx), sequence);
    if (dy != 0)
        Push(MouseItem::Y, static_cast<std::uint32_t>(dy), sequence);
}

void MouseQueue::PushWheel(std::int32_t delta)
{
    if (!m_acquired || delta == 0)
        return;
    Push(MouseItem::Wheel, static_cast<std::uint32_t>(delta), m_nextSequence++);
}

void MouseQueue::PushButton(std::uint32_t button, bool pressed)
{
    if (!m_acquired || button >= kMouseButtonCount)
        return;
    Push(ButtonItem(button), pressed ? kButtonDown : 0u, m_nextSequence++);
}

void MouseQueue::LoseInput()
{
    if (!m_acquired)
        return;
    Flush();
    m_acquired = false;
    m_lost = true;
}

bool MouseQueue::Acquire()
{
    // Acquiring again while acquired keeps what is buffered.
    if (!m_acquired)
        Flush();
    m_acquired = true;
    m_lost = false;
    return true;
}

void MouseQueue::Unacquire()
{
    m_acquired = false;
    m_lost = false;
    Flush();
}

void MouseQueue::Flush()
{
    m_head = 0;
    m_count = 0;
    m_overflowed = false;
}

MouseReadResult MouseQueue::Read(std::span<MouseEvent> out, std::size_t& count)
{
    count = 0;
    if (m_lost) {
        // Reported once, as the device does; after that it is just not acquired.
        m_lost = false;
        return MouseReadResult::InputLost;
    }
    if (!m_acquired)
        return MouseReadResult::NotAcquired;
    while (count < out.size() && m_count > 0) {
        out[count++] = m_ring[m_head];
        m_head = (m_head + 1) % kBufferSize;
        --m_count;
    }
    // Checked after copying, so events and the overflow notice can arrive together, even when some
    // remain buffered.
    if (m_overflowed) {
        m_overflowed = false;
        return MouseReadResult::BufferOverflow;
    }
    return MouseReadResult::Ok;
}

}  // namespace vt::input
