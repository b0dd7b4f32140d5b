#pragma once
// The render-layer manager: every registered drawable sits in one list chosen
// by (layer group, render layer), and DrawAll draws one frame from these lists
// in a fixed order, wrapping some layers in fixed state changes, routing layer
// 6 through the hit mask, chaining the screen effects through their render
// targets, and drawing the sprite overlay and the overlay layer 9 last.

#include <array>
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <vector>

#include "platform/gfx/types.h"

namespace vt {

namespace gfx {
class Device;
}

class TVCameraController;
class TVDrawable;
class TVRenderStateCache;
class TVSpriteOverlay;

// What DrawAll asks of the device besides render states. The graphics device
// fills it (TVGfxFrameDevice); tests fill it with a recorder.
class TVFrameDevice {
public:
    virtual ~TVFrameDevice() = default;
    // flags: gfx::ClearFlags.
    virtual void Clear(std::uint32_t flags, gfx::Color color, float z, std::uint32_t stencil) = 0;
    virtual void SetSoftwareVertexProcessing(bool software) = 0;
};

class TVGfxFrameDevice final : public TVFrameDevice {
public:
    explicit TVGfxFrameDevice(gfx::Device& device) : m_device(device) {}
    void Clear(std::uint32_t flags, gfx::Color color, float z, std::uint32_t stencil) override;
    void SetSoftwareVertexProcessing(bool software) override;

private:
    gfx::Device& m_device;
};

// The hit-test mask's part in the frame. Each per-drawable operation draws the
// drawable where it belongs: to the screen, into the mask, or both.
class TVHitMaskLayer {
public:
    virtual ~TVHitMaskLayer() = default;
    virtual void BeginFrame() = 0;
    // For drawables of layer 6 that report layer 6, 7, or another layer.
    virtual void DrawLayer6(TVDrawable& drawable) = 0;
    virtual void DrawLayer7(TVDrawable& drawable) = 0;
    virtual void DrawPlain(TVDrawable& drawable) = 0;
    virtual void EndLayer() = 0;
};

// A render target of a screen effect. Begin and end nest: ending restores the
// target that was current before the matching begin. BeginRender is false,
// switching nothing, when the target cannot be drawn into.
class TVLayerRenderTarget {
public:
    virtual ~TVLayerRenderTarget() = default;
    virtual bool BeginRender() = 0;
    virtual void EndRender() = 0;
    virtual bool HasDepth() const = 0;
};

// A render-to-texture screen effect: the groups are drawn into its target,
// and its Draw reads that target and writes into the current one.
class TVScreenEffect {
public:
    virtual ~TVScreenEffect() = default;
    virtual bool IsEnabled() const = 0;
    virtual TVLayerRenderTarget* RenderTarget() = 0;
    virtual void Draw() = 0;
};

// Something drawn once per frame at a fixed place (the hand-click overlay,
// the light and shade the lamp effects lay over the layer groups).
class TVFrameOverlay {
public:
    virtual ~TVFrameOverlay() = default;
    virtual void Draw() = 0;
};

// The screen effects in the order they chain.
enum class TVScreenEffectSlot : std::uint8_t { Amulet, Haze, GeometrySet, Lens };
inline constexpr std::size_t kScreenEffectSlots = 4;

// The drawing context a layer group draws with. The last class is shared by
// every group list and kept across frames, so BeginClass runs once per run
// of same-class visible drawables.
struct TVLayerDrawContext {
    TVRenderStateCache* cache = nullptr;
    TVHitMaskLayer* hitMask = nullptr;
    const std::type_info* lastClass = nullptr;
};

// One group of consecutive layers.
class TVLayerGroup {
public:
    TVLayerGroup(std::int32_t firstLayer, std::size_t layerCount);

    std::int32_t FirstLayer() const { return m_firstLayer; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // A layer outside the group does nothing.
    void Add(TVDrawable* drawable, std::int32_t layer);
    void Remove(TVDrawable* drawable, std::int32_t layer);
    bool HasDrawables(std::int32_t layer) const;
    void MarkDirty(std::int32_t layer);
    bool NeedsSort(std::int32_t layer) const;
    // New lists are empty and unsorted.
    void SetLayerCount(std::size_t count);
    std::size_t LayerCount() const { return m_lists.size(); }
    void ClearAll();
    // The list of a layer; empty outside the group.
    const std::vector<TVDrawable*>& List(std::int32_t layer) const;

    // Sorts the list when marked, then draws every drawable in order.
    void DrawLayer(std::int32_t layer, TVLayerDrawContext& context);
    // The same through the hit mask, with depth test and writes off.
    void DrawHitMaskLayer(std::int32_t layer, TVLayerDrawContext& context);

private:
    std::vector<TVDrawable*>* ListOf(std::int32_t layer);
    void SortIfMarked(std::size_t index);

    std::int32_t m_firstLayer;
    bool m_enabled = true;
    std::vector<std::vector<TVDrawable*>> m_lists;
    std::vector<bool> m_needsSort;
};

// The orders of the lists. Both put the higher layer first (as an unsigned
// byte), then the higher sort depth; of equal depths the group lists put the
// lower load serial first, the layer-8 list the higher.
bool DrawsBeforeInGroup(const TVDrawable& a, const TVDrawable& b);
bool DrawsBeforeInLayer8(const TVDrawable& a, const TVDrawable& b);

class TVRenderLayers {
public:
    static constexpr std::int32_t kGroupCount = 6;
    static constexpr std::int32_t kGroupLayers = 7;

