// Clears, read-back orientation, render targets and the viewport and scissor
// rules that come with them.

#include <gtest/gtest.h>

#include "tests/platform/gfx/headless_device.h"

namespace vt::gfx::testing {
namespace {

using ClearTest = HeadlessDeviceTest;

// An empty rectangle list makes the clear cover the current viewport, so this test relies on the
// fixture starting with a viewport over the whole back buffer. 0xFF123456 has a different value in
// each channel, so swapped channels show up there even where a grey or a symmetric colour would
// hide them.
TEST_F(ClearTest, ClearFillsTheBackBufferWithTheColour)
{
    for (const Color colour : {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF123456u, 0xFFFFFFFFu}) {
        ASSERT_TRUE(device().Clear({}, ClearFlags::Target, colour, 1.0f, 0));
        const Image image = ReadBackBuffer();
        ASSERT_EQ(image.width, kWidth);
        ASSERT_EQ(image.height, kHeight);
        // The texels are counted rather than checked one at a time, so a wrong clear gives one
        // failure per colour and not one per texel.
        std::size_t wrong = 0;
        for (const std::uint32_t texel : image.texels)
            wrong += texel != colour;
        EXPECT_EQ(wrong, 0u) << std::hex << colour;
    }
}

// Each case clears everything to black and then clears to green through its own limits. Green at
// two opposite corners and black just outside show where the edges lie and that y counts from the
// top.
TEST_F(ClearTest, ClearCoversTheViewportOrTheGivenRectanglesWithYFromTheTop)
{
    struct Case {
        const char* name;
        // A viewport is x, y, width, height and a depth range, while a Rect is left, top, right,
        // bottom with the last two exclusive. The viewport {100, 50, 200, 100} therefore covers
        // the Rect {100, 50, 300, 150}.
        Viewport viewport;
        std::vector<Rect> rects;
        bool scissor;
        Rect scissorRect;
        Rect expected;  // the area that turns green
    };
    // The expected area is the intersection of all the limits. In the third case the viewport
    // spans x 0 to 50 and y 20 to 50 and the rectangle starts at x 10, which leaves {10, 20, 50,
    // 50}. The scissor case runs past the surface and is cut to 800 x 450.
    const Case cases[] = {
        {"viewport", {100, 50, 200, 100, 0, 1}, {}, false, {}, {100, 50, 300, 150}},
        {"rectangle", {0, 0, kWidth, kHeight, 0, 1}, {{0, 0, 800, 10}}, false, {}, {0, 0, 800, 10}},
        {"rectangle cut by the viewport", {0, 20, 50, 30, 0, 1}, {{10, 0, 800, 450}}, false, {}, {10, 20, 50, 50}},
        {"scissor", {0, 0, kWidth, kHeight, 0, 1}, {}, true, {700, 400, 900, 500}, {700, 400, 800, 450}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The black clear must reach the whole buffer, so the viewport and scissor narrowed by the
        // previous case have to be gone before it.
        device().Reset();
        device().Clear({}, ClearFlags::Target, 0xFF000000, 1, 0);
        device().SetViewport(c.viewport);
        device().SetRenderState(RenderState::ScissorTestEnable, c.scissor);
        device().SetScissorRect(c.scissorRect);
        device().Clear(c.rects, ClearFlags::Target, 0xFF00FF00, 1, 0);
        const Image image = ReadBackBuffer();
        // Right and bottom are exclusive, so the last green texel is one less in each: (299, 149)
        // for the first case.
        for (const auto& [x, y] : {std::pair{c.expected.left, c.expected.top},
                                   std::pair{c.expected.right - 1, c.expected.bottom - 1}})
            EXPECT_EQ(image.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)), 0xFF00FF00u) << x << "," << y;
        const auto left = static_cast<std::uint32_t>(c.expected.left);
        const auto top = static_cast<std::uint32_t>(c.expected.top);
        const auto bottom = static_cast<std::uint32_t>(c.expected.bottom);
        // There is a neighbour to test only where the area stops short of the surface edge. The
        // check also keeps the unsigned left - 1 from wrapping when left is 0.
        if (left > 0) {
            EXPECT_EQ(image.At(left - 1, top), 0xFF000000u);
        }
        if (bottom < kHeight) {
            EXPECT_EQ(image.At(left, bottom), 0xFF000000u);
        }
    }
}

// Drawing with y up in clip space puts the top of the picture in the first
// row read back, on the back buffer and on a texture target alike.
TEST_F(ClearTest, ReadBackIsTopDownOnEveryTarget)
{
    auto target = device().CreateTexture(64, 32, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default);
    ASSERT_TRUE(target);
    for (Surface* surface : {device().GetBackBuffer(), target->GetSurfaceLevel(0)}) {
        ASSERT_TRUE(device().SetRenderTarget(0, surface));
        // The clear comes after the target change because that change resets the viewport to the
        // whole of the new surface.
        device().Clear({}, ClearFlags::Target, 0xFF000000, 1, 0);
        UsePlainState();
        DrawQuad(-1, 1, 0, 0, 0.5f, 0xFFFF0000);  // top-left quarter
        const Image image = Read(surface);
        const std::uint32_t w = image.width, h = image.height;
        // The probes sit on both sides of the quarter's edges. On the 64 x 32 texture (31, 15) is
        // the last red texel, (32, 15) is the first black one to its right and (0, 16) is black in
        // the first row below.
        EXPECT_EQ(image.At(0, 0), 0xFFFF0000u);
        EXPECT_EQ(image.At(w / 2 - 1, h / 2 - 1), 0xFFFF0000u);
        EXPECT_EQ(image.At(w / 2, h / 2 - 1), 0xFF000000u);
        EXPECT_EQ(image.At(0, h / 2), 0xFF000000u);
        EXPECT_EQ(image.At(w - 1, h - 1), 0xFF000000u);
    }
}

TEST_F(ClearTest, SettingARenderTargetResetsViewportAndScissorToTheWholeSurface)
{
    auto target = device().CreateTexture(64, 32, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default);
    ASSERT_TRUE(target);
    // The depth range is narrowed as well, since the reset has to bring it back to 0 to 1 along
    // with the size.
    device().SetViewport({10, 10, 20, 20, 0.25f, 0.5f});
    device().SetScissorRect({1, 2, 3, 4});
    ASSERT_TRUE(device().SetRenderTarget(0, target->GetSurfaceLevel(0)));
    EXPECT_EQ(device().GetViewport(), (Viewport{0, 0, 64, 32, 0, 1}));
    EXPECT_EQ(device().GetScissorRect(), (Rect{0, 0, 64, 32}));

    // Narrowed again so that the way back to the larger back buffer is tested too; the scissor
    // still holds the texture's 64 x 32 at this point.
    device().SetViewport({5, 5, 5, 5, 0, 1});
    ASSERT_TRUE(device().SetRenderTarget(0, device().GetBackBuffer()));
    EXPECT_EQ(device().GetViewport(), (Viewport{0, 0, kWidth, kHeight, 0, 1}));
    EXPECT_EQ(device().GetScissorRect(), (Rect{0, 0, 800, 450}));

    // The reset viewport is the one the next clear uses.
    device().SetRenderState(RenderState::ScissorTestEnable, 1);
    // With the scissor test on, a scissor left at 64 x 32 or a viewport left at 5 x 5 would keep
    // this clear from the far corner probed below.
    device().Clear({}, ClearFlags::Target, 0xFF0000FF, 1, 0);
    const Image image = ReadBackBuffer();
    EXPECT_EQ(image.At(0, 0), 0xFF0000FFu);
    EXPECT_EQ(image.At(kWidth - 1, kHeight - 1), 0xFF0000FFu);
}

// Each call has one reason to be refused: a managed texture made without render target usage, a
// depth format, and a target index other than 0. The back buffer must still be bound afterwards.
TEST_F(ClearTest, RenderTargetsRefuseSurfacesThatCannotBeDrawnInto)
{
    auto managed = device().CreateTexture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed);
    auto depth = device().CreateDepthStencilSurface(8, 8, Format::D24S8);
    EXPECT_FALSE(device().SetRenderTarget(0, managed->GetSurfaceLevel(0)));
    EXPECT_FALSE(device().SetRenderTarget(0, depth.get()));
    EXPECT_FALSE(device().SetRenderTarget(1, device().GetBackBuffer()));
    EXPECT_EQ(device().GetRenderTarget(0), device().GetBackBuffer());
}

