// Serves the keys "w3_ascenseur", "w3_z01_n200", "w3_ascenseur_static",
// "w3_z01_n100", "w3_z01_n190", "w3_z05_n020", "w3_z02_n020" and
// "w3_z01_n080".
#include "game/ages/vizev/elevator_nodes.h"

#include "render/video/video_procedures.h"

namespace vt {

// --- the control panel --------------------------------------------------------

ElevatorControlPanel::ElevatorControlPanel(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    // Start is the sole event asked for: the panel is set once on entry and needs no work per
    // frame.
    SubscribeStart();
}

void ElevatorControlPanel::BindMembers()
{
    m_asccontrolePanel = Bind("m_asccontrole_panel");
    m_asccontrolePanelState = Bind("m_asccontrole_panel_state");
    m_asccontrolePanelStateKfNeutral = Bind("m_asccontrole_panel_state_kf_neutral");
    // These members are named in the node's data, but Start uses none of them, so the lever's
    // picture does not depend on the elevator's position or on the joyride targets.
    BindUnused({"m_global_elevator_stateVariable"});
    BindUnusedArray("m_joyride_panel", kJoyrides);
    BindUnusedArray("m_joyride_panel_state", kJoyrides);
    ReadUnusedNumberArray("m_world_to_go", kJoyrides);
    ReadUnusedNumberArray("m_zone_to_go", kJoyrides);
    ReadUnusedNumberArray("m_node_to_go", kJoyrides);
}

void ElevatorControlPanel::Start()
{
    Show(*m_asccontrolePanel, *m_asccontrolePanelState);
    // The state is shown first and then moved to the neutral key frame, so the lever rests there
    // whichever way it was last pushed.
    BaseVideoGotoFrame(m_asccontrolePanelState->Resolve(), KeyFrame(*m_asccontrolePanelStateKfNeutral));
}

// --- the cab at a level -----------------------------------------------------------

w3_ascenseur_static::w3_ascenseur_static(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_ascenseur_static::BindMembers()
{
    m_elevatorPanel = Bind("m_elevator_panel");
    m_elevatorPanelState = Bind("m_elevator_panel_state");
    m_globalElevatorStateVariable = Bind("m_global_elevator_stateVariable");
    // A node that gives no level gets 0, which is the lower level.
    m_elevatorPresentLevel = MemberOr<std::int32_t>("m_elevator_present_level", 0);
}

// The cab is shown on a match and nothing is hidden otherwise, so at other levels the panel stays
// as the scene loaded it.
void w3_ascenseur_static::Start()
{
    // Widened before the comparison: a level of 258 is no u8 2.
    if (ReadState(*m_globalElevatorStateVariable, TVValueKind::U8) == m_elevatorPresentLevel)
        Show(*m_elevatorPanel, *m_elevatorPanelState);
}

w3_z01_n100::w3_z01_n100(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z01_n100::BindMembers()
{
    m_ascenseurPanel = Bind("m_ascenseur_panel");
    m_ascenseurPanelVideoStatic = Bind("m_ascenseur_panel_video_static");
    m_globalElevatorState = Bind("m_global_elevator_state");
}

// Works like w3_ascenseur_static, but with the level fixed in code instead of read from the node's
// data.
void w3_z01_n100::Start()
{
    if (ReadState(*m_globalElevatorState, TVValueKind::U8) == kElevatorUpperLevel)
        Show(*m_ascenseurPanel, *m_ascenseurPanelVideoStatic);
}

// --- the call buttons of the upper and lower levels ---------------------------------

ElevatorCallNode::ElevatorCallNode(const TVBehaviourContext& context, std::string_view cabHotspot, int level)
    : VizevNodeBehaviour(context), m_cabHotspotMember(cabHotspot), m_level(level)
{
    SubscribeStart();
}

void ElevatorCallNode::BindMembers()
{
    m_elevatorStateVariable = Bind("m_elevator_state_variable");
    m_callbuttonPanel = Bind("m_callbutton_panel");
    m_callbuttonPanelState = Bind("m_callbutton_panel_state");
    // The one member whose name differs between the two nodes that share this class, hence the
    // constructor argument.
    m_cabHotspot = Bind(m_cabHotspotMember);
    m_ascenseurPanel = BindArray("m_ascenseur_panel", kDoors);
    m_ascenseurPanelState = BindArray("m_ascenseur_panel_state", kDoors);
    m_ascenseurPanelStateKf = BindArray("m_ascenseur_panel_state_kf", kDoors);
    BindUnusedArray("m_callbutton_sound", kDoors);
}

// The call button shows in both cases, as it is needed most when the cab is elsewhere.
void ElevatorCallNode::Start()
{
    Show(*m_callbuttonPanel, *m_callbuttonPanelState);
    // With the cab away, the way into it is closed and the doors are left alone. For w3_z01_n190,
    // at level 2, a variable of 1 or 7 ends here, while 2 goes on to the doors.
    if (ReadState(*m_elevatorStateVariable, TVValueKind::U8) != m_level) {
        Enable(*m_cabHotspot, false);
        return;
    }
    for (std::size_t i = 0; i < kDoors; ++i) {
        Show(*m_ascenseurPanel[i], *m_ascenseurPanelState[i]);
        // Each door has a key frame of its own, matched by index with its panel and state.
        BaseVideoGotoFrame(m_ascenseurPanelState[i]->Resolve(), KeyFrame(*m_ascenseurPanelStateKf[i]));
    }
}

// --- the call button of the middle level ----------------------------------------------

w3_z02_n020::w3_z02_n020(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z02_n020::BindMembers()
{
    m_callbuttonPanel = Bind("m_callbutton_panel");
    m_callbuttonPanelVideo = Bind("m_callbutton_panel_video");
    m_ascenseur01Panel = Bind("m_ascenseur01_panel");
    m_ascenseur02Panel = Bind("m_ascenseur02_panel");
    m_ascenseur01PanelDescendVideo = Bind("m_ascenseur01_panel_descend_video");
    m_ascenseur02PanelDescendVideo = Bind("m_ascenseur02_panel_descend_video");
    m_ascenseur01PanelDescendVideoKfEnd = Bind("m_ascenseur01_panel_descend_video_kf_end");
    m_ascenseur02PanelDescendVideoKfEnd = Bind("m_ascenseur02_panel_descend_video_kf_end");
    m_hToW3Z02N010 = Bind("m_h_to_w3_z02_n010");
    m_globalElevatorState = Bind("m_global_elevator_state");
    // The rising videos are not played or shown here; a cab at this level is drawn at the end of
    // its descent, whichever way it came.
    BindUnused({"m_ascenseur01_panel_monte_video", "m_ascenseur02_panel_monte_video"});
    BindUnusedArray("m_callbutton_sound", 2);
}

// Both halves of the cab go through here so that they get the same treatment, each with its own
// end key frame. The video must be the state shown on that panel, or the seek would move a picture
// the player does not see.
void w3_z02_n020::ShowDescended(TVBaseRef& panel, TVBaseRef& video, TVBaseRef& endKeyFrame) const
{
    Show(panel, video);
    BaseVideoGotoFrame(video.Resolve(), KeyFrame(endKeyFrame));
}

void w3_z02_n020::Start()
{
    Show(*m_callbuttonPanel, *m_callbuttonPanelVideo);
    // Read once and used for both the cab and the hotspot, so the picture and the way into it
    // agree.
    const bool here = ReadState(*m_globalElevatorState, TVValueKind::U8) == kElevatorMiddleLevel;
    if (here) {
        ShowDescended(*m_ascenseur01Panel, *m_ascenseur01PanelDescendVideo, *m_ascenseur01PanelDescendVideoKfEnd);
        ShowDescended(*m_ascenseur02Panel, *m_ascenseur02PanelDescendVideo, *m_ascenseur02PanelDescendVideoKfEnd);
    }
    // Unlike ElevatorCallNode, which only closes its hotspot, this sets it both ways: open at
    // level 1, closed at any other value.
    Enable(*m_hToW3Z02N010, here);
}

// --- the upper shaft -------------------------------------------------------------------

w3_z01_n080::w3_z01_n080(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z01_n080::BindMembers()
{
    m_elevatorBlockedUpVariable = Bind("m_elevator_blocked_up_variable");
    m_callbuttonPanel = Bind("m_callbutton_panel");
    m_callbuttonPanelState = Bind("m_callbutton_panel_state");
    m_ascenseurPanel = BindArray("m_ascenseur_panel", kCabParts);
    // A flat list of 4 x 2 entries, in which state k of part j stands at j * kPartStates + k. Part
    // 2's states are therefore at 4 and 5.
    m_ascenseurPanelState = BindArray2D("m_ascenseur_panel_state", kCabParts, kPartStates);
    m_hToW3Z01N250 = Bind("m_h_to_w3_z01_n250");
    m_hToW3Z01N081 = Bind("m_h_to_w3_z01_n081");
    BindUnused({"m_splinter_cell_selecteur_position_variable", "m_splinter_cell_nara_broken_variable",
                "m_elevatorBlocked_sound", "m_elevatorAscCourrant_sound", "m_elevatorDefect_sound"});
}

void w3_z01_n080::Start()
{
    Show(*m_callbuttonPanel, *m_callbuttonPanelState);
    // The two hotspots are alternatives, and one of them is closed on each entry. Without the
    // early return an unblocked shaft would show the blocked cab and lose both ways on.
    if (ReadState(*m_elevatorBlockedUpVariable, TVValueKind::Bool) == 0) {
        Enable(*m_hToW3Z01N250, false);
        return;
    }
    // Takes state 1 of each part, the entries 1, 3, 5 and 7 of the flat list. State 0 is bound but
    // not shown here.
    for (std::size_t j = 0; j < kCabParts; ++j)
        Show(*m_ascenseurPanel[j], *m_ascenseurPanelState[j * kPartStates + 1]);
    // Only the way to n081 is closed; the one to n250 keeps the setting it was loaded with.
    Enable(*m_hToW3Z01N081, false);
}

}  // namespace vt
