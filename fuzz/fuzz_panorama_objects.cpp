// Loads the input as a panorama object over a small node archive: the first
// byte picks a cube node record (even) or a heat object record (odd), the
// rest is the record. A cube goes on from its record to what applying it does
// (the mount, the light sets, the layers); its layers are then asked for
// every tile's textures; nothing is drawn (no device). The cube record's
// reader alone, on bytes only, is fuzz_cube_record.
#include <memory>
#include <optional>
#include <string>

#include "core/file/archive_fs.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/selected_seed.h"
#include "render/panorama/cube_node.h"
#include "render/panorama/heat_patch.h"
#include "testkit/m4b_writer.h"
#include "testkit/panorama_writer.h"
#include "testkit/support/temp_dir.h"

namespace {

using namespace vt;

// Keeps one engine over a small mounted archive and, for each input, builds a cube, or a cube with
// a heat object, on the stack and loads the record into it. NodeArchive supplies the files that
// the seed records name, so names have to agree between the two. The cube and the heat object meet
// through the engine's shared panorama context, not by a direct reference. Every face has a single
// tile, which keeps the pictures few.
testkit::CubeFaceSlicing OneTilePerFace()
{
    testkit::CubeFaceSlicing slicing;
    slicing.fill({1, 1});
    return slicing;
}

testkit::M4BFolder NodeArchive()
{
    const testkit::CubeFaceSlicing slicing = OneTilePerFace();
    testkit::M4BFolder cube;
    cube.AddFile("cube.dsc", testkit::CubeDescription(slicing));
    testkit::AddLightSetPictures(cube, "set_default", slicing, 4, testkit::TilePicture::Rgb,
                                 [](std::uint32_t face, std::uint32_t, std::uint32_t) -> std::optional<std::uint32_t> {
                                     // The sets are uneven on purpose of coverage: face 1 has a
                                     // picture in both, face 4 in the default set alone, and the
                                     // other faces in neither.
                                     if (face == 1 || face == 4)
                                         return 0xFF336699;
                                     return std::nullopt;
                                 });
    testkit::AddLightSetPictures(cube, "set_ls_night", slicing, 4, testkit::TilePicture::Grey,
                                 [](std::uint32_t face, std::uint32_t, std::uint32_t) -> std::optional<std::uint32_t> {
                                     if (face == 1)
                                         return 0xFF808080;
                                     return std::nullopt;
                                 });
    testkit::HeatFaceRecord top{4, 4, 4, 4, 4, {}, {}};
    top.blocks.push_back({1, 1, 2, 2, {{0, {{0, {0xF800, 0x001F}}}}, {1, {{1, {0x07E0}}}}}});
    testkit::M4BFolder heat;
    heat.AddFile("top.rle", testkit::HeatFaceFile(top));
    testkit::M4BFolder node;
    // The records name these two archives by the same relative paths; a rename here has to be made
    // in Engine and Seeds too.
    node.AddArchive("cube/layer_default.m4b", cube);
    node.AddArchive("heat/day.m4b", heat);
    return node;
}

// One engine for the whole run, over the archive mounted at "/node".
struct Engine {
    // Members are built in this order and destroyed in reverse, so the directory outlives the file
    // system that mounts an archive from it, and the scene and files exist before the registry
    // that takes them.
    testkit::TempDir dir;
    TVEventRegistry events;
    TM4BFileSystem files;
    TVScene scene{events};
    TVClassRegistry registry{scene, files};
    // Empty dependencies: the context gets no device to draw with.
    TVPanoramaContext panorama{TVPanoramaDeps{}};
    std::vector<std::byte> cubeRecord;

