/*
 * Runs the handler from a single-shot timer, which each pass arms again unless the handler reports
 * that it may wait. During a pass the handler can ask for a delay or for a wait until the frame is
 * presented; the wait takes precedence.
 */
#include "app/ui/viewer/idle_host.h"

namespace vt {

TVQtIdleHost::TVQtIdleHost(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { Pass(); });
}

void TVQtIdleHost::SetIdleHandler(std::function<bool()> handler)
{
    m_handler = std::move(handler);
    if (!m_handler) {
        m_timer.stop();
        m_waitingForPresent = false;
    }
}

void TVQtIdleHost::WakeIdle()
{
    // Starting the timer again while a pass is due would cut its delay short.
    if (m_handler && !IsRunning())
        Schedule(0);
}

void TVQtIdleHost::DelayNextPass(int ms)
{
    m_nextDelay = ms > 0 ? ms : 0;
}

void TVQtIdleHost::WaitForPresent()
{
    m_waitForPresent = true;
}

void TVQtIdleHost::FramePresented()
{
    if (!m_waitingForPresent)
        return;
    m_waitingForPresent = false;
    const qint64 spent = m_frameStart.isValid() ? m_frameStart.elapsed() : 0;
    // With a minimum of 16 ms and 6 spent since the pass began, the next is due in 10; this start
    // also replaces the running timeout.
    Schedule(spent < m_minimumFrameInterval ? static_cast<int>(m_minimumFrameInterval - spent) : 0);
}

void TVQtIdleHost::Schedule(int ms)
{
    m_timer.start(ms);
}

void TVQtIdleHost::Pass()
{
    if (!m_handler)
        return;
    ++m_passes;
    m_waitingForPresent = false;
    m_frameStart.start();
    // Cleared before the call, so that a request made in one pass does not carry over.
    m_nextDelay = 0;
    m_waitForPresent = false;
    // True: nothing more to do until the clock is enabled again (WakeIdle).
    const bool mayWait = m_handler();
    if (mayWait || !m_handler)
        return;
    if (m_waitForPresent) {
        m_waitingForPresent = true;
        m_timer.start(kPresentTimeoutMs);
        return;
    }
    Schedule(m_nextDelay);
}

}  // namespace vt
