#pragma once
// The lock the sound code holds around its calls on channels and in its end
// procedures. It is recursive because an end procedure, holding it, calls the
// same channel operations that take it on the main thread.
//
// Order: the sound lock is taken before any lock inside the mixer, never
// after, and the mixer never takes it: end procedures run with no mixer lock
// held. So a thread holding it may call any mixer operation.

#include <mutex>

namespace vt::audio {

class SoundLock {
public:
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    bool try_lock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

using SoundLockGuard = std::lock_guard<SoundLock>;

}  // namespace vt::audio
