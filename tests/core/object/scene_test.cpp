/*
 * Checks how a scene owns objects in separate lists and how paths, clearing, removal, the
 * per-frame update and teardown act on them. The fixture builds each object with one shared event
 * registry and moves it into the scene, so the tests hold only borrowed pointers that end when the
 * scene frees the object. Lookups go through ResolvePath, which may also ask the hooks given to
 * SetServices. The update test has its objects and the scene's hooks write to one journal, whose
 * order is the result.
 */
#include "core/object/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vt {
namespace {

// An object that reports its per-frame update into a journal.
class Ticker : public TVBase {
public:
    // The journal is kept by reference, so it must outlive the ticker; std::make_unique passes it
    // on as an lvalue and no copy is made.
    Ticker(TVEventRegistry& r, std::string name, std::vector<std::string>& journal)
        : TVBase(r), m_journal(journal)
    {
        SetName(std::move(name));
    }
    void Update() override
    {
        // The name is written before the hook runs, so the entry stands whatever the hook does to
        // other objects.
        m_journal.push_back(Name());
        if (onUpdate)
            onUpdate();
    }
    void OnFrame() { m_journal.push_back(Name() + ":frame"); }
    std::function<void()> onUpdate;

private:
    std::vector<std::string>& m_journal;
};

// Members are destroyed in reverse order, so the scene and its objects go before the registry they
// were built with.
class SceneTest : public ::testing::Test {
protected:
    // Returns a borrowed pointer, as the scene owns the object. The container flag matters only
    // for objects in the middle of a path: a plain object can still be the last word, as
    // "global.door" shows.
    TVBase* Add(TVSceneList list, std::string name, bool container = false)
    {
        auto object = std::make_unique<TVBase>(registry);
        object->SetName(std::move(name));
        object->SetPathContainer(container);
        return scene.AddObject(std::move(object), list);
    }
    // Takes the registry from the parent, so parent and child share one, and the helper can stay
    // static.
    static TVBase* Child(TVBase& parent, std::string name, bool container = false)
    {
        auto object = std::make_unique<TVBase>(parent.Events());
        object->SetName(std::move(name));
        object->SetPathContainer(container);
        return parent.AddChild(std::move(object));
    }

