/*
 * Drives a TVCameraController by hand and checks its angles, limits, matrices, events and camera
 * moves. The fixture supplies a clock whose time the tests set, a transform state in the role of
 * the device, and a watcher that logs events by name. Angle setters show in the view camera at
 * once, while their events wait for Update(), so tests read directions directly but update before
 * they look at the log. SetViewport() and ResetView() announce without it.
 */
#include "core/camera/camera_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/clock/clock.h"
#include "core/hierarchy/transform_state.h"
#include "core/math/program_random.h"

namespace vt {
namespace {

using namespace std::chrono_literals;

// The tolerance is absolute, because directions come from float sines and cosines: a quarter turn
// gives a cosine of about -4e-8, not 0.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Logs every event in order of arrival, so one comparison of log checks the kind, number and order
// of calls. Deriving from TVEventTarget ties the hooks to the watcher's lifetime.
class CameraWatcher : public TVEventTarget {
public:
    explicit CameraWatcher(TVEventRegistry* registry) : TVEventTarget(registry) {}
    void OnView(TVCamera* camera) { Note("view", camera); }
    void OnProjection(TVCamera* camera) { Note("projection", camera); }
    void OnCamera(TVCamera* camera) { Note("camera", camera); }
    void Note(const char* what, TVCamera* camera)
    {
        log.emplace_back(what);
        last = camera;
    }
    std::vector<std::string> log;
    TVCamera* last = nullptr;
};

class CameraControllerTest : public ::testing::Test {
protected:
    CameraControllerTest()
    {
        controller.AddViewChangedHandler<&CameraWatcher::OnView>(&watcher);
        controller.AddProjectionChangedHandler<&CameraWatcher::OnProjection>(&watcher);
        controller.AddCameraChangedHandler<&CameraWatcher::OnCamera>(&watcher);
        controller.Update();  // the construction's first announcement
        watcher.log.clear();
    }

    // The order matters: the clock takes its time from now, so now moves before Tick(), and
    // Update() comes last to step the camera moves with the new time.
    void Advance(std::chrono::nanoseconds dt)
    {
        now += dt;
        clock.Tick();
        controller.Update();
    }

