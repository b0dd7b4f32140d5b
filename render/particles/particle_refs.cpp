/*
 * Looks a particle part up by its stored name on first use and caches the pointer until that part
 * dies or the name changes. The typed getters go through ResolveAs, which calls Resolve and then
 * casts. A cached pointer is paired with a subscription on the part, so the two are set and
 * dropped together.
 */
#include "render/particles/particle_refs.h"

#include <typeinfo>

#include "core/object/scene.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_component.h"
#include "render/particles/particle_forces.h"
#include "render/particles/particle_renderers.h"

namespace vt {

TVParticlePartRef::TVParticlePartRef(TVScene& scene, std::string name)
    : TVEventTarget(&scene.Events()), m_scene(scene), m_name(std::move(name))
{
}

TVParticlePartRef::TVParticlePartRef(const TVParticlePartRef& other)
    : TVEventTarget(&other.m_scene.Events()), m_scene(other.m_scene), m_target(other.m_target), m_name(other.m_name)
{
    // The copied pointer needs a subscription of its own; without one it would dangle once the
    // part dies.
    Watch();
}

TVParticlePartRef::~TVParticlePartRef()
{
    if (m_target != nullptr)
        m_target->UnsubscribeEvent<&TVParticlePartRef::OnTargetDied>(this);
}

void TVParticlePartRef::SetName(std::string name)
{
    // Without this, the old part's later death would clear a target found under the new name.
    if (m_target != nullptr)
        m_target->UnsubscribeEvent<&TVParticlePartRef::OnTargetDied>(this);
    m_target = nullptr;
    m_name = std::move(name);
}

void TVParticlePartRef::Watch()
{
    if (m_target != nullptr)
        m_target->SubscribeEvent<&TVParticlePartRef::OnTargetDied>(this);
}

TVParticleComponent* TVParticlePartRef::Resolve()
{
    if (m_target == nullptr) {
        TVBase* found = m_scene.ResolvePath(m_name);
        // A miss is not cached, so the next call searches again.
        if (found == nullptr)
            return nullptr;
        auto* part = dynamic_cast<TVParticleComponent*>(found);
        if (part == nullptr)
            throw TVInvalidCastError(m_name, typeid(*found), typeid(TVParticleComponent));
        m_target = part;
        Watch();
    }
    return m_target;
}

template <typename T>
T* TVParticlePartRef::ResolveAs()
{
    TVParticleComponent* found = Resolve();
    if (found == nullptr)
        return nullptr;
    if (T* typed = dynamic_cast<T*>(found))
        return typed;
    // The part stays cached after this throw, so a getter matching its real type still succeeds.
    throw TVInvalidCastError(m_name, typeid(*found), typeid(T));
}

TVParticleEmitter* TVForceRef::GetForce()
{
    return ResolveAs<TVParticleEmitter>();
}

TVHandRepulsor* TVForceRef::Get()
{
    return ResolveAs<TVHandRepulsor>();
}

TVParticleRenderer* TVParticleRendererRef::Get()
{
    return ResolveAs<TVParticleRenderer>();
}

TVTilingRenderer* TVParticleRendererRef::GetTiling()
{
    return ResolveAs<TVTilingRenderer>();
}

TVShapeForce* TVEmitterRef::Get()
{
    return ResolveAs<TVShapeForce>();
}

}  // namespace vt
