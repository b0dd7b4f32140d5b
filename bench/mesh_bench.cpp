// Meshes on the headless device (llvmpipe where there is no GPU).
//
// BM_MeshNode300Tasks: a node of 300 indexed triangle lists, 20,000
// triangles in all, each drawn by its render task with one of 20 effects
// (pass, world matrix, the primitive's protocol, the cache's Apply, the draw);
// BM_MeshNode300TasksBaseline_OneRawDraw draws the same triangles, moved on
// the CPU beforehand, from one vertex and one index buffer in one draw.
//
// BM_Skinning50Meshes: 50 skinned meshes whose two bones follow 50 copies of
// an animated hierarchy: every frame the copies advance their clip, the bones
// are posed from them and the meshes drawn with vertex blending;
// BM_Skinning50MeshesBaseline_Unskinned draws the same meshes without bones.
//
// Every frame ends with a read-back, so the device has drawn it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/mesh_rig.h"
#include "core/clock/clock.h"
#include "core/file/stream.h"
#include "core/hierarchy/transform_state.h"
#include "core/object/scene.h"
#include "platform/gfx/device.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/material/effect.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/render_task.h"
#include "testkit/animation_writer.h"
#include "testkit/mesh_writer.h"

namespace {

using namespace vt;

using bench::MeshRig;

// The place of mesh i of n in a grid of tiles over clip space.
Matrix TilePlace(std::uint32_t i, std::uint32_t columns, std::uint32_t rows)
{
    // With 20 columns and 15 rows a tile is 0.1 wide and about 0.133 high. Mesh 21 falls in column
    // 1, row 1, centred at (-0.85, -0.8). The row comes from integer division before the cast, and
    // i must stay below columns * rows to remain in clip space.
    const float w = 2.0f / static_cast<float>(columns), h = 2.0f / static_cast<float>(rows);
    const float x = -1 + w * (static_cast<float>(i % columns) + 0.5f);
    const float y = -1 + h * (static_cast<float>(i / columns) + 0.5f);
    // The grid lies in y = 0: turned up to face the viewer, scaled to the tile.
    return MatRotationX(-1.5707963f) * MatScaling({w * 0.9f, h * 0.9f, 1, 1}) * MatTranslation({x, y, 0.5f});
}

// Creates separate effects whose colours repeat after 15, the common period of the two remainders,
// so effect 15 looks like effect 0 but is still its own object.
std::vector<TVResourceRef<TVEffect>> Effects(MeshRig& rig, std::size_t count)
{
    std::vector<TVResourceRef<TVEffect>> effects;
    for (std::size_t i = 0; i < count; ++i) {
        auto effect = MakeResource<TVEffect>(*rig.materials);
        auto& material = effect->SetMaterialClass<TVUntexturedMaterial>();
        // Effect 7 gets red 2 / 4 and green 1 / 2. Blue is always 1, so even effect 0 differs from
        // the black clear colour and its pixels count in Covered.
        material.SetEmissive(static_cast<float>(i % 5) / 4, static_cast<float>(i % 3) / 2, 1, 1);
        effects.push_back(std::move(effect));
    }
    return effects;
}

// 200 meshes of 3 x 11 cells and 100 of 2 x 17: 20,000 triangles.
constexpr std::uint32_t kMeshes = 300;
// Columns and rows of mesh i. At two triangles a cell the first 200 meshes have 66 each and the
// other 100 have 68: 13,200 + 6,800 = 20,000.
std::pair<std::uint32_t, std::uint32_t> MeshCells(std::uint32_t i) { return i < 200 ? std::pair{3u, 11u} : std::pair{2u, 17u}; }

void BM_MeshNode300Tasks(benchmark::State& state)
{
    MeshRig rig;
    // When the headless device does not start, the rig's caches and contexts are still null, so
    // nothing after this may run.
    if (!rig.Make(state))
        return;
    // Declared after the rig and before the tasks. Destruction runs in reverse, so the tasks go
    // first, then the effects, and the device last.
    const auto effects = Effects(rig, 20);
    std::vector<TVResourceRef<TVRenderTask>> tasks;
    std::uint64_t triangles = 0;
    for (std::uint32_t i = 0; i < kMeshes; ++i) {
        auto list = MakeResource<TVIndexedTriangleList>(*rig.primitives);
        const auto [columns, rows] = MeshCells(i);
        list->BuildGrid(columns, rows, 1, 1);
        triangles += list->TriangleCount();
        auto task = MakeResource<TVRenderTask>(*rig.primitives);
        task->SetPrimitive(list);
        // Neighbouring tasks get different effects, so the effect changes with each draw. Each of
        // the 20 effects serves 15 meshes.
        task->SetEffect(effects[i % effects.size()].Get());
        task->SetWorldMatrix(TilePlace(i, 20, 15));
        tasks.push_back(std::move(task));
    }
    // The device's draw count is a running total, so the value from before the loop is subtracted
    // when the average per frame is worked out.
    const std::uint64_t drawsBefore = rig.device->Stats().draws;
    for (auto _ : state) {
        rig.BeginFrame();
        for (const auto& task : tasks)
            task->Draw();
        rig.EndFrame();
    }
    state.counters["triangles/frame"] = static_cast<double>(triangles);
    // Read after the loop from the last frame's read-back. A value near zero shows that the timing
    // was taken without anything being drawn.
    state.counters["covered"] = rig.Covered();
    state.counters["draws/frame"] = benchmark::Counter(
        static_cast<double>(rig.device->Stats().draws - drawsBefore) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MeshNode300Tasks)->Unit(benchmark::kMillisecond);

// A lower bound to compare with: same triangles and places, but one effect pass, one world matrix
// and one draw call per frame.
void BM_MeshNode300TasksBaseline_OneRawDraw(benchmark::State& state)
{
    MeshRig rig;
    if (!rig.Make(state))
        return;
    std::vector<Vector3> vertices;
    std::vector<std::uint16_t> indices;
    for (std::uint32_t i = 0; i < kMeshes; ++i) {
        // A temporary mesh per pass. Its positions and indices are copied into the shared vectors
        // before it is destroyed.
        TVIndexedTriangleList list(*rig.primitives);
        const auto [columns, rows] = MeshCells(i);
        list.BuildGrid(columns, rows, 1, 1);
        const Matrix place = TilePlace(i, 20, 15);
        // The number of vertices already collected, taken before this mesh adds its own. It must
        // fit in 16 bits: even at three vertices per triangle, 20,000 triangles need 60,000, below
        // the limit of 65,536.
        const auto first = static_cast<std::uint16_t>(vertices.size());
        // Positions are moved to their tile here, which is why the draw below runs with an
        // identity world matrix.
        for (std::uint32_t v = 0; v < list.VertexCount(); ++v)
            vertices.push_back(Vec3TransformPoint(list.Positions()->Position(v), place));
        // Indices are rebased to the merged vertex array: with 48 vertices before this mesh, its
        // index 5 becomes 53.
        for (std::uint16_t index : list.Indices()->Indices())
            indices.push_back(static_cast<std::uint16_t>(first + index));
    }
    const auto vertexBytes = static_cast<std::uint32_t>(vertices.size() * sizeof(Vector3));
    const auto indexBytes = static_cast<std::uint32_t>(indices.size() * 2);
    auto vb = rig.device->CreateVertexBuffer(vertexBytes, gfx::Usage::WriteOnly, gfx::Pool::Managed);
    auto ib = rig.device->CreateIndexBuffer(indexBytes, gfx::Usage::WriteOnly, gfx::Format::Index16, gfx::Pool::Managed);
    // Receives the mapped address of each buffer in turn; it may be written through only between
    // that buffer's Lock and Unlock.
    void* data = nullptr;
    vb->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices.data(), vertexBytes);
    vb->Unlock();
    ib->Lock(0, 0, &data, 0);
    std::memcpy(data, indices.data(), indexBytes);
    ib->Unlock();
    // One three-float position at offset 0, matching the tightly packed Vector3 array and the
    // stride given to SetStreamSource.
    const gfx::VertexElement element[] = {
        {0, 0, gfx::DeclType::Float3, gfx::DeclMethod::Default, gfx::DeclUsage::Position, 0}};
    auto declaration = rig.device->CreateVertexDeclaration(element);
    // Copies the reference out of the temporary vector. Binding a C++ reference to front() instead
    // would dangle once the vector is destroyed.
    auto effect = Effects(rig, 1).front();
    const auto triangles = static_cast<std::uint32_t>(indices.size() / 3);
    for (auto _ : state) {
        rig.BeginFrame();
        // The pass and the world matrix are set before Apply, and Apply comes before the draw, so
        // that the draw sees them. The buffers and declaration go straight to the device.
        effect->BeginPass(0);
        rig.transforms.SetWorld(kIdentityMatrix);
        rig.cache->Apply();
        rig.device->SetVertexDeclaration(declaration.get());
        rig.device->SetStreamSource(0, vb.get(), 0, sizeof(Vector3));
        rig.device->SetIndices(ib.get());
        rig.device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0,
                                         static_cast<std::uint32_t>(vertices.size()), 0, triangles);
        rig.EndFrame();
    }
    state.counters["triangles/frame"] = static_cast<double>(triangles);
    state.counters["covered"] = rig.Covered();
}
BENCHMARK(BM_MeshNode300TasksBaseline_OneRawDraw)->Unit(benchmark::kMillisecond);

