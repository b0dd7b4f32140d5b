// Serves the keys "w3_splinter_cell_lights", "w3_z05_n050", "w3_z05_n070",
// "w3_z05_n080", "w3_z06_n030", "w3_z06_n040", "w3_z06_n050", "w3_z06_n060" and
// "w3_z06_n070".
#include "game/ages/vizev/statuette_nodes_cell_lights.h"

#include <algorithm>
#include <string>

#include "core/animation/interpolator_object.h"
#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "core/script/engine_procedures.h"
#include "core/animation/interpolator_pack.h"
#include "core/log.h"
#include "core/math/program_random.h"
#include "core/object/base_ref.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/interpolator_value.h"
#include "game/kit/checked_cast.h"
#include "render/frame/drawable.h"
#include "render/panorama/cube_node.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// The consoles whose powers the lights share, by their game paths.
constexpr std::string_view kPowerPaths[] = {
    "global.state.rockship_puzzle.n070_power",
    "global.state.rockship_puzzle.n230_power",
    "global.state.rockship_puzzle.z04n130_power",
};

// The lights whose lighting brings side pair 0, 1, 2 and 3 along.
constexpr std::uint32_t kSideLights[w3_splinter_cell_lights::kSidePairs] = {0, 3, 10, 35};

// These two limits leave a gap so that a side pair does not flicker between its animations.
// OnSideValue switches a pair to lit at 0.48 or more and back to dark at 0.02 or less. An alpha of
// 0.3 changes nothing and leaves the pair as it last was.
constexpr float kSideOffBelow = 0.02f;
constexpr float kSideOnAbove = 0.48f;

}  // namespace

w3_splinter_cell_lights::w3_splinter_cell_lights(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
    SubscribeTick();
}

// Defined here because the header only forward-declares TVInterpolatorObject, and deleting the
// copies through unique_ptr needs the complete type.
w3_splinter_cell_lights::~w3_splinter_cell_lights() = default;

void w3_splinter_cell_lights::BindMembers()
{
    m_lights = BindArray("m_lights", kLights);
    // The list is flat: the two glows of pair j stand at j * 2 and j * 2 + 1, so pair 3 has
    // entries 6 and 7. OnSideValue relies on this layout.
    m_sideGlows = BindArray2D("m_side_glows", kSidePairs, 2);
    m_tuningGlow = Bind("m_tuning_glow");
    m_referenceInterpolator = Bind("m_reference_interpolator");
    // Must follow the binding of m_reference_interpolator, which MakeCopies dereferences.
    MakeCopies();

    // Summed in eight bits, as the game keeps it; the tab writes no powers
    // whose sum wraps.
    std::uint8_t sum = 0;
    // Each reading is taken as a signed byte and added modulo 256, so a negative reading still
    // subtracts: 5 and -1 add up as 5 + 255 = 260, which is kept as 4.
    for (std::string_view path : kPowerPaths) {
        TVBaseRef power(Scene(), std::string(path));
        sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(ReadState(power, TVValueKind::S8)));
    }
    // Back to signed: a sum of 128 or more becomes negative, for example 200 becomes -56. LightsOn
    // treats a negative total as no power.
    m_totalPower = static_cast<std::int8_t>(sum);
}

void w3_splinter_cell_lights::MakeCopies()
{
    // Old copies and their duration go first, so that a repeated bind which finds no interpolator
    // leaves empty copies and not stale ones.
    m_lightCopies = {};
    m_sideCopies = {};
    m_referenceDuration = 0;
    // Nothing to copy leaves every light as it stands; the hooks skip the
    // missing copies.
    const auto* reference = As<TVInterpolatorObject>(*m_referenceInterpolator);
    if (reference == nullptr || reference->Interpolator() == nullptr) {
        TVLog::WarningLine(Name() + ": \"" + m_referenceInterpolator->Name() +
                           "\" is no interpolator; the lights stay as they are");
        return;
    }
    if (reference->PackInterpolator() == nullptr)
        TVLog::WarningLine(Name() + ": \"" + m_referenceInterpolator->Name() +
                           "\" holds no pack interpolator; the lights keep one animation");
    m_referenceDuration = reference->Interpolator()->Duration();
    // Each copy carries its index as the handler's argument, so copy i drives m_lights[i] and the
    // two lists must keep the same order. The handlers hold a plain pointer to this object; the
    // copies are its own members and go with it.
    for (std::size_t i = 0; i < kLights; ++i) {
        m_lightCopies[i] = reference->CreateCopy();
        m_lightCopies[i]->SetClock(&m_context.clock);
        m_lightCopies[i]->AddValueHandler<&w3_splinter_cell_lights::OnLightValue>(this, static_cast<std::uint32_t>(i));
    }
    // There is one copy for each pair, not for each glow, so both glows of a pair get the same
    // alpha and pulse together.
    for (std::size_t j = 0; j < kSidePairs; ++j) {
        m_sideCopies[j] = reference->CreateCopy();
        m_sideCopies[j]->SetClock(&m_context.clock);
        m_sideCopies[j]->AddValueHandler<&w3_splinter_cell_lights::OnSideValue>(this, static_cast<std::uint32_t>(j));
    }
}

