#pragma once
// A camera shake: a timed oscillation of the view's yaw and pitch around the
// angles the user and the behaviours set. The move only computes its offset;
// the camera controller adds it to the unclamped base angles when it builds the
// view, so a shake near a limit never moves the base angle.

#include <cstdint>

namespace vt {

class TVProgramRandom;

struct TVCameraShake {
    float amplitude = 0;   // peak offset, degrees
    float frequency = 1;   // swings per second
    float duration = 0;    // seconds
    // Each outward swing goes along `direction` (radians from the horizontal)
    // tilted by a random fraction of `spread` (spread at most pi/2), the sum
    // held within -pi/2..pi/2.
    float direction = 0;
    float spread = 0;
    // The amplitude falls off exponentially to 5 percent at the end.
    bool decay = false;
};

struct TVAngleOffset {
    float yaw = 0;
    float pitch = 0;
};

class TVCameraMove {
public:
    explicit TVCameraMove(const TVCameraShake& shake);

    // Advances by dt seconds; false once the move has run its duration (its
    // offset is then zero). The tilts are drawn from `random`; without one
    // the swings stay level.
    bool Step(double dt, TVProgramRandom* random);

    TVAngleOffset Offset() const { return m_offset; }
    bool IsFinished() const { return m_finished; }
    double Elapsed() const { return m_elapsed; }
    // The amplitude now, after decay.
    double CurrentAmplitude() const;
    const TVCameraShake& Shake() const { return m_shake; }
    // Given by the controller that runs the move; never reused.
    std::uint64_t Serial() const { return m_serial; }

private:
    friend class TVCameraController;
    std::uint64_t m_serial = 0;

    struct Direction {
        double yaw = 0;
        double pitch = 0;
    };

    TVCameraShake m_shake;
    double m_elapsed = 0;
    double m_decayRate = 0;  // ln(0.05) / duration with decay
    Direction Target(std::int64_t phase, TVProgramRandom* random) const;

    // Quarter periods begun so far, counting from 0; -1 before the first step.
    std::int64_t m_phase = -1;
    Direction m_from;        // where the current quarter started
    Direction m_to;          // where it ends (unit direction or zero)
    TVAngleOffset m_offset;
    bool m_finished = false;
};

}  // namespace vt
