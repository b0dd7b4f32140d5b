/*
 * Tests the load lists behind a node change and the tables that feed them: the name lists in the
 * archives, the special rules and the quality table. The fixture writes small archives to a
 * temporary directory, mounts them and drives one registry, one scene and one loader. A list first
 * takes marks and names, and objects come and go when it is committed, so LoadNode keeps a fixed
 * order of filling, deactivating, committing, binding and activating. Recorder objects write their
 * life-cycle calls into one shared vector, which lets a test compare the order across objects.
 */
#include "core/loading/load_lists.h"

#include <gtest/gtest.h>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using testkit::M4BFolder;

using testkit::LogCapture;

// Type id 1: a name and nothing else.
class Named : public TVBase {
public:
    explicit Named(TVEventRegistry& events) : TVBase(events) {}
    // The name is the whole payload, so a record of this type can be built from a single string,
    // as NamedRecord does.
    void LoadFromStream(TVStream& s) override { SetName(ReadString(s)); }
};

// Wraps the written name in an object record with type id 1. The id must be the one the fixture
// registers for Named, or the registry would have no factory for the record.
std::vector<std::byte> NamedRecord(std::string_view name)
{
    TVStreamWriter w;
    WriteString(w, name);
    return testkit::ObjectRecord(1, w.Bytes());
}

// Writes "<name>:<call>" for every life-cycle call, and what its members bound.
class Recorder : public TVAIObject {
public:
    // The vector belongs to the fixture and is declared after the scene, so it is destroyed before
    // it. Recorder therefore has no destructor that writes a note.
    Recorder(TVScene& scene, std::vector<std::string>& calls) : TVAIObject(scene), m_calls(calls) {}
    void Create(std::string_view name) override
    {
        // The base call comes first because Note puts Name() in front of the call, and the name
        // arrives here as an argument, not in the constructor.
        TVAIObject::Create(name);
        Note("Create");
    }
    void BindReferences() override
    {
        Note("BindReferences");
        // The lamp and music files are empty, so this also runs for objects whose file has no
        // m_panel line.
        BindRef(panel, "m_panel", "NULL.none");
    }
    void BindMembers() override
    {
        Note("BindMembers");
        // Looked up while binding, when the common list has long been committed and both node
        // lists have been too. In the door's file the member is global.state, an object of the
        // common list.
        state = GetMemberObject("m_state");
        // Start, Tick and Stop reach the object through these subscriptions and not through
        // activation: the lamp is never activated in the life-cycle test, yet it is started,
        // ticked and stopped.
        SubscribeStart();
        SubscribeTick();
        SubscribeStop();
    }
    void Activate() override { Note("Activate"); }
    void Deactivate() override { Note("Deactivate"); }
    void Start() override { Note("Start"); }
    void Tick() override { Note("Tick"); }
    void Stop() override { Note("Stop"); }

    std::unique_ptr<TVBaseRef> panel;
    TVBase* state = nullptr;

private:
    void Note(std::string_view call) { m_calls.push_back(Name() + ":" + std::string(call)); }
    std::vector<std::string>& m_calls;
};

class LoadListsTest : public ::testing::Test {
protected:
    LoadListsTest()
    {
        // The ids must agree with those the tests pass to ObjectRecord: 1 for Named, 40 for state
        // variables and 65 for the quality table.
        registry.RegisterTypeId(1, {"Named", MakeObjectFactory<Named>()});
        registry.RegisterTypeId(40, {"TVStateVariable", MakeObjectFactory<TVStateVariable>()});
        registry.RegisterTypeId(65, {"TVQuality", MakeObjectFactory<TVQuality>(), false});
        // The key is the directory below ai in a behaviour's path, as in
        // /node/ai/recorder/door.ai. The factory captures the fixture so that every Recorder
        // writes to the same vector.
        registry.RegisterBehaviourClass("recorder", [this](TVClassRegistry& r) -> std::unique_ptr<TVAIObject> {
            return std::make_unique<Recorder>(r.Scene(), calls);
        });
    }

    void Mount(const M4BFolder& archive, std::string_view at)
    {
        // Frees the mount point for the next archive, since one test may mount several at the same
        // place. On the first call nothing is mounted there yet.
        files.Unmount(at);
        // The counter gives a0.m4b, a1.m4b and so on, so a new archive does not overwrite the file
        // of an earlier one.
        const auto path = dir.WriteFile("a" + std::to_string(m_archives++) + ".m4b",
                                        testkit::WriteFolderTableArchive(archive));
        ASSERT_TRUE(files.MountExternal(path, at));
    }

