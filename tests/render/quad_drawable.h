#pragma once
// A drawable that fills a rectangle of clip space with one colour, setting
// its states through the render-state cache as a material would, for the
// pixel tests.

#include <array>
#include <cstdint>
#include <memory>

#include "core/hierarchy/transform_state.h"
#include "platform/gfx/device.h"
#include "render/frame/drawable.h"
#include "render/frame/render_state_cache.h"

namespace vt::testing {

struct ColouredVertex {
    float x, y, z;
    std::uint32_t colour;
};

inline std::unique_ptr<gfx::VertexDeclaration> MakeColouredDeclaration(gfx::Device& device)
{
    const gfx::VertexElement elements[] = {
        {0, 0, gfx::DeclType::Float3, gfx::DeclMethod::Default, gfx::DeclUsage::Position, 0},
        {0, 12, gfx::DeclType::Color, gfx::DeclMethod::Default, gfx::DeclUsage::Color, 0},
    };
    return device.CreateVertexDeclaration(elements);
}

// Draws the rectangle (left, top) - (right, bottom) of clip space (y up) at
// depth z with identity transforms, the diffuse colour alone, lighting off
// for this draw, wound to face the viewer under the default culling.
inline void DrawColouredQuad(gfx::Device& device, TVRenderStateCache& cache, TVTransformState& transforms,
                             gfx::VertexDeclaration& declaration, float left, float top, float right, float bottom,
                             float z, std::uint32_t argb)
{
    using namespace gfx;
    transforms.SetWorld(kIdentityMatrix);
    transforms.SetView(kIdentityMatrix);
    transforms.SetProjection(kIdentityMatrix);
    cache.ResetStages();
    cache.SetColorOp1(TextureArg::Diffuse, Value(TextureOp::SelectArg1));
    cache.SetAlphaOp1(TextureArg::Diffuse, Value(TextureOp::SelectArg1));
    cache.NextStage();
    cache.SetLighting(0, true);
    cache.Apply();
    const std::array<ColouredVertex, 6> vertices = {{
        {left, top, z, argb},
        {left, bottom, z, argb},
        {right, top, z, argb},
        {right, top, z, argb},
        {left, bottom, z, argb},
        {right, bottom, z, argb},
    }};
    device.SetVertexDeclaration(&declaration);
    device.DrawPrimitiveUP(PrimitiveType::TriangleList, 2, vertices.data(), sizeof(ColouredVertex));
}

class QuadDrawable final : public TVDrawable {
public:
    struct Quad {
        float left, top, right, bottom, z;
        std::uint32_t argb;
    };
    QuadDrawable(TVEventRegistry& events, const TVDrawableDeps& host, gfx::Device& device, TVRenderStateCache& cache,
                 TVTransformState& transforms, gfx::VertexDeclaration& declaration, const Quad& quad)
        : TVDrawable(events, host),
          m_device(device),
          m_cache(cache),
          m_transforms(transforms),
          m_declaration(declaration),
          m_quad(quad)
    {
        SetVisible(true);
    }
    void SetAlpha(float) override {}
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}

protected:
    void DrawVisible() override
    {
        DrawColouredQuad(m_device, m_cache, m_transforms, m_declaration, m_quad.left, m_quad.top, m_quad.right,
                         m_quad.bottom, m_quad.z, m_quad.argb);
    }

private:
    gfx::Device& m_device;
    TVRenderStateCache& m_cache;
    TVTransformState& m_transforms;
    gfx::VertexDeclaration& m_declaration;
    Quad m_quad;
};

}  // namespace vt::testing
