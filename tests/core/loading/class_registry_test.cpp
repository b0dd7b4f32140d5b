/*
 * Exercises a TVClassRegistry from outside: small classes are registered by type id, by object
 * class name or by behaviour key, records are written byte by byte into an archive, and the loaded
 * objects and the captured log are then compared with what was written. A record helper writes
 * fields in the order its class reads them back, so the two have to change together. LoadOne
 * carries most loads from bytes to object: it builds an archive, mounts it at "/node" in place of
 * the previous one and calls LoadObject. The registry, scene and log live as long as one test, so
 * load serials, the current file version and the message counts run on from one load to the next
 * inside it.
 */
#include "core/loading/class_registry.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/load_lists.h"
#include "core/log.h"
#include "core/object/base_ref.h"
#include "core/object/scene.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using testkit::M4BFolder;

using testkit::LogCapture;

// --- small classes of the shapes the game's classes have ---------------------------

// Type id 1: a name and a u32; remembers the object whose record held it.
class Plain : public TVBase {
public:
    explicit Plain(const TVClassContext& context) : TVBase(context.registry.Events()), owner(context.owner) {}
    void LoadFromStream(TVStream& s) override
    {
        SetName(ReadString(s));
        value = s.ReadU32();
    }
    // Comes from the context at construction, before the record is read, so a Folder entry can be
    // checked against the folder that holds it.
    TVBase* owner;
    std::uint32_t value = 0;
};

// Type id 2: a name, one data object by reference, then a u32.
class Holder : public TVBase {
public:
    // The registry is kept because nested reads go back through it. A reference has no fixed size,
    // so the u32 behind it shows whether the reference took exactly its own bytes.
    explicit Holder(TVClassRegistry& registry) : TVBase(registry.Events()), m_registry(registry) {}
    void LoadFromStream(TVStream& s) override
    {
        SetName(ReadString(s));
        child = m_registry.ReadObjectReference(s);
        tail = s.ReadU32();
    }
    TVResourceRef<TVResource> child;
    std::uint32_t tail = 0;

private:
    TVClassRegistry& m_registry;
};

// Type id 3: a name and a counted list of objects of any type id.
class Folder : public TVBase {
public:
    explicit Folder(TVClassRegistry& registry) : TVBase(registry.Events()), m_registry(registry) {}
    void LoadFromStream(TVStream& s) override
    {
        SetName(ReadString(s));
        // An entry goes straight into Children() with this folder as its owner. An entry that
        // fails has to end the whole read, since the position of the next one is then unknown.
        for (std::uint32_t n = s.ReadU32(); n > 0; --n)
            m_registry.ReadDataEntry(s, Children(), this);
    }

private:
    TVClassRegistry& m_registry;
};

// Type id 4: a class whose construction fails on the game's data (a file it
// depends on is damaged, say).
class Throwing : public TVBase {
public:
    // Throws from the constructor body, so the TVBase part is already built and is destroyed
    // again, while LoadFromStream is not reached.
    explicit Throwing(TVEventRegistry& events) : TVBase(events) { throw TVDataError("a damaged palette"); }
};

// Type id 6: its record's first byte picks what goes wrong while it loads: a
// stream error, a data error, or one of the faults of the program (a `.at()`
// out of range, a broken invariant, something that is no std::exception).
class Faulty : public TVBase {
public:
    explicit Faulty(TVEventRegistry& events) : TVBase(events) {}
    void LoadFromStream(TVStream& s) override
    {
        // Case 0 has no break and relies on Fail not returning; otherwise control would run on
        // into case 1.
        switch (s.ReadU8()) {
        case 0: s.Fail("a record that lies");
        case 1: throw TVDataError("a value the file cannot hold");
        // at(3) on an empty vector throws std::out_of_range, which is itself a std::logic_error,
        // so a handler for the latter would also catch this one.
        case 2: (void)std::vector<int>{}.at(3); break;
        case 3: throw std::logic_error("an invariant that does not hold");
        case 4: throw 42;
        default: break;
        }
    }
};

// "test::Data" and "atlas::Node": a name from version 5 on, then a u32.
class Data : public TVResource {
public:
    explicit Data(TVClassRegistry& registry) : m_registry(registry) {}
    void LoadFromStream(TVStream& s) override
    {
        // Recorded at the moment of reading, because the registry's file version changes as files
        // are entered and left. Before any external file has been read it is 0, and no name is
        // expected.
        version = m_registry.FileVersion();
        if (version >= 5)
            SetName(ReadString(s));
        value = s.ReadU32();
    }
    std::int32_t version = -1;
    std::uint32_t value = 0;

private:
    TVClassRegistry& m_registry;
};

// "test::Pair": two objects by reference.
class PairData : public TVResource {
public:
    explicit PairData(TVClassRegistry& registry) : m_registry(registry) {}
    void LoadFromStream(TVStream& s) override
    {
        first = m_registry.ReadObjectReference(s);
        // Sampled between the two references: if the first one was an external file, a version
        // left behind by it would show here.
        versionBetween = m_registry.FileVersion();
        second = m_registry.ReadObjectReference(s);
    }
    TVResourceRef<TVResource> first;
    TVResourceRef<TVResource> second;
    std::int32_t versionBetween = -1;

private:
    TVClassRegistry& m_registry;
};

// The behaviour behind the key "testdoor". Loading one leaves its members unread; they are filled
// in when the registry's BindNewBehaviours leads to BindMembers.
class Door : public TVAIObject {
public:
    using TVAIObject::TVAIObject;
    void BindMembers() override
    {
        ReadMember(speed, "m_speed", 1.0f);
        if (speed < 0)  // stands for a member that names an object of another class
            throw TVInvalidCastError("m_speed", typeid(Door), typeid(TVQuality));
    }
    // Stays 0 until the members are bound, so another value in a test shows that binding took
    // place.
    float speed = 0;
};

// --- records ---------------------------------------------------------------------------

