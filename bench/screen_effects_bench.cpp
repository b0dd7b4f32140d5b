// The sample installation's first node at 800 x 450 on the headless device
// (llvmpipe) with one screen effect of the chain on: the amulet (grey, dimmed,
// four blur taps), the haze, the geometry set over the quad of two materials,
// the lens over the link node. The baseline is the same frame with every
// effect off, so each figure's excess over it is that effect's cost: a render
// target for the layers and the effect's pass. Every frame is read back, which
// waits for the rasteriser.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/headless_frame.h"
#include "core/camera/camera_controller.h"
#include "core/camera/screen_size.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/loading/load_lists.h"
#include "core/loading/node_loader.h"
#include "core/object/scene.h"
#include "platform/gfx/context.h"
#include "platform/gfx/device.h"
#include "render/effects/screen_effects.h"
#include "render/frame/render_layers.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/hierarchy/hierarchy_post_load.h"
#include "render/render_contexts.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/support/temp_dir.h"

namespace {

using namespace vt;

// Taken from the headless frame, so the screen size, the camera's viewport and the surface drawn
// to agree.
constexpr std::uint32_t kWidth = bench::HeadlessFrame::kWidth;
constexpr std::uint32_t kHeight = bench::HeadlessFrame::kHeight;

// The values serve as benchmark arguments and as indices into kNames, so the order of both lists
// must stay the same.
enum class Effect : int { None, Amulet, Haze, GeometrySet, Lens };

// A small engine with the parts one frame needs. Use it in the order Start, LoadSampleNode, Draw:
// loading needs the class registry made by Start, and the effects can only be given objects that
// are loaded.
class Engine : public bench::HeadlessFrame {
public:
    bool Start(std::string& error)
    {
        // Comes first, since the device, the cache and the layers handed on below are null until
        // it has succeeded.
        if (!StartDevice(error))
            return false;
        layers->SetCameraController(&cameras);
        screen.SetSize(kWidth, kHeight);
        cameras.SetViewport(kWidth, kHeight);
        TVRenderDeps deps;
        deps.device = device.get();
        deps.cache = cache.get();
        deps.transforms = &transforms;
        deps.layers = layers.get();
        deps.cameras = &cameras;
        deps.screenSize = &screen;
        deps.clock = &clock;
        deps.events = &events;
        deps.files = &files;
        render = std::make_unique<TVRenderContexts>(deps);
        registry = std::make_unique<TVClassRegistry>(scene, files);
        // Needed only while the registry is filled: the core classes and those of the renderer are
        // gathered here and then passed on together.
        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        render->OfferClasses(catalog);
        FillClassRegistry(*registry, catalog, true);
        render->Attach(*registry);
        return true;
    }
    ~Engine()
    {
        // The scene is emptied while the registry and the render contexts still exist. Left to the
        // member order, it would be destroyed after both, because it is declared before them, and
        // its objects would outlive what they were made with.
        scene.ClearAll();
        registry.reset();
        render.reset();
    }
    bool LoadSampleNode(const testkit::SampleInstallation& sample)
    {
        files.MountExternal(sample.data / "data.m4b", "/", true);
        files.MountInternal("/shared/shared.m4b", "/shared", true);
        files.MountInternal("/common/common.m4b", "/common", true);
        loaders = std::make_unique<TVLoaderRegistry>(*registry);
        loaders->LoadSpecialList(TVEdition::Full);
        TVNodeLoaderDeps deps;
        deps.scene = &scene;
        deps.files = &files;
        deps.registry = registry.get();
        deps.loaders = loaders.get();
        deps.clock = &clock;
        deps.camera = &cameras;
        TVClassRegistry* classes = registry.get();
        TVScene* objects = &scene;
        // Runs as the loader's post-load step and joins the loaded hierarchies to their objects.
        // It captures plain pointers and owns nothing, so it may only be called while the scene
        // and the registry exist.
        deps.postLoad = [objects, classes] { AttachLoadedHierarchies(*objects, RegistryItemLoader(*classes)); };
        loader = std::make_unique<TVNodeLoader>(std::move(deps));
        // The same node as in the path prefix "w1_z01_n010." in Object; both have to change
        // together.
        loader->SetNode(1, 1, 10);
        loader->LoadNode();
        // A node without cube faces has no panorama to draw, and RunFrames then skips the
        // benchmark.
        return scene.CubeNodes().Count() > 0;
    }
    TVDrawable* Object(std::string_view name)
    {
        // Gives null when the name is not found and also when the object is not a drawable.
        return dynamic_cast<TVDrawable*>(scene.ResolvePath("w1_z01_n010." + std::string(name)));
    }
    // One whole frame. The view camera is chosen before the contexts prepare the frame and the
    // layers draw it, and the reading back comes after EndScene so that its wait covers all the
    // drawing.
    void Draw()
    {
        device->BeginScene();
        device->Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer | gfx::ClearFlags::Stencil, 0, 1.0f, 0);
        cameras.UseViewCamera(true);
        render->BeginFrame();
        render->UpdateWhenVisible();
        layers->DrawAll();
        device->EndScene();
        ReadBack();
    }

