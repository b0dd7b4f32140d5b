/*
 * Exercises references that name an object by path, such as "global.door", and look it up in a
 * scene on demand. A resolved reference caches the pointer and subscribes to the target's destroy
 * event, so the tests remove objects and check that pointer and subscription go together. The
 * typed kind adds a class check on what was found, and the static kind is looked up again after
 * its target is gone.
 */
#include "core/object/base_ref.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/object/scene.h"
#include "core/object/state_variable.h"

namespace vt {
namespace {

class BaseRefTest : public ::testing::Test {
protected:
    template <typename T = TVBase>
    T* AddGlobal(std::string name)
    {
        auto object = std::make_unique<T>(registry);
        object->SetName(std::move(name));
        // The downcast holds because the object added one step earlier was built as a T.
        return static_cast<T*>(scene.AddObject(std::move(object), TVSceneList::Global));
    }

    // Declared before the scene, so it is constructed first and outlives the scene and its
    // objects.
    TVEventRegistry registry;
    TVScene scene{registry};
};

TEST_F(BaseRefTest, ResolvesOnFirstUseAndSearchesAgainAfterTheTargetDies)
{
    TVBaseRef ref(scene, "global.door");
    EXPECT_EQ(ref.Resolve(), nullptr);  // nothing yet: searched again next time
    TVBase* first = AddGlobal("door");
    EXPECT_EQ(ref.Resolve(), first);
    EXPECT_EQ(ref.Cached(), first);

    scene.RemoveObject(first, TVSceneList::Global);
    EXPECT_EQ(ref.Cached(), nullptr);
    // The capital D shows that the path lookup ignores case: "global.door" finds "Door".
    TVBase* second = AddGlobal("Door");
    EXPECT_EQ(ref.Resolve(), second);
}

TEST_F(BaseRefTest, SetNameDropsTheWatchOnTheOldTarget)
{
    TVBase* old = AddGlobal("old");
    TVBase* fresh = AddGlobal("new");
    TVBaseRef ref(scene, "global.old");
    ref.Resolve();
    ref.SetName("global.new");
    EXPECT_EQ(ref.Cached(), nullptr);
    // Clearing the cache alone is not enough: a watch left on "old" would still react to its
    // removal below.
    EXPECT_EQ(registry.SubscriptionCount(&ref), 0u);
    scene.RemoveObject(old, TVSceneList::Global);
    EXPECT_EQ(ref.Resolve(), fresh);
}

TEST_F(BaseRefTest, CloneAndDestructionKeepWatchesBalanced)
{
    TVBase* target = AddGlobal("t");
    auto ref = std::make_unique<TVBaseRef>(scene, "global.t");
    ref->Resolve();
    TVBaseRef clone(*ref);
    EXPECT_EQ(clone.Cached(), target);
    // One watch belongs to the original and one to the clone, which subscribes for itself when it
    // copies the pointer.
    EXPECT_EQ(target->DestroyEvent()->Count(), 2u);

    ref.reset();  // its watch leaves the target's destroy event
    EXPECT_EQ(target->DestroyEvent()->Count(), 1u);
    scene.RemoveObject(target, TVSceneList::Global);
    EXPECT_EQ(clone.Cached(), nullptr);
}

TEST_F(BaseRefTest, TypedReferenceRefusesAnotherClass)
{
    AddGlobal("plain");
    auto* variable = AddGlobal<TVStateVariable>("counter");
    TVVariableRef good(scene, "global.counter");
    TVVariableRef wrong(scene, "global.plain");
    TVVariableRef missing(scene, "global.none");
    EXPECT_EQ(good.Get(), variable);
    EXPECT_EQ(missing.Get(), nullptr);
    try {
        // An object of the wrong class throws, while a name that finds nothing gave null above.
        wrong.Get();
        FAIL() << "no invalid-cast error";
    } catch (const TVInvalidCastError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Invalid class typecast"), std::string::npos) << what;
        EXPECT_NE(what.find("global.plain"), std::string::npos) << what;
        EXPECT_NE(what.find("vt::TVStateVariable"), std::string::npos) << what;
    }
}

TEST_F(BaseRefTest, StaticReferenceHoldsNoPointer)
{
    TVStaticRef ref(scene, "global.x");
    TVBase* x = AddGlobal("x");
    EXPECT_EQ(ref.Resolve(), x);
    scene.RemoveObject(x, TVSceneList::Global);
    EXPECT_EQ(ref.Resolve(), nullptr);
}

}  // namespace
}  // namespace vt
