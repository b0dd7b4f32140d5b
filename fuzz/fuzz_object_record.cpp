// Loads the input as an object stream through the class registry, with the
// engine's own classes and stand-ins of the shapes the game's classes have
// (nested references, inline and in external files, and lists of entries by
// type id). Further passes read it as an object reference, as a binarizer log
// and as special loader rules.
#include <memory>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/class_registry.h"
#include "core/loading/load_lists.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "fuzz/fuzz_target.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/temp_dir.h"

namespace {

using namespace vt;

// Type id 2: a name, an object reference, a u32.
class Holder : public TVBase {
public:
    explicit Holder(TVClassRegistry& registry) : TVBase(registry.Events()), m_registry(registry) {}
    void LoadFromStream(TVStream& s) override
    {
        SetName(ReadString(s));
        m_child = m_registry.ReadObjectReference(s);
        s.ReadU32();
    }

private:
    TVClassRegistry& m_registry;
    TVResourceRef<TVResource> m_child;
};

// Type id 3: a name and a counted list of entries by type id.
class Folder : public TVBase {
public:
    explicit Folder(TVClassRegistry& registry) : TVBase(registry.Events()), m_registry(registry) {}
    void LoadFromStream(TVStream& s) override
    {
        SetName(ReadString(s));
        const std::uint32_t count = s.ReadU32();
        s.RequireRecords(count, 4);
        for (std::uint32_t i = 0; i < count; ++i)
            m_registry.ReadDataEntry(s, Children(), this);
    }

private:
    TVClassRegistry& m_registry;
};

// "fuzz::Pair": two references; "fuzz::Data": a name from version 5, a u32.
class Pair : public TVResource {
public:
    explicit Pair(TVClassRegistry& registry) : m_registry(registry) {}
    void LoadFromStream(TVStream& s) override
    {
        m_first = m_registry.ReadObjectReference(s);
        m_second = m_registry.ReadObjectReference(s);
    }

private:
    TVClassRegistry& m_registry;
    TVResourceRef<TVResource> m_first, m_second;
};

class Data : public TVResource {
public:
    explicit Data(TVClassRegistry& registry) : m_registry(registry) {}
    void LoadFromStream(TVStream& s) override
    {
        if (m_registry.FileVersion() >= 5)
            SetName(ReadString(s));
        s.ReadU32();
    }

private:
    TVClassRegistry& m_registry;
};

std::vector<std::byte> DataBody(std::uint32_t value, std::string_view name)
{
    TVStreamWriter w;
    if (!name.empty())
        WriteString(w, name);
    w.WriteU32(value);
    return w.Take();
}

// External files the input may name: "/ext/a" (version 14), "/ext/old"
// (version 4), "/ext/loop" (a pair that names itself).
std::vector<std::byte> ExternalArchive()
{
    testkit::M4BFolder root;
    root.AddFile("a.bin", testkit::ExternalObjectFile(14, "fuzz::Data", DataBody(1, "a")));
    root.AddFile("old.bin", testkit::ExternalObjectFile(4, "atlas::Node", DataBody(2, "")));
    TVStreamWriter loop;
    testkit::WriteExternalObject(loop, "/ext/loop");
    testkit::WriteNoObject(loop);
    root.AddFile("loop.bin", testkit::ExternalObjectFile(14, "fuzz::Pair", loop.Bytes()));
    return testkit::WriteFolderTableArchive(root);
}

// The archive stays mounted; every input gets a fresh registry, since the
// registry keeps the last external file's version from one load to the next.
struct Engine {
    testkit::TempDir dir;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;

    Engine() { files.MountExternal(dir.WriteFile("ext.m4b", ExternalArchive()), "/ext"); }
};

void Register(TVClassRegistry& registry)
{
    registry.RegisterTypeId(40, {"TVStateVariable", MakeObjectFactory<TVStateVariable>()});
    registry.RegisterTypeId(65, {"TVQuality", MakeObjectFactory<TVQuality>(), false});
    registry.RegisterTypeId(2, {"Holder", MakeObjectFactory<Holder>()});
    registry.RegisterTypeId(3, {"Folder", MakeObjectFactory<Folder>()});
    registry.RegisterObjectClass("fuzz::Pair", MakeDataFactory<Pair>());
    registry.RegisterObjectClass("fuzz::Data", MakeDataFactory<Data>());
    registry.RegisterObjectClass("atlas::Node", MakeDataFactory<Data>());
    registry.SetQualityMode(true, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Engine engine;
    TVClassRegistry registry(engine.scene, engine.files);
    Register(registry);
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    TVStream record(bytes, "/node/objects/fuzz");
    registry.LoadObjectStream("/node/objects/fuzz", record, TVLoadScope::Node);
    TVStream asReference(bytes, "reference");
    try {
        registry.ReadObjectReference(asReference);
    } catch (const TVStreamError&) {
    }
    TVStream asLog(bytes, "binarizer_loader.log");
    std::vector<std::string> names;
    try {
        ReadBinarizerNames(asLog, names);
    } catch (const TVStreamError&) {
    }
    std::vector<std::string> lines;
    for (std::string_view line : SplitTextLines({reinterpret_cast<const char*>(data), size}))
        lines.emplace_back(line);
    MatchSpecialLoaderRules(lines, 4, 6, 260);
    engine.scene.ClearAll();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    std::vector<std::vector<std::byte>> seeds;
    TVValue value(TVValueKind::Vector3);
    value.SetVector3({1, 2, 3});
    seeds.push_back(testkit::ObjectRecord(40, testkit::StateVariableRecord("state.x", value)));
    seeds.push_back(testkit::ObjectRecord(
        65, testkit::QualityRecord("quality", std::vector<testkit::QualityEntry>{{"fuzz", {{1, 2}, {1, 3}}}})));

    TVStreamWriter holder;
    WriteString(holder, "h");
    TVStreamWriter pair;
    testkit::WriteExternalObject(pair, "/ext/a");
    // Read after a version 14 file, so with a name.
    testkit::WriteInlineObject(pair, "fuzz::Data", DataBody(3, "d"));
    testkit::WriteInlineObject(holder, "fuzz::Pair", pair.Bytes());
    holder.WriteU32(7);
    seeds.push_back(testkit::ObjectRecord(2, holder.Bytes()));

    TVStreamWriter folder;
    WriteString(folder, "f");
    folder.WriteU32(2);
    folder.WriteU32(2);
    WriteString(folder, "inner");
    testkit::WriteExternalObject(folder, "/ext/old");
    folder.WriteU32(0);
    folder.WriteU32(3);
    WriteString(folder, "empty");
    folder.WriteU32(0);
    seeds.push_back(testkit::ObjectRecord(3, folder.Bytes()));

    TVStreamWriter loop;
    WriteString(loop, "l");
    testkit::WriteExternalObject(loop, "/ext/loop");
    loop.WriteU32(0);
    seeds.push_back(testkit::ObjectRecord(2, loop.Bytes()));

    seeds.push_back(testkit::BinarizerLog(std::vector<std::string>{"/node/objects/a", "/node/ai/key/b.ai"}));
    const std::string rules = testkit::SpecialLoaderText(
        std::vector<testkit::SpecialRule>{{"/shared/a", "a", "0,0,0"}, {"/shared/b", "", "4,6,$104"}});
    seeds.push_back(testkit::BytesOf(rules));
    return seeds;
}
