// A command block line calling a command on two object paths 10,000 times in
// a node of 2,000 objects, through the script command table (each call
// resolves both paths), with and without the chunk's instruction budget,
// against the same calls on handles the script holds and against the
// procedure called 10,000 times on the resolved objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/object/scene.h"
#include "core/script/command_block.h"
#include "core/script/engine_procedures.h"
#include "core/script/script_engine.h"

namespace {

constexpr int kObjects = 2000;
constexpr int kCalls = 10000;

struct Node {
    Node()
    {
        scene.SetCurrentNodeName("w1_z01_n010");
        for (int i = 0; i < kObjects; ++i) {
            auto object = std::make_unique<vt::TVBase>(events);
            object->SetName("object_" + std::to_string(i));
            scene.AddObject(std::move(object), vt::TVSceneList::Node);
        }
        engine.SetObjectResolver([this](std::string_view path) { return scene.ResolvePath(path); });
        vt::RegisterCommandRows(engine, vt::CoreCommandRows({}), true);
        engine.RegisterCommand("Objects", [this](vt::TVScriptCall& call) {
            call.ReturnObject(scene.ResolvePath("w1_z01_n010.object_1000"));
            call.ReturnObject(scene.ResolvePath("w1_z01_n010.object_1999"));
        });
    }
    ~Node() { scene.ClearAll(); }

    vt::TVEventRegistry events;
    vt::TVScene scene{events};
    vt::TVScriptEngine engine;
    vt::TVCommandBlockRunner runner{engine};
};

const std::string kPathLine = "for i = 1, " + std::to_string(kCalls) +
                              " do EnableObjectPair('w1_z01_n010.object_1000', 'w1_z01_n010.object_1999', i % 2) end";
const std::string kHandleLine =
    "local a, b = Objects() for i = 1, " + std::to_string(kCalls) + " do EnableObjectPair(a, b, i % 2) end";

void RunLine(benchmark::State& state, const std::string& line, bool budget)
{
    Node node;
    node.engine.SetInstructionBudget(budget ? vt::TVScriptEngine::kInstructionBudget : 0);
    vt::TVCommandBlock block(node.events, node.runner);
    block.SetLines({line});
    for (auto _ : state) {
        block.Run();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_BlockLine_PathsWithBudget(benchmark::State& state) { RunLine(state, kPathLine, true); }
void BM_BlockLine_PathsWithoutBudget(benchmark::State& state) { RunLine(state, kPathLine, false); }
void BM_BlockLine_HandlesWithBudget(benchmark::State& state) { RunLine(state, kHandleLine, true); }

// The baseline: the procedure on the objects already resolved.
void BM_ResolvedObjects(benchmark::State& state)
{
    Node node;
    vt::TVBase* a = node.scene.ResolvePath("w1_z01_n010.object_1000");
    vt::TVBase* b = node.scene.ResolvePath("w1_z01_n010.object_1999");
    for (auto _ : state) {
        for (int i = 1; i <= kCalls; ++i)
            vt::EnableObjectPair(a, b, (i % 2) != 0);
        benchmark::DoNotOptimize(a->Shown());
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

BENCHMARK(BM_BlockLine_PathsWithBudget)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockLine_PathsWithoutBudget)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockLine_HandlesWithBudget)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolvedObjects)->Unit(benchmark::kMillisecond);

}  // namespace
