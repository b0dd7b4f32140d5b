// Serves the keys "sounddevice" and "w5_z02_n031".
#include "game/ages/zazuvur/signal_device.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/animation/interpolator_object.h"
#include "core/clock/clock.h"
#include "core/log.h"
#include "core/math/program_random.h"
#include "core/object/scene.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/integer_conversion.h"
#include "game/kit/interpolator_value.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Times the effects of a signal trace and sets up a slider puzzle, each when its node has loaded.
// In the first class, BindMembers reads the settings, Start turns them into timers and curves, and
// Update runs the timers, whose ends set off pulses; the curves report through handlers that write
// the output numbers. The second class has no per-frame work here: Start normalises its targets,
// shows its panels and places its sliders from a saved position. In both, Start relies on what
// BindMembers has read and Activate only subscribes to it. The two share no state, only the
// helpers below.
constexpr float kCentre = 0.5f;
constexpr float kCentreTolerance = 0.0001f;

// Either reference may be missing: the call is still made, with null in the place of the missing
// one.
void Show(TVVideoSurfaceRef* panel, TVBaseRef* video)
{
    PanelSetStateVideo(panel != nullptr ? panel->Get() : nullptr, video != nullptr ? video->Resolve() : nullptr);
}

// Builds the member names of array elements, and nests for two dimensions:
// Indexed(Indexed("m_signalSettings", 1), 2) gives "m_signalSettings[1][2]". The text has to match
// the node's data exactly.
std::string Indexed(std::string_view base, std::size_t i)
{
    return std::string(base) + "[" + std::to_string(i) + "]";
}

constexpr std::uint8_t kWaveCurve = 1;
constexpr std::uint8_t kFloatValue = 0;
// Shared by Start and Pulse, so a pulse changes only the number of cycles and keeps the amplitude
// of the set-up.
constexpr double kPulseAmplitude = 2.0;

// Whole milliseconds of a period: the time left is taken down by whole
// periods, so a period must last at least 1 ms. A number outside the
// unsigned range (or none) is held to it first.
std::uint32_t PeriodOf(double milliseconds)
{
    // 250.9 becomes 250 and 0.4 becomes 0, then 1. Advance takes a remainder by this number, so a
    // 0 must not get through.
    return std::max<std::uint32_t>(TruncToRange<std::uint32_t>(milliseconds), 1);
}

// The timer's elapsed time after `dt` ms; true when it reached its period,
// which it then starts again with what ran over.
bool Advance(sounddevice::Timer& timer, std::uint32_t dt)
{
    // Added in 64 bits, since a long period plus a long step could wrap round in 32 bits and miss
    // the end of the period.
    const std::uint64_t elapsed = std::uint64_t{timer.elapsed} + dt;
    if (elapsed < timer.period) {
        timer.elapsed = static_cast<std::uint32_t>(elapsed);
        return false;
    }
    // With a period of 100, 90 elapsed and a step of 250, the sum 340 leaves 40. The caller hears
    // of one end only, though three periods went by, so a long frame sets off one pulse and not a
    // burst.
    timer.elapsed = static_cast<std::uint32_t>(elapsed % timer.period);
    return true;
}

}  // namespace

// The curves exist from here on, so Start, Update and CurveObject can use them unchecked. Each is
// registered with the scene's frame event by raw pointer, which the destructor has to take back.
sounddevice::sounddevice(const TVBehaviourContext& context)
    : TVAIObject(context.scene), m_clock(context.clock), m_random(context.random)
{
    for (auto& curve : m_curves) {
        curve = std::make_unique<TVInterpolatorObject>(Scene().Events(), &m_clock);
        curve->SetKinds(kWaveCurve, kFloatValue);
        Scene().FrameEvent().Add<&TVInterpolatorObject::Update>(curve.get());
    }
    m_curves[kScroll]->AddValueHandler<&sounddevice::OnScroll>(this);
    m_curves[kFade]->AddValueHandler<&sounddevice::OnFade>(this);
    // The last argument comes back to OnShake as the index of the effect, so one handler serves
    // both shake curves.
    m_curves[kShake0]->AddValueHandler<&sounddevice::OnShake>(this, 0);
    m_curves[kShake1]->AddValueHandler<&sounddevice::OnShake>(this, 1);
}

// Runs before the members are destroyed, so the frame event lets go of each curve while it still
// exists.
sounddevice::~sounddevice()
{
    for (auto& curve : m_curves)
        Scene().FrameEvent().Remove<&TVInterpolatorObject::Update>(curve.get());
}

