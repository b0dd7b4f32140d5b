// Serves the keys "w4_z04_mouth", "w4_z04_n020", "w4_z04_n050",
// "w4_z04_n090", "w4_z04_n200" and "w4_z04_n230".
#include "game/ages/vudurir/zone04_nodes.h"

#include "core/camera/camera_controller.h"
#include "core/camera/mouse_input.h"
#include "core/loading/node_loader.h"
#include "game/interface/node_transitions.h"
#include "game/kit/behaviour_context.h"
#include "render/frame/drawable.h"
#include "render/frame/render_layers.h"
#include "render/render_contexts.h"
#include "render/render_procedures.h"

namespace vt {

namespace {

constexpr TVTransitionDestination kSceneDestination{4, 4, 20};
// w4_z04_n230 compares the node loader's previous location with this one to tell whether the
// player has come back through the entrance.
constexpr TVNodeLocation kBeyondTheEntrance{4, 4, 250};

}  // namespace

// --- the mouth ----------------------------------------------------------------------------

w4_z04_mouth::w4_z04_mouth(const TVBehaviourContext& context) : VudurirBehaviour(context) {}

void w4_z04_mouth::BindMembers()
{
    BindUnused({"m_cinPanel", "m_glow_effect", "m_nextVisionVariable", "m_shaman_first_time_z04_n020Variable",
                "m_shaman_z04_n020Variable"});
    BindUnusedArray("m_cinVideo", 4);
}

// --- the first scene --------------------------------------------------------------------------

w4_z04_n020::w4_z04_n020(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
    SubscribeStop();
}

w4_z04_n020::~w4_z04_n020() = default;

void w4_z04_n020::BindMembers()
{
    m_revavoPanel = Bind("m_revavo_panel");
    m_revavoPanelState = Bind("m_revavo_panel_state");
    m_shamanPanel = Bind("m_shaman_panel");
    m_shamanPanelState = Bind("m_shaman_panel_state");
    m_hotSpots = BindArray("m_hotSpots", kHotspots);
    m_bathysphereBroken = Bind("m_isBathisphereBroken_Name");
    m_shamanHere = Bind("m_isShaman_z04_n020_Name");
    m_shamanFirstTime = Bind("m_isShaman_first_time_z04_n020_Name");
    BindUnused({"m_isShaman_z04_n090_Name", "m_is_shaman_hotel_n50_Name", "m_is_zizurodo_n130_Name"});
    ReadUnusedFloats({"m_liveActionMinPitch"});
}

// One of three cases applies, tested in this order: while the bathysphere is not broken its scene
// wins, even if the shaman is marked as here; then comes the shaman's scene; with neither, only
// the first hotspot may be turned off.
void w4_z04_n020::Start()
{
    if (!ReadBool(*m_bathysphereBroken)) {
        PrepareScene(*m_revavoPanel, *m_revavoPanelState, "revavo_bathysphere", true);
        return;
    }
    if (ReadBool(*m_shamanHere)) {
        PrepareScene(*m_shamanPanel, *m_shamanPanelState, "zezuzu_20", false);
        return;
    }
    if (ReadBool(*m_shamanFirstTime) && Expect(*m_hotSpots[0]) != nullptr)
        Enable(*m_hotSpots[0], false);
}

// Builds the transition around the panel and its video, shows the panel and pauses mouse motion.
// Each Start calls it at most once, and Stop later lifts the pause and turns the layer groups on
// again.
void w4_z04_n020::PrepareScene(TVBaseRef& panel, TVBaseRef& video, std::string_view name, bool turnCamera)
{
    // A second Start replaces the object; the old one lets go of what it watched.
    m_transition = MakeTransitionBehaviour(m_context, name);
    // Null when the panel is no drawable; the transition is handed the null as it is, and the
    // depth is then left alone.
    auto* drawable = As<TVDrawable>(panel);
    m_transition->SetPanel(drawable);
    m_transition->SetEndValue(nullptr);
    m_transition->SetInterpolator(video.Resolve());
    m_transition->SetSpeedFactor(kSceneSpeed);
    m_transition->SetDestination(kSceneDestination);
    // Has to come before SetVisible and Show: called after them, it would hide the panel they have
    // just shown.
    m_transition->HidePanel();
    if (Expect(panel) != nullptr) {
        SetVisible(panel, true);
        Show(panel, video);
    }
    // Only the bathysphere scene turns the camera; the shaman's scene keeps the view the player
    // arrives with.
    if (turnCamera && m_context.cameras != nullptr) {
        m_context.cameras->SetPitch(kRevavoPitch);
        m_context.cameras->SetYaw(kRevavoYaw);
    }
    if (m_context.input != nullptr)
        m_context.input->SetMotionPaused(true);
    if (drawable != nullptr)
        drawable->SetDepth(0);
    m_transition->ClearSwitches();
    if (Expect(*m_hotSpots[0]) != nullptr)
        Enable(*m_hotSpots[0], false);
    // Tells Stop that there is a pause to lift and a set of layer groups to give back.
    m_sceneShown = true;
}

// The node's scripts may give the groups and the mouse back first; when they
// do not, the nodes after this one still draw whole and turn.
void w4_z04_n020::Stop()
{
    if (!m_sceneShown)
        return;
    // Cleared first, so a second Stop without a new scene in between changes nothing.
    m_sceneShown = false;
    if (m_context.render != nullptr && m_context.render->Services().layers != nullptr) {
        // A default object is built only for its first and last group; the loop includes both ends
        // and turns on each flag from one to the other.
        const TVTransitionGroups groups;
        for (std::int32_t group = groups.first; group <= groups.last; ++group)
            m_context.render->Services().layers->SetGroupFlag(group, true);
    }
    // The mouse is given back even when there are no render layers to restore.
    if (m_context.input != nullptr)
        m_context.input->SetMotionPaused(false);
}

// --- the shaman and the door --------------------------------------------------------------

w4_z04_n050::w4_z04_n050(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
    SubscribeStop();
}

void w4_z04_n050::BindMembers()
{
    m_shamanPart1Panel = Bind("m_shaman_part1_panel");
    m_shamanPart1PanelState = Bind("m_shaman_part1_panel_state");
    m_dreamSolved = Bind("m_dreamworld_puzzle_resolvedVariable");
    m_shamanFirstTime = Bind("m_shaman_first_time_z04_n050Variable");
    m_doorOpen = Bind("m_doorVariable");
    m_doorPanel = BindArray("m_door_panel", kLeaves);
    // The list is flat, one row per leaf: leaf 1 starts at element kLeafViews, and its closed view
    // is element kLeafViews + 1.
    m_doorPanelState = BindArray2D("m_door_panel_state", kLeaves, kLeafViews);
    m_hotSpots = BindArray("m_hotSpots", kHotspots);
    BindUnused({"m_shaman_part2_panel", "m_shaman_part2_panel_state", "m_pauseCmd", "m_resumeCmd"});
    ReadUnusedFloats({"m_liveActionMinPitch[0]", "m_liveActionMinPitch[1]", "m_liveActionMinPitch[2]",
                      "m_liveActionStartYaw[0]", "m_liveActionStartYaw[1]", "m_liveActionEndYaw[0]",
                      "m_liveActionEndYaw[1]"});
    ReadUnusedNumbers({"m_liveActionNoRestrictionFrame"});
}

void w4_z04_n050::Start()
{
    if (m_context.cameras != nullptr) {
        // Start itself leaves the lower pitch limit alone; the value is kept so that Stop can put
        // it back, whatever has moved it in the meantime.
        m_pitchMin = m_context.cameras->PitchMin();
        m_remembered = true;
    }
    // Leaf i: view 0 open, view 1 closed.
    const std::size_t view = ReadBool(*m_doorOpen) ? 0 : 1;
    // The leaves share one view, each taking it from its own row; a leaf whose panel does not
    // resolve is skipped.
    for (std::size_t leaf = 0; leaf < kLeaves; ++leaf)
        if (Expect(*m_doorPanel[leaf]) != nullptr)
            Show(*m_doorPanel[leaf], *m_doorPanelState[leaf * kLeafViews + view]);
    // Each Start turns off one hotspot at most: the first while the first-time flag is set, the
    // second once it is not. The shaman's panel needs the dream puzzle solved as well.
    if (ReadBool(*m_shamanFirstTime)) {
        if (Expect(*m_hotSpots[0]) != nullptr)
            Enable(*m_hotSpots[0], false);
        if (ReadBool(*m_dreamSolved) && Expect(*m_shamanPart1Panel) != nullptr)
            Show(*m_shamanPart1Panel, *m_shamanPart1PanelState);
    } else if (Expect(*m_hotSpots[1]) != nullptr) {
        Enable(*m_hotSpots[1], false);
    }
}

void w4_z04_n050::Stop()
{
    if (!m_remembered)
        return;
    m_remembered = false;
    // Used without a null check because m_remembered is set only where m_context.cameras was found
    // non-null. Setting the flag anywhere else would break that.
    m_context.cameras->SetPitchMin(m_pitchMin);
}

// --- the shaman on his way -------------------------------------------------------------------

w4_z04_n090::w4_z04_n090(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z04_n090::BindMembers()
{
    m_panelPart1 = Bind("m_shaman_panel_part1");
    m_panelPart2 = Bind("m_shaman_panel_part2");
    m_videoPart1 = Bind("m_shaman_video_part1");
    m_videoPart2Loop = Bind("m_shaman_video_part2_loop");
    m_toN091 = Bind("m_h_to_w4_z04_n091");
    m_toN092 = Bind("m_h_to_w4_z04_n092");
    m_shamanHere = Bind("m_is_shaman_z04_n090Variable");
    m_shamanFirstTime = Bind("m_shaman_first_time_z04_n090Variable");
    BindUnused({"m_shaman_video_part1_tr_start", "m_shaman_video_part2_tr_end", "m_h_to_w4_z04_n050"});
    ReadUnusedFloats({"m_liveActionMinPitch"});
    ReadUnusedNumbers({"m_liveActionNoRestrictionFrame"});
}

void w4_z04_n090::Start()
{
    const bool firstTime = ReadBool(*m_shamanFirstTime);
    // With the shaman away no panel is shown and no video is set to loop; the first-time flag
    // still closes the way to w4_z04_n092, while w4_z04_n091 stays as it was.
    if (!ReadBool(*m_shamanHere)) {
        if (firstTime && Expect(*m_toN092) != nullptr)
            Enable(*m_toN092, false);
        return;
    }
    // Set for both remaining cases: on a first meeting the loop is prepared here, although only
    // part 1 is shown now.
    Loop(m_videoPart2Loop->Resolve());
    if (!firstTime) {
        if (Expect(*m_panelPart2) != nullptr)
            Show(*m_panelPart2, *m_videoPart2Loop);
        Play(m_videoPart2Loop->Resolve());
        return;
    }
    if (Expect(*m_panelPart1) != nullptr) {
        Show(*m_panelPart1, *m_videoPart1);
        // Only part 1 is moved to the layer kPart1Group; part 2 keeps the one it has.
        AtlasNodeSetLayerIndex(As<TVDrawable>(*m_panelPart1), kPart1Group);
    }
    // During the first meeting both ways onward are closed, and nothing in this method opens them
    // again.
    for (TVBaseRef* way : {m_toN091.get(), m_toN092.get()})
        if (Expect(*way) != nullptr)
            Enable(*way, false);
}

// --- the shaman after the guides ----------------------------------------------------------------

w4_z04_n200::w4_z04_n200(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z04_n200::BindMembers()
{
    m_shamanPanel = Bind("m_shaman_panel");
    m_shamanPanelState = Bind("m_shaman_panel_state");
    m_hotSpots = BindArray("m_hotSpots", kHotspots);
    m_guidesSolved = Bind("m_guide_puzzle_resolvedVariable");
    m_shamanFirstTime = Bind("m_is_shaman_first_time_z04_n200");
    m_layerDefault = Bind("m_layerDefault");
    m_maskLowered = GetMemberString("m_stateMasqueBas");
    BindUnused({"m_liveActionFisishStartDream", "m_transition"});
    ReadUnusedNumbers({"m_timeBeforeStart"});
    ReadUnusedFloats({"m_orientationSpeed"});
}

void w4_z04_n200::Start()
{
    // Turns the listed hotspots off and skips those that do not resolve; the others keep their
    // state. The indices are not checked, so each must be below kHotspots.
    const auto disable = [this](std::initializer_list<std::size_t> hotspots) {
        for (std::size_t i : hotspots)
            if (Expect(*m_hotSpots[i]) != nullptr)
                Enable(*m_hotSpots[i], false);
    };
    if (!ReadBool(*m_guidesSolved)) {
        disable({0, 1});
        return;
    }
    // Guides solved but no longer the first time: only hotspot 3 goes, and the default layer takes
    // the m_stateMasqueBas state, with no shaman panel shown.
    if (!ReadBool(*m_shamanFirstTime)) {
        disable({3});
        if (Expect(*m_layerDefault) != nullptr)
            SetLayer(*m_layerDefault, m_maskLowered);
        return;
    }
    if (Expect(*m_shamanPanel) != nullptr)
        Show(*m_shamanPanel, *m_shamanPanelState);
    disable({2, 3});
}

// --- the dream world's entrance -------------------------------------------------------------

w4_z04_n230::w4_z04_n230(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
    SubscribeStop();
}

void w4_z04_n230::BindMembers()
{
    m_dreamFinished = Bind("m_isDreamworldPuzzleFinish");
    m_layerDefault = Bind("m_layerDefault");
    m_maskLowered = GetMemberString("m_stateMasqueBas");
    m_minPitch = MemberOr<float>("m_MinPitch", 0.0f);
    m_maxPitch = MemberOr<float>("m_MaxPitch", 0.0f);
    m_minYaw = MemberOr<float>("m_MinYaw", 0.0f);
    m_maxYaw = MemberOr<float>("m_MaxYaw", 0.0f);
    BindUnused({"m_isGuidePuzzleFinish", "m_liveActionFisishStartDream", "m_isEnteringTheDreamWorld",
                "m_panelFullscreen", "m_videoFullscreen", "m_cmd_eye_glow"});
    ReadUnusedNumbers({"m_timeBeforeStartDreamworld"});
}

void w4_z04_n230::Start()
{
    // Without a node loader this is false, and the layer change then depends on m_dreamFinished
    // alone.
    const bool fromBeyond = m_context.nodes != nullptr && m_context.nodes->Previous() == kBeyondTheEntrance;
    if ((ReadBool(*m_dreamFinished) || fromBeyond) && Expect(*m_layerDefault) != nullptr)
        SetLayer(*m_layerDefault, m_maskLowered);
    if (m_context.cameras == nullptr)
        return;
    m_context.cameras->SetPitchMin(m_minPitch);
    m_context.cameras->SetPitchMax(m_maxPitch);
    m_context.cameras->SetYawLimits(m_minYaw, m_maxYaw);
}

void w4_z04_n230::Stop()
{
    // Start overwrites the limits without remembering them, so Stop resets them as a whole;
    // w4_z04_n050 puts back its one remembered value instead.
    if (m_context.cameras != nullptr)
        m_context.cameras->ResetAngleLimits();
}

}  // namespace vt
