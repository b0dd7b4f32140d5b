// A frame of the dream world's 42 shown memories: the behaviour's own update
// (the fade copies) and its Tick (each memory turned to the camera, its
// particle clone run), against the same 42 turns, clone updates and fade
// updates made from a plain loop over the same objects in the same run. The
// ratio is what the behaviour adds to them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/against_baseline.h"
#include "core/animation/interpolator_object.h"
#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/file/stream.h"
#include "core/hierarchy/transform_state.h"
#include "core/math/program_random.h"
#include "core/object/resource.h"
#include "core/object/scene.h"
#include "game/ages/vudurir/dream_world_memories.h"
#include "game/interface/billboards.h"
#include "game/kit/behaviour_context.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/node_drawable.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_system.h"
#include "testkit/particle_writer.h"

namespace {

using namespace vt;
using Puzzle = w4_dreamworld_puzzle;

// The whole scene is built in the constructor, outside the measured time, and both sides of the
// benchmark then work on it. The members are declared in order of dependence, because later ones
// hold references or pointers to earlier ones. Several lambdas capture `this`, so a Dream must
// stay at the address where it was built.
struct Dream {
    Dream()
    {
        // The node name forms the first part of the paths used in the member text below: "n" and
        // "memories" give "n.memories".
        scene.SetCurrentNodeName("n");
        auto group = std::make_unique<TVClipGroup>(events, &scene);
        group->SetName("memories");
        for (std::size_t i = 0; i < Puzzle::kMemories; ++i) {
            auto memory = std::make_unique<TVNodeDrawable>(events, &hierarchies);
            memory->AttachNode(MakeResource<TVSceneNode>());
            memory->SetName(std::to_string(i));
            group->AddChild(std::move(memory));
        }
        scene.AddObject(std::move(group), TVSceneList::Node);

        testkit::ParticleSystemData data;
        data.orbital.enabled = true;
        data.orbital.first = 5;
        data.orbital.second = 8;
        data.orbital.speed = 1;
        data.forces = {{.code = 3, .name = "orbital_0", .strength = 1, .radius = 1}};
        auto system = std::make_unique<TVParticleSystem>(particles);
        // The particle system is loaded from a record written in memory, so no asset file is
        // needed.
        TVStream record = TVStream::FromBytes(testkit::ParticleSystemRecord(data), "orbital");
        system->LoadFromStream(record);
        system->SetName("orbital");
        scene.AddObject(std::move(system), TVSceneList::Node);

        auto fade = std::make_unique<TVInterpolatorObject>(events, &clock);
        fade->SetKinds(0, 0);
        fade->Interpolator()->SetRange(0.0, 1.0);
        fade->Interpolator()->SetDuration(1000);
        fade->SetLooping(true);
        fade->SetName("fade");
        scene.AddObject(std::move(fade), TVSceneList::Node);

        // The scene objects are in place before the puzzle is made. Its member text names them, so
        // the text has to be loaded before the members are bound, and the node-loaded event
        // follows once both are done.
        puzzle = std::make_unique<Puzzle>(context);
        puzzle->Create(std::string(Puzzle::kKey));
        std::string lines = "m_multiGeoMemories, string, \"n.memories\"\n"
                            "m_psMemoryOrbitalSource, string, \"n.orbital\"\n"
                            "m_interpolatorFadeInOutSource, string, \"n.fade\"\n"
                            "m_distanceMemoriesFar, f32, 30\nm_distanceMemoriesNear, f32, 8\n";
        // Each memory gets two coordinates: i % 7 for the first and a constant 3 for the second,
        // so memory 9 is given 2 and 3.
        for (std::size_t i = 0; i < Puzzle::kMemories; ++i)
            lines += "memories_position[" + std::to_string(i) + "][0], f32, " + std::to_string(i % 7) + "\n" +
                     "memories_position[" + std::to_string(i) + "][1], f32, 3\n";
        puzzle->LoadMemberText(lines);
        puzzle->BindMembersAndRelease();
        scene.NodeLoadedEvent().Fire();
        // The first frame hangs the particles; the step stays at 20 ms.
        now += std::chrono::milliseconds(20);
        // The clock reads `now` through its callback, so the time is moved before the tick.
        // Nothing advances it afterwards, and every measured frame sees the same step.
        clock.Tick();
        scene.FrameEvent().Fire();
        // The pointers are collected after the first frame because the particle clones do not
        // exist earlier. Each fade is started here so that its updates have work to do.
        for (std::size_t i = 0; i < Puzzle::kMemories; ++i) {
            const Puzzle::Memory& memory = puzzle->MemoryAt(i);
            memory.fade->Start();
            geometries.push_back(puzzle->GeometryOf(i));
            systems.push_back(memory.orbital.get());
            fades.push_back(memory.fade.get());
        }
    }

    TVEventRegistry events;
    TVClock::TimePoint now{};
    // The callback reads `now`, which is therefore declared ahead of the clock.
    TVClock clock{&events, [this] { return now; }};
    TVProgramRandom random;
    TVTransformState transforms;
    TVCameraController cameras{&events, transforms, &clock, &random};
    TVHierarchyContext hierarchies{.host = {.cameras = &cameras}, .clock = &clock};
    TVParticleContext particles{{.host = {.cameras = &cameras},
                                 .events = &events,
                                 .clock = &clock,
                                 .uniform = [this] { return random.NextFloat(); }}};
    TVScene scene{events};
    TVBehaviourContext context{.scene = scene, .clock = clock, .random = random, .cameras = &cameras};
    // Declared after the scene and the context, the puzzle is destroyed before them.
    std::unique_ptr<Puzzle> puzzle;
    // These three lists own nothing. Entry i in each belongs to memory i, and the objects are the
    // very ones the puzzle updates, so both sides touch the same memory.
    std::vector<TVNodeDrawable*> geometries;
    std::vector<TVParticleSystem*> systems;
    std::vector<TVInterpolatorObject*> fades;
};

void BM_FrameOfFortyTwoShownMemories(benchmark::State& state)
{
    Dream dream;
    vt::bench::RunAgainstBaseline(
        state,
        [&] {
            dream.puzzle->Update();
            dream.puzzle->Tick();
        },
        [&] {
            // The order follows the behaviour's: first all fades, as in Update, then the turn and
            // the particle update of each memory, as in Tick.
            for (TVInterpolatorObject* fade : dream.fades)
                fade->Update();
            for (std::size_t i = 0; i < dream.geometries.size(); ++i) {
                TVAIBillboardingSpherical::FaceCamera(dream.geometries[i]);
                dream.systems[i]->Update();
            }
        });
}
// With manual time the library reports the times handed to it for each iteration, not the duration
// of the whole loop body, which here covers both sides.
BENCHMARK(BM_FrameOfFortyTwoShownMemories)->UseManualTime();

}  // namespace
