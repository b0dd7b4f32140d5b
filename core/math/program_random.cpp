#include "core/math/program_random.h"

namespace vt {

// The generator of the program's run-time library, which the start-up's
// one-in-five draw depends on.
void TVProgramRandom::Advance()
{
    m_seed = m_seed * 134775813u + 1u;
}

std::uint32_t TVProgramRandom::Next(std::uint32_t range)
{
    Advance();
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(m_seed) * range) >> 32);
}

double TVProgramRandom::NextFloat()
{
    Advance();
    // The whole 32-bit state over 2^32: never 1.
    return static_cast<double>(m_seed) * (1.0 / 4294967296.0);
}

}  // namespace vt