    // The node loader's order of work for one node.
    void LoadNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node, const M4BFolder& archive)
    {
        // The new archive is mounted before the leaving event, so handlers of that event already
        // see the new files under /node while the old objects still exist.
        Mount(archive, "/node");
        scene.NodeLeavingEvent().Fire();
        registry.ResetLoadSerial();
        loader.LoadSharedList(world, zone, node);
        loader.LoadNodeList();
        // Runs between filling and committing: by now the lists know which entries are to go, and
        // their objects still exist. Kept entries stay active, as the music behaviour shows on the
        // second load.
        DeactivateLoadedObjects(loader.SharedList());
        DeactivateLoadedObjects(loader.NodeList());
        // Shared objects are created under a name that belongs to no node of the tests, and the
        // real name is set just before the node's own objects are created.
        scene.SetCurrentNodeName("w9_z99_n999");
        loader.SharedList().Commit();
        // The zeros are fixed text, so the name is right for one-digit zones and two-digit nodes:
        // 1, 1, 20 gives w1_z01_n020.
        scene.SetCurrentNodeName("w" + std::to_string(world) + "_z0" + std::to_string(zone) + "_n0" +
                                 std::to_string(node));
        loader.NodeList().Commit();
        // Binding waits for both commits, so a member can name an object of either list whatever
        // the load order.
        registry.BindNewBehaviours();
        ActivateLoadedObjects(loader.SharedList());
        ActivateLoadedObjects(loader.NodeList());
        scene.NodeLoadedEvent().Fire();
    }

    LogCapture log;
    testkit::TempDir dir;
    // Declared ahead of the scene, which is built on it; the registry in turn needs the scene and
    // the files, and the loader needs the registry. Reordering these members would hand out
    // references to unbuilt objects.
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVLoaderRegistry loader{registry};
    std::vector<std::string> calls;

private:
    int m_archives = 0;
};

TEST_F(LoadListsTest, BinarizerLogsListResourceNamesAndSurviveDamage)
{
    const std::vector<std::string> names = {"/node/a", "/node/ai/recorder/b.ai", "/node/c"};
    auto log3 = testkit::BinarizerLog(names);
    auto truncated = log3;
    // Cuts into the last of the three names, so the two whole ones before it must still come back,
    // with one warning.
    truncated.resize(truncated.size() - 3);
    auto huge = log3;
    // Four bytes of 0xFF read as the same huge number in either byte order. The reader must refuse
    // it without trying to reserve room for that many names.
    huge[8] = huge[9] = huge[10] = huge[11] = std::byte{0xFF};

    struct Case {
        const char* label;
        // Without a value the file is left out of the archive altogether, which must give an empty
        // list and no warning.
        std::optional<std::vector<std::byte>> bytes;
        std::vector<std::string> expected;
        std::size_t warnings;
    };
    const std::vector<Case> cases = {
        {"whole", log3, names, 0},
        {"missing", std::nullopt, {}, 0},
        {"truncated", truncated, {names[0], names[1]}, 1},
        {"huge count", huge, {}, 1},
        {"shorter than its header", testkit::BytesOf("ruv"), {}, 1},
    };
    for (const Case& c : cases) {
        M4BFolder archive;
        if (c.bytes)
            archive.AddFile("binarizer_loader.log", *c.bytes);
        // Keeps the archive from being empty in the case where the log is left out.
        archive.AddFile("other.bin", "x");
        Mount(archive, "/node");
        // The captured log grows over all cases, so each case compares against the count taken
        // just before its own read.
        const std::size_t before = log.Count("WARNING: Error loading resource file \"/node/binarizer_loader.log\"");
        EXPECT_EQ(loader.ReadBinarizerLog(TVLoaderRegistry::kNodeLog), c.expected) << c.label;
        EXPECT_EQ(log.Count("WARNING: Error loading resource file \"/node/binarizer_loader.log\""),
                  before + c.warnings)
            << c.label;
    }
}

