// Twenty particle systems of 2,000 particles each (gravity, drag, a sphere
// field, lifetimes recycling the dead) through one frame of the system's
// update, against the same arithmetic as a plain loop over flat arrays in
// the same run; and kind 1's quad build for 2,000 particles apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "core/clock/clock.h"
#include "core/file/stream.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_renderers.h"
#include "render/particles/particle_system.h"
#include "testkit/particle_writer.h"

namespace {

constexpr int kSystems = 20;
constexpr int kParticles = 2000;
constexpr double kFrame = 1.0 / 60;

// Holds the systems and the time they run on. The systems refer to the context, so they are
// declared after it and destroyed first.
struct Scene {
    vt::TVEventRegistry events;
    // Time moves only when Frame advances it, so each update sees the same step however long the
    // machine takes.
    vt::TVClock::TimePoint now{};
    vt::TVClock clock{&events, [this] { return now; }};
    std::unique_ptr<vt::TVParticleContext> context;
    std::vector<std::unique_ptr<vt::TVParticleSystem>> systems;

    Scene()
    {
        vt::TVParticleDeps deps;
        deps.events = &events;
        deps.clock = &clock;
        // Nothing is drawn: the update alone is measured.
        deps.particlesShown = [] { return false; };
        context = std::make_unique<vt::TVParticleContext>(std::move(deps));
        vt::testkit::ParticleSystemData data;
        data.maxCount = kParticles;
        data.rate = 1e6f;
        data.shape.kind = 6;
        data.shape.a = 2;
        data.shape.velocityMode = 0;
        data.shape.speedMin = 1;
        data.shape.speedMax = 2;
        data.acceleration = {0, 0, -9.8f};
        data.lifetime = {"life", true, true, true, {0.5f, 2, 0}};
        // The field's strength 3 and radius 2 and the drag of 0.4 are the numbers the flat loop
        // below uses. Change them in both places or the comparison no longer holds.
        data.forces = {{1, "field", {}, {}, 3, 2}, {3, "drag", {}, {}, 0, 0, 0, 0.4f}};
        for (int i = 0; i < kSystems; ++i) {
            auto system = std::make_unique<vt::TVParticleSystem>(*context);
            vt::TVStream stream = vt::TVStream::FromBytes(vt::testkit::ParticleSystemRecord(data), "bench.bin");
            system->LoadFromStream(stream);
            system->SetStarted(true);
            // Fills the system up to its maximum, so the first measured frame already has a full
            // load.
            system->Emit(kParticles);
            systems.push_back(std::move(system));
        }
        clock.Resync();
    }
    void Frame()
    {
        // The time has to move before the tick, and the tick has to come before the updates, or
        // the systems would work with the previous frame's time.
        now += std::chrono::duration_cast<vt::TVClock::TimePoint::duration>(std::chrono::duration<double>(kFrame));
        clock.Tick();
        for (auto& system : systems)
            system->Update();
    }
};

void BM_ParticleSystemsFrame(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.Frame();
    state.SetItemsProcessed(state.iterations() * kSystems * kParticles);
}
BENCHMARK(BM_ParticleSystemsFrame)->Unit(benchmark::kMicrosecond);

// The baseline: the same forces, integration and lifetimes on flat arrays.
struct Flat {
    // One array for each component, with a particle's values at the same index in all seven.
    std::vector<float> px, py, pz, vx, vy, vz, life;
};

void BM_FlatArraysFrame(benchmark::State& state)
{
    std::vector<Flat> systems(kSystems);
    for (Flat& f : systems) {
        for (std::vector<float>* v : {&f.px, &f.py, &f.pz, &f.vx, &f.vy, &f.vz, &f.life})
            v->assign(kParticles, 0.0f);
        for (int i = 0; i < kParticles; ++i) {
            f.px[i] = static_cast<float>(i % 7) * 0.2f;
            f.vy[i] = 1.5f;
            // Lifetimes start between 0.5 and 1.7 seconds in 13 steps, so the particles do not all
            // die in the same frame.
            f.life[i] = 0.5f + static_cast<float>(i % 13) * 0.1f;
        }
    }
    const float dt = static_cast<float>(kFrame);
    for (auto _ : state) {
        for (Flat& f : systems) {
            for (int i = 0; i < kParticles; ++i) {
                float ax = 0, ay = 0, az = -9.8f;
                const float d2 = f.px[i] * f.px[i] + f.py[i] * f.py[i] + f.pz[i] * f.pz[i];
                // Comparing squares saves the root for particles outside the radius of 2. The push
                // falls off evenly: 3 at the centre, 1.5 at distance 1, nothing at the rim.
                if (d2 < 4.0f)
                    ay += 3.0f * (1.0f - std::sqrt(d2) / 2.0f);
                ax -= 0.4f * f.vx[i];
                ay -= 0.4f * f.vy[i];
                az -= 0.4f * f.vz[i];
                // Half the velocity change is applied before the move and half after it. From rest
                // under gravity alone, mz is about -0.082, the particle drops by about 0.0014, and
                // vz ends at about -0.163.
                const float mx = f.vx[i] + ax * dt * 0.5f, my = f.vy[i] + ay * dt * 0.5f, mz = f.vz[i] + az * dt * 0.5f;
                f.px[i] += mx * dt;
                f.py[i] += my * dt;
                f.pz[i] += mz * dt;
                f.vx[i] = mx + ax * dt * 0.5f;
                f.vy[i] = my + ay * dt * 0.5f;
                f.vz[i] = mz + az * dt * 0.5f;
                f.life[i] -= dt;
                // A dead particle starts again in its own place, so the count stays at 2,000. The
                // speed 1.5 and the life 1.25 lie midway between the limits in the systems'
                // record.
                if (f.life[i] <= 0) {
                    f.px[i] = f.py[i] = f.pz[i] = 0;
                    f.vx[i] = f.vz[i] = 0;
                    f.vy[i] = 1.5f;
                    f.life[i] = 1.25f;
                }
            }
        }
        benchmark::DoNotOptimize(systems.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSystems * kParticles);
}
BENCHMARK(BM_FlatArraysFrame)->Unit(benchmark::kMicrosecond);

// Kind 1's quads for one system of 2,000 particles, facing a camera.
void BM_TilingBuild(benchmark::State& state)
{
    Scene scene;
    // The cast to a reference throws if the system has another kind of renderer, so a wrong record
    // cannot be measured unnoticed.
    auto& renderer = dynamic_cast<vt::TVTilingRenderer&>(scene.systems[0]->Desc().Renderer());
    for (auto _ : state) {
        renderer.BuildQuads({1, 0, 0}, {0, 0, 1});
        benchmark::DoNotOptimize(renderer.Vertices().data());
    }
    // One system of the twenty is built here, so the number of systems does not enter the count.
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_TilingBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
