// Serves "aipsemitactors" and "aiorbitalbugs".

#include "game/interface/particle_emit_actors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/camera/camera_controller.h"
#include "core/log.h"
#include "core/math/math_matrix.h"
#include "core/math/program_random.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "game/interface/interface_bar.h"
#include "game/interface/list_size.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/checked_cast.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_forces.h"
#include "render/particles/particle_procedures.h"
#include "render/particles/particle_renderers.h"
#include "render/particles/particle_stream.h"
#include "render/particles/particle_system.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Scene path at which PrepareCulling looks for the object with the bounding volumes.
constexpr std::string_view kBoundingVolumesPath = "global.orbital_bounding_volumes";
// Render layer 5 draws depth only; the link nodes that mark it blend (1, 2).
constexpr std::uint32_t kDepthSourceBlend = 1;
constexpr std::uint32_t kDepthDestinationBlend = 2;
// No panel's layer group is this high: "no depth-writing panel".
constexpr std::int32_t kNoPanelGroup = 100;

// Reads the Vector3 at the start of element `index`; with elements of 16 bytes, index 2 starts at
// byte 32. The copy avoids any demand on the alignment of the storage. Nothing is checked here:
// the caller must know that the element exists and is large enough, which CullingStreams
// establishes.
Vector3 ElementAt(std::span<const std::byte> storage, std::uint32_t elementSize, std::uint32_t index)
{
    Vector3 v;
    std::memcpy(&v, storage.data() + std::size_t{index} * elementSize, sizeof v);
    return v;
}

}  // namespace

// --- aipsemitactors -------------------------------------------------------------

