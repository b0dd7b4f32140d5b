/*
 * Takes a particle system from its record to its drawn frame. Apply builds a description whose
 * components register as updaters and initialisers and work on streams looked up by id; saved
 * state, if there is any, is laid over the fresh streams. Update steps the updaters, recycles or
 * removes the dead, emits new particles and has the renderer build what DrawVisible later draws.
 * The per-particle streams share one length, m_live, so a change of count has to reach them
 * together; the dead list is a stream with a length of its own. The pointers in m_updaters,
 * m_initialisers and m_dead own nothing and must not outlive the description and streams.
 */
#include "render/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/log.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_modifiers.h"
#include "render/particles/particle_renderers.h"
#include "render/particles/particle_stream.h"

namespace vt {

namespace {

std::string HexId(std::uint32_t id)
{
    // Eight digits and the terminator: 0x1A becomes "0000001A".
    char text[9];
    std::snprintf(text, sizeof text, "%08X", id);
    return text;
}

}  // namespace

// Makes an empty system: until Apply gives it a description, Capacity() is 0 and Update returns at
// once.
TVParticleSystem::TVParticleSystem(TVParticleContext& context)
    : TVDrawable(context.Events(), context.Deps().host), m_context(&context)
{
    SetDirty(true);
    // The scene resolves paths below it to its components.
    SetPathContainer(true);
}

TVParticleSystem::TVParticleSystem(TVCloneTag tag, const TVParticleSystem& source)
    : TVDrawable(tag, source),
      m_context(source.m_context),
      m_started(source.m_started),
      m_managed(source.m_managed),
      m_target(source.m_target),
      m_live(source.m_live),
      m_accumulator(source.m_accumulator)
{
    SetPathContainer(true);
    if (!source.m_desc)
        return;
    // The component lists and m_dead are not copied, since they point into the source. The
    // description and streams are cloned first, so that Initialise fills the lists from the new
    // components and a lookup by id finds the copied particles instead of making empty streams.
    m_desc = source.m_desc->Clone();
    for (const auto& stream : source.m_streams)
        m_streams.push_back(stream->Clone());
    Initialise();
    SetSortKey(source.SortKey());
    SetRenderLayer(source.StoredRenderLayer());
}

TVParticleSystem::~TVParticleSystem()
{
    // Tells a ReportDeaths still running further up the stack that its system is gone.
    if (m_destroyed != nullptr)
        *m_destroyed = true;
    // The components go before the streams they point into.
    m_updaters.clear();
    m_initialisers.clear();
    // Left to the implicit order, m_streams, declared after m_desc, would be destroyed before it.
    m_desc.reset();
}

std::unique_ptr<TVParticleSystem> TVParticleSystem::CreateClone() const
{
    // The cloning constructor is private, so make_unique could not call it.
    return std::unique_ptr<TVParticleSystem>(new TVParticleSystem(TVCloneTag{}, *this));
}

// Needs a description. The lists are emptied first so that no component is registered twice.
void TVParticleSystem::Initialise()
{
    TVParticleContext::BuildingScope building(*m_context, *this);
    m_updaters.clear();
    m_initialisers.clear();
    m_desc->Initialise(*this);
}

std::uint32_t TVParticleSystem::Capacity() const
{
    return m_desc ? static_cast<std::uint32_t>(m_desc->MaxCount()) : 0;
}

TVParticleStream* TVParticleSystem::FindStream(std::uint32_t id) const
{
    for (const auto& stream : m_streams)
        if (stream->Id() == id)
            return stream.get();
    return nullptr;
}

TVParticleStream& TVParticleSystem::FindOrCreateStream(std::uint32_t id, std::uint32_t elementSize)
{
    // The element size counts only when the stream is made; an existing stream is returned
    // whatever its size.
    if (TVParticleStream* found = FindStream(id))
        return *found;
    auto stream = std::make_unique<TVParticleStream>(id, elementSize, Capacity());
    // A stream made late starts at the live count, in step with the other per-particle streams.
    stream->SetCount(m_live);
    m_streams.push_back(std::move(stream));
    return *m_streams.back();
}

TVParticleIndexStream& TVParticleSystem::DeadList()
{
    // The cached pointer is only compared by address here, so it is not followed if its stream has
    // left the list.
    if (m_dead == nullptr || FindStream(particle_stream::kDeadList) != m_dead) {
        if (auto* found = dynamic_cast<TVParticleIndexStream*>(FindStream(particle_stream::kDeadList))) {
            m_dead = found;
        } else {
            auto stream = std::make_unique<TVParticleIndexStream>(particle_stream::kDeadList, Capacity());
            m_dead = stream.get();
            m_streams.push_back(std::move(stream));
        }
    }
    return *m_dead;
}

void TVParticleSystem::AddStream(std::unique_ptr<TVParticleStream> stream)
{
    m_streams.push_back(std::move(stream));
}

void TVParticleSystem::SetActive(bool active)
{
    if (active) {
        m_started = true;
    } else if (m_started) {
        m_started = false;
    }
    TVDrawable::SetActive(active);
}

void TVParticleSystem::LoadFromStream(TVStream& stream)
{
    // Apply and Initialise open scopes of their own inside this one.
    TVParticleContext::BuildingScope building(*m_context, *this);
    const std::uint64_t start = stream.Position();
    try {
        Apply(ReadParticleSystemRecord(stream));
    } catch (const TVDataError& error) {
        // The name, if that much is there, so the log says which system.
        try {
            stream.Seek(start);
            stream.Skip(4);
            SetName(ReadCryptedString(stream));
        } catch (const TVDataError&) {
        }
        TVLog::ErrorLine("Particle system \"" + Name() + "\" not loaded: " + error.what());
        // Without a description, Update, Emit and DrawVisible return at once.
        m_desc.reset();
        m_streams.clear();
        m_dead = nullptr;
        TVDrawable::SetVisible(false);
    }
}

void TVParticleSystem::Apply(const TVParticleSystemRecord& record)
{
    TVParticleContext::BuildingScope building(*m_context, *this);
    SetName(record.name);
    m_updaters.clear();
    m_initialisers.clear();
    // The old streams were made with the old capacity, and FindOrCreateStream would hand them out
    // again.
    m_streams.clear();
    m_dead = nullptr;
    m_desc = std::make_unique<TVParticleSystemDesc>(*m_context, record.description);
    if (record.description.unknownForceCode)
        TVLog::ErrorLine("Unknown force: " + std::to_string(*record.description.unknownForceCode));
    const bool kind2 = m_desc->Kind() == TVParticleSystemDesc::kMeshKind;
    // Layer 2 for the other kinds, layer 4 for a mesh kind with its stored flag. A mesh kind
    // without the flag keeps the depth and layer it has.
    if (!kind2 || m_desc->StoredMeshFlag()) {
        SetDepth(0);
        SetRenderLayer(kind2 ? kMeshLayer : kTilingLayer);
    }
    // Zero before Initialise, so that the streams made there start with no particles.
    m_live = 0;
    Initialise();
    // The default target is a full system; a saved state may replace it.
    m_target = m_desc->MaxCount();
    if (!record.savedDropped.empty())
        TVLog::ErrorLine("Particle system \"" + Name() + "\": saved state dropped: " + record.savedDropped);
    else if (record.saved)
        ApplySavedState(*record.saved);
    // Comes after the description is made, so that the flag reaches the new renderer too.
    SetVisible(true);
}

void TVParticleSystem::ApplySavedState(const TVSavedStateRecord& saved)
{
    // A target above INT32_MAX would turn negative in the cast: 0xFFFFFFFF is held at 2147483647.
    m_target = static_cast<std::int32_t>(std::min<std::uint32_t>(saved.target, INT32_MAX));
    // The clamped count also decides which streams load below. With room for 100, a saved 150
    // becomes 100, and a stream of 12-byte elements must then bring 1200 bytes; one with 1800 is
    // skipped.
    m_live = std::min(saved.live, Capacity());
    for (const TVSavedStream& entry : saved.streams) {
        TVParticleStream* stream = FindStream(entry.id);
        if (stream == nullptr) {
            TVLog::ErrorLine("Interface " + HexId(entry.id) + " not found");
            continue;
        }
        // A per-particle stream of another element size than the id's would
        // read past its bytes: it keeps its zeros.
        if (stream != m_dead && entry.bytes.size() != std::size_t{m_live} * stream->ElementSize())
            continue;
        stream->Load(entry.bytes, m_live);
    }
    // Every per-particle stream holds the live count, saved or not.
    for (const auto& stream : m_streams)
        if (stream.get() != m_dead && stream->Count() != m_live)
            stream->SetCount(m_live);
    if (m_desc)
        m_desc->Renderer().UpdateSlots(*this);
}

TVBase* TVParticleSystem::FindByPath(std::span<const std::string_view> parts, std::size_t index)
{
    // Only the last part of a path is resolved here: with three parts, index 2 is accepted and
    // index 1 gives null.
    if (!m_desc || index >= parts.size() || index + 1 != parts.size())
        return nullptr;
    const std::string_view name = parts[index];
    // The two fixed names are tried first, so a component called "emitter" or "renderer" cannot be
    // reached by name.
    if (EqualsIgnoreCaseAscii(name, "emitter"))
        return &m_desc->Shape();
    if (EqualsIgnoreCaseAscii(name, "renderer"))
        return &m_desc->Renderer();
    return m_desc->FindComponent(name);
}

void TVParticleSystem::SetVisible(bool flag)
{
    TVDrawable::SetVisible(flag);
    if (m_desc)
        m_desc->Renderer().SetVisible(flag);
}

void TVParticleSystem::SetLayerGroup(std::int32_t group)
{
    TVDrawable::SetLayerGroup(group);
    if (m_desc && m_desc->Kind() == TVParticleSystemDesc::kMeshKind)
        m_desc->Renderer().SetLayerGroup(group);
}

void TVParticleSystem::SetAlpha(float value)
{
    // The value is held by the renderer alone; an empty system drops it.
    if (m_desc)
        m_desc->Renderer().SetAlpha(value);
}

void TVParticleSystem::SetBlendMode(std::uint32_t source, std::uint32_t destination)
{
    if (m_desc)
        m_desc->Renderer().SetBlendMode(source, destination);
}

void TVParticleSystem::RunInitialisers(std::span<const std::uint32_t> indices)
{
    // Runs in order of registration, for new particles and for recycled ones alike.
    for (TVParticleComponent* initialiser : m_initialisers)
        initialiser->EmitOn(*this, indices);
}

void TVParticleSystem::Emit(std::int64_t count)
{
    if (!m_desc)
        return;
    // Signed 64-bit, so a live count above the capacity gives a negative room instead of wrapping.
    // With capacity 100, 95 live and a count of 20, n is 5 and the new indices are 95 to 99.
    const std::int64_t room = static_cast<std::int64_t>(Capacity()) - m_live;
    const std::int64_t n = std::min(count, room);
    if (n <= 0)
        return;
    const std::uint32_t newCount = m_live + static_cast<std::uint32_t>(n);
    // The streams grow before the initialisers run, which write at the new indices. m_live follows
    // last, so LiveCount() still gives the old count during their calls.
    for (const auto& stream : m_streams)
        if (stream.get() != m_dead)
            stream->SetCount(newCount);
    std::vector<std::uint32_t> indices(static_cast<std::size_t>(n));
    for (std::uint32_t i = 0; i < indices.size(); ++i)
        indices[i] = m_live + i;
    RunInitialisers(indices);
    m_live = newCount;
}

void TVParticleSystem::RemoveDead(std::span<const std::uint32_t> dead)
{
    // The indices are positions before compaction, so the renderer is told before the streams
    // close their gaps. They must be distinct and below the live count, as the whole size of the
    // span comes off m_live.
    m_desc->Renderer().RemoveDead(dead);
    for (const auto& stream : m_streams)
        if (stream.get() != m_dead)
            stream->Remove(dead);
    m_live -= static_cast<std::uint32_t>(dead.size());
}

void TVParticleSystem::Update()
{
    if (!Shown() || !m_started || !m_desc)
        return;
    const float dt = m_context->FrameDelta();
    m_desc->Prepare(*this);
    // Walked by index with the size read on each pass, so an updater added during a step does not
    // invalidate the loop.
    for (std::size_t i = 0; i < m_updaters.size(); ++i)
        m_updaters[i]->Step(*this, dt);

    // A copy: the dead list's own stream clears itself when the others compact.
    std::vector<std::uint32_t> dead;
    // An index at or past the live count names no particle and is dropped.
    for (const std::uint32_t index : m_dead->Indices())
        if (index < m_live)
            dead.push_back(index);
    if (m_managed) {
        if (!dead.empty()) {
            // Up to the target the dead are started afresh in their own slots and the count stays.
            // Above it they are removed: 10 live, 3 dead and a target of 8 leave 7, and emission
            // begins again below.
            if (static_cast<std::int64_t>(m_live) <= m_target)
                RunInitialisers(dead);
            else
                RemoveDead(dead);
        }
        // Time spent at the target is not saved up, or the next death would set off a burst.
        if (static_cast<std::int64_t>(m_live) >= m_target) {
            m_accumulator = 0;
        } else {
            // Carries the fraction of a particle over to later frames. At a rate of 10, an
            // accumulated 0.25 gives 2.5, so 2 are emitted, 0.2 is taken off and 0.05 stays.
            m_accumulator += dt;
            // In double, held within what a system can take, before it
            // becomes a count: a huge or non-finite rate emits at most the room.
            double n = std::floor(m_accumulator * m_desc->Rate());
            // Written as a negation so that a NaN, which fails every comparison, also becomes 0.
            if (!(n > 0))
                n = 0;
            // Bounded before the cast, because converting a double beyond the integer's range is
            // undefined.
            n = std::min(n, static_cast<double>(Capacity()));
            if (n > 0) {
                // The live count is below the target here, so the difference is positive. The time
                // for all of n is taken off below even when the target lets fewer through.
                Emit(std::min<std::int64_t>(static_cast<std::int64_t>(n),
                                            static_cast<std::int64_t>(m_target) - m_live));
                // n > 0 only with a rate above 0.
                m_accumulator -= n / m_desc->Rate();
            }
        }
    } else if (!dead.empty()) {
        // An unmanaged system only shrinks here: nothing is recycled or emitted.
        RemoveDead(dead);
    }
    // Cleared once the deaths are dealt with, or the same indices would count as dead again next
    // frame.
    m_dead->Clear();
    m_desc->Renderer().UpdateSlots(*this);
    // With the particles toggled off the simulation still runs; only the geometry is left out.
    if (IsVisible() && m_context->ParticlesShown())
        m_desc->Renderer().Build(*this);
    ReportDeaths();
}

void TVParticleSystem::ReportDeaths()
{
    TVDeathEvent& death = m_desc->Death();
    // Held in a local, because the event belongs to the description and goes with it if a handler
    // destroys the system.
    const std::vector<Vector3> queued = death.TakeQueued();
    if (queued.empty())
        return;
    bool destroyed = false;
    m_destroyed = &destroyed;
    for (const Vector3& position : queued) {
        death.Report(position);
        if (destroyed)
            return;  // nothing of the system is left to touch
    }
    // The flag is a local of this call; a later destructor must not write through the pointer.
    m_destroyed = nullptr;
}

void TVParticleSystem::DrawVisible()
{
    // m_started is not asked, so stopping the updates does not by itself stop the drawing.
    if (!Shown() || !m_desc || !m_context->ParticlesShown())
        return;
    m_desc->Renderer().Draw(*this);
}

void OfferParticleClasses(TVClassCatalog& catalog, TVParticleContext& context)
{
    catalog.AddTypeId(TVParticleSystem::kTypeId,
                      {"TVParticleSystem", [&context](const TVClassContext&) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVParticleSystem>(context);
                       }});
}

}  // namespace vt
