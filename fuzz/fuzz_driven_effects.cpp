// Binds and activates each driven effect (the video state machines, the
// colour controllers, the spline paths, the sequence fader, the video
// markers, the drowsy set, herbivore_click) from the input's member lines,
// over a node of panels, videos (one without frames), node drawables, a link
// node, an interpolator, a game-state variable and an object of no expected
// class; then runs its node's life: loaded, frames (a path built and run on
// the way), left, deactivated and freed. The header's first byte puts the
// node at w1_z01_n310 or elsewhere, picks the variable's type and, in its top
// bit, the family run (the machines or the other effects); the second is the
// variable's value.

#include <array>
#include <memory>
#include <string>

#include "core/animation/interpolator_object.h"
#include "core/file/archive_fs.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/loading/load_lists.h"
#include "core/loading/node_loader.h"
#include "core/object/invalid_cast.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/interface/interface_behaviours.h"
#include "game/interface/spline_paths.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/engine_store.h"
#include "render/effects/effect_deps.h"
#include "render/effects/geometry_set_effect.h"
#include "render/hierarchy/hierarchy_link.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

// For each key of the chosen family, builds a fresh Engine, has its registry create the behaviour,
// loads the input's member lines into it and activates it, then takes it through the node's events
// and frames. Engine holds the scene, loader and context the behaviours work with, and DrivePath
// adds the steps that only spline paths take. The seeds name their objects by the fixture's node
// name, so member lines and Engine's objects have to stay in step.
constexpr std::array<std::string_view, 13> kKeys = {
    "ccstatemachine",
    "ccstatemachinesave",
    "ccstatemachinekf",
    "aigeometrycolorcontroller",
    "aigeometrycolorcontrollermodulatevertexalpha",
    "aigeometrycolorcontrollervertexalpha",
    "aigeometrycolorcontrollerpssprite",
    "aisplinepath",
    "aisplinepathloadwaypoint",
    "aisequencefader",
    "aivideomarkers",
    "w1_z01_drowsy",
    "herbivore_click",
};
// Counts the state machines at the front of kKeys. Both families are cut at this index, so a new
// machine key belongs among the first entries and raises this count.
constexpr std::size_t kMachineKeys = 3;
constexpr std::size_t kHeader = 2;
// Indexed by bits 1 to 6 of the first header byte, modulo 6: a first byte of 2 gives index 1, S32.
constexpr TVValueKind kVariableKinds[] = {TVValueKind::U32, TVValueKind::S32, TVValueKind::U8, TVValueKind::Bool,
                                          TVValueKind::F32, TVValueKind::String};

// Members are built in the order they are declared, and the order matters: LoaderDeps runs while
// the object is still being built and takes addresses of node, files, registry and loaders, so
// these stand before loader. The context comes last because it refers to the loader, the store and
// the geometry set. The constructor's body runs once all of them exist.
struct Engine {
    explicit Engine(std::uint8_t flags, std::uint8_t value)
    {
        TVClassCatalog catalog;
        OfferInterfaceBehaviours(catalog, context);
        FillClassRegistry(registry, catalog, /*threeD=*/true);
        // Bit 0 alone decides between node 310 and node 10.
        const bool drowsyNode = (flags & 1) != 0;
        loader.SetNode(1, 1, drowsyNode ? 310 : 10);
        loader.EnterRequestedNode();
        // The scene keeps the fixture's name whichever node the loader is at, so object paths
        // built from kName suit both.
        node.scene.SetCurrentNodeName(std::string(fuzz::BehaviourNode::kName));
        node.AddObjects(3, 3, 3, 2, [](std::size_t i) { return static_cast<std::int32_t>(i * 2 + 1); });
        node.Add(std::make_unique<TVLinkNode>(node.events, &node.hierarchies, &registry), "link");
        auto ramp = std::make_unique<TVInterpolatorObject>(node.events, &node.clock);
        ramp->SetKinds(0, 0);
        ramp->Interpolator()->SetRange(0, 1);
        ramp->Interpolator()->SetDuration(120);
        node.Add(std::move(ramp), "ramp");
        auto variable = std::make_unique<TVStateVariable>(node.events);
        TVValue& cell = variable->CreateValue(kVariableKinds[((flags >> 1) & 0x3F) % std::size(kVariableKinds)]);
        // A string cell gets a fixed text; the other kinds take the header's value byte.
        if (cell.Kind() == TVValueKind::String)
            cell.SetString("x");
        else
            cell.SetU32(value);
        node.Add(std::move(variable), "variable");
    }

