// Serves "aisplinepath" and "aisplinepathloadwaypoint".

#include "game/interface/spline_paths.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/clock/clock.h"
#include "core/log.h"
#include "core/math/program_random.h"
#include "core/object/scene.h"
#include "game/interface/list_size.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/checked_cast.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/node_drawable.h"

namespace vt {

namespace {

// Moves one drawable along a chain of cubic curves, one per pair of neighbouring waypoints.
// ResetSegments sizes the records from the waypoints and hands them radii and speed, BuildPath
// fills in their control points, and Run primes the first record and subscribes to the tick. Each
// Tick places the drawable from a copy of the current record; at t = 1 NextSegment primes the next
// record, starts over when looping, or leaves the tick. A waypoint added after ResetSegments has
// no record until that is called again.
constexpr float kCarriedEpsilon = 0.0001f;
// Compared with the length of +Z cross a unit direction, the sine of the angle between them; below
// it the axis is too short to normalise.
constexpr float kVerticalEpsilon = 0.0001f;

// v turned about the unit axis k by the angle (right-handed).
Vector3 Turned(const Vector3& v, const Vector3& k, double cosAngle, double sinAngle)
{
    // Rodrigues' formula: v cos + (k x v) sin + k (k . v)(1 - cos). With k = +Z and a quarter
    // turn, (1, 0, 0) becomes (0, 1, 0).
    const Vector3 kxv = Vec3Cross(k, v);
    const double kv = Vec3DotPrecise(k, v);
    const auto part = [&](float vc, float kxvc, float kc) {
        return static_cast<float>(vc * cosAngle + kxvc * sinAngle + kc * kv * (1 - cosAngle));
    };
    return {part(v.x, kxv.x, k.x), part(v.y, kxv.y, k.y), part(v.z, kxv.z, k.z)};
}

// The offset from the segment's local frame (+Z along `direction`) to the
// world.
Vector3 ToWorld(const Vector3& local, const Vector3& direction)
{
    // Needs a unit `direction`, whose z is then the cosine of the turn. For direction (1, 0, 0)
    // the axis is (0, 1, 0), and a local (0, 0, 5) ends up at (5, 0, 0).
    const Vector3 axis = Vec3Cross({0, 0, 1}, direction);
    if (Vec3Length(axis) < kVerticalEpsilon) {
        if (direction.z >= 0)
            return local;
        // Downward: half a turn about +X.
        return {local.x, -local.y, -local.z};
    }
    // Rounding can leave z slightly beyond 1, which would put a negative number under the square
    // root below.
    const double cosAngle = std::clamp(static_cast<double>(direction.z), -1.0, 1.0);
    return Turned(local, Vec3Normalize(axis), cosAngle, std::sqrt(1 - cosAngle * cosAngle));
}

Vector3 Bezier(const TVSplineSegment& s, float t)
{
    // The four weights add up to 1: t = 0 gives p0, t = 1 gives p3, and t = 0.5 weighs them 0.125,
    // 0.375, 0.375, 0.125.
    const float u = 1 - t;
    const float a = u * u * u;
    const float b = 3 * u * u * t;
    const float c = 3 * u * t * t;
    const float d = t * t * t;
    return {a * s.p0.x + b * s.p1.x + c * s.p2.x + d * s.p3.x, a * s.p0.y + b * s.p1.y + c * s.p2.y + d * s.p3.y,
            a * s.p0.z + b * s.p1.z + c * s.p2.z + d * s.p3.z};
}

}  // namespace

aisplinepath::aisplinepath(const TVBehaviourContext& context)
    : TVAIObject(context.scene),
      m_context(context),
      m_segmentEnd(&context.scene.Events()),
      m_pathEnd(&context.scene.Events())
{
}

aisplinepath::~aisplinepath() = default;

void aisplinepath::BindMembers()
{
    m_smooth = MemberOr<bool>("m_bGenerateSmoothPath", false);
    m_speed = MemberOr<float>("m_speed", 0);
    m_accel = MemberOr<float>("m_accel", 0);
    m_minRadius = MemberOr<float>("m_min_cylinder_ray", 0);
    m_maxRadius = MemberOr<float>("m_max_cylinder_ray", 0);
    m_geometry.Reset(GetMemberAs<TVDrawable>(*this, "m_geometry"));
}

// The cast holds because both writers of m_geometry, BindMembers and SetGeometry, store a
// TVDrawable.
TVDrawable* aisplinepath::Geometry() const { return static_cast<TVDrawable*>(m_geometry.Get()); }

void aisplinepath::SetGeometry(TVDrawable* geometry) { m_geometry.Reset(geometry); }

void aisplinepath::AddWaypoint(const Vector3& point) { m_waypoints.push_back(point); }

void aisplinepath::ResetSegments()
{
    // Without the test, an empty list would wrap the unsigned size() - 1 to a huge count.
    m_segments.resize(m_waypoints.size() < 2 ? 0 : m_waypoints.size() - 1);
    for (TVSplineSegment& segment : m_segments) {
        segment.minRadius = m_minRadius;
        segment.maxRadius = m_maxRadius;
        segment.speed = m_speed;
        segment.accel = m_accel;
    }
}

Vector3 aisplinepath::RandomHandle(const TVSplineSegment& segment, int j, float length)
{
    // A draw of 0 gives maxRadius, and larger draws move towards minRadius.
    const auto r = static_cast<float>(segment.maxRadius +
                                      m_context.random.NextFloat() * (segment.minRadius - segment.maxRadius));
    const double angle = m_context.random.NextFloat() * 2 * std::numbers::pi;
    // j picks the half of the segment: with length 10 and a draw of 0.5, j = 0 gives 2.5 and j = 1
    // gives 7.5.
    const auto axial = static_cast<float>(j * length / 2 + m_context.random.NextFloat() * length / 2);
    return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)), axial};
}

