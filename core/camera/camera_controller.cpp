/*
 * Turns pitch, yaw, roll, field of view and temporary camera moves into the matrices of a view
 * camera. Setters only store the limited value and raise flags. Refresh, reached through Update,
 * SetViewport and ResetView, rebuilds what changed, uploads it if the view camera is current, and
 * then informs the listener sink and the events. Camera moves add an offset on top of the stored
 * angles and never alter them. A second camera for the screen overlay shares the same transform
 * state, and m_current tells which of the two was applied last.
 */
#include "core/camera/camera_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/clock/clock.h"
#include "core/hierarchy/transform_state.h"

namespace vt {

namespace {

constexpr double kDegreesToRadians = std::numbers::pi / 180.0;

// Into [0, 360).
float WrapDegrees(double degrees)
{
    // fmod keeps the sign of its first argument: -30 stays -30 and becomes 330 below.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    // A tiny negative angle wraps to just below 360, which rounds to 360 as a float.
    const auto result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

// Limits keep 360 as the end of the full turn; everything else wraps.
float WrapLimit(double degrees)
{
    // A maximum of 360 wrapped to 0 would shrink the range 0 to 360 to the single angle 0.
    if (degrees > 0 && std::fmod(degrees, 360.0) == 0)
        return 360.0f;
    return WrapDegrees(degrees);
}

double CircularDistance(double a, double b)
{
    // The shorter way round, for angles within 0 to 360: 350 and 10 differ by 340, which gives 20.
    const double d = std::fabs(a - b);
    return std::min(d, 360.0 - d);
}

}  // namespace

TVCameraController::TVCameraController(TVEventRegistry* registry, TVTransformState& transforms,
                                       const TVClock* clock, TVProgramRandom* random)
    : TVEventTarget(registry),
      m_transforms(transforms),
      m_clock(clock),
      m_viewChanged(registry),
      m_projectionChanged(registry),
      m_cameraChanged(registry),
      m_random(random)
{
    // The full-screen overlay camera: 2 x 2 units seen along -Y with +Z up
    // (screen right is world -X), from one unit away so that geometry in the
    // plane y = 0 lies between its near and far planes.
    m_screenCamera.LookAt({0, 1, 0}, {0, 0, 0}, {0, 0, 1});
    m_screenCamera.SetOrtho(2, 2, 0.001f, 100);
    // Called directly, so that the view camera has valid matrices before the first Refresh.
    RebuildView();
    RebuildProjection();
}

// The events die with the controller; handlers of the controller itself go
// with its event-target base.
TVCameraController::~TVCameraController() = default;

float TVCameraController::PitchRadians() const { return static_cast<float>(m_pitch * kDegreesToRadians); }
float TVCameraController::YawRadians() const { return static_cast<float>(m_yaw * kDegreesToRadians); }
float TVCameraController::RollRadians() const { return static_cast<float>(m_roll * kDegreesToRadians); }

float TVCameraController::LimitPitch(float degrees) const
{
    // min before max, so that crossed limits give the later-set maximum
    // instead of undefined behaviour.
    return std::min(std::max(degrees, m_pitchMin), m_pitchMax);
}

float TVCameraController::LimitYaw(float degrees) const
{
    const float yaw = WrapDegrees(degrees);
    if (m_yawMin <= m_yawMax)
        return std::min(std::max(yaw, m_yawMin), m_yawMax);
    // A range that wraps past 360: allowed are [min, 360) and [0, max].
    if (yaw >= m_yawMin || yaw <= m_yawMax)
        return yaw;
    // In the gap the nearer limit wins. With min 300 and max 60, a yaw of 100 is 160 from min and
    // 40 from max, so it becomes 60; 180 is 120 from both and goes to min.
    return CircularDistance(yaw, m_yawMin) <= CircularDistance(yaw, m_yawMax) ? m_yawMin : m_yawMax;
}

// Two flags, because they are cleared at different times: m_viewStale when the matrix is rebuilt,
// m_viewDirty when Refresh announces the change.
void TVCameraController::MarkViewChanged()
{
    m_viewDirty = true;
    m_viewStale = true;
}

void TVCameraController::MarkProjectionChanged() { m_projectionDirty = true; }

void TVCameraController::SetPitch(float degrees)
{
    m_pitch = LimitPitch(degrees);
    MarkViewChanged();
}

void TVCameraController::SetYaw(float degrees)
{
    m_yaw = LimitYaw(degrees);
    MarkViewChanged();
}

void TVCameraController::SetRoll(float degrees)
{
    m_roll = degrees;
    MarkViewChanged();
}

// The sum is limited again, so a move cannot push the view past the limits. With a maximum of 90,
// pitch 85 and offset 10 show 90, and 85 returns once the offset is gone.
float TVCameraController::ViewPitch() const { return LimitPitch(m_pitch + m_appliedOffset.pitch); }
float TVCameraController::ViewYaw() const { return LimitYaw(m_yaw + m_appliedOffset.yaw); }

void TVCameraController::SetPitchMin(float degrees)
{
    m_pitchMin = degrees;
    // Pulls the current pitch into the new range; widening the range later does not bring the old
    // pitch back.
    SetPitch(m_pitch);
}

void TVCameraController::SetPitchMax(float degrees)
{
    m_pitchMax = degrees;
    SetPitch(m_pitch);
}

void TVCameraController::SetYawMin(float degrees)
{
    m_yawMin = WrapLimit(degrees);
    SetYaw(m_yaw);
}

void TVCameraController::SetYawMax(float degrees)
{
    m_yawMax = WrapLimit(degrees);
    SetYaw(m_yaw);
}

void TVCameraController::SetYawLimits(float minDegrees, float maxDegrees)
{
    // Both limits are set before the yaw is limited. Going from 0..360 to 300..60 one at a time, a
    // yaw of 20 would first be forced to 300 and stay there, although the new range allows it.
    m_yawMin = WrapLimit(minDegrees);
    m_yawMax = WrapLimit(maxDegrees);
    SetYaw(m_yaw);
}

void TVCameraController::ResetAngleLimits()
{
    m_pitchMin = -90;
    m_pitchMax = 90;
    m_yawMin = 0;
    m_yawMax = 360;
    SetPitch(m_pitch);
    SetYaw(m_yaw);
}

void TVCameraController::SetFieldOfView(float degrees)
{
    m_fieldOfView = degrees;
    MarkProjectionChanged();
}

void TVCameraController::SetViewport(std::uint32_t width, std::uint32_t height)
{
    // A minimised window has no shape; keep the last one.
    if (width == 0 || height == 0)
        return;
    m_viewportWidth = width;
    m_viewportHeight = height;
    MarkProjectionChanged();
    Refresh();
}

void TVCameraController::Turn(std::int32_t dx, std::int32_t dy)
{
    const double radiansToDegrees = 1.0 / kDegreesToRadians;
    // The two speed factors give radians per unit of dx or dy, while the stored angles are in
    // degrees.
    const double speed = static_cast<double>(m_speed) * m_speedFactor * radiansToDegrees;
    // Zero movement is skipped so that it raises no flags. Positive dx lowers the yaw, which turns
    // the view clockwise seen from above.
    if (dx != 0)
        SetYaw(static_cast<float>(m_yaw - dx * speed));
    if (dy != 0)
        SetPitch(static_cast<float>(m_pitch + (m_invertY ? dy : -dy) * speed));
}

void TVCameraController::RebuildView()
{
    // The camera's own frame: roll about its view axis, then pitch about its
    // right axis; then the default frame (looking along +Y, +Z up); then yaw
    // about the world's Z axis, counter-clockwise from above, as the
    // rotation RotX(pitch) x RotZ(yaw) that behaviours place objects with.
    const float pitch = static_cast<float>(ViewPitch() * kDegreesToRadians);
    const float yaw = static_cast<float>(ViewYaw() * kDegreesToRadians);
    const float roll = static_cast<float>(m_roll * kDegreesToRadians);
    // Row 1 sends the camera's up axis to +Z and row 2 sends its backward axis to -Y, so forward
    // becomes +Y; right stays +X.
    static constexpr Matrix kLookAlongY = MatMake(1, 0, 0, 0,   //
                                                  0, 0, 1, 0,   //
                                                  0, -1, 0, 0,  //
                                                  0, 0, 0, 1);
    // With row vectors the leftmost rotation acts first. The order matters: yaw has to come last
    // to turn about the world's vertical axis whatever the pitch.
    const Matrix world = MatRotationZ(roll) * MatRotationX(pitch) * kLookAlongY * MatRotationZ(yaw);
    m_viewCamera.SetWorldMatrix(world);
    m_viewStale = false;
}

void TVCameraController::RebuildProjection()
{
    // Divided as doubles, since 600 / 800 in integers would be 0. The width must not be 0, which
    // is why SetViewport turns zero sizes away.
    m_viewCamera.SetPerspective(static_cast<float>(static_cast<double>(m_viewportHeight) / m_viewportWidth),
                                m_fieldOfView, kNearPlane, kFarPlane);
}

TVCamera& TVCameraController::GetViewCamera()
{
    // Brings only the view up to date. m_viewDirty stays set, so the next Refresh still uploads
    // and announces the change; a pending projection change also waits for it.
    if (m_viewStale)
        RebuildView();
    return m_viewCamera;
}

void TVCameraController::UseViewCamera(bool forced)
{
    // Called for its rebuild, so that the Apply below uploads a current view.
    GetViewCamera();
    if (m_current == &m_viewCamera && !forced)
        return;
    m_current = &m_viewCamera;
    m_current->Apply(m_transforms);
}

void TVCameraController::UseScreenCamera()
{
    m_current = &m_screenCamera;
    m_current->Apply(m_transforms);
}

TVCameraMove* TVCameraController::AddCameraMove(const TVCameraShake& shake)
{
    m_moves.push_back(std::make_unique<TVCameraMove>(shake));
    // Serials count up and are not reused, so a holder can ask HoldsCameraMove about a move that
    // may already be gone, without touching its pointer.
    m_moves.back()->m_serial = ++m_lastSerial;
    return m_moves.back().get();
}

void TVCameraController::RemoveCameraMove(std::uint64_t serial)
{
    for (const auto& move : m_moves)
        if (move->Serial() == serial) {
            // This erases from m_moves and invalidates the loop's iterator, hence the return right
            // after it.
            RemoveCameraMove(move.get());
            return;
        }
}

bool TVCameraController::HoldsCameraMove(std::uint64_t serial) const
{
    return std::ranges::any_of(m_moves, [serial](const auto& move) { return move->Serial() == serial; });
}

void TVCameraController::RemoveCameraMove(TVCameraMove* move)
{
    // Only addresses are compared, so null or a pointer not in the list removes nothing.
    const auto removed = std::erase_if(m_moves, [move](const auto& m) { return m.get() == move; });
    if (removed > 0) {
        m_appliedOffset = TotalOffset();
        MarkViewChanged();
    }
}

void TVCameraController::ClearCameraMoves()
{
    if (m_moves.empty())
        return;
    m_moves.clear();
    m_appliedOffset = {};
    MarkViewChanged();
}

TVAngleOffset TVCameraController::TotalOffset() const
{
    TVAngleOffset total;
    for (const auto& move : m_moves) {
        total.yaw += move->Offset().yaw;
        total.pitch += move->Offset().pitch;
    }
    return total;
}

void TVCameraController::UpdateCameraMoves(double dt)
{
    if (m_moves.empty())
        return;
    for (const auto& move : m_moves)
        move->Step(dt, m_random);
    // Finished moves go before the sum is taken, so their last offset does not linger in the view.
    std::erase_if(m_moves, [](const auto& m) { return m->IsFinished(); });
    const TVAngleOffset offset = TotalOffset();
    // An unchanged total causes no rebuild or event, for example when two moves cancel each other
    // out.
    if (offset.yaw != m_appliedOffset.yaw || offset.pitch != m_appliedOffset.pitch) {
        m_appliedOffset = offset;
        MarkViewChanged();
    }
}

void TVCameraController::ResetView(bool nodeLoaded)
{
    m_roll = 0;
    // Without a loaded node only the roll is reset. Zero still passes through the limits: a yaw
    // range of 90 to 180 gives 90.
    if (nodeLoaded) {
        m_pitch = LimitPitch(0);
        m_yaw = LimitYaw(0);
    }
    MarkViewChanged();
    MarkProjectionChanged();
    Refresh();
}

void TVCameraController::Update()
{
    // Moves step before Refresh, so their new offset shows in the same update. Without a clock
    // they step by 0.
    UpdateCameraMoves(m_clock != nullptr ? m_clock->Step() : 0.0);
    Refresh();
}

void TVCameraController::Refresh()
{
    const bool viewChanged = m_viewDirty;
    const bool projectionChanged = m_projectionDirty;
    if (!viewChanged && !projectionChanged)
        return;
    // Cleared before any handler runs, so a change made by a handler raises the flags anew and is
    // not lost.
    m_viewDirty = false;
    m_projectionDirty = false;
    if (viewChanged) {
        // GetViewCamera may have rebuilt the matrix already, yet the change still has to be
        // announced.
        if (m_viewStale)
            RebuildView();
        // While the screen camera is current its matrices must stay in the transform state;
        // UseViewCamera uploads the view later.
        if (m_current == &m_viewCamera)
            m_viewCamera.ApplyView(m_transforms);
        if (m_listenerSink != nullptr)
            m_listenerSink->UpdateListener(m_viewCamera);
        m_viewChanged.Fire(&m_viewCamera);
    }
    if (projectionChanged) {
        // Runs after the view event, so handlers of that event still see the previous projection
        // when both changed.
        RebuildProjection();
        if (m_current == &m_viewCamera)
            m_transforms.SetProjection(m_viewCamera.Projection());
        m_projectionChanged.Fire(&m_viewCamera);
    }
    // Fires once per pass, after both rebuilds, so it suits handlers that need view and projection
    // together.
    m_cameraChanged.Fire(&m_viewCamera);
}

}  // namespace vt
