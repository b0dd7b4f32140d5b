/*
 * Moves a follower object along a chain of cubic Bezier segments as one float value changes.
 * LoadFromStream or SetPoints supplies the points, and SetFollower or ResolveFollower attaches the
 * object. SetPosition, GotoPoint and Drag store the value and reach MoveFollower, which evaluates
 * the curve and hands the point over. The follower is not owned: a destroy subscription ties the
 * two together, and m_followerObject and m_follower are two views of one object that are set and
 * cleared together.
 */
#include "core/hierarchy/hierarchy_rail.h"

#include <algorithm>
#include <cmath>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/stream_vectors.h"

namespace vt {

namespace {

// The 64-byte control point is known by its fields only; this reader takes
// them in that order (position, in tangent, out tangent, parameter) and skips
// the rest, and testkit/animation_writer.cpp writes the same layout.
TVRailPoint ReadRailPoint(TVStream& s)
{
    TVRailPoint point;
    point.position = ReadVector3(s);
    point.inTangent = ReadVector3(s);
    point.outTangent = ReadVector3(s);
    point.parameter = s.ReadF32();
    // The fields above take 40 bytes, three vectors of 12 and a float of 4; skipping the other 24
    // puts the stream at the next point.
    s.Skip(kRailPointSize - 40);
    return point;
}

Vector3 BezierPoint(const Vector3& p0, const Vector3& c0, const Vector3& c1, const Vector3& p1, double s)
{
    // The four weights add up to 1. Halfway, at s = 0.5, they are 0.125, 0.375, 0.375 and 0.125.
    const double u = 1 - s;
    const double w0 = u * u * u, w1 = 3 * u * u * s, w2 = 3 * u * s * s, w3 = s * s * s;
    return {static_cast<float>(w0 * p0.x + w1 * c0.x + w2 * c1.x + w3 * p1.x),
            static_cast<float>(w0 * p0.y + w1 * c0.y + w2 * c1.y + w3 * p1.y),
            static_cast<float>(w0 * p0.z + w1 * c0.z + w2 * c1.z + w3 * p1.z)};
}

}  // namespace

TVRail::TVRail(TVEventRegistry& events) : TVBase(events), m_notify(events) {}

TVRail::~TVRail()
{
    // Without this the follower's end would call OnFollowerDestroyed on a rail that is already
    // gone.
    if (m_followerObject)
        m_followerObject->UnsubscribeDestroy<&TVRail::OnFollowerDestroyed>(this);
}

void TVRail::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    std::string name = ReadCryptedString(stream);
    const std::uint32_t count = stream.ReadU32();
    stream.RequireRecords(count, kRailPointSize);
    std::vector<TVRailPoint> points;
    points.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        points.push_back(ReadRailPoint(stream));
    // What follows the points is known only as "the follower": this reader
    // takes its name, and testkit/animation_writer.cpp writes it.
    std::string follower = ReadCryptedString(stream);
    // Members change only from here on, after the last read, so a failed read cannot leave half a
    // rail. The follower is only named; ResolveFollower attaches it later.
    SetName(std::move(name));
    SetPoints(std::move(points));
    m_followerName = std::move(follower);
    SetRange(0.0f, 1.0f);
}

void TVRail::SetPoints(std::vector<TVRailPoint> points)
{
    m_points = std::move(points);
    // 4 points give 3 segments. The test keeps the unsigned subtraction from wrapping when there
    // are no points.
    m_segments.assign(m_points.size() > 1 ? m_points.size() - 1 : 0, {0.0f, 0.0f});
    m_current = 0;
}

std::optional<float> TVRail::PointTime(std::size_t index) const
{
    if (index >= m_points.size())
        return std::nullopt;
    return m_points[index].parameter;
}

Vector3 TVRail::Evaluate(float t) const
{
    if (m_points.empty())
        return {};
    // Written as a negation so that a NaN t also ends here, at the first point.
    if (!(t > m_points.front().parameter))
        return m_points.front().position;
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        const TVRailPoint& a = m_points[i];
        const TVRailPoint& b = m_points[i + 1];
        // The first segment that brackets t is used: with parameters 0, 0.5 and 1, t = 0.75 lies
        // in the second one at s = 0.5.
        if (t >= a.parameter && t <= b.parameter) {
            const double span = static_cast<double>(b.parameter) - a.parameter;
            const double s = span > 0 ? (t - a.parameter) / span : 0.0;
            return BezierPoint(a.position, a.position + a.outTangent, b.position + b.inTangent, b.position, s);
        }
    }
    return m_points.back().position;
}

