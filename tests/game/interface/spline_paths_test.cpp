// The spline paths: where BuildPath draws the handles (inside the cylinder,
// each in its half of the segment, mirrored across waypoints when smooth),
// how long a segment takes, the order of the end events, and the segments
// that have no direction (vertical, or between equal waypoints).

#include "game/interface/spline_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/object/resource.h"
#include "render/hierarchy/node_drawable.h"
#include "render/mesh/scene_graph_resources.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

using gametest::BehaviourTestBed;
using gametest::NodeBuilder;
using gametest::NodeRecipe;

// kPrefix spells this location out (world 1, zone 1, node 010), so the two must change together or
// the names built from kPrefix point at another node.
constexpr TVNodeLocation kNode{1, 1, 10};
const std::string kPrefix = "w1_z01_n010.";
constexpr float kMinRadius = 0.5f;
constexpr float kMaxRadius = 2.0f;

// Stands in for the geometry that a path moves. It stores the positions it is given and ignores
// the other setters, so the count of positions is the count of moves and the last one is where the
// path left it.
class Mover final : public TVDrawable {
public:
    explicit Mover(TVEventRegistry& events) : TVDrawable(events, {}) {}
    void SetAlpha(float) override {}
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}
    void SetPosition(float x, float y, float z) override { positions.push_back({x, y, z}); }
    std::vector<Vector3> positions;

protected:
    void DrawVisible() override {}
};

// What the path's events said, in order.
struct EventLog : TVEventTarget {
    explicit EventLog(TVEventRegistry& events) : TVEventTarget(&events) {}
    // A log is a local of the test body while the bed and its path live on, so it has to take its
    // handlers off before it goes. Otherwise a later event would call into a dead object.
    ~EventLog() { UnhookEvents(); }
    void OnSegmentEnd(TVBase*) { said.push_back("segment"); }
    void OnPathEnd(TVBase*) { said.push_back("path"); }
    std::vector<std::string> said;
};

// Both radii and the geometry's name are the same for all tests. Only smoothing and speed vary,
// and the speed counts in units per second.
testkit::MemberLines PathLines(bool smooth, float speed)
{
    testkit::MemberLines lines;
    lines.Bool("m_bGenerateSmoothPath", smooth)
        .F32("m_speed", speed)
        .F32("m_accel", 1)
        .F32("m_min_cylinder_ray", kMinRadius)
        .F32("m_max_cylinder_ray", kMaxRadius)
        .String("m_geometry", kPrefix + "mover");
    return lines;
}

class SplinePathTest : public ::testing::Test {
protected:
    // The mover and the two waypoint objects are put into the recipe ahead of the behaviour that
    // names them. A second call loads the node anew, so references from an earlier call must not
    // be kept; TheMover looks its object up afresh for that reason.
    aisplinepath& Load(const testkit::MemberLines& lines, std::string_view key = kSplinePathKey)
    {
        bed.Load(kNode, NodeRecipe()
                            .Objects([this](NodeBuilder& b) {
                                auto mover = std::make_unique<Mover>(bed.events);
                                mover->SetName("mover");
                                bed.scene.AddObject(std::move(mover), TVSceneList::Node);
                                const auto place = [&b](const char* name, float x, float y, float z) {
                                    TVNodeDrawable& waypoint = b.NodeDrawable(name);
                                    waypoint.AttachNode(MakeResource<TVSceneNode>());
                                    waypoint.SetPosition(x, y, z);
                                };
                                place("w0", 1, 2, 3);
                                place("w1", 4, 6, 3);
                            })
                            .Behaviour(std::string(key), lines, "path"));
        return *bed.Find<aisplinepath>("path");
    }
    Mover& TheMover() { return *bed.Find<Mover>("mover"); }
    // The order matters: ResetSegments makes the records from the waypoints known at that moment,
    // and BuildPath then fills in those records without adding any.
    static void Build(aisplinepath& path, const std::vector<Vector3>& points)
    {
        for (const Vector3& p : points)
            path.AddWaypoint(p);
        path.ResetSegments();
        path.BuildPath();
    }

    BehaviourTestBed bed;
};

// The handle's distance from the segment's line and along it.
struct Placement {
    float radial;
    float axial;
};
// Splits the handle's offset from a into a part along the unit direction u and the remainder
// across it. With a = (1, 2, 3), b = (4, 6, 3) and the handle at (1, 2, 4), the axial part is 0
// and the radial part 1. The points a and b must differ, as their distance is a divisor.
Placement PlacementOf(const Vector3& handle, const Vector3& a, const Vector3& b)
{
    const float length = Vec3Length(b - a);
    const Vector3 u = (b - a) * (1 / length);
    const Vector3 offset = handle - a;
    const float axial = Vec3Dot(offset, u);
    return {Vec3Length(offset - u * axial), axial};
}

