// The player's drag of a rail: a press on the hotspot a rail moves grabs the
// rail, the motion along the rail on the screen moves it within its cursor
// range (whole, blocked, narrowed, crossed), each step telling the rail's
// handlers; presses elsewhere grab nothing, and a rail that dies during the
// drag ends it quietly.
#include "render/hierarchy/rail_input_listener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/scene.h"
#include "platform/input/mouse_queue.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "testkit/animation_writer.h"
#include "tests/render/hierarchy/hierarchy_fixture.h"

namespace vt {
namespace {

using testing::Facing;
using testing::QuadTask;
using testing::TaskNode;

constexpr float kWidth = static_cast<float>(testing::kBackBufferWidth);
constexpr float kHeight = static_cast<float>(testing::kBackBufferHeight);

// Keeps each value the rail sends, in order, so the size of the list is the number of steps told
// and its last entry the latest position.
class DragRecorder final : public TVBase {
public:
    using TVBase::TVBase;
    void OnDragged(TVBase* /*sender*/, float t) { values.push_back(t); }
    std::vector<float> values;
};

// A press is handed straight to the listener, which looks for the hotspot under the pixel and the
// rail that moves it. Motion and button release go through the queue instead and arrive when the
// input manager polls. The grip is the rail's follower, so its position shows where the rail
// stands.
class RailInputListenerTest : public testing::HierarchyContextsTest {
protected:
    void SetUp() override
    {
        HierarchyContextsTest::SetUp();
        if (IsSkipped())
            return;
        // The grip the rail moves, and a hotspot no rail moves.
        testkit::M4BFolder spots;
        // Both quads have a half size of 0.4 and their centres lie 2 units apart, so a press on
        // one cannot hit the other.
        for (const auto& [name, at] : {std::pair{"grip", Vector3{0, 6, 0}}, std::pair{"latch", Vector3{0, 6, 2}}}) {
            const testkit::SceneNodeRecord node =
                TaskNode(name, {QuadTask(std::string(name) + "_q", {}, std::string(name) + "_red", 0xFF0000FF, 0.4f)},
                         Facing(at));
            spots.AddFile(std::string(testkit::kHotspotItemFolder) + "/" + name + ".bin",
                          testkit::HotspotItem(testing::kGeometryVersion, "atlas::Node",
                                               testkit::WriteSceneNodeRecord(node, testing::kGeometryVersion)));
        }
        testkit::M4BFolder nodeArchive;
        nodeArchive.AddArchive("spots.m4b", spots);
        Mount(nodeArchive, "/node");
        ASSERT_NE(LoadBytes(testkit::ObjectRecord(THotspotHierarchy::kTypeId,
                                                   testkit::HotspotHierarchyRecord("/node/spots.m4b")),
                            "spots"),
                  nullptr)
            << log.Text();
        grip = dynamic_cast<TVHotspotNode*>(scene.ResolvePath(std::string(kNode) + ".grip"));
        latch = dynamic_cast<TVHotspotNode*>(scene.ResolvePath(std::string(kNode) + ".latch"));
        ASSERT_NE(grip, nullptr);
        ASSERT_NE(latch, nullptr);

        // Four units across the view at the grip's depth, evenly: x = 4t - 2.
        auto made = std::make_unique<TVRail>(events);
        made->SetName("lever");
        // The handles are a third of the length, which puts the control points at x = -2, -2/3,
        // 2/3 and 2. Evenly spaced, they make a cubic curve run at constant speed, so equal steps
        // of t are equal distances.
        made->SetPoints({{{-2, 6, 0}, {}, {4.0f / 3, 0, 0}, 0}, {{2, 6, 0}, {-4.0f / 3, 0, 0}, {}, 1}});
        // A sensitivity of 1 makes the grip travel as far as the cursor; the first test halves it.
        made->SetSegmentValue(-1, 1);
        made->SetFollower(grip);
        made->SetPosition(0.5f);
        // The scene takes ownership, so this pointer is valid only until the rail is removed from
        // it.
        rail = static_cast<TVRail*>(scene.AddObject(std::move(made), TVSceneList::Node));
        // Connected after the start position is set, so that call cannot leave a value in the
        // recorder.
        rail->NotifyEvent().Add<&DragRecorder::OnDragged>(&recorder);

        listener = std::make_unique<TVRailInputListener>(events, scene, cameras, input);
        listener->SetDevice(input.AddDevice(&queue, listener.get(), true));
    }
    void TearDown() override
    {
        // The listener was made with the scene, the cameras and the input manager, so it goes
        // while they still exist.
        listener.reset();
        HierarchyContextsTest::TearDown();
    }

