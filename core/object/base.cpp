/*
 * Implements the object tree and the lists that hold or point at its objects. Owning lists take an
 * entry out before its object is freed, so code run by the dying object meets a consistent list.
 * Referring lists hook a handler to each object's destroy event and drop its entries when it
 * fires. Activation and path lookup recurse through the child lists, while an object's destructor
 * cuts its incoming events, announces its end and then frees its subtree.
 */
#include "core/object/base.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/object/watch_ptr.h"

namespace vt {

// --- TVObjectList ----------------------------------------------------------

TVObjectList::TVObjectList(TVEventRegistry& registry, Ownership ownership)
    : TVEventTarget(&registry), m_ownership(ownership)
{
}

TVObjectList::~TVObjectList()
{
    Clear();
}

void TVObjectList::SetOwnsObjects(bool owns)
{
    // An owning entry carries the pointer that frees its object, a referring one relies on a
    // destroy handler, so entries already present would not fit the new kind.
    if (!m_items.empty())
        throw std::logic_error("an object list changes its ownership only while empty");
    m_ownership = owns ? Ownership::Owning : Ownership::Referring;
}

std::optional<std::size_t> TVObjectList::IndexOf(const TVBase* object) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].object == object)
            return i;
    return std::nullopt;
}

TVBase* TVObjectList::Add(std::unique_ptr<TVBase> object)
{
    if (!OwnsObjects())
        throw std::logic_error("a referring object list cannot take ownership of an object");
    if (!object)
        return nullptr;
    TVBase* raw = object.get();
    m_items.push_back({raw, std::move(object), 0});
    return raw;
}

void TVObjectList::AddReference(TVBase& object)
{
    if (OwnsObjects())
        throw std::logic_error("an owning object list takes objects, not references");
    const std::uint32_t id = m_nextId++;
    // Adding an object twice makes two entries, but its event keeps one handler for this list,
    // with the first entry's id.
    m_items.push_back({&object, nullptr, id});
    Watch(object, id);
}

void TVObjectList::AddReferencesFrom(const TVObjectList& other)
{
    // `other` must be a different list: appending to the list being walked would invalidate the
    // iterators.
    for (TVBase* object : other)
        AddReference(*object);
}

bool TVObjectList::Remove(const TVBase* object)
{
    const auto index = IndexOf(object);
    if (!index)
        return false;
    if (OwnsObjects()) {
        FreeEntryAt(*index);
        return true;
    }
    TVBase* referred = m_items[*index].object;
    // One handler serves every entry of the object, so they all go together; an entry left behind
    // would dangle once the object died.
    std::erase_if(m_items, [object](const Entry& e) { return e.object == object; });
    Unwatch(referred);
    return true;
}

std::size_t TVObjectList::RemoveAll(std::span<TVBase* const> objects)
{
    if (objects.empty())
        return 0;
    std::unordered_set<const TVBase*> doomed(objects.begin(), objects.end());
    std::unordered_map<const TVBase*, std::unique_ptr<TVBase>> owned;
    // Collects distinct objects, so the result does not count entries: a referring list A, B, A
    // asked to remove A, A, C keeps B and returns 1.
    std::unordered_set<const TVBase*> found;
    std::erase_if(m_items, [&](Entry& e) {
        if (!doomed.contains(e.object))
            return false;
        found.insert(e.object);
        if (e.owned)
            owned.emplace(e.object, std::move(e.owned));
        return true;
    });
    if (!OwnsObjects()) {
        for (const TVBase* object : found)
            Unwatch(const_cast<TVBase*>(object));
        return found.size();
    }
    for (TVBase* object : objects) {
        auto it = owned.find(object);
        if (it == owned.end())
            continue;
        std::unique_ptr<TVBase> dying = std::move(it->second);
        // The map forgets the object before it dies, so a repeat in `objects` finds nothing. Those
        // still waiting stay alive in the map until their turn.
        owned.erase(it);
        dying.reset();
    }
    return found.size();
}

std::unique_ptr<TVBase> TVObjectList::Detach(const TVBase* object)
{
    const auto index = IndexOf(object);
    if (!index || !OwnsObjects())
        return nullptr;
    // Moved out first, since erasing an entry that still owned the object would free it.
    std::unique_ptr<TVBase> owned = std::move(m_items[*index].owned);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(*index));
    return owned;
}

