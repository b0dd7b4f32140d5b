/*
 * Ties a new or cloned component to its context and gives it an event of its own, fired on
 * destruction.
 */
#include "render/particles/particle_component.h"

#include "render/particles/particle_context.h"

namespace vt {

TVParticleComponent::TVParticleComponent(TVParticleContext& context)
    : TVBase(context.Events()), m_context(&context), m_event(&context.Events())
{
}

TVParticleComponent::TVParticleComponent(TVCloneTag tag, const TVParticleComponent& source)
    : TVBase(tag, source), m_context(source.m_context), m_event(&source.m_context->Events())
{
}

TVParticleComponent::~TVParticleComponent()
{
    // Derived destructors have already run here, so handlers must not use the derived class.
    m_event.Fire();
}

}  // namespace vt
