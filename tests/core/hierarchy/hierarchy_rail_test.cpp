/*
 * Checks TVRail, a curve through points with parameters that carries a follower along it. The
 * tests load a rail from a record and then move it: SetPosition and GotoPoint set the value
 * directly, while Drag adds a step, keeps the result between two bounds and calls the notify
 * handlers. A move evaluates the curve and hands the point to the follower, so the follower's
 * place shows what the rail did. The last test feeds cut and lying records.
 */
#include "core/hierarchy/hierarchy_rail.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "core/file/stream.h"
#include "testkit/animation_writer.h"

namespace vt {
namespace {

using testkit::RailPointData;
using testkit::RailData;

// Three points on the x axis at parameters 0, 1 and 3; the middle one has
// tangents that bend the curve up.
RailData LeverRail()
{
    RailData fields;
    fields.name = "rail_lever";
    fields.follower = "lever_handle";
    // Each row is the position, the tangent coming in, the tangent going out and the parameter.
    // Tangents are offsets from their point, so {0, 3, 0} puts the handle at (3, 3, 0).
    fields.points = {
        {{0, 0, 0}, {}, {}, 0},
        {{3, 0, 0}, {0, 3, 0}, {0, 3, 0}, 1},
        {{6, 0, 0}, {}, {}, 3},
    };
    return fields;
}

class RailTest : public ::testing::Test {
protected:
    // Tests may call this more than once on the same rail: a new record replaces the old points.
    // The AtEnd check shows that the record is consumed to its last byte.
    TVRail& Load(const RailData& fields)
    {
        const auto record = testkit::RailRecord(fields);
        TVStream stream(record, "rail.bin");
        rail.LoadFromStream(stream);
        EXPECT_TRUE(stream.AtEnd());
        return rail;
    }

