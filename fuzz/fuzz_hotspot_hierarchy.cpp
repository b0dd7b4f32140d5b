// Reads the input as part of a hotspot hierarchy, chosen by its first byte:
// 0 the hierarchy's own record, 1 an item of its archive (the item's head and
// its "atlas::Node" record), 2 the archive itself. The rest of the input takes
// that place in a node archive; the hierarchy then loads from it and its
// hotspots are hit-tested, switched and drawn.
#include "fuzz/fuzz_target.h"
#include "fuzz/selected_seed.h"
#include "fuzz/hierarchy_engine.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

// One selector byte decides which layer of a nested record is raw input, while the testkit writers
// build the layers around it, so the bytes reach the inner readers without first having to form a
// valid container. QuadNode feeds Item, Item feeds HotspotArchive, and the entry point mounts the
// result before it loads the hierarchy record that names this path. The engine lasts for the whole
// process, while the node folder, record and stream are made anew for each input. Seeds uses the
// same helpers to make one input for each selector value.
constexpr std::string_view kArchive = "/node/spots.m4b";

testkit::SceneNodeRecord QuadNode(std::string name)
{
    testkit::TriangleListData quad;
    quad.name = name + "_quad";
    quad.positions = {{-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
    // The two triangles share the diagonal from corner 0 to corner 2, so four positions cover the
    // quad.
    quad.indices = {0, 1, 2, 0, 2, 3};
    testkit::RenderTaskData task;
    task.name = name + "_task";
    task.primitive = testkit::InlineObject{"ares::IndexedTriangleList", testkit::TriangleListRecord(14, quad)};
    testkit::EffectRecord effect;
    effect.name = name + "_glow";
    task.effect = testkit::InlineObject{"ares::Effect", testkit::WriteEffectRecord(effect, 14)};
    const testkit::InlineObject tasks[] = {testkit::TaskObject(14, task)};
    const testkit::InlineObject levels[] = {testkit::LevelObject(14, name + "_lod", tasks)};
    testkit::SceneNodeRecord node;
    // The move comes after the last use of name as a prefix; from here on only node.name holds the
    // text.
    node.name = std::move(name);
    // The last four numbers are the translation and local y turns onto z, so corner (-1, 1, 0)
    // lands at (-1, 5, 1): the quad stands upright five units along y.
    node.matrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 5, 0, 1};
    node.object = testkit::InstanceObject(14, node.name + "_instance", true, levels);
    return node;
}

std::vector<std::byte> Item(std::string name)
{
    return testkit::HotspotItem(14, "atlas::Node", testkit::WriteSceneNodeRecord(QuadNode(std::move(name)), 14));
}

testkit::M4BFolder HotspotArchive(std::vector<std::byte> item)
{
    testkit::M4BFolder archive;
    archive.AddFile(std::string(testkit::kHotspotItemFolder) + "/input.bin", std::move(item));
    // A well-formed second item goes beside the input, so a bad first item is tried in an archive
    // that still has something to load.
    archive.AddFile(std::string(testkit::kHotspotItemFolder) + "/kept.bin", Item("kept"));
    return archive;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::HierarchyEngine engine;
    // The selector is read from data[0], so an empty input has to leave here.
    if (size == 0)
        return 0;
    const std::vector<std::byte> rest(reinterpret_cast<const std::byte*>(data) + 1,
                                      reinterpret_cast<const std::byte*>(data) + size);
    testkit::M4BFolder node;
    std::vector<std::byte> record = testkit::ObjectRecord(THotspotHierarchy::kTypeId, testkit::HotspotHierarchyRecord(kArchive));
    // The remainder folds every byte value onto a case: 5 gives 2 and takes the default branch.
    switch (data[0] % 3) {
    case 0:
        node.AddArchive("spots.m4b", HotspotArchive(Item("a")));
        // Only here does the input replace the hierarchy record, so the archive path in it may be
        // anything; the other cases keep the record that names kArchive.
        record = testkit::ObjectRecord(THotspotHierarchy::kTypeId, rest);
        break;
    case 1: node.AddArchive("spots.m4b", HotspotArchive(rest)); break;
    default: node.AddFile("spots.m4b", rest); break;
    }
    engine.MountNode(node);
    TVStream stream = TVStream::FromBytes(std::move(record), "/node/objects/spots.bin");
    auto* hierarchy =
        dynamic_cast<THotspotHierarchy*>(engine.registry.LoadObjectStream("/node/objects/spots.bin", stream, TVLoadScope::Node));
    // Null stands both for a failed load and for an object of another class.
    if (hierarchy == nullptr)
        return 0;
    TVCamera camera;
    camera.SetPerspective(0.75f, 90, 0.1f, 100);
    camera.UpdateFrustum();
    // In a 64 by 32 view these are the first pixel, the middle and the last pixel, since the
    // indices end at 63 and 31.
    for (const Vector3 pixel : {Vector3{0, 0, 0}, Vector3{32, 16, 0}, Vector3{63, 31, 0}})
        hierarchy->HitTest(camera, pixel.x, pixel.y, 64, 32);
    // Hotspot 0 is asked for only once the count shows there is one.
    if (hierarchy->HotspotCount() > 0) {
        hierarchy->Hotspot(0)->SetFixedToScreen(true);
        hierarchy->HitTest(camera, 10, 10, 64, 32);
    }
    for (std::size_t i = 0; i < hierarchy->HotspotCount(); ++i) {
        TVHotspotNode* spot = hierarchy->Hotspot(i);
        spot->SetFlag(false);
        spot->SetAlpha(0.5f);
        spot->SetPosition(1, 2, 3);
        spot->Draw();
        // The index equals the count, one past the last effect: with two effects it asks for
        // number 2. Anything but null breaks the rule, and the trap turns that into a crash the
        // fuzzer reports.
        if (spot->GetEffect(static_cast<std::int32_t>(spot->EffectCount())) != nullptr)
            __builtin_trap();
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    return {fuzz::SelectedSeed(0, testkit::HotspotHierarchyRecord(kArchive)), fuzz::SelectedSeed(1, Item("door")),
            fuzz::SelectedSeed(2, testkit::WriteFolderTableArchive(HotspotArchive(Item("gate"))))};
}