    TVNodeLoaderDeps LoaderDeps()
    {
        TVNodeLoaderDeps deps;
        deps.scene = &node.scene;
        deps.files = &files;
        deps.registry = &registry;
        deps.loaders = &loaders;
        deps.clock = &node.clock;
        return deps;
    }

    fuzz::BehaviourNode node;
    TVEngineStore store;
    TM4BFileSystem files;
    TVClassRegistry registry{node.scene, files};
    TVLoaderRegistry loaders{registry};
    TVNodeLoader loader{LoaderDeps()};
    TVGeometrySetEffect geometrySet{TVScreenEffectDeps{.events = &node.events}};
    TVBehaviourContext context{.scene = node.scene,
                               .nodes = &loader,
                               .clock = node.clock,
                               .random = node.random,
                               .store = &store,
                               .geometrySet = &geometrySet};
};

// What the ages do with a path: waypoints of their own, the segments sized,
// built and run.
void DrivePath(TVAIObject& behaviour, std::uint8_t value)
{
    // Called for each behaviour created; those that are not spline paths are left alone.
    auto* path = dynamic_cast<aisplinepath*>(&behaviour);
    if (path == nullptr)
        return;
    path->AddWaypoint({0, 0, 0});
    path->AddWaypoint({static_cast<float>(value), 0, 1});
    // Repeats the point before it, which gives the path a segment of zero length. With a value of
    // 200 the points are (0,0,0), (200,0,1) and (200,0,1).
    path->AddWaypoint({static_cast<float>(value), 0, 1});
    path->ResetSegments();
    path->BuildPath();
    // Set before Run so that the run starts with it: an odd value loops, an even one does not.
    path->m_loop = (value & 1) != 0;
    path->Run();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Both header bytes are read below, so shorter input is turned away; exactly two bytes leave
    // an empty member text.
    if (size < kHeader)
        return 0;
    const std::span<const std::uint8_t> lines{data + kHeader, size - kHeader};
    const bool machines = (data[0] & 0x80) != 0;
    // A first byte of 0x80 picks the three machines, and 0x01 the ten other effects.
    const std::span<const std::string_view> keys =
        machines ? std::span(kKeys).first(kMachineKeys) : std::span(kKeys).subspan(kMachineKeys);
    for (std::string_view key : keys) {
        // A new engine per key keeps one behaviour's changes to the node from reaching the next.
        // It is declared before the behaviour, so the behaviour is destroyed first, while the
        // engine still exists.
        Engine engine(data[0], data[1]);
        std::unique_ptr<TVAIObject> behaviour = engine.registry.CreateBehaviour(key, key);
        if (!behaviour)
            continue;
        fuzz::LoadAndActivate(*behaviour, key, std::as_bytes(lines));
        engine.node.scene.NodeLoadedEvent().Fire();
        // Comes before the frames, so that a path has been built and started when they run.
        CallStoppingAtInvalidCast(key, [&] { DrivePath(*behaviour, data[1]); });
        engine.node.Frames(8);
        // Off for two frames and then on again for eight, to cover a behaviour that is stopped and
        // restarted midway.
        CallStoppingAtInvalidCast(key, [&] { behaviour->SetFlag(false); });
        engine.node.Frames(2);
        CallStoppingAtInvalidCast(key, [&] { behaviour->SetFlag(true); });
        engine.node.Frames(8);
        // Leaving is announced while the behaviour is still active; deactivation follows it.
        engine.node.scene.NodeLeavingEvent().Fire();
        CallStoppingAtInvalidCast(key, [&] { behaviour->Deactivate(); });
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string n = std::string(BehaviourNode::kName) + ".";
    testkit::MemberLines machine;
    // Mixes good members with awkward ones: three nodes but entries for only 0 and 1, a starting
    // node of 3, a next state of 7, a maximum time below the minimum, and "NULL" and "30" where
    // other entries name objects.
    machine.Integer("m_CCNodeVectorSize", "u32", 3)
        .Integer("m_CC_type", "u32", 4)
        .Integer("m_min_time", "u32", 1)
        .Integer("m_max_time", "u32", 0)
        .String("m_fps_interpolator", n + "ramp")
        .Integer("m_starting_node", "u32", 3)
        .String("m_currentState", n + "variable")
        .Integer("NbrVideosInNode[0]", "u32", 2)
        .String("panneau[0][0]", n + "panel_0")
        .String("video[0][0]", n + "video_0")
        .Integer("next_state[0][0]", "u32", 1)
        .F32("probability[0][0]", 0.5f)
        .String("panneau[0][1]", "NULL")
        .String("video[0][1]", "30")
        .Integer("next_state[0][1]", "u32", 7)
        .F32("probability[0][1]", 0.5f)
        .Integer("NbrVideosInNode[1]", "u32", 1)
        .String("panneau[1][0]", n + "panel_1")
        .String("video[1][0]", n + "video_1")
        .String("start_kf[1][0]", n + "kf_0")
        .String("stop_kf[1][0]", n + "kf_1")
        .Integer("next_state[1][0]", "u32", 0)
        .F32("probability[1][0]", 1);
    testkit::MemberLines effects;
    // One text serves all ten effects, so it gathers members for each sort. Some are odd on
    // purpose: two markers share frame 3, an interpolator slot names the stranger, and a geometry
    // count of 3 comes with an entry for index 1 alone.
    effects.String("m_geometry", n + "geo_0")
        .Integer("numAlphaInterpolatorState", "u32", 1)
        .String("alphaInterpolatorState[0]", n + "ramp")
        .Integer("numDiffuseColorInterpolatorState", "u32", 2)
        .String("diffuseColorInterpolatorState[0]", n + "stranger")
        .String("diffuseColorInterpolatorState[1]", n + "ramp")
        .Bool("m_bGenerateSmoothPath", true)
        .F32("m_speed", 40)
        .F32("m_min_cylinder_ray", 0.5f)
        .F32("m_max_cylinder_ray", 1)
        .Integer("num_waypoint", "s32", 2)
        .String("waypoint[0]", n + "geo_1")
        .String("waypoint[1]", n + "link")
        .Integer("m_geometryCount", "s32", 3)
        .String("m_visibilityVariable", n + "variable")
        .String("m_geometry[1]", n + "geo_2")
        .Integer("m_capacity", "s32", 2)
        .String("m_video", n + "video_2")
        .Integer("frame[0]", "s32", 3)
        .Bool("enable[0]", true)
        .String("command[0]", n + "stranger")
        .Integer("frame[1]", "s32", 3)
        .Integer("m_geo.size", "u32", 2)
        .String("m_geo.item[0].m_geometry", n + "link")
        .String("m_geo.item[1].m_geometry", n + "geo_0")
        .String("m_interpolator", n + "ramp");
    // The top bit picks the machines; the remaining bits are zero, so the node is 10 and the
    // variable a U32 holding 1.
    const std::uint8_t machinesSaved[] = {0x80, 1};
    const std::uint8_t drowsy[] = {1, 2};
    // Bit 0 is clear, so the node is 10; the variable is an S32 set from 200, which also leaves
    // the path unlooped.
    const std::uint8_t elsewhere[] = {2, 200};
    return {SeedOf(machinesSaved, machine.Text()), SeedOf(drowsy, effects.Text()), SeedOf(elsewhere, effects.Text())};
}
