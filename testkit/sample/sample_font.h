#pragma once
// A small synthetic font of our own for the sample installation: capital
// letters, digits and some punctuation drawn as 3 x 5 pixel shapes, written
// with the font writers.

#include <cstddef>
#include <string_view>
#include <vector>

#include "testkit/font_writer.h"

namespace vt::testkit {

// The font of the sample installation: one page with the glyphs of " ",
// "A" to "Z" (lower-case letters share their boxes), "0" to "9" and
// ".,!?-':" drawn white on black.
struct SampleFont {
    FontFile file;
    std::vector<std::vector<std::byte>> pages;
};
SampleFont MakeSampleFont();
inline constexpr std::string_view kSampleFontName = "vantorhune_18";

}  // namespace vt::testkit
