// Serves the keys "w2_z06_n090", "w2_z06_n120", "w2_z06_n140", "w2_z06_n150"
// and "w2_z06_n170".
#include "game/ages/vorer/lakehouse_closeups.h"

#include <initializer_list>
#include <string_view>

#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Whether the node shown before is one of `nodes` of the lakehouse (world 2,
// zone 6), by its numbers.
bool FromLakehouseNode(const TVBehaviourContext& context, std::initializer_list<std::uint16_t> nodes)
{
    // Without a node loader there is no previous node to ask about, so the answer is false and the
    // callers fall back to the look for a player who comes from elsewhere.
    if (context.nodes == nullptr)
        return false;
    const TVNodeLocation& from = context.nodes->Previous();
    // World and zone are checked before the node number, because the number alone could also match
    // a node in another zone. Node 91 of world 2, zone 3 stops here although 91 is in the list
    // that the canvas passes.
    if (from.world != 2 || from.zone != 6)
        return false;
    for (const std::uint16_t node : nodes)
        if (from.node == node)
            return true;
    return false;
}

// Whether the node shown before is `name`, exactly.
bool FromNodeNamed(const TVBehaviourContext& context, std::string_view name)
{
    // The null test must stay on the left: it short-circuits, so PreviousNodeName is not called
    // without a loader, and a missing loader counts as coming from elsewhere.
    return context.nodes != nullptr && context.nodes->PreviousNodeName() == name;
}

// Every segment of the rail.
constexpr std::int32_t kAllSegments = -1;
// The far end of a close-up's rail: the object open.
constexpr float kRailOpen = 1.0f;

}  // namespace

// --- w2_z06_n090: the canvas ------------------------------------------------------------------

