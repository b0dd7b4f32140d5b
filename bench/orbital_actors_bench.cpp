// The orbital bugs' frame: 500 actors on 500 particles in a ring around the
// view, the view turning 32.5 degrees a frame so that about a tenth of them
// change visibility each frame (the counter changes_per_frame says how many),
// against the 500 sphere tests alone in the same run;
// and one actor leaving and returning (a detach and a re-attach) against the
// same two frames with the actor staying in view.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/against_baseline.h"
#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/file/stream.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_registry.h"
#include "core/math/program_random.h"
#include "core/object/resource.h"
#include "core/object/scene.h"
#include "game/interface/interface_bar.h"
#include "game/interface/particle_emit_actors.h"
#include "game/kit/behaviour_context.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_stream.h"
#include "render/particles/particle_system.h"
#include "testkit/mesh_writer.h"
#include "testkit/particle_writer.h"

namespace {

using namespace vt;

// The eye sits at the ring's centre, so the radius does not change which actors are in view by
// direction, but it sets how wide each one looks: a sphere of radius 0.2 at distance 10 covers
// about 1.1 degrees to either side of its centre.
constexpr float kRing = 10;
// With 500 actors the ring has one every 0.72 degrees, so one turn moves the view past about 45 of
// them. The directions repeat after 144 frames, since 144 times 32.5 is 13 full circles.
constexpr float kTurn = 32.5f;

// The scene both benchmarks run in. Members are destroyed in reverse order of declaration, so
// whatever is handed to another member by pointer or reference has to be declared above it.
struct Swarm {
    // Objects are added before the things that name them: the particle system, the model and its
    // copies first, then the bounding volumes, and last the behaviour whose member text refers to
    // them.
    explicit Swarm(std::uint32_t actors)
    {
        cameras.SetViewport(800, 600);
        // This is the prefix of the names used below (n.swarm, n.model, n.bugs). Changing it means
        // changing those strings too.
        scene.SetCurrentNodeName("n");
        testkit::ParticleSystemData data;
        data.kind = 2;
        data.maxCount = static_cast<std::int32_t>(actors);
        // There is no emission rate because the constructor writes the positions itself at its
        // end.
        data.rate = 0;
        auto system = std::make_unique<TVParticleSystem>(particles);
        TVStream record = TVStream::FromBytes(testkit::ParticleSystemRecord(data), "swarm");
        system->LoadFromStream(record);
        system->SetName("swarm");
        // The scene takes ownership, and the plain pointer kept here is good for as long as the
        // object stays in the scene. The downcast holds because the object was created as this
        // type just above.
        swarm = static_cast<TVParticleSystem*>(scene.AddObject(std::move(system), TVSceneList::Node));

        auto top = std::make_unique<TVHierarchyNode>(events, &hierarchies, &registry);
        top->AttachNode(MakeResource<TVSceneNode>());
        auto model = std::make_unique<TVRootNode>(events, hierarchies, &registry);
        model->SetName("model");
        model->Attach(std::move(top));
        scene.AddObject(std::move(model), TVSceneList::Node);
        auto group = std::make_unique<TVInstancedClipGroup>(events, &scene, &clock, &hierarchies, &registry);
        // The record asks for as many copies of the model as there are particles, so every
        // particle can have an actor.
        TVStream copies = TVStream::FromBytes(testkit::ClipGroupRecord("bugs", actors, "n.model"), "bugs");
        group->LoadFromStream(copies);
        group->SetName("bugs");
        scene.AddObject(std::move(group), TVSceneList::Node);

        auto volumes = std::make_unique<TVAIOrbitalBoundingVolumes>(context);
        volumes->Create("orbital_bounding_volumes");
        volumes->LoadMemberText("bounding_volumes.size, u32, 1\n"
                                "bounding_volumes.item[0].m_modelName, string, \"shared.model\"\n"
                                "bounding_volumes.item[0].m_boundingSphereRadius, f32, 0.2\n");
        volumes->BindMembersAndRelease();
        scene.AddObject(std::move(volumes), TVSceneList::Global);

        // The behaviour is owned here and not by the scene. It is declared after the scene and the
        // context, so it is destroyed before them.
        bugs = std::make_unique<TVAIOrbitalBugs>(context);
        bugs->Create("bugs_behaviour");
        bugs->LoadMemberText("m_particleSystem, string, \"n.swarm\"\n"
                             "m_renderer, string, \"n.swarm.renderer\"\n"
                             "m_multiActor, string, \"n.bugs\"\n");
        bugs->BindMembersAndRelease();
        bugs->Activate();
        // A ring around the eye, level with it.
        const auto positions = swarm->FindStream(particle_stream::kPosition)->As<Vector3>();
        // The circle is divided evenly. With 500 positions, index 0 lies at (10, 0, 0) and index
        // 125, a quarter of the way round, at about (0, 10, 0). With a single actor there is just
        // the first place.
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const double angle = 2 * std::acos(-1.0) * static_cast<double>(i) / static_cast<double>(positions.size());
            positions[i] = {static_cast<float>(kRing * std::cos(angle)), static_cast<float>(kRing * std::sin(angle)), 0};
        }
    }

