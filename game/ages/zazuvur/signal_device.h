#pragma once
// The signal machine of Zazuvur by day.
//
// "sounddevice" times the trace its screen shows: a looping scroll, fade and
// shake pulses at randomised intervals and two dots that start again each
// period. Its outputs (scroll offset, fade level, shake factors, dot radii)
// are records for whatever draws the trace; nothing in the program draws it,
// the screen shows as its node data has it. Two bool variables remove the
// signal's power or force flat lines; other behaviours switch them.
//
// The tuning puzzle ("w5_z02_n031"): at each load of its node the signal
// panels show their state videos, the selector slider stands where the game
// saved it (at one of its three stops), the three tuning sliders stand
// centred and the button shows its state; the target settings are normalised
// against their ranges for the tuning that follows.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/animation/interpolator.h"
#include "core/object/ai_object.h"
#include "core/object/state_variable.h"
#include "game/ages/zazuvur/night_references.h"
#include "game/kit/rail_slider.h"
#include "render/video/video_surface.h"

namespace vt {

class TVClock;
class TVInterpolatorObject;
class TVProgramRandom;
struct TVBehaviourContext;

class sounddevice final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "sounddevice";
    static constexpr std::size_t kEffects = 2;
    // The curves, in the order they advance.
    enum Curve : std::size_t { kScroll = 0, kFade = 1, kShake0 = 2, kShake1 = 3, kCurves = 4 };

    explicit sounddevice(const TVBehaviourContext& context);
    ~sounddevice() override;

    void BindMembers() override;
    void Activate() override;
    void Start() override;
    // Every frame, from the scene's update of its objects.
    void Update() override;

    // The bool value of the variable's cell (converted to the cell's kind);
    // its change event fires only on a real change. Nothing without one.
    void SetRemovePower(bool on);
    void SetForceFlatLines(bool on);

    const TVInterpolatorObject& CurveObject(std::size_t curve) const { return *m_curves.at(curve); }
    float ScrollOffset() const { return m_scrollOffset; }
    float FadeLevel() const { return m_fadeLevel; }
    float ShakeFactor(std::size_t i) const { return m_shakeFactor.at(i); }
    float DotRadius(std::size_t i) const { return m_dotRadius.at(i); }
    // Scaled by the display's time slice at the node's start.
    float ScrollingRange() const { return m_scaledScrollingRange; }
    float DotSpeed(std::size_t i) const { return m_dotSpeed.at(i); }

    struct Timer {
        std::uint32_t period = 0;
        std::uint32_t elapsed = 0;
        std::uint8_t on = 0;
    };
    const Timer& Fading() const { return m_fading; }
    const Timer& Shaking(std::size_t i) const { return m_shaking.at(i); }
    const Timer& Dot(std::size_t i) const { return m_dots.at(i); }

private:
    void OnScroll(TVInterpolatorValueKind kind, const void* value);
    void OnFade(TVInterpolatorValueKind kind, const void* value);
    void OnShake(TVInterpolatorValueKind kind, const void* value, std::uint32_t effect);
    std::uint32_t RandomPeriod(std::int32_t period);
    std::uint32_t RandomCycles(float largest);
    // Runs curve `curve` once more from its start with `cycles` cycles.
    void Pulse(std::size_t curve, float cycles);
    void PrepareCurve(std::size_t curve, bool looping, double amplitude, double frequency, std::int32_t duration);

    TVClock& m_clock;
    TVProgramRandom& m_random;

    std::unique_ptr<TVVariableRef> m_removePowerVariable;
    std::unique_ptr<TVVariableRef> m_forceFlatLinesVariable;
    float m_signalDisplayTimeSlice = 0;
    float m_effectsPeriodVariation = 0;
    std::int32_t m_scrollingPeriod = 0;
    float m_scrollingRange = 0;
    std::int32_t m_fadingPeriod = 0;
    std::int32_t m_fadingDuration = 0;
    float m_fadingMinValue = 0;
    float m_fadingNbCycle = 0;
    std::array<std::int32_t, kEffects> m_shakingPeriod{};
    std::array<std::int32_t, kEffects> m_shakingDuration{};
    std::array<float, kEffects> m_shakingRange{};
    std::array<float, kEffects> m_shakingNbCycle{};
    std::array<float, kEffects> m_movingDotSpeed{};
    std::array<float, kEffects> m_movingDotRadius{};
    std::array<float, kEffects> m_movingDotPeriod{};

