/*
 * Loads clickable scene-graph nodes out of a mounted archive and finds the one under a screen
 * point. Loading goes from the record to the mount and then to one node per item; each node is
 * owned as a child and also entered in m_hotspots, a list that only refers to it and sets the
 * index order. JoinScene later hands ownership to the scene while m_hotspots goes on referring,
 * and the destructor uses the remembered scene and list to take the nodes out again. A hit test
 * turns the pixel into a far-plane point and lets each enabled hotspot measure the ray from the
 * world origin towards it.
 */
#include "render/hierarchy/hotspot_hierarchy.h"

#include <cmath>

#include "core/camera/camera.h"
#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/mesh/primitive.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"

namespace vt {

namespace {

// The item's name less a ".bin" ending, as the oldest items name their node.
std::string NameLessBin(std::string_view name)
{
    // The size test comes first because size() - 4 would wrap around for a shorter name.
    // "Door.BIN" gives "Door".
    if (name.size() >= 4 && EqualsIgnoreCaseAscii(name.substr(name.size() - 4), ".bin"))
        name.remove_suffix(4);
    return std::string(name);
}

// The record names no object: the hierarchy takes the name of its archive,
// the last piece of the path less its extension.
std::string ArchiveName(std::string_view path)
{
    // Either kind of slash ends a folder, so "data\maps/hotspots.m4b" gives "hotspots". Only the
    // last extension goes ("a.b.m4b" gives "a.b"), and a dot in first place is kept as part of the
    // name.
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

}  // namespace

THotspotHierarchyRecord ReadHotspotHierarchyRecord(TVStream& stream)
{
    THotspotHierarchyRecord record;
    stream.Skip(4);
    record.archive = ReadStringField(stream, TVStringField::ArchiveItemPath);
    return record;
}

THotspotItemHead ReadHotspotItemHead(TVStream& stream)
{
    THotspotItemHead head;
    stream.Skip(8);
    head.version = static_cast<std::int32_t>(stream.ReadU32());
    head.className = ReadStringField(stream, TVStringField::ItemClassName);
    return head;
}

// --- TVHotspotNode -----------------------------------------------------------------------

TVHotspotNode::TVHotspotNode(TVEventRegistry& events, const TVHierarchyContext* context, TVClassRegistry& registry)
    : TVNodeDrawable(events, context), m_registry(registry)
{
}

void TVHotspotNode::LoadFromStream(TVStream& stream)
{
    auto node = MakeResource<TVSceneNode>(&m_registry);
    node->LoadFromStream(stream);
    // The name has to be read before the node is moved into AttachNode, which leaves the local
    // reference empty.
    SetName(node->Name());
    AttachNode(std::move(node));
}

float TVHotspotNode::Pick(const Vector3& viewPoint) const
{
    // A negative distance counts as a miss here and in HitTest, so the comparison below relies on
    // kNoHit being negative.
    float nearest = TVPrimitive::kNoHit;
    for (std::size_t i = 0; i < DrawableCount(); ++i) {
        const TVRenderTask* task = Drawable(i);
        const TVPrimitive* primitive = task->Primitive();
        if (primitive == nullptr || !task->IsActive())
            continue;
        const float distance = primitive->Pick(task->WorldMatrix(), true, viewPoint);
        if (distance >= 0 && (nearest < 0 || distance < nearest))
            nearest = distance;
    }
    return nearest;
}

// --- THotspotHierarchy -------------------------------------------------------------------

THotspotHierarchy::THotspotHierarchy(TVEventRegistry& events, const TVHierarchyContext* context,
                                     TVClassRegistry& registry)
    : TVBase(events), m_context(context), m_registry(registry),
      m_hotspots(events, TVObjectList::Ownership::Referring)
{
    // Until the hotspots join the scene, dotted paths find them below the hierarchy.
    SetPathContainer(true);
}

THotspotHierarchy::~THotspotHierarchy()
{
    // Before JoinScene the hotspots are still children and go with the hierarchy. Afterwards the
    // scene has to let go of them; where it refuses, the reference is dropped by hand so that the
    // loop still comes to an end.
    if (m_scene == nullptr)
        return;
    // From the last: each removal shortens the referring list.
    while (!m_hotspots.Empty())
        if (!m_scene->RemoveObject(m_hotspots.At(m_hotspots.Count() - 1), m_list))
            m_hotspots.Remove(m_hotspots.At(m_hotspots.Count() - 1));
}

void THotspotHierarchy::LoadFromStream(TVStream& stream)
{
    const THotspotHierarchyRecord record = ReadHotspotHierarchyRecord(stream);
    Children().Clear();
    SetName(ArchiveName(record.archive));

    TM4BFileSystem& files = m_registry.Files();
    // Any earlier mount is taken off first, so the item loop sees this archive alone. If the mount
    // or the folder lookup fails, the hierarchy keeps its new name and has no hotspots.
    files.ForceFolder(kMountFolder);
    files.Unmount(kMountFolder);
    if (!files.MountInternal(record.archive, kMountFolder))
        return;
    const TM4BFolder* folder = files.FindFolder(kItemFolder);
    if (folder == nullptr)
        return;
    for (const TM4BItem* item = folder->FirstItem(); item != nullptr; item = item->Next()) {
        const std::string path = std::string(kItemFolder) + "/" + item->Name();
        TVStream itemStream = TM4BFileSystem::OpenItem(*item, path);
        try {
            // Reading the head also moves the stream to the start of the node's record, and its
            // version is what the item's readers are run with below.
            const THotspotItemHead head = ReadHotspotItemHead(itemStream);
            if (head.className != kSceneNodeClassName) {
                TVLog::WarningLine("Hotspot item \"" + path + "\" holds no atlas::Node but " + head.className);
                continue;
            }
            auto hotspot = std::make_unique<TVHotspotNode>(Events(), m_context, m_registry);
            m_registry.ReadFileRecord(path, head.version, [&] { hotspot->LoadFromStream(itemStream); });
            // This replaces the name the node's record has just set: "door.bin" at version 4
            // becomes "door", while from version 5 on the record's own name stays.
            if (head.version < 5)
                hotspot->SetName(NameLessBin(item->Name()));
            // The reference is taken before the move, after which the local pointer is empty.
            m_hotspots.AddReference(*hotspot);
            AddChild(std::move(hotspot));
        } catch (const TVLoadLimitError&) {
            // A load limit ends the whole load, whereas a stream error costs only the item at hand
            // and the loop goes on.
            throw;
        } catch (const TVStreamError& e) {
            TVLog::WarningLine("Error loading hotspot file \"" + path + "\": " + e.what());
        }
    }
}

void THotspotHierarchy::JoinScene(TVScene& scene, TVSceneList list)
{
    // Both are kept for the destructor, which must remove the hotspots from the same list they
    // were added to.
    m_scene = &scene;
    m_list = list;
    for (std::size_t i = 0; i < m_hotspots.Count(); ++i)
        if (std::unique_ptr<TVBase> hotspot = Children().Detach(m_hotspots.At(i)))
            scene.AddObject(std::move(hotspot), list);
}

TVHotspotNode* THotspotHierarchy::Hotspot(std::size_t index) const
{
    // The cast holds because LoadFromStream, the one place that fills the list, adds only
    // TVHotspotNode objects.
    return static_cast<TVHotspotNode*>(m_hotspots.At(index));
}

TVHotspotNode* THotspotHierarchy::HitTest(const TVCamera& camera, float x, float y, float width,
                                          float height) const
{
    // Both points are worked out once, as each hotspot picks one of them by whether it is fixed to
    // the screen.
    const Vector3 viewPoint = ViewPointAt(camera, x, y, width, height);
    const Vector3 fixedViewPoint = DefaultViewPointAt(camera, x, y, width, height);
    TVHotspotNode* nearest = nullptr;
    float nearestDistance = 0;
    for (std::size_t i = 0; i < m_hotspots.Count(); ++i) {
        TVHotspotNode* hotspot = Hotspot(i);
        if (!hotspot->IsEnabled())
            continue;
        const float distance = hotspot->Pick(hotspot->FixedToScreen() ? fixedViewPoint : viewPoint);
        // The strict comparison lets the earlier hotspot win a tie: distances 5, 3, 3 choose the
        // second.
        if (distance >= 0 && (nearest == nullptr || distance < nearestDistance)) {
            nearest = hotspot;
            nearestDistance = distance;
        }
    }
    return nearest;
}

namespace {

Vector3 FarPointAt(const Matrix& viewProjection, float x, float y, float width, float height)
{
    // Pixels map to -1..1 with y turned upwards: in an 800 x 600 view (0, 0) gives (-1, 1) and
    // (400, 300) gives (0, 0). A view without width or height falls back to the middle instead of
    // dividing by zero.
    const float ndcX = width > 0 ? 2 * x / width - 1 : 0;
    const float ndcY = height > 0 ? 1 - 2 * y / height : 0;
    // The far plane lies at depth 1 of the device's 0..1 range.
    const Vector4 p = Vec4Transform({ndcX, ndcY, 1, 1}, MatInverse(viewProjection));
    // The division undoes the perspective; a w too close to zero is replaced so that the result
    // stays finite in ordinary cases.
    const float w = std::abs(p.w) > 1e-12f ? p.w : 1e-12f;
    return {p.x / w, p.y / w, p.z / w};
}

}  // namespace

Vector3 ViewPointAt(const TVCamera& camera, float x, float y, float width, float height)
{
    return FarPointAt(camera.ViewProjection(), x, y, width, height);
}

Vector3 DefaultViewPointAt(const TVCamera& camera, float x, float y, float width, float height)
{
    return FarPointAt(camera.DefaultView() * camera.Projection(), x, y, width, height);
}

}  // namespace vt
