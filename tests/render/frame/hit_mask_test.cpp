// The hit mask on the headless device: which drawables go to the frame and
// which into the mask, the overlay laid over the frame once, the target that
// follows the screen size, and the two mask materials' pixels.
#include <gtest/gtest.h>

#include "render/frame/hit_mask.h"
#include "tests/render/material_fixture.h"
#include "tests/render/panorama_fixture.h"
#include "tests/render/quad_drawable.h"

namespace vt {
namespace {

using testing::NearArgb;

// Draws flat coloured quads through the hit mask and reads pixels back to see whether each went to
// the frame or into the mask. A quad reports a layer of the test's choosing, and the frame tests
// call BeginFrame, the draw calls and EndLayer in that order, since EndLayer is what lays the mask
// over the frame. One test goes through the full frame draw instead. The last two tests draw the
// mask's materials by themselves and compare the centre pixel with computed colours.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlack = 0xFF000000;

// Edges in clip space, where y points up, so top is greater than bottom.
struct Rect {
    float left, top, right, bottom;
};
constexpr Rect kWhole{-1, 1, 1, -1};
constexpr Rect kTopLeft{-1, 1, 0, 0};

// A rectangle of clip space that reports the layer it is given in layer 6.
class ReportingQuad final : public TVDrawable {
public:
    // The base gets empty dependencies, so the quad has no layers to register with; a test that
    // wants it in a list adds it by hand.
    ReportingQuad(TVEventRegistry& events, gfx::Device& device, TVRenderStateCache& cache,
                  TVTransformState& transforms, gfx::VertexDeclaration& declaration, std::int32_t reported,
                  Rect rect, std::uint32_t argb)
        : TVDrawable(events, {}),
          m_device(device),
          m_cache(cache),
          m_transforms(transforms),
          m_declaration(declaration),
          m_reported(reported),
          m_rect(rect),
          m_argb(argb)
    {
        // Draw skips an invisible drawable, so the quad is switched on here and a test hides it
        // when needed.
        SetVisible(true);
    }
    // Overrides the stored layer, so a quad can sit in one list and report another.
    std::int32_t GetRenderLayer() const override { return m_reported; }
    void SetAlpha(float) override {}
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}
    int draws = 0;

protected:
    void DrawVisible() override
    {
        ++draws;
        // One and Zero replace the target's pixel outright, so the frame tests can compare colours
        // with tolerance 0.
        m_cache.SetBlend(gfx::Value(gfx::Blend::One), gfx::Value(gfx::Blend::Zero), gfx::Value(gfx::BlendOp::Add));
        testing::DrawColouredQuad(m_device, m_cache, m_transforms, m_declaration, m_rect.left, m_rect.top, m_rect.right,
                                  m_rect.bottom, 0.5f, m_argb);
    }

private:
    gfx::Device& m_device;
    TVRenderStateCache& m_cache;
    TVTransformState& m_transforms;
    gfx::VertexDeclaration& m_declaration;
    std::int32_t m_reported;
    Rect m_rect;
    std::uint32_t m_argb;
};

// Keeps the drawables handed over and draws none of them; forwarding is switched by the test.
class RecordingForwarder final : public TVMaskForwarder {
public:
    bool IsForwarding() const override { return forwarding; }
    void Forward(TVDrawable& drawable) override { forwarded.push_back(&drawable); }
    bool forwarding = false;
    std::vector<TVDrawable*> forwarded;
};

class HitMaskTest : public testing::PanoramaTest {
protected:
    void SetUp() override
    {
        PanoramaTest::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this one, so it must return
        // before using the device.
        if (IsSkipped() || HasFatalFailure())
            return;
        declaration = testing::MakeColouredDeclaration(device());
    }
    ReportingQuad Quad(std::int32_t reported, Rect rect, std::uint32_t argb)
    {
        return ReportingQuad(events, device(), *cache, transforms, *declaration, reported, rect, argb);
    }
    void ClearScreen() { device().Clear({}, gfx::ClearFlags::Target, kBlack, 1.0f, 0); }
    // The top-left quarter, and the rest.
    std::uint32_t TopLeft() { return ReadBackBuffer().At(8, 8); }
    // Below kTopLeft but still in the left part: it shows what lies under the green quad's layer
    // where green does not cover it.
    std::uint32_t BottomLeft() { return ReadBackBuffer().At(8, 24); }
    std::uint32_t Right() { return ReadBackBuffer().At(56, 8); }

