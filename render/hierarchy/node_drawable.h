#pragma once
// TVNodeDrawable, the drawable of a node's 3-D content: it draws the render
// tasks of one attached scene-graph node ("atlas::Node") and of the tree below
// it, or nothing while none is attached. Its drawables (one per render task)
// are kept farthest first, so that blended surfaces come out right, and the
// drawable's depth in its render layer is the far end of their distances:
// when the range of distances changes, the drawable takes its place in the
// layer anew.
//
// Drawables that draw with the same effect share one reference-counted effect
// holder; the holders in the order of first use are the drawable's effect
// list. The attached node hangs below a frame that places it, so that the
// hierarchy nodes built on this class move what they draw. The tree's lights
// shine on its own tasks only, in the frame of their nodes, and the
// configuration's "Meshes" toggle hides every node drawable.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "core/math/math_vector.h"
#include "core/object/base_ref.h"
#include "core/object/resource.h"
#include "render/frame/drawable.h"

namespace vt {

namespace gfx {
class Device;
}

class TVClock;
class TVEffect;
class TVRenderTask;
class TVSceneLight;
class TVSceneNode;

// What the node drawables, hierarchy nodes, hotspots and clip groups of one
// device share. Nothing is owned; everything must outlive the drawables made
// with it.
struct TVHierarchyContext {
    TVDrawableDeps host;
    // Where the trees' lights are set; null: they are not.
    gfx::Device* device = nullptr;
    // The configuration's "Meshes" display toggle; empty: on.
    std::function<bool()> meshesShown;
    // The frame clock that advances the root nodes' clips; null: they stand.
    const TVClock* clock = nullptr;
};

// The effect a node drawable's drawables share.
class TVEffectHolder final : public TVResource {
public:
    explicit TVEffectHolder(TVEffect* effect);
    TVEffect* Effect() const { return m_effect; }
    // A holder is made by its drawable, never read from a stream.
    void LoadFromStream(TVStream& stream) override;

private:
    TVResourceRef<TVResource> m_object;
    TVEffect* m_effect;
};

class TVNodeDrawable : public TVDrawable {
public:
    // The layer node drawables join when they first have something to draw:
    // depth test and writes on, over the panorama of their group.
    static constexpr std::int32_t kNodeLayer = 4;

    // Visible from creation, in no layer. Without a context nothing is drawn
    // and no layer is joined.
    TVNodeDrawable(TVEventRegistry& events, const TVHierarchyContext* context);
    ~TVNodeDrawable() override;

    const TVHierarchyContext* Context() const { return m_context; }

    // --- the attached node ---
    // The node (null: none) and its tree's render tasks become the drawables,
    // placed by the frame; the drawable joins its layer when it has any.
    void AttachNode(TVResourceRef<TVSceneNode> node);
    TVSceneNode* AttachedNode() const { return m_node.Get(); }
    // The scene node another tree takes as its child to carry what this
    // drawable draws (a particle slot carrying an actor): the attached node.
    virtual TVSceneNode* CarrierNode() { return AttachedNode(); }
    // The frame leaves what it hangs below and hangs below `carrier`; the
    // drawable goes on drawing it.
    void HangFrameBelow(TVSceneNode& carrier);
    // The drawables anew from the attached node's render tasks, in the tree's
    // order before they are sorted; effect holders of effects still drawn stay.
    void RebuildDrawables();

    // The frame that holds the attached node leaves the scene node it hangs
    // below and hangs below `parent`'s attached node, whose drawable then
    // draws the moved tree as part of its own; without a parent (or one
    // without a node) it hangs below none. False, moving nothing, when
    // `parent` is this drawable or its node lies in the moved tree, as the
    // matrices would then follow each other round in a circle.
    bool MoveUnder(TVNodeDrawable* parent);
    // The drawable whose node the frame hangs below since MoveUnder; null:
    // none, or it is gone.
    TVNodeDrawable* MovedUnder() const { return m_movedUnder; }

    // --- the drawables ---
    // False, changing nothing, when the task is one of them already.
    bool AddDrawable(TVRenderTask& task);
    // False when it is none of them.
    bool RemoveDrawable(const TVRenderTask& task);
    // Sorts the drawables farthest first and, when the range of their
    // distances changed, sets the depth and takes the drawable's place in its
    // layer anew, so the render layers sort it again.
    void UpdateLayer();
    std::size_t DrawableCount() const { return m_drawables.size(); }
    TVRenderTask* Drawable(std::size_t index) const;
    // The nearest and farthest distance from the eye of the drawables' boxes;
    // both 0 without drawables.
    float NearestDistance() const { return m_nearest; }
    float FarthestDistance() const { return m_farthest; }

