#pragma once
// Writers of the game's bitmap fonts: the ".fnt" glyph table and its grey TGA
// pages, byte for byte as the font loader reads them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

// A glyph as the file stores it: v coordinates bottom-up.
struct FontFileGlyph {
    std::uint16_t code = 0;
    float u0 = 0;
    float vLow = 0;
    float u1 = 0;
    float vHigh = 0;
    float extra = 0;
};

struct FontFile {
    std::string classTag = "ares_tools::Font";
    std::string second = "font";
    std::uint32_t pageCount = 1;
    std::vector<FontFileGlyph> glyphs;
    // For malformed-input tests: written instead of the true glyph count.
    std::optional<std::uint32_t> glyphCountField;
};

// 12 bytes of zeros, the class tag, the second string, the page count, the
// glyph count and the 22-byte glyph records.
std::vector<std::byte> WriteFontFile(const FontFile& font);

// A grey page as the font tools write it: an 8-bit colour-mapped TGA whose
// map is the grey ramp 0..255, top row first. `greys` holds width x height
// values.
std::vector<std::byte> WriteGreyFontPage(std::uint16_t width, std::uint16_t height,
                                         std::span<const std::uint8_t> greys);

// The glyph of a box on a page, given in pixels from the top-left corner.
FontFileGlyph GlyphOfBox(std::uint16_t code, std::uint32_t left, std::uint32_t top, std::uint32_t width,
                         std::uint32_t height, std::uint32_t pageWidth, std::uint32_t pageHeight, float extra = 0);

// Adds "font/<name>.fnt" and its pages "font/<name>_01.tga", ... to a folder
// that is mounted on "/common".
void AddFont(M4BFolder& common, std::string_view name, const FontFile& font,
             std::span<const std::vector<std::byte>> pages);

}  // namespace vt::testkit
