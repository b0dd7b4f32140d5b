/*
 * Caches the object a name resolves to and watches its destroy event, so the pointer is cleared
 * when the target dies; a failed lookup is not cached.
 */
#include "core/object/base_ref.h"

#include "core/object/scene.h"
#include "core/object/state_variable.h"

namespace vt {

TVBaseRef::TVBaseRef(TVScene& scene, std::string name)
    : TVEventTarget(&scene.Events()), m_scene(scene), m_name(std::move(name))
{
}

TVBaseRef::TVBaseRef(const TVBaseRef& other)
    : TVEventTarget(&other.m_scene.Events()), m_scene(other.m_scene), m_target(other.m_target), m_name(other.m_name)
{
    if (m_target)
        m_target->SubscribeDestroy<&TVBaseRef::OnTargetDestroyed>(this);
}

void TVBaseRef::SetName(std::string name)
{
    // The handler clears the cache without checking which target died, so a watch left on the old
    // one could wipe out the new.
    UnhookEvents();
    m_name = std::move(name);
    m_target = nullptr;
}

TVBase* TVBaseRef::Resolve()
{
    if (!m_target) {
        m_target = m_scene.ResolvePath(m_name);
        if (m_target)
            m_target->SubscribeDestroy<&TVBaseRef::OnTargetDestroyed>(this);
    }
    return m_target;
}

void TVBaseRef::OnTargetDestroyed()
{
    m_target = nullptr;
}

TVBase* TVStaticRef::Resolve() const
{
    return m_scene.ResolvePath(m_name);
}

}  // namespace vt
