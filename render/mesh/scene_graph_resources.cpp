/*
 * Keeps the scene-graph tree: nodes load from records, hand world matrices to their geometry,
 * children and attached nodes, and are searched by name; matrix and folder records are read here
 * too. A node's world matrix is its local one times its parent's, worked out on demand by
 * GetWorldMatrix or at once by UpdateWorldMatrix, which also walks the children. Geometry gets the
 * matrix from PushWorld, so a freshly loaded tree needs an update from its root. Child and
 * attachment lists hold references while the parent link is a plain pointer, so every change to
 * the lists must keep that link right.
 */
#include "render/mesh/scene_graph_resources.h"

#include <algorithm>
#include <unordered_set>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/loading/class_registry.h"
#include "render/material/internal_effect.h"

namespace vt {

namespace {

// One object through the registry; a record that holds one cannot be read
// without it.
TVResourceRef<TVResource> ReadObject(TVStream& stream, TVClassRegistry* registry)
{
    if (registry)
        return registry->ReadObjectReference(stream);
    // A presence byte of 0 means no object and can be read without a registry; any other value
    // announces a record whose length is unknown here, so reading cannot go on.
    if (stream.ReadU8() != 0)
        stream.Fail("an object inside a scene-graph record cannot be read without the class registry");
    return {};
}

// An empty reference and an object of another class both give an empty result, so callers need a
// single test.
template <class T>
TVResourceRef<T> As(const TVResourceRef<TVResource>& object)
{
    return TVResourceRef<T>(dynamic_cast<T*>(object.Get()));
}

}  // namespace

// --- TVSceneNode ------------------------------------------------------------------

TVSceneNode::TVSceneNode(TVClassRegistry* registry) : m_registry(registry) {}

// Copies the whole subtree: geometry is cloned and each child copied in turn, so the two trees
// share no nodes. Parent, light, camera and attachments are not taken over; the caller places the
// copy.
TVSceneNode::TVSceneNode(const TVSceneNode& source)
    : TVResource(source),
      m_registry(source.m_registry),
      m_local(source.m_local),
      m_world(source.m_world),
      m_flags(source.m_flags),
      m_worldValid(source.m_worldValid)
{
    if (source.m_geometry)
        SetGeometry(source.m_geometry->CloneGeometry());
    for (const TVResourceRef<TVSceneNode>& child : source.m_children) {
        auto copy = MakeResource<TVSceneNode>(*child);
        copy->m_parent = this;
        m_children.push_back(std::move(copy));
    }
}

TVSceneNode::~TVSceneNode()
{
    // Children others still hold must not point at a node that is gone.
    for (const TVResourceRef<TVSceneNode>& child : m_children)
        if (child->m_parent == this)
            child->m_parent = nullptr;
    // The geometry may outlive the node through another reference, so its pointer back is cleared.
    if (m_geometry)
        m_geometry->SetOwner(nullptr);
}

void TVSceneNode::LoadFromStream(TVStream& stream)
{
    LoadFromStream(stream, m_registry ? m_registry->FileVersion() : kNewestFileVersion);
}

// The layout of "atlas::Node": the name (version 5 on), 64 bytes of matrix,
// one object, the u32 child count and the children, a byte (version 11 on).
// The class registry bounds how deeply the children nest.
void TVSceneNode::LoadFromStream(TVStream& stream, std::int32_t fileVersion)
{
    if (fileVersion >= 5)
        SetName(ReadStringField(stream, TVStringField::GeometryName));
    m_local = ReadRecordMatrix(stream);
    // The world matrix is left stale, since the parent is set only after this record has been
    // read.
    m_worldValid = false;

    const TVResourceRef<TVResource> object = ReadObject(stream, m_registry);
    // The one object slot is sorted by class. An object of none of the three classes is dropped,
    // though its bytes have been read.
    if (auto geometry = As<TVNodeGeometry>(object))
        SetGeometry(std::move(geometry));
    else if (auto light = As<TVNodeLight>(object))
        m_light = std::move(light);
    else if (auto camera = As<TVNodeCamera>(object))
        m_camera = std::move(camera);

    const std::uint32_t count = stream.ReadU32();
    // Each child takes at least its presence byte.
    stream.RequireRecords(count, 1);
    for (std::uint32_t i = 0; i < count; ++i) {
        const TVResourceRef<TVResource> child = ReadObject(stream, m_registry);
        // An absent child or one of another class arrives here as null, which AddChild refuses;
        // the loop then goes on with the next record.
        AddChild(As<TVSceneNode>(child));
    }
    if (fileVersion >= 11)
        stream.Skip(1);
}

void TVSceneNode::SetGeometry(TVResourceRef<TVNodeGeometry> geometry)
{
    // The old owner is cleared before the new one is set, so giving a node the geometry it already
    // has still ends with this node as owner.
    if (m_geometry)
        m_geometry->SetOwner(nullptr);
    m_geometry = std::move(geometry);
    if (m_geometry)
        m_geometry->SetOwner(this);
}

// Refuses null, the node itself and its ancestors, which would close a circle, and also nodes
// already below this one, so a child is not listed twice.
bool TVSceneNode::AddChild(TVResourceRef<TVSceneNode> child)
{
    if (!child || child->IsAncestorOrSelf(this) || IsAncestorOrSelf(child.Get()))
        return false;
    child->m_parent = this;
    child->m_worldValid = false;
    m_children.push_back(std::move(child));
    return true;
}

TVResourceRef<TVSceneNode> TVSceneNode::RemoveChild(const TVSceneNode& child)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->Get() != &child)
            continue;
        // The reference is moved out before the erase, so the node survives even if the list held
        // the last one.
        TVResourceRef<TVSceneNode> removed = std::move(*it);
        m_children.erase(it);
        removed->m_parent = nullptr;
        removed->m_worldValid = false;
        return removed;
    }
    return {};
}

