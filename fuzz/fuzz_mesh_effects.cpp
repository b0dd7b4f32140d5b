// Binds and activates the ripple, the glow cue, the billboard and the insect
// glows from the input as their member property lines, over a node of what
// such lines name (water with a weighted mesh below a moved child, a glow, a
// sprite, an insect model copied by an instanced clip group, particles, an
// interpolator, a lightset, a bool variable and an object of no expected
// class), then runs its node's life: loaded, frames (the particles emitting,
// the view turning, the glows changing group), left, deactivated and freed.
// Every other round frees the behaviour without its deactivation, as the
// loader frees behaviours before the objects they hold.
#include <array>
#include <memory>
#include <numeric>
#include <string>

#include "core/animation/interpolator_object.h"
#include "core/file/archive_fs.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/invalid_cast.h"
#include "core/object/resource.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/stepped_clock.h"
#include "game/interface/billboards.h"
#include "game/interface/interface_behaviours.h"
#include "game/interface/vertex_ripple.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/engine_store.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/mesh/geometric_instance.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/panorama/lightset.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_system.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/particle_writer.h"

namespace {

using namespace vt;

// Each key gets an Engine of its own, built with the same named objects, and one behaviour that
// reads the input as its members. The behaviour is activated, hears that the node is loaded, runs
// four frames and hears the node being left. Deactivation alternates between rounds, so some
// behaviours are cleaned up by their destructor alone. The mesh and node helpers build the scene
// that AddObjects names, and the input's length decides whether the water mesh carries weights.
constexpr std::array<std::string_view, 4> kKeys = {kRippleKey, "aigeometryfader", kBillboardingSphericalKey,
                                                   kBugGlowsKey};

// The base supplies the clock, events, random source and cameras, which are therefore ready when
// the member initialisers below take their addresses.
struct Engine : fuzz::SteppedClock {
    Engine()
    {
        TVClassCatalog catalog;
        OfferInterfaceBehaviours(catalog, context);
        FillClassRegistry(registry, catalog, /*threeD=*/true);
    }

    // Called from the initialiser of hierarchies, when later members such as the scene do not
    // exist yet, so it may touch only what the base holds. The same goes for Particles.
    TVHierarchyContext Hierarchies()
    {
        TVHierarchyContext made;
        made.host.cameras = &cameras;
        made.clock = &clock;
        return made;
    }
    TVParticleDeps Particles()
    {
        TVParticleDeps deps;
        deps.host.cameras = &cameras;
        deps.events = &events;
        deps.clock = &clock;
        // The lambda keeps this, so an Engine must stay where it was built; a copied or moved one
        // would still draw from the old object's random source.
        deps.uniform = [this] { return random.NextFloat(); };
        return deps;
    }

    template <typename T>
    T& Add(std::unique_ptr<T> object, std::string_view name)
    {
        object->SetName(std::string(name));
        // The scene takes ownership, and the returned reference lets the caller go on setting up
        // the object. The downcast holds because the object just added is a T.
        return static_cast<T&>(*scene.AddObject(std::move(object), TVSceneList::Node));
    }

    // Lays the vertices out in rows of three at height 6: vertex 4 is at (1, 6, 1), and nine
    // vertices fill a 3 by 3 grid. A weighted mesh needs at least two vertices, since it carries
    // one weight fewer than that.
    TVResourceRef<TVIndexedTriangleList> Mesh(std::uint32_t vertices, bool weighted)
    {
        TVTriangleListParts parts;
        parts.positions = MakeResource<TVArrayVertexPos>(primitives.VertexBuffers());
        parts.positions->Allocate(vertices);
        for (std::uint32_t i = 0; i < vertices; ++i)
            parts.positions->SetPosition(i, {static_cast<float>(i % 3), 6, static_cast<float>(i / 3)});
        // Rounds down to whole triangles: 9 vertices give 9 indices, while 10 would leave the last
        // one unused. The 16-bit indices limit the mesh to 65536 vertices.
        std::vector<std::uint16_t> indices(vertices / 3 * 3);
        std::iota(indices.begin(), indices.end(), std::uint16_t{0});
        parts.indices = MakeResource<TVArrayVertexIndex>();
        parts.indices->SetData(std::as_bytes(std::span<const std::uint16_t>(indices)));
        if (weighted) {
            // One weight short of the vertices: the ripple leaves them out.
            std::vector<float> weights(vertices - 1, 0.5f);
            auto array = MakeResource<TVUserArray>();
            // The array is filed under the ripple's own key, so the ripple can tell it from other
            // user arrays.
            array->SetKey(TVAIRipple::kWeightKey);
            array->Assign(TVUserArray::kWordKind, vertices - 1, std::as_bytes(std::span<const float>(weights)));
            parts.userArrays.push_back(array);
        }
        auto list = MakeResource<TVIndexedTriangleList>(primitives);
        list->Assemble(std::move(parts));
        return list;
    }

