/*
 * Tests the decoder that joins a colour picture and an alpha picture, stored together under one
 * width and height, into a single 32-bit B, G, R, A image. Each test encodes the two parts with
 * the testkit's writers, wraps them into one file and compares the decoded bytes with values
 * worked out from the inputs. PNG parts are lossless and must match exactly, while a JPEG colour
 * part may differ by a few levels. DecodeComposite checks the load result itself and returns the
 * decoder either way, so a test can also look at what a refused file leaves behind.
 */
#include "render/image/image_composite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "testkit/image_writer.h"

namespace vt {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<std::byte> ColourJpeg(std::uint32_t w, std::uint32_t h, const Bytes& rgb)
{
    testkit::JpegPicture p;
    p.width = w;
    p.height = h;
    p.samples = rgb;
    p.quality = 95;
    return testkit::WriteJpeg(p);
}

std::vector<std::byte> PngFile(int colourType, std::uint32_t w, std::uint32_t h, Bytes rows)
{
    testkit::PngPicture p;
    p.colourType = colourType;
    p.width = w;
    p.height = h;
    p.rows = std::move(rows);
    return testkit::WritePng(p);
}

std::unique_ptr<TVImageDecoder> DecodeComposite(const std::vector<std::byte>& file, bool expectOk = true)
{
    TVStream stream = TVStream::FromBytes(file, "picture.zap");
    auto decoder = CreateImageDecoder(TVPictureType::Composite);
    // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and so cannot
    // be used in a function that returns one.
    EXPECT_EQ(decoder->LoadFromStream(stream, file.size()), expectOk);
    return decoder;
}

Bytes Values(std::span<const std::byte> bytes)
{
    Bytes out;
    for (auto b : bytes)
        out.push_back(std::to_integer<std::uint8_t>(b));
    return out;
}

TEST(CompositeDecoder, JpegColourWithPngGreyAlpha)
{
    const std::uint32_t w = 24, h = 16;
    Bytes rgb = testkit::GradientSamples(w, h, 3);
    Bytes alpha = testkit::GradientSamples(w, h, 1, 5);
    auto file = testkit::WriteComposite(kCompositePartJpeg, ColourJpeg(w, h, rgb), kCompositePartPng,
                                        PngFile(0, w, h, alpha), w, h);
    auto decoder = DecodeComposite(file);
    EXPECT_EQ(decoder->GetInfo(), (TVImageInfo{w, h, 32, 1, TVImageFormat::Bgra}));
    Bytes out = Values(decoder->Pixels());
    ASSERT_EQ(out.size(), std::size_t{w} * h * 4);
    int worst = 0;
    for (std::size_t p = 0; p < std::size_t{w} * h; ++p) {
        // Output is B, G, R, A and the samples are R, G, B, so channel c is compared with sample 2
        // - c: out[p * 4] is blue and belongs to rgb[p * 3 + 2].
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(out[p * 4 + c]) - int(rgb[p * 3 + 2 - c])));
        EXPECT_EQ(out[p * 4 + 3], alpha[p]) << p;  // alpha is lossless
    }
    EXPECT_LE(worst, 10);
}

TEST(CompositeDecoder, AnyPartLayoutServes)
{
    // One pixel, colour part first then alpha part.
    struct Case {
        const char* what;
        int colourType;
        Bytes colour;
        int alphaType;
        Bytes alpha;
        // Expected B, G, R, A bytes: colour 1, 2, 3 is reversed to 3, 2, 1 and the last byte comes
        // from the alpha part. In the RGBA row both parts' own alpha values, 4 and 6, are dropped.
        Bytes pixel;
    } cases[] = {
        {"RGB colour, RGB alpha takes its blue", 2, {1, 2, 3}, 2, {9, 8, 7}, {3, 2, 1, 7}},
        {"RGBA colour, RGBA alpha takes its blue", 6, {1, 2, 3, 4}, 6, {9, 8, 7, 6}, {3, 2, 1, 7}},
        {"grey colour gives grey", 0, {50}, 0, {60}, {50, 50, 50, 60}},
        {"grey-alpha colour and alpha take the grey", 4, {50, 1}, 4, {60, 2}, {50, 50, 50, 60}},
    };
    for (const auto& c : cases) {
        auto file = testkit::WriteComposite(kCompositePartPng, PngFile(c.colourType, 1, 1, c.colour),
                                            kCompositePartPng, PngFile(c.alphaType, 1, 1, c.alpha), 1, 1);
        EXPECT_EQ(Values(DecodeComposite(file)->Pixels()), c.pixel) << c.what;
    }
}

TEST(CompositeDecoder, TheStoredSizeCropsThePartsItNeverPadsThem)
{
    // Colour 3 x 2, alpha 2 x 3: both cover 2 x 2, which a stored 2 x 2 fills whole.
    auto colour = PngFile(2, 3, 2, Bytes(18, 100));
    // The round brackets matter: this is six bytes of 200, one per grey pixel, where braces would
    // give just the two bytes 6 and 200.
    auto alpha = PngFile(0, 2, 3, Bytes(6, 200));
    auto decoder = DecodeComposite(testkit::WriteComposite(kCompositePartPng, colour, kCompositePartPng, alpha, 2, 2));
    EXPECT_EQ(decoder->GetInfo().width, 2u);
    EXPECT_EQ(decoder->GetInfo().height, 2u);
    Bytes expected;
    for (int i = 0; i < 4; ++i)
        for (const std::uint8_t channel : {100, 100, 100, 200})
            expected.push_back(channel);
    EXPECT_EQ(Values(decoder->Pixels()), expected);
    // A stored size smaller than the parts crops them.
    auto cropped = DecodeComposite(testkit::WriteComposite(kCompositePartPng, colour, kCompositePartPng, alpha, 1, 1));
    EXPECT_EQ(Values(cropped->Pixels()), (Bytes{100, 100, 100, 200}));
    // A stored size beyond what both parts cover, in either direction, would
    // be padding only: refused, nothing allocated.
    for (auto [w, h] : {std::pair{4u, 4u}, std::pair{3u, 2u}, std::pair{2u, 3u}}) {
        // The limits are the smaller width and the smaller height, here 2 and 2. 3 x 2 fits the
        // colour but is too wide for the alpha; 2 x 3 fits the alpha but is too tall for the
        // colour.
        auto padded = DecodeComposite(testkit::WriteComposite(kCompositePartPng, colour, kCompositePartPng, alpha, w, h),
                                      false);
        EXPECT_TRUE(padded->Pixels().empty()) << w << " x " << h;
    }
}

}  // namespace
}  // namespace vt
