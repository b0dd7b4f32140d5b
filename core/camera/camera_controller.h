#pragma once
// The panorama camera of the node being viewed. The user turns it with the
// mouse, behaviours limit, set and shake it, and once per frame it rebuilds the
// view and projection of its perspective camera and tells the listeners.
//
// Angles are in degrees. Yaw 0 looks along +Y, yaw 90 along -X (counter-
// clockwise seen from above, +Z up), the sense in which the game's data and
// behaviours give yaws; pitch 90 looks straight up; roll turns the picture about
// the view direction. The angles set through the setters are the base angles;
// camera shakes add their offsets on top when the view is built, limited the
// same way, so that a shake never changes the base angle.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/camera/camera.h"
#include "core/camera/camera_move.h"
#include "core/object/event.h"

namespace vt {

class TVClock;
class TVProgramRandom;
class TVTransformState;

// Handlers receive the view camera.
using TVCameraEvent = TVEventKind<void(TVCamera* camera)>;

// Where the camera's position and orientation go after every view change: the
// sound listener, filled by the sound subsystem.
class TVCameraListenerSink {
public:
    virtual ~TVCameraListenerSink() = default;
    virtual void UpdateListener(const TVCamera& viewCamera) = 0;
};

class TVCameraController : public TVEventTarget {
public:
    static constexpr float kDefaultSpeed = 0.0018f;  // radians per mouse count
    static constexpr float kDefaultFieldOfView = 90.0f;
    static constexpr float kNearPlane = 0.1f;
    static constexpr float kFarPlane = 2000.0f;

    // Registry, transform state, clock and generator are not owned and must
    // outlive the controller. Without a clock, camera moves do not advance;
    // without the program's generator their swings stay level.
    TVCameraController(TVEventRegistry* registry, TVTransformState& transforms, const TVClock* clock,
                       TVProgramRandom* random = nullptr);
    ~TVCameraController();
    TVCameraController(const TVCameraController&) = delete;
    TVCameraController& operator=(const TVCameraController&) = delete;

    // Base angles.
    void SetPitch(float degrees);
    void SetYaw(float degrees);
    void SetRoll(float degrees);
    float Pitch() const { return m_pitch; }
    float Yaw() const { return m_yaw; }
    float Roll() const { return m_roll; }
    float PitchRadians() const;
    float YawRadians() const;
    float RollRadians() const;
    // The angles the view shows: base plus shake offsets, limited.
    float ViewPitch() const;
    float ViewYaw() const;

    void SetPitchMin(float degrees);
    void SetPitchMax(float degrees);
    // Limits are taken into 0..360; when min > max the allowed range wraps past
    // 360 (300..60 allows 300..360 and 0..60).
    void SetYawMin(float degrees);
    void SetYawMax(float degrees);
    void SetYawLimits(float minDegrees, float maxDegrees);
    // Pitch -90..90, yaw 0..360.
    void ResetAngleLimits();
    float PitchMin() const { return m_pitchMin; }
    float PitchMax() const { return m_pitchMax; }
    float YawMin() const { return m_yawMin; }
    float YawMax() const { return m_yawMax; }

    // The horizontal field of view.
    void SetFieldOfView(float degrees);
    float FieldOfView() const { return m_fieldOfView; }
    // The viewport in pixels; the projection follows at once.
    void SetViewport(std::uint32_t width, std::uint32_t height);
    std::uint32_t ViewportWidth() const { return m_viewportWidth; }
    std::uint32_t ViewportHeight() const { return m_viewportHeight; }
    // A handler for the screen-size event.
    void OnScreenSizeChanged(std::uint32_t width, std::uint32_t height) { SetViewport(width, height); }

    void SetSpeed(float radiansPerCount) { m_speed = radiansPerCount; }
    void SetSpeedFactor(float factor) { m_speedFactor = factor; }
    float Speed() const { return m_speed; }
    float SpeedFactor() const { return m_speedFactor; }
    float EffectiveSpeed() const { return m_speed * m_speedFactor; }
    void SetInvertY(bool invert) { m_invertY = invert; }
    bool InvertY() const { return m_invertY; }
    // Mouse motion in device counts: right turns right (the yaw falls),
    // forward (up the screen, dy < 0) looks up unless Y is inverted.
    void Turn(std::int32_t dx, std::int32_t dy);

