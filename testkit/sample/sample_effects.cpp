/*
 * Computes a round light pixel by pixel, with equal red, green and blue bytes, and returns it as
 * PNG data.
 */
#include "testkit/sample/sample_effects.h"

#include <algorithm>
#include <cmath>

#include "testkit/image_writer.h"

namespace vt::testkit {

std::vector<std::byte> ProjectorSpotPicture()
{
    PngPicture picture;
    picture.width = kProjectorSpotSize;
    picture.height = kProjectorSpotSize;
    picture.colourType = 2;
    // 15.5 for 32 pixels: the middle lies between pixels 15 and 16, which keeps the spot
    // symmetric.
    const float centre = (kProjectorSpotSize - 1) / 2.0f;
    for (std::uint32_t y = 0; y < kProjectorSpotSize; ++y) {
        for (std::uint32_t x = 0; x < kProjectorSpotSize; ++x) {
            // Full within half the radius, then falling to nothing at the rim.
            const float r = std::hypot(x - centre, y - centre) / centre;
            // r = 0.75 gives 0.5 and level 128; the corners, where r exceeds 1, clamp to 0.
            const float light = std::clamp((1.0f - r) * 2.0f, 0.0f, 1.0f);
            const auto level = static_cast<std::uint8_t>(std::lround(light * 255.0f));
            picture.rows.insert(picture.rows.end(), {level, level, level});
        }
    }
    return WritePng(picture);
}

}  // namespace vt::testkit
