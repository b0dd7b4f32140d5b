/*
 * Implements the placed forces, which add their share to the particles' acceleration stream. Each
 * force owns a scene node and a cached copy of its world matrix; the forces of codes 1, 2 and 4
 * refresh that copy at the start of Apply, while drag needs no placement. Initialise must run
 * before Apply, since it binds the streams Apply reads. The shares are added to what the stream
 * already holds, so the accelerations must be reset before the first force of a frame.
 */
#include "render/particles/particle_forces.h"

#include <cmath>

#include "render/mesh/scene_graph_resources.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_stream.h"
#include "render/particles/particle_system.h"

namespace vt {

namespace {

// Row 3 of a world matrix is the node's position and row 1 its Y axis; the forces below read both
// this way.
Vector3 RowOf(const Matrix& m, int row)
{
    return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

}  // namespace

TVParticleEmitter::TVParticleEmitter(TVParticleContext& context, const TVForceRecord& record)
    : TVParticleComponent(context), m_settings(record)
{
    SetName(record.name);
    m_node = MakeResource<TVSceneNode>();
    // Drag works on velocities alone, so the record's position and rotation are not applied for
    // code 3.
    if (record.code != 3)
        m_node->SetLocalMatrix(PlacementMatrix(record.position, record.rotation));
    m_world = m_node->GetWorldMatrix();
}

// The copy gets a node of its own under the same parent with the same local matrix, so moving one
// force's node leaves the other's where it is.
TVParticleEmitter::TVParticleEmitter(TVCloneTag tag, const TVParticleEmitter& source)
    : TVParticleComponent(tag, source), m_settings(source.m_settings), m_world(source.m_world), m_value(source.m_value)
{
    m_node = MakeResource<TVSceneNode>();
    m_node->SetLocalMatrix(source.m_node->GetLocalMatrix());
    if (TVSceneNode* parent = source.m_node->Parent())
        parent->AddChild(m_node);
}

// Takes the node off the parent that AttachTo or the clone constructor gave it.
TVParticleEmitter::~TVParticleEmitter()
{
    if (m_node && m_node->Parent() != nullptr)
        m_node->Parent()->RemoveChild(*m_node);
}

void TVParticleEmitter::AttachTo(TVSceneNode* parent)
{
    if (TVSceneNode* old = m_node->Parent())
        old->RemoveChild(*m_node);
    // The old local placement is dropped, so the force sits exactly at its new parent, or at the
    // origin when the parent is null.
    m_node->SetLocalMatrix(kIdentityMatrix);
    if (parent != nullptr)
        parent->AddChild(m_node);
    // The world matrix has to be brought up to date before UpdateMatrix copies it.
    m_node->UpdateWorldMatrix();
    UpdateMatrix();
}

void TVParticleEmitter::SetMatrix(const Matrix& local)
{
    m_node->SetLocalMatrix(local);
    UpdateMatrix();
}

void TVParticleEmitter::UpdateMatrix()
{
    m_world = m_node->GetWorldMatrix();
}

// --- code 1 ---

void TVSphereField::Initialise(TVParticleSystem& system)
{
    m_position = &system.FindOrCreateStream(particle_stream::kPosition, sizeof(Vector3));
    m_acceleration = &system.FindOrCreateStream(particle_stream::kAcceleration, sizeof(Vector3));
}

// Pushes particles inside a sphere along the node's Y axis, not away from the centre. The axis is
// not normalised, so a scale on the node also scales the push.
void TVSphereField::Apply(TVParticleSystem& /*system*/)
{
    UpdateMatrix();
    const Vector3 centre = RowOf(WorldMatrix(), 3);
    const Vector3 axis = RowOf(WorldMatrix(), 1);
    const double radius = m_settings.radius;
    const double radiusSquared = radius * radius;
    const auto positions = m_position->As<Vector3>();
    const auto accelerations = m_acceleration->As<Vector3>();
    // The streams are walked together, so the shortest one sets the count.
    const std::size_t count = std::min(positions.size(), accelerations.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 d = Vec3Subtract(centre, positions[i]);
        const double distanceSquared = Vec3DotPrecise(d, d);
        // Inside, radius squared is above 0, so the radius is not 0.
        if (!(distanceSquared < radiusSquared))
            continue;
        // The push falls linearly from full strength at the centre to nothing at the surface: with
        // strength 10, radius 4 and distance 1 it is 10 * (1 - 0.25) = 7.5.
        const double share = m_settings.strength * (1.0 - std::sqrt(distanceSquared) / radius);
        accelerations[i] = Vec3Add(accelerations[i], Vec3Scale(axis, static_cast<float>(share)));
    }
}

// --- code 2 ---

void TVSphereAttachment::Initialise(TVParticleSystem& system)
{
    m_position = &system.FindOrCreateStream(particle_stream::kPosition, sizeof(Vector3));
    m_acceleration = &system.FindOrCreateStream(particle_stream::kAcceleration, sizeof(Vector3));
    m_velocity = &system.FindOrCreateStream(particle_stream::kVelocity, sizeof(Vector3));
    m_records = &system.FindOrCreateStream(particle_stream::kAttachment, sizeof(TVAttachmentRecord));
}

// The particle is held at the record's radius plus the force's offset: a
// spring along the radial direction pulls it back by its distance from that
// sphere, and a damper slows its radial speed.
void TVSphereAttachment::Apply(TVParticleSystem& /*system*/)
{
    UpdateMatrix();
    const auto positions = m_position->As<Vector3>();
    const auto accelerations = m_acceleration->As<Vector3>();
    const auto velocities = m_velocity->As<Vector3>();
    const auto records = m_records->As<TVAttachmentRecord>();
    const std::size_t count =
        std::min({positions.size(), accelerations.size(), velocities.size(), records.size()});
    for (std::size_t i = 0; i < count; ++i) {
        TVAttachmentRecord& record = records[i];
        // Forces of this class share one record stream, and the key picks the particles that
        // belong to this one.
        if (record.key != m_settings.key)
            continue;
        const Vector3 d = Vec3Subtract(positions[i], record.point);
        const double distance = std::sqrt(Vec3DotPrecise(d, d));
        // Exactly at the point there is no radial direction and 1 / distance would divide by zero,
        // so only the record's growth advances.
        if (distance == 0) {
            record.growth += kGrowthStep;
            continue;
        }
        const Vector3 n = Vec3Scale(d, static_cast<float>(1.0 / distance));
        const double held = static_cast<double>(record.radius) + m_settings.offset;
        const double radialSpeed = Vec3DotPrecise(velocities[i], n);
        // A negative pull points towards the record's point. With radius 2 and offset 1 the
        // particle is held at 3; at distance 5, spring 10, damping 0.5 and an outward speed of 4,
        // the pull is -10 * 2 - 0.5 * 4 = -22. Nearer than 3 the spring part turns positive and
        // pushes outwards.
        const double pull = -m_settings.spring * (distance - held) - m_settings.damping * radialSpeed;
        accelerations[i] = Vec3Add(accelerations[i], Vec3Scale(n, static_cast<float>(pull)));
    }
}

// --- code 3 ---

void TVDragForce::Initialise(TVParticleSystem& system)
{
    m_velocity = &system.FindOrCreateStream(particle_stream::kVelocity, sizeof(Vector3));
    m_acceleration = &system.FindOrCreateStream(particle_stream::kAcceleration, sizeof(Vector3));
}

void TVDragForce::Apply(TVParticleSystem& /*system*/)
{
    const auto velocities = m_velocity->As<Vector3>();
    const auto accelerations = m_acceleration->As<Vector3>();
    const std::size_t count = std::min(velocities.size(), accelerations.size());
    const float k = m_settings.k;
    // The share opposes the motion in proportion to speed: k 0.5 and velocity (4, 0, 0) add (-2,
    // 0, 0).
    for (std::size_t i = 0; i < count; ++i)
        accelerations[i] = Vec3Add(accelerations[i], Vec3Scale(velocities[i], -k));
}

// --- code 4 ---

void TVHandRepulsor::Initialise(TVParticleSystem& system)
{
    m_position = &system.FindOrCreateStream(particle_stream::kPosition, sizeof(Vector3));
    m_acceleration = &system.FindOrCreateStream(particle_stream::kAcceleration, sizeof(Vector3));
}

// Pushes particles straight away from a line segment that starts at the node and runs along its Y
// axis. The region is a cylinder with flat ends, so nothing beyond either end is touched.
void TVHandRepulsor::Apply(TVParticleSystem& /*system*/)
{
    UpdateMatrix();
    const Vector3 start = RowOf(WorldMatrix(), 3);
    // Normalising first makes the segment's length come from the settings alone, whatever the
    // node's scale.
    const Vector3 axis = Vec3Scale(Vec3Normalize(RowOf(WorldMatrix(), 1)), m_settings.length);
    const double axisSquared = Vec3DotPrecise(axis, axis);
    const double radius = m_settings.radius;
    const double radiusSquared = radius * radius;
    const auto positions = m_position->As<Vector3>();
    const auto accelerations = m_acceleration->As<Vector3>();
    const std::size_t count = std::min(positions.size(), accelerations.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 d = Vec3Subtract(positions[i], start);
        // The axis is not of unit length, so t runs from 0 to the length squared, and t /
        // axisSquared is the fraction along the segment. With axis (0, 2, 0) and d (1, 1, 0), t is
        // 2 of 4, the nearest point is (0, 1, 0) and e is (1, 0, 0).
        const double t = Vec3DotPrecise(axis, d);
        // Only between the ends; then the axis is not of length 0.
        if (!(t > 0 && t < axisSquared))
            continue;
        const Vector3 nearest = Vec3Scale(axis, static_cast<float>(t / axisSquared));
        const Vector3 e = Vec3Subtract(d, nearest);
        const double eSquared = Vec3DotPrecise(e, e);
        if (!(eSquared < radiusSquared))
            continue;
        // Full strength is approached near the axis and fades to nothing at the radius: strength
        // 6, radius 2 and distance 1 give 3.
        const double share = m_settings.strength * (1.0 - std::sqrt(eSquared) / radius);
        accelerations[i] = Vec3Add(accelerations[i], Vec3Scale(Vec3Normalize(e), static_cast<float>(share)));
    }
}

// A new force class needs its code here; a code outside 1 to 4 gives null.
std::unique_ptr<TVParticleEmitter> MakeParticleForce(TVParticleContext& context, const TVForceRecord& record)
{
    switch (record.code) {
    case 1:
        return std::make_unique<TVSphereField>(context, record);
    case 2:
        return std::make_unique<TVSphereAttachment>(context, record);
    case 3:
        return std::make_unique<TVDragForce>(context, record);
    case 4:
        return std::make_unique<TVHandRepulsor>(context, record);
    default:
        return nullptr;
    }
}

}  // namespace vt
