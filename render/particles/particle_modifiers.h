#pragma once
// The modifiers a particle description creates with itself, within the
// component protocol of TVParticleComponent:
//
//   TVLifetimeModifier   each particle lives a time drawn between two bounds;
//                        at its end it joins the dead list
//   TVGrowthModifier     each particle starts at a scale and grows at a rate
//   TVSpreadModifier     start velocities spread within a box, and stirred
//                        every frame within another
//   TVParticleIntegrator the motion: semi-implicit, the velocity taking half
//                        the frame's acceleration before the position moves
//                        and half after, so a constant acceleration is exact
//   TVPlaneBounce        a particle that crossed the plane since the last
//                        frame goes back where it was, its velocity reflected
//                        and scaled by the restitution
//   TVDeathEvent         the same crossing test: the particle goes back, is
//                        killed when the record says so, and its position is
//                        reported to the subscribers once notify is on
//   TVPreviousPositionRecorder  the positions of the last frame, for those two
//   TVOrbitalForce       new particles circle the emitter shape's centre on
//                        the fixed axis or a random one, at a radius between
//                        the pair SetRange sets; it also holds which of the
//                        description's forces apply
//
// The three per-particle modifiers have enabled, initialise and per-frame
// bytes; the description registers each by them.

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "core/math/math_vector.h"
#include "render/particles/particle_component.h"
#include "render/particles/particle_records.h"

namespace vt {

class TVParticleIndexStream;
class TVParticleStream;

// A modifier whose settings are one plain record; Clone copies the record.
template <typename Record>
class TVRecordComponent : public TVParticleComponent {
public:
    TVRecordComponent(TVParticleContext& context, const Record& record) : TVParticleComponent(context), m_settings(record)
    {
        SetName(record.name);
    }
    const Record& Settings() const { return m_settings; }
    Record& Settings() { return m_settings; }

protected:
    TVRecordComponent(TVCloneTag tag, const TVRecordComponent& source)
        : TVParticleComponent(tag, source), m_settings(source.m_settings)
    {
    }
    Record m_settings;
};

class TVLifetimeModifier final : public TVClonedComponent<TVLifetimeModifier, TVRecordComponent<TVLifetimeRecord>> {
public:
    using TVClonedComponent::TVClonedComponent;
    void Initialise(TVParticleSystem& system) override;
    void EmitOn(TVParticleSystem& system, std::span<const std::uint32_t> indices) override;
    void Step(TVParticleSystem& system, float dt) override;

private:
    friend TVClonedComponent;
    TVLifetimeModifier(TVCloneTag tag, const TVLifetimeModifier& source) : TVClonedComponent(tag, source) {}
    TVParticleStream* m_life = nullptr;
    TVParticleIndexStream* m_dead = nullptr;
};

class TVGrowthModifier final : public TVClonedComponent<TVGrowthModifier, TVRecordComponent<TVGrowthRecord>> {
public:
    using TVClonedComponent::TVClonedComponent;
    void Initialise(TVParticleSystem& system) override;
    void EmitOn(TVParticleSystem& system, std::span<const std::uint32_t> indices) override;
    void Step(TVParticleSystem& system, float dt) override;

private:
    friend TVClonedComponent;
    TVGrowthModifier(TVCloneTag tag, const TVGrowthModifier& source) : TVClonedComponent(tag, source) {}
    TVParticleStream* m_scale = nullptr;
};

class TVSpreadModifier final : public TVClonedComponent<TVSpreadModifier, TVRecordComponent<TVSpreadRecord>> {
public:
    using TVClonedComponent::TVClonedComponent;
    void Initialise(TVParticleSystem& system) override;
    void EmitOn(TVParticleSystem& system, std::span<const std::uint32_t> indices) override;
    void Step(TVParticleSystem& system, float dt) override;

private:
    friend TVClonedComponent;
    TVSpreadModifier(TVCloneTag tag, const TVSpreadModifier& source) : TVClonedComponent(tag, source) {}
    Vector3 Offset(const Vector3& box);
    TVParticleStream* m_velocity = nullptr;
};

class TVParticleIntegrator final : public TVClonedComponent<TVParticleIntegrator, TVRecordComponent<TVNamedRecord>> {
public:
    using TVClonedComponent::TVClonedComponent;
    void Initialise(TVParticleSystem& system) override;
    void Step(TVParticleSystem& system, float dt) override;

private:
    friend TVClonedComponent;
    TVParticleIntegrator(TVCloneTag tag, const TVParticleIntegrator& source) : TVClonedComponent(tag, source) {}
    TVParticleStream* m_position = nullptr;
    TVParticleStream* m_velocity = nullptr;
    TVParticleStream* m_acceleration = nullptr;
};

// Which side of the plane a point lies on (the plane itself counts as in front).
bool InFrontOfPlane(const Plane& plane, const Vector3& p);

class TVPlaneBounce final : public TVClonedComponent<TVPlaneBounce, TVRecordComponent<TVPlaneBounceRecord>> {
public:
    using TVClonedComponent::TVClonedComponent;
    void Initialise(TVParticleSystem& system) override;
    void Step(TVParticleSystem& system, float dt) override;

private:
    friend TVClonedComponent;
    TVPlaneBounce(TVCloneTag tag, const TVPlaneBounce& source) : TVClonedComponent(tag, source) {}
    TVParticleStream* m_position = nullptr;
    TVParticleStream* m_previous = nullptr;
    TVParticleStream* m_velocity = nullptr;
};

class TVDeathEvent final : public TVClonedComponent<TVDeathEvent, TVRecordComponent<TVDeathEventRecord>> {
public:
    // Handlers receive (the death event, the position of the death) and, if
    // they take it, their tag.
    using DeathEvent = TVEventKind<void(TVBase* sender, Vector3 position)>;

