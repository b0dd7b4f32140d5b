/*
 * Keeps a tree of transform nodes: it reads and copies the tree, holds world matrices in step with
 * local ones and poses skinned meshes from the result. Clips, rails and callers move a node
 * through SetLocalMatrix, and UpdateWorldMatrix carries the change down the subtree. For clips,
 * the channel binders blend first and the animated transform then rebuilds the local matrix from
 * them. The parent pointer and the parent's child list must agree, which is why nodes join by
 * AddNode and leave by DetachNode.
 */
#include "render/hierarchy/hierarchy_node.h"

#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"

namespace vt {

namespace {

// The least a child body takes: name count, matrix, animated flag, geometry
// presence, child count.
constexpr std::uint64_t kMinBodySize = 4 + 64 + 1 + 1 + 4;

}  // namespace

Matrix ReadNodeMatrix(TVStream& stream)
{
    // The thirteenth to fifteenth floats land in m[3][0] to m[3][2], the translation.
    Matrix m;
    for (auto& row : m.m)
        for (float& value : row)
            value = stream.ReadF32();
    return m;
}

TVHierarchyNode::TVHierarchyNode(TVEventRegistry& events, const TVHierarchyContext* context,
                                 TVClassRegistry* registry)
    : TVNodeDrawable(events, context), m_registry(registry)
{
}

TVHierarchyNode::~TVHierarchyNode()
{
    // The node withdraws as a target while it is still whole; the transform is destroyed after
    // this body, with the other members.
    if (m_transform)
        m_transform->RemoveTarget(*this);
}

void TVHierarchyNode::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    ReadBody(stream);
}

// The hierarchy stream is not known byte by byte: this body layout is ours,
// made of the fields a node has, and testkit/animation_writer.cpp writes it.
void TVHierarchyNode::ReadBody(TVStream& stream, std::size_t depth)
{
    // The outermost body has depth 0, so depths 0 to 255 are read and a body at 256 fails. This
    // bounds the recursion, which the stream's content drives.
    if (depth >= kMaxHierarchyDepth)
        stream.Fail("node hierarchy nested too deeply");
    std::string name = ReadStringField(stream, TVStringField::NodeObjectName);
    const Matrix local = ReadNodeMatrix(stream);
    std::unique_ptr<TVAnimatedTransform> transform;
    if (stream.ReadU8() != 0) {
        transform = std::make_unique<TVAnimatedTransform>();
        if (!transform->ReadFromStream(stream))
            stream.Fail("unknown animated transform part in node \"" + name + "\"");
    }
    TVResourceRef<TVResource> object;
    // With a registry, the presence byte is read as part of the object reference; without one it
    // is read here and must be 0.
    if (m_registry != nullptr)
        object = m_registry->ReadObjectReference(stream);
    else if (stream.ReadU8() != 0)
        stream.Fail("node \"" + name + "\" holds a geometry but no registry reads it");
    TVResourceRef<TVSceneNode> geometry(dynamic_cast<TVSceneNode*>(object.Get()));
    const std::uint32_t count = stream.ReadU32();
    // The count is held against the 74 bytes (4 + 64 + 1 + 1 + 4) a child takes at least, before
    // reserve allocates for it: 10 children need 740 bytes.
    stream.RequireRecords(count, kMinBodySize);
    std::vector<std::unique_ptr<TVHierarchyNode>> children;
    children.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // A child is read before it has a parent, so its world matrix is provisional until AddNode
        // recomputes it.
        auto child = std::make_unique<TVHierarchyNode>(Events(), Context(), m_registry);
        child->ReadBody(stream, depth + 1);
        children.push_back(std::move(child));
    }

    if (object && !geometry)
        TVLog::WarningLine("Hierarchy node \"" + name + "\" in " + stream.Name() + ": its geometry is no atlas::Node");
    SetName(std::move(name));
    // The member is set directly because the world matrices are brought up to date once, at the
    // end, when the children and the geometry are in place.
    m_local = local;
    if (transform)
        SetAnimatedTransform(std::move(transform));
    for (auto& child : children)
        AddNode(std::move(child));
    AttachNode(std::move(geometry));
    UpdateWorldMatrix();
}

void TVHierarchyNode::Update()
{
    // By index: an update may change the children.
    for (std::size_t i = 0; i < GetChildCount(); ++i)
        if (TVBase* child = GetChild(i))
            child->Update();
}

