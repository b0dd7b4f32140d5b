// Loads the input as a PNG picture into a layout chosen by its size, and
// draws what decodes. Chunk CRCs are mended first, so that changed bytes reach
// the decoder instead of stopping at the checksum.
#include <zlib.h>

#include "fuzz/fuzz_target.h"
#include "render/image/image_loader.h"
#include "testkit/image_writer.h"

namespace {

// MendCrcs walks a private copy of the input chunk by chunk, using BigEndian to read each length,
// and writes a fresh checksum over the stored one. The loader then reads that copy, whose size
// never changes, so the layout and stream length can still come from the original size. Seeds
// covers several colour types and bit depths, and one interlaced picture.
std::uint32_t BigEndian(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void MendCrcs(std::vector<std::uint8_t>& file)
{
    // Chunks start after the 8-byte signature, and each needs at least 12 bytes: length, type and
    // checksum.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        std::uint64_t length = BigEndian(&file[at]);
        // The loop condition keeps this subtraction from wrapping. A length that runs past the end
        // stops the walk and leaves the remaining bytes as they came.
        if (length > file.size() - at - 12)
            break;
        // The checksum covers the type and the data but not the length. For a first chunk of 13
        // bytes it spans 17 bytes from offset 12, is stored at 29, and the next chunk starts at
        // 33.
        std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &file[at + 4], static_cast<uInt>(length + 4)));
        std::size_t crcAt = at + 8 + length;
        for (int i = 0; i < 4; ++i)
            file[crcAt + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at = crcAt + 4;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> file(data, data + size);
    MendCrcs(file);
    vt::TVStream stream({reinterpret_cast<const std::byte*>(file.data()), size}, "fuzz.png");
    vt::TVImageLoader loader;
    if (loader.LoadFromStream(stream, size, static_cast<vt::TVPixelLayout>(size % 8), 0)) {
        std::vector<std::byte> view(16 * 16 * 4);
        loader.DrawInto({view.data(), 16, 16, 16 * 4});
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    auto png = [](int colourType, int bitDepth, int channels, bool interlaced = false) {
        testkit::PngPicture p;
        p.colourType = colourType;
        p.bitDepth = bitDepth;
        p.width = 5;
        p.height = 4;
        p.interlaced = interlaced;
        // Rows are rounded up to whole bytes: five 1-bit pixels need (5 + 7) / 8 = 1 byte, five
        // 16-bit pixels of four channels need 40.
        std::size_t rowBytes = (5 * channels * bitDepth + 7) / 8;
        p.rows = testkit::GradientSamples(static_cast<std::uint32_t>(rowBytes), 4, 1);
        if (colourType == 3) {
            for (auto& v : p.rows)
                v &= 0x11;  // indices 0 and 1
            p.palette = {{1, 2, 3}, {200, 100, 50}};
            p.paletteAlpha = {128};
        }
        return testkit::WritePng(p);
    };
    return {
        png(0, 8, 1), png(0, 1, 1), png(0, 16, 1), png(2, 8, 3), png(3, 4, 1),
        png(4, 8, 2), png(6, 8, 4), png(6, 16, 4, true),
    };
}
