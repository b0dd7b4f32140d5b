// Serves the keys "w2_z05_n130", "w2_z05_n140", "w2_z05_n150",
// "w2_z05_n160", "w2_z05_n170" and "w2_z05_n171".
#include "game/ages/vorer/omnis_compass_luminous.h"

#include <span>

#include "core/animation/interpolator_object.h"
#include "core/loading/node_loader.h"
#include "core/math/program_random.h"
#include "core/script/engine_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// The optimisation type of the omnis' videos, which leave the video
// manager with their node.
constexpr std::uint32_t kNodeVideoOptimisation = 3;

}  // namespace

// --- the idling omni --------------------------------------------------------------------

OmniIdleNode::OmniIdleNode(const TVBehaviourContext& context, Entry entry, bool optimised)
    : ForestNode(context), m_entry(entry), m_optimised(optimised)
{
}

// A child calls this from its own BindReferences: StartOmniIdle and both handlers reach the panel
// and the four videos only through the references bound here.
void OmniIdleNode::BindOmniIdleSet()
{
    BindRef(m_omni6_panel, "m_omni6_panel");
    BindRefArray<TVBaseRef>(m_omni6_panel_state, "m_omni6_panel_state");
}

// Puts the entry video on the panel without playing it; the first play comes from OnOmniInView.
// From then on each stop leads to OnIdleStopped, which starts the next video, so the omni keeps
// idling with no timer or tick.
void OmniIdleNode::StartOmniIdle()
{
    PanelSetStateVideo(Target(m_omni6_panel), Target(m_omni6_panel_state[0]));
    if (TVVideoSurface* panel = Target(m_omni6_panel))
        panel->SubscribeInView<&OmniIdleNode::OnOmniInView>(this);
    // The entry video at index 0 is in this loop too: its stop is what hands over from the entry
    // to the random idling.
    for (const auto& state : m_omni6_panel_state) {
        VideoWaitSignalStop(Target(state), TVNotifyEvent::Bind<&OmniIdleNode::OnIdleStopped>(this, 0));
        // Set only for children built with optimised true; n140 passes false and leaves its
        // videos' type alone.
        if (m_optimised)
            VideoSetOptimizationType(Target(state), kNodeVideoOptimisation);
    }
}

// Draws 0 to 3, so the entry video and the video that has just ended can both come up again. It is
// virtual because n160 keeps the entry video out of the draw.
std::size_t OmniIdleNode::NextIdle()
{
    return m_context.random.Next(kIdleVideos);
}

// The sender and the tag are ignored, since the same draw follows whichever video ended. The new
// video goes on the panel before it plays, and its own stop calls this again.
void OmniIdleNode::OnIdleStopped(TVBase*, std::uint32_t)
{
    TVBase* video = Target(m_omni6_panel_state[NextIdle()]);
    PanelSetStateVideo(Target(m_omni6_panel), video);
    VideoPlay(video);
}

void OmniIdleNode::OnOmniInView(TVBase* panel, std::uint32_t)
{
    // With Entry::Once the handler leaves the panel's event at the first sighting, so looking away
    // and back doesn't restart the entry over a running idle video. With WheneverSeen it stays
    // joined. The cast is needed because the sender arrives as a plain TVBase.
    if (m_entry == Entry::Once)
        if (auto* surface = dynamic_cast<TVVideoSurface*>(panel))
            surface->UnsubscribeInView<&OmniIdleNode::OnOmniInView>(this);
    VideoPlay(Target(m_omni6_panel_state[0]));
}

// --- w2_z05_n130: the compass -----------------------------------------------------------

w2_z05_n130::w2_z05_n130(const TVBehaviourContext& context) : ForestNode(context) {}

void w2_z05_n130::BindReferences()
{
    BindRef(m_boussole_panel, "m_boussole_panel");
    BindRef(m_boussole_panel_video, "m_boussole_panel_video");
}

// Only sets the video on the panel; no play is asked for here.
void w2_z05_n130::Activate()
{
    PanelSetStateVideo(Target(m_boussole_panel), Target(m_boussole_panel_video));
}

// --- w2_z05_n140 .. n160: omnis ---------------------------------------------------------

w2_z05_n140::w2_z05_n140(const TVBehaviourContext& context) : OmniIdleNode(context, Entry::WheneverSeen, false) {}

void w2_z05_n140::BindReferences()
{
    BindOmniIdleSet();
}

// Nothing is tested first: this node's omni is there whatever the game state.
void w2_z05_n140::Activate()
{
    StartOmniIdle();
}

w2_z05_n150::w2_z05_n150(const TVBehaviourContext& context) : OmniIdleNode(context, Entry::Once, true) {}

void w2_z05_n150::BindReferences()
{
    BindRef(m_omni_panel, "m_omni_panel");
    BindRef(m_omni_panel_state, "m_omni_panel_state");
    BindOmniIdleSet();
    BindRef(m_finalJoyRideDone_variable, "m_finalJoyRideDone_variable");
    BindRef(m_AgeKeyWinState, "m_AgeKeyWinState");
}

