/*
 * Gives a particle system's modifiers their behaviour: life, scale, velocity, motion, plane
 * crossings and orbits. They do not call one another but meet in named per-particle streams, so
 * two that ask for the velocity stream work on the same data. Initialise fetches the streams and
 * must come before EmitOn, which seeds the particles at the given indices, and before Step, which
 * advances the whole stream by one frame. Order within a frame matters: the recorder has to copy
 * positions before they move, and the plane tests run after the move. Deaths are only listed here,
 * through the shared dead list.
 */
#include "render/particles/particle_modifiers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/particles/emitter_shape.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_stream.h"
#include "render/particles/particle_system.h"

namespace vt {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDegrees = std::numbers::pi / 180.0;

// Both floats start at the drawn life and Step lowers only `remaining`, so remaining / total is
// the share of life left.
struct Life {
    float remaining;
    float total;
};
// The stream is created with this element size and viewed as Life, so anything else reading the
// lifetime stream has to agree on two packed floats.
static_assert(sizeof(Life) == 8);

}  // namespace

// --- lifetime ---

// A modifier that is off makes no stream: a stream of zeros would mean
// something to the parts that read it (a scale of 0 to the renderers).
void TVLifetimeModifier::Initialise(TVParticleSystem& system)
{
    // Leaves m_life and m_dead null. EmitOn and Step use them unchecked, so they may run only on
    // an enabled modifier.
    if (!m_settings.flags.enabled)
        return;
    m_life = &system.FindOrCreateStream(particle_stream::kLifetime, sizeof(Life));
    m_dead = &system.DeadList();
}

void TVLifetimeModifier::EmitOn(TVParticleSystem& /*system*/, std::span<const std::uint32_t> indices)
{
    const auto lives = m_life->As<Life>();
    for (const std::uint32_t i : indices) {
        if (i >= lives.size())
            continue;
        const double u = Context().NextUniform();
        // With bounds 2 and 5, a draw of 0.25 gives a life of 2.75.
        const auto life = static_cast<float>(m_settings.minimum + (static_cast<double>(m_settings.maximum) - m_settings.minimum) * u);
        lives[i] = {life, life};
    }
}

void TVLifetimeModifier::Step(TVParticleSystem& /*system*/, float dt)
{
    const auto lives = m_life->As<Life>();
    for (std::uint32_t i = 0; i < lives.size(); ++i) {
        // A life that lands exactly on zero ends in this frame. The particle is only listed, not
        // removed, so the indices stay valid for the rest of the loop.
        lives[i].remaining -= dt;
        // NaN lives end too.
        if (!(lives[i].remaining > 0))
            m_dead->Add(i);
    }
}

// --- growth ---

void TVGrowthModifier::Initialise(TVParticleSystem& system)
{
    if (!m_settings.flags.enabled)
        return;
    m_scale = &system.FindOrCreateStream(particle_stream::kScale, sizeof(Vector3));
}

void TVGrowthModifier::EmitOn(TVParticleSystem& /*system*/, std::span<const std::uint32_t> indices)
{
    const auto scales = m_scale->As<Vector3>();
    const float s = m_settings.start;
    for (const std::uint32_t i : indices)
        if (i < scales.size())
            scales[i] = {s, s, s};
}

void TVGrowthModifier::Step(TVParticleSystem& /*system*/, float dt)
{
    // Growth is linear and equal on the three axes: a start of 1 and a rate of 0.5 give 1.05 after
    // a step of 0.1.
    const float grow = m_settings.rate * dt;
    for (Vector3& s : m_scale->As<Vector3>())
        s = {s.x + grow, s.y + grow, s.z + grow};
}

// --- spread ---

void TVSpreadModifier::Initialise(TVParticleSystem& system)
{
    // Asked for whatever the settings say; the integrator and the plane bounce use this same
    // stream.
    m_velocity = &system.FindOrCreateStream(particle_stream::kVelocity, sizeof(Vector3));
}

