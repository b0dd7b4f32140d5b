// Loads the input as a composite picture into a layout chosen by its size.
#include "fuzz/fuzz_target.h"
#include "render/image/image_composite.h"
#include "render/image/image_loader.h"
#include "testkit/image_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream stream({reinterpret_cast<const std::byte*>(data), size}, "fuzz.zap");
    vt::TVImageLoader loader;
    loader.LoadFromStream(stream, size, static_cast<vt::TVPixelLayout>(size % 8), 2);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    testkit::JpegPicture colour;
    colour.width = colour.height = 8;
    colour.samples = testkit::GradientSamples(8, 8, 3);
    colour.quality = 50;
    testkit::PngPicture alpha;
    alpha.colourType = 0;
    alpha.width = alpha.height = 8;
    alpha.rows = testkit::GradientSamples(8, 8, 1);
    testkit::PngPicture rgb;
    rgb.colourType = 2;
    rgb.width = rgb.height = 4;
    rgb.rows = testkit::GradientSamples(4, 4, 3);
    testkit::PngPicture dot;
    dot.colourType = 0;
    dot.width = dot.height = 1;
    dot.rows = {7};
    auto jpeg = testkit::WriteJpeg(colour);
    auto dotPng = testkit::WritePng(dot);
    auto png = testkit::WritePng(alpha);
    auto rgbPng = testkit::WritePng(rgb);
    return {
        testkit::WriteComposite(vt::kCompositePartJpeg, jpeg, vt::kCompositePartPng, png, 8, 8),
        testkit::WriteComposite(vt::kCompositePartPng, rgbPng, vt::kCompositePartPng, rgbPng, 4, 4),
        // A stored size far beyond its one-pixel parts: refused before the
        // quarter gigabyte it asks for is allocated.
        testkit::WriteComposite(vt::kCompositePartPng, dotPng, vt::kCompositePartPng, dotPng, 8192, 8192),
    };
}
