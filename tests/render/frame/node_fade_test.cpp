// The node transition's picture on the headless device: the captured frame
// drawn over the next one at an opacity, and the half-second fade the node
// loader drives with its clock.
#include <gtest/gtest.h>

#include <memory>

#include "core/camera/camera_controller.h"
#include "core/camera/screen_size.h"
#include "core/hierarchy/transform_state.h"
#include "render/frame/node_fade.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "tests/render/quad_drawable.h"
#include "tests/render/render_state_fixture.h"

namespace vt {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kGreen = 0xFF00FF00;

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float weightOfA)
{
    std::uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(ca * weightOfA + cb * (1 - weightOfA) + 0.5f) << shift;
    }
    return out;
}

class NodeFadeTest : public testing::RenderStateTest {
protected:
    void SetUp() override
    {
        RenderStateTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The frame draw leaves these on, as the fade finds them.
        cache->SetAlphaBlendAndTest(true, true);
        declaration = testing::MakeColouredDeclaration(device());
        screen.SetSize(testing::kBackBufferWidth, testing::kBackBufferHeight);
        fade = std::make_unique<TVNodeFadeRenderer>(device(), *cache, transforms, cameras, &screen);
    }

    // The old node: red in the top-left quarter, blue elsewhere.
    void DrawOldNode()
    {
        device().Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kBlue, 1.0f, 0);
        testing::DrawColouredQuad(device(), *cache, transforms, *declaration, -1, 1, 0, 0, 0.5f, kRed);
    }
    // The new node: all green.
    void DrawNewNode() { device().Clear({}, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kGreen, 1.0f, 0); }

    std::uint32_t TopLeft() { return ReadBackBuffer().At(4, 4); }
    std::uint32_t BottomRight() { return ReadBackBuffer().At(testing::kBackBufferWidth - 4, testing::kBackBufferHeight - 4); }

    TVEventRegistry events;
    TVCameraController cameras{&events, transforms, nullptr};
    TVScreenSize screen{&events};
    std::unique_ptr<gfx::VertexDeclaration> declaration;
    std::unique_ptr<TVNodeFadeRenderer> fade;
};

TEST_F(NodeFadeTest, DrawsTheCapturedFrameOverTheNewOneAtItsOpacity)
{
    DrawOldNode();
    fade->CaptureFrame();
    ASSERT_TRUE(fade->HasCapture());

    DrawNewNode();
    fade->DrawFade(0.5f);
    EXPECT_TRUE(testing::NearArgb(TopLeft(), Mix(kRed, kGreen, 0.5f), 3));
    EXPECT_TRUE(testing::NearArgb(BottomRight(), Mix(kBlue, kGreen, 0.5f), 3));

    // At full opacity the old frame comes back the right way round.
    DrawNewNode();
    fade->DrawFade(1.0f);
    EXPECT_TRUE(testing::NearArgb(TopLeft(), kRed, 1));
    EXPECT_TRUE(testing::NearArgb(BottomRight(), kBlue, 1));
    EXPECT_TRUE(testing::NearArgb(ReadBackBuffer().At(testing::kBackBufferWidth - 4, 4), kBlue, 1));
    EXPECT_TRUE(testing::NearArgb(ReadBackBuffer().At(4, testing::kBackBufferHeight - 4), kBlue, 1));

    // The fade leaves the view camera current.
    EXPECT_EQ(&cameras.GetCurrentCamera(), &cameras.GetViewCamera());
}

TEST_F(NodeFadeTest, TheOldFrameFadesOutOverHalfASecond)
{
    DrawOldNode();
    fade->CaptureFrame();

    // The node loader's stepping: the first frame after the load starts the
    // fade at 0.001, each later one adds twice the seconds since the last,
    // up to 1; the picture's opacity is what remains.
    double now = 100.0;
    double fadeStart = now;
    double weight = 0;
    std::vector<std::uint32_t> reds;
    for (int frame = 0; frame < 5; ++frame) {
        const double dt = now - fadeStart;
        fadeStart = now;
        weight = weight == 0 ? 0.001 : std::min(1.0, weight + 2 * dt);
        DrawNewNode();
        fade->DrawFade(static_cast<float>(1 - weight));
        const std::uint32_t pixel = TopLeft();
        EXPECT_TRUE(testing::NearArgb(pixel, Mix(kRed, kGreen, static_cast<float>(1 - weight)), 3))
            << "frame " << frame << " at " << (now - 100.0) << " s";
        reds.push_back((pixel >> 16) & 0xFF);
        now += 0.125;
    }
    // The weight reaches 1 in the frame half a second after the first step:
    // only the new node is left.
    EXPECT_EQ(now - 0.125, 100.5);
    EXPECT_EQ(weight, 1.0);
    EXPECT_EQ(TopLeft(), kGreen);
    for (std::size_t i = 1; i < reds.size(); ++i)
        EXPECT_LT(reds[i], reds[i - 1]);
}

TEST_F(NodeFadeTest, NothingIsDrawnWithoutACapture)
{
    DrawNewNode();
    fade->DrawFade(1.0f);
    EXPECT_EQ(TopLeft(), kGreen);
}

TEST_F(NodeFadeTest, TheCaptureFollowsTheScreenSize)
{
    DrawOldNode();
    fade->CaptureFrame();
    screen.SetSize(testing::kBackBufferWidth / 2, testing::kBackBufferHeight / 2);
    ASSERT_NE(fade->CaptureTexture(), nullptr);
    EXPECT_EQ(fade->CaptureTexture()->Width(), testing::kBackBufferWidth / 2);
    EXPECT_EQ(fade->CaptureTexture()->Height(), testing::kBackBufferHeight / 2);
    // The picture of the old size is gone: nothing to draw until the next
    // capture.
    EXPECT_FALSE(fade->HasCapture());
    DrawNewNode();
    fade->DrawFade(1.0f);
    EXPECT_EQ(TopLeft(), kGreen);

    DrawOldNode();
    fade->CaptureFrame();
    DrawNewNode();
    fade->DrawFade(1.0f);
    EXPECT_TRUE(testing::NearArgb(TopLeft(), kRed, 1));
    EXPECT_TRUE(testing::NearArgb(BottomRight(), kBlue, 1));
}

}  // namespace
}  // namespace vt
