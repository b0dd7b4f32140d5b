/*
 * Checks the pixel layout conversions at two levels. The row routines are fetched by source and
 * destination layout and run directly, through ConvertRow, against a table of hand-worked results
 * for all pairs. The converter object is then given a source and its info, picks the source layout
 * from them, and must walk the rows, respect a pitch and refuse inconsistent input. The tests also
 * fix the rounding of luminance and how much spare memory a target may keep.
 */
#include "render/image/pixel_converter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vt {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Spells out pixel values as plain numbers and turns them into the std::byte the converter works
// on; FromBytes goes the other way, so that failures print readable numbers.
std::vector<std::byte> ToBytes(const Bytes& v)
{
    std::vector<std::byte> out;
    for (auto b : v)
        out.push_back(std::byte{b});
    return out;
}

Bytes FromBytes(std::span<const std::byte> v)
{
    Bytes out;
    for (auto b : v)
        out.push_back(std::to_integer<std::uint8_t>(b));
    return out;
}

// One pixel of each layout; the colour ones have luminance 22
// (0.3 x 30 + 0.59 x 20 + 0.11 x 10 = 21.9).
const Bytes kPixel[kPixelLayoutCount] = {
    {10, 20, 30}, {10, 20, 30, 40}, {10, 20, 30, 99}, {40, 10, 20, 30},
    {200},        {77},             {10, 20},         {20, 10},
};

// What each source pixel becomes in each destination layout, worked out by hand.
const Bytes kExpected[kPixelLayoutCount][kPixelLayoutCount] = {
    {{10, 20, 30}, {10, 20, 30, 255}, {10, 20, 30, 0}, {255, 10, 20, 30}, {22}, {22}, {22, 255}, {255, 22}},
    {{10, 20, 30}, {10, 20, 30, 40}, {10, 20, 30, 40}, {40, 10, 20, 30}, {22}, {40}, {22, 40}, {40, 22}},
    {{10, 20, 30}, {10, 20, 30, 255}, {10, 20, 30, 99}, {255, 10, 20, 30}, {22}, {22}, {22, 255}, {255, 22}},
    {{10, 20, 30}, {10, 20, 30, 40}, {10, 20, 30, 0}, {40, 10, 20, 30}, {22}, {40}, {22, 40}, {40, 22}},
    {{200, 200, 200}, {200, 200, 200, 255}, {200, 200, 200, 0}, {255, 200, 200, 200}, {200}, {200}, {200, 255}, {255, 200}},
    {{77, 77, 77}, {0, 0, 0, 77}, {77, 77, 77, 0}, {77, 0, 0, 0}, {77}, {77}, {255, 77}, {77, 255}},
    {{10, 10, 10}, {10, 10, 10, 20}, {10, 10, 10, 20}, {20, 10, 10, 10}, {10}, {20}, {10, 20}, {20, 10}},
    {{10, 10, 10}, {10, 10, 10, 20}, {10, 10, 10, 20}, {20, 10, 10, 10}, {10}, {20}, {10, 20}, {20, 10}},
};

// Lets the loops address layouts by number. It checks nothing, so L(8) yields a value that has no
// routine.
TVPixelLayout L(unsigned i) { return static_cast<TVPixelLayout>(i); }

// The pixel count follows from the source: 15 bytes in a three-byte layout are 5 pixels. Both
// layouts must be below kPixelLayoutCount, because there is no routine to call otherwise.
Bytes ConvertRow(unsigned from, unsigned to, const Bytes& source)
{
    auto convert = TPixelConverter::GetRowConverter(L(from), L(to));
    std::size_t count = source.size() / DescribeLayout(L(from)).bytesPerPixel;
    auto in = ToBytes(source);
    // The filler shows up where a routine leaves a byte unwritten: 0xEE is 238, a value that
    // appears nowhere in kExpected.
    std::vector<std::byte> out(count * DescribeLayout(L(to)).bytesPerPixel, std::byte{0xEE});
    convert(in.data(), out.data(), count);
    return FromBytes(out);
}

// The table is indexed by source, then destination. Some entries are easy to break: a missing
// alpha becomes 255 but the spare byte of layout 2 becomes 0; colour without alpha turns into
// layout 5 as its luminance, 22, while colour with alpha gives the alpha, 40; and alpha alone
// becomes black in layouts 1 and 3 but 77, 77, 77 in layouts 0 and 2.
TEST(PixelConverter, EveryRoutineConvertsOnePixelAsWorkedOut)
{
    for (unsigned from = 0; from < kPixelLayoutCount; ++from)
        for (unsigned to = 0; to < kPixelLayoutCount; ++to)
            EXPECT_EQ(ConvertRow(from, to, kPixel[from]), kExpected[from][to]) << from << " -> " << to;
}

