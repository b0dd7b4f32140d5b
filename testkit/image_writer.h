#pragma once
// Writers of pictures: TGA in its variants, PNG and JPEG (through libpng and
// libjpeg) and the game's composite pictures. Used by tests, fuzz seeds and
// the sample installation.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vt::testkit {

// A pixel value as a TGA stores 32-bit pixels and map entries: the bytes
// B, G, R, A in little-endian order.
constexpr std::uint32_t TgaBgra(std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a = 255)
{
    return std::uint32_t{a} << 24 | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

struct TgaPicture {
    std::uint8_t imageType = 2;  // 1 colour-mapped, 2 true colour, 3 grey; +8 run-length
    std::uint8_t pixelDepth = 32;
    std::uint8_t descriptor = 0x28;  // alpha bits, 0x20 top-left origin
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::string id;
    bool colourMapped = false;  // colour-map type 1
    std::uint8_t colourMapEntryBits = 24;
    std::uint16_t firstColourMapIndex = 0;
    // Each entry's stored value, written in (entry bits + 7) / 8 little-endian bytes.
    std::vector<std::uint32_t> colourMap;
    // Top row first; each pixel's stored value (a map index or a colour),
    // written in (depth + 7) / 8 little-endian bytes, rows in file order.
    std::vector<std::uint32_t> pixels;
};
std::vector<std::byte> WriteTga(const TgaPicture& picture);

struct PngPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colourType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    // Packed rows in PNG sample order (R, G, B, A; 16-bit samples big-endian;
    // depths below 8 packed high bits first), without filter bytes.
    std::vector<std::uint8_t> rows;
    std::vector<std::array<std::uint8_t, 3>> palette;  // R, G, B
    std::vector<std::uint8_t> paletteAlpha;            // tRNS of a palette picture
    int transparentGrey = -1;                          // tRNS of a grey picture
};
// Empty on a libpng error (a fixture mistake).
std::vector<std::byte> WritePng(const PngPicture& picture);

struct JpegPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int components = 3;  // 1 grey, 3 RGB, 4 CMYK
    std::vector<std::uint8_t> samples;  // rows of grey, R G B or C M Y K
    int quality = 90;
    bool progressive = false;
};
// Empty on a libjpeg error (a fixture mistake).
std::vector<std::byte> WriteJpeg(const JpegPicture& picture);

// A composite picture from two complete part files (formats 10 JPEG, 75 PNG).
std::vector<std::byte> WriteComposite(std::uint32_t colourFormat, std::span<const std::byte> colour,
                                      std::uint32_t alphaFormat, std::span<const std::byte> alpha,
                                      std::uint32_t width, std::uint32_t height);

// Smooth samples that lossy coding keeps close: `components` bytes per pixel,
// rows top first; `seed` shifts the pattern.
std::vector<std::uint8_t> GradientSamples(std::uint32_t width, std::uint32_t height, int components,
                                          std::uint32_t seed = 0);

}  // namespace vt::testkit
