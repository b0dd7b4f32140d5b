#include "testkit/font_writer.h"

#include <array>
#include <algorithm>
#include <string>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "testkit/image_writer.h"

namespace vt::testkit {

std::vector<std::byte> WriteFontFile(const FontFile& font)
{
    TVStreamWriter out;
    out.WriteZeros(12);
    WriteString(out, font.classTag);
    WriteString(out, font.second);
    out.WriteU32(font.pageCount);
    out.WriteU32(font.glyphCountField.value_or(static_cast<std::uint32_t>(font.glyphs.size())));
    for (const FontFileGlyph& glyph : font.glyphs) {
        out.WriteU16(glyph.code);
        out.WriteF32(glyph.u0);
        out.WriteF32(glyph.vLow);
        out.WriteF32(glyph.u1);
        out.WriteF32(glyph.vHigh);
        out.WriteF32(glyph.extra);
    }
    return out.Take();
}

std::vector<std::byte> WriteGreyFontPage(std::uint16_t width, std::uint16_t height,
                                         std::span<const std::uint8_t> greys)
{
    TgaPicture page;
    page.imageType = 1;
    page.pixelDepth = 8;
    page.descriptor = 0x20;  // top-left origin, no alpha bits
    page.width = width;
    page.height = height;
    page.colourMapped = true;
    page.colourMapEntryBits = 24;
    page.colourMap.resize(256);
    for (std::uint32_t i = 0; i < 256; ++i)
        page.colourMap[i] = TgaBgra(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                    static_cast<std::uint8_t>(i), 0);
    page.pixels.assign(greys.begin(), greys.end());
    page.pixels.resize(std::size_t{width} * height, 0);
    return WriteTga(page);
}

FontFileGlyph GlyphOfBox(std::uint16_t code, std::uint32_t left, std::uint32_t top, std::uint32_t width,
                         std::uint32_t height, std::uint32_t pageWidth, std::uint32_t pageHeight, float extra)
{
    const auto w = static_cast<float>(pageWidth);
    const auto h = static_cast<float>(pageHeight);
    FontFileGlyph glyph;
    glyph.code = code;
    glyph.u0 = static_cast<float>(left) / w;
    glyph.u1 = static_cast<float>(left + width) / w;
    // The file's v runs bottom-up.
    glyph.vHigh = 1 - static_cast<float>(top) / h;
    glyph.vLow = 1 - static_cast<float>(top + height) / h;
    glyph.extra = extra;
    return glyph;
}

void AddFont(M4BFolder& common, std::string_view name, const FontFile& font,
             std::span<const std::vector<std::byte>> pages)
{
    const std::string base = "font/" + std::string(name);
    common.AddFile(base + ".fnt", WriteFontFile(font));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string number = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        common.AddFile(base + "_" + number + ".tga", pages[i]);
    }
}

namespace {

struct Shape {
    char code;
    std::array<std::string_view, 5> rows;  // three columns each, '#' lit
};

// Our own 3 x 5 shapes.
constexpr std::array<Shape, 44> kShapes = {{
    {' ', {"...", "...", "...", "...", "..."}}, {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}}, {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}}, {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}}, {'G', {".##", "#..", "#.#", "#.#", ".##"}},
    {'H', {"#.#", "#.#", "###", "#.#", "#.#"}}, {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..#", "..#", "..#", "#.#", ".#."}}, {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}}, {'M', {"#.#", "###", "###", "#.#", "#.#"}},
    {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}}, {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}}, {'W', {"#.#", "#.#", "###", "###", "#.#"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}}, {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", ".#.", "#..", "###"}}, {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}}, {'2', {"##.", "..#", ".#.", "#..", "###"}},
    {'3', {"##.", "..#", ".#.", "..#", "##."}}, {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "##.", "..#", "##."}}, {'6', {".##", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", ".#.", ".#.", ".#."}}, {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "##."}}, {'.', {"...", "...", "...", "...", ".#."}},
    {',', {"...", "...", "...", ".#.", "#.."}}, {'!', {".#.", ".#.", ".#.", "...", ".#."}},
    {'?', {"##.", "..#", ".#.", "...", ".#."}}, {'-', {"...", "...", "###", "...", "..."}},
    {'\'', {".#.", ".#.", "...", "...", "..."}}, {':', {"...", ".#.", "...", ".#.", "..."}},
}};

// Each shape pixel is 2 x 2 page pixels; a cell holds the shape with one
// blank row above and below and two blank columns on the right, which give
// the spacing between letters and lines.
constexpr std::uint32_t kScale = 2;
constexpr std::uint32_t kCellWidth = 8;
constexpr std::uint32_t kCellHeight = 12;
constexpr std::uint32_t kPageWidth = 128;
constexpr std::uint32_t kPageHeight = 64;
constexpr std::uint32_t kCellsPerRow = kPageWidth / kCellWidth;

}  // namespace

SampleFont MakeSampleFont()
{
    std::vector<std::uint8_t> greys(std::size_t{kPageWidth} * kPageHeight, 0);
    std::vector<FontFileGlyph> glyphs;
    for (std::uint32_t index = 0; index < kShapes.size(); ++index) {
        const Shape& shape = kShapes[index];
        const std::uint32_t left = index % kCellsPerRow * kCellWidth;
        const std::uint32_t top = index / kCellsPerRow * kCellHeight;
        for (std::uint32_t row = 0; row < 5; ++row)
            for (std::uint32_t column = 0; column < 3; ++column)
                if (shape.rows[row][column] == '#')
                    for (std::uint32_t dy = 0; dy < kScale; ++dy)
                        for (std::uint32_t dx = 0; dx < kScale; ++dx)
                            greys[(top + 1 + row * kScale + dy) * kPageWidth + left + column * kScale + dx] = 255;
        const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(shape.code));
        glyphs.push_back(GlyphOfBox(code, left, top, kCellWidth, kCellHeight, kPageWidth, kPageHeight));
        if (shape.code >= 'A' && shape.code <= 'Z')
            glyphs.push_back(GlyphOfBox(static_cast<std::uint16_t>(code + ('a' - 'A')), left, top, kCellWidth,
                                        kCellHeight, kPageWidth, kPageHeight));
    }
    // The engine searches the table by halves: codes ascending.
    std::sort(glyphs.begin(), glyphs.end(),
              [](const FontFileGlyph& a, const FontFileGlyph& b) { return a.code < b.code; });

    SampleFont font;
    font.file.second = std::string(kSampleFontName);
    font.file.pageCount = 1;
    font.file.glyphs = std::move(glyphs);
    font.pages.push_back(WriteGreyFontPage(kPageWidth, kPageHeight, greys));
    return font;
}

}  // namespace vt::testkit
