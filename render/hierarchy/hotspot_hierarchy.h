#pragma once
// The hotspot hierarchy (object type 13): the clickable places of a node. Its
// record names an archive item, which is mounted on "/loading" in place of
// what was there; every item of that archive's folder
// "notshared/hotspots/hierarchy" that holds an "atlas::Node" becomes a
// hotspot node. The hotspot nodes join the scene list the hierarchy loads
// into, under their own names, so that behaviours reach them by path.
//
// A hotspot node is a node drawable: it draws its node's geometry with the
// materials its file gives, like any geometry of the node, as long as it is
// enabled (the object's enable flag, which behaviours switch); a disabled
// hotspot is neither drawn nor hit. The hit test finds, of the enabled
// hotspots, the one nearest to the eye that the ray under a screen point
// meets; playing the cursor's action on a click is the interface's part. A
// rail may move a hotspot (the grip of a lever): the player drags the rail by
// it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/math/math_vector.h"
#include "core/object/base.h"
#include "core/object/base_ref.h"
#include "render/hierarchy/node_drawable.h"

namespace vt {

class TVCamera;
class TVClassRegistry;
class TVScene;
enum class TVSceneList : std::uint8_t;

// The hierarchy's own record: 4 bytes, then the archive item (a plain
// string). The layout follows the order the fields are described in.
struct THotspotHierarchyRecord {
    std::string archive;
};
THotspotHierarchyRecord ReadHotspotHierarchyRecord(TVStream& stream);

// The head of a hotspot item: 8 bytes (the file's signature, not checked),
// the version the item's readers see (u32), the class name (plain string).
struct THotspotItemHead {
    std::int32_t version = 0;
    std::string className;
};
THotspotItemHead ReadHotspotItemHead(TVStream& stream);

class TVHotspotNode final : public TVNodeDrawable, public TVRailFollower {
public:
    TVHotspotNode(TVEventRegistry& events, const TVHierarchyContext* context, TVClassRegistry& registry);

    // The "atlas::Node" record, read by the scene-graph node at the registry's
    // file version; the hotspot takes the node's name.
    void LoadFromStream(TVStream& stream) override;

    bool IsEnabled() const { return Shown(); }
    // The distance from the eye (the world origin) to where the ray towards
    // `viewPoint` meets the hotspot's triangles, the nearest of its render
    // tasks; TVPrimitive::kNoHit when it meets none.
    float Pick(const Vector3& viewPoint) const;

    // Moves the hotspot to the position (the translation of its node).
    void SetRailPosition(const Vector3& position) override { SetPosition(position.x, position.y, position.z); }

private:
    TVClassRegistry& m_registry;
};

using TVHotspotRef = TVTypedRef<TVHotspotNode>;

class THotspotHierarchy final : public TVBase {
public:
    static constexpr std::int32_t kTypeId = 13;
    static constexpr std::string_view kMountFolder = "/loading";
    static constexpr std::string_view kItemFolder = "/loading/notshared/hotspots/hierarchy";

    THotspotHierarchy(TVEventRegistry& events, const TVHierarchyContext* context, TVClassRegistry& registry);
    // The hotspots that joined a scene list leave it.
    ~THotspotHierarchy() override;

    // Mounts the archive and makes the hotspot nodes, in the order of the
    // items. The hierarchy is named after its archive ("hotspots" for
    // ".../hotspots.m4b"). An item that cannot be read is logged and passed over; an item
    // of another class is passed over. A missing archive leaves no hotspots.
    void LoadFromStream(TVStream& stream) override;
    // The hotspots move from the hierarchy's children into the scene list
    // (the class registry's insert hook calls it once the hierarchy is there).
    void JoinScene(TVScene& scene, TVSceneList list);

    std::size_t HotspotCount() const { return m_hotspots.Count(); }
    TVHotspotNode* Hotspot(std::size_t index) const;
    // Of the enabled hotspots, the one the ray from the eye through the pixel
    // (x, y) of a view of width x height pixels meets nearest; null when it
    // meets none. A hotspot fixed to the screen is drawn under the camera's
    // default view, so the ray that meets it is the one under that view.
    TVHotspotNode* HitTest(const TVCamera& camera, float x, float y, float width, float height) const;

private:
    const TVHierarchyContext* m_context;
    TVClassRegistry& m_registry;
    TVObjectList m_hotspots;
    TVScene* m_scene = nullptr;
    TVSceneList m_list{};
};

// The world point on the far plane under the pixel (x, y) of a view of
// width x height pixels, for the hit tests of that camera.
Vector3 ViewPointAt(const TVCamera& camera, float x, float y, float width, float height);
// The same under the camera's default view.
Vector3 DefaultViewPointAt(const TVCamera& camera, float x, float y, float width, float height);

}  // namespace vt