void TVSceneNode::CollectRenderTasks(std::vector<TVRenderTask*>& tasks) const
{
    if (m_geometry)
        m_geometry->CollectRenderTasks(tasks);
    for (const TVResourceRef<TVSceneNode>& child : m_children)
        child->CollectRenderTasks(tasks);
}

TVSceneNode* TVSceneNode::FindNode(std::string_view name)
{
    if (Name() == name)
        return this;
    for (const TVResourceRef<TVSceneNode>& child : m_children)
        if (TVSceneNode* found = child->FindNode(name))
            return found;
    return nullptr;
}

TVResource* TVSceneNode::FindByName(std::string_view name)
{
    if (TVSceneNode* node = FindNode(name))
        return node;
    // No node of that name: a part of some node's geometry, depth-first.
    std::vector<TVSceneNode*> pending{this};
    while (!pending.empty()) {
        TVSceneNode* node = pending.back();
        pending.pop_back();
        if (node->m_geometry)
            if (TVResource* part = node->m_geometry->FindPart(name))
                return part;
        // Pushed in reverse so that the first child is popped first: with children A and B, A and
        // everything below it are searched before B.
        for (auto it = node->m_children.rbegin(); it != node->m_children.rend(); ++it)
            pending.push_back(it->Get());
    }
    return nullptr;
}

// Brings a stale matrix up to date, going up the parents as far as they are stale. Attached nodes
// are told, but this node's geometry and children are not; UpdateWorldMatrix does that.
Matrix TVSceneNode::GetWorldMatrix()
{
    if (!m_worldValid) {
        m_world = m_parent ? m_local * m_parent->GetWorldMatrix() : m_local;
        // Set before the loop: an attached node that is also a descendant asks for this matrix
        // again through its parents, and would otherwise recurse without end.
        m_worldValid = true;
        for (const TVResourceRef<TVSceneNode>& attached : m_attached)
            attached->SetLocalMatrix(m_world);
    }
    return m_world;
}

void TVSceneNode::PushWorld()
{
    if (m_geometry)
        m_geometry->SetWorldMatrix(m_world);
    for (const TVResourceRef<TVSceneNode>& attached : m_attached)
        attached->SetLocalMatrix(m_world);
}

void TVSceneNode::SetMatrix(const Matrix& m)
{
    // The parent is left out here, but the next UpdateWorldMatrix brings it in. With a parent
    // moved 10 along x and m moving 5, the world position is 5 now and 15 after that update.
    m_local = m_world = m;
    m_worldValid = true;
    PushWorld();
    for (const TVResourceRef<TVSceneNode>& child : m_children)
        child->UpdateWorldMatrix();
}

void TVSceneNode::SetLocalMatrix(const Matrix& m)
{
    m_local = m;
    UpdateWorldMatrix();
}

// Recomputes even when the matrix counts as valid, because the parent may have moved. The node's
// own matrix must be finished before the children run, as they read it through GetWorldMatrix.
void TVSceneNode::UpdateWorldMatrix()
{
    m_world = m_parent ? m_local * m_parent->GetWorldMatrix() : m_local;
    m_worldValid = true;
    PushWorld();
    for (const TVResourceRef<TVSceneNode>& child : m_children)
        child->UpdateWorldMatrix();
}

// Climbs from `node` to its root looking for this node; null gives false.
bool TVSceneNode::IsAncestorOrSelf(const TVSceneNode* node) const
{
    for (const TVSceneNode* at = node; at; at = at->m_parent)
        if (at == this)
            return true;
    return false;
}

// Changes the upward link alone: no child list is touched, so a child's parent can differ from the
// node that lists it. Null makes the node a root, whose world matrix is its local one.
bool TVSceneNode::SetParent(TVSceneNode* parent)
{
    if (parent && IsAncestorOrSelf(parent))
        return false;
    m_parent = parent;
    UpdateWorldMatrix();
    return true;
}

