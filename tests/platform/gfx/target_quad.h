#pragma once
// What the pixel-pipeline tests share: a 4 x 4 render target covered by one
// quad whose corners carry a diffuse and a specular colour and one texture
// coordinate, and the colour arithmetic their CPU side computes with.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/platform/gfx/headless_device.h"

namespace vt::gfx::testing {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
    double& operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
};

inline Rgba Unpack(std::uint32_t argb)
{
    return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
            ((argb >> 24) & 0xFF) / 255.0};
}

inline std::uint32_t Pack(const Rgba& c)
{
    auto q = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return q(c.a) << 24 | q(c.r) << 16 | q(c.g) << 8 | q(c.b);
}

// The texture coordinates at the quad's top-left and bottom-right corners.
struct TexCoordSpan {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class TargetQuadTest : public HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        HeadlessDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const VertexElement elements[] = {
            {0, 0, DeclType::Float3, DeclMethod::Default, DeclUsage::Position, 0},
            {0, 12, DeclType::Color, DeclMethod::Default, DeclUsage::Color, 0},
            {0, 16, DeclType::Color, DeclMethod::Default, DeclUsage::Color, 1},
            {0, 20, DeclType::Float2, DeclMethod::Default, DeclUsage::TexCoord, 0},
        };
        m_declaration = device().CreateVertexDeclaration(elements);
        m_target = device().CreateTexture(4, 4, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default);
    }
    void TearDown() override
    {
        m_textures.clear();
        m_declaration.reset();
        m_target.reset();
        HeadlessDeviceTest::TearDown();
    }

    // Plain state, drawing into the cleared target with the quad's vertex
    // declaration; the textures of the last draw are let go.
    void BeginTargetDraw()
    {
        UsePlainState();
        EXPECT_TRUE(device().SetRenderTarget(0, m_target->GetSurfaceLevel(0)));
        device().Clear({}, ClearFlags::Target, 0, 1.0f, 0);
        device().SetVertexDeclaration(m_declaration.get());
        m_textures.clear();
    }

    // A 1 x 1 texture of `texel`, held until the next BeginTargetDraw.
    Texture* SolidTexture(std::uint32_t texel)
    {
        m_textures.push_back(MakeTexture(Format::A8R8G8B8, 1, 1, [texel](std::uint32_t, std::uint32_t) { return texel; }));
        return m_textures.back().get();
    }

    // The quad over the whole target, the same colours at every corner.
    bool DrawTargetQuad(std::uint32_t diffuse, std::uint32_t specular, const TexCoordSpan& t)
    {
        struct QuadVertex {
            float x, y, z;
            std::uint32_t diffuse, specular;
            float u, v;
        };
        const QuadVertex quad[] = {{-1, 1, 0.5f, diffuse, specular, t.u0, t.v0},
                                   {1, 1, 0.5f, diffuse, specular, t.u1, t.v0},
                                   {-1, -1, 0.5f, diffuse, specular, t.u0, t.v1},
                                   {1, -1, 0.5f, diffuse, specular, t.u1, t.v1}};
        return device().DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(QuadVertex));
    }

    Image ReadTarget() { return Read(m_target->GetSurfaceLevel(0)); }

private:
    std::unique_ptr<VertexDeclaration> m_declaration;
    std::unique_ptr<Texture> m_target;
    std::vector<std::unique_ptr<Texture>> m_textures;
};

}  // namespace vt::gfx::testing
