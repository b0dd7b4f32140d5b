// Serves the key "w1_z01_n290".
#include "game/ages/zazuvur/joyride_elevators.h"

#include <span>

#include "app/model/config.h"
#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/loading/node_loader.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/interpolator_value.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Places an elevator cabin at one of three stops and runs the effects of its ride. BindReferences
// comes first; Activate then attaches the value handlers, finds the stop, copies it to the current
// stop and calls ResetRide, which reaches the derived class through the virtual ShowJoyridePanels.
// StartRide does not touch the glow animation itself: it leaves a request that OnGlowValue carries
// out at the glow's next value. The camera move is held by its serial until Deactivate or the next
// StartRide removes it.
constexpr std::size_t kLevers = 2;

// Gives the typed object behind an array's reference; a null from Element is passed on as null
// instead of being dereferenced.
template <typename Ref>
auto* TypedElement(const std::vector<std::unique_ptr<Ref>>& references, std::size_t i)
{
    Ref* reference = Element(references, i);
    return reference != nullptr ? reference->Get() : nullptr;
}

// The counterpart for references used as plain TVBase objects, such as the state videos: it goes
// through Resolve and not Get.
template <typename Ref>
TVBase* ResolvedElement(const std::vector<std::unique_ptr<Ref>>& references, std::size_t i)
{
    Ref* reference = Element(references, i);
    return reference != nullptr ? reference->Resolve() : nullptr;
}

}  // namespace

// --- the base ------------------------------------------------------------------

JoyrideElevatorBase::JoyrideElevatorBase(const TVBehaviourContext& context)
    : TVAIObject(context.scene), m_context(context)
{
}

void JoyrideElevatorBase::Create(std::string_view name)
{
    TVAIObject::Create(name);
    // Both do nothing; they are only there, as in the game.
    SubscribeStart();
    SubscribeStop();
}

void JoyrideElevatorBase::BindReferences()
{
    m_lever_panel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_lever_panel", kLevers);
    m_lever_panel_state = BindArrayOf<TVBaseRef>(*this, "m_lever_panel_state", kLevers);
    BindRef(m_lever_panel_state_kf, "m_lever_panel_state_kf");
    m_rail = BindArrayOf<TVRailRef>(*this, "m_rail", kLevers);
    BindRef(m_elevator_at_n040Variable, "m_elevator_at_n040Variable");
    BindRef(m_elevator_at_n190Variable, "m_elevator_at_n190Variable");
    m_glow = BindArrayOf<TVLinkNodeRef>(*this, "m_glow", kStops);
    BindRef(m_glow_interpolator, "m_glow_interpolator");
    BindRef(m_exterior_lightset_interpolator, "m_exterior_lightset_interpolator");
    BindRef(m_exterior_lightset, "m_exterior_lightset");
    BindRef(m_sndImpactEnd, "m_sndImpactEnd");
    BindRef(m_sndElevator_Arrive, "m_sndElevator_Arrive");
    // Counted in milliseconds; StartRide converts it for the clock.
    m_time_arrive = MemberOr<std::uint32_t>("m_time_arrive", 0);
    m_shake_time = MemberOr<float>("m_shake_time", 0.0f);
    m_shakeAmplitude = MemberOr<float>("m_shakeAmplitude", 0.0f);
    m_shakeFrequency = MemberOr<float>("m_shakeFrequency", 0.0f);
    m_shakeTheta = MemberOr<float>("m_shakeTheta", 0.0f);
    m_shakeChaos = MemberOr<float>("m_shakeChaos", 0.0f);
    // The references are moved into m_unused, which keeps them owned by the cabin after the
    // temporary array is gone.
    for (auto& hotspot : BindArrayOf<TVBaseRef>(*this, "m_railHotspot", kLevers))
        m_unused.push_back(std::move(hotspot));
    BindUnusedRefs(*this, m_unused,
                   {"m_last_node_variable", "m_sndImpactStart", "m_sndElevator_n040_n130", "m_sndElevator_n040_n190",
                    "m_sndElevator_n130_n040", "m_sndElevator_n190_n040"});
    for (std::string_view member : {"m_railSensitivity", "m_perpetualShake_time", "m_perpetualShakeAmplitude",
                                    "m_perpetualShakeFrequency", "m_perpetualShakeTheta", "m_perpetualShakeChaos"})
        m_unusedNumbers.push_back(MemberOr<float>(member, 0.0f));
}

// The handlers are added at every activation; the event keeps each once.
void JoyrideElevatorBase::Activate()
{
    if (TVInterpolatorObject* glow = Typed(m_glow_interpolator))
        glow->AddValueHandler<&JoyrideElevatorBase::OnGlowValue>(this);
    if (TVInterpolatorObject* exterior = Typed(m_exterior_lightset_interpolator))
        exterior->AddValueHandler<&JoyrideElevatorBase::OnExteriorLightsetValue>(this);
    // The order matters: SetupElevatorStop sets m_stop, and ResetRide shows the glow and panels by
    // m_currentStop, so the copy has to stand between them.
    SetupElevatorStop();
    m_currentStop = m_stop;
    ResetRide();
}

