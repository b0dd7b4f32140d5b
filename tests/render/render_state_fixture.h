#pragma once
// The path from the renderer's state and transform calls to the shared
// headless device, as the pixel tests set it up: the transform state feeding
// the device and the state cache, reset, sending to it. RenderLayersTest adds
// the frame device and the render layers of a 3D device over that cache.

#include <memory>

#include "core/hierarchy/transform_state.h"
#include "render/frame/render_layers.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "tests/render/render_device_fixture.h"

namespace vt::testing {

class RenderStateTest : public RenderDeviceTest {
protected:
    void SetUp() override
    {
        RenderDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        states = std::make_unique<TVGfxStateDevice>(device());
        adapter = std::make_unique<TVTransformDeviceAdapter>(device());
        transforms.SetSink(adapter.get());
        cache = std::make_unique<TVRenderStateCache>(states.get());
        cache->Reset();
    }

    TVTransformState transforms;
    std::unique_ptr<TVGfxStateDevice> states;
    std::unique_ptr<TVTransformDeviceAdapter> adapter;
    std::unique_ptr<TVRenderStateCache> cache;
};

class RenderLayersTest : public RenderStateTest {
protected:
    void SetUp() override
    {
        RenderStateTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        frame = std::make_unique<TVGfxFrameDevice>(device());
        layers = std::make_unique<TVRenderLayers>(cache.get(), frame.get());
        layers->Set3DDevice(true);
    }

    std::unique_ptr<TVGfxFrameDevice> frame;
    std::unique_ptr<TVRenderLayers> layers;
};

}  // namespace vt::testing