TVAIPSEmitActors::TVAIPSEmitActors(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void TVAIPSEmitActors::Create(std::string_view name)
{
    TVAIObject::Create(name);
    // The answer for an object without a condition variable, since Activate overwrites it only
    // when there is one.
    m_enabled = true;
    // Start does nothing; the game hangs it on the node load all the same.
    SubscribeStart();
}

void TVAIPSEmitActors::BindReferences()
{
    BindEmitReferences();
    // The plain behaviour has one group, whose members carry no prefix.
    BindActorGroup("");
}

void TVAIPSEmitActors::BindEmitReferences()
{
    // Binding appends groups, so those of an earlier binding have to go first or they would be
    // counted twice.
    m_groups.clear();
    BindRef(m_particleSystem, "m_particleSystem");
    BindEmitterRef(*this, m_emitter, "m_emitter");
    BindRef(m_emitterDummy, "m_emitterDummy");
    BindRendererRef(*this, m_renderer, "m_renderer");
    ReadMember(m_isHandRepulsing, "m_isHandRepulsing", false);
    BindForceRef(*this, m_handRepulsor, "m_handRepulsor");
    ReadMember(m_cursorModeStrengthAdjust, "m_cursorModeStrengthAdjust", 0.0f);
    ReadMember(m_freeViewModeStrengthAdjust, "m_freeViewModeStrengthAdjust", 0.0f);
    BindRef(m_condition, "m_condition");
}

void TVAIPSEmitActors::BindActorGroup(std::string_view prefix)
{
    TVActorGroup group;
    BindRef(group.multiActor, std::string(prefix) + "m_multiActor");
    BindRef(group.clip, std::string(prefix) + "m_clip");
    // The position in m_groups becomes the group index stored in each slot, so groups must not be
    // added or reordered while slots exist.
    m_groups.push_back(std::move(group));
}

TVInstancedClipGroup* TVAIPSEmitActors::MultiActor(const TVActorGroup& group) const
{
    if (!group.multiActor)
        return nullptr;
    return CheckedCast<TVInstancedClipGroup>(group.multiActor->Resolve(), Name() + ": " + group.multiActor->Name());
}

TVRootNode* TVAIPSEmitActors::Actor(const TVActorGroup& group, std::int32_t index) const
{
    // Takes any index: a group without an object, a negative index, one past the copies made and a
    // copy that is not a root node all give null, and callers test for that.
    TVInstancedClipGroup* multiActor = MultiActor(group);
    if (multiActor == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= GetClipGroupCount(multiActor))
        return nullptr;
    return dynamic_cast<TVRootNode*>(GetClipGroupChild(multiActor, index));
}

void TVAIPSEmitActors::Activate()
{
    if (!m_particleSystem)
        return;  // never bound
    // Read anew at each activation, so the variable can switch the actors on or off between
    // visits. Without a variable m_enabled keeps its value.
    if (TVStateVariable* condition = m_condition->Get())
        m_enabled = GetVariableBool(condition, m_context.warnings);
    if (!m_enabled)
        return;
    // Has to run before AttachActors, which uses up the `remaining` counts and the total set up
    // here.
    PrepareGroups();
    TVParticleSystem* system = m_particleSystem->Get();
    ParticleSystemStart(system);
    if (TVDrawable* dummy = m_emitterDummy->Get())
        PSPositionalAttachToParent(m_emitter->Get(), dummy);
    // Slots of an earlier activation are dropped, so that the numbering starts again at particle
    // 0. Without a system the list stays empty and no actor is attached.
    m_slots.clear();
    m_attachedActors = 0;
    if (system != nullptr)
        AttachActors(*system);
    if (m_isHandRepulsing)
        Scene().FrameEvent().Add<&TVAIPSEmitActors::UpdateHandRepulsor>(this);
}

void TVAIPSEmitActors::PrepareGroups()
{
    m_totalActors = 0;
    for (TVActorGroup& group : m_groups) {
        TVInstancedClipGroup* multiActor = MultiActor(group);
        // The copies made, not the count the record asked for.
        group.remaining = static_cast<std::int32_t>(GetClipGroupCount(multiActor));
        // Defaults for each activation; PrepareCulling replaces them when the scene has bounding
        // volumes.
        group.centreOffset = {};
        group.radius = TVActorGroup::kUnboundedRadius;
        AnimClipSetLooping(group.clip->Get(), true);
        m_totalActors += static_cast<std::uint32_t>(group.remaining);
        // Takes all copies out from under their parents before any is handed to a particle.
        for (std::int32_t i = 0; i < group.remaining; ++i)
            if (TVRootNode* actor = Actor(group, i))
                MoveNodeUnder(actor, nullptr);
    }
}

void TVAIPSEmitActors::AttachActors(TVParticleSystem& system)
{
    // The particle system's capacity and the number of actors both limit the slots: with room for
    // 10 particles and groups of 4 and 3 actors there are 7, and with room for 5 the last two
    // actors get none.
    const std::uint32_t slots = std::min(GetParticleSystemCapacity(&system), m_totalActors);
    m_slots.reserve(slots);
    TVParticleRenderer* renderer = m_renderer->Get();
    std::uint32_t groupIndex = 0;
    for (std::uint32_t s = 0; s < slots; ++s) {
        // Passes over groups that are used up as well as those that had no copies at all. Groups
        // are therefore used one after the other: with 4 and 3 actors, slots 0 to 3 come from the
        // first and 4 to 6 from the second.
        while (groupIndex < m_groups.size() && m_groups[groupIndex].remaining <= 0)
            ++groupIndex;
        if (groupIndex == m_groups.size())
            break;
        TVActorGroup& group = m_groups[groupIndex];
        // Counts up while `remaining` counts down: of 4 copies, remaining 4 gives index 0 and
        // remaining 1 gives index 3.
        const std::int32_t actorIndex = static_cast<std::int32_t>(GetClipGroupCount(MultiActor(group))) - group.remaining;
        // Added even when the actor turns out to be null, because a slot's position in the list
        // has to equal its particle's number.
        m_slots.push_back({groupIndex, actorIndex});
        TVRootNode* actor = Actor(group, actorIndex);
        if (actor != nullptr && renderer != nullptr)
            ParticleRendererSet(renderer, s, actor);
        TVAnimClip* clip = group.clip->Get();
        // A random point within the clip's length, so that the copies of one actor do not move in
        // step.
        const auto start = static_cast<float>(m_context.random.NextFloat() * GetAnimClipLength(clip));
        AnimApplyTransition(actor, clip, start, 0, 0);
        --group.remaining;
    }
    // Counts slots, including those without an actor; the orbital bugs emit exactly this many
    // particles.
    m_attachedActors = static_cast<std::uint32_t>(m_slots.size());
}

void TVAIPSEmitActors::UpdateHandRepulsor()
{
    TVHandRepulsor* repulsor = m_handRepulsor->Get();
    // The view comes from the cameras, so without them, or without a repulsor, the force keeps its
    // last matrix and strength.
    if (repulsor == nullptr || m_context.cameras == nullptr)
        return;
    const Vector3 forward = Vec3Normalize(m_context.cameras->GetViewCamera().GetViewDirection());
    // Only the second row is replaced, by the normalized viewing direction. The other rows stay
    // those of the identity, so the matrix carries an axis for the force and is not a proper
    // rotation.
    Matrix matrix = kIdentityMatrix;
    matrix.m[1][0] = forward.x;
    matrix.m[1][1] = forward.y;
    matrix.m[1][2] = forward.z;
    matrix.m[1][3] = 0;
    PSPositionalSetMatrix(repulsor, matrix);
    // The strength is the force's float setting; the 32-bit value slot of
    // the force holds no strength.
    repulsor->SetStrength(m_context.cameras->EffectiveSpeed() * m_freeViewModeStrengthAdjust);
}

// --- aiorbitalbugs --------------------------------------------------------------

TVAIOrbitalBugs::TVAIOrbitalBugs(const TVBehaviourContext& context) : TVAIPSEmitActors(context) {}

TVAIOrbitalBugs::~TVAIOrbitalBugs()
{
    // Events go first, so that no frame update can hide actors again while the object is being
    // destroyed. The nodes are then returned to their parents while the records that know those
    // parents still exist.
    UnhookEvents();
    PutBackDetached();
}

void TVAIOrbitalBugs::BindReferences()
{
    // The base binds the emitter and the actor group; the orbit points come on top.
    TVAIPSEmitActors::BindReferences();
    BindOrbitReferences();
}

void TVAIOrbitalBugs::BindOrbitReferences()
{
    ReadMember(m_depthPanelAdjust, "m_depthPanelAdjust", 0.0f);
    // Clearing before the resize gives default-made points, so nothing of an earlier binding shows
    // through.
    m_orbitPoints.clear();
    const std::uint32_t count = ReadListSize(*this, "points_of_orbit.size");
    m_orbitPoints.resize(count);
    // The first force, for example, is read from "points_of_orbit.item[0].m_force".
    for (std::uint32_t i = 0; i < count; ++i)
        BindOrbitPoint(m_orbitPoints[i], "points_of_orbit.item[" + std::to_string(i) + "].");
}

void TVAIOrbitalBugs::BindOrbitPoint(TVOrbitPoint& point, std::string_view prefix)
{
    const std::string p(prefix);
    BindForceRef(*this, point.force, p + "m_force");
    BindRef(point.panel, p + "m_panel");
    ReadMember(point.panelMarksZ, p + "m_panelMarksZ", false);
    ReadMember(point.getPosFromPanel, p + "m_getPosFromPanel", false);
    BindRef(point.geometry, p + "m_geometry");
    ReadMember(point.getPosFromGeometry, p + "m_getPosFromGeometry", false);
    ReadMember(point.geometryMarksZ, p + "m_geometryMarksZ", false);
}

void TVAIOrbitalBugs::Activate()
{
    if (!m_particleSystem)
        return;  // never bound
    TVAIPSEmitActors::Activate();
    // Assumes a running system, so that the first frame update on a stopped one counts as a change
    // and hides the actors.
    m_lastSeenRunning = true;
    // The condition was evaluated by the base. When it is off, the orbit geometry is hidden too,
    // and no frame handler is added, so no culling runs.
    if (!m_enabled) {
        for (TVOrbitPoint& point : m_orbitPoints)
            if (TVLinkNode* geometry = point.geometry->Get())
                GeometrySetVisibility(geometry, false);
        return;
    }
    TVParticleSystem* system = m_particleSystem->Get();
    if (system == nullptr)
        return;
    ParticleSystemEnableManagement(system, true);
    ApplyOrbitPoints(*system);
    // One particle for each slot, emitted after the orbit points have placed the emitter.
    ParticleSystemEmit(system, m_attachedActors);
    // Must run before the actors are hidden: it makes the records that HideAllActors walks and
    // notes each node's parent while the node is still attached.
    PrepareCulling();
    Scene().FrameEvent().Add<&TVAIOrbitalBugs::UpdateOrbitalActors>(this);
    // All actors begin hidden; the next frame update brings in those in view.
    HideAllActors();
}

void TVAIOrbitalBugs::ApplyOrbitPoints(TVParticleSystem& system)
{
    // Read before the system itself may be moved to another group at the end.
    const std::int32_t group = system.GetLayerGroup();
    std::int32_t lowest = kNoPanelGroup;
    TVShapeForce* emitter = m_emitter->Get();
    for (TVOrbitPoint& point : m_orbitPoints) {
        TVVideoSurface* panel = point.panel->Get();
        if (panel != nullptr && point.panelMarksZ) {
            PanelSetMode(panel, m_depthPanelAdjust);
            PanelEnable(panel, true);
            if (point.getPosFromPanel) {
                // The force and the emitter are attached to the same object, so particles are
                // emitted where the force sits. The geometry branch does the same.
                PSPositionalAttachToObject(point.force->GetForce(), GetPanelVideo(panel));
                PSPositionalAttachToObject(emitter, GetPanelVideo(panel));
            }
            lowest = std::min(lowest, panel->GetLayerGroup());
        }
        if (TVLinkNode* geometry = point.geometry->Get()) {
            // Hidden first and shown again only when it marks depth; geometry that merely gives a
            // position stays invisible.
            GeometrySetVisibility(geometry, false);
            if (point.getPosFromGeometry) {
                PSPositionalAttachToParent(point.force->GetForce(), geometry);
                PSPositionalAttachToParent(emitter, geometry);
            }
            if (point.geometryMarksZ) {
                GeometrySetVisibility(geometry, true);
                GeometrySetLayer5(geometry);
                GeometrySetBlendMode(geometry, kDepthSourceBlend, kDepthDestinationBlend);
                AtlasNodeSetLayerIndex(geometry, group);
            }
        }
    }
    // Unchanged means that no panel marks depth, and the system keeps its group.
    if (lowest < kNoPanelGroup) {
        // One group below the lowest depth-writing panel, but never below the
        // lowest group the render layers have.
        const std::int32_t below = std::max(lowest - 1, kLowestLayerGroup);
        // Moves the system down but not up. With panels in groups 5 and 3 and the system in 4,
        // `below` is 2, provided kLowestLayerGroup allows it, and the system moves there; a system
        // already in group 1 stays.
        if (below < system.GetLayerGroup())
            AtlasNodeSetLayerIndex(&system, below);
    }
}

void TVAIOrbitalBugs::PrepareCulling()
{
    auto* volumes = CheckedCast<TVAIOrbitalBoundingVolumes>(Scene().ResolvePath(kBoundingVolumesPath),
                                                            std::string(kBoundingVolumesPath));
    // Volumes are looked up by the name of the multi actor's object with "shared." in front.
    // Without the volumes object each group keeps the unbounded radius from PrepareGroups.
    if (volumes != nullptr)
        for (TVActorGroup& group : m_groups)
            volumes->GetVolume("shared." + GetLinkedObjectName(MultiActor(group)), group.radius, group.centreOffset);
    // Nodes still detached from an earlier activation go back first: the old records alone know
    // their parents, and the new ones read the parent from the node.
    PutBackDetached();
    m_attachments.clear();
    for (const TVActorSlot& slot : m_slots) {
        auto record = std::make_unique<TVActorAttachment>();
        if (TVRootNode* actor = Actor(m_groups[slot.group], slot.actor)) {
            record->actor.Reset(actor);
            if (TVSceneNode* node = actor->CarrierNode()) {
                record->node = TVResourceRef<TVSceneNode>(node);
                // Noted now because a detached node no longer has a parent to ask; ShowActor and
                // PutBackDetached return the node to this one.
                record->parent = TVResourceRef<TVSceneNode>(node->Parent());
            }
        }
        // Records without an actor are kept as well, so that record, slot and particle share one
        // number.
        m_attachments.push_back(std::move(record));
    }
}

// Finds the two streams and says whether the culling may read them. Each must hold an element for
// every record and at least a Vector3 in each element, since ElementAt does no checks. A missing
// scale stream is fine and counts as scale 1; a missing position stream is not.
bool TVAIOrbitalBugs::CullingStreams(TVParticleSystem& system, TVParticleStream*& position, TVParticleStream*& scale)
{
    position = system.FindStream(particle_stream::kPosition);
    scale = system.FindStream(particle_stream::kScale);
    const auto covers = [this](const TVParticleStream* stream) {
        return stream->Capacity() >= m_attachments.size() && stream->ElementSize() >= sizeof(Vector3);
    };
    if (position != nullptr && covers(position) && (scale == nullptr || covers(scale)))
        return true;
    // Reported once per object, as this runs in every frame.
    if (!m_reportedStreams) {
        m_reportedStreams = true;
        TVLog::ErrorLine("\"" + Name() + "\": the particle system \"" + m_particleSystem->Name() +
                         "\" has no position and scale for every actor; its actors are not culled");
    }
    return false;
}

void TVAIOrbitalBugs::UpdateOrbitalActors()
{
    TVParticleSystem* system = m_particleSystem->Get();
    const bool running = system != nullptr && system->Started();
    // Acts on the change only: the actors are hidden once when the system stops, and not again in
    // each later frame.
    if (running != m_lastSeenRunning) {
        if (!running)
            HideAllActors();
        m_lastSeenRunning = running;
    }
    if (!m_lastSeenRunning)
        return;
    TVParticleStream* position = nullptr;
    TVParticleStream* scale = nullptr;
    // Without usable streams the culling is given up and all actors are shown, so none is lost
    // from view.
    if (!CullingStreams(*system, position, scale)) {
        for (const std::unique_ptr<TVActorAttachment>& record : m_attachments)
            ShowActor(*record);
        return;
    }
    const std::span<const std::byte> positions = position->Storage();
    for (std::size_t s = 0; s < m_attachments.size(); ++s) {
        const TVActorGroup& group = m_groups[m_slots[s].group];
        Vector3 k3{1, 1, 1};
        if (scale != nullptr)
            k3 = ElementAt(scale->Storage(), scale->ElementSize(), static_cast<std::uint32_t>(s));
        // The largest of the three scales stretches the radius, so the sphere still encloses an
        // actor scaled unevenly: scales 1, 2 and 0.5 with radius 3 give 6.
        float k = k3.x;
        if (k3.y > k)
            k = k3.y;
        if (k3.z > k)
            k = k3.z;
        // The group's offset is added as it is, without the particle's scale.
        const Vector3 centre =
            Vec3Add(ElementAt(positions, position->ElementSize(), static_cast<std::uint32_t>(s)), group.centreOffset);
            if (SphereInView(centre, group.radius * k))
            ShowActor(*m_attachments[s]);
        else
            HideActor(*m_attachments[s]);
    }
}

void TVAIOrbitalBugs::ShowActor(TVActorAttachment& record)
{
    auto* actor = static_cast<TVRootNode*>(record.actor.Get());
    if (actor == nullptr)
        return;
    actor->Play();
    // Runs for visible actors in every frame, so the node is added only when it has no parent; a
    // second adding would be wrong.
    if (record.node && record.parent && record.node->Parent() == nullptr) {
        record.parent->AddChild(record.node);
        record.node->SetTreeVisible(true);
        // Comes after the adding because the world matrix depends on the parent, which may have
        // moved while the node was detached.
        record.node->UpdateWorldMatrix();
    }
}

void TVAIOrbitalBugs::HideActor(TVActorAttachment& record)
{
    auto* actor = static_cast<TVRootNode*>(record.actor.Get());
    if (actor == nullptr)
        return;
    // Stops the actor as well as taking its node out of the tree, so a hidden actor does not keep
    // playing.
    actor->Stop();
    if (record.node && record.node->Parent() != nullptr) {
        // record.node and record.parent still refer to both nodes afterwards, which lets ShowActor
        // undo this.
        record.node->Parent()->RemoveChild(*record.node);
        record.node->SetTreeVisible(false);
    }
}

void TVAIOrbitalBugs::HideAllActors()
{
    for (const std::unique_ptr<TVActorAttachment>& record : m_attachments)
        HideActor(*record);
}

void TVAIOrbitalBugs::PutBackDetached()
{
    // An actor that is gone has taken its node from every tree itself.
    for (const std::unique_ptr<TVActorAttachment>& record : m_attachments)
        if (record->actor.Get() != nullptr && record->node && record->parent && record->node->Parent() == nullptr) {
            record->parent->AddChild(record->node);
            record->node->UpdateWorldMatrix();
        }
}

void TVAIOrbitalBugs::Deactivate()
{
    // Leaves the trees whole when the behaviour is deactivated. The records stay, so the
    // destructor can run the same step again without effect on nodes that already have a parent.
    PutBackDetached();
}

bool TVAIOrbitalBugs::SphereInView(const Vector3& centre, float radius)
{
    // Without cameras there is nothing to test against, and every sphere counts as visible.
    if (m_context.cameras == nullptr)
        return true;
    const TVCamera& camera = m_context.cameras->GetViewCamera();
    const double r = radius;
    for (std::size_t i = 0; i < 6; ++i) {
        const Plane& plane = camera.GetFrustumPlane(i);
        // The plane equation with its sign turned, so t is positive on the inner side. For the
        // plane x = 10 (a 1, d -10), a centre at x = 4 gives t = 6 and is inside; x = 12 gives t =
        // -2, which fails for radius 1 and passes for radius 3. t is a distance comparable to the
        // radius only for planes of unit normal.
        const double t = -(double{plane.a} * centre.x + double{plane.b} * centre.y + double{plane.c} * centre.z) -
                         double{plane.d};
        if (std::fabs(t) < r || t >= r)
            continue;
        // One plane with the whole sphere outside is enough to reject it. A sphere near a corner
        // can pass all six without being visible, which costs drawing but hides nothing wrongly.
        return false;
    }
    return true;
}

}  // namespace vt
