// Serves the keys "w2_z01_n040", "w2_z01_n050", "w2_z01_n070", "w2_z01_n080"
// and "w2_z01_n100", and the shipwreck nodes' base.
#include "game/ages/vorer/shipwreck_machines.h"

#include "core/log.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

// --- every shipwreck node -----------------------------------------------------------

ShipwreckNode::ShipwreckNode(const TVBehaviourContext& context) : VorerNode(context) {}

bool ShipwreckNode::HasEntry(std::int32_t value, std::size_t size, std::string_view state)
{
    // The sign is tested first because the cast would turn a negative value into a huge index. The
    // size itself is already out: with four entries, 3 passes and 4 is reported.
    if (value >= 0 && static_cast<std::size_t>(value) < size)
        return true;
    // The state's name is both the key of the report and part of its text, so different bad values
    // of one state share a key.
    ReportOnce(state, "the " + std::string(state) + " " + std::to_string(value) +
                          " has no entry; what it would show stays as it was");
    return false;
}

void ShipwreckNode::Hide(const std::unique_ptr<TVVideoSurfaceRef>& panel)
{
    GeometrySetVisibility(Target(panel), false);
}

void ShipwreckNode::SetLayer(const std::unique_ptr<TVCubeNodeRef>& cube, const std::string& state) const
{
    // Only the cube the data names; without one nothing changes.
    LayerSetState(m_context.scene, m_context.render, Target(cube), true, state);
}

namespace {

// Names handed to HasEntry and ShowEntry. They are shared by the nodes below, so a bad value is
// worded alike everywhere: "the balls state 7 has no entry".
constexpr std::string_view kBallsState = "balls state";
constexpr std::string_view kElevatorBallsState = "elevator balls state";

}  // namespace

// --- w2_z01_n040: the cannonballs and the crate -----------------------------------------

w2_z01_n040::w2_z01_n040(const TVBehaviourContext& context) : ShipwreckNode(context) {}

void w2_z01_n040::BindReferences()
{
    BindRefArray<TVLinkNodeRef>(m_tobox_hs, "m_tobox_hs");
    BindRefArray<TVRailRef>(m_tobox_rail, "m_tobox_rail");
    BindRef(m_frombox_hs, "m_frombox_hs");
    BindRef(m_frombox_rail, "m_frombox_rail");
    BindRefArray<TVLinkNodeRef>(m_crate_hs, "m_crate_hs");
    BindRefArray<TVRailRef>(m_crate_rail, "m_crate_rail");
    BindRef(m_boulet040_panel, "m_boulet040_panel");
    BindRefArray<TVBaseRef>(m_boulet040_panel_state_static, "m_boulet040_panel_state_static");
    BindRefArray<TVBaseRef>(m_boulet040_panel_state_in, "m_boulet040_panel_state_in");
    BindRefArray<TVBaseRef>(m_boulet040_panel_state_out, "m_boulet040_panel_state_out");
    BindRefArray<TVVariableRef>(m_boulet040_panel_state_in_maxkf, "m_boulet040_panel_state_in_maxkf");
    BindRefArray<TVVariableRef>(m_boulet040_panel_state_out_maxkf, "m_boulet040_panel_state_out_maxkf");
    BindRef(m_box040_panel, "m_box040_panel");
    BindRefArray<TVBaseRef>(m_box040_panel_state, "m_box040_panel_state");
    BindRefArray<TVVariableRef>(m_box040_panel_state_halfIn_maxkf, "m_box040_panel_state_halfIn_maxkf");
    BindRefArray<TVVariableRef>(m_box040_panel_state_out_maxkf, "m_box040_panel_state_out_maxkf");
    BindRefArray<TVVariableRef>(m_box040_panel_state_halfOut_maxkf, "m_box040_panel_state_halfOut_maxkf");
    BindRef(m_crateState_variable, "m_crateState_variable");
    BindRef(m_ballsState_variable, "m_ballsState_variable");
    BindRef(m_hand, "m_hand");
    BindRef(m_railGrabStartClip, "m_railGrabStartClip");
    BindRef(m_railGrabEndClip, "m_railGrabEndClip");
}

