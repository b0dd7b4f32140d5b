#pragma once
// Where the node loader stands: the node it has made current, by its world,
// zone and node numbers. The sound and the music select by it.

#include <cstdint>

namespace vt {

// All numbers are 0 for the reset node.
struct TVNodeLocation {
    std::uint8_t world = 0;
    std::uint8_t zone = 0;
    std::uint16_t node = 0;

    friend bool operator==(const TVNodeLocation&, const TVNodeLocation&) = default;
};

}  // namespace vt
