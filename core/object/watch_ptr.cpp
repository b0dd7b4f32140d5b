/*
 * Links a watcher in at the head of the watched object's list and unlinks it, both in constant
 * time.
 */
#include "core/object/watch_ptr.h"

#include "core/object/base.h"

namespace vt {

void TVWatchPtr::Reset(TVBase* object)
{
    if (m_object == object)
        return;
    if (m_object != nullptr)
        Drop();
    if (object == nullptr)
        return;
    m_object = object;
    m_next = object->m_watchers;
    if (m_next != nullptr)
        m_next->m_prev = this;
    object->m_watchers = this;
}

void TVWatchPtr::Drop()
{
    // Without a predecessor this watcher is the list head, so the object's own pointer must move
    // on.
    if (m_prev != nullptr)
        m_prev->m_next = m_next;
    else
        m_object->m_watchers = m_next;
    if (m_next != nullptr)
        m_next->m_prev = m_prev;
    m_object = nullptr;
    m_prev = nullptr;
    m_next = nullptr;
}

}  // namespace vt