    void Turn(float degrees)
    {
        // The yaw adds up over calls and is not wrapped. The camera returned below is dropped, as
        // the call is made for its effect, which keeps that work out of the timed update.
        yaw += degrees;
        cameras.SetYaw(yaw);
        cameras.GetViewCamera();
    }

    TVEventRegistry events;
    // Nothing here advances this time point, so the clock stands still and successive updates
    // differ by the view or the particle positions alone.
    TVClock::TimePoint now{};
    TVClock clock{&events, [this] { return now; }};
    TVProgramRandom random;
    TVTransformState transforms;
    TVCameraController cameras{&events, transforms, &clock, &random};
    TVHierarchyContext hierarchies{.host = {.cameras = &cameras}, .clock = &clock};
    TVParticleContext particles{{.host = {.cameras = &cameras}, .events = &events, .clock = &clock}};
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVBehaviourContext context{.scene = scene, .clock = clock, .random = random, .cameras = &cameras};
    TVParticleSystem* swarm = nullptr;
    std::unique_ptr<TVAIOrbitalBugs> bugs;
    float yaw = 0;
};

void BM_UpdateOrbitalActors(benchmark::State& state)
{
    Swarm swarm(500);
    // Taken from the behaviour rather than repeated as 0.2, so the baseline tests spheres of the
    // same size.
    const float radius = swarm.bugs->Groups()[0].radius;
    const auto positions = swarm.swarm->FindStream(particle_stream::kPosition)->As<Vector3>();
    // How many actors change sides in a frame, counted over a few turns first.
    const auto attached = [&swarm] {
        // An actor counts as visible when its node has a parent. The flags follow the order of the
        // attachments, so two snapshots can be compared index by index.
        std::vector<bool> on;
        for (const auto& record : swarm.bugs->Attachments())
            on.push_back(record->node->Parent() != nullptr);
        return on;
    };
    std::size_t changes = 0;
    constexpr int kCountedTurns = 20;
    for (int i = 0; i < kCountedTurns; ++i) {
        const std::vector<bool> before = attached();
        swarm.Turn(kTurn);
        swarm.bugs->UpdateOrbitalActors();
        const std::vector<bool> after = attached();
        for (std::size_t a = 0; a < after.size(); ++a)
            changes += before[a] != after[a] ? 1 : 0;
    }
    // The cast comes before the division, so a total such as 1810 gives 90.5 and not 90.
    state.counters["changes_per_frame"] = static_cast<double>(changes) / kCountedTurns;
    std::size_t visible = 0;
    vt::bench::RunAgainstBaseline(
        state,
        [&] {
            swarm.Turn(kTurn);
            // Created after the turn, so that moving the camera is not part of the measured time.
            vt::bench::TimedPart part(state);
            swarm.bugs->UpdateOrbitalActors();
        },
        [&] {
            for (const Vector3& p : positions)
                visible += swarm.bugs->SphereInView(p, radius) ? 1 : 0;
        });
    benchmark::DoNotOptimize(visible);
}
BENCHMARK(BM_UpdateOrbitalActors)->UseManualTime();

void BM_DetachAndReattachOneActor(benchmark::State& state)
{
    Swarm swarm(1);
    const TVCamera& camera = swarm.cameras.GetViewCamera();
    // The camera does not turn in this benchmark, so two fixed points five units before and behind
    // it are enough to put the actor in and out of view.
    const Vector3 ahead = Vec3Add(camera.GetPosition(), Vec3Scale(camera.GetViewDirection(), 5));
    const Vector3 behind = Vec3Add(camera.GetPosition(), Vec3Scale(camera.GetViewDirection(), -5));
    // A reference into the stream itself, so assigning to it moves the particle.
    Vector3& particle = swarm.swarm->FindStream(particle_stream::kPosition)->As<Vector3>()[0];
    // Both sides make two updates, so their difference is the cost of the detach and the
    // re-attach. The measured side ends with the particle ahead, which is the state the baseline
    // relies on.
    vt::bench::RunAgainstBaseline(
        state,
        [&] {
            particle = behind;  // the actor leaves
            swarm.bugs->UpdateOrbitalActors();
            particle = ahead;  // and returns
            swarm.bugs->UpdateOrbitalActors();
        },
        [&] {
            // The same two frames with the actor staying in view.
            swarm.bugs->UpdateOrbitalActors();
            swarm.bugs->UpdateOrbitalActors();
        });
}
BENCHMARK(BM_DetachAndReattachOneActor)->UseManualTime();

}  // namespace