void w2_z01_n040::Activate()
{
    // Every moving state once, so that each video has been shown before the
    // resting ones are chosen.
    for (std::size_t i = 0; i < kBallMoves; ++i) {
        Show(m_boulet040_panel, Target(m_boulet040_panel_state_in[i]));
        Show(m_boulet040_panel, Target(m_boulet040_panel_state_out[i]));
    }
    // The out key frames are collected in the same pass that shows the crate videos; the one for
    // the current balls state is used further down, when the crate state is 0.
    std::array<std::uint32_t, kCrateStates> outKeyFrames{};
    for (std::size_t i = 0; i < kCrateStates; ++i) {
        outKeyFrames[i] = U32(m_box040_panel_state_out_maxkf[i]);
        Show(m_box040_panel, Target(m_box040_panel_state[i]));
    }
    const std::int32_t balls = S32(m_ballsState_variable);
    const std::int32_t crate = S32(m_crateState_variable);
    // One check covers both uses of balls as an index, into the crate videos and into
    // outKeyFrames, because both are walked up to kCrateStates. If it fails, the crate panel keeps
    // the last video shown by the loop above, unless the crate state hides it.
    const bool known = HasEntry(balls, kCrateStates, kBallsState);
    TVBase* crateVideo = known ? Target(m_box040_panel_state[static_cast<std::size_t>(balls)]) : nullptr;
    if (known)
        Show(m_box040_panel, crateVideo);
    // The two crate hotspots exclude each other. State 1 turns off the first, sets the second rail
    // to its start and puts the video at frame 1; state 0 turns off the second and puts the video
    // at its out key frame. With crate 0 and balls 2, that is outKeyFrames[2] on video 2.
    if (crate == 1) {
        EnableObject(Target(m_crate_hs[0]), false);
        RailSetPosition(Target(m_crate_rail[1]), 0.0f);
        VideoGotoFrame(crateVideo, 1);
    } else if (crate == 0) {
        EnableObject(Target(m_crate_hs[1]), false);
        if (known)
            VideoGotoFrame(crateVideo, outKeyFrames[static_cast<std::size_t>(balls)]);
    } else {
        // Any other crate state means no crate here. The panel has to be hidden explicitly, since
        // the loop above has already shown videos on it; both hotspots are turned off at the end
        // of the method.
        Hide(m_box040_panel);
    }
    ShowBalls(balls);
    if (crate != 0 && crate != 1) {
        EnableObject(Target(m_crate_hs[0]), false);
        EnableObject(Target(m_crate_hs[1]), false);
    }
}

void w2_z01_n040::ShowBalls(std::int32_t balls)
{
    // This value is caught before the lookup because it is answered by hiding the panel, not by a
    // still. The hiding is needed: Activate has just run the moving videos through the same panel.
    if (balls == kAllBallsIn)
        Hide(m_boulet040_panel);
    else
        ShowEntry(m_boulet040_panel, m_boulet040_panel_state_static, balls, kBallsState);
}

// --- w2_z01_n050: the deck layers and the crate --------------------------------------------

w2_z01_n050::w2_z01_n050(const TVBehaviourContext& context) : ShipwreckNode(context) {}

void w2_z01_n050::BindReferences()
{
    BindRef(m_hs_w2_z01_n030, "m_hs_w2_z01_n030");
    BindRef(m_box_panel, "m_box_panel");
    BindRefArray<TVBaseRef>(m_box_panel_state, "m_box_panel_state");
    BindRef(m_layer, "m_layer");
    // The two layer names are strings read once at binding, unlike the references around them,
    // which are resolved when Activate uses them.
    m_layerPontHaut = GetMemberString("m_layerPontHaut");
    m_layerPontBas = GetMemberString("m_layerPontBas");
    BindRef(m_crateState_variable, "m_crateState_variable");
    BindRef(m_elevatorState_variable, "m_elevatorState_variable");
}

