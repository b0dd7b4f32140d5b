/*
 * Draws one textured quad over the current target with whatever stage and blend states are on the
 * cache. The constructor prepares the corners and their vertex declaration; Draw swaps the three
 * shared matrices for the identity, draws, and restores them.
 */
#include "render/effects/screen_pass.h"

#include "core/hierarchy/transform_state.h"
#include "platform/gfx/device.h"
#include "render/frame/render_state_cache.h"

namespace vt {

TVScreenPass::TVScreenPass(const TVScreenEffectDeps& deps) : m_deps(deps)
{
    // A strip, counter-clockwise as the cache's culling keeps.
    m_quad = {{{-1, 1, 0.5f, 0, 0}, {-1, -1, 0.5f, 0, 1}, {1, 1, 0.5f, 1, 0}, {1, -1, 0.5f, 1, 1}}};
    // The texture coordinates start at byte 12, after the three position floats; this has to match
    // the layout of QuadVertex.
    const gfx::VertexElement elements[] = {
        {0, 0, gfx::DeclType::Float3, gfx::DeclMethod::Default, gfx::DeclUsage::Position, 0},
        {0, 12, gfx::DeclType::Float2, gfx::DeclMethod::Default, gfx::DeclUsage::TexCoord, 0},
    };
    if (m_deps.device != nullptr)
        m_declaration = m_deps.device->CreateVertexDeclaration(elements);
}

TVScreenPass::~TVScreenPass() = default;

void TVScreenPass::Draw(gfx::Texture* texture)
{
    // A missing device also ends here, because no declaration was made without one.
    if (!m_declaration || m_deps.cache == nullptr || m_deps.transforms == nullptr)
        return;
    TVTransformState& transforms = *m_deps.transforms;
    TVRenderStateCache& cache = *m_deps.cache;
    const Matrix world = transforms.World();
    const Matrix view = transforms.View();
    const Matrix projection = transforms.Projection();
    transforms.SetWorld(kIdentityMatrix);
    transforms.SetView(kIdentityMatrix);
    transforms.SetProjection(kIdentityMatrix);
    {
        TVStatePush lighting(cache, TVPushedState::Lighting, 0);
        TVStatePush cull(cache, TVPushedState::CullMode, gfx::Value(gfx::Cull::None));
        m_deps.device->SetTexture(0, texture);
        // Applied after the pushes and just before the draw, so the caller's states and the two
        // pushed here both count for the quad.
        cache.Apply();
        m_deps.device->SetVertexDeclaration(m_declaration.get());
        // Four strip vertices make two triangles, read straight from m_quad with a stride of 20
        // bytes.
        m_deps.device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_quad.data(), sizeof(QuadVertex));
    }
    transforms.SetWorld(world);
    transforms.SetView(view);
    transforms.SetProjection(projection);
    if (m_deps.statesReplaced)
        m_deps.statesReplaced();
}

}  // namespace vt