// A single setting that is absent reads as 0. A time slice of 0 makes the scroll range, dot speeds
// and dot radii 0 as well, and a fading period of 0 ends up as 1 ms.
void sounddevice::BindMembers()
{
    BindRef(m_removePowerVariable, "m_removePowerVariable");
    BindRef(m_forceFlatLinesVariable, "m_forceFlatLinesVariable");
    m_signalDisplayTimeSlice = MemberOr<float>("m_signalDisplayTimeSlice", 0.0f);
    m_effectsPeriodVariation = MemberOr<float>("m_effectsPeriodVariation", 0.0f);
    m_scrollingPeriod = MemberOr<std::int32_t>("m_scrollingPeriod", 0);
    m_scrollingRange = MemberOr<float>("m_scrollingRange", 0.0f);
    m_fadingPeriod = MemberOr<std::int32_t>("m_fadingPeriod", 0);
    m_fadingDuration = MemberOr<std::int32_t>("m_fadingDuration", 0);
    m_fadingMinValue = MemberOr<float>("m_fadingMinValue", 0.0f);
    m_fadingNbCycle = MemberOr<float>("m_fadingNbCycle", 0.0f);
    ReadArray<std::int32_t>(m_shakingPeriod, "m_shakingPeriod");
    ReadArray<std::int32_t>(m_shakingDuration, "m_shakingDuration");
    ReadArray<float>(m_shakingRange, "m_shakingRange");
    ReadArray<float>(m_shakingNbCycle, "m_shakingNbCycle");
    ReadArray<float>(m_movingDotSpeed, "m_movingDotSpeed");
    ReadArray<float>(m_movingDotRadius, "m_movingDotRadius");
    ReadArray<float>(m_movingDotPeriod, "m_movingDotPeriod");
}

// The set-up waits for the node-loaded event; subscribing again on a later
// visit keeps the one subscription.
void sounddevice::Activate()
{
    SubscribeStart();
}

// The members stay as read, so a second load of the node starts the same.
void sounddevice::Start()
{
    // The scroll is the one curve started here and the one that loops; fade and shakes are only
    // prepared and wait for their first Pulse.
    PrepareCurve(kScroll, true, 1.0, 1.0, m_scrollingPeriod);
    m_curves[kScroll]->Start();
    m_scaledScrollingRange = m_scrollingRange * m_signalDisplayTimeSlice;

    m_fading.elapsed = 0;
    // The period is drawn at random, so the first fade comes after one whole period and not at
    // once.
    m_fading.period = RandomPeriod(m_fadingPeriod);
    PrepareCurve(kFade, false, kPulseAmplitude, m_fadingNbCycle, m_fadingDuration);
    m_fading.on = 1;

    for (std::size_t i = 0; i < kEffects; ++i) {
        // 1 is the resting value of the factor, held until the shake curve first reports.
        m_shakeFactor[i] = 1.0f;
        m_shaking[i].period = RandomPeriod(m_shakingPeriod[i]);
        m_shaking[i].elapsed = 0;
        // Relies on kShake0 and kShake1 being neighbours in the enum: effect 1 uses curve 3. The
        // cycle count given here is replaced by a random one at the first pulse.
        PrepareCurve(kShake0 + i, false, kPulseAmplitude, m_shakingNbCycle[i], m_shakingDuration[i]);
        m_dots[i].elapsed = 0;
        // Dot periods are not varied, unlike those of the fade and the shakes.
        m_dots[i].period = PeriodOf(m_movingDotPeriod[i]);
        // A dot without a speed stays where it is.
        m_dotSpeed[i] = m_movingDotSpeed[i] != 0.0f ? m_signalDisplayTimeSlice / m_movingDotSpeed[i] : 0.0f;
        m_scaledDotRadius[i] = m_movingDotRadius[i] * m_signalDisplayTimeSlice;
        m_shaking[i].on = 1;
        m_dots[i].on = 1;
    }
}

