/*
 * Stores handler records in events and mirrors them in a registry that maps each object to the
 * events holding its handlers. Adding or erasing a record updates both sides, so an object going
 * away can be unhooked without searching every event, and an event going away leaves no pointer in
 * the registry. Erasing during a fire only blanks the record; a record with null code is such a
 * hole, and loops over the records skip it. The registry also lists events with at least one live
 * record, and holders that are told separately about removed objects.
 */
#include "core/object/event.h"

#include <algorithm>

namespace vt {

// --- TVEventTarget ---------------------------------------------------------

TVEventTarget::~TVEventTarget()
{
    UnhookEvents();
}

void TVEventTarget::UnhookEvents()
{
    if (!m_registry)
        return;
    // The flag spares objects without subscriptions the lookup. Holders are told regardless, and a
    // repeated call is harmless, which matters because destructors may unhook explicitly before
    // the base does.
    if (m_subscribed)
        m_registry->DropObjectRecords(this);
    m_subscribed = false;
    m_registry->NotifyHolders(this);
}

// --- TVEventBase -----------------------------------------------------------

TVEventBase::TVEventBase(TVEventRegistry* registry) : m_registry(registry)
{
    if (m_registry)
        ++m_registry->m_boundEvents;
}

TVEventBase::~TVEventBase()
{
    // A handler of this very event may be destroying it: tell every fire in
    // progress to stop touching it.
    for (FireFrame* frame = m_firing; frame; frame = frame->outer)
        frame->eventDestroyed = true;
    if (!m_registry)
        return;
    // The registry keeps raw event pointers, one per record, so each must be withdrawn before this
    // event's memory goes.
    for (const TVHandlerRecord& r : m_records)
        if (r.code)
            m_registry->ForgetRecord(r.data, this);
    if (m_liveCount > 0)
        m_registry->RemoveLive(this);
    --m_registry->m_boundEvents;
}

void TVEventBase::BindRegistry(TVEventRegistry* registry)
{
    // The first registry stays; later calls change nothing. Records added before binding are
    // reported now, as AddRecord would have done.
    if (m_registry || !registry)
        return;
    m_registry = registry;
    ++m_registry->m_boundEvents;
    for (const TVHandlerRecord& r : m_records)
        if (r.code)
            m_registry->NoteRecord(r.data, this);
    if (m_liveCount > 0)
        m_registry->AddLive(this);
}

std::size_t TVEventBase::AddRecord(const TVHandlerRecord& record)
{
    std::size_t live = 0;
    for (const TVHandlerRecord& r : m_records) {
        if (!r.code)
            continue;
        // The tag takes no part in the comparison, so a duplicate leaves the old record as it is.
        // The result is a position among live records: with A, hole, B, adding B again returns 1
        // and adding C returns 2.
        if (r.code == record.code && r.data == record.data)
            return live;
        ++live;
    }
    m_records.push_back(record);
    ++m_liveCount;
    if (m_registry) {
        m_registry->NoteRecord(record.data, this);
        if (m_liveCount == 1)
            m_registry->AddLive(this);
    }
    return m_liveCount - 1;
}

std::size_t TVEventBase::RemoveRecords(TVHandlerRecord::Code code, const void* data)
{
    return DeleteMatching(code, data, true);
}

std::size_t TVEventBase::RemoveObject(const void* object)
{
    return DeleteMatching(nullptr, object, true);
}

void TVEventBase::DropObjectForRegistry(const void* object)
{
    // The registry has already removed its own entry for the object, so the deletions are not
    // reported back to it.
    DeleteMatching(nullptr, object, false);
}

void TVEventBase::Clear()
{
    // Going from the end keeps the indices still to be visited valid when an erase closes the gap.
    for (std::size_t i = m_records.size(); i-- > 0;)
        if (m_records[i].code)
            EraseAt(i, true);
}

std::vector<TVHandlerRecord> TVEventBase::Records() const
{
    std::vector<TVHandlerRecord> live;
    live.reserve(m_liveCount);
    for (const TVHandlerRecord& r : m_records)
        if (r.code)
            live.push_back(r);
    return live;
}

// A null `code` matches every record of the object.
std::size_t TVEventBase::DeleteMatching(TVHandlerRecord::Code code, const void* data, bool tellRegistry)
{
    std::size_t deleted = 0;
    for (std::size_t i = m_records.size(); i-- > 0;) {
        const TVHandlerRecord& r = m_records[i];
        if (r.code && r.data == data && (!code || r.code == code)) {
            EraseAt(i, tellRegistry);
            ++deleted;
        }
    }
    return deleted;
}

void TVEventBase::EraseAt(std::size_t index, bool tellRegistry)
{
    // Must come before the erase, which destroys the record this reads.
    if (tellRegistry && m_registry)
        m_registry->ForgetRecord(m_records[index].data, this);
    if (m_firing) {
        // Indices must stay put while a fire walks them; the hole is closed
        // when the outermost fire ends.
        m_records[index] = {};
        m_hasHoles = true;
    } else {
        m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(index));
    }
    --m_liveCount;
    if (m_liveCount == 0 && m_registry)
        m_registry->RemoveLive(this);
}

