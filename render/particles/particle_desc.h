#pragma once
// TVParticleSystemDesc: what a particle system is made of. It owns the
// emitter shape, the modifiers it creates with itself, the placed forces and
// the renderer, and on initialisation binds them to the streams of the system
// being built and registers each as an updater (per frame) or an initialiser
// (per new particle) in the order they run.
//
// Kind 1 draws quads (TVTilingRenderer); kind 2 puts a scene node on every
// particle (TVParticleRenderer) and has a mesh component.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/math/math_vector.h"
#include "render/particles/particle_records.h"

namespace vt {

class TVDeathEvent;
class TVGrowthModifier;
class TVLifetimeModifier;
class TVOrbitalForce;
class TVParticleComponent;
class TVParticleContext;
class TVParticleEmitter;
class TVParticleIndexStream;
class TVParticleIntegrator;
class TVParticleRendererBase;
class TVParticleStream;
class TVParticleSystem;
class TVPlaneBounce;
class TVPreviousPositionRecorder;
class TVShapeForce;
class TVSpreadModifier;
class TVTiledMeshComponent;

class TVParticleSystemDesc {
public:
    static constexpr std::uint32_t kTilingKind = 1;
    static constexpr std::uint32_t kMeshKind = 2;

    // The record's kind is 1 or 2 and its maximum count within range (the
    // reader refuses others).
    TVParticleSystemDesc(TVParticleContext& context, const TVDescriptionRecord& record);
    ~TVParticleSystemDesc();
    TVParticleSystemDesc(const TVParticleSystemDesc&) = delete;
    TVParticleSystemDesc& operator=(const TVParticleSystemDesc&) = delete;

    // Every component copied by its class, none bound.
    std::unique_ptr<TVParticleSystemDesc> Clone() const;
    // Binds the components to the system being built and registers them.
    void Initialise(TVParticleSystem& system);
    // The start of a frame: every live particle's acceleration := the
    // constant one, then every enabled force adds its share.
    void Prepare(TVParticleSystem& system);

    std::uint32_t Kind() const { return m_kind; }
    std::int32_t MaxCount() const { return m_maxCount; }
    float Rate() const { return m_rate; }
    const Vector3& Acceleration() const { return m_acceleration; }

    TVShapeForce& Shape() const { return *m_shape; }
    TVOrbitalForce& Orbital() const { return *m_orbital; }
    TVDeathEvent& Death() const { return *m_death; }
    TVLifetimeModifier& Lifetime() const { return *m_lifetime; }
    TVParticleRendererBase& Renderer() const { return *m_renderer; }
    // Kind 2 only.
    TVTiledMeshComponent* Mesh() const { return m_mesh.get(); }
    bool StoredMeshFlag() const { return m_storedMeshFlag; }
    std::size_t ForceCount() const { return m_forces.size(); }
    TVParticleEmitter* Force(std::size_t index) const;

    // The last component of that name (ASCII case ignored); null when none.
    TVParticleComponent* FindComponent(std::string_view name) const;

private:
    explicit TVParticleSystemDesc(TVParticleContext& context);
    // Every component, in the order lookups go through them.
    std::vector<TVParticleComponent*> Components() const;

    TVParticleContext& m_context;
    std::uint32_t m_kind = kTilingKind;
    std::int32_t m_maxCount = 0;
    float m_rate = 0;
    Vector3 m_acceleration;
    bool m_storedMeshFlag = false;
    std::unique_ptr<TVShapeForce> m_shape;
    std::unique_ptr<TVLifetimeModifier> m_lifetime;
    std::unique_ptr<TVGrowthModifier> m_growth;
    std::unique_ptr<TVSpreadModifier> m_spread;
    std::unique_ptr<TVParticleIntegrator> m_integrator;
    std::unique_ptr<TVPlaneBounce> m_bounce;
    std::unique_ptr<TVPreviousPositionRecorder> m_previous;
    std::unique_ptr<TVDeathEvent> m_death;
    std::unique_ptr<TVOrbitalForce> m_orbital;
    std::unique_ptr<TVTiledMeshComponent> m_mesh;
    std::vector<std::unique_ptr<TVParticleEmitter>> m_forces;
    // Declared last, so it goes first and drops its attachments while the
    // rest still stands.
    std::unique_ptr<TVParticleRendererBase> m_renderer;
    TVParticleStream* m_accelerationStream = nullptr;
};

}  // namespace vt