std::vector<std::byte> PlainBody(std::string_view name, std::uint32_t value)
{
    // The order is that of Plain::LoadFromStream. The body is kept apart from PlainRecord because
    // a Folder entry holds the same bytes behind a bare type id.
    TVStreamWriter w;
    WriteString(w, name);
    w.WriteU32(value);
    return w.Take();
}

std::vector<std::byte> PlainRecord(std::string_view name, std::uint32_t value)
{
    return testkit::ObjectRecord(1, PlainBody(name, value));
}

// An empty name writes nothing at all, not an empty string. That suits bodies read under a version
// below 5, such as the four bytes of DataBody(7); from version 5 on the reader would take the
// value for the start of a name.
std::vector<std::byte> DataBody(std::uint32_t value, std::string_view name = {})
{
    TVStreamWriter w;
    if (!name.empty())
        WriteString(w, name);
    w.WriteU32(value);
    return w.Take();
}

// A Holder record whose reference is written by `reference`.
std::vector<std::byte> HolderRecord(std::string_view name, const std::function<void(TVStreamWriter&)>& reference,
                                    std::uint32_t tail = 0xAB)
{
    // The callback writes its reference between the name and the tail, where
    // Holder::LoadFromStream looks for it. If the reference is read with a wrong length, the tail
    // no longer comes out as 0xAB.
    TVStreamWriter w;
    WriteString(w, name);
    reference(w);
    w.WriteU32(tail);
    return testkit::ObjectRecord(2, w.Bytes());
}

std::function<void(TVStreamWriter&)> External(std::string_view file)
{
    // The lambda holds its own copy of the path, as it may run after the characters behind the
    // view are gone.
    return [file = std::string(file)](TVStreamWriter& w) { testkit::WriteExternalObject(w, file); };
}

std::function<void(TVStreamWriter&)> Inline(std::string_view className, std::vector<std::byte> body)
{
    // Name and body are owned by the lambda, so the returned function can outlive the arguments of
    // Inline.
    return [className = std::string(className), body = std::move(body)](TVStreamWriter& w) {
        testkit::WriteInlineObject(w, className, body);
    };
}

class ClassRegistryTest : public ::testing::Test {
protected:
    ClassRegistryTest()
    {
        // Ids 5, 9 and 50 are left free on purpose: tests register their own local classes under 5
        // and use 9 and 50 as ids that nobody knows.
        registry.RegisterTypeId(1, {"Plain", MakeObjectFactory<Plain>()});
        registry.RegisterTypeId(2, {"Holder", MakeObjectFactory<Holder>()});
        registry.RegisterTypeId(3, {"Folder", MakeObjectFactory<Folder>()});
        registry.RegisterTypeId(4, {"Throwing", MakeObjectFactory<Throwing>()});
        registry.RegisterTypeId(6, {"Faulty", MakeObjectFactory<Faulty>()});
        registry.RegisterTypeId(65, {"TVQuality", MakeObjectFactory<TVQuality>(), false});
        // Has to stay the first object class, since a test expects index 0 for it. The next line
        // registers the same C++ class under another name, so a difference between the two can
        // come from the name alone.
        registry.RegisterObjectClass("test::Data", MakeDataFactory<Data>());
        registry.RegisterObjectClass("atlas::Node", MakeDataFactory<Data>());
        registry.RegisterObjectClass("test::Pair", MakeDataFactory<PairData>());
        // Goes into a table separate from the object classes: ReadSoundObjectReference finds this
        // name there but does not find "test::Data".
        registry.RegisterSoundValueClass("snd::VirtualPanning", MakeDataFactory<Data>());
        registry.RegisterBehaviourClass("testdoor", MakeBehaviourFactory<Door>());
    }

    // Mounts the archive at "/node".
    void Mount(const M4BFolder& archive)
    {
        // Unmounting first makes each call replace the last archive. The counter gives every
        // archive a file name of its own, so no earlier file is written over.
        files.Unmount("/node");
        const auto path = dir.WriteFile("node" + std::to_string(m_archives++) + ".m4b",
                                        testkit::WriteFolderTableArchive(archive));
        // ASSERT_TRUE returns from the function it stands in, which therefore has to return void.
        // It ends Mount but not the test that called it.
        ASSERT_TRUE(files.MountExternal(path, "/node"));
    }
    // Mounts one object stream at "/node/objects/<name>" and loads it.
    TVBase* LoadOne(std::string_view name, std::vector<std::byte> bytes, TVLoadScope scope = TVLoadScope::Node)
    {
        // Works on a copy, so the object added here does not pile up in extraFiles. Whatever a
        // test put into extraFiles stays there for later calls until the test resets it.
        M4BFolder archive = extraFiles;
        archive.AddFile("objects/" + std::string(name) + ".bin", std::move(bytes));
        Mount(archive);
        // The path leaves out ".bin", although the archive entry has it; the lookup finds the
        // entry either way.
        return registry.LoadObject("/node/objects/" + std::string(name), scope);
    }
    std::size_t SceneObjectCount() const
    {
        // Adds up all three lists, so a count of 0 shows that a failed load left nothing under any
        // scope. Children of an object are not counted.
        return scene.List(TVSceneList::Node).Count() + scene.List(TVSceneList::Shared).Count() +
               scene.List(TVSceneList::Global).Count();
    }

    // Members are built in this order and destroyed in reverse. The scene needs events and the
    // registry needs scene and files, so those come first; the log stands at the top to capture
    // from before the others exist until after they are gone.
    LogCapture log;
    testkit::TempDir dir;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    M4BFolder extraFiles;  // further files for LoadOne's archive

private:
    int m_archives = 0;
};

