#pragma once
// The transform nodes of a node's 3-D hierarchy: each has a local matrix, a
// world matrix (local times the parent's world), child nodes, and optionally
// an animated transform whose channels the clips of the hierarchy's root node
// drive. Drawing is not here: a hierarchy node is a drawable in the running
// program, and the renderer's part attaches at the seam below.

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
#include "core/object/base.h"

namespace vt {

class TVStream;

// The seam for the drawable base: the hierarchy nodes are drawables, whose
// base class sits between TVBase and them. Until it exists in a layer this one
// can name, they derive from TVBase through this one alias.
using TVHierarchyNodeBase = TVBase;

// Deeper nesting of node records is refused as a malformed stream.
inline constexpr std::size_t kMaxHierarchyDepth = 256;

// The matrix layout of the hierarchy streams: 16 f32, row after row.
Matrix ReadNodeMatrix(TVStream& stream);

class TVHierarchyNode : public TVHierarchyNodeBase,
                        public TVBlendTarget,
                        public TVAnimatedTransformTarget,
                        public TVRailFollower {
public:
    // The node record of type id 8.
    static constexpr std::uint32_t kTypeId = 8;

    explicit TVHierarchyNode(TVEventRegistry& events);
    ~TVHierarchyNode() override;

    // The record: 4 bytes skipped, then the node body (ReadBody).
    void LoadFromStream(TVStream& stream) override;
    // The node body: name (scrambled string), local matrix, an animated flag
    // (u8) followed, when set, by the animated transform, then the child
    // count (u32) and that many child bodies. Children replace the node's
    // child nodes only when the whole body was read.
    void ReadBody(TVStream& stream, std::size_t depth = 0);

    // A deep copy: name, local matrix, animated transform and child nodes,
    // world matrices updated. Other children are not copied.
    std::unique_ptr<TVHierarchyNode> CloneTree() const;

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

protected:
    // Called after this node's world matrix changed: the drawable part pushes
    // it to its geometry here.
    virtual void OnWorldMatrixChanged() {}
    // The copy of this node's own fields for CloneTree; kinds with fields of
    // their own override it.
    virtual std::unique_ptr<TVHierarchyNode> CloneNode() const;
    void CopyNodeFieldsTo(TVHierarchyNode& copy) const;
    // Called on the copy once CloneTree has copied the source's child nodes,
    // in their order, so that kinds can point at their copies.
    virtual void FinishClone(const TVHierarchyNode& source) { (void)source; }

private:
    void SetParent(TVHierarchyNode* parent) { m_parent = parent; }

    Matrix m_local = kIdentityMatrix;
    Matrix m_world = kIdentityMatrix;
    TVHierarchyNode* m_parent = nullptr;
    std::unique_ptr<TVAnimatedTransform> m_transform;
    TVChannelBinderList m_binders;
};

}  // namespace vt