void w2_z05_n150::Activate()
{
    // Both must be true. With the key won but the joyride not made, for example, neither omni is
    // set up and no handler is joined.
    if (!Bool(m_finalJoyRideDone_variable) || !Bool(m_AgeKeyWinState))
        return;
    PanelSetStateVideo(Target(m_omni_panel), Target(m_omni_panel_state));
    // StartOmniIdle covers only the idling set, so the second omni's video gets its type here.
    VideoSetOptimizationType(Target(m_omni_panel_state), kNodeVideoOptimisation);
    StartOmniIdle();
}

w2_z05_n160::w2_z05_n160(const TVBehaviourContext& context) : OmniIdleNode(context, Entry::Once, true) {}

void w2_z05_n160::BindReferences()
{
    BindOmniIdleSet();
    BindRef(m_finalJoyRideDone_variable, "m_finalJoyRideDone_variable");
    BindRef(m_AgeKeyWinState, "m_AgeKeyWinState");
    BindRef(m_layerDefault, "m_layerDefault");
    BindRef(m_w2_z05_n170_hs, "m_w2_z05_n170_hs");
    m_layerJoyrideGone = GetMemberString("m_layerJoyrideGone");
}

// Three cases: joyride made, the hotspot's geometry is disabled and nothing else happens; joyride
// not made and key won, only the layer is set; neither, the layer is set and the omni idles.
void w2_z05_n160::Activate()
{
    if (Bool(m_finalJoyRideDone_variable)) {
        GeometryEnable(Target(m_w2_z05_n170_hs), false);
        return;
    }
    if (TVCubeNode* cube = Target(m_layerDefault))
        cube->SetLayerState(m_layerJoyrideGone);
    if (!Bool(m_AgeKeyWinState))
        StartOmniIdle();
}

// The offset skips index 0: a draw of 0 gives video 1 and a draw of 2 gives video 3, so the entry
// video is seen once and never drawn again.
std::size_t w2_z05_n160::NextIdle()
{
    return 1 + m_context.random.Next(kIdleVideos - 1);
}

// --- w2_z05_n170: the luminous plant and the joyride node ------------------------------

w2_z05_n170::w2_z05_n170(const TVBehaviourContext& context) : OmniIdleNode(context, Entry::Once, true) {}

w2_z05_n170::~w2_z05_n170() = default;

void w2_z05_n170::BindReferences()
{
    BindRef(m_luminou_panel, "m_luminou_panel");
    BindRef(m_luminou_panel_texture, "m_luminou_panel_texture");
    BindRef(m_luminou_panel_texture_fin, "m_luminou_panel_texture_fin");
    BindRef(m_AgeKeyWinState, "m_AgeKeyWinState");
    BindRef(m_AgeKeyGoneState, "m_AgeKeyGoneState");
    BindOmniIdleSet();
    BindRef(m_transitionagekey_panel, "m_transitionagekey_panel");
    BindRef(m_transitionagekey_panel_state, "m_transitionagekey_panel_state");
    BindRef(m_joyride_panel, "m_joyride_panel");
    BindRef(m_joyride_panel_state, "m_joyride_panel_state");
    ReadMember(m_minPitch, "m_minPitch", 0.0f);
    ReadMember(m_maxPitch, "m_maxPitch", 0.0f);
    ReadMember(m_minYaw, "m_minYaw", 0.0f);
    ReadMember(m_maxYaw, "m_maxYaw", 0.0f);
    ReadMember(m_yaw, "m_yaw", 0.0f);
    ReadMember(m_pitch, "m_pitch", 0.0f);
    BindRef(m_finalJoyRideDone_variable, "m_finalJoyRideDone_variable");
    BindRef(m_lever_geo, "m_lever_geo");
}

void w2_z05_n170::Activate()
{
    TVCameraController* cameras = m_context.cameras;
    // Has to be read before the four setters below: afterwards the limits in force would be this
    // node's own, and Deactivate would have nothing else to put back.
    m_found = {GetCameraPitchMin(cameras), GetCameraPitchMax(cameras), GetCameraYawMin(cameras),
               GetCameraYawMax(cameras)};
    m_active = true;
    SetCameraPitchMin(cameras, m_minPitch);
    SetCameraPitchMax(cameras, m_maxPitch);
    SetCameraYawMin(cameras, m_minYaw);
    SetCameraYawMax(cameras, m_maxYaw);
    // The loader resets the view after activating the node: the arrival's
    // view waits for the node-loaded event.
    if (m_context.nodes != nullptr && m_context.nodes->Previous() == kArrivalFrom)
        SubscribeStart();
    // Builds both transitions afresh at each activation; the assignment to the owning pointers
    // destroys the pair of an earlier one.
    MakeTransitions();
    // Set before ShowPlant, which reads it, and before the early return, so that Won() is right in
    // every case.
    m_won = Bool(m_AgeKeyWinState);
    ShowPlant();
    // Key won and joyride still to be made is the one combination without the omni; the other
    // three start it.
    if (m_won && !Bool(m_finalJoyRideDone_variable))
        return;
    StartOmniIdle();
}

