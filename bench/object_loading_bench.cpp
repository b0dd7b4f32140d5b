// Creating objects from the game's data: loading a node's worth of object
// streams of mixed type ids through the class registry (against reading the
// same bytes), and binding the members of many behaviours (against parsing
// and releasing their lines alone, and against finding the members by a
// linear name scan).
#include <benchmark/benchmark.h>

#include <numeric>

#include "bench/against_baseline.h"
#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/loading/load_lists.h"
#include "core/object/ai_object.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/temp_dir.h"

namespace {

using namespace vt;

constexpr int kObjects = 2000;

std::string Numbered(std::string_view prefix, int n)
{
    return std::string(prefix).append(std::to_string(n));
}

// Type id 2: a name, an inline data object, a u32: the shape of records with
// geometry inside.
class Holder : public TVBase {
public:
    // The registry is kept because LoadFromStream goes back to it to create the nested object.
    explicit Holder(TVClassRegistry& registry) : TVBase(registry.Events()), m_registry(registry) {}
    void LoadFromStream(TVStream& s) override
    {
        SetName(ReadString(s));
        m_child = m_registry.ReadObjectReference(s);
        // The value is not kept, but the read takes the stream past the u32 that ends each record
        // the fixture writes.
        s.ReadU32();
    }

private:
    TVClassRegistry& m_registry;
    TVResourceRef<TVResource> m_child;
};

class Matrix : public TVResource {
public:
    void LoadFromStream(TVStream& s) override
    {
        SetName(ReadString(s));
        // Copies 64 raw bytes straight over the 16 floats, with no conversion, so the record must
        // hold them one after another in the machine's own float layout.
        s.Read(std::as_writable_bytes(std::span(m_m)));
    }

private:
    float m_m[16] = {};
};

struct Fixture {
    // Declaration order matters: the registry is built from scene and files, so both come before
    // it, and the directory comes first so that it is destroyed last, after the file system that
    // has an archive from it mounted.
    testkit::TempDir dir;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    std::vector<std::string> paths;
    std::size_t bytes = 0;

    Fixture()
    {
        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        FillClassRegistry(registry, catalog, true);
        registry.RegisterTypeId(2, {"Holder", MakeObjectFactory<Holder>()});
        registry.RegisterObjectClass("ares::Matrix", MakeDataFactory<Matrix>());

        testkit::M4BFolder root;
        for (int i = 0; i < kObjects; ++i) {
            const std::string name = Numbered("o", i);
            std::vector<std::byte> record;
            // The remainder mixes three record shapes evenly through the load order: of 2,000
            // objects, 667 are state variables (0, 3, 6), 667 are holders (1, 4, 7) and 666 are
            // quality records (2, 5, 8).
            switch (i % 3) {
            case 0: {
                // Only multiples of 3 get here, so the parity test alternates the kinds: 0 is S32,
                // 3 is F32, 6 is S32 again.
                TVValue value(i % 2 ? TVValueKind::F32 : TVValueKind::S32);
                value.SetS32(i);
                record = testkit::ObjectRecord(40, testkit::StateVariableRecord("state.bench." + name, value));
                break;
            }
            case 1: {
                // The fields are written in the order Holder::LoadFromStream reads them: name,
                // inline object, u32. The inner stream does the same for Matrix, a name and then
                // 64 bytes for its 16 floats.
                TVStreamWriter w;
                WriteString(w, name);
                TVStreamWriter matrix;
                WriteString(matrix, "m");
                matrix.WriteZeros(64);
                testkit::WriteInlineObject(w, "ares::Matrix", matrix.Bytes());
                w.WriteU32(0);
                record = testkit::ObjectRecord(2, w.Bytes());
                break;
            }
            default:
                record = testkit::ObjectRecord(
                    65, testkit::QualityRecord(name, std::vector<testkit::QualityEntry>{{"a", {{1, 1}, {2, 0}}},
                                                                                         {"b", {{1, 0}}}}));
                break;
            }
            // The size has to be taken before the next statement moves the record into the
            // archive. The total becomes the byte rate of both load benchmarks.
            bytes += record.size();
            root.AddFile("objects/" + name + ".bin", std::move(record));
            // The path is the mount point plus the item's name without its extension:
            // objects/o7.bin is asked for as /node/objects/o7.
            paths.push_back("/node/objects/" + name);
        }
        files.MountExternal(dir.WriteFile("node.m4b", testkit::WriteFolderTableArchive(root)), "/node");
    }
};

Fixture& Objects()
{
    // Built on the first call and then shared, so both load benchmarks use the same archive. They
    // call this ahead of their timed loops, which keeps the writing and mounting out of the
    // results.
    static Fixture fixture;
    return fixture;
}

void BM_LoadObjects(benchmark::State& state)
{
    Fixture& f = Objects();
    for (auto _ : state) {
        for (const std::string& path : f.paths)
            benchmark::DoNotOptimize(f.registry.LoadObject(path, TVLoadScope::Node));
        // The clean-up is left out of the time. It empties the node lists so that the next
        // iteration does not load on top of the objects of this one.
        state.PauseTiming();
        f.scene.ClearLists(kSceneNodeListsBit);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.bytes));
}
BENCHMARK(BM_LoadObjects)->Unit(benchmark::kMillisecond);

