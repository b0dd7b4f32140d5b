#include "render/image/image_codec_jpeg.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
// After jpeglib.h: its message list depends on the library configuration.
#include <jerror.h>

#include "render/image/pixel_converter.h"

namespace vt {

namespace {

// Entropy-coded data needs at least one bit per 8 x 8 block and component even
// in a progressive first scan, so a file cannot hold more than 512 pixels per
// byte; a header that claims more is rejected before anything is allocated.
constexpr std::uint64_t kMaxPixelsPerByte = 512;
// Each scan is a full pass over the picture; libjpeg's own progressions use
// about ten, so far more marks a file built to stall the decoder.
constexpr int kMaxScans = 100;

// libjpeg's default error handler ends the process. This one formats the
// message and longjmps back to the function that armed it. Everything the jump
// crosses or lands in is plain data: the sessions below live in the callers,
// whose frames the jump never leaves.
struct JpegErrorManager {
    jpeg_error_mgr pub;  // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpBack(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

[[noreturn]] void OnJpegError(j_common_ptr cinfo)
{
    (*cinfo->err->format_message)(cinfo, reinterpret_cast<JpegErrorManager*>(cinfo->err)->message);
    JumpBack(cinfo);
}

[[noreturn]] void FailWith(j_common_ptr cinfo, const char* text)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    std::snprintf(err->message, sizeof(err->message), "%s", text);
    JumpBack(cinfo);
}

// Warnings that mean pixels are missing or wrong end the decode: libjpeg
// would otherwise fill the rest of the picture with grey and call it done.
bool DamagesPixels(int code)
{
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        return true;
    default:
        return false;
    }
}

void OnJpegMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && DamagesPixels(cinfo->err->msg_code))
        OnJpegError(cinfo);
}

void OnJpegProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        FailWith(cinfo, "too many scans");
}

void ArmErrors(JpegErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = &OnJpegError;
    err.pub.emit_message = &OnJpegMessage;
    err.message[0] = '\0';
}

// One decompressor per thread, made on first use and kept: making one costs
// about as much as decoding a small tile. After every picture, decoded or
// not, it is aborted back to its start state, which keeps its memory pools
// and its source manager for the next.
struct JpegDecodeSession {
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    jpeg_progress_mgr progress;
    bool created = false;

    JpegDecodeSession()
    {
        std::memset(&cinfo, 0, sizeof(cinfo));  // destroy is safe before create
        ArmErrors(err);
        cinfo.err = &err.pub;
        progress = {};
        progress.progress_monitor = &OnJpegProgress;
    }
    ~JpegDecodeSession() { jpeg_destroy_decompress(&cinfo); }
    JpegDecodeSession(const JpegDecodeSession&) = delete;
    JpegDecodeSession& operator=(const JpegDecodeSession&) = delete;
};

// Ends the picture of the thread's session whichever way its decode left.
struct JpegSessionLease {
    JpegDecodeSession& session;
    ~JpegSessionLease()
    {
        if (session.created)
            jpeg_abort_decompress(&session.cinfo);
    }
};

JpegDecodeSession& ThreadSession()
{
    thread_local JpegDecodeSession session;
    return session;
}

// Plain data only: libjpeg's longjmp lands here.
bool ReadJpegHeader(JpegDecodeSession* s, const unsigned char* data, unsigned long size)
{
    s->err.message[0] = '\0';
    if (setjmp(s->err.jump))
        return false;
    if (!s->created) {
        jpeg_create_decompress(&s->cinfo);
        s->created = true;
    }
    s->cinfo.progress = &s->progress;
    jpeg_mem_src(&s->cinfo, data, size);
    jpeg_read_header(&s->cinfo, TRUE);
    return true;
}

void ReadAllScanlines(j_decompress_ptr cinfo, unsigned char* pixels, std::size_t rowBytes)
{
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width * static_cast<std::size_t>(cinfo->output_components) != rowBytes)
        FailWith(reinterpret_cast<j_common_ptr>(cinfo), "unexpected output size");
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = pixels + std::size_t{cinfo->output_scanline} * rowBytes;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
}

// Plain data only: libjpeg's longjmp lands here.
bool ReadJpegPixels(JpegDecodeSession* s, unsigned char* pixels, std::size_t rowBytes)
{
    if (setjmp(s->err.jump))
        return false;
    ReadAllScanlines(&s->cinfo, pixels, rowBytes);
    return true;
}