    explicit TVDeathEvent(TVParticleContext& context, const TVDeathEventRecord& record);
    void Initialise(TVParticleSystem& system) override;
    void Step(TVParticleSystem& system, float dt) override;

    // Adds the handler and switches notification on.
    template <auto Method, typename T>
    void Subscribe(T* object, std::uint32_t tag = 0)
    {
        m_deaths.Add<Method>(object, tag);
        m_notify = true;
    }
    template <auto Method, typename T>
    void Unsubscribe(T* object)
    {
        m_deaths.Remove<Method>(object);
    }
    bool Notifies() const { return m_notify; }
    void SetNotify(bool notify) { m_notify = notify; }

    // The positions of this frame's deaths, taken by the system to fire last.
    std::vector<Vector3> TakeQueued() { return std::move(m_queued); }
    // Fires the event for one death.
    void Report(const Vector3& position);

private:
    friend TVClonedComponent;
    TVDeathEvent(TVCloneTag tag, const TVDeathEvent& source);
    TVParticleStream* m_position = nullptr;
    TVParticleStream* m_previous = nullptr;
    TVParticleIndexStream* m_dead = nullptr;
    DeathEvent m_deaths;
    bool m_notify = false;
    std::vector<Vector3> m_queued;
};

class TVPreviousPositionRecorder final
    : public TVClonedComponent<TVPreviousPositionRecorder, TVRecordComponent<TVNamedRecord>> {
public:
    using TVClonedComponent::TVClonedComponent;
    void Initialise(TVParticleSystem& system) override;
    void EmitOn(TVParticleSystem& system, std::span<const std::uint32_t> indices) override;
    void Step(TVParticleSystem& system, float dt) override;

private:
    friend TVClonedComponent;
    TVPreviousPositionRecorder(TVCloneTag tag, const TVPreviousPositionRecorder& source)
        : TVClonedComponent(tag, source)
    {
    }
    TVParticleStream* m_position = nullptr;
    TVParticleStream* m_previous = nullptr;
};

class TVOrbitalForce final : public TVClonedComponent<TVOrbitalForce, TVRecordComponent<TVOrbitalRecord>> {
public:
    using TVClonedComponent::TVClonedComponent;
    void Initialise(TVParticleSystem& system) override;
    void EmitOn(TVParticleSystem& system, std::span<const std::uint32_t> indices) override;
    void Step(TVParticleSystem& system, float dt) override;

    // The radius pair, the first value in the first field: a new particle's
    // radius lies between them, whichever is larger.
    void SetRange(float first, float second)
    {
        m_settings.first = first;
        m_settings.second = second;
    }
    void SetAxisFixed(bool fixed) { m_settings.fixedAxis = fixed; }
    void SetAxis(const Vector3& axis) { m_settings.axis = axis; }

    // The indices of the description's forces that apply; after loading,
    // every force's.
    void SetForceEnabled(std::uint32_t index, bool enabled);
    bool IsForceEnabled(std::uint32_t index) const { return m_enabledForces.contains(index); }
    void EnableForces(std::uint32_t count);
    const std::set<std::uint32_t>& EnabledForces() const { return m_enabledForces; }

private:
    friend TVClonedComponent;
    TVOrbitalForce(TVCloneTag tag, const TVOrbitalForce& source)
        : TVClonedComponent(tag, source), m_enabledForces(source.m_enabledForces)
    {
    }
    Vector3 Axis();
    TVParticleStream* m_position = nullptr;
    TVParticleStream* m_orbit = nullptr;
    std::set<std::uint32_t> m_enabledForces;
};

}  // namespace vt
