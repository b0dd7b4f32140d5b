/*
 * Keeps a tree of nodes, each with a local matrix, a world matrix derived from it and an optional
 * animated transform. Loading, cloning and attaching all end in UpdateWorldMatrix, which passes
 * the change down to the descendants. The child list may also hold objects that are not nodes, so
 * the walks filter with dynamic_cast. For animation, BlendClips lets the binders mix the clips'
 * values and then has the transform apply them to its targets, of which this node is one.
 */
#include "core/hierarchy/hierarchy_node.h"

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt {

namespace {

// The least a child body takes: name count, matrix, animated flag, child count.
constexpr std::uint64_t kMinBodySize = 4 + 64 + 1 + 4;

}  // namespace

Matrix ReadNodeMatrix(TVStream& stream)
{
    // Filled row by row with 16 floats, the 64 bytes that kMinBodySize counts for the matrix.
    Matrix m;
    for (auto& row : m.m)
        for (float& value : row)
            value = stream.ReadF32();
    return m;
}

TVHierarchyNode::TVHierarchyNode(TVEventRegistry& events) : TVHierarchyNodeBase(events) {}

TVHierarchyNode::~TVHierarchyNode()
{
    // The transform refers to this node as a target, so the node takes itself off before it goes.
    if (m_transform)
        m_transform->RemoveTarget(*this);
}

void TVHierarchyNode::LoadFromStream(TVStream& stream)
{
    // Only the outermost record has these four bytes; children are read through ReadBody and start
    // directly with their name.
    stream.Skip(4);
    ReadBody(stream);
}

// The hierarchy stream is not known byte by byte: this body layout is ours,
// made of the fields a node has, and testkit/animation_writer.cpp writes it.
void TVHierarchyNode::ReadBody(TVStream& stream, std::size_t depth)
{
    // Checked before anything is read, so a deeply nested stream ends in an error and not in a
    // stack overflow.
    if (depth >= kMaxHierarchyDepth)
        stream.Fail("node hierarchy nested too deeply");
    std::string name = ReadCryptedString(stream);
    const Matrix local = ReadNodeMatrix(stream);
    std::unique_ptr<TVAnimatedTransform> transform;
    if (stream.ReadU8() != 0) {
        transform = std::make_unique<TVAnimatedTransform>();
        if (!transform->ReadFromStream(stream))
            stream.Fail("unknown animated transform part in node \"" + name + "\"");
    }
    const std::uint32_t count = stream.ReadU32();
    // A body takes at least 73 bytes, so with 146 left a count of 2 passes and 3 throws before
    // reserve allocates anything.
    stream.RequireRecords(count, kMinBodySize);
    std::vector<std::unique_ptr<TVHierarchyNode>> children;
    children.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto child = std::make_unique<TVHierarchyNode>(Events());
        child->ReadBody(stream, depth + 1);
        children.push_back(std::move(child));
    }

    // The node is changed only from here on, after the whole subtree has been read, so a stream
    // error above leaves it as it was.
    SetName(std::move(name));
    m_local = local;
    if (transform)
        SetAnimatedTransform(std::move(transform));
    for (auto& child : children)
        AddNode(std::move(child));
    // Needed after the children are added: AddNode computed their world matrices from this node's
    // old m_world.
    UpdateWorldMatrix();
}

std::unique_ptr<TVHierarchyNode> TVHierarchyNode::CloneNode() const
{
    auto copy = std::make_unique<TVHierarchyNode>(Events());
    CopyNodeFieldsTo(*copy);
    return copy;
}

void TVHierarchyNode::CopyNodeFieldsTo(TVHierarchyNode& copy) const
{
    copy.SetName(Name());
    copy.m_local = m_local;
    copy.m_world = m_world;
    // The copy gets a transform of its own, and setting it creates the copy's binders and makes
    // the copy its target.
    if (m_transform)
        copy.SetAnimatedTransform(m_transform->Clone());
}

std::unique_ptr<TVHierarchyNode> TVHierarchyNode::CloneTree() const
{
    auto copy = CloneNode();
    for (std::size_t i = 0; i < GetChildCount(); ++i)
        if (const auto* node = dynamic_cast<const TVHierarchyNode*>(GetChild(i)))
            copy->AddNode(node->CloneTree());
    // Runs once the copy's children are in place but before the copy is attached to a parent. The
    // update after it replaces the copied world matrix, which still includes the original's
    // parent.
    copy->FinishClone(*this);
    copy->UpdateWorldMatrix();
    return copy;
}