TEST_F(ClassRegistryTest, RegisteringAnIdOrNameTwiceKeepsTheFirstClass)
{
    EXPECT_FALSE(registry.RegisterTypeId(1, {"Holder", MakeObjectFactory<Holder>()}));
    EXPECT_EQ(registry.TypeIdClass(1)->name, "Plain");
    // These ids are refused although no class holds them, so the refusal comes from the range and
    // not from a duplicate.
    for (std::int32_t id : {0, -1, 67})
        EXPECT_FALSE(registry.RegisterTypeId(id, {"Plain", MakeObjectFactory<Plain>()})) << id;

    EXPECT_FALSE(registry.RegisterObjectClass("test::Data", MakeDataFactory<PairData>()));
    EXPECT_EQ(registry.ObjectClasses().IndexOf("test::Data"), 0);
    EXPECT_EQ(registry.ObjectClasses().IndexOf("test::data"), -1);  // exact names

    // A type unrelated to Door, so that the dynamic_cast below tells which of the two factories
    // was kept.
    struct Other : TVAIObject {
        using TVAIObject::TVAIObject;
    };
    EXPECT_FALSE(registry.RegisterBehaviourClass("testdoor", MakeBehaviourFactory<Other>()));
    auto behaviour = registry.CreateBehaviour("testdoor", "d");
    EXPECT_NE(dynamic_cast<Door*>(behaviour.get()), nullptr);
    EXPECT_EQ(behaviour->Name(), "d");
    // Behaviour keys are matched by exact case, unlike the object paths, where "B" finds b.bin.
    EXPECT_EQ(registry.CreateBehaviour("TESTDOOR", "d"), nullptr);
}

TEST_F(ClassRegistryTest, ObjectsGoToTheListOfTheirScopeWithALoadSerial)
{
    M4BFolder archive;
    archive.AddFile("objects/a.bin", PlainRecord("a", 1));
    archive.AddFile("objects/b.bin", PlainRecord("b", 2));
    archive.AddFile("objects/c.bin", PlainRecord("c", 3));
    Mount(archive);

    TVBase* a = registry.LoadObject("/node/objects/a", TVLoadScope::Global);
    // The capital B still finds objects/b.bin, while the object's name stays the "b" that its
    // record holds.
    TVBase* b = registry.LoadObject("/node/objects/B", TVLoadScope::Shared);
    TVBase* c = registry.LoadObject("/node/objects/c", TVLoadScope::Node);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(scene.List(TVSceneList::Global).At(0), a);
    EXPECT_EQ(scene.List(TVSceneList::Shared).At(0), b);
    EXPECT_EQ(scene.List(TVSceneList::Node).At(0), c);
    EXPECT_EQ(static_cast<Plain*>(b)->value, 2u);
    EXPECT_EQ(b->Name(), "b");
    // One counter serves all scopes: the numbers run 0, 1, 2 across three different lists, in the
    // order of loading.
    EXPECT_EQ(a->LoadSerial(), 0u);
    EXPECT_EQ(b->LoadSerial(), 1u);
    EXPECT_EQ(c->LoadSerial(), 2u);

    registry.ResetLoadSerial();
    EXPECT_EQ(registry.LoadObject("/node/objects/a", TVLoadScope::Node)->LoadSerial(), 0u);
    EXPECT_EQ(registry.LoadObject("/node/objects/missing", TVLoadScope::Node), nullptr);
    EXPECT_EQ(log.Count("WARNING"), 0u);  // a missing item is not reported
}

TEST_F(ClassRegistryTest, UnreadableRecordsAreLoggedAndLeaveNothingInTheScene)
{
    auto cut = [](std::vector<std::byte> bytes, std::size_t less) {
        bytes.resize(bytes.size() - less);
        return bytes;
    };
    TVStreamWriter badTag;
    badTag.WriteBytes("ruv/b0-x");
    // Id 1 is registered, so the signature in front of it is the one thing wrong with this record.
    badTag.WriteU32(1);
    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
        const char* message;
    };
    // In "hugename" the first four bytes give a length of 80 with two characters behind it; its
    // literal is split so that "ab" is not taken into the \x00 escape, and the 6 keeps the zero
    // bytes in the view. "truncated" loses half of its u32. "cutafterchild" loses one byte of the
    // tail, after the child was read in full, and still the whole record fails. "lostchild" fails
    // too, because an unregistered class stored inline sits in the record itself.
    const std::vector<Case> cases = {
        {"badtag", badTag.Take(), "file \"/node/objects/badtag\": bad signature"},
        {"zero", testkit::ObjectRecord(0, {}), ": Unknown type (0)"},
        {"negative", testkit::ObjectRecord(-5, {}), ": Unknown type (-5)"},
        {"beyond", testkit::ObjectRecord(67, {}), ": Unknown type (67)"},
        {"empty", testkit::ObjectRecord(9, {}), ": Unknown type (9)"},
        {"truncated", cut(PlainRecord("t", 1), 2), "\"/node/objects/truncated\": \"/node/objects/truncated\" at offset"},
        {"hugename", testkit::ObjectRecord(1, testkit::BytesOf(std::string_view("\x50\x00\x00\x00" "ab", 6))), "past the end"},
        {"throwing", testkit::ObjectRecord(4, {}), ": a damaged palette"},
        {"lostchild", HolderRecord("h", Inline("test::Unknown", {})), "unregistered class \"test::Unknown\""},
        {"cutafterchild", cut(HolderRecord("h", Inline("test::Data", DataBody(3))), 1), "past the end"},
    };
    for (const Case& c : cases) {
        // The log keeps growing over the cases, so each one is measured against the count before
        // it. The messages need this too: "past the end" is expected by two of the cases.
        const std::size_t before = log.Count("WARNING: Error loading resource file");
        const std::size_t messagesBefore = log.Count(c.message);
        EXPECT_EQ(LoadOne(c.name, c.bytes), nullptr) << c.name;
        EXPECT_EQ(SceneObjectCount(), 0u) << c.name;
        EXPECT_EQ(log.Count("WARNING: Error loading resource file"), before + 1) << c.name;
        EXPECT_EQ(log.Count(c.message), messagesBefore + 1) << c.name;
    }
    // The unregistered class is reported twice in different forms: as its own error line here, and
    // inside the warning that the record failed.
    EXPECT_EQ(log.Count("ERROR: Unregistered class: test::Unknown"), 1u);
}