TEST_F(LoadListsTest, SpecialRulesMatchNodesWithZeroAsAWildcard)
{
    const std::vector<testkit::SpecialRule> rules = {
        {"/shared/everywhere", "all", "0,0,0"},
        {"/shared/zone46", "", "4,6,0"},
        {"/shared/bad", "", "4,x,0"},  // not numbers: logged and skipped
        {"/shared/exact", "", "4,6,260"},
        {"/shared/short", "", "4,6"},  // not three pieces: ignored
    };
    M4BFolder shared;
    // The added lines have no equals sign, no value or no key. None of them may turn into a rule
    // or disturb the ones before.
    shared.AddFile("special_loader.txt", testkit::SpecialLoaderText(rules) + "junk line\nfile=\n=\n");
    shared.AddFile("special_loader2.txt", "file=/shared/demo\nnode=0,0,0\n");
    Mount(shared, "/shared");

    loader.LoadSpecialList(TVEdition::Full);
    struct Case {
        std::uint8_t world, zone;
        std::uint16_t node;
        std::vector<std::string> files;
    };
    // The names come back in file order. For 4, 6, 260 the patterns 0,0,0 and 4,6,0 and 4,6,260
    // all match; for 4, 6, 10 the last one drops out.
    for (const Case& c : std::vector<Case>{
             {4, 6, 260, {"/shared/everywhere", "/shared/zone46", "/shared/exact"}},
             {4, 6, 10, {"/shared/everywhere", "/shared/zone46"}},
             {4, 5, 260, {"/shared/everywhere"}},
             {1, 1, 20, {"/shared/everywhere"}},
         })
        EXPECT_EQ(loader.MatchSpecialRules(c.world, c.zone, c.node), c.files) << int(c.world) << int(c.zone) << c.node;
    // One warning for each of the four matches above and none from loading: the numbers of a rule
    // are read when it is matched, even for a node in another world.
    EXPECT_EQ(log.Count("WARNING: Special loader rule \"node=4,x,0\""), 4u);

    // Loading again replaces the old rules, so /shared/everywhere is gone although it would match
    // this node too.
    loader.LoadSpecialList(TVEdition::ShortDemo);
    EXPECT_EQ(loader.MatchSpecialRules(1, 1, 20), (std::vector<std::string>{"/shared/demo"}));
    // With nothing mounted the file cannot be found, and the list must end up empty instead of
    // keeping the demo's rules.
    files.Unmount("/shared");
    loader.LoadSpecialList(TVEdition::Full);
    EXPECT_TRUE(loader.SpecialLines().empty());
}

TEST_F(LoadListsTest, QualityTablesGiveTheLastPairOfTheLevel)
{
    const std::vector<testkit::QualityEntry> entries = {
        {"door", {{1, 5}, {2, 7}, {1, 9}}},
        {"Lamp", {{0, 1}}},
        {"door", {{1, 100}}},  // a second entry of a name is never found
        {"last", {{3, 4}, {3, 6}}},
    };
    TVQuality quality(events);
    TVStream s = TVStream::FromBytes(testkit::QualityRecord("quality", entries), "quality.bin");
    quality.LoadFromStream(s);
    EXPECT_EQ(quality.Name(), "quality");
    // The reader must use up exactly its own record.
    EXPECT_TRUE(s.AtEnd());

    struct Case {
        std::string_view name;
        std::int32_t level;
        std::int32_t value;
    };
    // For the door at level 1 the pairs 1,5 and 1,9 both fit and the later one wins, giving 9. A
    // level or name not in the table gives 0, and LAMP finds Lamp because case does not count.
    for (const Case& c : {Case{"door", 1, 9}, Case{"door", 2, 7}, Case{"door", 3, 0}, Case{"LAMP", 0, 1},
                          Case{"last", 3, 6}, Case{"unknown", 1, 0}})
        EXPECT_EQ(quality.Lookup(c.name, c.level), c.value) << c.name << " " << c.level;

    // A damaged table fails as a stream error and keeps what was loaded.
    auto bytes = testkit::QualityRecord("other", entries);
    // The cuts fall one byte before the end, at 20 bytes and at 3 bytes. Since the old name and
    // values must survive each of them, a load may replace them only after the whole record has
    // been read.
    for (std::size_t cut : {bytes.size() - 1, std::size_t{20}, std::size_t{3}}) {
        TVStream shortStream = TVStream::FromBytes({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)}, "q");
        EXPECT_THROW(quality.LoadFromStream(shortStream), TVStreamError);
        EXPECT_EQ(quality.Name(), "quality");
        EXPECT_EQ(quality.Lookup("door", 1), 9);
    }
}

