#pragma once
// What the material tests share: the headless device with a render-state
// cache, a transform state and a material context over it; one-colour
// textures; a quad drawn through a material's passes; and the per-channel
// arithmetic by which the tests compute the colours they expect.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/hierarchy/transform_state.h"
#include "core/log.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/material/effect.h"
#include "render/material/internal_effect.h"
#include "render/texture/texture.h"
#include "render/texture/texture_record.h"
#include "testkit/support/temp_dir.h"
#include "tests/render/render_state_fixture.h"

namespace vt::testing {

struct TexturedVertex {
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};

// --- colours as the tests compute them (A8R8G8B8) ---
inline float Ch(std::uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; }
inline std::uint32_t Byte(float v) { return static_cast<std::uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); }
// Applies `f` to each of the four channels of a and b.
template <typename F>
std::uint32_t PerChannel(std::uint32_t a, std::uint32_t b, F f)
{
    std::uint32_t r = 0;
    for (int shift = 0; shift < 32; shift += 8)
        r |= Byte(f(Ch(a, shift), Ch(b, shift))) << shift;
    return r;
}
inline std::uint32_t Mul(std::uint32_t a, std::uint32_t b)
{
    return PerChannel(a, b, [](float x, float y) { return x * y; });
}
inline std::uint32_t Add(std::uint32_t a, std::uint32_t b)
{
    return PerChannel(a, b, [](float x, float y) { return x + y; });
}
inline std::uint32_t WithAlpha(std::uint32_t argb, std::uint32_t alpha) { return (argb & 0x00FFFFFF) | alpha << 24; }

class MaterialDeviceTest : public RenderStateTest {
protected:
    void SetUp() override
    {
        RenderStateTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        context = std::make_unique<TVMaterialContext>(*cache, transforms, &device());
        textures.device = &device();
        context->SetTextures(&textures);
        const gfx::VertexElement elements[] = {
            {0, 0, gfx::DeclType::Float3, gfx::DeclMethod::Default, gfx::DeclUsage::Position, 0},
            {0, 12, gfx::DeclType::Color, gfx::DeclMethod::Default, gfx::DeclUsage::Color, 0},
            {0, 16, gfx::DeclType::Float2, gfx::DeclMethod::Default, gfx::DeclUsage::TexCoord, 0},
        };
        declaration = device().CreateVertexDeclaration(elements);
        ASSERT_TRUE(TVLog::Open(logDir.Path()));
        TVLog::SetLevel(3);
    }
    void TearDown() override { TVLog::Close(); }

    // A 1 x 1 texture of one colour.
    TVTextureRef<TVImageTexture> Solid(std::uint32_t argb)
    {
        auto texture = MakeResource<TVImageTexture>(textures);
        EXPECT_TRUE(texture->CreateBlank(1, 1, gfx::Format::A8R8G8B8));
        gfx::LockedRect locked;
        if (texture->Lock(locked, gfx::Lock::None)) {
            *static_cast<std::uint32_t*>(locked.bits) = argb;
            texture->Unlock();
        }
        return texture;
    }
    TVTextureRecordRef Record(TVTexture* texture)
    {
        auto record = MakeResource<TVTextureRecord>(textures);
        record->SetTexture(texture);
        return record;
    }

    // The quad (left, top) - (right, bottom) of clip space, facing the viewer
    // unless `backFacing`, in the vertex colour, with identity transforms.
    void DrawQuadGeometry(std::uint32_t vertexColour, float left = -1, float top = 1, float right = 1,
                          float bottom = -1, bool backFacing = false)
    {
        transforms.SetWorld(kIdentityMatrix);
        transforms.SetView(kIdentityMatrix);
        transforms.SetProjection(kIdentityMatrix);
        const TexturedVertex tl{left, top, 0.5f, vertexColour, 0, 0}, tr{right, top, 0.5f, vertexColour, 1, 0},
            bl{left, bottom, 0.5f, vertexColour, 0, 1}, br{right, bottom, 0.5f, vertexColour, 1, 1};
        std::array<TexturedVertex, 6> v = {tl, bl, tr, tr, bl, br};
        if (backFacing)
            v = {tl, tr, bl, tr, br, bl};
        device().SetVertexDeclaration(declaration.get());
        device().DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 2, v.data(), sizeof(TexturedVertex));
    }
    // Every pass of the effect: BeginPass, the cache's Apply, the quad.
    std::uint32_t DrawEffect(TVEffect& effect, std::uint32_t vertexColour, float left = -1, float top = 1,
                             float right = 1, float bottom = -1, bool backFacing = false)
    {
        return effect.DrawPasses([&](std::uint32_t) {
            cache->Apply();
            DrawQuadGeometry(vertexColour, left, top, right, bottom, backFacing);
        });
    }
    std::uint32_t DrawMaterial(TVInternalEffect& material, std::uint32_t vertexColour)
    {
        std::uint32_t pass = 0;
        bool more = true;
        while (more) {
            more = material.BeginPass(pass++);
            cache->Apply();
            DrawQuadGeometry(vertexColour);
        }
        return pass;
    }
    // The pixel under a point of clip space.
    std::uint32_t PixelAt(float x, float y)
    {
        const Picture p = ReadBackBuffer();
        return p.At(static_cast<std::uint32_t>((x + 1) / 2 * static_cast<float>(p.width)),
                    static_cast<std::uint32_t>((1 - y) / 2 * static_cast<float>(p.height)));
    }
    std::uint32_t Centre() { return PixelAt(0, 0); }
    // The same with the vertex colour alone: lighting off, no blending.
    void UseOpaqueVertexColour()
    {
        cache->SetLighting(0);
        cache->SetAlphaBlendAndTest(false, false);
    }

    static bool Logged(std::string_view kind, std::string_view text)
    {
        const std::string log = testkit::ReadFileText(TVLog::FilePath());
        for (auto at = log.find(kind); at != std::string::npos; at = log.find(kind, at + 1))
            if (log.substr(at, log.find('\n', at) - at).find(text) != std::string::npos)
                return true;
        return false;
    }

    testkit::TempDir logDir;
    TVTextureContext textures;
    std::unique_ptr<TVMaterialContext> context;
    std::unique_ptr<gfx::VertexDeclaration> declaration;
};

}  // namespace vt::testing