TEST_F(SplinePathTest, HandlesLieInsideTheCylinderEachInItsHalfOfTheSegment)
{
    struct Case {
        const char* name;
        Vector3 a, b;
    };
    // The slanted case has length 5, so its handles belong at 0 to 2.5 and 2.5 to 5 along it. The
    // last two run along z in both senses, where a sideways direction cannot be taken from the
    // horizontal part of the segment.
    const Case cases[] = {
        {"slanted", {1, 2, 3}, {4, 6, 3}},
        {"along x", {0, 0, 0}, {-10, 0, 0}},
        {"straight up", {0, 0, 0}, {0, 0, 8}},
        {"straight down", {1, 1, 9}, {1, 1, 1}},
    };
    // Allows for float rounding in the projection, which can put a handle on the border slightly
    // outside it.
    constexpr float kSlack = 1e-4f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float length = Vec3Length(c.b - c.a);
        // The handles are drawn at random, so one build would prove little. Each round makes a new
        // path, which keeps the record count at one.
        for (int build = 0; build < 50; ++build) {
            auto made = bed.Make(kSplinePathKey, PathLines(false, 1));
            auto* one = static_cast<aisplinepath*>(made.get());
            Build(*one, {c.a, c.b});
            ASSERT_EQ(one->Segments().size(), 1u);
            const TVSplineSegment& s = one->Segments()[0];
            EXPECT_EQ(s.p0, c.a);
            EXPECT_EQ(s.p3, c.b);
            const Placement first = PlacementOf(s.p1, c.a, c.b);
            const Placement second = PlacementOf(s.p2, c.a, c.b);
            for (const Placement& p : {first, second}) {
                EXPECT_GE(p.radial, kMinRadius - kSlack);
                EXPECT_LE(p.radial, kMaxRadius + kSlack);
            }
            EXPECT_GE(first.axial, -kSlack);
            EXPECT_LT(first.axial, length / 2 + kSlack);
            EXPECT_GE(second.axial, length / 2 - kSlack);
            EXPECT_LT(second.axial, length + kSlack);
        }
    }
}

TEST_F(SplinePathTest, ASmoothPathMirrorsEachSecondHandleAcrossItsWaypoint)
{
    for (bool smooth : {true, false}) {
        SCOPED_TRACE(smooth);
        auto made = bed.Make(kSplinePathKey, PathLines(smooth, 1));
        auto& path = static_cast<aisplinepath&>(*made);
        // Collinear waypoints: every segment has the same local frame.
        Build(path, {{0, 0, 0}, {6, 0, 0}, {10, 0, 0}, {18, 0, 0}});
        const auto& s = path.Segments();
        // Starts at 1 because the waypoint under test is the one that segments i - 1 and i share,
        // s[i].p0.
        for (std::size_t i = 1; i < s.size(); ++i) {
            const Vector3 before = s[i - 1].p2 - s[i].p0;
            const Vector3 after = s[i].p1 - s[i].p0;
            // Mirrored offsets cancel. Around (6, 0, 0), a handle at (5, 1, 0) and its mirror at
            // (7, -1, 0) give (-1, 1, 0) + (1, -1, 0) = 0. The unsmoothed pass is the control:
            // independent draws do not cancel.
            const float mismatch = Vec3Length(before + after);
            if (smooth)
                EXPECT_LT(mismatch, 1e-4f);
            else
                EXPECT_GT(mismatch, 1e-4f);
        }
    }
}

// The time comes from the straight distance, 12 / 6 = 2 s, whatever curve the random handles make.
TEST_F(SplinePathTest, SpeedSixOnAChordOfTwelveTakesTwoSeconds)
{
    aisplinepath& path = Load(PathLines(false, 6));
    Build(path, {{0, 0, 0}, {12, 0, 0}});
    EventLog log(bed.events);
    path.PathEndEvent().Add<&EventLog::OnPathEnd>(&log);
    ASSERT_TRUE(path.Run());
    // At 20 ms a frame the 2 s are 100 frames. Checking after 99 and after 101 keeps float
    // rounding of the summed time from deciding the result.
    bed.Frames(99);
    EXPECT_TRUE(log.said.empty());
    EXPECT_LT(TheMover().positions.back().x, 12);
    bed.Frames(2);
    EXPECT_EQ(log.said, std::vector<std::string>{"path"});
    EXPECT_FLOAT_EQ(TheMover().positions.back().x, 12);
}

