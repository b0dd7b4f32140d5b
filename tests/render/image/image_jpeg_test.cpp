/*
 * Tests JPEG reading and writing in both directions. The decoder is fed files from the testkit's
 * writer and compared with the samples they were made from, and saved bitmaps are loaded back and
 * compared with their source. Since the format is lossy, pixels are held to a shared tolerance,
 * while size, layout, stream position and frame header must match exactly. Refused input is tested
 * too: a bad bitmap must add no bytes to the writer, and a broken file must leave the caller's
 * bitmap as it was.
 */
#include "render/image/image_jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "render/image/image_codec_jpeg.h"
#include "testkit/image_writer.h"

namespace vt {
namespace {

using testkit::JpegPicture;
using Bytes = std::vector<std::uint8_t>;

// Largest difference allowed in one channel, in levels of 0 to 255.
constexpr int kTolerance = 10;

JpegPicture Jpeg(std::uint32_t w, std::uint32_t h, int components, bool progressive = false)
{
    JpegPicture p;
    p.width = w;
    p.height = h;
    p.components = components;
    p.samples = testkit::GradientSamples(w, h, components);
    p.progressive = progressive;
    return p;
}

// The largest difference between decoded pixels and the written samples,
// reading colour pixels as B, G, R against R, G, B.
int LargestError(std::span<const std::byte> pixels, const Bytes& samples, int components)
{
    int worst = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::size_t pixel = i / components, c = i % components;
        // For colour the channel is mirrored within its pixel: sample 3 is the red of pixel 1, so
        // pixel = 1, c = 0 and at = 3 + 2 = 5, the last byte of that B, G, R triple. Grey has one
        // channel and keeps its index.
        std::size_t at = pixel * components + (components == 3 ? 2 - c : c);
        worst = std::max(worst, std::abs(std::to_integer<int>(pixels[at]) - samples[i]));
    }
    return worst;
}

std::unique_ptr<TVImageDecoder> Decode(const std::vector<std::byte>& file)
{
    TVStream stream = TVStream::FromBytes(file, "picture.jpg");
    auto decoder = CreateImageDecoder(TVPictureType::Jpeg);
    EXPECT_TRUE(decoder->LoadFromStream(stream, file.size()));
    // The decoder has to use up the whole file, so that whatever follows a picture in a stream can
    // be read next.
    EXPECT_TRUE(stream.AtEnd());
    return decoder;
}

TEST(JpegDecoder, DecodesColourGreyAndProgressiveWithinTolerance)
{
    struct Case {
        const char* what;
        JpegPicture picture;
        TVImageInfo info;
    } cases[] = {
        {"colour", Jpeg(40, 24, 3), {40, 24, 24, 0, TVImageFormat::Bgr}},
        {"grey", Jpeg(17, 9, 1), {17, 9, 8, 0, TVImageFormat::Single}},
        {"progressive colour", Jpeg(33, 20, 3, true), {33, 20, 24, 0, TVImageFormat::Bgr}},
    };
    // The sizes 17 x 9 and 33 x 20 are not multiples of JPEG's 8 x 8 blocks, so these cases also
    // cover blocks that reach past the right and bottom edges.
    for (const auto& c : cases) {
        auto decoder = Decode(testkit::WriteJpeg(c.picture));
        EXPECT_EQ(decoder->GetInfo(), c.info) << c.what;
        // Fatal, because LargestError takes its indexes from the samples and would read past the
        // end of a shorter pixel buffer.
        ASSERT_EQ(decoder->Size(), c.info.ByteSize()) << c.what;
        EXPECT_LE(LargestError(decoder->Pixels(), c.picture.samples, c.picture.components), kTolerance) << c.what;
    }
}

// The frame marker tells baseline (SOF0) from progressive (SOF2); the frame
// header after it gives the component count.
struct Frame {
    int marker = 0;
    int components = 0;
};

// Walks the header segments and returns zeros if it meets no SOF0 or SOF2, which then fails the
// caller's comparisons.
Frame FindFrame(const std::vector<std::byte>& file)
{
    // Starts after the two-byte start-of-image marker. The bound keeps the read at i + 9 inside
    // the file.
    for (std::size_t i = 2; i + 9 < file.size();) {
        if (file[i] != std::byte{0xFF})
            break;
        int marker = std::to_integer<int>(file[i + 1]);
        std::size_t length = std::to_integer<std::size_t>(file[i + 2]) << 8 | std::to_integer<std::size_t>(file[i + 3]);
        // From the segment's start, the marker takes 2 bytes, the length 2, the precision 1, the
        // height 2 and the width 2, which puts the component count at offset 9.
        if (marker == 0xC0 || marker == 0xC2)
            return {marker, std::to_integer<int>(file[i + 9])};
        // The stored length counts its own two bytes but not the marker's two, hence the extra 2.
        i += 2 + length;
    }
    return {};
}

TVDecodedImage Bitmap(std::uint32_t w, std::uint32_t h, TVImageFormat format, std::uint8_t bits)
{
    TVDecodedImage bitmap;
    bitmap.info = {w, h, bits, 0, format};
    // One gradient channel per byte of the pixel, so the unused or alpha byte of the wider layouts
    // is filled as well.
    for (auto v : testkit::GradientSamples(w, h, bits / 8))
        bitmap.pixels.push_back(std::byte{v});
    return bitmap;
}

TEST(JpegEncoder, FlagsChooseGreyscaleAndProgressiveAndQualityChangesSize)
{
    TVDecodedImage thumbnail = Bitmap(64, 48, TVImageFormat::Bgrx, 32);
    struct Case {
        std::uint32_t flags;
        int marker, components;
    } cases[] = {
        {0, 0xC0, 3},
        {kJpegSaveGreyscale, 0xC0, 1},
        {kJpegSaveProgressive, 0xC2, 3},
        {kJpegSaveGreyscale | kJpegSaveProgressive, 0xC2, 1},
    };
    for (const auto& c : cases) {
        TVStreamWriter out;
        ASSERT_TRUE(SaveBitmapAsJpeg(out, thumbnail, c.flags, 90));
        Frame frame = FindFrame(out.Bytes());
        EXPECT_EQ(frame.marker, c.marker) << c.flags;
        EXPECT_EQ(frame.components, c.components) << c.flags;
        auto decoder = Decode(out.Bytes());
        EXPECT_EQ(decoder->GetInfo().format, c.components == 1 ? TVImageFormat::Single : TVImageFormat::Bgr);
    }
    std::size_t sizes[2];
    for (int i = 0; i < 2; ++i) {
        TVStreamWriter out;
        ASSERT_TRUE(SaveBitmapAsJpeg(out, thumbnail, 0, i == 0 ? 20 : 95));
        sizes[i] = out.Size();
    }
    // Quality 95 must come out more than a quarter larger than quality 20: if the small file had
    // 1000 bytes, the large one would need over 1250. A quality argument that was ignored would
    // give equal sizes and fail.
    EXPECT_LT(sizes[0] * 5 / 4, sizes[1]);
}

TEST(JpegEncoder, EveryBitmapLayoutRoundTrips)
{
    struct Case {
        TVImageFormat format;
        std::uint8_t bits;
    } cases[] = {
        {TVImageFormat::Bgrx, 32}, {TVImageFormat::Bgra, 32}, {TVImageFormat::Bgr, 24},
        {TVImageFormat::Single, 8}, {TVImageFormat::GreyAlpha, 16},
    };
    for (const auto& c : cases) {
        TVDecodedImage bitmap = Bitmap(24, 16, c.format, c.bits);
        TVStreamWriter out;
        out.WriteU32(0xDEADBEEF);  // the thumbnail follows what the writer already holds
        ASSERT_TRUE(SaveBitmapAsJpeg(out, bitmap, 0, 95));
        TVStream saved = out.ToStream("thumbnail.jpg");
        EXPECT_EQ(saved.ReadU32(), 0xDEADBEEFu);
        TVDecodedImage back;
        ASSERT_TRUE(LoadJpegToBitmap(saved, back));
        EXPECT_TRUE(saved.AtEnd());
        // The steps differ when the source has a byte that JPEG does not keep: Bgrx and Bgra go
        // from 4 to 3, GreyAlpha from 2 to 1. The loop below compares the first outStep bytes of
        // each pixel, so that extra byte is left out.
        const std::size_t inStep = c.bits / 8u, outStep = back.info.bitsPerPixel / 8u;
        const bool grey = c.bits <= 16;
        EXPECT_EQ(back.info.format, grey ? TVImageFormat::Single : TVImageFormat::Bgr);
        int worst = 0;
        for (std::size_t p = 0; p < 24 * 16; ++p)
            for (std::size_t ch = 0; ch < outStep; ++ch)
                worst = std::max(worst, std::abs(std::to_integer<int>(back.pixels[p * outStep + ch]) -
                                                 std::to_integer<int>(bitmap.pixels[p * inStep + ch])));
        EXPECT_LE(worst, kTolerance) << int(c.bits);
    }
}

TEST(JpegEncoder, UnusableBitmapWritesNothing)
{
    TVDecodedImage empty;
    TVDecodedImage shortPixels = Bitmap(8, 8, TVImageFormat::Bgr, 24);
    // 8 x 8 at 24 bits needs 192 bytes, so ten cannot fill the picture.
    shortPixels.pixels.resize(10);
    TVDecodedImage wrongBits = Bitmap(8, 8, TVImageFormat::Bgr, 24);
    // Now the format means three bytes a pixel and the bit count four.
    wrongBits.info.bitsPerPixel = 32;
    for (const auto* bitmap : {&empty, &shortPixels, &wrongBits}) {
        TVStreamWriter out;
        EXPECT_FALSE(SaveBitmapAsJpeg(out, *bitmap, 0, 90));
        EXPECT_EQ(out.Size(), 0u);
    }
}

TEST(JpegDecoder, FailedBitmapLoadLeavesTheBitmapAlone)
{
    TVDecodedImage bitmap = Bitmap(2, 2, TVImageFormat::Bgr, 24);
    auto before = bitmap.pixels;
    auto file = testkit::WriteJpeg(Jpeg(16, 16, 3));
    file.resize(file.size() / 2);
    TVStream stream = TVStream::FromBytes(file, "half.jpg");
    // Loading may replace the bitmap's info and pixels just when the whole decode succeeds.
    EXPECT_FALSE(LoadJpegToBitmap(stream, bitmap));
    EXPECT_EQ(bitmap.pixels, before);
    EXPECT_EQ(bitmap.info.width, 2u);
}

}  // namespace
}  // namespace vt