void w3_splinter_cell_lights::Start()
{
    auto startOutOfPhase = [this](const Copy& copy) {
        if (!copy)
            return;
        // Spreads the pulses by starting each copy at its own random point of the reference's
        // duration. A draw of 0.25 with a duration of 2000 gives an elapsed time of 0.5. The
        // product is floating point, so the division loses no fraction.
        copy->Interpolator()->SetElapsed(m_context.random.NextFloat() * m_referenceDuration / 1000.0);
        SetAnimation(copy, kDark);
        copy->Start();
    };
    std::for_each(m_lightCopies.begin(), m_lightCopies.end(), startOutOfPhase);
    std::for_each(m_sideCopies.begin(), m_sideCopies.end(), startOutOfPhase);
}

void w3_splinter_cell_lights::Tick()
{
    for (const Copy& copy : m_lightCopies)
        if (copy)
            copy->Update();
    for (const Copy& copy : m_sideCopies)
        if (copy)
            copy->Update();
}

// Changes only the animations. m_sideOn keeps its value until OnSideValue sees the alpha of a pair
// cross a limit.
void w3_splinter_cell_lights::LightsOff()
{
    for (const Copy& copy : m_lightCopies)
        SetAnimation(copy, kDark);
    for (const Copy& copy : m_sideCopies)
        SetAnimation(copy, kDark);
}

// Lights the first min(count, power) lights and the side pairs tied to them. It only adds light:
// copies beyond that number keep their animation, so a lower count does not darken lights lit
// before. With count 36 and power 11, lights 0 to 10 go on, and with them side pairs 0, 1 and 2;
// pair 3 waits for light 35 and so needs the full 36.
void w3_splinter_cell_lights::LightsOn(std::uint32_t count)
{
    // Too much power lights nothing at all: 36 is the last total that works, and 37 returns here.
    // This also bounds the loop below, since lit can't exceed 36 whatever count the caller passes.
    if (m_totalPower > static_cast<std::int8_t>(kLights))
        return;
    // A negative total must become 0 before the cast to unsigned, or it would turn into a huge
    // count and index past the copies.
    const std::uint32_t power = static_cast<std::uint32_t>(std::max<int>(m_totalPower, 0));
    const std::uint32_t lit = std::min(count, power);
    for (std::uint32_t i = 0; i < lit; ++i) {
        SetAnimation(m_lightCopies[i], kLit);
        for (std::size_t j = 0; j < kSidePairs; ++j)
            if (kSideLights[j] == i)
                SetAnimation(m_sideCopies[j], kLit);
    }
}

std::int32_t w3_splinter_cell_lights::LightAnimation(std::size_t light) const
{
    return AnimationOf(m_lightCopies[light]);
}

std::int32_t w3_splinter_cell_lights::SideAnimation(std::size_t pair) const
{
    return AnimationOf(m_sideCopies[pair]);
}

// Does nothing for a missing copy or for one without a pack interpolator, so callers need not test
// either. It can be const because it changes the copy's pack and no member of this object.
void w3_splinter_cell_lights::SetAnimation(const Copy& copy, std::int32_t animation) const
{
    if (TVPackInterpolator* pack = copy ? copy->PackInterpolator() : nullptr)
        pack->SetCurrentPackIndex(animation);
}

std::int32_t w3_splinter_cell_lights::AnimationOf(const Copy& copy)
{
    const TVPackInterpolator* pack = copy ? copy->PackInterpolator() : nullptr;
    return pack != nullptr ? pack->CurrentPackIndex() : -1;
}

// A reference that resolves to null is skipped as well, since dynamic_cast of a null pointer gives
// null.
void w3_splinter_cell_lights::SetAlpha(TVBaseRef& drawable, float alpha) const
{
    // Bind and Start warned of a member of another class; each frame leaves
    // it out quietly.
    if (auto* geometry = dynamic_cast<TVDrawable*>(drawable.Resolve()))
        geometry->SetAlpha(alpha);
}

void w3_splinter_cell_lights::OnLightValue(TVInterpolatorValueKind kind, const void* value, std::uint32_t light)
{
    SetAlpha(*m_lights[light], static_cast<float>(InterpolatorValue(kind, value)));
}

