#pragma once
// TVLinkNode: a hierarchy node that brings in the hierarchy of another zone.
// After the node's objects are loaded it loads that zone's root file, or else
// its hierarchy file, and holds the loaded object as its linked child, placed
// by the link node's own matrix. A behaviour may also make one empty and give
// it drawables of its own, as to any node drawable.
//
// Attached to the camera, the link node turns with the view: on every camera
// change its local rotation becomes RotX(pitch) x RotZ(yaw) of the camera's
// view angles, each held to the limits given, so that what hangs ahead of it
// along +Y stays ahead of the camera.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/object/base_ref.h"
#include "render/hierarchy/hierarchy_node.h"

namespace vt {

// Creates and loads the object of an archive item (the class registry's
// loader), without giving it to the scene; nullptr when the item is missing
// or fails to load.
using TVObjectItemLoader = std::function<std::unique_ptr<TVBase>(std::string_view itemPath)>;

class TVLinkNode : public TVHierarchyNode {
public:
    static constexpr std::uint32_t kTypeId = 12;

    explicit TVLinkNode(TVEventRegistry& events, const TVHierarchyContext* context = nullptr,
                        TVClassRegistry* registry = nullptr);

    // The record: 4 bytes skipped, name (scrambled string), the zone
    // (scrambled string), the local matrix.
    void LoadFromStream(TVStream& stream) override;

    const std::string& Zone() const { return m_zone; }
    void SetZone(std::string zone) { m_zone = std::move(zone); }

    // The items tried for a zone, in order: "notshared/<zone>/root.bin", then
    // "notshared/<zone>/hierarchy/<zone>.bin".
    static std::array<std::string, 2> LinkedItemPaths(std::string_view zone);

    // The post-load step: the first of the zone's items that loads becomes
    // the linked object, replacing the one before. False (and the old one
    // kept) when there is no zone or neither item loads.
    bool AttachLoaded(const TVObjectItemLoader& load);
    // nullptr when nothing is linked.
    TVBase* LinkedObject() const;
    // The linked object's name; empty when nothing is linked.
    std::string LinkedObjectName() const;

    // The matrix as 16 floats, row after row.
    void SetMatrix(std::span<const float, 16> values);

    // Degrees. Once attached, further calls change nothing until the node is
    // detached; without a camera controller nothing happens.
    void AttachToCamera(float pitchMin, float pitchMax, float yawMin, float yawMax);
    // The local matrix becomes the identity and the limits -90..90, 0..360.
    void DetachFromCamera();
    bool IsAttachedToCamera() const { return m_attachedToCamera; }
    const TVAngleLimits& CameraLimits() const { return m_cameraLimits; }

protected:
    std::unique_ptr<TVHierarchyNode> CloneNode() const override;
    // A copy links the copy of the source's linked hierarchy.
    void FinishClone(const TVHierarchyNode& source) override;

private:
    void OnLinkedDestroyed();
    void OnCameraChanged(TVCamera* camera);

    std::string m_zone;
    TVBase* m_linked = nullptr;
    TVAngleLimits m_cameraLimits;
    bool m_attachedToCamera = false;
};

using TVLinkNodeRef = TVTypedRef<TVLinkNode>;

}  // namespace vt
