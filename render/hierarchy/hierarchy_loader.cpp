/*
 * Reads a record that names an archive item, loads the item through the class registry and gives
 * its scene-graph node to the drawable base.
 */
#include "render/hierarchy/hierarchy_loader.h"

#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "render/mesh/scene_graph_resources.h"

namespace vt {

THierarchyLoaderRecord ReadHierarchyLoaderRecord(TVStream& stream)
{
    THierarchyLoaderRecord record;
    stream.Skip(4);
    record.item = ReadStringField(stream, TVStringField::ArchiveItemPath);
    return record;
}

THierarchyLoader::THierarchyLoader(TVEventRegistry& events, const TVHierarchyContext* context,
                                   TVClassRegistry& registry)
    : TVNodeDrawable(events, context), m_registry(registry)
{
}

void THierarchyLoader::LoadFromStream(TVStream& stream)
{
    THierarchyLoaderRecord record = ReadHierarchyLoaderRecord(stream);
    m_item = std::move(record.item);
    const TVResourceRef<TVResource> object = m_registry.ReadObjectFile(m_item);
    TVResourceRef<TVSceneNode> node(dynamic_cast<TVSceneNode*>(object.Get()));
    // This covers an object of another class; when nothing was read, the condition is false.
    if (object && !node)
        TVLog::WarningLine("Hierarchy loader of \"" + m_item + "\": the file holds no atlas::Node");
    // Without a node the loader keeps the name it had.
    if (node)
        SetName(node->Name());
    // This runs for an empty reference too, so a failed load does not skip the attach step.
    AttachNode(std::move(node));
}

}  // namespace vt
