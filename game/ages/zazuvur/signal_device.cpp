// Serves the key "w5_z02_n031".
#include "game/ages/zazuvur/signal_device.h"

#include <cmath>
#include <string>

#include "core/log.h"
#include "game/kit/behaviour_context.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

constexpr float kCentre = 0.5f;
constexpr float kCentreTolerance = 0.0001f;

void Show(TVVideoSurfaceRef* panel, TVBaseRef* video)
{
    PanelSetStateVideo(panel != nullptr ? panel->Get() : nullptr, video != nullptr ? video->Resolve() : nullptr);
}

std::string Indexed(std::string_view base, std::size_t i)
{
    return std::string(base) + "[" + std::to_string(i) + "]";
}

}  // namespace

w5_z02_n031::w5_z02_n031(const TVBehaviourContext& context) : TVAIObject(context.scene)
{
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
        for (std::size_t k = 0; k < kSliders; ++k)
            for (const char* voice : {"m_select", "m_wrong", "m_change", "m_up", "m_down", "m_correct", "m_error"})
                bind(Indexed(Indexed("m_helpControlVoices", i), k) + "." + voice);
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
    if (!(p >= 0.0f && p <= 1.0f)) {
        const float held = std::isnan(p) ? 0.0f : (p < 0.0f ? 0.0f : 1.0f);
        TVLog::WarningLine(Name() + ": the saved selector position " + std::to_string(p) + " is held to " +
                           std::to_string(held));
        p = held;
    }
    if (std::fabs(p - kCentre) < kCentreTolerance) {
        m_selectorIndex = 2;
        p = kCentre;
    } else {
        m_selectorIndex = static_cast<std::uint32_t>(std::nearbyint(p));
        p = static_cast<float>(m_selectorIndex);
    }
    m_selectorPosition = p;
    m_controls[kSelector]->SetPosition(p);
}

}  // namespace vt
