// Binds and activates each behaviour that carries actors on particles or
// spawns on their deaths ("aipsemitactors", "aiorbitalbugs",
// "aiorbitalactorgroups", "aipsspawnondeath", "aipsspawnondeathplane") from
// the input as its member property lines, over a node of what such lines
// name (a particle system with slots, two groups of actors, a spawn
// template, a panel, a link node, a command block, an object of no expected
// class), then runs its life: loaded, frames with the view turning and
// particles dying, deactivated and freed before the node.
#include <array>
#include <memory>
#include <string>

#include "core/file/archive_fs.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/invalid_cast.h"
#include "core/object/resource.h"
#include "core/object/scene.h"
#include "core/script/command_block.h"
#include "core/script/script_engine.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/stepped_clock.h"
#include "game/interface/interface_behaviours.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/engine_store.h"
#include "render/frame/visibility_registry.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_modifiers.h"
#include "render/particles/particle_system.h"
#include "render/video/video_surface.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/particle_writer.h"

namespace {

using namespace vt;

// Builds a whole engine and its node objects for each input, then takes these keys one after
// another through a full life over that same node. Every behaviour reads the same bytes, so a seed
// can hold lines for several of them. The objects stay in the scene between keys, so a later
// behaviour finds the particle systems and actors as the earlier ones left them. Frame moves time
// and the camera and reports the deaths that the spawning behaviours react to.
constexpr std::array<std::string_view, 5> kKeys = {
    "aipsemitactors", "aiorbitalbugs", "aiorbitalactorgroups", "aipsspawnondeath", "aipsspawnondeathplane",
};

// The base supplies the clock, its time, the random source, the cameras and the events. It is
// built before the members below, which take these by reference or pointer.
struct Engine : fuzz::SteppedClock {
    // The body runs after all members are built, so the registry and context declared further down
    // are ready for use.
    Engine()
    {
        TVClassCatalog catalog;
        OfferInterfaceBehaviours(catalog, context);
        FillClassRegistry(registry, catalog, /*threeD=*/true);
        cameras.SetViewport(640, 480);
    }

    // Names the object, hands its ownership to the scene and returns a reference, so that a caller
    // can go on working with it after the move.
    template <typename T>
    T& Add(std::unique_ptr<T> object, std::string_view name)
    {
        object->SetName(std::string(name));
        return static_cast<T&>(*scene.AddObject(std::move(object), TVSceneList::Node));
    }

    // The system is loaded from a generated record before it joins the scene, so the scene is not
    // given a half-filled one.
    void AddSystem(std::string_view name, std::uint32_t kind, std::int32_t capacity)
    {
        testkit::ParticleSystemData data;
        data.name = std::string(name);
        data.kind = kind;
        data.maxCount = capacity;
        auto system = std::make_unique<TVParticleSystem>(particles);
        TVStream stream = TVStream::FromBytes(testkit::ParticleSystemRecord(data), data.name);
        system->LoadFromStream(stream);
        Add(std::move(system), name);
    }

    void AddActors(std::string_view name, std::uint32_t count)
    {
        // The record refers to its model by path as n.model; AddObjects adds that object before
        // the groups.
        auto group = std::make_unique<TVInstancedClipGroup>(events, &scene, &clock, &hierarchies, &registry);
        TVStream stream = TVStream::FromBytes(testkit::ClipGroupRecord(name, count, "n.model"), std::string(name));
        group->LoadFromStream(stream);
        Add(std::move(group), name);
    }

    void AddObjects()
    {
        // The last number is the capacity. The swarm's 4 slots are fewer than the 5 bugs, while
        // the 2 tiles match the 2 moths, so both a surplus of actors and an even fit occur.
        AddSystem("swarm", 2, 4);
        AddSystem("sparks", 1, 3);
        AddSystem("tiles", 1, 2);
        auto top = std::make_unique<TVHierarchyNode>(events, &hierarchies, &registry);
        top->AttachNode(MakeResource<TVSceneNode>());
        Add(std::make_unique<TVRootNode>(events, hierarchies, &registry), "model").Attach(std::move(top));
        AddActors("bugs", 5);
        AddActors("moths", 2);
        Add(std::make_unique<TVVideoSurface>(events, panels, &scene), "panel");
        Add(std::make_unique<TVLinkNode>(events, &hierarchies, &registry), "perch");
        auto block = std::make_unique<TVCommandBlock>(events, blocks);
        // Works with count unset: the first run gives 0 + 1 = 1, the next 2.
        block->SetLines({"count = (count or 0) + 1"});
        Add(std::move(block), "block");
        // A plain TVBase, for members that name an object of the wrong class.
        Add(std::make_unique<TVBase>(events), "stranger");
    }

