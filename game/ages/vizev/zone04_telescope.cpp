// Serves the key "w3_z04_n200".
#include "game/ages/vizev/zone04_telescope.h"

#include <string>

#include "core/camera/camera_controller.h"
#include "core/camera/mouse_input.h"
#include "core/log.h"
#include "game/kit/behaviour_context.h"
#include "render/video/video_procedures.h"

namespace vt {

// Holds the camera to a fixed, narrowly limited view while the node is active, and puts the
// earlier view back afterwards. BindMembers reads the limits and binds the panels, Start suspends
// mouse look, shows the panels, saves the camera angles and applies its own, and Stop undoes the
// camera and mouse changes. The saved angles are the state that links Start to Stop, so the two
// must run as a pair. The gauge is set once per Start from the saved tension and does not follow
// later changes.
w3_z04_n200::w3_z04_n200(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
    SubscribeStop();
}

void w3_z04_n200::BindMembers()
{
    // A limit that is absent reads as 0, so a node with none of the four would be given a range of
    // 0 to 0 on both axes.
    m_minYaw = MemberOr<float>("m_minYaw", 0.0f);
    m_maxYaw = MemberOr<float>("m_maxYaw", 0.0f);
    m_minPitch = MemberOr<float>("m_minPitch", 0.0f);
    m_maxPitch = MemberOr<float>("m_maxPitch", 0.0f);
    m_backgroundPanels = BindArray("m_telescopeBackground_panel", kBackgroundPanels);
    m_backgroundStates = BindArray("m_telescopeBackground_panel_state", kBackgroundPanels);
    m_zoomPanels = BindArray("m_zoom_panel", kZoomPanels);
    m_zoomStates = BindArray("m_zoom_panel_state", kZoomPanels);
    m_gauge = Bind("m_tensiometre_slide");
    m_gaugeVideo = Bind("m_tensiometre_slide_video");
    m_gaugeFrames = BindArray("m_tensiometre_slide_video_KF", kTensionFrames);
    m_tension = Bind("m_tension");
    BindUnusedMembers();
}

void w3_z04_n200::BindUnusedMembers()
{
    for (std::string_view member : {"m_yawZoomObjLookAt", "m_pitchZoomObjLookAt", "m_yawZoomObj", "m_pitchZoomObj"})
        BindUnusedArray(member, kZoomPanels);
    ReadUnusedFloats({"m_sensitivity", "m_yawForceMultiplier", "m_pitchForceMultiplier", "m_inertiaLevel"});
    for (std::string_view member : {"geometryToHide", "m_fovinterpolator", "m_fovinterpolatorR"})
        BindUnusedArray(member, 2);
    BindUnused({"m_background_wdg", "m_black_wdg", "m_buttonUp_wdg", "m_buttonLeft_wdg", "m_buttonDown_wdg",
                "m_buttonRight_wdg", "m_buttonCenter_wdg", "m_buttonUp_video", "m_buttonLeft_video",
                "m_buttonDown_video", "m_buttonRight_video", "m_buttonCenter_video", "m_buttonUp_video_pressed_kf",
                "m_buttonLeft_video_pressed_kf", "m_buttonDown_video_pressed_kf", "m_buttonRight_video_pressed_kf",
                "m_buttonCenter_video_pressed_kf", "m_zooomIn_sound", "m_zooomOut_sound"});
}

void w3_z04_n200::Start()
{
    // Input and cameras are each checked separately here and in Stop, so the panels and gauge are
    // still set up when either is absent.
    if (TVInputManager* input = m_context.input) {
        input->SetMouseLookSuspended(true);
        input->ReleaseCapture();
    }
    for (std::size_t i = 0; i < kBackgroundPanels; ++i)
        Show(*m_backgroundPanels[i], *m_backgroundStates[i]);
    for (std::size_t i = 0; i < kZoomPanels; ++i)
        Show(*m_zoomPanels[i], *m_zoomStates[i]);
    if (TVCameraController* cameras = m_context.cameras) {
        // The angles are saved before any limit or fixed angle is set; saved later, they would be
        // the telescope's own view and Stop would return the player to that.
        m_savedPitch = cameras->Pitch();
        m_savedYaw = cameras->Yaw();
        cameras->SetPitchMax(m_maxPitch);
        cameras->SetPitchMin(m_minPitch);
        cameras->SetYawLimits(m_minYaw, m_maxYaw);
        cameras->SetYaw(kViewYaw);
        cameras->SetPitch(kViewPitch);
    }
    ShowTension();
}

void w3_z04_n200::ShowTension() const
{
    // The gauge is shown before the tension is checked, so a value without a frame still leaves it
    // visible.
    Show(*m_gauge, *m_gaugeVideo);
    const int tension = ReadState(*m_tension, TVValueKind::U8);
    // Valid tensions are 0 to 8, one for each of the nine frames. Tension 8 picks the last
    // element, while 9 would index past the array and so logs a warning and returns.
    if (tension >= static_cast<int>(kTensionFrames)) {
        TVLog::WarningLine(Name() + ": the gauge has no frame for tension " + std::to_string(tension) +
                           "; it keeps its frame");
        return;
    }
    BaseVideoGotoFrame(m_gaugeVideo->Resolve(), KeyFrame(*m_gaugeFrames[static_cast<std::size_t>(tension)]));
}

void w3_z04_n200::Stop()
{
    if (TVCameraController* cameras = m_context.cameras) {
        // The limits are reset before the angles are restored, because the saved view may lie
        // outside the telescope's narrow range.
        cameras->ResetAngleLimits();
        cameras->SetPitch(m_savedPitch);
        cameras->SetYaw(m_savedYaw);
    }
    // Mouse look is given back even when there was no camera to restore, matching the separate
    // check in Start.
    if (m_context.input != nullptr)
        m_context.input->SetMouseLookSuspended(false);
}

}  // namespace vt
