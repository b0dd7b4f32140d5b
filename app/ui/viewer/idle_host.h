#pragma once
// The frame clock's idle loop on Qt: a zero-interval timer on the GUI thread
// calls the clock's idle procedure once per pass of the event loop while the
// clock is enabled, and stops when it is disabled. Where the original slept
// between passes (another page shown, the window inactive), the next pass is
// simply due later; after a frame was handed to the window, the next pass
// waits until the window has shown it, so that a display with vsync sets the
// pace and an idle viewer does not spin; where presenting does not wait for
// the display (no vsync offered), frames are still paced to its refresh rate.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

#include "core/clock/clock.h"

namespace vt {

class TVQtIdleHost final : public QObject, public TVIdleHost {
    Q_OBJECT
public:
    // A frame that is never shown (the window covered or minimised) holds
    // the loop no longer than this.
    static constexpr int kPresentTimeoutMs = 100;

    explicit TVQtIdleHost(QObject* parent = nullptr);

    void SetIdleHandler(std::function<bool()> handler) override;
    void WakeIdle() override;

    // The pass after the current one is due in `ms` milliseconds.
    void DelayNextPass(int ms);
    // The pass after the current one waits for FramePresented.
    void WaitForPresent();
    void FramePresented();
    // Frames handed to the window follow each other no faster than this;
    // 0: as fast as they are presented.
    void SetMinimumFrameInterval(int ms) { m_minimumFrameInterval = ms > 0 ? ms : 0; }
    int MinimumFrameInterval() const { return m_minimumFrameInterval; }

    bool IsRunning() const { return m_timer.isActive() || m_waitingForPresent; }
    // Passes run so far, for tests and measurements.
    std::uint64_t PassCount() const { return m_passes; }

private:
    void Pass();
    void Schedule(int ms);

    std::function<bool()> m_handler;
    QTimer m_timer;
    int m_nextDelay = 0;
    bool m_waitForPresent = false;
    bool m_waitingForPresent = false;
    int m_minimumFrameInterval = 0;
    QElapsedTimer m_frameStart;
    std::uint64_t m_passes = 0;
};

}  // namespace vt
