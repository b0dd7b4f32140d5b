#pragma once
// Mouse input: buffered relative motion and button changes read from the mouse
// queue once per frame and handed to one listener at a time, with the cursor
// pinned where the capture began while the user drags the view.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/input/mouse_queue.h"

namespace vt {

// Receives the captured device's input; every operation is optional.
class TVInputListener {
public:
    virtual ~TVInputListener() = default;
    virtual void OnButton(std::uint32_t /*button*/, bool /*pressed*/) {}
    // The motion summed over one poll: x and y in device counts, wheel in
    // wheel units (120 per notch).
    virtual void OnMotion(std::int32_t /*dx*/, std::int32_t /*dy*/, std::int32_t /*wheel*/) {}
    virtual void OnAcquired() {}
    virtual void OnReset() {}
    virtual void OnCaptureBegun() {}
    virtual void OnCaptureReleased() {}
    // The device had lost its input (events in between are gone) and was
    // acquired again.
    virtual void OnInputRecovered() {}
};

struct TVCursorPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr bool operator==(const TVCursorPosition&, const TVCursorPosition&) = default;
};

// The window system's cursor, filled by the shell.
class TVCursorHost {
public:
    virtual ~TVCursorHost() = default;
    virtual std::optional<TVCursorPosition> CursorPosition() = 0;
    virtual void SetCursorPosition(TVCursorPosition position) = 0;
};

class TVInputDevice {
public:
    virtual ~TVInputDevice() = default;
    virtual bool Acquire() = 0;
    virtual void Unacquire() = 0;
    // Drops what the device has buffered.
    virtual void Reset() = 0;
    // Reads up to out.size() events.
    virtual input::MouseReadResult Poll(std::span<input::MouseEvent> out, std::size_t& count) = 0;
};

// A buffered mouse over a queue that the view widget feeds.
class TVMouse final : public TVInputDevice {
public:
    explicit TVMouse(input::MouseQueue& queue) : m_queue(queue) {}
    bool Acquire() override { return m_queue.Acquire(); }
    void Unacquire() override { m_queue.Unacquire(); }
    void Reset() override { m_queue.Flush(); }
    input::MouseReadResult Poll(std::span<input::MouseEvent> out, std::size_t& count) override
    {
        return m_queue.Read(out, count);
    }

private:
    input::MouseQueue& m_queue;
};

class TVInputManager {
public:
    // Not owned; without a host the cursor is not pinned.
    explicit TVInputManager(TVCursorHost* cursorHost = nullptr) : m_cursorHost(cursorHost) {}
    ~TVInputManager();
    TVInputManager(const TVInputManager&) = delete;
    TVInputManager& operator=(const TVInputManager&) = delete;

    // A mouse over the queue (not owned, must outlive the manager) delivering
    // to the listener (not owned); -1 without a queue: no mouse look then.
    int AddDevice(input::MouseQueue* queue, TVInputListener* listener, bool exclusive);
    int AddDevice(std::unique_ptr<TVInputDevice> device, TVInputListener* listener, bool exclusive);

    // Captures one device: remembers the cursor, acquires the device (the
    // listener is told) and, with reset, drops what it had buffered. A previous
    // capture is released first.
    void Capture(int index, bool reset);
    // Per frame: reads the captured device, puts the cursor back where the
    // capture began, then hands the summed motion (unless paused) and each
    // button change to the listener, which may end the capture.
    void Poll();
    void ReleaseCapture();
    // Drains what the captured device buffered (during a node load) without
    // handing it on, so that it does not reach the next frame as one jump.
    void PollOnce();

    bool HasCapture() const { return m_captured >= 0; }
    int CapturedIndex() const { return m_captured; }
    bool IsExclusive(int index) const;
    void SetMotionPaused(bool paused) { m_motionPaused = paused; }
    bool IsMotionPaused() const { return m_motionPaused; }
    // Set by close-up views: a click on the view does not start mouse look.
    void SetMouseLookSuspended(bool suspended) { m_mouseLookSuspended = suspended; }
    bool MouseLookSuspended() const { return m_mouseLookSuspended; }

private:
    struct Entry {
        std::unique_ptr<TVInputDevice> device;
        TVInputListener* listener = nullptr;
        bool exclusive = false;
    };

    // Reads everything buffered into m_events; false when nothing could be read.
    bool ReadAll(Entry& entry, bool& recovered);

    TVCursorHost* m_cursorHost;
    std::vector<Entry> m_devices;
    int m_captured = -1;
    std::optional<TVCursorPosition> m_captureCursor;
    bool m_motionPaused = false;
    bool m_mouseLookSuspended = false;
    std::vector<input::MouseEvent> m_events;
};

}  // namespace vt
