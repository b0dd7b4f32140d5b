#pragma once
// TVParticleComponent: the base of everything a particle description holds
// (the emitter shape, the placed forces, the modifiers, the orbital force and
// the renderers). The protocol the system runs them by:
//
//   Initialise(system)        bind the streams, finding or creating them in
//                             the system being built
//   EmitOn(system, indices)   an initialiser's work on new or recycled particles
//   Step(system, dt)          an updater's work on every live particle
//
// A component is a TVBase so that a system's FindByPath can hand it to named
// references; those watch its own event, which fires when it dies.

#include <cstdint>
#include <memory>
#include <span>

#include "core/object/base.h"
#include "core/object/event.h"

namespace vt {

class TVParticleContext;
class TVParticleSystem;

class TVParticleComponent : public TVBase {
public:
    explicit TVParticleComponent(TVParticleContext& context);
    // Fires the component's own event before anything of it goes.
    ~TVParticleComponent() override;

    TVParticleContext& Context() const { return *m_context; }

    // A copy of the same class with the same settings, its streams unbound.
    virtual std::unique_ptr<TVParticleComponent> CloneComponent() const = 0;
    virtual void Initialise(TVParticleSystem& /*system*/) {}
    virtual void EmitOn(TVParticleSystem& /*system*/, std::span<const std::uint32_t> /*indices*/) {}
    virtual void Step(TVParticleSystem& /*system*/, float /*dt*/) {}
    // "EmitterSetValue": a 32-bit value whose meaning is the component's.
    virtual void SetValue(std::uint32_t /*value*/) {}

    // The component's own event: its handlers hear of its death.
    template <auto Method, typename T>
    void SubscribeEvent(T* object, std::uint32_t tag = 0)
    {
        m_event.Add<Method>(object, tag);
    }
    template <auto Method, typename T>
    void UnsubscribeEvent(T* object)
    {
        m_event.Remove<Method>(object);
    }
    const TVEvent& OwnEvent() const { return m_event; }

protected:
    TVParticleComponent(TVCloneTag tag, const TVParticleComponent& source);

private:
    TVParticleContext* m_context;
    TVEvent m_event;
};

// The CloneComponent of a component class: a new Derived made by its clone
// constructor Derived(TVCloneTag, const Derived&), which Derived may keep
// private by befriending this class.
template <typename Derived, typename Base>
class TVClonedComponent : public Base {
public:
    using Base::Base;
    std::unique_ptr<TVParticleComponent> CloneComponent() const final
    {
        return std::unique_ptr<TVParticleComponent>(new Derived(TVCloneTag{}, static_cast<const Derived&>(*this)));
    }
};

}  // namespace vt
