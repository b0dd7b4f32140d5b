// Serves the key "w2_z06_n180".
#include "game/ages/vorer/telescope_lens_view.h"

#include "core/camera/camera_controller.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/interpolator_value.h"
#include "render/effects/screen_effects.h"
#include "render/frame/click_dispatcher.h"
#include "render/frame/hand_click_overlay.h"
#include "render/render_contexts.h"

namespace vt {

w2_z06_n180::w2_z06_n180(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z06_n180::BindReferences()
{
    ReadMember(m_MinPitch, "m_MinPitch", 0.0f);
    ReadMember(m_MaxPitch, "m_MaxPitch", 0.0f);
    ReadMember(m_MinYaw, "m_MinYaw", 0.0f);
    ReadMember(m_MaxYaw, "m_MaxYaw", 0.0f);
    ReadMember(m_InitialYaw, "m_InitialYaw", 0.0f);
    ReadMember(m_InitialPitch, "m_InitialPitch", 0.0f);
    ReadMember(m_MinFOV, "m_MinFOV", 0.0f);
    ReadMember(m_MaxFOV, "m_MaxFOV", 0.0f);
    ReadMember(m_Inertia, "m_Inertia", 0.0f);
    ReadMember(m_MouseSensitivity, "m_MouseSensitivity", 0.0f);
    BindRef(m_fovinterpolator, "m_fovinterpolator");
    BindRef(m_fovinterpolatorR, "m_fovinterpolatorR");
    ReadMember(m_shakeAmplitude, "m_shakeAmplitude", 0.0f);
    ReadMember(m_shakeFrequency, "m_shakeFrequency", 0.0f);
    ReadMember(m_shakeTheta, "m_shakeTheta", 0.0f);
    ReadMember(m_shakeChaos, "m_shakeChaos", 0.0f);
    ReadMember(m_world, "m_world", std::uint8_t{0});
    ReadMember(m_zone, "m_zone", std::uint8_t{0});
    ReadMember(m_node, "m_node", std::uint8_t{0});
    BindRef(m_lensGeometry, "m_lensGeometry");
    BindRef(m_lensGeometryHighLight, "m_lensGeometryHighLight");
    ReadMember(m_lensCameraDistance, "m_lensCameraDistance", 0.0f);
}

void w2_z06_n180::Activate()
{
    // Activate replaces camera settings that belong to the panorama, so each value it overwrites
    // is stored first and Deactivate can hand it back.
    m_active = true;
    if (m_context.clicks != nullptr)
        m_context.clicks->SetClickHandler<&w2_z06_n180::OnClick>(this);
    SetHandShown(false);

    TVCameraController* cameras = m_context.cameras;
    // The four limits must be read before the setters below run, or Deactivate would restore the
    // telescope's own range. The initialiser follows the field order of Limits: pitch minimum,
    // pitch maximum, yaw minimum, yaw maximum.
    m_savedLimits = {GetCameraPitchMin(cameras), GetCameraPitchMax(cameras), GetCameraYawMin(cameras),
                     GetCameraYawMax(cameras)};
    if (cameras != nullptr)
        m_savedFieldOfView = cameras->FieldOfView();
    // The limits go in before the starting angles, so that the angles are set under the
    // telescope's range and not under the one just saved.
    SetCameraPitchMin(cameras, m_MinPitch);
    SetCameraPitchMax(cameras, m_MaxPitch);
    SetCameraYawMin(cameras, m_MinYaw);
    SetCameraYawMax(cameras, m_MaxYaw);
    CameraSetPitch(cameras, m_InitialPitch);
    CameraSetYaw(cameras, m_InitialYaw);

    // The events keep one record per object and method, however often the
    // node activates; the object leaves them when it dies.
    if (TVInterpolatorObject* zoomIn = Target(m_fovinterpolator)) {
        // Each interpolator has its own value handler, which tells the two sources apart, while
        // both share OnZoomFinished, which treats them alike.
        zoomIn->AddValueHandler<&w2_z06_n180::OnZoomInValue>(this);
        zoomIn->AddFinishedHandler<&w2_z06_n180::OnZoomFinished>(this);
    }
    if (TVInterpolatorObject* zoomBack = Target(m_fovinterpolatorR)) {
        zoomBack->AddValueHandler<&w2_z06_n180::OnZoomBackValue>(this);
        zoomBack->AddFinishedHandler<&w2_z06_n180::OnZoomFinished>(this);
    }
    // Every activation begins with a zoom in, even if the last visit ended zoomed in, because
    // Deactivate has restored the field of view since.
    m_zoomInNext = true;
    ShowLens();
}

void w2_z06_n180::Deactivate()
{
    // This is cleared before the field of view is restored, so SetFieldOfView drops any value that
    // a zoom still delivers from here on.
    m_active = false;
    if (m_context.clicks != nullptr)
        m_context.clicks->SetClickHandler(nullptr, nullptr);
    TVCameraController* cameras = m_context.cameras;
    // These are the values Activate saved, so this relies on Activate having run before; until
    // then m_savedLimits holds zeros.
    SetCameraPitchMin(cameras, m_savedLimits.pitchMin);
    SetCameraPitchMax(cameras, m_savedLimits.pitchMax);
    SetCameraYawMin(cameras, m_savedLimits.yawMin);
    SetCameraYawMax(cameras, m_savedLimits.yawMax);
    SetHandShown(true);
    CameraSetFOV(cameras, m_savedFieldOfView);
    HideLens();
}

void w2_z06_n180::OnClick()
{
    if (!m_ready)
        return;
    // A zoom without its interpolator would never end and leave every later
    // click ignored: such a click does nothing at all.
    TVInterpolatorObject* zoom = Target(m_zoomInNext ? m_fovinterpolator : m_fovinterpolatorR);
    if (zoom == nullptr)
        return;
    // The flag drops before the play starts, because OnZoomFinished is what raises it again.
    // Clearing it after InterpolatorPlay could overwrite a finish that had already been reported.
    m_ready = false;
    // Stop and reset come before the play so that the zoom runs from its beginning, wherever the
    // interpolator stood.
    InterpolatorStop(zoom);
    InterpolatorReset(zoom);
    InterpolatorPlay(zoom);
}

void w2_z06_n180::OnZoomInValue(TVInterpolatorValueKind kind, const void* value)
{
    // Only the interpolator whose turn it is may move the camera. The flag keeps its value through
    // a running zoom and is flipped by OnZoomFinished at the end.
    if (m_zoomInNext)
        SetFieldOfView(kind, value);
}

void w2_z06_n180::OnZoomBackValue(TVInterpolatorValueKind kind, const void* value)
{
    if (!m_zoomInNext)
        SetFieldOfView(kind, value);
}

void w2_z06_n180::SetFieldOfView(TVInterpolatorValueKind kind, const void* value)
{
    if (m_active)
        CameraSetFOV(m_context.cameras, static_cast<float>(InterpolatorValue(kind, value)));
}

void w2_z06_n180::OnZoomFinished(TVBase*)
{
    TVInterpolatorObject* zoomIn = Target(m_fovinterpolator);
    TVInterpolatorObject* zoomBack = Target(m_fovinterpolatorR);
    // Whichever zoom ended, both are stopped and rewound, so the sender is not needed.
    InterpolatorStop(zoomIn);
    InterpolatorReset(zoomIn);
    InterpolatorStop(zoomBack);
    InterpolatorReset(zoomBack);
    m_ready = true;
    // The flip makes the clicks alternate: the first plays m_fovinterpolator and leaves false, the
    // second plays m_fovinterpolatorR and leaves true, the third zooms in again.
    m_zoomInNext = !m_zoomInNext;
}

void w2_z06_n180::ShowLens()
{
    if (m_context.render == nullptr)
        return;
    TVLensEffect& lens = m_context.render->Effects().Lens();
    lens.SetGeometry(Target(m_lensGeometry));
    lens.SetHighlightGeometry(Target(m_lensGeometryHighLight));
    lens.SetCameraDistance(m_lensCameraDistance);
    // The lens is switched on last, once both geometries and the distance are in place.
    lens.SetEnabled(true);
}

void w2_z06_n180::HideLens()
{
    // The geometries stay with the lens, which forgets each when it dies.
    if (m_context.render != nullptr)
        m_context.render->Effects().Lens().SetEnabled(false);
}

void w2_z06_n180::SetHandShown(bool shown)
{
    if (m_context.render != nullptr)
        m_context.render->HandClickOverlay().SetHandShown(shown);
}

}  // namespace vt