TVHierarchyNode& TVHierarchyNode::AddNode(std::unique_ptr<TVHierarchyNode> node)
{
    // The reference is taken before the move empties the pointer, so node must not be null.
    TVHierarchyNode& added = *node;
    added.SetParent(this);
    AddChild(std::move(node));
    added.UpdateWorldMatrix();
    return added;
}

std::unique_ptr<TVHierarchyNode> TVHierarchyNode::DetachNode(TVHierarchyNode& node)
{
    std::unique_ptr<TVBase> detached = Children().Detach(&node);
    // Nothing was detached, so the node's parent and matrices stay untouched.
    if (!detached)
        return nullptr;
    node.SetParent(nullptr);
    node.UpdateWorldMatrix();
    // The cast holds because the detached object is the very node passed in. With no parent, its
    // world matrix now equals its local one.
    return std::unique_ptr<TVHierarchyNode>(static_cast<TVHierarchyNode*>(detached.release()));
}

std::size_t TVHierarchyNode::NodeCount() const
{
    std::size_t count = 0;
    for (TVBase* child : Children())
        if (dynamic_cast<TVHierarchyNode*>(child))
            ++count;
    return count;
}

TVHierarchyNode* TVHierarchyNode::Node(std::size_t index) const
{
    for (TVBase* child : Children())
        if (auto* node = dynamic_cast<TVHierarchyNode*>(child)) {
            // Only nodes count towards the index: in a list of another object, A and B, index 0 is
            // A and 1 is B, in line with NodeCount.
            if (index == 0)
                return node;
            --index;
        }
    return nullptr;
}

TVHierarchyNode* TVHierarchyNode::FindNode(std::string_view name)
{
    // The search is depth first and starts with this node, so of several equal names the first on
    // that path wins.
    if (Name() == name)
        return this;
    for (TVBase* child : Children())
        if (auto* node = dynamic_cast<TVHierarchyNode*>(child))
            if (TVHierarchyNode* found = node->FindNode(name))
                return found;
    return nullptr;
}

void TVHierarchyNode::SetLocalMatrix(const Matrix& m)
{
    m_local = m;
    UpdateWorldMatrix();
}

void TVHierarchyNode::UpdateWorldMatrix()
{
    // The local matrix stands on the left, with the translation in row 3. Without rotation or
    // scale, a local x of 2 under a parent at 5 gives 7. This must be done before the children,
    // which multiply by this m_world.
    m_world = m_parent ? m_local * m_parent->m_world : m_local;
    OnWorldMatrixChanged();
    for (TVBase* child : Children())
        if (auto* node = dynamic_cast<TVHierarchyNode*>(child))
            node->UpdateWorldMatrix();
}

Vector3 TVHierarchyNode::Position() const { return {m_world.m[3][0], m_world.m[3][1], m_world.m[3][2]}; }

void TVHierarchyNode::SetAnimatedTransform(std::unique_ptr<TVAnimatedTransform> transform)
{
    // The old transform loses its target and the binders made from it are cleared before it is
    // replaced. Passing null removes the animation.
    if (m_transform)
        m_transform->RemoveTarget(*this);
    m_binders.clear();
    m_transform = std::move(transform);
    if (m_transform) {
        m_transform->CreateAllBinders(m_binders);
        m_transform->AddTarget(*this);
    }
}

TVChannelBinder* TVHierarchyNode::FindBinder(std::string_view channelName) const
{
    // An empty name finds nothing, even if a binder's channel has no name.
    for (const auto& binder : m_binders)
        if (!channelName.empty() && binder->ChannelName() == channelName)
            return binder.get();
    return nullptr;
}

void TVHierarchyNode::CollectAnimatedNodes(std::vector<TVHierarchyNode*>& nodes)
{
    // Appends parents before their children and does not clear the list first.
    if (!m_binders.empty())
        nodes.push_back(this);
    for (TVBase* child : Children())
        if (auto* node = dynamic_cast<TVHierarchyNode*>(child))
            node->CollectAnimatedNodes(nodes);
}

void TVHierarchyNode::BlendClips(std::span<const TVFadeTimer> weights)
{
    // A channel no clip was bound to keeps its value: blending nothing would
    // send the node to the origin.
    for (const auto& binder : m_binders)
        if (binder->BindingCount() > 0)
            binder->Blend(weights);
    // Applied after all the binders have blended, so the targets get the values of this frame.
    if (m_transform)
        m_transform->Apply();
}

void TVHierarchyNode::SetRailPosition(const Vector3& position)
{
    // Works on a copy of the local matrix, so rotation and scale are kept and the position is
    // relative to the parent. SetLocalMatrix then refreshes the world matrices below.
    Matrix m = m_local;
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    SetLocalMatrix(m);
}

}  // namespace vt