    struct Pixel {
        float x, y;
    };
    Pixel PixelOf(const Vector3& world)
    {
        // Maps -1..1 to pixels: ndc.x = 0 gives half the width. The y axis is turned over because
        // pixel rows count downwards, so ndc.y = 1 gives row 0.
        const Vector3 ndc = cameras.GetViewCamera().ProjectPoint(Vec3ToVec4(world));
        return {(ndc.x + 1) / 2 * kWidth, (1 - ndc.y) / 2 * kHeight};
    }
    bool PressOn(const Vector3& world)
    {
        const Pixel p = PixelOf(world);
        return listener->Press(0, p.x, p.y, kWidth, kHeight);
    }
    // The pixels of the rail's whole length on the screen.
    float RailLength() { return PixelOf({2, 6, 0}).x - PixelOf({-2, 6, 0}).x; }
    // The casts cut off fractions, so 10.7 moves by 10 pixels; a test that needs an exact step
    // rounds first. Polling at once delivers the motion before the caller goes on.
    void Move(float dx, float dy)
    {
        queue.PushMotion(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy));
        input.Poll();
    }

    // The queues and `look` are declared before `input`, so they are destroyed after it; its
    // devices were given pointers to them.
    input::MouseQueue queue;
    input::MouseQueue lookQueue;
    TVInputListener look;
    TVInputManager input;
    std::unique_ptr<TVRailInputListener> listener;
    DragRecorder recorder{events};
    TVHotspotNode* grip = nullptr;
    TVHotspotNode* latch = nullptr;
    TVRail* rail = nullptr;
};

TEST_F(RailInputListenerTest, APressOnTheGripDragsTheRailAndTheGripStaysUnderTheCursor)
{
    EXPECT_EQ(grip->GetPosition(), (Vector3{0, 6, 0}));
    const Pixel start = PixelOf(grip->GetPosition());
    ASSERT_TRUE(PressOn(grip->GetPosition()));
    EXPECT_EQ(listener->GrabbedRail(), rail);
    EXPECT_TRUE(input.HasCapture());

    // Mouse counts are whole pixels.
    const float quarter = std::round(RailLength() / 4);
    // The step the rounded motion really makes. With a length of 402 pixels, a quarter is 100.5,
    // rounded to 101, and the step is 101 / 402, about 0.2512 instead of 0.25.
    const float step = quarter / RailLength();
    Move(quarter, 0);
    EXPECT_NEAR(rail->Position(), 0.5f + step, 1e-4f);
    EXPECT_NEAR(PixelOf(grip->GetPosition()).x, start.x + quarter, 0.01f);
    Move(0, 40);  // across the rail: nothing
    EXPECT_NEAR(rail->Position(), 0.5f + step, 1e-4f);
    // Half the sensitivity, half the step.
    rail->SetSegmentValue(-1, 0.5f);
    Move(-quarter, 0);
    // The full step back is halved by the sensitivity: 0.5 + step - step / 2.
    EXPECT_NEAR(rail->Position(), 0.5f + step / 2, 1e-4f);
    // Two values for three motions, since the one across the rail told the handlers nothing.
    ASSERT_EQ(recorder.values.size(), 2u);
    EXPECT_EQ(recorder.values.back(), rail->Position());

    // Letting go ends the drag: motion moves the rail no more.
    queue.PushButton(0, false);
    input.Poll();
    EXPECT_FALSE(input.HasCapture());
    EXPECT_EQ(listener->GrabbedRail(), nullptr);
    Move(quarter, 0);
    EXPECT_EQ(recorder.values.size(), 2u);
}

TEST_F(RailInputListenerTest, DragsStayWithinTheCursorRange)
{
    constexpr float d = 0.1f;
    struct Case {
        const char* what;
        float upper, lower;  // as behaviours give them
        float start;
        float highest, lowest;
    };
    // In the last row the upper bound is below the lower one, and the drag then runs between the
    // two values, from 0.3 to 1.
    const Case cases[] = {
        {"the whole rail", 1.0f, 0.0f, 0.5f, 1.0f, 0.0f},
        {"blocked near the start", 0.1f, 0.0f, 0.0f, 0.1f, 0.0f},
        {"narrowed around the middle", 0.5f + d, 0.5f - d, 0.5f, 0.5f + d, 0.5f - d},
        {"crossed: from the current point to the end", 0.3f, 1.0f, 0.3f, 1.0f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rail->SetCursorRange(c.upper, c.lower);
        rail->SetPosition(c.start);
        ASSERT_TRUE(PressOn(grip->GetPosition()));
        // Twice the rail's length is a step of about 2 in t, which passes either end from any
        // start, so the position reached is the limit itself.
        Move(RailLength() * 2, 0);
        EXPECT_FLOAT_EQ(rail->Position(), c.highest);
        Move(-RailLength() * 2, 0);
        EXPECT_FLOAT_EQ(rail->Position(), c.lowest);
        // The handlers get the limited value, not the one the cursor asked for.
        EXPECT_FLOAT_EQ(recorder.values.back(), c.lowest);
        // Ends the drag without a button event. The next row's press would be refused while the
        // mouse is still captured.
        input.ReleaseCapture();
        EXPECT_EQ(listener->GrabbedRail(), nullptr);
    }
}

TEST_F(RailInputListenerTest, PressesElsewhereGrabNothing)
{
    struct Case {
        const char* what;
        Vector3 at;
    };
    const Case cases[] = {
        {"a hotspot no rail moves", {0, 6, 2}},
        {"no hotspot", {-3, 6, -2}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(PressOn(c.at)) << c.what;
        EXPECT_FALSE(input.HasCapture()) << c.what;
    }
    // A disabled grip cannot be used.
    grip->SetFlag(false);
    EXPECT_FALSE(PressOn(grip->GetPosition()));
    grip->SetFlag(true);
    // Nor while the mouse looks around already.
    input.Capture(input.AddDevice(&lookQueue, &look, true), false);
    EXPECT_FALSE(PressOn(grip->GetPosition()));
    input.ReleaseCapture();
    // The same press now succeeds, so the refusals above came from the flag and the capture and
    // not from a missed hotspot.
    EXPECT_TRUE(PressOn(grip->GetPosition()));
}

TEST_F(RailInputListenerTest, ARailThatDiesDuringTheDragEndsItQuietly)
{
    ASSERT_TRUE(PressOn(grip->GetPosition()));
    // From here on `rail` points to nothing and must not be used. RailLength() still works,
    // because it projects fixed world points.
    scene.RemoveObject(rail, TVSceneList::Node);
    EXPECT_EQ(listener->GrabbedRail(), nullptr);
    Move(RailLength() / 4, 0);
    queue.PushButton(0, false);
    input.Poll();
    EXPECT_FALSE(input.HasCapture());
    // The motion after the rail's death reached no handler.
    EXPECT_TRUE(recorder.values.empty());
}

}  // namespace
}  // namespace vt
