#pragma once
// One headless device for the whole test program (an 800 x 450 back buffer on
// Mesa's surfaceless EGL platform), returned to its default state before each
// test, and the few drawing and reading helpers the pixel tests share.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/device.h"
#include "testkit/support/near_argb.h"

namespace vt::gfx::testing {

inline constexpr std::uint32_t kWidth = 800;
inline constexpr std::uint32_t kHeight = 450;

// Position, D3DCOLOR diffuse, one 2-D texture coordinate.
struct Vertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

// A read-back image: A8R8G8B8 texels, top row first.
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> texels;
    std::uint32_t At(std::uint32_t x, std::uint32_t y) const { return texels[y * width + x]; }
};

class HeadlessDeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Device& device() { return *m_device; }
    // Makes the shared device again, for a test that needs a device which has
    // compiled nothing yet, whatever tests ran before it in this process.
    void UseFreshDevice();

    // Draw state for plain pixel tests: no lighting, culling, depth or
    // blending, identity transforms, stage 0 as given by the caller (by
    // default the diffuse colour alone).
    void UsePlainState();
    // Stage 0 outputs its texture (colour and alpha) with point sampling.
    void UseTextureOnly(Texture* texture);

    // A quad from (left, top) to (right, bottom) in clip space (y up) at depth z,
    // texture coordinates 0..1 from its top-left corner.
    void DrawQuad(float left, float top, float right, float bottom, float z, std::uint32_t color);
    void DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c);

    Image Read(Surface* surface);
    Image ReadBackBuffer() { return Read(device().GetBackBuffer()); }

    // A managed texture filled texel by texel (bytes of `texel(x, y)`, low
    // byte first, BytesPerPixel of the format of them).
    template <typename F>
    std::unique_ptr<Texture> MakeTexture(Format format, std::uint32_t width, std::uint32_t height, F texel)
    {
        auto texture = device().CreateTexture(width, height, 1, 0, format, Pool::Managed);
        LockedRect locked;
        EXPECT_TRUE(texture->LockRect(0, locked, nullptr, 0));
        const std::uint32_t bpp = BytesPerPixel(format);
        for (std::uint32_t y = 0; y < height; ++y) {
            auto* row = static_cast<std::uint8_t*>(locked.bits) + y * static_cast<std::uint32_t>(locked.pitch);
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint32_t value = texel(x, y);
                for (std::uint32_t b = 0; b < bpp; ++b)
                    row[x * bpp + b] = static_cast<std::uint8_t>(value >> (8 * b));
            }
        }
        EXPECT_TRUE(texture->UnlockRect(0));
        return texture;
    }

private:
    Device* m_device = nullptr;
};

using testkit::NearArgb;

}  // namespace vt::gfx::testing
