#pragma once
// TVMeshDrawable: the drawable of one piece of geometry that belongs to
// another object, which makes it, gives it its geometry and places it (a
// flare's flash, which behaviours reach through a TVMeshRef). It has no type
// id of its own and no record: the object that owns it reads what it draws.

#include "core/math/math_matrix.h"
#include "core/object/base_ref.h"
#include "core/object/resource.h"
#include "render/hierarchy/node_drawable.h"

namespace vt {

class TVSceneNode;

class TVMeshDrawable final : public TVNodeDrawable {
public:
    // The owner is not owned; the drawable forgets it when it dies.
    TVMeshDrawable(TVEventRegistry& events, const TVHierarchyContext* context, TVBase* owner);
    ~TVMeshDrawable() override;

    TVBase* Owner() const { return m_owner; }
    // The geometry (null: none) and where it is placed.
    void SetGeometry(TVResourceRef<TVSceneNode> geometry, const Matrix& placement = kIdentityMatrix);
    void SetPlacement(const Matrix& placement) { SetFrameMatrix(placement); }

private:
    void OnOwnerDestroyed();

    TVBase* m_owner;
};

using TVMeshRef = TVTypedRef<TVMeshDrawable>;

}  // namespace vt
