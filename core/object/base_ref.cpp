#include "core/object/base_ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "core/object/scene.h"
#include "core/object/state_variable.h"

namespace vt {

std::string ClassNameOf(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

TVInvalidCastError::TVInvalidCastError(std::string_view path, const std::type_info& found,
                                       const std::type_info& expected)
    : TVDataError("Invalid class typecast: \"" + std::string(path) + "\" is a " + ClassNameOf(found) +
                         ", not a " + ClassNameOf(expected))
{
}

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