std::unique_ptr<TVHierarchyNode> TVHierarchyNode::CloneNode() const
{
    auto copy = std::make_unique<TVHierarchyNode>(Events(), Context(), m_registry);
    CopyNodeFieldsTo(*copy);
    return copy;
}

void TVHierarchyNode::CopyNodeFieldsTo(TVHierarchyNode& copy) const
{
    copy.SetName(Name());
    copy.m_local = m_local;
    copy.m_world = m_world;
    // Setting the cloned transform creates new binders for the copy, so the source's clip bindings
    // do not come along.
    if (m_transform)
        copy.SetAnimatedTransform(m_transform->Clone());
    if (const TVSceneNode* geometry = AttachedNode()) {
        // The copy gets a scene node of its own, as each drawable places its node by its own world
        // matrix.
        copy.AttachNode(MakeResource<TVSceneNode>(*geometry));
        copy.ShareLightsOf(*this);
    }
    if (StoredRenderLayer() != kNoLayer) {
        copy.SetLayerGroup(GetLayerGroup());
        copy.SetRenderLayer(StoredRenderLayer());
    }
}

std::unique_ptr<TVHierarchyNode> TVHierarchyNode::CloneSubtree() const
{
    // CloneNode is virtual and yields the right kind of node. It must not add child nodes itself:
    // FinishClone and CopyEffectsOfTree pair source and copy by index, and an extra node would
    // shift the pairs.
    auto copy = CloneNode();
    for (std::size_t i = 0; i < GetChildCount(); ++i)
        if (const auto* node = dynamic_cast<const TVHierarchyNode*>(GetChild(i)))
            copy->AddNode(node->CloneSubtree());
    // Inner nodes are finished before outer ones, so the child copies are complete here.
    copy->FinishClone(*this);
    return copy;
}

std::unique_ptr<TVHierarchyNode> TVHierarchyNode::CloneTree(TVCopyEffects effects) const
{
    auto copy = CloneSubtree();
    // Effects are handled after the whole tree is copied, because the walk goes through both trees
    // side by side.
    copy->CopyEffectsOfTree(*this, effects);
    copy->UpdateWorldMatrix();
    return copy;
}

void TVHierarchyNode::CopyEffectsOfTree(const TVHierarchyNode& source, TVCopyEffects effects)
{
    if (effects == TVCopyEffects::Share)
        ShareEffectHolders(source);
    else
        CopyEffects();
    // The copy's nodes stand in the order of the source's.
    for (std::size_t i = 0; i < NodeCount(); ++i)
        if (TVHierarchyNode* from = source.Node(i))
            Node(i)->CopyEffectsOfTree(*from, effects);
}

TVHierarchyNode& TVHierarchyNode::AddNode(std::unique_ptr<TVHierarchyNode> node)
{
    // The reference is taken first because the pointer is empty after the move.
    TVHierarchyNode& added = *node;
    // The parent must be set before the update below, which multiplies by the parent's world
    // matrix.
    added.SetParent(this);
    AddChild(std::move(node));
    added.UpdateWorldMatrix();
    return added;
}

std::unique_ptr<TVHierarchyNode> TVHierarchyNode::DetachNode(TVHierarchyNode& node)
{
    // Nothing comes back when the node is not a child of this one, and its parent link is then
    // left alone.
    std::unique_ptr<TVBase> detached = Children().Detach(&node);
    if (!detached)
        return nullptr;
    node.SetParent(nullptr);
    // Without a parent the world matrix becomes the local one: a node at x 2 below a parent at x 5
    // goes from world x 7 to 2.
    node.UpdateWorldMatrix();
    return std::unique_ptr<TVHierarchyNode>(static_cast<TVHierarchyNode*>(detached.release()));
}

std::size_t TVHierarchyNode::NodeCount() const
{
    // Other children, such as clips, are not counted.
    std::size_t count = 0;
    for (TVBase* child : Children())
        if (dynamic_cast<TVHierarchyNode*>(child))
            ++count;
    return count;
}

TVHierarchyNode* TVHierarchyNode::Node(std::size_t index) const
{
    // The index counts hierarchy nodes alone: with the children clip, A, B, Node(1) is B while
    // GetChild(1) is A.
    for (TVBase* child : Children())
        if (auto* node = dynamic_cast<TVHierarchyNode*>(child)) {
            if (index == 0)
                return node;
            --index;
        }
    return nullptr;
}

