// A frame drawn on the headless device: quads in several layers and groups,
// whose pixels show the draw order and each layer's depth states, and the
// transform path from the transform state to the device.
#include <gtest/gtest.h>

#include <memory>

#include "core/hierarchy/transform_state.h"
#include "render/frame/render_layers.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "tests/render/quad_drawable.h"
#include "tests/render/render_state_fixture.h"

namespace vt {
namespace {

using testing::QuadDrawable;

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kMagenta = 0xFFFF00FF;

class RenderPixelTest : public testing::RenderLayersTest {
protected:
    void SetUp() override
    {
        RenderLayersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        declaration = testing::MakeColouredDeclaration(device());
    }
    void TearDown() override
    {
        drawables.clear();
        layers.reset();
    }

    QuadDrawable& Add(std::int32_t group, std::int32_t layer, const QuadDrawable::Quad& quad)
    {
        auto d = std::make_unique<QuadDrawable>(events, TVDrawableDeps{layers.get(), nullptr}, device(), *cache,
                                                transforms, *declaration, quad);
        d->SetLayerGroup(group);
        d->SetRenderLayer(layer);
        drawables.push_back(std::move(d));
        return *drawables.back();
    }
    // The pixel under a point of clip space.
    static std::uint32_t At(const testing::Picture& p, float x, float y)
    {
        return p.At(static_cast<std::uint32_t>((x + 1) / 2 * static_cast<float>(p.width)),
                    static_cast<std::uint32_t>((1 - y) / 2 * static_cast<float>(p.height)));
    }

    TVEventRegistry events;
    std::unique_ptr<gfx::VertexDeclaration> declaration;
    std::vector<std::unique_ptr<QuadDrawable>> drawables;
};

TEST_F(RenderPixelTest, LayersAndGroupsDrawInOrderWithTheirDepthStates)
{
    // Group 4, layer 4: depth test and writes on.
    Add(4, 4, {-1, 1, 0.5f, -1, 0.5f, kRed});
    // Layer 0 tests depth without writing: behind the red, hidden by it.
    Add(4, 0, {0, 0.5f, 1, -0.5f, 0.9f, kGreen});
    // Layer 1 ignores depth: in front of the red although behind it.
    Add(4, 1, {-1, 0, -0.5f, -1, 0.9f, kBlue});
    // Group 5 draws before group 4: its nearer quad keeps the red out.
    Add(5, 4, {-0.25f, 1, 0.25f, 0.5f, 0.3f, kYellow});
    // Layer 9 follows a depth clear: over the red although behind it.
    Add(2, 9, {-0.75f, 0.75f, -0.5f, 0.5f, 0.9f, kWhite});
    // A hidden quad in front of everything draws nothing.
    Add(4, 4, {-1, 1, 1, -1, 0.1f, kMagenta}).SetVisible(false);

    layers->DrawAll();
    const testing::Picture p = ReadBackBuffer();
    EXPECT_EQ(At(p, -0.25f, -0.75f), kRed);
    EXPECT_EQ(At(p, 0.75f, 0), kGreen);
    EXPECT_EQ(At(p, 0.25f, 0), kRed);
    EXPECT_EQ(At(p, -0.75f, -0.5f), kBlue);
    EXPECT_EQ(At(p, 0, 0.75f), kYellow);
    EXPECT_EQ(At(p, -0.625f, 0.625f), kWhite);
    EXPECT_EQ(At(p, 0.75f, 0.75f), 0xFF000000u);
}

TEST_F(RenderPixelTest, ADisabledGroupLeavesTheScreenAsItWas)
{
    Add(3, 4, {-1, 1, 1, -1, 0.5f, kRed});
    layers->SetGroupFlag(3, false);
    layers->DrawAll();
    EXPECT_EQ(At(ReadBackBuffer(), 0, 0), 0xFF000000u);
    layers->SetGroupFlag(3, true);
    layers->DrawAll();
    EXPECT_EQ(At(ReadBackBuffer(), 0, 0), kRed);
}

TEST_F(RenderPixelTest, MatricesReachTheDeviceUnchanged)
{
    Matrix world = MatTranslation({1, 2, 3});
    world.m[0][1] = 0.5f;
    transforms.SetWorld(world);
    transforms.SetTextureTransform(3, world);
    gfx::Matrix4 expected;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            expected.at(r, c) = world.m[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    EXPECT_EQ(device().GetTransform(gfx::TransformState::World), expected);
    EXPECT_EQ(device().GetTransform(gfx::TextureTransform(3)), expected);
    EXPECT_EQ(transforms.PixelOffsetScale(), 0.0f);
}

}  // namespace
}  // namespace vt
