#pragma once
// The transform nodes of a node's 3-D hierarchy: each has a local matrix, a
// world matrix (local times the parent's world), child nodes, optionally an
// animated transform whose channels the clips of the hierarchy's root node
// drive, and optionally the geometry it draws: a hierarchy node is a node
// drawable whose attached scene-graph node hangs at the node's world matrix,
// so the clips move what is drawn. Skinned parts of the geometry take their
// bones' poses from the nodes of the same name in the node's hierarchy.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/animation/animation_transform.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/math/math_matrix.h"
#include "render/hierarchy/node_drawable.h"

namespace vt {

class TVClassRegistry;
class TVSkinningParameters;
class TVStream;

// Deeper nesting of node records is refused as a malformed stream.
inline constexpr std::size_t kMaxHierarchyDepth = 256;

// The matrix layout of the hierarchy streams: 16 f32, row after row.
Matrix ReadNodeMatrix(TVStream& stream);

// What a copy of a hierarchy does with the effects of its node drawables.
enum class TVCopyEffects : std::uint8_t {
    Own,    // copies of their own: the copy fades apart from its source
    Share,  // the source's effect holders: source and copy fade together
};

class TVHierarchyNode : public TVNodeDrawable,
                        public TVBlendTarget,
                        public TVAnimatedTransformTarget,
                        public TVRailFollower {
public:
    // The node record of type id 8.
    static constexpr std::uint32_t kTypeId = 8;

    // Without a context the node draws nothing; without a registry only
    // records without geometry can be read.
    explicit TVHierarchyNode(TVEventRegistry& events, const TVHierarchyContext* context = nullptr,
                             TVClassRegistry* registry = nullptr);
    ~TVHierarchyNode() override;

    // The record: 4 bytes skipped, then the node body (ReadBody).
    void LoadFromStream(TVStream& stream) override;
    // The node body: name (scrambled string), local matrix, an animated flag
    // (u8) followed, when set, by the animated transform, the geometry (an
    // object reference, to an "atlas::Node" or none), then the child count
    // (u32) and that many child bodies. Children and geometry replace the
    // node's own only when the whole body was read.
    void ReadBody(TVStream& stream, std::size_t depth = 0);

    // A deep copy: name, local matrix, animated transform, geometry and child
    // nodes, world matrices updated. Other children are not copied.
    std::unique_ptr<TVHierarchyNode> CloneTree(TVCopyEffects effects = TVCopyEffects::Own) const;
    // Every node of the tree: children, clips and the rest of the frame pass on.
    void Update() override;

    // --- the tree ---
    // Child nodes join and leave through these, so that the parent link holds.
    TVHierarchyNode& AddNode(std::unique_ptr<TVHierarchyNode> node);
    std::unique_ptr<TVHierarchyNode> DetachNode(TVHierarchyNode& node);
    TVHierarchyNode* Parent() const { return m_parent; }
    std::size_t NodeCount() const;
    TVHierarchyNode* Node(std::size_t index) const;
    // Depth first, this node included: the first node of exactly that name.
    TVHierarchyNode* FindNode(std::string_view name);

    // --- matrices ---
    const Matrix& LocalMatrix() const { return m_local; }
    // Sets the local matrix and updates the world matrices of the subtree.
    void SetLocalMatrix(const Matrix& m);
    const Matrix& WorldMatrix() const { return m_world; }
    // world := local * parent's world (local alone without a parent), for
    // this node and its subtree.
    void UpdateWorldMatrix();
    // The world position (row 3 of the world matrix).
    Vector3 Position() const;

    // --- animation ---
    // Takes the transform, creates one binder per channel value and makes
    // this node the transform's target.
    void SetAnimatedTransform(std::unique_ptr<TVAnimatedTransform> transform);
    TVAnimatedTransform* AnimatedTransform() const { return m_transform.get(); }
    std::span<const std::unique_ptr<TVChannelBinder>> Binders() const { return m_binders; }
    TVChannelBinder* FindBinder(std::string_view channelName) const;
    // This node and every node below it that has channel binders, depth first.
    void CollectAnimatedNodes(std::vector<TVHierarchyNode*>& nodes);

    // The mixer's step: every binder that a clip is bound to blends, then the
    // transform rebuilds the local matrix.
    void BlendClips(std::span<const TVFadeTimer> weights) override;
    const std::string& BlendTargetName() const override { return Name(); }
    void SetAnimatedMatrix(const Matrix& matrix) override { SetLocalMatrix(matrix); }
    // Moves the node to the position (the translation of its local matrix).
    void SetRailPosition(const Vector3& position) override;

    // The top of the hierarchy this node belongs to (itself without a parent).
    TVHierarchyNode& HierarchyTop();

    TVClassRegistry* Registry() const { return m_registry; }

protected:
    // The copy of this node's own fields for CloneTree; kinds with fields of
    // their own override it.
    virtual std::unique_ptr<TVHierarchyNode> CloneNode() const;
    void CopyNodeFieldsTo(TVHierarchyNode& copy) const;
    // Called on the copy once CloneTree has copied the source's child nodes,
    // in their order, so that kinds can point at their copies.
    virtual void FinishClone(const TVHierarchyNode& source) { (void)source; }
    // Skinned parts of the geometry follow the nodes of their bones' names.
    void PoseSkinnedParts() override;

private:
    void SetParent(TVHierarchyNode* parent) { m_parent = parent; }
    std::unique_ptr<TVHierarchyNode> CloneSubtree() const;
    void CopyEffectsOfTree(const TVHierarchyNode& source, TVCopyEffects effects);

    TVClassRegistry* m_registry;
    Matrix m_local = kIdentityMatrix;
    Matrix m_world = kIdentityMatrix;
    TVHierarchyNode* m_parent = nullptr;
    std::unique_ptr<TVAnimatedTransform> m_transform;
    TVChannelBinderList m_binders;
};

// Poses every bone from the node of its name in the hierarchy below `top`
// (that node's world matrix, in the space the hierarchy is placed in); a bone
// without such a node keeps its pose. Returns how many bones were posed.
std::uint32_t PoseBonesFromHierarchy(TVSkinningParameters& skinning, TVHierarchyNode& top);

}  // namespace vt
