// Serves "aibillboardingspherical" and "aibugglows".

#include "game/interface/billboards.h"

#include <functional>

#include "core/camera/camera_controller.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/hierarchy/hierarchy_node.h"
#include "render/mesh/geometric_instance.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/particles/particle_system.h"
#include "render/render_contexts.h"
#include "render/render_procedures.h"

namespace vt {

namespace {

// Below this |f x Z| the object stands straight above or below the origin.
constexpr float kStraightUp = 1e-6f;

// The actor and every hierarchy node below it, depth first: each draws its
// own part of the actor.
void ForEachPart(TVNodeDrawable& actor, const std::function<void(TVNodeDrawable&)>& visit)
{
    // An explicit stack takes the place of recursion. Children are pushed last to first, so the
    // first child is popped and visited next: for children A and B, B is pushed, then A, and A's
    // whole branch is done before B. A child that is not a hierarchy node is left out together
    // with all below it.
    std::vector<TVNodeDrawable*> pending{&actor};
    while (!pending.empty()) {
        TVNodeDrawable* part = pending.back();
        pending.pop_back();
        visit(*part);
        for (std::size_t i = part->GetChildCount(); i-- > 0;)
            if (auto* child = dynamic_cast<TVHierarchyNode*>(part->GetChild(i)))
                pending.push_back(child);
    }
}

// The first scene node of that name in the actor's parts, with the part
// whose drawables hold its tasks.
struct FoundNode {
    TVSceneNode* node = nullptr;
    TVNodeDrawable* part = nullptr;
};

// The walk cannot be stopped early, so later parts are still visited, but the null test keeps the
// first match. Both fields stay null when no part has the name.
FoundNode FindInActor(TVNodeDrawable& actor, std::string_view name)
{
    FoundNode found;
    ForEachPart(actor, [&](TVNodeDrawable& part) {
        if (found.node == nullptr && part.AttachedNode() != nullptr)
            if (TVSceneNode* node = part.AttachedNode()->FindNode(name))
                found = {node, &part};
    });
    return found;
}

// The glow's sprite: the first task of the first level of its instance.
TVRenderTask* GlowTask(const TVSceneNode& glow)
{
    // Each step passes null on, so a glow without geometry, with another kind of geometry, or
    // without a first level ends as null instead of being dereferenced.
    const auto* instance = dynamic_cast<const TVGeometricInstance*>(glow.Geometry());
    const TVGeometricInstanceLOD* level = instance != nullptr ? instance->Level(0) : nullptr;
    return level != nullptr ? level->Task(0) : nullptr;
}

Vector3 Row(const Matrix& m, std::size_t row)
{
    return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

// Writes three of the row's four numbers; the fourth column keeps what it had.
void SetRow(Matrix& m, std::size_t row, const Vector3& v)
{
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
}

}  // namespace

// --- aibillboardingspherical ---------------------------------------------------

TVAIBillboardingSpherical::TVAIBillboardingSpherical(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

void TVAIBillboardingSpherical::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SubscribeTick();
}

void TVAIBillboardingSpherical::BindMembers() { m_geometry.Reset(GetMemberObject("m_geometry")); }

// The cast gives null both for a freed object and for one that is not drawable, and FaceCamera
// does nothing with null.
void TVAIBillboardingSpherical::Tick() { FaceCamera(dynamic_cast<TVNodeDrawable*>(m_geometry.Get())); }

void TVAIBillboardingSpherical::FaceCamera(TVNodeDrawable* object)
{
    TVSceneNode* node = object != nullptr ? object->AttachedNode() : nullptr;
    if (node == nullptr)
        return;
    Matrix m = node->GetLocalMatrix();
    const Vector3 t = Row(m, 3);
    // At the origin there is no direction to face, and the normalising below would have no length
    // to divide by.
    if (Vec3IsZero(t))
        return;
    const Vector3 f = Vec3Normalize(-t);
    // For an object at (0, 5, 0), f is (0, -1, 0), side is (-1, 0, 0) and u comes out as (0, 0,
    // 1), so the object stands upright. The length of this cross product is the level part of f,
    // which shrinks to nothing as the object nears the vertical.
    Vector3 side = Vec3Cross(f, {0, 0, 1});
    // At (0, 0, 5), f is (0, 0, -1) and its cross product with Z is zero. Crossing with Y instead
    // gives (1, 0, 0), and u becomes (0, 1, 0).
    if (Vec3Length(side) < kStraightUp)
        side = Vec3Cross(f, {0, 1, 0});
    const Vector3 r = Vec3Normalize(side);
    const Vector3 u = Vec3Cross(r, f);
    // The three rows are unit vectors at right angles, so any scale the local matrix carried is
    // replaced by 1. Row 3, the position, is not touched.
    SetRow(m, 0, r);
    SetRow(m, 1, f);
    SetRow(m, 2, u);
    node->SetLocalMatrix(m);
}

// --- aibugglows ------------------------------------------------------------------

TVAIBugGlows::TVAIBugGlows(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

TVAIBugGlows::~TVAIBugGlows() = default;

void TVAIBugGlows::Create(std::string_view name)
{
    TVAIObject::Create(name);
    const TVHierarchyContext* hierarchies = m_context.render != nullptr ? &m_context.render->Hierarchies() : nullptr;
    // The holder is null until this runs, which is why the other methods test it before use.
    m_glowHolder = std::make_unique<TVLinkNode>(Scene().Events(), hierarchies);
    m_glowHolder->SetName(std::string(name) + ".glows");
    SubscribeStart();
    SubscribeTick();
    SubscribeStop();
}

void TVAIBugGlows::BindReferences()
{
    BindRef(m_multiActor, "m_multiActor");
    m_glowNodeName = GetMemberString("m_glowNodeName");
    m_targetNodeName = GetMemberString("m_targetNodeName");
    ReadMember(m_glowSize, "m_glowSize", 0.0f);
    ReadMember(m_glowDistanceFromTarget, "m_glowDistanceFromTarget", 0.0f);
    BindRef(m_condition, "m_condition");
    BindRef(m_particleSystem, "m_particleSystem");
}

// Called every frame, so it resolves the plain object and casts it here; a wrong class quietly
// reads as no particle system.
TVParticleSystem* TVAIBugGlows::ParticleSystem()
{
    // An object of another class was reported when the glows were activated.
    return m_particleSystem ? dynamic_cast<TVParticleSystem*>(m_particleSystem->Resolve()) : nullptr;
}

void TVAIBugGlows::Activate()
{
    if (!m_glowHolder || !m_multiActor)
        return;
    // Having no condition counts as true; only a condition that exists and reads false stops the
    // activation.
    if (TVStateVariable* condition = m_condition->Get(); condition != nullptr && !GetVariableBool(condition, m_context.warnings))
        return;
    const TVParticleSystem* particles = m_particleSystem->Get();
    const std::int32_t group = particles != nullptr ? particles->GetLayerGroup() : 0;
    TVInstancedClipGroup* actors = m_multiActor->Get();
    // The copies made, which may be fewer than the record's count.
    const std::uint32_t count = GetClipGroupCount(actors);
    if (count > 0) {
        GeometrySetVisibility(m_glowHolder.get(), true);
        AtlasNodeSetLayerIndex(m_glowHolder.get(), group);
        GeometrySetAsVolumetricLight(m_glowHolder.get());
        for (std::uint32_t i = 0; i < count; ++i) {
            auto* actor = dynamic_cast<TVNodeDrawable*>(GetClipGroupChild(actors, static_cast<std::int32_t>(i)));
            if (actor == nullptr)
                continue;
            const FoundNode glow = FindInActor(*actor, m_glowNodeName);
            const FoundNode target = FindInActor(*actor, m_targetNodeName);
            TVRenderTask* task = glow.node != nullptr ? GlowTask(*glow.node) : nullptr;
            // Without a sprite to take the actor keeps its look.
            if (task == nullptr || target.node == nullptr)
                continue;
            // Both lists grow together, so index i is one pair. Skipped actors leave no gap: if
            // the second of three actors has no sprite, entries 0 and 1 belong to the first and
            // third. An index here is therefore not an actor index.
            m_targetNodes.emplace_back(target.node);
            m_glowNodes.emplace_back(glow.node);
            // Keeps a reference to the task while it is in neither the part's list nor the
            // holder's.
            const TVResourceRef<TVRenderTask> held(task);
            glow.part->RemoveDrawable(*task);
            m_glowHolder->AddDrawable(*task);
            // The actor can be hidden whole because its glow is now drawn by the holder.
            ForEachPart(*actor, [](TVNodeDrawable& part) { GeometrySetVisibility(&part, false); });
        }
        m_glowHolder->UpdateLayer();
    }
    // Places the glows at once, without waiting for the first Tick.
    UpdateGlows();
}

void TVAIBugGlows::Deactivate()
{
    if (!m_glowHolder)
        return;
    // Removes the front item until none is left. Counting an index upwards would skip items, as
    // the list shrinks under it. The holder is emptied before the parts rebuild their own lists,
    // so that no task is listed in both.
    while (m_glowHolder->DrawableCount() > 0)
        m_glowHolder->RemoveDrawable(*m_glowHolder->Drawable(0));
    m_targetNodes.clear();
    m_glowNodes.clear();
    TVInstancedClipGroup* actors = m_multiActor ? m_multiActor->Get() : nullptr;
    const std::uint32_t count = GetClipGroupCount(actors);
    for (std::uint32_t i = 0; i < count; ++i)
        if (auto* actor = dynamic_cast<TVNodeDrawable*>(GetClipGroupChild(actors, static_cast<std::int32_t>(i))))
            ForEachPart(*actor, [](TVNodeDrawable& part) {
                part.RebuildDrawables();
                part.UpdateLayer();
            });
}

void TVAIBugGlows::Start()
{
    // Create subscribed Tick early. Subscribing again puts it behind handlers added since then, so
    // the glows follow what those handlers moved in the same frame.
    UnsubscribeTick();
    SubscribeTick();
}

void TVAIBugGlows::Tick()
{
    UpdateGlows();
    // The holder takes the particle system's group again on each frame; without a particle system
    // it keeps the group it has.
    if (const TVParticleSystem* particles = ParticleSystem(); particles != nullptr && m_glowHolder)
        AtlasNodeSetLayerIndex(m_glowHolder.get(), particles->GetLayerGroup());
}

void TVAIBugGlows::SetLayerGroup(std::int32_t group)
{
    if (m_glowHolder)
        m_glowHolder->SetLayerGroup(group);
    TVInstancedClipGroup* actors = m_multiActor ? m_multiActor->Get() : nullptr;
    const std::uint32_t count = GetClipGroupCount(actors);
    for (std::uint32_t i = 0; i < count; ++i)
        if (auto* actor = dynamic_cast<TVNodeDrawable*>(GetClipGroupChild(actors, static_cast<std::int32_t>(i))))
            ForEachPart(*actor, [group](TVNodeDrawable& part) { part.SetLayerGroup(group); });
}

Vector3 TVAIBugGlows::GlowPosition(const Vector3& p, float distance)
{
    // For p at (0, 10, 0) and a distance of 2, the factor is 8 / 10 and the result is (0, 8, 0). A
    // distance greater than d makes the factor negative and puts the point on the far side of the
    // origin.
    const float d = Vec3Length(p);
    if (d == 0)
        return {};
    return p * ((d - distance) / d);
}

void TVAIBugGlows::UpdateGlows()
{
    const TVParticleSystem* particles = ParticleSystem();
    // With 5 glows and 3 live particles, glows 0 to 2 are placed and the other two keep their last
    // matrices. The loop also stops at the ends of both lists, since the live count may exceed the
    // glows taken.
    std::size_t k = m_glowNodes.size();
    if (particles != nullptr)
        k = particles->LiveCount();
    else if (m_multiActor)
        k = GetClipGroupCount(m_multiActor->Get());
    if (k == 0)
        return;
    Matrix camera = kIdentityMatrix;
    if (m_context.cameras != nullptr)
        camera = m_context.cameras->GetViewCamera().World();
    // The same for every glow, so it is worked out once. The size applies first, then the camera's
    // world matrix turns the sprite; each glow's own translation is multiplied on last.
    const Matrix sprite = MatScaling({m_glowSize, m_glowSize, m_glowSize, 1}) * camera;
    for (std::size_t i = 0; i < k && i < m_glowNodes.size() && i < m_targetNodes.size(); ++i) {
        const Vector3 p = Row(m_targetNodes[i]->GetWorldMatrix(), 3);
        m_glowNodes[i]->SetMatrix(sprite * MatTranslation(GlowPosition(p, m_glowDistanceFromTarget)));
    }
}

}  // namespace vt
