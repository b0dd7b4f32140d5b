// One frame of 1,000 meshes drawn through their effects on the headless
// device: with 20 distinct multi-stage materials, the meshes sorted by
// material and unsorted, against the baseline of the same meshes with one
// material. "programs" counts the device programs the frame needed,
// "states/frame" the render, stage and sampler states sent, "setups/frame"
// the material passes set up (the rest are repeated draws of the effect set
// up last, which skip their setup).

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench/headless_device.h"
#include "core/hierarchy/transform_state.h"
#include "platform/gfx/context.h"
#include "platform/gfx/device.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/material/effect.h"
#include "render/texture/texture.h"
#include "render/texture/texture_record.h"

namespace {

using namespace vt;
using namespace vt::gfx;

// Each benchmark builds a Frame, gives it a number of effects, and draws the same 1,000 small
// quads, choosing the effect of each quad from an order computed beforehand. An effect sets up its
// passes through the material context, the state cache passes the states on to the device, and
// then the quad is drawn. One untimed frame comes first, so that programs are compiled before the
// loop. The counters are differences of running totals taken around the frames.
constexpr int kMeshes = 1000;
constexpr int kMaterials = 20;
constexpr std::uint32_t kSize = 64;

// The layout must agree with the vertex elements in Make: position at byte 0, colour at 12,
// texture coordinates at 16. The size, 24 bytes, is passed as the stride of each draw.
struct Vertex {
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};

// The order of the members matters, as they are destroyed from last to first. Effects, records and
// images go before the contexts they were made with, the transforms before the adapter that is
// their sink, and the device and GL context last.
struct Frame {
    std::unique_ptr<HeadlessContext> context;
    std::unique_ptr<Device> device;
    std::unique_ptr<TVGfxStateDevice> states;
    std::unique_ptr<TVTransformDeviceAdapter> adapter;
    TVTransformState transforms;
    std::unique_ptr<TVRenderStateCache> cache;
    std::unique_ptr<TVMaterialContext> materials;
    TVTextureContext textures;
    std::unique_ptr<VertexDeclaration> declaration;
    std::vector<TVTextureRef<TVImageTexture>> images;
    std::vector<TVTextureRecordRef> records;
    std::vector<TVResourceRef<TVEffect>> effects;

    bool Make(benchmark::State& state)
    {
        // On failure the run is already marked as skipped and the other members stay unset, so the
        // caller must not go on to use the frame.
        if (!vt::bench::StartHeadlessDevice(state, kSize, kSize, context, device))
            return false;
        states = std::make_unique<TVGfxStateDevice>(*device);
        adapter = std::make_unique<TVTransformDeviceAdapter>(*device);
        transforms.SetSink(adapter.get());
        cache = std::make_unique<TVRenderStateCache>(states.get());
        cache->Reset();
        cache->SetLighting(0);
        materials = std::make_unique<TVMaterialContext>(*cache, transforms, device.get());
        // Must be set before the images below are created, since they are made with this texture
        // context.
        textures.device = device.get();
        materials->SetTextures(&textures);
        const VertexElement elements[] = {
            {0, 0, DeclType::Float3, DeclMethod::Default, DeclUsage::Position, 0},
            {0, 12, DeclType::Color, DeclMethod::Default, DeclUsage::Color, 0},
            {0, 16, DeclType::Float2, DeclMethod::Default, DeclUsage::TexCoord, 0},
        };
        declaration = device->CreateVertexDeclaration(elements);
        // Four textures are enough for all effects: MakeEffects wraps round them by the remainder,
        // and effects refer to the records, not to the images directly.
        for (std::uint32_t i = 0; i < 4; ++i) {
            auto image = MakeResource<TVImageTexture>(textures);
            image->CreateBlank(4, 4, Format::A8R8G8B8);
            images.push_back(image);
            auto record = MakeResource<TVTextureRecord>(textures);
            record->SetTexture(image.Get());
            records.push_back(record);
        }
        return true;
    }

    // Materials that differ as a node's do: stage count, operations, blend,
    // addressing, two-sidedness.
    void MakeEffects(int count)
    {
        effects.clear();
        constexpr std::array<TextureOp, 4> ops = {TextureOp::Modulate, TextureOp::Add, TextureOp::Modulate2x,
                                                  TextureOp::SelectArg1};
        // Every property follows from the index by remainders. For m = 7 there are 1 + 1 = 2
        // stages with textures 3 and 0 and the operations SelectArg1 and Modulate; the address is
        // Wrap since 7 % 3 is 1, it is one-sided since 7 % 5 is 2, and its destination blend is
        // One since 7 % 4 is 3.
        for (int m = 0; m < count; ++m) {
            auto effect = MakeResource<TVEffect>(*materials);
            auto& material = effect->SetMaterialClass<TVMultiStageMaterial>(static_cast<std::uint32_t>(1 + m % 2));
            for (std::uint32_t s = 0; s < material.StageCount(); ++s) {
                material.SetTexture(s, records[static_cast<std::size_t>(m + s) % records.size()].Get());
                material.SetStageColorOp(s, Value(ops[static_cast<std::size_t>(m / 2 + s) % ops.size()]));
                // Only the first address mode varies: it is Clamp for every third material, and
                // the second is Wrap throughout.
                material.SetStageAddress(s, m % 3 == 0 ? Value(TextureAddress::Clamp) : Value(TextureAddress::Wrap),
                                         Value(TextureAddress::Wrap));
            }
            material.SetLighting(false);
            material.SetTwoSided(m % 5 == 0);
            if (m % 4 == 3)
                material.SetDestBlend(Value(Blend::One));
            effects.push_back(effect);
        }
    }

