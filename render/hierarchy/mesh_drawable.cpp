/*
 * Ties a node drawable to the object that owns it, dropping the back pointer when the owner dies
 * first and the subscription when the drawable does.
 */
#include "render/hierarchy/mesh_drawable.h"

#include "render/mesh/scene_graph_resources.h"

namespace vt {

TVMeshDrawable::TVMeshDrawable(TVEventRegistry& events, const TVHierarchyContext* context, TVBase* owner)
    : TVNodeDrawable(events, context), m_owner(owner)
{
    if (m_owner != nullptr)
        m_owner->SubscribeDestroy<&TVMeshDrawable::OnOwnerDestroyed>(this);
}

TVMeshDrawable::~TVMeshDrawable()
{
    if (m_owner != nullptr)
        m_owner->UnsubscribeDestroy<&TVMeshDrawable::OnOwnerDestroyed>(this);
}

void TVMeshDrawable::OnOwnerDestroyed() { m_owner = nullptr; }

void TVMeshDrawable::SetGeometry(TVResourceRef<TVSceneNode> geometry, const Matrix& placement)
{
    // Placed first, so that AttachNode builds the new frame with this matrix and measures the
    // tasks' distances there.
    SetFrameMatrix(placement);
    AttachNode(std::move(geometry));
}

}  // namespace vt
