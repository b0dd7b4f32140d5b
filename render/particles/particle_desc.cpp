/*
 * Builds a particle system's components from a record, copies them for clones, and wires them to a
 * live system. Initialise first binds the components to their streams, then registers them as
 * updaters and initialisers, and the order of those calls sets the order of the work. Prepare then
 * starts each frame by resetting the accelerations and letting the enabled forces add to them. It
 * relies on the stream pointer that Initialise stores, so a new or cloned description must be
 * initialised first.
 */
#include "render/particles/particle_desc.h"

#include "core/file/game_strings.h"
#include "core/log.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_forces.h"
#include "render/particles/particle_modifiers.h"
#include "render/particles/particle_renderers.h"
#include "render/particles/particle_stream.h"
#include "render/particles/particle_system.h"

namespace vt {

TVParticleSystemDesc::TVParticleSystemDesc(TVParticleContext& context) : m_context(context) {}

TVParticleSystemDesc::TVParticleSystemDesc(TVParticleContext& context, const TVDescriptionRecord& record)
    : m_context(context),
      m_kind(record.kind),
      m_maxCount(record.maxCount),
      m_rate(record.rate),
      m_acceleration(record.acceleration),
      m_storedMeshFlag(record.storedMeshFlag)
{
    // Kind 8 passes silently and kind 9 is logged, but the shape is built in both cases.
    if (record.shape.kind > TVShapeForce::kLastKind)
        TVLog::WarningLine("Unknown emitter shape kind " + std::to_string(record.shape.kind) +
                           ": the particles start at its centre");
    m_shape = std::make_unique<TVShapeForce>(context, record.shape);
    m_lifetime = std::make_unique<TVLifetimeModifier>(context, record.lifetime);
    m_growth = std::make_unique<TVGrowthModifier>(context, record.growth);
    m_spread = std::make_unique<TVSpreadModifier>(context, record.spread);
    m_integrator = std::make_unique<TVParticleIntegrator>(context, record.integrator);
    m_bounce = std::make_unique<TVPlaneBounce>(context, record.bounce);
    m_previous = std::make_unique<TVPreviousPositionRecorder>(context, record.previous);
    m_death = std::make_unique<TVDeathEvent>(context, record.death);
    m_orbital = std::make_unique<TVOrbitalForce>(context, record.orbital);
    for (const TVForceRecord& force : record.forces)
        m_forces.push_back(MakeParticleForce(context, force));
    // Every force applies until a behaviour switches one off.
    m_orbital->EnableForces(static_cast<std::uint32_t>(m_forces.size()));
    // Only kind 2 gets a mesh component, so m_mesh stays null for quads and later code tests it
    // before use.
    if (m_kind == kMeshKind) {
        m_mesh = std::make_unique<TVTiledMeshComponent>(context, record.mesh);
        m_renderer = std::make_unique<TVParticleRenderer>(context, m_storedMeshFlag);
    } else {
        m_renderer = std::make_unique<TVTilingRenderer>(context, record.tiling);
    }
}

// Defined here, where the component classes are complete, because the header only forward-declares
// them.
TVParticleSystemDesc::~TVParticleSystemDesc() = default;

namespace {

template <typename T>
std::unique_ptr<T> CloneAs(const std::unique_ptr<T>& source)
{
    // A description of quads has no mesh, so a null source simply gives a null copy.
    if (!source)
        return nullptr;
    // The downcast holds because CloneComponent makes an object of the source's own class; release
    // hands its ownership to the new pointer.
    return std::unique_ptr<T>(static_cast<T*>(source->CloneComponent().release()));
}

}  // namespace

std::unique_ptr<TVParticleSystemDesc> TVParticleSystemDesc::Clone() const
{
    // The private constructor makes no components, so each one has to be copied below. A member
    // added to the class needs its own line here, or clones will hold its default.
    std::unique_ptr<TVParticleSystemDesc> copy(new TVParticleSystemDesc(m_context));
    copy->m_kind = m_kind;
    copy->m_maxCount = m_maxCount;
    copy->m_rate = m_rate;
    copy->m_acceleration = m_acceleration;
    copy->m_storedMeshFlag = m_storedMeshFlag;
    copy->m_shape = CloneAs(m_shape);
    copy->m_lifetime = CloneAs(m_lifetime);
    copy->m_growth = CloneAs(m_growth);
    copy->m_spread = CloneAs(m_spread);
    copy->m_integrator = CloneAs(m_integrator);
    copy->m_bounce = CloneAs(m_bounce);
    copy->m_previous = CloneAs(m_previous);
    copy->m_death = CloneAs(m_death);
    copy->m_orbital = CloneAs(m_orbital);
    copy->m_mesh = CloneAs(m_mesh);
    // The order is kept, so an index means the same force in the copy as in the source.
    for (const auto& force : m_forces)
        copy->m_forces.push_back(CloneAs(force));
    copy->m_renderer = CloneAs(m_renderer);
    return copy;
}

TVParticleEmitter* TVParticleSystemDesc::Force(std::size_t index) const
{
    return index < m_forces.size() ? m_forces[index].get() : nullptr;
}

void TVParticleSystemDesc::Initialise(TVParticleSystem& system)
{
    // The components bind in this order; the first to need a stream makes it.
    m_growth->Initialise(system);
    m_spread->Initialise(system);
    m_orbital->Initialise(system);
    m_lifetime->Initialise(system);
    m_integrator->Initialise(system);
    m_shape->Initialise(system);
    // Kept for Prepare, which writes through this pointer every frame.
    m_accelerationStream = &system.FindOrCreateStream(particle_stream::kAcceleration, sizeof(Vector3));
    system.DeadList();
    // Bounce and death are bound even when disabled, but the previous-position recorder is bound
    // only if at least one of them is enabled. The same two flags decide the registrations further
    // down.
    const bool bounce = m_bounce->Settings().enabled;
    const bool death = m_death->Settings().enabled;
    m_bounce->Initialise(system);
    m_death->Initialise(system);
    if (bounce || death)
        m_previous->Initialise(system);
    for (const auto& force : m_forces)
        force->Initialise(system);

    // Registration: the order of the lists is the order the components run.
    if (m_mesh) {
        m_mesh->Initialise(system);
        if (!m_storedMeshFlag)
            system.FindOrCreateStream(particle_stream::kMeshTag, 4);
    }
    // The integrator is the first updater registered here, so the modifiers, the orbital force,
    // bounce and death come after it in a frame.
    system.AddUpdater(*m_integrator);
    // An enabled mesh component takes the shape's place as initialiser. With no mesh, or a
    // disabled one, the shape emits.
    const bool shapeEmits = !m_mesh || m_mesh->Settings().enabled;
    if (shapeEmits)
        system.AddInitialiser(*m_shape);
    if (m_mesh && m_mesh->Settings().enabled) {
        system.AddInitialiser(*m_mesh);
        if (m_mesh->Settings().perFrame)
            system.AddUpdater(*m_mesh);
    }
    // perFrame counts only when both other flags are set: enabled and perFrame without initialise
    // registers nothing at all.
    const auto registerModifier = [&system](TVParticleComponent& modifier, const TVModifierFlags& flags) {
        if (!flags.enabled || !flags.initialise)
            return;
        system.AddInitialiser(modifier);
        if (flags.perFrame)
            system.AddUpdater(modifier);
    };
    registerModifier(*m_lifetime, m_lifetime->Settings().flags);
    registerModifier(*m_growth, m_growth->Settings().flags);
    registerModifier(*m_spread, m_spread->Settings().flags);
    if (m_orbital->Settings().enabled) {
        system.AddInitialiser(*m_orbital);
        system.AddUpdater(*m_orbital);
    }
    if (bounce)
        system.AddUpdater(*m_bounce);
    if (death)
        system.AddUpdater(*m_death);
    // The recorder is added after bounce and death, so both have run before it updates in the same
    // frame. As an initialiser it also follows the shape or mesh and the modifiers, so it sees new
    // particles after their work.
    if (bounce || death) {
        system.AddUpdater(*m_previous);
        system.AddInitialiser(*m_previous);
    }
    m_renderer->Initialise(system);
}

void TVParticleSystemDesc::Prepare(TVParticleSystem& system)
{
    // This assigns rather than adds. The forces accumulate into the stream, so without the reset
    // last frame's sums would carry over into this one.
    for (Vector3& a : m_accelerationStream->As<Vector3>())
        a = m_acceleration;
    // The position in m_forces is the number the orbital force's switches go by, so reordering the
    // list would switch the wrong forces.
    for (std::size_t i = 0; i < m_forces.size(); ++i)
        if (m_orbital->IsForceEnabled(static_cast<std::uint32_t>(i)))
            m_forces[i]->Apply(system);
}

// The order matters to FindComponent, where a later entry wins over an earlier one of the same
// name.
std::vector<TVParticleComponent*> TVParticleSystemDesc::Components() const
{
    std::vector<TVParticleComponent*> all = {m_shape.get(),    m_lifetime.get(), m_growth.get(),
                                             m_spread.get(),   m_integrator.get(), m_bounce.get(),
                                             m_previous.get(), m_death.get(),    m_orbital.get()};
    if (m_mesh)
        all.push_back(m_mesh.get());
    for (const auto& force : m_forces)
        all.push_back(force.get());
    all.push_back(m_renderer.get());
    return all;
}

TVParticleComponent* TVParticleSystemDesc::FindComponent(std::string_view name) const
{
    TVParticleComponent* found = nullptr;
    // The loop runs on after a hit so that the last match wins: if the shape is named "Smoke" and
    // a force "smoke", the force is returned. Unnamed components are skipped, so an empty name
    // finds nothing.
    for (TVParticleComponent* component : Components())
        if (!component->Name().empty() && EqualsIgnoreCaseAscii(component->Name(), name))
            found = component;
    return found;
}

}  // namespace vt
