// Reads the input as a record of a node's 3-D hierarchy that holds geometry,
// chosen by its first byte: 0 a transform node (type 8) whose body names
// geometry, 1 a root node (22) with its clips and starting clip, 2 the
// geometry file such a body names. The record loads through the class
// registry; the hierarchy is then copied both ways, played, moved and drawn.
#include "fuzz/fuzz_target.h"
#include "fuzz/selected_seed.h"
#include "fuzz/hierarchy_engine.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/mesh/scene_graph_resources.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

// Puts one record and one geometry file together for each input, loads the record and works the
// hierarchy that comes out. One of the two is made from the input and the other by the builders
// here, so damage is confined to a single reader at a time. The path below ties them: Body names
// it, and the entry point adds a file under the matching name to the node archive. The engine is
// built once and kept, while the archive is mounted anew for each input.
constexpr std::string_view kGeometry = "/node/geometry/part.bin";

std::vector<std::byte> GeometryFile()
{
    testkit::TriangleListData strip;
    strip.name = "strip";
    strip.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    strip.indices = {0, 1, 2, 2, 1, 3};
    // The two vertices at y = 0 follow bone 0 and the two at y = 1 follow bone 1, each with its
    // full weight on that one bone.
    strip.blendIndices = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    strip.blendWeights = {{255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}};
    // The bone names are those of Body's nodes. The tip's matrix undoes that node's offset: a
    // vertex at y = 1 goes to 0 here, and the node's translation by 1 brings it back.
    strip.bones = {{"base", kIdentityMatrix}, {"tip", MatTranslation({0, -1, 0})}};
    testkit::RenderTaskData task;
    task.name = "task";
    task.primitive = testkit::InlineObject{"ares::IndexedTriangleList", testkit::TriangleListRecord(14, strip)};
    testkit::EffectRecord effect;
    effect.name = "skin";
    task.effect = testkit::InlineObject{"ares::Effect", testkit::WriteEffectRecord(effect, 14)};
    const testkit::InlineObject tasks[] = {testkit::TaskObject(14, task)};
    const testkit::InlineObject levels[] = {testkit::LevelObject(14, "lod", tasks)};
    testkit::SceneNodeRecord node;
    node.name = "part";
    node.object = testkit::InstanceObject(14, "instance", true, levels);
    return testkit::ExternalObjectFile(14, "atlas::Node", testkit::WriteSceneNodeRecord(node, 14));
}

testkit::HierarchyNodeData Body()
{
    testkit::HierarchyNodeData tip;
    tip.name = "tip";
    tip.local = MatTranslation({0, 1, 0});
    testkit::AnimatedTransformData turn;
    turn.name = "tip";
    // The track in RootRecord carries this same name; change both together.
    turn.rotationName = "tip_rot";
    tip.animated = turn;
    testkit::HierarchyNodeData base;
    base.name = "base";
    base.geometryFile = std::string(kGeometry);
    // The braces copy tip, so it has to be complete by now.
    base.children = {tip};
    return base;
}

std::vector<std::byte> RootRecord()
{
    testkit::RootNodeData root;
    root.name = "actor";
    root.form = 1;
    root.hierarchy = Body();
    testkit::AnimTrackData track;
    track.code = 6;
    track.name = "tip_rot";
    // From no rotation to a quarter turn about z: half of 90 degrees is 45, whose sine and cosine
    // are both 0.7071.
    track.keys = {{0, {0, 0, 0, 1}, {}, {}, 0, 0}, {1, {0, 0, 0.7071f, 0.7071f}, {}, {}, 0, 0}};
    testkit::AnimClipData clip;
    clip.name = "turn";
    clip.loop = true;
    clip.pack.length = 1;
    clip.pack.tracks = {track};
    root.clips = {clip};
    root.startClip = "turn";
    return testkit::RootNodeRecord(root);
}

void Exercise(TVHierarchyNode& node)
{
    for (const TVCopyEffects effects : {TVCopyEffects::Own, TVCopyEffects::Share}) {
        auto copy = node.CloneTree(effects);
        copy->SetAlpha(0.5f);
        copy->SetLocalMatrix(MatTranslation({1, 2, 3}));
        copy->Update();
        copy->Draw();
        // A copy has to hold as many effects as its source in either mode, also after it has been
        // updated and drawn.
        if (copy->EffectCount() != node.EffectCount())
            __builtin_trap();
    }
    // The source is changed only after both copies were made from it, and it is updated and drawn
    // while hidden.
    node.SetNodeVisible(false);
    node.SetPosition(0, 1, 0);
    node.FindEffect("skin");
    node.Update();
    node.Draw();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::HierarchyEngine engine;
    // Without a first byte there is nothing to choose the kind by.
    if (size == 0)
        return 0;
    const std::vector<std::byte> rest(reinterpret_cast<const std::byte*>(data) + 1,
                                      reinterpret_cast<const std::byte*>(data) + size);
    testkit::M4BFolder node;
    const int kind = data[0] % 3;
    node.AddFile("geometry/part.bin", kind == 2 ? rest : GeometryFile());
    // The mount comes before the load, as the record names its geometry by a path under /node.
    engine.MountNode(node);
    std::vector<std::byte> record;
    // The type id is written here and not taken from the input, so the bytes always reach the
    // reader of the chosen class.
    switch (kind) {
    case 0: record = testkit::ObjectRecord(static_cast<std::int32_t>(TVHierarchyNode::kTypeId), rest); break;
    case 1: record = testkit::ObjectRecord(TVRootNode::kTypeId, rest); break;
    default: record = testkit::ObjectRecord(TVRootNode::kTypeId, RootRecord()); break;
    }
    TVStream stream = TVStream::FromBytes(std::move(record), "/node/objects/record.bin");
    TVBase* object = engine.registry.LoadObjectStream("/node/objects/record.bin", stream, TVLoadScope::Node);
    // A null object stays null through the cast, so one test covers both a load that gave nothing
    // and an object of another class.
    auto* hierarchy = dynamic_cast<TVHierarchyNode*>(object);
    if (hierarchy == nullptr)
        return 0;
    Exercise(*hierarchy);
    engine.scene.Update();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    return {fuzz::SelectedSeed(0, testkit::HierarchyNodeRecord(Body())), fuzz::SelectedSeed(1, RootRecord()),
            fuzz::SelectedSeed(2, GeometryFile())};
}
