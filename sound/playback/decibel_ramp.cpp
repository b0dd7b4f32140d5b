/*
 * Maps decibels to a volume factor and moves a level to its target at a steady rate in decibels.
 * Start records where the move begins, Update adds the time since the last reading, and Set drops
 * the ramp. All readings must come from one clock.
 */
#include "sound/playback/decibel_ramp.h"

#include <cmath>

namespace vt {
namespace {

// The exponent's factor, -log10 of the volume at the floor: 5.
const float kDecibelFactor = static_cast<float>(-std::log10(0.00001));
constexpr float kSmallestStep = 0.01f;

}  // namespace

float DecibelsToVolume(float decibels)
{
    // At -48 dB the exponent is 5 * -48 / 96 = -2.5, a volume of about 0.0032.
    return std::pow(10.0f, kDecibelFactor * decibels / 96.0f);
}

bool TVDecibelRamp::Start(Kind kind, double duration, float target, double now)
{
    m_elapsed = 0;
    m_kind = kind;
    m_start = m_current;
    m_target = target;
    m_duration = duration;
    m_delta = target - m_start;
    m_lastReading = now;
    if (duration > 0 && std::fabs(m_delta) >= kSmallestStep) {
        m_active = true;
        return true;
    }
    m_start = target;
    m_active = false;
    return false;
}

bool TVDecibelRamp::Update(double now)
{
    if (m_paused) {
        // Keeping the reading current here keeps the paused time out of m_elapsed.
        m_lastReading = now;
        return false;
    }
    if (!m_active)
        return false;
    m_elapsed += now - m_lastReading;
    m_lastReading = now;
    if (m_elapsed >= m_duration) {
        m_elapsed = m_duration;
        m_active = false;
        m_current = m_target;
        return true;
    }
    m_current = static_cast<float>(m_elapsed / m_duration) * m_delta + m_start;
    return false;
}

void TVDecibelRamp::Set(float level)
{
    m_current = level;
    m_start = level;
    m_active = false;
    m_duration = 0;
}

}  // namespace vt