void aisplinepath::BuildPath()
{
    // A handle left by an earlier build must not steer the first segment of this one.
    m_carried = {};
    // Records were sized by the last ResetSegments; waypoints added since
    // have no record, and records past the waypoints have no ends.
    const std::size_t count = std::min(m_segments.size(), m_waypoints.empty() ? 0 : m_waypoints.size() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        TVSplineSegment& segment = m_segments[i];
        const Vector3 a = m_waypoints[i];
        const Vector3 b = m_waypoints[i + 1];
        segment.p0 = a;
        segment.p3 = b;
        const float length = Vec3Length(b - a);
        // Written as a negation so that a length that is not a number also lands here.
        if (!(length >= kDegenerateLength)) {
            segment.p1 = a;
            segment.p2 = b;
            m_carried = {};
            continue;
        }
        const Vector3 direction = (b - a) * (1 / length);
        // A zero vector stands for "nothing carried", so the segment then draws its own first
        // handle.
        const bool carry = m_smooth && (std::fabs(m_carried.x) > kCarriedEpsilon ||
                                        std::fabs(m_carried.y) > kCarriedEpsilon ||
                                        std::fabs(m_carried.z) > kCarriedEpsilon);
        const Vector3 h0 = carry ? m_carried : RandomHandle(segment, 0, length);
        const Vector3 h1 = RandomHandle(segment, 1, length);
        // Mirrors the second handle through the segment's end, (0, 0, length) in local
        // coordinates: length 10 and h1 (1, 2, 8) give (-1, -2, 2). The result stays local, and
        // the next segment turns it to its own direction.
        if (m_smooth)
            m_carried = {-h1.x, -h1.y, length - h1.z};
        segment.p1 = ToWorld(h0, direction) + a;
        segment.p2 = ToWorld(h1, direction) + a;
    }
    m_built = true;
}

void aisplinepath::SetSegmentSpeed(std::int64_t index, float speed)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. A segment under
    // way keeps its speed, since Tick reads the copy Prime made.
    if (index >= 0 && static_cast<std::uint64_t>(index) < m_segments.size())
        m_segments[static_cast<std::size_t>(index)].speed = speed;
}

// The index is not checked here, so callers make sure the record exists.
void aisplinepath::Prime(std::uint32_t index)
{
    m_index = index;
    m_current = m_segments[index];
    m_chord = Vec3Length(m_current.p3 - m_current.p0);
    m_elapsed = 0;
}

bool aisplinepath::Run()
{
    if (m_segments.empty()) {
        TVLog::WarningLine("\"" + Name() + "\": a path without segments does not run");
        return false;
    }
    Prime(0);
    SubscribeTick();
    return true;
}

void aisplinepath::Tick()
{
    TVDrawable* geometry = Geometry();
    if (geometry == nullptr)
        return;
    m_elapsed += static_cast<float>(m_context.clock.Step());
    // Progress is measured against the straight chord, not the curve's length: speed 5, chord 10
    // and 0.5 elapsed give t = 0.25.
    float t = m_elapsed * m_current.speed / m_chord;
    // Also a quotient that is no number.
    t = t >= 0 ? std::min(t, 1.0f) : 0.0f;
    const Vector3 at = Bezier(m_current, t);
    geometry->SetPosition(at.x, at.y, at.z);
    // The exact comparison works because the clamp returns 1.0f itself. Time beyond the end is
    // dropped, as Prime restarts m_elapsed at 0.
    if (t == 1)
        NextSegment();
}

void aisplinepath::NextSegment()
{
    m_segmentEnd.Fire(this);
    // The size is read after the event, so records a handler has just added count.
    if (m_index + 1 < m_segments.size()) {
        Prime(m_index + 1);
    } else if (m_loop && !m_segments.empty()) {
        Prime(0);
    } else {
        // Leaving the tick first lets a handler of the end event call Run again without this call
        // undoing it.
        UnsubscribeTick();
        m_pathEnd.Fire(this);
    }
}

// --- "aisplinepathloadwaypoint" --------------------------------------------

void aisplinepathloadwaypoint::BindMembers()
{
    aisplinepath::BindMembers();
    const std::uint32_t count = ReadListSize(*this, "num_waypoint");
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string member = ElementName("waypoint", {i});
        // Positions are copied now, so moving a named object later does not bend the path. A name
        // that yields no node drawable is skipped and its neighbours become adjacent.
        if (const auto* waypoint = GetMemberAs<TVNodeDrawable>(*this, member))
            AddWaypoint(waypoint->GetPosition());
    }
}

}  // namespace vt
