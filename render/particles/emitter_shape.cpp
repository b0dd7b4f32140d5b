/*
 * Gives newly emitted particles a start position inside a chosen shape and a start velocity, both
 * drawn from the context's random numbers. The shape is placed by a scene node, so it follows
 * whatever parent the node is attached to. Initialise has to bind the particle streams first;
 * EmitOn then copies the node's world matrix into m_placement, which Velocity and Position use to
 * turn local axes into world ones.
 */
#include "render/particles/emitter_shape.h"

#include <cmath>
#include <numbers>

#include "core/log.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_stream.h"
#include "render/particles/particle_system.h"

namespace vt {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = std::numbers::pi;

Vector3 RowOf(const Matrix& m, int row)
{
    return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

// a X + b Y + c Z, in double and stored once.
Vector3 Combine(const Matrix& m, double x, double y, double z)
{
    Vector3 out;
    out.x = static_cast<float>(x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0]);
    out.y = static_cast<float>(x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1]);
    out.z = static_cast<float>(x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2]);
    return out;
}

}  // namespace

// With row vectors the left factor applies first: the shape turns about its own origin and is then
// moved, so the position itself is not rotated.
Matrix PlacementMatrix(const Vector3& position, const Vector3& rotationDegrees)
{
    return MatRotationYXZDegrees(rotationDegrees.x, rotationDegrees.y, rotationDegrees.z) * MatTranslation(position);
}

// A kind above kLastKind falls back to kPoint in m_kind, which Position switches on; m_settings
// keeps the record's own number.
TVShapeForce::TVShapeForce(TVParticleContext& context, const TVShapeRecord& record)
    : TVClonedComponent(context), m_settings(record), m_kind(record.kind <= kLastKind ? record.kind : kPoint)
{
    SetName("emitter");
    m_placement = PlacementMatrix(record.position, record.rotation);
    m_node = MakeResource<TVSceneNode>();
    m_node->SetLocalMatrix(m_placement);
}

TVShapeForce::TVShapeForce(TVCloneTag tag, const TVShapeForce& source)
    : TVClonedComponent(tag, source),
      m_settings(source.m_settings),
      m_kind(source.m_kind),
      m_placement(source.m_placement),
      m_targetValues(source.m_targetValues)
{
    // A copy of the node under the same parent, so the clone emits where the
    // template does until it is attached elsewhere.
    m_node = MakeResource<TVSceneNode>();
    m_node->SetLocalMatrix(source.m_node->GetLocalMatrix());
    if (TVSceneNode* parent = source.m_node->Parent())
        parent->AddChild(m_node);
    // Going through SetTarget, not copying the pointer, gives the clone its own destroy
    // subscription.
    if (source.m_target != nullptr)
        SetTarget(source.m_target, source.m_targetValue);
}

TVShapeForce::~TVShapeForce()
{
    if (m_node && m_node->Parent() != nullptr)
        m_node->Parent()->RemoveChild(*m_node);
}

// The old subscription is dropped before the new one is made, so passing the same object again
// just changes the value and leaves one subscription.
void TVShapeForce::SetTarget(TVBase* object, std::uint32_t value)
{
    if (m_target != nullptr)
        m_target->UnsubscribeDestroy<&TVShapeForce::OnTargetDestroyed>(this);
    m_target = object;
    m_targetValue = value;
    if (m_target != nullptr)
        m_target->SubscribeDestroy<&TVShapeForce::OnTargetDestroyed>(this);
}

void TVShapeForce::Initialise(TVParticleSystem& system)
{
    using namespace particle_stream;
    m_position = &system.FindOrCreateStream(kPosition, sizeof(Vector3));
    m_velocity = &system.FindOrCreateStream(kVelocity, sizeof(Vector3));
    m_zeroed = &system.FindOrCreateStream(kZeroed, sizeof(Vector3));
}

// Reads the node directly, so it does not depend on the copy in m_placement, which is refreshed
// only on attaching and emitting.
Vector3 TVShapeForce::Centre() const
{
    return RowOf(m_node->GetWorldMatrix(), 3);
}

void TVShapeForce::AttachToNode(TVSceneNode* parent, const Matrix& matrix)
{
    if (TVSceneNode* old = m_node->Parent())
        old->RemoveChild(*m_node);
    m_node->SetLocalMatrix(matrix);
    if (parent != nullptr)
        parent->AddChild(m_node);
    // The world matrix has to be rebuilt after the new local matrix and parent are in place, or
    // m_placement would take the old position. A null parent leaves the node a root.
    m_node->UpdateWorldMatrix();
    m_placement = m_node->GetWorldMatrix();
}