// One value sets both glows of the pair; the last pair also drives the tuning glow, which
// therefore pulses with pair 3, the one LightsOn lights only at power 36. The same value then
// decides whether the pair changes its animation.
void w3_splinter_cell_lights::OnSideValue(TVInterpolatorValueKind kind, const void* value, std::uint32_t pair)
{
    const float alpha = static_cast<float>(InterpolatorValue(kind, value));
    SetAlpha(*m_sideGlows[pair * 2], alpha);
    SetAlpha(*m_sideGlows[pair * 2 + 1], alpha);
    if (pair == kSidePairs - 1)
        SetAlpha(*m_tuningGlow, alpha);
    // m_sideOn remembers which limit was crossed last, so the animation is set once for each
    // crossing and not on every value. Starting from off, alphas of 0.3, 0.5, 0.3 and 0.01 give no
    // change, lit, no change and dark. Both limits are inclusive.
    if (m_sideOn[pair] && alpha <= kSideOffBelow) {
        SetAnimation(m_sideCopies[pair], kDark);
        m_sideOn[pair] = false;
    } else if (!m_sideOn[pair] && alpha >= kSideOnAbove) {
        SetAnimation(m_sideCopies[pair], kLit);
        m_sideOn[pair] = true;
    }
}

// --- the statuette nodes --------------------------------------------------------

void TVizevStatuetteNode::BindMembers()
{
    // The flag helpers such as NaraBroken dereference these references unchecked, so each derived
    // BindMembers has to call this one before Start can run.
    m_naraStateVariable = Bind("m_nara_state_variable");
    m_selecteurPositionVariable = Bind("m_selecteur_position_variable");
    m_bacStatuettePositionVariable = Bind("m_bac_statuette_position_variable");
    m_statueInNaraContainerVariable = Bind("m_statue_in_nara_container_variable");
    m_statueInRocContainerVariable = Bind("m_statue_in_roc_container_variable");
    m_elevatorZ06N070PositionVariable = Bind("m_elevator_z06_n070_position_variable");
    BindUnused({"m_instrument_well_tuned_variable"});
    m_railPanel = Bind("m_rail_panel");
    m_railPanelState = Bind("m_rail_panel_state");
    // Entry 0 is the key frame for the selector at zero, entry 1 for the selector at one.
    m_railPanelStateKf = BindArray("m_rail_panel_state_kf", 2);
    m_rail = Bind("m_rail");
}

// The list needs two entries; the callers bind theirs with a size of 2.
void TVizevStatuetteNode::ShowBy(TVBaseRef& panel, const RefList& states, bool one) const
{
    Show(panel, *states[one ? 1 : 0]);
}

// An intact Nara has one layer whatever the elevator flag says; the flag chooses only between the
// two broken layers. The names returned are also the keys of NaraLayerNode::m_layers, so a name
// changed here must change in its BindMembers too.
std::string_view TVizevStatuetteNode::NaraLayerMember(bool naraBroken, bool elevatorFlag)
{
    if (!naraBroken)
        return "m_layerNaraOk";
    return elevatorFlag ? "m_layerNaraBrokenNoElev" : "m_layerNaraBroken";
}



// Keeps the panel's frame and the rail in step: with the selector at one they take key frame 1,
// point 1 and time 1.0, otherwise key frame 0, point 0 and time 0.0.
void TVizevStatuetteNode::ShowSelector() const
{
    Show(*m_railPanel, *m_railPanelState);
    const bool one = SelectorAtOne();
    BaseVideoGotoFrame(m_railPanelState->Resolve(), KeyFrame(*m_railPanelStateKf[one ? 1 : 0]));
    RailToPointThenTime(*m_rail, one ? 1 : 0, one ? 1.0f : 0.0f);
}

// Differs from RailToTimeThenPoint only in the order of the two calls, and each caller picks the
// order it needs. Nothing moves when the reference is no rail.
void TVizevStatuetteNode::RailToPointThenTime(TVBaseRef& rail, std::size_t point, float time) const
{
    if (auto* r = As<TVRail>(rail)) {
        r->SetCurrentPoint(point);
        r->SetPosition(time);
    }
}

void TVizevStatuetteNode::RailToTimeThenPoint(TVBaseRef& rail, float time, std::size_t point) const
{
    if (auto* r = As<TVRail>(rail)) {
        r->SetPosition(time);
        r->SetCurrentPoint(point);
    }
}

void TVizevStatuetteNode::HideAll(const RefList& drawables) const
{
    for (const std::unique_ptr<TVBaseRef>& drawable : drawables)
        SetVisible(*drawable, false);
}

// Only switches lights on, so the caller must run HideAll on both lists first. The middle tray
// light is on in both tray positions, and the tray adds light 2 at one or light 0 at zero. The
// figure lights shift with the tray: with the tray at one and the statuette in the Nara container,
// tray lights 1 and 2 and figure light 2 go on; with the tray at zero, tray lights 0 and 1 and
// figure light 1.
void TVizevStatuetteNode::ShowTrayLights(const RefList& trayLights, const RefList& figureLights) const
{
    if (NaraBroken())
        return;
    SetVisible(*trayLights[1], true);
    const bool inNara = Flag(*m_statueInNaraContainerVariable);
    const bool inRoc = Flag(*m_statueInRocContainerVariable);
    if (TrayAtOne()) {
        SetVisible(*trayLights[2], true);
        if (inNara)
            SetVisible(*figureLights[2], true);
        if (inRoc)
            SetVisible(*figureLights[1], true);
    } else {
        SetVisible(*trayLights[0], true);
        if (inNara)
            SetVisible(*figureLights[1], true);
        if (inRoc)
            SetVisible(*figureLights[0], true);
    }
}

// Kept apart from BindMembers because only the nodes that light the cell call it. CellLights
// dereferences this reference, so such a node must bind it first.
void TVizevStatuetteNode::BindCellLights()
{
    m_lightsString = Bind("m_lights_string");
}

// Looks the lights up anew on each call and hands out a pointer the node does not own. The result
// may be null, so callers test it or go by PowerOf.
w3_splinter_cell_lights* TVizevStatuetteNode::CellLights() const
{
    auto* lights = As<w3_splinter_cell_lights>(*m_lightsString);
    if (lights == nullptr)
        TVLog::WarningLine(Name() + ": \"m_lights_string\" names no splinter cell lights; no light, power 0");
    return lights;
}

// No lights count as power 0, so a caller that has tested for power above 0 may use the pointer
// without a null check. The total can also be negative.
int TVizevStatuetteNode::PowerOf(const w3_splinter_cell_lights* lights)
{
    return lights != nullptr ? lights->TotalPower() : 0;
}

// --- w3_z05_n050 ---

w3_z05_n050::w3_z05_n050(const TVBehaviourContext& context) : TVizevStatuetteNode(context)
{
    SubscribeStart();
}

void w3_z05_n050::BindMembers()
{
    TVizevStatuetteNode::BindMembers();
    m_prisonDoorPanel = BindArray("m_prison_door_panel", 2);
    // The states are flat, three to a door: state k of door i is at i * 3 + k. Start shows state 0
    // while the door is shut and state 2 once it is open, which for door 1 are entries 3 and 5.
    m_prisonDoorPanelState = BindArray2D("m_prison_door_panel_state", 2, 3);
    m_leverPanel = Bind("m_lever_panel");
    m_leverPanelState = Bind("m_lever_panel_state");
    m_mecanismePanel = Bind("m_mecanisme_panel");
    m_mecanismePanelState = Bind("m_mecanisme_panel_state");
    m_mecanismePanelStateKfUnlock = Bind("m_mecanisme_panel_state_kf_unlock");
    m_doorOpenedVariable = Bind("m_door_opened_variable");
    m_breakerOkVariable = Bind("m_breakerOkVariable");
    m_hToW3Z05N030 = Bind("m_h_to_w3_z05_n030");
    BindUnused({"m_prison_door_panel_state_kf", "m_mecanisme_panel_state_kf_lock"});
    ReadUnusedFloats({"m_rail_sensitivity"});
}

void w3_z05_n050::Start()
{
    Show(*m_leverPanel, *m_leverPanelState);
    Show(*m_railPanel, *m_railPanelState);
    // Here the rail panel's frame follows the breaker and not the selector's position, so
    // ShowSelector is not used.
    if (Flag(*m_breakerOkVariable))
        BaseVideoGotoFrame(m_railPanelState->Resolve(), KeyFrame(*m_railPanelStateKf[1]));
    Show(*m_mecanismePanel, *m_mecanismePanelState);
    // With the door shut the way on to n030 is closed and the lever and mechanism keep the states
    // shown above; the rest of the method is for the open door only.
    if (!Flag(*m_doorOpenedVariable)) {
        Enable(*m_hToW3Z05N030, false);
        for (std::size_t i = 0; i < 2; ++i)
            Show(*m_prisonDoorPanel[i], *m_prisonDoorPanelState[i * 3]);
        return;
    }
    BaseVideoGotoFractionOfRange(m_leverPanelState->Resolve(), 1.0f);
    BaseVideoGotoFrame(m_mecanismePanelState->Resolve(), KeyFrame(*m_mecanismePanelStateKfUnlock));
    // Open doors show their last state and their panels are disabled.
    for (std::size_t i = 0; i < 2; ++i) {
        Show(*m_prisonDoorPanel[i], *m_prisonDoorPanelState[i * 3 + 2]);
        Enable(*m_prisonDoorPanel[i], false);
    }
}

// --- w3_z05_n070 ---

