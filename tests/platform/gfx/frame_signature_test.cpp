// The frame's signature: equal frames sign alike, whatever changes the
// picture changes it, and a probe signs without drawing.

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/gfx/headless_device.h"

namespace vt::gfx::testing {
namespace {

class FrameSignatureTest : public HeadlessDeviceTest {
protected:
    std::optional<std::uint64_t> Sign(const std::function<void()>& frame,
                                      Device::SignMode mode = Device::SignMode::Sign)
    {
        device().BeginSigning(mode);
        device().Clear({}, ClearFlags::Target, 0xFF000000, 1.0f, 0);
        frame();
        return device().EndSigning();
    }
};

TEST_F(FrameSignatureTest, EqualFramesSignAlikeAndEveryChangeOfThePictureShows)
{
    UsePlainState();
    auto texture = MakeTexture(Format::X8R8G8B8, 2, 2, [](std::uint32_t, std::uint32_t) { return 0xFF102030u; });
    const auto quad = [&](std::uint32_t colour) { return [this, colour] { DrawQuad(-1, 1, 0, 0, 0.5f, colour); }; };
    const auto first = Sign(quad(0xFFFF0000));
    ASSERT_TRUE(first);
    EXPECT_EQ(Sign(quad(0xFFFF0000)), first);
    // The vertices, a state, a texture bound, its contents, a matrix.
    EXPECT_NE(Sign(quad(0xFF00FF00)), first);
    device().SetRenderState(RenderState::AlphaBlendEnable, 1);
    EXPECT_NE(Sign(quad(0xFFFF0000)), first);
    device().SetRenderState(RenderState::AlphaBlendEnable, 0);
    EXPECT_EQ(Sign(quad(0xFFFF0000)), first);
    device().SetTexture(0, texture.get());
    const auto textured = Sign(quad(0xFFFF0000));
    EXPECT_NE(textured, first);
    LockedRect locked;
    ASSERT_TRUE(texture->LockRect(0, locked, nullptr, 0));
    ASSERT_TRUE(texture->UnlockRect(0));
    EXPECT_NE(Sign(quad(0xFFFF0000)), textured);
    const auto rewritten = Sign(quad(0xFFFF0000));
    EXPECT_EQ(Sign(quad(0xFFFF0000)), rewritten);
    Matrix4 view;
    view.at(3, 0) = 0.25f;
    device().SetTransform(TransformState::View, view);
    EXPECT_NE(Sign(quad(0xFFFF0000)), rewritten);
    device().SetTransform(TransformState::View, Matrix4{});
    EXPECT_EQ(Sign(quad(0xFFFF0000)), rewritten);
    // A texture made (or freed) between frames, even one not drawn with.
    auto other = MakeTexture(Format::X8R8G8B8, 1, 1, [](std::uint32_t, std::uint32_t) { return 0u; });
    EXPECT_NE(Sign(quad(0xFFFF0000)), rewritten);
}

TEST_F(FrameSignatureTest, AProbeSignsAsTheFrameWouldAndDrawsNothing)
{
    UsePlainState();
    const auto red = [this] { DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFF0000); };
    const auto drawn = Sign(red);
    EXPECT_EQ(ReadBackBuffer().At(4, 4), 0xFFFF0000u);
    device().Clear({}, ClearFlags::Target, 0xFF0000FF, 1.0f, 0);
    const std::uint64_t draws = device().Stats().draws;
    EXPECT_EQ(Sign(red, Device::SignMode::Probe), drawn);
    EXPECT_EQ(device().Stats().draws, draws);
    EXPECT_EQ(ReadBackBuffer().At(4, 4), 0xFF0000FFu);
    // A read-back cannot be probed: it fails and spoils the probe.
    device().BeginSigning(Device::SignMode::Probe);
    std::vector<std::byte> pixels(4 * 1024 * 1024);
    EXPECT_FALSE(device().ReadSurface(device().GetBackBuffer(), pixels, 4 * device().GetBackBuffer()->GetDesc().width));
    EXPECT_EQ(device().EndSigning(), std::nullopt);
    EXPECT_EQ(device().Signing(), Device::SignMode::Off);
}

// A probe that primes compiles the programs its draws need, draws no pixel,
// and leaves every state as the frame would: the frame drawn after it is the
// frame drawn without it, and compiles nothing more.
TEST_F(FrameSignatureTest, PrimingAProbeCompilesItsProgramsAndChangesNoPixel)
{
    UseFreshDevice();
    UsePlainState();
    auto texture = MakeTexture(Format::X8R8G8B8, 2, 2, [](std::uint32_t x, std::uint32_t) { return x ? 0xFF00FF00u : 0xFFFF0000u; });
    const auto frame = [&] {
        device().SetTexture(0, nullptr);
        DrawQuad(-1, 1, 0, 0, 0.5f, 0xFF2040C0);
        device().SetRenderState(RenderState::AlphaTestEnable, 1);
        DrawQuad(0, 1, 1, 0, 0.5f, 0xFF808080);
        UseTextureOnly(texture.get());
        DrawQuad(-1, 0, 1, -1, 0.5f, 0xFFFFFFFF);
        device().SetRenderState(RenderState::AlphaTestEnable, 0);
    };
    device().Clear({}, ClearFlags::Target, 0xFF000000, 1.0f, 0);
    const Image before = ReadBackBuffer();
    const std::size_t programs = device().ProgramCount();
    const std::uint64_t primed = device().PrimedDraws();
    device().BeginSigning(Device::SignMode::Probe);
    device().PrimeNewProgramsWhileProbing();
    UsePlainState();
    frame();
    const auto probed = device().EndSigning();
    EXPECT_GT(device().ProgramCount(), programs);
    EXPECT_GT(device().PrimedDraws(), primed);
    EXPECT_EQ(ReadBackBuffer().texels, before.texels);

    const std::size_t afterPriming = device().ProgramCount();
    UsePlainState();
    EXPECT_TRUE(Sign(frame));
    EXPECT_EQ(device().ProgramCount(), afterPriming);
    EXPECT_TRUE(probed);
    const Image shown = ReadBackBuffer();
    EXPECT_EQ(shown.At(4, 4), 0xFF2040C0u);
    EXPECT_EQ(shown.At(shown.width - 4, 4), 0xFF808080u);
    // Not primed: a plain probe compiles nothing.
    device().BeginSigning(Device::SignMode::Probe);
    UsePlainState();
    device().SetRenderState(RenderState::FogEnable, 1);
    DrawQuad(-1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
    device().EndSigning();
    device().SetRenderState(RenderState::FogEnable, 0);
    EXPECT_EQ(device().ProgramCount(), afterPriming);
}

}  // namespace
}  // namespace vt::gfx::testing
