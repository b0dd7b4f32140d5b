/*
 * Draws textured rectangles of the interface plane through the fixed-function pipeline. A frame
 * sets the camera once, then each rectangle needs BeginTextured for states and texture, followed
 * by Draw for the vertices. The view swaps world y and z and the projection stretches the unit
 * square over the target. State changes go through the shared render state cache, and a hook tells
 * other users of that cache that their setup was replaced.
 */
#include "render/widget/widget_painter.h"

#include "core/hierarchy/transform_state.h"
#include "platform/gfx/device.h"
#include "render/frame/render_state_cache.h"
#include "render/texture/texture.h"

namespace vt {

// Three floats, a packed colour and two floats make 12 + 4 + 8 = 24 bytes, which gives the element
// offsets 0, 12 and 16 used in the constructor. A change to TVWidgetVertex must change those too.
static_assert(sizeof(TVWidgetVertex) == 24, "the vertex declaration describes a packed vertex");

void AppendInterfaceQuad(std::span<TVWidgetVertex, 6> out, float left, float top, float right, float bottom, float u0,
                         float v0, float u1, float v1, std::uint32_t diffuse)
{
    // Interface y runs along world z; the plane is y = 0.
    const TVWidgetVertex topLeft{left, 0, top, diffuse, u0, v0};
    const TVWidgetVertex topRight{right, 0, top, diffuse, u1, v0};
    const TVWidgetVertex bottomLeft{left, 0, bottom, diffuse, u0, v1};
    const TVWidgetVertex bottomRight{right, 0, bottom, diffuse, u1, v1};
    // Both triangles share the diagonal from bottom left to top right.
    out[0] = bottomLeft;
    out[1] = topLeft;
    out[2] = topRight;
    out[3] = bottomLeft;
    out[4] = topRight;
    out[5] = bottomRight;
}

Matrix InterfaceView()
{
    // Row vectors: (x, y, z) becomes (x, z, y), so the plane y = 0 faces the
    // projection with interface y in the second coordinate.
    return MatMake(1, 0, 0, 0,  //
                   0, 0, 1, 0,  //
                   0, 1, 0, 0,  //
                   0, 0, 0, 1);
}

// Traced with the view: interface (0.25, 0.75) is world (0.25, 0, 0.75), becomes (0.25, 0.75, 0),
// and ends at clip (-0.5, -0.5, 0.5, 1), left of and below the centre.
Matrix InterfaceProjection()
{
    // Clip x = 2 x - 1, clip y = 1 - 2 y (interface y down), depth halfway,
    // w = 1. The third row stays zero: the transform state keeps its first
    // two entries for the pixel offset.
    return MatMake(2, 0, 0, 0,   //
                   0, -2, 0, 0,  //
                   0, 0, 0, 0,   //
                   -1, 1, 0.5f, 1);
}

TVWidgetPainter::TVWidgetPainter(gfx::Device& device, TVRenderStateCache& cache, TVTransformState& transforms)
    : m_device(device), m_cache(cache), m_transforms(transforms)
{
    const gfx::VertexElement elements[] = {
        {0, 0, gfx::DeclType::Float3, gfx::DeclMethod::Default, gfx::DeclUsage::Position, 0},
        {0, 12, gfx::DeclType::Color, gfx::DeclMethod::Default, gfx::DeclUsage::Color, 0},
        {0, 16, gfx::DeclType::Float2, gfx::DeclMethod::Default, gfx::DeclUsage::TexCoord, 0},
    };
    m_declaration = m_device.CreateVertexDeclaration(elements);
}

// Defined here because the header only forward-declares VertexDeclaration, and unique_ptr needs
// the complete type to delete it.
TVWidgetPainter::~TVWidgetPainter() = default;

void TVWidgetPainter::ApplyInterfaceCamera()
{
    m_transforms.SetView(InterfaceView());
    m_transforms.SetProjection(InterfaceProjection());
}

void TVWidgetPainter::BeginTextured(const TVTexture& texture)
{
    using namespace gfx;
    m_transforms.SetWorld(kIdentityMatrix);
    m_cache.ResetStages();
    // Texture and vertex values multiply: a texel alpha of 0.5 under a vertex alpha of 0.5 gives
    // 0.25, so the blend below takes a quarter of the new colour and three quarters of the old.
    m_cache.SetColorOp2(TextureArg::Texture, TextureArg::Diffuse, Value(TextureOp::Modulate));
    m_cache.SetAlphaOp2(TextureArg::Texture, TextureArg::Diffuse, Value(TextureOp::Modulate));
    m_cache.SetFilters(Value(TextureFilter::Linear), Value(TextureFilter::Linear), Value(TextureFilter::None));
    // Clamping keeps linear filtering at u or v of 0 and 1 from mixing in texels of the opposite
    // edge.
    m_cache.SetAddress(Value(TextureAddress::Clamp), Value(TextureAddress::Clamp), Value(TextureAddress::Clamp));
    m_cache.SetTexCoordIndex(0);
    m_cache.NextStage();
    m_cache.SetBlend(Value(Blend::SrcAlpha), Value(Blend::InvSrcAlpha), Value(BlendOp::Add));
    m_cache.SetAlphaBlendAndTest(true, false, true);
    // Without depth testing or writing, overlap is decided by draw order alone.
    m_cache.SetZEnable(0, true);
    m_cache.SetZWriteEnable(0, true);
    m_cache.SetCullMode(Value(Cull::None), true);
    m_cache.SetLighting(0, true);
    m_cache.Apply();
    texture.Bind(0);
    // Calling an empty std::function would throw, so the hook is optional.
    if (m_statesReplaced)
        m_statesReplaced();
}

void TVWidgetPainter::Draw(std::span<const TVWidgetVertex> vertices)
{
    // The division rounds down: 8 vertices draw 2 triangles and the last two are ignored.
    const auto triangles = static_cast<std::uint32_t>(vertices.size() / 3);
    if (triangles == 0 || !m_declaration)
        return;
    m_device.SetVertexDeclaration(m_declaration.get());
    m_device.DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, triangles, vertices.data(), sizeof(TVWidgetVertex));
}

float TVWidgetPainter::UnitAspect() const
{
    const gfx::Viewport& viewport = m_device.GetViewport();
    // Avoids a division by zero; otherwise a 1280 by 720 viewport gives 0.5625.
    if (viewport.width == 0 || viewport.height == 0)
        return 1;
    return static_cast<float>(viewport.height) / static_cast<float>(viewport.width);
}

}  // namespace vt