void sounddevice::Update()
{
    // The clock's step is in seconds and the timers count whole milliseconds: a step of 0.0167
    // counts as 16.
    const std::uint32_t dt = TruncToRange<std::uint32_t>(m_clock.Step() * 1000.0);
    // The flag is tested first because a timer has a period of 0 until Start has run, and Advance
    // would divide by it.
    if (m_fading.on != 0 && Advance(m_fading, dt)) {
        // The time that ran over was measured against the old period. If the new one is shorter
        // than that rest, the next frame ends it straight away.
        m_fading.period = RandomPeriod(m_fadingPeriod);
        Pulse(kFade, m_fadingNbCycle);
    }
    for (std::size_t i = 0; i < kEffects; ++i) {
        if (m_dots[i].on != 0 && Advance(m_dots[i], dt))
            m_dotRadius[i] = m_scaledDotRadius[i];
        if (m_shaking[i].on != 0 && Advance(m_shaking[i], dt)) {
            m_shaking[i].period = RandomPeriod(m_shakingPeriod[i]);
            Pulse(kShake0 + i, m_shakingNbCycle[i]);
        }
    }
    // The curves advance here and again on the frame event: the device's
    // timings are tuned to two steps a frame.
    for (auto& curve : m_curves)
        curve->Update();
}

// Only switches the variable: the timers, curves and outputs of this class do not look at it and
// run on as before.
void sounddevice::SetRemovePower(bool on)
{
    if (TVStateVariable* variable = Typed(m_removePowerVariable); variable != nullptr && variable->Value() != nullptr)
        variable->Value()->SetBool(on);
}

void sounddevice::SetForceFlatLines(bool on)
{
    if (TVStateVariable* variable = Typed(m_forceFlatLinesVariable);
        variable != nullptr && variable->Value() != nullptr)
        variable->Value()->SetBool(on);
}

// The curve's value times the scaled range: 0.25 with a range of 0.5 and a time slice of 40 gives
// an offset of 5.
void sounddevice::OnScroll(TVInterpolatorValueKind kind, const void* value)
{
    m_scrollOffset = static_cast<float>(InterpolatorValue(kind, value)) * m_scaledScrollingRange;
}

void sounddevice::OnFade(TVInterpolatorValueKind kind, const void* value)
{
    const float v = static_cast<float>(InterpolatorValue(kind, value));
    // Maps 0 to the minimum and 1 to full level: with a minimum of 0.2, a value of 0.5 gives 0.6.
    // A value of 2 would give 1.8, which the clamp holds to 1.
    m_fadeLevel = std::clamp((1.0f - m_fadingMinValue) * v + m_fadingMinValue, 0.0f, 1.0f);
}

void sounddevice::OnShake(TVInterpolatorValueKind kind, const void* value, std::uint32_t effect)
{
    const float v = static_cast<float>(InterpolatorValue(kind, value));
    // The range scales the distance from 1, so a curve value of 1 leaves the trace unshaken
    // whatever the range. A value of 2 with a range of 0.25 gives 1.25.
    m_shakeFactor[effect] = (v - 1.0f) * m_shakingRange[effect] + 1.0f;
}

// The period varied by up to half the variation either way.
std::uint32_t sounddevice::RandomPeriod(std::int32_t period)
{
    const double r = m_random.NextFloat();
    const double p = period;
    // For a period of 1000, a variation of 0.4 and r = 0.75, the offset is 100 and the result
    // 1100. PeriodOf keeps a large variation from taking the period below 1 ms.
    return PeriodOf(std::trunc((r - 0.5) * p * m_effectsPeriodVariation) + p);
}

// 1 to `largest` cycles; none for a count below 1.
std::uint32_t sounddevice::RandomCycles(float largest)
{
    const double r = m_random.NextFloat();
    // With a largest count of 5 and r = 0.5 this gives 3. Because of the rounding, 1 needs r below
    // 0.125, while 2 covers 0.125 up to 0.375.
    return TruncToRange<std::uint32_t>(std::round(r * (static_cast<double>(largest) - 1.0) + 1.0));
}

// Here `cycles` is the upper limit of a random count, not the count itself. The duration stays as
// PrepareCurve set it, so more cycles make a faster pulse, not a longer one.
void sounddevice::Pulse(std::size_t curve, float cycles)
{
    TVInterpolatorObject& object = *m_curves[curve];
    if (TVInterpolator* interpolator = object.Interpolator())
        interpolator->SetRange(kPulseAmplitude, RandomCycles(cycles));
    object.Rewind();
    object.Start();
}

// A duration of 0 gives a curve of 1 ms.
void sounddevice::PrepareCurve(std::size_t curve, bool looping, double amplitude, double frequency,
                               std::int32_t duration)
{
    TVInterpolatorObject& object = *m_curves[curve];
    object.SetLooping(looping);
    if (TVInterpolator* interpolator = object.Interpolator()) {
        interpolator->SetRange(amplitude, frequency);
        interpolator->SetDuration(duration == 0 ? 1u : static_cast<std::uint32_t>(duration));
    }
}

