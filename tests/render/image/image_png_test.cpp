/*
 * Builds small PNG files in memory, decodes them and compares the success flag, the picture info
 * and every output byte with values written out by hand. A table covers the colour types and bit
 * depths, and a second test checks that interlacing does not change the result. PNG stores red
 * first while the decoder delivers blue first, so the expected colour pixels read backwards
 * against the input.
 */
#include "render/image/image_png.h"

#include <gtest/gtest.h>

#include "testkit/image_writer.h"
#include "tests/render/image/decoded_picture.h"

namespace vt {
namespace {

using testkit::PngPicture;
using Bytes = std::vector<std::uint8_t>;
using Decoded = testing::DecodedPicture;

Decoded DecodePngFile(const std::vector<std::byte>& file) { return testing::DecodePicture(file, TVPictureType::Png); }

// The rows are packed sample bytes without PNG's filter bytes: two grey pixels of 8 bits are just
// {10, 200}. Samples of 16 bits have the high byte first.
PngPicture Png(int colourType, int bitDepth, std::uint32_t w, std::uint32_t h, Bytes rows)
{
    PngPicture p;
    p.colourType = colourType;
    p.bitDepth = bitDepth;
    p.width = w;
    p.height = h;
    p.rows = std::move(rows);
    return p;
}

// Makes a one-row picture over two entries given as R, G, B. The alphas may be fewer than the
// entries, and the rest are opaque: with {128}, entry 0 gets 128 and entry 1 gets 255.
PngPicture Palette(int bitDepth, std::uint32_t w, Bytes rows, Bytes alphas = {})
{
    PngPicture p = Png(3, bitDepth, w, 1, std::move(rows));
    p.palette = {{1, 2, 3}, {4, 5, 6}};
    p.paletteAlpha = std::move(alphas);
    return p;
}

constexpr TVImageInfo Grey(std::uint32_t w, std::uint32_t h) { return {w, h, 8, 0, TVImageFormat::Single}; }
// The alpha flag is 0 although the pixels have a fourth byte. This holds even for a palette with
// transparency, whose alpha values still arrive in that byte.
constexpr TVImageInfo Colour(std::uint32_t w, std::uint32_t h) { return {w, h, 32, 0, TVImageFormat::Bgrx}; }

TEST(PngDecoder, EachColourTypeGivesItsNativeLayout)
{
    // The key equals the first pixel, yet the result stays one byte per pixel and carries no
    // alpha.
    PngPicture greyKey = Png(0, 8, 2, 1, {10, 200});
    greyKey.transparentGrey = 10;
    // Samples of 16 bits keep their high byte without rounding: 0x10FF gives 0x10, not 0x11.
    // Smaller samples are read from the top bit down, so 0x10 in a 4-bit palette row means index
    // 1, then 0.
    struct Case {
        const char* what;
        PngPicture picture;
        TVImageInfo info;
        Bytes pixels;
    } cases[] = {
        {"grey", Png(0, 8, 2, 1, {10, 200}), Grey(2, 1), {10, 200}},
        {"grey of 1 bit", Png(0, 1, 8, 1, {0b10110000}), Grey(8, 1), {255, 0, 255, 255, 0, 0, 0, 0}},
        {"grey of 16 bits", Png(0, 16, 2, 1, {0x12, 0x34, 0xAB, 0xCD}), Grey(2, 1), {0x12, 0xAB}},
        {"grey with a transparent key stays one byte", greyKey, Grey(2, 1), {10, 200}},
        {"true colour", Png(2, 8, 2, 1, {1, 2, 3, 4, 5, 6}), Colour(2, 1), {3, 2, 1, 255, 6, 5, 4, 255}},
        {"true colour of 16 bits", Png(2, 16, 1, 1, {0x10, 0xFF, 0x20, 0xFF, 0x30, 0xFF}), Colour(1, 1),
         {0x30, 0x20, 0x10, 255}},
        {"palette", Palette(8, 2, {1, 0}), Colour(2, 1), {6, 5, 4, 255, 3, 2, 1, 255}},
        {"palette of 4 bits", Palette(4, 3, {0x10, 0x10}), Colour(3, 1),
         {6, 5, 4, 255, 3, 2, 1, 255, 6, 5, 4, 255}},
        {"palette with transparency keeps four bytes", Palette(8, 2, {1, 0}, {128}), Colour(2, 1),
         {6, 5, 4, 255, 3, 2, 1, 128}},
        {"grey with alpha", Png(4, 8, 2, 1, {10, 20, 30, 40}), TVImageInfo{2, 1, 16, 1, TVImageFormat::GreyAlpha},
         {10, 20, 30, 40}},
        {"true colour with alpha", Png(6, 8, 1, 1, {1, 2, 3, 4}), TVImageInfo{1, 1, 32, 1, TVImageFormat::Bgra},
         {3, 2, 1, 4}},
        {"true colour with alpha of 16 bits", Png(6, 16, 1, 1, {1, 0, 2, 0, 3, 0, 4, 0}),
         TVImageInfo{1, 1, 32, 1, TVImageFormat::Bgra}, {3, 2, 1, 4}},
    };
    for (const auto& c : cases) {
        auto file = testkit::WritePng(c.picture);
        ASSERT_FALSE(file.empty()) << c.what;
        Decoded d = DecodePngFile(file);
        EXPECT_TRUE(d.ok) << c.what;
        EXPECT_EQ(d.info, c.info) << c.what;
        EXPECT_EQ(d.pixels, c.pixels) << c.what;
    }
}

TEST(PngDecoder, InterlacedPictureDecodesLikeAPlainOne)
{
    // Neither side is a multiple of 8, the block size of PNG's interlacing, so the passes end in
    // partial blocks. The first pass, for instance, has 2 x 2 pixels.
    const std::uint32_t w = 13, h = 11;
    Bytes rgba = testkit::GradientSamples(w, h, 4);
    Bytes expected;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        expected.insert(expected.end(), {rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]});
    for (bool interlaced : {false, true}) {
        PngPicture p = Png(6, 8, w, h, rgba);
        p.interlaced = interlaced;
        Decoded d = DecodePngFile(testkit::WritePng(p));
        EXPECT_TRUE(d.ok) << interlaced;
        EXPECT_EQ(d.pixels, expected) << interlaced;
    }
}

}  // namespace
}  // namespace vt