void TVRail::SetPosition(float t)
{
    m_value = t;
    // At most one step per call: with points at 0, 0.25, 0.5 and 1, current 0 and t = 0.9, current
    // becomes 1 while the follower goes straight to 0.9. The last test stops forward steps at the
    // start of the last segment.
    if (m_current + 1 < m_points.size() && t > m_points[m_current + 1].parameter && m_current + 2 < m_points.size())
        ++m_current;
    else if (m_current > 0 && m_current < m_points.size() && t < m_points[m_current].parameter)
        --m_current;
    MoveFollower();
}

bool TVRail::GotoPoint(std::size_t index)
{
    if (index >= m_points.size())
        return false;
    m_current = index;
    m_value = m_points[index].parameter;
    MoveFollower();
    return true;
}

bool TVRail::SetCurrentPoint(std::size_t index)
{
    if (index >= m_points.size())
        return false;
    m_current = index;
    return true;
}

std::size_t TVRail::CurrentSegment() const
{
    return m_segments.empty() ? 0 : std::min(m_current, m_segments.size() - 1);
}

void TVRail::SetSegmentField(std::int32_t index, std::size_t field, float value)
{
    if (index < 0) {
        for (auto& segment : m_segments)
            segment[field] = value;
    } else if (static_cast<std::size_t>(index) < m_segments.size()) {
        m_segments[static_cast<std::size_t>(index)][field] = value;
    }
}

void TVRail::SetSegmentValue(std::int32_t index, float value) { SetSegmentField(index, 0, value); }
void TVRail::SetSegmentValue2(std::int32_t index, float value) { SetSegmentField(index, 1, value); }

std::array<float, 2> TVRail::SegmentValues(std::size_t index) const
{
    return index < m_segments.size() ? m_segments[index] : std::array<float, 2>{0, 0};
}

void TVRail::SetRange(float lower, float upper)
{
    m_rangeLower = lower;
    m_rangeUpper = upper;
}

bool TVRail::Drag(float delta)
{
    if (std::isnan(m_rangeLower) || std::isnan(m_rangeUpper) || !std::isfinite(delta))
        return false;
    const float smaller = std::min(m_rangeLower, m_rangeUpper);
    const float larger = std::max(m_rangeLower, m_rangeUpper);
    const float from = std::isnan(m_value) ? smaller : m_value;
    const float to = std::clamp(from + delta, smaller, larger);
    // In the range 0..1, value 0.9 and delta 0.3 clamp to 1; the same push again ends here without
    // an event. A NaN value compares unequal and so passes.
    if (to == m_value)
        return false;
    SetPosition(to);
    m_notify.Fire(this, to);
    return true;
}

void TVRail::SetFollower(TVBase* follower)
{
    if (m_followerObject)
        m_followerObject->UnsubscribeDestroy<&TVRail::OnFollowerDestroyed>(this);
    m_followerObject = nullptr;
    m_follower = dynamic_cast<TVRailFollower*>(follower);
    if (m_follower) {
        m_followerObject = follower;
        follower->SubscribeDestroy<&TVRail::OnFollowerDestroyed>(this);
    }
}

bool TVRail::ResolveFollower(const TVObjectList& list)
{
    if (m_followerName.empty())
        return false;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        TVBase* object = list.At(i);
        // A null entry fails the cast, so its name is not read.
        if (object != this && dynamic_cast<TVRailFollower*>(object) != nullptr &&
            EqualsIgnoreCaseAscii(object->Name(), m_followerName)) {
            SetFollower(object);
            return true;
        }
    }
    return false;
}

void TVRail::OnFollowerDestroyed()
{
    m_followerObject = nullptr;
    m_follower = nullptr;
}

void TVRail::MoveFollower()
{
    if (m_follower)
        m_follower->SetRailPosition(Evaluate(m_value));
}

}  // namespace vt
