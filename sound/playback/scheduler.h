#pragma once
// TVSoundSchedulerThread: the timer of one running sound family. It waits on
// a thread of its own for the armed delay, then posts the family's OnTimer to
// the main-thread queue; the family plays its next sound or finishes there.
// Nothing else happens on the timer's thread: no sound starts on it, and it
// never waits for the main thread.
//
// Destroying the timer wakes its thread and joins it; the family does so
// before it is freed, so a post never names a freed family.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "sound/playback/sound_context.h"

namespace vt {

class TVMainThreadQueue;

class TVSoundSchedulerThread final : public TVSoundTimer {
public:
    TVSoundSchedulerThread(TVMainThreadQueue& queue, snd::Familly& family);
    ~TVSoundSchedulerThread() override;

    void Arm(std::int64_t delayMilliseconds) override;
    void Disarm() override;
    bool TakeFired() override;

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    void Post();

    TVMainThreadQueue& m_queue;
    snd::Familly& m_family;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_quit = false;                       // guarded by m_lock
    std::optional<Clock::time_point> m_due;    // guarded by m_lock
    std::uint64_t m_arming = 0;                // guarded by m_lock
    bool m_fired = false;                      // guarded by m_lock
    std::thread m_thread;
};

}  // namespace vt
