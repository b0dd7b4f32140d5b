#pragma once
// The tuning puzzle of Zazuvur by day ("w5_z02_n031"): at each load of its
// node the signal panels show their state videos, the selector slider stands
// where the game saved it (at one of its three stops), the three tuning
// sliders stand centred and the button shows its state; the target settings
// are normalised against their ranges for the tuning that follows.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/object/ai_object.h"
#include "core/object/state_variable.h"
#include "game/ages/zazuvur/night_references.h"
#include "game/kit/rail_slider.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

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
