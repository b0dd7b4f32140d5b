/*
 * Keeps lists of drawables by group and layer and draws one frame from them in a fixed order.
 * Changes to a list only mark it, and the sort waits until the list is drawn. DrawAll runs the
 * frame: layer 7, the enabled groups from the highest number down, the screen effects, the
 * overlays and layer 9. Within a group DrawGroup goes from layer 6 down to 0 and sets the render
 * states of each layer. A shared context carries the hit mask and the class drawn last from list
 * to list. The lists hold plain pointers, so a drawable must be removed before it is destroyed.
 */
#include "render/frame/render_layers.h"

#include <algorithm>

#include "core/camera/camera_controller.h"
#include "platform/gfx/device.h"
#include "render/frame/drawable.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/sprite_overlay.h"

namespace vt {

namespace {

const std::vector<TVDrawable*> kEmptyList;

struct SortKey {
    std::uint8_t layer;
    std::int32_t depth;
    std::uint32_t serial;
};

SortKey KeyOf(const TVDrawable& d)
{
    // The layer is the one the drawable reports, which can differ from the list it stands in:
    // layer 6's list also takes drawables reporting 7.
    return {static_cast<std::uint8_t>(d.GetRenderLayer()), d.SortDepth(), d.LoadSerial()};
}

// Draws one list in order with the BeginClass rule. Walks by index and
// re-reads the size, so a drawable that leaves the list while drawing does
// not make the walk read past it.
template <typename Each>
void DrawList(const std::vector<TVDrawable*>& list, const std::type_info*& lastClass, Each&& each)
{
    // BeginClass runs when the exact class differs from that of the last visible drawable. A
    // hidden one neither triggers it nor changes lastClass, yet is still passed to `each`. Visible
    // A, hidden B, visible A therefore gives one BeginClass.
    for (std::size_t i = 0; i < list.size(); ++i) {
        TVDrawable& drawable = *list[i];
        const std::type_info& type = typeid(drawable);
        if (drawable.IsVisible() && (!lastClass || *lastClass != type)) {
            drawable.BeginClass();
            lastClass = &type;
        }
        each(drawable);
    }
}

void RemoveFirst(std::vector<TVDrawable*>& list, TVDrawable* drawable)
{
    // Erasing keeps the order of the rest, so no new sort is needed. If a drawable was added
    // twice, one entry stays.
    const auto at = std::find(list.begin(), list.end(), drawable);
    if (at != list.end())
        list.erase(at);
}

}  // namespace

// Higher layer first, then greater depth, then lower load serial. Keys (layer 6, depth 9, serial
// 1), (7, 2, 5) and (7, 2, 3) draw as serial 3, 5, 1: the layer outweighs the depth, and the
// serial settles the tie.
bool DrawsBeforeInGroup(const TVDrawable& a, const TVDrawable& b)
{
    const SortKey ka = KeyOf(a), kb = KeyOf(b);
    if (ka.layer != kb.layer)
        return ka.layer > kb.layer;
    if (ka.depth != kb.depth)
        return ka.depth > kb.depth;
    return ka.serial < kb.serial;
}

// Differs from the group order only in the last step: at equal layer and depth the higher load
// serial comes first.
bool DrawsBeforeInLayer8(const TVDrawable& a, const TVDrawable& b)
{
    const SortKey ka = KeyOf(a), kb = KeyOf(b);
    if (ka.layer != kb.layer)
        return ka.layer > kb.layer;
    if (ka.depth != kb.depth)
        return ka.depth > kb.depth;
    return ka.serial > kb.serial;
}

void TVGfxFrameDevice::Clear(std::uint32_t flags, gfx::Color color, float z, std::uint32_t stencil)
{
    m_device.Clear({}, flags, color, z, stencil);
}

void TVGfxFrameDevice::SetSoftwareVertexProcessing(bool software) { m_device.SetSoftwareVertexProcessing(software); }

// --- TVLayerGroup ---

TVLayerGroup::TVLayerGroup(std::int32_t firstLayer, std::size_t layerCount) : m_firstLayer(firstLayer)
{
    SetLayerCount(layerCount);
}

std::vector<TVDrawable*>* TVLayerGroup::ListOf(std::int32_t layer)
{
    // Widened to 64 bits so that the subtraction cannot overflow for an extreme layer number. With
    // a first layer of 7, layer 6 gives -1 and so null.
    const std::int64_t index = static_cast<std::int64_t>(layer) - m_firstLayer;
    if (index < 0 || index >= static_cast<std::int64_t>(m_lists.size()))
        return nullptr;
    return &m_lists[static_cast<std::size_t>(index)];
}

const std::vector<TVDrawable*>& TVLayerGroup::List(std::int32_t layer) const
{
    const auto* list = const_cast<TVLayerGroup*>(this)->ListOf(layer);
    return list ? *list : kEmptyList;
}

void TVLayerGroup::Add(TVDrawable* drawable, std::int32_t layer)
{
    if (auto* list = ListOf(layer)) {
        list->push_back(drawable);
        // The same subtraction in 32 bits is fine here, because ListOf has already found the index
        // in range.
        m_needsSort[static_cast<std::size_t>(layer - m_firstLayer)] = true;
    }
}

void TVLayerGroup::Remove(TVDrawable* drawable, std::int32_t layer)
{
    if (auto* list = ListOf(layer))
        RemoveFirst(*list, drawable);
}

bool TVLayerGroup::HasDrawables(std::int32_t layer) const { return !List(layer).empty(); }

// Needed when a listed drawable's reported layer, depth or serial changes, since the list does not
// notice that by itself.
void TVLayerGroup::MarkDirty(std::int32_t layer)
{
    if (ListOf(layer))
        m_needsSort[static_cast<std::size_t>(layer - m_firstLayer)] = true;
}

bool TVLayerGroup::NeedsSort(std::int32_t layer) const
{
    return const_cast<TVLayerGroup*>(this)->ListOf(layer) && m_needsSort[static_cast<std::size_t>(layer - m_firstLayer)];
}

void TVLayerGroup::SetLayerCount(std::size_t count)
{
    // Both vectors must keep the same length, as one index serves them both. A smaller count drops
    // the last lists with their entries.
    m_lists.resize(count);
    m_needsSort.resize(count, false);
}

void TVLayerGroup::ClearAll()
{
    for (auto& list : m_lists)
        list.clear();
}

void TVLayerGroup::SortIfMarked(std::size_t index)
{
    if (!m_needsSort[index])
        return;
    auto& list = m_lists[index];
    // Drawables with equal keys keep the order in which they were added, so they do not swap
    // places from one sort to the next.
    std::stable_sort(list.begin(), list.end(),
                     [](const TVDrawable* a, const TVDrawable* b) { return DrawsBeforeInGroup(*a, *b); });
    m_needsSort[index] = false;
}

void TVLayerGroup::DrawLayer(std::int32_t layer, TVLayerDrawContext& context)
{
    auto* list = ListOf(layer);
    if (!list)
        return;
    SortIfMarked(static_cast<std::size_t>(layer - m_firstLayer));
    DrawList(*list, context.lastClass, [](TVDrawable& d) { d.Draw(); });
}

void TVLayerGroup::DrawHitMaskLayer(std::int32_t layer, TVLayerDrawContext& context)
{
    auto* list = ListOf(layer);
    if (!list || !context.cache)
        return;
    // Both pushes live until the end of the method, so they also cover the mask's EndLayer.
    TVStatePush zEnable(*context.cache, TVPushedState::ZEnable, 0);
    TVStatePush zWrite(*context.cache, TVPushedState::ZWriteEnable, 0);
    TVHitMaskLayer* mask = context.hitMask;
    if (!list->empty()) {
        // The sort puts drawables reporting 7 ahead of those reporting 6. The mask depends on it:
        // the default cube must be in the target before overlay cubes are blended over it.
        SortIfMarked(static_cast<std::size_t>(layer - m_firstLayer));
        DrawList(*list, context.lastClass, [mask](TVDrawable& d) {
            // Without a mask there is nothing to test against: the drawable
            // only shows on the screen.
            if (!mask)
                d.Draw();
            else if (const std::int32_t reported = d.GetRenderLayer(); reported == 6)
                mask->DrawLayer6(d);
            else if (reported == 7)
                mask->DrawLayer7(d);
            else
                mask->DrawPlain(d);
        });
    }
    // Comes after the whole list, when the target is complete, and is called for an empty list
    // too.
    if (mask)
        mask->EndLayer();
}

// --- TVRenderLayers ---

TVRenderLayers::TVRenderLayers(TVRenderStateCache* cache, TVFrameDevice* device)
    : m_cache(cache), m_device(device), m_layer7(7, 1)
{
    // Each group has lists from layer 0 up. Layer 7 belongs to no group and has its own
    // TVLayerGroup of one list, starting at 7.
    m_groups.reserve(kGroupCount);
    for (std::int32_t g = 0; g < kGroupCount; ++g)
        m_groups.emplace_back(0, kGroupLayers);
    m_context.cache = cache;
    Clear();
}

TVLayerGroup* TVRenderLayers::GroupOf(std::int32_t group)
{
    if (group < 0 || group >= kGroupCount)
        return nullptr;
    return &m_groups[static_cast<std::size_t>(group)];
}

const TVLayerGroup* TVRenderLayers::Group(std::int32_t group) const
{
    return const_cast<TVRenderLayers*>(this)->GroupOf(group);
}

void TVRenderLayers::Clear()
{
    for (auto& group : m_groups)
        group.ClearAll();
    m_layer7.ClearAll();
    m_layer8.clear();
    m_layer9.clear();
    m_layer8NeedsSort = false;
}

// The group counts only for layers 0 to 6. An unknown group or layer adds nothing, without a
// message.
void TVRenderLayers::Add(TVDrawable* drawable, std::int32_t group, std::int32_t layer)
{
    if (layer >= 0 && layer < 7) {
        if (TVLayerGroup* g = GroupOf(group))
            g->Add(drawable, layer);
    } else if (layer == 7) {
        m_layer7.Add(drawable, layer);
    } else if (layer == 8) {
        m_layer8.push_back(drawable);
    } else if (layer == 9) {
        m_layer9.push_back(drawable);
    }
    // Set whatever the layer was. A needless mark costs one sort, which leaves an ordered list as
    // it is.
    m_layer8NeedsSort = true;
}

// Searches only the list named by group and layer, so both must be the values used in Add;
// otherwise the pointer stays behind.
void TVRenderLayers::Remove(TVDrawable* drawable, std::int32_t group, std::int32_t layer)
{
    if (layer >= 0 && layer < 7) {
        if (TVLayerGroup* g = GroupOf(group))
            g->Remove(drawable, layer);
    } else if (layer == 7) {
        m_layer7.Remove(drawable, layer);
    } else if (layer == 8) {
        RemoveFirst(m_layer8, drawable);
    } else if (layer == 9) {
        RemoveFirst(m_layer9, drawable);
    }
}

void TVRenderLayers::SetGroupFlag(std::int32_t group, bool enabled)
{
    if (TVLayerGroup* g = GroupOf(group))
        g->SetEnabled(enabled);
}

void TVRenderLayers::MarkLayerDirty(std::int32_t layer, std::int32_t group)
{
    if (layer >= 0 && layer < 7) {
        if (TVLayerGroup* g = GroupOf(group))
            g->MarkDirty(layer);
    } else if (layer == 7) {
        m_layer7.MarkDirty(layer);
    }
    m_layer8NeedsSort = true;
}

void TVRenderLayers::SortLayer8()
{
    // Fewer than two entries need no sort, but the mark is still cleared.
    if (m_layer8NeedsSort && m_layer8.size() > 1)
        std::stable_sort(m_layer8.begin(), m_layer8.end(),
                         [](const TVDrawable* a, const TVDrawable* b) { return DrawsBeforeInLayer8(*a, *b); });
    m_layer8NeedsSort = false;
}

void TVRenderLayers::RebuildTargets()
{
    // The targets come in the order of their effects, which DrawScreenEffects relies on when it
    // pairs them by index.
    m_targets.clear();
    for (TVScreenEffect* effect : m_effects)
        if (effect && effect->IsEnabled())
            if (TVLayerRenderTarget* target = effect->RenderTarget())
                m_targets.push_back(target);
}

const std::vector<TVDrawable*>& TVRenderLayers::List(std::int32_t group, std::int32_t layer) const
{
    if (layer >= 0 && layer < 7) {
        const TVLayerGroup* g = Group(group);
        return g ? g->List(layer) : kEmptyList;
    }
    if (layer == 7)
        return m_layer7.List(7);
    if (layer == 8)
        return m_layer8;
    if (layer == 9)
        return m_layer9;
    return kEmptyList;
}

// Uses the cache without a test; DrawAll returns early when there is none. Each push sits in its
// layer's block and so ends before the next layer is drawn.
void TVRenderLayers::DrawGroup(TVLayerGroup& group)
{
    TVRenderStateCache& cache = *m_cache;
    using P = TVPushedState;
    if (group.HasDrawables(6))
        group.DrawHitMaskLayer(6, m_context);
    if (group.HasDrawables(5)) {
        // With colour writes off this layer can leave only depth and stencil behind, which the
        // later layers are then tested against.
        TVStatePush colourWrite(cache, P::ColorWriteEnable, 0);
        group.DrawLayer(5, m_context);
    }
    if (group.HasDrawables(4))
        group.DrawLayer(4, m_context);
    if (group.HasDrawables(3)) {
        TVStatePush cull(cache, P::CullMode, gfx::Value(gfx::Cull::None));
        group.DrawLayer(3, m_context);
    }
    if (group.HasDrawables(2)) {
        TVStatePush lighting(cache, P::Lighting, 0);
        TVStatePush zWrite(cache, P::ZWriteEnable, 0);
        group.DrawLayer(2, m_context);
    }
    if (group.HasDrawables(1)) {
        // Layer 1 ignores depth altogether, while layer 0 below only stops writing it and leaves
        // the test as it stands.
        TVStatePush zEnable(cache, P::ZEnable, 0);
        TVStatePush zWrite(cache, P::ZWriteEnable, 0);
        group.DrawLayer(1, m_context);
    }
    if (group.HasDrawables(0)) {
        TVStatePush zWrite(cache, P::ZWriteEnable, 0);
        group.DrawLayer(0, m_context);
    }
}

void TVRenderLayers::DrawScreenEffects()
{
    {
        // The inner block ends both pushes before the view camera is set again.
        TVStatePush zEnable(*m_cache, TVPushedState::ZEnable, 0);
        TVStatePush zWrite(*m_cache, TVPushedState::ZWriteEnable, 0);
        std::size_t index = 0;
        for (TVScreenEffect* effect : m_effects) {
            if (!effect || !effect->IsEnabled())
                continue;
            // An effect switched on since the last RebuildTargets has no
            // target in the list: the chain ends at the list's end.
            if (index < m_targets.size())
                m_targets[index]->EndRender();
            // Each effect draws into the next one's target, and the last into the frame. With
            // targets T0 and T1 the scene is in T0; the first effect ends T0, begins T1 and draws
            // there; the second ends T1, finds no index 2 and draws to the frame.
            ++index;
            if (index < m_targets.size())
                m_targets[index]->BeginRender();
            effect->Draw();
        }
    }
    if (m_cameras)
        m_cameras->UseViewCamera(true);
}

void TVRenderLayers::DrawLayer9()
{
    // Starts from null instead of the shared context, so the first visible drawable gets its
    // BeginClass whatever was drawn before it.
    const std::type_info* lastClass = nullptr;
    DrawList(m_layer9, lastClass, [](TVDrawable& d) { d.Draw(); });
}

void TVRenderLayers::DrawAll()
{
    // The hooks run even when there is no device and nothing is drawn.
    for (const auto& hook : m_frameStartHooks)
        hook();
    if (!m_3dDevice || !m_cache || !m_device)
        return;
    TVRenderStateCache& cache = *m_cache;
    cache.SetAlphaBlendAndTest(true, true, false);
    // The mask's per-frame counters and flags have to be reset before the first layer 6 list
    // reaches it.
    if (m_context.hitMask)
        m_context.hitMask->BeginFrame();

    if (!m_targets.empty()) {
        TVLayerRenderTarget& first = *m_targets.front();
        // A target that cannot be drawn into is not cleared: the clear would
        // land on whatever is current instead.
        if (first.BeginRender()) {
            // Depth and stencil are cleared only on a target that has them.
            const std::uint32_t flags = first.HasDepth()
                                            ? gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer |
                                                  gfx::ClearFlags::Stencil
                                            : gfx::ClearFlags::Target;
            m_device->Clear(flags, 0, 1.0f, 0);
        }
    }

    if (m_layer7.HasDrawables(7)) {
        TVStatePush zEnable(cache, TVPushedState::ZEnable, 0);
        TVStatePush zWrite(cache, TVPushedState::ZWriteEnable, 0);
        m_layer7.DrawLayer(7, m_context);
    }

    // Group 0 comes last, so where depth does not decide, it lies over the other groups.
    for (std::int32_t g = kGroupCount - 1; g >= 0; --g) {
        TVLayerGroup& group = m_groups[static_cast<std::size_t>(g)];
        if (group.IsEnabled())
            DrawGroup(group);
    }
    // Drawn before the screen effects, so it passes through them with the scene; the sprite
    // overlay comes after them and stays untouched.
    if (m_sceneOverlay)
        m_sceneOverlay->Draw();

    if (!m_targets.empty())
        DrawScreenEffects();

    if (m_spriteOverlay)
        m_spriteOverlay->Draw();

    // Fresh depth keeps the scene from hiding the hand-click overlay and layer 9, however near it
    // was.
    m_device->Clear(gfx::ClearFlags::ZBuffer | gfx::ClearFlags::Stencil, 0, 1.0f, 0);

    // Software vertex processing is switched off again on every way out.
    struct SoftwareVertexProcessing {
        TVFrameDevice& device;
        explicit SoftwareVertexProcessing(TVFrameDevice& d) : device(d) { device.SetSoftwareVertexProcessing(true); }
        ~SoftwareVertexProcessing() { device.SetSoftwareVertexProcessing(false); }
        SoftwareVertexProcessing(const SoftwareVertexProcessing&) = delete;
        SoftwareVertexProcessing& operator=(const SoftwareVertexProcessing&) = delete;
    } software(*m_device);
    if (m_handClickOverlay)
        m_handClickOverlay->Draw();
    DrawLayer9();
}

}  // namespace vt
