#pragma once
// TVMainThreadQueue: the one road from the sound threads to the main thread.
// Sound code posts a handler (an object's method and a tag); the main loop runs
// everything posted once per tick, right after the scene update.
//
// A post takes a short lock only to append to a list; RunAll takes the list
// away under the same lock and runs its handlers with the lock released, so a
// posting thread never waits behind handlers that run on the main thread (a
// blocked audio thread is an audible drop-out).

#include <cstdint>
#include <mutex>
#include <vector>

#include "core/object/event.h"

namespace vt {

class TVMainThreadQueue : public TVHandlerHolder {
public:
    // Joins the registry's holders, so a dying object's pending handlers are
    // dropped with its other subscriptions.
    explicit TVMainThreadQueue(TVEventRegistry& registry);
    // Pending handlers are dropped.
    ~TVMainThreadQueue() override;
    TVMainThreadQueue(const TVMainThreadQueue&) = delete;
    TVMainThreadQueue& operator=(const TVMainThreadQueue&) = delete;

    // From any thread. A handler already waiting in the list (same method and
    // object) stays once, with its first tag. The handler may take the tag.
    template <auto Method, typename T>
    void PostFirst(T* object, std::uint32_t tag = 0)
    {
        Post(m_first, MakeRecord<Method>(object, tag));
    }
    template <auto Method, typename T>
    void PostSecond(T* object, std::uint32_t tag = 0)
    {
        Post(m_second, MakeRecord<Method>(object, tag));
    }

    // Main thread only: runs the first list, then the second, in posting order.
    // Handlers of the first list that post to the second run in the same call;
    // handlers posted to the first list meanwhile run in the next call.
    void RunAll();

    // Main thread: drops the object's pending handlers (also those of the batch
    // that RunAll is running).
    void RemoveObject(const void* object) override;

    std::size_t PendingCount() const;

private:
    using Thunk = event_detail::Thunk<void()>;

    template <auto Method, typename T>
    static TVHandlerRecord MakeRecord(T* object, std::uint32_t tag)
    {
        return {Thunk::CodeOf<Method, T>(), event_detail::DataOf(object), tag};
    }
    void Post(std::vector<TVHandlerRecord>& list, const TVHandlerRecord& record);
    void RunList(std::vector<TVHandlerRecord>& list);

    TVEventRegistry& m_registry;
    mutable std::mutex m_lock;
    std::vector<TVHandlerRecord> m_first;   // guarded by m_lock
    std::vector<TVHandlerRecord> m_second;  // guarded by m_lock
    std::vector<TVHandlerRecord> m_running;  // main thread only
    bool m_runningAll = false;               // main thread only
};

}  // namespace vt