// Takes back a shake that is still held, so that it does not go on after the cabin is left.
void JoyrideElevatorBase::Deactivate()
{
    RemoveCameraMove();
}

// Without a node loader the answer is no, and SetupElevatorStop falls through to the elevator
// variables.
bool JoyrideElevatorBase::CameFrom(std::uint8_t world, std::uint8_t zone, std::uint16_t node) const
{
    return m_context.nodes != nullptr && m_context.nodes->Previous() == TVNodeLocation{world, zone, node};
}

// By night or by day.
bool JoyrideElevatorBase::CameFromEither(std::uint8_t zone, std::uint16_t node) const
{
    return CameFrom(1, zone, node) || CameFrom(5, zone, node);
}

// The previous node outranks the variables, and the first variable outranks the second: with no
// matching node, both true gives stop 1, only the second true gives stop 2, and both false gives
// stop 0. The lever videos are set before StandAt, because StandAt then moves the first lever's
// video to its frame.
void JoyrideElevatorBase::SetupElevatorStop()
{
    for (std::size_t i = 0; i < kLevers; ++i)
        PanelSetStateVideo(TypedElement(m_lever_panel, i), ResolvedElement(m_lever_panel_state, i));
    RailGotoPoint(TypedElement(m_rail, 1), 0);
    if (CameFromEither(2, 130))
        StandAt(0);
    else if (CameFromEither(1, 40))
        StandAt(1);
    else if (CameFrom(1, 1, 190))
        StandAt(2);
    else if (GetVariableBool(Typed(m_elevator_at_n040Variable), m_context.warnings))
        StandAt(1);
    else if (!GetVariableBool(Typed(m_elevator_at_n190Variable), m_context.warnings))
        StandAt(0);
    else
        StandAt(2);
}

// The stop lever's rail stands at the stop's point, its video at the stop's
// frame.
void JoyrideElevatorBase::StandAt(std::uint32_t stop)
{
    m_stop = stop;
    RailGotoPoint(TypedElement(m_rail, 0), stop);
    TVBase* lever = ResolvedElement(m_lever_panel_state, 0);
    // Stop 0 has no branch: its video stays where PanelSetStateVideo left it.
    if (stop == 1)
        VideoGotoFrameOfVariable(lever, Typed(m_lever_panel_state_kf));
    else if (stop == 2)
        VideoGotoLastFrame(lever);
}

void JoyrideElevatorBase::ResetRide()
{
    ShowJoyridePanels(0);
    ShowStopGlow();
    TVInterpolatorObject* glow = Typed(m_glow_interpolator);
    InterpolatorMoreCurrentAnim(glow, kGlowLoop);
    // Drops a request left over from an earlier ride, which would otherwise restart the glow at
    // its next value.
    m_glowSwitchPending = false;
    if (glow != nullptr) {
        glow->Rewind();
        glow->SetLooping(true);
        glow->Start();
    }
}

// Sets every glow, hidden ones included, so the glow of the stop shown before goes out. At stop 1,
// glow 1 is visible and glows 0 and 2 are not.
void JoyrideElevatorBase::ShowStopGlow() const
{
    for (std::size_t stop = 0; stop < kStops; ++stop)
        GeometrySetVisibility(TypedElement(m_glow, stop), m_currentStop == stop);
}

// The switch waits for the glow's next value event, so it never happens in
// the middle of whoever asked for it.
void JoyrideElevatorBase::OnGlowValue(TVInterpolatorValueKind, const void*)
{
    // Value events arrive throughout the animation; without a request they change nothing.
    if (!m_glowSwitchPending)
        return;
    TVInterpolatorObject* glow = Typed(m_glow_interpolator);
    if (glow != nullptr) {
        glow->Stop();
        // Animation 1 plays through once and any other repeats. StartRide asks for kGlowLoop,
        // which is 3, so its request loops.
        glow->SetLooping(m_glowAnimation != 1);
        glow->Rewind();
    }
    InterpolatorMoreCurrentAnim(glow, m_glowAnimation);
    if (glow != nullptr)
        glow->Start();
    m_glowSwitchPending = false;
}

// Whoever plays the interpolator, the lightset follows; its fourth factor
// stays.
void JoyrideElevatorBase::OnExteriorLightsetValue(TVInterpolatorValueKind kind, const void* value)
{
    // InterpolatorValue needs the kind to read the untyped pointer. The one number goes to all
    // three channels, so 0.4 gives (0.4, 0.4, 0.4).
    const auto v = static_cast<float>(InterpolatorValue(kind, value));
    LightsetSetIntensity(Typed(m_exterior_lightset), v, v, v);
}

