// Loads the input as a JPEG picture into a layout chosen by its size, loads it
// as a bitmap too, and saves what decodes.
#include "fuzz/fuzz_target.h"
#include "render/image/image_jpeg.h"
#include "render/image/image_loader.h"
#include "testkit/image_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    vt::TVStream stream(bytes, "fuzz.jpg");
    vt::TVImageLoader loader;
    loader.LoadFromStream(stream, size, static_cast<vt::TVPixelLayout>(size % 8), 1);
    vt::TVStream again(bytes, "fuzz.jpg");
    vt::TVDecodedImage bitmap;
    if (vt::LoadJpegToBitmap(again, bitmap) && bitmap.info.width * bitmap.info.height <= 64 * 64) {
        vt::TVStreamWriter out;
        vt::SaveBitmapAsJpeg(out, bitmap, static_cast<std::uint32_t>(size % 4), 75);
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    auto jpeg = [](int components, bool progressive) {
        testkit::JpegPicture p;
        p.width = 16;
        p.height = 8;
        p.components = components;
        p.samples = testkit::GradientSamples(16, 8, components);
        p.quality = 50;
        p.progressive = progressive;
        return testkit::WriteJpeg(p);
    };
    return {jpeg(1, false), jpeg(3, false), jpeg(3, true)};
}