// --- skinning --------------------------------------------------------------------------

constexpr std::uint32_t kSkinned = 50;

// A strip grid of 4 x 8 cells up the y = 0 plane's z axis: the lower half on
// the base bone, the upper half on the tip bone, which turns about the middle.
TVResourceRef<TVIndexedTriangleList> SkinnedGrid(MeshRig& rig, bool skinned)
{
    auto list = MakeResource<TVIndexedTriangleList>(*rig.primitives);
    list->BuildGrid(4, 8, 1, 1);
    // The plain variant leaves here with the same grid, so both variants draw the same number of
    // triangles.
    if (!skinned)
        return list;
    // The grid's existing parts are kept, the blending data and bones are added, and the list is
    // assembled again from the whole.
    TVTriangleListParts parts = list->Parts();
    const std::uint32_t vertices = list->VertexCount();
    std::vector<std::array<std::uint8_t, 4>> indices(vertices), weights(vertices);
    for (std::uint32_t v = 0; v < vertices; ++v) {
        // The comparison is strict, so vertices exactly at z = 0 stay on the base bone. The row of
        // cells just above the middle joins both bones and stretches when the tip turns.
        const bool upper = list->Positions()->Position(v).z > 0;
        indices[v] = {static_cast<std::uint8_t>(upper ? 1 : 0), 0, 0, 0};
        // 255 is full weight for a normalised byte. The other three slots weigh nothing, so their
        // index 0 has no effect.
        weights[v] = {255, 0, 0, 0};
    }
    parts.blendIndices = MakeResource<TVArrayVertexBlendingIndex>(rig.primitives->VertexBuffers());
    parts.blendIndices->Allocate(vertices);
    parts.blendIndices->SetData(std::as_bytes(std::span(indices)));
    parts.blendWeights = MakeResource<TVArrayVertexBlendingWeight>(rig.primitives->VertexBuffers());
    parts.blendWeights->Allocate(vertices);
    parts.blendWeights->SetData(std::as_bytes(std::span(weights)));
    parts.skinning = MakeResource<TVSkinningParameters>();
    // The order of these calls sets the bone numbers used in the blend indices: base is 0, tip is
    // 1. The names match the nodes that Hierarchies builds.
    parts.skinning->AddBone("base", kIdentityMatrix);
    parts.skinning->AddBone("tip", kIdentityMatrix);
    list->Assemble(std::move(parts));
    return list;
}

