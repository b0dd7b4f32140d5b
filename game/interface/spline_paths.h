#pragma once
// Serves "aisplinepath" and "aisplinepathloadwaypoint": one drawable moved
// along cubic Bezier segments through a list of waypoints. Each segment's two
// inner control points are drawn at random inside a cylinder around it, so
// every build gives a slightly different wandering flight.
//
// The path is driven by other behaviours: they add waypoints (or the second
// key takes them from named objects of the node), size the segments, build
// them, and run the path; it moves once a frame until its last segment ends
// (or, looping, forever), and then leaves the frame event itself. A segment
// whose waypoints (nearly) coincide has its handles at its ends and hands no
// handle on to the next one, so no division by its zero length reaches a
// position.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/math/math_vector.h"
#include "core/object/ai_object.h"
#include "core/object/event.h"
#include "core/object/watch_ptr.h"

namespace vt {

struct TVBehaviourContext;
class TVDrawable;

inline constexpr std::string_view kSplinePathKey = "aisplinepath";
inline constexpr std::string_view kSplinePathLoadWaypointKey = "aisplinepathloadwaypoint";

struct TVSplineSegment {
    Vector3 p0;
    Vector3 p1;
    Vector3 p2;
    Vector3 p3;
    float minRadius = 0;
    float maxRadius = 0;
    float speed = 0;
    float accel = 0;
};

class aisplinepath : public TVAIObject {
public:
    // Segments shorter than this have no direction of their own.
    static constexpr float kDegenerateLength = 1e-6f;

    explicit aisplinepath(const TVBehaviourContext& context);
    ~aisplinepath() override;

    void BindMembers() override;
    void Tick() override;

    // --- what the behaviours using the path call, in this order ---
    void SetGeometry(TVDrawable* geometry);
    void AddWaypoint(const Vector3& point);
    // One record per pair of waypoints, each given the path's current radii,
    // speed and accel; records that existed keep their control points.
    void ResetSegments();
    // Draws every record's control points anew.
    void BuildPath();
    // Ignored unless 0 <= index < the record count.
    void SetSegmentSpeed(std::int64_t index, float speed);
    // Primes segment 0 and puts the path on the frame event; refused (false,
    // logged) without records.
    bool Run();

    // Set directly by the behaviours that use the path: the speed the next
    // ResetSegments gives every record, and whether the last segment leads
    // back to the first.
    float m_speed = 0;
    bool m_loop = false;

    // (path) at the end of each segment, before the next one is primed.
    TVNotifyEvent& SegmentEndEvent() { return m_segmentEnd; }
    // (path) after the last segment, once the path has left the frame event.
    TVNotifyEvent& PathEndEvent() { return m_pathEnd; }

    bool Smooth() const { return m_smooth; }
    TVDrawable* Geometry() const;
    const std::vector<Vector3>& Waypoints() const { return m_waypoints; }
    const std::vector<TVSplineSegment>& Segments() const { return m_segments; }
    bool PathBuilt() const { return m_built; }
    std::uint32_t CurrentSegmentIndex() const { return m_index; }
    float Elapsed() const { return m_elapsed; }

private:
    Vector3 RandomHandle(const TVSplineSegment& segment, int j, float length);
    void NextSegment();
    void Prime(std::uint32_t index);

    const TVBehaviourContext& m_context;
    bool m_smooth = false;
    float m_accel = 0;
    float m_minRadius = 0;
    float m_maxRadius = 0;
    TVWatchPtr m_geometry;
    std::vector<TVSplineSegment> m_segments;
    std::vector<Vector3> m_waypoints;
    Vector3 m_carried;
    float m_chord = 0;
    TVSplineSegment m_current;
    std::uint32_t m_index = 0;
    bool m_built = false;
    float m_elapsed = 0;
    TVNotifyEvent m_segmentEnd;
    TVNotifyEvent m_pathEnd;
};

// The same path with its waypoints taken, at binding, from the positions of
// the node drawables its lines name; it builds nothing.
class aisplinepathloadwaypoint final : public aisplinepath {
public:
    using aisplinepath::aisplinepath;
    void BindMembers() override;
};

}  // namespace vt
