#pragma once
// Rails: curves of Bezier segments along which an object moves (a lever's
// handle, a slider). Each control point has a position, the tangents of the
// curve into and out of it, and the rail parameter at which the curve passes
// it; the follower object is moved to the curve's point for the current
// parameter. The player drags a rail by its follower, within the rail's
// cursor range; only a drag tells the rail's handlers, so a handler that
// moves the rail itself cannot call itself again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/math/math_vector.h"
#include "core/object/base.h"
#include "core/object/base_ref.h"
#include "core/object/event.h"

namespace vt {

// What a rail moves. A drawable or hierarchy node implements it.
class TVRailFollower {
public:
    virtual void SetRailPosition(const Vector3& position) = 0;

protected:
    ~TVRailFollower() = default;
};

struct TVRailPoint {
    Vector3 position;
    Vector3 inTangent;   // the curve arrives at position + inTangent's handle
    Vector3 outTangent;  // and leaves towards position + outTangent
    float parameter = 0;
};

// Handlers of a rail's drag receive the rail and its new time.
using TVRailNotifyEvent = TVEventKind<void(TVBase* sender, float t)>;

// The 64-byte control point of the rail stream.
inline constexpr std::size_t kRailPointSize = 64;

class TVRail : public TVBase {
public:
    static constexpr std::uint32_t kTypeId = 31;

    explicit TVRail(TVEventRegistry& events);
    ~TVRail() override;

    // The record: 4 bytes skipped, the name (scrambled string), the point
    // count (u32) and that many 64-byte points: position, in tangent, out
    // tangent (3 x f32 each), the parameter (f32) and 24 reserved bytes;
    // then the follower's name (scrambled string, empty for none). Nothing
    // changes unless the whole record was read; a loaded rail may be dragged
    // over all of it (cursor range 0..1).
    void LoadFromStream(TVStream& stream) override;

    // A rail keeps no enable flag: enabling or disabling one does nothing
    // (its follower, a hotspot, is what gets switched off).
    void SetFlag(bool) override {}

    std::size_t PointCount() const { return m_points.size(); }
    const TVRailPoint& Point(std::size_t index) const { return m_points.at(index); }
    void SetPoints(std::vector<TVRailPoint> points);
    // The parameter of point i; nothing for an index past the last point.
    std::optional<float> PointTime(std::size_t index) const;

    // The curve at t: between the two points whose parameters bracket t, the
    // cubic Bezier from the first point (leaving by its out tangent) to the
    // second (arriving by its in tangent); before the first point its
    // position, beyond the last the last position, (0, 0, 0) without points.
    Vector3 Evaluate(float t) const;

    // Sets the rail's value: the current segment moves one step towards t and
    // the follower goes to the curve at t.
    void SetPosition(float t);
    float Position() const { return m_value; }
    // Goes to point i: it becomes current and the value its parameter. False,
    // and nothing changes, for an index not below the point count.
    bool GotoPoint(std::size_t index);
    // The index of the current point (the start of the current segment).
    std::size_t CurrentPoint() const { return m_current; }
    // False, and nothing changes, for an index not below the point count
    // (saved data may name one past the last point).
    bool SetCurrentPoint(std::size_t index);
    // The segment a drag measures with: the one starting at the current
    // point, the last one when the current point is the last point. Only
    // meaningful while SegmentCount() > 0.
    std::size_t CurrentSegment() const;

    // Two values per segment (between point i and i + 1) that the rail's
    // users keep; a negative index sets every segment, an index past the last
    // segment none.
    std::size_t SegmentCount() const { return m_segments.size(); }
    void SetSegmentValue(std::int32_t index, float value);
    void SetSegmentValue2(std::int32_t index, float value);
    std::array<float, 2> SegmentValues(std::size_t index) const;

    // The cursor range: the two bounds a drag keeps the value between. The
    // bounds may cross (upper below lower); the drag then keeps between them
    // all the same.
    void SetRange(float lower, float upper);
    // The same store with the upper bound first, as behaviours give it.
    void SetCursorRange(float upper, float lower) { SetRange(lower, upper); }
    float RangeLower() const { return m_rangeLower; }
    float RangeUpper() const { return m_rangeUpper; }

    // One step of the player's drag: the value moves by `delta`, kept between
    // the two bounds; a value that is not a number starts at the smaller
    // bound. The follower follows and, when the value changed, the notify
    // event fires with it. False when nothing moved (a bound not a number, the
    // delta not finite, or the value already at the bound it was pushed at).
    bool Drag(float delta);

    // An object that implements TVRailFollower; anything else, or nullptr,
    // leaves the rail without one. It is forgotten when it is destroyed.
    void SetFollower(TVBase* follower);
    TVBase* Follower() const { return m_followerObject; }
    // The follower the record names.
    const std::string& FollowerName() const { return m_followerName; }
    // Once the node's objects exist: the first object of the list with the
    // follower's name (in any case) that can follow becomes the follower.
    // False when none does.
    bool ResolveFollower(const TVObjectList& list);

    // Fired by the rail's drag with the new value.
    TVRailNotifyEvent& NotifyEvent() { return m_notify; }

private:
    void OnFollowerDestroyed();
    void MoveFollower();
    void SetSegmentField(std::int32_t index, std::size_t field, float value);

    std::vector<TVRailPoint> m_points;
    std::vector<std::array<float, 2>> m_segments;
    std::size_t m_current = 0;
    TVBase* m_followerObject = nullptr;
    TVRailFollower* m_follower = nullptr;
    std::string m_followerName;
    float m_value = 0;
    float m_rangeLower = 0;
    float m_rangeUpper = 1;
    TVRailNotifyEvent m_notify;
};

using TVRailRef = TVTypedRef<TVRail>;

}  // namespace vt
