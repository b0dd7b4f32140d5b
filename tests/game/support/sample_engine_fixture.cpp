/*
 * Brings up the engine on a sample installation in a temporary folder, lets a test move it frame
 * by frame and takes it down again. SetUp goes from the start-up's services to the graphics
 * context and device, the render objects, the engine and at last the edition switch, which calls
 * back into engine and renderer through FixtureHost. Later objects hold pointers or references to
 * earlier ones, so TearDown releases them from the last made to the first. The clock reads its
 * time from `now`, which Ticks advances.
 */
#include "tests/game/support/sample_engine_fixture.h"

#include <filesystem>
#include <span>
#include <string_view>

#include "app/model/config.h"
#include "app/model/savegame/state_slot_table.h"
#include "app/model/startup.h"
#include "core/camera/camera_controller.h"
#include "core/file/stream.h"
#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "sound/music/music_player.h"
#include "sound/sound_system.h"
#include "testkit/sample/sample_panorama.h"
#include "tests/game/support/state_table.h"

namespace vt::gametest {

namespace {

// What the edition switch asks of the viewer: its renderer steps, the
// common objects and the music table.
class FixtureHost final : public TVEditionHost {
public:
    FixtureHost(TVViewerEngine& engine, TVRenderContexts& render, Services& services)
        : m_engine(engine), m_render(render), m_services(services)
    {
    }
    bool Direct3DMode() const override { return true; }
    void ResetNodeLoader() override { m_engine.NodeLoader().Reset(); }
    void ClearFonts() override { m_render.ClearFonts(); }
    void LoadFont(std::string_view name) override { m_render.LoadFont(name); }
    void InitShaderLoader() override { m_render.InitShaderLoader(m_services.installation->GetSystemFolder()); }
    void LoadCommonObjects() override { m_engine.LoadCommonObjects(); }
    void LoadSpecialList(TVEdition edition) override { m_engine.LoadSpecialList(edition); }
    void LoadMusicTable(TVStream& stream) override { m_services.sound->MusicPlayer().Load(stream); }

private:
    TVViewerEngine& m_engine;
    TVRenderContexts& m_render;
    Services& m_services;
};

}  // namespace

void SampleEngineFixture::SetUp()
{
    sample = testkit::WriteSampleInstallation(dir / "sample");
    dir.WriteFile("program/extras.m4b", testkit::WriteExtrasArchive());
    dir.WriteFile("mounts", "");
    std::filesystem::create_directories(dir / "home");
    // The home, state and config folders and the Wine prefix all lie in the temporary folder, so a
    // lookup through them does not reach the folders of the machine running the test.
    variables = {{"HOME", (dir / "home").string()},
                 {"XDG_STATE_HOME", (dir / "state").string()},
                 {"XDG_CONFIG_HOME", (dir / "config").string()},
                 {"WINEPREFIX", sample.prefix.string()}};
    TVStartUpSettings settings;
    settings.programFolder = dir / "program";
    settings.environment = win::FixedEnvironment(variables);
    settings.messages = &boxes;
    // Read through the fixture at each call, so game time stands still until a test or Ticks moves
    // it.
    settings.hosts.timeSource = [this] { return now; };
    settings.installationSources = [this] {
        auto env = win::FixedEnvironment(variables);
        return ReadInstallationSources(env, ConfigFilePath(env), dir / "mounts");
    };
    ASSERT_EQ(StartUp(settings, services), TVStartUpOutcome::Run);

    std::string error;
    bool noDisplay = false;
    context = gfx::HeadlessContext::Create(kViewWidth, kViewHeight, &error, &noDisplay);
    // Only a missing display skips the test; a context that could not be made for another reason
    // fails at the assertion below with its error text.
    if (!context && noDisplay)
        GTEST_SKIP() << "no EGL display: " << error;
    ASSERT_TRUE(context) << error;
    ASSERT_TRUE(context->MakeCurrent());
    device = gfx::Device::Create(*context, &error);
    ASSERT_TRUE(device) << error;
    services.nodeGlobals.direct3DMode = true;  // as the viewer sets it once its device runs

    // The render singletons as the viewer makes them.
    states = std::make_unique<TVGfxStateDevice>(*device);
    cache = std::make_unique<TVRenderStateCache>(states.get());
    cache->Reset();
    frameDevice = std::make_unique<TVGfxFrameDevice>(*device);
    layers = std::make_unique<TVRenderLayers>(cache.get(), frameDevice.get());
    layers->Set3DDevice(true);
    layers->SetCameraController(services.cameraController.get());
    adapter = std::make_unique<TVTransformDeviceAdapter>(*device);
    services.transforms->SetSink(adapter.get());
    // Subscribed before the size is set, so the camera controller hears of the 800 by 450 view.
    services.screenSize->Subscribe<&TVCameraController::OnScreenSizeChanged>(services.cameraController.get());
    services.screenSize->SetSize(kViewWidth, kViewHeight);

    TVRenderDeps deps;
    deps.device = device.get();
    deps.cache = cache.get();
    deps.transforms = services.transforms.get();
    deps.layers = layers.get();
    deps.cameras = services.cameraController.get();
    deps.screenSize = services.screenSize.get();
    deps.clock = services.clock.get();
    deps.events = services.eventRegistry.get();
    deps.files = services.fileSystem.get();
    deps.visibility = &visibility;
    // The four switches read the config at each call, so a setting changed during a test counts
    // without new render contexts. They hold the raw pointer, so the contexts must go before the
    // services.
    TVConfig* config = services.config.get();
    deps.meshesShown = [config] { return config->Meshes; };
    deps.panelsShown = [config] { return config->Panels; };
    deps.waterShown = [config] { return config->Water; };
    deps.particlesShown = [config] { return config->Particles; };
    render = std::make_unique<TVRenderContexts>(deps);
    engine = std::make_unique<TVViewerEngine>(services, nullptr, nullptr, layers.get(), true, render.get());

    host = std::make_unique<FixtureHost>(*engine, *render, services);
    editions = std::make_unique<TVEditionSwitch>(*services.installation, *services.fileSystem, *services.scene,
                                                 *services.cameraController, boxes, *host,
                                                 ExtrasArchivePath(dir / "program"));
    // Comes last because the switch reaches the engine, the contexts and the music player through
    // the host.
    editions->SelectEdition(TVEdition::Full);
    ASSERT_EQ(services.installation->Edition(), TVEdition::Full);
}

void SampleEngineFixture::OpenSampleSavedGame()
{
    const std::string saved = testkit::ReadFileText(sample.savegames / std::string(testkit::kSampleSavedGameFile));
    TVStream stream(std::as_bytes(std::span(saved.data(), saved.size())), "saved.m4s");
    StateSlotTable slots;
    TVSavegame savegame;
    std::string error;
    ASSERT_TRUE(savegame.Load(stream, 3, error)) << error;
    SceneLiveGame live(*services.scene);
    savegame.Activate(live, slots, dir / "journal");
}

void SampleEngineFixture::Ticks(int count, double seconds)
{
    for (int i = 0; i < count; ++i) {
        // The time moves first, so that Tick sees this frame's step and the videos get that same
        // step after the scene's update. Ticks(3) makes three frames of 0.05 s and moves the time
        // by 0.15 s.
        now += std::chrono::duration_cast<TVClock::TimePoint::duration>(std::chrono::duration<double>(seconds));
        services.clock->Tick();
        services.scene->Update();
        render->AdvanceVideos(*services.scene, services.clock->Step());
    }
}

bool SampleEngineFixture::Shows(std::string_view node, std::string_view panel, std::string_view video) const
{
    auto* surface = Find<TVVideoSurface>(node, panel);
    // The null check on the source matters: a panel without a source and a video name that
    // resolves to nothing would otherwise compare equal.
    return surface != nullptr && surface->CurrentSource() != nullptr && surface->CurrentSource() == Find(node, video);
}

bool SampleEngineFixture::Plays(std::string_view node, std::string_view video) const
{
    auto* v = Find<TVVideo>(node, video);
    return v != nullptr && v->IsPlaying();
}

std::string SampleEngineFixture::Layer() const
{
    auto* cube = Find<TVCubeNode>(testkit::kSampleDefaultCube);
    return cube != nullptr && cube->CurrentLayer() != nullptr ? cube->CurrentLayer()->Name() : "";
}

void SampleEngineFixture::SetStates(std::span<const std::pair<std::string_view, std::int64_t>> values) const
{
    for (const auto& [name, value] : values) {
        auto* variable = dynamic_cast<TVStateVariable*>(services.scene->ResolvePath("global.state." + std::string(name)));
        // The assertion leaves only this function: values before the unknown name stay set, those
        // after it are not reached, and the calling test goes on unless it checks for a fatal
        // failure.
        ASSERT_NE(variable, nullptr) << name;
        SetCell(*variable->Value(), value);
    }
}

// GoogleTest runs this even when SetUp failed or skipped partway, so what may not have been made
// yet is checked before it is used.
void SampleEngineFixture::TearDown()
{
    // The program's order: the scene is emptied while the device and
    // everything its objects draw with exist; the engine, the contexts, the
    // render singletons and the device follow; the services last.
    if (context)
        context->MakeCurrent();
    if (services.scene)
        services.scene->ClearAll();
    editions.reset();
    host.reset();
    engine.reset();
    render.reset();
    // The transforms belong to the services and live on after the adapter, so they must let go of
    // it first.
    if (services.transforms)
        services.transforms->SetSink(nullptr);
    if (services.screenSize && services.cameraController)
        services.screenSize->Unsubscribe<&TVCameraController::OnScreenSizeChanged>(services.cameraController.get());
    // From user to used: the layers point to the cache and the frame device, the cache to the
    // state device, and both of those devices to the graphics device made on the context.
    adapter.reset();
    layers.reset();
    frameDevice.reset();
    cache.reset();
    states.reset();
    device.reset();
    context.reset();
    ShutDown(services);
}

}  // namespace vt::gametest
