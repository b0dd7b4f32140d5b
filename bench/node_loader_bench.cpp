// Going to a node: switching between two nodes of 2,000 objects each of the
// sample installation through the node loader, and a cycle of the shared
// list, each against the class registry alone loading and clearing the same
// objects; and a script command called from Lua (against the
// direct C++ call of the procedure it forwards to).
#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>

#include "bench/against_baseline.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/loading/load_lists.h"
#include "core/loading/node_loader.h"
#include "core/log.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/object/scene.h"
#include "core/object/value.h"
#include "core/script/command_block.h"
#include "core/script/script_engine.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/sample/sample_nodes.h"
#include "testkit/support/temp_dir.h"

namespace {

using namespace vt;

constexpr std::size_t kNodeObjects = 2000;

// The sample behaviour's members, bound as a game behaviour binds them.
class Actor : public TVAIObject {
public:
    using TVAIObject::TVAIObject;
    void BindMembers() override
    {
        BindRef(m_target, "m_target");
        BindRef(m_block, "m_block");
        ReadMember(m_speed, "m_speed", 1.0f);
        ReadMember(m_index, "m_index", 0);
        ReadMember(m_enabled, "m_enabled", false);
    }

private:
    std::unique_ptr<TVBaseRef> m_target;
    std::unique_ptr<TVBaseRef> m_block;
    float m_speed = 0;
    std::uint32_t m_index = 0;
    bool m_enabled = false;
};

struct NodeFixture {
    testkit::TempDir dir;
    testkit::SampleInstallation sample;
    TVEventRegistry events;
    TVScriptEngine engine;
    TVCommandBlockRunner runner{engine};
    TVClock clock{&events};
    TM4BFileSystem files;
    TVScene scene{events};
    TVClassRegistry registry{scene, files};
    TVLoaderRegistry loaders{registry};
    std::optional<TVNodeLoader> loader;

    NodeFixture()
    {
        testkit::SampleInstallationOptions options;
        for (std::uint16_t node : {10, 20}) {
            testkit::SampleNode sampleNode{1, 1, node, {}};
            sampleNode.files = testkit::SampleNodeFiles(sampleNode, kNodeObjects);
            options.nodes.push_back(std::move(sampleNode));
        }
        sample = testkit::WriteSampleInstallation(dir / "sample", options);

        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        RegisterCommandBlockClass(catalog, runner);
        catalog.AddBehaviour(std::string(testkit::kSampleBehaviourKey), MakeBehaviourFactory<Actor>());
        FillClassRegistry(registry, catalog, true);

        files.MountExternal(sample.data / "data.m4b", "/", true);
        files.MountInternal("/shared/shared.m4b", "/shared", true);
        files.MountInternal("/common/common.m4b", "/common", true);
        loaders.LoadSpecialList(TVEdition::Full);

        TVNodeLoaderDeps deps;
        deps.scene = &scene;
        deps.files = &files;
        deps.registry = &registry;
        deps.loaders = &loaders;
        deps.clock = &clock;
        loader.emplace(std::move(deps));
    }

    std::string ArchivePath(std::size_t index) const { return "/" + sample.nodes[index].ArchivePath(); }
};

// The objects of the node mounted at "/node", loaded through a class
// registry of their own into a scene of their own, the objects of the load
// before cleared first: the least a node switch must do.
struct RegistryAlone {
    TVEventRegistry events;
    TVScene scene{events};
    TVClassRegistry registry;
    std::vector<std::vector<std::string>> names;

    RegistryAlone(NodeFixture& f) : registry(scene, f.files)
    {
        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        RegisterCommandBlockClass(catalog, f.runner);
        catalog.AddBehaviour(std::string(testkit::kSampleBehaviourKey), MakeBehaviourFactory<Actor>());
        FillClassRegistry(registry, catalog, true);
    }