    std::unique_ptr<gfx::VertexDeclaration> declaration;
};

TEST_F(HitMaskTest, WithoutUsersTheMaskedDrawableGoesStraightToTheFrame)
{
    ASSERT_TRUE(hitMask->IsUsable());
    ReportingQuad red = Quad(7, kWhole, kRed);
    ReportingQuad green = Quad(6, kTopLeft, kGreen);
    ClearScreen();
    hitMask->BeginFrame();
    EXPECT_EQ(hitMask->Remaining(), 0);
    hitMask->DrawLayer7(red);
    hitMask->DrawLayer6(green);
    hitMask->EndLayer();
    EXPECT_TRUE(hitMask->IsActive());
    EXPECT_FALSE(hitMask->IsDrawn());
    EXPECT_FALSE(hitMask->IsOverlaid());
    // Without a user the layer 6 quad is not drawn at all, while the red one goes directly to the
    // frame.
    EXPECT_EQ(green.draws, 0);
    EXPECT_TRUE(NearArgb(TopLeft(), kRed, 0));
    EXPECT_TRUE(NearArgb(Right(), kRed, 0));
}

TEST_F(HitMaskTest, WithAUserTheLayerIsCompositedInTheMaskAndLaidOverTheFrameOnce)
{
    // Registered before BeginFrame, so that the frame begins with a user present.
    hitMask->RegisterUser();
    ReportingQuad red = Quad(7, kWhole, kRed);
    ReportingQuad green = Quad(6, kTopLeft, kGreen);
    // A strip over the left quarter of the width: it covers the samples at x = 8 but not the one
    // at x = 56, which stays red.
    ReportingQuad plainBefore = Quad(4, Rect{-1, 1, -0.5f, -1}, 0xFF0000FF);
    ClearScreen();
    hitMask->BeginFrame();
    hitMask->DrawLayer7(red);
    hitMask->DrawPlain(plainBefore);
    hitMask->DrawLayer6(green);
    EXPECT_EQ(hitMask->Remaining(), 0);
    // Nothing reached the frame yet.
    EXPECT_TRUE(NearArgb(TopLeft(), kBlack, 0));
    EXPECT_TRUE(NearArgb(Right(), kBlack, 0));
    // Taken just before EndLayer, so the difference counts the overlay alone: one draw for the
    // whole mask.
    const std::uint64_t draws = device().Stats().draws;
    hitMask->EndLayer();
    EXPECT_EQ(device().Stats().draws, draws + 1);
    EXPECT_TRUE(hitMask->IsOverlaid());
    EXPECT_TRUE(NearArgb(TopLeft(), kGreen, 0));
    // The plain drawable went into the mask too, under the green one.
    EXPECT_TRUE(NearArgb(BottomLeft(), 0xFF0000FF, 0));
    EXPECT_TRUE(NearArgb(Right(), kRed, 0));
    // Once a frame.
    hitMask->EndLayer();
    EXPECT_EQ(device().Stats().draws, draws + 1);

    // A plain drawable after the overlay drawables goes to the frame.
    ReportingQuad plainAfter = Quad(4, kWhole, 0xFF0000FF);
    // The overlay is already laid down, so this quad covers it in the frame.
    hitMask->DrawPlain(plainAfter);
    EXPECT_TRUE(NearArgb(Right(), 0xFF0000FF, 0));

    // A hidden default drawable takes no part: nothing of the layer is drawn.
    red.SetVisible(false);
    ClearScreen();
    hitMask->BeginFrame();
    hitMask->DrawLayer7(red);
    hitMask->DrawLayer6(green);
    hitMask->EndLayer();
    EXPECT_FALSE(hitMask->IsDrawn());
    // Still 1 from the first frame: with the red quad hidden, the green one is not drawn either.
    EXPECT_EQ(green.draws, 1);
    EXPECT_TRUE(NearArgb(TopLeft(), kBlack, 0));
}

TEST_F(HitMaskTest, TheForwardingObjectGetsTheMaskedDrawableEvenWithoutUsers)
{
    RecordingForwarder forwarder;
    forwarder.forwarding = true;
    hitMask->SetForwarder(&forwarder);
    ReportingQuad red = Quad(7, kWhole, kRed);
    hitMask->BeginFrame();
    hitMask->DrawLayer7(red);
    // No user was registered here; forwarding alone is enough to mark the mask as drawn.
    EXPECT_TRUE(hitMask->IsDrawn());
    EXPECT_EQ(forwarder.forwarded, std::vector<TVDrawable*>{&red});
    // The forwarder is a local, so the mask must drop its pointer before the test ends.
    hitMask->SetForwarder(nullptr);
}

TEST_F(HitMaskTest, TheFrameDrawRoutesLayerSixThroughTheMaskAndTheTargetFollowsTheScreen)
{
    hitMask->RegisterUser();
    ReportingQuad red = Quad(7, kWhole, kRed);
    ReportingQuad green = Quad(6, kTopLeft, kGreen);
    // Green is added first yet must end on top, so the reported layers 7 and 6 decide the order,
    // not the place in the list.
    TVDrawable* drawables[] = {&green, &red};
    for (TVDrawable* d : drawables)
        layers->Add(d, 4, 6);
    const testing::Picture picture = Frame();
    EXPECT_TRUE(NearArgb(picture.At(8, 8), kGreen, 0));
    EXPECT_TRUE(NearArgb(picture.At(8, 24), kRed, 0));
    EXPECT_TRUE(NearArgb(picture.At(56, 8), kRed, 0));
    EXPECT_EQ(hitMask->Target()->Width(), testing::kBackBufferWidth);

    screen.SetSize(32, 16);
    EXPECT_EQ(hitMask->Target()->RequestedWidth(), 32u);
    EXPECT_EQ(hitMask->Target()->RequestedHeight(), 16u);
    // The size is put back before the next frame, whose sample point assumes the full back buffer.
    screen.SetSize(testing::kBackBufferWidth, testing::kBackBufferHeight);
    EXPECT_TRUE(NearArgb(Frame().At(8, 8), kGreen, 0));
    // The quads were added by hand and are locals, so they are taken out before their pointers
    // dangle.
    for (TVDrawable* d : drawables)
        layers->Remove(d, 4, 6);
}

class MaskMaterialTest : public testing::MaterialDeviceTest {};

TEST_F(MaskMaterialTest, TheTextureStageMaterialMultipliesItsTextureByTheDiffuseColour)
{
    TVTextureStageMaterial material(*context);
    auto texture = Solid(0xFF80FF40);
    material.SetTextureImage(0, texture.Get());
    material.SetTextureImage(1, texture.Get());
    // Stage 1 takes no texture from this call.
    EXPECT_EQ(material.GetTexture(1), nullptr);
    ASSERT_NE(material.GetTexture(0), nullptr);
    // One reference is the test's own and one is held by stage 0; the refused stage 1 added none.
    EXPECT_EQ(texture->RefCount(), 2);
    material.SetBlend(gfx::Value(gfx::Blend::One), gfx::Value(gfx::Blend::Zero), gfx::Value(gfx::BlendOp::Add));
    UseOpaqueVertexColour();
    DrawMaterial(material, 0xFF808080);
    // Per channel the product over 255: red 128 x 128 / 255 = 64, green 255 x 128 / 255 = 128,
    // blue 64 x 128 / 255 = 32.
    EXPECT_TRUE(NearArgb(Centre(), testing::Mul(0xFF80FF40, 0xFF808080), 2));
    material.SetTexture(0, nullptr);
    // Clearing the stage gives its reference back.
    EXPECT_EQ(texture->RefCount(), 1);
}

TEST_F(MaskMaterialTest, TheMaskMaterialsTwoForms)
{
    auto white = Solid(0xFFFFFFFF);
    TVMaskMaterial material(*context, TVMaskMaterial::Form::DotProduct);
    material.SetTextureImage(0, white.Get());
    UseOpaqueVertexColour();
    // diffuse + texture x diffuse = 1; 4 x sum of (factor - 1/2)(1 - 1/2).
    DrawMaterial(material, 0xFF808080);
    // The factors add up to 165 + 202 + 142 = 509, so dot is 2 x (509 / 255 - 1.5), about 0.992,
    // and grey becomes 253. The min keeps a sum above 1 at white, as a colour channel would.
    const double dot = 2.0 * ((0xA5 + 0xCA + 0x8E) / 255.0 - 1.5);
    const auto grey = static_cast<std::uint32_t>(std::lround(std::min(dot, 1.0) * 255));
    // Alpha is forced to 255 on both sides, so only the colour channels are compared.
    EXPECT_TRUE(NearArgb(Centre() | 0xFF000000, 0xFF000000 | grey << 16 | grey << 8 | grey, 3));

    auto halfRed = Solid(0x80FF0000);
    material.SetForm(TVMaskMaterial::Form::AlphaBlend);
    // Set again after the change of form, as the new form is to draw with a different texture.
    material.SetTextureImage(0, halfRed.Get());
    device().Clear({}, gfx::ClearFlags::Target, 0xFF0000FF, 1.0f, 0);
    cache->SetAlphaBlendAndTest(true, false);
    DrawMaterial(material, 0xFFFFFFFF);
    // Half-covering red over blue: with alpha 128 of 255, red comes to about 128 and blue to about
    // 127.
    EXPECT_TRUE(NearArgb(Centre() | 0xFF000000, testing::Over(0x80FF0000, 0xFF0000FF), 2));
    // The first texture is no longer held by the material; only the test's own reference remains.
    EXPECT_EQ(white->RefCount(), 1);
}

}  // namespace
}  // namespace vt
