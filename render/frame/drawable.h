#pragma once
// TVDrawable, the base of every engine object that puts something on the
// screen. It carries what the render layers sort and draw by: a render layer
// and a layer group, a depth and a sort depth, visibility, the event that
// tells listeners the layer group is changing, and per-view angle limits.

#include <cstdint>

#include "core/math/math_matrix.h"
#include "core/math/math_vector.h"
#include "core/object/base.h"
#include "core/object/base_ref.h"
#include "core/object/event.h"

namespace vt {

class TVCamera;
class TVCameraController;
class TVRenderLayers;

// Where a drawable registers. Neither is owned; both must outlive every
// drawable made with them. Without layers, layer changes are only stored;
// without a camera controller, view tracking is only stored.
struct TVDrawableDeps {
    TVRenderLayers* layers = nullptr;
    TVCameraController* cameras = nullptr;
};

// Position and orientation that the drawable classes fill and read; the base
// only keeps and copies it.
struct TVDrawablePlacement {
    Matrix matrix{};
    Vector3 position;
    Vector3 angles;
    Vector2 size;
    friend bool operator==(const TVDrawablePlacement&, const TVDrawablePlacement&) = default;
};

// Bounding values that the drawable classes fill and read.
struct TVDrawableBounds {
    Vector3 minimum;
    Vector3 maximum;
    friend bool operator==(const TVDrawableBounds&, const TVDrawableBounds&) = default;
};

struct TVAngleLimits {
    float pitchMin = -90.0f;
    float pitchMax = 90.0f;
    float yawMin = 0.0f;
    float yawMax = 360.0f;
    friend bool operator==(const TVAngleLimits&, const TVAngleLimits&) = default;
};

class TVDrawable : public TVBase {
public:
    // In no layer.
    static constexpr std::int32_t kNoLayer = 33;
    static constexpr std::int32_t kDefaultGroup = 4;

    // Creation: invisible, no view tracking, dirty, depth 0, in no layer,
    // group 4, default angle limits, off.
    TVDrawable(TVEventRegistry& events, const TVDrawableDeps& host);
    // Leaves the render layers when in one.
    ~TVDrawable() override;
    TVDrawable(const TVDrawable&) = delete;
    TVDrawable& operator=(const TVDrawable&) = delete;

    const TVDrawableDeps& Host() const { return m_host; }

    // --- overrides of TVBase ---
    // Stores the shown flag only when it differs.
    void SetFlag(bool shown) override;

    // --- virtual operations ---
    // Switching on subscribes OnViewChanged to the camera controller's
    // camera-changed event; switching off unsubscribes it and marks the
    // drawable dirty.
    virtual void SetViewTracking(bool flag);
    virtual void SetVisible(bool flag) { m_visible = flag; }
    // The script commands that force a drawable into render layer 0 or 5
    // clear it first.
    virtual void SetLayerFlag(bool flag) { m_layerFlag = flag; }
    // Leaves the old (group, layer) list and joins the new one; 33 is none.
    virtual void SetRenderLayer(std::int32_t layer);
    // The layer the render layers sort by; a class may report another layer
    // than the stored one.
    virtual std::int32_t GetRenderLayer() const { return m_renderLayer; }
    virtual void SetAlpha(float value) = 0;
    virtual void SetBlendMode(std::uint32_t source, std::uint32_t destination) = 0;
    virtual void SetVertexDiffuseAlpha(float value) { SetAlpha(value); }
    virtual void SetBlendAlpha(float value) { SetAlpha(value); }
    // Called on every camera change while view tracking is on.
    virtual void OnViewChanged() {}
    virtual void SetColor(float /*r*/, float /*g*/, float /*b*/) {}
    virtual void SetEmittedBlendColor(float /*r*/, float /*g*/, float /*b*/) {}
    virtual void SetPosition(float /*x*/, float /*y*/, float /*z*/) {}
    virtual Matrix GetWorldMatrix() const { return kIdentityMatrix; }
    // Moves the drawable to the group's list of its layer and fires the
    // layer-change event with the new group before storing it, so handlers
    // still read the old group. A group outside 0..5 is stored, but the
    // render layers hold no list for it.
    virtual void SetLayerGroup(std::int32_t group);
    // Called by the render layers on the first visible drawable of each run
    // of drawables of one class, before its Draw.
    virtual void BeginClass() {}
    virtual void SetAngleLimits(float pitchMin, float pitchMax, float yawMin, float yawMax);
    virtual void ResetAngleLimits();