// A growing malloc'd buffer: libjpeg's callbacks must not throw, and the
// session frees the buffer whatever happens.
struct JpegMemoryDestination {
    jpeg_destination_mgr pub;  // first: libjpeg hands back a pointer to it
    unsigned char* buffer;
    std::size_t capacity;
    std::size_t size;
};

JpegMemoryDestination* DestinationOf(j_compress_ptr cinfo)
{
    return reinterpret_cast<JpegMemoryDestination*>(cinfo->dest);
}

void InitDestination(j_compress_ptr cinfo)
{
    JpegMemoryDestination* d = DestinationOf(cinfo);
    if (!d->buffer) {
        d->buffer = static_cast<unsigned char*>(std::malloc(64 * 1024));
        if (!d->buffer)
            FailWith(reinterpret_cast<j_common_ptr>(cinfo), "out of memory");
        d->capacity = 64 * 1024;
    }
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = d->capacity;
}

// Called with the whole buffer full.
boolean GrowDestination(j_compress_ptr cinfo)
{
    JpegMemoryDestination* d = DestinationOf(cinfo);
    std::size_t grown = d->capacity * 2;
    auto* bigger = static_cast<unsigned char*>(std::realloc(d->buffer, grown));
    if (!bigger)
        FailWith(reinterpret_cast<j_common_ptr>(cinfo), "out of memory");
    d->buffer = bigger;
    d->pub.next_output_byte = bigger + d->capacity;
    d->pub.free_in_buffer = grown - d->capacity;
    d->capacity = grown;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    JpegMemoryDestination* d = DestinationOf(cinfo);
    d->size = d->capacity - d->pub.free_in_buffer;
}

struct JpegEncodeSession {
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    JpegMemoryDestination dest;

    JpegEncodeSession()
    {
        std::memset(&cinfo, 0, sizeof(cinfo));
        ArmErrors(err);
        cinfo.err = &err.pub;
        dest = {};
        dest.pub.init_destination = &InitDestination;
        dest.pub.empty_output_buffer = &GrowDestination;
        dest.pub.term_destination = &TermDestination;
    }
    ~JpegEncodeSession()
    {
        jpeg_destroy_compress(&cinfo);
        std::free(dest.buffer);
    }
    JpegEncodeSession(const JpegEncodeSession&) = delete;
    JpegEncodeSession& operator=(const JpegEncodeSession&) = delete;
};

struct JpegEncodeJob {
    const unsigned char* pixels;
    std::size_t rowBytes;
    std::uint32_t width;
    std::uint32_t height;
    int components;
    J_COLOR_SPACE colourSpace;
    TVRowConverter toGrey;  // for grey with alpha, which libjpeg cannot take
    unsigned char* scratchRow;
    int quality;
    bool greyscale;
    bool progressive;
};

void CompressAll(j_compress_ptr cinfo, const JpegEncodeJob* job)
{
    cinfo->image_width = job->width;
    cinfo->image_height = job->height;
    cinfo->input_components = job->components;
    cinfo->in_color_space = job->colourSpace;
    jpeg_set_defaults(cinfo);
    if (job->greyscale)
        jpeg_set_colorspace(cinfo, JCS_GRAYSCALE);
    jpeg_set_quality(cinfo, job->quality, TRUE);
    if (job->progressive)
        jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        const unsigned char* source = job->pixels + std::size_t{cinfo->next_scanline} * job->rowBytes;
        JSAMPROW row = const_cast<unsigned char*>(source);
        if (job->toGrey) {
            job->toGrey(reinterpret_cast<const std::byte*>(source),
                        reinterpret_cast<std::byte*>(job->scratchRow), job->width);
            row = job->scratchRow;
        }
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
}

// Plain data only: libjpeg's longjmp lands here.
bool CompressJpeg(JpegEncodeSession* s, const JpegEncodeJob* job)
{
    if (setjmp(s->err.jump))
        return false;
    jpeg_create_compress(&s->cinfo);
    s->cinfo.dest = &s->dest.pub;
    CompressAll(&s->cinfo, job);
    return true;
}

}  // namespace

