/*
 * Encodes pictures held in memory as TGA, PNG, JPEG or composite files and returns their bytes.
 * TGA and composites are written field by field through a TVStreamWriter, while PNG and JPEG go
 * through their libraries into memory. Both libraries report errors by longjmp, so each of these
 * writers is split: the outer function owns the C++ objects and a session whose destructor cleans
 * up, and an inner function calls setjmp and holds only plain data. Too few samples give an empty
 * result for PNG and JPEG, but WriteTga expects its caller to supply enough.
 */
#include "testkit/image_writer.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "core/file/stream.h"

namespace vt::testkit {

namespace {

// Writes the low bytes of the value, lowest first, and drops the rest: 0x00FF8040 in 3 bytes
// becomes 40 80 FF. The width must not exceed 4, since shifting a 32-bit value by 32 or more is
// undefined.
void WriteValue(TVStreamWriter& w, std::uint32_t value, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        w.WriteU8(static_cast<std::uint8_t>(value >> (8 * i)));
}

// One row as run-length packets: runs of equal pixels, raw packets between.
void WriteRunLengthRow(TVStreamWriter& w, std::span<const std::uint32_t> row, std::size_t bytes)
{
    std::size_t i = 0;
    while (i < row.size()) {
        std::size_t run = 1;
        // A packet covers at most 128 pixels, because its header keeps the length minus one in 7
        // bits.
        while (i + run < row.size() && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 2) {
            // The high bit marks a run, so 5 equal pixels get the header 0x84 followed by one
            // pixel value.
            w.WriteU8(static_cast<std::uint8_t>(0x80 | (run - 1)));
            WriteValue(w, row[i], bytes);
            i += run;
            continue;
        }
        // The pixel at i differs from its successor or ends the row, so it starts a raw packet.
        // The packet grows until the next pixel would begin a pair: A B C C gives a raw packet of
        // A and B (header 0x01), then a run of two C (header 0x81).
        std::size_t raw = 1;
        while (i + raw < row.size() && raw < 128 &&
               !(i + raw + 1 < row.size() && row[i + raw] == row[i + raw + 1]))
            ++raw;
        w.WriteU8(static_cast<std::uint8_t>(raw - 1));
        for (std::size_t k = 0; k < raw; ++k)
            WriteValue(w, row[i + k], bytes);
        i += raw;
    }
}

}  // namespace

std::vector<std::byte> WriteTga(const TgaPicture& p)
{
    TVStreamWriter w;
    // Rounds up to whole bytes: 15 bits take 2 bytes, 24 bits take 3.
    const std::size_t entryBytes = (p.colourMapEntryBits + 7u) / 8u;
    w.WriteU8(static_cast<std::uint8_t>(p.id.size()));
    w.WriteU8(p.colourMapped ? 1 : 0);
    w.WriteU8(p.imageType);
    w.WriteU16(p.firstColourMapIndex);
    w.WriteU16(static_cast<std::uint16_t>(p.colourMapped ? p.colourMap.size() : 0));
    w.WriteU8(p.colourMapped ? p.colourMapEntryBits : 0);
    // The x and y origin of the TGA header.
    w.WriteU16(0);
    w.WriteU16(0);
    w.WriteU16(p.width);
    w.WriteU16(p.height);
    w.WriteU8(p.pixelDepth);
    w.WriteU8(p.descriptor);
    w.WriteBytes(p.id);
    if (p.colourMapped)
        for (std::uint32_t entry : p.colourMap)
            WriteValue(w, entry, entryBytes);

    const std::size_t pixelBytes = (p.pixelDepth + 7u) / 8u;
    const bool topFirst = (p.descriptor & 0x20) != 0;
    for (std::size_t r = 0; r < p.height; ++r) {
        // The pixels are held top row first, so without the top-left bit the rows are taken from
        // the end: a height of 3 gives rows 2, 1, 0.
        std::size_t row = topFirst ? r : p.height - 1 - r;
        std::span<const std::uint32_t> pixels(p.pixels.data() + row * p.width, p.width);
        // Types 8 and up are the run-length variants. Each row is packed on its own, so no packet
        // crosses a row end.
        if (p.imageType >= 8) {
            WriteRunLengthRow(w, pixels, pixelBytes);
        } else {
            for (std::uint32_t v : pixels)
                WriteValue(w, v, pixelBytes);
        }
    }
    return w.Take();
}

namespace {

// Owns the libpng structs and collects the output. It lives in WritePng, outside the function that
// longjmp returns to, so its destructor runs after success and failure alike. The info struct may
// be missing if only the first creation worked.
struct PngWriteSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::byte> out;
    bool outOfMemory = false;
    ~PngWriteSession()
    {
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

// libpng's write callback. A C++ exception must not pass through libpng's C frames, so a failed
// insert only sets a flag. The png_error call comes after the catch block has ended, because its
// longjmp must not jump out of a handler.
void AppendPngBytes(png_structp png, png_bytep data, std::size_t count)
{
    auto* s = static_cast<PngWriteSession*>(png_get_io_ptr(png));
    try {
        s->out.insert(s->out.end(), reinterpret_cast<const std::byte*>(data),
                      reinterpret_cast<const std::byte*>(data) + count);
    } catch (...) {
        s->outOfMemory = true;
    }
    if (s->outOfMemory)
        png_error(png, "out of memory");
}

// There is nothing to flush in memory, but a function is still given: with a null one libpng may
// fall back to its stdio flush, which would take the session pointer for a FILE.
void FlushPng(png_structp) {}

// Keeps libpng from printing its warnings to stderr.
void WarnPng(png_structp, png_const_charp) {}

// Borrowed pointers into buffers that WritePng owns, so that WritePngFile needs no object with a
// destructor.
struct PngWriteJob {
    const PngPicture* picture;
    png_bytepp rows;
    png_colorp palette;
    png_bytep paletteAlpha;
};

// Plain data only: libpng's longjmp lands here.
bool WritePngFile(PngWriteSession* s, const PngWriteJob* job)
{
    // Has to come before the first libpng call that can fail, since png_error jumps to this
    // buffer. The second return, with a nonzero value, is the failure path.
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    const PngPicture& p = *job->picture;
    png_set_write_fn(s->png, s, &AppendPngBytes, &FlushPng);
    // The header settings come first because the palette and transparency calls below depend on
    // the colour type, and the palette must be set before its alpha entries.
    png_set_IHDR(s->png, s->info, p.width, p.height, p.bitDepth, p.colourType,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!p.palette.empty())
        png_set_PLTE(s->png, s->info, job->palette, static_cast<int>(p.palette.size()));
    if (!p.paletteAlpha.empty())
        png_set_tRNS(s->png, s->info, job->paletteAlpha, static_cast<int>(p.paletteAlpha.size()), nullptr);
    // A negative value means no key, since 0 is itself a valid grey.
    if (p.transparentGrey >= 0) {
        png_color_16 key{};
        key.gray = static_cast<png_uint_16>(p.transparentGrey);
        png_set_tRNS(s->png, s->info, nullptr, 0, &key);
    }
    png_write_info(s->png, s->info);
    // Takes complete rows even for an interlaced picture; libpng makes the Adam7 passes itself.
    png_write_image(s->png, job->rows);
    png_write_end(s->png, nullptr);
    return true;
}

}  // namespace

std::vector<std::byte> WritePng(const PngPicture& p)
{
    // Samples per pixel by PNG colour type. The zeros at 1 and 5 mark types that PNG does not
    // define, which are turned away below.
    static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    if (p.colourType < 0 || p.colourType > 6 || kChannels[p.colourType] == 0)
        return {};
    // Rows are padded to whole bytes: 5 grey pixels of 2 bits are 10 bits, so 2 bytes.
    std::size_t rowBytes = (std::size_t{p.width} * kChannels[p.colourType] * p.bitDepth + 7) / 8;
    if (p.rows.size() < rowBytes * p.height)
        return {};
    std::vector<png_bytep> rows(p.height);
    // A copy, because png_write_image takes pointers to mutable rows while the picture is const.
    std::vector<std::uint8_t> samples = p.rows;
    for (std::size_t y = 0; y < p.height; ++y)
        rows[y] = samples.data() + y * rowBytes;
    std::vector<png_color> palette;
    for (const auto& c : p.palette)
        palette.push_back({c[0], c[1], c[2]});
    std::vector<png_byte> paletteAlpha(p.paletteAlpha.begin(), p.paletteAlpha.end());

    PngWriteSession s;
    // With a null error function libpng uses its default handler, which jumps to the png_jmpbuf
    // set in WritePngFile.
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &WarnPng);
    if (s.png)
        s.info = png_create_info_struct(s.png);
    if (!s.info)
        return {};
    PngWriteJob job{&p, rows.data(), palette.data(), paletteAlpha.data()};
    if (!WritePngFile(&s, &job))
        return {};
    // The move is explicit because a member of a local object is not moved on return by itself.
    return std::move(s.out);
}

namespace {

// Holds the compressor and its output. Zeroing cinfo lets jpeg_destroy_compress run even if
// creation failed before anything was allocated, and the null buffer tells jpeg_mem_dest to
// allocate one itself.
struct JpegWriteSession {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    std::jmp_buf jump;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    JpegWriteSession() { std::memset(&cinfo, 0, sizeof(cinfo)); }
    ~JpegWriteSession()
    {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

// Replaces libjpeg's default error_exit, which ends the process. The library does not expect this
// function to return, so it jumps back to WriteJpegFile through the buffer that client_data points
// to.
[[noreturn]] void OnJpegWriteError(j_common_ptr cinfo)
{
    std::longjmp(*static_cast<std::jmp_buf*>(cinfo->client_data), 1);
}

void WriteJpegRows(j_compress_ptr cinfo, const JpegPicture* p)
{
    cinfo->image_width = p->width;
    cinfo->image_height = p->height;
    cinfo->input_components = p->components;
    // The input colour space must be known before jpeg_set_defaults, which picks the file's colour
    // space from it. Quality and progression follow, as the defaults would overwrite them.
    cinfo->in_color_space = p->components == 1 ? JCS_GRAYSCALE : p->components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, p->quality, TRUE);
    if (p->progressive)
        jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    const std::size_t rowBytes = std::size_t{p->width} * p->components;
    // jpeg_write_scanlines advances next_scanline, which is what moves this loop on.
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<unsigned char*>(p->samples.data()) + cinfo->next_scanline * rowBytes;
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    // Writes out the remaining data and sets the final buffer and size that WriteJpeg copies from.
    jpeg_finish_compress(cinfo);
}

// Plain data only: libjpeg's longjmp lands here.
bool WriteJpegFile(JpegWriteSession* s, const JpegPicture* p)
{
    if (setjmp(s->jump))
        return false;
    jpeg_create_compress(&s->cinfo);
    s->cinfo.client_data = &s->jump;
    jpeg_mem_dest(&s->cinfo, &s->buffer, &s->size);
    WriteJpegRows(&s->cinfo, p);
    return true;
}

}  // namespace

std::vector<std::byte> WriteJpeg(const JpegPicture& p)
{
    if (p.samples.size() < std::size_t{p.width} * p.height * p.components)
        return {};
    JpegWriteSession s;
    s.cinfo.err = jpeg_std_error(&s.err);
    s.err.error_exit = &OnJpegWriteError;
    // Set before the compressor is created, because creation can already fail and reach
    // OnJpegWriteError. jpeg_create_compress keeps err and client_data.
    s.cinfo.client_data = &s.jump;
    if (!WriteJpegFile(&s, &p))
        return {};
    auto* bytes = reinterpret_cast<const std::byte*>(s.buffer);
    return std::vector<std::byte>(bytes, bytes + s.size);
}

// A 32-byte header (8 zeros and six 32-bit fields) comes before the two parts, colour first. The
// formats are stored as given and are not compared with the parts' contents.
std::vector<std::byte> WriteComposite(std::uint32_t colourFormat, std::span<const std::byte> colour,
                                      std::uint32_t alphaFormat, std::span<const std::byte> alpha,
                                      std::uint32_t width, std::uint32_t height)
{
    TVStreamWriter w;
    w.WriteZeros(8);
    w.WriteU32(colourFormat);
    w.WriteU32(alphaFormat);
    w.WriteU32(static_cast<std::uint32_t>(colour.size()));
    w.WriteU32(static_cast<std::uint32_t>(alpha.size()));
    w.WriteU32(width);
    w.WriteU32(height);
    w.WriteBytes(colour);
    w.WriteBytes(alpha);
    return w.Take();
}

std::vector<std::uint8_t> GradientSamples(std::uint32_t width, std::uint32_t height, int components,
                                          std::uint32_t seed)
{
    std::vector<std::uint8_t> samples(std::size_t{width} * height * components);
    std::size_t i = 0;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                // Folding the value at 256 avoids jumps: with seed 0, y 0 and component 0, x = 100
                // gives 200, and x = 130 gives 260, stored as 251. Each component has its own
                // slope and offset, so the channels differ.
                std::uint32_t v = (x * (2 + c) + y * (3 - c % 2) + seed * 17 + c * 40) % 512;
                samples[i++] = static_cast<std::uint8_t>(v < 256 ? v : 511 - v);  // a triangle wave
            }
    return samples;
}

}  // namespace vt::testkit
