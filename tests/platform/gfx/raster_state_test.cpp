// Depth, stencil, blending, alpha test and culling, each against what
// Direct3D draws for the same states.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/platform/gfx/headless_device.h"

namespace vt::gfx::testing {
namespace {

using RasterStateTest = HeadlessDeviceTest;

// Opaque, because the back buffer has no alpha of its own and reads back with 0xFF.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlack = 0xFF000000;

TEST_F(RasterStateTest, DepthTestKeepsDirect3DDepthRangeAndFunctions)
{
    struct Case {
        const char* name;
        float firstZ;
        // Whether the first, red quad stores its depth. If not, the second is compared with the
        // cleared 1.0.
        bool firstWrites;
        Cmp func;
        float secondZ;
        std::uint32_t expected;
    };
    // In the row without depth write, 0.5 passes against 1.0; had 0.3 been stored it would fail
    // and leave red. The two clipped rows use Always, so that the depth function cannot be what
    // rejects the quad.
    const Case cases[] = {
        {"nearer passes less", 0.5f, true, Cmp::Less, 0.3f, kGreen},
        {"farther fails less", 0.3f, true, Cmp::Less, 0.5f, kRed},
        {"farther passes greater", 0.3f, true, Cmp::Greater, 0.5f, kGreen},
        {"equal passes equal", 0.5f, true, Cmp::Equal, 0.5f, kGreen},
        {"equal fails less", 0.5f, true, Cmp::Less, 0.5f, kRed},
        {"never", 0.5f, true, Cmp::Never, 0.3f, kRed},
        {"always", 0.3f, true, Cmp::Always, 0.9f, kGreen},
        {"no depth write leaves 1.0", 0.3f, false, Cmp::Less, 0.5f, kGreen},
        {"z 0 is the near plane and drawn", 0.5f, true, Cmp::Less, 0.0f, kGreen},
        {"z below 0 is clipped", 0.5f, true, Cmp::Always, -0.01f, kRed},
        {"z above 1 is clipped", 0.5f, true, Cmp::Always, 1.01f, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device().Clear({}, ClearFlags::Target | ClearFlags::ZBuffer, kBlack, 1.0f, 0);
        UsePlainState();
        device().SetRenderState(RenderState::ZEnable, 1);
        // The first quad must land whatever the case's function is, so it is drawn with Always and
        // the function under test is set for the second one only.
        device().SetRenderState(RenderState::ZFunc, Value(Cmp::Always));
        device().SetRenderState(RenderState::ZWriteEnable, c.firstWrites);
        DrawQuad(-1, 1, 1, -1, c.firstZ, kRed);
        // Writing is turned on again so that firstWrites affects the first quad alone.
        device().SetRenderState(RenderState::ZWriteEnable, 1);
        device().SetRenderState(RenderState::ZFunc, Value(c.func));
        DrawQuad(-1, 1, 1, -1, c.secondZ, kGreen);
        EXPECT_EQ(ReadBackBuffer().At(400, 225), c.expected);
    }
}

TEST_F(RasterStateTest, DepthTestIsOffWithoutADepthSurface)
{
    // Depth is cleared to 0.0 so that a less or less-equal test, if it still ran, would reject the
    // quad at 0.5.
    device().Clear({}, ClearFlags::Target | ClearFlags::ZBuffer, kBlack, 0.0f, 0);
    UsePlainState();
    // Left enabled, so the missing surface is the one thing that can switch the test off.
    device().SetRenderState(RenderState::ZEnable, 1);
    device().SetDepthStencilSurface(nullptr);
    DrawQuad(-1, 1, 1, -1, 0.5f, kGreen);
    EXPECT_EQ(ReadBackBuffer().At(10, 10), kGreen);
}

TEST_F(RasterStateTest, StencilMasksWhatALaterDrawTouches)
{
    struct Case {
        Cmp func;
        std::uint32_t ref;
        // After the marking draw the stencil is 1 on the left and 0 on the right.
        std::uint32_t left, right;  // expected colours over the marked and the unmarked half
    };
    // The reference is the left operand. Less with 0 passes on the left as 0 < 1 and fails on the
    // right as 0 < 0; Greater with 1 fails on the left as 1 > 1 and passes on the right as 1 > 0.
    const Case cases[] = {
        {Cmp::Equal, 1, kGreen, kBlack},
        {Cmp::NotEqual, 1, kBlack, kGreen},
        {Cmp::Less, 0, kGreen, kBlack},  // ref < stencil
        {Cmp::Greater, 1, kBlack, kGreen},
        {Cmp::Always, 7, kGreen, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.func));
        device().Clear({}, ClearFlags::Target | ClearFlags::Stencil, kBlack, 1.0f, 0);
        UsePlainState();
        device().SetRenderState(RenderState::StencilEnable, 1);
        device().SetRenderState(RenderState::StencilFunc, Value(Cmp::Always));
        device().SetRenderState(RenderState::StencilPass, Value(StencilOp::Replace));
        device().SetRenderState(RenderState::StencilRef, 1);
        // With colour off, the marking quad changes the stencil only; otherwise its red would show
        // wherever the second draw is masked out.
        device().SetRenderState(RenderState::ColorWriteEnable, 0);
        DrawQuad(-1, 1, 0, -1, 0.5f, kRed);  // marks the left half, draws nothing
        device().SetRenderState(RenderState::ColorWriteEnable, ColorWrite::All);
        // The second draw must test the marks without changing them.
        device().SetRenderState(RenderState::StencilPass, Value(StencilOp::Keep));
        device().SetRenderState(RenderState::StencilFunc, Value(c.func));
        device().SetRenderState(RenderState::StencilRef, c.ref);
        DrawQuad(-1, 1, 1, -1, 0.5f, kGreen);
        const Image image = ReadBackBuffer();
        EXPECT_EQ(image.At(100, 200), c.left);
        EXPECT_EQ(image.At(700, 200), c.right);
    }
}

// Direct3D's blend equation on 8-bit channels.
std::array<double, 4> Channels(std::uint32_t argb)
{
    // The order becomes red, green, blue, alpha, so index 3 is alpha everywhere below: 0x80C0A020
    // gives about (0.753, 0.627, 0.125, 0.502).
    return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
            ((argb >> 24) & 0xFF) / 255.0};
}

// The factor each channel is multiplied by. The same function serves source and destination, which
// is why it takes both colours.
std::array<double, 4> Factor(Blend f, const std::array<double, 4>& s, const std::array<double, 4>& d,
                             const std::array<double, 4>& constant)
{
    switch (f) {
    case Blend::Zero:
        return {0, 0, 0, 0};
    case Blend::One:
        return {1, 1, 1, 1};
    case Blend::SrcColor:
        return s;
    case Blend::InvSrcColor:
        return {1 - s[0], 1 - s[1], 1 - s[2], 1 - s[3]};
    case Blend::SrcAlpha:
        return {s[3], s[3], s[3], s[3]};
    case Blend::InvSrcAlpha:
        return {1 - s[3], 1 - s[3], 1 - s[3], 1 - s[3]};
    case Blend::DestAlpha:
        return {d[3], d[3], d[3], d[3]};
    case Blend::InvDestAlpha:
        return {1 - d[3], 1 - d[3], 1 - d[3], 1 - d[3]};
    case Blend::DestColor:
        return d;
    case Blend::InvDestColor:
        return {1 - d[0], 1 - d[1], 1 - d[2], 1 - d[3]};
    case Blend::BlendFactor:
        return constant;
    case Blend::InvBlendFactor:
        return {1 - constant[0], 1 - constant[1], 1 - constant[2], 1 - constant[3]};
    // The saturated source alpha: min(source alpha, 1 - destination alpha) for colour and 1 for
    // alpha. With alphas 0x80 and 0x60 that is min(0.502, 0.624) = 0.502. BothSrcAlpha lands here
    // as well, but ExpectedBlend replaces that result.
    default: {
        const double f2 = std::min(s[3], 1 - d[3]);
        return {f2, f2, f2, 1};
    }
    }
}

std::uint32_t ExpectedBlend(Blend src, Blend dst, BlendOp op, std::uint32_t source, std::uint32_t dest,
                            std::uint32_t constant)
{
    const auto s = Channels(source), d = Channels(dest), k = Channels(constant);
    auto fs = Factor(src, s, d, k), fd = Factor(dst, s, d, k);
    // This source factor decides both sides, so the destination factor passed in is ignored; the
    // table pairs it with One to check that.
    if (src == Blend::BothSrcAlpha) {
        fs = Factor(Blend::SrcAlpha, s, d, k);
        fd = Factor(Blend::InvSrcAlpha, s, d, k);
    }
    std::array<std::uint32_t, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        const double a = s[i] * fs[i], b = d[i] * fd[i];
        double r = 0;
        switch (op) {
        case BlendOp::Add:
            r = a + b;
            break;
        case BlendOp::Subtract:
            r = a - b;
            break;
        case BlendOp::RevSubtract:
            r = b - a;
            break;
        // Min and Max work on the plain colours and leave the factors out, hence s and d instead
        // of a and b.
        case BlendOp::Min:
            r = std::min(s[i], d[i]);
            break;
        case BlendOp::Max:
            r = std::max(s[i], d[i]);
            break;
        }
        // Cut before rounding, as the target cannot hold more: red 0xC0 + 0x40 is 256 and becomes
        // 255, while blue 0x20 - 0x80 is negative and becomes 0.
        out[i] = static_cast<std::uint32_t>(std::lround(std::clamp(r, 0.0, 1.0) * 255));
    }
    return out[3] << 24 | out[0] << 16 | out[1] << 8 | out[2];
}

