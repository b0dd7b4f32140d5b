/*
 * Holds what the particle systems of one device share and answers for whatever is absent: without
 * a clock the frame delta is 0, and without a uniform source an own generator supplies the draws.
 */
#include "render/particles/particle_context.h"

#include "core/clock/clock.h"
#include "platform/gfx/device.h"
#include "platform/gfx/vertex_declaration.h"

namespace vt {

TVParticleContext::TVParticleContext(TVParticleDeps deps) : m_deps(std::move(deps)) {}

// Defined here because the header only forward-declares the vertex declaration that the unique_ptr
// deletes.
TVParticleContext::~TVParticleContext() = default;

float TVParticleContext::FrameDelta() const
{
    return m_deps.clock != nullptr ? static_cast<float>(m_deps.clock->Step()) : 0.0f;
}

double TVParticleContext::NextUniform()
{
    if (m_deps.uniform) {
        const double u = m_deps.uniform();
        // A draw is held in [0, 1) whatever the source gives.
        return u >= 0 && u < 1 ? u : 0.0;
    }
    // 31 bits of the sequence's next number, as a fraction below 1.
    return static_cast<double>(m_ownSequence() - std::minstd_rand::min()) /
           static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min() + 1.0);
}

// The previous system is kept and put back by the destructor, so scopes can nest but must end in
// reverse order.
TVParticleContext::BuildingScope::BuildingScope(TVParticleContext& context, TVParticleSystem& system)
    : m_context(context), m_outer(context.m_building)
{
    context.m_building = &system;
}

TVParticleContext::BuildingScope::~BuildingScope()
{
    m_context.m_building = m_outer;
}

gfx::VertexDeclaration* TVParticleContext::QuadDeclaration()
{
    // Without a device this stays null, so callers must accept a null layout.
    if (!m_quadDeclaration && m_deps.device != nullptr) {
        const gfx::VertexElement elements[] = {
            {0, 0, gfx::DeclType::Float3, gfx::DeclMethod::Default, gfx::DeclUsage::Position, 0},
            {0, 12, gfx::DeclType::Color, gfx::DeclMethod::Default, gfx::DeclUsage::Color, 0},
        };
        m_quadDeclaration = m_deps.device->CreateVertexDeclaration(elements);
    }
    return m_quadDeclaration.get();
}

}  // namespace vt
