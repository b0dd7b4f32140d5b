#pragma once
// A square headless device and what meshes draw with there: the state cache
// (no lighting, no culling) over the device, the transform sink, the
// material and primitive contexts, clip space straight, and the read-back of
// the back buffer that waits for the rasteriser. The mesh benchmarks draw
// over it.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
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
#include "render/mesh/primitive.h"

namespace vt::bench {

struct MeshRig {
    static constexpr std::uint32_t kSize = 256;

    std::unique_ptr<gfx::HeadlessContext> context;
    std::unique_ptr<gfx::Device> device;
    TVTransformState transforms;
    std::unique_ptr<TVGfxStateDevice> states;
    std::unique_ptr<TVTransformDeviceAdapter> adapter;
    std::unique_ptr<TVRenderStateCache> cache;
    std::unique_ptr<TVMaterialContext> materials;
    std::unique_ptr<TVPrimitiveContext> primitives;
    std::vector<std::byte> readBack = std::vector<std::byte>(static_cast<std::size_t>(kSize) * kSize * 4);

    bool Make(benchmark::State& state)
    {
        if (!StartHeadlessDevice(state, kSize, kSize, context, device))
            return false;
        states = std::make_unique<TVGfxStateDevice>(*device);
        adapter = std::make_unique<TVTransformDeviceAdapter>(*device);
        transforms.SetSink(adapter.get());
        cache = std::make_unique<TVRenderStateCache>(states.get());
        cache->Reset();
        cache->SetLighting(0);
        cache->SetCullMode(gfx::Value(gfx::Cull::None));
        materials = std::make_unique<TVMaterialContext>(*cache, transforms, device.get());
        primitives = std::make_unique<TVPrimitiveContext>(device.get());
        primitives->SetCache(cache.get());
        primitives->SetTransforms(&transforms);
        // Clip space straight: the meshes lie in x, y -1..1.
        transforms.SetView(kIdentityMatrix);
        transforms.SetProjection(MatScaling({1, 1, 0.5f, 1}) * MatTranslation({0, 0, 0.5f}));
        return true;
    }
    void BeginFrame()
    {
        device->Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1, 0);
        materials->BeginFrame();
    }
    void EndFrame()
    {
        device->ReadSurface(device->GetBackBuffer(), readBack, kSize * 4);
        benchmark::DoNotOptimize(readBack.data());
    }
    // The share of the last frame's pixels that something covered, so that a
    // run that draws nothing shows.
    double Covered() const
    {
        std::size_t lit = 0;
        for (std::size_t i = 0; i + 4 <= readBack.size(); i += 4)
            lit += (readBack[i] != std::byte{0} || readBack[i + 1] != std::byte{0} || readBack[i + 2] != std::byte{0});
        return static_cast<double>(lit) / static_cast<double>(readBack.size() / 4);
    }
};


}  // namespace vt::bench
