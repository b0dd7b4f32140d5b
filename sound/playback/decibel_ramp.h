#pragma once
// Levels in decibels and the ramp that moves a voice's level over time.
// Levels run from -96 dB (silence) to 0 dB (full).

#include <cstdint>

namespace vt {

// Where fade-outs end and fade-ins begin.
inline constexpr float kSilenceDb = -96.0f;
// The level of a muted channel and of a sound whose line is switched off:
// just above silence, so that it still counts as playing.
inline constexpr float kMutedDb = -95.5f;

// 10^(5 dB / 96): 1.0 at 0 dB, 0.00001 at -96 dB.
float DecibelsToVolume(float decibels);

class TVDecibelRamp {
public:
    // A level change asked from outside, or a voice's own fade-in or fade-out.
    enum class Kind : std::uint8_t { External = 0, VoiceFade = 1 };

    // Ramps from the current level to `target` over `duration` seconds from
    // `now` (the clock's total time). Only a real move starts: a zero duration
    // or a change under 0.01 dB gives false and leaves the current level
    // where it was.
    bool Start(Kind kind, double duration, float target, double now);
    // Advances to `now`. Returns true when the ramp reached its target in this
    // step (the voice's ramp end follows).
    bool Update(double now);
    // Jumps to `level` and stops any ramp.
    void Set(float level);
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }

    bool Active() const { return m_active; }
    bool Paused() const { return m_paused; }
    float Current() const { return m_current; }
    float Target() const { return m_target; }
    Kind LastKind() const { return m_kind; }

private:
    double m_elapsed = 0;
    double m_duration = 0;
    float m_start = 0;
    float m_target = 0;
    bool m_active = false;
    double m_lastReading = 0;
    float m_delta = 0;
    float m_current = 0;
    bool m_paused = false;
    Kind m_kind = Kind::External;
};

}  // namespace vt