// The prefix brings its own final dot, as in "m_helpControlVoices[0][1].m_select". Each voice sits
// at the index its name has in kMembers.
void ControlVoiceSet::BindMembers(const TVAIObject& owner, std::string_view prefix)
{
    for (std::size_t v = 0; v < kMembers.size(); ++v)
        owner.BindRef(voices[v], std::string(prefix) + std::string(kMembers[v]));
}

// Makes every element up front, so the binding and Start can index the lists without checks. The
// two-dimensional ones are stored flat, signal first: target 0 of signal 1 is element 2.
w5_z02_n031::w5_z02_n031(const TVBehaviourContext& context) : TVAIObject(context.scene)
{
    for (std::size_t i = 0; i < kSignals * kSliders; ++i)
        m_helpControlVoices.push_back(std::make_unique<ControlVoiceSet>());
    for (std::size_t i = 0; i < kSignals * kTargets; ++i)
        m_targets.push_back(std::make_unique<TargetSignalSetting>());
    for (std::size_t k = 0; k < kSliders; ++k)
        m_controls.push_back(std::make_unique<RailSlider>());
}

void w5_z02_n031::BindMembers()
{
    BindRef(m_sliderPositionVariable, "m_sliderPositionVariable");
    BindRef(m_enableVariable, "m_enableVariable");
    BindRef(m_statusVariable, "m_statusVariable");
    m_signalFrontPannels = BindArrayOf<TVVideoSurfaceRef>(*this, "m_signalFrontPannels", kSignals);
    m_signalFrontPannelsState = BindArrayOf<TVBaseRef>(*this, "m_signalFrontPannelsState", kSignals);
    m_signalBackPannels = BindArrayOf<TVVideoSurfaceRef>(*this, "m_signalBackPannels", kSignals);
    m_signalBackPannelsState = BindArrayOf<TVBaseRef>(*this, "m_signalBackPannelsState", kSignals);
    // Element 0 of a range is its start and element 1 its length, as Normalised uses them.
    for (std::size_t i = 0; i < 2; ++i) {
        m_signalAmplitudeRange[i] = MemberOr<float>(Indexed("m_signalAmplitudeRange", i), 0.0f);
        m_signalFrequencyRange[i] = MemberOr<float>(Indexed("m_signalFrequencyRange", i), 0.0f);
        m_signalPhaseRange[i] = MemberOr<float>(Indexed("m_signalPhaseRange", i), 0.0f);
    }
    for (std::size_t i = 0; i < kSignals; ++i) {
        for (std::size_t j = 0; j < kTargets; ++j) {
            const std::string prefix = Indexed(Indexed("m_targetSignalSettings", i), j) + ".";
            TargetSignalSetting& target = *m_targets[i * kTargets + j];
            target.m_amplitude = MemberOr<float>(prefix + "m_amplitude", 0.0f);
            target.m_frequency = MemberOr<float>(prefix + "m_frequency", 0.0f);
            target.m_phase = MemberOr<float>(prefix + "m_phase", 0.0f);
        }
    }
    for (std::size_t k = 0; k < kSliders; ++k)
        m_controls[k]->BindMembers(*this, Indexed("m_controls", k) + ".");
    BindRef(m_button_signal, "m_button_signal");
    BindRef(m_button_signal_state, "m_button_signal_state");
    BindHeldForTheTuning();
}

// The objects the tuning interaction will use, bound so every line is
// accepted; nothing at the node's start reads them.
void w5_z02_n031::BindHeldForTheTuning()
{
    const auto bind = [this](const std::string& member) {
        BindUnusedRefs(*this, m_unused, {member});
    };
    bind("m_soundDeviceRes");
    bind("m_completionVariable");
    bind("m_helpRegressionVoice");
    for (std::size_t a = 0; a < 2; ++a)
        for (std::size_t b = 0; b < 3; ++b)
            bind(Indexed(Indexed("m_signalSettings", a), b));
    for (std::size_t i = 0; i < kSignals; ++i) {
        bind(Indexed("m_helpIntroductionVoice", i));
        bind(Indexed("m_helpReIntroductionVoices", i));
        bind(Indexed("m_helpCompletionVoices", i));
        // These voices are kept in sets of their own, by signal and slider; the other references
        // bound here go into m_unused.
        for (std::size_t k = 0; k < kSliders; ++k)
            m_helpControlVoices[i * kSliders + k]->BindMembers(*this, Indexed(Indexed("m_helpControlVoices", i), k) + ".");
    }
    for (std::size_t i = 0; i < 3; ++i) {
        bind(Indexed("m_helpFirstSelectionOfControl_Variables", i));
        bind(Indexed("m_helpFirstSelectionOfControl_Voices", i));
    }
}

