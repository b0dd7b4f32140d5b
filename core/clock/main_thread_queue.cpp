#include "core/clock/main_thread_queue.h"

#include <algorithm>

namespace vt {

TVMainThreadQueue::TVMainThreadQueue(TVEventRegistry& registry) : m_registry(registry)
{
    m_registry.AddHolder(*this);
}

TVMainThreadQueue::~TVMainThreadQueue()
{
    m_registry.RemoveHolder(*this);
}

void TVMainThreadQueue::Post(std::vector<TVHandlerRecord>& list, const TVHandlerRecord& record)
{
    std::lock_guard lock(m_lock);
    const bool present = std::any_of(list.begin(), list.end(), [&](const TVHandlerRecord& r) {
        return r.code == record.code && r.data == record.data;
    });
    if (!present)
        list.push_back(record);
}

void TVMainThreadQueue::RunAll()
{
    // A handler that calls RunAll again would run the batch under our feet.
    if (m_runningAll)
        return;
    m_runningAll = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_runningAll};
    RunList(m_first);
    RunList(m_second);
}

void TVMainThreadQueue::RunList(std::vector<TVHandlerRecord>& list)
{
    {
        std::lock_guard lock(m_lock);
        if (list.empty())
            return;
        m_running.swap(list);
    }
    // By index over copies: a handler may free objects, which clears their
    // records here through RemoveObject. A throwing handler drops the rest.
    struct ClearBatch {
        std::vector<TVHandlerRecord>& batch;
        ~ClearBatch() { batch.clear(); }
    };
    {
        ClearBatch clear{m_running};
        for (std::size_t i = 0; i < m_running.size(); ++i) {
            const TVHandlerRecord record = m_running[i];
            if (record.code)
                Thunk::FnOf(record.code)(record.data, record.tag);
        }
    }
    // Hand the emptied array's capacity back to the posting side when nothing
    // was posted meanwhile.
    std::lock_guard lock(m_lock);
    if (list.empty())
        list.swap(m_running);
}

void TVMainThreadQueue::RemoveObject(const void* object)
{
    for (TVHandlerRecord& r : m_running)
        if (r.data == object)
            r = {};
    std::lock_guard lock(m_lock);
    std::erase_if(m_first, [object](const TVHandlerRecord& r) { return r.data == object; });
    std::erase_if(m_second, [object](const TVHandlerRecord& r) { return r.data == object; });
}

std::size_t TVMainThreadQueue::PendingCount() const
{
    std::lock_guard lock(m_lock);
    return m_first.size() + m_second.size();
}

}  // namespace vt