TEST_F(ClassRegistryTest, OnlyDataErrorsAreLoggedFailuresAndFaultsOfTheProgramPassThrough)
{
    const auto faulty = [](std::uint8_t fault) {
        TVStreamWriter w;
        w.WriteU8(fault);
        return testkit::ObjectRecord(6, w.Bytes());
    };
    struct Case {
        std::uint8_t fault;
        const char* logged;  // null: the exception leaves LoadObject
    };
    const Case cases[] = {
        {0, "a record that lies"},
        {1, "a value the file cannot hold"},
        {2, nullptr},
        {3, nullptr},
        {4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        const std::size_t before = log.Count("WARNING: Error loading resource file");
        if (c.logged) {
            EXPECT_EQ(LoadOne("faulty", faulty(c.fault)), nullptr);
            EXPECT_EQ(log.Count("WARNING: Error loading resource file \"/node/objects/faulty\""), before + 1);
            // Each logged fault occurs in one case, so its text appears once in the whole log and
            // needs no count from before.
            EXPECT_EQ(log.Count(c.logged), 1u);
        } else {
            // The macro accepts a thrown value of any type; fault 4 throws an int, which a check
            // for std::exception would miss.
            EXPECT_ANY_THROW(LoadOne("faulty", faulty(c.fault)));
            EXPECT_EQ(log.Count("WARNING: Error loading resource file"), before);
        }
        // Either way the half-loaded object is gone.
        EXPECT_EQ(SceneObjectCount(), 0u);
    }
    // The exception keeps its own type on the way out and is not wrapped in another one.
    EXPECT_THROW(LoadOne("faulty", faulty(2)), std::out_of_range);

    // The same holds for the hooks that see a loaded object, and for binding
    // behaviours: a data error is reported, a fault passes.
    M4BFolder archive;
    archive.AddFile("objects/a.bin", PlainRecord("a", 1));
    archive.AddFile("objects/b.bin", PlainRecord("b", 2));
    Mount(archive);
    bool dataErrorHook = true;
    // The hook stays registered for the rest of the test and holds dataErrorHook by reference, so
    // flipping the flag changes what it throws. The name check lets the later "broken" behaviour
    // through.
    registry.AddInsertHook([&](TVBase& object, TVSceneList) {
        if (object.Name() != "a" && object.Name() != "b")
            return;
        if (dataErrorHook)
            throw TVDataError("no slot for it");
        throw std::logic_error("a hook that breaks");
    });
    // A data error from a hook does not undo the load: the object is still returned, and the log
    // says that it was not registered. A data error inside the record itself gives null instead.
    ASSERT_NE(registry.LoadObject("/node/objects/a", TVLoadScope::Node), nullptr);
    EXPECT_EQ(log.Count("Object \"a\" was loaded, but not registered: no slot for it"), 1u);
    dataErrorHook = false;
    EXPECT_THROW(registry.LoadObject("/node/objects/b", TVLoadScope::Node), std::logic_error);

    // Inherits Door's constructors and replaces the binding alone, so loading works and the fault
    // appears no earlier than BindNewBehaviours.
    struct Broken : Door {
        using Door::Door;
        void BindMembers() override { throw std::logic_error("a binding that breaks"); }
    };
    registry.RegisterBehaviourClass("testbroken", MakeBehaviourFactory<Broken>());
    archive.AddFile("ai/testbroken/broken.ai", testkit::MemberLines().F32("m_speed", 1.0f).Text());
    // Mounted again because an archive is written out when Mount is called; the entry added since
    // then is not in the earlier one.
    Mount(archive);
    ASSERT_NE(registry.LoadObject("/node/ai/testbroken/broken.ai", TVLoadScope::Node), nullptr);
    EXPECT_THROW(registry.BindNewBehaviours(), std::logic_error);
}

TEST_F(ClassRegistryTest, ReferencesReadObjectsInlineAndFromExternalFiles)
{
    extraFiles.AddFile("geometry/g.bin", testkit::ExternalObjectFile(14, "test::Data", DataBody(21, "from file")));
    // Has to be loaded before the external one. Its body carries no name, which suits file version
    // 0; after the version 14 file the registry would expect a name there and misread the value.
    auto* inlined = static_cast<Holder*>(LoadOne("inline", HolderRecord("h1", Inline("test::Data", DataBody(7)))));
    auto* external = static_cast<Holder*>(LoadOne("external", HolderRecord("h2", External("/node/geometry/g"))));
    auto* none = static_cast<Holder*>(LoadOne("none", HolderRecord("h3", testkit::WriteNoObject)));
    ASSERT_TRUE(inlined && external && none);

    auto* a = dynamic_cast<Data*>(inlined->child.Get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value, 7u);
    EXPECT_EQ(a->version, 0);  // no external file read yet
    auto* b = dynamic_cast<Data*>(external->child.Get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Name(), "from file");
    EXPECT_EQ(b->value, 21u);
    EXPECT_EQ(none->child.Get(), nullptr);
    // The same tail after all three forms shows that each was read to its exact end, including the
    // one that stands for no object.
    for (Holder* h : {inlined, external, none})
        EXPECT_EQ(h->tail, 0xABu);
    EXPECT_EQ(log.Count("ERROR"), 0u);
}

TEST_F(ClassRegistryTest, AnExternalFileThatCannotBeReadGivesNoObjectAndTheRecordReadsOn)
{
    auto file = [](std::int32_t version, std::string_view className, std::vector<std::byte> body) {
        return testkit::ExternalObjectFile(version, className, body);
    };
    // Drops one byte of the value at the end, so the version, class name and object name still
    // read well and the failure comes inside the object.
    auto cut = [](std::vector<std::byte> bytes) {
        bytes.pop_back();
        return bytes;
    };
    struct Case {
        std::vector<std::byte> bytes;  // nullopt-like: empty means no file
        const char* message;
        bool loads;
    };
    // Versions 4, 5, 6, 8 and 14 load, while 3, 7 and 15 are refused, so 7 is a gap and not the
    // edge of a range. The version 4 body has no name, as Data reads one from version 5 on. An
    // unregistered class in a file costs just the reference, whereas inline it would fail the
    // record.
    const std::vector<Case> cases = {
        {file(4, "test::Data", DataBody(1)), nullptr, true},
        {file(5, "test::Data", DataBody(1, "n")), nullptr, true},
        {file(6, "test::Data", DataBody(1, "n")), nullptr, true},
        {file(8, "test::Data", DataBody(1, "n")), nullptr, true},
        {file(14, "test::Data", DataBody(1, "n")), nullptr, true},
        {file(3, "test::Data", DataBody(1)), "ERROR: unknown format (3) in /node/geometry/g", false},
        {file(7, "test::Data", DataBody(1)), "ERROR: unknown format (7) in /node/geometry/g", false},
        {file(15, "test::Data", DataBody(1)), "ERROR: unknown format (15) in /node/geometry/g", false},
        {testkit::ObjectRecord(14, {}) /* then no class name */, "ERROR: Error loading geometry file", false},
        {testkit::BytesOf("not a game file"),
         "ERROR: Error loading geometry file \"/node/geometry/g\": bad signature", false},
        {file(14, "test::Unknown", DataBody(1)), "ERROR: Unregistered class: test::Unknown", false},
        {cut(file(14, "test::Data", DataBody(1, "n"))), "ERROR: Error loading geometry file", false},
        {{}, "ERROR: Error loading geometry file \"/node/geometry/g\": file not found", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Taken before n is raised below, so the label carries the index of the case it describes.
        const std::string label = "case " + std::to_string(n);
        extraFiles = {};
        // Empty bytes leave the archive without the file, which is how the "file not found" case
        // comes about.
        if (!c.bytes.empty())
            extraFiles.AddFile("geometry/g.bin", c.bytes);
        // Cases that load have no message, and a null pointer must not reach the count.
        const std::size_t before = c.message ? log.Count(c.message) : 0;
        auto* holder = static_cast<Holder*>(LoadOne("h" + std::to_string(n++), HolderRecord("h", External("/node/geometry/g"))));
        ASSERT_NE(holder, nullptr) << label;
        EXPECT_EQ(holder->tail, 0xABu) << label;
        EXPECT_EQ(holder->child.Get() != nullptr, c.loads) << label;
        if (c.message) {
            EXPECT_EQ(log.Count(c.message), before + 1) << label;
        }
    }
    // A reference that cannot be read is reported as an error, while the warning belongs to a
    // record that fails; here every holder loads.
    EXPECT_EQ(log.Count("WARNING"), 0u);
}

TEST_F(ClassRegistryTest, ANestedExternalFileGivesTheOuterFileItsVersionBack)
{
    extraFiles.AddFile("geometry/inner.bin", testkit::ExternalObjectFile(4, "test::Data", DataBody(1)));
    TVStreamWriter pair;
    testkit::WriteExternalObject(pair, "/node/geometry/inner");
    // Written for version 14, with a name, right after a version 4 file. If the inner file's
    // version stayed in force, the reader would skip the name and take its first bytes for the
    // value.
    testkit::WriteInlineObject(pair, "test::Data", DataBody(2, "second"));
    extraFiles.AddFile("geometry/outer.bin", testkit::ExternalObjectFile(14, "test::Pair", pair.Bytes()));

    auto* holder = static_cast<Holder*>(LoadOne("h", HolderRecord("h", External("/node/geometry/outer"))));
    ASSERT_NE(holder, nullptr);
    auto* outer = dynamic_cast<PairData*>(holder->child.Get());
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(dynamic_cast<Data*>(outer->first.Get())->version, 4);
    EXPECT_EQ(outer->versionBetween, 14);
    auto* second = dynamic_cast<Data*>(outer->second.Get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), "second");  // read as version 14, with its name
    EXPECT_EQ(second->value, 2u);
    // Outside any file the last top-level external file's version stands.
    EXPECT_EQ(registry.FileVersion(), 14);
}

TEST_F(ClassRegistryTest, ANodeFileBeforeVersion5IsNamedAfterItsFile)
{
    extraFiles.AddFile("geometry/tree.bin", testkit::ExternalObjectFile(4, "atlas::Node", DataBody(1)));
    extraFiles.AddFile("geometry/rock.bin", testkit::ExternalObjectFile(5, "atlas::Node", DataBody(1, "boulder")));
    // One path has the extension and the other does not. Both find their file, and the name made
    // from it is "tree", without ".bin".
    auto* tree = static_cast<Holder*>(LoadOne("a", HolderRecord("a", External("/node/geometry/tree.bin"))));
    auto* rock = static_cast<Holder*>(LoadOne("b", HolderRecord("b", External("/node/geometry/rock"))));
    ASSERT_TRUE(tree && rock && tree->child && rock->child);
    EXPECT_EQ(tree->child->Name(), "tree");
    // From version 5 on the file brings its own name, which is kept in place of "rock".
    EXPECT_EQ(rock->child->Name(), "boulder");
}

// A "test::Pair" file whose two references name the files given (empty: none).
std::vector<std::byte> PairFile(std::string_view first, std::string_view second)
{
    TVStreamWriter pair;
    // Both slots are written even when there is no object, because PairData reads two references
    // without asking for a count.
    for (std::string_view file : {first, second}) {
        if (file.empty())
            testkit::WriteNoObject(pair);
        else
            testkit::WriteExternalObject(pair, file);
    }
    return testkit::ExternalObjectFile(14, "test::Pair", pair.Bytes());
}

TEST_F(ClassRegistryTest, AFileNamedAgainFurtherDownItsOwnChainIsRefusedOnce)
{
    // A file that names itself twice, and two files that name each other:
    // each is read once, the reference back gives nothing, and one error line
    // says so; the records around read on.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::vector<std::byte>>> files;
        std::string first;    // the file the holder names
        std::string refused;  // the one named again
    };
    // In the first case the holder opens self, whose first reference leads back to it and is
    // refused; the second, in other case and with ".bin", is known as the same file and adds no
    // further line. In the second case a opens b, and b's reference back to a is refused.
    const Case cases[] = {
        {"a file naming itself twice",
         {{"geometry/self.bin", PairFile("/node/geometry/self", "/NODE/Geometry/Self.bin")}},
         "/node/geometry/self",
         "/node/geometry/self"},
        {"two files naming each other",
         {{"geometry/a.bin", PairFile("/node/geometry/b", "")}, {"geometry/b.bin", PairFile("/node/geometry/a", "")}},
         "/node/geometry/a",
         "/node/geometry/a"},
    };
    int n = 0;
    for (const Case& c : cases) {
        extraFiles = {};
        for (const auto& [name, bytes] : c.files)
            extraFiles.AddFile(name, bytes);
        const std::size_t before = log.Count("ERROR");
        auto* holder = static_cast<Holder*>(LoadOne("h" + std::to_string(n++), HolderRecord("h", External(c.first))));
        ASSERT_NE(holder, nullptr) << c.what;
        EXPECT_EQ(holder->tail, 0xABu) << c.what;
        auto* outer = dynamic_cast<PairData*>(holder->child.Get());
        // The refused reference is empty, but the file that held it still gives its object.
        ASSERT_NE(outer, nullptr) << c.what;
        // Counts every error line and not just the expected text, so a second report in any
        // wording would fail the case.
        EXPECT_EQ(log.Count("ERROR"), before + 1) << c.what;
        EXPECT_EQ(log.Count("ERROR: Error loading geometry file \"" + c.refused + "\": the file names itself"), 1u)
            << c.what;
    }
    // Shows that the chain was stopped by recognising the file and not by running into the depth
    // limit.
    EXPECT_EQ(log.Count("nested deeper than"), 0u);
}