TVHierarchyNode* TVHierarchyNode::FindNode(std::string_view name)
{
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
    // The local matrix stands on the left and translations lie in row 3, so local x 2 below parent
    // x 5 gives 7. The parent's world matrix must already be current, hence the order from the top
    // down.
    m_world = m_parent ? m_local * m_parent->m_world : m_local;
    SetFrameMatrix(m_world);
    for (TVBase* child : Children())
        if (auto* node = dynamic_cast<TVHierarchyNode*>(child))
            node->UpdateWorldMatrix();
}

Vector3 TVHierarchyNode::Position() const { return {m_world.m[3][0], m_world.m[3][1], m_world.m[3][2]}; }

void TVHierarchyNode::SetAnimatedTransform(std::unique_ptr<TVAnimatedTransform> transform)
{
    if (m_transform)
        m_transform->RemoveTarget(*this);
    // The binders were created by the old transform, so they go before it is replaced. A null
    // transform leaves the node without animation.
    m_binders.clear();
    m_transform = std::move(transform);
    if (m_transform) {
        m_transform->CreateAllBinders(m_binders);
        m_transform->AddTarget(*this);
    }
}

TVChannelBinder* TVHierarchyNode::FindBinder(std::string_view channelName) const
{
    // An empty name matches nothing, so unnamed channels cannot be found.
    for (const auto& binder : m_binders)
        if (!channelName.empty() && binder->ChannelName() == channelName)
            return binder.get();
    return nullptr;
}

void TVHierarchyNode::CollectAnimatedNodes(std::vector<TVHierarchyNode*>& nodes)
{
    // A node whose transform yields no binders is left out.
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
    // The transform is applied after the loop, so the matrix is built once from all the blended
    // channels.
    if (m_transform)
        m_transform->Apply();
}

TVHierarchyNode& TVHierarchyNode::HierarchyTop()
{
    TVHierarchyNode* top = this;
    while (top->m_parent != nullptr)
        top = top->m_parent;
    return *top;
}

void TVHierarchyNode::PoseSkinnedParts()
{
    // The top is looked up at the first skinned part, so nodes without one skip the climb.
    TVHierarchyNode* top = nullptr;
    for (std::size_t i = 0; i < DrawableCount(); ++i) {
        TVRenderTask* task = Drawable(i);
        auto* list = dynamic_cast<TVIndexedTriangleList*>(task->Primitive());
        TVSkinningParameters* skinning = list != nullptr ? list->Skinning() : nullptr;
        if (skinning == nullptr)
            continue;
        if (top == nullptr)
            top = &HierarchyTop();
        // A pose is the bone's matrix in the space of the parent of the scene
        // node that holds the mesh, which the task gives the mesh when drawn.
        TVSceneNode* owner = task->Owner();
        TVSceneNode* parent = owner != nullptr ? owner->Parent() : nullptr;
        // Multiplying by the inverse takes the parent's placement out again: with translations
        // only, a bone node at world x 7 and a mesh parent at x 5 give a pose at x 2.
        const Matrix toMeshSpace = parent != nullptr ? MatInverse(parent->GetWorldMatrix()) : kIdentityMatrix;
        for (std::uint32_t b = 0; b < skinning->BoneCount(); ++b) {
            TVSkinBone* bone = skinning->Bone(b);
            // A bone without a node of its name keeps its last pose.
            if (const TVHierarchyNode* node = top->FindNode(bone->Name()))
                bone->SetPose(node->WorldMatrix() * toMeshSpace);
        }
    }
}

std::uint32_t PoseBonesFromHierarchy(TVSkinningParameters& skinning, TVHierarchyNode& top)
{
    std::uint32_t posed = 0;
    for (std::uint32_t i = 0; i < skinning.BoneCount(); ++i) {
        TVSkinBone* bone = skinning.Bone(i);
        if (const TVHierarchyNode* node = top.FindNode(bone->Name())) {
            // Unlike PoseSkinnedParts, no mesh space is taken out: a node at world x 7 gives a
            // pose at x 7.
            bone->SetPose(node->WorldMatrix());
            ++posed;
        }
    }
    return posed;
}

void TVHierarchyNode::SetRailPosition(const Vector3& position)
{
    // Starting from the current matrix keeps rotation and scale. The position is taken in the
    // parent's space.
    Matrix m = m_local;
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    SetLocalMatrix(m);
}

}  // namespace vt
