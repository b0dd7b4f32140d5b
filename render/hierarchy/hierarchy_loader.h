#pragma once
// The hierarchy loader (object type 24): draws the scene-graph node of an
// object file of the node's archive. Nothing more of it is described than its
// name, so its record is read as the hotspot hierarchy's opens: 4 bytes, then
// the archive item (a plain string), here an object file with an
// "atlas::Node" (the file's header, its version, the class name, the record).

#include <cstdint>
#include <string>

#include "render/hierarchy/node_drawable.h"

namespace vt {

class TVClassRegistry;

struct THierarchyLoaderRecord {
    std::string item;
};
THierarchyLoaderRecord ReadHierarchyLoaderRecord(TVStream& stream);

class THierarchyLoader final : public TVNodeDrawable {
public:
    static constexpr std::int32_t kTypeId = 24;

    THierarchyLoader(TVEventRegistry& events, const TVHierarchyContext* context, TVClassRegistry& registry);

    // The record, then the item's node, which the loader draws and is named
    // after. An item that cannot be read, or holds another class, is logged
    // and leaves the loader empty.
    void LoadFromStream(TVStream& stream) override;

    const std::string& Item() const { return m_item; }

private:
    TVClassRegistry& m_registry;
    std::string m_item;
};

}  // namespace vt
