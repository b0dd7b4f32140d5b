#pragma once
// The viewer engine on the sample installation as the program makes it: the
// program's start-up on a freshly written sample, a headless device with the
// render singletons the viewer makes, the engine over them and the full
// edition switched in. A fixture derives from it and loads the nodes it
// wants; the tear-down runs in the program's order.
//
// Without an EGL display the test is skipped.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app/model/edition_mounts.h"
#include "app/model/savegame/savegame.h"
#include "app/model/services.h"
#include "core/clock/clock.h"
#include "core/loading/node_loader.h"
#include "core/object/scene.h"
#include "game/viewer_engine.h"
#include "platform/gfx/context.h"
#include "platform/gfx/device.h"
#include "platform/win/message_box.h"
#include "render/frame/render_layers.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/frame/visibility_registry.h"
#include "render/render_contexts.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/support/temp_dir.h"

namespace vt::gametest {

// What a saved game touches of the running game: the scene's variables only.
class SceneLiveGame final : public TVLiveGame {
public:
    explicit SceneLiveGame(TVScene& scene) : m_scene(scene) {}
    TVBase* ResolvePath(std::string_view path) override { return m_scene.ResolvePath(path); }
    TVCameraAngles CameraAngles() const override { return {}; }
    void SetCameraAngles(float, float) override {}
    TVNodePosition CurrentNode() const override { return {}; }
    void SetTargetNode(std::uint8_t, std::uint8_t, std::uint16_t) override {}
    void ResetPreviousNode() override {}
    std::optional<TVThumbnail> CaptureView() override { return std::nullopt; }

private:
    TVScene& m_scene;
};

class SampleEngineFixture : public ::testing::Test {
public:
    static constexpr std::uint32_t kViewWidth = 800;
    static constexpr std::uint32_t kViewHeight = 450;

protected:
    void SetUp() override;
    void TearDown() override;

    // The sample's saved game, read and activated onto the scene's variables.
    void OpenSampleSavedGame();
    // `count` frames of `seconds` each: the clock, the scene and the videos step.
    void Ticks(int count, double seconds = 0.05);

    // The object `name` of `node`, or of the node loaded now; nil when there
    // is none or it is not a T.
    template <typename T = TVBase>
    T* Find(std::string_view node, std::string_view name) const
    {
        return dynamic_cast<T*>(services.scene->ResolvePath(std::string(node) + "." + std::string(name)));
    }
    template <typename T = TVBase>
    T* Find(std::string_view name) const
    {
        return Find<T>(engine->NodeLoader().CurrentNodeName(), name);
    }
    // The panel `panel` of `node` shows its object `video`.
    bool Shows(std::string_view node, std::string_view panel, std::string_view video) const;
    bool Plays(std::string_view node, std::string_view video) const;
    // The layer the default cube of the node loaded now draws; empty for none.
    std::string Layer() const;
    // Each "global.state.<name>" variable of `values` set to its value.
    void SetStates(std::span<const std::pair<std::string_view, std::int64_t>> values) const;

    testkit::TempDir dir;
    // The clock's time source: a test moves it on.
    TVClock::TimePoint now = std::chrono::steady_clock::now();
    // The panels join it; it outlives the scene.
    TVVisibilityRegistry visibility;
    testkit::SampleInstallation sample;
    std::map<std::string, std::string, std::less<>> variables;
    win::TVMessageBoxRecorder boxes;
    Services services;
    std::unique_ptr<gfx::HeadlessContext> context;
    std::unique_ptr<gfx::Device> device;
    std::unique_ptr<TVGfxStateDevice> states;
    std::unique_ptr<TVRenderStateCache> cache;
    std::unique_ptr<TVGfxFrameDevice> frameDevice;
    std::unique_ptr<TVRenderLayers> layers;
    std::unique_ptr<TVTransformDeviceAdapter> adapter;
    std::unique_ptr<TVRenderContexts> render;
    std::unique_ptr<TVViewerEngine> engine;
    std::unique_ptr<TVEditionHost> host;
    std::unique_ptr<TVEditionSwitch> editions;
};

}  // namespace vt::gametest
