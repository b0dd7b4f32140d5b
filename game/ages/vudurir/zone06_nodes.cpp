// Serves the keys "w4_z06_n010", "w4_z06_n020", "w4_z06_n140",
// "w4_z06_n060", "w4_z06_n160", "w4_z06_n161", "w4_z06_n200",
// "w4_z06_n210", "w4_z06_n220", "w4_z06_n230" and "w4_z06_n240".
#include "game/ages/vudurir/zone06_nodes.h"

#include "core/animation/interpolator_object.h"
#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/value.h"
#include "game/interface/node_transitions.h"
#include "game/kit/behaviour_context.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"
#include "render/video/video_surface.h"

namespace vt {

namespace {

// Where the trap door leads: w4_z06_n160 hands this to its transition object while binding its
// members.
constexpr TVTransitionDestination kTrapDoorDestination{4, 6, 190};

}  // namespace

// --- what the zone's nodes share -------------------------------------------------------------

TVVudurirZone06Node::TVVudurirZone06Node(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    // Done here for all the nodes built on this class. Their own constructors subscribe just what
    // they need beyond Start, such as Tick or Stop.
    SubscribeStart();
}

// Checks the panel but not the source, which is handed on as it is.
void TVVudurirZone06Node::ShowOn(TVBaseRef& panel, TVBaseRef& source) const
{
    if (Expect(panel) != nullptr)
        Show(panel, source);
}

void TVVudurirZone06Node::Disable(TVBaseRef& hotspot) const
{
    if (Expect(hotspot) != nullptr)
        Enable(hotspot, false);
}

// The indices are not checked against the list, so each must be below the size the list was bound
// with: {0, 1} needs at least two hotspots.
void TVVudurirZone06Node::Disable(RefList& hotspots, std::initializer_list<std::size_t> which) const
{
    for (std::size_t i : which)
        Disable(*hotspots[i]);
}

void TVVudurirZone06Node::SetGlobeVisible(TVBaseRef& globe, bool visible) const
{
    if (Expect(globe) != nullptr)
        SetVisible(globe, visible);
}

// A reference that does not resolve to an interpolator is passed over without effect.
void TVVudurirZone06Node::StartInterpolator(TVBaseRef& interpolator) const
{
    if (auto* i = As<TVInterpolatorObject>(interpolator))
        i->Start();
}

void TVVudurirZone06Node::ToFraction(TVBaseRef& video, float t)
{
    VideoGotoFractionOfRange(video.Resolve(), t);
}

std::int32_t TVVudurirZone06Node::ReadS32(TVBaseRef& variable) const
{
    return GetS32Value(CellOf(variable));
}

// --- the bridge from the workshop's side -------------------------------------------------------

w4_z06_n010::w4_z06_n010(const TVBehaviourContext& context) : TVVudurirZone06Node(context) {}

void w4_z06_n010::BindMembers()
{
    m_bridgeUp = Bind("m_w4_z06_n140_bridgeUp");
    m_pontPanel = Bind("m_pont_panel");
    m_pontPanelState = BindArray("m_pont_panel_state", 2);
}

void w4_z06_n010::Start()
{
    // Element 0 is the raised bridge and element 1 the lowered one, so true picks 0. The
    // bathysphere's pair in w4_z06_n020 runs the other way, with true picking 1.
    ShowOn(*m_pontPanel, *m_pontPanelState[ReadBool(*m_bridgeUp) ? 0 : 1]);
}

// --- the bridge, its winch and the bathysphere from above -----------------------------------------

w4_z06_n020::w4_z06_n020(const TVBehaviourContext& context) : TVVudurirZone06Node(context) {}

void w4_z06_n020::BindMembers()
{
    m_pontPanel = Bind("m_pont_panel");
    m_pontDescendVideo = Bind("m_pontDescend_panel_video");
    m_bobinePanel = Bind("m_bobine_panel");
    m_bobinePanelState = Bind("m_bobine_panel_state");
    m_bobineRail = Bind("m_bobine_r");
    m_toN140 = Bind("m_h_to_w4_z06_n140");
    m_bridgeUp = Bind("m_w4_z06_n140_bridgeUp");
    m_bathyState = Bind("m_bathy_state");
    m_bathyPanel = Bind("m_bathy_panel");
    m_bathyPanelState = BindArray("m_bathy_panel_state", 2);
}

// Puts the bridge, the winch and its rail in one resting position taken from a single variable.
// The bathysphere has its own variable and does not depend on the bridge.
void w4_z06_n020::Start()
{
    ShowOn(*m_bathyPanel, *m_bathyPanelState[ReadBool(*m_bathyState) ? 1 : 0]);
    ShowOn(*m_pontPanel, *m_pontDescendVideo);
    ShowOn(*m_bobinePanel, *m_bobinePanelState);
    const bool up = ReadBool(*m_bridgeUp);
    // The bridge's video shows it descending, so its start (0) is the raised bridge and its end
    // (1) the lowered one. The winch video and the rail use the same t and must keep to that
    // direction.
    const float t = up ? 0.0f : 1.0f;
    if (up) {
        // A raised bridge cannot be crossed, so the way to node 140 is shut. w4_z06_n140 shuts the
        // way back on the same variable.
        Disable(*m_toN140);
        SetRailTime(*m_bobineRail, t);
        SetRailPoint(*m_bobineRail, 0);
    } else {
        SetRailTime(*m_bobineRail, t);
        // A rail without points has no last one: it keeps its point.
        auto* rail = As<TVRail>(*m_bobineRail);
        // The count is tested before 1 is taken off: a rail with 5 points goes to point 4, while a
        // count of 0 would give no usable index once cast to unsigned.
        if (rail != nullptr && rail->PointCount() > 0)
            SetRailPoint(*m_bobineRail, static_cast<std::uint32_t>(rail->PointCount() - 1));
    }
    // Both videos are moved to t after they were put on their panels above, so they stand at the
    // matching end and not wherever they were.
    ToFraction(*m_pontDescendVideo, t);
    ToFraction(*m_bobinePanelState, t);
}

// --- the bridge from the far side ----------------------------------------------------------------

w4_z06_n140::w4_z06_n140(const TVBehaviourContext& context) : TVVudurirZone06Node(context) {}

void w4_z06_n140::BindMembers()
{
    m_bridgeUp = Bind("m_w4_z06_n140_bridgeUp");
    m_layerDefault = Bind("m_layer_default");
    m_toN020 = Bind("m_h_to_w4_z06_n020");
    m_bridgeDown = GetMemberString("m_layer_PontBas");
    m_bridgeRaised = GetMemberString("m_layer_PontHaut");
}

void w4_z06_n140::Start()
{
    const bool up = ReadBool(*m_bridgeUp);
    // The layer and the hotspot hang on the same reading of the variable, but a missing layer does
    // not keep the hotspot from being shut.
    if (Expect(*m_layerDefault) != nullptr)
        SetLayer(*m_layerDefault, up ? m_bridgeRaised : m_bridgeDown);
    if (up)
        Disable(*m_toN020);
}

// --- the memories door ------------------------------------------------------------------------

w4_z06_n060::w4_z06_n060(const TVBehaviourContext& context) : TVVudurirZone06Node(context) {}

void w4_z06_n060::BindMembers()
{
    m_dreamworldVisited = Bind("m_dreamworld_variable");
    m_puzzleSolved = Bind("m_isPuzzleSolved_variable");
    m_doorHotspot = Bind("m_doorHotspot");
    m_puzzleHotspot = BindArray("m_puzzleHotspot", 2);
    // One member name is built for each place in m_state. Start uses element 0 while the puzzle is
    // unsolved and element 1 once it is solved.
    for (std::size_t i = 0; i < m_state.size(); ++i)
        m_state[i] = GetMemberString(ElementName("m_state", {i}));
    m_animRoot = Bind("m_memories02AnimMac");
    m_animClip = Bind("m_memories02AnimClip");
}

void w4_z06_n060::Start()
{
    // Comes before the branch because the door's hotspot is shut at the start whether or not the
    // puzzle is solved.
    Disable(*m_doorHotspot);
    if (!ReadBool(*m_puzzleSolved)) {
        LayerSetState(m_context.scene, m_context.render, nullptr, false, m_state[0]);
        // Until the puzzle is solved, a visit to the dream world turns puzzle hotspot 0 off.
        // Without that visit hotspot 1 is turned on instead, and hotspot 0 is not touched.
        if (ReadBool(*m_dreamworldVisited))
            Disable(*m_puzzleHotspot[0]);
        else if (Expect(*m_puzzleHotspot[1]) != nullptr)
            Enable(*m_puzzleHotspot[1], true);
        return;
    }
    LayerSetState(m_context.scene, m_context.render, nullptr, false, m_state[1]);
    // The animation shown at its start, standing.
    if (auto* root = As<TVRootNode>(*m_animRoot)) {
        // The clip is applied first, so that the stop and the return to time 0 that follow hold
        // for this clip.
        AnimApply(root, As<TVAnimClip>(*m_animClip));
        root->Stop();
        root->SetClipTime(0.0f);
    }
    // A solved puzzle leaves neither of its hotspots usable, whatever the dream world variable
    // says.
    Disable(m_puzzleHotspot, {0, 1});
}

// --- the trap door and the handle ----------------------------------------------------------------

w4_z06_n160::w4_z06_n160(const TVBehaviourContext& context)
    : TVVudurirZone06Node(context), m_transition(MakeTransitionBehaviour(context, kTransitionName))
{
}

w4_z06_n160::~w4_z06_n160() = default;

void w4_z06_n160::BindMembers()
{
    m_trappePanel = Bind("m_trappe_panel");
    m_trappeVideo = Bind("m_trappe_panel_video");
    m_poigneePanel = Bind("m_poignee_panel");
    m_poigneePanelState = Bind("m_poignee_panel_state");
    m_leverPulled = Bind("m_w4_z06_n210_manette_pulled_variable");
    m_layer = Bind("m_layer");
    for (std::size_t i = 0; i < m_state.size(); ++i)
        m_state[i] = GetMemberString(ElementName("m_state", {i}));
    BindUnused({"m_poignee_r", "m_cinematic_current_node_has_already_playedVariable"});
    // The transition works with the trap door's own panel and video, so both references have to be
    // bound above before they are resolved here. A changed binding order would hand it unbound
    // members.
    m_transition->SetPanel(As<TVDrawable>(*m_trappePanel));
    m_transition->SetInterpolator(m_trappeVideo->Resolve());
    m_transition->SetSpeedFactor(1.0f);
    m_transition->SetDestination(kTrapDoorDestination);
    // Comes after SetPanel, which tells the transition which panel it is to hide.
    m_transition->HidePanel();
}

// The lever's value 0 is taken as not pulled, as the game takes it.
void w4_z06_n160::Start()
{
    // Looked up once for both branches. Without the layer the handle is still shown when the lever
    // has been pulled.
    const bool layerThere = Expect(*m_layer) != nullptr;
    // Not pulled selects layer state 1 and stops there. Any other value, negative ones included,
    // selects state 0 and shows the handle.
    if (GetS8Value(CellOf(*m_leverPulled)) == 0) {
        if (layerThere)
            SetLayer(*m_layer, m_state[1]);
        return;
    }
    if (layerThere)
        SetLayer(*m_layer, m_state[0]);
    ShowOn(*m_poigneePanel, *m_poigneePanelState);
}

// --- Dozivaz's scene ----------------------------------------------------------------------------

w4_z06_n161::w4_z06_n161(const TVBehaviourContext& context) : TVVudurirZone06Node(context) {}

void w4_z06_n161::BindMembers()
{
    m_achPanel = Bind("m_ach_panel");
    m_achPanelState = BindArray("m_ach_panel_state", 2);
    m_cinematicPlayed = Bind("m_cinematic_current_node_has_already_playedVariable");
    m_leverPulled = Bind("m_w4_z06_n210_manette_pulled_variable");
}

// Dozivaz's scene belongs to the time before the lever is pulled: any value but 0 leaves the node
// without it. w4_z06_n160 tests the same variable in the same way.
void w4_z06_n161::Start()
{
    if (GetS8Value(CellOf(*m_leverPulled)) != 0)
        return;
    TVBase* scene = m_achPanelState[1]->Resolve();
    // Set to loop before the branch, so it also holds when the opening video is shown and this one
    // comes later.
    Loop(scene);
    // Once the scene has been played, the looping video is shown and started. Otherwise the
    // opening video, element 0, is shown and no Play is called here. The variable is not changed
    // by this method.
    if (ReadBool(*m_cinematicPlayed)) {
        ShowOn(*m_achPanel, *m_achPanelState[1]);
        Play(scene);
    } else {
        ShowOn(*m_achPanel, *m_achPanelState[0]);
    }
}

// --- Viduzi and the globe -----------------------------------------------------------------------

w4_z06_n200::w4_z06_n200(const TVBehaviourContext& context) : TVVudurirZone06Node(context) {}

void w4_z06_n200::BindMembers()
{
    m_yeePanel = Bind("m_yee_panel");
    m_yeePanelState = BindArray("m_yee_panel_state", kViduziVideos);
    m_visits = Bind("m_number_times_in_this_nodeVariable");
    m_firstTime = Bind("m_firstTimeInNodeVariable");
    m_viduziDead = Bind("m_viduzi_deadVariable");
    m_dreamState = Bind("m_dream_state_var");
    m_globe = Bind("m_memory_globe");
    m_globeInterpolator = Bind("m_memory_globe_i");
    BindUnusedArray("m_hotSpots", 2);
}

// Chooses Viduzi's video and, apart from that, whether the globe is there: the dream state alone
// decides on the globe, even when Viduzi is dead.
void w4_z06_n200::Start()
{
    const std::uint8_t visits = ReadU8(*m_visits);
    Loop(m_yeePanelState[1]->Resolve());
    Loop(m_yeePanelState[3]->Resolve());
    // [0] the first time, [2] the second visit, [1] later, [4] once dead.
    std::size_t shown = 1;
    // The order of the tests is the priority: death beats the first visit, which beats the count.
    // With both flags false, a count of 1 shows video 2, while 0, 2 or more keep the default,
    // video 1.
    if (ReadBool(*m_viduziDead))
        shown = 4;
    else if (ReadBool(*m_firstTime))
        shown = 0;
    else if (visits == 1)
        shown = 2;
    ShowOn(*m_yeePanel, *m_yeePanelState[shown]);
    // State 0 is the one with the globe. The interpolator is started just for that state, since a
    // hidden globe has no use for it.
    const bool dreaming = ReadS32(*m_dreamState) == 0;
    SetGlobeVisible(*m_globe, dreaming);
    if (dreaming)
        StartInterpolator(*m_globeInterpolator);
}

// --- the masks and the final levers -------------------------------------------------------------

w4_z06_n210::w4_z06_n210(const TVBehaviourContext& context) : TVVudurirZone06Node(context)
{
    SubscribeTick();
}

void w4_z06_n210::BindMembers()
{
    m_livePanel = BindArray("m_live_panel", 2);
    // The two rows lie one after the other in a flat list, so video v of panel p is at p *
    // kLiveVideos + v. Start reads column 5, so kLiveVideos must be at least 6.
    m_livePanelState = BindArray2D("m_live_panel_state", 2, kLiveVideos);
    m_railPanel = BindArray("m_rail_panel", 2);
    m_railPanelState = BindArray("m_rail_panel_state", 2);
    m_rail = BindArray("m_rail", 2);
    m_hotSpots = BindArray("m_hotSpots", 2);
    m_firstTime = Bind("m_firstTimeInNodeVariable");
    m_viduziDead = Bind("m_viduzi_deadVariable");
    m_finalPuzzle = Bind("m_final_puzzle");
    m_black = Bind("m_black");
    m_globe = Bind("m_memory_globe");
    m_globeInterpolator = Bind("m_memory_globe_i");
    BindUnused({"m_ending_full_panel", "m_ending_full_panel_state", "m_live_mask_panel", "m_live_mask_panel_state",
                "m_mask_panel", "m_mask_panel_state", "w4_z06_n210_manette_pulled", "m_fade_interpolator",
                "m_rail_panel_state_kf"});
    ReadUnusedNumbers({"m_timer_total_length"});
    // Emptied before filling, here and for the bulbs, so that binding again does not leave the old
    // references in front of the new ones.
    m_ambience.clear();
    for (std::string_view sound : kSounds)
        m_ambience.push_back(std::make_unique<TVBaseRef>(Scene(), std::string(sound)));
    m_bulbs.clear();
    // The bulbs are numbered from 1 in the scene but stored from 0: m_bulbs[0] refers to the
    // object whose name ends in bulb1.
    for (std::size_t i = 1; i <= kBulbs; ++i)
        m_bulbs.push_back(std::make_unique<TVBaseRef>(Scene(), "w4_z06_n210.lightflare_bulb" + std::to_string(i)));
}

void w4_z06_n210::Start()
{
    // The last choice for panel 1, kept in a reference because it is both set to loop and, with
    // Viduzi dead, shown.
    TVBaseRef& deadScene = *m_livePanelState[1 * kLiveVideos + 5];
    Loop(deadScene.Resolve());
    // A bulb that is missing or is not a drawable is skipped, and the others still move to their
    // layer.
    for (Ref& bulb : m_bulbs)
        if (Expect(*bulb) != nullptr)
            if (auto* drawable = As<TVDrawable>(*bulb))
                drawable->SetRenderLayer(kBulbLayer);
    // Both rails start at the beginning, as no saved position is read for them.
    for (Ref& rail : m_rail) {
        SetRailPoint(*rail, 0);
        SetRailTime(*rail, 0.0f);
    }
    // One value of the final puzzle takes the globe away, and it also steers the choice of live
    // videos below. Each other value shows the globe and starts its interpolator.
    const bool globeGone = ReadS32(*m_finalPuzzle) == kFinalGlobeGone;
    SetGlobeVisible(*m_globe, !globeGone);
    if (!globeGone)
        StartInterpolator(*m_globeInterpolator);
    // Death is tested first and so wins over a missing globe, using panel 1 alone. With the globe
    // gone and Viduzi alive, panel 0 alone is used. In the remaining case both panels show their
    // video 0.
    if (ReadBool(*m_viduziDead)) {
        ShowOn(*m_livePanel[1], deadScene);
    } else if (globeGone) {
        ShowOn(*m_livePanel[0], *m_livePanelState[0 * kLiveVideos + 5]);
    } else {
        ShowOn(*m_livePanel[0], *m_livePanelState[0 * kLiveVideos + 0]);
        ShowOn(*m_livePanel[1], *m_livePanelState[1 * kLiveVideos + 0]);
    }
    for (std::size_t i = 0; i < m_railPanel.size(); ++i)
        ShowOn(*m_railPanel[i], *m_railPanelState[i]);
    // Alpha 0 makes the black widget fully transparent, so that it does not cover the node at the
    // start.
    if (Expect(*m_black) != nullptr)
        WidgetSetAlpha(As<TVDrawable>(*m_black), 0.0f);
    // On a first visit both hotspots are shut. Nothing in this method opens them again or clears
    // the variable.
    if (ReadBool(*m_firstTime))
        Disable(m_hotSpots, {0, 1});
}

// The game hangs a per-frame hook here that only takes itself off again.
void w4_z06_n210::Tick()
{
    UnsubscribeTick();
}

// --- the globe with the yaw held ------------------------------------------------------------------

w4_z06_n220::w4_z06_n220(const TVBehaviourContext& context) : TVVudurirZone06Node(context)
{
    // Needed for the yaw limits: without this subscription Stop would not be called to lift what
    // Start sets.
    SubscribeStop();
}

void w4_z06_n220::BindMembers()
{
    m_dreamState = Bind("m_dream_state_var");
    m_globe = Bind("m_memory_globe");
    m_globeInterpolator = Bind("m_memory_globe_i");
    BindUnused({"m_mask_h", "m_cmd_eye_glow"});
}

// Dreaming, the globe keeps the visibility the node data gave it.
void w4_z06_n220::Start()
{
    if (ReadS32(*m_dreamState) != 0)
        SetGlobeVisible(*m_globe, false);
    else
        StartInterpolator(*m_globeInterpolator);
    // The yaw is held in either dream state, with or without the globe.
    if (m_context.cameras != nullptr)
        m_context.cameras->SetYawLimits(kYawMin, kYawMax);
}

// Lifts the yaw limits from Start, which would otherwise go on holding the camera at the next
// node.
void w4_z06_n220::Stop()
{
    if (m_context.cameras != nullptr)
        m_context.cameras->ResetAngleLimits();
}

// --- Revavo after the explosion -------------------------------------------------------------------

w4_z06_n230::w4_z06_n230(const TVBehaviourContext& context) : TVVudurirZone06Node(context) {}

void w4_z06_n230::BindMembers()
{
    m_firstTime = Bind("m_first_time_n230");
    m_explosion = Bind("m_bathysphereExplosion_variable");
    m_personalityDone = Bind("m_personality_done");
    m_revavoPanel = Bind("m_revavo_panel");
    m_revavoPanelState = Bind("m_revavo_panel_state");
    m_hotSpots = BindArray("m_hotSpots", kHotspots);
    // Used twice by Start, as the pitch the camera is turned to and as its lower limit, so the
    // camera stands right at that limit.
    m_minPitch = MemberOr<float>("m_liveActionMinPitch", 0.0f);
}

// The lower pitch limit stays after the node, as the game leaves it.
void w4_z06_n230::Start()
{
    // After the first time Revavo is not shown, and the hotspots and the camera are left alone.
    if (!ReadBool(*m_firstTime))
        return;
    Disable(*m_hotSpots[0]);
    ShowOn(*m_revavoPanel, *m_revavoPanelState);
    // The camera is turned and the other hotspots are shut when both variables are true. With one
    // of them false, Revavo is shown with hotspot 0 shut and the player may still look around and
    // leave.
    if (!ReadBool(*m_explosion) || !ReadBool(*m_personalityDone))
        return;
    // Together with hotspot 0 above this shuts the first four, so kHotspots must be at least 4.
    Disable(m_hotSpots, {1, 2, 3});
    if (m_context.cameras == nullptr)
        return;
    // The pitch is set before the limit, so the camera is already at the lowest allowed angle when
    // the limit comes into force.
    m_context.cameras->SetPitch(m_minPitch);
    // Turns the camera to the panel's own angle. If the panel is not a video surface the yaw stays
    // as it is, while the pitch and its limit are still set.
    if (auto* panel = As<TVVideoSurface>(*m_revavoPanel))
        m_context.cameras->SetYaw(panel->GetScreenAngle());
    m_context.cameras->SetPitchMin(m_minPitch);
}

// --- the crank ----------------------------------------------------------------------------------

w4_z06_n240::w4_z06_n240(const TVBehaviourContext& context) : TVVudurirZone06Node(context) {}

void w4_z06_n240::BindMembers()
{
    m_manivellePanel = Bind("m_manivelle_panel");
    m_manivelleVideo = Bind("m_manivelle_panel_video");
    m_railPoignee = Bind("m_r_poignee");
    BindUnused({"m_trappe_panel", "m_trappe_panel_state"});
    ReadUnusedNumbers({"m_railGrabState", "m_railContextualState"});
}

void w4_z06_n240::Start()
{
    ShowOn(*m_manivellePanel, *m_manivelleVideo);
    // The handle goes back to the start of its rail on each visit, as no saved position is read.
    SetRailTime(*m_railPoignee, 0.0f);
    // Sets the pitch once and adds no limit, so there is nothing for this node to undo when it is
    // left.
    if (m_context.cameras != nullptr)
        m_context.cameras->SetPitch(kCrankPitch);
}

}  // namespace vt
