/*
 * Decodes small TGA files and compares the info and pixels with bytes worked out by hand. Most
 * pictures are described by TrueColour or Mapped and turned into a file by the testkit writer; one
 * file is assembled byte by byte, so that the row order does not rest on the writer. The last test
 * checks that image types other than plain mapped and true colour fail and leave no pixels.
 */
#include "render/image/image_tga.h"

#include <gtest/gtest.h>

#include "testkit/image_writer.h"
#include "tests/render/image/decoded_picture.h"

namespace vt {
namespace {

using testkit::TgaBgra;
using testkit::TgaPicture;
using Bytes = std::vector<std::uint8_t>;
using Decoded = testing::DecodedPicture;

Decoded DecodeTga(const std::vector<std::byte>& file) { return testing::DecodePicture(file, TVPictureType::Tga); }

// Entry i has i in all three colour bytes, so looking up an index gives the index itself: entry 3
// with alpha 50 is 0x32030303. Keep n at 256 or below, as a larger i would spill into the next
// byte.
std::vector<std::uint32_t> IdentityRamp(std::size_t n, std::uint32_t alpha = 0)
{
    std::vector<std::uint32_t> map;
    for (std::uint32_t i = 0; i < n; ++i)
        map.push_back(alpha << 24 | i << 16 | i << 8 | i);
    return map;
}

// The low four bits of the descriptor count the alpha bits and 0x20 puts the origin at the top:
// 0x28 is a top-down picture with 8 alpha bits.
TgaPicture TrueColour(std::uint8_t depth, std::uint8_t descriptor, std::uint16_t w, std::uint16_t h,
                      std::vector<std::uint32_t> pixels)
{
    TgaPicture p;
    p.imageType = 2;
    p.pixelDepth = depth;
    p.descriptor = descriptor;
    p.width = w;
    p.height = h;
    p.pixels = std::move(pixels);
    return p;
}

// Here the pixels are indices into the map, depth is the size of one index and entryBits the size
// of one map entry.
TgaPicture Mapped(std::uint8_t depth, std::uint8_t descriptor, std::uint8_t entryBits,
                  std::vector<std::uint32_t> map, std::uint16_t w, std::uint16_t h,
                  std::vector<std::uint32_t> indices)
{
    TgaPicture p;
    p.imageType = 1;
    p.pixelDepth = depth;
    p.descriptor = descriptor;
    p.colourMapped = true;
    p.colourMapEntryBits = entryBits;
    p.colourMap = std::move(map);
    p.width = w;
    p.height = h;
    p.pixels = std::move(indices);
    return p;
}

constexpr TVImageInfo Bgra(std::uint32_t w, std::uint32_t h) { return {w, h, 32, 1, TVImageFormat::Bgra}; }
constexpr TVImageInfo Bgrx(std::uint32_t w, std::uint32_t h) { return {w, h, 32, 0, TVImageFormat::Bgrx}; }
// Format Single with the alpha flag set marks the byte as coverage, not as grey.
constexpr TVImageInfo AlphaMap(std::uint32_t w, std::uint32_t h) { return {w, h, 8, 1, TVImageFormat::Single}; }

TEST(TgaDecoder, EveryVariantDecodesToKnownPixels)
{
    auto ramp = IdentityRamp(256);
    // One wrong entry among 256 is enough to make the whole map colour, even for pixels that do
    // not use it.
    auto oneEntryOff = ramp;
    oneEntryOff[7] = TgaBgra(7, 7, 8);  // 7 & 7 & 8 = 0, not 7
    TgaPicture withId = TrueColour(24, 0x20, 1, 1, {TgaBgra(1, 2, 3)});
    // The id sits between the header and the pixels. A reader that did not skip it would take its
    // letters for the pixel.
    withId.id = "an id the reader skips";
    // With the first index applied, index 1 would mean the first stored entry, (9, 8, 7). The
    // decoder is expected to use the index directly and give (1, 2, 3).
    TgaPicture firstIndexIgnored = Mapped(8, 0x20, 24, {TgaBgra(9, 8, 7), TgaBgra(1, 2, 3)}, 2, 1, {1, 0});
    firstIndexIgnored.firstColourMapIndex = 1;

    // Five-bit channels are multiplied by 8, so 31 becomes 248, not 255. The fourth byte depends
    // on the variant: true colour of 16 bits turns its top bit into 255 or 0, 15 bits gives 0, and
    // maps of 15 or 16 bits give 255. A 32-bit picture with 4 alpha bits counts as Bgra but still
    // gets 255. An alpha map needs 8-bit indices and a grey ramp of 24 or 32 bits, and its output
    // is the indices themselves.
    struct Case {
        const char* what;
        TgaPicture picture;
        TVImageInfo info;
        Bytes pixels;
    } cases[] = {
        {"32-bit with 8 alpha bits", TrueColour(32, 0x28, 2, 1, {TgaBgra(1, 2, 3, 4), TgaBgra(5, 6, 7, 8)}),
         Bgra(2, 1), {1, 2, 3, 4, 5, 6, 7, 8}},
        {"32-bit without alpha bits: alpha 255", TrueColour(32, 0x20, 1, 1, {TgaBgra(1, 2, 3, 4)}), Bgrx(1, 1),
         {1, 2, 3, 255}},
        {"32-bit with 4 alpha bits: alpha 255", TrueColour(32, 0x24, 1, 1, {TgaBgra(1, 2, 3, 4)}), Bgra(1, 1),
         {1, 2, 3, 255}},
        {"24-bit", TrueColour(24, 0x20, 2, 1, {TgaBgra(1, 2, 3), TgaBgra(4, 5, 6)}), Bgrx(2, 1),
         {1, 2, 3, 255, 4, 5, 6, 255}},
        {"16-bit 5-5-5 with the alpha bit", TrueColour(16, 0x21, 3, 1, {0x8000 | 31 << 10, 31, 31 << 5}),
         Bgra(3, 1), {0, 0, 248, 255, 248, 0, 0, 0, 0, 248, 0, 0}},
        {"15-bit pixels take two bytes", TrueColour(15, 0x20, 2, 1, {31 << 10, 1 | 2 << 5 | 3 << 10}),
         Bgrx(2, 1), {0, 0, 248, 0, 8, 16, 24, 0}},
        {"24-bit map", Mapped(8, 0x20, 24, {TgaBgra(1, 2, 3), TgaBgra(4, 5, 6)}, 3, 1, {1, 0, 1}), Bgrx(3, 1),
         {4, 5, 6, 255, 1, 2, 3, 255, 4, 5, 6, 255}},
        {"16-bit map, alpha 255", Mapped(8, 0x20, 16, {31, 31 << 10}, 2, 1, {1, 0}), Bgrx(2, 1),
         {0, 0, 248, 255, 248, 0, 0, 255}},
        {"15-bit map entries take two bytes", Mapped(8, 0x20, 15, {31, 31 << 5}, 2, 1, {1, 0}), Bgrx(2, 1),
         {0, 248, 0, 255, 248, 0, 0, 255}},
        {"32-bit map with 8 alpha bits", Mapped(8, 0x28, 32, {TgaBgra(1, 2, 3, 4), TgaBgra(5, 6, 7, 8)}, 2, 1, {1, 0}),
         Bgra(2, 1), {5, 6, 7, 8, 1, 2, 3, 4}},
        {"32-bit map without alpha bits: alpha 255", Mapped(8, 0x20, 32, {TgaBgra(3, 7, 11, 4)}, 1, 1, {0}),
         Bgrx(1, 1), {3, 7, 11, 255}},
        {"16-bit indices", Mapped(16, 0x20, 24, {TgaBgra(1, 2, 3), TgaBgra(4, 5, 6)}, 2, 1, {1, 0}),
         Bgrx(2, 1), {4, 5, 6, 255, 1, 2, 3, 255}},
        {"an index beyond the map reads entry 0", Mapped(8, 0x20, 24, {TgaBgra(1, 2, 3), TgaBgra(4, 5, 6)}, 2, 1, {200, 1}),
         Bgrx(2, 1), {1, 2, 3, 255, 4, 5, 6, 255}},
        {"the first map index is not applied", firstIndexIgnored, Bgrx(2, 1), {1, 2, 3, 255, 9, 8, 7, 255}},
        {"the image id is skipped", withId, Bgrx(1, 1), {1, 2, 3, 255}},
        {"a 24-bit grey ramp is an alpha map", Mapped(8, 0x20, 24, ramp, 3, 1, {0, 128, 255}), AlphaMap(3, 1),
         {0, 128, 255}},
        {"a grey ramp with one entry changed is colour", Mapped(8, 0x20, 24, oneEntryOff, 2, 1, {7, 9}),
         Bgrx(2, 1), {7, 7, 8, 255, 9, 9, 9, 255}},
        {"a 32-bit grey ramp with alpha bits is an alpha map", Mapped(8, 0x28, 32, IdentityRamp(4, 50), 2, 1, {3, 1}),
         AlphaMap(2, 1), {3, 1}},
        {"a 32-bit grey ramp without alpha bits is an alpha map", Mapped(8, 0x20, 32, IdentityRamp(4), 2, 1, {3, 1}),
         AlphaMap(2, 1), {3, 1}},
        {"a coloured 32-bit map without alpha bits is colour",
         Mapped(8, 0x20, 32, {TgaBgra(0, 0, 0), TgaBgra(10, 20, 30)}, 2, 1, {1, 0}), Bgrx(2, 1),
         {10, 20, 30, 255, 0, 0, 0, 255}},
        {"a 16-bit map is never grey", Mapped(8, 0x20, 16, {0, 1 | 1 << 5 | 1 << 10}, 1, 1, {1}), Bgrx(1, 1),
         {8, 8, 8, 255}},
        {"16-bit indices into a grey ramp are colour", Mapped(16, 0x20, 24, IdentityRamp(4), 1, 1, {2}),
         Bgrx(1, 1), {2, 2, 2, 255}},
        // Bottom-up files: the last stored row becomes the first.
        {"bottom-up true colour", TrueColour(24, 0x00, 1, 2, {TgaBgra(1, 2, 3), TgaBgra(4, 5, 6)}), Bgrx(1, 2),
         {1, 2, 3, 255, 4, 5, 6, 255}},
        {"bottom-up grey", Mapped(8, 0x00, 24, ramp, 2, 2, {1, 2, 3, 4}), AlphaMap(2, 2), {1, 2, 3, 4}},
    };
    // The expected pixels of the bottom-up cases are in the same order as the picture's, so they
    // show only that writer and decoder agree. The next test settles which row comes first in the
    // file.
    for (const auto& c : cases) {
        Decoded d = DecodeTga(testkit::WriteTga(c.picture));
        EXPECT_TRUE(d.ok) << c.what;
        EXPECT_EQ(d.info, c.info) << c.what;
        EXPECT_EQ(d.pixels, c.pixels) << c.what;
    }
}

TEST(TgaDecoder, BottomUpFileStoresTheLastRowFirst)
{
    // Independent of the writer: a 1 x 2 24-bit file whose stored rows are
    // (1, 2, 3) then (4, 5, 6) with the origin at the bottom.
    std::vector<std::byte> file(18);
    file[2] = std::byte{2};
    file[12] = std::byte{1};
    file[14] = std::byte{2};
    file[16] = std::byte{24};
    for (std::uint8_t v = 1; v <= 6; ++v)
        file.push_back(std::byte{v});
    EXPECT_EQ(DecodeTga(file).pixels, (Bytes{4, 5, 6, 255, 1, 2, 3, 255}));
    // Only the origin bit changes, and the same stored rows now come out in file order.
    file[17] = std::byte{0x20};
    EXPECT_EQ(DecodeTga(file).pixels, (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));
}

TEST(TgaDecoder, RunLengthAndOtherTypesLeaveNoPixels)
{
    for (std::uint8_t type : {std::uint8_t{3}, std::uint8_t{9}, std::uint8_t{10}, std::uint8_t{11}, std::uint8_t{0}}) {
        // Types 3 and 11 are grey and get 8 bits; the others start with 24. The first three pixels
        // are equal, which gives a run-length type a real run.
        TgaPicture p = TrueColour(type == 3 || type == 11 ? 8 : 24, 0x20, 4, 1, {1, 1, 1, 2});
        p.imageType = type;
        // A mapped type needs byte indices and a map. The pixel values 1 and 2 are valid in a map
        // of four entries, so the type itself is left as the reason to refuse the file.
        if (type == 9) {
            p.pixelDepth = 8;
            p.colourMapped = true;
            p.colourMap = IdentityRamp(4);
        }
        Decoded d = DecodeTga(testkit::WriteTga(p));
        EXPECT_FALSE(d.ok) << int(type);
        EXPECT_TRUE(d.pixels.empty()) << int(type);
    }
}

}  // namespace
}  // namespace vt