void w2_z01_n050::Activate()
{
    // With the elevator at 1 the upper layer is all that changes: the hotspot to w2_z01_n030 is
    // left as it was and the crate is not drawn. Every other value, not just 0, takes the lower
    // path below.
    if (S32(m_elevatorState_variable) == 1) {
        SetLayer(m_layer, m_layerPontHaut);
        return;
    }
    GeometryEnable(Target(m_hs_w2_z01_n030), false);
    SetLayer(m_layer, m_layerPontBas);
    const std::int32_t crate = S32(m_crateState_variable);
    // The crate state is not the index of its picture: state 0 shows entry 0 and state 2 shows
    // entry 1. State 1, like any other value, sets no picture on the panel.
    if (crate == 0)
        Show(m_box_panel, Target(m_box_panel_state[0]));
    else if (crate == 2)
        Show(m_box_panel, Target(m_box_panel_state[1]));
}

// --- w2_z01_n070: winch, lever, locks, counterweights and the crate -----------------------

w2_z01_n070::w2_z01_n070(const TVBehaviourContext& context) : ShipwreckNode(context) {}

void w2_z01_n070::BindReferences()
{
    BindRef(m_winch_hs, "m_winch_hs");
    BindRef(m_lock_hs, "m_lock_hs");
    BindRef(m_lever_hs, "m_lever_hs");
    BindRef(m_winch_rail, "m_winch_rail");
    BindRef(m_lever_rail, "m_lever_rail");
    BindRefArray<TVLinkNodeRef>(m_crate_hs, "m_crate_hs");
    BindRefArray<TVRailRef>(m_crate_rail, "m_crate_rail");
    BindRef(m_lever_panel, "m_lever_panel");
    BindRef(m_lever_panel_state, "m_lever_panel_state");
    BindRef(m_lever_panel_state_kf_down, "m_lever_panel_state_kf_down");
    BindRefArray<TVVideoSurfaceRef>(m_lock_panel, "m_lock_panel");
    BindRefArray<TVBaseRef>(m_lock_panel_state, "m_lock_panel_state");
    BindRef(m_winch_panel, "m_winch_panel");
    BindRef(m_winch_panel_state, "m_winch_panel_state");
    BindRefArray<TVVideoSurfaceRef>(m_counterweights_panel, "m_counterweights_panel");
    // Bound as a flat array of kCounterweights times kCounterweightStates. Activate computes its
    // indices from the same two counts, so the dimensions given here and the formula there must
    // change together.
    BindRefArray2D<TVBaseRef>(m_counterweights_panel_state, kCounterweights, kCounterweightStates,
                              "m_counterweights_panel_state");
    BindRef(m_box_panel, "m_box_panel");
    BindRefArray<TVBaseRef>(m_box_panel_state, "m_box_panel_state");
    BindRefArray<TVVariableRef>(m_box_panel_state_halfIn_maxkf, "m_box_panel_state_halfIn_maxkf");
    BindRefArray<TVVariableRef>(m_box_panel_state_out_maxkf, "m_box_panel_state_out_maxkf");
    BindRefArray<TVVariableRef>(m_box_panel_state_halfOut_maxkf, "m_box_panel_state_halfOut_maxkf");
    BindRef(m_crateBalls_panel, "m_crateBalls_panel");
    BindRefArray<TVBaseRef>(m_crateBalls_panel_state, "m_crateBalls_panel_state");
    BindRef(m_crateState_variable, "m_crateState_variable");
    BindRef(m_elevatorBallsState_variable, "m_elevatorBallsState_variable");
    BindRef(m_ballsState_variable, "m_ballsState_variable");
    BindRef(m_transitionTo_w2_z01_n100_res, "m_transitionTo_w2_z01_n100_res");
}