bool DecodeJpeg(std::span<const std::byte> file, TVDecodedImage& out, std::string& error,
                TVPixelLayout colourLayout)
{
    out.info = {};
    // Fails with `out` holding no pixels; their memory stays for the next picture.
    auto fail = [&out](std::string& message, std::string reason) {
        message = std::move(reason);
        out.pixels.clear();
        return false;
    };
    JpegDecodeSession& s = ThreadSession();
    JpegSessionLease lease{s};
    if (!ReadJpegHeader(&s, reinterpret_cast<const unsigned char*>(file.data()),
                        static_cast<unsigned long>(file.size())))
        return fail(error, s.err.message);
    jpeg_decompress_struct& c = s.cinfo;
    TVImageInfo info{c.image_width, c.image_height, 0, 0, TVImageFormat::Single};
    switch (c.jpeg_color_space) {
    case JCS_GRAYSCALE:
        c.out_color_space = JCS_GRAYSCALE;
        info.bitsPerPixel = 8;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        if (colourLayout == TVPixelLayout::Bgrx) {
            c.out_color_space = JCS_EXT_BGRX;
            info.bitsPerPixel = 32;
            info.format = TVImageFormat::Bgrx;
        } else {
            c.out_color_space = JCS_EXT_BGR;
            info.bitsPerPixel = 24;
            info.format = TVImageFormat::Bgr;
        }
        break;
    default:
        return fail(error, "colour space " + std::to_string(c.jpeg_color_space) + " (CMYK or other) is not supported");
    }
    // The pictures come from encoders without arithmetic coding; such a file
    // is not one of them.
    if (c.arith_code)
        return fail(error, "arithmetic coding is not supported");
    if (!ImageSizeAllowed(info.width, info.height, info.bitsPerPixel / 8u) ||
        std::uint64_t{info.width} * info.height > kMaxPixelsPerByte * file.size()) {
        return fail(error, "a picture of " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                               " pixels cannot come from " + std::to_string(file.size()) + " bytes");
    }
    // Every byte is written by the decode: a buffer of the same size is not
    // cleared first.
    out.pixels.resize(info.ByteSize());
    if (!ReadJpegPixels(&s, reinterpret_cast<unsigned char*>(out.pixels.data()), info.RowBytes()))
        return fail(error, s.err.message);
    out.info = info;
    return true;
}

bool EncodeJpeg(const TVDecodedImage& image, const TVJpegEncodeSettings& settings,
                std::vector<std::byte>& out, std::string& error)
{
    const TVImageInfo& info = image.info;
    JpegEncodeJob job{};
    switch (info.format) {
    case TVImageFormat::Single: job.components = 1, job.colourSpace = JCS_GRAYSCALE; break;
    case TVImageFormat::GreyAlpha: job.components = 1, job.colourSpace = JCS_GRAYSCALE; break;
    case TVImageFormat::Bgrx:
    case TVImageFormat::Bgra: job.components = 4, job.colourSpace = JCS_EXT_BGRX; break;
    case TVImageFormat::Bgr: job.components = 3, job.colourSpace = JCS_EXT_BGR; break;
    default:
        error = "format " + std::to_string(static_cast<unsigned>(info.format)) + " is not supported";
        return false;
    }
    std::size_t pixelBytes = info.format == TVImageFormat::GreyAlpha ? 2 : std::size_t(job.components);
    if (info.width == 0 || info.height == 0 || info.width > JPEG_MAX_DIMENSION ||
        info.height > JPEG_MAX_DIMENSION || info.bitsPerPixel != pixelBytes * 8 ||
        image.pixels.size() < info.ByteSize()) {
        error = "the bitmap of " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                " pixels does not hold its pixels";
        return false;
    }
    std::vector<unsigned char> scratch;
    if (info.format == TVImageFormat::GreyAlpha) {
        scratch.resize(info.width);
        job.toGrey = TPixelConverter::GetRowConverter(TVPixelLayout::LuminanceAlpha, TVPixelLayout::Luminance);
        job.scratchRow = scratch.data();
    }
    job.pixels = reinterpret_cast<const unsigned char*>(image.pixels.data());
    job.rowBytes = info.RowBytes();
    job.width = info.width;
    job.height = info.height;
    job.quality = settings.quality > 100 ? 100 : settings.quality;
    job.greyscale = settings.greyscale;
    job.progressive = settings.progressive;

    JpegEncodeSession s;
    if (!CompressJpeg(&s, &job)) {
        error = s.err.message;
        return false;
    }
    auto* bytes = reinterpret_cast<const std::byte*>(s.dest.buffer);
    out.insert(out.end(), bytes, bytes + s.dest.size);
    return true;
}

}  // namespace vt