TEST_F(RasterStateTest, BlendFactorsAndOperationsMatchDirect3D)
{
    struct Case {
        Blend src, dst;
        BlendOp op;
    };
    const Case cases[] = {
        {Blend::One, Blend::Zero, BlendOp::Add},
        {Blend::SrcAlpha, Blend::InvSrcAlpha, BlendOp::Add},
        {Blend::One, Blend::One, BlendOp::Add},
        {Blend::Zero, Blend::SrcColor, BlendOp::Add},
        {Blend::DestColor, Blend::Zero, BlendOp::Add},
        {Blend::DestAlpha, Blend::InvDestAlpha, BlendOp::Add},
        {Blend::InvSrcColor, Blend::InvDestColor, BlendOp::Add},
        {Blend::BothSrcAlpha, Blend::One, BlendOp::Add},
        {Blend::BlendFactor, Blend::InvBlendFactor, BlendOp::Add},
        {Blend::SrcAlphaSat, Blend::One, BlendOp::Add},
        {Blend::One, Blend::One, BlendOp::Subtract},
        {Blend::One, Blend::One, BlendOp::RevSubtract},
        {Blend::One, Blend::One, BlendOp::Min},
        {Blend::One, Blend::One, BlendOp::Max},
    };
    // Alphas that are neither 0 nor 1 and differ from one another, so that mixing up source,
    // destination and constant alpha gives another colour.
    constexpr std::uint32_t kSource = 0x80C0A020, kDest = 0x60406080, kConstant = 0x40808020;
    // A target with stored alpha is needed, because the back buffer reads its destination alpha as
    // 1 and would hide the DestAlpha factors.
    auto target = device().CreateTexture(4, 4, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default);
    ASSERT_TRUE(device().SetRenderTarget(0, target->GetSurfaceLevel(0)));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << Value(c.src) << " " << Value(c.dst) << " op " << Value(c.op));
        // The clear colour is the destination of the blend, so it has to be renewed for each case.
        device().Clear({}, ClearFlags::Target, kDest, 1.0f, 0);
        UsePlainState();
        device().SetRenderState(RenderState::AlphaBlendEnable, 1);
        device().SetRenderState(RenderState::SrcBlend, Value(c.src));
        device().SetRenderState(RenderState::DestBlend, Value(c.dst));
        device().SetRenderState(RenderState::BlendOp, Value(c.op));
        // Set for every case, though just the two BlendFactor modes read it.
        device().SetRenderState(RenderState::BlendFactor, kConstant);
        DrawQuad(-1, 1, 1, -1, 0.5f, kSource);
        EXPECT_TRUE(NearArgb(Read(target->GetSurfaceLevel(0)).At(1, 1),
                             ExpectedBlend(c.src, c.dst, c.op, kSource, kDest, kConstant), 1));
    }
}