TEST_F(ClassRegistryTest, ALoadThatWouldMakeTooManyObjectsFailsWhole)
{
    // Twenty files, each naming the next twice: about a million reads of the
    // last one, unless the count of the load's objects stops them.
    constexpr int kLevels = 20;
    // f0 to f18 are pairs and f19 is the leaf. Read without a limit, the number doubles at each
    // level: 2^19 = 524,288 leaves and 2^20 - 1 = 1,048,575 data objects in all.
    for (int i = 0; i < kLevels; ++i) {
        const std::string next = "/node/geometry/f" + std::to_string(i + 1);
        extraFiles.AddFile("geometry/f" + std::to_string(i) + ".bin",
                           i + 1 < kLevels ? PairFile(next, next) : testkit::ExternalObjectFile(14, "test::Data", DataBody(1, "leaf")));
    }
    // Passing the limit fails the whole record, unlike an unreadable file, which would give an
    // empty reference and let the holder load.
    EXPECT_EQ(LoadOne("h", HolderRecord("h", External("/node/geometry/f0"))), nullptr);
    EXPECT_EQ(SceneObjectCount(), 0u);
    EXPECT_EQ(log.Count("WARNING: Error loading resource file \"/node/objects/h\""), 1u);
    // One line for the whole load: the failure is not reported again at each of the levels it
    // passes through.
    EXPECT_EQ(log.Count("more than " + std::to_string(TVClassRegistry::kMaxLoadObjects) + " objects"), 1u);

    // The next load has its own count.
    extraFiles = {};
    EXPECT_NE(LoadOne("plain", PlainRecord("p", 1)), nullptr);
}