// Draws each axis on its own within plus or minus the box, so the box holds half extents: with
// box.x = 3 a draw of 0.25 gives -1.5. Three draws are used even for a zero box, so the settings
// do not shift the random sequence.
Vector3 TVSpreadModifier::Offset(const Vector3& box)
{
    Vector3 out;
    out.x = static_cast<float>((2 * Context().NextUniform() - 1) * box.x);
    out.y = static_cast<float>((2 * Context().NextUniform() - 1) * box.y);
    out.z = static_cast<float>((2 * Context().NextUniform() - 1) * box.z);
    return out;
}

void TVSpreadModifier::EmitOn(TVParticleSystem& /*system*/, std::span<const std::uint32_t> indices)
{
    // The offset is added to what the stream holds, so the start velocity must be written before
    // this runs.
    const auto velocities = m_velocity->As<Vector3>();
    for (const std::uint32_t i : indices)
        if (i < velocities.size())
            velocities[i] = Vec3Add(velocities[i], Offset(m_settings.spread));
}

void TVSpreadModifier::Step(TVParticleSystem& /*system*/, float dt)
{
    // The box shrinks with the frame time: a turbulence of 10 and a step of 0.02 change each
    // component by at most about 0.2.
    const Vector3 box = Vec3Scale(m_settings.turbulence, dt);
    for (Vector3& v : m_velocity->As<Vector3>())
        v = Vec3Add(v, Offset(box));
}

// --- integrator ---

void TVParticleIntegrator::Initialise(TVParticleSystem& system)
{
    m_position = &system.FindOrCreateStream(particle_stream::kPosition, sizeof(Vector3));
    m_velocity = &system.FindOrCreateStream(particle_stream::kVelocity, sizeof(Vector3));
    m_acceleration = &system.FindOrCreateStream(particle_stream::kAcceleration, sizeof(Vector3));
}

// Expects the acceleration to be complete for this frame. From rest with an acceleration of 4 and
// a step of 0.5, the middle velocity is 1, the position moves 0.5 and the velocity ends at 2, as
// the exact formula gives.
void TVParticleIntegrator::Step(TVParticleSystem& /*system*/, float dt)
{
    const auto positions = m_position->As<Vector3>();
    const auto velocities = m_velocity->As<Vector3>();
    const auto accelerations = m_acceleration->As<Vector3>();
    const std::size_t count = std::min({positions.size(), velocities.size(), accelerations.size()});
    const float half = dt * 0.5f;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 halfStep = Vec3Scale(accelerations[i], half);
        const Vector3 middle = Vec3Add(velocities[i], halfStep);
        positions[i] = Vec3Add(positions[i], Vec3Scale(middle, dt));
        velocities[i] = Vec3Add(middle, halfStep);
    }
}

// --- planes ---

bool InFrontOfPlane(const Plane& plane, const Vector3& p)
{
    // Only the sign counts, so the plane need not be normalised. For the plane (0, 1, 0, -2), y =
    // 2 gives 0 and is in front, while y = 1.9 is behind.
    return static_cast<double>(plane.a) * p.x + static_cast<double>(plane.b) * p.y +
               static_cast<double>(plane.c) * p.z + plane.d >=
           0;
}

void TVPlaneBounce::Initialise(TVParticleSystem& system)
{
    m_position = &system.FindOrCreateStream(particle_stream::kPosition, sizeof(Vector3));
    m_previous = &system.FindOrCreateStream(particle_stream::kPreviousPosition, sizeof(Vector3));
    m_velocity = &system.FindOrCreateStream(particle_stream::kVelocity, sizeof(Vector3));
}

void TVPlaneBounce::Step(TVParticleSystem& /*system*/, float /*dt*/)
{
    const auto positions = m_position->As<Vector3>();
    const auto previous = m_previous->As<Vector3>();
    const auto velocities = m_velocity->As<Vector3>();
    const std::size_t count = std::min({positions.size(), previous.size(), velocities.size()});
    const Plane& plane = m_settings.plane;
    // The side test works with a plane of any scale, but the reflection below needs a unit normal.
    const Vector3 normal = Vec3Normalize({plane.a, plane.b, plane.c});
    for (std::size_t i = 0; i < count; ++i) {
        // A crossing counts in either direction; only a change of side matters.
        if (InFrontOfPlane(plane, previous[i]) == InFrontOfPlane(plane, positions[i]))
            continue;
        const double along = Vec3DotPrecise(velocities[i], normal);
        // With normal (0, 1, 0), velocity (3, -4, 0) has -4 along it and reflects to (3, 4, 0). A
        // restitution of 0.5 then gives (1.5, 2, 0): the motion along the plane is slowed too.
        const Vector3 reflected = Vec3Subtract(velocities[i], Vec3Scale(normal, static_cast<float>(2 * along)));
        velocities[i] = Vec3Scale(reflected, m_settings.restitution);
        // Back on the side it came from, the particle does not count as crossing again until it
        // moves through once more.
        positions[i] = previous[i];
    }
}

