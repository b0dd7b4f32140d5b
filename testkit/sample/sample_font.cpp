/*
 * Draws a table of 44 tiny shapes into one grey page and builds the glyph list that maps character
 * codes to boxes on that page. A shape's index decides its cell, left to right and then downwards,
 * and the same cell position serves both the pixels and the glyph box, so the two agree. Capitals
 * get a second glyph for the lower-case code, which makes 70 glyphs in all.
 */
#include "testkit/sample/sample_font.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace vt::testkit {

namespace {

struct Shape {
    char code;
    // Each row needs at least three characters, since the drawing loop reads columns 0 to 2
    // without a length check.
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
// Three columns of 2 pixels plus the 2 blank ones.
constexpr std::uint32_t kCellWidth = 8;
// Five rows of 2 pixels plus the 2 blank ones.
constexpr std::uint32_t kCellHeight = 12;
constexpr std::uint32_t kPageWidth = 128;
// Room for five rows of cells, 80 in all; the 44 shapes take three. A table of more than 80 shapes
// needs a taller page, or the drawing would run past the end of the pixels.
constexpr std::uint32_t kPageHeight = 64;
constexpr std::uint32_t kCellsPerRow = kPageWidth / kCellWidth;

}  // namespace

SampleFont MakeSampleFont()
{
    // One byte per pixel, row after row, starting black.
    std::vector<std::uint8_t> greys(std::size_t{kPageWidth} * kPageHeight, 0);
    std::vector<FontFileGlyph> glyphs;
    for (std::uint32_t index = 0; index < kShapes.size(); ++index) {
        const Shape& shape = kShapes[index];
        // Index 17, the Q, lies in column 1 of the second row of cells: left 8, top 12.
        const std::uint32_t left = index % kCellsPerRow * kCellWidth;
        const std::uint32_t top = index / kCellsPerRow * kCellHeight;
        for (std::uint32_t row = 0; row < 5; ++row)
            for (std::uint32_t column = 0; column < 3; ++column)
                if (shape.rows[row][column] == '#')
                    for (std::uint32_t dy = 0; dy < kScale; ++dy)
                        for (std::uint32_t dx = 0; dx < kScale; ++dx)
                            greys[(top + 1 + row * kScale + dy) * kPageWidth + left + column * kScale + dx] = 255;
        // Through unsigned char, so that a negative char would not be sign-extended into a wrong
        // 16-bit code.
        const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(shape.code));
        glyphs.push_back(GlyphOfBox(code, left, top, kCellWidth, kCellHeight, kPageWidth, kPageHeight));
        // The lower-case code lies 32 above the capital's, 113 for Q's 81, and points at the same
        // box without drawing anything.
        if (shape.code >= 'A' && shape.code <= 'Z')
            glyphs.push_back(GlyphOfBox(static_cast<std::uint16_t>(code + ('a' - 'A')), left, top, kCellWidth,
                                        kCellHeight, kPageWidth, kPageHeight));
    }
    // The engine searches the table by halves: codes ascending.
    std::sort(glyphs.begin(), glyphs.end(),
              [](const FontFileGlyph& a, const FontFileGlyph& b) { return a.code < b.code; });

    SampleFont font;
    font.file.second = std::string(kSampleFontName);
    // Has to match the number of pages pushed below.
    font.file.pageCount = 1;
    font.file.glyphs = std::move(glyphs);
    font.pages.push_back(WriteGreyFontPage(kPageWidth, kPageHeight, greys));
    return font;
}

}  // namespace vt::testkit
