// Reads the input as one primitive or array record: the first byte picks the
// class (low bits) and the object file version (bit 7: version 14, else 4),
// which the records inside read by too; the rest is the record. What loads is
// then picked, cloned and measured, in system memory only.
#include <array>
#include <string_view>

#include "core/file/archive_fs.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/selected_seed.h"
#include "fuzz/version_files.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/interleaved_primitive.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/temp_dir.h"

namespace {

using namespace vt;

// The position of a name is its selector, which the seeds use as a number. With eight names the
// version bit cannot disturb the choice, because 128 is a multiple of 8: 0x86 is 134, and 134 % 8
// is 6, the skinning parameters. A count that does not divide 128 would let bit 7 change the
// class.
constexpr std::array<std::string_view, 8> kClasses = {
    "ares::IndexedTriangleList", "ares::InterleavedPrimitive", "ares::ArrayVertexPos",
    "ares::ArrayVertexColor",    "ares::ArrayVertexIndex",     "ares::UserArray",
    "ares::SkinningParameters",  "ares::ArrayVertexTexCoord",
};

// Members are destroyed in reverse order, so the registry goes before the scene and files it was
// built on, and the temporary directory goes last, after the file system that mounts an archive
// from it.
struct Engine {
    testkit::TempDir dir;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVPrimitiveContext primitives;
    TVClassCatalog catalog;
    // Filled once; every input sets the version it reads by first.
    TVClassRegistry registry{scene, files};

    // Classes are offered to the catalog before the registry is filled from it; the entry point
    // relies on every name in kClasses being found afterwards.
    Engine()
    {
        files.MountExternal(dir.WriteFile("versions.m4b", fuzz::VersionArchive()), "/ext");
        OfferPrimitiveClasses(catalog, primitives);
        FillClassRegistry(registry, catalog, true);
    }
};

// Also runs after a load that threw, so the object may be only partly filled. An object that
// matches neither cast is left alone.
void Exercise(TVResource& object)
{
    const Vector3 viewPoints[] = {{0, 0, -10}, {0.5f, 0.5f, -10}, {0, 10, 0}};
    if (auto* primitive = dynamic_cast<TVPrimitive*>(&object)) {
        for (const Vector3& p : viewPoints) {
            primitive->Pick(MatTranslation({0, 0, -2}), true, p);
            primitive->Pick(kIdentityMatrix, false, p);
        }
        primitive->SetTransform(MatRotationY(0.5f));
        primitive->GetCentre();
        primitive->FindTexCoordChannel(0);
        primitive->Draw();
    }
    if (auto* list = dynamic_cast<TVIndexedTriangleList*>(&object)) {
        TVIndexedTriangleList clone(*list);
        // A copy has to agree with its source on both counts, even when the source was only partly
        // loaded; a mismatch stops the process so that the fuzzer records the input.
        if (clone.VertexCount() != list->VertexCount() || clone.TriangleCount() != list->TriangleCount())
            __builtin_trap();
        // The indices do not depend on how many bones were loaded. The seed list has two bones, so
        // index 2 is already past its last one.
        for (std::uint32_t i = 0; i < 3; ++i)
            clone.BoneMatrix(i);
        clone.UpdateBounds();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first call and kept, so the temporary archive is written and mounted once and
    // not for every input.
    static Engine engine;
    if (size == 0)
        return 0;
    TVClassRegistry& registry = engine.registry;
    const std::uint8_t selector = data[0];
    // The registry outlives the input and still holds the version of the previous one, so this has
    // to come before the load.
    fuzz::SetVersion(registry, (selector & 0x80) != 0);
    const std::string className(kClasses[selector % kClasses.size()]);
    // The factory pointer is used without a check, which holds only while each name in kClasses is
    // a registered class.
    const TVDataFactory* factory = registry.ObjectClasses().Find(className);
    TVResourceRef<TVResource> object = (*factory)(registry);
    TVStream stream({reinterpret_cast<const std::byte*>(data) + 1, size - 1}, "fuzz.bin");
    // A stream error ends the load but not the run: the object goes on to Exercise with whatever
    // it had read.
    try {
        object->LoadFromStream(stream);
    } catch (const TVStreamError&) {
    }
    Exercise(*object);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // Every per-vertex array has four entries, one for each position, and the six indices form two
    // triangles over vertices 0 to 3. The blend indices name bones 0 and 1, both of which are
    // listed.
    testkit::TriangleListData list;
    list.name = "strip";
    list.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    list.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    list.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    list.indices = {0, 1, 2, 2, 1, 3};
    list.texCoords = {{5, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}}};
    list.blendIndices = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    list.blendWeights = {{255, 0, 0, 0}, {255, 0, 0, 0}, {128, 0, 0, 0}, {128, 0, 0, 0}};
    list.bones = {{"a", kIdentityMatrix}, {"b", MatTranslation({0, -1, 0})}};
    const float weights[] = {1, 0.5f, 0.25f, 0};
    // A view of the four floats, 16 bytes, not a copy. The list's user array copies them, and the
    // separate user array seed reads them again below.
    const auto bytes = std::as_bytes(std::span(weights));
    list.userArrays = {{96, 1, 4, {bytes.begin(), bytes.end()}}};

    testkit::InterleavedData interleaved;
    const Vector3 corners[] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    testkit::SetColouredVertices(interleaved, corners, {});
    interleaved.elements.push_back({12, 1, 0, 5, 0, 9});
    interleaved.indices = {0, 1, 2, 1, 3, 2};

    const std::uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    const Vector4 colours[] = {{1, 0.5f, 0, 1}};
    const testkit::SkinBoneData bones[] = {{"root", kIdentityMatrix}};
    const Vector2 uv[] = {{0, 1}, {1, 0}};
    // The low bits index kClasses and bit 7 gives the version, so 0x82 is class 2, the position
    // array, at version 14. Where a writer takes a version, it has to match that bit: 14 with the
    // bit set, 4 without.
    return {
        fuzz::SelectedSeed(0x80, testkit::TriangleListRecord(14, list)),
        fuzz::SelectedSeed(0x00, testkit::TriangleListRecord(4, list)),
        fuzz::SelectedSeed(0x01, testkit::InterleavedPrimitiveRecord(interleaved)),
        fuzz::SelectedSeed(0x82, testkit::Vector3ArrayRecord(14, "p", corners)),
        fuzz::SelectedSeed(0x03, testkit::ColorArrayRecord("c", colours)),
        fuzz::SelectedSeed(0x84, testkit::IndexArrayRecord(14, "i", indices)),
        fuzz::SelectedSeed(0x05, testkit::UserArrayRecord("u", 1, 4, bytes)),
        fuzz::SelectedSeed(0x86, testkit::SkinningRecord(14, "s", bones)),
        fuzz::SelectedSeed(0x07, testkit::TexCoordArrayRecord(4, "", uv)),
    };
}
