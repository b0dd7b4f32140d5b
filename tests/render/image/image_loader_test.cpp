/*
 * Tests the loader that decodes a picture from a stream into a requested pixel layout and can draw
 * the result onto a B, G, R, x view. The loading tests cover the picture types, the description of
 * each layout, the stream position afterwards and the state after a failure. A slower reference
 * path, a plain decode followed by a conversion, supplies the expected bytes when one loader is
 * reused for many pictures. The drawing tests place pictures of known coordinates or known alpha
 * on a flat background, so a wrong offset or blend shows up as a wrong byte value.
 */
#include "render/image/image_loader.h"

#include <gtest/gtest.h>

#include "render/image/image_composite.h"
#include "render/image/image_decoder.h"
#include "render/image/pixel_converter.h"
#include "testkit/image_writer.h"

namespace vt {
namespace {

using testkit::TgaBgra;
using Bytes = std::vector<std::uint8_t>;

Bytes Values(std::span<const std::byte> bytes)
{
    Bytes out;
    for (auto b : bytes)
        out.push_back(std::to_integer<std::uint8_t>(b));
    return out;
}

std::vector<std::byte> Tga32(std::uint16_t w, std::uint16_t h, std::vector<std::uint32_t> pixels)
{
    testkit::TgaPicture p;
    p.width = w;
    p.height = h;
    p.pixels = std::move(pixels);
    return testkit::WriteTga(p);
}

std::vector<std::byte> Png(int colourType, std::uint32_t w, std::uint32_t h, Bytes rows)
{
    testkit::PngPicture p;
    p.colourType = colourType;
    p.width = w;
    p.height = h;
    p.rows = std::move(rows);
    return testkit::WritePng(p);
}

// Loads a picture that sits between other bytes of a larger stream.
struct Embedded {
    TVImageLoader loader;
    bool ok = false;
    std::uint64_t endPosition = 0;
};

// Puts four bytes before the picture and four after it. A load that reads exactly the picture ends
// at 4 + its size; any other end position means it read too little or ran into its neighbour.
Embedded LoadEmbedded(const std::vector<std::byte>& picture, TVPixelLayout layout, TVPictureType type)
{
    TVStreamWriter w;
    w.WriteU32(7);
    w.WriteBytes(picture);
    w.WriteU32(9);
    TVStream stream = w.ToStream("archive item");
    stream.Skip(4);
    Embedded e;
    // The size passed is the picture's own, not what remains in the stream, which is four bytes
    // more.
    e.ok = e.loader.LoadFromStream(stream, picture.size(), layout, static_cast<std::uint32_t>(type));
    e.endPosition = stream.Position();
    return e;
}

TEST(ImageLoader, DecodesEachTypeIntoTheTargetLayout)
{
    testkit::JpegPicture flat;
    flat.width = flat.height = 8;
    flat.components = 1;
    // A flat block has no detail for the lossy coding to lose, so the table below can ask for
    // exactly 90.
    flat.samples = Bytes(64, 90);
    auto composite = testkit::WriteComposite(kCompositePartPng, Png(0, 1, 1, {40}), kCompositePartPng,
                                             Png(0, 1, 1, {50}), 1, 1);
    struct Case {
        const char* what;
        std::vector<std::byte> picture;
        TVPictureType type;
        TVPixelLayout layout;
        Bytes firstPixel;
    } cases[] = {
        {"TGA into A, B, G, R", Tga32(2, 1, {TgaBgra(1, 2, 3, 4), TgaBgra(5, 6, 7, 8)}), TVPictureType::Tga,
         TVPixelLayout::Abgr, {4, 1, 2, 3}},
        {"grey PNG into B, G, R, A", Png(0, 1, 1, {77}), TVPictureType::Png, TVPixelLayout::Bgra, {77, 77, 77, 255}},
        {"flat grey JPEG into L, A", testkit::WriteJpeg(flat), TVPictureType::Jpeg, TVPixelLayout::LuminanceAlpha,
         {90, 255}},
        {"composite into A, L", composite, TVPictureType::Composite, TVPixelLayout::AlphaLuminance, {50, 40}},
    };
    // The expected first pixels show the reordering: TGA B, G, R, A = 1, 2, 3, 4 becomes 4, 1, 2,
    // 3 with alpha in front. The composite has grey 40 and alpha 50, so alpha-first gives 50, 40.
    // Pictures without alpha get 255.
    for (const auto& c : cases) {
        Embedded e = LoadEmbedded(c.picture, c.layout, c.type);
        ASSERT_TRUE(e.ok) << c.what;
        EXPECT_EQ(e.endPosition, 4 + c.picture.size()) << c.what;
        const std::size_t bpp = DescribeLayout(c.layout).bytesPerPixel;
        EXPECT_EQ(e.loader.Size(), std::size_t{e.loader.Width()} * e.loader.Height() * bpp) << c.what;
        EXPECT_EQ(Values(e.loader.Pixels().first(bpp)), c.firstPixel) << c.what;
    }
}

TEST(ImageLoader, LayoutSetsTheDescription)
{
    // The rows follow the numeric order of TVPixelLayout, because the loop uses the layout's value
    // as the index. A change to the enum's order needs the same change here. Channels counts
    // colour only: the alpha-only row has 0, and the row with 4 bytes, 3 channels and no alpha has
    // a filler byte.
    struct Case {
        std::uint8_t bytes, channels;
        bool alpha, alphaFirst;
    } cases[kPixelLayoutCount] = {
        {3, 3, false, false}, {4, 3, true, false}, {4, 3, false, false}, {4, 3, true, true},
        {1, 1, false, false}, {1, 0, true, false}, {2, 1, true, false}, {2, 1, true, true},
    };
    auto picture = Png(0, 1, 1, {1});
    for (unsigned layout = 0; layout < kPixelLayoutCount; ++layout) {
        Embedded e = LoadEmbedded(picture, static_cast<TVPixelLayout>(layout), TVPictureType::Png);
        const Case& c = cases[layout];
        EXPECT_EQ(e.loader.BytesPerPixel(), c.bytes) << layout;
        EXPECT_EQ(e.loader.Channels(), c.channels) << layout;
        EXPECT_EQ(e.loader.HasAlpha(), c.alpha) << layout;
        EXPECT_EQ(e.loader.AlphaFirst(), c.alphaFirst) << layout;
        // The picture is a single pixel, so its total size is the bytes per pixel.
        EXPECT_EQ(e.loader.Size(), c.bytes) << layout;
    }
}

TEST(ImageLoader, AFailedLoadReplacesThePictureWithNothing)
{
    TVImageLoader loader;
    auto good = Png(0, 2, 2, {1, 2, 3, 4});
    TVStream stream = TVStream::FromBytes(good, "good.png");
    ASSERT_TRUE(loader.LoadFromStream(stream, good.size(), TVPixelLayout::Bgra, 0));
    auto bad = good;
    // The closing IEND chunk of a PNG takes 12 bytes, so cutting 20 also damages the data before
    // it.
    bad.resize(bad.size() - 20);
    TVStream badStream = TVStream::FromBytes(bad, "bad.png");
    EXPECT_FALSE(loader.LoadFromStream(badStream, bad.size(), TVPixelLayout::Bgra, 0));
    // The earlier 2 x 2 picture must be gone as well, so a caller that ignores the result cannot
    // go on showing the old one.
    EXPECT_TRUE(loader.Empty());
    EXPECT_EQ(loader.Width(), 0u);
}

// What the loader gave before pictures were decoded straight into their
// target layout: a fresh decoder's native pixels, converted.
Bytes DecodedThenConverted(const std::vector<std::byte>& file, TVPictureType type, TVPixelLayout layout)
{
    auto decoder = CreateImageDecoder(type);
    TVStream stream = TVStream::FromBytes(file, "picture");
    EXPECT_TRUE(decoder->LoadFromStream(stream, file.size()));
    TVPixelConverter converter;
    // The converter is handed a span over the decoder's pixels; the decoder stays alive until the
    // conversion is done.
    converter.SetSource(decoder->Pixels());
    converter.SetInfo(decoder->GetInfo());
    std::vector<std::byte> out;
    EXPECT_TRUE(converter.ConvertInto(out, layout));
    return Values(out);
}

TEST(ImageLoader, PicturesDecodedStraightIntoTheLayoutEqualADecodeAndConversion)
{
    auto jpeg = [](std::uint32_t side, std::uint32_t seed, int components) {
        testkit::JpegPicture p;
        p.width = p.height = side;
        p.components = components;
        // Each picture gets its own seed, so bytes left over from the previous picture would not
        // pass for the expected ones.
        p.samples = testkit::GradientSamples(side, side, static_cast<std::uint32_t>(components), seed);
        return testkit::WriteJpeg(p);
    };
    auto png = [](std::uint32_t side, std::uint32_t seed) {
        return Png(2, side, side, testkit::GradientSamples(side, side, 3, seed));
    };
    struct Case {
        std::vector<std::byte> file;
        TVPictureType type;
    };
    // Sizes go up and down, so one loader's reused memory is both grown and shrunk.
    const Case cases[] = {
        {jpeg(32, 1, 3), TVPictureType::Jpeg}, {jpeg(64, 2, 3), TVPictureType::Jpeg},
        {jpeg(16, 3, 1), TVPictureType::Jpeg}, {jpeg(24, 4, 3), TVPictureType::Jpeg},
        {png(32, 5), TVPictureType::Png},      {png(8, 6), TVPictureType::Png},
        {Png(0, 2, 2, {1, 2, 3, 4}), TVPictureType::Png},
        {Tga32(2, 1, {TgaBgra(1, 2, 3, 4), TgaBgra(5, 6, 7, 8)}), TVPictureType::Tga},
    };
    // One loader serves all layouts and pictures on purpose: its buffer carries over from one load
    // to the next, whereas DecodedThenConverted starts fresh each time.
    TVImageLoader loader;
    for (unsigned l = 0; l < kPixelLayoutCount; ++l) {
        const auto layout = static_cast<TVPixelLayout>(l);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            TVStream stream = TVStream::FromBytes(c.file, "picture");
            ASSERT_TRUE(loader.LoadFromStream(stream, c.file.size(), layout, static_cast<std::uint32_t>(c.type)));
            Bytes expected = DecodedThenConverted(c.file, c.type, layout);
            Bytes got = Values(loader.Pixels());
            // Fatal, because the loop below indexes expected by the size of got.
            ASSERT_EQ(got.size(), expected.size()) << "layout " << l << ", picture " << i;
            if (layout == TVPixelLayout::Bgrx) {
                // The fourth byte is not significant: libjpeg writes 255 there.
                for (std::size_t k = 3; k < got.size(); k += 4)
                    got[k] = expected[k];
            }
            EXPECT_EQ(got, expected) << "layout " << l << ", picture " << i;
            // The loader keeps describing the file's own layout.
            auto decoder = CreateImageDecoder(c.type);
            // The first stream has already been read to load the picture, so the comparison
            // decoder needs one of its own.
            TVStream again = TVStream::FromBytes(c.file, "picture");
            ASSERT_TRUE(decoder->LoadFromStream(again, c.file.size()));
            // Info describes the file and not the target: a grey PNG loaded as Bgra still reports
            // what its own decoder reports.
            EXPECT_EQ(loader.Info(), decoder->GetInfo()) << "layout " << l << ", picture " << i;
        }
        // A failed decode between two good ones leaves nothing behind.
        auto bad = cases[0].file;
        // Half of the 32 x 32 colour JPEG. The next layout's round then starts with a good load on
        // this same loader, which shows that it recovers.
        bad.resize(bad.size() / 2);
        TVStream badStream = TVStream::FromBytes(bad, "bad.jpg");
        EXPECT_FALSE(loader.LoadFromStream(badStream, bad.size(), layout, 1));
        EXPECT_TRUE(loader.Empty());
    }
}

// A view of w x h B, G, R, x pixels filled with one background colour.
struct View {
    std::uint32_t w, h;
    std::vector<std::byte> pixels;
    View(std::uint32_t width, std::uint32_t height, std::uint8_t background)
        : w(width), h(height), pixels(std::size_t{width} * height * 4, std::byte{background})
    {
    }
    // Rows are packed without padding, so the stride is w * 4. The result points into pixels and
    // must not outlive this View.
    TVBgrxView Get() { return {pixels.data(), w, h, std::size_t{w} * 4}; }
    Bytes At(std::uint32_t x, std::uint32_t y) const
    {
        // Pixel (5, 5) of a 20-wide view starts at byte (5 * 20 + 5) * 4 = 420.
        return Values(std::span(pixels).subspan((std::size_t{y} * w + x) * 4, 4));
    }
};

// A w x h picture whose pixel (x, y) is B = x, G = y, R = 100.
TVImageLoader CoordinatePicture(std::uint16_t w, std::uint16_t h)
{
    std::vector<std::uint32_t> pixels;
    // The counters are 8 bits wide because they double as the blue and green values. Width and
    // height must therefore stay at 255 or below, or the loop would wrap round and never end.
    for (std::uint8_t y = 0; y < h; ++y)
        for (std::uint8_t x = 0; x < w; ++x)
            pixels.push_back(TgaBgra(x, y, 100));
    auto file = Tga32(w, h, pixels);
    TVStream stream = TVStream::FromBytes(file, "coordinates.tga");
    TVImageLoader loader;
    // Loaded without alpha, so drawing copies the colours unblended and the coordinates can be
    // read back exactly.
    EXPECT_TRUE(loader.LoadFromStream(stream, file.size(), TVPixelLayout::Bgr, 4));
    return loader;
}

TEST(ImageLoader, DrawCentresTheSmallerInTheLarger)
{
    View large(20, 20, 7);
    // The margin is (20 - 10) / 2 = 5, so the picture covers 5 to 14 in both directions. Pixel
    // (14, 14) shows picture pixel (9, 9), while 4 and 15 lie just outside and keep the
    // background. The fourth byte stays 7 even inside, as drawing changes only B, G and R.
    CoordinatePicture(10, 10).DrawInto(large.Get());
    EXPECT_EQ(large.At(5, 5), (Bytes{0, 0, 100, 7}));
    EXPECT_EQ(large.At(14, 14), (Bytes{9, 9, 100, 7}));
    EXPECT_EQ(large.At(4, 5), (Bytes{7, 7, 7, 7}));
    EXPECT_EQ(large.At(15, 14), (Bytes{7, 7, 7, 7}));
    EXPECT_EQ(large.At(5, 15), (Bytes{7, 7, 7, 7}));

    View small(10, 10, 7);
    // Here the picture is the larger one and loses 5 pixels on each side: view (0, 0) shows
    // picture (5, 5) and view (9, 9) shows (14, 14).
    CoordinatePicture(20, 20).DrawInto(small.Get());
    EXPECT_EQ(small.At(0, 0), (Bytes{5, 5, 100, 7}));
    EXPECT_EQ(small.At(9, 9), (Bytes{14, 14, 100, 7}));
}

TEST(ImageLoader, DrawBlendsByAlphaInEveryLayout)
{
    // Three pixels of alpha 0, 255 and 128 over a background of 100; colour 200.
    testkit::PngPicture rgba;
    rgba.colourType = 6;
    rgba.width = 3;
    rgba.height = 1;
    rgba.rows = {200, 200, 200, 0, 200, 200, 200, 255, 200, 200, 200, 128};
    testkit::PngPicture greyAlpha;
    greyAlpha.colourType = 4;
    greyAlpha.width = 3;
    greyAlpha.height = 1;
    greyAlpha.rows = {200, 0, 200, 255, 200, 128};
    // ((255 - 128) x 100 + 128 x 200 + 80) >> 8 = 149
    const Bytes blended[3] = {{100, 100, 100, 100}, {200, 200, 200, 100}, {149, 149, 149, 100}};
    // Layouts without alpha have lost the transparency by the time of drawing, so even the pixel
    // of alpha 0 is painted in full.
    const Bytes opaque[3] = {{200, 200, 200, 100}, {200, 200, 200, 100}, {200, 200, 200, 100}};
    struct Case {
        const testkit::PngPicture* picture;
        TVPixelLayout layout;
        // Points to three expected pixels, one for each alpha value, in picture order.
        const Bytes* expected;
    } cases[] = {
        {&rgba, TVPixelLayout::Bgra, blended},
        {&rgba, TVPixelLayout::Abgr, blended},
        {&rgba, TVPixelLayout::Bgr, opaque},
        {&greyAlpha, TVPixelLayout::LuminanceAlpha, blended},
        {&greyAlpha, TVPixelLayout::AlphaLuminance, blended},
        {&greyAlpha, TVPixelLayout::Luminance, opaque},
    };
    for (const auto& c : cases) {
        auto file = testkit::WritePng(*c.picture);
        TVStream stream = TVStream::FromBytes(file, "blend.png");
        TVImageLoader loader;
        ASSERT_TRUE(loader.LoadFromStream(stream, file.size(), c.layout, 0));
        View view(3, 1, 100);
        // The two ends must be exact: alpha 0 keeps 100 and alpha 255 gives 200. The formula above
        // would yield 25580 >> 8 = 99 and 51080 >> 8 = 199 for them, so they cannot simply go
        // through it.
        loader.DrawInto(view.Get());
        for (std::uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(view.At(x, 0), c.expected[x]) << static_cast<int>(c.layout) << " pixel " << x;
    }
}

TEST(ImageLoader, DrawWithoutColourOrPixelsLeavesTheView)
{
    auto file = Png(0, 1, 1, {200});
    TVStream stream = TVStream::FromBytes(file, "alpha.png");
    TVImageLoader alphaOnly;
    // The load itself succeeds; it is the layout that has no colour channel for drawing to use.
    ASSERT_TRUE(alphaOnly.LoadFromStream(stream, file.size(), TVPixelLayout::Alpha, 0));
    View view(1, 1, 100);
    alphaOnly.DrawInto(view.Get());
    // A loader that never loaded anything has no pixels, and drawing it must do nothing. Both
    // draws go to the same view, so the one check below covers them together.
    TVImageLoader().DrawInto(view.Get());
    EXPECT_EQ(view.At(0, 0), (Bytes{100, 100, 100, 100}));
}

}  // namespace
}  // namespace vt
