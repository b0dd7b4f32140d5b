// The vertex ripple on the headless device (llvmpipe where there is no GPU).
//
// BM_Ripple20000Vertices4Modifiers: one frame step of "airipple" over a grid
// of 20,022 vertices with four modifiers (two planar, two circular, one of
// them weighted): the phases advance, every vertex is displaced and the
// positions are uploaded, with one lock and one unlock. The baseline in the
// same run copies the rest positions into the same stream and uploads it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/against_baseline.h"
#include "bench/headless_device.h"
#include "core/clock/clock.h"
#include "core/math/program_random.h"
#include "core/object/event.h"
#include "core/object/scene.h"
#include "game/interface/vertex_ripple.h"
#include "game/kit/behaviour_context.h"
#include "platform/gfx/context.h"
#include "platform/gfx/device.h"
#include "render/hierarchy/node_drawable.h"
#include "render/mesh/geometric_instance.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

// 141 x 142 vertices.
constexpr std::uint32_t kColumns = 140;
// Both constants count cells. A grid has one vertex more than cells in each direction, so 141 x
// 142 = 20,022 vertices.
constexpr std::uint32_t kRows = 141;

// Holds everything one ripple needs. Members are destroyed in reverse order, so the ripple goes
// before its behaviour context, the context before the scene and clock it refers to, and the
// graphics device near the end.
struct Water {
    std::unique_ptr<gfx::HeadlessContext> context;
    std::unique_ptr<gfx::Device> device;
    TVEventRegistry events;
    double now = 0;
    // The clock reads "now" instead of the system time, so every step has the same length on any
    // machine. The lambda keeps a pointer to this object, which therefore must stay where it was
    // built.
    TVClock clock{&events, [this] {
                      return TVClock::TimePoint(std::chrono::microseconds(static_cast<long>(now * 1e6)));
                  }};
    TVProgramRandom random;
    std::unique_ptr<TVPrimitiveContext> primitives;
    TVHierarchyContext hierarchies;
    std::unique_ptr<TVScene> scene;
    std::unique_ptr<TVBehaviourContext> behaviourContext;
    std::unique_ptr<TVAIRipple> ripple;
    // Borrowed: the list belongs to the resources chained from the node in the scene, and is kept
    // here only for CopyRest and the vertex count.
    TVIndexedTriangleList* grid = nullptr;

    // Builds the mesh from the inside out, list, task, level, instance, node, drawable, and only
    // then the ripple, which looks its geometry up by path in the scene.
    bool Make(benchmark::State& state)
    {
        if (!bench::StartHeadlessDevice(state, 64, 64, context, device))
            return false;
        primitives = std::make_unique<TVPrimitiveContext>(device.get());
        scene = std::make_unique<TVScene>(events);
        // This name and the drawable's name below form the path "n.water" that the ripple's member
        // text refers to; change one and the other must follow.
        scene->SetCurrentNodeName("n");
        auto list = MakeResource<TVIndexedTriangleList>(*primitives);
        list->BuildGrid(kColumns, kRows, 8, 8);
        grid = list.Get();
        auto task = MakeResource<TVRenderTask>(*primitives);
        task->SetPrimitive(list);
        auto level = MakeResource<TVGeometricInstanceLOD>();
        level->AddTask(task);
        auto instance = MakeResource<TVGeometricInstance>();
        instance->AddLevel(level);
        auto node = MakeResource<TVSceneNode>();
        node->SetGeometry(instance);
        node->SetMatrix(MatTranslation({0, 6, -1}));
        auto water = std::make_unique<TVNodeDrawable>(events, &hierarchies);
        water->SetName("water");
        water->AttachNode(node);
        scene->AddObject(std::move(water), TVSceneList::Node);

        // The context holds references to the scene, the clock and the random source, so it is
        // made after them and kept as a member for as long as the ripple uses it.
        behaviourContext = std::make_unique<TVBehaviourContext>(
            TVBehaviourContext{.scene = *scene, .clock = clock, .random = random});
        ripple = std::make_unique<TVAIRipple>(*behaviourContext);
        ripple->Create("ripple");
        testkit::MemberLines lines;
        lines.String("m_geometryToRipple", "n.water").Integer("m_numModifier", "u32", 4);
        const Vector3 normals[] = {{0, 1, 0}, {0.3f, 1, 0}, {0, 1, 0.2f}, {1, 0, 0}};
        // Modifiers 0 and 1 are planar, 2 and 3 circular, and only 3 uses the vertex weights. The
        // values arrive as member text, so the ripple is set up by its own loading code.
        for (std::size_t i = 0; i < 4; ++i)
            lines.Bool(TVAIObject::ElementName("isPlanar", {i}), i < 2)
                .F32(TVAIObject::ElementName("amplitude", {i}), 0.05f)
                .F32(TVAIObject::ElementName("factor", {i}), 0.002f)
                .F32(TVAIObject::ElementName("frequency", {i}), 2)
                .Bool(TVAIObject::ElementName("useVertexWeight", {i}), i == 3)
                .Vec3(TVAIObject::ElementName("vectorNormalToPlane", {i}), normals[i]);
        const std::vector<std::byte> bytes = lines.Bytes();
        // The view points into "bytes", which has to stay alive during the call.
        ripple->LoadMemberText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        ripple->BindMembersAndRelease();
        ripple->Activate();
        // Exactly one mesh must have been found, otherwise the figures would not belong to this
        // grid.
        return ripple->MeshCount() == 1;
    }

    // The time moves first, then the clock reads it, then the ripple works from the clock. In
    // another order the ripple would see the time of the step before. One step is 20 ms, 50 frames
    // a second.
    void Step()
    {
        now += 0.02;
        clock.Tick();
        ripple->Tick();
    }

    void CopyRest()
    {
        const std::vector<Vector3>& rest = grid->PositionCache()->rest;
        std::span<std::byte> copy = grid->Positions()->Lock(false);
        // The smaller of the two sizes is copied, so neither the stream nor the rest positions are
        // overrun if their lengths differ.
        std::memcpy(copy.data(), rest.data(), std::min(copy.size(), rest.size() * sizeof(Vector3)));
        grid->Positions()->Unlock();
    }
};

void BM_Ripple20000Vertices4Modifiers(benchmark::State& state)
{
    Water water;
    if (!water.Make(state))
        return;
    // One step outside the timing, so that work done only on the first frame does not count.
    water.Step();
    vt::bench::RunAgainstBaseline(
        state, [&] { water.Step(); }, [&] { water.CopyRest(); });
    state.counters["vertices"] = water.grid->VertexCount();
}
// Manual time, because two pieces of work run in the same loop and only the ripple's own share may
// count as the benchmark's time.
BENCHMARK(BM_Ripple20000Vertices4Modifiers)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