    std::array<std::unique_ptr<TVInterpolatorObject>, kCurves> m_curves;
    Timer m_fading;
    std::array<Timer, kEffects> m_shaking{};
    std::array<Timer, kEffects> m_dots{};
    std::array<float, kEffects> m_shakeFactor{};
    float m_scrollOffset = 0;
    float m_fadeLevel = 0;
    std::array<float, kEffects> m_dotRadius{};
    // What the start derives from the members, which stay as read.
    float m_scaledScrollingRange = 0;
    std::array<float, kEffects> m_dotSpeed{};
    std::array<float, kEffects> m_scaledDotRadius{};
};

// One target of one signal: the settings as read and, from the node's
// start, normalised against the puzzle's ranges.
struct TargetSignalSetting {
    float m_amplitude = 0;
    float m_frequency = 0;
    float m_phase = 0;
    float normalisedAmplitude = 0;
    float normalisedFrequency = 0;
    float normalisedPhase = 0;
};

// The voices of one slider of one signal, held for the tuning interaction.
struct ControlVoiceSet {
    static constexpr std::array<std::string_view, 7> kMembers = {"m_select", "m_wrong", "m_change", "m_up",
                                                                 "m_down",   "m_correct", "m_error"};
    void BindMembers(const TVAIObject& owner, std::string_view prefix);

    std::array<std::unique_ptr<TVBaseRef>, kMembers.size()> voices;
};

class w5_z02_n031 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w5_z02_n031";
    static constexpr std::size_t kSignals = 2;
    static constexpr std::size_t kTargets = 2;
    static constexpr std::size_t kSliders = 4;
    static constexpr std::size_t kSelector = 3;

    explicit w5_z02_n031(const TVBehaviourContext& context);

    void BindMembers() override;
    void Activate() override;
    void Start() override;

    float SelectorPosition() const { return m_selectorPosition; }
    std::uint32_t Done() const { return m_done; }
    std::uint32_t SelectorIndex() const { return m_selectorIndex; }
    std::uint8_t Activity() const { return m_activity; }
    std::uint8_t Enabled() const { return m_enabled; }
    std::int32_t Status() const { return m_status; }
    const RailSlider& Slider(std::size_t k) const { return *m_controls.at(k); }
    const TargetSignalSetting& Target(std::size_t signal, std::size_t target) const
    {
        return *m_targets.at(signal * kTargets + target);
    }

private:
    void BindHeldForTheTuning();
    void NormaliseTargets();
    void PlaceSelector();
    float Normalised(float value, const std::array<float, 2>& range);

    std::unique_ptr<TVVariableRef> m_sliderPositionVariable;
    std::unique_ptr<TVVariableRef> m_enableVariable;
    std::unique_ptr<TVVariableRef> m_statusVariable;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_signalFrontPannels;
    std::vector<std::unique_ptr<TVBaseRef>> m_signalFrontPannelsState;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_signalBackPannels;
    std::vector<std::unique_ptr<TVBaseRef>> m_signalBackPannelsState;
    std::array<float, 2> m_signalAmplitudeRange{};
    std::array<float, 2> m_signalFrequencyRange{};
    std::array<float, 2> m_signalPhaseRange{};
    std::vector<std::unique_ptr<TargetSignalSetting>> m_targets;
    std::vector<std::unique_ptr<RailSlider>> m_controls;
    std::vector<std::unique_ptr<ControlVoiceSet>> m_helpControlVoices;
    std::unique_ptr<TVVideoSurfaceRef> m_button_signal;
    std::unique_ptr<TVBaseRef> m_button_signal_state;
    NightRefList m_unused;

    bool m_zeroSpanLogged = false;
    float m_selectorPosition = 0;
    std::uint32_t m_done = 0;
    std::uint32_t m_selectorIndex = 0;
    std::uint8_t m_activity = 0;
    std::uint8_t m_enabled = 0;
    std::int32_t m_status = 0;
};

}  // namespace vt