TEST_F(RasterStateTest, DestinationAlphaOfTheBackBufferReadsAsOne)
{
    // The back buffer is X8R8G8B8: whatever alpha the GL buffer holds, blends
    // read 1.
    device().Clear({}, ClearFlags::Target, 0x00404040, 1.0f, 0);
    UsePlainState();
    device().SetRenderState(RenderState::AlphaBlendEnable, 1);
    // With a destination alpha of 1 the source replaces the picture entirely. If the cleared alpha
    // of 0 were used, the grey 0x404040 would stay instead.
    device().SetRenderState(RenderState::SrcBlend, Value(Blend::DestAlpha));
    device().SetRenderState(RenderState::DestBlend, Value(Blend::InvDestAlpha));
    DrawQuad(-1, 1, 1, -1, 0.5f, 0x80C0A020);
    EXPECT_EQ(ReadBackBuffer().At(3, 3), 0xFFC0A020u);
}

TEST_F(RasterStateTest, AlphaTestComparesEachFunctionWithTheReference)
{
    constexpr std::uint32_t kAlpha = 0x80;
    // Walks the enumeration by value, which relies on Never to Always being consecutive.
    for (std::uint32_t func = Value(Cmp::Never); func <= Value(Cmp::Always); ++func) {
        // One below, equal to and one above the alpha drawn, enough to tell the eight functions
        // apart.
        for (const std::uint32_t ref : {0x7Fu, 0x80u, 0x81u}) {
            // The expectation is spelled out with the drawn alpha on the left and the reference on
            // the right. This is the reverse of the stencil test, where the reference comes first.
            bool passes = false;
            switch (static_cast<Cmp>(func)) {
            case Cmp::Never:
                passes = false;
                break;
            case Cmp::Less:
                passes = kAlpha < ref;
                break;
            case Cmp::Equal:
                passes = kAlpha == ref;
                break;
            case Cmp::LessEqual:
                passes = kAlpha <= ref;
                break;
            case Cmp::Greater:
                passes = kAlpha > ref;
                break;
            case Cmp::NotEqual:
                passes = kAlpha != ref;
                break;
            case Cmp::GreaterEqual:
                passes = kAlpha >= ref;
                break;
            case Cmp::Always:
                passes = true;
                break;
            }
            SCOPED_TRACE(::testing::Message() << "func " << func << " ref " << ref);
            device().Clear({}, ClearFlags::Target, kBlack, 1.0f, 0);
            UsePlainState();
            device().SetRenderState(RenderState::AlphaTestEnable, 1);
            device().SetRenderState(RenderState::AlphaFunc, func);
            device().SetRenderState(RenderState::AlphaRef, ref);
            // Alpha takes part in the test only. Blending is not enabled here, so a pixel that
            // passes is full green.
            DrawQuad(-1, 1, 1, -1, 0.5f, kAlpha << 24 | 0x00FF00);
            EXPECT_EQ(ReadBackBuffer().At(50, 50), passes ? kGreen : kBlack);
        }
    }
    // Off, nothing is tested.
    device().Clear({}, ClearFlags::Target, kBlack, 1.0f, 0);
    device().SetRenderState(RenderState::AlphaTestEnable, 0);
    // Never would reject any pixel and the quad's alpha is 0, so green can appear only if the test
    // is really skipped.
    device().SetRenderState(RenderState::AlphaFunc, Value(Cmp::Never));
    DrawQuad(-1, 1, 1, -1, 0.5f, 0x0000FF00);
    EXPECT_EQ(ReadBackBuffer().At(50, 50), kGreen);
}

