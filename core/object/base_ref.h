#pragma once
// Named references: a behaviour points at another object by its dotted path
// ("global.music.x", "w1_z01_n020.panel"). The reference finds the object
// through the scene on first use, keeps it, and forgets it by itself when the
// object's destroy event fires; the next use searches again.
//
// Typed references (TVTypedRef<T>, aliased per target class beside that class:
// `using TVDrawableRef = TVTypedRef<TVDrawable>;`) test the class of what they
// find; an object of another class is a TVInvalidCastError.

#include <string>
#include <string_view>
#include <typeinfo>

#include "core/object/base.h"
#include "core/object/invalid_cast.h"

namespace vt {

class TVScene;
class TVStateVariable;

class TVBaseRef : public TVEventTarget {
public:
    TVBaseRef(TVScene& scene, std::string name);
    // Copies the name and the cached target, and watches the target too.
    TVBaseRef(const TVBaseRef& other);
    TVBaseRef& operator=(const TVBaseRef&) = delete;
    virtual ~TVBaseRef() = default;

    const std::string& Name() const { return m_name; }
    // Drops the watch and the cached target, then takes the new name.
    void SetName(std::string name);

    // The cached target, or the object the scene resolves the name to now
    // (cached and watched from then on); nullptr when the name names nothing.
    TVBase* Resolve();
    TVBase* Cached() const { return m_target; }
    TVScene& Scene() const { return m_scene; }

protected:
    // Resolve, then test the class: nullptr stays nullptr; another class throws.
    template <typename T>
    T* ResolveAs()
    {
        TVBase* found = Resolve();
        if (!found)
            return nullptr;
        if (T* typed = dynamic_cast<T*>(found))
            return typed;
        throw TVInvalidCastError(m_name, typeid(*found), typeid(T));
    }

private:
    void OnTargetDestroyed();

    TVScene& m_scene;
    TVBase* m_target = nullptr;
    std::string m_name;
};

template <typename T>
class TVTypedRef : public TVBaseRef {
public:
    using TVBaseRef::TVBaseRef;
    T* Get() { return ResolveAs<T>(); }
};

using TVVariableRef = TVTypedRef<TVStateVariable>;

// Kinds that behaviours tell apart but that add no getter of their own.
class TVGeometryRef : public TVBaseRef {
public:
    using TVBaseRef::TVBaseRef;
};
class TVHandRef : public TVBaseRef {
public:
    using TVBaseRef::TVBaseRef;
};
class TVMultiActorRef : public TVBaseRef {
public:
    using TVBaseRef::TVBaseRef;
};
class TVWidgetListRef : public TVBaseRef {
public:
    using TVBaseRef::TVBaseRef;
};

// Keeps a name and resolves it on every use, keeping nothing: no watch is
// needed because no pointer outlives the call.
class TVStaticRef {
public:
    TVStaticRef(TVScene& scene, std::string name) : m_scene(scene), m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }
    TVBase* Resolve() const;

private:
    TVScene& m_scene;
    std::string m_name;
};

}  // namespace vt
