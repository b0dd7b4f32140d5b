#pragma once
// The program's pseudo-random generator: the start-up's checks and the game's
// behaviours draw from it. Until the main window seeds it from the clock it
// draws as every fresh process does: the first draw is 0.

#include <cstdint>

namespace vt {

class TVProgramRandom {
public:
    void Seed(std::uint32_t seed) { m_seed = seed; }
    std::uint32_t SeedValue() const { return m_seed; }
    // A number in 0 .. range - 1 (0 for a range of 0).
    std::uint32_t Next(std::uint32_t range);

private:
    std::uint32_t m_seed = 0;
};

}  // namespace vt
