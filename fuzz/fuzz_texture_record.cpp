// Loads the input as an "ares::Texture" record (the first byte picks the file
// version), uploads what decodes to a headless device when one can be had,
// and reads every texel of the result back.
#include <memory>
#include <string>

#include "fuzz/fuzz_target.h"
#include "fuzz/selected_seed.h"
#include "platform/gfx/context.h"
#include "platform/gfx/device.h"
#include "render/texture/texture_record.h"
#include "testkit/image_writer.h"
#include "testkit/texture_record_writer.h"

namespace {

// One device for the whole run; without a display the records still decode.
struct FuzzDevice {
    // Declared before the device made from it, so it is destroyed after the device.
    std::unique_ptr<vt::gfx::HeadlessContext> context;
    std::unique_ptr<vt::gfx::Device> device;
    vt::TVTextureContext textures;

    // Either creation may fail. The device pointer then stays null, the error text is dropped, and
    // the texture context is given null in place of a device.
    FuzzDevice()
    {
        std::string error;
        context = vt::gfx::HeadlessContext::Create(16, 16, &error);
        if (context)
            device = vt::gfx::Device::Create(*context, &error);
        textures.device = device.get();
    }
};

// Keeps the texel reads from being optimised away.
volatile unsigned g_texelSum = 0;

FuzzDevice& Shared()
{
    static FuzzDevice shared;
    return shared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Gives 0 to 15, so several first bytes pick the same version: 14 and 30 both mean version 14.
    const std::int32_t version = data[0] % 16;
    vt::TVStream stream({reinterpret_cast<const std::byte*>(data + 1), size - 1}, "fuzz.texture");
    auto record = vt::MakeResource<vt::TVTextureRecord>(Shared().textures);
    // A failed load is not the end: the record is still asked for its info and bound, as a partly
    // read one must cope with both.
    try {
        record->LoadFromStream(stream, version);
    } catch (const vt::TVStreamError&) {
    }
    vt::TVTextureInfo info;
    if (record->GetInfo(info)) {
        unsigned sum = 0;
        // Rows start a pitch apart, but only the texels are summed, not any padding after them.
        // With width 2, 4 bytes per pixel and a pitch of 16, row 1 covers bytes 16 to 23.
        for (std::uint32_t y = 0; y < info.height; ++y)
            for (std::uint32_t x = 0; x < info.width * info.bytesPerPixel; ++x)
                sum += std::to_integer<unsigned>(info.bits[static_cast<std::size_t>(y) * info.pitch + x]);
        // Comes after the last read of info.bits, so nothing here relies on that pointer staying
        // valid across a reload.
        record->Reload();
        g_texelSum = sum;
    }
    record->Bind(0);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    testkit::TgaPicture tga;
    tga.width = 2;
    tga.height = 2;
    tga.pixels = {testkit::TgaBgra(1, 2, 3, 4), testkit::TgaBgra(50, 60, 70, 80), testkit::TgaBgra(9, 9, 9, 255),
                  testkit::TgaBgra(200, 100, 0, 0)};
    testkit::PngPicture png;
    png.width = png.height = 2;
    png.colourType = 4;
    // Colour type 4 is grey with alpha, two samples per pixel, so 2 * 2 pixels need these eight
    // bytes.
    png.rows = {10, 20, 30, 40, 50, 60, 70, 80};
    testkit::JpegPicture jpeg;
    jpeg.width = jpeg.height = 8;
    jpeg.components = 1;
    jpeg.samples = testkit::GradientSamples(8, 8, 1);

    // The version goes in twice, as the selecting first byte and as the layout the record is
    // written in, so the two agree.
    auto seed = [](std::int32_t version, const testkit::TextureRecord& record) {
        return fuzz::SelectedSeed(static_cast<std::uint8_t>(version), testkit::WriteTextureRecord(record, version));
    };
    const auto tgaBytes = testkit::WriteTga(tga);
    // The last seed labels TGA bytes as "BMP", so name and content disagree. The one before it has
    // an empty name and a lower-case format.
    return {
        seed(14, {"stone", "TGA", 0, tgaBytes, {}}),
        seed(14, {"mask", "TGA", 1, tgaBytes, {}}),
        seed(10, {"grey", "PNG", 2, testkit::WritePng(png), {}}),
        seed(9, {"old", "JPG", 0, testkit::WriteJpeg(jpeg), {}}),
        seed(4, {"", "tga", 0, tgaBytes, {}}),
        seed(14, {"odd", "BMP", 0, tgaBytes, {}}),
    };
}
