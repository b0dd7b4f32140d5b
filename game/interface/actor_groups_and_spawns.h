#pragma once
// Serves "aiorbitalactorgroups" (the orbital bugs with any number of actor
// groups, every particle orbiting the vertical axis), "aipsspawnondeath"
// (where a particle of a source system dies, an idle copy of a spawn system
// bursts at that point, and a command block may run) and
// "aipsspawnondeathplane" (the same under its own key).
//
// A spawn entry is the target of its source's death event and its spawn
// system's layer-change event, and holds both systems by watched pointers:
// when the entry goes first the events drop it, when a system goes first
// the entry reads nil. A "shared." system outliving the behaviour so calls
// nothing freed.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/math/math_vector.h"
#include "core/object/ai_object.h"
#include "core/object/event.h"
#include "core/object/watch_ptr.h"
#include "game/interface/particle_emit_actors.h"

namespace vt {

class TVCommandBlock;
class TVParticleSystem;
struct TVBehaviourContext;

inline constexpr std::string_view kOrbitalActorGroupsKey = "aiorbitalactorgroups";
inline constexpr std::string_view kPSSpawnOnDeathKey = "aipsspawnondeath";
inline constexpr std::string_view kPSSpawnOnDeathPlaneKey = "aipsspawnondeathplane";

class TVAIOrbitalActorGroups final : public TVAIOrbitalBugs {
public:
    // The axis every new particle orbits: the engine's up direction.
    static constexpr Vector3 kOrbitAxis{0, 0, 1};

    using TVAIOrbitalBugs::TVAIOrbitalBugs;

    // The groups come from "actor_groups."; there is no unprefixed one.
    void BindReferences() override;
    // The system is started with its axis fixed whatever the condition, and
    // left unmanaged after the orbital bugs' activation.
    void Activate() override;
};

// One source system with what its deaths spawn.
class TVSpawnOnDeathEntry final : public TVEventTarget {
public:
    explicit TVSpawnOnDeathEntry(TVEventRegistry& events) : TVEventTarget(&events) {}
    ~TVSpawnOnDeathEntry() { UnhookEvents(); }

    // Runs the command block, then bursts the first idle clone at `position`.
    void OnParticleDeath(TVBase* sender, Vector3 position);
    // Every clone follows the spawn system into its new layer group.
    void OnLayerChanged(TVBase* sender, std::int32_t group);

    TVParticleSystem* Source() const;
    TVParticleSystem* Spawn() const;
    TVCommandBlock* CommandBlock() const;
    std::size_t CloneCount() const { return m_clones.size(); }
    // Null once the clone is gone.
    TVParticleSystem* Clone(std::size_t index) const;

private:
    friend class TVAIPSSpawnOnDeath;

    TVWatchPtr m_source;
    TVWatchPtr m_commandBlock;
    TVWatchPtr m_spawn;
    std::int32_t m_nbrOfClones = 0;
    std::int32_t m_cloneSrcBlendMode = 0;
    std::int32_t m_cloneDestBlendMode = 0;
    std::vector<std::unique_ptr<TVWatchPtr>> m_clones;
};

class TVAIPSSpawnOnDeath : public TVAIObject {
public:
    // Clones of one behaviour, over all its entries: each is a whole system.
    static constexpr std::uint32_t kMaxClones = 256;

    explicit TVAIPSSpawnOnDeath(const TVBehaviourContext& context);
    ~TVAIPSSpawnOnDeath() override;

    // The clones (the behaviour's children) advance with the behaviour.
    void Update() override;
    void Create(std::string_view name) override;
    void BindMembers() override;
    // Every node load sets the source systems running.
    void Start() override;

    const std::vector<std::unique_ptr<TVSpawnOnDeathEntry>>& Entries() const { return m_entries; }

private:
    void BindEntry(std::string_view prefix);

    std::vector<std::unique_ptr<TVSpawnOnDeathEntry>> m_entries;
    std::uint32_t m_clonesMade = 0;
};

class TVAIPSSpawnOnDeathPlane final : public TVAIPSSpawnOnDeath {
public:
    using TVAIPSSpawnOnDeath::TVAIPSSpawnOnDeath;
};

}  // namespace vt
