/*
 * Runs one re-armable delay on its own thread. Arm and Disarm change the due time under m_lock,
 * Run waits for it and posts, and the receiver calls TakeFired to learn whether that post still
 * counts.
 */
#include "sound/playback/scheduler.h"

#include "core/clock/main_thread_queue.h"
#include "sound/playback/sequence.h"

namespace vt {

TVSoundSchedulerThread::TVSoundSchedulerThread(TVMainThreadQueue& queue, snd::Familly& family)
    : m_queue(queue), m_family(family), m_thread([this] { Run(); })
{
}

TVSoundSchedulerThread::~TVSoundSchedulerThread()
{
    {
        std::lock_guard lock(m_lock);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void TVSoundSchedulerThread::Post() { m_queue.PostFirst<&snd::Familly::OnTimer>(&m_family); }

void TVSoundSchedulerThread::Arm(std::int64_t delayMilliseconds)
{
    {
        std::lock_guard lock(m_lock);
        ++m_arming;
        m_fired = false;
        if (delayMilliseconds > 0) {
            m_due = Clock::now() + std::chrono::milliseconds(delayMilliseconds);
        } else {
            m_due.reset();
            m_fired = true;
        }
    }
    // A thread still waiting for an older due time needs no wake here: the changed m_arming sends
    // it round the loop without firing.
    if (delayMilliseconds > 0)
        m_wake.notify_all();
    else
        Post();
}

void TVSoundSchedulerThread::Disarm()
{
    {
        std::lock_guard lock(m_lock);
        ++m_arming;
        m_fired = false;
        m_due.reset();
    }
    m_wake.notify_all();
}

bool TVSoundSchedulerThread::TakeFired()
{
    // Arm and Disarm clear the flag, so a post left over from a replaced arming finds nothing to
    // take.
    std::lock_guard lock(m_lock);
    const bool fired = m_fired;
    m_fired = false;
    return fired;
}

void TVSoundSchedulerThread::Run()
{
    std::unique_lock lock(m_lock);
    while (!m_quit) {
        if (!m_due) {
            m_wake.wait(lock, [this] { return m_quit || m_due.has_value(); });
            continue;
        }
        const Clock::time_point due = *m_due;
        // The number tells a new arming from the old one even when both have the same due time.
        const std::uint64_t arming = m_arming;
        if (m_wake.wait_until(lock, due, [&] { return m_quit || m_arming != arming; }))
            continue;
        // Quitting while armed ends here without firing.
        m_due.reset();
        m_fired = true;
        lock.unlock();
        Post();
        lock.lock();
    }
}

}  // namespace vt
