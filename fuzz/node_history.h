#pragma once
// A node loader over an empty archive, for the fuzz targets whose behaviours
// read where the player came from and which node is current: entering a node
// loads nothing, it only moves the loader's history along.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/file/archive_fs.h"
#include "core/loading/class_registry.h"
#include "core/loading/load_lists.h"
#include "core/loading/node_loader.h"
#include "core/loading/node_location.h"
#include "fuzz/behaviour_node.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"

namespace vt::fuzz {

struct NodeHistory {
    explicit NodeHistory(BehaviourNode& node)
        : scene(node.scene),
          registry{node.scene, files},
          loaders{registry},
          loader{{.scene = &node.scene, .files = &files, .registry = &registry, .loaders = &loaders,
                  .clock = &node.clock}}
    {
    }

    void Enter(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        loader.SetNode(world, zone, node);
        loader.EnterRequestedNode();
    }
    void Enter(const TVNodeLocation& at) { Enter(at.world, at.zone, at.node); }

    // The player came through the node of `nodes` that `first` picks, then
    // the one `second` picks (each wrapping round); the scene stays on the
    // fuzzed node.
    void CameThrough(std::span<const TVNodeLocation> nodes, std::size_t first, std::size_t second)
    {
        for (std::size_t which : {first, second})
            Enter(nodes[which % nodes.size()]);
        scene.SetCurrentNodeName(std::string(BehaviourNode::kName));
    }

    TVScene& scene;
    TM4BFileSystem files;
    TVClassRegistry registry;
    TVLoaderRegistry loaders;
    TVNodeLoader loader;
};

// Hotspots "hotspot_0".. and links "link_0".., `count` of each, that load
// their classes through `registry`.
inline void AddHotspotsAndLinks(BehaviourNode& node, TVClassRegistry& registry, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        node.Add(std::make_unique<TVHotspotNode>(node.events, &node.hierarchies, registry), Numbered("hotspot", i));
        node.Add(std::make_unique<TVLinkNode>(node.events, &node.hierarchies, &registry), Numbered("link", i));
    }
}

}  // namespace vt::fuzz
