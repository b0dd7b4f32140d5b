// Reads the input as part of a hierarchy loader, chosen by its first byte: 0
// the loader's own record, 1 the object file it names. The rest of the input
// takes that place; the loader then loads and its node is drawn, copied and
// moved.
#include "fuzz/fuzz_target.h"
#include "fuzz/selected_seed.h"
#include "fuzz/hierarchy_engine.h"
#include "render/hierarchy/hierarchy_loader.h"
#include "render/hierarchy/mesh_drawable.h"
#include "render/mesh/scene_graph_resources.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

// The loader record names the item by this full path, while the AddFile calls below give it
// without "/node/". They have to change together.
constexpr std::string_view kItem = "/node/geometry/item.bin";

std::vector<std::byte> NodeFile()
{
    testkit::TriangleListData quad;
    quad.name = "quad";
    quad.positions = {{-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
    quad.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    // Two triangles, 0-1-2 and 0-2-3, share the edge from corner 0 to corner 2.
    quad.indices = {0, 1, 2, 0, 2, 3};
    testkit::RenderTaskData first, second;
    first.name = "first";
    first.primitive = testkit::InlineObject{"ares::IndexedTriangleList", testkit::TriangleListRecord(14, quad)};
    testkit::EffectRecord effect;
    effect.name = "shared";
    first.effect = testkit::InlineObject{"ares::Effect", testkit::WriteEffectRecord(effect, 14)};
    // The second task keeps the first one's primitive but drops its inline effect and names it
    // instead. The name must equal effect.name above, and the first task stands ahead of the
    // second in the list, so the effect is defined before it is referred to.
    second = first;
    second.name = "second";
    second.effect.reset();
    second.effectSharedName = "shared";
    const testkit::InlineObject tasks[] = {testkit::TaskObject(14, first), testkit::TaskObject(14, second)};
    const testkit::InlineObject levels[] = {testkit::LevelObject(14, "lod", tasks)};
    testkit::SceneNodeRecord node;
    node.name = "loaded";
    node.object = testkit::InstanceObject(14, "instance", true, levels);
    testkit::SceneNodeRecord child;
    child.name = "child";
    node.children.push_back(child);
    return testkit::ExternalObjectFile(14, "atlas::Node", testkit::WriteSceneNodeRecord(node, 14));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::HierarchyEngine engine;
    if (size == 0)
        return 0;
    // Comes after the size test, since it skips the selector byte. An input of one byte gives an
    // empty range, so an empty record or file is tried as well.
    const std::vector<std::byte> rest(reinterpret_cast<const std::byte*>(data) + 1,
                                      reinterpret_cast<const std::byte*>(data) + size);
    testkit::M4BFolder node;
    std::vector<std::byte> record = testkit::ObjectRecord(THierarchyLoader::kTypeId, testkit::HierarchyLoaderRecord(kItem));
    // An even byte makes the input the loader's record and mounts a good item file. An odd one
    // keeps the good record built above and mounts the input as the file. Just one side is ever
    // untrusted, so a fault in it is not hidden by the other failing first.
    if (data[0] % 2 == 0) {
        node.AddFile("geometry/item.bin", NodeFile());
        record = testkit::ObjectRecord(THierarchyLoader::kTypeId, rest);
    } else {
        node.AddFile("geometry/item.bin", rest);
    }
    // Mounted before the load, because the loader looks for its item in this folder.
    engine.MountNode(node);
    TVStream stream = TVStream::FromBytes(std::move(record), "/node/objects/loader.bin");
    // The cast also gives null when the load returns nothing or another class. The loader is not
    // deleted here.
    auto* loader = dynamic_cast<THierarchyLoader*>(
        engine.registry.LoadObjectStream("/node/objects/loader.bin", stream, TVLoadScope::Node));
    if (loader == nullptr)
        return 0;
    loader->Draw();
    loader->SetVertexDiffuseAlpha(0.5f);
    loader->SetNodeVisible(false);
    // The layer is updated after the move and before the distances are compared, so the check sees
    // the new position.
    loader->SetPosition(0, 3, 0);
    loader->UpdateLayer();
    if (loader->NearestDistance() > loader->FarthestDistance())
        __builtin_trap();
    if (TVSceneNode* attached = loader->AttachedNode()) {
        // A mesh drawable of another object draws a copy of the same node.
        TVMeshDrawable mesh(engine.events, &engine.hierarchies, loader);
        // The mesh gets its own node, copied from the attached one, so the loader's node is not
        // handed over.
        mesh.SetGeometry(MakeResource<TVSceneNode>(*attached), MatTranslation({1, 0, 0}));
        mesh.ShareLightsOf(*loader);
        mesh.CopyEffects();
        // Sharing lights and copying effects must not change how many drawables there are; the
        // copy has to match the loader it came from.
        if (mesh.DrawableCount() != loader->DrawableCount())
            __builtin_trap();
        mesh.Draw();
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // One seed for each side of the selector, both complete, so changes to the input start from
    // data that loads.
    return {fuzz::SelectedSeed(0, testkit::HierarchyLoaderRecord(kItem)), fuzz::SelectedSeed(1, NodeFile())};
}
