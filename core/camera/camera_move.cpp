#include "core/camera/camera_move.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/math/program_random.h"

namespace vt {

TVCameraMove::TVCameraMove(const TVCameraShake& shake) : m_shake(shake)
{
    m_shake.spread = std::clamp(m_shake.spread, 0.0f, static_cast<float>(std::numbers::pi / 2));
    if (!std::isfinite(m_shake.direction))
        m_shake.direction = 0;
    // Beyond this a shake is noise; the bound also keeps the phase count in
    // range. Values that are not numbers give a still move that ends at once.
    m_shake.frequency = m_shake.frequency > 0 ? std::min(m_shake.frequency, 1000.0f) : 0.0f;
    if (!(m_shake.duration > 0))
        m_shake.duration = 0;
    if (m_shake.decay && m_shake.duration > 0)
        m_decayRate = std::log(0.05) / m_shake.duration;
}

double TVCameraMove::CurrentAmplitude() const { return m_shake.amplitude * std::exp(m_decayRate * m_elapsed); }

// Odd quarters return to rest; even quarters swing out along a new, randomly
// tilted direction, the other way in the second half of each period.
TVCameraMove::Direction TVCameraMove::Target(std::int64_t phase, TVProgramRandom* random) const
{
    const std::int64_t quarter = phase % 4;
    if (quarter % 2 == 1)
        return {};
    const double spread = m_shake.spread;
    const double tilt = spread > 0 && random != nullptr ? spread * random->NextFloat() : 0.0;
    const double angle = std::clamp(m_shake.direction + tilt, -std::numbers::pi / 2, std::numbers::pi / 2);
    const double sign = quarter == 2 ? -1.0 : 1.0;
    return {sign * std::cos(angle), sign * std::sin(angle)};
}

bool TVCameraMove::Step(double dt, TVProgramRandom* random)
{
    if (m_finished)
        return false;
    m_elapsed += std::max(dt, 0.0);
    if (m_elapsed >= m_shake.duration) {
        m_finished = true;
        m_offset = {};
        return false;
    }
    const double quarters = m_elapsed * m_shake.frequency * 4;
    const double phaseStart = std::floor(quarters);
    const auto phase = static_cast<std::int64_t>(phaseStart);
    if (phase != m_phase) {
        // A long frame may skip quarters; only the last one before the
        // current quarter decides where the current one starts.
        for (std::int64_t p = std::max(m_phase + 1, phase - 1); p <= phase; ++p) {
            m_from = m_to;
            m_to = Target(p, random);
        }
        m_phase = phase;
    }
    // A quarter of a sine from the start towards the target: together the four
    // quarters make one smooth period.
    const double u = (quarters - phaseStart) * std::numbers::pi / 2;
    const double a = CurrentAmplitude();
    m_offset.yaw = static_cast<float>(a * (m_from.yaw * std::cos(u) + m_to.yaw * std::sin(u)));
    m_offset.pitch = static_cast<float>(a * (m_from.pitch * std::cos(u) + m_to.pitch * std::sin(u)));
    return true;
}

}  // namespace vt