TEST_F(SplinePathTest, TheEndEventsComeInTheirOrderAndALoopNeverEnds)
{
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        BehaviourTestBed& b = bed;
        // Speed 100 on chords of 1 needs 0.01 s a segment, half a frame. Each frame still ends
        // just one segment, so the time left over is not carried into the next.
        aisplinepath& path = Load(PathLines(false, 100));
        path.m_loop = loop;
        Build(path, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
        // Made inside the loop so that the second pass starts with an empty list and hooks itself
        // to the newly loaded path.
        EventLog log(b.events);
        path.SegmentEndEvent().Add<&EventLog::OnSegmentEnd>(&log);
        path.PathEndEvent().Add<&EventLog::OnPathEnd>(&log);
        ASSERT_TRUE(path.Run());
        b.Frames(5);
        const std::size_t moves = TheMover().positions.size();
        if (loop) {
            EXPECT_EQ(log.said, std::vector<std::string>(5, "segment"));
            EXPECT_EQ(moves, 5u);
        } else {
            EXPECT_EQ(log.said, (std::vector<std::string>{"segment", "segment", "path"}));
            // Off the frame event: it moves no more.
            EXPECT_EQ(moves, 2u);
        }
    }
}

TEST_F(SplinePathTest, ASegmentSpeedOutsideTheRecordsChangesNothing)
{
    auto made = bed.Make(kSplinePathKey, PathLines(false, 3));
    auto& path = static_cast<aisplinepath&>(*made);
    Build(path, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // Two records make 0 and 1 the valid indices. The value 1 << 40 has 32 zero low bits, so an
    // index cut to 32 bits would become 0 and change the first record's speed, which the check
    // below would show.
    for (std::int64_t index : {std::int64_t{-1}, std::int64_t{2}, std::int64_t{1} << 40})
        path.SetSegmentSpeed(index, 9);
    path.SetSegmentSpeed(1, 7);
    EXPECT_EQ(path.Segments()[0].speed, 3);
    EXPECT_EQ(path.Segments()[1].speed, 7);
}

// A segment of length 0 has no direction to place handles by and takes no time, so both divisions
// by zero have to be avoided. The second segment, 3 units at speed 5, takes 0.6 s or 30 frames,
// well within the 40.
TEST_F(SplinePathTest, EqualWaypointsGiveASegmentWithItsHandlesAtItsEnds)
{
    aisplinepath& path = Load(PathLines(true, 5));
    Build(path, {{1, 1, 1}, {1, 1, 1}, {4, 1, 1}});
    const TVSplineSegment& flat = path.Segments()[0];
    EXPECT_EQ(flat.p1, flat.p0);
    EXPECT_EQ(flat.p2, flat.p3);
    ASSERT_TRUE(path.Run());
    bed.Frames(40);
    for (const Vector3& p : TheMover().positions)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_FLOAT_EQ(TheMover().positions.back().x, 4);
}

TEST_F(SplinePathTest, WaypointsAddedAfterResetHaveNoSegmentUntilTheNextReset)
{
    auto made = bed.Make(kSplinePathKey, PathLines(false, 1));
    auto& path = static_cast<aisplinepath&>(*made);
    Build(path, {{0, 0, 0}, {1, 0, 0}});
    // The third waypoint is stored at once, but BuildPath alone works on the one record already
    // there. The next reset covers all three waypoints, the first two included.
    path.AddWaypoint({2, 0, 0});
    path.BuildPath();
    EXPECT_EQ(path.Segments().size(), 1u);
    path.ResetSegments();
    path.BuildPath();
    ASSERT_EQ(path.Segments().size(), 2u);
    EXPECT_EQ(path.Segments()[1].p3, (Vector3{2, 0, 0}));
    // Without records a path does not run.
    auto empty = bed.Make(kSplinePathKey, PathLines(false, 1));
    // Drops what was logged so far, so the single warning counted below is the one from Run.
    bed.ForgetLog();
    EXPECT_FALSE(static_cast<aisplinepath&>(*empty).Run());
    EXPECT_EQ(bed.Warnings(), 1u);
}

TEST_F(SplinePathTest, TheWaypointVariantTakesThePositionsOfTheObjectsItNames)
{
    testkit::MemberLines lines = PathLines(false, 1);
    // The middle name resolves to no object. It is skipped without leaving a gap, and the two
    // others keep their order.
    lines.Integer("num_waypoint", "s32", 3)
        .String("waypoint[0]", kPrefix + "w0")
        .String("waypoint[1]", kPrefix + "nothing")
        .String("waypoint[2]", kPrefix + "w1");
    aisplinepath& path = Load(lines, kSplinePathLoadWaypointKey);
    EXPECT_EQ(path.Waypoints(), (std::vector<Vector3>{{1, 2, 3}, {4, 6, 3}}));
    // Loading gathers the waypoints only; the records still wait for ResetSegments.
    EXPECT_TRUE(path.Segments().empty());
}

}  // namespace
}  // namespace vt
