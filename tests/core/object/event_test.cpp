/*
 * Exercises events that call methods on subscribed objects, and the registry that knows which
 * events hold records. Handlers append to a shared journal, so a test reads the order and
 * arguments of the calls from it. Many cases change the event from inside a running handler:
 * removing, adding, clearing, nesting, throwing or even destroying it. Others check that a dying
 * subscriber is unhooked by the registry and that the count of live events follows the records.
 */
#include "core/object/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vt {
namespace {

// Records every call as "name:tag" or "name:arg:tag" in a shared journal.
class Listener : public TVEventTarget {
public:
    // The journal is held by reference and must outlive the listener; passing the registry to the
    // base lets the listener unhook itself when it dies.
    Listener(TVEventRegistry& registry, std::vector<std::string>& journal, std::string name)
        : TVEventTarget(&registry), m_journal(journal), m_name(std::move(name))
    {
    }

    void OnPlain() { m_journal.push_back(m_name); }
    void OnTagged(std::uint32_t tag) { m_journal.push_back(m_name + ":" + std::to_string(tag)); }
    void OnOther() { m_journal.push_back(m_name + "-other"); }
    void OnInt(TVBase*, std::int32_t value, std::uint32_t tag)
    {
        m_journal.push_back(m_name + ":" + std::to_string(value) + ":" + std::to_string(tag));
    }

    std::function<void()> action;  // run inside OnAct
    void OnAct()
    {
        // Written before the action runs, so the call is on record even if the action throws or
        // destroys the event.
        m_journal.push_back(m_name);
        if (action)
            action();
    }

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

// Not an event target, so nothing unhooks it when it dies: a test that subscribes it must remove
// it by hand.
struct PlainObject {
    int calls = 0;
    void OnPlain() { ++calls; }
};

class EventTest : public ::testing::Test {
protected:
    std::unique_ptr<Listener> Make(std::string name)
    {
        return std::make_unique<Listener>(registry, journal, std::move(name));
    }

    TVEventRegistry registry;
    std::vector<std::string> journal;
};

TEST_F(EventTest, AddKeepsOneRecordPerHandlerAndItsFirstTag)
{
    auto a = Make("a");
    auto b = Make("b");
    TVTagEvent event(registry);
    // Add returns the index of the record. Adding the same object and method again gives the old
    // index, 0, and keeps tag 1 instead of 9.
    EXPECT_EQ((event.Add<&Listener::OnTagged>(a.get(), 1)), 0u);
    EXPECT_EQ((event.Add<&Listener::OnTagged>(b.get(), 2)), 1u);
    EXPECT_EQ((event.Add<&Listener::OnTagged>(a.get(), 9)), 0u);
    EXPECT_EQ((event.Add<&Listener::OnOther>(a.get(), 3)), 2u);  // another method: another record
    event.Fire();
    // OnOther takes no tag, so its 3 is accepted by Add but never reaches the handler.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:2", "a-other"}));

    EXPECT_EQ(event.Remove<&Listener::OnTagged>(a.get()), 1u);
    EXPECT_EQ(event.Remove<&Listener::OnTagged>(a.get()), 0u);
    // One record of "a" is left, the one for OnOther, because Remove took only the named method.
    // Afterwards just "b" remains.
    EXPECT_EQ(event.RemoveObject(a.get()), 1u);
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventTest, TypedKindsPassArgumentsAndTagLast)
{
    auto a = Make("a");
    TVNotifyIntEvent event(registry);
    event.Add<&Listener::OnInt>(a.get(), 7);
    event.Fire(nullptr, -4);
    // The event's own arguments come first and the tag from Add last: -4, then 7.
    EXPECT_EQ(journal, std::vector<std::string>{"a:-4:7"});
}

TEST_F(EventTest, SenderEventReturnsLastResultOrTheSender)
{
    struct Picker {
        TVBase* result;
        TVBase* Pick(TVBase*) { return result; }
    };
    // Made-up addresses that are only compared, never dereferenced.
    auto* sender = reinterpret_cast<TVBase*>(0x10);
    auto* first = reinterpret_cast<TVBase*>(0x20);
    auto* last = reinterpret_cast<TVBase*>(0x30);
    TVSenderEvent event(registry);
    // Without handlers the sender itself comes back.
    EXPECT_EQ(event.Fire(sender), sender);
    Picker p1{first}, p2{last};
    event.Add<&Picker::Pick>(&p1);
    event.Add<&Picker::Pick>(&p2);
    // The second picker's 0x30 replaces the first one's 0x20.
    EXPECT_EQ(event.Fire(sender), last);
    // The pickers are plain structs declared after the event and so die before it; their records
    // have to be taken out by hand.
    registry.RemoveObject(&p1);
    registry.RemoveObject(&p2);
}

TEST_F(EventTest, LiveListFollowsTheRecordCount)
{
    auto a = Make("a");
    TVEvent event(registry);
    // An event counts as live only while it holds at least one record, so merely constructing it
    // changes nothing.
    EXPECT_EQ(registry.LiveEventCount(), 0u);
    event.Add<&Listener::OnPlain>(a.get());
    EXPECT_EQ(registry.LiveEventCount(), 1u);
    event.Remove<&Listener::OnPlain>(a.get());
    EXPECT_EQ(registry.LiveEventCount(), 0u);
    event.Add<&Listener::OnPlain>(a.get());
    EXPECT_EQ(registry.LiveEventCount(), 1u);
    {
        TVEvent second(registry);
        second.Add<&Listener::OnPlain>(a.get());
        EXPECT_EQ(registry.LiveEventCount(), 2u);
        EXPECT_EQ(registry.SubscriptionCount(a.get()), 2u);
    }
    // The inner event's destructor took it off the live list together with its subscription.
    EXPECT_EQ(registry.LiveEventCount(), 1u);
    EXPECT_EQ(registry.SubscriptionCount(a.get()), 1u);
}

TEST_F(EventTest, RegistryRemovesAnObjectFromEveryEvent)
{
    auto a = Make("a");
    auto b = Make("b");
    std::vector<std::unique_ptr<TVEvent>> events;
    for (int i = 0; i < 5; ++i) {
        events.push_back(std::make_unique<TVEvent>(registry));
        // Two records for the same object in each event, so the registry must remove every one and
        // not stop at the first.
        events.back()->Add<&Listener::OnPlain>(a.get());
        events.back()->Add<&Listener::OnOther>(a.get());
        if (i % 2 == 0)
            events.back()->Add<&Listener::OnPlain>(b.get());
    }
    registry.RemoveObject(a.get());
    EXPECT_EQ(registry.SubscriptionCount(a.get()), 0u);
    // "b" was added for i = 0, 2 and 4, so three events keep a record and the other two drop off
    // the live list.
    EXPECT_EQ(registry.LiveEventCount(), 3u);
    for (auto& e : events)
        e->Fire();
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "b", "b"}));
}