    // The order matters here: the cameras take the clock's address and so follow it, and the event
    // registry comes from the base class, which is complete before any of these members is built.
    TVScreenSize screen{&events};
    TVClock clock{&events};
    TVCameraController cameras{&events, transforms, &clock};
    TM4BFileSystem files;
    TVScene scene{events};
    std::unique_ptr<TVRenderContexts> render;
    std::unique_ptr<TVClassRegistry> registry;
    std::unique_ptr<TVLoaderRegistry> loaders;
    std::unique_ptr<TVNodeLoader> loader;
};

void RunFrames(benchmark::State& state, Effect effect)
{
    Engine engine;
    std::string error;
    if (!engine.Start(error)) {
        state.SkipWithError(("no headless device: " + error).c_str());
        return;
    }
    testkit::TempDir dir;
    if (!engine.LoadSampleNode(testkit::WriteSampleInstallation(dir / "sample"))) {
        state.SkipWithError("the sample node has no panorama");
        return;
    }
    TVScreenEffects& effects = engine.render->Effects();
    // Each case sets its values first and switches the effect on last. Only one effect is on in a
    // run, so the difference from the baseline belongs to it alone.
    switch (effect) {
    case Effect::None: break;
    case Effect::Amulet:
        effects.Amulet().SetSaturation(0.3f);
        effects.Amulet().SetFadeFactor(0.8f);
        effects.Amulet().SetBlurAlpha(0.5f);
        effects.Amulet().SetNumberOfBlurPasses(4);
        effects.Amulet().SetEnabled(true);
        break;
    case Effect::Haze:
        effects.Haze().SetOpacity(0.4f);
        effects.Haze().SetEnabled(true);
        break;
    case Effect::GeometrySet:
        // The objects are looked up by name in the loaded node, which is why this stands after
        // LoadSampleNode.
        effects.GeometrySet().AddGeometry(engine.Object(testkit::kSampleLoadedMesh));
        effects.GeometrySet().SetEnabled(true);
        break;
    case Effect::Lens:
        effects.Lens().SetGeometry(engine.Object(testkit::kSampleZoneLink));
        effects.Lens().SetEnabled(true);
        break;
    }
    // One frame outside the timing, so that work done only for the first frame with this effect is
    // not measured.
    engine.Draw();
    for (auto _ : state)
        engine.Draw();
    // Shows beside the time how many render targets the layers hold with this effect on.
    state.counters["targets"] = static_cast<double>(engine.layers->RenderTargets().size());
}

void BM_SampleFrameWithChainEffect(benchmark::State& state)
{
    static constexpr const char* kNames[] = {"none", "amulet", "haze", "geometry set", "lens"};
    // The label makes the argument readable: 3 is shown as "geometry set".
    state.SetLabel(kNames[state.range(0)]);
    RunFrames(state, static_cast<Effect>(state.range(0)));
}
void BM_SampleFrameBaseline_EffectsOff(benchmark::State& state) { RunFrames(state, Effect::None); }

BENCHMARK(BM_SampleFrameBaseline_EffectsOff)->Unit(benchmark::kMillisecond);
// The range leaves out 0, which is Effect::None and already measured by the baseline. A new effect
// needs the upper end raised and a name in kNames.
BENCHMARK(BM_SampleFrameWithChainEffect)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace
