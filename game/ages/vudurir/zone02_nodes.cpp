// Serves the keys "w4_z02_n010", "w4_z02_n110", "w4_z02_n201", "w4_z02_n210",
// "w4_z02_n220", "w4_z02_n241" and "w4_z02_small_flowers".
#include "game/ages/vudurir/zone02_nodes.h"

#include <algorithm>
#include <limits>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "core/log.h"
#include "core/math/program_random.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "game/kit/behaviour_context.h"
#include "render/video/animated_texture.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Cart values: the side (0, 1) times three positions (left, centre, right).
constexpr std::size_t kCartPositions = 3;
constexpr std::uint8_t kCartValues = 6;

}  // namespace

// --- the arrival -------------------------------------------------------------------------

w4_z02_n010::w4_z02_n010(const TVBehaviourContext& context) : VudurirBehaviour(context) {}

void w4_z02_n010::BindMembers()
{
    BindUnused({"m_firstTimeInNodeVariable", "m_viduzi_deadVariable", "m_dozivaz_panel", "m_dozivaz_panel_state"});
    BindUnusedArray("m_hotSpots", 4);
}

// --- the wheel ----------------------------------------------------------------------------

w4_z02_n110::w4_z02_n110(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z02_n110::BindMembers()
{
    m_wheelPanel = Bind("m_wheel_panel");
    m_wheelPanelState = BindArray("m_wheel_panel_state", kWheelStates);
    m_rightWheelPanel = Bind("m_rightWheel_panel");
    m_rightWheelPanelState = Bind("m_rightWheel_panel_state");
    m_wheelState = Bind("m_wheelState_variable");
}

void w4_z02_n110::Start()
{
    Show(*m_rightWheelPanel, *m_rightWheelPanelState);
    Loop(m_rightWheelPanelState->Resolve());
    const std::uint8_t state = ReadU8(*m_wheelState);
    // A state of 3 or more would index past the list. Returning here leaves the wheel panel
    // unshown and the right wheel set to loop but not played.
    if (state >= kWheelStates)
        return;
    Show(*m_wheelPanel, *m_wheelPanelState[state]);
    if (state != 0)
        Play(m_rightWheelPanelState->Resolve());
}

// --- the cart's hook --------------------------------------------------------------------

w4_z02_n201::w4_z02_n201(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z02_n201::BindMembers()
{
    m_chariotState = Bind("m_chariotState_variable");
    m_river3State = Bind("m_river3State_variable");
    m_layerDefault = Bind("m_layerdefault");
    // The order must match the cart's position, 0 to 2, because Start indexes both layer arrays
    // with it. For "Gauche" the members read are m_layerCrochetGauche and
    // m_layerCrochetGauche_r3off.
    constexpr std::string_view kSides[] = {"Gauche", "Centre", "Droit"};
    for (std::size_t i = 0; i < kCartPositions; ++i) {
        const std::string member = "m_layerCrochet" + std::string(kSides[i]);
        m_layers[i] = GetMemberString(member);
        m_dryLayers[i] = GetMemberString(member + "_r3off");
    }
}

void w4_z02_n201::Start()
{
    const std::uint8_t cart = ReadU8(*m_chariotState);
    if (cart >= kCartValues)
        return;
    // The side drops out: carts 1 and 4 both give position 1, the centre, and so the same layer.
    const std::size_t position = cart % kCartPositions;
    SetLayer(*m_layerDefault, ReadBool(*m_river3State) ? m_layers[position] : m_dryLayers[position]);
}

// --- the cart and the right trap ----------------------------------------------------------

w4_z02_n210::w4_z02_n210(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z02_n210::BindMembers()
{
    m_chariotPanel = Bind("m_chariot_panel");
    m_chariotPanelState = BindArray("m_chariot_panel_state", kCartViews);
    m_rightTrapPanel = Bind("m_rightTrap_panel");
    m_rightTrapPanelState = BindArray("m_rightTrap_panel_state", kTrapViews);
    m_chariotState = Bind("m_chariotState_variable");
    m_trapState = Bind("m_trapState_variable");
}

// Cart and trap are checked apart: an unknown cart value only brings a warning, and the trap is
// still drawn from its own state.
void w4_z02_n210::Start()
{
    const std::uint8_t cart = ReadU8(*m_chariotState);
    if (cart < kCartViews)
        Show(*m_chariotPanel, *m_chariotPanelState[cart]);
    else
        WarnOutOfRange("cart", cart);
    const std::uint8_t trap = ReadU8(*m_trapState);
    if (trap < kTrapViews)
        Show(*m_rightTrapPanel, *m_rightTrapPanelState[trap]);
    else
        WarnOutOfRange("trap", trap);
}

// --- the cart alone -------------------------------------------------------------------------

w4_z02_n220::w4_z02_n220(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z02_n220::BindMembers()
{
    m_chariotPanel = Bind("m_chariot_panel");
    m_chariotPanelState = BindArray("m_chariot_panel_state", kCartViews);
    m_chariotState = Bind("m_chariotState_variable");
}

// The cart value is the view's index, side included, unlike the hook in w4_z02_n201, where both
// sides share the same three positions.
void w4_z02_n220::Start()
{
    const std::uint8_t cart = ReadU8(*m_chariotState);
    if (cart < kCartViews)
        Show(*m_chariotPanel, *m_chariotPanelState[cart]);
    else
        WarnOutOfRange("cart", cart);
}

// --- the chest -------------------------------------------------------------------------------

w4_z02_n241::w4_z02_n241(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
    SubscribeStop();
}

void w4_z02_n241::BindMembers()
{
    m_chestRail = Bind("m_chest_r");
    m_subnodeHotspot = Bind("m_w4_z02_n242_hs");
    m_chestPanel = Bind("m_chest_panel");
    m_chestPanelState = Bind("m_chest_panel_state");
    m_chestPanelStateKf = Bind("m_chest_panel_state_kf");
    m_subnodeName = GetMemberString("m_subnodeName");
    ReadUnusedNumbers({"m_goBackWorld", "m_goBackZone", "m_goBackNode"});
}

void w4_z02_n241::Start()
{
    // The flag is set here and not cleared, so after one return from the sub-node each later Start
    // of this object takes the open branch, whichever node came before.
    if (m_context.nodes != nullptr && m_context.nodes->PreviousNodeName() == m_subnodeName)
        m_cameFromSubnode = true;
    Show(*m_chestPanel, *m_chestPanelState);
    // Until then the sub-node's hotspot stays off and the rail is put at its start, point 0 at
    // time 0, to match the unopened chest.
    if (!m_cameFromSubnode) {
        Enable(*m_subnodeHotspot, false);
        SetRailPoint(*m_chestRail, 0);
        SetRailTime(*m_chestRail, 0.0f);
        return;
    }
    auto* openFrame = As<TVStateVariable>(*m_chestPanelStateKf);
    // Without a state variable the video goes to frame 0. A negative value is raised to 0 first,
    // since the cast would turn -1 into 4294967295.
    const std::int32_t frame = openFrame != nullptr ? GetS32Value(openFrame->Value()) : 0;
    VideoGotoFrame(m_chestPanelState->Resolve(), static_cast<std::uint32_t>(std::max(frame, 0)));
    Enable(*m_subnodeHotspot, true);
    // A rail without points refuses the wrapped index: it keeps its point.
    if (auto* rail = As<TVRail>(*m_chestRail))
        SetRailPoint(*m_chestRail, static_cast<std::uint32_t>(rail->PointCount()) - 1u);
    SetRailTime(*m_chestRail, 1.0f);
}

void w4_z02_n241::Stop()
{
    // Only a chest that Start put on its open frame plays on to the end of its video as the node
    // stops; the unopened one is left alone.
    if (m_cameFromSubnode)
        VideoPlayToFraction(m_chestPanelState->Resolve(), 1.0f);
}

// --- the small flowers ------------------------------------------------------------------------

w4_z02_small_flowers::w4_z02_small_flowers(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z02_small_flowers::BindMembers()
{
    m_flowerPanel = Bind("m_flower_panel");
    m_flowerPanelState = Bind("m_flower_panel_state");
    // The list is flat, three key frames to an animation: where opening starts, where it ends and
    // closing begins, and where closing ends.
    m_flowerPanelStateKf = BindArray2D("m_flower_panel_state_kf", kAnimations, 3);
    m_fpsMin = MemberOr<std::int32_t>("m_fpsMin", 0);
    m_fpsMax = MemberOr<std::int32_t>("m_fpsMax", 0);
    // The stop handler is what keeps the cycle going: Open starts a playback, and its end calls
    // OnFlowersStopped, which starts the next half.
    if (auto* texture = As<TVAnimatedTexture>(*m_flowerPanelState))
        texture->AddStopHandler<&w4_z02_small_flowers::OnFlowersStopped>(this);
    else
        TVLog::WarningLine(Name() + ": \"" + m_flowerPanelState->Name() +
                           "\" is no animated texture; the flowers open once and stay");
}

void w4_z02_small_flowers::Start()
{
    Open();
}

float w4_z02_small_flowers::DrawFps() const
{
    // Widened to 64 bits because the difference of two 32-bit values can overflow: from
    // -2147483648 to 2147483647 it is 4294967295, which still fits the unsigned range below.
    const std::int64_t span = std::int64_t{m_fpsMax} - m_fpsMin;
    if (span <= 0)
        return static_cast<float>(m_fpsMin);
    const auto range = static_cast<std::uint32_t>(std::min<std::int64_t>(span, std::numeric_limits<std::uint32_t>::max()));
    // With bounds 10 and 20 the draw is 0 to 9, so the speed is 10 to 19; the upper bound itself
    // is not reached.
    return static_cast<float>(std::int64_t{m_fpsMin} + m_context.random.Next(range));
}

std::uint32_t w4_z02_small_flowers::KeyFrame(std::size_t animation, std::size_t which) const
{
    // Animation 2, key frame 1 is element 2 * 3 + 1 = 7 of the flat list.
    auto* frame = As<TVStateVariable>(*m_flowerPanelStateKf[animation * 3 + which]);
    // An unresolved variable or a negative value gives frame 0.
    return frame != nullptr ? static_cast<std::uint32_t>(std::max(GetS32Value(frame->Value()), 0)) : 0;
}

void w4_z02_small_flowers::Open()
{
    // The draw is kept in m_animation because the closing half must read the key frames of the
    // same animation.
    m_animation = m_context.random.Next(kAnimations);
    // Set before the playback starts, so that the handler can tell the end of an opening from the
    // end of a closing.
    m_opening = true;
    const float fps = DrawFps();
    Show(*m_flowerPanel, *m_flowerPanelState);
    TVBase* texture = m_flowerPanelState->Resolve();
    VideoGotoFrame(texture, KeyFrame(m_animation, 0));
    VideoSetFPS(texture, fps);
    VideoPlayToFrame(texture, KeyFrame(m_animation, 1));
}

// Equal key frames stop the texture again on its next advance, not inside
// this call: the cycle goes on once a frame, never recursing.
void w4_z02_small_flowers::OnFlowersStopped(TVBase* /*texture*/, std::uint32_t /*tag*/)
{
    // A stop while m_opening is false ends the closing half, so a new animation is drawn and
    // opened.
    if (!m_opening) {
        Open();
        return;
    }
    m_opening = false;
    TVBase* texture = m_flowerPanelState->Resolve();
    // Closing begins exactly at key frame 1, whatever frame the opening came to rest on.
    VideoGotoFrame(texture, KeyFrame(m_animation, 1));
    VideoSetFPS(texture, kClosingFps);
    VideoPlayToFrame(texture, KeyFrame(m_animation, 2));
}

}  // namespace vt
