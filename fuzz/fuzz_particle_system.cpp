// Loads the input as a particle system record (type 29) through the class
// registry, then runs what a frame does with it: a few updates, emissions,
// a clone, a draw without a device, lookups of its parts.
#include <chrono>

#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "fuzz/fuzz_target.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_system.h"
#include "testkit/object_stream_writer.h"
#include "testkit/particle_writer.h"

// The clock, scene, registry and catalog are all built anew for each input, so nothing carries
// over from one run to the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input is only the body of the record. The wrapper adds the type id, by which the
    // registry picks the class, so the bytes are not spent on finding a valid header.
    const std::vector<std::byte> object =
        vt::testkit::ObjectRecord(vt::TVParticleSystem::kTypeId, {reinterpret_cast<const std::byte*>(data), size});
    vt::TVEventRegistry events;
    vt::TVClock::TimePoint now{};
    // The clock reads the local variable by reference, so time moves only when the loop below
    // advances it and a given input replays the same way.
    vt::TVClock clock{&events, [&now] { return now; }};
    vt::TVScene scene{events};
    scene.SetCurrentNodeName("w1_z01_n010");
    vt::TM4BFileSystem files;
    vt::TVParticleDeps deps;
    deps.events = &events;
    deps.clock = &clock;
    vt::TVParticleContext particles(deps);
    vt::TVClassRegistry registry{scene, files};
    vt::TVClassCatalog catalog;
    // The catalog has to be filled before the registry is filled from it.
    vt::OfferParticleClasses(catalog, particles);
    vt::FillClassRegistry(registry, catalog, true);

    vt::TVStream stream({object.data(), object.size()}, "fuzz.particles");
    // A null result, or an object of another class, skips the frames and goes straight to the
    // clean-up.
    if (auto* system = dynamic_cast<vt::TVParticleSystem*>(
            registry.LoadObjectStream("/node/fuzz.bin", stream, vt::TVLoadScope::Node))) {
        system->SetActive(true);
        for (int frame = 0; frame < 4; ++frame) {
            // Time moves first, then the clock ticks, then the system updates; in another order
            // the update would work with the previous frame's time. Four steps of 40 ms make 160
            // ms.
            now += std::chrono::milliseconds(40);
            clock.Tick();
            system->Update();
            system->Draw();
        }
        system->Emit(3);
        auto clone = system->CreateClone();
        // The clock does not tick between the last frame and this update, so the clone updates at
        // an unchanged time.
        clone->Update();
        const std::string_view parts[] = {"w1_z01_n010", "p", "emitter"};
        system->FindByPath(parts, 2);
    }
    // The particle context and its deps are declared after the scene and so are destroyed before
    // it. Clearing here lets go of the scene's objects while the context still exists.
    scene.ClearAll();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using namespace vt::testkit;
    ParticleSystemData quads;
    quads.shape.kind = 2;
    quads.shape.a = 1;
    quads.lifetime = {"life", true, true, true, {0.05f, 0.1f, 0}};
    quads.growth = {"grow", true, true, true, {1, 0.5f, 0}};
    // The codes 1 and 3 here and 4 and 2 in the mesh system together cover all four forces.
    quads.forces = {{1, "field", {}, {}, 1, 2}, {3, "drag", {}, {}, 0, 0, 0, 0.5f}};
    ParticleSystemData meshes;
    meshes.kind = 2;
    meshes.death = {"death", true, true, {0, 0, 1, 0}};
    meshes.bounce = {"bounce", true, false, {0, 1, 0, 1}, 0.5f};
    meshes.orbital = {"orbital_0", true, false, {0, 1, 0}, 1, 2, 45};
    meshes.forces = {{4, "hand", {}, {}, 1, 1, 1}, {2, "hold", {}, {}, 0, 0, 0, 0, 0, 1, 0.1f, 0.2f}};
    ParticleSystemData saved;
    ParticleSavedStateData state;
    state.live = 2;
    state.target = 4;
    // Two vectors match the live count of 2, while the second stream has an id and no bytes.
    state.streams = {{0x41A00B40, Vector3Bytes({{1, 2, 3}, {4, 5, 6}})}, {0x12345678, {}}};
    saved.saved = state;
    return {ParticleSystemRecord(quads), ParticleSystemRecord(meshes), ParticleSystemRecord(saved)};
}