    // Members are built top to bottom and destroyed in reverse. The controller takes the addresses
    // of the registry, clock and random source, so they stand above it. The watcher goes first,
    // while the controller it is hooked to still exists.
    TVEventRegistry registry;
    TVClock::TimePoint now{};
    TVClock clock{&registry, [this] { return now; }};
    TVTransformState transforms;
    TVProgramRandom random;
    TVCameraController controller{&registry, transforms, &clock, &random};
    CameraWatcher watcher{&registry};
};

TEST_F(CameraControllerTest, LimitAndWrapTable)
{
    struct Case {
        float pitchMin, pitchMax, yawMin, yawMax;
        bool isYaw;
        float value, expected;
    };
    // Yaw is brought into 0..360 with 360 itself becoming 0: 725 - 2 * 360 = 5. The tiny negative
    // row matters because 360 - 1e-6 rounds to exactly 360 in float. For limits 300..60 the
    // forbidden gap is 60..300: 200 lies 100 from 300 and 140 from 60, so it goes to 300.
    const Case cases[] = {
        // Default limits: pitch clamps, yaw wraps.
        {-90, 90, 0, 360, true, 370, 10},
        {-90, 90, 0, 360, true, -10, 350},
        {-90, 90, 0, 360, true, 360, 0},
        {-90, 90, 0, 360, true, 725, 5},
        {-90, 90, 0, 360, true, -1e-6f, 0},  // just below 0 must not become 360
        {-90, 90, 0, 360, false, 120, 90},
        {-90, 90, 0, 360, false, -100, -90},
        {-90, 90, 0, 360, false, 45, 45},
        // A yaw range that wraps past 360: outside it snaps to the nearer limit.
        {-90, 90, 300, 60, true, 200, 300},
        {-90, 90, 300, 60, true, 100, 60},
        {-90, 90, 300, 60, true, 330, 330},
        {-90, 90, 300, 60, true, 30, 30},
        {-90, 90, 300, 60, true, -30, 330},
        {-90, 90, 300, 60, true, 420, 60},
        // Limits given below 0 wrap as well: -60..60 is 300..60.
        {-90, 90, -60, 60, true, 200, 300},
        // A plain range clamps.
        {-90, 90, 100, 200, true, 250, 200},
        {-90, 90, 100, 200, true, 50, 100},
        {-10, 20, 0, 360, false, 30, 20},
        {-10, 20, 0, 360, false, -30, -10},
    };
    for (const Case& c : cases) {
        // Drops the limits of the row before. The new limits go in ahead of the value, so that the
        // value's own setter does the clamping.
        controller.ResetAngleLimits();
        controller.SetPitchMin(c.pitchMin);
        controller.SetPitchMax(c.pitchMax);
        controller.SetYawLimits(c.yawMin, c.yawMax);
        if (c.isYaw) {
            controller.SetYaw(c.value);
            EXPECT_FLOAT_EQ(controller.Yaw(), c.expected) << "yaw " << c.value << " in " << c.yawMin << ".." << c.yawMax;
        } else {
            controller.SetPitch(c.value);
            EXPECT_FLOAT_EQ(controller.Pitch(), c.expected) << "pitch " << c.value;
        }
    }
}

// A changed limit must move the stored angle at once, with no further SetYaw() or SetPitch(). Here
// 150 is 90 away from 60 but 150 away from 300.
TEST_F(CameraControllerTest, NewLimitsReclampTheCurrentAngles)
{
    controller.SetYaw(150);
    controller.SetYawLimits(300, 60);  // 150 is nearer to 60 than to 300
    EXPECT_FLOAT_EQ(controller.Yaw(), 60);
    EXPECT_FLOAT_EQ(controller.YawMin(), 300);
    controller.SetPitch(50);
    controller.SetPitchMax(30);
    EXPECT_FLOAT_EQ(controller.Pitch(), 30);
    controller.ResetAngleLimits();
    EXPECT_FLOAT_EQ(controller.YawMax(), 360);
    EXPECT_FLOAT_EQ(controller.PitchMin(), -90);
}

// The expected direction is (-sin yaw * cos pitch, cos yaw * cos pitch, sin pitch). For pitch 30
// and yaw 225, x is 0.70711 * 0.86603 = 0.61237, y is the same negated, and z is 0.5.
TEST_F(CameraControllerTest, AnglesTurnTheViewCamera)
{
    const float h = std::sqrt(0.5f);
    struct Case {
        float pitch, yaw;
        Vector3 direction;
    };
    // Quarter turns counter-clockwise from above: yaw 90 looks along -X.
    const Case cases[] = {
        {0, 0, {0, 1, 0}},   {0, 90, {-1, 0, 0}},    {0, 180, {0, -1, 0}},
        {0, 270, {1, 0, 0}}, {90, 0, {0, 0, 1}},     {-45, 180, {0, -h, -h}},
        {45, 90, {-h, 0, h}}, {30, 225, {0.61237f, -0.61237f, 0.5f}},
    };
    constexpr float kRadians = std::numbers::pi_v<float> / 180;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.pitch) + " / " + ::testing::PrintToString(c.yaw));
        controller.SetPitch(c.pitch);
        controller.SetYaw(c.yaw);
        ExpectNear(controller.GetViewCamera().GetViewDirection(), c.direction);
        // Where behaviours put what should lie ahead of the camera: RotX(pitch)
        // x RotZ(yaw) carries the default view direction +Y onto the view's.
        const Matrix placed = MatRotationX(c.pitch * kRadians) * MatRotationZ(c.yaw * kRadians);
        // Pitch must be the left factor, which acts first. With yaw first, a yaw of 90 would turn
        // +Y to -X, which a rotation about X leaves alone, and the pitch would be lost.
        ExpectNear(Vec3TransformPoint({0, 1, 0}, placed), c.direction);
    }
    // Level and unturned, the view is that of a new camera.
    controller.SetPitch(0);
    controller.SetYaw(0);
    const Matrix& view = controller.GetViewCamera().View();
    const TVCamera fresh;
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            EXPECT_NEAR(view.m[i][j], fresh.View().m[i][j], 1e-6f);
    // Roll keeps the direction and turns the up vector.
    controller.SetRoll(90);
    ExpectNear(controller.GetViewCamera().GetViewDirection(), {0, 1, 0});
    // The absolute value leaves open to which side a quarter roll tips the up vector; it only has
    // to lie along X.
    EXPECT_NEAR(std::fabs(controller.GetViewCamera().GetNegatedUp().x), 1.0f, 1e-5f);
}