    TVResourceRef<TVSceneNode> Node(std::string name, const Matrix& local, TVResourceRef<TVIndexedTriangleList> mesh)
    {
        auto node = MakeResource<TVSceneNode>();
        node->SetName(std::move(name));
        node->SetMatrix(local);
        // Without a mesh the node has a name and matrix but no geometry, a case of its own for
        // code that looks for vertices. With one, the mesh goes into a task, the task into a level
        // and the level into an instance.
        if (mesh) {
            auto task = MakeResource<TVRenderTask>(primitives);
            task->SetPrimitive(mesh);
            auto level = MakeResource<TVGeometricInstanceLOD>();
            level->AddTask(task);
            auto instance = MakeResource<TVGeometricInstance>();
            instance->AddLevel(level);
            node->SetGeometry(instance);
        }
        return node;
    }

    void AddObjects(bool weighted)
    {
        auto water = Node("water", MatTranslation({0, 1, 0}), {});
        // The moves add up to (0, 1, 0) + (1, 2, 3) = (1, 3, 3), so vertex 4 at (1, 6, 1) ends up
        // at (2, 9, 4). Code that leaves out either node's matrix gets a different point.
        water->AddChild(Node("surface", MatTranslation({1, 2, 3}), Mesh(9, weighted)));
        // A sibling without geometry, so a walk over the children also meets a node that has
        // nothing to ripple.
        water->AddChild(Node("deep", kIdentityMatrix, {}));
        Add(std::make_unique<TVNodeDrawable>(events, &hierarchies), "water").AttachNode(water);
        Add(std::make_unique<TVNodeDrawable>(events, &hierarchies), "glow")
            .AttachNode(Node("glow", MatTranslation({0, 4, 1}), Mesh(3, false)));
        Add(std::make_unique<TVNodeDrawable>(events, &hierarchies), "sprite")
            .AttachNode(Node("sprite", MatTranslation({0, 0, 3}), {}));
        auto insect = Node("body", MatTranslation({0, 8, 0}), Mesh(3, false));
        // This child and the next differ in having a mesh or not, so a node picked by name may or
        // may not have geometry.
        insect->AddChild(Node("light", kIdentityMatrix, Mesh(3, false)));
        insect->AddChild(Node("bare", kIdentityMatrix, {}));
        // Added before the swarm, whose record names "n.insect" as the model to copy.
        Add(std::make_unique<TVLinkNode>(events, &hierarchies), "insect").AttachNode(insect);
        auto swarm = std::make_unique<TVInstancedClipGroup>(events, &scene, &clock, &hierarchies);
        TVStream record = TVStream::FromBytes(testkit::ClipGroupRecord("swarm", 3, "n.insect"), "swarm");
        // The record is read before the object joins the scene, so the path in it depends on the
        // current node name having been set already.
        swarm->LoadFromStream(record);
        Add(std::move(swarm), "swarm");
        testkit::ParticleSystemData data;
        data.name = "bugs";
        auto particles = std::make_unique<TVParticleSystem>(particleContext);
        TVStream stream = TVStream::FromBytes(testkit::ParticleSystemRecord(data), "bugs");
        particles->LoadFromStream(stream);
        Add(std::move(particles), "bugs");
        auto wave = std::make_unique<TVInterpolatorObject>(events, &clock);
        wave->SetKinds(1, 0);
        Add(std::move(wave), "wave");
        // Shares its name with the child node inside the insect: "n.light" resolves to this
        // lightset, while a search for "light" within the model finds the node.
        Add(std::make_unique<TVLightset>(events, &scene), "light");
        auto shown = std::make_unique<TVStateVariable>(events);
        // Starts out true, so a condition bound to it holds from the first frame.
        shown->CreateValue(TVValueKind::Bool).SetBool(true);
        Add(std::move(shown), "shown");
        // Resolves by path but is of no class a member asks for, so it takes the failed-cast route
        // rather than the not-found one.
        Add(std::make_unique<TVBase>(events), "stranger");
    }

