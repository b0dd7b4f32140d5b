// Textures: how each format samples, locking with a pitch, exact texel to
// pixel mapping, render targets read as textures, copies of the back buffer.

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "tests/platform/gfx/headless_device.h"

namespace vt::gfx::testing {
namespace {

using TextureTest = HeadlessDeviceTest;

// Makes the one-level A8R8G8B8 target that the tests draw into and then read back or sample as a
// texture. The caller owns the result and keeps it for as long as its surface is in use.
std::unique_ptr<Texture> MakeTarget(Device& device, std::uint32_t width, std::uint32_t height)
{
    return device.CreateTexture(width, height, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default);
}

// Fills a 2 x 2 texture with raw values for each format, draws it over a 2 x 2 target and compares
// the four pixels. Channels a format lacks come out fixed: X8R8G8B8 gives alpha 0xFF whatever its
// top byte holds, A8 gives black, and L8 repeats its byte in red, green and blue with alpha 0xFF.
// In A8L8 the high byte is alpha, so 0x8040 samples as 0x80404040.
TEST_F(TextureTest, EachFormatSamplesAsDirect3DSamplesIt)
{
    struct Case {
        Format format;
        std::array<std::uint32_t, 4> raw;       // texels (0,0), (1,0), (0,1), (1,1) as stored
        std::array<std::uint32_t, 4> expected;  // A8R8G8B8 as sampled
    };
    const Case cases[] = {
        {Format::A8R8G8B8, {0x80FF4020, 0xFF000000, 0x00FFFFFF, 0x7F102030},
         {0x80FF4020, 0xFF000000, 0x00FFFFFF, 0x7F102030}},
        {Format::X8R8G8B8, {0x00FF4020, 0x12000000, 0x80FFFFFF, 0x00102030},
         {0xFFFF4020, 0xFF000000, 0xFFFFFFFF, 0xFF102030}},
        {Format::A8, {0x80, 0xFF, 0x00, 0x01}, {0x80000000, 0xFF000000, 0x00000000, 0x01000000}},
        {Format::L8, {0x40, 0xFF, 0x00, 0x01}, {0xFF404040, 0xFFFFFFFF, 0xFF000000, 0xFF010101}},
        {Format::A8L8, {0x8040, 0x00FF, 0xFF00, 0x1020}, {0x80404040, 0x00FFFFFF, 0xFF000000, 0x10202020}},
    };
    auto target = MakeTarget(device(), 2, 2);
    ASSERT_TRUE(device().SetRenderTarget(0, target->GetSurfaceLevel(0)));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        auto texture = MakeTexture(c.format, 2, 2, [&](std::uint32_t x, std::uint32_t y) { return c.raw[y * 2 + x]; });
        ASSERT_TRUE(texture);
        UseTextureOnly(texture.get());
        // The quad covers the entire target, so no pixel of the previous format survives and the
        // loop needs no clear.
        DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
        const Image image = Read(target->GetSurfaceLevel(0));
        for (std::uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(image.At(i % 2, i / 2), c.expected[i]) << "texel " << i;
    }
}

// Writes through a lock on an inner rectangle, then checks the result twice: by sampling into a
// target and by locking again. Texels outside the rectangle must keep the 0 they were filled with.
TEST_F(TextureTest, LockHandsOutThePitchAndUnlockUploadsTheLockedRectangle)
{
    // Three one-byte texels a row: rows are not 4-byte aligned.
    auto texture = MakeTexture(Format::A8, 3, 3, [](std::uint32_t, std::uint32_t) { return 0x00u; });
    LockedRect locked;
    // Right and bottom are exclusive: columns 1 and 2 of rows 1 and 2.
    const Rect rect{1, 1, 3, 3};
    ASSERT_TRUE(texture->LockRect(0, locked, &rect, 0));
    EXPECT_EQ(locked.pitch, 3);
    LockedRect again;
    EXPECT_FALSE(texture->LockRect(0, again, nullptr, 0)) << "a locked texture cannot be locked twice";
    auto* bits = static_cast<std::uint8_t*>(locked.bits);
    // The pointer starts at the rectangle's corner, texel (1, 1), but the step between rows is
    // that of the full texture, so bits[3] is texel (1, 2) and bits[4] is texel (2, 2).
    bits[0] = 0x11;
    bits[1] = 0x22;
    bits[locked.pitch] = 0x33;
    bits[locked.pitch + 1] = 0x44;
    ASSERT_TRUE(texture->UnlockRect(0));
    EXPECT_FALSE(texture->UnlockRect(0));

    auto target = MakeTarget(device(), 3, 3);
    ASSERT_TRUE(device().SetRenderTarget(0, target->GetSurfaceLevel(0)));
    UseTextureOnly(texture.get());
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
    const Image image = Read(target->GetSurfaceLevel(0));
    // A8 samples as black with the byte in alpha, and the four writes land at indices 4, 5, 7 and
    // 8 of the 3 x 3 grid.
    const std::uint32_t expected[9] = {0, 0, 0, 0, 0x11000000, 0x22000000, 0, 0x33000000, 0x44000000};
    for (std::uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(image.At(i % 3, i / 3), expected[i]) << "texel " << i;

    // The copy keeps what was written for the next lock.
    ASSERT_TRUE(texture->LockRect(0, locked, nullptr, Lock::ReadOnly));
    EXPECT_EQ(static_cast<std::uint8_t*>(locked.bits)[2 * 3 + 2], 0x44);
    ASSERT_TRUE(texture->UnlockRect(0));

    // The rectangle begins inside, but its right edge 4 lies past the width of 3; the lock must be
    // refused, not trimmed.
    const Rect outside{2, 2, 4, 3};
    EXPECT_FALSE(texture->LockRect(0, locked, &outside, 0));
    EXPECT_FALSE(texture->LockRect(1, locked, nullptr, 0));
}

// Demands bit-equal pixels under both filters. Linear is the stricter one: a sampling point
// slightly off the texel centre mixes neighbouring random colours, while Point would still pick
// the right texel.
TEST_F(TextureTest, AScreenSizedQuadMapsOneTexelToOnePixelExactly)
{
    std::mt19937 random(8);
    auto texture = MakeTexture(Format::A8R8G8B8, kWidth, kHeight,
                               [&](std::uint32_t, std::uint32_t) { return 0xFF000000u | (random() & 0xFFFFFF); });
    // The generator changes state with every call, so the expected picture is taken from the
    // texture itself. It is copied before the unlock, because the pointer is good only while the
    // lock lasts, and the copy treats the rows as contiguous, kWidth texels each.
    LockedRect locked;
    ASSERT_TRUE(texture->LockRect(0, locked, nullptr, Lock::ReadOnly));
    std::vector<std::uint32_t> source(static_cast<const std::uint32_t*>(locked.bits),
                                      static_cast<const std::uint32_t*>(locked.bits) + kWidth * kHeight);
    texture->UnlockRect(0);

    for (const TextureFilter filter : {TextureFilter::Point, TextureFilter::Linear}) {
        SCOPED_TRACE(static_cast<int>(filter));
        UseTextureOnly(texture.get());
        device().SetSamplerState(0, SamplerState::MinFilter, Value(filter));
        device().SetSamplerState(0, SamplerState::MagFilter, Value(filter));
        DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
        const Image image = ReadBackBuffer();
        // Counting mismatches gives one failure for each filter in place of one for each pixel.
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < source.size(); ++i)
            wrong += image.texels[i] != source[i];
        EXPECT_EQ(wrong, 0u);
    }
}

// Stage 0 multiplies texture by diffuse before the blender weighs the result by its alpha: red is
// 0.5 x 0.5 = 0.25, or 0x40, and blue 0.25 x 0.5 = 0.125, or 0x20. The tolerance of 1 takes up
// rounding.
TEST_F(TextureTest, TextureTimesDiffuseBlendsOverTheTarget)
{
    auto texture = MakeTexture(Format::A8R8G8B8, 1, 1, [](std::uint32_t, std::uint32_t) { return 0x80FF8040u; });
    UseTextureOnly(texture.get());
    device().SetTextureStageState(0, TextureStageState::ColorOp, Value(TextureOp::Modulate));
    device().SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    device().SetTextureStageState(0, TextureStageState::AlphaOp, Value(TextureOp::Modulate));
    device().SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    device().SetRenderState(RenderState::AlphaBlendEnable, 1);
    device().SetRenderState(RenderState::SrcBlend, Value(Blend::SrcAlpha));
    device().SetRenderState(RenderState::DestBlend, Value(Blend::InvSrcAlpha));
    device().Clear({}, ClearFlags::Target, 0xFF000000, 1, 0);
    // Texture (1, 0.5, 0.25, 0.5) x diffuse (0.5, 1, 1, 1) = (0.5, 0.5, 0.25, 0.5),
    // over black at alpha 0.5.
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFF80FFFF);
    EXPECT_TRUE(NearArgb(ReadBackBuffer().At(400, 200), 0xFF404020, 1));
}

// A two-component coordinate enters the matrix as (u, v, 1), so the third row moves it. Pixel 3
// samples at 0.875 + 0.25 = 1.125, which wraps to 0.125 and gives texel 0, hence the modulo in the
// check.
TEST_F(TextureTest, TwoComponentTextureTransformTakesItsTranslationFromTheThirdRow)
{
    const std::uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    auto texture = MakeTexture(Format::A8R8G8B8, 4, 1, [&](std::uint32_t x, std::uint32_t) { return colours[x]; });
    auto target = MakeTarget(device(), 4, 1);
    ASSERT_TRUE(device().SetRenderTarget(0, target->GetSurfaceLevel(0)));
    UseTextureOnly(texture.get());
    Matrix4 shift;
    shift.at(2, 0) = 0.25f;  // one texel to the right, wrapping
    device().SetTransform(TransformState::Texture0, shift);
    device().SetTextureStageState(0, TextureStageState::TextureTransformFlags, TextureTransformFlags::Count2);
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
    const Image image = Read(target->GetSurfaceLevel(0));
    for (std::uint32_t x = 0; x < 4; ++x)
        EXPECT_EQ(image.At(x, 0), colours[(x + 1) % 4]) << x;
}

// The picture has no symmetry, so its corners tell the orientation: red, red, green, black. Upside
// down, the top left would be green; mirrored, the bottom right would be.
TEST_F(TextureTest, ARenderTargetSamplesTopRowAtTheTopOfTheTexture)
{
    auto target = MakeTarget(device(), 64, 32);
    auto depth = device().CreateDepthStencilSurface(64, 32, Format::D24S8);
    ASSERT_TRUE(target && depth);
    ASSERT_TRUE(device().SetRenderTarget(0, target->GetSurfaceLevel(0)));
    device().SetDepthStencilSurface(depth.get());
    device().Clear({}, ClearFlags::Target | ClearFlags::ZBuffer, 0xFF000000, 1, 0);
    UsePlainState();
    device().SetRenderState(RenderState::ZEnable, 1);
    DrawQuad(-1, 1, 1, 0, 0.5f, 0xFFFF0000);   // top half red
    DrawQuad(-1, 1, 0, -1, 0.7f, 0xFF00FF00);  // left half green, behind the red
    // The texture must stop being the target before it is sampled, and the 64 x 32 depth surface
    // is replaced too, as it belongs to that target's size.
    ASSERT_TRUE(device().SetRenderTarget(0, nullptr));
    device().SetDepthStencilSurface(device().GetAutoDepthStencilSurface());

    UseTextureOnly(target.get());
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
    const Image image = ReadBackBuffer();
    EXPECT_EQ(image.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.At(kWidth - 1, 0), 0xFFFF0000u);
    EXPECT_EQ(image.At(0, kHeight - 1), 0xFF00FF00u);
    EXPECT_EQ(image.At(kWidth - 1, kHeight - 1), 0xFF000000u);
}

// Copies a half-blue back buffer into a target of equal size and a lockable texture of half the
// size, then checks the top and bottom rows of both copies.
TEST_F(TextureTest, TheBackBufferCopiesIntoATextureTheRightWayUp)
{
    UsePlainState();
    device().Clear({}, ClearFlags::Target, 0xFF000000, 1, 0);
    DrawQuad(-1, 1, 1, 0, 0.5f, 0xFF0000FF);  // top half blue
    auto target = MakeTarget(device(), kWidth, kHeight);
    auto managed = device().CreateTexture(kWidth / 2, kHeight / 2, 1, 0, Format::X8R8G8B8, Pool::Managed);
    ASSERT_TRUE(device().StretchRect(device().GetBackBuffer(), nullptr, target->GetSurfaceLevel(0), nullptr,
                                     TextureFilter::Point));
    ASSERT_TRUE(device().StretchRect(device().GetBackBuffer(), nullptr, managed->GetSurfaceLevel(0), nullptr,
                                     TextureFilter::Point));
    const Image copy = Read(target->GetSurfaceLevel(0));
    EXPECT_EQ(copy.At(10, 0), 0xFF0000FFu);
    EXPECT_EQ(copy.At(10, kHeight - 1), 0xFF000000u);

    // A lockable texture's copy follows the GPU copy.
    LockedRect locked;
    ASSERT_TRUE(managed->LockRect(0, locked, nullptr, Lock::ReadOnly));
    const auto* texels = static_cast<const std::uint32_t*>(locked.bits);
    // The top byte of X8R8G8B8 carries no colour, so the comparison masks it out.
    EXPECT_EQ(texels[0] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(texels[(kHeight / 2 - 1) * (kWidth / 2)] & 0xFFFFFF, 0x000000u);
    managed->UnlockRect(0);

    // And a texture sampled back onto the screen shows the picture unchanged.
    device().Clear({}, ClearFlags::Target, 0xFF00FF00, 1, 0);
    // After the green clear, a draw that does nothing cannot pass on the blue and black left from
    // before.
    UseTextureOnly(target.get());
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
    const Image image = ReadBackBuffer();
    EXPECT_EQ(image.At(5, 5), 0xFF0000FFu);
    EXPECT_EQ(image.At(5, kHeight - 5), 0xFF000000u);
}

// The refusals cover a zero width, a depth format, L8 as a target, a target in the managed pool
// and a width of 1,048,576.
TEST_F(TextureTest, CreationRefusesWhatTheDeviceCannotMake)
{
    EXPECT_FALSE(device().CreateTexture(0, 4, 1, 0, Format::A8R8G8B8, Pool::Managed));
    EXPECT_FALSE(device().CreateTexture(4, 4, 1, 0, Format::D24S8, Pool::Managed));
    EXPECT_FALSE(device().CreateTexture(4, 4, 1, Usage::RenderTarget, Format::L8, Pool::Default));
    EXPECT_FALSE(device().CreateTexture(4, 4, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Managed));
    EXPECT_FALSE(device().CreateTexture(1u << 20, 4, 1, 0, Format::A8R8G8B8, Pool::Managed));
    auto target = MakeTarget(device(), 4, 4);
    LockedRect locked;
    EXPECT_FALSE(target->LockRect(0, locked, nullptr, 0)) << "render targets live on the GPU only";
    auto dynamic = device().CreateTexture(4, 4, 1, Usage::Dynamic, Format::A8R8G8B8, Pool::Default);
    EXPECT_TRUE(dynamic->LockRect(0, locked, nullptr, Lock::Discard));
    EXPECT_TRUE(dynamic->UnlockRect(0));
}

}  // namespace
}  // namespace vt::gfx::testing