void TVEventBase::Compact()
{
    // Only valid with no fire in progress, since it moves records. The live count stays as it is
    // because holes were subtracted when they were made.
    std::erase_if(m_records, [](const TVHandlerRecord& r) { return !r.code; });
    m_hasHoles = false;
}

// --- TVEventRegistry -------------------------------------------------------

TVEventRegistry::~TVEventRegistry()
{
    assert(m_boundEvents == 0 && "the event registry must outlive every event bound to it");
}

void TVEventRegistry::RemoveObject(const void* object)
{
    DropObjectRecords(object);
    NotifyHolders(object);
}

void TVEventRegistry::DropObjectRecords(const void* object)
{
    auto found = m_subscriptions.find(object);
    if (found == m_subscriptions.end())
        return;
    // Taken out of the map before any event is called, so changes to the map during those calls
    // cannot disturb this loop.
    std::vector<TVEventBase*> events = std::move(found->second);
    m_subscriptions.erase(found);
    // An event appears once per record; the repeats find nothing left.
    for (TVEventBase* event : events)
        event->DropObjectForRegistry(object);
}

void TVEventRegistry::NotifyHolders(const void* object)
{
    // A holder may remove holders while it is called, hence the second bounds check: if three
    // shrink to one during the call at index 2, index 1 is skipped and index 0 still runs.
    for (std::size_t i = m_holders.size(); i-- > 0;)
        if (i < m_holders.size())
            m_holders[i]->RemoveObject(object);
}

void TVEventRegistry::AddHolder(TVHandlerHolder& holder)
{
    if (std::find(m_holders.begin(), m_holders.end(), &holder) == m_holders.end())
        m_holders.push_back(&holder);
}

void TVEventRegistry::RemoveHolder(TVHandlerHolder& holder)
{
    std::erase(m_holders, &holder);
}

std::size_t TVEventRegistry::SubscriptionCount(const void* object) const
{
    auto found = m_subscriptions.find(object);
    return found == m_subscriptions.end() ? 0 : found->second.size();
}

void TVEventRegistry::NoteRecord(const void* object, TVEventBase* event)
{
    // One entry per record, so an event with two handlers of the object is listed twice and
    // counted twice.
    m_subscriptions[object].push_back(event);
}

void TVEventRegistry::ForgetRecord(const void* object, TVEventBase* event)
{
    auto found = m_subscriptions.find(object);
    if (found == m_subscriptions.end())
        return;
    std::vector<TVEventBase*>& events = found->second;
    // Removes a single occurrence, matching one record, by moving the last entry into its place;
    // order is not kept. An emptied list is dropped so that no key remains for an object without
    // records.
    auto at = std::find(events.rbegin(), events.rend(), event);
    if (at == events.rend())
        return;
    *at = events.back();
    events.pop_back();
    if (events.empty())
        m_subscriptions.erase(found);
}

void TVEventRegistry::AddLive(TVEventBase* event)
{
    event->m_liveIndex = m_live.size();
    m_live.push_back(event);
}

void TVEventRegistry::RemoveLive(TVEventBase* event)
{
    const std::size_t index = event->m_liveIndex;
    assert(index < m_live.size() && m_live[index] == event);
    // Constant-time removal by swapping in the last event: taking A from A, B, C gives C, B, and
    // C's stored index becomes 0. The event must be in the list, so callers check the live count
    // first.
    m_live[index] = m_live.back();
    m_live[index]->m_liveIndex = index;
    m_live.pop_back();
}

}  // namespace vt