TEST_F(EventTest, DyingTargetIsUnhookedByItself)
{
    TVEvent event(registry);
    auto a = Make("a");
    event.Add<&Listener::OnPlain>(a.get());
    a.reset();
    // The listener's destructor removed the record, so the next fire has nobody to call.
    EXPECT_TRUE(event.Empty());
    event.Fire();
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventTest, EventWithoutRegistryJoinsItsSubscribersRegistry)
{
    TVEvent event(nullptr);
    PlainObject plain;
    // A plain object brings no registry with it, so the event still has none after this call.
    event.Add<&PlainObject::OnPlain>(&plain);
    auto a = Make("a");
    event.Add<&Listener::OnPlain>(a.get());
    EXPECT_EQ(event.Registry(), &registry);
    // The record made before the event had a registry is counted as well.
    EXPECT_EQ(registry.SubscriptionCount(&plain), 1u);
    a.reset();
    event.Fire();
    EXPECT_EQ(plain.calls, 1);
    EXPECT_TRUE(journal.empty());
    // Done while both are alive, as a plain object does not unhook itself.
    event.RemoveObject(&plain);
}

// Each case runs one action inside the handler of "a" during a fire of an event
// holding a, b, c (in this order), and names the handlers that must have run.
struct DuringFireCase {
    const char* what;
    std::function<void(TVEvent&, std::unique_ptr<Listener>* listeners, TVEventRegistry&)> action;
    std::vector<std::string> firstFire;
    std::vector<std::string> secondFire;
};

