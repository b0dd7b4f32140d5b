#include "core/hierarchy/hierarchy_rail.h"

#include <gtest/gtest.h>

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
    fields.points = {
        {{0, 0, 0}, {}, {}, 0},
        {{3, 0, 0}, {0, 3, 0}, {0, 3, 0}, 1},
        {{6, 0, 0}, {}, {}, 3},
    };
    return fields;
}

class RailTest : public ::testing::Test {
protected:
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
}

TEST_F(RailTest, EvaluateFollowsTheBezierSegments)
{
    struct Case {
        const char* what;
        float t;
        Vector3 expected;
    };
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

    rail.SetSegmentValue(-1, 4);
    rail.SetSegmentValue2(1, 7);
    rail.SetSegmentValue(2, 9);  // past the last segment: nothing
    EXPECT_EQ(rail.SegmentValues(0), (std::array<float, 2>{4, 0}));
    EXPECT_EQ(rail.SegmentValues(1), (std::array<float, 2>{4, 7}));
    EXPECT_EQ(rail.SegmentValues(2), (std::array<float, 2>{0, 0}));
    rail.SetRange(0.5f, 2.5f);
    EXPECT_EQ(rail.RangeMinimum(), 0.5f);
    EXPECT_EQ(rail.RangeMaximum(), 2.5f);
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