// Whether an update of this node reaches `target` through children and
// attachments (the ways a world matrix is handed on).
bool TVSceneNode::ReachesThroughAttachments(const TVSceneNode* target) const
{
    std::unordered_set<const TVSceneNode*> seen;
    std::vector<const TVSceneNode*> pending{this};
    while (!pending.empty()) {
        const TVSceneNode* node = pending.back();
        pending.pop_back();
        if (node == target)
            return true;
        // A node can be reached by several routes; following it once keeps the walk finite.
        if (!seen.insert(node).second)
            continue;
        for (const TVResourceRef<TVSceneNode>& child : node->m_children)
            pending.push_back(child.Get());
        for (const TVResourceRef<TVSceneNode>& attached : node->m_attached)
            pending.push_back(attached.Get());
    }
    return false;
}

bool TVSceneNode::Attach(TVSceneNode* node)
{
    // Matrices handed on round a circle would never settle; so would a node
    // whose world matrix is read up through its own parent chain.
    if (!node || node->ReachesThroughAttachments(this) || node->IsAncestorOrSelf(this))
        return false;
    m_attached.emplace_back(node);
    // The node takes this world matrix as its local one, so a parent of its own is still
    // multiplied in.
    node->SetLocalMatrix(GetWorldMatrix());
    return true;
}

void TVSceneNode::SetVisible(bool visible)
{
    if (m_geometry)
        m_geometry->SetTasksVisible(visible);
}

// Follows children but not attached nodes, which keep their visibility.
void TVSceneNode::SetTreeVisible(bool visible)
{
    SetVisible(visible);
    for (const TVResourceRef<TVSceneNode>& child : m_children)
        child->SetTreeVisible(visible);
}

// --- TVMatrixResource ------------------------------------------------------------------

void TVMatrixResource::LoadFromStream(TVStream& stream)
{
    LoadFromStream(stream, m_registry ? m_registry->FileVersion() : TVSceneNode::kNewestFileVersion);
}

void TVMatrixResource::LoadFromStream(TVStream& stream, std::int32_t fileVersion)
{
    if (fileVersion >= 5)
        SetName(ReadStringField(stream, TVStringField::GeometryName));
    m_matrix = ReadRecordMatrix(stream);
}

// --- folders ------------------------------------------------------------------------------

TVFolder::TVFolder(const TVClassContext& context) : TVFolder(context.registry.Events(), &context.registry) {}

TVFolder::TVFolder(TVEventRegistry& events, TVClassRegistry* registry) : TVBase(events), m_registry(registry)
{
    SetPathContainer(true);
}

// The record of node type 7. Its name and the string of kind-9 records are
// scrambled strings, as in the other records of a node's object list.
void TVFolder::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    SetName(ReadStringField(stream, TVStringField::NodeObjectName));
    const std::uint32_t count = stream.ReadU32();
    // Each record takes at least its kind.
    stream.RequireRecords(count, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t kind = stream.ReadU32();
        // The end kind closes the list even when the count promises more records.
        if (kind == kEndKind)
            break;
        if (kind == kSkippedKind) {
            stream.Skip(24);
        } else if (kind == kSkippedNamedKind) {
            stream.Skip(4);
            // Read just to get past it, since the string's length varies; the result is dropped.
            ReadStringField(stream, TVStringField::NodeObjectPath);
            stream.Skip(16 + 1 + 64);
        } else {
            // Objects made from the record need a list that owns them, and without the registry
            // the record's length is unknown, so it cannot be skipped either.
            if (!m_registry || !Children().OwnsObjects())
                stream.Fail("the folder cannot hold an object of type " + std::to_string(kind));
            m_registry->CreateDataEntry(static_cast<std::int32_t>(kind), stream, Children());
        }
    }
}

// The count is asked for again each time round, so children appended by an update are updated in
// the same call; empty entries are passed over.
void TVFolder::Update()
{
    // By index: an update may change the list.
    for (std::size_t i = 0; i < GetChildCount(); ++i)
        if (TVBase* child = GetChild(i))
            child->Update();
}

TVRefFolder::TVRefFolder(TVEventRegistry& events) : TVFolder(events, nullptr) { Children().SetOwnsObjects(false); }

// Delegating first makes the list non-owning before the source's entries are added to it.
TVRefFolder::TVRefFolder(TVEventRegistry& events, const TVFolder& source) : TVRefFolder(events)
{
    SetName(source.Name());
    Children().AddReferencesFrom(source.Children());
}

// Replaces the inherited reader, which creates objects that its list must own.
void TVRefFolder::LoadFromStream(TVStream& stream)
{
    stream.Fail("a reference folder has no record of its own");
}

}  // namespace vt