    void Load(const std::vector<std::string>& objects)
    {
        scene.ClearLists(kSceneNodeListsBit);
        registry.ResetLoadSerial();
        for (const std::string& name : objects)
            benchmark::DoNotOptimize(registry.LoadObject(name, TVLoadScope::Node));
        registry.BindNewBehaviours();
    }
};

// Switching between the two nodes through the node loader (the previous
// node's objects deactivated and freed, the node archive mounted, the lists
// committed, the behaviours bound and activated) against the registry alone
// clearing and loading the same node's objects.
void BM_NodeSwitch2000Objects(benchmark::State& state)
{
    NodeFixture f;
    RegistryAlone alone(f);
    std::vector<std::string> names[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const testkit::SampleNode& node = f.sample.nodes[i];
        f.loader->SetNode(node.world, node.zone, node.node);
        f.loader->LoadNode();
        names[i] = f.loaders.ReadBinarizerLog(TVLoaderRegistry::kNodeLog);
    }
    std::size_t next = 0;
    vt::bench::RunAgainstBaseline(
        state,
        [&] {
            const testkit::SampleNode& node = f.sample.nodes[next];
            f.loader->SetNode(node.world, node.zone, node.node);
            f.loader->LoadNode();
        },
        [&] {
            alone.Load(names[next]);
            next ^= 1;
        });
    if (f.scene.List(TVSceneList::Node).Count() != kNodeObjects ||
        alone.scene.List(TVSceneList::Node).Count() != kNodeObjects)
        state.SkipWithError("the node did not load whole");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kNodeObjects));
}
BENCHMARK(BM_NodeSwitch2000Objects)->Unit(benchmark::kMillisecond)->UseManualTime();

// The type id of state variables, whose records are the shared objects.
constexpr std::int32_t kStateVariableTypeId = 40;

// The shared list with `arg` shared objects: every switch of the cycle loads
// them, keeps them (the next node's rules name them again) or unloads them
// (the node after names none), a third each; the baseline loads and clears
// the same objects through the registry alone. Both were quadratic in the
// shared list: a kept name was found and taken off the unload list by a
// scan, and each unloaded object searched for and erased from its scene
// list.
void BM_SharedListCycle(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    testkit::TempDir dir;
    testkit::M4BFolder archive;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "shared_" + std::to_string(i);
        TVValue cell(TVValueKind::U32);
        cell.SetU32(static_cast<std::uint32_t>(i));
        archive.AddFile("objects/" + name + ".bin",
                        testkit::ObjectRecord(kStateVariableTypeId, testkit::StateVariableRecord(name, cell)));
        names.push_back("/shared/objects/" + name);
    }
    TVEventRegistry events;
    TM4BFileSystem files;
    files.MountExternal(dir.WriteFile("shared.m4b", testkit::WriteFolderTableArchive(archive)), "/shared");
    TVScene scene{events};
    TVClassRegistry registry{scene, files};
    TVClassCatalog catalog;
    RegisterCoreClasses(catalog);
    FillClassRegistry(registry, catalog, true);
    TVLoadList list(TVLoadList::Kind::Shared, registry);

    TVEventRegistry aloneEvents;
    TVScene aloneScene{aloneEvents};
    TVClassRegistry alone{aloneScene, files};
    FillClassRegistry(alone, catalog, true);

    auto cycle = [&](std::size_t step) {
        list.MarkAll();
        if (step != 2)
            for (const std::string& name : names)
                list.AddName(name);
        list.Commit();
    };
    vt::bench::RunAgainstBaseline(
        state,
        [&] {
            for (std::size_t step = 0; step < 3; ++step)
                cycle(step);
        },
        [&] {
            for (const std::string& name : names)
                benchmark::DoNotOptimize(alone.LoadObject(name, TVLoadScope::Shared));
            aloneScene.ClearLists(kSceneSharedListBit);
        });
    if (list.Count() != 0 || scene.List(TVSceneList::Shared).Count() != 0)
        state.SkipWithError("the shared list did not empty");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_SharedListCycle)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();

// What a script command forwards to.
double g_total = 0;
void CountProcedure(double value)
{
    g_total += value;
}

void BM_ScriptCommandCallFromLua(benchmark::State& state)
{
    TVScriptEngine engine;
    engine.RegisterCommand("Count", [](TVScriptCall& call) { CountProcedure(call.Number(1)); });
    // Every line of a command block is a chunk of its own.
    for (auto _ : state)
        engine.RunScriptChunk("Count(1)");
    benchmark::DoNotOptimize(g_total);
}
BENCHMARK(BM_ScriptCommandCallFromLua);

void BM_ScriptCommandCallFromLuaLoop(benchmark::State& state)
{
    TVScriptEngine engine;
    engine.RegisterCommand("Count", [](TVScriptCall& call) { CountProcedure(call.Number(1)); });
    for (auto _ : state)
        engine.RunScriptChunk("for i = 1, 1000 do Count(i) end");
    benchmark::DoNotOptimize(g_total);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ScriptCommandCallFromLuaLoop);

void BM_ScriptCommandCallBaseline_DirectCpp(benchmark::State& state)
{
    double value = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        CountProcedure(value);
    }
    benchmark::DoNotOptimize(g_total);
}
BENCHMARK(BM_ScriptCommandCallBaseline_DirectCpp);

}  // namespace
