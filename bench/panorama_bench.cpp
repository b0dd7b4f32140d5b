// The panorama at 800 x 450 on the headless device (llvmpipe): the frame of
// a node of the game's size and of the sample installation's first node
// (default cube, overlay cube composited through the hit mask), each against
// six textured quads of the same view drawn straight through the device; and
// the load of a cube record (mount, cube.dsc, decoding and uploading every
// tile picture) against decoding its pictures alone. Reading the frame back
// waits for the rasteriser, so a frame's time includes its drawing; both the
// frame and its baseline read back.

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/against_baseline.h"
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
#include "render/frame/hit_mask.h"
#include "render/frame/render_layers.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/image/image_decoder.h"
#include "render/material/effect.h"
#include "render/material/internal_effect.h"
#include "render/panorama/cube_node.h"
#include "render/texture/render_target.h"
#include "testkit/image_writer.h"
#include "testkit/m4b_writer.h"
#include "testkit/panorama_writer.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/support/temp_dir.h"

namespace {

using namespace vt;

// Taken from the base class so that the screen size, the camera's viewport and the frame that is
// read back agree.
constexpr std::uint32_t kWidth = bench::HeadlessFrame::kWidth;
constexpr std::uint32_t kHeight = bench::HeadlessFrame::kHeight;

// Everything a frame of cube nodes draws through, on its own headless device.
class Engine : public bench::HeadlessFrame {
public:
    // Returns false with the reason in error if the device does not start, and then none of the
    // contexts below exist. Otherwise it builds them in order of need: targets and materials from
    // the device, the hit mask from those two, the panorama context from the mask, and last the
    // registry that creates objects bound to them.
    bool Start(std::string& error)
    {
        if (!StartDevice(error))
            return false;
        textures.device = device.get();
        screen.SetSize(kWidth, kHeight);
        targets = std::make_unique<TVRenderTargetContext>(*device, transforms, &screen);
        materials = std::make_unique<TVMaterialContext>(*cache, transforms, device.get());
        materials->SetTextures(&textures);
        materials->SetTargets(targets.get());
        materials->InstallFrameHook(*layers);
        // The mask receives plain pointers to objects this engine owns, so the targets and the
        // materials have to be made before it and outlive it.
        mask = std::make_unique<TVHitMask>(
            TVHitMaskDeps{device.get(), cache.get(), &transforms, targets.get(), materials.get()});
        mask->Init();
        layers->SetHitMask(mask.get());
        cameras.SetViewport(kWidth, kHeight);
        layers->SetCameraController(&cameras);
        // Like the mask's, these are borrowed pointers. Everything they point to is a member of
        // the engine or its base, and the destructor drops the panorama context before the mask.
        TVPanoramaDeps services;
        services.device = device.get();
        services.cache = cache.get();
        services.transforms = &transforms;
        services.materials = materials.get();
        services.textures = &textures;
        services.host = {layers.get(), &cameras};
        services.hitMask = mask.get();
        services.clock = &clock;
        services.water = [] { return true; };
        panorama = std::make_unique<TVPanoramaContext>(std::move(services));
        registry = std::make_unique<TVClassRegistry>(scene, files);
        // The core classes go in beside the material and panorama classes, which are offered
        // together with this engine's own contexts. Without the panorama classes the registry
        // would have no cube node to create from a record.
        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        OfferMaterialClasses(catalog, *materials);
        OfferPanoramaClasses(catalog, *panorama);
        FillClassRegistry(*registry, catalog, true);
        return true;
    }
    // Takes things down against the order of Start. The scene is emptied first, while the contexts
    // its objects were created with still exist, and the mask goes last of the four, after the
    // layers have let go of it.
    ~Engine()
    {
        scene.ClearAll();
        registry.reset();
        panorama.reset();
        // The layers may be missing if Start failed, and this destructor runs in that case too.
        // Resetting the empty pointers around it does nothing.
        if (layers)
            layers->SetHitMask(nullptr);
        mask.reset();
    }

    // Both angles are set before the single refresh, so the camera is brought up to date with the
    // pair and not with one new and one old angle.
    void Look(float yaw, float pitch)
    {
        cameras.SetYaw(yaw);
        cameras.SetPitch(pitch);
        cameras.Refresh();
    }