TEST_F(ClassRegistryTest, SharedObjectListsReadInlineObjectsAndNamesBeforeAfterAndNever)
{
    struct Lister : TVBase {
        explicit Lister(TVClassRegistry& r) : TVBase(r.Events()), registry(r) {}
        // The list as a version-14 file's record holds it: its objects have names.
        void LoadFromStream(TVStream& s) override
        {
            // Sets the file version to 14 while the lambda runs, so that Data reads the names of
            // the inline objects. Without it the version would be 0 and each name would be taken
            // for a value.
            registry.ReadFileRecord("lists.bin", 14, [&] {
                const std::uint32_t count = s.ReadU32();
                // The count comes from the stream, so it is also held to the size of found; the
                // callback writes to found[i] without a check of its own.
                for (std::uint32_t i = 0; i < count && i < found.size(); ++i)
                    registry.ReadSharedObjectList(s, [this, i](TVResource* object) {
                        // May run long after its turn in the loop: slot 0 asks for "late", which
                        // is shared when slot 3 is read. That is why i is captured by value.
                        found[i] = TVResourceRef<TVResource>(object);
                        ++fills[i];
                    });
            });
        }
        TVClassRegistry& registry;
        std::vector<TVResourceRef<TVResource>> found = std::vector<TVResourceRef<TVResource>>(5);
        // Counts the calls per slot, which tells a slot called with null from one not called at
        // all. The parentheses matter: braces around 5 would make one element of value 5.
        std::vector<int> fills = std::vector<int>(5);
    };
    registry.RegisterTypeId(5, {"Lister", MakeObjectFactory<Lister>()});
    TVStreamWriter w;
    w.WriteU32(5);
    const auto named = [&w](std::string_view name) {
        w.WriteU8(1);
        WriteString(w, name);
    };
    named("late");                                                   // before it is shared
    testkit::WriteInlineObject(w, "atlas::Node", DataBody(1, "early"));  // inline: shared
    named("early");                                                  // after
    testkit::WriteInlineObject(w, "atlas::Node", DataBody(2, "late"));
    named("never");
    auto* lister = static_cast<Lister*>(LoadOne("l", testkit::ObjectRecord(5, w.Bytes())));
    ASSERT_NE(lister, nullptr);
    // Each callback runs exactly once. Slots 0 and 3 end with "late", slots 1 and 2 with "early",
    // and slot 4 is called with null because "never" does not turn up.
    EXPECT_EQ(lister->fills, (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(lister->found[0].Get(), lister->found[3].Get());
    EXPECT_EQ(lister->found[2].Get(), lister->found[1].Get());
    ASSERT_NE(lister->found[1].Get(), nullptr);
    EXPECT_EQ(lister->found[1]->Name(), "early");
    EXPECT_EQ(lister->found[4].Get(), nullptr);
    EXPECT_EQ(log.Count("No object \"never\" is shared in"), 1u);
    // "late" was asked for before it existed, yet it is not reported; a name counts as missing
    // only if it is still unknown at the end.
    EXPECT_EQ(log.Count("No object"), 1u);

    // Cut short after the presence byte or inside the name: the record fails.
    for (std::size_t cut : {std::size_t{5}, std::size_t{7}}) {
        std::vector<std::byte> bytes = w.Bytes();
        // The count takes four bytes and the presence byte one, so 5 leaves nothing after the
        // presence byte and 7 leaves two bytes of the name's string.
        bytes.resize(cut);
        EXPECT_EQ(LoadOne("cut" + std::to_string(cut), testkit::ObjectRecord(5, bytes)), nullptr) << cut;
    }
}

TEST_F(ClassRegistryTest, DataEntriesGetTheirOwnerAndAnUnknownOneAbandonsTheRecord)
{
    auto folder = [](std::vector<std::int32_t> ids) {
        TVStreamWriter w;
        WriteString(w, "folder");
        w.WriteU32(static_cast<std::uint32_t>(ids.size()));
        for (std::int32_t id : ids) {
            // An entry is a bare type id and then the body, without the signature that opens a
            // record in a file of its own.
            w.WriteS32(id);
            w.WriteBytes(PlainBody(std::string("p").append(std::to_string(id)), 5));
        }
        return testkit::ObjectRecord(3, w.Bytes());
    };
    TVBase* good = LoadOne("good", folder({1, 1}));
    ASSERT_NE(good, nullptr);
    ASSERT_EQ(good->GetChildCount(), 2u);
    EXPECT_EQ(static_cast<Plain*>(good->GetChild(1))->owner, good);

    // The unknown id stands between two good ones. The entry before it has already been read, and
    // it goes away together with the folder.
    EXPECT_EQ(LoadOne("bad", folder({1, 50, 1})), nullptr);
    // The one object is the good folder. Its two children belong to the folder and do not appear
    // in the scene's lists.
    EXPECT_EQ(SceneObjectCount(), 1u);
    EXPECT_EQ(log.Count("ERROR: Unable to load data: Unknown type (50)"), 1u);
}

TEST_F(ClassRegistryTest, SoundReferencesUseTheSoundTypeNames)
{
    TVStreamWriter w;
    testkit::WriteInlineObject(w, "snd::VirtualPanning", DataBody(9));
    testkit::WriteInlineObject(w, "test::Data", DataBody(9));
    TVStream s = w.ToStream("sound.bin");
    // Both reads share one stream, so this one has to end exactly where the second object begins.
    // No file has been read, which is why the bodies carry no name.
    EXPECT_NE(registry.ReadSoundObjectReference(s).Get(), nullptr);
    // "test::Data" is a registered object class, but not a sound class. The call is made directly,
    // without LoadObject around it to turn the error into a warning and a null.
    EXPECT_THROW(registry.ReadSoundObjectReference(s), TVStreamError);
    EXPECT_EQ(log.Count("ERROR: Unregistered class: test::Data"), 1u);
}

TEST_F(ClassRegistryTest, BehavioursLoadFromMemberLinesUnderTheirKey)
{
    M4BFolder archive;
    archive.AddFile("ai/testdoor/door.ai", testkit::MemberLines().F32("m_speed", 4.0f).Text());
    // The folder under "ai" is the key that picks the class, and no class is registered for
    // "nokey". The content of the file plays no part in the failure.
    archive.AddFile("ai/nokey/x.ai", "m_a, u8, 1\n");
    archive.AddFile("objects/a.bin", PlainRecord("a", 1));
    Mount(archive);

    // Loaded first so that the next load serial would be 1. The door still shows 0, so a behaviour
    // does not draw from the count of the objects, though it takes the next place in the same node
    // list.
    registry.LoadObject("/node/objects/a", TVLoadScope::Node);
    auto* door = dynamic_cast<Door*>(registry.LoadObject("/node/ai/testdoor/door.ai", TVLoadScope::Node));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->Name(), "door");
    EXPECT_EQ(door->LoadSerial(), 0u);
    EXPECT_FALSE(door->IsCommandBlock());
    EXPECT_EQ(scene.List(TVSceneList::Node).At(1), door);
    ASSERT_EQ(registry.NewBehaviours().Count(), 1u);

    registry.BindNewBehaviours();
    EXPECT_EQ(door->speed, 4.0f);
    // The member table serves the binding and is gone afterwards, so a later read of members would
    // find nothing.
    EXPECT_FALSE(door->HasMemberTable());
    EXPECT_EQ(registry.NewBehaviours().Count(), 0u);

    EXPECT_EQ(registry.LoadObject("/node/ai/nokey/x.ai", TVLoadScope::Node), nullptr);
    EXPECT_EQ(log.Count("WARNING: Unable to load \"/node/ai/nokey/x.ai\": Unknown type (nokey)"), 1u);

    // A behaviour freed before binding leaves the waiting list by itself.
    registry.LoadObject("/node/ai/testdoor/door.ai", TVLoadScope::Node);
    // Clearing the node list frees the first door as well, so the pointer door must not be used
    // from here on.
    scene.ClearLists(kSceneNodeListsBit);
    EXPECT_EQ(registry.NewBehaviours().Count(), 0u);
    // Nothing is waiting, so the call has nothing to do; an entry left in the list would lead it
    // to an object that no longer exists.
    registry.BindNewBehaviours();
}

TEST_F(ClassRegistryTest, ABehaviourThatCannotBeBoundIsLoggedAndTheOthersAreBound)
{
    M4BFolder archive;
    archive.AddFile("ai/testdoor/bad.ai", testkit::MemberLines().F32("m_speed", -1.0f).Text());
    archive.AddFile("ai/testdoor/good.ai", testkit::MemberLines().F32("m_speed", 2.0f).Text());
    Mount(archive);
    // Loaded ahead of the good one, so that the good one is still waiting behind it. The -1 makes
    // Door::BindMembers throw its cast error, which is logged, while the logic_error of a broken
    // binding passes through.
    registry.LoadObject("/node/ai/testdoor/bad.ai", TVLoadScope::Node);
    auto* good = dynamic_cast<Door*>(registry.LoadObject("/node/ai/testdoor/good.ai", TVLoadScope::Node));
    ASSERT_NE(good, nullptr);
    EXPECT_NO_THROW(registry.BindNewBehaviours());
    EXPECT_EQ(good->speed, 2.0f);
    EXPECT_EQ(log.Count("ERROR: Cannot bind the members of \"bad\": Invalid class typecast"), 1u);
    // The failed behaviour leaves the waiting list too, so the next binding does not try it again.
    EXPECT_EQ(registry.NewBehaviours().Count(), 0u);
}

TEST_F(ClassRegistryTest, QualityStampsComeFromTheQualityTableIn3DMode)
{
    // "door" has 5 and 9 under 1, and 7 under 2. With 1 set below, the door is stamped 9, the
    // later of its two values. The table lists its own name with 3, so a stamp on the table itself
    // would show.
    const std::vector<testkit::QualityEntry> entries = {{"door", {{1, 5}, {2, 7}, {1, 9}}}, {"quality", {{1, 3}}}};
    M4BFolder archive;
    archive.AddFile("objects/quality.bin", testkit::ObjectRecord(65, testkit::QualityRecord("quality", entries)));
    archive.AddFile("objects/door.bin", PlainRecord("door", 1));
    Mount(archive);
    // Set before the loads, because an object is stamped while it is loaded. The table has to be
    // loaded ahead of the door for the same reason.
    registry.SetQualityMode(true, 1);

    TVBase* table = registry.LoadObject("/node/objects/quality", TVLoadScope::Global);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->QualityOff(), 0);  // the table takes no stamp of its own
    // Node objects take the global table's stamps; global objects look at the
    // node list, which holds no table.
    EXPECT_EQ(registry.LoadObject("/node/objects/door", TVLoadScope::Node)->QualityOff(), 9);
    EXPECT_EQ(registry.LoadObject("/node/objects/door", TVLoadScope::Global)->QualityOff(), 0);
    registry.SetQualityMode(false, 1);
    EXPECT_EQ(registry.LoadObject("/node/objects/door", TVLoadScope::Node)->QualityOff(), 0);
}

