#pragma once
// The buffered mouse that mouse input polls: the view widget pushes what the
// window system reports (relative motion, buttons, wheel) and the poller reads
// it back as the device records a buffered mouse delivers, 256 at most between
// two reads, as the original's device buffer held.
//
// Like such a device, the queue records only while acquired; when the buffer
// is full, newer events are dropped and the next read reports the overflow; a
// device that lost its input (the window lost the focus) reports that once
// and must be acquired again, and what it had buffered is gone.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace vt::input {

// Which item of the mouse an event is about: the device offsets of the axes
// and buttons in the mouse state record.
enum class MouseItem : std::uint32_t {
    X = 0,
    Y = 4,
    Wheel = 8,
    Button0 = 12,
    Button1 = 13,
    Button2 = 14,
    Button3 = 15,
};

inline constexpr std::uint32_t kMouseButtonCount = 4;
inline constexpr std::uint32_t kButtonDown = 0x80;

constexpr MouseItem ButtonItem(std::uint32_t button)
{
    return static_cast<MouseItem>(static_cast<std::uint32_t>(MouseItem::Button0) + button);
}

// One 20-byte device record.
struct MouseEvent {
    MouseItem item = MouseItem::X;
    // Axes: the signed relative motion as a 32-bit pattern. Buttons:
    // kButtonDown when pressed, 0 when released.
    std::uint32_t data = 0;
    std::uint32_t timeStamp = 0;  // milliseconds, monotonic
    std::uint32_t sequence = 0;   // the same for events of one motion
    std::uint32_t appData = 0;

    std::int32_t Motion() const { return static_cast<std::int32_t>(data); }
    bool IsButton() const { return item >= MouseItem::Button0; }
    std::uint32_t Button() const { return static_cast<std::uint32_t>(item) - static_cast<std::uint32_t>(MouseItem::Button0); }
    bool IsPressed() const { return (data & kButtonDown) != 0; }
};
static_assert(sizeof(MouseEvent) == 20);

enum class MouseReadResult {
    Ok,
    BufferOverflow,  // the events returned are good, some after them were lost
    InputLost,       // acquire again; nothing was returned
    NotAcquired,
};

class MouseQueue {
public:
    static constexpr std::size_t kBufferSize = 256;
    using MillisecondClock = std::function<std::uint32_t()>;

    // Without a clock, milliseconds of std::chrono::steady_clock.
    explicit MouseQueue(MillisecondClock clock = {});

    // Input side (the view widget). Ignored while not acquired; motion of
    // (0, 0) and a wheel delta of 0 record nothing.
    void PushMotion(std::int32_t dx, std::int32_t dy);
    void PushWheel(std::int32_t delta);
    // Buttons 0..3; others are ignored.
    void PushButton(std::uint32_t button, bool pressed);
    // The window lost the input: buffered events are dropped, the next read
    // reports InputLost and the device must be acquired again.
    void LoseInput();

    // Device side (mouse input).
    bool Acquire();
    void Unacquire();
    bool IsAcquired() const { return m_acquired; }
    // Drops everything buffered.
    void Flush();
    // Moves up to out.size() of the oldest events into out; `count` tells how many.
    MouseReadResult Read(std::span<MouseEvent> out, std::size_t& count);
    std::size_t BufferedCount() const { return m_count; }

private:
    void Push(MouseItem item, std::uint32_t data, std::uint32_t sequence);

    MillisecondClock m_clock;
    std::array<MouseEvent, kBufferSize> m_ring{};
    std::size_t m_head = 0;   // oldest event
    std::size_t m_count = 0;
    std::uint32_t m_nextSequence = 1;
    bool m_acquired = false;
    bool m_lost = false;
    bool m_overflowed = false;
};

}  // namespace vt::input