// --- death event ---

TVDeathEvent::TVDeathEvent(TVParticleContext& context, const TVDeathEventRecord& record)
    : TVClonedComponent(context, record), m_deaths(&context.Events())
{
}

// The event is built from the context and not copied from the source, and notification and the
// queue take their defaults. A clone therefore starts silent, and its handlers must be subscribed
// anew.
TVDeathEvent::TVDeathEvent(TVCloneTag tag, const TVDeathEvent& source)
    : TVClonedComponent(tag, source), m_deaths(&source.Context().Events())
{
}

void TVDeathEvent::Initialise(TVParticleSystem& system)
{
    m_position = &system.FindOrCreateStream(particle_stream::kPosition, sizeof(Vector3));
    m_previous = &system.FindOrCreateStream(particle_stream::kPreviousPosition, sizeof(Vector3));
    m_dead = &system.DeadList();
}

void TVDeathEvent::Step(TVParticleSystem& /*system*/, float /*dt*/)
{
    const auto positions = m_position->As<Vector3>();
    const auto previous = m_previous->As<Vector3>();
    const std::size_t count = std::min(positions.size(), previous.size());
    const Plane& plane = m_settings.plane;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (InFrontOfPlane(plane, previous[i]) == InFrontOfPlane(plane, positions[i]))
            continue;
        // Killing and reporting are independent: a particle that is not killed goes back and may
        // cross, and be reported, again in a later frame.
        if (m_settings.kill)
            m_dead->Add(i);
        // Queued and not fired, because a handler may destroy the system while this loop is still
        // using its streams. It must come before the line that puts the particle back, so that the
        // position beyond the plane is the one reported.
        if (m_notify && m_settings.enabled)
            m_queued.push_back(positions[i]);
        positions[i] = previous[i];
    }
}

void TVDeathEvent::Report(const Vector3& position)
{
    // A handler may destroy the system and this with it: nothing of this is
    // touched after the fire.
    m_deaths.Fire(this, position);
}

// --- previous positions ---

void TVPreviousPositionRecorder::Initialise(TVParticleSystem& system)
{
    m_position = &system.FindOrCreateStream(particle_stream::kPosition, sizeof(Vector3));
    m_previous = &system.FindOrCreateStream(particle_stream::kPreviousPosition, sizeof(Vector3));
}

// Has to run after the start positions are written. Without it a new particle would keep whatever
// its slot held before, and the plane tests could see a crossing that never happened.
void TVPreviousPositionRecorder::EmitOn(TVParticleSystem& /*system*/, std::span<const std::uint32_t> indices)
{
    const auto positions = m_position->As<Vector3>();
    const auto previous = m_previous->As<Vector3>();
    for (const std::uint32_t i : indices)
        if (i < positions.size() && i < previous.size())
            previous[i] = positions[i];
}

void TVPreviousPositionRecorder::Step(TVParticleSystem& /*system*/, float /*dt*/)
{
    const auto positions = m_position->As<Vector3>();
    const auto previous = m_previous->As<Vector3>();
    std::copy_n(positions.begin(), std::min(positions.size(), previous.size()), previous.begin());
}

// --- orbital force ---

void TVOrbitalForce::Initialise(TVParticleSystem& system)
{
    m_position = &system.FindOrCreateStream(particle_stream::kPosition, sizeof(Vector3));
    m_orbit = &system.FindOrCreateStream(particle_stream::kOrbit, sizeof(TVOrbitRecord));
}

// The index is not checked against the description here; ParticleSystemEnableForce does that
// first. Repeating a call changes nothing.
void TVOrbitalForce::SetForceEnabled(std::uint32_t index, bool enabled)
{
    if (enabled)
        m_enabledForces.insert(index);
    else
        m_enabledForces.erase(index);
}

