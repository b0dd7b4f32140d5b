#pragma once
// What the screen effects read from the program's own archive, drawn anew for
// this program: the projector's spot, a round light, full in the middle and
// fading to black at its rim.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vt::testkit {

// Its path in extras.m4b (mounted at "/").
inline constexpr std::string_view kProjectorSpotItem = "effects/projector_spot.png";
inline constexpr std::uint32_t kProjectorSpotSize = 32;

std::vector<std::byte> ProjectorSpotPicture();

}  // namespace vt::testkit