void w2_z01_n070::Activate()
{
    // Each crate video is shown once before the resting one is chosen from the balls in the
    // elevator; the last of them stays up if that count has no entry.
    for (std::size_t i = 0; i < kCrateStates; ++i)
        Show(m_box_panel, Target(m_box_panel_state[i]));
    const std::int32_t elevatorBalls = S32(m_elevatorBallsState_variable);
    // Read as the game reads it, though this node shows nothing of it.
    static_cast<void>(S32(m_ballsState_variable));
    const std::int32_t crate = S32(m_crateState_variable);

    Show(m_lever_panel, Target(m_lever_panel_state));
    // The first counterweight hangs low, the other two high.
    const auto counterweightState = [this](std::size_t weight, std::size_t state) {
        // Row by row: a weight's states lie next to each other, so weight 2 in state 0 is at 2 *
        // kCounterweightStates. The state is not checked against its row, and one too large would
        // silently pick a picture of the next weight.
        return Target(m_counterweights_panel_state[weight * kCounterweightStates + state]);
    };
    // State 3 is the highest used here, so a row needs at least four states.
    Show(m_counterweights_panel[0], counterweightState(0, 3));
    Show(m_counterweights_panel[1], counterweightState(1, 0));
    Show(m_counterweights_panel[2], counterweightState(2, 0));
    Show(m_winch_panel, Target(m_winch_panel_state));
    for (std::size_t i = 0; i < kLocks; ++i)
        Show(m_lock_panel[i], Target(m_lock_panel_state[i]));

    // The crate's picture follows the elevator's count of balls, while w2_z01_n040 picks its crate
    // picture by the balls state. The two variables are separate and must not be swapped.
    ShowEntry(m_box_panel, m_box_panel_state, elevatorBalls, kElevatorBallsState);
    // From kNoCrateBalls upwards the lookup is skipped altogether, so such a count is not treated
    // as a missing entry for the balls panel.
    if (elevatorBalls < kNoCrateBalls)
        ShowEntry(m_crateBalls_panel, m_crateBalls_panel_state, elevatorBalls, kElevatorBallsState);

    // State 1 keeps the second hotspot and state 0 the first, each with its own rail set to the
    // start. The hotspot that is kept is not enabled here; it simply stays as it was.
    if (crate == 1) {
        RailSetPosition(Target(m_crate_rail[1]), 0.0f);
        EnableObject(Target(m_crate_hs[0]), false);
    } else if (crate == 0) {
        RailSetPosition(Target(m_crate_rail[0]), 0.0f);
        EnableObject(Target(m_crate_hs[1]), false);
    } else {
        // This comes after the crate pictures have been set above, so it overrides them: a crate
        // in any state but 0 or 1 is neither seen nor usable in this node.
        Hide(m_box_panel);
        EnableObject(Target(m_crate_hs[0]), false);
        EnableObject(Target(m_crate_hs[1]), false);
    }
}

// --- w2_z01_n080: cannonballs into and out of the crate --------------------------------------

w2_z01_n080::w2_z01_n080(const TVBehaviourContext& context) : ShipwreckNode(context) {}

void w2_z01_n080::BindReferences()
{
    BindRefArray<TVLinkNodeRef>(m_tobox_hs, "m_tobox_hs");
    BindRefArray<TVRailRef>(m_tobox_rail, "m_tobox_rail");
    BindRef(m_frombox_hs, "m_frombox_hs");
    BindRef(m_frombox_rail, "m_frombox_rail");
    BindRef(m_boulet080_panel, "m_boulet080_panel");
    BindRef(m_box080_panel, "m_box080_panel");
    BindRef(m_crateBalls080_panel, "m_crateBalls080_panel");
    BindRefArray<TVBaseRef>(m_boulet080_panel_state_in, "m_boulet080_panel_state_in");
    BindRefArray<TVBaseRef>(m_boulet080_panel_state_out, "m_boulet080_panel_state_out");
    BindRefArray<TVVariableRef>(m_boulet080_panel_state_in_maxkf, "m_boulet080_panel_state_in_maxkf");
    BindRefArray<TVVariableRef>(m_boulet080_panel_state_out_maxkf, "m_boulet080_panel_state_out_maxkf");
    BindRef(m_box080_panel_state_out, "m_box080_panel_state_out");
    BindRefArray<TVBaseRef>(m_crateBalls080_panel_state, "m_crateBalls080_panel_state");
    BindRef(m_ballsState_variable, "m_ballsState_variable");
    BindRef(m_crateState_variable, "m_crateState_variable");
    BindRef(m_elevatorBallsState_variable, "m_elevatorBallsState_variable");
    BindRef(m_hand, "m_hand");
    BindRef(m_railGrabStartClip, "m_railGrabStartClip");
    BindRef(m_railGrabEndClip, "m_railGrabEndClip");
}

