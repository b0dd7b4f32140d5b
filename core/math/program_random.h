#pragma once
// The program's one uniform generator. The start-up's checks, the camera's
// shakes, the sound's main-thread picks (value ranges, families) and the
// game's behaviours all draw from it; the services record owns it and hands
// it down, so a test seeds or scripts one and every draw follows. The sound's
// bank walks run on the mixer's thread and keep a generator of their own.
//
// Until the main window seeds it from the clock it draws as every fresh
// process does: the first draw is 0.
//
// Main thread only.

#include <cstdint>

namespace vt {

class TVProgramRandom {
public:
    void Seed(std::uint32_t seed) { m_seed = seed; }
    std::uint32_t SeedValue() const { return m_seed; }
    // A number in 0 .. range - 1 (0 for a range of 0).
    std::uint32_t Next(std::uint32_t range);
    // A number in [0, 1), from the same sequence.
    double NextFloat();

private:
    void Advance();

    std::uint32_t m_seed = 0;
};

}  // namespace vt
