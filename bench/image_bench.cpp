// Decoding panorama-sized tiles through the image loaders, each against the
// raw library (or a memcpy) on the same bytes, and the pixel converter on a
// 1024 x 1024 picture against a memcpy of it.
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "bench/against_baseline.h"
#include "render/image/image_decoder.h"
#include "render/image/image_loader.h"
#include "render/image/pixel_converter.h"
#include "testkit/image_writer.h"

namespace {

// The benchmarks here time picture decoding and layout conversion on data that is built in memory,
// so no picture is read from disk. Each tile set is encoded once, on first use, and then shared by
// reference. The JPEG and PNG benchmarks hand two callables to RunAgainstBaseline, the loader's
// decode and the bare library's decode of the same files. The TGA and converter benchmarks use the
// ordinary timing loop and have their memcpy baseline registered as a benchmark of its own. A tile
// that fails to decode marks the run as skipped with an error.
constexpr std::uint32_t kTile = 256;
constexpr int kTiles = 100;

using Files = std::vector<std::vector<std::byte>>;

const Files& JpegTiles()
{
    // The static is filled by the first call and lives until the program ends, so the returned
    // reference stays valid. BM_JpegTiles_Loader makes that call before it measures, which keeps
    // the encoding out of the times.
    static const Files files = [] {
        Files out;
        for (int i = 0; i < kTiles; ++i) {
            vt::testkit::JpegPicture p;
            p.width = p.height = kTile;
            p.samples = vt::testkit::GradientSamples(kTile, kTile, 3, static_cast<std::uint32_t>(i));
            p.quality = 85;
            out.push_back(vt::testkit::WriteJpeg(p));
        }
        return out;
    }();
    return files;
}

const Files& PngTiles()
{
    static const Files files = [] {
        Files out;
        for (int i = 0; i < kTiles; ++i) {
            vt::testkit::PngPicture p;
            // In PNG, colour type 2 is truecolour without alpha, matching the three samples per
            // pixel below. The fourth byte of the decoded layout therefore has to come from a
            // filler.
            p.colourType = 2;
            p.width = p.height = kTile;
            p.rows = vt::testkit::GradientSamples(kTile, kTile, 3, static_cast<std::uint32_t>(i));
            out.push_back(vt::testkit::WritePng(p));
        }
        return out;
    }();
    return files;
}

const Files& TgaTiles()
{
    static const Files files = [] {
        Files out;
        for (int i = 0; i < kTiles; ++i) {
            vt::testkit::TgaPicture p;
            p.width = p.height = kTile;
            auto samples = vt::testkit::GradientSamples(kTile, kTile, 4, static_cast<std::uint32_t>(i));
            // Four samples make one pixel, so the 262,144 samples of a 256 x 256 tile become
            // 65,536 packed pixels.
            for (std::size_t k = 0; k < samples.size(); k += 4)
                p.pixels.push_back(vt::testkit::TgaBgra(samples[k], samples[k + 1], samples[k + 2], samples[k + 3]));
            out.push_back(vt::testkit::WriteTga(p));
        }
        return out;
    }();
    return files;
}

// The loader's decode of every tile into `layout`.
void LoadTiles(benchmark::State& state, vt::TVImageLoader& loader, const Files& files, vt::TVPictureType type,
               vt::TVPixelLayout layout)
{
    for (const auto& file : files) {
        vt::TVStream stream(file, "tile");
        // A failure is recorded but does not leave the loop: the remaining tiles are still
        // attempted.
        if (!loader.LoadFromStream(stream, file.size(), layout, static_cast<std::uint32_t>(type)))
            state.SkipWithError("a tile did not decode");
        benchmark::DoNotOptimize(loader.Pixels().data());
    }
}

// The error manager must stay the first member. libjpeg only knows the address of mgr, and
// JpegFail casts that address back to the whole struct to reach the jump buffer.
struct JpegJump {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit never returns, and its default handler ends the process. This
// one jumps back to the setjmp in RawJpegDecode, which then yields 1 and makes the decode return
// false.
[[noreturn]] void JpegFail(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegJump*>(cinfo->err)->jump, 1);
}

// Plain libjpeg into a buffer of the colour space's layout: the decode every
// loader needs at least.
bool RawJpegDecode(jpeg_decompress_struct* cinfo, JpegJump* err, const std::vector<std::byte>& file,
                   J_COLOR_SPACE space, unsigned char* out)
{
    // Armed anew for each file, because the buffer is only valid while this call is running. A
    // jump runs no destructors, so the locals below are kept to plain values.
    if (setjmp(err->jump))
        return false;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(cinfo, TRUE);
    // The output colour space has to be set between these two calls: reading the header puts in a
    // default, and starting the decompression fixes the output format.
    cinfo->out_color_space = space;
    jpeg_start_decompress(cinfo);
    // The output sizes are known only after jpeg_start_decompress. A 256-pixel row takes 768 bytes
    // as B, G, R and 1,024 with the fourth byte.
    const std::size_t rowBytes = std::size_t{cinfo->output_width} * cinfo->output_components;
    // jpeg_read_scanlines advances output_scanline itself, so the row address is worked out again
    // from it on every pass.
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = out + cinfo->output_scanline * rowBytes;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

// The loader's JPEG decode into B, G, R (arg 0) or B, G, R, x (arg 2) against
// one libjpeg decompressor writing the same layout.
void BM_JpegTiles_Loader(benchmark::State& state)
{
    const auto layout = static_cast<vt::TVPixelLayout>(state.range(0));
    const J_COLOR_SPACE space = layout == vt::TVPixelLayout::Bgrx ? JCS_EXT_BGRX : JCS_EXT_BGR;
    const Files& files = JpegTiles();
    vt::TVImageLoader loader;
    // Sized for four bytes per pixel, 262,144 in all, which also covers the 196,608 bytes of the
    // three-byte layout.
    std::vector<unsigned char> out(kTile * kTile * 4);
    jpeg_decompress_struct cinfo;
    JpegJump err;
    // The order matters: the error manager must be in place before the decompressor is created,
    // and jpeg_std_error fills in all handlers, so error_exit is replaced after it. The one
    // decompressor serves every tile, as jpeg_finish_decompress leaves it ready for another
    // source.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = &JpegFail;
    jpeg_create_decompress(&cinfo);
    vt::bench::RunAgainstBaseline(
        state, [&] { LoadTiles(state, loader, files, vt::TVPictureType::Jpeg, layout); },
        [&] {
            for (const auto& file : files) {
                if (!RawJpegDecode(&cinfo, &err, file, space, out.data()))
                    state.SkipWithError("a tile did not decode");
                benchmark::DoNotOptimize(out.data());
            }
        });
    jpeg_destroy_decompress(&cinfo);
    state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_JpegTiles_Loader)->ArgName("layout")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime();

struct PngSource {
    const std::vector<std::byte>* file;
    std::size_t at;
};

void PngRead(png_structp png, png_bytep out, std::size_t count)
{
    auto* s = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compares with what is left rather than adding to the position, which cannot wrap since at
    // never passes the file's size. With 1,000 bytes and at = 990, a request for 20 exceeds the
    // remaining 10. png_error does not return, so the copy is not reached then.
    if (count > s->file->size() - s->at)
        png_error(png, "short");
    std::memcpy(out, s->file->data() + s->at, count);
    s->at += count;
}

// Plain libpng into a buffer, asked for the loader's layout of colour
// pictures: B, G, R with a filler byte.
bool RawPngDecode(png_structp png, png_infop info, PngSource* source, png_bytepp rows)
{
    // png_create_read_struct is given no error handler, so libpng's own one jumps here, also for
    // the error PngRead raises.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, &PngRead);
    png_read_info(png, info);
    // Transformations must be requested after png_read_info and before png_read_update_info, which
    // recomputes the row size for them. A pixel of R, G, B = 10, 20, 30 is written as 30, 20, 10,
    // 255.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_read_update_info(png, info);
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// The loader's PNG decode into B, G, R, x against libpng writing the same.
void BM_PngTiles_Loader(benchmark::State& state)
{
    const Files& files = PngTiles();
    vt::TVImageLoader loader;
    std::vector<unsigned char> out(kTile * kTile * 4);
    // png_read_image wants one pointer per row. Rows lie 1,024 bytes apart, so the last starts at
    // 261,120 and ends exactly at the buffer's end.
    std::vector<png_bytep> rows(kTile);
    for (std::uint32_t y = 0; y < kTile; ++y)
        rows[y] = out.data() + y * kTile * 4;
    vt::bench::RunAgainstBaseline(
        state, [&] { LoadTiles(state, loader, files, vt::TVPictureType::Png, vt::TVPixelLayout::Bgrx); },
        [&] {
            for (const auto& file : files) {
                // A libpng read struct handles a single picture, so creating and destroying it is
                // part of the baseline's work for each tile. RawPngDecode returns normally after
                // an error too, so the structs are released either way.
                png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
                png_infop info = png_create_info_struct(png);
                PngSource source{&file, 0};
                if (!RawPngDecode(png, info, &source, rows.data()))
                    state.SkipWithError("a tile did not decode");
                png_destroy_read_struct(&png, &info, nullptr);
                benchmark::DoNotOptimize(out.data());
            }
        });
    state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_PngTiles_Loader)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_TgaTiles_Loader(benchmark::State& state)
{
    vt::TVImageLoader loader;
    for (auto _ : state)
        LoadTiles(state, loader, TgaTiles(), vt::TVPictureType::Tga, vt::TVPixelLayout::Bgra);
    state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_TgaTiles_Loader)->Unit(benchmark::kMillisecond);

void BM_TgaTilesBaseline_memcpy(benchmark::State& state)
{
    const Files& files = TgaTiles();
    std::vector<std::byte> out(kTile * kTile * 4);
    for (auto _ : state) {
        for (const auto& file : files) {
            // Skips the fixed 18-byte TGA header. The copy takes 262,144 bytes, so it relies on
            // each file holding uncompressed 32-bit pixels, at least 262,162 bytes in all.
            std::memcpy(out.data(), file.data() + 18, out.size());
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_TgaTilesBaseline_memcpy)->Unit(benchmark::kMillisecond);

constexpr std::uint32_t kPicture = 1024;

// Holds 4,194,304 bytes, four for each pixel. The converter benchmark uses the same bytes for
// every source layout; a three-byte layout needs only 3,145,728 of them.
const std::vector<std::byte>& PictureBytes()
{
    static const std::vector<std::byte> bytes = [] {
        auto samples = vt::testkit::GradientSamples(kPicture, kPicture, 4);
        std::vector<std::byte> out(samples.size());
        std::memcpy(out.data(), samples.data(), samples.size());
        return out;
    }();
    return bytes;
}

// Converts a 1024 x 1024 picture of layout `from` (arg 0) into `to` (arg 1).
void BM_PixelConvert1024(benchmark::State& state)
{
    auto from = static_cast<vt::TVPixelLayout>(state.range(0));
    auto to = static_cast<vt::TVPixelLayout>(state.range(1));
    // Indexed by the source layout's number, so arg 0 must lie between 0 and 7. The registered
    // sources 0, 1, 4 and 6 pick Bgr, Bgra, Single and GreyAlpha.
    static constexpr vt::TVImageFormat kFormatOf[] = {
        vt::TVImageFormat::Bgr, vt::TVImageFormat::Bgra, vt::TVImageFormat::Bgrx, vt::TVImageFormat::Bgra,
        vt::TVImageFormat::Single, vt::TVImageFormat::Single, vt::TVImageFormat::GreyAlpha, vt::TVImageFormat::GreyAlpha,
    };
    const auto bpp = vt::DescribeLayout(from).bytesPerPixel;
    vt::TVPixelConverter converter;
    converter.SetSource(PictureBytes());
    converter.SetInfo({kPicture, kPicture, static_cast<std::uint8_t>(bpp * 8),
                       static_cast<std::uint8_t>(from == vt::TVPixelLayout::Alpha), kFormatOf[state.range(0)]});
    // Kept outside the loop so that storage obtained in one iteration can serve the next.
    std::vector<std::byte> target;
    for (auto _ : state) {
        converter.ConvertInto(target, to);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    // Counts four bytes per pixel whatever the two layouts are. The rate is thus a measure of
    // pixels and compares directly with the memcpy baseline, which reports the same total.
    state.SetBytesProcessed(state.iterations() * std::int64_t{kPicture} * kPicture * 4);
}
BENCHMARK(BM_PixelConvert1024)
    ->ArgNames({"from", "to"})
    ->Args({1, 1})  // copy
    ->Args({0, 2})  // B, G, R into a texture's X8R8G8B8
    ->Args({1, 3})  // rotate
    ->Args({0, 4})  // luminance
    ->Args({4, 1})  // grey widening
    ->Args({6, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_PixelConvert1024Baseline_memcpy(benchmark::State& state)
{
    const auto& source = PictureBytes();
    std::vector<std::byte> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{kPicture} * kPicture * 4);
}
BENCHMARK(BM_PixelConvert1024Baseline_memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