w3_z05_n070::w3_z05_n070(const TVBehaviourContext& context) : TVizevStatuetteNode(context)
{
    SubscribeStart();
}

// Start puts this node's limits on a camera controller shared through the context, so they are
// taken off here, or they would still bind the view in the next node.
w3_z05_n070::~w3_z05_n070()
{
    if (m_context.cameras != nullptr)
        m_context.cameras->ResetAngleLimits();
}

void w3_z05_n070::BindMembers()
{
    TVizevStatuetteNode::BindMembers();
    m_initPitch = MemberOr<float>("m_InitPitch", 0.0f);
    m_initYaw = MemberOr<float>("m_InitYaw", 0.0f);
    m_minPitch = MemberOr<float>("m_MinPitch", 0.0f);
    m_maxPitch = MemberOr<float>("m_MaxPitch", 0.0f);
    m_minYaw = MemberOr<float>("m_MinYaw", 0.0f);
    m_maxYaw = MemberOr<float>("m_MaxYaw", 0.0f);
    m_minYawBavetteBasse = MemberOr<float>("m_MinYawBavetteBasse", 0.0f);
    m_maxYawBavetteBasse = MemberOr<float>("m_MaxYawBavetteBasse", 0.0f);
    m_sliderPanel = Bind("m_slider_panel");
    m_sliderPanelState = Bind("m_slider_panel_state");
    m_boutonSiegePanel = Bind("m_bouton_siege_panel");
    m_boutonSiegePanelState = BindArray("m_bouton_siege_panel_state", 2);
    m_breakerPanel = Bind("m_breaker_panel");
    m_breakerPanelState = Bind("m_breaker_panel_state");
    m_prisonDoorPanel = BindArray("m_prison_door_panel", 2);
    // Flat with two states for each panel: the row is the flap's position, the column is 0 for an
    // open door and 1 for a shut one. The lock states below are laid out the same way.
    m_prisonDoorPanelState = BindArray2D("m_prison_door_panel_state", 2, 2);
    m_prisonLockPanel = BindArray("m_prison_lock_panel", 2);
    m_prisonLockPanelState = BindArray2D("m_prison_lock_panel_state", 2, 2);
    m_layerDefault = Bind("m_layer_default");
    m_hToW3Z05N050 = Bind("m_h_to_w3_z05_n050");
    m_bavettePositionVariable = Bind("m_bavette_position_variable");
    m_breakerOkVariable = Bind("m_breaker_ok_variable");
    m_prisonDoorOpenedVariable = Bind("m_prison_door_opened_variable");
    m_bacLight = BindArray("m_bac_light", 3);
    m_figBacLight = BindArray("m_fig_bac_light", 3);
    m_layerBavetteHaute = GetMemberString("m_layerBavetteHaute");
    m_layerBavetteBasse = GetMemberString("m_layerBavetteBasse");
    BindCellLights();
    ReadUnusedFloats({"m_InitPitchBackFrom70_90", "m_InitYawBackFrom70_90"});
    BindUnused({"m_layerAnim", "m_transition_panel", "m_transition_panel_state", "m_breaker_panel_state_kf",
                "m_bavette_panel"});
    BindUnusedArray("m_bavette_panel_state", 2);
    BindUnusedArray("m_bavette_sound", 2);
}

// True when the previous location is world 3, zone 5, node 80 to 90, both ends included. Without a
// node loader it is false, so Start then turns the camera to the initial angles.
bool w3_z05_n070::ComesFromTheTray() const
{
    if (m_context.nodes == nullptr)
        return false;
    const TVNodeLocation& previous = m_context.nodes->Previous();
    return previous.world == 3 && previous.zone == 5 && previous.node >= 80 && previous.node <= 90;
}

