#include "core/object/scene.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/file/game_strings.h"
#include "core/object/invalid_cast.h"

namespace vt {

std::optional<TVSceneList> SceneListOfKind(std::int64_t kind)
{
    switch (kind) {
    case 0: return TVSceneList::Node;
    case 1: return TVSceneList::Shared;
    case 2: return TVSceneList::Global;
    default: return std::nullopt;
    }
}

TVScene::TVScene(TVEventRegistry& events)
    : m_events(events),
      m_nodeLoaded(events),
      m_nodeLeaving(events),
      m_frame(events),
      m_nodeObjects(events),
      m_sharedObjects(events),
      m_globalObjects(events),
      m_cubeNodes(events, TVObjectList::Ownership::Referring),
      m_heatObjects(events, TVObjectList::Ownership::Referring)
{
}

TVScene::~TVScene()
{
    m_cubeNodes.Clear();
    m_heatObjects.Clear();
    m_nodeObjects.Clear();
    m_sharedObjects.Clear();
    m_globalObjects.Clear();
}

TVObjectList& TVScene::List(TVSceneList list)
{
    switch (list) {
    case TVSceneList::Node: return m_nodeObjects;
    case TVSceneList::Shared: return m_sharedObjects;
    case TVSceneList::Global: break;
    }
    return m_globalObjects;
}

const TVObjectList& TVScene::List(TVSceneList list) const
{
    return const_cast<TVScene*>(this)->List(list);
}

TVBase* TVScene::AddObject(std::unique_ptr<TVBase> object, TVSceneList list)
{
    return List(list).Add(std::move(object));
}

bool TVScene::RemoveObject(const TVBase* object, TVSceneList list)
{
    return List(list).Remove(object);
}

std::size_t TVScene::RemoveObjects(std::span<TVBase* const> objects, TVSceneList list)
{
    return List(list).RemoveAll(objects);
}

void TVScene::ClearLists(unsigned mask)
{
    if (mask & kSceneNodeListsBit) {
        m_cubeNodes.Clear();
        m_heatObjects.Clear();
        m_nodeObjects.Clear();
    }
    if (mask & kSceneSharedListBit)
        m_sharedObjects.Clear();
    if (mask & kSceneGlobalListBit)
        m_globalObjects.Clear();
}

TVEvent* TVScene::EventByNumber(int number)
{
    switch (number) {
    case 6: return &m_nodeLoaded;
    case 7: return &m_nodeLeaving;
    case 8: return &m_frame;
    default: return nullptr;
    }
}

namespace {

void UpdateEach(TVObjectList& list)
{
    // By index: an object's update may add or remove objects.
    for (std::size_t i = 0; i < list.Count(); ++i) {
        TVBase* object = list.At(i);
        CallStoppingAtInvalidCast(object->Name(), [object] { object->Update(); });
    }
}

}  // namespace

void TVScene::Update()
{
    if (m_services.beforeUpdate)
        m_services.beforeUpdate();
    UpdateEach(m_globalObjects);
    UpdateEach(m_sharedObjects);
    UpdateEach(m_nodeObjects);
    m_frame.Fire();
    if (m_services.afterUpdate)
        m_services.afterUpdate();
}

// The path is split at every "." (empty parts stay); fewer than two parts name
// nothing. "shared.sound.<name>" asks the sound manager for the sound <name>,
// "shared.sound.sequence.<...>" for the sequence of the whole path. A first part
// "NULL" names nothing. Otherwise the first part picks the list, compared
// case-sensitively: "shared", "global" or the current node's name. In that
// list, the first object whose name matches the second part (ASCII case
// ignored) and yields a result wins: with two parts the object itself, with
// more its FindByPath below it, tried only on path containers.
TVBase* TVScene::ResolvePath(std::string_view path) const
{
    const std::size_t partCount = static_cast<std::size_t>(std::count(path.begin(), path.end(), '.')) + 1;
    if (partCount < 2)
        return nullptr;
    constexpr std::size_t kInline = 16;
    std::array<std::string_view, kInline> inlineParts;
    std::vector<std::string_view> heapParts;
    std::span<std::string_view> parts;
    if (partCount <= kInline) {
        parts = std::span(inlineParts.data(), partCount);
    } else {
        heapParts.resize(partCount);
        parts = heapParts;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < partCount; ++i) {
        const std::size_t dot = std::min(path.find('.', start), path.size());
        parts[i] = path.substr(start, dot - start);
        start = dot + 1;
    }
    return ResolveParts(parts, path);
}

TVBase* TVScene::ResolveParts(std::span<const std::string_view> parts, std::string_view path) const
{
    if (parts[0] == "shared" && parts[1] == "sound") {
        if (parts.size() < 3)
            return nullptr;
        if (parts[2] == "sequence")
            return m_services.findSequence ? m_services.findSequence(path) : nullptr;
        return m_services.findSound ? m_services.findSound(parts[2]) : nullptr;
    }
    if (parts[0] == "NULL")
        return nullptr;

    const TVObjectList* list = nullptr;
    if (parts[0] == "shared")
        list = &m_sharedObjects;
    if (parts[0] == "global")
        list = &m_globalObjects;
    // Without a loaded node no name picks the node list.
    if (!m_currentNodeName.empty() && parts[0] == m_currentNodeName)
        list = &m_nodeObjects;
    if (!list)
        return nullptr;

    for (std::size_t i = 0; i < list->Count(); ++i) {
        TVBase* object = list->At(i);
        if (!EqualsIgnoreCaseAscii(object->Name(), parts[1]))
            continue;
        if (parts.size() == 2)
            return object;
        if (object->IsPathContainer())
            if (TVBase* found = object->FindByPath(parts, 2))
                return found;
    }
    return nullptr;
}

}  // namespace vt