void w2_z05_n170::Start()
{
    // Joined only by an arrival from kArrivalFrom, and left at once so that a later node load
    // doesn't turn the view again. Activate has already set the limits when this runs.
    UnsubscribeStart();
    CameraSetPitch(m_context.cameras, m_pitch);
    CameraSetYaw(m_context.cameras, m_yaw);
}

void w2_z05_n170::MakeTransitions()
{
    const TVInterpolatorRef interpolator(Scene(), std::string(TransitionBehaviour::kDefaultInterpolator));
    const TVInterpolatorRef endInterpolator(Scene(), std::string(TransitionBehaviour::kEndInterpolatorPath));
    // These two stand in for a panel or video member that holds no reference, because make
    // dereferences the pointer and must not do so on null.
    const TVVideoSurfaceRef noPanel(Scene(), std::string());
    const TVBaseRef noVideo(Scene(), std::string());
    const auto make = [&](const std::unique_ptr<TVVideoSurfaceRef>& panel, const std::unique_ptr<TVBaseRef>& video,
                          TVTransitionDestination destination, std::uint8_t flag) {
        auto transitioner =
            std::make_unique<NodeTransitioner>(panel ? *panel : noPanel, video ? *video : noVideo, &interpolator,
                                               &endInterpolator, destination, kTransitionSpeed, flag);
        transitioner->SetMode(kTransitionGroups);
        return transitioner;
    };
    // Kept, never started: what starts them belongs to the node's data.
    m_toAgeKey = make(m_transitionagekey_panel, m_transitionagekey_panel_state, kToAgeKey, 0);
    // Differs from the transition above only in panel, video, destination and flag; speed, groups
    // and interpolators are shared through make.
    m_toJoyride = make(m_joyride_panel, m_joyride_panel_state, kToJoyride, 1);
}

// Not won: the ordinary texture. Won with the key gone: the panel is left as it is. Won with the
// key still there: the final texture, or the ordinary one if the final has no target.
void w2_z05_n170::ShowPlant()
{
    TVVideoSurface* plant = Target(m_luminou_panel);
    if (!m_won) {
        PanelSetStateVideo(plant, Target(m_luminou_panel_texture));
        return;
    }
    if (Bool(m_AgeKeyGoneState))
        return;
    TVBase* won = Target(m_luminou_panel_texture_fin);
    PanelSetStateVideo(plant, won != nullptr ? won : Target(m_luminou_panel_texture));
}

void w2_z05_n170::Deactivate()
{
    // Without this guard, a call before any Activate would write the zeros of a fresh m_found as
    // camera limits. Clearing the flag also makes a second call do nothing.
    if (!m_active)
        return;
    m_active = false;
    TVCameraController* cameras = m_context.cameras;
    SetCameraPitchMin(cameras, m_found.pitchMin);
    SetCameraPitchMax(cameras, m_found.pitchMax);
    SetCameraYawMin(cameras, m_found.yawMin);
    SetCameraYawMax(cameras, m_found.yawMax);
}

// --- LuminousWarmingBase and w2_z05_n171: the luminous warming -------------------------

LuminousWarmingBase::LuminousWarmingBase(const TVBehaviourContext& context) : ForestNode(context) {}

void LuminousWarmingBase::BindReferences()
{
    BindRef(m_AgeKeyWinState, "m_AgeKeyWinState");
    ReadMember(m_nbrWarming, "m_nbrWarming", 0);
    BindRef(m_WarmingHotspot, "m_WarmingHotspot");
    BindRef(m_WarmingRail, "m_WarmingRail");
    BindRef(m_FaceHotspot, "m_FaceHotspot");
    ReadMember(m_maxToleranceAngle, "m_maxToleranceAngle", 0);
    BindRef(m_luminouReset_panel, "m_luminouReset_panel");
    BindRef(m_luminouReset_panel_video, "m_luminouReset_panel_video");
    BindRef(m_luminouWin1_panel, "m_luminouWin1_panel");
    BindRef(m_luminouWin1_panel_video, "m_luminouWin1_panel_video");
    BindRef(m_luminouWait_panel, "m_luminouWait_panel");
    BindRef(m_luminouWait_panel_video, "m_luminouWait_panel_video");
    ReadArray<std::uint32_t>(std::span(m_prevNode), "m_prevNode");
    ReadMember(m_railSensibility, "m_railSensibility", 0.0f);
    BindRef(m_FakeRailHotspot, "m_FakeRailHotspot");
}

// Sets the win video on its panel and no more: nothing is played and no stop is waited for.
void LuminousWarmingBase::Activate()
{
    PanelSetStateVideo(Target(m_luminouWin1_panel), Target(m_luminouWin1_panel_video));
}

}  // namespace vt
