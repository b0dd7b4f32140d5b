// The object model's hot paths against plain C++ doing the same work:
// firing an event against direct calls, tearing down a node of subscribed
// objects against one of unsubscribed objects (its cost must follow the node's
// own subscriptions, not the number of live events), and resolving dotted
// paths against hash-map lookups of the same full names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/object/base.h"
#include "core/object/event.h"
#include "core/object/scene.h"

namespace {

class Handler : public vt::TVEventTarget {
public:
    explicit Handler(vt::TVEventRegistry& registry) : TVEventTarget(&registry) {}
    // Kept out of line so that the direct-call baseline makes real calls too. Inlined, its loop
    // could shrink to plain additions and the comparison would no longer be call against call.
    [[gnu::noinline]] void OnFire(std::uint32_t tag) { m_sum += tag; }
    std::uint64_t Sum() const { return m_sum; }

private:
    // 64 bits wide because the tags pile up over all iterations: the handler with tag 999 would
    // wrap a 32-bit sum after about 4.3 million fires.
    std::uint64_t m_sum = 0;
};

constexpr int kHandlers = 1000;

void BM_EventFire1000Handlers(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the event and the handlers that were
    // built on it.
    vt::TVEventRegistry registry;
    std::vector<std::unique_ptr<Handler>> handlers;
    vt::TVEvent event(registry);
    for (int i = 0; i < kHandlers; ++i) {
        handlers.push_back(std::make_unique<Handler>(registry));
        event.Add<&Handler::OnFire>(handlers.back().get(), static_cast<std::uint32_t>(i));
    }
    for (auto _ : state)
        event.Fire();
    benchmark::DoNotOptimize(handlers[0]->Sum());
    state.SetItemsProcessed(state.iterations() * kHandlers);
}
BENCHMARK(BM_EventFire1000Handlers);

void BM_EventFireBaseline_DirectCalls(benchmark::State& state)
{
    vt::TVEventRegistry registry;
    std::vector<std::unique_ptr<Handler>> handlers;
    for (int i = 0; i < kHandlers; ++i)
        handlers.push_back(std::make_unique<Handler>(registry));
    // The same heap objects, order and tags as in the event benchmark, so what differs is the
    // event's own dispatch.
    for (auto _ : state)
        for (int i = 0; i < kHandlers; ++i)
            handlers[static_cast<std::size_t>(i)]->OnFire(static_cast<std::uint32_t>(i));
    benchmark::DoNotOptimize(handlers[0]->Sum());
    state.SetItemsProcessed(state.iterations() * kHandlers);
}
BENCHMARK(BM_EventFireBaseline_DirectCalls);

// A node object that hangs handlers on a few of the world's events.
class NodeObject : public vt::TVBase {
public:
    explicit NodeObject(vt::TVEventRegistry& registry) : TVBase(registry) {}
    // Never fired in this benchmark; it only gives the subscriptions something to point at.
    void OnEvent() {}
};

constexpr int kNodeObjects = 2000;
constexpr int kSubscriptionsPerObject = 3;

// Each iteration builds a node of 2,000 objects (untimed), each subscribed to
// `subscriptions` of `liveEvents` events that stay live throughout, then times
// the node's destruction.
void DestroyNode(benchmark::State& state, int liveEvents, int subscriptions)
{
    vt::TVEventRegistry registry;
    // The keeper belongs to no node, so each event still has one subscriber after a node is gone.
    // The count after the loop checks that all of them stayed live.
    Handler keeper(registry);  // keeps every event live
    std::vector<std::unique_ptr<vt::TVEvent>> events;
    for (int i = 0; i < liveEvents; ++i) {
        events.push_back(std::make_unique<vt::TVEvent>(registry));
        events.back()->Add<&Handler::OnFire>(&keeper);
    }
    // The fixed seed makes runs repeatable, while the picks carry on from one iteration to the
    // next, so successive nodes hang on different events.
    std::mt19937 random(7);
    // The range needs liveEvents to be at least 1, even when no subscriptions are made.
    std::uniform_int_distribution<int> pick(0, liveEvents - 1);
    for (auto _ : state) {
        state.PauseTiming();
        auto node = std::make_unique<vt::TVObjectList>(registry);
        for (int i = 0; i < kNodeObjects; ++i) {
            // Add takes over the object and hands back a base pointer. The downcast holds because
            // the object was created as a NodeObject in the same expression.
            auto* object = static_cast<NodeObject*>(node->Add(std::make_unique<NodeObject>(registry)));
            for (int s = 0; s < subscriptions; ++s)
                events[static_cast<std::size_t>(pick(random))]->Add<&NodeObject::OnEvent>(object);
        }
        state.ResumeTiming();
        // Destroys the 2,000 objects and, when subscribed, their 6,000 subscriptions while the
        // clock runs; the building above is paused out.
        node.reset();
    }
    if (registry.LiveEventCount() != static_cast<std::size_t>(liveEvents))
        state.SkipWithError("events lost their keeper");
    state.SetItemsProcessed(state.iterations() * kNodeObjects);
}

void BM_DestroyNodeSubscribed(benchmark::State& state)
{
    DestroyNode(state, static_cast<int>(state.range(0)), kSubscriptionsPerObject);
}
// The node's 6,000 subscriptions stay the same while the live events grow a hundredfold, so a time
// that climbs with the argument points to a cost that depends on the events.
BENCHMARK(BM_DestroyNodeSubscribed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_DestroyNodeBaseline_Unsubscribed(benchmark::State& state)
{
    // 10,000 events are still created and kept live, so this compares directly with the subscribed
    // run of the same argument.
    DestroyNode(state, 10000, 0);
}
BENCHMARK(BM_DestroyNodeBaseline_Unsubscribed)->Unit(benchmark::kMicrosecond);

// A global tree of 20 x 20 x 25 path containers and leaves: 10,000 paths of
// the form global.gNN.sNN.vNN (three names below the list word).
struct PathWorld {
    vt::TVEventRegistry registry;
    vt::TVScene scene{registry};
    std::vector<std::string> paths;
    // The pointers are borrowed: the scene's tree holds the objects, and the map only points into
    // it.
    std::unordered_map<std::string, vt::TVBase*> byFullName;

    PathWorld()
    {
        // Names are a letter and a plain number without zero padding, so a full path reads
        // global.g3.s12.v7.
        auto make = [&](char prefix, int number) {
            std::string name(1, prefix);
            name += std::to_string(number);
            auto object = std::make_unique<vt::TVBase>(registry);
            object->SetName(std::move(name));
            object->SetPathContainer(true);
            return object;
        };
        for (int g = 0; g < 20; ++g) {
            vt::TVBase* group = scene.AddObject(make('g', g), vt::TVSceneList::Global);
            for (int s = 0; s < 20; ++s) {
                vt::TVBase* sub = group->AddChild(make('s', s));
                for (int v = 0; v < 25; ++v) {
                    vt::TVBase* leaf = sub->AddChild(make('v', v));
                    std::string path = "global.";
                    path += group->Name();
                    path += '.';
                    path += sub->Name();
                    path += '.';
                    path += leaf->Name();
                    // The map copies the path before the next line moves it away; in the other
                    // order the key would be a moved-from string.
                    byFullName.emplace(path, leaf);
                    paths.push_back(std::move(path));
                }
            }
        }
        // In build order, 25 paths in a row would share a group and a sub. Shuffling breaks up
        // those runs, and the fixed seed and shared list give both path benchmarks the same order.
        std::shuffle(paths.begin(), paths.end(), std::mt19937(11));
    }
};

PathWorld& World()
{
    // Built once, on the first call, which both benchmarks make before their timed loops.
    static PathWorld world;
    return world;
}

void BM_ResolvePath10000Depth3(benchmark::State& state)
{
    PathWorld& world = World();
    for (auto _ : state) {
        std::size_t found = 0;
        for (const std::string& path : world.paths)
            found += world.scene.ResolvePath(path) != nullptr;
        // A path that fails to resolve could be cheaper than one that succeeds, so a run with any
        // miss is reported as an error instead of a time.
        if (found != world.paths.size())
            state.SkipWithError("a path did not resolve");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(world.paths.size()));
}
BENCHMARK(BM_ResolvePath10000Depth3)->Unit(benchmark::kMicrosecond);

void BM_ResolvePathBaseline_HashMap(benchmark::State& state)
{
    PathWorld& world = World();
    for (auto _ : state) {
        std::size_t found = 0;
        // The map is keyed by the whole path, so a lookup hashes one string and takes no steps
        // through group, sub and leaf.
        for (const std::string& path : world.paths)
            found += world.byFullName.find(path) != world.byFullName.end();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(world.paths.size()));
}
BENCHMARK(BM_ResolvePathBaseline_HashMap)->Unit(benchmark::kMicrosecond);

}  // namespace