    template <auto Method, class T>
    void AddViewChangedHandler(T* object, std::uint32_t tag = 0) { m_viewChanged.Add<Method>(object, tag); }
    template <auto Method, class T>
    void RemoveViewChangedHandler(T* object) { m_viewChanged.Remove<Method>(object); }
    template <auto Method, class T>
    void AddProjectionChangedHandler(T* object, std::uint32_t tag = 0) { m_projectionChanged.Add<Method>(object, tag); }
    template <auto Method, class T>
    void RemoveProjectionChangedHandler(T* object) { m_projectionChanged.Remove<Method>(object); }
    template <auto Method, class T>
    void AddCameraChangedHandler(T* object, std::uint32_t tag = 0) { m_cameraChanged.Add<Method>(object, tag); }
    template <auto Method, class T>
    void RemoveCameraChangedHandler(T* object) { m_cameraChanged.Remove<Method>(object); }
    TVCameraEvent& ViewChanged() { return m_viewChanged; }
    TVCameraEvent& ProjectionChanged() { return m_projectionChanged; }
    TVCameraEvent& CameraChanged() { return m_cameraChanged; }

    // Make the perspective or the full-screen overlay camera current and set
    // its matrices through the transform state. The view camera's are set
    // when another camera was current, or when forced: where a drawing may
    // have set matrices of its own behind the controller's back (the frame's
    // start, after the screen effects and the interface).
    void UseViewCamera(bool forced);
    void UseScreenCamera();
    // The view camera with its view brought up to date.
    TVCamera& GetViewCamera();
    TVCamera& GetScreenCamera() { return m_screenCamera; }
    // Where the cameras set their matrices.
    TVTransformState& Transforms() const { return m_transforms; }
    TVCamera& GetCurrentCamera() { return *m_current; }

    // The controller owns its moves; the pointer stays valid until the move
    // ends or is removed.
    TVCameraMove* AddCameraMove(const TVCameraShake& shake);
    void RemoveCameraMove(TVCameraMove* move);
    // A holder that may outlive its move keeps the move's serial instead of
    // its address: once the controller has freed the move the serial names
    // nothing, while a freed address may come back for another move.
    void RemoveCameraMove(std::uint64_t serial);
    bool HoldsCameraMove(std::uint64_t serial) const;
    void ClearCameraMoves();
    std::size_t CameraMoveCount() const { return m_moves.size(); }
    void UpdateCameraMoves(double dt);

    // Roll 0, and pitch and yaw 0 when a node is loaded; view and projection
    // are rebuilt and announced at once.
    void ResetView(bool nodeLoaded = true);
    // Once per frame: step the moves by the clock's step, then rebuild what
    // changed and fire the events.
    void Update();
    // Rebuild what changed and fire the events, without stepping the moves.
    void Refresh();

    void SetListenerSink(TVCameraListenerSink* sink) { m_listenerSink = sink; }

private:
    float LimitPitch(float degrees) const;
    float LimitYaw(float degrees) const;
    void MarkViewChanged();
    void MarkProjectionChanged();
    void RebuildView();
    void RebuildProjection();
    TVAngleOffset TotalOffset() const;

    TVTransformState& m_transforms;
    const TVClock* m_clock;
    TVCameraListenerSink* m_listenerSink = nullptr;

    float m_pitch = 0;
    float m_yaw = 0;
    float m_roll = 0;
    float m_pitchMin = -90;
    float m_pitchMax = 90;
    float m_yawMin = 0;
    float m_yawMax = 360;
    float m_fieldOfView = kDefaultFieldOfView;
    float m_speed = kDefaultSpeed;
    float m_speedFactor = 1;
    bool m_invertY = false;
    // 4:3 until the first viewport arrives.
    std::uint32_t m_viewportWidth = 800;
    std::uint32_t m_viewportHeight = 600;

    TVCamera m_viewCamera;
    TVCamera m_screenCamera;
    TVCamera* m_current = &m_viewCamera;

    TVCameraEvent m_viewChanged;
    TVCameraEvent m_projectionChanged;
    TVCameraEvent m_cameraChanged;
    // Events still to fire, and matrices still to rebuild (GetViewCamera
    // rebuilds without firing).
    bool m_viewDirty = true;
    bool m_projectionDirty = true;
    bool m_viewStale = true;

    std::vector<std::unique_ptr<TVCameraMove>> m_moves;
    TVAngleOffset m_appliedOffset;
    TVProgramRandom* m_random;
    std::uint64_t m_lastSerial = 0;
};

}  // namespace vt
