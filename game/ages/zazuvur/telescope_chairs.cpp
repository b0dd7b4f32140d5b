// Serves the keys "w1_z02_n160" and "w1_z02_n170".
#include "game/ages/zazuvur/telescope_chairs.h"

#include <cmath>
#include <string>

#include "app/model/config.h"
#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/loading/node_loader.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "core/script/engine_procedures.h"
#include "game/ages/zazuvur/night_references.h"
#include "game/interface/node_transitions.h"
#include "game/kit/behaviour_context.h"
#include "render/render_procedures.h"

namespace vt {

namespace {

// Both are full names handed straight to a reference in BindReferences, not the names of node
// members as in the BindRef calls.
constexpr std::string_view kDomeDoorOpen = "global.state.zazuvur_general.dome_door_open";
constexpr std::string_view kButtonSound = "shared.sound.SFX_TO_Obs_Tele_Chair_Button";
// The layer groups the transition towards the other chair switches off.
constexpr TVTransitionGroups kTransitionGroups{2, 4};
// Limits in degrees a second for Tick's two rates. LevelAt tests the murmur limit first, so each
// has to stay below its full limit or the murmuring level is never reached.
constexpr double kPitchMurmur = 5.0;
constexpr double kPitchFull = 10.0;
constexpr double kYawMurmur = 35.0;
constexpr double kYawFull = 250.0;

// The shortest turn from one yaw to the other, in -180..180.
float YawChange(float from, float to)
{
    // fmod keeps the sign of its first argument and stays within one turn, so a single correction
    // is enough. From 350 to 10 the change is -340, which becomes 20.
    float change = std::fmod(to - from, 360.0f);
    if (change > 180.0f)
        change -= 360.0f;
    else if (change < -180.0f)
        change += 360.0f;
    return change;
}

// The loop's level for a turn at `rate` degrees a second: silent below
// `murmur`, murmuring below `full`, full from there.
float LevelAt(double rate, double murmur, double full)
{
    // A turn of 0.14 degrees in 0.02 seconds has a rate of 7: as pitch that murmurs, as yaw it is
    // still silent.
    if (rate < murmur)
        return TelescopeChairBase::kSilent;
    return rate < full ? TelescopeChairBase::kMurmur : TelescopeChairBase::kFull;
}

}  // namespace

// --- the chair --------------------------------------------------------------------

TelescopeChairBase::TelescopeChairBase(const TVBehaviourContext& context)
    : TVAIObject(context.scene), m_context(context)
{
}

void TelescopeChairBase::BindReferences()
{
    BindRef(m_telChair_Actor, "m_telChair_Actor");
    // Without the member the limit is 0, and AttachChair passes that on to the camera as it is.
    m_chairMinPitch = MemberOr<float>("m_chairMinPitch", 0.0f);
    m_chairMaxPitch = MemberOr<float>("m_chairMaxPitch", 0.0f);
    BindRefArray<TVNodeDrawableRef>(m_button_Geo, "m_button_Geo");
    BindRef(m_buttonGlow, "m_buttonGlow");
    BindRef(m_soundLeftRight, "m_soundLeftRight");
    BindRef(m_soundUpDown, "m_soundUpDown");
    m_chairInertia = MemberOr<float>("m_chairInertia", 0.0f);
    m_chairMouseSensitivity = MemberOr<float>("m_chairMouseSensitivity", 0.0f);
    m_chairScrollAdjust = MemberOr<float>("m_chairScrollAdjust", 0.0f);
    m_timeBetweenFrames = MemberOr<std::uint32_t>("m_timeBetweenFrames", 0);
}

bool TelescopeChairBase::CameFrom(std::uint8_t world, std::uint8_t zone, std::uint16_t node) const
{
    return m_context.nodes != nullptr && m_context.nodes->Previous() == TVNodeLocation{world, zone, node};
}

// The transition is a plain reference: what it names is used only when it
// is a transition behaviour.
void TelescopeChairBase::BeginActivation(const std::unique_ptr<TVBaseRef>& transition)
{
    // A reference that resolves to nothing is passed over silently, an object of another class is
    // logged; either way the rest of the activation goes on.
    if (TVBase* found = Resolved(transition)) {
        if (auto* behaviour = dynamic_cast<TransitionBehaviour*>(found)) {
            behaviour->SetMode(kTransitionGroups);
            behaviour->SetPanelVisible(1);
        } else {
            TVLog::WarningLine(Name() + ": \"" + transition->Name() + "\" is no transition; the way to the other chair is left as it is");
        }
    }
    // Only hooked here: the chair is attached when the frame event fires, by which time the
    // derived Activate has finished its own steps.
    Scene().FrameEvent().Add<&TelescopeChairBase::AttachChairOnce>(this);
    // The flag is never cleared, so activating the node again does not subscribe a second time.
    if (!m_ticking) {
        m_ticking = true;
        SubscribeTick();
    }
    // Without settings the sounds count as switched on.
    const bool soundsOn = m_context.settings == nullptr || m_context.settings->Sounds();
    for (const auto* loop : {&m_soundUpDown, &m_soundLeftRight}) {
        TVSoundObject* sound = SoundPlay(Typed(*loop), soundsOn);
        // The loops have to be started here, since Tick only fades their volume; at zero time they
        // drop to silence at once.
        SoundSetVolumeWithTime(sound, kSilent, 0);
    }
    // Starts at 1, so the first button keeps the visibility it has.
    for (std::size_t i = 1; i < kButtons; ++i)
        GeometrySetVisibility(Typed(m_button_Geo[i]), false);
}

void TelescopeChairBase::RememberView()
{
    if (m_context.cameras == nullptr)
        return;
    m_lastPitch = m_context.cameras->Pitch();
    m_lastYaw = m_context.cameras->Yaw();
}

void TelescopeChairBase::AttachChairOnce()
{
    // Unhooks itself first, so one activation attaches the chair once.
    Scene().FrameEvent().Remove<&TelescopeChairBase::AttachChairOnce>(this);
    // The pitch limits are set before AfterAttached, so a view turned there already falls under
    // the chair's range.
    AttachChair();
    AfterAttached();
}

void TelescopeChairBase::AttachChair()
{
    // The chair's lower limit is the fixed -30 while the camera's is m_chairMinPitch, so the two
    // may differ; the upper limit is shared.
    if (TVLinkNode* chair = Typed(m_telChair_Actor))
        chair->AttachToCamera(kChairPitchMin, m_chairMaxPitch, 0.0f, 360.0f);
    if (TVCameraController* cameras = m_context.cameras) {
        cameras->SetPitchMin(m_chairMinPitch);
        cameras->SetPitchMax(m_chairMaxPitch);
    }
}

void TelescopeChairBase::DetachChair()
{
    // The controller belongs to the context and not to the chair, so limits left on it would still
    // hold after the node is left.
    if (m_context.cameras != nullptr)
        m_context.cameras->ResetAngleLimits();
    if (TVLinkNode* chair = Typed(m_telChair_Actor))
        chair->DetachFromCamera();
}

void TelescopeChairBase::Deactivate()
{
    DetachChair();
}

void TelescopeChairBase::FadeLoop(const std::unique_ptr<TVSoundRef>& loop, float decibels) const
{
    // Requested again on each measured frame, so a change of level is spread over 0.3 seconds
    // instead of jumping.
    if (TVSoundObject* sound = Typed(loop))
        sound->FadeVolume(false, kFadeSeconds, decibels);
}

// A frame that took no time has no rate: the loops and the view the next
// rate is measured from stay as they are.
void TelescopeChairBase::Tick()
{
    TVCameraController* cameras = m_context.cameras;
    const double step = m_context.clock.Step();
    // Written as a negation so that a NaN step is refused along with zero and negative ones; the
    // divisions below need a positive step.
    if (cameras == nullptr || !(step > 0))
        return;
    const float pitch = cameras->Pitch();
    const float yaw = cameras->Yaw();
    const double pitchRate = std::fabs(pitch - m_lastPitch) / step;
    // Yaw wraps and pitch does not, so only yaw goes through YawChange. From 358 to 3 in 0.1
    // seconds is 50 degrees a second, a murmur; the plain difference would give 3550 and full
    // volume.
    const double yawRate = std::fabs(YawChange(m_lastYaw, yaw)) / step;
    FadeLoop(m_soundUpDown, LevelAt(pitchRate, kPitchMurmur, kPitchFull));
    FadeLoop(m_soundLeftRight, LevelAt(yawRate, kYawMurmur, kYawFull));
    m_lastPitch = pitch;
    m_lastYaw = yaw;
}

// --- the chair by the telescope ----------------------------------------------------------

w1_z02_n160::w1_z02_n160(const TVBehaviourContext& context) : TelescopeChairBase(context) {}

void w1_z02_n160::BindReferences()
{
    TelescopeChairBase::BindReferences();
    BindRef(m_transitionTo_w1_z02_n170_res, "m_transitionTo_w1_z02_n170_res");
    m_domeDoorOpen = std::make_unique<TVVariableRef>(Scene(), std::string(kDomeDoorOpen));
    m_buttonSound = std::make_unique<TVSoundRef>(Scene(), std::string(kButtonSound));
}

bool w1_z02_n160::CameFromTelescope() const
{
    // Both worlds count for turning the view, while the glow test in Activate singles out world 5.
    return CameFrom(1, 2, 90) || CameFrom(5, 2, 90);
}

void w1_z02_n160::Activate()
{
    BeginActivation(m_transitionTo_w1_z02_n170_res);
    // Seen from Zazuvur by day the glow stays off whatever the dome does.
    if (CameFrom(5, 2, 90) || !GetVariableBool(Typed(m_domeDoorOpen), m_context.warnings))
        GeometrySetVisibility(Typed(m_buttonGlow), false);
    RememberView();
}

void w1_z02_n160::AfterAttached()
{
    // Who comes from elsewhere, the other chair included, keeps the view they arrived with.
    if (CameFromTelescope() && m_context.cameras != nullptr) {
        m_context.cameras->SetPitch(kTelescopePitch);
        m_context.cameras->SetYaw(kTelescopeYaw);
    }
}

// --- the chair's other node -----------------------------------------------------------------

w1_z02_n170::w1_z02_n170(const TVBehaviourContext& context) : TelescopeChairBase(context) {}

void w1_z02_n170::BindReferences()
{
    TelescopeChairBase::BindReferences();
    BindRef(m_transitionTo_w1_z02_n160_res, "m_transitionTo_w1_z02_n160_res");
    m_initPitch = MemberOr<float>("m_initPitch", 0.0f);
    m_initYaw = MemberOr<float>("m_initYaw", 0.0f);
    m_buttonSound = std::make_unique<TVSoundRef>(Scene(), std::string(kButtonSound));
}

// The view is turned under the limits in force before the chair is attached.
void w1_z02_n170::Activate()
{
    BeginActivation(m_transitionTo_w1_z02_n160_res);
    RememberView();
    // Done on every activation, whatever the previous node, unlike the first chair's turn to the
    // telescope.
    CameraSetPitch(m_context.cameras, m_initPitch);
    CameraSetYaw(m_context.cameras, m_initYaw);
}

}  // namespace vt