// Replaces the whole set: 3 leaves 0, 1 and 2, and 0 leaves it empty.
void TVOrbitalForce::EnableForces(std::uint32_t count)
{
    m_enabledForces.clear();
    for (std::uint32_t i = 0; i < count; ++i)
        m_enabledForces.insert(i);
}

// A fixed axis of zero length falls back to Y. A fixed axis uses no random draws, a random one
// two.
Vector3 TVOrbitalForce::Axis()
{
    if (m_settings.fixedAxis) {
        const Vector3 fixed = Vec3Normalize(m_settings.axis);
        return Vec3IsZero(fixed) ? Vector3{0, 1, 0} : fixed;
    }
    // A direction uniform on the sphere: the height, then the angle round it.
    const double z = 2 * Context().NextUniform() - 1;
    const double angle = kTwoPi * Context().NextUniform();
    // The radius of the circle at that height: z = 0.6 gives 0.8. The max keeps a rounding error
    // near the poles from reaching the square root as a negative number.
    const double r = std::sqrt(std::max(0.0, 1 - z * z));
    return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)), static_cast<float>(z)};
}

void TVOrbitalForce::EmitOn(TVParticleSystem& system, std::span<const std::uint32_t> indices)
{
    const auto orbits = m_orbit->As<TVOrbitRecord>();
    const auto positions = m_position->As<Vector3>();
    const Vector3 centre = system.Desc().Shape().Centre();
    for (const std::uint32_t i : indices) {
        if (i >= orbits.size() || i >= positions.size())
            continue;
        const Vector3 axis = Axis();
        // Two axes across the orbit's axis: any vector not along it, crossed.
        const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
        TVOrbitRecord& orbit = orbits[i];
        // The helper is not at a right angle to the axis in general, so this product needs
        // normalising; the next one joins two perpendicular unit vectors and does not. For axis Y
        // the helper is X, u becomes (0, 0, 1) and v (1, 0, 0).
        orbit.u = Vec3Normalize(Vec3Cross(helper, axis));
        orbit.v = Vec3Cross(axis, orbit.u);
        const double u = Context().NextUniform();
        orbit.radius = static_cast<float>(m_settings.first + (static_cast<double>(m_settings.second) - m_settings.first) * u);
        orbit.phase = static_cast<float>(kTwoPi * Context().NextUniform());
        // The setting is in degrees and the stored speed in radians, so 90 becomes about 1.571. It
        // is copied per particle: a later change of the setting reaches only new ones.
        orbit.speed = static_cast<float>(m_settings.speed * kDegrees);
        positions[i] = Vec3Add(centre, Vec3Add(Vec3Scale(orbit.u, orbit.radius * std::cos(orbit.phase)),
                                               Vec3Scale(orbit.v, orbit.radius * std::sin(orbit.phase))));
    }
}

void TVOrbitalForce::Step(TVParticleSystem& system, float dt)
{
    const auto orbits = m_orbit->As<TVOrbitRecord>();
    const auto positions = m_position->As<Vector3>();
    // Read again each frame, so running orbits follow the shape when its centre moves.
    const Vector3 centre = system.Desc().Shape().Centre();
    const std::size_t count = std::min(orbits.size(), positions.size());
    for (std::size_t i = 0; i < count; ++i) {
        TVOrbitRecord& orbit = orbits[i];
        // Wrapping keeps the phase small and so precise in a float: 6.2 plus 0.2 becomes about
        // 0.117. A negative speed gives phases down to -2 pi, which sine and cosine take equally
        // well.
        orbit.phase = static_cast<float>(std::fmod(orbit.phase + static_cast<double>(orbit.speed) * dt, kTwoPi));
        // The position is worked out from the phase and not accumulated, so it replaces anything
        // written to the stream earlier in the frame.
        positions[i] = Vec3Add(centre, Vec3Add(Vec3Scale(orbit.u, orbit.radius * std::cos(orbit.phase)),
                                               Vec3Scale(orbit.v, orbit.radius * std::sin(orbit.phase))));
    }
}

}  // namespace vt
