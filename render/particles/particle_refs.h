#pragma once
// The named references of the particle family. TVParticleSystemRef is a plain
// typed reference. The three others name a part inside a system
// ("<node>.<system>.emitter", "....renderer", "....<force name>"), resolved
// through the system's FindByPath, and watch the part's own event instead of
// the object base's destroy event: the part dies with its system, and the
// reference searches again on its next use. All work with TVAIObject's
// BindRef and BindRefArray binders.

#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"

namespace vt {

class TVHandRepulsor;
class TVParticleComponent;
class TVParticleEmitter;
class TVParticleRenderer;
class TVParticleSystem;
class TVShapeForce;
class TVTilingRenderer;

using TVParticleSystemRef = TVTypedRef<TVParticleSystem>;

class TVParticlePartRef : public TVEventTarget {
public:
    TVParticlePartRef(TVScene& scene, std::string name);
    TVParticlePartRef(const TVParticlePartRef& other);
    TVParticlePartRef& operator=(const TVParticlePartRef&) = delete;
    virtual ~TVParticlePartRef();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name);
    // The cached part, or the part the name resolves to now; an object that
    // is no particle part is a TVInvalidCastError.
    TVParticleComponent* Resolve();
    TVParticleComponent* Cached() const { return m_target; }

protected:
    template <typename T>
    T* ResolveAs();

private:
    void Watch();
    void OnTargetDied() { m_target = nullptr; }

    TVScene& m_scene;
    TVParticleComponent* m_target = nullptr;
    std::string m_name;
};

// The placed forces; the getter is the hand repulsor's.
class TVForceRef : public TVParticlePartRef {
public:
    using TVParticlePartRef::TVParticlePartRef;
    TVParticleEmitter* GetForce();
    TVHandRepulsor* Get();
};
class TVHandRepulsorRef final : public TVForceRef {
public:
    using TVForceRef::TVForceRef;
};

class TVParticleRendererRef final : public TVParticlePartRef {
public:
    using TVParticlePartRef::TVParticlePartRef;
    TVParticleRenderer* Get();
    TVTilingRenderer* GetTiling();
};

class TVEmitterRef final : public TVParticlePartRef {
public:
    using TVParticlePartRef::TVParticlePartRef;
    TVShapeForce* Get();
};

// The binders under the names the behaviours know them by: TVAIObject's
// BindRef and BindRefArray over the three families.
template <typename Ref>
    requires std::derived_from<Ref, TVForceRef>
void BindForceRef(const TVAIObject& behaviour, std::unique_ptr<Ref>& out, std::string_view member,
                  std::string_view defaultName = {})
{
    behaviour.BindRef(out, member, defaultName);
}
inline void BindRendererRef(const TVAIObject& behaviour, std::unique_ptr<TVParticleRendererRef>& out,
                            std::string_view member, std::string_view defaultName = {})
{
    behaviour.BindRef(out, member, defaultName);
}
inline void BindEmitterRef(const TVAIObject& behaviour, std::unique_ptr<TVEmitterRef>& out, std::string_view member,
                           std::string_view defaultName = {})
{
    behaviour.BindRef(out, member, defaultName);
}
inline void BindEmitterRefArray(const TVAIObject& behaviour, std::span<std::unique_ptr<TVEmitterRef>> out,
                                std::string_view member)
{
    behaviour.BindRefArray(out, member);
}

}  // namespace vt