    Engine()
    {
        const auto path = dir.WriteFile("node.m4b", testkit::WriteFolderTableArchive(NodeArchive()));
        files.MountExternal(path, "/node");
        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        OfferPanoramaClasses(catalog, panorama);
        FillClassRegistry(registry, catalog, true);
        // A well-formed cube, encoded once, for the inputs that test the heat object.
        testkit::CubeRecord cube;
        cube.archive = "cube/layer_default.m4b";
        cube.lightSets = {"set_default"};
        cube.layers = {{testkit::kBaseLayerKind, "state_default", {"set_default"}, 0, {}, 0.5f, {}}};
        cubeRecord = testkit::CubeRecordBody(cube);
    }
};

Engine& Shared()
{
    // Built on the first call, so the archive is written and mounted once for the whole run.
    static Engine engine;
    return engine;
}

void AskEveryTile(const TVCubeNode& cube)
{
    for (const auto& layer : cube.Layers())
        for (std::uint32_t f = 0; f < kCubeFaceCount; ++f) {
            const TVCubeFace& face = *cube.GetFace(f);
            for (std::size_t i = 0; i < face.TileCount(); ++i) {
                // A new result for each tile, so nothing carries over from the tile before.
                TVTileTextures textures;
                layer->GetTileTextures(face.TileAt(i).TileName(), textures);
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // This guards the subtraction below as well: size is unsigned, and 0 - 1 would wrap to a huge
    // length. A single byte is accepted and gives an empty record.
    if (size == 0)
        return 0;
    Engine& engine = Shared();
    TVStream stream({reinterpret_cast<const std::byte*>(data + 1), size - 1}, "fuzz.record");
    try {
        if (data[0] % 2 == 0) {
            TVCubeNode cube(engine.panorama, engine.scene, engine.files);
            cube.LoadFromStream(stream);
            AskEveryTile(cube);
        } else {
            // A cube for the heat to bind to.
            TVStream cubeStream = TVStream::FromBytes(engine.cubeRecord, "fuzz.cube");
            // Declared before the heat object and therefore destroyed after it.
            TVCubeNode cube(engine.panorama, engine.scene, engine.files);
            cube.LoadFromStream(cubeStream);
            TVHeatObject heat(engine.panorama, engine.registry);
            heat.LoadFromStream(stream);
            // This is the layer name in the prepared cube record, and also the state that the heat
            // seed lists for its patch set.
            heat.SelectPatchSet("state_default");
            heat.Update();
        }
    } catch (const TVDataError&) {
        // A damaged record, or one that asks for what the data forbid (a
        // cube name outside the cube folder).
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const auto base = [](std::string name, std::vector<std::string> sets) {
        return testkit::CubeLayerRecord{testkit::kBaseLayerKind, std::move(name), std::move(sets), 0, {}, 0.5f, {}};
    };
    testkit::CubeRecord cube;
    cube.archive = "cube/layer_default.m4b";
    cube.lightSets = {"set_default", "set_ls_night"};
    // The night layer lists both sets, although the night set has no picture for face 4.
    cube.layers = {base("state_default", {"set_default"}), base("state_night", {"set_default", "set_ls_night"})};
    // Copies the archive and light sets and replaces just the layers, with one lightmap and one
    // blend layer.
    testkit::CubeRecord lightmap = cube;
    lightmap.layers = {{testkit::kLightmapLayerKind, "state_default", {"set_default", "set_ls_night"}, 1, {"lamp"},
                        0.5f, {}},
                       {testkit::kBlendLayerKind, "state_blend", {"set_default", "set_ls_night"}, 0, {}, 0.25f, {}}};
    testkit::CubeRecord overlay = cube;
    overlay.name = "layer_overlay";
    overlay.overlay = true;
    // Starts from a fresh record instead of a copy, so it takes no archive, light sets or layers
    // from the cube above.
    testkit::CubeRecord empty;
    empty.name = "layer_empty";
    empty.empty = true;

    testkit::HeatPatchSetRecord set;
    set.name = "day";
    set.states = {"state_default"};
    set.archive = "heat/day.m4b";
    set.distortion = testkit::HeatDistortionRecord{};
    set.settings = testkit::HeatSettingsRecord{};
    testkit::HeatObjectRecord heat;
    heat.sets = {set};
    return {
        fuzz::SelectedSeed(0, testkit::CubeRecordBody(cube)),    fuzz::SelectedSeed(0, testkit::CubeRecordBody(lightmap)),
        fuzz::SelectedSeed(0, testkit::CubeRecordBody(overlay)), fuzz::SelectedSeed(0, testkit::CubeRecordBody(empty)),
        fuzz::SelectedSeed(1, testkit::HeatObjectBody(heat)),
    };
}