// The same items found and read whole, without creating anything.
void BM_LoadObjectsBaseline_ReadBytes(benchmark::State& state)
{
    Fixture& f = Objects();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const std::string& path : f.paths) {
            std::optional<TVStream> s = f.files.OpenItem(path);
            const auto view = s->ReadView(s->Size());
            // Adding up every byte makes the baseline touch all the data, not just find the items.
            sum += std::accumulate(view.begin(), view.end(), std::uint64_t{0},
                                   [](std::uint64_t a, std::byte b) { return a + static_cast<std::uint8_t>(b); });
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.bytes));
}
BENCHMARK(BM_LoadObjectsBaseline_ReadBytes)->Unit(benchmark::kMillisecond);

// --- member binding ----------------------------------------------------------------

constexpr int kBehaviours = 500;

std::string MemberName(int i)
{
    return Numbered("m_member", i);
}

std::string MemberText(int members)
{
    testkit::MemberLines lines;
    for (int i = 0; i < members; ++i) {
        // Four kinds of line take turns, so 40 members give ten of each. Member 4 is the float
        // 2.0, member 5 the u32 5, member 6 a vector and member 7 the string global.object7.
        switch (i % 4) {
        case 0: lines.F32(MemberName(i), static_cast<float>(i) * 0.5f); break;
        case 1: lines.Integer(MemberName(i), "u32", i); break;
        case 2: lines.Vec3(MemberName(i), {1, 2, 3}); break;
        default: lines.String(MemberName(i), Numbered("global.object", i)); break;
        }
    }
    return lines.Text();
}

// Reads every member it was given, by name, in reverse line order (so a scan
// from the front would do the most work).
class Binder : public TVAIObject {
public:
    Binder(TVScene& scene, const std::vector<std::string>& names) : TVAIObject(scene), m_names(names) {}
    void BindMembers() override
    {
        // With bind off, BindMembersAndRelease finds no work here, which leaves the parsing and
        // the release to be measured by themselves.
        if (!bind)
            return;
        for (auto it = m_names.rbegin(); it != m_names.rend(); ++it)
            sum += MemberOr(*it, 0.0f);
    }
    float sum = 0;
    bool bind = true;

private:
    // A reference to the fixture's list, not a copy: the vector must outlive the behaviour.
    // BindFixture declares names before behaviours, so the behaviours are destroyed first.
    const std::vector<std::string>& m_names;
};

struct BindFixture {
    TVEventRegistry events;
    TVScene scene{events};
    std::vector<std::string> names;
    std::string text;
    std::vector<std::unique_ptr<Binder>> behaviours;

    explicit BindFixture(int members) : text(MemberText(members))
    {
        for (int i = 0; i < members; ++i)
            names.push_back(MemberName(i));
        for (int i = 0; i < kBehaviours; ++i) {
            behaviours.push_back(std::make_unique<Binder>(scene, names));
            behaviours.back()->Create(Numbered("b", i));
        }
    }
};

// Parsing and binding every behaviour's members, against the same parsing
// and releasing with nothing bound: both sides parse a table and free it.
void BM_BindMembers(benchmark::State& state)
{
    BindFixture f(static_cast<int>(state.range(0)));
    // A second fixture of the same size, so the two sides share no scene, behaviours or tables.
    BindFixture parsed(static_cast<int>(state.range(0)));
    for (auto& b : parsed.behaviours)
        b->bind = false;
    // There is no loop over state here and no iteration time is set; both are left to the helper,
    // which is handed the state.
    vt::bench::RunAgainstBaseline(
        state,
        [&] {
            for (auto& b : f.behaviours) {
                b->LoadMemberText(f.text);
                b->BindMembersAndRelease();
            }
        },
        [&] {
            for (auto& b : parsed.behaviours) {
                b->LoadMemberText(parsed.text);
                b->BindMembersAndRelease();
            }
        });
    // An item is one member bound: 500 x 40 = 20,000 per iteration for the small case, 200,000 for
    // the large one.
    state.SetItemsProcessed(state.iterations() * kBehaviours * state.range(0));
}
BENCHMARK(BM_BindMembers)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same lookups as a linear scan of the table would make them.
void BM_BindMembersBaseline_LinearScan(benchmark::State& state)
{
    BindFixture f(static_cast<int>(state.range(0)));
    // The lookups are made by hand below, so the behaviours' own binding is switched off and
    // BindMembersAndRelease only has the table to release.
    for (auto& b : f.behaviours)
        b->bind = false;
    for (auto _ : state) {
        for (auto& b : f.behaviours) {
            b->LoadMemberText(f.text);
            // The reference is good only until BindMembersAndRelease frees the table, so the scan
            // must come before that call.
            const TVMemberTable& table = *b->Members();
            float sum = 0;
            for (auto it = f.names.rbegin(); it != f.names.rend(); ++it) {
                // Each name occurs once, so finding all n of them takes n(n + 1) / 2 comparisons
                // per behaviour: 820 for 40 members, 80,200 for 400.
                for (std::size_t i = 0; i < table.Count(); ++i) {
                    if (EqualsIgnoreCaseAscii(table.At(i).name, *it)) {
                        sum += table.At(i).cell->GetF32();
                        break;
                    }
                }
            }
            benchmark::DoNotOptimize(sum);
            b->BindMembersAndRelease();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours * state.range(0));
}
// This one runs on the library's own clock, and its time includes parsing and releasing each
// table.
BENCHMARK(BM_BindMembersBaseline_LinearScan)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
