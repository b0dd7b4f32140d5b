// Render targets on the headless device: lazy creation, nesting with the
// surfaces and pixel offsets put back, depth surfaces, failures, and targets
// that follow the back-buffer size.
#include "render/texture/render_target.h"

#include <gtest/gtest.h>

#include "core/log.h"
#include "testkit/support/temp_dir.h"
#include "tests/render/render_device_fixture.h"

namespace vt {
namespace {

using gfx::Format;
constexpr std::uint32_t kWidth = testing::kBackBufferWidth;
constexpr std::uint32_t kHeight = testing::kBackBufferHeight;

// Gives each test a render target context over the shared device, with a log file of its own and a
// transform state whose projection reveals the pixel offset in force. Targets refer to the
// context, so a test has to let go of its targets before TearDown; as locals of the test body they
// do.
class RenderTargetTest : public testing::RenderDeviceTest {
protected:
    void SetUp() override
    {
        RenderDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Errors go to a file in a temporary directory, where ErrorLogged reads them back.
        ASSERT_TRUE(TVLog::Open(logDir.Path()));
        TVLog::SetLevel(3);
        // A whole offset per pixel, so that the size it was set for reads back.
        transform.SetPixelOffsetScale(1);
        context = std::make_unique<TVRenderTargetContext>(device(), transform, &screen);
    }
    void TearDown() override
    {
        // The context goes while the log is still open, and before the next test resets the shared
        // device.
        context.reset();
        TVLog::Close();
    }

    // Only records the requests. The texture, and the depth surface if asked for, are made by the
    // first BeginRender.
    std::unique_ptr<TVRenderTarget> MakeTarget(std::uint32_t width, std::uint32_t height, bool depth = false)
    {
        auto target = std::make_unique<TVRenderTarget>(*context);
        target->SetWidth(width);
        target->SetHeight(height);
        target->SetFormat(Format::A8R8G8B8);
        target->SetDepthBuffer(depth);
        return target;
    }

    // The width the projection's pixel offset is set for.
    float OffsetWidth() const { return 1.0f / transform.Projection().m[2][0]; }

    // Reads the whole top level without row padding and picks the middle texel. For a 32 x 16
    // target that is index 8 * 32 + 16 = 272.
    std::uint32_t CentreOf(TVRenderTarget& target)
    {
        const std::uint32_t w = target.Width(), h = target.Height();
        std::vector<std::uint32_t> texels(std::size_t{w} * h);
        EXPECT_TRUE(device().ReadSurface(target.DeviceTexture()->GetSurfaceLevel(0),
                                         {reinterpret_cast<std::byte*>(texels.data()), texels.size() * 4}, w * 4));
        return texels[(h / 2) * w + w / 2];
    }

    // Whether an "ERROR: " line holds the text.
    static bool ErrorLogged(std::string_view text)
    {
        // The file is read afresh on each call, so it holds the errors of the whole test so far.
        const std::string log = testkit::ReadFileText(TVLog::FilePath());
        // Each search runs from one marker to the end of its line, so text on a neighbouring line
        // does not count. On a last line without a newline, substr simply takes what is left.
        for (auto at = log.find("ERROR: "); at != std::string::npos; at = log.find("ERROR: ", at + 1))
            if (log.substr(at, log.find('\n', at) - at).find(text) != std::string::npos)
                return true;
        return false;
    }