// The field of view is horizontal: 90 degrees give 1 / tan(45) = 1 across, and the vertical scale
// is that times 800 / 450 = 16 / 9.
TEST_F(CameraControllerTest, TheProjectionIsUndistortedForTheViewport)
{
    controller.SetViewport(800, 450);
    const Matrix& p = controller.GetViewCamera().Projection();
    EXPECT_NEAR(p.m[0][0], 1.0f, 1e-6f);  // 90 degrees across
    EXPECT_NEAR(p.m[1][1], 16.0f / 9, 1e-5f);
    EXPECT_EQ(controller.GetViewCamera().GetNear(), 0.1f);
    EXPECT_EQ(controller.GetViewCamera().GetFar(), 2000.0f);
    // The resize rebuilt and announced the projection at once.
    EXPECT_EQ(watcher.log, (std::vector<std::string>{"projection", "camera"}));
    // It reached the device too, the view camera being current.
    EXPECT_EQ(transforms.Projection().m[1][1], p.m[1][1]);

    // The tangent takes half the angle: 60 degrees give 1 / tan(30) = 1.732, and pi / 6 is those
    // 30 degrees in radians.
    controller.SetFieldOfView(60);
    controller.Update();
    EXPECT_NEAR(controller.GetViewCamera().Projection().m[0][0], 1 / std::tan(std::numbers::pi / 6), 1e-5);
}

// Several changes of one kind between updates merge: the two yaws make one view event. The camera
// event comes last and only once, even when view and projection both changed.
TEST_F(CameraControllerTest, UpdateAnnouncesOnlyWhatChanged)
{
    controller.Update();
    EXPECT_TRUE(watcher.log.empty());
    controller.SetYaw(30);
    controller.SetYaw(40);
    controller.Update();
    EXPECT_EQ(watcher.log, (std::vector<std::string>{"view", "camera"}));
    EXPECT_EQ(watcher.last, &controller.GetViewCamera());
    EXPECT_EQ(transforms.View(), controller.GetViewCamera().View());
    watcher.log.clear();
    controller.SetFieldOfView(70);
    controller.SetPitch(10);
    controller.Update();
    EXPECT_EQ(watcher.log, (std::vector<std::string>{"view", "projection", "camera"}));
    watcher.log.clear();
    // Removal is per event: the watcher loses the view event but keeps its hook on the camera
    // event.
    controller.RemoveViewChangedHandler<&CameraWatcher::OnView>(&watcher);
    controller.SetYaw(0);
    controller.Update();
    EXPECT_EQ(watcher.log, std::vector<std::string>{"camera"});
}

class ListenerSpy : public TVCameraListenerSink {
public:
    void UpdateListener(const TVCamera& camera) override { directions.push_back(camera.GetViewDirection()); }
    std::vector<Vector3> directions;
};

TEST_F(CameraControllerTest, TheSoundListenerFollowsTheView)
{
    ListenerSpy spy;
    controller.SetListenerSink(&spy);
    controller.SetYaw(90);
    controller.Update();
    controller.Update();
    // The second Update() found no change, hence one call. ASSERT stops the test here, since the
    // next line would otherwise read element 0 of an empty vector.
    ASSERT_EQ(spy.directions.size(), 1u);
    ExpectNear(spy.directions[0], {-1, 0, 0});
}