    TVEventRegistry registry;
    TVScene scene{registry};
};

TEST_F(SceneTest, ResolvePathFollowsTheListWordsAndObjectNames)
{
    TVBase* door = Add(TVSceneList::Global, "door");
    Add(TVSceneList::Global, "a");  // same name, not a path container: skipped for deeper paths
    TVBase* a2 = Add(TVSceneList::Global, "a", true);
    TVBase* b = Child(*a2, "b", true);
    TVBase* leaf = Child(*b, "Leaf");
    TVBase* panel = Add(TVSceneList::Node, "panel");
    TVBase* shared = Add(TVSceneList::Shared, "music");
    TVBase* rain = Add(TVSceneList::Shared, "rain-sound");
    TVBase* sequence = Add(TVSceneList::Shared, "sequence");
    std::string askedSequence;
    // The two hooks get different text. For "shared.sound.rain" findSound gets only "rain", while
    // findSequence gets the whole path, prefix included.
    scene.SetServices({.findSound = [&](std::string_view name) { return name == "rain" ? rain : nullptr; },
                    .findSequence =
                        [&](std::string_view path) {
                            askedSequence = path;
                            return sequence;
                        },
                    .beforeUpdate = nullptr,
                    .afterUpdate = nullptr});
    // The current node's name serves as the first path word for the node list, next to the fixed
    // words "global" and "shared".
    scene.SetCurrentNodeName("w1_z01_n020");

    struct Case {
        std::string_view path;
        TVBase* expected;
    };
    // The first word is compared exactly, so "Global.door" finds nothing, while object names
    // ignore case, so "global.A.B.leaf" walks a, b and Leaf. A list word alone, an empty word
    // between dots and an unknown name all give null.
    const std::vector<Case> cases = {
        {"", nullptr},
        {"global", nullptr},
        {"NULL.door", nullptr},
        {"global.Door", door},
        {"Global.door", nullptr},
        {"global.a.b", b},
        {"global.A.B.leaf", leaf},
        {"global.a.b.missing", nullptr},
        {"global.door.x", nullptr},  // not a path container
        {"shared.music", shared},
        {"shared.sound.rain", rain},
        {"shared.sound.thunder", nullptr},
        {"shared.sound", nullptr},
        {"shared.sound.sequence.wind.a", sequence},
        {"w1_z01_n020.panel", panel},
        {"w1_z01_n021.panel", nullptr},
        {"global..door", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene.ResolvePath(c.path), c.expected) << "\"" << c.path << "\"";
    EXPECT_EQ(askedSequence, "shared.sound.sequence.wind.a");

    // The panel is still in the node list here; only the word that leads to it has changed, so the
    // old path no longer resolves.
    scene.SetCurrentNodeName("w1_z01_n030");
    EXPECT_EQ(scene.ResolvePath("w1_z01_n020.panel"), nullptr);
}

TEST_F(SceneTest, LongPathsAndMissingHooksResolveSafely)
{
    TVBase* parent = Add(TVSceneList::Global, "p", true);
    std::string path = "global.p";
    // Builds a path of 42 words: "global", "p" and forty times "n". Each new child becomes the
    // parent of the next, so `parent` ends as the deepest object.
    for (int i = 0; i < 40; ++i) {
        parent = Child(*parent, "n", true);
        path += ".n";
    }
    EXPECT_EQ(scene.ResolvePath(path), parent);
    // No services were set in this test, so the sound and sequence paths must give null without
    // calling a hook.
    EXPECT_EQ(scene.ResolvePath("shared.sound.rain"), nullptr);
    EXPECT_EQ(scene.ResolvePath("shared.sound.sequence.x"), nullptr);
}

TEST_F(SceneTest, ClearListsFreesByMask)
{
    TVBase* node = Add(TVSceneList::Node, "n");
    Add(TVSceneList::Shared, "s");
    Add(TVSceneList::Global, "g");
    // These two lists only refer to the node and do not own it, so they must let go of it when the
    // node list is cleared.
    scene.CubeNodes().AddReference(*node);
    scene.HeatObjects().AddReference(*node);

    scene.ClearLists(kSceneNodeListsBit);
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 0u);
    EXPECT_EQ(scene.CubeNodes().Count(), 0u);
    EXPECT_EQ(scene.HeatObjects().Count(), 0u);
    EXPECT_EQ(scene.List(TVSceneList::Shared).Count(), 1u);
    EXPECT_EQ(scene.List(TVSceneList::Global).Count(), 1u);
    scene.ClearLists(kSceneGlobalListBit);
    EXPECT_EQ(scene.List(TVSceneList::Shared).Count(), 1u);
    EXPECT_EQ(scene.List(TVSceneList::Global).Count(), 0u);
    // Reaches the shared list, which neither of the two masks above touched.
    scene.ClearAll();
    EXPECT_EQ(scene.List(TVSceneList::Shared).Count(), 0u);
}

TEST_F(SceneTest, RemoveObjectFreesFromTheNamedListOnly)
{
    TVBase* node = Add(TVSceneList::Node, "n");
    scene.CubeNodes().AddReference(*node);
    // Naming the wrong list returns false and leaves the object alive, which is why the next call
    // can still free it.
    EXPECT_FALSE(scene.RemoveObject(node, TVSceneList::Global));
    EXPECT_TRUE(scene.RemoveObject(node, TVSceneList::Node));
    EXPECT_EQ(scene.CubeNodes().Count(), 0u);  // left the referring list when it died
    EXPECT_EQ(SceneListOfKind(2), TVSceneList::Global);
    EXPECT_FALSE(SceneListOfKind(3).has_value());
    // Number 8 maps to the frame event itself, compared by address; a number without an event
    // gives null.
    EXPECT_EQ(scene.EventByNumber(8), &scene.FrameEvent());
    EXPECT_EQ(scene.EventByNumber(5), nullptr);
}

TEST_F(SceneTest, UpdateRunsGlobalSharedNodeThenTheFrameEvent)
{
    std::vector<std::string> journal;
    auto add = [&](TVSceneList list, const char* name) {
        // The downcast holds because AddObject returns the very object made here as a Ticker.
        return static_cast<Ticker*>(scene.AddObject(std::make_unique<Ticker>(registry, name, journal), list));
    };
    Ticker* node = add(TVSceneList::Node, "node");
    // Added after `node`, so its turn in the list is still to come when the hook of `node` frees
    // it.
    Ticker* doomed = add(TVSceneList::Node, "doomed");
    // The lists are filled in the reverse of the expected order, so the journal shows the order of
    // the lists and not that of insertion.
    add(TVSceneList::Shared, "shared");
    add(TVSceneList::Global, "global");
    // Both subscribe, yet only "node:frame" may appear: the subscription of the freed object has
    // to go with it before the event fires.
    scene.FrameEvent().Add<&Ticker::OnFrame>(node);
    scene.FrameEvent().Add<&Ticker::OnFrame>(doomed);
    scene.SetServices({.findSound = nullptr,
                    .findSequence = nullptr,
                    .beforeUpdate = [&] { journal.push_back("before"); },
                    .afterUpdate = [&] { journal.push_back("after"); }});
    // An object freeing another during the update: the freed one is not called again.
    node->onUpdate = [&] { scene.RemoveObject(doomed, TVSceneList::Node); };

    scene.Update();
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "global", "shared", "node", "node:frame", "after"}));
}

TEST_F(SceneTest, ObjectsMayUseTheScenesEventsWhileTheSceneTearsDown)
{
    // Each node object unsubscribes from the frame event when it dies, and a
    // global object is watched by a node object's reference-like handler.
    struct Subscriber : TVBase {
        Subscriber(TVEventRegistry& r, TVScene& s) : TVBase(r), scene(s)
        {
            // The object keeps a reference to the scene and uses its events in both constructor
            // and destructor, so those events must still exist while the scene frees its objects.
            scene.FrameEvent().Add<&Subscriber::OnFrame>(this);
            scene.NodeLeavingEvent().Add<&Subscriber::OnFrame>(this);
        }
        ~Subscriber() override
        {
            scene.FrameEvent().Remove<&Subscriber::OnFrame>(this);
            scene.NodeLeavingEvent().Remove<&Subscriber::OnFrame>(this);
        }
        void OnFrame() {}
        void OnGlobalGone() { globalGone = true; }
        TVScene& scene;
        bool globalGone = false;
    };
    // A scene of its own, so that its whole destruction runs inside the test and the registry can
    // be checked afterwards.
    auto local = std::make_unique<TVScene>(registry);
    for (int i = 0; i < 3; ++i)
        local->AddObject(std::make_unique<Subscriber>(registry, *local), TVSceneList::Node);
    auto* global = local->AddObject(std::make_unique<Subscriber>(registry, *local), TVSceneList::Global);
    auto* watcher = static_cast<Subscriber*>(local->List(TVSceneList::Node).At(0));
    // Ties objects of two lists together, so the teardown has to cope with a subscription that
    // crosses lists.
    global->SubscribeDestroy<&Subscriber::OnGlobalGone>(watcher);
    local.reset();
    EXPECT_EQ(registry.LiveEventCount(), 0u);
}

}  // namespace
}  // namespace vt
