#pragma once
// Serves "aipsemitactors" and "aiorbitalbugs": particle systems whose live
// particles each drag one animated actor (a copy of an instanced clip group)
// along, an optional hand repulsor pushing them away from the view. The
// orbital bugs add orbit points on panels and link nodes, fit each actor
// group with a bounding sphere from "global.orbital_bounding_volumes" and,
// every frame, pause and detach the actors whose spheres lie outside the
// view, attaching them again when they return.
//
// A detached actor's node is out of every tree; its attachment record keeps
// it and the slot node it came from alive until the record goes, and
// deactivation and destruction put every detached node back first, so a
// node unloaded with actors detached frees nothing that is still used.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/hierarchy/hierarchy_clip.h"
#include "core/math/math_vector.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/object/resource.h"
#include "core/object/watch_ptr.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/particles/particle_refs.h"
#include "render/video/video_surface.h"

namespace vt {

class TVInstancedClipGroup;
class TVParticleStream;
class TVRootNode;
class TVSceneNode;
struct TVBehaviourContext;

inline constexpr std::string_view kPSEmitActorsKey = "aipsemitactors";
inline constexpr std::string_view kOrbitalBugsKey = "aiorbitalbugs";

// One multi-actor with the clip its actors play, and the sphere that bounds
// one of its actors about the actor's particle.
struct TVActorGroup {
    static constexpr float kUnboundedRadius = 100000.0f;

    std::unique_ptr<TVMultiActorRef> multiActor;
    std::unique_ptr<TVAnimClipRef> clip;
    std::int32_t remaining = 0;
    Vector3 centreOffset{};
    float radius = kUnboundedRadius;
};

// Where an attached particle slot's actor comes from.
struct TVActorSlot {
    std::uint32_t group = 0;
    std::int32_t actor = 0;
};

class TVAIPSEmitActors : public TVAIObject {
public:
    explicit TVAIPSEmitActors(const TVBehaviourContext& context);

    void Create(std::string_view name) override;
    void BindReferences() override;
    void Activate() override;

    // The frame handler while "m_isHandRepulsing" is set: the repulsor
    // points along the view and pushes as hard as the camera moves.
    void UpdateHandRepulsor();

    bool Enabled() const { return m_enabled; }
    std::uint32_t TotalActors() const { return m_totalActors; }
    std::uint32_t AttachedActors() const { return m_attachedActors; }
    const std::vector<TVActorGroup>& Groups() const { return m_groups; }
    const std::vector<TVActorSlot>& Slots() const { return m_slots; }

protected:
    // Every member but the actor groups.
    void BindEmitReferences();
    // One group from "<prefix>m_multiActor" and "<prefix>m_clip", appended.
    void BindActorGroup(std::string_view prefix);

    // The multi-actor of a group, when it is an instanced clip group.
    TVInstancedClipGroup* MultiActor(const TVActorGroup& group) const;
    // Actor `index` of the group; null when it has none of that index.
    TVRootNode* Actor(const TVActorGroup& group, std::int32_t index) const;

    const TVBehaviourContext& m_context;
    std::unique_ptr<TVParticleSystemRef> m_particleSystem;
    std::unique_ptr<TVEmitterRef> m_emitter;
    std::unique_ptr<TVDrawableRef> m_emitterDummy;
    std::unique_ptr<TVParticleRendererRef> m_renderer;
    std::unique_ptr<TVHandRepulsorRef> m_handRepulsor;
    std::unique_ptr<TVVariableRef> m_condition;
    std::vector<TVActorGroup> m_groups;
    bool m_isHandRepulsing = false;
    float m_cursorModeStrengthAdjust = 0;
    float m_freeViewModeStrengthAdjust = 0;
    bool m_enabled = true;
    std::uint32_t m_totalActors = 0;
    std::uint32_t m_attachedActors = 0;
    std::vector<TVActorSlot> m_slots;

private:
    void PrepareGroups();
    void AttachActors(TVParticleSystem& system);
};

// One orbit point: a force and the panel or link node it may follow.
struct TVOrbitPoint {
    std::unique_ptr<TVForceRef> force;
    std::unique_ptr<TVVideoSurfaceRef> panel;
    bool panelMarksZ = false;
    bool getPosFromPanel = false;
    std::unique_ptr<TVLinkNodeRef> geometry;
    bool getPosFromGeometry = false;
    bool geometryMarksZ = false;
};

// An attached slot's actor node and the slot node it hangs below; both are
// held for the record's life, so taking the node out frees nothing.
struct TVActorAttachment {
    TVWatchPtr actor;
    TVResourceRef<TVSceneNode> node;
    TVResourceRef<TVSceneNode> parent;
};

class TVAIOrbitalBugs : public TVAIPSEmitActors {
public:
    // The layer group a depth-writing panel leaves the system no lower than.
    static constexpr std::int32_t kLowestLayerGroup = 0;

    explicit TVAIOrbitalBugs(const TVBehaviourContext& context);
    ~TVAIOrbitalBugs() override;

    void BindReferences() override;
    void Activate() override;
    // Every detached node goes back where it hung.
    void Deactivate() override;

    void PrepareCulling();
    // The frame handler.
    void UpdateOrbitalActors();
    void HideAllActors();
    // False when the sphere lies wholly outside one of the view camera's six
    // planes (touching one from outside counts as outside); true without a
    // camera controller.
    bool SphereInView(const Vector3& centre, float radius);

    const std::vector<TVOrbitPoint>& OrbitPoints() const { return m_orbitPoints; }
    const std::vector<std::unique_ptr<TVActorAttachment>>& Attachments() const { return m_attachments; }
    bool LastSeenRunning() const { return m_lastSeenRunning; }

protected:
    // "m_depthPanelAdjust" and the orbit points.
    void BindOrbitReferences();
    void BindOrbitPoint(TVOrbitPoint& point, std::string_view prefix);

private:
    void ApplyOrbitPoints(TVParticleSystem& system);
    // The system's position and scale streams when they cover every slot
    // with three floats an element; false, reported once, otherwise.
    bool CullingStreams(TVParticleSystem& system, TVParticleStream*& position, TVParticleStream*& scale);
    void ShowActor(TVActorAttachment& record);
    void HideActor(TVActorAttachment& record);
    void PutBackDetached();

    float m_depthPanelAdjust = 0;
    std::vector<TVOrbitPoint> m_orbitPoints;
    std::vector<std::unique_ptr<TVActorAttachment>> m_attachments;
    bool m_lastSeenRunning = false;
    bool m_reportedStreams = false;
};

}  // namespace vt
