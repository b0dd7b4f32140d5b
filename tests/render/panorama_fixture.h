#pragma once
// What the panorama tests share: the headless device with everything a frame
// of cube nodes draws through (render-state cache, transform state, render
// layers, materials, render targets, the hit mask, the camera controller),
// a class registry that knows the panorama's classes, a node archive the
// tests fill with testkit writers and mount at "/node", and helpers to load
// cubes, turn the camera and draw a frame.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/camera/camera_controller.h"
#include "core/camera/screen_size.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/frame/hit_mask.h"
#include "render/frame/render_layers.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/material/effect.h"
#include "render/material/internal_effect.h"
#include "render/panorama/cube_node.h"
#include "render/panorama/heat_patch.h"
#include "render/texture/render_target.h"
#include "testkit/m4b_writer.h"
#include "testkit/panorama_writer.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/support/temp_dir.h"
#include "tests/render/render_state_fixture.h"

namespace vt::testing {

// The test cube's tile colours.
inline std::uint32_t TileColour(std::uint32_t face, std::uint32_t column, std::uint32_t row)
{
    return testkit::SamplePanoramaTileColour("test", face, column, row);
}

// Per channel: c x grey / 255 (a picture times a grey light set).
inline std::uint32_t Lit(std::uint32_t argb, std::uint32_t grey)
{
    std::uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8)
        out |= static_cast<std::uint32_t>(std::lround(((argb >> shift) & 0xFF) * grey / 255.0)) << shift;
    return out;
}

// Per channel: top over bottom by top's alpha.
inline std::uint32_t Over(std::uint32_t top, std::uint32_t bottom)
{
    const double a = (top >> 24) / 255.0;
    std::uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8)
        out |= static_cast<std::uint32_t>(
                   std::lround(((top >> shift) & 0xFF) * a + ((bottom >> shift) & 0xFF) * (1 - a)))
               << shift;
    return out;
}

class PanoramaTest : public RenderLayersTest {
protected:
    // The angles that put a tile's centre of a 2 x 2 face at the screen's centre.
    static constexpr float kSide = 26.56505f;     // atan(1/2)
    static constexpr float kSideUp = 24.09484f;   // atan(1/2 / sqrt(5/4))
    static constexpr float kCap = 54.73561f;      // atan(sqrt(2))

    void SetUp() override
    {
        RenderLayersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(TVLog::Open(logDir.Path()));
        TVLog::SetLevel(3);
        textures.device = &device();
        screen.SetSize(kBackBufferWidth, kBackBufferHeight);
        targets = std::make_unique<TVRenderTargetContext>(device(), transforms, &screen);
        materials = std::make_unique<TVMaterialContext>(*cache, transforms, &device());
        materials->SetTextures(&textures);
        materials->SetTargets(targets.get());
        materials->InstallFrameHook(*layers);
        hitMask = std::make_unique<TVHitMask>(
            TVHitMaskDeps{&device(), cache.get(), &transforms, targets.get(), materials.get()});
        hitMask->Init();
        layers->SetHitMask(hitMask.get());
        cameras.SetViewport(kBackBufferWidth, kBackBufferHeight);
        layers->SetCameraController(&cameras);

        TVPanoramaDeps services;
        services.device = &device();
        services.cache = cache.get();
        services.transforms = &transforms;
        services.materials = materials.get();
        services.textures = &textures;
        services.host = {layers.get(), &cameras};
        services.hitMask = hitMask.get();
        services.clock = &clock;
        services.water = [this] { return water; };
        panorama = std::make_unique<TVPanoramaContext>(std::move(services));
        registry = std::make_unique<TVClassRegistry>(scene, files);
        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        OfferMaterialClasses(catalog, *materials);
        OfferPanoramaClasses(catalog, *panorama);
        FillClassRegistry(*registry, catalog, /*threeD=*/true);
        slicing.fill({2, 2});
    }

    void TearDown() override
    {
        // The node's objects go while everything they draw with still stands.
        scene.ClearAll();
        registry.reset();
        panorama.reset();
        if (layers)
            layers->SetHitMask(nullptr);
        hitMask.reset();
        TVLog::Close();
    }

