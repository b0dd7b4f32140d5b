// The per-frame visibility update: every trigger once, then every video
// surface, with triggers that join and leave while it runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render/frame/visibility_registry.h"

namespace vt {
namespace {

using Log = std::vector<std::string>;

struct Trigger final : TVVisibilityTrigger {
    Trigger(Log& l, std::string n) : log(l), name(std::move(n)) {}
    void UpdateVisibility() override
    {
        log.push_back("test " + name);
        if (onUpdate)
            onUpdate();
    }
    Log& log;
    std::string name;
    std::function<void()> onUpdate;
};

struct Surface final : TVVideoSurfaceFlag {
    Surface(Log& l, std::string n) : log(l), name(std::move(n)) {}
    void ClearDrawnThisFrame() override { log.push_back("clear " + name); }
    Log& log;
    std::string name;
};

TEST(VisibilityRegistryTest, TestsTriggersThenClearsSurfacesWithoutDuplicates)
{
    Log log;
    TVVisibilityRegistry registry;
    Trigger a(log, "a"), b(log, "b");
    Surface s(log, "s"), t(log, "t");
    registry.AddTrigger(&a);
    registry.AddTrigger(&b);
    registry.AddTrigger(&a);
    EXPECT_EQ(registry.AddVideoSurface(&s), 0u);
    EXPECT_EQ(registry.AddVideoSurface(&t), 1u);
    EXPECT_EQ(registry.AddVideoSurface(&s), 0u);
    registry.UpdateFrame();
    EXPECT_EQ(log, (Log{"test a", "test b", "clear s", "clear t"}));

    log.clear();
    registry.RemoveTrigger(&a);
    registry.RemoveVideoSurface(&s);
    registry.UpdateFrame();
    EXPECT_EQ(log, (Log{"test b", "clear t"}));
}

TEST(VisibilityRegistryTest, TriggersMayLeaveAndJoinDuringTheUpdate)
{
    Log log;
    TVVisibilityRegistry registry;
    Trigger a(log, "a"), b(log, "b"), c(log, "c"), d(log, "d");
    for (Trigger* t : {&a, &b, &c})
        registry.AddTrigger(t);
    // b leaves itself and takes c with it, then d joins: a, b and d are
    // tested once each, c not at all.
    b.onUpdate = [&] {
        registry.RemoveTrigger(&b);
        registry.RemoveTrigger(&c);
        registry.AddTrigger(&d);
    };
    registry.UpdateFrame();
    EXPECT_EQ(log, (Log{"test a", "test b", "test d"}));
    EXPECT_EQ(registry.TriggerCount(), 2u);

    // A trigger removing one already tested keeps the walk on the next.
    log.clear();
    d.onUpdate = [&] { registry.RemoveTrigger(&a); };
    registry.AddTrigger(&c);
    registry.UpdateFrame();
    EXPECT_EQ(log, (Log{"test a", "test d", "test c"}));
}

}  // namespace
}  // namespace vt
