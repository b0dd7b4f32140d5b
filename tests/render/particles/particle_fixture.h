/*
 * Lets a test decide both the time and the random numbers that a particle system sees, so that
 * results can be compared with values worked out by hand. The constructor hands the context
 * callbacks that read the fixture's own members, and a test changes those members between calls.
 * The usual path is to make a system from a record, fill the queue of draws, emit, step, and then
 * read or overwrite the streams. Systems refer to the context and must be gone before the fixture
 * is.
 */
#pragma once
// What the particle tests share: a particle context over a clock the test
// steps by hand and a generator the test scripts (each draw takes the next
// scripted number, then `fallbackDraw`), systems made from testkit records,
// and the log.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>

#include "core/clock/clock.h"
#include "core/file/stream.h"
#include "core/object/event.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_stream.h"
#include "render/particles/particle_system.h"
#include "testkit/particle_writer.h"
#include "testkit/support/log_capture.h"

namespace vt::testing {

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest()
    {
        TVParticleDeps deps;
        deps.events = &events;
        deps.clock = &clock;
        deps.particlesShown = [this] { return particlesShown; };
        // Numbers leave from the front, so a script must follow the order in which the code draws.
        // Draws made on an empty queue are counted, which lets a test notice that more were taken
        // than it supplied.
        deps.uniform = [this] {
            if (draws.empty()) {
                ++fallbackDraws;
                return fallbackDraw;
            }
            const double u = draws.front();
            draws.pop_front();
            return u;
        };
        context = std::make_unique<TVParticleContext>(std::move(deps));
        clock.Resync();
    }

    std::unique_ptr<TVParticleSystem> Make(const testkit::ParticleSystemData& data)
    {
        auto system = std::make_unique<TVParticleSystem>(*context);
        TVStream stream = TVStream::FromBytes(testkit::ParticleSystemRecord(data), "particles.bin");
        system->LoadFromStream(stream);
        return system;
    }
    // One frame of the given length: the clock, then the system.
    void Step(TVParticleSystem& system, double seconds)
    {
        now += std::chrono::duration_cast<TVClock::TimePoint::duration>(std::chrono::duration<double>(seconds));
        clock.Tick();
        system.Update();
    }
    // The span looks into the system's own stream, so writing through it moves the particles.
    // Velocities works the same way.
    static std::span<Vector3> Positions(TVParticleSystem& system)
    {
        return system.FindStream(particle_stream::kPosition)->As<Vector3>();
    }
    static std::span<Vector3> Velocities(TVParticleSystem& system)
    {
        return system.FindStream(particle_stream::kVelocity)->As<Vector3>();
    }

    testkit::LogCapture log;
    TVEventRegistry events;
    TVClock::TimePoint now{};
    TVClock clock{&events, [this] { return now; }};
    std::deque<double> draws;
    double fallbackDraw = 0.5;
    int fallbackDraws = 0;
    bool particlesShown = true;
    // Declared last and so destroyed first, while the clock, events and draws it reaches still
    // exist.
    std::unique_ptr<TVParticleContext> context;
};

// Each axis is compared by itself. A NaN on any axis fails, because its comparison is false.
inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f)
{
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

}  // namespace vt::testing