    // --- the node archive ---
    // A cube archive of the test's slicing: cube.dsc, "set_default" with
    // TileColour on every tile, and "set_ls_night" grey 0x80 on every face but
    // the bottom one.
    testkit::M4BFolder StandardCubeArchive() const
    {
        testkit::M4BFolder archive;
        archive.AddFile("cube.dsc", testkit::CubeDescription(slicing));
        testkit::AddLightSetPictures(archive, "set_default", slicing, 16, testkit::TilePicture::Rgb,
                                     [](std::uint32_t f, std::uint32_t c, std::uint32_t r) {
                                         return std::optional(TileColour(f, c, r));
                                     });
        testkit::AddLightSetPictures(archive, "set_ls_night", slicing, 16, testkit::TilePicture::Grey,
                                     [](std::uint32_t f, std::uint32_t, std::uint32_t) -> std::optional<std::uint32_t> {
                                         if (f == 5)
                                             return std::nullopt;
                                         return 0xFF808080;
                                     });
        return archive;
    }
    // The default cube over StandardCubeArchive, with the layers
    // "state_default" (set_default) and "state_night" (set_default x
    // set_ls_night).
    static testkit::CubeRecord StandardCube()
    {
        testkit::CubeRecord cube;
        cube.name = "layer_default";
        cube.archive = "cube/layer_default.m4b";
        cube.lightSets = {"set_default", "set_ls_night"};
        cube.layers = {{testkit::kBaseLayerKind, "state_default", {"set_default"}, 0, {}, 0.5f, {}},
                       {testkit::kBaseLayerKind, "state_night", {"set_default", "set_ls_night"}, 0, {}, 0.5f, {}}};
        return cube;
    }
    void AddArchive(const std::string& path, const testkit::M4BFolder& archive)
    {
        node.AddArchive(path, archive);
    }
    // Writes the node archive and mounts it at "/node" (replacing the last).
    void MountNode()
    {
        const auto path = dir.WriteFile("node" + std::to_string(++m_mounts) + ".m4b",
                                        testkit::WriteFolderTableArchive(node));
        files.ForceFolder("/node");
        files.Unmount("/node");
        ASSERT_TRUE(files.MountExternal(path, "/node"));
    }
    // The default cube over the standard archive, mounted and loaded.
    TVCubeNode* LoadStandardCube()
    {
        AddArchive("cube/layer_default.m4b", StandardCubeArchive());
        MountNode();
        return LoadCube(StandardCube());
    }
    // Loads the record as an object of the node list; null when it fails.
    TVCubeNode* LoadCube(const testkit::CubeRecord& record)
    {
        return dynamic_cast<TVCubeNode*>(LoadObject(testkit::CubeObject(record), record.name));
    }
    TVBase* LoadObject(std::vector<std::byte> bytes, const std::string& name)
    {
        TVStream stream = TVStream::FromBytes(std::move(bytes), name);
        return registry->LoadObjectStream("/node/objects/" + name, stream, TVLoadScope::Node);
    }

    // --- the view and the frame ---
    void Look(float yaw, float pitch)
    {
        cameras.SetYaw(yaw);
        cameras.SetPitch(pitch);
        cameras.Refresh();
    }
    Picture Frame()
    {
        device().Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        layers->DrawAll();
        return ReadBackBuffer();
    }
    std::uint32_t CentreOfFrame() { return Frame().At(kBackBufferWidth / 2, kBackBufferHeight / 2); }
    // One frame of the clock, of the given length.
    void Tick(double seconds)
    {
        now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        clock.Tick();
    }

    static std::size_t LogCount(std::string_view text)
    {
        const std::string log = testkit::ReadFileText(TVLog::FilePath());
        std::size_t n = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }

    testkit::TempDir logDir;
    testkit::TempDir dir;
    TVEventRegistry events;
    TVTextureContext textures;
    TVScreenSize screen{&events};
    std::unique_ptr<TVRenderTargetContext> targets;
    std::unique_ptr<TVMaterialContext> materials;
    std::unique_ptr<TVHitMask> hitMask;
    TVClock::TimePoint now{};
    TVClock clock{&events, [this] { return now; }};
    TVCameraController cameras{&events, transforms, &clock};
    bool water = true;
    std::unique_ptr<TVPanoramaContext> panorama;
    TM4BFileSystem files;
    TVScene scene{events};
    std::unique_ptr<TVClassRegistry> registry;
    testkit::CubeFaceSlicing slicing{};
    testkit::M4BFolder node;

private:
    int m_mounts = 0;
};

}  // namespace vt::testing
