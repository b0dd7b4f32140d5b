#include "render/image/image_composite.h"

#include <algorithm>

#include "render/image/image_jpeg.h"
#include "render/image/image_png.h"

namespace vt {

namespace {

std::unique_ptr<TVImageDecoder> CreatePartDecoder(std::uint32_t format)
{
    switch (format) {
    case kCompositePartJpeg: return std::make_unique<TVJpegDecoder>();
    case kCompositePartPng: return std::make_unique<TVPngDecoder>();
    default: return nullptr;
    }
}

// Decodes one part; its own failure is logged under the part's name.
std::unique_ptr<TVImageDecoder> DecodePart(TVStream& picture, std::uint32_t format, std::uint32_t size,
                                           const char* part, std::string& error)
{
    TVStream bytes = picture.SubStream(size, picture.Name() + " (" + part + " part)");
    auto decoder = CreatePartDecoder(format);
    if (!decoder) {
        error = std::string("the ") + part + " part's format " + std::to_string(format) + " is unknown";
        return nullptr;
    }
    if (!decoder->LoadFromStream(bytes, size) || decoder->GetInfo().bitsPerPixel < 8) {
        error = std::string("the ") + part + " part cannot be decoded";
        return nullptr;
    }
    return decoder;
}

}  // namespace

bool TVCompositeDecoder::Decode(TVStream& picture, std::string& error)
{
    picture.Skip(8);
    std::uint32_t colourFormat = picture.ReadU32();
    std::uint32_t alphaFormat = picture.ReadU32();
    std::uint32_t colourSize = picture.ReadU32();
    std::uint32_t alphaSize = picture.ReadU32();
    std::uint32_t width = picture.ReadU32();
    std::uint32_t height = picture.ReadU32();
    if (!ImageSizeAllowed(width, height, 4)) {
        error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is not supported";
        return false;
    }
    auto colour = DecodePart(picture, colourFormat, colourSize, "colour", error);
    if (!colour)
        return false;
    auto alpha = DecodePart(picture, alphaFormat, alphaSize, "alpha", error);
    if (!alpha)
        return false;

    // Any part layout serves: colour takes B, G, R from a colour pixel and the
    // grey level from a grey one; alpha takes each pixel's first byte.
    const TVImageInfo& c = colour->GetInfo();
    const TVImageInfo& a = alpha->GetInfo();
    const std::size_t cStep = c.bitsPerPixel / 8u, aStep = a.bitsPerPixel / 8u;
    // The stored size is only a header's word: a few bytes of small parts may
    // ask for a picture of 16384 x 16384. Beyond what both parts cover there
    // would be nothing but zeros, so such a size is refused before anything
    // of it is allocated; a smaller one crops the parts.
    const std::uint32_t coverWidth = std::min(c.width, a.width);
    const std::uint32_t coverHeight = std::min(c.height, a.height);
    if (width > coverWidth || height > coverHeight) {
        error = "the stored size " + std::to_string(width) + " x " + std::to_string(height) +
                " is larger than the " + std::to_string(coverWidth) + " x " + std::to_string(coverHeight) +
                " pixels its parts cover";
        return false;
    }
    m_image.info = {width, height, 32, 1, TVImageFormat::Bgra};
    m_image.pixels.assign(std::size_t{width} * height * 4, std::byte{0});
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::byte* cp = colour->Pixels().data() + y * c.RowBytes();
        const std::byte* ap = alpha->Pixels().data() + y * a.RowBytes();
        std::byte* out = m_image.pixels.data() + std::size_t{y} * width * 4;
        for (std::uint32_t x = 0; x < width; ++x, cp += cStep, ap += aStep, out += 4) {
            if (cStep >= 3) {
                out[0] = cp[0], out[1] = cp[1], out[2] = cp[2];
            } else {
                out[0] = out[1] = out[2] = cp[0];
            }
            out[3] = ap[0];
        }
    }
    return true;
}

}  // namespace vt
