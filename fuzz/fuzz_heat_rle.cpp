// Reads the input as a heat patches' ".rle" face file and, when it is taken,
// decodes every block into a face buffer and draws it through a moving
// distortion into a tile picture in memory, as a patch set does into a
// locked tile texture.
#include <string>
#include <vector>

#include "core/file/stream.h"
#include "core/object/event.h"
#include "fuzz/fuzz_target.h"
#include "render/panorama/heat_patch.h"
#include "testkit/panorama_writer.h"
#include "testkit/sample/sample_panorama.h"

namespace {

// Pictures larger than this are not drawn, to keep each run quick; the
// reader's checks are the same for every size.
constexpr std::size_t kMaxTilePixels = 256 * 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream stream({reinterpret_cast<const std::byte*>(data), size}, "fuzz.rle");
    std::optional<vt::TVHeatFacePatch> patch;
    try {
        std::string error;
        patch = vt::ReadHeatFacePatch(stream, error);
    } catch (const vt::TVStreamError&) {
        return 0;
    }
    if (!patch || std::size_t{patch->tileWidth} * patch->tileHeight > kMaxTilePixels)
        return 0;
    vt::TVEventRegistry events;
    vt::TVHeatDistortion distortion(events);
    distortion.AllocateBuffers(patch->height);
    vt::TVHeatFaceBuffer buffer;
    buffer.SetUp(patch->width, patch->height, patch->tileWidth, patch->tileHeight);
    std::vector<std::uint32_t> tile(std::size_t{patch->tileWidth} * patch->tileHeight, 0xFF204060);
    const vt::TVPixelTarget picture{reinterpret_cast<std::byte*>(tile.data()),
                                    static_cast<std::int32_t>(patch->tileWidth * 4), patch->tileWidth,
                                    patch->tileHeight};
    for (double dt : {0.0, 0.3, 0.7}) {
        distortion.Advance(dt);
        distortion.ComputeLines(patch->height);
        for (const vt::TVHeatBlock& block : patch->blocks) {
            const std::uint32_t left = block.x / patch->tileWidth * patch->tileWidth;
            const std::uint32_t top = block.y / patch->tileHeight * patch->tileHeight;
            vt::DecodeHeatBlock(block, buffer, &picture, left, top);
            vt::DrawHeatBlock(block, buffer, &distortion, picture, left, top);
        }
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    testkit::HeatFaceRecord small{5, 8, 8, 4, 4, {}, {}};
    small.blocks.push_back({1, 1, 3, 3, {{0, {{0, {0xF800, 0x07E0, 0x001F}}}}, {2, {{1, {0xFFFF, 0x0000}}}}}});
    small.blocks.push_back({4, 4, 4, 4, {{3, {{0, {0x1234}}, {2, {0x4321, 0x5555}}}}}});
    testkit::HeatFaceRecord none{0, 16, 8, 8, 8, {}, {}};
    return {
        testkit::HeatFaceFile(small),
        testkit::HeatFaceFile(none),
        testkit::HeatFaceFile(testkit::SampleHeatFace("w1_z01_n010")),
    };
}