// 50 copies of a two-bone hierarchy, each playing a looping clip that turns
// its tip, through an instanced clip group.
struct Hierarchies {
    TVEventRegistry events;
    TVScene scene{events};
    // Simulated time, advanced by Step alone. The clock's lambda reads it through this, so a
    // Hierarchies object must stay where it was constructed.
    TVClock::TimePoint now{};
    TVClock clock{&events, [this] { return now; }};
    // Not owned: the scene holds the node once AddObject has taken it.
    TVRootNode* source = nullptr;
    std::unique_ptr<TVInstancedClipGroup> copies;

    Hierarchies()
    {
        // Together with the root's name this forms "bench.skeleton", the name under which the clip
        // group below refers to its source.
        scene.SetCurrentNodeName("bench");
        testkit::AnimatedTransformData tip;
        // Must equal the track's name further down, since the name is what links the clip's keys
        // to this node's rotation.
        tip.rotationName = "tip_rot";
        testkit::RootNodeData root;
        root.name = "skeleton";
        root.form = 1;
        root.hierarchy.name = "frame";
        testkit::HierarchyNodeData base;
        base.name = "base";
        testkit::HierarchyNodeData tipNode;
        tipNode.name = "tip";
        tipNode.animated = tip;
        // Children are moved in from the inside out; base has to receive the tip before it is
        // itself moved into the root.
        base.children.push_back(std::move(tipNode));
        root.hierarchy.children.push_back(std::move(base));
        testkit::AnimClipData clip;
        clip.name = "sway";
        clip.loop = true;
        clip.pack.length = 2;
        testkit::AnimTrackData track;
        track.code = 6;
        track.name = "tip_rot";
        // A turn of 0.8 radians about y, about (0, 0.389, 0, 0.921). The grid lies in y = 0, so
        // the tip swings within its own plane. The keys at 0 and 2 are equal, so the loop closes
        // without a jump.
        const Quaternion turned = QuatFromAxisAngle({0, 1, 0}, 0.8f);
        track.keys = {{0, {0, 0, 0, 1}, {}, {}, 0, 0},
                      {1, {turned.x, turned.y, turned.z, turned.w}, {}, {}, 0, 0},
                      {2, {0, 0, 0, 1}, {}, {}, 0, 0}};
        clip.pack.tracks.push_back(std::move(track));
        root.clips.push_back(std::move(clip));
        TVStream stream = TVStream::FromBytes(testkit::RootNodeRecord(root), "skeleton.bin");
        auto node = std::make_unique<TVRootNode>(events, &clock);
        node->LoadFromStream(stream);
        // Taken before the unique_ptr is moved away; the node itself stays at the same address.
        source = node.get();
        scene.AddObject(std::move(node), TVSceneList::Node);

        copies = std::make_unique<TVInstancedClipGroup>(events, &scene, &clock);
        TVStream group = TVStream::FromBytes(testkit::ClipGroupRecord("copies", kSkinned, "bench.skeleton"), "g.bin");
        copies->LoadFromStream(group);
        for (std::uint32_t i = 0; i < kSkinned; ++i) {
            auto* copy = dynamic_cast<TVRootNode*>(copies->GetChild(i));
            // The offset runs from 0 for the first copy to 1.96 for the last, just inside the
            // clip's length of 2, so the copies are not all in the same pose.
            copy->ApplyTransition(*source->FindClip("sway"), 0.04f * static_cast<float>(i), 0);
            copy->Play();
        }
        clock.Resync();
    }
    void Step()
    {
        // A fixed 16 ms per frame, whatever the real frame takes, so the animation work does not
        // depend on the machine's speed. Time moves first, then the clock picks it up, then the
        // copies update from it.
        now += std::chrono::milliseconds(16);
        clock.Tick();
        copies->Update();
    }
    TVRootNode* Copy(std::uint32_t i) const { return dynamic_cast<TVRootNode*>(copies->GetChild(i)); }
};

