// Reads the input as one of the scene-graph records of this family: the
// first byte picks the record (low bits: geometric instance, level of detail,
// light, node light, perspective camera, link or instanced clip group) and
// the object file version (bit 7: 14, else 4); the rest is the record. What
// loads is then copied and walked.
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/selected_seed.h"
#include "fuzz/version_files.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/mesh/geometric_instance.h"
#include "render/mesh/camera_record.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_light.h"
#include "testkit/animation_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/temp_dir.h"

namespace {

using namespace vt;

// The scene holds what the clip groups' paths may name: "w1_z01_n010.arm",
// a hierarchy node, and "w1_z01_n010.skeleton", a root node.
struct Engine {
    // Members are built in this order and destroyed in reverse. The events come before the scene
    // and clock that take them, and the scene and files before the registry that refers to both,
    // so nothing is destroyed while a later member still holds it.
    testkit::TempDir dir;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClock clock{&events};
    TVPrimitiveContext primitives;
    TVClassCatalog catalog;
    // Filled once; every input sets the version it reads by first.
    TVClassRegistry registry{scene, files};

    Engine()
    {
        files.MountExternal(dir.WriteFile("versions.m4b", fuzz::VersionArchive()), "/ext");
        // The catalog gets its primitive classes before it is handed on to fill the registry.
        OfferPrimitiveClasses(catalog, primitives);
        FillClassRegistry(registry, catalog, true);
        // Set before either AddObject call, so both objects go in while this is the current node.
        // The paths in the clip group seeds start with the same name and must change with it.
        scene.SetCurrentNodeName("w1_z01_n010");
        testkit::HierarchyNodeData arm;
        arm.name = "arm";
        arm.children.push_back({"hand", MatTranslation({0, 1, 0}), {}, {}, {}});
        TVStream armStream = TVStream::FromBytes(testkit::HierarchyNodeRecord(arm), "arm.bin");
        auto node = std::make_unique<TVHierarchyNode>(events);
        node->LoadFromStream(armStream);
        scene.AddObject(std::move(node), TVSceneList::Node);
        testkit::RootNodeData skeleton;
        skeleton.name = "skeleton";
        skeleton.form = 1;
        // The skeleton reuses the arm's data, so both scene objects hold an "arm" with a "hand"
        // below it, each loaded from its own record.
        skeleton.hierarchy = arm;
        TVStream rootStream = TVStream::FromBytes(testkit::RootNodeRecord(skeleton), "skeleton.bin");
        auto root = std::make_unique<TVRootNode>(events, &clock);
        root->LoadFromStream(rootStream);
        scene.AddObject(std::move(root), TVSceneList::Node);
    }
};

// The casts are separate tests, not a chain, so an object that fits several types goes through
// each matching part. A broken rule traps, which turns a wrong result into a crash the fuzzer can
// report.
void Walk(TVResource& object)
{
    std::vector<TVRenderTask*> tasks;
    if (auto* instance = dynamic_cast<TVGeometricInstance*>(&object)) {
        instance->CollectRenderTasks(tasks);
        instance->SetWorldMatrix(MatTranslation({1, 0, 0}));
        instance->SetTasksVisible(false);
        instance->FindPart("a");
        // Cloned after the move and the hiding, while the tasks it is compared with were collected
        // before them. The counts match only if neither step changes how many tasks are collected.
        auto copy = instance->CloneGeometry();
        std::vector<TVRenderTask*> copied;
        copy->CollectRenderTasks(copied);
        if (copied.size() != tasks.size())
            __builtin_trap();
    }
    if (auto* lod = dynamic_cast<TVGeometricInstanceLOD*>(&object)) {
        lod->SetActive(true);
        const TVGeometricInstanceLOD copy(*lod);
        if (copy.TaskCount() != lod->TaskCount())
            __builtin_trap();
    }
    if (auto* light = dynamic_cast<TVLight*>(&object)) {
        gfx::Light out;
        // A value equals itself unless it is NaN, so this traps when x or y of the direction is
        // NaN. A direction of {NaN, 0} fails the first comparison; point lights are let through
        // whatever their direction holds.
        if (light->ToDeviceLight(out) && out.type != gfx::LightType::Point &&
            !(out.direction.x == out.direction.x && out.direction.y == out.direction.y))
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first call and kept for all later ones, which saves mounting the archive and
    // loading the scene objects again for each input.
    static Engine engine;
    if (size == 0)
        return 0;
    TVClassRegistry& registry = engine.registry;
    const std::uint8_t selector = data[0];
    const bool newest = (selector & 0x80) != 0;
    // Has to come before any load: the registry is shared and would otherwise still have the
    // version set for the previous input.
    fuzz::SetVersion(registry, newest);
    TVStream stream({reinterpret_cast<const std::byte*>(data) + 1, size - 1}, "fuzz.bin");
    // Bit 7 is masked off first, so it changes the version but not the kind. Selector 0x84 means
    // the newest version and 4 % 7 = 4, the perspective camera; 0x7F is 127, which gives kind 1.
    const int kind = (selector & 0x7F) % 7;
    try {
        if (kind < 5) {
            static constexpr const char* kClasses[] = {"atlas::GeometricInstance", "atlas::GeometricInstanceLOD",
                                                       "ares::Light", "atlas::Light", "atlas::CameraPerspective"};
            // The entry found is called without a test, so each of the five names must be
            // registered when the engine is built. The order of the names fixes the selector
            // values the seeds use.
            TVResourceRef<TVResource> object = (*registry.ObjectClasses().Find(kClasses[kind]))(registry);
            try {
                // Caught here and not by the outer handler, so an object whose record breaks off
                // is still walked in its half-loaded state. A clip group that throws goes to the
                // outer handler instead and skips its update and checks.
                object->LoadFromStream(stream);
            } catch (const TVStreamError&) {
            }
            Walk(*object);
        } else {
            std::unique_ptr<TVClipGroup> group;
            if (kind == 5)
                group = std::make_unique<TVLinkClipGroup>(engine.events, &engine.scene);
            else
                group = std::make_unique<TVInstancedClipGroup>(engine.events, &engine.scene, &engine.clock);
            group->LoadFromStream(stream);
            group->Update();
            // A group must return a child even for the index equal to Count(), and must never hold
            // more than kMaxCopies, whatever count the record asks for.
            if (group->GetChild(group->Count()) == nullptr || group->GetChildCount() > TVClipGroup::kMaxCopies)
                __builtin_trap();
        }
    } catch (const TVStreamError&) {
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    std::vector<std::vector<std::byte>> seeds;
    // Two seeds for each of the two versions, then five single ones below, make nine.
    for (std::int32_t version : {14, 4}) {
        // Mirrors the bit 7 test on the reading side. The records are written for the same
        // version, so selector and layout agree.
        const std::uint8_t v = version == 14 ? 0x80 : 0x00;
        testkit::RenderTaskData task;
        task.name = "t";
        testkit::TriangleListData list;
        list.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        list.indices = {0, 1, 2};
        task.primitive = testkit::InlineObject{"ares::IndexedTriangleList", testkit::TriangleListRecord(version, list)};
        // A task with a triangle, a light and a task with nothing set, so one level holds both
        // mixed classes and an empty task.
        const testkit::InlineObject objects[] = {testkit::TaskObject(version, task),
                                                 {"ares::Light", testkit::LightRecord({})},
                                                 testkit::TaskObject(version, {})};
        const testkit::InlineObject levels[] = {testkit::LevelObject(version, "lod", objects)};
        seeds.push_back(fuzz::SelectedSeed(v | 0, testkit::GeometricInstanceRecord(version, "instance", true, levels)));
        seeds.push_back(fuzz::SelectedSeed(v | 1, testkit::GeometricInstanceLODRecord(version, "lod", objects)));
    }
    testkit::LightData spot;
    spot.kind = 0x42700194;
    spot.name = "spot";
    seeds.push_back(fuzz::SelectedSeed(2, testkit::LightRecord(spot)));
    seeds.push_back(fuzz::SelectedSeed(3, testkit::SceneLightRecord("sun", testkit::LightData{})));
    // Kind 4 with bit 7 set, because the record is written for version 14.
    seeds.push_back(
        fuzz::SelectedSeed(0x84, testkit::CameraPerspectiveRecord(14, {"view", MatTranslation({1, 2, 3}), {}, {}, {}})));
    // The link group gets the path of the plain hierarchy node, the instanced one below the path
    // of the root node. Both names must exist in the engine's scene.
    seeds.push_back(fuzz::SelectedSeed(5, testkit::ClipGroupRecord("copies", 3, "w1_z01_n010.arm")));
    seeds.push_back(fuzz::SelectedSeed(6, testkit::ClipGroupRecord("copies", 2, "w1_z01_n010.skeleton")));
    return seeds;
}