    TVTextureContext textures;
    TVScreenSize screen{&events};
    std::unique_ptr<TVRenderTargetContext> targets;
    std::unique_ptr<TVMaterialContext> materials;
    std::unique_ptr<TVHitMask> mask;
    TVClock clock{&events};
    TVCameraController cameras{&events, transforms, &clock};
    std::unique_ptr<TVPanoramaContext> panorama;
    TM4BFileSystem files;
    TVScene scene{events};
    std::unique_ptr<TVClassRegistry> registry;
};

// The view of the frame benchmarks: the front and right faces, the overlay's tile.
constexpr float kYaw = 30.0f;
constexpr float kPitch = 10.0f;

// A face of the game's size: 3 x 3 tiles of 128 pixels.
constexpr std::uint32_t kGameSlicing = 3;
// Together with the slicing this gives faces of 3 x 128 = 384 pixels a side, the size the six
// quads are given as well.
constexpr std::uint32_t kGameTile = 128;

// Six textured quads, one picture per face as large as a whole face of the
// measured cube, drawn straight through the device: the least a panorama frame
// can cost.
class SixQuads {
public:
    // All pictures and corners are prepared here, outside the measured time. The texel function is
    // called once for every pixel of every face, 884,736 times for faces of 384 pixels. The engine
    // is kept by reference and has to outlive the object.
    SixQuads(Engine& engine, std::uint32_t faceSize, const std::function<std::uint32_t(std::uint32_t, std::uint32_t,
                                                                                         std::uint32_t)>& texel)
        : m_engine(engine)
    {
        gfx::Device& device = *engine.device;
        // The offsets 0, 12 and 16 follow the fields of Vertex: three floats, a packed colour, two
        // floats. Whoever changes Vertex has to change these too, since its size is also the
        // stride of the draw call.
        const gfx::VertexElement elements[] = {
            {0, 0, gfx::DeclType::Float3, gfx::DeclMethod::Default, gfx::DeclUsage::Position, 0},
            {0, 12, gfx::DeclType::Color, gfx::DeclMethod::Default, gfx::DeclUsage::Color, 0},
            {0, 16, gfx::DeclType::Float2, gfx::DeclMethod::Default, gfx::DeclUsage::TexCoord, 0},
        };
        m_declaration = device.CreateVertexDeclaration(elements);
        for (std::uint32_t face = 0; face < 6; ++face) {
            m_pictures[face] = device.CreateTexture(faceSize, faceSize, 1, 0, gfx::Format::X8R8G8B8, gfx::Pool::Managed);
            gfx::LockedRect locked;
            m_pictures[face]->LockRect(0, locked, nullptr, 0);
            // The pitch is in bytes and may be larger than a row of pixels, so rows are stepped by
            // pitch / 4 rather than by the face size. With a pitch of 1536, the pixel x = 5, y = 2
            // is element 2 x 384 + 5 = 773.
            for (std::uint32_t y = 0; y < faceSize; ++y)
                for (std::uint32_t x = 0; x < faceSize; ++x)
                    static_cast<std::uint32_t*>(locked.bits)[y * (locked.pitch / 4) + x] = texel(face, x, y);
            m_pictures[face]->UnlockRect(0);
            const Matrix m = CubeFaceMatrix(face);
            // A corner is given in the face's own plane, from -1 to 1 in both directions, and the
            // face's matrix moves it to its side of the cube. The vertex colour is white but has
            // no effect, as Draw selects the texture alone.
            const auto corner = [&m](float u, float v, float s, float t) {
                const Vector3 p = Vec3TransformPoint({u, v, 0}, m);
                return Vertex{p.x, p.y, p.z, 0xFFFFFFFF, s, t};
            };
            // The picture's t runs downwards while v runs upwards, so the top left corner (-1, 1)
            // takes the texture coordinate (0, 0).
            const Vertex tl = corner(-1, 1, 0, 0), tr = corner(1, 1, 1, 0), bl = corner(-1, -1, 0, 1),
                         br = corner(1, -1, 1, 1);
            // Two triangles sharing the diagonal from bottom left to top right, both listed in the
            // same winding, so that culling would treat them alike.
            m_quads[face] = {tl, bl, tr, tr, bl, br};
        }
    }