void w2_z01_n080::Activate()
{
    // Start from nothing usable: every hotspot into the crate is turned off here and the one out
    // of it just below, so the balls state has only to turn on what it allows.
    for (std::size_t i = 0; i < kBallMoves; ++i) {
        EnableObject(Target(m_tobox_hs[i]), false);
        Show(m_boulet080_panel, Target(m_boulet080_panel_state_in[i]));
    }
    EnableObject(Target(m_frombox_hs), false);
    const std::int32_t elevatorBalls = S32(m_elevatorBallsState_variable);
    const std::int32_t balls = S32(m_ballsState_variable);
    const std::int32_t crate = S32(m_crateState_variable);

    // From kTakeBack upwards no ball can be put in any more: the panel shows the last outward move
    // and only the hotspot out of the crate is enabled. This range is taken before the lookup, so
    // it is never reported as a missing entry.
    if (balls >= kTakeBack) {
        Show(m_boulet080_panel, Target(m_boulet080_panel_state_out[kBallMoves - 1]));
        EnableObject(Target(m_frombox_hs), true);
    } else if (HasEntry(balls, kBallMoves, kBallsState)) {
        // The balls state picks the one way in that is open. With balls 2, video 2 and hotspot 2
        // are used and the way out is open as well; with balls 0 only hotspot 0 is, and taking
        // back stays off. A negative state is reported and leaves every hotspot off.
        const auto way = static_cast<std::size_t>(balls);
        Show(m_boulet080_panel, Target(m_boulet080_panel_state_in[way]));
        EnableObject(Target(m_tobox_hs[way]), true);
        if (balls >= 1)
            EnableObject(Target(m_frombox_hs), true);
    }
    // Only state 1 puts a picture on the box panel; for any other crate state this method does not
    // touch that panel.
    if (crate == 1)
        Show(m_box080_panel, Target(m_box080_panel_state_out));
    // Four or more in the basket show no cannonballs in the crate.
    if (elevatorBalls < static_cast<std::int32_t>(kBallMoves))
        ShowEntry(m_crateBalls080_panel, m_crateBalls080_panel_state, elevatorBalls, kElevatorBallsState);
}

// --- w2_z01_n100: winch, lever, locks, crate and the bridge ------------------------------------

w2_z01_n100::w2_z01_n100(const TVBehaviourContext& context) : ShipwreckNode(context) {}

void w2_z01_n100::BindReferences()
{
    BindRef(m_winch_hs, "m_winch_hs");
    BindRef(m_lock_hs, "m_lock_hs");
    BindRefArray<TVLinkNodeRef>(m_crate_hs, "m_crate_hs");
    BindRefArray<TVRailRef>(m_crate_rail, "m_crate_rail");
    BindRef(m_lever_hs, "m_lever_hs");
    BindRef(m_lever_rail, "m_lever_rail");
    BindRef(m_node050_hs, "m_node050_hs");
    BindRef(m_lever_panel, "m_lever_panel");
    BindRef(m_lever_panel_state, "m_lever_panel_state");
    BindRef(m_lever_panel_state_kf_down, "m_lever_panel_state_kf_down");
    BindRefArray<TVVideoSurfaceRef>(m_lock_panel, "m_lock_panel");
    BindRefArray<TVBaseRef>(m_lock_panel_state, "m_lock_panel_state");
    BindRef(m_box_panel, "m_box_panel");
    BindRefArray<TVBaseRef>(m_box_panel_state, "m_box_panel_state");
    BindRefArray<TVVariableRef>(m_box_panel_state_outStart_maxkf, "m_box_panel_state_outStart_maxkf");
    BindRefArray<TVVariableRef>(m_box_panel_state_halfIn_maxkf, "m_box_panel_state_halfIn_maxkf");
    BindRefArray<TVVariableRef>(m_box_panel_state_out_maxkf, "m_box_panel_state_out_maxkf");
    BindRefArray<TVVariableRef>(m_box_panel_state_halfOut_maxkf, "m_box_panel_state_halfOut_maxkf");
    BindRef(m_fullscreen_panel, "m_fullscreen_panel");
    BindRef(m_fullscreen_panel_state, "m_fullscreen_panel_state");
    BindRef(m_crateState_variable, "m_crateState_variable");
    BindRef(m_elevatorBallsState_variable, "m_elevatorBallsState_variable");
    BindRef(m_elevatorState_variable, "m_elevatorState_variable");
    BindRef(m_layer_default, "m_layer_default");
    // Names of the two texture sets for the bridge, read once at binding; Activate hands one of
    // them to SetLayer according to the elevator state.
    m_bridgeDownTextureSet = GetMemberString("m_bridgeDownTextureSet");
    m_bridgeUpTextureSet = GetMemberString("m_bridgeUpTextureSet");
    BindRefArray<TVBaseRef>(m_transitionTo_w2_z01_n070_res, "m_transitionTo_w2_z01_n070_res");
}

