#pragma once
// TVBase, the root of every engine and game object, and TVObjectList, the list
// that holds objects: owning (children, scene lists) or referring (a reference
// folder's view of another folder's children, the scene's cube-node list).
//
// Ownership: an owning list frees its objects when they are removed or when the
// list dies; a referring list only points, and drops an object by itself when
// that object's destroy event fires. Every object owns its children.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/event.h"

namespace vt {

class TVStream;
class TVWatchPtr;

class TVObjectList : public TVEventTarget {
public:
    enum class Ownership : std::uint8_t { Owning, Referring };

    explicit TVObjectList(TVEventRegistry& registry, Ownership ownership = Ownership::Owning);
    ~TVObjectList();
    TVObjectList(const TVObjectList&) = delete;
    TVObjectList& operator=(const TVObjectList&) = delete;

    bool OwnsObjects() const { return m_ownership == Ownership::Owning; }
    // Only an empty list changes its kind (a reference folder clears the flag
    // of the list its folder base made).
    void SetOwnsObjects(bool owns);

    std::size_t Count() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }
    // nullptr outside 0 .. Count() - 1.
    TVBase* At(std::size_t index) const { return index < m_items.size() ? m_items[index].object : nullptr; }
    std::optional<std::size_t> IndexOf(const TVBase* object) const;

    // Owning lists: appends and takes the object; returns it.
    TVBase* Add(std::unique_ptr<TVBase> object);
    // Referring lists: appends a pointer to an object owned elsewhere.
    void AddReference(TVBase& object);
    // Appends every object of `other` as a reference, in its order.
    void AddReferencesFrom(const TVObjectList& other);

    // Removes the object (every entry of it); an owning list frees it. The object
    // leaves the list before it is freed, so its destroy handlers do not see it.
    bool Remove(const TVBase* object);
    // Removes every entry of each object in one pass over the list, then an
    // owning list frees them in the order given: every one of them has left
    // the list before the first is freed. Returns how many were in the list.
    std::size_t RemoveAll(std::span<TVBase* const> objects);
    // Owning lists: gives the object up without freeing it.
    std::unique_ptr<TVBase> Detach(const TVBase* object);
    // Empties the list from the last object to the first; owned objects are freed.
    void Clear();

private:
    struct Entry {
        TVBase* object;
        std::unique_ptr<TVBase> owned;  // set in owning lists
        std::uint32_t id;               // names the entry in a referring list's destroy handler
    };

public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TVBase*;
        using difference_type = std::ptrdiff_t;
        using pointer = TVBase* const*;
        using reference = TVBase* const&;

        Iterator() = default;
        reference operator*() const { return m_at->object; }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++m_at;
            return old;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        friend class TVObjectList;
        explicit Iterator(const Entry* at) : m_at(at) {}
        const Entry* m_at = nullptr;
    };
    // Iterators are invalidated by any change of the list; loops that call into
    // objects which may change it walk by index instead.
    Iterator begin() const { return Iterator(m_items.data()); }
    Iterator end() const { return Iterator(m_items.data() + m_items.size()); }

private:
    void Watch(TVBase& object, std::uint32_t id);
    void Unwatch(TVBase* object);
    void OnObjectDestroyed(std::uint32_t id);
    void FreeEntryAt(std::size_t index);

    std::vector<Entry> m_items;
    Ownership m_ownership;
    std::uint32_t m_nextId = 1;
};

// Tag for the clone constructors of TVBase's descendants.
struct TVCloneTag {
    explicit TVCloneTag() = default;
};

class TVBase : public TVEventTarget {
public:
    // Creation: empty name, no children, shown, inactive, command block, no
    // destroy event, all other fields 0.
    explicit TVBase(TVEventRegistry& events);
    // Destruction: unhooks the object from every event, turns its watch
    // pointers null, fires the destroy event, frees the children (each doing
    // the same), then frees the destroy event.
    virtual ~TVBase();

    TVEventRegistry& Events() const { return *EventRegistry(); }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // A word after the name that nothing in the object model reads or sets.
    std::uint32_t ReservedWord() const { return m_reserved; }
    void SetReservedWord(std::uint32_t value) { m_reserved = value; }
    // Non-zero: the object is never activated, and a command block never runs.
    std::int32_t QualityOff() const { return m_qualityOff; }
    void SetQualityOff(std::int32_t value) { m_qualityOff = value; }
    std::uint32_t LoadSerial() const { return m_loadSerial; }
    void SetLoadSerial(std::uint32_t value) { m_loadSerial = value; }

    bool Shown() const { return m_shown; }
    bool IsActive() const { return m_active; }
    bool IsPathContainer() const { return m_pathContainer; }
    void SetPathContainer(bool value) { m_pathContainer = value; }
    bool ActivationBlocked() const { return m_activationBlocked; }
    void SetActivationBlocked(bool value) { m_activationBlocked = value; }
    bool SkipNextActivation() const { return m_skipNextActivation; }
    void SetSkipNextActivation(bool value) { m_skipNextActivation = value; }
    bool IsCommandBlock() const { return m_commandBlock; }
    void SetCommandBlock(bool value) { m_commandBlock = value; }

