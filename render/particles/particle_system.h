#pragma once
// TVParticleSystem (node object type 29): smoke, dust, fireflies, memories. A
// drawable that owns a description, the particles' attribute streams and,
// through the description, a renderer. Every frame while it is started it
// resets the accelerations and lets the forces act, runs its updaters (the
// integrator first), recycles or removes the dead, emits new particles at the
// description's rate up to the target count, and rebuilds its geometry. The
// deaths a death event saw are reported last, after the system is done with
// itself, so a handler may destroy the system.
//
// It is a path container: "<node>.<system>.emitter" names its emitter shape,
// "....renderer" its renderer, and any other name the last component of
// that name, so the particle references resolve through the scene.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "render/frame/drawable.h"
#include "render/particles/particle_records.h"

namespace vt {

class TVClassCatalog;
class TVParticleComponent;
class TVParticleContext;
class TVParticleIndexStream;
class TVParticleStream;
class TVParticleSystemDesc;

class TVParticleSystem final : public TVDrawable {
public:
    static constexpr std::int32_t kTypeId = 29;
    static constexpr std::int32_t kTilingLayer = 2;
    static constexpr std::int32_t kMeshLayer = 4;

    explicit TVParticleSystem(TVParticleContext& context);
    ~TVParticleSystem() override;

    // A new system copying the template: its description (every component by
    // class), streams, counts and flags; in the template's render layer. The
    // caller owns it.
    std::unique_ptr<TVParticleSystem> CreateClone() const;

    // Activation starts the system; deactivation stops it.
    void SetActive(bool active) override;
    void Update() override;
    // See ReadParticleSystemRecord. A record that does not parse is logged
    // and leaves the system empty and invisible; it never throws.
    void LoadFromStream(TVStream& stream) override;
    TVBase* FindByPath(std::span<const std::string_view> parts, std::size_t index) override;
    void SetVisible(bool flag) override;
    void SetLayerGroup(std::int32_t group) override;
    // The blend pair and the alpha go to the renderer (for kind 2, to every
    // attached drawable).
    void SetAlpha(float value) override;
    void SetBlendMode(std::uint32_t source, std::uint32_t destination) override;

    // Builds the system from a record already read (LoadFromStream's second step).
    void Apply(const TVParticleSystemRecord& record);

    TVParticleContext& Context() const { return *m_context; }
    // Null for an empty system (a record that did not load).
    TVParticleSystemDesc* Description() const { return m_desc.get(); }
    TVParticleSystemDesc& Desc() const { return *m_desc; }

    // --- streams ---
    TVParticleStream* FindStream(std::uint32_t id) const;
    // The stream of that id, made with room for the maximum count when none
    // has it yet.
    TVParticleStream& FindOrCreateStream(std::uint32_t id, std::uint32_t elementSize);
    TVParticleIndexStream& DeadList();
    void AddStream(std::unique_ptr<TVParticleStream> stream);
    std::size_t StreamCount() const { return m_streams.size(); }
    void AddUpdater(TVParticleComponent& component) { m_updaters.push_back(&component); }
    void AddInitialiser(TVParticleComponent& component) { m_initialisers.push_back(&component); }
    std::span<TVParticleComponent* const> Updaters() const { return m_updaters; }
    std::span<TVParticleComponent* const> Initialisers() const { return m_initialisers; }

    // --- what the behaviours and procedures drive ---
    bool Started() const { return m_started; }
    void SetStarted(bool started) { m_started = started; }
    // Managed ("emitting"): the dead are recycled and new particles emitted.
    bool Managed() const { return m_managed; }
    void SetManaged(bool managed) { m_managed = managed; }
    std::int32_t TargetCount() const { return m_target; }
    void SetTargetPartCount(std::int32_t count) { m_target = count; }
    std::uint32_t LiveCount() const { return m_live; }
    std::uint32_t Capacity() const;
    double Accumulator() const { return m_accumulator; }
    // Emits up to `count` particles now, never beyond the maximum.
    void Emit(std::int64_t count);

protected:
    void DrawVisible() override;

private:
    TVParticleSystem(TVCloneTag tag, const TVParticleSystem& source);
    void Initialise();
    void ApplySavedState(const TVSavedStateRecord& saved);
    void RunInitialisers(std::span<const std::uint32_t> indices);
    void RemoveDead(std::span<const std::uint32_t> dead);
    void ReportDeaths();

    TVParticleContext* m_context;
    std::unique_ptr<TVParticleSystemDesc> m_desc;
    std::vector<std::unique_ptr<TVParticleStream>> m_streams;
    std::vector<TVParticleComponent*> m_updaters;
    std::vector<TVParticleComponent*> m_initialisers;
    TVParticleIndexStream* m_dead = nullptr;
    bool m_started = false;
    bool m_managed = true;
    std::int32_t m_target = 0;
    std::uint32_t m_live = 0;
    double m_accumulator = 0;
    // Set while Update reports deaths; the destructor marks it.
    bool* m_destroyed = nullptr;
};

// Offers the particle system (type 29). The context outlives every registry
// filled from the catalog.
void OfferParticleClasses(TVClassCatalog& catalog, TVParticleContext& context);

}  // namespace vt