// The set-up waits for the node-loaded event; subscribing again on a later
// visit keeps the one subscription.
void w5_z02_n031::Activate()
{
    SubscribeStart();
}

void w5_z02_n031::Start()
{
    NormaliseTargets();
    for (std::size_t i = 0; i < kSignals; ++i) {
        Show(Element(m_signalFrontPannels, i), Element(m_signalFrontPannelsState, i));
        Show(Element(m_signalBackPannels, i), Element(m_signalBackPannelsState, i));
    }
    PlaceSelector();
    // Stops before the selector, the last slider, which PlaceSelector has just placed. Running on
    // to it would overwrite its saved stop with the centre.
    for (std::uint32_t k = 0; k < kSelector; ++k) {
        RailSlider& slider = *m_controls[k];
        slider.SetPosition(kCentre);
        slider.SetFirstFlag(1);
        slider.SetControlIndex(k);
        slider.SetSecondFlag(1);
    }
    Show(m_button_signal.get(), m_button_signal_state.get());

    // The cells are read as whatever kind they hold: a status kept as u32
    // reads its value.
    m_enabled = GetBoolValue(Typed(m_enableVariable) ? Typed(m_enableVariable)->Value() : nullptr) ? 1 : 0;
    m_status = GetS32Value(Typed(m_statusVariable) ? Typed(m_statusVariable)->Value() : nullptr);
    m_activity = 0;
    // Any other status leaves m_done as it was: 0 at the first start, the earlier result at a
    // later one.
    if (m_status == 0 || m_status == 1)
        m_done = 0;
    else if (m_status == 2)
        m_done = 1;
}

// The read settings stay as read, so a second load normalises the same.
void w5_z02_n031::NormaliseTargets()
{
    for (const auto& target : m_targets) {
        target->normalisedAmplitude = Normalised(target->m_amplitude, m_signalAmplitudeRange);
        target->normalisedFrequency = Normalised(target->m_frequency, m_signalFrequencyRange);
        target->normalisedPhase = Normalised(target->m_phase, m_signalPhaseRange);
    }
}

float w5_z02_n031::Normalised(float value, const std::array<float, 2>& range)
{
    if (range[1] != 0.0f)
        return (value - range[0]) / range[1];
    if (!m_zeroSpanLogged) {
        m_zeroSpanLogged = true;
        TVLog::WarningLine(Name() + ": a target range spans nothing; its settings normalise to 0");
    }
    return 0.0f;
}

// The saved position is taken to the selector's travel first: a position
// outside it (or no number) would put the rail past its end and the index
// past the three stops.
void w5_z02_n031::PlaceSelector()
{
    TVStateVariable* variable = Typed(m_sliderPositionVariable);
    float p = GetF32Value(variable != nullptr ? variable->Value() : nullptr);
    // Written as a negation because comparisons with NaN are false, so NaN fails the test too and
    // is held to 0. Without this step a saved 3.2 would become index 3.
    if (!(p >= 0.0f && p <= 1.0f)) {
        const float held = std::isnan(p) ? 0.0f : (p < 0.0f ? 0.0f : 1.0f);
        TVLog::WarningLine(Name() + ": the saved selector position " + std::to_string(p) + " is held to " +
                           std::to_string(held));
        p = held;
    }
    // The centre is tested first, as rounding alone would send it to one of the ends.
    if (std::fabs(p - kCentre) < kCentreTolerance) {
        // The indices do not follow the order along the rail: 0 and 1 are its two ends and 2 is
        // the centre.
        m_selectorIndex = 2;
        p = kCentre;
    } else {
        // What is not at the centre goes to the nearer end: 0.3 to 0 and 0.7 to 1. The slider and
        // m_selectorPosition take the stop; the saved variable is not written back.
        m_selectorIndex = static_cast<std::uint32_t>(std::nearbyint(p));
        p = static_cast<float>(m_selectorIndex);
    }
    m_selectorPosition = p;
    m_controls[kSelector]->SetPosition(p);
}

}  // namespace vt