    void DrawMesh(int index)
    {
        // Places the mesh in a 32 x 32 grid over clip space, which these coordinates are in
        // directly as all matrices are identity. Mesh 33 is in column 1, row 1, at x = y =
        // -0.9375. A cell is 0.0625 wide, 2 pixels on the 64-pixel target, and the 1,000 meshes do
        // not overlap.
        const float x = -1.0f + 2.0f * static_cast<float>(index % 32) / 32.0f;
        const float y = -1.0f + 2.0f * static_cast<float>(index / 32 % 32) / 32.0f;
        const float d = 2.0f / 32.0f;
        const Vertex quad[6] = {{x, y + d, 0.5f, 0xFFFFFFFF, 0, 0}, {x, y, 0.5f, 0xFFFFFFFF, 0, 1},
                                {x + d, y + d, 0.5f, 0xFFFFFFFF, 1, 0}, {x + d, y + d, 0.5f, 0xFFFFFFFF, 1, 0},
                                {x, y, 0.5f, 0xFFFFFFFF, 0, 1}, {x + d, y, 0.5f, 0xFFFFFFFF, 1, 1}};
        device->SetVertexDeclaration(declaration.get());
        device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, sizeof(Vertex));
    }

    void DrawFrame(const std::vector<int>& order)
    {
        materials->BeginFrame();
        transforms.SetWorld(kIdentityMatrix);
        transforms.SetView(kIdentityMatrix);
        transforms.SetProjection(kIdentityMatrix);
        for (int mesh = 0; mesh < kMeshes; ++mesh) {
            // Nothing checks these indices: order needs at least kMeshes entries, each below the
            // number of effects made.
            TVEffect& effect = *effects[static_cast<std::size_t>(order[static_cast<std::size_t>(mesh)])];
            effect.DrawPasses([&](std::uint32_t) {
                // The states set for the pass must reach the device before the draw that depends
                // on them, so Apply comes first.
                cache->Apply();
                DrawMesh(mesh);
            });
        }
        // Waits for the frame, so the time counts the device's work too.
        std::array<std::byte, 4 * kSize * kSize> back{};
        // The row pitch is 256 bytes and the array holds 64 such rows, 16,384 bytes, so it must
        // keep pace with the size the device was started with.
        device->ReadSurface(device->GetBackBuffer(), back, 4 * kSize);
    }
};

// The effect of each mesh: sorted runs of one material, or every mesh
// another material than the one before.
std::vector<int> Order(int materials, bool sorted)
{
    std::vector<int> order(kMeshes);
    // With 20 materials, the sorted order gives meshes 0 to 49 material 0, meshes 50 to 99
    // material 1, and the last 50 material 19. The unsorted one runs 0, 7, 14, 1, 8 and so on; as
    // 7 and 20 share no factor, it visits all 20 before repeating. With one material both give
    // only zeros.
    for (int i = 0; i < kMeshes; ++i)
        order[static_cast<std::size_t>(i)] = sorted ? i * materials / kMeshes : (i * 7) % materials;
    return order;
}

void Run(benchmark::State& state, int materials, bool sorted)
{
    Frame frame;
    if (!frame.Make(state))
        return;
    frame.MakeEffects(materials);
    const std::vector<int> order = Order(materials, sorted);
    // Read after the set-up, so the difference counts just the programs added by the first frame.
    const std::size_t programsBefore = frame.device->ProgramCount();
    frame.DrawFrame(order);  // compiles what the frame needs, before timing
    const std::size_t programs = frame.device->ProgramCount() - programsBefore;
    // These totals are read after the warm-up frame, which therefore does not weigh on the
    // averages. A total going from 500 to 2,500 over 10 frames would be reported as 200 per frame.
    const std::uint64_t sentBefore = frame.states->SentCount();
    const std::uint64_t passesBefore = frame.materials->Stats().passes;
    for (auto _ : state)
        frame.DrawFrame(order);
    const auto frames = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kMeshes);
    state.counters["programs"] = static_cast<double>(programs);
    state.counters["states/frame"] = static_cast<double>(frame.states->SentCount() - sentBefore) / frames;
    state.counters["setups/frame"] = static_cast<double>(frame.materials->Stats().passes - passesBefore) / frames;
}

void BM_Materials20Sorted(benchmark::State& state) { Run(state, kMaterials, true); }
void BM_Materials20Unsorted(benchmark::State& state) { Run(state, kMaterials, false); }
// With a count of one, each mesh uses the effect of index 0: a single Modulate stage, clamped in
// its first address mode and two-sided.
void BM_MaterialsBaseline_OneMaterial(benchmark::State& state) { Run(state, 1, true); }

BENCHMARK(BM_Materials20Sorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Materials20Unsorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaterialsBaseline_OneMaterial)->Unit(benchmark::kMillisecond);

}  // namespace
