// Serves the keys "w4_z01_irri3snd", "w4_z01_n050", "w4_z01_n060",
// "w4_z01_n010" and "w4_z02_big_flowers".
#include "game/ages/vudurir/wheels_flyby_flowers.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/log.h"
#include "core/math/program_random.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "game/interface/node_transitions.h"
#include "game/kit/behaviour_context.h"
#include "render/frame/drawable.h"
#include "render/particles/particle_system.h"
#include "render/video/animated_texture.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Wheel states: the left wheel turns below kRightOnly, the right one from
// kBothWheels on.
constexpr std::uint8_t kLeftOnly = 0;
constexpr std::uint8_t kBothWheels = 1;
constexpr std::uint8_t kRightOnly = 2;

}  // namespace

// --- the water wheel's sounds ------------------------------------------------------

w4_z01_irri3snd::w4_z01_irri3snd(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z01_irri3snd::BindMembers()
{
    m_roueAubeSound = Bind("m_roue_aube_sound");
    m_leftMechSound = Bind("m_leftMech_sound");
    m_rightMechSound = Bind("m_rightMech_sound");
    m_wheelState = Bind("m_wheelState_variable");
}

void w4_z01_irri3snd::Start()
{
    // The wheel's own sound plays whatever the state is; only the mechanism sound below depends on
    // it.
    PlaySound(*m_roueAubeSound);
    const std::uint8_t state = ReadU8(*m_wheelState);
    // At most one mechanism sound starts: state 0 gives the left one, 1 and 2 the right one, and a
    // value above 2 neither.
    if (state == kLeftOnly)
        PlaySound(*m_leftMechSound);
    else if (state == kBothWheels || state == kRightOnly)
        PlaySound(*m_rightMechSound);
}

// --- the two wheels ------------------------------------------------------------------

w4_z01_n050::w4_z01_n050(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z01_n050::BindMembers()
{
    m_leftWheelPanel = Bind("m_leftWheel_panel");
    m_leftWheelState = Bind("m_leftWheel_panel_state");
    m_wheelState = Bind("m_wheelState_variable");
}

void w4_z01_n050::Start()
{
    Show(*m_leftWheelPanel, *m_leftWheelState);
    // States 0 and 1 set the left wheel turning. From 2 on the panel still shows its source, but
    // nothing here loops or plays it.
    if (ReadU8(*m_wheelState) < kRightOnly) {
        TVBase* wheel = m_leftWheelState->Resolve();
        BaseVideoSetLooping(wheel, true);
        Play(wheel);
    }
}

w4_z01_n060::w4_z01_n060(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z01_n060::BindMembers()
{
    m_wheelPanel = Bind("m_wheel_panel");
    m_wheelPanelState = BindArray("m_wheel_panel_state", kWheelStates);
    m_rightWheelPanel = Bind("m_rightWheel_panel");
    m_rightWheelState = Bind("m_rightWheel_panel_state");
    m_wheelState = Bind("m_wheelState_variable");
}

void w4_z01_n060::Start()
{
    const std::uint8_t state = ReadU8(*m_wheelState);
    // The state indexes the array, so a value past its end is stopped here and the panel keeps
    // what it had.
    if (state < kWheelStates)
        Show(*m_wheelPanel, *m_wheelPanelState[state]);
    Show(*m_rightWheelPanel, *m_rightWheelState);
    // Any state but 0 turns the right wheel, including one the check above has turned down for the
    // wheel panel.
    if (state != kLeftOnly) {
        TVBase* wheel = m_rightWheelState->Resolve();
        BaseVideoSetLooping(wheel, true);
        Play(wheel);
    }
}

// --- the fly-by ------------------------------------------------------------------------

w4_z01_n010::w4_z01_n010(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

w4_z01_n010::~w4_z01_n010() = default;

void w4_z01_n010::BindMembers()
{
    m_smallFlyByPanel = Bind("m_smallFlyBy_panel");
    m_smallFlyByState = Bind("m_smallFlyBy_panel_state");
    m_bigFlyByPanel = Bind("m_bigFlyBy_panel");
    m_bigFlyByState = Bind("m_bigFlyBy_panel_state");
    // Zeroed first, so an element that the read leaves untouched is 0 and not an indeterminate
    // value.
    std::int32_t nodeToGo[3] = {};
    ReadArray<std::int32_t>(nodeToGo, "m_nodeToGo");

    // Prepared as the game prepares it; nothing here ever starts it.
    m_transition = MakeTransitionBehaviour(m_context, kTransitionName);
    m_transition->SetPanel(As<TVDrawable>(*m_bigFlyByPanel));
    m_transition->SetInterpolator(m_bigFlyByState->Resolve());
    m_transition->SetDestination({static_cast<std::uint32_t>(nodeToGo[0]), static_cast<std::uint32_t>(nodeToGo[1]),
                                  static_cast<std::uint32_t>(nodeToGo[2])});
    m_transition->SetSpeedFactor(0.0f);
    m_transition->SetEndValue(nullptr);
    m_transition->HidePanel();
}

void w4_z01_n010::Start()
{
    Run(*m_smallFlyByPanel, *m_smallFlyByState);
}

// --- the big flowers ---------------------------------------------------------------------

w4_z02_big_flowers::w4_z02_big_flowers(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z02_big_flowers::BindMembers()
{
    // The arrays run in parallel: index i is the same flower in each of them and in m_charging.
    // The spitting sound is a single one shared by all the flowers.
    m_flowerPanel = BindArray("m_flower_panel", kFlowers);
    m_flowerState = BindArray("m_flower_panel_state", kFlowers);
    m_flowerKeyFrame = BindArray("m_flower_panel_state_kf", kFlowers);
    m_chargingSound = BindArray("m_flowerChargingSound", kFlowers);
    m_particleSystem = BindArray("m_particleSystem", kFlowers);
    BindUnusedArray("m_renderer", kFlowers);
    m_fpsMin = MemberOr<std::int32_t>("m_fpsMin", 0);
    m_fpsMax = MemberOr<std::int32_t>("m_fpsMax", 0);
    m_startChargingFrame = MemberOr<std::int32_t>("m_startChargingFrame", 0);
    m_spittingSound = Bind("m_flowerSpittingSound");

    // Clamped before the cast, since a negative frame would wrap: -1 would become 4294967295.
    const auto startFrame = static_cast<std::uint32_t>(std::max(m_startChargingFrame, 0));
    for (std::size_t i = 0; i < kFlowers; ++i) {
        auto* texture = As<TVAnimatedTexture>(*m_flowerState[i]);
        if (texture == nullptr) {
            TVLog::WarningLine(Name() + ": flower " + std::to_string(i) + " has no animated texture in \"" +
                               m_flowerState[i]->Name() + "\"; it neither spits nor charges again");
            continue;
        }
        // The handlers are hung here, before Start plays anything, so the first charge is already
        // heard. The index travels with the stop handler as its tag and tells OnFlowerStopped
        // which flower it was.
        texture->AddStopHandler<&w4_z02_big_flowers::OnFlowerStopped>(this, static_cast<std::uint32_t>(i));
        texture->AddFrameHandler<&w4_z02_big_flowers::OnChargingFrame>(startFrame, this);
    }
}

void w4_z02_big_flowers::Start()
{
    for (std::size_t i = 0; i < kFlowers; ++i) {
        Show(*m_flowerPanel[i], *m_flowerState[i]);
        // Starts the cycle; from here on the stop handler keeps it going without further calls
        // from outside.
        Charge(i);
        if (auto* particles = As<TVParticleSystem>(*m_particleSystem[i])) {
            particles->SetManaged(false);
            particles->SetStarted(true);
        }
    }
}

float w4_z02_big_flowers::DrawFps() const
{
    // Taken in 64 bits, because the difference of two 32-bit limits can overflow. Equal or
    // reversed limits give m_fpsMin itself, so Next is never asked for a range of 0 or less: 12
    // and 12 give 12, while 10 and 15 give 10 plus Next(5).
    const std::int64_t span = std::int64_t{m_fpsMax} - m_fpsMin;
    if (span <= 0)
        return static_cast<float>(m_fpsMin);
    const auto range = static_cast<std::uint32_t>(std::min<std::int64_t>(span, std::numeric_limits<std::uint32_t>::max()));
    return static_cast<float>(std::int64_t{m_fpsMin} + m_context.random.Next(range));
}

std::uint32_t w4_z02_big_flowers::ChargedFrame(std::size_t flower) const
{
    // Read at each use, so a changed variable counts from the next charge or spit. A missing
    // variable or a negative value gives 0.
    auto* frame = As<TVStateVariable>(*m_flowerKeyFrame[flower]);
    return frame != nullptr ? static_cast<std::uint32_t>(std::max(GetS32Value(frame->Value()), 0)) : 0;
}

void w4_z02_big_flowers::Charge(std::size_t flower)
{
    // Marks what the next stop will mean, so it is set before playback starts. If it were still
    // false, the stop at the charged frame would begin another charge and the flower would never
    // spit.
    m_charging[flower] = true;
    TVBase* texture = m_flowerState[flower]->Resolve();
    VideoGotoFrame(texture, 1);
    // A new speed is drawn for each charge, so the flowers need not keep in step with one another.
    BaseVideoSetFPS(texture, DrawFps());
    VideoPlayToFrame(texture, ChargedFrame(flower));
}

// Turns each stop into the other half of the cycle. With a charged frame of 40 in a texture of 100
// frames, the charge plays from 1 to 40 and stops; the flag is true, so it is cleared and 40 to
// 100 is played as the spit. The stop at 100 finds the flag false and charges again.
void w4_z02_big_flowers::OnFlowerStopped(TVBase* /*texture*/, std::uint32_t flower)
{
    // The tag indexes every array below, so one out of range is dropped before its first use.
    if (flower >= kFlowers)
        return;
    if (!m_charging[flower]) {
        Charge(flower);
        return;
    }
    // Charged: the flower spits, from its charged frame to the end.
    m_charging[flower] = false;
    // The charging sound belongs to this flower and ends before the shared spitting sound starts.
    StopSound(*m_chargingSound[flower]);
    PlaySound(*m_spittingSound);
    TVBase* texture = m_flowerState[flower]->Resolve();
    VideoGotoFrame(texture, ChargedFrame(flower));
    BaseVideoSetFPS(texture, kSpitFps);
    // The range begins at the frame the texture reports after the jump, not at the number asked
    // for, so it follows on from where the texture really stands.
    VideoPlayRange(texture, GetVideoCurrentFrame(texture), GetVideoFrameCount(texture));
    if (auto* particles = As<TVParticleSystem>(*m_particleSystem[flower]))
        particles->Emit(1);
}

// Every flower's texture reports here with the same tag: the sender tells
// whose charging sound starts.
void w4_z02_big_flowers::OnChargingFrame(TVBase* texture, std::int32_t /*frame*/)
{
    // Matches by identity of the resolved object, and the first match ends the search. If two
    // members named the same texture, only the sound of the lower index would start.
    for (std::size_t i = 0; i < kFlowers; ++i)
        if (m_flowerState[i]->Resolve() == texture) {
            PlaySound(*m_chargingSound[i]);
            return;
        }
}

}  // namespace vt
