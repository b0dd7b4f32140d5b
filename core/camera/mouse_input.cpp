/*
 * Moves buffered mouse events from the one captured device to its listener. Capture picks the
 * device and notes the cursor; Poll then drains the device into m_events through ReadAll, puts the
 * cursor back, and passes on the summed motion before the button changes. m_captured is the state
 * they share: -1 means no capture, and a listener may change it from inside a callback. m_events
 * is scratch space that ReadAll clears before it reads.
 */
#include "core/camera/mouse_input.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vt {

// Listeners may be gone by now (they are not owned): the device is let go
// without telling anyone.
TVInputManager::~TVInputManager()
{
    if (HasCapture())
        m_devices[static_cast<std::size_t>(m_captured)].device->Unacquire();
}

int TVInputManager::AddDevice(input::MouseQueue* queue, TVInputListener* listener, bool exclusive)
{
    if (queue == nullptr)
        return -1;
    return AddDevice(std::make_unique<TVMouse>(*queue), listener, exclusive);
}

// The returned index is the entry's position; entries are only appended, so an index stays valid
// as long as the manager lives.
int TVInputManager::AddDevice(std::unique_ptr<TVInputDevice> device, TVInputListener* listener, bool exclusive)
{
    if (!device)
        return -1;
    m_devices.push_back({std::move(device), listener, exclusive});
    return static_cast<int>(m_devices.size() - 1);
}

bool TVInputManager::IsExclusive(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_devices.size() &&
           m_devices[static_cast<std::size_t>(index)].exclusive;
}

void TVInputManager::Capture(int index, bool reset)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_devices.size())
        return;
    if (HasCapture())
        ReleaseCapture();
    // Set before the callbacks, so that a listener already sees this capture as the current one.
    m_captured = index;
    // Read before the device is acquired; when the position is empty, Poll leaves the cursor
    // alone.
    m_captureCursor = m_cursorHost != nullptr ? m_cursorHost->CursorPosition() : std::nullopt;
    Entry& entry = m_devices[static_cast<std::size_t>(index)];
    entry.device->Acquire();
    if (entry.listener != nullptr)
        entry.listener->OnAcquired();
    if (reset) {
        entry.device->Reset();
        if (entry.listener != nullptr)
            entry.listener->OnReset();
    }
    if (entry.listener != nullptr)
        entry.listener->OnCaptureBegun();
}

void TVInputManager::ReleaseCapture()
{
    if (!HasCapture())
        return;
    Entry& entry = m_devices[static_cast<std::size_t>(m_captured)];
    // The state is cleared before the listener is told, so HasCapture is already false in
    // OnCaptureReleased and a nested ReleaseCapture returns at once.
    m_captured = -1;
    m_captureCursor.reset();
    entry.device->Unacquire();
    if (entry.listener != nullptr)
        entry.listener->OnCaptureReleased();
}

bool TVInputManager::ReadAll(Entry& entry, bool& recovered)
{
    m_events.clear();
    std::array<input::MouseEvent, input::MouseQueue::kBufferSize> chunk{};
    // One retry after a lost input, as the device needs acquiring again; the
    // loop ends because every successful read takes events out.
    bool retried = false;
    for (;;) {
        std::size_t count = 0;
        const input::MouseReadResult result = entry.device->Poll(chunk, count);
        if (result == input::MouseReadResult::InputLost || result == input::MouseReadResult::NotAcquired) {
            if (retried)
                return !m_events.empty();
            retried = true;
            // Only a lost input is reported to the caller; a device that was merely not acquired
            // is acquired again without notice.
            recovered = result == input::MouseReadResult::InputLost;
            entry.device->Acquire();
            continue;
        }
        m_events.insert(m_events.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
        // A partly filled chunk means the buffer is drained; a full one may have left events
        // behind, so read again.
        if (count < chunk.size())
            return true;
    }
}

void TVInputManager::Poll()
{
    if (!HasCapture())
        return;
    const int captured = m_captured;
    Entry& entry = m_devices[static_cast<std::size_t>(captured)];
    bool recovered = false;
    ReadAll(entry, recovered);
    if (m_cursorHost != nullptr && m_captureCursor)
        m_cursorHost->SetCursorPosition(*m_captureCursor);
    TVInputListener* listener = entry.listener;
    if (listener == nullptr)
        return;
    if (recovered)
        listener->OnInputRecovered();

    // Summed in 64 bits and narrowed once at the end: X events of 5, -2 and 4 reach the listener
    // as one dx of 7.
    std::int64_t dx = 0, dy = 0, wheel = 0;
    for (const input::MouseEvent& e : m_events) {
        switch (e.item) {
        case input::MouseItem::X: dx += e.Motion(); break;
        case input::MouseItem::Y: dy += e.Motion(); break;
        case input::MouseItem::Wheel: wheel += e.Motion(); break;
        default: break;
        }
    }
    auto clamp32 = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
    };
    // Motion read while paused is lost, not saved up, since the next read clears m_events; button
    // changes still get through.
    if (!m_motionPaused && (dx != 0 || dy != 0 || wheel != 0))
        listener->OnMotion(clamp32(dx), clamp32(dy), clamp32(wheel));
    for (const input::MouseEvent& e : m_events) {
        // The listener may have ended (or moved) the capture.
        if (m_captured != captured)
            break;
        if (e.IsButton())
            listener->OnButton(e.Button(), e.IsPressed());
    }
}

void TVInputManager::PollOnce()
{
    if (!HasCapture())
        return;
    bool recovered = false;
    ReadAll(m_devices[static_cast<std::size_t>(m_captured)], recovered);
    m_events.clear();
}

}  // namespace vt