void JoyrideElevatorBase::StartRide()
{
    // A single serial is kept, so an earlier shake must go before the new one overwrites it and it
    // can no longer be removed.
    RemoveCameraMove();
    // The clock takes seconds: 2500 becomes 2.5. Dividing by 1000.0 and not 1000 keeps the
    // fraction.
    m_context.clock.AddDelayedCall<&JoyrideElevatorBase::PlayArriveSound>(m_time_arrive / 1000.0, *this);
    if (m_context.cameras != nullptr) {
        TVCameraShake shake;
        shake.decay = true;
        shake.duration = m_shake_time;
        shake.amplitude = m_shakeAmplitude;
        shake.frequency = m_shakeFrequency;
        shake.direction = m_shakeTheta;
        shake.spread = m_shakeChaos;
        m_cameraMove = m_context.cameras->AddCameraMove(shake)->Serial();
    }
    m_currentStop = m_stop;
    for (std::size_t i = 0; i < kLevers; ++i)
        if (TVRail* rail = TypedElement(m_rail, i))
            CursorRailSetRange(rail, 1.0f, 0.0f);
    // The impact sound belongs to stop 1 alone; the arrival sound above is scheduled for every
    // stop.
    if (m_currentStop == 1)
        Play(m_sndImpactEnd);
    // Only leaves the request; OnGlowValue stops, switches and restarts the animation.
    m_glowSwitchPending = true;
    m_glowAnimation = kGlowLoop;
}

void JoyrideElevatorBase::PlayArriveSound()
{
    Play(m_sndElevator_Arrive);
}

// Without settings the sound counts as enabled.
void JoyrideElevatorBase::Play(const std::unique_ptr<TVTypedRef<TVSoundObject>>& sound) const
{
    SoundPlay(Typed(sound), m_context.settings == nullptr || m_context.settings->Sounds());
}

// Zero means that no move is held. The serial is cleared in every case, so a second call in a row
// asks the controller for nothing.
void JoyrideElevatorBase::RemoveCameraMove()
{
    if (m_cameraMove != 0 && m_context.cameras != nullptr)
        m_context.cameras->RemoveCameraMove(m_cameraMove);
    m_cameraMove = 0;
}

// --- the cabin by night ------------------------------------------------------------

w1_z01_n290::w1_z01_n290(const TVBehaviourContext& context) : JoyrideElevatorBase(context) {}

void w1_z01_n290::BindReferences()
{
    // The base keeps its own private m_unused and m_unusedNumbers; the lists of the same names
    // filled below are this class's.
    JoyrideElevatorBase::BindReferences();
    m_joyride_panel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_joyride_panel", kJoyridePanels);
    // The two rows of four lie flat, row after row: row 1, panel 2 is element 1 * 4 + 2 = 6.
    m_joyride_panel_state = BindArray2DOf<TVBaseRef>(*this, "m_joyride_panel_state", kJoyrideRows, kJoyridePanels);
    m_joyride_panel_state_kf =
        BindArray2DOf<TVVariableRef>(*this, "m_joyride_panel_state_kf", kJoyrideRows, kJoyridePanels);
    for (std::string_view member : {"m_transition_panel", "m_transition_panel_state"})
        for (auto& reference : BindArrayOf<TVBaseRef>(*this, member, kStops))
            m_unused.push_back(std::move(reference));
    // Appends a block of numbers: the list grows first and the span is taken afterwards, since
    // resizing may move the storage. The five calls below add 3 + 3 + 3 + 4 + 6 = 19 entries.
    auto readNumbers = [this](std::string_view member, std::size_t count) {
        const std::size_t at = m_unusedNumbers.size();
        m_unusedNumbers.resize(at + count);
        ReadArray<std::uint32_t>(std::span(m_unusedNumbers).subspan(at), member);
    };
    readNumbers("m_world_to_go", kStops);
    readNumbers("m_zone_to_go", kStops);
    readNumbers("m_node_to_go", kStops);
    readNumbers("m_forward_lightset_marker_frames_nb", 4);
    readNumbers("m_backward_lightset_marker_frames_nb", 6);
}

// At the cliff top the panels stand at the row's key frames; at the two
// other stops they show their row's videos from the start.
void w1_z01_n290::ShowJoyridePanels(std::uint32_t row)
{
    // Only stop 1 heeds the row argument. Stop 0 takes row 0, elements 0 to 3, and stop 2 takes
    // row 1, elements 4 to 7.
    for (std::size_t p = 0; p < kJoyridePanels; ++p) {
        TVVideoSurface* panel = TypedElement(m_joyride_panel, p);
        switch (CurrentStop()) {
        case 0: PanelSetStateVideo(panel, ResolvedElement(m_joyride_panel_state, p)); break;
        case 1: {
            // A row past the two the lines give shows nothing.
            const std::size_t at = row < kJoyrideRows ? row * kJoyridePanels + p : m_joyride_panel_state.size();
            // Video and key frame are looked up with the same index, so the two arrays must keep
            // the same layout.
            PanelSetStateVideoFromVariable(panel, ResolvedElement(m_joyride_panel_state, at),
                                           TypedElement(m_joyride_panel_state_kf, at));
            break;
        }
        case 2: PanelSetStateVideo(panel, ResolvedElement(m_joyride_panel_state, kJoyridePanels + p)); break;
        default: break;
        }
    }
}

}  // namespace vt
