// Reads the input as a render task record: the first byte picks the object
// file version (bit 7: 14, else 4) that the task and the objects inside it
// read by; the rest is the record. The task is then drawn (without a device:
// the passes and the primitive's protocol run, nothing reaches a screen),
// copied, moved and tested against a camera.
#include "core/camera/camera.h"
#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/selected_seed.h"
#include "fuzz/version_files.h"
#include "render/frame/render_state_cache.h"
#include "render/material/effect.h"
#include "render/mesh/interleaved_primitive.h"
#include "render/mesh/render_task.h"
#include "render/texture/texture_record.h"
#include "testkit/effect_record_writer.h"
#include "testkit/m4b_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/temp_dir.h"

namespace {

using namespace vt;

// The version files, and an external render state the input may name
// ("/ext/state").
std::vector<std::byte> ExternalArchive()
{
    testkit::M4BFolder root;
    fuzz::AddVersionFiles(root);
    TVStreamWriter state;
    // This header stays at version 14 whatever version the input selects for its own task.
    testkit::WriteGameFileHeader(state, 14);
    WriteString(state, "ares::RenderState");
    WriteString(state, "glass");
    // Stored with its extension, while the task record names it as "/ext/state" without one.
    root.AddFile("state.bin", state.Take());
    return testkit::WriteFolderTableArchive(root);
}

// The material context is built on the cache and transforms, and the registry on the scene and
// files, so those have to be declared first; destruction then runs the other way and takes the
// users before what they use.
struct Engine {
    testkit::TempDir dir;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVRenderStateCache cache;
    TVTransformState transforms;
    TVMaterialContext materials{cache, transforms};
    TVTextureContext textures;
    TVPrimitiveContext primitives;
    TVClassCatalog catalog;
    // Filled once; every input sets the version it reads by first.
    TVClassRegistry registry{scene, files};
    TVCamera camera;

    Engine()
    {
        files.MountExternal(dir.WriteFile("ext.m4b", ExternalArchive()), "/ext");
        // The primitives receive plain pointers to the cache and transforms. Both are members
        // declared earlier, so they outlive the primitive context.
        primitives.SetCache(&cache);
        primitives.SetTransforms(&transforms);
        OfferTextureRecordClass(catalog, textures);
        OfferMaterialClasses(catalog, materials);
        OfferPrimitiveClasses(catalog, primitives);
        // Comes after all three offers, since a task may hold textures, materials and primitives
        // that the registry has to create by class name.
        FillClassRegistry(registry, catalog, true);
        camera.LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
        camera.SetPerspective(1, 90, 0.1f, 100);
        // The frustum depends on the view and the projection, so it is updated after both are set.
        // Nothing moves the camera later, and all inputs share it.
        camera.UpdateFrustum();
    }
};

}  // namespace

// The engine is shared by all inputs, while the task and its copy are locals that end with the
// call. The version is set on the shared registry each time, so none is left over from the
// previous input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Engine engine;
    if (size == 0)
        return 0;
    TVClassRegistry& registry = engine.registry;
    // One flag sets both the registry's version and the one passed to the load. If they differed,
    // the task and the objects inside it would be read by different layouts.
    const bool newest = (data[0] & 0x80) != 0;
    fuzz::SetVersion(registry, newest);
    auto task = MakeResource<TVRenderTask>(engine.primitives, &registry);
    TVStream stream({reinterpret_cast<const std::byte*>(data) + 1, size - 1}, "fuzz.bin");
    // A task whose load broke off is still drawn, copied and tested below, so those steps meet
    // half-filled tasks too.
    try {
        task->LoadFromStream(stream, newest ? 14 : 4);
    } catch (const TVStreamError&) {
    }
    task->Draw();
    // Bounds tracking is switched on before the matrix changes, and visibility is tested only
    // after both. The second draw then runs with the result of that test.
    task->SetTrackBounds(true);
    task->SetWorldMatrix(MatTranslation({0, 0, -5}));
    task->UpdateVisibility(engine.camera);
    task->Draw();
    const TVRenderTask copy(*task);
    // The check goes one way: a copy that lost its source's primitive stops the process, while a
    // task that loaded no primitive passes.
    if (copy.Primitive() == nullptr && task->Primitive() != nullptr)
        __builtin_trap();
    task->FindPart("a");
    // The material context outlives this input, so its next frame is begun here, before another
    // task uses it.
    engine.materials.BeginFrame();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    testkit::InterleavedData cube;
    const Vector3 corners[] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    testkit::SetColouredVertices(cube, corners, {});
    cube.indices = {0, 1, 2, 1, 3, 2};
    testkit::TriangleListData list;
    list.name = "quad";
    list.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    list.indices = {0, 1, 2};
    // All three vertices refer to bone 0, the only one in the list.
    list.blendIndices = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    list.blendWeights = {{255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}};
    list.bones = {{"a", kIdentityMatrix}};

    std::vector<std::vector<std::byte>> seeds;
    // Each version yields two seeds, four in all. The selector, the task record and the versioned
    // objects inside it are all derived from this one value, so they cannot disagree.
    for (std::int32_t version : {14, 4}) {
        const std::uint8_t selector = version == 14 ? 0x80 : 0x00;
        testkit::RenderTaskData task;
        task.name = "task";
        task.matrix = MatTranslation({1, 2, 3});
        // The class name goes with the record because the registry creates the inner object by it;
        // it has to be one of the classes offered in Engine.
        task.primitive = testkit::InlineObject{"ares::InterleavedPrimitive", testkit::InterleavedPrimitiveRecord(cube)};
        task.renderState = true;
        task.renderStateName = "inline";
        testkit::EffectRecord effect;
        effect.name = "stone";
        effect.effectTypeId = testkit::effect_ids::kUntexturedLit;
        effect.parameters = {testkit::ColorParameter(testkit::effect_ids::kDiffuse, 0xFF8040FF)};
        task.effect = testkit::InlineObject{"ares::Effect", testkit::WriteEffectRecord(effect, version)};
        task.extra = 5;
        seeds.push_back(fuzz::SelectedSeed(selector, testkit::RenderTaskRecord(version, task)));

        // Takes the other route for each part: a skinned list in place of the interleaved
        // primitive, a render state from the mounted archive, and an effect given only by name,
        // the same name as the inline effect above.
        testkit::RenderTaskData skinned;
        skinned.primitive = testkit::InlineObject{"ares::IndexedTriangleList", testkit::TriangleListRecord(version, list)};
        skinned.renderState = true;
        skinned.renderStateFile = "/ext/state";
        skinned.effectSharedName = "stone";
        seeds.push_back(fuzz::SelectedSeed(selector, testkit::RenderTaskRecord(version, skinned)));
    }
    return seeds;
}