    // Order matters here. The primitive, hierarchy and particle contexts come before the scene, so
    // the scene and its objects are destroyed first and never outlive a context they use. The
    // registry and the behaviour context follow, as both refer to the scene.
    TVEngineStore store;
    TVPrimitiveContext primitives;
    TVHierarchyContext hierarchies = Hierarchies();
    TVParticleContext particleContext{Particles()};
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVBehaviourContext context{.scene = scene, .clock = clock, .random = random, .cameras = &cameras, .store = &store};
};

// Advances the time first, so the tick and everything after it work on the new moment; the cameras
// update last, after the frame handlers have run.
void Frame(Engine& engine)
{
    engine.now += 0.02;
    engine.clock.Tick();
    engine.scene.Update();
    engine.scene.FrameEvent().Fire();
    engine.cameras.Update();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::byte> bytes{reinterpret_cast<const std::byte*>(data), size};
    // Flips at the end of each completed round. If all four keys yield a behaviour, the first and
    // third are deactivated and the second and fourth are not; a skipped key leaves the flag as it
    // was and shifts the pattern.
    bool deactivate = true;
    for (std::string_view key : kKeys) {
        // A new engine for each key keeps vertices, effects or flags changed by one behaviour out
        // of the next round.
        Engine engine;
        engine.scene.SetCurrentNodeName("n");
        // An input of 300 bytes gets the weighted mesh, one of 301 the plain one, so adding or
        // dropping a byte switches between them.
        engine.AddObjects(size % 2 == 0);
        std::unique_ptr<TVAIObject> behaviour = engine.registry.CreateBehaviour(key, key);
        if (!behaviour)
            continue;
        fuzz::LoadAndActivate(*behaviour, key, bytes);
        // Handlers do work that can hit a wrongly typed object too, so firing the event is guarded
        // like the calls on the behaviour itself.
        CallStoppingAtInvalidCast(key, [&] { engine.scene.NodeLoadedEvent().Fire(); });
        for (std::size_t i = 0; i < 4; ++i) {
            // Looked up again in each frame by path, with the cast as a check, so no pointer is
            // held across a frame.
            if (auto* bugs = dynamic_cast<TVParticleSystem*>(engine.scene.ResolvePath("n.bugs")))
                bugs->Emit(static_cast<std::int64_t>(i));
            // Turns through 0, 100, 200 and 300, so the glows and billboards are seen from widely
            // different sides.
            engine.cameras.SetYaw(static_cast<float>(i) * 100);
            CallStoppingAtInvalidCast(key, [&] { Frame(engine); });
        }
        // The cast is null for the other three behaviours, which have no layer group to change.
        if (auto* glows = dynamic_cast<TVAIBugGlows*>(behaviour.get()))
            CallStoppingAtInvalidCast(key, [&] {
                glows->SetLayerGroup(3);
                // The second call asks for the group already set and has to cope with there being
                // nothing to change.
                glows->SetLayerGroup(3);
            });
        engine.scene.NodeLeavingEvent().Fire();
        if (deactivate)
            CallStoppingAtInvalidCast(key, [&] { behaviour->Deactivate(); });
        deactivate = !deactivate;
        // Freed while the engine is still whole. In rounds without deactivation the destructor
        // alone has to let go of the scene's events and objects.
        behaviour.reset();
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // Of the three modifiers, 0 is planar, 1 is weighted along a given normal, and 2 has only an
    // interpolator, of the wrong class. The factor 1e30 still fits a float, but multiplying it by
    // itself would overflow to infinity.
    testkit::MemberLines ripple;
    ripple.String("m_geometryToRipple", "n.water")
        .Integer("m_numModifier", "u32", 3)
        .Bool("isPlanar[0]", true)
        .F32("amplitude[0]", 0.5f)
        .F32("factor[0]", 1e30f)
        .F32("frequency[0]", 2)
        .Bool("useVertexWeight[1]", true)
        .Bool("invertAlpha[1]", true)
        .Vec3("vectorNormalToPlane[1]", {0, 1, 0})
        .F32("amplitude[1]", 1)
        .String("amplitudeInterpolator[0]", "n.wave")
        .String("amplitudeInterpolator[1]", "n.wave")
        .String("factorInterpolator[2]", "n.stranger");
    // Both angles are 30, so the fade range has no width, and the negative exponent makes a power
    // of zero infinite. The interpolator path leads to the lightset, an object of another class.
    testkit::MemberLines fader;
    fader.String("m_destinationGeometryResName", "n.glow")
        .String("m_targetObjectResName", "n.sprite")
        .F32("m_angleMin", 30)
        .F32("m_angleMax", 30)
        .F32("m_exponent", -2)
        .F32("m_speedIn", 1)
        .F32("m_speedOut", 3)
        .F32("m_alphaMax", 1)
        .Vec3("m_constantIntensity", {1, 1, 0})
        .String("m_interpolatorResName", "n.light");
    // Here every path leads to an object that exists, so the condition, particles and copied
    // insects can all take part in one run.
    testkit::MemberLines glows;
    glows.String("m_geometry", "n.sprite")
        .String("m_multiActor", "n.swarm")
        .String("m_glowNodeName", "light")
        .String("m_targetNodeName", "body")
        .F32("m_glowSize", 0.2f)
        .F32("m_glowDistanceFromTarget", 9)
        .String("m_condition", "n.shown")
        .String("m_particleSystem", "n.bugs");
    // Mixes lines for several behaviours, as all of them read the same bytes. Most paths lead to
    // an existing object of another class, and the count of -5 would turn into 4294967291 if taken
    // as unsigned.
    testkit::MemberLines strange;
    strange.String("m_geometryToRipple", "n.stranger")
        .Integer("m_numModifier", "s32", -5)
        .String("m_multiActor", "n.glow")
        .String("m_destinationGeometryResName", "n.stranger")
        .String("m_interpolatorResName", "n.wave")
        .String("m_particleSystem", "n.stranger")
        .String("m_condition", "n.bugs");
    return {ripple.Bytes(), fader.Bytes(), glows.Bytes(), strange.Bytes()};
}