TEST_F(EventTest, HandlersMayChangeTheEventWhileItFires)
{
    // The first list shows what a change does to the fire in progress, the second what lasts. A
    // removed "c" is skipped at once, giving "a", "b", whereas an added "d" has to wait: "a", "b",
    // "c" first and then all four. After a clear only "a" has run, because it was already being
    // called.
    const std::vector<DuringFireCase> cases = {
        {"removes a later handler",
         [](TVEvent& e, std::unique_ptr<Listener>* l, TVEventRegistry&) { e.Remove<&Listener::OnAct>(l[2].get()); },
         {"a", "b"},
         {"a", "b"}},
        {"removes itself",
         [](TVEvent& e, std::unique_ptr<Listener>* l, TVEventRegistry&) { e.Remove<&Listener::OnAct>(l[0].get()); },
         {"a", "b", "c"},
         {"b", "c"}},
        {"adds a handler (runs from the next fire on)",
         [](TVEvent& e, std::unique_ptr<Listener>* l, TVEventRegistry&) { e.Add<&Listener::OnAct>(l[3].get()); },
         {"a", "b", "c"},
         {"a", "b", "c", "d"}},
        {"destroys a later handler's object",
         [](TVEvent&, std::unique_ptr<Listener>* l, TVEventRegistry&) { l[1].reset(); },
         {"a", "c"},
         {"a", "c"}},
        {"unhooks a later object everywhere",
         [](TVEvent&, std::unique_ptr<Listener>* l, TVEventRegistry& r) { r.RemoveObject(l[1].get()); },
         {"a", "c"},
         {"a", "c"}},
        {"clears the event",
         [](TVEvent& e, std::unique_ptr<Listener>*, TVEventRegistry&) { e.Clear(); },
         {"a"},
         {}},
    };
    for (const DuringFireCase& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        // "d" is not subscribed at the start; it is the spare for the case that adds a handler.
        std::unique_ptr<Listener> l[4] = {Make("a"), Make("b"), Make("c"), Make("d")};
        TVEvent event(registry);
        for (int i = 0; i < 3; ++i)
            event.Add<&Listener::OnAct>(l[i].get());
        bool once = true;
        l[0]->action = [&] {
            // Limits the change to the first fire, so the second one shows only its lasting
            // effect.
            if (std::exchange(once, false))
                c.action(event, l, registry);
        };
        event.Fire();
        EXPECT_EQ(journal, c.firstFire);
        journal.clear();
        event.Fire();
        EXPECT_EQ(journal, c.secondFire);
    }
}

TEST_F(EventTest, AHandlerMayDestroyTheEventItRunsIn)
{
    auto owner = std::make_unique<TVEvent>(registry);
    auto a = Make("a");
    auto b = Make("b");
    owner->Add<&Listener::OnAct>(a.get());
    owner->Add<&Listener::OnAct>(b.get());
    // The event is freed while its own Fire is still on the call stack. Fire must stop there
    // without touching the event again, which is why "b" is not called.
    a->action = [&] { owner.reset(); };
    owner->Fire();
    EXPECT_EQ(journal, std::vector<std::string>{"a"});
    EXPECT_EQ(registry.LiveEventCount(), 0u);
    EXPECT_EQ(registry.SubscriptionCount(b.get()), 0u);
}

TEST_F(EventTest, NestedFireSeesTheSameRecordsAndHolesCloseAfterTheOuterFire)
{
    TVEvent event(registry);
    auto a = Make("a");
    auto b = Make("b");
    event.Add<&Listener::OnAct>(a.get());
    event.Add<&Listener::OnAct>(b.get());
    int depth = 0;
    a->action = [&] {
        if (depth++ == 0) {
            event.Fire();
            event.Remove<&Listener::OnAct>(a.get());
        }
    };
    event.Fire();
    // The outer fire calls "a", whose nested fire adds "a" and "b". Then "a" is removed and the
    // outer fire goes on with "b".
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a", "b", "b"}));
    EXPECT_EQ(event.Count(), 1u);
    // Count skips removed records, while this is the size of the stored list: equal values show
    // that the hole was closed after the outermost fire.
    EXPECT_EQ(event.Records().size(), 1u);
}

TEST_F(EventTest, AThrowingHandlerLeavesTheEventUsable)
{
    TVEvent event(registry);
    auto a = Make("a");
    auto b = Make("b");
    event.Add<&Listener::OnAct>(a.get());
    event.Add<&Listener::OnAct>(b.get());
    a->action = [&] {
        // Removing before throwing leaves a hole behind, so the cleanup has to happen while the
        // exception passes through Fire.
        event.Remove<&Listener::OnAct>(b.get());
        throw std::runtime_error("handler failed");
    };
    EXPECT_THROW(event.Fire(), std::runtime_error);
    // Without this the second fire would throw again.
    a->action = nullptr;
    journal.clear();
    event.Fire();
    EXPECT_EQ(journal, std::vector<std::string>{"a"});
    EXPECT_FALSE(event.IsFiring());
}

TEST_F(EventTest, HoldersAreAskedToDropADyingObject)
{
    struct Holder : TVHandlerHolder {
        std::vector<const void*> dropped;
        void RemoveObject(const void* object) override { dropped.push_back(object); }
    } holder;
    registry.AddHolder(holder);
    auto a = Make("a");
    // Taken while the listener lives, and as the event target base, since that is the address the
    // holder is told about.
    const void* identity = static_cast<TVEventTarget*>(a.get());
    a.reset();  // never subscribed anywhere: holders hear of it all the same
    EXPECT_EQ(holder.dropped, std::vector<const void*>{identity});
    // The holder is a local and the registry outlives it, so it must be signed off before it goes
    // out of scope.
    registry.RemoveHolder(holder);
}

}  // namespace
}  // namespace vt