TEST_F(RasterStateTest, CullingKeepsDirect3DWindingOnEveryTarget)
{
    // Seen on the picture: top-left, top-right, bottom-left runs clockwise.
    const Vertex clockwise[3] = {
        {-1, 1, 0.5f, kGreen, 0, 0}, {1, 1, 0.5f, kGreen, 0, 0}, {-1, -1, 0.5f, kGreen, 0, 0}};
    // Swapping the last two corners reverses the winding and covers the same pixels.
    const Vertex counterClockwise[3] = {clockwise[0], clockwise[2], clockwise[1]};
    struct Case {
        Cull mode;
        bool clockwiseDrawn, counterClockwiseDrawn;
    };
    // The mode names the winding that is removed, not the one that is kept: CW leaves the
    // counter-clockwise triangle.
    const Case cases[] = {{Cull::None, true, true}, {Cull::CW, false, true}, {Cull::CCW, true, false}};
    auto target = device().CreateTexture(64, 32, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default);
    // GL counts rows from the bottom, so drawing may have to be flipped for one kind of target. A
    // flip also reverses the winding, and the front face has to follow it; checking both kinds
    // catches a mismatch.
    for (Surface* surface : {device().GetBackBuffer(), target->GetSurfaceLevel(0)}) {
        ASSERT_TRUE(device().SetRenderTarget(0, surface));
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "cull " << Value(c.mode)
                                              << (surface == device().GetBackBuffer() ? " back buffer" : " texture"));
            for (const bool cw : {true, false}) {
                device().Clear({}, ClearFlags::Target, kBlack, 1.0f, 0);
                UsePlainState();
                device().SetRenderState(RenderState::CullMode, Value(c.mode));
                const Vertex* v = cw ? clockwise : counterClockwise;
                DrawTriangle(v[0], v[1], v[2]);
                const bool drawn = cw ? c.clockwiseDrawn : c.counterClockwiseDrawn;
                // The pixel lies near the top-left corner, which both triangles contain, so black
                // means culled and not missed.
                EXPECT_EQ(Read(surface).At(2, 2), drawn ? kGreen : kBlack) << (cw ? "clockwise" : "counter-clockwise");
            }
        }
    }
}

}  // namespace
}  // namespace vt::gfx::testing