    TVEventRegistry events;
    TVRail rail{events};
};

TEST_F(RailTest, TheRecordGivesThePointsAndTheirParameters)
{
    Load(LeverRail());
    EXPECT_EQ(rail.Name(), "rail_lever");
    ASSERT_EQ(rail.PointCount(), 3u);
    EXPECT_EQ(rail.Point(1).inTangent, (Vector3{0, 3, 0}));
    EXPECT_EQ(rail.PointTime(2), 3.0f);
    EXPECT_EQ(rail.PointTime(3), std::nullopt);  // past the last point
    EXPECT_EQ(rail.SegmentCount(), 2u);
    EXPECT_EQ(rail.FollowerName(), "lever_handle");
    // A loaded rail may be dragged over all of it.
    EXPECT_EQ(rail.RangeUpper(), 1.0f);
    EXPECT_EQ(rail.RangeLower(), 0.0f);
}

TEST_F(RailTest, EvaluateFollowsTheBezierSegments)
{
    struct Case {
        const char* what;
        float t;
        Vector3 expected;
    };
    // Halfway along the second segment is t = 2, because its parameters run from 1 to 3 and (2 -
    // 1) / (3 - 1) = 0.5. The curve weights there are 1/8, 3/8, 3/8 and 1/8 on x = 3, 3, 6 and 6,
    // which gives 4.5.
    const Case cases[] = {
        {"at the first point", 0, {0, 0, 0}},
        {"before the first point", -5, {0, 0, 0}},
        {"half way along the first segment", 0.5f, {1.5f, 1.125f, 0}},  // 3/8 of the handle's 3
        {"at a point", 1, {3, 0, 0}},
        {"half way along the second segment", 2, {4.5f, 1.125f, 0}},
        {"at the last point", 3, {6, 0, 0}},
        {"beyond the last point", 10, {6, 0, 0}},
    };
    Load(LeverRail());
    for (const Case& c : cases) {
        const Vector3 p = rail.Evaluate(c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5) << c.what;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5) << c.what;
    }
    // Without points there is no curve and the result is the zero vector; with one point there is
    // no segment, and that point is the answer for t on both sides of its parameter 5.
    TVRail empty(events);
    EXPECT_EQ(empty.Evaluate(1), (Vector3{}));
    RailData single;
    single.points = {{{1, 2, 3}, {}, {}, 5}};
    Load(single);
    EXPECT_EQ(rail.Evaluate(0), (Vector3{1, 2, 3}));
    EXPECT_EQ(rail.Evaluate(9), (Vector3{1, 2, 3}));
}

// What a rail moves: an object that goes where the rail puts it (a hierarchy
// node in the running program).
class Handle final : public TVBase, public TVRailFollower {
public:
    using TVBase::TVBase;
    void SetRailPosition(const Vector3& position) override { m_position = position; }
    Vector3 Position() const { return m_position; }

private:
    Vector3 m_position;
};

TEST_F(RailTest, SettingThePositionMovesTheSegmentOneStepAndTheFollower)
{
    Load(LeverRail());
    auto handle = std::make_unique<Handle>(events);
    rail.SetFollower(handle.get());
    EXPECT_EQ(rail.Follower(), handle.get());

    rail.SetPosition(2.5f);  // two segments ahead: one step only
    EXPECT_EQ(rail.CurrentPoint(), 1u);
    EXPECT_EQ(rail.Position(), 2.5f);
    EXPECT_NEAR(handle->Position().x, rail.Evaluate(2.5f).x, 1e-6);
    rail.SetPosition(2.9f);
    EXPECT_EQ(rail.CurrentPoint(), 1u);  // the last segment
    rail.SetPosition(-1);
    EXPECT_EQ(rail.CurrentPoint(), 0u);
    EXPECT_EQ(handle->Position(), (Vector3{0, 0, 0}));

    EXPECT_TRUE(rail.GotoPoint(2));
    EXPECT_EQ(rail.Position(), 3);
    EXPECT_EQ(handle->Position(), (Vector3{6, 0, 0}));
    EXPECT_FALSE(rail.GotoPoint(3));
    EXPECT_EQ(rail.CurrentPoint(), 2u);

    handle.reset();  // the rail forgets its follower
    EXPECT_EQ(rail.Follower(), nullptr);
    // With the follower gone, moving the rail must not call the destroyed object.
    rail.SetPosition(1);

    TVBase plain(events);  // not a follower
    rail.SetFollower(&plain);
    EXPECT_EQ(rail.Follower(), nullptr);
}

TEST_F(RailTest, CurrentPointsAndSegmentValuesStayInsideTheRail)
{
    Load(LeverRail());
    EXPECT_TRUE(rail.SetCurrentPoint(2));
    EXPECT_FALSE(rail.SetCurrentPoint(3));
    EXPECT_EQ(rail.CurrentPoint(), 2u);

    // Index -1 means the whole rail: 4 becomes the first value of both segments. SetSegmentValue2
    // sets the second value, here of segment 1 only, hence {4, 0} and {4, 7}.
    rail.SetSegmentValue(-1, 4);
    rail.SetSegmentValue2(1, 7);
    rail.SetSegmentValue(2, 9);  // past the last segment: nothing
    EXPECT_EQ(rail.SegmentValues(0), (std::array<float, 2>{4, 0}));
    EXPECT_EQ(rail.SegmentValues(1), (std::array<float, 2>{4, 7}));
    EXPECT_EQ(rail.SegmentValues(2), (std::array<float, 2>{0, 0}));
    EXPECT_EQ(rail.CurrentSegment(), 1u);  // the last point measures with the last segment
    EXPECT_TRUE(rail.SetCurrentPoint(0));
    EXPECT_EQ(rail.CurrentSegment(), 0u);

    // The lower bound first; the cursor-range form takes the upper first.
    rail.SetRange(0.5f, 2.5f);
    EXPECT_EQ(rail.RangeLower(), 0.5f);
    EXPECT_EQ(rail.RangeUpper(), 2.5f);
    rail.SetCursorRange(0.75f, 0.25f);
    EXPECT_EQ(rail.RangeLower(), 0.25f);
    EXPECT_EQ(rail.RangeUpper(), 0.75f);
}

// Hears the drags of a rail.
class DragListener final : public TVBase {
public:
    using TVBase::TVBase;
    void OnDragged(TVBase* sender, float t)
    {
        senders.push_back(sender);
        values.push_back(t);
        // SetPosition does not notify, so this call does not lead back into the handler. The cast
        // holds because the listener is added to a rail's event.
        if (moveBack)
            static_cast<TVRail*>(sender)->SetPosition(0);  // a handler that moves the rail itself
    }
    std::vector<TVBase*> senders;
    std::vector<float> values;
    bool moveBack = false;
};

TEST_F(RailTest, DragsKeepTheValueBetweenTheBoundsInEitherOrder)
{
    constexpr float d = 0.125f;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float upper, lower;  // as behaviours give them
        float start;
        std::vector<float> deltas;
        std::vector<float> expected;  // after each step
    };
    // Steps are added to the last clamped value, not to the raw sum: with bounds 0.1 and 0, 0.5
    // gives 0.1 and the next -0.05 gives 0.05. Crossed bounds work as their minimum and maximum,
    // so 0.25 and 1 hold the value in 0.25 to 1. A NaN start is replaced by the smaller bound, and
    // a step of 0.125 then leads to 0.375.
    const Case cases[] = {
        {"the whole rail", 1.0f, 0.0f, 0.5f, {0.25f, 0.5f, -2.0f}, {0.75f, 1.0f, 0.0f}},
        {"blocked near the start", 0.1f, 0.0f, 0.0f, {0.5f, -0.05f, -1.0f}, {0.1f, 0.05f, 0.0f}},
        {"narrowed around the middle", 0.5f + d, 0.5f - d, 0.5f, {1.0f, -1.0f}, {0.5f + d, 0.5f - d}},
        {"crossed: from a point to the end", 0.25f, 1.0f, 0.25f, {-0.5f, 0.5f, 1.0f}, {0.25f, 0.75f, 1.0f}},
        {"a value outside the bounds comes into them", 0.1f, 0.0f, 1.0f, {0.0f}, {0.1f}},
        {"no value yet: the smaller bound", 0.25f, 1.0f, nan, {0.0f, 0.125f}, {0.25f, 0.375f}},
    };
    // Handles a third of the way along: the curve runs evenly, x = t.
    RailData straight;
    straight.points = {{{0, 0, 0}, {}, {1.0f / 3, 0, 0}, 0}, {{1, 0, 0}, {-1.0f / 3, 0, 0}, {}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(straight);
        auto handle = std::make_unique<Handle>(events);
        rail.SetFollower(handle.get());
        rail.SetCursorRange(c.upper, c.lower);
        // SetPosition ignores the drag bounds, which is how a start of 1 can lie outside 0 to 0.1
        // until the first Drag.
        rail.SetPosition(c.start);
        for (std::size_t i = 0; i < c.deltas.size(); ++i) {
            rail.Drag(c.deltas[i]);
            EXPECT_FLOAT_EQ(rail.Position(), c.expected[i]) << "step " << i;
            EXPECT_FLOAT_EQ(handle->Position().x, c.expected[i]) << "step " << i;
        }
    }
}

TEST_F(RailTest, OnlyDragsTellTheHandlersAndAHandlerMovingTheRailDoesNotLoop)
{
    RailData straight;
    straight.points = {{{0, 0, 0}, {}, {}, 0}, {{1, 0, 0}, {}, {}, 1}};
    Load(straight);
    DragListener listener(events);
    rail.NotifyEvent().Add<&DragListener::OnDragged>(&listener);

    rail.SetPosition(0.5f);
    rail.GotoPoint(1);
    EXPECT_TRUE(listener.values.empty());

    // The rail is at 1 after GotoPoint, so this gives 0.75; the next step is held at 1, and a
    // third changes nothing, so it returns false and no handler is called.
    EXPECT_TRUE(rail.Drag(-0.25f));
    EXPECT_TRUE(rail.Drag(1.0f));
    EXPECT_FALSE(rail.Drag(1.0f));  // already at the end
    ASSERT_EQ(listener.values, (std::vector<float>{0.75f, 1.0f}));
    EXPECT_EQ(listener.senders.front(), &rail);

    // Bounds or steps that are not numbers move nothing.
    EXPECT_FALSE(rail.Drag(std::numeric_limits<float>::infinity()));
    rail.SetCursorRange(std::numeric_limits<float>::quiet_NaN(), 0.0f);
    EXPECT_FALSE(rail.Drag(-0.5f));
    EXPECT_EQ(listener.values.size(), 2u);

    rail.SetCursorRange(1.0f, 0.0f);
    listener.moveBack = true;
    // Drag goes from 1 to 0.5 and notifies once; the handler then sets 0. The drag still reports
    // true, and the handler's value is the one that stays.
    EXPECT_TRUE(rail.Drag(-0.5f));
    EXPECT_EQ(listener.values.size(), 3u);
    EXPECT_EQ(rail.Position(), 0.0f);
}

TEST_F(RailTest, TheFollowerIsFoundByNameAmongTheNodesObjectsAndEnablingDoesNothing)
{
    Load(LeverRail());
    TVObjectList list(events, TVObjectList::Ownership::Referring);
    TVBase plain(events);
    plain.SetName("lever_handle");  // of that name, but it cannot follow
    Handle handle(events);
    handle.SetName("Lever_Handle");
    list.AddReference(plain);
    list.AddReference(rail);
    EXPECT_FALSE(rail.ResolveFollower(list));
    list.AddReference(handle);
    // The search ignores case and passes over the plain object, which comes first in the list with
    // the same name but is no TVRailFollower.
    EXPECT_TRUE(rail.ResolveFollower(list));
    EXPECT_EQ(rail.Follower(), &handle);

    rail.SetFlag(false);
    EXPECT_TRUE(rail.Shown());
}

TEST_F(RailTest, MalformedRecordsAreStreamErrorsAndChangeNothing)
{
    Load(LeverRail());
    const auto record = testkit::RailRecord(LeverRail());
    for (std::size_t cut = 0; cut < record.size(); ++cut) {
        TVStream stream(std::span<const std::byte>(record).first(cut), "cut.bin");
        TVRail other(events);
        EXPECT_THROW(other.LoadFromStream(stream), TVStreamError) << cut;
        EXPECT_EQ(other.PointCount(), 0u);
    }
    RailData lying = LeverRail();
    // The changed name would show if fields were taken over before the count is checked.
    // 0x08000000 claims 134217728 points, far more than the record holds.
    lying.name = "other";
    lying.pointCountField = 0x08000000;
    const auto bytes = testkit::RailRecord(lying);
    TVStream stream(bytes, "lying.bin");
    EXPECT_THROW(rail.LoadFromStream(stream), TVStreamError);
    EXPECT_EQ(rail.Name(), "rail_lever");
    EXPECT_EQ(rail.PointCount(), 3u);
}

}  // namespace
}  // namespace vt
