// Going to a node: switching between two nodes of 2,000 objects each of the
// sample installation through the node loader (against reading the bytes of
// the node archives alone), and a script command called from Lua (against the
// direct C++ call of the procedure it forwards to).
#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>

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
#include "core/script/command_block.h"
#include "core/script/script_engine.h"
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

void BM_NodeSwitch2000Objects(benchmark::State& state)
{
    NodeFixture f;
    std::size_t next = 0;
    for (auto _ : state) {
        const testkit::SampleNode& node = f.sample.nodes[next];
        f.loader->SetNode(node.world, node.zone, node.node);
        f.loader->LoadNode();
        next ^= 1;
    }
    if (f.scene.List(TVSceneList::Node).Count() != kNodeObjects)
        state.SkipWithError("the node did not load whole");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kNodeObjects));
}
BENCHMARK(BM_NodeSwitch2000Objects)->Unit(benchmark::kMillisecond);

void BM_NodeSwitchBaseline_ReadArchiveBytes(benchmark::State& state)
{
    NodeFixture f;
    std::vector<std::byte> copy;
    std::size_t next = 0;
    for (auto _ : state) {
        std::optional<TVStream> stream = f.files.OpenItem(f.ArchivePath(next));
        const auto bytes = stream->ReadView(stream->Remaining());
        copy.resize(bytes.size());
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        next ^= 1;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kNodeObjects));
}
BENCHMARK(BM_NodeSwitchBaseline_ReadArchiveBytes)->Unit(benchmark::kMillisecond);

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