// Many shared names through keeps, unloads, marks taken back and given
// again, checked against what the list must hold: the entries in load order,
// the scene list in the same order, the kept objects untouched.
TEST_F(LoadListsTest, TheSharedListKeepsLoadsAndUnloadsManyNamesInOrder)
{
    M4BFolder shared;
    constexpr int kNames = 300;
    auto name = [](int i) { return "/shared/objects/v" + std::to_string(i); };
    for (int i = 0; i < kNames; ++i) {
        TVValue cell(TVValueKind::U32);
        cell.SetU32(static_cast<std::uint32_t>(i));
        shared.AddFile("objects/v" + std::to_string(i) + ".bin",
                       testkit::ObjectRecord(40, testkit::StateVariableRecord("v" + std::to_string(i), cell)));
    }
    Mount(shared, "/shared");
    TVLoadList& list = loader.SharedList();
    auto names = [&] {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list.Count(); ++i)
            out.push_back(list.At(i).Name());
        return out;
    };
    auto sceneNames = [&] {
        std::vector<std::string> out;
        // The path is rebuilt from the object's own name, which works because each file is named
        // after the variable it holds. Both lists can then be compared with the same expected
        // names.
        for (TVBase* object : scene.List(TVSceneList::Shared))
            out.push_back("/shared/objects/" + object->Name());
        return out;
    };

    // On the empty list this marks nothing; it opens the same mark, add and commit round as the
    // later ones.
    list.MarkAll();
    for (int i = 0; i < kNames; i += 2)
        list.AddName(name(i));
    list.AddName(name(0));  // pending already: nothing
    EXPECT_EQ(list.PendingCount(), static_cast<std::size_t>(kNames / 2));
    list.Commit();
    std::vector<std::string> expected;
    for (int i = 0; i < kNames; i += 2)
        expected.push_back(name(i));
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(sceneNames(), expected);
    // The address is kept to prove later that the entry was not reloaded. Name 10 is chosen
    // because 10 % 6 is 4, which puts it among the kept ones.
    TVBase* kept = list.Find(name(10))->Object();

    // Every third of the even names is kept, the odd ones are new; a mark
    // taken back and given again keeps its entry for the unload.
    list.MarkAll();
    EXPECT_EQ(list.UnloadCount(), static_cast<std::size_t>(kNames / 2));
    for (int i = 0; i < kNames; ++i)
        if (i % 2 == 1 || i % 6 == 4)
            list.AddName(name(i));
    // This entry has already lost its mark in the loop, so the count must not drop again: 150
    // marked less 50 kept leaves 100.
    list.AddName(name(10));
    EXPECT_EQ(list.UnloadCount(), static_cast<std::size_t>(kNames / 2 - kNames / 6));
    list.Commit();
    expected.clear();
    // Kept entries stay in front in their old order, v4, v10 up to v298, and the 150 odd names
    // follow as they were added, 200 in all.
    for (int i = 0; i < kNames; i += 2)
        if (i % 6 == 4)
            expected.push_back(name(i));
    for (int i = 1; i < kNames; i += 2)
        expected.push_back(name(i));
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(sceneNames(), expected);
    EXPECT_EQ(list.Find(name(10))->Object(), kept);
    EXPECT_EQ(list.Find(name(0)), nullptr);
    EXPECT_EQ(list.UnloadCount(), 0u);

    // A round without any added name unloads the whole list.
    list.MarkAll();
    list.Commit();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(scene.List(TVSceneList::Shared).Count(), 0u);
    EXPECT_EQ(list.Find(name(1)), nullptr);
}

