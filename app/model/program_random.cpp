#include "app/model/program_random.h"

#include <cstdint>

namespace vt {

std::uint32_t TVProgramRandom::Next(std::uint32_t range)
{
    // The generator of the program's run-time library, which the start-up's
    // one-in-five draw depends on.
    m_seed = m_seed * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(m_seed) * range) >> 32);
}

}  // namespace vt
