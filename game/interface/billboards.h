#pragma once
// Serves "aibillboardingspherical" (one object turned every frame to face the
// panorama camera at the node's origin; FaceCamera also serves the ages'
// own objects) and "aibugglows" (the glows of a swarm: every actor of a
// multi-actor gives its glow's drawable to one holder, and each glow is
// placed every frame as a camera-facing sprite in front of the node it
// follows; the ages move the glows between layer groups).
//
// Everything here runs on the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/object/resource.h"
#include "core/object/watch_ptr.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/particles/particle_refs.h"

namespace vt {

struct TVBehaviourContext;
class TVNodeDrawable;
class TVSceneNode;

inline constexpr std::string_view kBillboardingSphericalKey = "aibillboardingspherical";
inline constexpr std::string_view kBugGlowsKey = "aibugglows";

using TVInstancedClipGroupRef = TVTypedRef<TVInstancedClipGroup>;

class TVAIBillboardingSpherical final : public TVAIObject {
public:
    explicit TVAIBillboardingSpherical(const TVBehaviourContext& context);

    // The frame step subscribed, whatever becomes of the activation.
    void Create(std::string_view name) override;
    // "m_geometry" found once; it is watched, so an object freed later is
    // no longer turned.
    void BindMembers() override;
    void Tick() override;

    // The object's scene node turned so that its +Y axis points at the
    // origin, +X level and +Z up; straight above or below the origin, +X is
    // taken level with the Y axis as up. Nothing without a node, or at the
    // origin.
    static void FaceCamera(TVNodeDrawable* object);

private:
    TVWatchPtr m_geometry;
};

class TVAIBugGlows final : public TVAIObject {
public:
    explicit TVAIBugGlows(const TVBehaviourContext& context);
    ~TVAIBugGlows() override;

    // Start at node loaded, Tick every frame, the empty Stop at node leaving.
    void Create(std::string_view name) override;
    void BindReferences() override;
    // Unless the condition is false: the glows taken from the actors into
    // the holder, in the particle system's layer group; then placed.
    void Activate() override;
    // The glows given back to the actors, which stay hidden.
    void Deactivate() override;
    // Tick moves behind the handlers subscribed before it.
    void Start() override;
    void Tick() override;

    // The holder and every actor take the group.
    void SetLayerGroup(std::int32_t group);
    // Each glow below the live particle count (the actor count without a
    // particle system) placed in front of its target.
    void UpdateGlows();

    // The point "distance" nearer the origin than p along the line to it;
    // the origin for p at the origin.
    static Vector3 GlowPosition(const Vector3& p, float distance);

    TVLinkNode* GlowHolder() const { return m_glowHolder.get(); }
    std::size_t GlowCount() const { return m_glowNodes.size(); }
    TVSceneNode* GlowNode(std::size_t index) const { return m_glowNodes.at(index).Get(); }

private:
    TVParticleSystem* ParticleSystem();

    const TVBehaviourContext& m_context;
    std::unique_ptr<TVInstancedClipGroupRef> m_multiActor;
    std::string m_glowNodeName;
    std::string m_targetNodeName;
    float m_glowSize = 0;
    float m_glowDistanceFromTarget = 0;
    std::unique_ptr<TVVariableRef> m_condition;
    std::unique_ptr<TVParticleSystemRef> m_particleSystem;
    std::unique_ptr<TVLinkNode> m_glowHolder;
    // Entry i of both belongs to the same actor.
    std::vector<TVResourceRef<TVSceneNode>> m_targetNodes;
    std::vector<TVResourceRef<TVSceneNode>> m_glowNodes;
};

}  // namespace vt