void w3_z05_n070::Start()
{
    TVCameraController* cameras = m_context.cameras;
    const bool flapDown = Flag(*m_bavettePositionVariable);
    if (cameras != nullptr) {
        // Coming back from the tray keeps the direction the player was looking in; any other
        // arrival starts at the initial pitch and yaw. The limits below apply in both cases.
        if (!ComesFromTheTray()) {
            cameras->SetPitch(m_initPitch);
            cameras->SetYaw(m_initYaw);
        }
        cameras->SetPitchMin(m_minPitch);
        cameras->SetPitchMax(m_maxPitch);
        if (flapDown)
            cameras->SetYawLimits(m_minYawBavetteBasse, m_maxYawBavetteBasse);
        else
            cameras->SetYawLimits(m_minYaw, m_maxYaw);
    }
    const bool breakerOk = Flag(*m_breakerOkVariable);
    Show(*m_breakerPanel, *m_breakerPanelState);
    if (!breakerOk)
        BaseVideoGotoFractionOfRange(m_breakerPanelState->Resolve(), 1.0f);
    // Everything goes dark first, because ShowTrayLights only switches lights on and is not
    // reached with the flap up or without power.
    HideAll(m_bacLight);
    HideAll(m_figBacLight);

    // d picks the panel for the flap's position and s the state for the door. With the flap down
    // and the door shut, d = 1 and s = 1 give state 3. The panel of the other flap position is
    // hidden, so one door and one lock are seen at a time.
    const std::size_t d = flapDown ? 1 : 0;
    const std::size_t s = Flag(*m_prisonDoorOpenedVariable) ? 0 : 1;
    Show(*m_prisonDoorPanel[d], *m_prisonDoorPanelState[d * 2 + s]);
    Show(*m_prisonLockPanel[d], *m_prisonLockPanelState[d * 2 + s]);
    SetVisible(*m_prisonDoorPanel[d], true);
    SetVisible(*m_prisonLockPanel[d], true);
    SetVisible(*m_prisonDoorPanel[1 - d], false);
    SetVisible(*m_prisonLockPanel[1 - d], false);

    // The lights are looked up only with the flap down; with it up the power counts as 0 and no
    // warning is logged for a missing reference.
    w3_splinter_cell_lights* lights = flapDown ? CellLights() : nullptr;
    const int power = PowerOf(lights);
    ShowBy(*m_boutonSiegePanel, m_boutonSiegePanelState, flapDown);
    Enable(*m_hToW3Z05N050, !flapDown);
    Show(*m_sliderPanel, *m_sliderPanelState);
    SetVisible(*m_sliderPanel, flapDown);
    Enable(*m_rail, flapDown);
    // The slider moves over its full range only with a working breaker and a power of 4 to 36.
    // Power 3, power 37 or a failed breaker leaves the short range of 0.1.
    if (flapDown)
        if (auto* rail = As<TVRail>(*m_rail))
            rail->SetCursorRange(power >= 4 && power <= 36 && breakerOk ? kFullRange : kShortRange, 0.0f);
    RailToTimeThenPoint(*m_rail, 0.0f, 0);

    if (!flapDown) {
        SetLayer(*m_layerDefault, m_layerBavetteHaute);
        return;
    }
    // Power above 0 also proves that lights is not null. A total over 36 skips the cell lights but
    // still shows the tray lights. The 36 passed to LightsOn asks for all lights, and LightsOn
    // cuts it down to the power.
    if (power > 0 && breakerOk) {
        if (power <= 36)
            lights->LightsOn(36);
        ShowTrayLights(m_bacLight, m_figBacLight);
    }
    SetLayer(*m_layerDefault, m_layerBavetteBasse);
}

// --- w3_z05_n080 ---

w3_z05_n080::w3_z05_n080(const TVBehaviourContext& context) : TVizevStatuetteNode(context)
{
    SubscribeStart();
}

// Takes off the camera limits that Start sets, as the node w3_z05_n070 does.
w3_z05_n080::~w3_z05_n080()
{
    if (m_context.cameras != nullptr)
        m_context.cameras->ResetAngleLimits();
}

void w3_z05_n080::BindMembers()
{
    TVizevStatuetteNode::BindMembers();
    m_minPitch = MemberOr<float>("m_MinPitch", 0.0f);
    m_maxPitch = MemberOr<float>("m_MaxPitch", 0.0f);
    m_minYaw = MemberOr<float>("m_MinYaw", 0.0f);
    m_maxYaw = MemberOr<float>("m_MaxYaw", 0.0f);
    m_sliderPanel = Bind("m_slider_panel");
    m_sliderPanelState = Bind("m_slider_panel_state");
    m_lateralButtonPanel = Bind("m_lateral_button_panel");
    m_lateralButtonPanelState = Bind("m_lateral_button_panel_state");
    m_bacLight = BindArray("m_bac_light", 3);
    m_figBacLight = BindArray("m_fig_bac_light", 3);
    BindCellLights();
    BindUnused({"m_slider_panel_state_keyframe_neutral"});
    BindUnusedArray("m_transit_panel", 2);
    BindUnusedArray("m_transit_panel_state", 2);
}