void TVObjectList::Clear()
{
    if (!OwnsObjects()) {
        for (const Entry& e : m_items)
            Unwatch(e.object);
        m_items.clear();
        return;
    }
    // One at a time from the end: a dying object's handlers may change the list.
    while (!m_items.empty())
        FreeEntryAt(m_items.size() - 1);
}

// The entry leaves the list before its object dies, so the object's destroy
// handlers find a consistent list without it.
void TVObjectList::FreeEntryAt(std::size_t index)
{
    std::unique_ptr<TVBase> owned = std::move(m_items[index].owned);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    owned.reset();
}

void TVObjectList::Watch(TVBase& object, std::uint32_t id)
{
    object.SubscribeDestroy<&TVObjectList::OnObjectDestroyed>(this, id);
}

void TVObjectList::Unwatch(TVBase* object)
{
    object->UnsubscribeDestroy<&TVObjectList::OnObjectDestroyed>(this);
}

void TVObjectList::OnObjectDestroyed(std::uint32_t id)
{
    auto at = std::find_if(m_items.begin(), m_items.end(), [id](const Entry& e) { return e.id == id; });
    if (at == m_items.end())
        return;
    // The id only leads to the object; duplicates carry other ids, so entries are erased by
    // pointer. It is copied because erasing shifts the entries under `at`.
    const TVBase* dying = at->object;
    std::erase_if(m_items, [dying](const Entry& e) { return e.object == dying; });
}

// --- TVBase ----------------------------------------------------------------

TVBase::TVBase(TVEventRegistry& events) : TVEventTarget(&events), m_children(events) {}

TVBase::TVBase(TVCloneTag, const TVBase& source)
    : TVEventTarget(source.EventRegistry()),
      m_name(source.m_name),
      m_qualityOff(source.m_qualityOff),
      m_loadSerial(source.m_loadSerial),
      m_children(source.Events()),
      m_shown(source.m_shown),
      m_active(source.m_active),
      m_commandBlock(source.m_commandBlock)
{
}

TVBase::~TVBase()
{
    // Derived parts are already gone here, so handlers hooked to this object must be off before
    // the destroy event runs other code.
    UnhookEvents();
    while (m_watchers != nullptr)
        m_watchers->Drop();
    if (m_destroyEvent)
        m_destroyEvent->Fire();
    // Members die in reverse order of declaration, which would free the destroy event before the
    // children; the explicit calls put the children first.
    m_children.Clear();
    m_destroyEvent.reset();
}

void TVBase::SetActive(bool active)
{
    m_active = active;
    // Walks by index and rereads the count, because a child's override may change the list.
    for (std::size_t i = 0; i < m_children.Count(); ++i)
        m_children.At(i)->SetActive(active);
}

void TVBase::SetFlag(bool shown)
{
    m_shown = shown;
}

void TVBase::LoadFromStream(TVStream& stream)
{
    stream.Fail("object \"" + m_name + "\" has no stream record");
}

void TVBase::LoadMembers(TVStream& stream, std::uint32_t)
{
    stream.Fail("object \"" + m_name + "\" has no member lines");
}

TVBase* TVBase::FindByPath(std::span<const std::string_view> parts, std::size_t index)
{
    if (index >= parts.size())
        return nullptr;
    const std::string_view part = parts[index];
    // With parts "a", "b", index 0 gives 2 > 1, so the search goes on inside child "a"; index 1
    // gives 2 > 2, so child "b" itself is the answer.
    const bool deeper = parts.size() > index + 1;
    TVBase* result = nullptr;
    for (std::size_t i = 0; i < m_children.Count(); ++i) {
        TVBase* child = m_children.At(i);
        if (EqualsIgnoreCaseAscii(child->Name(), part))
            result = deeper ? child->FindByPath(parts, index + 1) : child;
    }
    return result;
}

TVBase* TVBase::FindChild(std::string_view name) const
{
    for (TVBase* child : m_children)
        if (child->Name() == name)
            return child;
    return nullptr;
}

void TVBase::Activate()
{
    // Tested before the block, so a blocked object uses up its skip as well.
    if (m_skipNextActivation) {
        m_skipNextActivation = false;
        return;
    }
    if (!m_activationBlocked)
        SetActive(true);
}

void TVBase::Deactivate()
{
    // An inactive object stops here, so a child activated on its own stays active.
    if (m_active)
        SetActive(false);
}

}  // namespace vt