    TVScriptEngine scripts;
    TVCommandBlockRunner blocks{scripts};
    TVVisibilityRegistry visibility;
    TVHierarchyContext hierarchies{.host = {.cameras = &cameras}, .clock = &clock};
    TVVideoSurfaceContext panels{{.host = {.cameras = &cameras}, .visibility = &visibility}};
    // The random callback captures this, so an Engine has to stay where it was built and not be
    // copied or moved.
    TVParticleContext particles{{.host = {.cameras = &cameras},
                                 .events = &events,
                                 .clock = &clock,
                                 .uniform = [this] { return random.NextFloat(); }}};
    TVEngineStore store;
    // Declared after the contexts that the objects point to: members are destroyed in reverse, so
    // the scene goes first, while those contexts still exist.
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVBehaviourContext context{.scene = scene, .clock = clock, .random = random, .cameras = &cameras, .store = &store};
};

void Frame(Engine& engine, std::size_t i)
{
    engine.now += 0.05;
    // Over the four frames the yaw is 0, 50, 100 and 150, so the view differs each time.
    engine.cameras.SetYaw(static_cast<float>(i) * 50.0f);
    engine.clock.Tick();
    engine.scene.Update();
    for (std::string_view name : {"swarm", "sparks", "tiles"})
        if (auto* system = dynamic_cast<TVParticleSystem*>(engine.scene.ResolvePath("n." + std::string(name))))
            if (system->Description() != nullptr)
                system->Desc().Death().Report({static_cast<float>(i), 0, 1});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::byte> bytes{reinterpret_cast<const std::byte*>(data), size};
    // Not static, unlike a shared engine: behaviours change the scene, and a new one keeps an
    // input's result independent of earlier inputs.
    Engine engine;
    // The paths in the records and member lines begin with this node name, so it is set before
    // objects are added.
    engine.scene.SetCurrentNodeName("n");
    engine.AddObjects();
    for (std::string_view key : kKeys) {
        // Owned by the loop body: each behaviour is freed before the next is created, and before
        // the engine.
        std::unique_ptr<TVAIObject> behaviour = engine.registry.CreateBehaviour(key, key);
        if (!behaviour)
            continue;
        fuzz::LoadAndActivate(*behaviour, key, bytes);
        // Fired once the behaviour is active, and before its first update.
        engine.scene.NodeLoadedEvent().Fire();
        for (std::size_t i = 0; i < 4; ++i) {
            // A bound member may name an object of another class, so the update runs inside a
            // wrapper for invalid casts.
            CallStoppingAtInvalidCast(key, [&] { behaviour->Update(); });
            Frame(engine, i);
        }
        // The node's leaving is announced while the behaviour is still active; deactivation
        // follows.
        engine.scene.NodeLeavingEvent().Fire();
        CallStoppingAtInvalidCast(key, [&] { behaviour->Deactivate(); });
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // Holds members for more than one behaviour. Each list gives its size before its items, and
    // the last actor group names the stranger, which is no group of actors.
    testkit::MemberLines swarm;
    swarm.String("m_particleSystem", "n.swarm")
        .String("m_renderer", "n.swarm.renderer")
        .String("m_emitter", "n.swarm.emitter")
        .String("m_emitterDummy", "n.perch")
        .Bool("m_isHandRepulsing", true)
        .F32("m_freeViewModeStrengthAdjust", 2)
        .String("m_multiActor", "n.bugs")
        .Integer("points_of_orbit.size", "u32", 2)
        .String("points_of_orbit.item[0].m_panel", "n.panel")
        .Bool("points_of_orbit.item[0].m_panelMarksZ", true)
        .Bool("points_of_orbit.item[0].m_getPosFromPanel", true)
        .String("points_of_orbit.item[1].m_geometry", "n.perch")
        .Bool("points_of_orbit.item[1].m_getPosFromGeometry", true)
        .Bool("points_of_orbit.item[1].m_geometryMarksZ", true)
        .Integer("actor_groups.size", "u32", 3)
        .String("actor_groups.item[0].m_multiActor", "n.bugs")
        .String("actor_groups.item[1].m_multiActor", "n.moths")
        .String("actor_groups.item[2].m_multiActor", "n.stranger");
    // The second item spawns into the very system whose deaths it watches and gives a negative
    // clone count as s32; the third has a source that is no particle system.
    testkit::MemberLines spawn;
    spawn.Integer("m_particle.size", "u32", 3)
        .String("m_particle.item[0].m_psSource", "n.swarm")
        .String("m_particle.item[0].m_psSpawn", "n.sparks")
        .String("m_particle.item[0].m_commandBlock", "n.block")
        .Integer("m_particle.item[0].m_nbrOfClones", "u32", 2)
        .String("m_particle.item[1].m_psSource", "n.sparks")
        .String("m_particle.item[1].m_psSpawn", "n.sparks")
        .Integer("m_particle.item[1].m_nbrOfClones", "s32", -4)
        .String("m_particle.item[2].m_psSource", "n.stranger");
    // A short set of lines, for the case where the actors exactly fill the particle slots.
    testkit::MemberLines tiles;
    tiles.String("m_particleSystem", "n.tiles").String("m_renderer", "n.tiles.renderer").String("m_multiActor", "n.moths");
    return {swarm.Bytes(), spawn.Bytes(), tiles.Bytes()};
}