void w3_z05_n080::Start()
{
    if (TVCameraController* cameras = m_context.cameras) {
        cameras->SetPitchMin(m_minPitch);
        cameras->SetPitchMax(m_maxPitch);
        cameras->SetYawLimits(m_minYaw, m_maxYaw);
    }
    HideAll(m_bacLight);
    HideAll(m_figBacLight);
    Show(*m_lateralButtonPanel, *m_lateralButtonPanelState);
    Show(*m_sliderPanel, *m_sliderPanelState);
    Enable(*m_rail, true);
    SetVisible(*m_sliderPanel, true);
    w3_splinter_cell_lights* lights = CellLights();
    const int power = PowerOf(lights);
    if (auto* rail = As<TVRail>(*m_rail)) {
        // Power 10 still gives the short range of 0.55, power 11 the full one. There is no upper
        // bound in this test.
        rail->SetCursorRange(power < kFullRangePower ? kShortRange : kFullRange, 0.0f);
        // The rail and the slider's video take the same time, so the slider is drawn where the
        // rail's cursor stands. The point's time serves directly as the fraction of the video. If
        // the rail lacks the point, both are left alone.
        if (const std::optional<float> time = rail->PointTime(kTrayPoint)) {
            rail->SetPosition(*time);
            rail->SetCurrentPoint(kTrayPoint);
            BaseVideoGotoFractionOfRange(m_sliderPanelState->Resolve(), *time);
        } else {
            TVLog::WarningLine(Name() + ": the rail \"" + m_rail->Name() + "\" has no point " +
                               std::to_string(kTrayPoint) + "; rail and slider stay as loaded");
        }
    }
    // The null check is needed because missing lights give power 0, which passes the test against
    // 36.
    if (lights != nullptr && power <= 36)
        lights->LightsOn(36);
    ShowTrayLights(m_bacLight, m_figBacLight);
}

// --- the zone-06 nodes ---

void NaraLayerNode::BindMembers()
{
    TVizevStatuetteNode::BindMembers();
    m_layerDefault = Bind("m_layer_default");
    // The map's keys are views of string literals, which live as long as the program, so they stay
    // valid after the loop.
    for (std::string_view member : {"m_layerNaraOk", "m_layerNaraBroken", "m_layerNaraBrokenNoElev"})
        m_layers[member] = GetMemberString(member);
}

void NaraLayerNode::ShowNaraLayer() const
{
    // at() throws for an unknown key, so BindMembers must have stored every name NaraLayerMember
    // can return. The hotspot is only ever switched off here; with a broken Nara it stays as it
    // was loaded. It is null in w3_z06_n030, which does not bind it, hence the test.
    const bool broken = NaraBroken();
    SetLayer(*m_layerDefault, m_layers.at(NaraLayerMember(broken, Flag(*m_elevatorZ06N070PositionVariable))));
    if (!broken && m_hotspotNode070 != nullptr)
        Enable(*m_hotspotNode070, false);
}

w3_z06_n030::w3_z06_n030(const TVBehaviourContext& context) : NaraLayerNode(context)
{
    SubscribeStart();
}

void w3_z06_n030::BindMembers()
{
    NaraLayerNode::BindMembers();
    m_selPanel = Bind("m_sel_panel");
    m_selPanelState = BindArray("m_sel_panel_state", 2);
}

void w3_z06_n030::Start()
{
    ShowNaraLayer();
    ShowBy(*m_selPanel, m_selPanelState, SelectorAtOne());
}

w3_z06_n040::w3_z06_n040(const TVBehaviourContext& context) : NaraLayerNode(context)
{
    SubscribeStart();
}

void w3_z06_n040::BindMembers()
{
    NaraLayerNode::BindMembers();
    m_conPanel = Bind("m_con_panel");
    m_conPanelState = BindArray("m_con_panel_state", 2);
    m_hotspotNode070 = Bind("m_hotspot_node_070");
}

void w3_z06_n040::Start()
{
    ShowNaraLayer();
    // The con panel follows the tray, while ShowSelector follows the selector; the two positions
    // are separate variables.
    ShowBy(*m_conPanel, m_conPanelState, TrayAtOne());
    ShowSelector();
}

w3_z06_n050::w3_z06_n050(const TVBehaviourContext& context)
    : NaraLayerNode(context),
      m_statuetteRow(std::make_unique<TElmosFade>(context.scene, context.clock)),
      m_stoneRow(std::make_unique<TElmosFade>(context.scene, context.clock))
{
    SubscribeStart();
    SubscribeStop();
}

w3_z06_n050::~w3_z06_n050() = default;

void w3_z06_n050::BindMembers()
{
    NaraLayerNode::BindMembers();
    m_selPanel = Bind("m_sel_panel");
    m_selPanelState = BindArray("m_sel_panel_state", 2);
    m_conPanel = Bind("m_con_panel");
    m_conPanelState = BindArray("m_con_panel_state", 2);
    m_hotspotNode070 = Bind("m_hotspot_node_070");
    m_n052PierreCharged = Bind("m_n052_pierre_charged");
    m_n052StatuetteCharged = Bind("m_n052_statuette_charged");
    ReadUnusedNumbers({"m_delay1_final", "m_delay2_final", "m_Last_ID", "m_energy_fade_method"});

    const auto geometry = [this](std::string_view member) { return GetMemberAs<TVDrawable>(*this, member); };
    const std::array<TVDrawable*, 2> statuette = {geometry("m_statuette_charged_glow"),
                                                  geometry("m_statuette_charged_lo")};
    const std::array<TVDrawable*, 1> stone = {geometry("m_pierre_charged")};
    m_statuetteRow->SetGeometries(statuette);
    m_stoneRow->SetGeometries(stone);
    // One speed serves as both the duration and the delay of both rows; a node without the member
    // gets 0.
    const std::uint32_t speed = MillisecondsOf(MemberOr<std::int32_t>("m_energy_fade_speed", 0));
    for (TElmosFade* row : {m_statuetteRow.get(), m_stoneRow.get()}) {
        row->SetDuration(speed);
        row->SetDelay(speed);
    }
}

