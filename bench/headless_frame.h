#pragma once
// The device side of a frame as the viewer draws it, on a headless device of
// the view's size: the state cache over the device, the transform sink, the
// frame device and the render layers in 3-D mode, and the read-back of the
// back buffer that waits for the rasteriser. The frame benchmarks build
// their contexts over it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/hierarchy/transform_state.h"
#include "core/object/event.h"
#include "platform/gfx/context.h"
#include "platform/gfx/device.h"
#include "render/frame/render_layers.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"

namespace vt::bench {

class HeadlessFrame {
public:
    static constexpr std::uint32_t kWidth = 800;
    static constexpr std::uint32_t kHeight = 450;

    bool StartDevice(std::string& error)
    {
        context = gfx::HeadlessContext::Create(kWidth, kHeight, &error);
        if (!context)
            return false;
        device = gfx::Device::Create(*context, &error);
        if (!device)
            return false;
        states = std::make_unique<TVGfxStateDevice>(*device);
        frame = std::make_unique<TVGfxFrameDevice>(*device);
        adapter = std::make_unique<TVTransformDeviceAdapter>(*device);
        transforms.SetSink(adapter.get());
        cache = std::make_unique<TVRenderStateCache>(states.get());
        cache->Reset();
        layers = std::make_unique<TVRenderLayers>(cache.get(), frame.get());
        layers->Set3DDevice(true);
        return true;
    }
    void ReadBack() { device->ReadSurface(device->GetBackBuffer(), m_readBack, kWidth * 4); }

    std::unique_ptr<gfx::HeadlessContext> context;
    std::unique_ptr<gfx::Device> device;
    TVEventRegistry events;
    TVTransformState transforms;
    std::unique_ptr<TVGfxStateDevice> states;
    std::unique_ptr<TVGfxFrameDevice> frame;
    std::unique_ptr<TVTransformDeviceAdapter> adapter;
    std::unique_ptr<TVRenderStateCache> cache;
    std::unique_ptr<TVRenderLayers> layers;

private:
    std::vector<std::byte> m_readBack = std::vector<std::byte>(std::size_t{kWidth} * kHeight * 4);
};

}  // namespace vt::bench