// Counts times speed give radians, here 0.18 rad = 10.31324 degrees. Motion to the right lowers
// the yaw, and 0 - 10.31324 wraps to 349.68676.
TEST_F(CameraControllerTest, MouseMotionTurnsByTheConfiguredSpeed)
{
    EXPECT_FLOAT_EQ(controller.Speed(), 0.0018f);
    controller.Turn(100, 0);  // 100 counts * 0.0018 rad to the right
    EXPECT_NEAR(controller.Yaw(), 360 - 10.31324f, 1e-3f);
    EXPECT_GT(controller.GetViewCamera().GetViewDirection().x, 0.1f);  // towards +X
    controller.Turn(0, -50);  // forward looks up
    EXPECT_NEAR(controller.Pitch(), 5.15662f, 1e-4f);
    controller.SetInvertY(true);
    controller.Turn(0, -50);
    EXPECT_NEAR(controller.Pitch(), 0.0f, 1e-4f);
    // The factor multiplies the speed: 100 * 0.0018 * 2 = 0.36 rad, or 20.62648 degrees to the
    // left, and 349.68676 + 20.62648 wraps past 360 to 10.31324.
    controller.SetSpeedFactor(2);
    controller.Turn(-100, 0);
    EXPECT_NEAR(controller.Yaw(), 10.31324f, 1e-3f);
    controller.SetSpeed(0.001f);
    EXPECT_FLOAT_EQ(controller.EffectiveSpeed(), 0.002f);
}

TEST_F(CameraControllerTest, ResetViewLevelsTheCameraAndAnnouncesIt)
{
    controller.SetPitch(30);
    controller.SetYaw(120);
    controller.SetRoll(15);
    controller.Update();
    watcher.log.clear();
    controller.ResetView(false);  // no node yet: only the roll
    EXPECT_EQ(controller.Roll(), 0.0f);
    EXPECT_EQ(controller.Yaw(), 120.0f);
    // All three events come without an Update(), the projection's too, although nothing here
    // altered it.
    EXPECT_EQ(watcher.log, (std::vector<std::string>{"view", "projection", "camera"}));
    controller.ResetView();
    EXPECT_EQ(controller.Pitch(), 0.0f);
    EXPECT_EQ(controller.Yaw(), 0.0f);
}

// Switching cameras writes the new camera's matrices to the transform state at once, so no
// Update() stands between a switch and its check.
TEST_F(CameraControllerTest, ScreenCameraCoversTheScreenWithTwoByTwoUnits)
{
    controller.UseScreenCamera();
    TVCamera& screen = controller.GetCurrentCamera();
    EXPECT_EQ(&screen, &controller.GetScreenCamera());
    ExpectNear(screen.GetViewDirection(), {0, -1, 0});
    EXPECT_EQ(transforms.View(), screen.View());
    // The corners of a 2 x 2 quad in the plane y = 0 reach the screen's corners.
    const Vector4 corner = Vec4Transform(Vec4Transform({-1, 0, 1, 1}, screen.View()), screen.Projection());
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);  // screen right is world -X
    EXPECT_NEAR(corner.y, 1.0f, 1e-6f);
    // A depth strictly between 0 and 1 keeps the quad clear of the near and far planes, where it
    // would be clipped.
    EXPECT_GT(corner.z, 0.0f);
    EXPECT_LT(corner.z, 1.0f);

    // The view camera's changes do not reach the device while the overlay is current.
    controller.SetYaw(45);
    controller.Update();
    EXPECT_EQ(transforms.View(), screen.View());
    controller.UseViewCamera(false);
    EXPECT_EQ(transforms.View(), controller.GetViewCamera().View());
    EXPECT_EQ(&controller.GetCurrentCamera(), &controller.GetViewCamera());

    // Current already, it is set again only when forced: a drawing may have
    // set matrices of its own meanwhile.
    transforms.SetView(kIdentityMatrix);
    controller.UseViewCamera(false);
    EXPECT_EQ(transforms.View(), kIdentityMatrix);
    controller.UseViewCamera(true);
    EXPECT_EQ(transforms.View(), controller.GetViewCamera().View());
}

