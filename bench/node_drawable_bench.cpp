// Node drawables on the headless device (llvmpipe where there is no GPU).
//
// BM_NodeDrawables300: 300 node drawables, each attached to a scene-graph node
// of one indexed triangle list, 20,000 triangles in all with one of 20
// effects, drawn as the program draws them: registered in a render layer, the
// render layers' frame draws every drawable (its lights, its tasks in their
// sorted order). BM_NodeDrawables300Baseline_TasksInOneLoop draws the same
// render tasks from one plain loop.
//
// Every frame ends with a read-back, so the device has drawn it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/mesh_rig.h"
#include "core/hierarchy/transform_state.h"
#include "core/object/event.h"
#include "platform/gfx/context.h"
#include "platform/gfx/device.h"
#include "render/frame/render_layers.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/hierarchy/node_drawable.h"
#include "render/material/effect.h"
#include "render/mesh/geometric_instance.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"

namespace {

using namespace vt;

constexpr std::uint32_t kDrawables = 300;

// The mesh device, the frame's singletons and the 300 nodes.
struct Scene : bench::MeshRig {
    TVEventRegistry events;
    std::unique_ptr<TVGfxFrameDevice> frame;
    std::unique_ptr<TVRenderLayers> layers;
    TVHierarchyContext hierarchies;
    std::vector<TVResourceRef<TVEffect>> effects;
    std::vector<TVResourceRef<TVSceneNode>> nodes;
    std::vector<TVRenderTask*> tasks;
    std::uint64_t triangles = 0;

    bool Make(benchmark::State& state)
    {
        if (!MeshRig::Make(state))
            return false;
        frame = std::make_unique<TVGfxFrameDevice>(*device);
        layers = std::make_unique<TVRenderLayers>(cache.get(), frame.get());
        layers->Set3DDevice(true);
        hierarchies.host = {layers.get(), nullptr};
        hierarchies.device = device.get();

        for (std::size_t i = 0; i < 20; ++i) {
            auto effect = MakeResource<TVEffect>(*materials);
            auto& material = effect->SetMaterialClass<TVUntexturedMaterial>();
            material.SetEmissive(static_cast<float>(i % 5) / 4, static_cast<float>(i % 3) / 2, 1, 1);
            effects.push_back(std::move(effect));
        }
        // 200 meshes of 3 x 11 cells and 100 of 2 x 17: 20,000 triangles,
        // each node on a tile of a 20 x 15 grid over clip space.
        for (std::uint32_t i = 0; i < kDrawables; ++i) {
            auto list = MakeResource<TVIndexedTriangleList>(*primitives);
            list->BuildGrid(i < 200 ? 3 : 2, i < 200 ? 11 : 17, 1, 1);
            triangles += list->TriangleCount();
            auto task = MakeResource<TVRenderTask>(*primitives);
            task->SetPrimitive(list);
            task->SetEffect(effects[i % effects.size()].Get());
            auto level = MakeResource<TVGeometricInstanceLOD>();
            level->AddTask(task);
            auto instance = MakeResource<TVGeometricInstance>();
            instance->AddLevel(level);
            auto node = MakeResource<TVSceneNode>();
            node->SetGeometry(instance);
            const float w = 2.0f / 20, h = 2.0f / 15;
            const float x = -1 + w * (static_cast<float>(i % 20) + 0.5f);
            const float y = -1 + h * (static_cast<float>(i / 20) + 0.5f);
            node->SetMatrix(MatRotationX(-1.5707963f) * MatScaling({w * 0.9f, h * 0.9f, 1, 1}) *
                            MatTranslation({x, y, 0.5f}));
            tasks.push_back(task.Get());
            nodes.push_back(std::move(node));
        }
        return true;
    }
    void EndFrame(benchmark::State& state)
    {
        MeshRig::EndFrame();
        state.counters["covered"] = Covered();
        state.counters["triangles/frame"] = static_cast<double>(triangles);
    }
};

void BM_NodeDrawables300(benchmark::State& state)
{
    Scene scene;
    if (!scene.Make(state))
        return;
    std::vector<std::unique_ptr<TVNodeDrawable>> drawables;
    for (const auto& node : scene.nodes) {
        auto drawable = std::make_unique<TVNodeDrawable>(scene.events, &scene.hierarchies);
        drawable->AttachNode(node);
        drawables.push_back(std::move(drawable));
    }
    for (auto _ : state) {
        scene.BeginFrame();
        scene.layers->DrawAll();
        scene.EndFrame(state);
    }
    std::uint64_t drawn = 0;
    for (const auto& drawable : drawables)
        drawn += drawable->TasksDrawn();
    state.counters["tasks/frame"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NodeDrawables300)->Unit(benchmark::kMillisecond);

void BM_NodeDrawables300Baseline_TasksInOneLoop(benchmark::State& state)
{
    Scene scene;
    if (!scene.Make(state))
        return;
    for (auto _ : state) {
        scene.BeginFrame();
        for (TVRenderTask* task : scene.tasks)
            task->Draw();
        scene.EndFrame(state);
    }
    state.counters["tasks/frame"] = static_cast<double>(scene.tasks.size());
}
BENCHMARK(BM_NodeDrawables300Baseline_TasksInOneLoop)->Unit(benchmark::kMillisecond);

}  // namespace