TEST_F(ClearTest, ViewportPlacesDrawingFromTheTopOnEveryTarget)
{
    auto target = device().CreateTexture(64, 32, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default);
    for (Surface* surface : {device().GetBackBuffer(), target->GetSurfaceLevel(0)}) {
        ASSERT_TRUE(device().SetRenderTarget(0, surface));
        device().Clear({}, ClearFlags::Target, 0xFF000000, 1, 0);
        // Set after the target change, which would overwrite it, and after the clear, which would
        // otherwise paint only this area black.
        device().SetViewport({4, 2, 8, 6, 0, 1});
        UsePlainState();
        DrawQuad(-1, 1, 1, -1, 0.5f, 0xFF00FF00);
        const Image image = Read(surface);
        // The full clip-space quad shrinks to columns 4 to 11 and rows 2 to 7. Counted from the
        // bottom of the 32-row texture, the same viewport would land on rows 24 to 29 and miss
        // these probes.
        EXPECT_EQ(image.At(4, 2), 0xFF00FF00u);
        EXPECT_EQ(image.At(11, 7), 0xFF00FF00u);
        EXPECT_EQ(image.At(3, 2), 0xFF000000u);
        EXPECT_EQ(image.At(4, 1), 0xFF000000u);
        EXPECT_EQ(image.At(4, 8), 0xFF000000u);
        EXPECT_EQ(image.At(12, 7), 0xFF000000u);
    }
}

TEST_F(ClearTest, ScissorCutsDrawingFromTheTopOnEveryTarget)
{
    auto target = device().CreateTexture(64, 32, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default);
    for (Surface* surface : {device().GetBackBuffer(), target->GetSurfaceLevel(0)}) {
        ASSERT_TRUE(device().SetRenderTarget(0, surface));
        // The scissor test may still be on from the first pass, but the target change has just
        // widened the scissor to the whole surface, so this clear still reaches every texel.
        device().Clear({}, ClearFlags::Target, 0xFF000000, 1, 0);
        device().SetRenderState(RenderState::ScissorTestEnable, 1);
        device().SetScissorRect({2, 3, 6, 9});
        UsePlainState();
        DrawQuad(-1, 1, 1, -1, 0.5f, 0xFF00FF00);
        const Image image = Read(surface);
        // The scissor cuts the quad without moving it: right 6 and bottom 9 are exclusive, so
        // columns 2 to 5 and rows 3 to 8 stay green.
        EXPECT_EQ(image.At(2, 3), 0xFF00FF00u);
        EXPECT_EQ(image.At(5, 8), 0xFF00FF00u);
        EXPECT_EQ(image.At(1, 3), 0xFF000000u);
        EXPECT_EQ(image.At(2, 2), 0xFF000000u);
        EXPECT_EQ(image.At(6, 8), 0xFF000000u);
        EXPECT_EQ(image.At(5, 9), 0xFF000000u);
    }
}

}  // namespace
}  // namespace vt::gfx::testing
