// Serves the keys "w2_z06_n010", "w2_z06_n020", "w2_z06_n040", "w2_z06_n050"
// and "w2_z06_n060".
#include "game/ages/vorer/lakehouse_bridges.h"

#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/video/video_procedures.h"

namespace vt {

float BoneRailPosition(std::uint32_t frame, std::uint32_t frameCount)
{
    // A video without frames would put NaN into the rail, which no drag
    // brings back.
    if (frameCount == 0 || frame > frameCount)
        return 0.0f;
    // Frame 30 of 120 gives 0.25, and a frame equal to the count gives exactly 1. A frame beyond
    // the count, such as 130 of 120, has already gone to 0 above rather than to the far end.
    return static_cast<float>(frame) / static_cast<float>(frameCount);
}

// --- every lakehouse node ---------------------------------------------------------

void LakehouseBridgeNode::Activate()
{
    // Nothing is shown yet at activation; the node's display is left to Start.
    SubscribeStart();
}

void LakehouseBridgeNode::Start()
{
    // The enter block runs before the node is shown, so ShowNode works from whatever state the
    // block leaves and has the last word on the panels it sets.
    RunEnterNodeBlock();
    ShowNode();
}

// --- w2_z06_n010: the bone mechanism ------------------------------------------------

w2_z06_n010::w2_z06_n010(const TVBehaviourContext& context) : LakehouseBridgeNode(context) {}

void w2_z06_n010::BindReferences()
{
    // This override replaces the base class's version, so the base's own members are bound only
    // through this call. The other nodes here that bind members do the same.
    BridgeMechanismBase::BindReferences();
    ReadArray<std::uint32_t>(m_SymbolStop, "m_SymbolStop");
    BindRefArray<TVVideoSurfaceRef>(m_BonesPanel, "m_BonesPanel");
    BindRefArray<TVBaseRef>(m_BonesVideo, "m_BonesVideo");
    BindRefArray<TVRailRef>(m_BonesGrabGeometry, "m_BonesGrabGeometry");
    BindRefArray<TVLinkNodeRef>(m_BonesGrabHotspot, "m_BonesGrabHotspot");
    ReadMember(m_BonesBlockingRailMax, "m_BonesBlockingRailMax", 0.0f);
    BindRef(m_HandleGrabGeometry, "m_HandleGrabGeometry");
    BindRef(m_HandleGrabHotspot, "m_HandleGrabHotspot");
    ReadMember(m_HandleBlockingPos, "m_HandleBlockingPos", 0.0f);
    ReadMember(m_HandleBlockingPosAlreadyWin, "m_HandleBlockingPosAlreadyWin", 0.0f);
    ReadArray<std::uint32_t>(m_WinningNumber, "m_WinningNumber");
    BindRefArray<TVVideoSurfaceRef>(m_BridgePanel, "m_BridgePanel");
    BindRef(m_BridgeVideoLoose, "m_BridgeVideoLoose");
    BindRef(m_BridgeVideoWin, "m_BridgeVideoWin");
    ReadMember(m_WinningDelta, "m_WinningDelta", 0u);
    BindRef(m_HandlePanel, "m_HandlePanel");
    BindRef(m_HandleVideoWin, "m_HandleVideoWin");
    BindRefArray<TVVariableRef>(m_BonesGlobalState, "m_BonesGlobalState");
    BindRefArray<TVCommandBlockRef>(m_WinningCombination, "m_WinningCombination");
    BindRefArray<TVVideoSurfaceRef>(m_BoiteAPainPanels, "m_BoiteAPainPanels");
    BindRefArray<TVBaseRef>(m_BoiteAPainBloque, "m_BoiteAPainBloque");
    BindRefArray<TVBaseRef>(m_BoiteAPainLeve, "m_BoiteAPainLeve");
    BindRef(m_h_to_w2_z06_n011, "m_h_to_w2_z06_n011");
    BindRef(m_contrepoid_panel, "m_contrepoid_panel");
    BindRef(m_contrepoid_panel_state, "m_contrepoid_panel_state");
    BindRefArray<TVVariableRef>(m_contrepoid_panel_state_kf, "m_contrepoid_panel_state_kf");
}

void w2_z06_n010::ShowNode()
{
    // Only the counterweight depends on the bridge here. The lids and the handle get the same
    // videos whether it is up or down, and the bones follow their own saved frames.
    ShowCounterweight(IsBridgeDown());
    for (std::size_t i = 0; i < kLids; ++i)
        PanelSetStateVideo(Target(m_BoiteAPainPanels[i]), Target(m_BoiteAPainLeve[i]));
    PanelSetStateVideo(Target(m_HandlePanel), Target(m_HandleVideoWin));
    ShowBones();
}

void w2_z06_n010::ShowCounterweight(bool bridgeDown)
{
    TVVideoSurface* panel = Target(m_contrepoid_panel);
    TVBase* video = Target(m_contrepoid_panel_state);
    // While the bridge is up the counterweight's video is only put on its panel; this path neither
    // plays it nor sets it looping.
    if (!bridgeDown) {
        PanelSetStateVideo(panel, video);
        return;
    }
    // The lowered counterweight swings on between its key frame and its
    // last frame.
    TVStateVariable* keyFrame = Target(m_contrepoid_panel_state_kf[kSwingKeyFrame]);
    // The panel is set from the same key frame variable that the playback below starts from, so
    // the first picture shown and the start of the swing agree.
    PanelSetStateVideoFromVariable(panel, video, keyFrame);
    VideoPlayFromVariableTo(video, keyFrame, GetVideoFrameCount(video));
    // Without looping the swing would run once to the end of the video and stop there.
    VideoSetLooping(video, true);
    VideoSetOptimizationType(video, kSwingOptimizationType);
}

void w2_z06_n010::ShowBones()
{
    // Each bone is restored on its own: its video goes on its panel, then video and rail are both
    // set from the one saved frame. The steps keep this order so that the frame is applied to a
    // video already on its panel.
    for (std::size_t i = 0; i < kBones; ++i) {
        TVBase* video = Target(m_BonesVideo[i]);
        PanelSetStateVideo(Target(m_BonesPanel[i]), video);
        // The video takes the saved frame as it is; only the rail is kept
        // within the video.
        const std::uint32_t place = U32(m_BonesGlobalState[i]);
        VideoGotoFrame(video, place);
        // For a saved frame of 30 in a video of 120 the rail goes to 0.25. For a saved frame of
        // 130 the video is still asked for 130, while the rail falls back to 0, so the two can
        // differ on such data.
        RailSetPosition(Target(m_BonesGrabGeometry[i]), BoneRailPosition(place, GetVideoFrameCount(video)));
    }
}

// --- w2_z06_n020, w2_z06_n040: the crossing ----------------------------------------------

w2_z06_n020::w2_z06_n020(const TVBehaviourContext& context) : LakehouseBridgeNode(context) {}

void w2_z06_n020::BindReferences()
{
    BridgeMechanismBase::BindReferences();
    BindRef(m_MovingFromZ6N20ToZ6N30, "m_MovingFromZ6N20ToZ6N30");
}

void w2_z06_n020::ShowNode()
{
    // The way across is open only while the bridge is down. The state is read once per showing, so
    // a bridge that moves later does not change this geometry until ShowNode runs again.
    GeometryEnable(Target(m_MovingFromZ6N20ToZ6N30), IsBridgeDown());
}

w2_z06_n040::w2_z06_n040(const TVBehaviourContext& context) : LakehouseBridgeNode(context) {}

void w2_z06_n040::BindReferences()
{
    BridgeMechanismBase::BindReferences();
    BindRef(m_MovingFromZ6N30ToZ6N20, "m_MovingFromZ6N30ToZ6N20");
}

void w2_z06_n040::ShowNode()
{
    // The same rule for the opposite direction: both ends ask IsBridgeDown, so the crossing opens
    // and closes by one condition.
    GeometryEnable(Target(m_MovingFromZ6N30ToZ6N20), IsBridgeDown());
}

// --- w2_z06_n050: the pull handle ----------------------------------------------------

w2_z06_n050::w2_z06_n050(const TVBehaviourContext& context) : LakehouseBridgeNode(context) {}

void w2_z06_n050::BindReferences()
{
    BridgeMechanismBase::BindReferences();
    BindRef(m_ManettePanel, "m_ManettePanel");
    BindRef(m_ManetteVideo, "m_ManetteVideo");
    BindRef(m_ManetteGeometry, "m_ManetteGeometry");
    BindRef(m_ManetteHotspot, "m_ManetteHotspot");
    ReadMember(m_ManetteBlockingPos, "m_ManetteBlockingPos", 0.0f);
    ReadMember(m_BridgeWinningPos, "m_BridgeWinningPos", 0.0f);
    BindRef(m_PullDownBridgeCommandBlock, "m_PullDownBridgeCommandBlock");
    BindRefArray<TVVideoSurfaceRef>(m_BridgePanel, "m_BridgePanel");
    BindRefArray<TVBaseRef>(m_BridgeVideo, "m_BridgeVideo");
}

void w2_z06_n050::ShowNode()
{
    // Only the handle is put on its panel; the bridge's state is not consulted, and the bridge
    // panels bound above are not touched by this step.
    PanelSetStateVideo(Target(m_ManettePanel), Target(m_ManetteVideo));
}

// --- w2_z06_n060 ----------------------------------------------------------------------

w2_z06_n060::w2_z06_n060(const TVBehaviourContext& context) : LakehouseBridgeNode(context) {}

}  // namespace vt