void w3_z06_n050::Start()
{
    ShowNaraLayer();
    ShowBy(*m_conPanel, m_conPanelState, TrayAtOne());
    ShowBy(*m_selPanel, m_selPanelState, SelectorAtOne());
    // The charged level equals the number of geometries in the row, 2 for the statuette and 1 for
    // the stone, and level 0 stands for uncharged. The statuette's variable is read as a number,
    // and any value but 0 counts as charged.
    m_statuetteRow->SetLevel(ReadState(*m_n052StatuetteCharged, TVValueKind::S32) != 0 ? 2 : 0);
    m_stoneRow->SetLevel(Flag(*m_n052PierreCharged) ? 1 : 0);
}

w3_z06_n060::w3_z06_n060(const TVBehaviourContext& context) : NaraLayerNode(context)
{
    SubscribeStart();
}

void w3_z06_n060::BindMembers()
{
    NaraLayerNode::BindMembers();
    m_selPanel = Bind("m_sel_panel");
    m_selPanelState = BindArray("m_sel_panel_state", 2);
    m_hotspotNode070 = Bind("m_hotspot_node_070");
    m_figDroitPanel = Bind("m_fig_droit_panel");
    m_figGauchePanel = Bind("m_fig_gauche_panel");
    m_figDroitPanelState = Bind("m_fig_droit_panel_state");
    m_figGauchePanelState = Bind("m_fig_gauche_panel_state");
    m_figDroitPanelStateKf = Bind("m_fig_droit_panel_state_kf");
    m_figGauchePanelStateKf = Bind("m_fig_gauche_panel_state_kf");
}

void w3_z06_n060::Start()
{
    ShowNaraLayer();
    Show(*m_figDroitPanel, *m_figDroitPanelState);
    Show(*m_figGauchePanel, *m_figGauchePanelState);
    ShowBy(*m_selPanel, m_selPanelState, SelectorAtOne());
    ShowSelector();
    const bool one = SelectorAtOne();
    // With the selector at one the figures stand at their own key frames, otherwise both stand at
    // frame 1.
    BaseVideoGotoFrame(m_figDroitPanelState->Resolve(), one ? KeyFrame(*m_figDroitPanelStateKf) : 1);
    BaseVideoGotoFrame(m_figGauchePanelState->Resolve(), one ? KeyFrame(*m_figGauchePanelStateKf) : 1);
    // The left figure stands for the rock container and the right one for the Nara container. Each
    // is hidden when its container is empty, after the panels have been shown and set.
    if (!Flag(*m_statueInRocContainerVariable))
        SetVisible(*m_figGauchePanel, false);
    if (!Flag(*m_statueInNaraContainerVariable))
        SetVisible(*m_figDroitPanel, false);
}

w3_z06_n070::w3_z06_n070(const TVBehaviourContext& context)
    : TVizevStatuetteNode(context), m_ride(MakeTransitionBehaviour(context, kRide))
{
    SubscribeStart();
}

w3_z06_n070::~w3_z06_n070() = default;

void w3_z06_n070::BindMembers()
{
    TVizevStatuetteNode::BindMembers();
    m_selPanel = Bind("m_sel_panel");
    m_selPanelState = BindArray("m_sel_panel_state", 2);
    m_boutonPanel = Bind("m_bouton_panel");
    m_boutonPanelState = Bind("m_bouton_panel_state");
    m_boutonR = Bind("m_bouton_r");
    BindUnused({"m_transition_panel", "m_transition_panel_state", "m_bulles_61", "m_bulles_61_state", "m_bulles_62",
                "m_bulles_62_state"});
}

void w3_z06_n070::Start()
{
    ShowBy(*m_selPanel, m_selPanelState, SelectorAtOne());
    Show(*m_boutonPanel, *m_boutonPanelState);
    // The button starts the same way whatever the selector's position: frame 1 on its panel, and
    // point 0 at time 0 on its rail.
    BaseVideoGotoFrame(m_boutonPanelState->Resolve(), 1);
    RailToPointThenTime(*m_boutonR, 0, 0.0f);
}

}  // namespace vt
