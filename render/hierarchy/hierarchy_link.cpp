/*
 * Implements a hierarchy node that hangs another loaded hierarchy below itself and can turn with
 * the camera's view. Loading stores the zone name, and AttachLoaded later turns that name into a
 * linked child with the loader it is given. The link is a plain pointer to a child the node owns,
 * so a destroy handler clears it and LinkedObject checks it against the child list. While attached
 * to the camera, a handler rewrites the rotation of the local matrix, and the world matrix update
 * carries it down to the linked hierarchy.
 */
#include "render/hierarchy/hierarchy_link.h"

#include <algorithm>
#include <numbers>

#include "core/camera/camera_controller.h"
#include "core/file/stream.h"
#include "core/file/string_forms.h"

namespace vt {

TVLinkNode::TVLinkNode(TVEventRegistry& events, const TVHierarchyContext* context, TVClassRegistry* registry)
    : TVHierarchyNode(events, context, registry)
{
}

// The link record is not known byte by byte: this layout is ours, and
// testkit/animation_writer.cpp writes it.
void TVLinkNode::LoadFromStream(TVStream& stream)
{
    // Every field is read into a local first, so a read that throws leaves the name, zone and
    // matrix as they were.
    stream.Skip(4);
    std::string name = ReadStringField(stream, TVStringField::NodeObjectName);
    std::string zone = ReadStringField(stream, TVStringField::NodeObjectPath);
    const Matrix local = ReadNodeMatrix(stream);
    SetName(std::move(name));
    m_zone = std::move(zone);
    SetLocalMatrix(local);
}

std::array<std::string, 2> TVLinkNode::LinkedItemPaths(std::string_view zone)
{
    // For zone "a7" this gives "notshared/a7/root.bin" and "notshared/a7/hierarchy/a7.bin".
    const std::string z(zone);
    return {"notshared/" + z + "/root.bin", "notshared/" + z + "/hierarchy/" + z + ".bin"};
}

bool TVLinkNode::AttachLoaded(const TVObjectItemLoader& load)
{
    if (m_zone.empty() || !load)
        return false;
    for (const std::string& path : LinkedItemPaths(m_zone)) {
        std::unique_ptr<TVBase> object = load(path);
        if (!object)
            continue;
        // The old object goes only once a new one is in hand.
        if (TVBase* old = LinkedObject())
            Children().Remove(old);
        // A hierarchy node has to go in through AddNode, which sets its parent and updates its
        // world matrix; as a plain child it would not follow the link's matrix.
        if (auto* node = dynamic_cast<TVHierarchyNode*>(object.get())) {
            object.release();
            m_linked = &AddNode(std::unique_ptr<TVHierarchyNode>(node));
        } else {
            m_linked = AddChild(std::move(object));
        }
        // Without this the pointer would dangle once the child is destroyed.
        m_linked->SubscribeDestroy<&TVLinkNode::OnLinkedDestroyed>(this);
        return true;
    }
    return false;
}

TVBase* TVLinkNode::LinkedObject() const
{
    // The child may have been taken away since; only a child still held counts.
    return m_linked && Children().IndexOf(m_linked) ? m_linked : nullptr;
}

void TVLinkNode::OnLinkedDestroyed() { m_linked = nullptr; }

std::string TVLinkNode::LinkedObjectName() const
{
    const TVBase* linked = LinkedObject();
    return linked ? linked->Name() : std::string();
}

void TVLinkNode::SetMatrix(std::span<const float, 16> values)
{
    SetLocalMatrix(MatFromValues(values));
}

void TVLinkNode::AttachToCamera(float pitchMin, float pitchMax, float yawMin, float yawMax)
{
    TVCameraController* cameras = Host().cameras;
    // Attaching twice would register the handler a second time.
    if (m_attachedToCamera || cameras == nullptr)
        return;
    m_cameraLimits = {pitchMin, pitchMax, yawMin, yawMax};
    m_attachedToCamera = true;
    cameras->AddCameraChangedHandler<&TVLinkNode::OnCameraChanged>(this);
    // The limits must be stored by now, as this call clamps with them. It turns the node at once
    // instead of at the next camera change.
    OnCameraChanged(&cameras->GetViewCamera());
}

void TVLinkNode::DetachFromCamera()
{
    if (!m_attachedToCamera)
        return;
    if (TVCameraController* cameras = Host().cameras)
        cameras->RemoveCameraChangedHandler<&TVLinkNode::OnCameraChanged>(this);
    // The translation is reset too, although it was kept while the node was attached.
    SetLocalMatrix(kIdentityMatrix);
    m_cameraLimits = {};
    m_attachedToCamera = false;
}

void TVLinkNode::OnCameraChanged(TVCamera* /*camera*/)
{
    const TVCameraController& cameras = *Host().cameras;
    // Angles and limits are in degrees and are converted only after clamping. With pitch limits
    // -30..45 a view pitch of 60 gives 45; with crossed limits 50..20 each pitch gives 20.
    constexpr float kRadians = std::numbers::pi_v<float> / 180;
    // Max before min, as the controller holds its own limits: crossed limits
    // give the later one instead of undefined behaviour.
    const float pitch = std::min(std::max(cameras.ViewPitch(), m_cameraLimits.pitchMin), m_cameraLimits.pitchMax);
    // A plain numeric clamp without wrapping: with limits 10..100 a yaw of 350 gives 100.
    const float yaw = std::min(std::max(cameras.ViewYaw(), m_cameraLimits.yawMin), m_cameraLimits.yawMax);
    Matrix local = MatRotationX(pitch * kRadians) * MatRotationZ(yaw * kRadians);
    // The rotation only: the node stays where its matrix put it.
    for (std::size_t j = 0; j < 3; ++j)
        local.m[3][j] = LocalMatrix().m[3][j];
    SetLocalMatrix(local);
}

void TVLinkNode::FinishClone(const TVHierarchyNode& source)
{
    // The cast holds because CloneSubtree passes the node whose CloneNode made this copy.
    const auto& link = static_cast<const TVLinkNode&>(source);
    // A linked object that is no hierarchy node is not cloned with the tree, so the copy then has
    // no link.
    const auto* linked = dynamic_cast<const TVHierarchyNode*>(link.LinkedObject());
    if (!linked)
        return;
    // Copies were added in the source's order, so equal indices match: if the source links its
    // node 1, the copy links its own node 1.
    for (std::size_t i = 0; i < link.NodeCount(); ++i) {
        if (link.Node(i) != linked)
            continue;
        m_linked = Node(i);
        if (m_linked)
            m_linked->SubscribeDestroy<&TVLinkNode::OnLinkedDestroyed>(this);
        return;
    }
}

std::unique_ptr<TVHierarchyNode> TVLinkNode::CloneNode() const
{
    // The camera attachment is not copied: the copy starts detached, with the matrix the source
    // has now.
    auto copy = std::make_unique<TVLinkNode>(Events(), Context(), Registry());
    CopyNodeFieldsTo(*copy);
    copy->m_zone = m_zone;
    return copy;
}

}  // namespace vt