// The shake's offset is added to the base angles and only the sum is clamped: 58 + 10 shows as 60
// while Yaw() stays 58. If the offset went into the base and were subtracted later, the clamp
// would swallow part of it, 60 - 10 = 50, and the camera would drift.
TEST_F(CameraControllerTest, AShakeAtALimitLeavesNoDrift)
{
    controller.SetYawLimits(10, 60);
    controller.SetYaw(58);
    controller.SetPitch(88);
    const Vector3 before = controller.GetViewCamera().GetViewDirection();
    TVCameraShake shake;
    shake.amplitude = 10;
    shake.frequency = 2;
    shake.duration = 1;
    shake.spread = std::numbers::pi_v<float> / 2;  // swings tilt into the pitch as well
    controller.AddCameraMove(shake);
    float highestYaw = 0;
    // 25 steps of 50 ms make 1.25 s, longer than the 1 s shake, so the loop also runs through its
    // end.
    for (int i = 0; i < 25; ++i) {
        Advance(50ms);
        highestYaw = std::max(highestYaw, controller.ViewYaw());
        EXPECT_LE(controller.ViewPitch(), 90.0f);
        EXPECT_FLOAT_EQ(controller.Yaw(), 58);  // the base never moves
        EXPECT_FLOAT_EQ(controller.Pitch(), 88);
    }
    EXPECT_FLOAT_EQ(highestYaw, 60);  // held at the limit while shaking
    EXPECT_EQ(controller.CameraMoveCount(), 0u);
    EXPECT_FLOAT_EQ(controller.ViewYaw(), 58);
    EXPECT_FLOAT_EQ(controller.ViewPitch(), 88);
    ExpectNear(controller.GetViewCamera().GetViewDirection(), before, 1e-6f);
}

// At 1 Hz a swing peaks after a quarter period: 5 * 50 ms = 0.25 s, where the sine is 1 and the
// yaw is 100 + 5.
TEST_F(CameraControllerTest, RemovingAMoveTakesItsOffsetBack)
{
    controller.SetYaw(100);
    TVCameraShake shake;
    shake.amplitude = 5;
    shake.frequency = 1;
    shake.duration = 10;
    TVCameraMove* move = controller.AddCameraMove(shake);
    for (int i = 0; i < 5; ++i)
        Advance(50ms);  // to the peak of the first swing
    EXPECT_NEAR(controller.ViewYaw(), 105, 1e-4);
    watcher.log.clear();
    controller.RemoveCameraMove(move);
    // No time passes here; the view event comes from the lost offset alone.
    controller.Update();
    EXPECT_FLOAT_EQ(controller.ViewYaw(), 100);
    EXPECT_EQ(watcher.log, (std::vector<std::string>{"view", "camera"}));
}

// A serial outlives its move: once the move has run out it names nothing,
// even when a later move takes the freed one's place.
TEST_F(CameraControllerTest, ASerialNamesOnlyItsOwnMove)
{
    TVCameraShake brief;
    brief.amplitude = 1;
    brief.duration = 0.1f;
    // Keeps the number rather than the pointer, because the move is gone by the time it is asked
    // about.
    const std::uint64_t first = controller.AddCameraMove(brief)->Serial();
    // 0.2 s against a duration of 0.1 s leaves a margin, so rounding at the edge cannot keep the
    // move alive.
    for (int i = 0; i < 4; ++i)
        Advance(50ms);
    EXPECT_FALSE(controller.HoldsCameraMove(first));
    TVCameraShake lasting = brief;
    lasting.duration = 10;
    const std::uint64_t second = controller.AddCameraMove(lasting)->Serial();
    EXPECT_NE(second, first);
    controller.RemoveCameraMove(first);
    EXPECT_TRUE(controller.HoldsCameraMove(second));
    controller.RemoveCameraMove(second);
    EXPECT_EQ(controller.CameraMoveCount(), 0u);
}

// No handler is removed by hand, so the watcher's destruction has to do it. The count of 2
// includes the fixture's own watcher.
TEST_F(CameraControllerTest, ADyingWatcherIsUnhooked)
{
    {
        CameraWatcher shortLived(&registry);
        controller.AddCameraChangedHandler<&CameraWatcher::OnCamera>(&shortLived);
        EXPECT_EQ(controller.CameraChanged().Count(), 2u);
    }
    EXPECT_EQ(controller.CameraChanged().Count(), 1u);
    controller.SetYaw(5);
    // Nothing is expected afterwards: a hook left behind would make this call into a destroyed
    // object.
    controller.Update();
}

}  // namespace
}  // namespace vt