    // The context is declared last because it is built on the transform and the screen size, and
    // so is destroyed before them.
    testkit::TempDir logDir;
    TVTransformState transform;
    TVScreenSize screen{nullptr};
    std::unique_ptr<TVRenderTargetContext> context;
};

// The context knows no screen size until a target is constructed; making the target is enough,
// without beginning it.
TEST_F(RenderTargetTest, TheFirstTargetRecordsTheScreenSizeAndItsPixelOffset)
{
    EXPECT_EQ(context->ScreenWidth(), 0u);
    auto target = MakeTarget(64, 32);
    EXPECT_EQ(context->ScreenWidth(), kWidth);
    EXPECT_EQ(context->ScreenHeight(), kHeight);
    EXPECT_EQ(context->CurrentWidth(), kWidth);
    // With a scale of 1 the projection holds one over the width: 1/64 reads back as 64.
    EXPECT_FLOAT_EQ(OffsetWidth(), static_cast<float>(kWidth));
    // Made lazily.
    EXPECT_EQ(target->DeviceTexture(), nullptr);
}

// Begins two targets, one inside the other, and checks the surface, viewport and pixel offset at
// each step in and out. The outer one is twice the back buffer's size and the inner one half of
// it, so each level has a width of its own: 64, 128 and 32.
TEST_F(RenderTargetTest, NestedTargetsPutBackTheSurfacesAndPixelOffsetsTheyInterrupted)
{
    auto outer = MakeTarget(2 * kWidth, 2 * kHeight);
    auto inner = MakeTarget(32, 16);
    // Taken before anything begins, as these are the surfaces the last EndRender has to bring
    // back.
    gfx::Surface* const backBuffer = device().GetRenderTarget(0);
    gfx::Surface* const backDepth = device().GetDepthStencilSurface();

    ASSERT_TRUE(outer->BeginRender());
    EXPECT_EQ(device().GetRenderTarget(0), outer->DeviceTexture()->GetSurfaceLevel(0));
    // Larger than the back buffer's depth surface: drawn without depth.
    EXPECT_EQ(device().GetDepthStencilSurface(), nullptr);
    EXPECT_EQ(device().GetViewport().width, 2 * kWidth);
    EXPECT_FLOAT_EQ(OffsetWidth(), 2.0f * kWidth);
    // Clears colour alone, since no depth surface is set. The two targets get different colours so
    // that the read-back at the end can tell where each clear went.
    device().Clear({}, gfx::ClearFlags::Target, 0xFF0000FF, 1, 0);

    ASSERT_TRUE(inner->BeginRender());
    EXPECT_EQ(context->NestingCount(), 2u);
    EXPECT_EQ(context->Innermost(), inner.get());
    // The inner target would fit the back buffer's depth surface, but the outer one has left none
    // set, and it stays that way.
    EXPECT_EQ(device().GetDepthStencilSurface(), nullptr);
    EXPECT_FLOAT_EQ(OffsetWidth(), 32.0f);
    device().Clear({}, gfx::ClearFlags::Target, 0xFF00FF00, 1, 0);
    // Beginning a target drawn into already changes nothing.
    EXPECT_TRUE(inner->BeginRender());
    // The repeated begin adds no level, so a single EndRender still closes the inner target.
    EXPECT_EQ(context->NestingCount(), 2u);

    inner->EndRender();
    EXPECT_EQ(device().GetRenderTarget(0), outer->DeviceTexture()->GetSurfaceLevel(0));
    EXPECT_EQ(device().GetViewport().width, 2 * kWidth);
    EXPECT_FLOAT_EQ(OffsetWidth(), 2.0f * kWidth);
    outer->EndRender();
    EXPECT_EQ(device().GetRenderTarget(0), backBuffer);
    EXPECT_EQ(device().GetDepthStencilSurface(), backDepth);
    EXPECT_EQ(device().GetViewport().width, kWidth);
    EXPECT_FLOAT_EQ(OffsetWidth(), static_cast<float>(kWidth));
    EXPECT_EQ(context->NestingCount(), 0u);

    // Read after both have ended: the inner clear must not have touched the outer texture.
    EXPECT_EQ(CentreOf(*outer), 0xFF0000FFu);
    EXPECT_EQ(CentreOf(*inner), 0xFF00FF00u);
}

// Targets end from the inside out even when the caller ends or destroys the outer one first, so
// none is left active above a target that is gone.
TEST_F(RenderTargetTest, EndingAnOuterTargetOrDestroyingAnActiveOneEndsTheTargetsInsideIt)
{
    auto outer = MakeTarget(128, 64);
    auto inner = MakeTarget(32, 16);
    gfx::Surface* const backBuffer = device().GetRenderTarget(0);
    ASSERT_TRUE(outer->BeginRender());
    ASSERT_TRUE(inner->BeginRender());
    outer->EndRender();
    EXPECT_FALSE(inner->IsActive());
    EXPECT_FALSE(outer->IsActive());
    EXPECT_EQ(device().GetRenderTarget(0), backBuffer);
    EXPECT_FLOAT_EQ(OffsetWidth(), static_cast<float>(kWidth));

    ASSERT_TRUE(outer->BeginRender());
    ASSERT_TRUE(inner->BeginRender());
    // Destroying a target that is being drawn into has to end it as well, or the device would keep
    // a surface that no longer exists.
    outer.reset();
    EXPECT_FALSE(inner->IsActive());
    EXPECT_EQ(context->NestingCount(), 0u);
    EXPECT_EQ(device().GetRenderTarget(0), backBuffer);
    inner->EndRender();  // harmless
}

// Setters store a request, and BeginRender compares it with what the target was made with. Width()
// and Height() report the made size, not the requested one.
TEST_F(RenderTargetTest, ATargetIsRemadeOnlyWhenARequestChangesWhatItWasMadeWith)
{
    auto target = MakeTarget(64, 32);
    ASSERT_TRUE(target->BeginRender());
    target->EndRender();
    // Kept to show by its address that the same texture is still in use after requests that repeat
    // the old values.
    const gfx::Texture* made = target->DeviceTexture();

    target->SetWidth(64);
    target->SetHeight(32);
    target->SetFormat(Format::A8R8G8B8);
    target->SetDepthBuffer(false);
    ASSERT_TRUE(target->BeginRender());
    target->EndRender();
    EXPECT_EQ(target->DeviceTexture(), made);

    target->SetWidth(48);
    EXPECT_EQ(target->Width(), 64u);  // until the next BeginRender
    ASSERT_TRUE(target->BeginRender());
    EXPECT_EQ(device().GetViewport().width, 48u);
    target->EndRender();
    EXPECT_EQ(target->Width(), 48u);
    EXPECT_EQ(target->DeviceTexture()->Width(), 48u);

    // A request while drawing waits for the next BeginRender.
    ASSERT_TRUE(target->BeginRender());
    target->SetHeight(20);
    // The target is already active, so this returns true without remaking it, and the height stays
    // 32 until it has ended and begun again.
    EXPECT_TRUE(target->BeginRender());
    EXPECT_EQ(target->Height(), 32u);
    target->EndRender();
    ASSERT_TRUE(target->BeginRender());
    EXPECT_EQ(target->Height(), 20u);
    target->EndRender();
}

// Covers the two sources of depth a target can have: a surface of its own, remade with its size,
// or the back buffer's when that is large enough.
TEST_F(RenderTargetTest, ADepthSurfaceOfItsOwnIsSetWhileDrawingAndPutBackAfter)
{
    gfx::Surface* const backDepth = device().GetDepthStencilSurface();
    auto target = MakeTarget(64, 32, true);
    ASSERT_TRUE(target->BeginRender());
    ASSERT_NE(target->DepthSurface(), nullptr);
    EXPECT_EQ(target->DepthSurface()->GetDesc().width, 64u);
    EXPECT_EQ(device().GetDepthStencilSurface(), target->DepthSurface());
    target->EndRender();
    EXPECT_EQ(device().GetDepthStencilSurface(), backDepth);

    // A new size remakes the depth surface with the colour surface.
    target->SetWidth(96);
    ASSERT_TRUE(target->BeginRender());
    EXPECT_EQ(target->DepthSurface()->GetDesc().width, 96u);
    target->EndRender();

    // Without depth of its own, a target no larger than the back buffer
    // shares its depth surface.
    target->SetDepthBuffer(false);
    // The width was 96, more than the back buffer's 64, so it is set back to make sharing
    // possible.
    target->SetWidth(kWidth);
    target->SetHeight(kHeight);
    ASSERT_TRUE(target->BeginRender());
    EXPECT_EQ(target->DepthSurface(), nullptr);
    EXPECT_EQ(device().GetDepthStencilSurface(), backDepth);
    target->EndRender();
    EXPECT_EQ(device().GetDepthStencilSurface(), backDepth);
}

// Each bad target is begun inside a good one, so that the surface, nesting count and offset of the
// outer drawing show whether the failure disturbed anything.
TEST_F(RenderTargetTest, AFailedTargetIsReportedAndNeverDrawnInto)
{
    struct Case {
        const char* name;
        std::uint32_t width, height;
        Format format;
    };
    // The cases differ in size or format, so each logs its own message and an earlier case's line
    // in the same log cannot satisfy a later check.
    const Case cases[] = {
        {"a format targets cannot have", 64, 32, Format::A8},
        {"no size", 0, 32, Format::A8R8G8B8},
        {"never given a format", 64, 32, Format::Unknown},
    };
    auto outer = MakeTarget(128, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(outer->BeginRender());
        gfx::Surface* const drawing = device().GetRenderTarget(0);
        auto target = std::make_unique<TVRenderTarget>(*context);
        target->SetWidth(c.width);
        target->SetHeight(c.height);
        target->SetFormat(c.format);
        EXPECT_FALSE(target->BeginRender());
        EXPECT_TRUE(ErrorLogged("Render target: a target of " + std::to_string(c.width) + " x " +
                                std::to_string(c.height) + " in format " + std::to_string(gfx::Value(c.format)) +
                                " cannot be created"));
        EXPECT_FALSE(target->IsActive());
        EXPECT_EQ(device().GetRenderTarget(0), drawing);
        EXPECT_EQ(context->NestingCount(), 1u);
        EXPECT_FLOAT_EQ(OffsetWidth(), 128.0f);
        // The EndRender its caller pairs with the failed BeginRender.
        target->EndRender();
        EXPECT_TRUE(outer->IsActive());
        EXPECT_EQ(device().GetRenderTarget(0), drawing);
        // Nothing is made again until a request changes.
        EXPECT_FALSE(target->BeginRender());
        outer->EndRender();
    }
}

// Covers an end before any begin and a second end after a proper pair. In both the target is not
// active, so the back buffer and its offset stay in place.
TEST_F(RenderTargetTest, EndingATargetThatDidNotBeginChangesNothing)
{
    auto target = MakeTarget(64, 32);
    target->EndRender();
    EXPECT_EQ(device().GetRenderTarget(0), device().GetBackBuffer());
    EXPECT_FLOAT_EQ(OffsetWidth(), static_cast<float>(kWidth));
    ASSERT_TRUE(target->BeginRender());
    target->EndRender();
    target->EndRender();
    EXPECT_EQ(context->NestingCount(), 0u);
    EXPECT_EQ(device().GetRenderTarget(0), device().GetBackBuffer());
}

// The size of 1 x 1 asked for here is overridden by the screen size, which is 64 x 32 at first.
TEST_F(RenderTargetTest, FollowersTakeTheNewScreenSizeAtTheirNextBeginRender)
{
    auto follower = MakeTarget(1, 1);
    follower->SetFollowsScreenSize(true);
    auto fixed = MakeTarget(64, 32);
    ASSERT_TRUE(follower->BeginRender());
    EXPECT_EQ(follower->Width(), kWidth);
    follower->EndRender();

    screen.SetSize(320, 200);
    // With nothing being drawn, the context and the pixel offset take the new size at once; the
    // follower's texture waits for its next BeginRender.
    EXPECT_EQ(context->ScreenWidth(), 320u);
    EXPECT_FLOAT_EQ(OffsetWidth(), 320.0f);
    ASSERT_TRUE(follower->BeginRender());
    EXPECT_EQ(follower->Width(), 320u);
    EXPECT_EQ(follower->Height(), 200u);
    // A change while drawing: the drawing keeps its offset, the end returns
    // to the new screen size.
    screen.SetSize(640, 400);
    EXPECT_FLOAT_EQ(OffsetWidth(), 320.0f);
    follower->EndRender();
    EXPECT_FLOAT_EQ(OffsetWidth(), 640.0f);
    ASSERT_TRUE(follower->BeginRender());
    EXPECT_EQ(follower->Width(), 640u);
    follower->EndRender();

    // A target that does not follow keeps the size it asked for through both screen changes.
    ASSERT_TRUE(fixed->BeginRender());
    EXPECT_EQ(fixed->Width(), 64u);
    fixed->EndRender();
}

}  // namespace
}  // namespace vt
