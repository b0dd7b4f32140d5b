// Serves the keys "w1_z02_n010", "w1_z02_n030" and "w1_z02_n150".
#include "game/ages/zazuvur/observatory_telescope.h"

#include "core/camera/camera_controller.h"
#include "core/camera/mouse_input.h"
#include "core/object/scene.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/effects/lens_effect.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// A behaviour activated without bound lines has empty arrays. Index 0 is then already past the
// end, and Element turns that into nil instead of an out-of-range read.
TVVideoSurface* PanelAt(const std::vector<std::unique_ptr<TVVideoSurfaceRef>>& panels, std::size_t i)
{
    TVVideoSurfaceRef* panel = Element(panels, i);
    return panel != nullptr ? panel->Get() : nullptr;
}

// Videos are resolved as whatever class they are, while PanelAt asks for a video surface and so
// raises the invalid cast when the name leads to something else.
TVBase* VideoAt(const std::vector<std::unique_ptr<TVBaseRef>>& videos, std::size_t i)
{
    TVBaseRef* video = Element(videos, i);
    return video != nullptr ? video->Resolve() : nullptr;
}

}  // namespace

// --- the entrance -------------------------------------------------------------------

w1_z02_n010::w1_z02_n010(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

void w1_z02_n010::BindReferences()
{
    BindRef(m_lever_panel, "m_lever_panel");
    BindRef(m_lever_panel_video, "m_lever_panel_video");
    m_iris_panel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_iris_panel", kIrisHalves);
    m_iris_panel_video = BindArrayOf<TVBaseRef>(*this, "m_iris_panel_video", kIrisHalves);
    BindRef(m_irisHotspot, "m_irisHotspot");
    BindUnusedRefs(*this, m_unused, {"m_rail", "m_railHotspot"});
    // The array has one element for each iris half, so it cannot go through BindUnusedRefs, which
    // binds single members.
    for (auto& reference : BindArrayOf<TVBaseRef>(*this, "m_iris_panel_video_kf_open", kIrisHalves))
        m_unused.push_back(std::move(reference));
    m_timer_length = MemberOr<std::uint32_t>("m_timer_length", 0);
    m_railSensitivity = MemberOr<float>("m_railSensitivity", 0.0f);
}

void w1_z02_n010::Activate()
{
    // This is done at each activation, so the iris cannot be clicked on arrival whatever state the
    // hotspot was left in.
    EnableObject(Typed(m_irisHotspot), false);
    // Panel and video are paired by index. A half with a missing panel or video passes nil for it,
    // and the loop still goes on to the other half.
    for (std::size_t i = 0; i < kIrisHalves; ++i)
        PanelSetStateVideo(PanelAt(m_iris_panel, i), VideoAt(m_iris_panel_video, i));
    PanelSetStateVideo(Typed(m_lever_panel), Resolved(m_lever_panel_video));
}

// --- the slider ---------------------------------------------------------------------

w1_z02_n030::w1_z02_n030(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z02_n030::BindReferences()
{
    BindRef(m_slider_panel, "m_slider_panel");
    BindRef(m_slider_panel_video, "m_slider_panel_video");
    BindRef(m_sliderPosition_variable, "m_sliderPosition_variable");
}

// A saved position outside 0..1, or none at all, is held to the video by
// the fraction rule.
void w1_z02_n030::Activate()
{
    const float t = GetVariableF32(Typed(m_sliderPosition_variable), m_context.warnings);
    // Resolved once and used twice, so the video moved below is the very one put on the panel.
    TVBase* video = Resolved(m_slider_panel_video);
    PanelSetStateVideo(Typed(m_slider_panel), video);
    // The position is a fraction of the video, not a frame number: 0.5 asks for the middle however
    // many frames the video has. A change in the video's length therefore needs no change to saved
    // positions.
    VideoGotoFraction(video, t);
}

// --- the telescope view -------------------------------------------------------------

w1_z02_n150::w1_z02_n150(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z02_n150::BindReferences()
{
    BindRef(m_main_panel, "m_main_panel");
    BindRef(m_vert_panel, "m_vert_panel");
    BindRef(m_horiz_panel, "m_horiz_panel");
    BindRef(m_needle_vert_panel, "m_needle_vert_panel");
    BindRef(m_needle_horiz_panel, "m_needle_horiz_panel");
    BindRef(m_main_panel_video, "m_main_panel_video");
    BindRef(m_vert_panel_video, "m_vert_panel_video");
    BindRef(m_horiz_panel_video, "m_horiz_panel_video");
    BindRef(m_needle_vert_panel_video, "m_needle_vert_panel_video");
    BindRef(m_needle_horiz_panel_video, "m_needle_horiz_panel_video");
    BindRef(m_crystal_button, "m_crystal_button");
    BindRef(m_crystal_button_state, "m_crystal_button_state");
    BindRef(m_crystal_button_state_pressedIn, "m_crystal_button_state_pressedIn");
    BindRef(m_antennaActivated_variable, "m_antennaActivated_variable");
    BindRef(m_buttonGlow, "m_buttonGlow");
    BindRef(m_hotspotLeft, "m_hotspotLeft");
    BindRef(m_hotspotRight, "m_hotspotRight");
    BindRef(m_lensGeometry, "m_lensGeometry");
    BindRef(m_lensGeometryHighLight, "m_lensGeometryHighLight");
    BindRef(m_lensGeometryMoonHighLight, "m_lensGeometryMoonHighLight");
    // A line that is absent leaves its limit at 0. With neither present, Activate hands the camera
    // a range of 0 to 0.
    m_minPitch = MemberOr<float>("m_minPitch", 0.0f);
    m_maxPitch = MemberOr<float>("m_maxPitch", 0.0f);
    BindUnusedRefs(*this, m_unused, {"m_railRight", "m_railLeft"});
    // Counts and factors go into separate lists because each member is read as the type asked for,
    // whole numbers here and floats below.
    for (std::string_view member : {"m_railContextualState", "m_railGrabState"})
        m_unusedCounts.push_back(MemberOr<std::uint32_t>(member, 0));
    for (std::string_view member : {"m_sensitivity", "m_yawForceMultiplier", "m_pitchForceMultiplier",
                                    "m_inertiaLevel", "m_lensCameraDistance"})
        m_unusedFactors.push_back(MemberOr<float>(member, 0.0f));
}

// The list is built anew at each call from the current references, and any entry may be nil, so
// the caller has to test each one. The three lens geometries are left out; they go to the lens
// effect instead.
std::vector<TVDrawable*> w1_z02_n150::FixedDrawables() const
{
    return {Typed(m_main_panel),  Typed(m_vert_panel),     Typed(m_horiz_panel),
            Typed(m_needle_vert_panel), Typed(m_needle_horiz_panel), Typed(m_hotspotLeft),
            Typed(m_hotspotRight), Typed(m_crystal_button), Typed(m_buttonGlow)};
}

void w1_z02_n150::Activate()
{
    Scene().FrameEvent().Add<&w1_z02_n150::ReleaseMouseOnce>(this);
    TVVideoSurface* button = Typed(m_crystal_button);
    TVBase* buttonState = Resolved(m_crystal_button_state);
    // With the antenna activated, the button is shown at the frame given by its pressed-in
    // variable, and the glow's visibility is left as it stands. Otherwise the button gets its
    // plain state and the glow is hidden.
    if (GetVariableBool(Typed(m_antennaActivated_variable), m_context.warnings)) {
        PanelSetStateVideoFromVariable(button, buttonState, Typed(m_crystal_button_state_pressedIn));
    } else {
        PanelSetStateVideo(button, buttonState);
        GeometrySetVisibility(Typed(m_buttonGlow), false);
    }
    PanelSetStateVideo(Typed(m_main_panel), Resolved(m_main_panel_video));
    PanelSetStateVideo(Typed(m_vert_panel), Resolved(m_vert_panel_video));
    PanelSetStateVideo(Typed(m_horiz_panel), Resolved(m_horiz_panel_video));
    PanelSetStateVideo(Typed(m_needle_vert_panel), Resolved(m_needle_vert_panel_video));
    PanelSetStateVideo(Typed(m_needle_horiz_panel), Resolved(m_needle_horiz_panel_video));
    for (TVDrawable* drawable : FixedDrawables())
        if (drawable != nullptr)
            drawable->SetFixedToScreen(true);
    // Cameras, lens and input are each optional in the context. Without a camera controller the
    // panels and the lens are still set up, and Deactivate makes the same tests.
    if (TVCameraController* cameras = m_context.cameras) {
        cameras->SetPitch(kStartPitch);
        cameras->SetYaw(kStartYaw);
        cameras->SetPitchMin(m_minPitch);
        cameras->SetPitchMax(m_maxPitch);
        m_savedPitch = cameras->Pitch();
        m_savedYaw = cameras->Yaw();
    }
    if (TVLensEffect* lens = m_context.lens) {
        // The lens gets its three geometries before it is switched on, so it does not run with
        // none or with another node's. Any of them may be nil when its reference is missing.
        lens->SetGeometry(Typed(m_lensGeometry));
        lens->SetHighlightGeometry(Typed(m_lensGeometryHighLight));
        lens->SetOverlayGeometry(Typed(m_lensGeometryMoonHighLight));
        lens->SetEnabled(true);
    }
}

void w1_z02_n150::ReleaseMouseOnce()
{
    Scene().FrameEvent().Remove<&w1_z02_n150::ReleaseMouseOnce>(this);
    if (TVInputManager* input = m_context.input) {
        // Suspending mouse look is undone in Deactivate, so the two calls belong together: without
        // the other one, the mouse would no longer turn the view after this node is left. The
        // released capture is not taken back there.
        input->SetMouseLookSuspended(true);
        input->ReleaseCapture();
    }
}

// The drawables stay fixed to the screen: they belong to this node alone.
void w1_z02_n150::Deactivate()
{
    TVCameraController* cameras = m_context.cameras;
    // The pitch limits are lifted first and the angles set last, so the angles below are set with
    // this node's range no longer in force.
    if (cameras != nullptr)
        cameras->ResetAngleLimits();
    if (TVLensEffect* lens = m_context.lens) {
        // The reverse of the order in Activate: off first, then emptied. The lens belongs to the
        // context, not to this node, so the geometry pointers lent to it are taken back on
        // leaving.
        lens->SetEnabled(false);
        lens->ClearGeometries();
    }
    if (TVInputManager* input = m_context.input)
        input->SetMouseLookSuspended(false);
    if (cameras != nullptr) {
        cameras->SetPitch(m_savedPitch);
        cameras->SetYaw(m_savedYaw);
    }
}

}  // namespace vt
