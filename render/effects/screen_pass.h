#pragma once
// One quad over the whole of the current render target, drawn with the stage
// and blend states the caller has put on the render-state cache. World, view
// and projection are the identity for the draw, so the quad's corners are the
// target's; the matrices in use come back afterwards.

#include <array>
#include <memory>

#include "render/effects/effect_deps.h"

namespace vt {

namespace gfx {
class Texture;
class VertexDeclaration;
}  // namespace gfx

class TVScreenPass {
public:
    explicit TVScreenPass(const TVScreenEffectDeps& deps);
    ~TVScreenPass();
    TVScreenPass(const TVScreenPass&) = delete;
    TVScreenPass& operator=(const TVScreenPass&) = delete;

    // The texture on stage 0, its top row at the top of the target; lighting
    // and culling off for the quad.
    void Draw(gfx::Texture* texture);

private:
    struct QuadVertex {
        float x, y, z;
        float u, v;
    };

    TVScreenEffectDeps m_deps;
    std::array<QuadVertex, 4> m_quad{};
    std::unique_ptr<gfx::VertexDeclaration> m_declaration;
};

}  // namespace vt