w2_z06_n090::w2_z06_n090(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z06_n090::BindReferences()
{
    BindRef(m_toile_panel, "m_toile_panel");
    BindRef(m_toileBalance_panel_video, "m_toileBalance_panel_video");
    BindRef(m_toileSouleve_panel_video, "m_toileSouleve_panel_video");
    BindRef(m_hotspotDessin, "m_hotspotDessin");
    BindRef(m_hotspotToile, "m_hotspotToile");
    BindRef(m_r_toile, "m_r_toile");
    BindRef(m_hs_toile, "m_hs_toile");
    BindRef(m_h_to_w2_z06_n092, "m_h_to_w2_z06_n092");
    BindRef(m_h_to_w2_z06_n094, "m_h_to_w2_z06_n094");
    ReadMember(m_posStayOpen, "m_posStayOpen", 0.0f);
    ReadMember(m_rail_sensibility, "m_rail_sensibility", 0.0f);
    BindRef(m_toileOpen_variable, "m_toileOpen_variable");
    BindRef(m_toileSouleve_panel_video_kf_HalfOpen, "m_toileSouleve_panel_video_kf_HalfOpen");
    BindRef(m_toileSouleve_panel_video_kf_Open, "m_toileSouleve_panel_video_kf_Open");
}

// Node 92 is left out on purpose of the result: a player coming back from there gets the swaying
// canvas even while the open variable is set.
bool w2_z06_n090::ComesFromLiftedSide() const
{
    return FromLakehouseNode(m_context, {91, 93, 94});
}

// Rebuilds one of two complete looks and then sets the rail. Each branch sets both hotspots, since
// this code relies on no earlier setting; exactly one of the ways to 092 and 094 is asked to be on
// afterwards.
void w2_z06_n090::Activate()
{
    TVRail* rail = Target(m_r_toile);
    // Both conditions are needed. With the variable set but the player coming from node 10, say,
    // the second test fails and the canvas sways; coming from 93 with the variable clear also
    // gives the swaying canvas.
    if (Bool(m_toileOpen_variable) && ComesFromLiftedSide()) {
        // The lifted video is placed at the frame held by the open key-frame variable and is not
        // played here, so the canvas appears already lifted instead of rising again.
        PanelSetStateVideoFromVariable(Target(m_toile_panel), Target(m_toileSouleve_panel_video),
                                       Target(m_toileSouleve_panel_video_kf_Open));
        GeometryEnable(Target(m_h_to_w2_z06_n094), true);
        GeometryEnable(Target(m_h_to_w2_z06_n092), false);
        EnableObjectPair(Target(m_hs_toile), rail, false);
    } else {
        TVBase* swaying = Target(m_toileBalance_panel_video);
        PanelSetStateVideo(Target(m_toile_panel), swaying);
        // Looping and the optimization type are set before VideoPlay, so the sway starts with both
        // already in force.
        VideoSetLooping(swaying, true);
        VideoSetOptimizationType(swaying, kSwayOptimizationType);
        VideoPlay(swaying);
        GeometryEnable(Target(m_h_to_w2_z06_n094), false);
        GeometryEnable(Target(m_h_to_w2_z06_n092), true);
    }
    // This stands after the branches because both looks need it; the value comes from the node
    // data through BindReferences, which therefore has to run before Activate.
    RailSetSegmentValue(rail, kAllSegments, m_rail_sensibility);
}

// --- w2_z06_n120: the chest -------------------------------------------------------------------

w2_z06_n120::w2_z06_n120(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z06_n120::BindReferences()
{
    BindRef(m_coffre_panel, "m_coffre_panel");
    BindRef(m_coffre_panel_video, "m_coffre_panel_video");
    // Both key frames are bound by the array's size, but Activate reads only the one at
    // kOpenKeyFrame (1), so the order of the entries in the node data matters.
    BindRefArray<TVVariableRef>(m_coffre_panel_state_kf, "m_coffre_panel_state_kf");
    BindRef(m_rail, "m_rail");
    BindRef(m_hotspotRail, "m_hotspotRail");
    BindRef(m_lastNodeVariable, "m_lastNodeVariable");
    ReadMember(m_rail_critical_position, "m_rail_critical_position", 0.0f);
    ReadMember(m_rail_sensibility, "m_rail_sensibility", 0.0f);
    ReadMember(m_fps_acceleration, "m_fps_acceleration", 0.0f);
    BindRef(m_hs_to_w2_z06_n121, "m_hs_to_w2_z06_n121");
}

// Panel picture, hotspot and rail point are chosen together from the previous node alone. They
// have to agree: a lid drawn open over a rail at point 0 would no longer match the drag position.
void w2_z06_n120::Activate()
{
    TVVideoSurface* panel = Target(m_coffre_panel);
    TVBase* video = Target(m_coffre_panel_video);
    TVRail* rail = Target(m_rail);
    // Point 0 is the closed lid and stays in force unless the player comes back from node 121.
    std::uint32_t point = 0;
    if (!FromNodeNamed(m_context, "w2_z06_n121")) {
        PanelSetStateVideo(panel, video);
        GeometryEnable(Target(m_hs_to_w2_z06_n121), false);
    } else {
        PanelSetStateVideoFromVariable(panel, video, Target(m_coffre_panel_state_kf[kOpenKeyFrame]));
        // The last point; for a rail without points (or none) that is -1,
        // which the rail refuses, so the lid stays where it is.
        point = static_cast<std::uint32_t>(GetRailPointCount(rail) - 1);
        GeometryEnable(Target(m_hs_to_w2_z06_n121), true);
    }
    // The point is applied after the panel has its video. For a rail of 5 points, a return from
    // 121 goes to point 4, and an arrival from elsewhere goes to point 0.
    RailGotoPoint(rail, point);
    RailSetSegmentValue(rail, kAllSegments, m_rail_sensibility);
}

// --- w2_z06_n140: the drawing -----------------------------------------------------------------

w2_z06_n140::w2_z06_n140(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z06_n140::BindReferences()
{
    BindRef(m_h_to_w2_z06_n143, "m_h_to_w2_z06_n143");
    BindRef(m_dessin_panel, "m_dessin_panel");
    BindRef(m_dessinDeRoule_panel_video, "m_dessinDeRoule_panel_video");
    BindRef(m_dessin_hotspot, "m_dessin_hotspot");
    BindRef(m_dessin_rail, "m_dessin_rail");
    ReadMember(m_posStayOpen, "m_posStayOpen", 0.0f);
}

// The video and its optimization type are the same for every arrival; the previous node decides
// only whether the way to 143 is on and whether the rail is moved.
void w2_z06_n140::Activate()
{
    TVBase* video = Target(m_dessinDeRoule_panel_video);
    PanelSetStateVideo(Target(m_dessin_panel), video);
    VideoSetOptimizationType(video, kDrawingOptimizationType);
    if (!FromNodeNamed(m_context, "w2_z06_n143")) {
        GeometryEnable(Target(m_h_to_w2_z06_n143), false);
    } else {
        GeometryEnable(Target(m_h_to_w2_z06_n143), true);
        // The rail is moved only on a return from 143. On the other path no position is set here,
        // so the drawing keeps whatever position its rail already has.
        RailSetPosition(Target(m_dessin_rail), kRailOpen);
    }
}

// --- w2_z06_n150: the second chest ------------------------------------------------------------

w2_z06_n150::w2_z06_n150(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z06_n150::BindReferences()
{
    BindRef(m_coffre_panel, "m_coffre_panel");
    BindRef(m_coffreOuvre_panel_video, "m_coffreOuvre_panel_video");
    BindRef(m_h_to_w2_z06_n152, "m_h_to_w2_z06_n152");
    BindRef(m_coffre_hs, "m_coffre_hs");
    BindRef(m_coffre_rail, "m_coffre_rail");
    ReadMember(m_posStayOpen, "m_posStayOpen", 0.0f);
}

void w2_z06_n150::Activate()
{
    PanelSetStateVideo(Target(m_coffre_panel), Target(m_coffreOuvre_panel_video));
    TVRail* rail = Target(m_coffre_rail);
    // The way to 152 and the rail position change together, so the close-up can be entered at once
    // when the lid is shown fully open at 1.0.
    if (FromNodeNamed(m_context, "w2_z06_n152")) {
        GeometryEnable(Target(m_h_to_w2_z06_n152), true);
        RailSetPosition(rail, kRailOpen);
    } else {
        GeometryEnable(Target(m_h_to_w2_z06_n152), false);
    }
    // Unlike the canvas and the first chest, this rail takes its sensitivity from a class
    // constant, not from a node data member. It is set on both paths, after any move of the rail.
    RailSetSegmentValue(rail, kAllSegments, kLidSensitivity);
}

// --- w2_z06_n170: the telescope and the notebook ----------------------------------------------

w2_z06_n170::w2_z06_n170(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z06_n170::BindReferences()
{
    BindRef(m_telescope_panel, "m_telescope_panel");
    BindRef(m_telescopeUp_panel_video, "m_telescopeUp_panel_video");
    BindRef(m_telescopeUp_panel_video_kf_Up, "m_telescopeUp_panel_video_kf_Up");
    BindRef(m_telescopeHotspot, "m_telescopeHotspot");
    BindRef(m_carnet_panel, "m_carnet_panel");
    BindRef(m_carnet_panel_video, "m_carnet_panel_video");
    BindRef(m_h_to_w2_z06_n171, "m_h_to_w2_z06_n171");
    BindRef(m_carnet_hs, "m_carnet_hs");
    BindRef(m_carnet_rail, "m_carnet_rail");
    ReadMember(m_posStayOpen, "m_posStayOpen", 0.0f);
    ReadMember(m_yaw, "m_yaw", 0.0f);
    ReadMember(m_pitch, "m_pitch", 0.0f);
    BindRef(m_carnetOpen_variable, "m_carnetOpen_variable");
}

// The two objects are restored independently. From node 180 the telescope lowers and the notebook
// may also be open; from 171 only the notebook can be open, and the telescope gets its plain look.
void w2_z06_n170::Activate()
{
    ShowTelescope(FromNodeNamed(m_context, "w2_z06_n180"));
    PanelSetStateVideo(Target(m_carnet_panel), Target(m_carnet_panel_video));
    if (NotebookShownOpen()) {
        RailSetPosition(Target(m_carnet_rail), kRailOpen);
        GeometryEnable(Target(m_h_to_w2_z06_n171), true);
    } else {
        GeometryEnable(Target(m_h_to_w2_z06_n171), false);
    }
}

// With fromView false the panel is enabled, given its video and left idle, and the early return
// keeps the camera untouched. Only a return from the view reaches the playing and the turning
// below.
void w2_z06_n170::ShowTelescope(bool fromView)
{
    TVVideoSurface* panel = Target(m_telescope_panel);
    TVBase* video = Target(m_telescopeUp_panel_video);
    if (!fromView) {
        EnableObject(panel, true);
        PanelSetStateVideo(panel, video);
        return;
    }
    // Coming down from the telescope view: the risen telescope lowers, and
    // the view faces where the telescope pointed.
    EnableObject(panel, false);
    TVStateVariable* risen = Target(m_telescopeUp_panel_video_kf_Up);
    PanelSetStateVideoFromVariable(panel, video, risen);
    // Playback starts at the risen frame held by the variable and runs to the video's frame count,
    // so the part before that frame is skipped. The panel is set to the same variable first, so
    // picture and playback start alike.
    VideoPlayFromVariableTo(video, risen, GetVideoFrameCount(video));
    // Pitch and yaw are read from the node data in BindReferences; they are fixed values for this
    // node, not the direction the player last looked in.
    CameraSetPitch(m_context.cameras, m_pitch);
    CameraSetYaw(m_context.cameras, m_yaw);
}

// Node 180 counts as well as 171 because the notebook shares this node with the telescope: a
// notebook left open must still be open after a look through the telescope. From 180 with the
// variable clear it shows closed.
bool w2_z06_n170::NotebookShownOpen() const
{
    return FromLakehouseNode(m_context, {171, 180}) && Bool(m_carnetOpen_variable);
}

}  // namespace vt
