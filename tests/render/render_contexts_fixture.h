#pragma once
// What the tests of the renderer's contexts share: the headless device with
// the frame's singletons (render-state cache, transform state, render layers,
// the camera controller and the clock), the contexts over them, a class
// registry holding the engine core's and the renderer's classes, and a node
// archive the tests fill with testkit writers and mount at "/node".

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/animation_classes.h"
#include "core/camera/camera_controller.h"
#include "core/camera/screen_size.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/frame/render_layers.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/frame/visibility_registry.h"
#include "render/render_contexts.h"
#include "testkit/m4b_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"
#include "tests/render/render_state_fixture.h"

namespace vt::testing {

class RenderContextsTest : public RenderLayersTest {
protected:
    static constexpr std::string_view kNode = "w1_z01_n010";

    void SetUp() override
    {
        RenderLayersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        layers->SetCameraController(&cameras);
        screen.SetSize(kBackBufferWidth, kBackBufferHeight);
        cameras.SetViewport(kBackBufferWidth, kBackBufferHeight);
        scene.SetCurrentNodeName(std::string(kNode));

        TVRenderDeps services;
        services.device = &device();
        services.cache = cache.get();
        services.transforms = &transforms;
        services.layers = layers.get();
        services.cameras = &cameras;
        services.screenSize = &screen;
        services.clock = &clock;
        services.events = &events;
        services.files = &files;
        services.visibility = &visibility;
        services.meshesShown = [this] { return meshesShown; };
        services.panelsShown = [this] { return panelsShown; };
        services.particlesShown = [this] { return particlesShown; };
        render = std::make_unique<TVRenderContexts>(services);

        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        RegisterAnimationClasses(catalog, clock);
        render->OfferClasses(catalog);
        registry = std::make_unique<TVClassRegistry>(scene, files);
        FillClassRegistry(*registry, catalog, /*threeD=*/true);
        render->Attach(*registry);
        clock.Resync();
    }

    void TearDown() override
    {
        // The node's objects go while everything they draw with still stands,
        // the registry before the contexts it holds offers of.
        scene.ClearAll();
        registry.reset();
        render.reset();
    }

    // Writes the archive and mounts it at `where` ("/node", "/common").
    void Mount(const testkit::M4BFolder& archive, const std::string& where)
    {
        const auto path = dir.WriteFile(where.substr(1) + std::to_string(++m_mounts) + ".m4b",
                                        testkit::WriteFolderTableArchive(archive));
        ASSERT_TRUE(files.MountExternal(path, where));
    }
    void MountNode(std::vector<testkit::M4BFile> nodeFiles)
    {
        testkit::M4BFolder node;
        for (testkit::M4BFile& file : nodeFiles)
            node.AddFile(file.name, std::move(file.bytes));
        Mount(node, "/node");
    }
    TVBase* Load(std::string_view resource) { return registry->LoadObject(resource, TVLoadScope::Node); }
    TVBase* LoadBytes(std::vector<std::byte> bytes, const std::string& name)
    {
        TVStream stream = TVStream::FromBytes(std::move(bytes), name);
        return registry->LoadObjectStream("/node/objects/" + name, stream, TVLoadScope::Node);
    }

    // One frame of the clock and the scene, of the given length.
    void Tick(double seconds)
    {
        now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        clock.Tick();
        scene.Update();
    }
    Picture Frame(std::uint32_t clearColour = 0xFF000000)
    {
        device().Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, clearColour, 1.0f, 0);
        cameras.UseViewCamera(true);
        render->BeginFrame();
        layers->DrawAll();
        return ReadBackBuffer();
    }
    // The pixel the view camera shows a world point at.
    std::uint32_t At(const Picture& picture, const Vector3& p)
    {
        const Vector3 ndc = cameras.GetViewCamera().ProjectPoint(Vec3ToVec4(p));
        return picture.At(static_cast<std::uint32_t>((ndc.x + 1) / 2 * kBackBufferWidth),
                          static_cast<std::uint32_t>((1 - ndc.y) / 2 * kBackBufferHeight));
    }

    testkit::LogCapture log;
    testkit::TempDir dir;
    TVEventRegistry events;
    TVScreenSize screen{&events};
    TVClock::TimePoint now{};
    TVClock clock{&events, [this] { return now; }};
    TVCameraController cameras{&events, transforms, &clock};
    TM4BFileSystem files;
    // The panels join it; it outlives the scene's objects.
    TVVisibilityRegistry visibility;
    TVScene scene{events};
    bool meshesShown = true;
    bool panelsShown = true;
    bool particlesShown = true;
    std::unique_ptr<TVRenderContexts> render;
    std::unique_ptr<TVClassRegistry> registry;

private:
    int m_mounts = 0;
};

}  // namespace vt::testing
