#pragma once
// Multicast events: ordered lists of handler records (object, member function,
// tag), and the registry that can drop every handler of a dying object at once,
// so that no event ever calls into a freed object.
//
// Subscribing:   event.Add<&TVDoor::OnOpened>(door, tag);
// Unsubscribing: event.Remove<&TVDoor::OnOpened>(door);
// Firing:        event.Fire(sender, value);
//
// A handler receives the kind's arguments and, if its signature takes one more
// std::uint32_t, the record's tag. Firing tolerates handlers that add or remove
// handlers (records added during a fire wait for the next one; records removed
// during a fire are not called any more), handlers whose objects die inside the
// fire, and an event that is destroyed by one of its own handlers.
//
// Everything here runs on the main thread; other threads reach it only through
// the main-thread queue.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/object/invalid_cast.h"

namespace vt {

class TVEventBase;
class TVEventRegistry;
class TVBase;
class TVValue;

// Base of objects that receive events. It anchors the object's identity in the
// handler records (so records and the registry agree on the address even under
// multiple inheritance) and unhooks the object from every event when it dies.
// Objects that are not TVEventTargets may subscribe too; they must call
// TVEventRegistry::RemoveObject(this) (or remove their handlers) before dying.
class TVEventTarget {
public:
    TVEventTarget(const TVEventTarget&) = delete;
    TVEventTarget& operator=(const TVEventTarget&) = delete;

    TVEventRegistry* EventRegistry() const { return m_registry; }

protected:
    explicit TVEventTarget(TVEventRegistry* registry) : m_registry(registry) {}
    ~TVEventTarget();

    // Removes every handler bound to this object from every event. A class whose
    // destructor does work that could fire events calls this first, before its
    // own members die.
    void UnhookEvents();

private:
    template <typename Signature>
    friend class TVEventKind;

    TVEventRegistry* m_registry;
    // Set by the first subscription, so dying objects that never subscribed skip
    // the registry's index.
    bool m_subscribed = false;
};

// One subscription. `code` is the erased thunk of the event kind that made it.
struct TVHandlerRecord {
    using Code = void (*)();
    Code code = nullptr;
    void* data = nullptr;
    std::uint32_t tag = 0;
};

namespace event_detail {

// The name of a handler's object, for the log; empty for objects without one.
template <typename T>
std::string_view OwnerName(const T* object)
{
    if constexpr (requires { object->Name(); })
        return object->Name();
    else
        return {};
}

template <typename T>
void* DataOf(T* object)
{
    if constexpr (std::is_base_of_v<TVEventTarget, T>)
        return static_cast<TVEventTarget*>(object);
    else
        return const_cast<void*>(static_cast<const void*>(object));
}

template <typename T>
T* ObjectOf(void* data)
{
    if constexpr (std::is_base_of_v<TVEventTarget, T>)
        return static_cast<T*>(static_cast<TVEventTarget*>(data));
    else
        return static_cast<T*>(data);
}

template <typename Signature>
struct Thunk;

template <typename R, typename... Args>
struct Thunk<R(Args...)> {
    using Fn = R (*)(void* data, std::uint32_t tag, Args... args);

    // A handler that meets a reference of another class stops there; the
    // event goes on to its other handlers (and a handler with a result gives
    // the empty one).
    template <auto Method, typename T>
    static R Call(void* data, std::uint32_t tag, Args... args)
    {
        T* object = ObjectOf<T>(data);
        if (!object)
            __builtin_unreachable();  // a record always holds its object (Add asserts it)
        try {
            if constexpr (std::is_invocable_v<decltype(Method), T*, Args..., std::uint32_t>)
                return std::invoke(Method, object, args..., tag);
            else
                return std::invoke(Method, object, args...);
        } catch (const TVInvalidCastError& error) {
            ReportStoppedCall(OwnerName(object), error);
            if constexpr (!std::is_void_v<R>)
                return R{};
        }
    }

    template <auto Method, typename T>
    static TVHandlerRecord::Code CodeOf()
    {
        static_assert(std::is_invocable_v<decltype(Method), T*, Args..., std::uint32_t> ||
                          std::is_invocable_v<decltype(Method), T*, Args...>,
                      "the handler does not take this event's arguments");
        return reinterpret_cast<TVHandlerRecord::Code>(&Call<Method, T>);
    }

    static Fn FnOf(TVHandlerRecord::Code code) { return reinterpret_cast<Fn>(code); }
};

}  // namespace event_detail

// The untyped part of every event kind: the records and their bookkeeping.
// An event bound to a registry reports which objects it holds records of. An
// event made without one (a parsed document's cell) joins the registry of its
// first subscriber that is a TVEventTarget; until then the registry's
// RemoveObject does not reach it.
class TVEventBase {
public:
    explicit TVEventBase(TVEventRegistry* registry);
    ~TVEventBase();
    TVEventBase(const TVEventBase&) = delete;
    TVEventBase& operator=(const TVEventBase&) = delete;

    TVEventRegistry* Registry() const { return m_registry; }
    std::size_t Count() const { return m_liveCount; }
    bool Empty() const { return m_liveCount == 0; }
    bool IsFiring() const { return m_firing != nullptr; }

    // Deletes every record bound to the object; returns how many.
    std::size_t RemoveObject(const void* object);
    std::size_t RemoveObject(const TVEventTarget* object)
    {
        return RemoveObject(static_cast<const void*>(object));
    }
    void Clear();

    // The live records in firing order (for inspection; copies).
    std::vector<TVHandlerRecord> Records() const;

protected:
    // Returns the record's index among the live records; an existing record of
    // the same code and data keeps its place and its tag.
    std::size_t AddRecord(const TVHandlerRecord& record);
    // An event made without a registry joins the first one a subscriber brings,
    // so a subscriber that dies is still unhooked from it.
    void BindRegistry(TVEventRegistry* registry);
    std::size_t RemoveRecords(TVHandlerRecord::Code code, const void* data);

    // Calls `call(record)` for every record live when the fire began, in order.
    // Returns false when the event was destroyed by one of the calls (the
    // caller must then not touch it).
    template <typename Call>
    bool FireRecords(Call&& call);

private:
    friend class TVEventRegistry;

    struct FireFrame {
        FireFrame* outer;
        bool eventDestroyed;
    };
    class FireScope;

    // Removes the object's records without telling the registry (it is
    // dropping the object's whole index itself).
    void DropObjectForRegistry(const void* object);
    std::size_t DeleteMatching(TVHandlerRecord::Code code, const void* data, bool tellRegistry);
    void EraseAt(std::size_t index, bool tellRegistry);
    void LoseRecord();
    void Compact();

    std::vector<TVHandlerRecord> m_records;  // removed records are null while firing
    std::size_t m_liveCount = 0;
    TVEventRegistry* m_registry;
    FireFrame* m_firing = nullptr;
    std::size_t m_liveIndex = 0;  // position in the registry's live list
    bool m_hasHoles = false;
};

class TVEventBase::FireScope {
public:
    explicit FireScope(TVEventBase& event) : m_event(event), m_frame{event.m_firing, false}
    {
        event.m_firing = &m_frame;
    }
    ~FireScope()
    {
        if (m_frame.eventDestroyed)
            return;
        m_event.m_firing = m_frame.outer;
        if (!m_event.m_firing && m_event.m_hasHoles)
            m_event.Compact();
    }
    FireScope(const FireScope&) = delete;
    FireScope& operator=(const FireScope&) = delete;

    bool EventDestroyed() const { return m_frame.eventDestroyed; }

private:
    TVEventBase& m_event;
    FireFrame m_frame;
};

template <typename Call>
bool TVEventBase::FireRecords(Call&& call)
{
    if (m_liveCount == 0)
        return true;
    FireScope scope(*this);
    const std::size_t count = m_records.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy: a handler may add records and move the array.
        const TVHandlerRecord record = m_records[i];
        if (!record.code)
            continue;
        call(record);
        if (scope.EventDestroyed())
            return false;
    }
    return true;
}

// An event kind: the arguments its handlers receive. R is the handlers' result;
// FireForResult gives the last handler's result.
template <typename Signature>
class TVEventKind;

template <typename R, typename... Args>
class TVEventKind<R(Args...)> : public TVEventBase {
    using Thunk = event_detail::Thunk<R(Args...)>;

public:
    explicit TVEventKind(TVEventRegistry* registry) : TVEventBase(registry) {}
    explicit TVEventKind(TVEventRegistry& registry) : TVEventBase(&registry) {}

    // A subscription made by the subscriber and handed to whoever owns the
    // event, through an interface that cannot name the handler's type (the
    // video subscription slots of TVBase).
    struct Binding {
        TVHandlerRecord record;
        TVEventTarget* target = nullptr;  // the subscriber, when it is a TVEventTarget
    };
    template <auto Method, typename T>
    static Binding Bind(T* object, std::uint32_t tag = 0)
    {
        assert(object);
        Binding binding{{Thunk::template CodeOf<Method, T>(), event_detail::DataOf(object), tag}, nullptr};
        if constexpr (std::is_base_of_v<TVEventTarget, T>)
            binding.target = object;
        return binding;
    }
    std::size_t Add(const Binding& binding)
    {
        if (binding.target != nullptr) {
            binding.target->m_subscribed = true;
            BindRegistry(binding.target->m_registry);
        }
        return AddRecord(binding.record);
    }
    std::size_t Remove(const Binding& binding) { return RemoveRecords(binding.record.code, binding.record.data); }

    template <auto Method, typename T>
    std::size_t Add(T* object, std::uint32_t tag = 0)
    {
        assert(object);
        if constexpr (std::is_base_of_v<TVEventTarget, T>) {
            TVEventTarget* target = object;
            target->m_subscribed = true;
            BindRegistry(target->m_registry);
        }
        return AddRecord({Thunk::template CodeOf<Method, T>(), event_detail::DataOf(object), tag});
    }

    template <auto Method, typename T>
    std::size_t Remove(T* object)
    {
        return RemoveRecords(Thunk::template CodeOf<Method, T>(), event_detail::DataOf(object));
    }

    template <auto Method, typename T>
    bool Contains(T* object) const
    {
        const auto code = Thunk::template CodeOf<Method, T>();
        const void* data = event_detail::DataOf(object);
        for (const TVHandlerRecord& r : Records())
            if (r.code == code && r.data == data)
                return true;
        return false;
    }

    void Fire(Args... args)
    {
        FireRecords([&](const TVHandlerRecord& r) { Thunk::FnOf(r.code)(r.data, r.tag, args...); });
    }

    // The last handler's result; empty when no handler ran.
    template <typename Result = R>
        requires(!std::is_void_v<Result>)
    std::optional<Result> FireForResult(Args... args)
    {
        std::optional<Result> result;
        FireRecords([&](const TVHandlerRecord& r) { result = Thunk::FnOf(r.code)(r.data, r.tag, args...); });
        return result;
    }
};

// The kinds of the object model. Modules whose events carry their own types
// (cameras, screen size, interpolators, particle emitters, lightsets) declare
// their kinds beside those types as TVEventKind<...> aliases.
using TVEvent = TVEventKind<void()>;               // destroy events; handlers may take the tag
using TVTagEvent = TVEvent;
using TVNotifyEvent = TVEventKind<void(TVBase* sender)>;
using TVNotifyIntEvent = TVEventKind<void(TVBase* sender, std::int32_t value)>;
using TVNodeNotifyEvent = TVEventKind<void(TVBase* sender, std::int32_t value)>;
using TVNotifyIntPairEvent = TVEventKind<void(TVBase* sender, std::int32_t a, std::int32_t b)>;
using TVNotifyBoolEvent = TVEventKind<void(TVBase* sender, bool flag)>;
using TVValueChangeEvent = TVEventKind<void(TVValue* sender)>;

// Handlers return an object; Fire gives the last handler's result, or the
// sender itself when there is no handler.
class TVSenderEvent : public TVEventKind<TVBase*(TVBase* sender)> {
public:
    using TVEventKind::TVEventKind;
    TVBase* Fire(TVBase* sender) { return FireForResult(sender).value_or(sender); }
};

// Holders of handler records that are not events (the main-thread queue): the
// registry asks each of them to drop a dying object's records.
class TVHandlerHolder {
public:
    virtual ~TVHandlerHolder() = default;
    virtual void RemoveObject(const void* object) = 0;
};

// Knows which events hold records of which object, and which events are live
// (hold at least one record). Dropping a dying object costs in proportion to
// that object's own subscriptions, not to the number of live events.
// It must outlive every event bound to it.
class TVEventRegistry {
public:
    TVEventRegistry() = default;
    ~TVEventRegistry();
    TVEventRegistry(const TVEventRegistry&) = delete;
    TVEventRegistry& operator=(const TVEventRegistry&) = delete;

    // Removes every record bound to the object from every event and holder.
    void RemoveObject(const void* object);
    void RemoveObject(const TVEventTarget* object) { RemoveObject(static_cast<const void*>(object)); }

    void AddHolder(TVHandlerHolder& holder);
    void RemoveHolder(TVHandlerHolder& holder);

    std::size_t LiveEventCount() const { return m_live.size(); }
    // How many records bound to the object exist in events of this registry.
    std::size_t SubscriptionCount(const void* object) const;
    std::size_t SubscriptionCount(const TVEventTarget* object) const
    {
        return SubscriptionCount(static_cast<const void*>(object));
    }

private:
    friend class TVEventBase;
    friend class TVEventTarget;

    void NoteRecord(const void* object, TVEventBase* event);
    void ForgetRecord(const void* object, TVEventBase* event);
    void AddLive(TVEventBase* event);
    void RemoveLive(TVEventBase* event);
    void DropObjectRecords(const void* object);
    void NotifyHolders(const void* object);

    std::unordered_map<const void*, std::vector<TVEventBase*>> m_subscriptions;
    std::vector<TVEventBase*> m_live;
    std::vector<TVHandlerHolder*> m_holders;
    std::size_t m_boundEvents = 0;
};

}  // namespace vt