    // Sends its states straight to the device and not through the engine's cache, so what the
    // cache believes is out of date until the reset at the end.
    void Draw()
    {
        using namespace gfx;
        Device& device = *m_engine.device;
        // The corners already carry their face's matrix, so no world transform may be added.
        m_engine.transforms.SetWorld(kIdentityMatrix);
        device.SetRenderState(RenderState::Lighting, 0);
        // Seen from inside, no face of a cube hides another. The quads need neither a depth test
        // nor a particular order, and the clear below can leave depth alone.
        device.SetRenderState(RenderState::ZEnable, 0);
        device.SetRenderState(RenderState::AlphaBlendEnable, 0);
        // The first stage passes the texture through unchanged and the second is switched off,
        // which ends the chain there.
        device.SetTextureStageState(0, TextureStageState::ColorOp, Value(TextureOp::SelectArg1));
        device.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
        device.SetTextureStageState(1, TextureStageState::ColorOp, Value(TextureOp::Disable));
        device.SetSamplerState(0, SamplerState::MinFilter, Value(TextureFilter::Linear));
        device.SetSamplerState(0, SamplerState::MagFilter, Value(TextureFilter::Linear));
        device.BeginScene();
        device.Clear({}, ClearFlags::Target, 0, 1.0f, 0);
        device.SetVertexDeclaration(m_declaration.get());
        for (std::uint32_t face = 0; face < 6; ++face) {
            device.SetTexture(0, m_pictures[face].get());
            // The six corners are handed over from memory with each call, so there is no vertex
            // buffer to keep.
            device.DrawPrimitiveUP(PrimitiveType::TriangleList, 2, m_quads[face].data(), sizeof(Vertex));
        }
        device.EndScene();
        m_engine.ReadBack();
        // The panorama's frame sends states through the cache, which must
        // know what the device holds again.
        device.SetTexture(0, nullptr);
        m_engine.cache->Reset();
    }

private:
    // Six fields of four bytes each, 24 in all with no padding between them, as the vertex
    // declaration expects.
    struct Vertex {
        float x, y, z;
        std::uint32_t colour;
        float u, v;
    };
    Engine& m_engine;
    std::unique_ptr<gfx::VertexDeclaration> m_declaration;
    std::array<std::unique_ptr<gfx::Texture>, 6> m_pictures;
    std::array<std::array<Vertex, 6>, 6> m_quads{};
};

// Brackets the layers' drawing in a scene and then reads back, as SixQuads::Draw does, so both
// sides of a comparison carry the same waiting.
void DrawPanoramaFrame(Engine& engine)
{
    engine.device->BeginScene();
    engine.layers->DrawAll();
    engine.device->EndScene();
    engine.ReadBack();
}

// The sample installation's first node (2 x 2 tiles of 16 pixels a face),
// loaded by the node loader, against six quads of its size.
void BM_PanoramaFrameSampleNode(benchmark::State& state)
{
    Engine engine;
    std::string error;
    if (!engine.Start(error)) {
        state.SkipWithError(("no headless device: " + error).c_str());
        return;
    }
    testkit::TempDir dir;
    const testkit::SampleInstallation sample = testkit::WriteSampleInstallation(dir / "sample");
    // The data archive is mounted at the root first, because the two internal mounts below name
    // their archives by paths that start there.
    engine.files.MountExternal(sample.data / "data.m4b", "/", true);
    engine.files.MountInternal("/shared/shared.m4b", "/shared", true);
    engine.files.MountInternal("/common/common.m4b", "/common", true);
    TVLoaderRegistry loaders(*engine.registry);
    // The loader is given this registry by pointer and the special list is loaded before the node,
    // so it belongs to the preparation and not to the measured frames.
    loaders.LoadSpecialList(TVEdition::Full);
    TVNodeLoaderDeps deps;
    deps.scene = &engine.scene;
    deps.files = &engine.files;
    deps.registry = engine.registry.get();
    deps.loaders = &loaders;
    deps.clock = &engine.clock;
    deps.camera = &engine.cameras;
    TVNodeLoader loader(std::move(deps));
    // World 1, zone 1, node 10 is the node whose tile colours the quads ask for below under the
    // name w1_z01_n010, so the two calls have to be changed together.
    loader.SetNode(1, 1, 10);
    loader.LoadNode();
    // The node has a default and an overlay cube. Any other count means the benchmark would
    // measure a different picture, so it is skipped rather than reported.
    if (engine.scene.CubeNodes().Count() != 2) {
        state.SkipWithError("the sample node has no panorama");
        return;
    }
    // A face is 2 tiles of 16 pixels, hence 32. Dividing by 16 turns a pixel into its tile: x =
    // 20, y = 5 falls in column 1, row 0. The quads so show the colours of the cube's own tiles.
    SixQuads quads(engine, 32, [](std::uint32_t face, std::uint32_t x, std::uint32_t y) {
        return testkit::SamplePanoramaTileColour("w1_z01_n010", face, x / 16, y / 16);
    });
    engine.Look(kYaw, kPitch);
    // One frame is drawn before the tile count is read, so what the first frame alone has to do
    // falls outside the counted frames.
    engine.layers->DrawAll();
    const std::uint64_t tiles = engine.panorama->TilesDrawn();
    vt::bench::RunAgainstBaseline(state, [&] { DrawPanoramaFrame(engine); }, [&] { quads.Draw(); });
    // The context's count is a running total, so the value from before the run is taken off. A
    // rise of 400 over 100 iterations is reported as 4.
    state.counters["tiles/frame"] = benchmark::Counter(
        static_cast<double>(engine.panorama->TilesDrawn() - tiles) / static_cast<double>(state.iterations()));
}

// A node of the game's size: a default cube of 3 x 3 tiles of 128 pixels a
// face (JPEG) and an overlay cube with one picture (PNG with alpha) on the
// front face's middle tile, in view; against six quads of 384 pixels.
void BM_PanoramaFrame(benchmark::State& state)
{
    Engine engine;
    std::string error;
    if (!engine.Start(error)) {
        state.SkipWithError(("no headless device: " + error).c_str());
        return;
    }
    testkit::CubeFaceSlicing slicing;
    // The same slicing serves both cubes, so a tile of the overlay covers the same part of a face
    // as the default cube's tile with the same indices.
    slicing.fill(testkit::CubeSlicing{kGameSlicing, kGameSlicing});
    testkit::M4BFolder defaultCube;
    defaultCube.AddFile("cube.dsc", testkit::CubeDescription(slicing));
    for (std::uint32_t face = 0; face < 6; ++face)
        for (std::uint32_t row = 0; row < kGameSlicing; ++row)
            for (std::uint32_t column = 0; column < kGameSlicing; ++column) {
                testkit::JpegPicture jpeg;
                jpeg.width = jpeg.height = kGameTile;
                // The last argument gives each tile a number of its own, from 0 up to 5 x 9 + 2 x
                // 3 + 2 = 53, so the 54 pictures are not built from one and the same value.
                jpeg.samples = testkit::GradientSamples(kGameTile, kGameTile, 3, face * 9 + row * 3 + column);
                // The folder has to carry the name of the light set in the record below. Note that
                // the tile name takes the column before the row.
                defaultCube.AddFile("set_default/" + testkit::PanoramaTileName(face, column, row) + ".jpg",
                                    testkit::WriteJpeg(jpeg));
            }
    testkit::M4BFolder overlayCube;
    overlayCube.AddFile("cube.dsc", testkit::CubeDescription(slicing));
    // The function is asked for each tile and answers with a colour for one of them, white at
    // about half alpha. An empty answer leaves the tile without a picture.
    testkit::AddLightSetPictures(overlayCube, "set_default", slicing, kGameTile, testkit::TilePicture::Rgba,
                                 [](std::uint32_t f, std::uint32_t c, std::uint32_t r) -> std::optional<std::uint32_t> {
                                     if (f == 1 && c == 1 && r == 1)
                                         return 0x80FFFFFF;
                                     return std::nullopt;
                                 });
    testkit::M4BFolder node;
    // The two cube archives lie inside the node's archive, and these paths are the ones the
    // records name.
    node.AddArchive("cube/layer_default.m4b", defaultCube);
    node.AddArchive("cube/layer_overlay.m4b", overlayCube);
    testkit::TempDir dir;
    engine.files.MountExternal(dir.WriteFile("node.m4b", testkit::WriteFolderTableArchive(node)), "/node");
    // Turns a record into bytes and lets the registry build the object as if it lay under the
    // mounted node. The bytes are kept in a local because the stream reads from them. A null
    // result means the load failed.
    const auto load = [&](const testkit::CubeRecord& record) {
        const std::vector<std::byte> bytes = testkit::CubeObject(record);
        TVStream stream(bytes, "cube");
        return engine.registry->LoadObjectStream("/node/objects/" + record.name, stream, TVLoadScope::Node);
    };
    testkit::CubeRecord record;
    record.archive = "cube/layer_default.m4b";
    record.lightSets = {"set_default"};
    record.layers = {{testkit::kBaseLayerKind, "state_default", {"set_default"}, 0, {}, 0.5f, {}}};
    if (!load(record)) {
        state.SkipWithError("the default cube did not load");
        return;
    }
    // The record is used again for the second cube. The light sets and the layers stay as they
    // are, which works because both archives keep their pictures in set_default.
    record.name = "layer_overlay";
    record.archive = "cube/layer_overlay.m4b";
    record.overlay = true;
    // The load is tested first, so the mask is asked only if the overlay exists. A count of 1
    // shows that the overlay uses the mask and the default cube does not.
    if (!load(record) || engine.mask->UserCount() != 1) {
        state.SkipWithError("the overlay cube did not load");
        return;
    }
    // Packs the face and the low eight bits of the position into an opaque colour. Face 2 at x =
    // 300, y = 10 gives 0xFF502C0A: 80 for red, 300 - 256 = 44 for green, 10 for blue. Face 5
    // reaches 200, so red stays within its byte.
    SixQuads quads(engine, kGameSlicing * kGameTile, [](std::uint32_t face, std::uint32_t x, std::uint32_t y) {
        return 0xFF000000u | (face * 40) << 16 | (x & 0xFF) << 8 | (y & 0xFF);
    });
    engine.Look(kYaw, kPitch);
    // The layers are drawn once so that the mask's answer below is about a frame with this view.
    engine.layers->DrawAll();
    if (!engine.mask->IsOverlaid()) {
        state.SkipWithError("the overlay is not in view");
        return;
    }
    const std::uint64_t tiles = engine.panorama->TilesDrawn();
    vt::bench::RunAgainstBaseline(state, [&] { DrawPanoramaFrame(engine); }, [&] { quads.Draw(); });
    state.counters["tiles/frame"] = benchmark::Counter(
        static_cast<double>(engine.panorama->TilesDrawn() - tiles) / static_cast<double>(state.iterations()));
    // Read after the run, so that a result drawn directly can be told from one that was not; the
    // two may differ in cost.
    state.counters["straight_to_frame"] = engine.mask->IsDirect() ? 1 : 0;
}

// A cube archive: the sample's (2 x 2 tiles of 16 pixels, PNG) or one the
// size of a game cube's lighter half (3 x 3 tiles of 128 pixels, JPEG).
struct CubeFixture {
    // The record refers to the archive's folders by name, so the two are made together and have to
    // stay in step.
    testkit::M4BFolder archive;
    testkit::CubeRecord record;
};

// The large cube holds 6 x 9 = 54 pictures in one light set. The small one holds 6 x 4 = 24 in
// each of two sets, 48 in all, so the two differ more in pixels than in the number of files.
CubeFixture MakeCube(bool large)
{
    CubeFixture cube;
    testkit::CubeFaceSlicing slicing;
    slicing.fill(large ? testkit::CubeSlicing{3, 3} : testkit::CubeSlicing{2, 2});
    cube.archive.AddFile("cube.dsc", testkit::CubeDescription(slicing));
    if (large) {
        for (std::uint32_t face = 0; face < 6; ++face)
            for (std::uint32_t row = 0; row < 3; ++row)
                for (std::uint32_t column = 0; column < 3; ++column) {
                    testkit::JpegPicture jpeg;
                    jpeg.width = jpeg.height = 128;
                    jpeg.samples = testkit::GradientSamples(128, 128, 3, face * 9 + row * 3 + column);
                    cube.archive.AddFile("set_default/" + testkit::PanoramaTileName(face, column, row) + ".jpg",
                                         testkit::WriteJpeg(jpeg));
                }
    } else {
        testkit::AddLightSetPictures(cube.archive, "set_default", slicing, 16, testkit::TilePicture::Rgb,
                                     [](std::uint32_t f, std::uint32_t c, std::uint32_t r) {
                                         return std::optional(testkit::SamplePanoramaTileColour("bench", f, c, r));
                                     });
        testkit::AddLightSetPictures(cube.archive, "set_ls_night", slicing, 16, testkit::TilePicture::Grey,
                                     [](std::uint32_t, std::uint32_t, std::uint32_t) {
                                         return std::optional(0xFF808080u);
                                     });
    }
    cube.record.archive = "cube/layer_default.m4b";
    // These names have to match the folders filled above. The layer below uses set_default in both
    // cases, even where the second set is present.
    cube.record.lightSets = large ? std::vector<std::string>{"set_default"}
                                  : std::vector<std::string>{"set_default", "set_ls_night"};
    cube.record.layers = {{testkit::kBaseLayerKind, "state_default", {"set_default"}, 0, {}, 0.5f, {}}};
    return cube;
}

// The load and its baseline share all of the preparation, so they work on the same pictures and
// differ in the body of the loop alone. The benchmark's argument selects the small cube with 0 and
// the large one with 1.
void RunCubeLoad(benchmark::State& state, bool imagesOnly)
{
    Engine engine;
    std::string error;
    if (!engine.Start(error)) {
        state.SkipWithError(("no headless device: " + error).c_str());
        return;
    }
    const CubeFixture cube = MakeCube(state.range(0) != 0);
    testkit::M4BFolder node;
    node.AddArchive("cube/layer_default.m4b", cube.archive);
    testkit::TempDir dir;
    const auto path = dir.WriteFile("node.m4b", testkit::WriteFolderTableArchive(node));
    engine.files.MountExternal(path, "/node");
    // Written once before the loop, so making the record is not part of the load time.
    const std::vector<std::byte> record = testkit::CubeObject(cube.record);
    // The pictures as they lie in the archive, for the baseline.
    std::vector<std::vector<std::byte>> pictures;
    // Going through the set folders collects the pictures and leaves out cube.dsc, which lies
    // beside the folders and is no picture.
    for (const testkit::M4BFolder& set : cube.archive.folders)
        for (const testkit::M4BFile& file : set.files)
            pictures.push_back(file.bytes);
    // The decoder type has to follow the format MakeCube chose, 1 for the large cube's JPEG and 0
    // for the small cube's PNG.
    const std::uint32_t type = state.range(0) != 0 ? 1 : 0;

    for (auto _ : state) {
        if (imagesOnly) {
            for (const auto& picture : pictures) {
                // Reading uses a stream up, so each round makes a new one over the same bytes. The
                // load below does the same.
                TVStream stream(picture, "picture");
                std::unique_ptr<TVImageDecoder> decoder = CreateImageDecoder(type);
                decoder->LoadFromStream(stream, stream.Remaining());
                benchmark::DoNotOptimize(decoder->Pixels().data());
            }
        } else {
            TVStream stream(record, "cube");
            TVBase* loaded = engine.registry->LoadObjectStream("/node/objects/cube", stream, TVLoadScope::Node);
            benchmark::DoNotOptimize(loaded);
            // Without the removal the cubes would pile up in the scene from one round to the next.
            // It runs inside the timed loop, so the reported load time includes it.
            engine.scene.RemoveObject(loaded, TVSceneList::Node);
        }
    }
    // An item is one picture in both variants, so the items per second can be compared directly.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pictures.size()));
}

void BM_PanoramaCubeLoad(benchmark::State& state) { RunCubeLoad(state, false); }
void BM_PanoramaCubeLoadBaseline_DecodeImages(benchmark::State& state) { RunCubeLoad(state, true); }

BENCHMARK(BM_PanoramaFrameSampleNode)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PanoramaFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
// These two run on the library's own timing, unlike the frame benchmarks, because the load and its
// baseline are separate benchmarks and not two halves of one run.
BENCHMARK(BM_PanoramaCubeLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanoramaCubeLoadBaseline_DecodeImages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