// Shared body of both skinning benchmarks. The hierarchies are built in either case, outside the
// timing; the timed difference is stepping, posing and vertex blending.
void RunSkinning(benchmark::State& state, bool skinned)
{
    MeshRig rig;
    if (!rig.Make(state))
        return;
    Hierarchies hierarchies;
    const auto effects = Effects(rig, 5);
    std::vector<TVResourceRef<TVRenderTask>> tasks;
    // Plain pointers for posing the bones; the meshes are kept alive by the tasks.
    std::vector<TVIndexedTriangleList*> lists;
    for (std::uint32_t i = 0; i < kSkinned; ++i) {
        auto list = SkinnedGrid(rig, skinned);
        lists.push_back(list.Get());
        auto task = MakeResource<TVRenderTask>(*rig.primitives);
        task->SetPrimitive(list);
        task->SetEffect(effects[i % effects.size()].Get());
        const Matrix place = TilePlace(i, 10, 5);
        task->SetWorldMatrix(place);
        list->SetParentWorldMatrix(place);
        tasks.push_back(std::move(task));
    }
    for (auto _ : state) {
        // Bones are posed before the draws of the same frame. Unskinned lists were never given
        // skinning parameters, so this step has to be left out for them.
        if (skinned) {
            hierarchies.Step();
            for (std::uint32_t i = 0; i < kSkinned; ++i)
                PoseBonesFromHierarchy(*lists[i]->Skinning(), *hierarchies.Copy(i)->Top());
        }
        rig.BeginFrame();
        for (const auto& task : tasks)
            task->Draw();
        rig.EndFrame();
    }
    // At two triangles a cell, 4 x 8 cells give 64 per mesh and 3,200 per frame.
    state.counters["triangles/frame"] = static_cast<double>(kSkinned * lists.front()->TriangleCount());
    state.counters["covered"] = rig.Covered();
}

void BM_Skinning50Meshes(benchmark::State& state) { RunSkinning(state, true); }
void BM_Skinning50MeshesBaseline_Unskinned(benchmark::State& state) { RunSkinning(state, false); }
BENCHMARK(BM_Skinning50Meshes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Skinning50MeshesBaseline_Unskinned)->Unit(benchmark::kMillisecond);

}  // namespace