// Each routine steps through the row: converting several different pixels at
// once gives what converting each alone gives.
TEST(PixelConverter, RowsConvertPixelByPixel)
{
    for (unsigned from = 0; from < kPixelLayoutCount; ++from) {
        const std::size_t bpp = kPixel[from].size();
        Bytes row;
        // The step of 41 makes neighbouring pixels differ in every byte: for layout 0 the first is
        // 30, 61, 92 and the second 71, 102, 133. A routine that advances by the wrong number of
        // bytes therefore gives a different row.
        for (std::uint8_t k = 0; k < 5; ++k)
            for (std::size_t i = 0; i < bpp; ++i)
                row.push_back(static_cast<std::uint8_t>(kPixel[from][i] * 3 + k * 41 + i));
        for (unsigned to = 0; to < kPixelLayoutCount; ++to) {
            Bytes expected;
            for (std::size_t p = 0; p < 5; ++p) {
                auto one = ConvertRow(from, to, Bytes(row.begin() + p * bpp, row.begin() + (p + 1) * bpp));
                expected.insert(expected.end(), one.begin(), one.end());
            }
            EXPECT_EQ(ConvertRow(from, to, row), expected) << from << " -> " << to;
        }
    }
}

TEST(PixelConverter, LuminanceRoundsTheWeightedSum)
{
    struct Case {
        // Blue comes first, as in Luminance's parameters. The case of 1, 1, 1 needs the products
        // summed before rounding: cutting each of 0.11, 0.59 and 0.3 down separately would give 0.
        std::uint8_t b, g, r, lum;
    } cases[] = {
        {0, 255, 0, 150},  // 150.45
        {255, 255, 255, 255},
        {255, 0, 0, 28},  // 28.05
        {0, 0, 254, 76},  // 76.2
        {1, 1, 1, 1},
        {0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Luminance(c.b, c.g, c.r), c.lum) << int(c.b) << "," << int(c.g) << "," << int(c.r);
    // 0.3 x 255 = 76.5 is a half: it lands on a neighbour, never elsewhere.
    std::uint8_t half = Luminance(0, 0, 255);
    EXPECT_TRUE(half == 76 || half == 77);
}

TEST(PixelConverter, OnePixelWideningReadsOnlyItsThreeBytes)
{
    // Exactly three bytes: a read beyond them trips the sanitizer build.
    auto source = std::make_unique<std::byte[]>(3);
    source[0] = std::byte{1}, source[1] = std::byte{2}, source[2] = std::byte{3};
    // The destinations are layouts 1, 2 and 3, hence the index to - 1 below.
    const Bytes expected[] = {{1, 2, 3, 255}, {1, 2, 3, 0}, {255, 1, 2, 3}};
    for (unsigned to : {1u, 2u, 3u}) {
        std::vector<std::byte> out(4);
        TPixelConverter::GetRowConverter(TVPixelLayout::Bgr, L(to))(source.get(), out.data(), 1);
        EXPECT_EQ(FromBytes(out), expected[to - 1]);
    }
}

// The result is null when either side is out of range, so a caller with an unchecked layout must
// test it before calling. Layout 7 is the last that has routines.
TEST(PixelConverter, LayoutsAboveSevenHaveNoRoutine)
{
    EXPECT_EQ(TPixelConverter::GetRowConverter(L(8), TVPixelLayout::Bgr), nullptr);
    EXPECT_EQ(TPixelConverter::GetRowConverter(TVPixelLayout::Bgr, L(8)), nullptr);
    EXPECT_NE(TPixelConverter::GetRowConverter(L(7), L(7)), nullptr);
}

TVImageInfo Info(std::uint32_t w, std::uint32_t h, std::uint8_t bits, std::uint8_t alpha, TVImageFormat f)
{
    return {w, h, bits, alpha, f};
}

// Converting to Bgra makes the chosen source layout visible. The same byte 90 gives opaque grey
// when the alpha flag is 0, and black with alpha 90 when it is 1. For Bgrx the stored fourth byte,
// 4, is dropped in favour of 255.
TEST(PixelConverter, SourceLayoutFollowsFormatAndAlphaFlag)
{
    struct Case {
        TVImageInfo info;
        Bytes pixel;
        Bytes asBgra;
    } cases[] = {
        {Info(1, 1, 8, 0, TVImageFormat::Single), {90}, {90, 90, 90, 255}},
        {Info(1, 1, 8, 1, TVImageFormat::Single), {90}, {0, 0, 0, 90}},
        {Info(1, 1, 16, 1, TVImageFormat::GreyAlpha), {90, 5}, {90, 90, 90, 5}},
        {Info(1, 1, 32, 0, TVImageFormat::Bgrx), {1, 2, 3, 4}, {1, 2, 3, 255}},
        {Info(1, 1, 32, 1, TVImageFormat::Bgra), {1, 2, 3, 4}, {1, 2, 3, 4}},
        {Info(1, 1, 24, 0, TVImageFormat::Bgr), {1, 2, 3}, {1, 2, 3, 255}},
    };
    for (const auto& c : cases) {
        auto source = ToBytes(c.pixel);
        TVPixelConverter converter;
        converter.SetSource(source);
        converter.SetInfo(c.info);
        std::vector<std::byte> target;
        ASSERT_TRUE(converter.ConvertInto(target, TVPixelLayout::Bgra));
        EXPECT_EQ(FromBytes(target), c.asBgra);
    }
}

// A source row is 3 bytes and a target row 12, so the second row must be read from byte 3 and
// written from byte 12.
TEST(PixelConverter, WholePictureAdvancesBySourceAndTargetRows)
{
    // 3 x 2 grey picture into A, B, G, R: a grey pixel 200 gives 255, 200, 200, 200.
    auto source = ToBytes({200, 1, 2, 3, 4, 5});
    TVPixelConverter converter;
    converter.SetSource(source);
    converter.SetInfo(Info(3, 2, 8, 0, TVImageFormat::Single));
    std::vector<std::byte> target;
    ASSERT_TRUE(converter.ConvertInto(target, TVPixelLayout::Abgr));
    EXPECT_EQ(FromBytes(target), (Bytes{255, 200, 200, 200, 255, 1, 1, 1, 255, 2, 2, 2,
                                        255, 3, 3, 3, 255, 4, 4, 4, 255, 5, 5, 5}));
}

TEST(PixelConverter, RowsIntoAPitchLeaveThePaddingAlone)
{
    auto source = ToBytes({1, 2, 3, 4, 5, 6});  // 1 x 2 B, G, R
    TPixelConverter converter;
    converter.SetSource(source);
    converter.SetInfo(Info(1, 2, 24, 0, TVImageFormat::Bgr));
    // The last row needs no padding: two rows at a pitch of 8 take 8 + 4 = 12 bytes. The filler in
    // bytes 4 to 7 has to survive.
    std::vector<std::byte> locked(8 + 4, std::byte{0xEE});
    ASSERT_TRUE(converter.ConvertRows(locked, 8, TVPixelLayout::Bgra));
    EXPECT_EQ(FromBytes(locked), (Bytes{1, 2, 3, 255, 0xEE, 0xEE, 0xEE, 0xEE, 4, 5, 6, 255}));
    // One byte less than the 12 needed must fail, and so must a pitch of 3, which is shorter than
    // a row of 4 bytes.
    std::vector<std::byte> small(11);
    EXPECT_FALSE(converter.ConvertRows(small, 8, TVPixelLayout::Bgra));
    EXPECT_FALSE(converter.ConvertRows(locked, 3, TVPixelLayout::Bgra));
}

TEST(PixelConverter, ShortOrInconsistentSourcesConvertNothing)
{
    // The picture needs 4 x 4 x 4 = 64 bytes, so 63 is the closest miss. The case with wrong bits
    // supplies all 64, which leaves the bit count as the only thing out of place.
    struct Case {
        const char* what;
        TVImageInfo info;
        std::size_t bytes;
    } cases[] = {
        {"fewer bytes than the rows", Info(4, 4, 32, 1, TVImageFormat::Bgra), 63},
        {"no pixels", Info(4, 4, 32, 1, TVImageFormat::Bgra), 0},
        {"bits that do not fit the format", Info(4, 4, 8, 1, TVImageFormat::Bgra), 64},
        {"an empty picture", Info(0, 0, 32, 1, TVImageFormat::Bgra), 0},
    };
    for (const auto& c : cases) {
        std::vector<std::byte> source(c.bytes);
        TVPixelConverter converter;
        converter.SetSource(source);
        converter.SetInfo(c.info);
        // The target starts with 16 bytes to prove that a failed ConvertInto empties it and does
        // not leave old pixels behind.
        std::vector<std::byte> target(16, std::byte{1});
        EXPECT_FALSE(converter.ConvertInto(target, TVPixelLayout::Bgr)) << c.what;
        EXPECT_TRUE(target.empty()) << c.what;
    }
}

TEST(PixelConverter, TargetKeepsItsMemoryOnlyWithinEightKilobytes)
{
    std::vector<std::byte> source(100 * 100);
    TVPixelConverter converter;
    converter.SetSource(source);
    converter.SetInfo(Info(100, 100, 8, 0, TVImageFormat::Single));

    // The result takes 10000 bytes, so this buffer has exactly the 8192 spare bytes still allowed,
    // and the unchanged address shows that it was reused.
    std::vector<std::byte> target(10000 + 8192);
    const std::byte* kept = target.data();
    ASSERT_TRUE(converter.ConvertInto(target, TVPixelLayout::Luminance));
    EXPECT_EQ(target.size(), 10000u);
    EXPECT_EQ(target.data(), kept);

    std::vector<std::byte> large(10000 + 8193);
    ASSERT_TRUE(converter.ConvertInto(large, TVPixelLayout::Luminance));
    EXPECT_EQ(large.size(), 10000u);
    // One byte more and the storage has to go. Resizing a vector downwards never lowers its
    // capacity, so this bound holds only if the memory was really given up.
    EXPECT_LE(large.capacity(), 10000u + 8192u);
}

}  // namespace
}  // namespace vt