TEST_F(ClassRegistryTest, InsertHooksSeeEachObjectInItsList)
{
    std::vector<std::pair<std::string, TVSceneList>> seen;
    registry.AddInsertHook([&](TVBase& object, TVSceneList list) {
        // The object is in its list by then.
        EXPECT_TRUE(scene.List(list).IndexOf(&object).has_value());
        seen.emplace_back(object.Name(), list);
    });
    LoadOne("a", PlainRecord("a", 1), TVLoadScope::Shared);
    // Id 9 is unknown, so this load fails and the hook is not called; the list compared below
    // holds "a" alone.
    LoadOne("b", testkit::ObjectRecord(9, {}), TVLoadScope::Node);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, TVSceneList>>{{"a", TVSceneList::Shared}}));
}

TEST_F(ClassRegistryTest, SharedObjectsOfAStreamAreFoundByNameEvenWhenTheyComeLater)
{
    struct Sharer : TVBase {
        explicit Sharer(TVClassRegistry& r) : TVBase(r.Events()), registry(r) {}
        void LoadFromStream(TVStream& s) override
        {
            // Asks for "late" before it is read, then reads two named objects.
            registry.WhenShared("late", [this](TVResource* found) { late = found; });
            for (int i = 0; i < 2; ++i) {
                // kept holds on to the objects, since early, late and never are plain pointers.
                // Sharing dereferences the result, so both files have to load.
                TVResourceRef<TVResource> object = registry.ReadObjectReference(s);
                registry.ShareObject(object->Name(), *object);
                kept.push_back(object);
            }
            // By now both objects have been shared, so the lookup answers at once, where
            // WhenShared also takes a name that is yet to come.
            early = registry.FindSharedObject("early");
            // The callback runs with null once it is clear that nobody shares the name. As never
            // is null from the start, neverCalled is what shows that the call was made.
            registry.WhenShared("never", [this](TVResource* found) { never = found; neverCalled = true; });
        }
        TVClassRegistry& registry;
        std::vector<TVResourceRef<TVResource>> kept;
        TVResource* early = nullptr;
        TVResource* late = nullptr;
        TVResource* never = nullptr;
        bool neverCalled = false;
    };
    registry.RegisterTypeId(5, {"Sharer", MakeObjectFactory<Sharer>()});
    extraFiles.AddFile("geometry/v5.bin", testkit::ExternalObjectFile(5, "test::Data", DataBody(0, "early")));
    TVStreamWriter w;
    testkit::WriteExternalObject(w, "/node/geometry/v5");
    testkit::WriteExternalObject(w, "/node/geometry/v5b");
    // Can follow the reference to it written above, because the path is not looked up until
    // LoadOne has mounted the archive.
    extraFiles.AddFile("geometry/v5b.bin", testkit::ExternalObjectFile(5, "test::Data", DataBody(0, "late")));
    auto* sharer = static_cast<Sharer*>(LoadOne("s", testkit::ObjectRecord(5, w.Bytes())));
    ASSERT_NE(sharer, nullptr);
    EXPECT_EQ(sharer->early, sharer->kept[0].Get());
    EXPECT_EQ(sharer->late, sharer->kept[1].Get());
    EXPECT_TRUE(sharer->neverCalled);
    EXPECT_EQ(sharer->never, nullptr);
}

}  // namespace
}  // namespace vt