Vector3 TVShapeForce::Velocity(const Vector3& old)
{
    const TVShapeRecord& s = m_settings;
    // Linear between the limits: speedMin 2, speedMax 6 and u 0.25 give 3.
    const auto speed = [&](double u) { return s.speedMin + (static_cast<double>(s.speedMax) - s.speedMin) * u; };
    switch (s.velocityMode) {
    case 0: {
        const double v = speed(Context().NextUniform());
        return Combine(m_placement, 0, v, 0);
    }
    // A flat fan in the local XY plane, up to angleA radians either side of +Y. With angleA 0.5 a
    // draw of 0.75 gives alpha 0.25.
    case 1: {
        const double alpha = 2.0 * s.angleA * Context().NextUniform() - s.angleA;
        const double v = speed(Context().NextUniform());
        return Combine(m_placement, v * std::sin(alpha), v * std::cos(alpha), 0);
    }
    // Alpha swings within XY as in mode 1 and beta tilts towards Z. The local direction has length
    // 1 for any pair of angles, so v stays the speed before placement.
    case 2: {
        const double alpha = -s.angleA + 2.0 * s.angleA * Context().NextUniform();
        const double beta = -s.angleB + 2.0 * s.angleB * Context().NextUniform();
        const double v = speed(Context().NextUniform());
        return Combine(m_placement, std::sin(alpha) * std::cos(beta) * v, std::cos(alpha) * std::cos(beta) * v,
                       std::sin(beta) * v);
    }
    default:
        return old;
    }
}

Vector3 TVShapeForce::Position()
{
    const TVShapeRecord& s = m_settings;
    const double a = s.a, b = s.b, c = s.c;
    double x = 0, y = 0, z = 0;
    switch (m_kind) {
    case 1: {
        const double u = Context().NextUniform(), v = Context().NextUniform();
        x = (2 * u - 1) * a;
        z = (2 * v - 1) * b;
        break;
    }
    // The radius itself is drawn uniformly, so points lie denser towards the centre. Declarators
    // run left to right, which fixes the draw order: radius, then angle.
    case 2: {
        const double r = Context().NextUniform() * a, theta = kTwoPi * Context().NextUniform();
        x = r * std::cos(theta);
        z = r * std::sin(theta);
        break;
    }
    case 3: {
        const double theta = kTwoPi * Context().NextUniform();
        x = a * std::cos(theta);
        z = a * std::sin(theta);
        break;
    }
    // A solid cylinder standing on the local XZ plane: height runs from 0 to b, not to either side
    // of the centre. Kind 5 is its side wall alone.
    case 4: {
        const double r = Context().NextUniform() * a, theta = kTwoPi * Context().NextUniform();
        const double h = Context().NextUniform() * b;
        x = r * std::cos(theta);
        z = r * std::sin(theta);
        y = h;
        break;
    }
    case 5: {
        const double theta = kTwoPi * Context().NextUniform(), h = Context().NextUniform() * b;
        x = a * std::cos(theta);
        z = a * std::sin(theta);
        y = h;
        break;
    }
    // A ball for 6, its +Z half for 7; the pole is Z here, while the cylinders stand on Y. With a
    // = 2 and draws 0.5, 0, 0, kind 6 gives phi -pi/2 and the point (0, 0, -1), kind 7 gives phi 0
    // and (1, 0, 0).
    case 6:
    case 7: {
        const double r = Context().NextUniform() * a, theta = kTwoPi * Context().NextUniform();
        const double w = Context().NextUniform();
        const double phi = m_kind == 6 ? kPi * w - kPi / 2 : kPi / 2 * w;
        x = r * std::cos(phi) * std::cos(theta);
        y = r * std::cos(phi) * std::sin(theta);
        z = r * std::sin(phi);
        break;
    }
    case 8: {
        // u on X, v on Z, w on Y, drawn u, v, w.
        const double u = Context().NextUniform(), v = Context().NextUniform(), w = Context().NextUniform();
        x = (2 * u - 1) * a;
        z = (2 * v - 1) * b;
        y = (2 * w - 1) * c;
        break;
    }
    // Any other kind emits from the centre and draws no random numbers.
    default:
        break;
    }
    // Combine uses only the three axis rows, so the translation in row 3 is added separately.
    const Vector3 offset = Combine(m_placement, x, y, z);
    return Vec3Add(RowOf(m_placement, 3), offset);
}

void TVShapeForce::EmitOn(TVParticleSystem& /*system*/, std::span<const std::uint32_t> indices)
{
    // Initialise sets the three stream pointers together, so testing one covers them all.
    if (m_position == nullptr)
        return;
    m_placement = m_node->GetWorldMatrix();
    const auto positions = m_position->As<Vector3>();
    const auto velocities = m_velocity->As<Vector3>();
    const auto zeroed = m_zeroed->As<Vector3>();
    for (const std::uint32_t i : indices) {
        if (i < zeroed.size())
            zeroed[i] = {};
        // The old velocity is passed in because modes above 2 hand it back unchanged.
        if (i < velocities.size())
            velocities[i] = Velocity(velocities[i]);
    }
    // A separate pass: all velocities draw their random numbers before the first position does,
    // and merging the loops would change which number each particle gets. An index beyond a stream
    // is skipped and draws nothing for it.
    for (const std::uint32_t i : indices)
        if (i < positions.size())
            positions[i] = Position();
}

}  // namespace vt