    // Draws the object with the current device state; an invisible drawable
    // draws nothing, whoever calls it.
    void Draw()
    {
        if (m_visible)
            DrawVisible();
    }

    // --- non-virtual ---
    // Depth and sort depth alike.
    void SetDepth(std::int32_t value)
    {
        m_depth = value;
        m_sortDepth = value;
    }
    std::int32_t Depth() const { return m_depth; }
    std::int32_t SortDepth() const { return m_sortDepth; }
    std::int32_t GetLayerGroup() const { return m_layerGroup; }
    std::int32_t StoredRenderLayer() const { return m_renderLayer; }
    bool IsVisible() const { return m_visible; }
    bool ViewTracking() const { return m_viewTracking; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    bool CopyFlag() const { return m_copyFlag; }
    void SetCopyFlag(bool flag) { m_copyFlag = flag; }
    bool LayerFlag() const { return m_layerFlag; }
    std::uint32_t SortKey() const { return m_sortKey; }
    void SetSortKey(std::uint32_t key) { m_sortKey = key; }
    // Video surfaces and node drawables fixed to the screen draw under the
    // view camera's default view, so they stay put while the camera turns.
    bool FixedToScreen() const { return m_fixedToScreen; }
    void SetFixedToScreen(bool fixed) { m_fixedToScreen = fixed; }
    bool AngleLimitsOn() const { return m_angleLimitsOn; }
    const TVAngleLimits& AngleLimits() const { return m_angleLimits; }
    TVDrawablePlacement& Placement() { return m_placement; }
    const TVDrawablePlacement& Placement() const { return m_placement; }
    TVDrawableBounds& Bounds() { return m_bounds; }
    const TVDrawableBounds& Bounds() const { return m_bounds; }

    // Handlers receive (this drawable, new group) and, if they take it, the tag.
    template <auto Method, typename T>
    void SubscribeLayerChanged(T* handler, std::uint32_t tag = 0)
    {
        m_layerChanged.Add<Method>(handler, tag);
    }
    template <auto Method, typename T>
    void UnsubscribeLayerChanged(T* handler)
    {
        m_layerChanged.Remove<Method>(handler);
    }
    const TVNotifyIntEvent& LayerChangedEvent() const { return m_layerChanged; }

protected:
    // The copy: in no layer, group 4, with the source's visibility, view
    // tracking flag, bounds, placement, dirty flag, sort key, copy flag,
    // depths and angle limits; layer flag and angle limits off. A copy of a
    // view-tracking drawable tracks the view too (it subscribes itself).
    TVDrawable(TVCloneTag tag, const TVDrawable& source);

    // What Draw does for a visible drawable.
    virtual void DrawVisible() = 0;

private:
    void HandleCameraChanged(TVCamera* camera);

    TVDrawableDeps m_host;
    TVDrawablePlacement m_placement;
    TVDrawableBounds m_bounds;
    std::int32_t m_depth = 0;
    std::int32_t m_sortDepth = 0;
    TVNotifyIntEvent m_layerChanged;
    std::int32_t m_renderLayer = kNoLayer;
    std::int32_t m_layerGroup = kDefaultGroup;
    std::uint32_t m_sortKey = 0;
    bool m_visible = false;
    bool m_viewTracking = false;
    bool m_dirty = true;
    bool m_copyFlag = false;
    bool m_layerFlag = false;
    bool m_angleLimitsOn = false;
    bool m_fixedToScreen = false;
    TVAngleLimits m_angleLimits;
};

using TVDrawableRef = TVTypedRef<TVDrawable>;

}  // namespace vt