    // --- the effect list ---
    std::size_t EffectCount() const;
    // The effect of the first holder whose effect has exactly that name; null
    // when none has.
    virtual TVEffect* FindEffect(std::string_view name) const;
    // Null when the index is negative or not below the count.
    TVEffect* GetEffect(std::int32_t index) const;
    TVEffectHolder* EffectHolder(std::size_t index) const;
    // The drawables whose effect a holder of `source` holds take that holder,
    // so that both drawables change the same effects (copies of a model that
    // fade together).
    void ShareEffectHolders(const TVNodeDrawable& source);
    // Every effect of the drawables becomes a copy of its own, in a holder of
    // its own, so that this drawable fades apart from the one it was copied from.
    void CopyEffects();
    // A copy of a tree keeps no lights of its own: the lights of `source`'s
    // tree shine on this drawable's tasks too, each from the node that stands
    // where its node stands in the source's tree.
    void ShareLightsOf(const TVNodeDrawable& source);

    // --- the node's operations ---
    // The visible flag of the attached node's own render tasks; nothing
    // without a node.
    virtual void SetNodeVisible(bool visible);
    // The translation of the attached node's local matrix; nothing without one.
    void SetPosition(float x, float y, float z) override;
    // The world position of the attached node; zero without one.
    Vector3 GetPosition() const;

    // --- the drawable's setters ---
    // The opacity of every effect of the list.
    void SetAlpha(float value) override;
    // The vertex diffuse alpha of every drawable's geometry.
    void SetVertexDiffuseAlpha(float value) override;
    // No behaviour is given to the blend mode, the colour and the emitted
    // blend colour of node drawables: they change nothing.
    void SetBlendMode(std::uint32_t /*source*/, std::uint32_t /*destination*/) override {}
    // The attached node's world matrix; the frame's without a node.
    Matrix GetWorldMatrix() const override;

    // The matrix of the frame the attached node hangs below.
    const Matrix& FrameMatrix() const { return m_frameMatrix; }
    // Render tasks drawn since creation, for tests and benchmarks.
    std::uint64_t TasksDrawn() const { return m_tasksDrawn; }

protected:
    // The copy's own node and drawables are attached by the kinds that copy.
    void SetFrameMatrix(const Matrix& matrix);
    // Called before the drawables draw; a kind that animates skinned parts
    // poses them here.
    virtual void PoseSkinnedParts() {}

    void DrawVisible() override;

private:
    struct Entry {
        TVResourceRef<TVRenderTask> task;
        TVResourceRef<TVEffectHolder> holder;
        float distance = 0;
    };
    struct PlacedLight {
        TVSceneNode* node;
        TVResourceRef<TVSceneLight> light;
    };

    bool Holds(const TVRenderTask& task) const;
    TVResourceRef<TVEffectHolder> HolderFor(TVEffect* effect) const;
    // Effects filled in after the drawables were made (shared by name later
    // in a load) get their holders here.
    void RefreshEffects() const;
    void RebuildEffectList() const;
    void CollectLights(TVSceneNode& node);
    void CollectLightsOf(const TVSceneNode& source, TVSceneNode& node);
    void JoinLayer();
    // The frame leaves the node it hangs below; the drawable that drew it as
    // part of its tree draws it no more.
    void LeaveHost();
    void OnHostDestroyed() { m_movedUnder = nullptr; }

    const TVHierarchyContext* m_context;
    Matrix m_frameMatrix = kIdentityMatrix;
    // The frame goes after the node it parents (members die in reverse).
    TVResourceRef<TVSceneNode> m_frame;
    TVResourceRef<TVSceneNode> m_node;
    mutable std::vector<Entry> m_drawables;
    mutable std::vector<TVResourceRef<TVEffectHolder>> m_effects;
    std::vector<PlacedLight> m_lights;
    TVNodeDrawable* m_movedUnder = nullptr;
    float m_nearest = 0;
    float m_farthest = 0;
    std::uint64_t m_tasksDrawn = 0;
};

using TVNodeDrawableRef = TVTypedRef<TVNodeDrawable>;

}  // namespace vt
