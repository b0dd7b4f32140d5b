/*
 * Exercises the life of tree objects and of the lists that hold them: cloning, activation, child
 * lookup, ownership and the order of destruction. Parents and owning lists free what they hold,
 * and each death is announced through a destroy event that is created when somebody first
 * subscribes. The watchers record those announcements, so the tests can compare the exact order of
 * deaths and the state of a list at that moment. The fixture's registry ties objects, watchers and
 * lists together and outlives them.
 */
#include "core/object/base.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/file/stream.h"

namespace vt {
namespace {

// Notes every destroy event it hears, by tag, and what its subject looked like then.
class DestroyWatcher : public TVEventTarget {
public:
    explicit DestroyWatcher(TVEventRegistry& registry) : TVEventTarget(&registry) {}
    void OnDestroyed(std::uint32_t tag) { heard.push_back(tag); }
    std::vector<std::uint32_t> heard;
};

class BaseTest : public ::testing::Test {
protected:
    std::unique_ptr<TVBase> Make(std::string name)
    {
        auto object = std::make_unique<TVBase>(registry);
        object->SetName(std::move(name));
        return object;
    }
    // The parent takes ownership, so the returned pointer is good only while the child stays alive
    // under it.
    TVBase* AddChild(TVBase& parent, std::string name) { return parent.AddChild(Make(std::move(name))); }