    // --- virtual operations ---
    // Stores the flag, then passes it to every child in list order.
    virtual void SetActive(bool active);
    // Stores the shown flag.
    virtual void SetFlag(bool shown);
    // The per-frame hook; the scene calls it on each of its objects once a frame.
    virtual void Update() {}
    // Reads the object's record. Classes created from binary object streams
    // override it; the base has no record, so it fails as a stream error that
    // the loader reports.
    virtual void LoadFromStream(TVStream& stream);
    // Reads member property lines (behaviours override it); fails like
    // LoadFromStream in the base.
    virtual void LoadMembers(TVStream& stream, std::uint32_t size);
    // Resolves parts[index], parts[index + 1], ... below this object. Every
    // child whose name matches parts[index] (ASCII case ignored) is tried, in
    // list order, and the last match's result stands, even when it is nullptr.
    virtual TVBase* FindByPath(std::span<const std::string_view> parts, std::size_t index);

    // --- video subscription slots ---
    // Only the video family (videos, and the animated textures whose videos
    // all follow) has these events; it overrides the slots over its own
    // events. On any other object a slot does nothing and answers false, so a
    // caller can tell that its object is no video. Stop and start hand the
    // sender, frame change the sender and the new frame, pause the sender and
    // the new flag, a frame marker the sender and its frame whenever playback
    // passes it; the pair event is subscribe-only.
    virtual bool SubscribeVideoStop(const TVNotifyEvent::Binding&) { return false; }
    virtual bool UnsubscribeVideoStop(const TVNotifyEvent::Binding&) { return false; }
    virtual bool SubscribeVideoStart(const TVNotifyEvent::Binding&) { return false; }
    virtual bool UnsubscribeVideoStart(const TVNotifyEvent::Binding&) { return false; }
    virtual bool SubscribeVideoFrameChange(const TVNotifyIntEvent::Binding&) { return false; }
    virtual bool UnsubscribeVideoFrameChange(const TVNotifyIntEvent::Binding&) { return false; }
    virtual bool SubscribeVideoPause(const TVNotifyBoolEvent::Binding&) { return false; }
    virtual bool UnsubscribeVideoPause(const TVNotifyBoolEvent::Binding&) { return false; }
    virtual bool SubscribeVideoFrameMarker(std::uint32_t /*frame*/, const TVNotifyIntEvent::Binding&) { return false; }
    virtual bool UnsubscribeVideoFrameMarker(std::uint32_t /*frame*/, const TVNotifyIntEvent::Binding&)
    {
        return false;
    }
    virtual bool SubscribeVideoFramePair(const TVNotifyIntPairEvent::Binding&) { return false; }

    // --- children ---
    TVObjectList& Children() { return m_children; }
    const TVObjectList& Children() const { return m_children; }
    TVBase* AddChild(std::unique_ptr<TVBase> child) { return m_children.Add(std::move(child)); }
    TVBase* GetChild(std::size_t index) const { return m_children.At(index); }
    std::size_t GetChildCount() const { return m_children.Count(); }
    // The first child whose name equals `name` exactly (case-sensitive).
    TVBase* FindChild(std::string_view name) const;

    // If the skip-next-activation flag is set, clears it and stops; otherwise,
    // unless activation is blocked, activates the object and its subtree.
    void Activate();
    // Deactivates the object and its subtree if it is active.
    void Deactivate();

    // --- destroy event ---
    // The event is created on the first subscription; a handler already present
    // is not added twice. Handlers get no argument besides their tag.
    template <auto Method, typename T>
    void SubscribeDestroy(T* object, std::uint32_t tag = 0)
    {
        if (!m_destroyEvent)
            m_destroyEvent = std::make_unique<TVEvent>(&Events());
        m_destroyEvent->Add<Method>(object, tag);
    }
    template <auto Method, typename T>
    void UnsubscribeDestroy(T* object)
    {
        if (m_destroyEvent)
            m_destroyEvent->Remove<Method>(object);
    }
    bool HasDestroyEvent() const { return m_destroyEvent != nullptr; }
    const TVEvent* DestroyEvent() const { return m_destroyEvent.get(); }

protected:
    // The clone constructor: copies the name, quality-off value, load serial and
    // the shown, active and command-block flags; starts with no children, the
    // other flags cleared and no destroy event.
    TVBase(TVCloneTag, const TVBase& source);

private:
    std::string m_name;
    std::uint32_t m_reserved = 0;
    std::int32_t m_qualityOff = 0;
    std::uint32_t m_loadSerial = 0;
    TVObjectList m_children;
    bool m_shown = true;
    bool m_active = false;
    bool m_pathContainer = false;
    bool m_activationBlocked = false;
    bool m_skipNextActivation = false;
    bool m_commandBlock = true;
    std::unique_ptr<TVEvent> m_destroyEvent;
    friend class TVWatchPtr;
    TVWatchPtr* m_watchers = nullptr;  // the first; each links to the next
};

}  // namespace vt