TEST_F(LoadListsTest, ANodeLoadRunsTheLifeCycleInOrderAndKeepsSharedObjects)
{
    M4BFolder common;
    TVValue flag(TVValueKind::Bool);
    flag.SetBool(true);
    common.AddFile("objects/state.bin", testkit::ObjectRecord(40, testkit::StateVariableRecord("state", flag)));
    // The lamp's pair is for level 0, the level passed to SetQualityMode below, and its value 1
    // becomes the lamp's QualityOff.
    common.AddFile("objects/quality.bin",
                   testkit::ObjectRecord(65, testkit::QualityRecord("quality", std::vector<testkit::QualityEntry>{
                                                                                   {"lamp", {{0, 1}}}})));
    common.AddFile("binarizer_loader.log", testkit::BinarizerLog(std::vector<std::string>{
                                               "/common/objects/state", "/common/objects/quality", "/common/missing"}));
    Mount(common, "/common");

    M4BFolder shared;
    // The zero lets the rule match any node of world 1, zone 1: nodes 20 and 21 keep the music,
    // and the load of 2, 1, 10 drops it.
    shared.AddFile("special_loader.txt",
                   testkit::SpecialLoaderText(std::vector<testkit::SpecialRule>{{"/shared/ai/recorder/music.ai", "", "1,1,0"}}));
    shared.AddFile("ai/recorder/music.ai", "");
    Mount(shared, "/shared");

    auto nodeArchive = [](std::string_view extra) {
        M4BFolder node;
        node.AddFile("objects/panel.bin", NamedRecord("panel"));
        // The panel path stays that of node 20 in every archive, so it is resolved by the test
        // after the first load only.
        node.AddFile("ai/recorder/door.ai", testkit::MemberLines()
                                                .String("m_panel", "w1_z01_n020.panel")
                                                .String("m_state", "global.state")
                                                .Text());
        node.AddFile("ai/recorder/lamp.ai", "");
        node.AddFile(std::string(extra) + ".bin", NamedRecord(extra));
        node.AddFile("binarizer_loader.log",
                     testkit::BinarizerLog(std::vector<std::string>{"/node/objects/panel", "/node/ai/recorder/door.ai",
                                                                    "/node/ai/recorder/lamp.ai", "/node/" + std::string(extra)}));
        return node;
    };

    registry.SetQualityMode(true, 0);
    // The common list is committed before any node is loaded, because the lamp needs the quality
    // table and the door needs global.state.
    loader.LoadCommonList();
    loader.CommonList().Commit();
    ASSERT_EQ(scene.List(TVSceneList::Global).Count(), 2u);
    EXPECT_EQ(loader.CommonList().At(2).loaded, false);  // missing: reported by nobody, kept unloaded

    loader.LoadSpecialList(TVEdition::Full);
    LoadNode(1, 1, 20, nodeArchive("first"));
    ASSERT_EQ(scene.List(TVSceneList::Node).Count(), 4u);
    ASSERT_EQ(scene.List(TVSceneList::Shared).Count(), 1u);
    TVBase* music = scene.List(TVSceneList::Shared).At(0);
    auto* door = dynamic_cast<Recorder*>(scene.ResolvePath("w1_z01_n020.door"));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->panel->Resolve(), scene.ResolvePath("w1_z01_n020.panel"));
    EXPECT_EQ(door->state, scene.ResolvePath("global.state"));
    EXPECT_NE(door->state, nullptr);
    EXPECT_EQ(scene.ResolvePath("w1_z01_n020.lamp")->QualityOff(), 1);
    scene.Update();

    // The lamp has no Activate because its QualityOff is 1, but it is bound, started and ticked
    // like the others. Every BindMembers follows the last Create.
    const std::vector<std::string> firstLoad = {
        "music:Create",  "music:BindReferences", "door:Create",    "door:BindReferences", "lamp:Create",
        "lamp:BindReferences", "music:BindMembers", "door:BindMembers", "lamp:BindMembers", "music:Activate",
        "door:Activate", "music:Start",          "door:Start",     "lamp:Start",          "music:Tick",
        "door:Tick",     "lamp:Tick"};
    EXPECT_EQ(calls, firstLoad);

    calls.clear();
    LoadNode(1, 1, 21, nodeArchive("second"));
    // The shared behaviour stays loaded and active; the node's are loaded anew.
    EXPECT_EQ(scene.List(TVSceneList::Shared).At(0), music);
    EXPECT_EQ(loader.SharedList().Count(), 1u);
    EXPECT_TRUE(loader.SharedList().At(0).active);
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 4u);
    EXPECT_EQ(scene.ResolvePath("w1_z01_n021.first"), nullptr);
    EXPECT_NE(scene.ResolvePath("w1_z01_n021.second"), nullptr);
    // Start and Stop surround each node, while Activate and Deactivate surround the time an object
    // is loaded. The music therefore gets only Stop and Start, and the lamp, never activated, gets
    // no Deactivate.
    const std::vector<std::string> secondLoad = {
        "music:Stop",   "door:Stop",         "lamp:Stop",           "door:Deactivate",
        "door:Create",  "door:BindReferences", "lamp:Create",        "lamp:BindReferences",
        "door:BindMembers", "lamp:BindMembers", "door:Activate",    "music:Start",
        "door:Start",   "lamp:Start"};
    EXPECT_EQ(calls, secondLoad);

    // A node without its shared rule unloads the shared behaviour.
    calls.clear();
    LoadNode(2, 1, 10, nodeArchive("third"));
    EXPECT_EQ(scene.List(TVSceneList::Shared).Count(), 0u);
    // The three Stop calls take places 0 to 2. The shared list is deactivated before the node
    // list, so the music comes next.
    EXPECT_EQ(calls.at(3), "music:Deactivate");
}

}  // namespace
}  // namespace vt
