/*
 * Draws a scene-graph node's geometry and keeps lists of its render tasks, effects and lights. The
 * node hangs below a frame node of the drawable's own that carries the placement, so moving the
 * drawable elsewhere means hanging that frame below another node. When the tree changes,
 * RebuildDrawables collects the tasks again, pairs them with effect holders and renews layer and
 * depth. Tasks can change their effect behind the drawable's back, so the methods that work with
 * effects call RefreshEffects first. Drawing borrows the device's first light slots for the tree's
 * own lights and then puts back what they held.
 */
#include "render/hierarchy/node_drawable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "core/camera/camera_controller.h"
#include "core/file/stream.h"
#include "platform/gfx/device.h"
#include "render/frame/fixed_view.h"
#include "render/material/effect.h"
#include "render/mesh/primitive.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/mesh/scene_light.h"

namespace vt {

namespace {

// A tree lights its tasks with at most this many of its lights.
constexpr std::uint32_t kMaxTreeLights = 8;

// The depth the render layers sort by: the far end of the distances, in
// thousandths of a unit, so that drawables a little apart still sort apart.
std::int32_t DepthOf(float distance)
{
    // A distance of 12.3456 becomes 12346. The limits are tested before the cast, which is
    // undefined for values out of range, and the negated comparison sends NaN to the minimum as
    // well.
    const double depth = std::round(static_cast<double>(distance) * 1000.0);
    if (!(depth > std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (depth >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(depth);
}

// How far the eye (at the world origin) is from the middle of the task's box.
float DistanceOf(const TVRenderTask& task)
{
    const TVBox box = task.WorldBox();
    // A box from (0, 0, 8) to (0, 0, 12) has its middle at (0, 0, 10), so the distance is 10. A
    // box without a finite middle counts as 0, since a NaN would break the ordering that
    // UpdateLayer sorts by.
    const float length = Vec3Length((box.minimum + box.maximum) * 0.5f);
    return std::isfinite(length) ? length : 0.0f;
}

// What a light slot held before a tree lit its tasks.
struct SavedLight {
    gfx::Light light;
    // False when the device gave no light for the slot; then only the enable state is put back.
    bool stored = false;
    bool enabled = false;
};

}  // namespace

// --- TVEffectHolder ------------------------------------------------------------------

TVEffectHolder::TVEffectHolder(TVEffect* effect) : m_object(effect), m_effect(effect) {}

void TVEffectHolder::LoadFromStream(TVStream& stream)
{
    stream.Fail("an effect holder has no record of its own");
}

// --- TVNodeDrawable ------------------------------------------------------------------

TVNodeDrawable::TVNodeDrawable(TVEventRegistry& events, const TVHierarchyContext* context)
    : TVDrawable(events, context ? context->host : TVDrawableDeps{}), m_context(context)
{
    SetVisible(true);
}

TVNodeDrawable::~TVNodeDrawable()
{
    // Others may hold the node still: it must not keep pointing at the frame
    // that dies with this drawable.
    LeaveHost();
    if (m_node)
        m_node->SetParent(nullptr);
}

// Replaces the whole tree. LeaveHost has to run while m_frame still names the old frame, because
// it takes that frame out of its parent. A null node leaves the drawable with no frame, tasks or
// lights, but m_frameMatrix stays for the next node.
void TVNodeDrawable::AttachNode(TVResourceRef<TVSceneNode> node)
{
    if (m_node)
        m_node->SetParent(nullptr);
    // A frame moved under another drawable's node would stay in that tree.
    LeaveHost();
    m_frame.Reset();
    m_node = std::move(node);
    m_lights.clear();
    if (m_node) {
        auto frame = MakeResource<TVSceneNode>();
        frame->SetMatrix(m_frameMatrix);
        frame->AddChild(m_node);
        m_frame = std::move(frame);
        // The world matrices are brought up to date before RebuildDrawables measures how far the
        // tasks are from the eye.
        m_node->UpdateWorldMatrix();
        CollectLights(*m_node);
    }
    RebuildDrawables();
}

// Null takes the frame out of any host. False means the move would make a loop and nothing was
// changed; a drawable without a frame has nothing to move and answers true.
bool TVNodeDrawable::MoveUnder(TVNodeDrawable* parent)
{
    if (parent == this)
        return false;
    TVSceneNode* target = parent != nullptr ? parent->AttachedNode() : nullptr;
    if (!m_frame)
        return true;
    // Climbs from the target to the top of its tree: meeting this drawable's own frame means the
    // target lies inside the tree that is to be moved.
    for (const TVSceneNode* above = target; above != nullptr; above = above->Parent())
        if (above == m_frame.Get())
            return false;
    LeaveHost();
    if (target != nullptr && target->AddChild(m_frame)) {
        // Host pointer and destroy subscription are set together, and LeaveHost undoes them
        // together. The host then collects its tasks again, as this tree now hangs below its node.
        m_movedUnder = parent;
        parent->SubscribeDestroy<&TVNodeDrawable::OnHostDestroyed>(this);
        parent->RebuildDrawables();
    }
    m_frame->UpdateWorldMatrix();
    return true;
}

// Unlike MoveUnder this records no host and rebuilds no other drawable, so the tree follows the
// carrier while this drawable goes on drawing its own tasks. The carrier must lie outside this
// drawable's tree.
void TVNodeDrawable::HangFrameBelow(TVSceneNode& carrier)
{
    if (!m_frame)
        return;
    LeaveHost();
    carrier.AddChild(m_frame);
    m_frame->UpdateWorldMatrix();
}

void TVNodeDrawable::LeaveHost()
{
    if (m_frame) {
        // Held here while it leaves, as the node it hangs below may hold the last reference.
        TVResourceRef<TVSceneNode> frame = m_frame;
        if (TVSceneNode* old = frame->Parent())
            old->RemoveChild(*frame);
    }
    // The frame is already out of the host's tree here, so the host's rebuild no longer finds its
    // tasks. The pointer is cleared before the host is called, so a nested call would find no host
    // to leave.
    if (TVNodeDrawable* host = std::exchange(m_movedUnder, nullptr)) {
        host->UnsubscribeDestroy<&TVNodeDrawable::OnHostDestroyed>(this);
        host->RebuildDrawables();
    }
}

void TVNodeDrawable::CollectLights(TVSceneNode& node)
{
    CollectLightsOf(node, node);
}

// Walks two trees side by side: the light comes from `source`, the node that places it from the
// same spot in `node`. Children are paired by index up to the shorter count, so the trees need the
// same shape for the lights to land right. CollectLights passes one tree as both.
void TVNodeDrawable::CollectLightsOf(const TVSceneNode& source, TVSceneNode& node)
{
    // A scene light without a light inside is left out, which lets DrawVisible dereference
    // light->Light() without a test.
    if (auto* light = dynamic_cast<TVSceneLight*>(source.Light()); light != nullptr && light->Light() != nullptr)
        m_lights.push_back({&node, TVResourceRef<TVSceneLight>(light)});
    for (std::size_t i = 0; i < source.ChildCount() && i < node.ChildCount(); ++i)
        if (TVSceneNode* from = source.Child(i); from != nullptr && node.Child(i) != nullptr)
            CollectLightsOf(*from, *node.Child(i));
}

// The light objects stay shared with the source, but they shine from this tree's nodes. If either
// side has no node, the list ends up empty.
void TVNodeDrawable::ShareLightsOf(const TVNodeDrawable& source)
{
    m_lights.clear();
    if (m_node && source.m_node)
        CollectLightsOf(*source.m_node, *m_node);
}

// Only tasks found in the node's tree survive; one put in by AddDrawable from elsewhere is dropped
// by the next rebuild.
void TVNodeDrawable::RebuildDrawables()
{
    std::vector<TVRenderTask*> tasks;
    if (m_node)
        m_node->CollectRenderTasks(tasks);
    std::vector<Entry> entries;
    entries.reserve(tasks.size());
    for (TVRenderTask* task : tasks) {
        // A task reached through several nodes is entered once, so it is not drawn twice.
        if (std::any_of(entries.begin(), entries.end(), [task](const Entry& e) { return e.task.Get() == task; }))
            continue;
        // The box must follow the task's matrix: the layers sort by it and
        // the camera's test culls by it.
        task->SetTrackBounds(true);
        TVResourceRef<TVEffectHolder> holder;
        // The new entries are searched first because HolderFor sees only the old lists. Without
        // this, two tasks sharing an effect not held before would each get a holder of their own.
        for (const Entry& entry : entries)
            if (entry.holder && entry.holder->Effect() == task->Effect())
                holder = entry.holder;
        entries.push_back({TVResourceRef<TVRenderTask>(task), holder ? holder : HolderFor(task->Effect()), 0});
    }
    // The old entries are replaced only now, as HolderFor reads them above to carry existing
    // holders over the rebuild.
    m_drawables = std::move(entries);
    RebuildEffectList();
    JoinLayer();
    UpdateLayer();
}

void TVNodeDrawable::JoinLayer()
{
    // Only a drawable that has tasks and no layer yet joins the node layer; a layer set earlier is
    // kept.
    if (!m_drawables.empty() && StoredRenderLayer() == kNoLayer && m_context != nullptr)
        SetRenderLayer(kNodeLayer);
}

bool TVNodeDrawable::Holds(const TVRenderTask& task) const
{
    return std::any_of(m_drawables.begin(), m_drawables.end(),
                       [&task](const Entry& e) { return e.task.Get() == &task; });
}

bool TVNodeDrawable::AddDrawable(TVRenderTask& task)
{
    if (Holds(task))
        return false;
    // Brings the holders in line with the tasks' present effects, so that HolderFor finds the one
    // to share.
    RefreshEffects();
    task.SetTrackBounds(true);
    m_drawables.push_back({TVResourceRef<TVRenderTask>(&task), HolderFor(task.Effect()), 0});
    RebuildEffectList();
    JoinLayer();
    UpdateLayer();
    return true;
}

bool TVNodeDrawable::RemoveDrawable(const TVRenderTask& task)
{
    const auto it = std::find_if(m_drawables.begin(), m_drawables.end(),
                                 [&task](const Entry& e) { return e.task.Get() == &task; });
    if (it == m_drawables.end())
        return false;
    m_drawables.erase(it);
    RebuildEffectList();
    UpdateLayer();
    return true;
}

TVRenderTask* TVNodeDrawable::Drawable(std::size_t index) const
{
    return index < m_drawables.size() ? m_drawables[index].task.Get() : nullptr;
}

// Measures every task again and sorts them from far to near, the order DrawVisible draws in. The
// render layer is touched only when the nearest or farthest distance has changed.
void TVNodeDrawable::UpdateLayer()
{
    float nearest = 0;
    float farthest = 0;
    for (std::size_t i = 0; i < m_drawables.size(); ++i) {
        Entry& entry = m_drawables[i];
        entry.distance = DistanceOf(*entry.task);
        nearest = i == 0 ? entry.distance : std::min(nearest, entry.distance);
        farthest = i == 0 ? entry.distance : std::max(farthest, entry.distance);
    }
    // Done before the early return, since tasks in between can change places while both ends stay
    // the same. Equal distances keep their order: 4, 9, 4 becomes 9, 4, 4 with the first 4 still
    // ahead of the other.
    std::stable_sort(m_drawables.begin(), m_drawables.end(),
                     [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
    if (nearest == m_nearest && farthest == m_farthest)
        return;
    m_nearest = nearest;
    m_farthest = farthest;
    SetDepth(DepthOf(farthest));
    // Leaving and joining the layer marks its list for sorting.
    const std::int32_t layer = StoredRenderLayer();
    if (layer != kNoLayer) {
        SetRenderLayer(kNoLayer);
        SetRenderLayer(layer);
    }
}

// --- effects -----------------------------------------------------------------------------

TVResourceRef<TVEffectHolder> TVNodeDrawable::HolderFor(TVEffect* effect) const
{
    // No effect means no holder, so a holder in the lists has an effect and the loops over
    // m_effects can use it untested.
    if (effect == nullptr)
        return {};
    for (const Entry& entry : m_drawables)
        if (entry.holder && entry.holder->Effect() == effect)
            return entry.holder;
    // Until it is rebuilt, this list still has holders that no entry refers to any more, so they
    // can be found again. A holder made below is not stored here; the caller has to put it in an
    // entry.
    for (const TVResourceRef<TVEffectHolder>& holder : m_effects)
        if (holder->Effect() == effect)
            return holder;
    return MakeResource<TVEffectHolder>(effect);
}

// Re-pairs the entries whose task has been given another effect. If two tasks swap effects A and
// B, the first takes the holder of B from the second entry, and the second finds the holder of A
// in m_effects, which is rebuilt only at the end; both holders survive.
void TVNodeDrawable::RefreshEffects() const
{
    bool stale = false;
    for (const Entry& entry : m_drawables)
        stale = stale || (entry.holder ? entry.holder->Effect() : nullptr) != entry.task->Effect();
    if (!stale)
        return;
    for (Entry& entry : m_drawables) {
        TVEffect* effect = entry.task->Effect();
        if ((entry.holder ? entry.holder->Effect() : nullptr) == effect)
            continue;
        entry.holder.Reset();
        entry.holder = HolderFor(effect);
    }
    RebuildEffectList();
}

// Lists each holder once, in the order of first use in m_drawables at this moment. UpdateLayer may
// sort the entries afterwards without renewing this list, so effect indexes do not follow the
// drawing order from then on.
void TVNodeDrawable::RebuildEffectList() const
{
    std::vector<TVResourceRef<TVEffectHolder>> effects;
    for (const Entry& entry : m_drawables)
        if (entry.holder && std::none_of(effects.begin(), effects.end(),
                                         [&entry](const auto& h) { return h.Get() == entry.holder.Get(); }))
            effects.push_back(entry.holder);
    m_effects = std::move(effects);
}

std::size_t TVNodeDrawable::EffectCount() const
{
    RefreshEffects();
    return m_effects.size();
}

TVEffect* TVNodeDrawable::FindEffect(std::string_view name) const
{
    RefreshEffects();
    for (const TVResourceRef<TVEffectHolder>& holder : m_effects)
        if (holder->Effect()->Name() == name)
            return holder->Effect();
    return nullptr;
}

TVEffect* TVNodeDrawable::GetEffect(std::int32_t index) const
{
    TVEffectHolder* holder = index >= 0 ? EffectHolder(static_cast<std::size_t>(index)) : nullptr;
    return holder ? holder->Effect() : nullptr;
}

TVEffectHolder* TVNodeDrawable::EffectHolder(std::size_t index) const
{
    RefreshEffects();
    return index < m_effects.size() ? m_effects[index].Get() : nullptr;
}

// An entry takes the source's holder only where its task uses the very same effect object; other
// entries keep their own. Both sides are refreshed first so that the comparison sees current
// effects.
void TVNodeDrawable::ShareEffectHolders(const TVNodeDrawable& source)
{
    RefreshEffects();
    source.RefreshEffects();
    for (Entry& entry : m_drawables) {
        TVEffect* effect = entry.task->Effect();
        for (const TVResourceRef<TVEffectHolder>& holder : source.m_effects)
            if (holder->Effect() == effect) {
                entry.holder = holder;
                break;
            }
    }
    RebuildEffectList();
}

void TVNodeDrawable::CopyEffects()
{
    RefreshEffects();
    // Maps each old effect to the holder of its copy, so tasks that shared an effect share the
    // copy too: effects A, A, B give two copies, not three.
    std::vector<std::pair<TVEffect*, TVResourceRef<TVEffectHolder>>> copies;
    for (Entry& entry : m_drawables) {
        TVEffect* effect = entry.task->Effect();
        if (effect == nullptr)
            continue;
        auto it = std::find_if(copies.begin(), copies.end(), [effect](const auto& c) { return c.first == effect; });
        if (it == copies.end()) {
            const TVResourceRef<TVEffect> copy = MakeResource<TVEffect>(*effect);
            copies.emplace_back(effect, MakeResource<TVEffectHolder>(copy.Get()));
            it = copies.end() - 1;
        }
        // Task and holder change together; otherwise RefreshEffects would find the entry stale.
        entry.task->SetEffect(it->second->Effect());
        entry.holder = it->second;
    }
    RebuildEffectList();
}

// --- the node's operations ---------------------------------------------------------------

void TVNodeDrawable::SetNodeVisible(bool visible)
{
    if (m_node)
        m_node->SetVisible(visible);
}

// Replaces only the translation row of the node's local matrix, so rotation and scale stay. The
// position is relative to the frame, whereas GetPosition answers in the world: with a free frame
// moved by (10, 0, 0), setting (1, 2, 3) reads back as (11, 2, 3).
void TVNodeDrawable::SetPosition(float x, float y, float z)
{
    if (!m_node)
        return;
    Matrix m = m_node->GetLocalMatrix();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    m_node->SetLocalMatrix(m);
    UpdateLayer();
}

Vector3 TVNodeDrawable::GetPosition() const
{
    if (!m_node)
        return {};
    const Matrix world = m_node->GetWorldMatrix();
    return {world.m[3][0], world.m[3][1], world.m[3][2]};
}

Matrix TVNodeDrawable::GetWorldMatrix() const
{
    return m_node ? m_node->GetWorldMatrix() : m_frameMatrix;
}

void TVNodeDrawable::SetFrameMatrix(const Matrix& matrix)
{
    // Kept even without a frame, so that a node attached later is placed by it.
    m_frameMatrix = matrix;
    if (!m_frame)
        return;
    m_frame->SetMatrix(matrix);
    UpdateLayer();
}

// Sets the opacity on the effects themselves, so anything else using the same effect objects
// changes with them; CopyEffects gives the tasks effects of their own.
void TVNodeDrawable::SetAlpha(float value)
{
    RefreshEffects();
    for (const TVResourceRef<TVEffectHolder>& holder : m_effects)
        holder->Effect()->SetOpacity(value);
}

void TVNodeDrawable::SetVertexDiffuseAlpha(float value)
{
    for (const Entry& entry : m_drawables)
        if (TVPrimitive* primitive = entry.task->Primitive())
            primitive->SetVertexDiffuseAlpha(value);
}

// --- drawing -----------------------------------------------------------------------------

void TVNodeDrawable::DrawVisible()
{
    // A disabled geometry is not drawn, nor is any while meshes are off.
    if (m_drawables.empty() || !Shown() || m_context == nullptr ||
        (m_context->meshesShown && !m_context->meshesShown()))
        return;
    RefreshEffects();
    PoseSkinnedParts();
    // Lives until the function returns and thus spans the visibility tests and the draws below.
    const TVFixedToScreenView fixedView(*this);
    if (FixedToScreen() && Host().cameras != nullptr) {
        // Turned away, the camera would cull what stays on the screen.
        const TVCamera seenBy = FixedToScreenCamera(Host().cameras->GetViewCamera());
        for (const Entry& entry : m_drawables)
            entry.task->UpdateVisibility(seenBy);
    }

    gfx::Device* device = m_context->device;
    // With ten lights the first eight are used. Without a device the count is 0, and both light
    // loops do nothing.
    const std::uint32_t lightCount =
        device != nullptr ? static_cast<std::uint32_t>(std::min<std::size_t>(m_lights.size(), kMaxTreeLights)) : 0;
    std::array<SavedLight, kMaxTreeLights> saved{};
    for (std::uint32_t i = 0; i < lightCount; ++i) {
        saved[i].stored = device->GetLight(i, saved[i].light);
        saved[i].enabled = device->GetLightEnable(i);
        // The light shines in the frame of its node, wherever the tree is placed.
        TVLight placed = *m_lights[i].light->Light();
        placed.SetLightMatrix(placed.LightMatrix() * m_lights[i].node->GetWorldMatrix());
        gfx::Light light;
        // The conversion fills `light` before SetLight reads it. If either fails, the slot is
        // switched off, so the light it held before does not shine on this tree.
        device->LightEnable(i, placed.ToDeviceLight(light) && device->SetLight(i, light));
    }

    for (const Entry& entry : m_drawables) {
        entry.task->Draw();
        ++m_tasksDrawn;
    }

    // The lights of the frame around the tree come back.
    for (std::uint32_t i = 0; i < lightCount; ++i) {
        // Slots from lightCount on were not touched, so lights enabled there also shine on the
        // tree.
        if (saved[i].stored)
            device->SetLight(i, saved[i].light);
        device->LightEnable(i, saved[i].enabled);
    }
}

}  // namespace vt