    // The cache and the device are not owned and must outlive the manager;
    // without either DrawAll draws nothing.
    TVRenderLayers(TVRenderStateCache* cache, TVFrameDevice* device);
    TVRenderLayers(const TVRenderLayers&) = delete;
    TVRenderLayers& operator=(const TVRenderLayers&) = delete;

    // --- the parts of the frame, none owned; each may be null ---
    // The process-wide 3-D flag: without a running 3-D device nothing is drawn.
    void Set3DDevice(bool running) { m_3dDevice = running; }
    bool Is3DDevice() const { return m_3dDevice; }
    void SetHitMask(TVHitMaskLayer* mask) { m_context.hitMask = mask; }
    // The target list follows at once, so a removed effect leaves no target
    // of its own behind.
    void SetScreenEffect(TVScreenEffectSlot slot, TVScreenEffect* effect)
    {
        m_effects[static_cast<std::size_t>(slot)] = effect;
        RebuildTargets();
    }
    // Drawn over the layer groups, into the chain's first target when there
    // is one, before the chain.
    void SetSceneOverlay(TVFrameOverlay* overlay) { m_sceneOverlay = overlay; }
    void SetSpriteOverlay(TVSpriteOverlay* overlay) { m_spriteOverlay = overlay; }
    void SetHandClickOverlay(TVFrameOverlay* overlay) { m_handClickOverlay = overlay; }
    // Made current again after the screen effects.
    void SetCameraController(TVCameraController* cameras) { m_cameras = cameras; }
    // Run at the start of every DrawAll, so that what the materials remember
    // of the last frame's setup (the last effect and material class) is
    // forgotten and the first draw sets its states in full.
    void AddFrameStartHook(std::function<void()> hook) { m_frameStartHooks.push_back(std::move(hook)); }

    // Empties every list but the render-target list.
    void Clear();
    // Layers 0..6 go to the group's list (nothing for a group outside 0..5),
    // 7 to the layer-7 group, 8 and 9 to their lists; above 9 nowhere. Every
    // call marks the layer-8 list for sorting.
    void Add(TVDrawable* drawable, std::int32_t group, std::int32_t layer);
    void Remove(TVDrawable* drawable, std::int32_t group, std::int32_t layer);
    // A group outside 0..5 does nothing.
    void SetGroupFlag(std::int32_t group, bool enabled);
    void MarkLayerDirty(std::int32_t layer, std::int32_t group);
    void SortLayer8();
    // Collects the render targets of the enabled screen effects, in chain
    // order; the effects call it whenever they are switched on or off.
    void RebuildTargets();
    // Draws one frame.
    void DrawAll();

    // The list of (group, layer); empty for a place that holds none.
    const std::vector<TVDrawable*>& List(std::int32_t group, std::int32_t layer) const;
    const TVLayerGroup* Group(std::int32_t group) const;
    const std::vector<TVLayerRenderTarget*>& RenderTargets() const { return m_targets; }
    bool Layer8NeedsSort() const { return m_layer8NeedsSort; }

private:
    TVLayerGroup* GroupOf(std::int32_t group);
    void DrawGroup(TVLayerGroup& group);
    void DrawScreenEffects();
    void DrawLayer9();

    TVRenderStateCache* m_cache;
    TVFrameDevice* m_device;
    std::vector<TVLayerGroup> m_groups;
    TVLayerGroup m_layer7;
    std::vector<TVDrawable*> m_layer8;
    std::vector<TVDrawable*> m_layer9;
    std::vector<TVLayerRenderTarget*> m_targets;
    bool m_layer8NeedsSort = false;

    bool m_3dDevice = false;
    TVLayerDrawContext m_context;
    std::array<TVScreenEffect*, kScreenEffectSlots> m_effects{};
    TVFrameOverlay* m_sceneOverlay = nullptr;
    TVSpriteOverlay* m_spriteOverlay = nullptr;
    TVFrameOverlay* m_handClickOverlay = nullptr;
    TVCameraController* m_cameras = nullptr;
    std::vector<std::function<void()>> m_frameStartHooks;
};

}  // namespace vt
