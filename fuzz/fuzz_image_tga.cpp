// Loads the input as a TGA picture into a layout chosen by its size, and
// draws what decodes.
#include "fuzz/fuzz_target.h"
#include "render/image/image_loader.h"
#include "testkit/image_writer.h"

// Wraps the input in a stream, loads it and, on success, draws it into a fixed 16 by 16 view. The
// loader is made anew for each input, so no picture carries over. Seeds varies image type, pixel
// depth, descriptor and colour map through two small lambdas, mapped building on picture.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream stream({reinterpret_cast<const std::byte*>(data), size}, "fuzz.tga");
    vt::TVImageLoader loader;
    if (loader.LoadFromStream(stream, size, static_cast<vt::TVPixelLayout>(size % 8), 4)) {
        // The buffer matches the view handed over below: 16 rows of 16 * 4 = 64 bytes, 1024 in
        // all, whatever size the picture has.
        std::vector<std::byte> view(16 * 16 * 4);
        loader.DrawInto({view.data(), 16, 16, 16 * 4});
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using testkit::TgaBgra;
    auto picture = [](std::uint8_t type, std::uint8_t depth, std::uint8_t descriptor) {
        testkit::TgaPicture p;
        p.imageType = type;
        p.pixelDepth = depth;
        p.descriptor = descriptor;
        p.width = 3;
        p.height = 2;
        // Type 1 pixels are indices into the colour map, and i % 3 keeps them within its three
        // entries; the other type stores packed colours.
        for (std::uint32_t i = 0; i < 6; ++i)
            p.pixels.push_back(type == 1 ? i % 3 : TgaBgra(std::uint8_t(i * 40), 7, std::uint8_t(255 - i), 128));
        return p;
    };
    auto mapped = [&](std::uint8_t depth, std::uint8_t entryBits, bool greyRamp) {
        testkit::TgaPicture p = picture(1, depth, 0x08);
        p.colourMapped = true;
        p.colourMapEntryBits = entryBits;
        // The grey ramp gives entry i the value i in all three colour channels at full alpha, so
        // entry 2 is 0xFF020202; the other map has unequal channels.
        for (std::uint32_t i = 0; i < 3; ++i)
            p.colourMap.push_back(greyRamp ? (0xFFu << 24 | i << 16 | i << 8 | i) : TgaBgra(std::uint8_t(i * 80), 1, 2, 3));
        return p;
    };
    // The id text makes the pixel data start later, so the reader has to skip it.
    testkit::TgaPicture withId = picture(2, 24, 0x20);
    withId.id = "id";
    return {
        testkit::WriteTga(picture(2, 32, 0x28)),
        testkit::WriteTga(picture(2, 24, 0x00)),
        testkit::WriteTga(picture(2, 16, 0x21)),
        testkit::WriteTga(picture(2, 15, 0x20)),
        testkit::WriteTga(mapped(8, 24, false)),
        testkit::WriteTga(mapped(8, 32, true)),
        testkit::WriteTga(mapped(16, 16, false)),
        testkit::WriteTga(withId),
    };
}
