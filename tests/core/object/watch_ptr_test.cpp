#include "core/object/watch_ptr.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/object/base.h"

namespace vt {
namespace {

// Sees through a destroy handler whether the object's watch pointers had
// turned null before the handlers ran.
class DestroyProbe : public TVEventTarget {
public:
    DestroyProbe(TVEventRegistry& registry, const TVWatchPtr& watch) : TVEventTarget(&registry), m_watch(watch) {}
    void OnDestroyed() { seenNull = m_watch.Get() == nullptr; }
    std::optional<bool> seenNull;

private:
    const TVWatchPtr& m_watch;
};

TEST(WatchPtr, EveryWatcherTurnsNullWhenItsObjectDiesHoweverItIsFreed)
{
    TVEventRegistry registry;
    auto parent = std::make_unique<TVBase>(registry);
    TVBase* child = parent->AddChild(std::make_unique<TVBase>(registry));
    auto other = std::make_unique<TVBase>(registry);

    TVWatchPtr first, middle, last, onChild, moved;
    for (TVWatchPtr* watch : {&first, &middle, &last})
        watch->Reset(parent.get());
    onChild.Reset(child);
    moved.Reset(parent.get());
    moved.Reset(other.get());
    {
        // A watcher that goes first leaves the others watching.
        TVWatchPtr gone;
        gone.Reset(parent.get());
    }
    middle.Reset(nullptr);
    EXPECT_EQ(middle.Get(), nullptr);

    DestroyProbe probe(registry, first);
    parent->SubscribeDestroy<&DestroyProbe::OnDestroyed>(&probe);
    parent.reset();
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(last.Get(), nullptr);
    EXPECT_EQ(onChild.Get(), nullptr) << "a child freed with its parent";
    EXPECT_EQ(probe.seenNull, true) << "destroy handlers must not reach a dying object through a watcher";
    EXPECT_EQ(moved.Get(), other.get()) << "a watcher reset to another object follows that one alone";

    // Watching again after the object died.
    first.Reset(other.get());
    other.reset();
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(moved.Get(), nullptr);
}

}  // namespace
}  // namespace vt
