#include "render/image/image_codec_png.h"

#include <png.h>

#include <cstring>

namespace vt {

namespace {

// Deflate cannot shrink data by more than about 1032 to 1, so the filtered rows
// of a file can be no larger than this many times its size. A header that
// claims more is rejected before its pixels are allocated.
constexpr std::uint64_t kMaxInflateRatio = 1032;
constexpr std::uint64_t kInflateSlack = 64 * 1024;

// libpng reports errors by longjmp. Everything the jump crosses or lands in
// is plain data: the session, the row loop, libpng's own C frames. The session
// object itself lives in the caller, whose frame the jump never leaves.
struct PngReadSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    char message[200] = {};

    PngReadSession(const PngReadSession&) = delete;
    PngReadSession& operator=(const PngReadSession&) = delete;
    PngReadSession() = default;
    ~PngReadSession()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colourType = 0;
    int bitDepth = 0;
    int channels = 0;
    int passes = 1;
    std::size_t rowBytes = 0;
};

void CopyMessage(PngReadSession* s, const char* text)
{
    std::strncpy(s->message, text ? text : "unknown error", sizeof(s->message) - 1);
    s->message[sizeof(s->message) - 1] = '\0';
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp text)
{
    CopyMessage(static_cast<PngReadSession*>(png_get_error_ptr(png)), text);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp)
{
    // Warnings concern ancillary data the pictures do not use.
}

void ReadPngBytes(png_structp png, png_bytep out, std::size_t count)
{
    auto* s = static_cast<PngReadSession*>(png_get_io_ptr(png));
    if (count > s->size - s->position)
        png_error(png, "the file ends inside a chunk");
    std::memcpy(out, s->data + s->position, count);
    s->position += count;
}

// Chooses the transforms that give the native layout of the colour type.
void SetTransforms(png_structp png, int colourType, int bitDepth)
{
    png_set_strip_16(png);
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
        if (bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        break;
    case PNG_COLOR_TYPE_PALETTE:
        png_set_palette_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
        break;
    case PNG_COLOR_TYPE_RGB:
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        png_set_bgr(png);
        break;
    default:  // grey with alpha is already grey, alpha
        break;
    }
}

// Plain data only: libpng's longjmp lands here.
bool ReadPngHeader(PngReadSession* s, PngHeader* h)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_set_user_limits(s->png, kMaxImageSide, kMaxImageSide);
    png_set_read_fn(s->png, s, &ReadPngBytes);
    png_read_info(s->png, s->info);
    h->width = png_get_image_width(s->png, s->info);
    h->height = png_get_image_height(s->png, s->info);
    h->colourType = png_get_color_type(s->png, s->info);
    h->bitDepth = png_get_bit_depth(s->png, s->info);
    h->channels = png_get_channels(s->png, s->info);
    SetTransforms(s->png, h->colourType, h->bitDepth);
    h->passes = png_set_interlace_handling(s->png);
    png_read_update_info(s->png, s->info);
    h->rowBytes = png_get_rowbytes(s->png, s->info);
    return true;
}

void ReadAllRows(PngReadSession* s, unsigned char* pixels, std::size_t rowBytes, std::uint32_t height,
                 int passes)
{
    for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < height; ++y)
            png_read_row(s->png, pixels + y * rowBytes, nullptr);
    png_read_end(s->png, nullptr);
}

// Plain data only: libpng's longjmp lands here.
bool ReadPngRows(PngReadSession* s, unsigned char* pixels, const PngHeader* h)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    ReadAllRows(s, pixels, h->rowBytes, h->height, h->passes);
    return true;
}

// The native layout of a colour type: bits per pixel, alpha flag, format.
bool NativeInfo(int colourType, TVImageInfo& info)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: info.bitsPerPixel = 8, info.alpha = 0, info.format = TVImageFormat::Single; return true;
    case PNG_COLOR_TYPE_RGB:
    case PNG_COLOR_TYPE_PALETTE: info.bitsPerPixel = 32, info.alpha = 0, info.format = TVImageFormat::Bgrx; return true;
    case PNG_COLOR_TYPE_GRAY_ALPHA: info.bitsPerPixel = 16, info.alpha = 1, info.format = TVImageFormat::GreyAlpha; return true;
    case PNG_COLOR_TYPE_RGB_ALPHA: info.bitsPerPixel = 32, info.alpha = 1, info.format = TVImageFormat::Bgra; return true;
    default: return false;
    }
}

}  // namespace

bool DecodePng(std::span<const std::byte> file, TVDecodedImage& out, std::string& error)
{
    out.info = {};
    // Fails with `out` holding no pixels; their memory stays for the next picture.
    auto fail = [&out](std::string& message, std::string reason) {
        message = std::move(reason);
        out.pixels.clear();
        return false;
    };
    PngReadSession s;
    s.data = reinterpret_cast<const unsigned char*>(file.data());
    s.size = file.size();
    if (file.size() < 8 || png_sig_cmp(s.data, 0, 8) != 0)
        return fail(error, "not a PNG file");
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, &OnPngError, &OnPngWarning);
    if (s.png)
        s.info = png_create_info_struct(s.png);
    if (!s.png || !s.info)
        return fail(error, "out of memory");

    PngHeader h;
    if (!ReadPngHeader(&s, &h))
        return fail(error, s.message);
    TVImageInfo info{h.width, h.height, 0, 0, TVImageFormat::Single};
    if (!NativeInfo(h.colourType, info))
        return fail(error, "colour type " + std::to_string(h.colourType) + " is not supported");
    std::uint64_t fileRowBytes = (std::uint64_t{h.width} * h.channels * h.bitDepth + 7) / 8 + 1;
    if (!ImageSizeAllowed(h.width, h.height, info.bitsPerPixel / 8u) ||
        fileRowBytes * h.height > kMaxInflateRatio * file.size() + kInflateSlack)
        return fail(error, "a picture of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                               " pixels cannot come from " + std::to_string(file.size()) + " bytes");
    if (h.rowBytes != info.RowBytes())
        return fail(error, "rows of " + std::to_string(h.rowBytes) + " bytes do not match the colour type");

    // Every byte is written by the rows: a buffer of the same size is not
    // cleared first.
    out.pixels.resize(info.ByteSize());
    if (!ReadPngRows(&s, reinterpret_cast<unsigned char*>(out.pixels.data()), &h))
        return fail(error, s.message);
    out.info = info;
    return true;
}

}  // namespace vt