    TVEventRegistry registry;
};

TEST_F(BaseTest, CreationAndCloneStartFromTheStatedFields)
{
    auto source = Make("lever");
    EXPECT_TRUE(source->Shown());
    EXPECT_TRUE(source->IsCommandBlock());
    EXPECT_FALSE(source->IsActive());
    EXPECT_FALSE(source->HasDestroyEvent());
    EXPECT_EQ(source->ReservedWord(), 0u);

    // The cloning constructor is reached through a derived class, which passes the clone tag
    // along.
    struct Clone : TVBase {
        explicit Clone(const TVBase& s) : TVBase(TVCloneTag{}, s) {}
    };
    // Every setter moves its field away from the starting value, so a copied field can be told
    // from one that was reset.
    source->SetQualityOff(3);
    source->SetLoadSerial(17);
    source->SetFlag(false);
    source->SetActive(true);
    source->SetCommandBlock(false);
    source->SetPathContainer(true);
    source->SetActivationBlocked(true);
    source->SetSkipNextActivation(true);
    AddChild(*source, "child");
    DestroyWatcher watcher(registry);
    source->SubscribeDestroy<&DestroyWatcher::OnDestroyed>(&watcher);

    Clone clone(*source);
    EXPECT_EQ(clone.Name(), "lever");
    EXPECT_EQ(clone.QualityOff(), 3);
    EXPECT_EQ(clone.LoadSerial(), 17u);
    EXPECT_FALSE(clone.Shown());
    EXPECT_TRUE(clone.IsActive());
    EXPECT_FALSE(clone.IsCommandBlock());
    // These three were true in the source and are back to false: a clone copies the active, shown
    // and command block states but not these flags. Children and destroy subscribers stay with the
    // source too.
    EXPECT_FALSE(clone.IsPathContainer());
    EXPECT_FALSE(clone.ActivationBlocked());
    EXPECT_FALSE(clone.SkipNextActivation());
    EXPECT_EQ(clone.GetChildCount(), 0u);
    EXPECT_FALSE(clone.HasDestroyEvent());
}

TEST_F(BaseTest, DestructionFiresOwnEventFirstThenFreesChildren)
{
    DestroyWatcher watcher(registry);
    auto parent = Make("parent");
    TVBase* a = AddChild(*parent, "a");
    TVBase* b = AddChild(*parent, "b");
    TVBase* grandchild = AddChild(*a, "g");
    TVBase* unwatched = AddChild(*parent, "unwatched");
    parent->SubscribeDestroy<&DestroyWatcher::OnDestroyed>(&watcher, 1);
    parent->SubscribeDestroy<&DestroyWatcher::OnDestroyed>(&watcher, 99);  // already there: keeps tag 1
    a->SubscribeDestroy<&DestroyWatcher::OnDestroyed>(&watcher, 2);
    b->SubscribeDestroy<&DestroyWatcher::OnDestroyed>(&watcher, 3);
    grandchild->SubscribeDestroy<&DestroyWatcher::OnDestroyed>(&watcher, 4);
    // No subscriber, no event: this child dies silently and leaves no entry in the expected list.
    EXPECT_FALSE(unwatched->HasDestroyEvent());

    parent.reset();
    // The parent first, then its children from the last: each before its own children.
    EXPECT_EQ(watcher.heard, (std::vector<std::uint32_t>{1, 3, 2, 4}));
    EXPECT_EQ(registry.LiveEventCount(), 0u);
    // The watcher is still alive here, so its records went away with the events and not through
    // its own destructor.
    EXPECT_EQ(registry.SubscriptionCount(&watcher), 0u);
}

TEST_F(BaseTest, ObjectsDyingInsideADestroyHandlerAreNotCalled)
{
    // The first watcher frees the second while the destroy event fires.
    auto victim = std::make_unique<DestroyWatcher>(registry);
    struct Killer : TVEventTarget {
        explicit Killer(TVEventRegistry& r) : TVEventTarget(&r) {}
        // Points at the test's owning pointer, so the handler can free the other watcher and leave
        // a null that the test can see.
        std::unique_ptr<DestroyWatcher>* victim = nullptr;
        void OnDestroyed() { victim->reset(); }
    } killer(registry);
    killer.victim = &victim;
    auto subject = Make("subject");
    // The order of these two subscriptions matters: the killer must run first, while the victim's
    // record is still waiting its turn in the same fire.
    subject->SubscribeDestroy<&Killer::OnDestroyed>(&killer);
    subject->SubscribeDestroy<&DestroyWatcher::OnDestroyed>(victim.get());
    subject.reset();
    EXPECT_EQ(victim, nullptr);
}

TEST_F(BaseTest, FindByPathTakesTheLastMatchAndFindChildTheFirstExactOne)
{
    auto root = Make("root");
    TVBase* first = AddChild(*root, "Panel");
    // Only the first panel gets a knob, so a path through the later ones must end in null.
    AddChild(*first, "knob");
    TVBase* second = AddChild(*root, "panel");
    TVBase* exact = AddChild(*root, "Panel");

    struct Case {
        std::vector<std::string_view> parts;
        TVBase* expected;
    };
    const std::vector<Case> cases = {
        {{"PANEL"}, exact},             // case ignored; the last of three wins
        {{"panel", "knob"}, nullptr},   // the later panels have no knob: their nil wins
        {{"nothing"}, nullptr},
        {{"panel", "knob", "deeper"}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root->FindByPath(c.parts, 0), c.expected) << c.parts[0];

    // FindChild compares case exactly: "Panel" stops at the first of its two matches, "panel"
    // finds the middle child and "PANEL" finds none.
    EXPECT_EQ(root->FindChild("Panel"), first);
    EXPECT_EQ(root->FindChild("panel"), second);
    EXPECT_EQ(root->FindChild("PANEL"), nullptr);
}

TEST_F(BaseTest, ActivationFollowsItsFlagsAndTheSubtree)
{
    auto root = Make("root");
    TVBase* child = AddChild(*root, "child");
    TVBase* leaf = AddChild(*child, "leaf");

    // The skip flag swallows one activation and clears itself: the first call leaves the root
    // inactive, the second one works.
    root->SetSkipNextActivation(true);
    root->Activate();
    EXPECT_FALSE(root->IsActive());
    EXPECT_FALSE(root->SkipNextActivation());
    root->Activate();
    EXPECT_TRUE(root->IsActive());
    // Activation reaches the grandchild too, not just the direct children.
    EXPECT_TRUE(leaf->IsActive());

    root->Deactivate();
    EXPECT_FALSE(child->IsActive());
    // Set while the root is inactive; unlike the skip flag, the test expects it simply to keep
    // Activate from taking effect.
    root->SetActivationBlocked(true);
    root->Activate();
    EXPECT_FALSE(root->IsActive());
}

TEST_F(BaseTest, BaseHasNoStreamRecord)
{
    auto object = Make("plain");
    // The stream has text in it, so the errors below do not come from an empty source.
    TVStream s = TVStream::FromText("data", "object.bin");
    EXPECT_THROW(object->LoadFromStream(s), TVStreamError);
    EXPECT_THROW(object->LoadMembers(s, 4), TVStreamError);
}

TEST_F(BaseTest, OwningListFreesWhatLeavesItAndDetachGivesItUp)
{
    DestroyWatcher watcher(registry);
    TVObjectList list(registry);
    TVBase* a = list.Add(Make("a"));
    TVBase* b = list.Add(Make("b"));
    a->SubscribeDestroy<&DestroyWatcher::OnDestroyed>(&watcher, 1);
    b->SubscribeDestroy<&DestroyWatcher::OnDestroyed>(&watcher, 2);

    // Detach hands ownership back without freeing, which is why tag 2 is missing from the
    // watcher's list below.
    std::unique_ptr<TVBase> detached = list.Detach(b);
    EXPECT_EQ(detached.get(), b);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_TRUE(list.Remove(a));
    // The object is already freed, so its address serves only as a key that no longer matches an
    // entry.
    EXPECT_FALSE(list.Remove(a));
    EXPECT_EQ(watcher.heard, std::vector<std::uint32_t>{1});
    // An owning list refuses mere references, since it would otherwise free an object that
    // somebody else owns.
    EXPECT_THROW(list.AddReference(*detached), std::logic_error);
    // An index past the end gives null, not an exception.
    EXPECT_EQ(list.At(5), nullptr);
}

TEST_F(BaseTest, DyingObjectHasLeftItsListAlready)
{
    // A child's destroy handler looks at the list: the child is no longer in it.
    struct Inspector : TVEventTarget {
        explicit Inspector(TVEventRegistry& r) : TVEventTarget(&r) {}
        TVObjectList* list = nullptr;
        std::vector<std::size_t> counts;
        void OnDestroyed() { counts.push_back(list->Count()); }
    } inspector(registry);
    TVObjectList list(registry);
    inspector.list = &list;
    for (const char* name : {"a", "b", "c"})
        list.Add(Make(name))->SubscribeDestroy<&Inspector::OnDestroyed>(&inspector);
    list.Remove(list.At(1));
    list.Clear();
    // Removing "b" leaves 2 entries when its handler runs. Clear then takes the rest out one at a
    // time, so the handlers see 1 and 0, not 0 twice.
    EXPECT_EQ(inspector.counts, (std::vector<std::size_t>{2, 1, 0}));
}

TEST_F(BaseTest, ReferringListForgetsObjectsThatDieAndLetsGoOfRemovedOnes)
{
    TVObjectList owner(registry);
    TVBase* a = owner.Add(Make("a"));
    TVBase* b = owner.Add(Make("b"));
    TVBase* c = owner.Add(Make("c"));

    TVObjectList refs(registry, TVObjectList::Ownership::Referring);
    // Three references come from the owner; the extra one to "a" makes four entries.
    refs.AddReferencesFrom(owner);
    refs.AddReference(*a);  // twice: both entries go when it dies
    EXPECT_THROW(refs.Add(Make("owned")), std::logic_error);
    EXPECT_EQ(refs.Count(), 4u);

    owner.Remove(a);
    // Both entries for "a" went with it: 4 - 2 = 2, and "b" moves up to index 0.
    EXPECT_EQ(refs.Count(), 2u);
    EXPECT_EQ(refs.At(0), b);

    refs.Remove(b);
    // Passes when there is no destroy event or when it has no records: the referring list must
    // have withdrawn its watch on "b" while "b" lives on.
    EXPECT_FALSE(b->DestroyEvent() && !b->DestroyEvent()->Empty());
    owner.Remove(b);
    EXPECT_EQ(refs.Count(), 1u);

    {
        TVObjectList shortLived(registry, TVObjectList::Ownership::Referring);
        // This list dies before "c" does, so its destructor has to withdraw the watch.
        shortLived.AddReference(*c);
    }
    owner.Clear();  // c's destroy event must not reach the freed list
    EXPECT_EQ(refs.Count(), 0u);
    EXPECT_EQ(registry.LiveEventCount(), 0u);
}

TEST_F(BaseTest, RemovingManyAtOnceFreesThemInTheOrderGivenAfterAllHaveLeft)
{
    struct Inspector : TVEventTarget {
        explicit Inspector(TVEventRegistry& r) : TVEventTarget(&r) {}
        TVObjectList* list = nullptr;
        std::vector<std::uint32_t> heard;
        std::vector<std::size_t> counts;
        void OnDestroyed(std::uint32_t tag)
        {
            heard.push_back(tag);
            // The count at the time of each death shows whether the other doomed objects had left
            // the list by then.
            counts.push_back(list->Count());
        }
    } inspector(registry);
    TVObjectList list(registry);
    inspector.list = &list;
    std::vector<TVBase*> objects;
    for (std::uint32_t i = 0; i < 6; ++i) {
        objects.push_back(list.Add(Make("o" + std::to_string(i))));
        objects.back()->SubscribeDestroy<&Inspector::OnDestroyed>(&inspector, i);
    }
    TVObjectList refs(registry, TVObjectList::Ownership::Referring);
    refs.AddReferencesFrom(list);
    TVBase* stranger = Make("stranger").release();
    // The stranger is in neither list. This pointer keeps it owned, so it is freed once, at the
    // end of the test.
    std::unique_ptr<TVBase> ownedStranger(stranger);
    const std::vector<TVBase*> doomed = {objects[4], objects[1], stranger, objects[3]};
    // Four pointers are given but only three are in the list; the stranger is skipped and not
    // counted.
    EXPECT_EQ(list.RemoveAll(doomed), 3u);
    // Deaths follow the order of the request, 4, 1, 3, not the order in the list.
    EXPECT_EQ(inspector.heard, (std::vector<std::uint32_t>{4, 1, 3}));
    // All three handlers see 6 - 3 = 3 entries, so every doomed object was taken out before the
    // first was freed.
    EXPECT_EQ(inspector.counts, (std::vector<std::size_t>{3, 3, 3}));
    ASSERT_EQ(list.Count(), 3u);
    // The survivors close up and keep their relative order: 0, 2, 5.
    EXPECT_EQ(list.At(0), objects[0]);
    EXPECT_EQ(list.At(1), objects[2]);
    EXPECT_EQ(list.At(2), objects[5]);
    // The referring list heard of the deaths; removing from it frees nothing.
    EXPECT_EQ(refs.Count(), 3u);
    const std::vector<TVBase*> kept = {objects[0], objects[5]};
    // Taking two of the three references out leaves one, while the owning list keeps its three
    // objects and no new death is heard.
    EXPECT_EQ(refs.RemoveAll(kept), 2u);
    EXPECT_EQ(refs.Count(), 1u);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(inspector.heard.size(), 3u);
    EXPECT_EQ(list.RemoveAll({}), 0u);
}

TEST_F(BaseTest, ListKindChangesOnlyWhileEmpty)
{
    TVObjectList list(registry);
    list.SetOwnsObjects(false);
    EXPECT_FALSE(list.OwnsObjects());
    auto object = Make("x");
    list.AddReference(*object);
    // One entry is enough to fix the kind: owning it now would give the object a second owner
    // besides the local pointer.
    EXPECT_THROW(list.SetOwnsObjects(true), std::logic_error);
    list.Clear();
}

}  // namespace
}  // namespace vt
