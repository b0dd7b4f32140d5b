// Reads the input as a mesh drawable record (type 3) through the class
// registry, over a node archive holding the sample meshes (so references to
// the geometry files and the pose source resolve), then updates and draws
// (without a device) what loaded.
#include <fstream>

#include "core/animation/animation_classes.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "fuzz/fuzz_target.h"
#include "render/frame/render_state_cache.h"
#include "render/material/effect.h"
#include "render/material/internal_effect.h"
#include "render/mesh/mesh_drawable.h"
#include "render/mesh/primitive.h"
#include "testkit/m4b_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/support/temp_dir.h"

namespace {

// Wraps the input as the body of a mesh drawable object and loads it through a fully filled
// registry. The archive mounted at /node is written on first use and then shared by all inputs in
// the process, while the scene, contexts and registry are rebuilt each time. The skeleton is
// loaded ahead of the mesh, and the scene is cleared before the contexts go.
constexpr std::string_view kNode = "w1_z01_n010";

// The node archive, written once per process.
const std::filesystem::path& NodeArchive()
{
    // Both statics are set up on the first call, the directory first because writing the file
    // needs it. They are destroyed in reverse order at exit, so the directory lasts as long as the
    // path into it.
    static const vt::testkit::TempDir dir;
    static const std::filesystem::path path = [] {
        std::vector<vt::testkit::M4BFile> files;
        vt::testkit::AddSampleMeshes(files, kNode);
        vt::testkit::M4BFolder root;
        for (auto& file : files)
            root.AddFile(file.name, std::move(file.bytes));
        return dir.WriteFile("node.m4b", vt::testkit::WriteFolderTableArchive(root));
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The object header is written here, so the input supplies only the record behind the type id
    // and cannot pick another class.
    const std::vector<std::byte> object =
        vt::testkit::ObjectRecord(vt::TVMeshDrawable::kTypeId, {reinterpret_cast<const std::byte*>(data), size});

    vt::TVEventRegistry events;
    vt::TVClock clock{&events};
    vt::TVScene scene{events};
    scene.SetCurrentNodeName(std::string(kNode));
    vt::TM4BFileSystem files;
    // Without the archive no geometry reference could resolve, so the run ends.
    if (!files.MountExternal(NodeArchive(), "/node"))
        return 0;
    vt::TVTransformState transforms;
    vt::TVRenderStateCache cache(nullptr);
    vt::TVMaterialContext materials(cache, transforms);
    vt::TVPrimitiveContext primitives;
    const vt::TVMeshContext meshes;
    vt::TVClassRegistry registry{scene, files};
    vt::TVClassCatalog catalog;
    // The catalog collects the classes together with the contexts they need; it has to be complete
    // before it fills the registry.
    vt::RegisterCoreClasses(catalog);
    vt::RegisterAnimationClasses(catalog, clock);
    vt::OfferMaterialClasses(catalog, materials);
    vt::OfferPrimitiveClasses(catalog, primitives);
    vt::OfferMeshDrawableClass(catalog, meshes);
    vt::FillClassRegistry(registry, catalog, true);
    // Puts the pose source into the scene first, so that a pose path such as
    // "w1_z01_n010.skeleton" finds it while the mesh loads or updates.
    registry.LoadObject("/node/objects/skeleton", vt::TVLoadScope::Node);

    vt::TVStream stream({object.data(), object.size()}, "fuzz.mesh");
    // The cast gives null for a failed load too, and then only the clean-up remains.
    if (auto* mesh = dynamic_cast<vt::TVMeshDrawable*>(
            registry.LoadObjectStream("/node/fuzz.bin", stream, vt::TVLoadScope::Node))) {
        mesh->Update();
        mesh->Draw();
    }
    // The contexts are declared after the scene and so are destroyed before it. Clearing here
    // frees the loaded objects while the contexts they were made with still exist.
    scene.ClearAll();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using namespace vt::testkit;
    // The three seeds are a mesh with a pose and a clip, a placed mesh with neither, and one that
    // is given only a name.
    MeshDrawableData skinned;
    skinned.name = "skinned";
    skinned.geometryFile = "/node/" + std::string(kSampleSkinnedMeshFile);
    skinned.posePath = std::string(kNode) + ".skeleton";
    skinned.clipName = std::string(kSampleClipName);
    MeshDrawableData lit;
    lit.name = "lit";
    lit.placement = SampleMeshPlacement(0);
    lit.geometryFile = "/node/" + std::string(kSampleLitMeshFile);
    MeshDrawableData empty;
    empty.name = "empty";
    return {MeshDrawableRecord(skinned), MeshDrawableRecord(lit), MeshDrawableRecord(empty)};
}