void w2_z01_n100::Activate()
{
    // Both crate hotspots start disabled and are turned on again only with the elevator at 0 and
    // the crate at 2 or 0. Every other combination relies on these two lines.
    EnableObject(Target(m_crate_hs[0]), false);
    EnableObject(Target(m_crate_hs[1]), false);
    // The last of these stays for a basket state the crate has no video of.
    for (std::size_t i = 0; i < kCrateStates; ++i)
        Show(m_box_panel, Target(m_box_panel_state[i]));
    const std::int32_t elevator = S32(m_elevatorState_variable);
    const std::int32_t elevatorBalls = S32(m_elevatorBallsState_variable);
    const std::int32_t crate = S32(m_crateState_variable);

    Show(m_lever_panel, Target(m_lever_panel_state));
    // Prepared, then kept out of sight until the node's data shows it.
    Show(m_fullscreen_panel, Target(m_fullscreen_panel_state));
    // The order matters: the picture is set first and the panel hidden afterwards, so that it is
    // ready without being seen.
    Hide(m_fullscreen_panel);
    for (std::size_t i = 0; i < kLocks; ++i)
        Show(m_lock_panel[i], Target(m_lock_panel_state[i]));

    // Only 0 and 1 are handled. With any other elevator state no texture set is chosen, the crate
    // panel keeps the last video from the loop above and both crate hotspots stay off.
    if (elevator == 0) {
        SetLayer(m_layer_default, m_bridgeDownTextureSet);
        if (crate == 2) {
            ShowEntry(m_box_panel, m_box_panel_state, elevatorBalls, kElevatorBallsState);
            RailSetPosition(Target(m_crate_rail[1]), 0.0f);
            EnableObject(Target(m_crate_hs[1]), true);
            // This has to follow the enabling of the second crate hotspot just above, which it
            // takes back. It applies with the crate at 2 only, and turns off the winch, the lock,
            // the lever and both crate hotspots; m_node050_hs is left alone.
            if (elevatorBalls == kMachineDone) {
                EnableObject(Target(m_winch_hs), false);
                EnableObject(Target(m_lock_hs), false);
                EnableObject(Target(m_crate_hs[0]), false);
                EnableObject(Target(m_crate_hs[1]), false);
                EnableObject(Target(m_lever_hs), false);
            }
        } else if (crate == 0) {
            // With the crate at 0 the first hotspot is used instead of the second, and no rail is
            // moved. The kMachineDone count has no special treatment here.
            ShowEntry(m_box_panel, m_box_panel_state, elevatorBalls, kElevatorBallsState);
            EnableObject(Target(m_crate_hs[0]), true);
        } else {
            Hide(m_box_panel);
        }
    } else if (elevator == 1) {
        SetLayer(m_layer_default, m_bridgeUpTextureSet);
        // With the bridge up the crate is hidden whatever its state, undoing the loop above; its
        // hotspots are already off from the start of the method.
        Hide(m_box_panel);
    }
}

}  // namespace vt
