// Serves "aiorbitalactorgroups", "aipsspawnondeath" and "aipsspawnondeathplane".

#include "game/interface/actor_groups_and_spawns.h"

#include <string>

#include "core/log.h"
#include "core/math/math_matrix.h"
#include "core/object/scene.h"
#include "core/script/command_block.h"
#include "game/interface/list_size.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/checked_cast.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_modifiers.h"
#include "render/particles/particle_procedures.h"
#include "render/particles/particle_system.h"
#include "render/render_procedures.h"

namespace vt {

// --- aiorbitalactorgroups -------------------------------------------------------

void TVAIOrbitalActorGroups::BindReferences()
{
    // The emit and orbit members are bound one set at a time, and the groups then come from the
    // list alone. A size of 2 binds the prefixes "actor_groups.item[0]." and
    // "actor_groups.item[1]."; a size of 0 binds no group.
    BindEmitReferences();
    BindOrbitReferences();
    const std::uint32_t count = ReadListSize(*this, "actor_groups.size");
    for (std::uint32_t i = 0; i < count; ++i)
        BindActorGroup("actor_groups.item[" + std::to_string(i) + "].");
}

void TVAIOrbitalActorGroups::Activate()
{
    if (!m_particleSystem)
        return;  // never bound
    TVParticleSystem* system = m_particleSystem->Get();
    ParticleSystemStart(system);
    ParticleSystemSetOrbitAxisFixed(system, true);
    ParticleSystemSetOrbitAxis(system, kOrbitAxis);
    TVAIOrbitalBugs::Activate();
    // This comes last so that it has the final word over whatever the base activation did to the
    // system's management.
    ParticleSystemEnableManagement(system, false);
}

// --- spawn entries --------------------------------------------------------------

TVParticleSystem* TVSpawnOnDeathEntry::Source() const { return static_cast<TVParticleSystem*>(m_source.Get()); }

// BindEntry fills these watch pointers through lookups typed by class, which is why a static_cast
// is enough here and in the neighbouring accessors. A null pointer stays null through the cast.
TVParticleSystem* TVSpawnOnDeathEntry::Spawn() const { return static_cast<TVParticleSystem*>(m_spawn.Get()); }

TVCommandBlock* TVSpawnOnDeathEntry::CommandBlock() const
{
    return static_cast<TVCommandBlock*>(m_commandBlock.Get());
}

TVParticleSystem* TVSpawnOnDeathEntry::Clone(std::size_t index) const
{
    // Null has two meanings here: the index is past the end, or the clone at that index has been
    // freed. Callers skip both alike.
    return index < m_clones.size() ? static_cast<TVParticleSystem*>(m_clones[index]->Get()) : nullptr;
}

void TVSpawnOnDeathEntry::OnParticleDeath(TVBase* /*sender*/, Vector3 position)
{
    if (TVCommandBlock* block = CommandBlock())
        block->Run();
    // The block may have changed the scene: what it freed reads nil now.
    TVParticleSystem* spawn = Spawn();
    // The spawn system does not burst itself, but it must still live, because its shape's node
    // gives the clone its orientation and scale.
    if (spawn == nullptr || spawn->Description() == nullptr)
        return;
    TVParticleSystem* idle = nullptr;
    // Takes the first clone with no live particles. With live counts 12, 0 and 0, the clone at
    // index 1 is chosen. If all are busy, this death gets no burst, so the number of clones limits
    // how many bursts can overlap.
    for (std::size_t i = 0; i < m_clones.size() && idle == nullptr; ++i)
        if (TVParticleSystem* clone = Clone(i); clone != nullptr && clone->LiveCount() == 0)
            idle = clone;
    if (idle == nullptr || idle->Description() == nullptr)
        return;
    idle->SetStarted(true);
    TVSceneNode* from = spawn->Desc().Shape().GetNode();
    TVSceneNode* to = idle->Desc().Shape().GetNode();
    // A missing node skips only the move; the clone still emits below.
    if (from != nullptr && to != nullptr) {
        // The template's orientation and scale, moved to the death point.
        Matrix m = from->GetWorldMatrix();
        // Row 3 of the matrix holds the translation. A death at (2, 5, 1) overwrites just those
        // three numbers and leaves the rotation and scale in rows 0 to 2 alone.
        m.m[3][0] = position.x;
        m.m[3][1] = position.y;
        m.m[3][2] = position.z;
        to->SetMatrix(m);
    }
    idle->Emit(idle->TargetCount());
}

void TVSpawnOnDeathEntry::OnLayerChanged(TVBase* /*sender*/, std::int32_t group)
{
    for (std::size_t i = 0; i < m_clones.size(); ++i)
        if (TVParticleSystem* clone = Clone(i))
            AtlasNodeSetLayerIndex(clone, group);
}

// --- aipsspawnondeath -----------------------------------------------------------

TVAIPSSpawnOnDeath::TVAIPSSpawnOnDeath(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

TVAIPSSpawnOnDeath::~TVAIPSSpawnOnDeath()
{
    // The entries go before the children (the clones among them).
    m_entries.clear();
}

void TVAIPSSpawnOnDeath::Update()
{
    // The child count is read again on every pass, so the loop keeps to the list's current length
    // if an update changes it.
    for (std::size_t i = 0; i < GetChildCount(); ++i)
        if (TVBase* child = GetChild(i))
            child->Update();
}

void TVAIPSSpawnOnDeath::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SubscribeStart();
}

void TVAIPSSpawnOnDeath::BindMembers()
{
    const std::uint32_t count = ReadListSize(*this, "m_particle.size");
    for (std::uint32_t i = 0; i < count; ++i)
        BindEntry("m_particle.item[" + std::to_string(i) + "].");
}

void TVAIPSSpawnOnDeath::BindEntry(std::string_view prefix)
{
    const std::string p(prefix);
    TVParticleSystem* source = GetMemberAs<TVParticleSystem>(*this, p + "m_psSource");
    // The description is needed as well as the system, because the entry hangs on the death event
    // found through it.
    if (source == nullptr || source->Description() == nullptr) {
        TVLog::WarningLine("\"" + Name() + "\": " + p + "m_psSource names no particle system; the entry is left out");
        return;
    }
    // The entry lives on the heap because its address is given to the event subscriptions below.
    // It must not move when m_entries grows.
    auto entry = std::make_unique<TVSpawnOnDeathEntry>(Scene().Events());
    entry->m_source.Reset(source);
    entry->m_commandBlock.Reset(GetMemberAs<TVCommandBlock>(*this, p + "m_commandBlock"));
    TVParticleSystem* spawn = GetMemberAs<TVParticleSystem>(*this, p + "m_psSpawn");
    entry->m_spawn.Reset(spawn);
    entry->m_nbrOfClones = static_cast<std::int32_t>(ReadListSize(*this, p + "m_nbrOfClones"));
    ReadMember(entry->m_cloneSrcBlendMode, p + "m_cloneSrcBlendMode", 0);
    ReadMember(entry->m_cloneDestBlendMode, p + "m_cloneDestBlendMode", 0);
    // Subscribed before the spawn system is looked at: an entry without one still runs its command
    // block at each death.
    source->Desc().Death().Subscribe<&TVSpawnOnDeathEntry::OnParticleDeath>(entry.get());
    if (spawn != nullptr) {
        spawn->SubscribeLayerChanged<&TVSpawnOnDeathEntry::OnLayerChanged>(entry.get());
        for (std::int32_t i = 0; i < entry->m_nbrOfClones; ++i) {
            // The count runs over all the entries of the behaviour. If the first entry made 200
            // clones and the second asks for 100, the second gets 56 and the warning is logged.
            // The entry is kept with the clones it has.
            if (m_clonesMade == kMaxClones) {
                TVLog::WarningLine("\"" + Name() + "\": more than " + std::to_string(kMaxClones) +
                                   " clones asked for; the rest are not made");
                break;
            }
            std::unique_ptr<TVParticleSystem> made = ParticleSystemClone(spawn);
            if (!made)
                break;
            made->SetName(spawn->Name() + "_" + std::to_string(i));
            // The behaviour owns the clone as a child, which is also how Update reaches it. The
            // entry only watches it, so it never frees a clone.
            auto* clone = static_cast<TVParticleSystem*>(AddChild(std::move(made)));
            ++m_clonesMade;
            entry->m_clones.push_back(std::make_unique<TVWatchPtr>());
            entry->m_clones.back()->Reset(clone);
            ParticleSystemEnableManagement(clone, false);
            clone->SetBlendMode(static_cast<std::uint32_t>(entry->m_cloneSrcBlendMode),
                                static_cast<std::uint32_t>(entry->m_cloneDestBlendMode));
        }
    }
    m_entries.push_back(std::move(entry));
}

void TVAIPSSpawnOnDeath::Start()
{
    // Only the sources are started here. A clone is started in OnParticleDeath, when it is picked
    // for a burst.
    for (const std::unique_ptr<TVSpawnOnDeathEntry>& entry : m_entries)
        ParticleSystemStart(entry->Source());
}

}  // namespace vt
