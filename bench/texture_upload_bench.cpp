// Uploading 100 decoded panorama tiles of 256 x 256 (JPEG, so three bytes a
// pixel) into image textures: a new managed texture each, the rows converted
// into the locked level and sent to GL. The baseline sends the same decoded
// bytes to 100 existing GL textures with glTexSubImage2D on the same kind of
// headless context, the driver doing the conversion.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "render/image/image_decoder.h"
#include "render/texture/texture.h"
#include "testkit/image_writer.h"

namespace {

constexpr std::uint32_t kTile = 256;
constexpr int kTiles = 100;

// Encodes and decodes the tiles once, on the first call. Both benchmarks ask for them before their
// loops, so no JPEG work is timed and both send the same pixels.
const std::vector<vt::TVDecodedImage>& DecodedTiles()
{
    static const std::vector<vt::TVDecodedImage> tiles = [] {
        std::vector<vt::TVDecodedImage> out;
        for (int i = 0; i < kTiles; ++i) {
            vt::testkit::JpegPicture p;
            p.width = p.height = kTile;
            p.samples = vt::testkit::GradientSamples(kTile, kTile, 3, static_cast<std::uint32_t>(i));
            p.quality = 85;
            const auto file = vt::testkit::WriteJpeg(p);
            vt::TVStream stream(file, "tile.jpg");
            auto decoder = vt::CreateImageDecoder(vt::TVPictureType::Jpeg);
            decoder->LoadFromStream(stream, file.size());
            out.push_back(decoder->TakeImage());
        }
        return out;
    }();
    return tiles;
}

// Gives null when no context can be made, with the benchmark already marked as skipped. The caller
// then has to return before it makes any GL call.
std::unique_ptr<vt::gfx::HeadlessContext> MakeContext(benchmark::State& state)
{
    std::string error;
    auto context = vt::gfx::HeadlessContext::Create(kTile, kTile, &error);
    if (!context)
        state.SkipWithError(("no headless GL context: " + error).c_str());
    return context;
}

void SetTileCounters(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kTiles);
    // Counts the decoded source bytes, 256 * 256 * 3 = 196,608 a tile or 19,660,800 a round, and
    // not the size of the texture in GL. Both benchmarks use it, so their rates compare.
    state.SetBytesProcessed(state.iterations() * kTiles * std::int64_t{kTile} * kTile * 3);
}

void BM_TextureUpload(benchmark::State& state)
{
    const auto& tiles = DecodedTiles();
    auto context = MakeContext(state);
    if (!context)
        return;
    // The device is made on the context and declared after it, so it is also destroyed first.
    auto device = vt::gfx::Device::Create(*context);
    const vt::TVTextureContext textures{device.get(), false};
    std::vector<std::unique_ptr<vt::TVImageTexture>> targets;
    // The texture objects are made once, outside the timing. Each round calls Upload on the same
    // 100 objects again.
    for (int i = 0; i < kTiles; ++i)
        targets.push_back(std::make_unique<vt::TVImageTexture>(textures));
    for (auto _ : state) {
        for (int i = 0; i < kTiles; ++i) {
            const vt::TVDecodedImage& tile = tiles[static_cast<std::size_t>(i)];
            const vt::gfx::Format format = vt::TextureFormatFor(tile.info.format, vt::TVChannelMode::AsPicture);
            if (!targets[static_cast<std::size_t>(i)]->Upload(tile.info, tile.Pixels(), format, "tile")) {
                state.SkipWithError("upload failed");
                return;
            }
        }
        // GL may queue commands and return early. Waiting here puts the finished uploads into the
        // time and not just their submission; the baseline waits in the same way.
        glFinish();
    }
    SetTileCounters(state);
    // Releases the textures while the device and the context still exist.
    targets.clear();
}
BENCHMARK(BM_TextureUpload)->Unit(benchmark::kMillisecond);

void BM_TextureUploadBaseline_glTexSubImage2D(benchmark::State& state)
{
    const auto& tiles = DecodedTiles();
    auto context = MakeContext(state);
    if (!context)
        return;
    std::vector<GLuint> names(kTiles);
    glGenTextures(kTiles, names.data());
    for (GLuint name : names) {
        glBindTexture(GL_TEXTURE_2D, name);
        // A null pointer reserves storage without filling it, so the timed loop replaces contents
        // and allocates no textures.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTile, kTile, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    }
    // Tells GL that the rows are packed without padding. A row of 256 pixels is 768 bytes and
    // would fit the default alignment of 4 as well, but one of 255 pixels is 765 bytes and would
    // be read as 768.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state) {
        for (int i = 0; i < kTiles; ++i) {
            glBindTexture(GL_TEXTURE_2D, names[static_cast<std::size_t>(i)]);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTile, kTile, GL_BGR, GL_UNSIGNED_BYTE,
                            tiles[static_cast<std::size_t>(i)].pixels.data());
        }
        glFinish();
    }
    SetTileCounters(state);
    // The names belong to the context, so they are deleted before it goes out of scope.
    glDeleteTextures(kTiles, names.data());
}
BENCHMARK(BM_TextureUploadBaseline_glTexSubImage2D)->Unit(benchmark::kMillisecond);

}  // namespace
