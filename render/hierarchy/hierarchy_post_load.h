#pragma once
// The step of a node load that joins hierarchies once every object of the node
// is loaded: link nodes load the zone hierarchies they name, root nodes copy
// the hierarchies their records name by path, rails find the objects they
// move, and clip groups copy again what this step completed.

#include <string>

#include "render/hierarchy/hierarchy_link.h"

namespace vt {

class TVClassRegistry;
class TVScene;

// For every object of the shared list, then of the node list: an object of
// exactly the class TVLinkNode loads its linked hierarchy through `load`; a
// TVRootNode (or a kind of it) resolves its linked hierarchy in the scene; a
// rail finds its follower by name in its own list.
// Then every clip group of both lists, in the same order.
void AttachLoadedHierarchies(TVScene& scene, const TVObjectItemLoader& load);

// A loader of archive items below `folder` (ending in "/") through the class
// registry: the object is loaded as a node object and taken back out of the
// scene, so that the caller owns it.
TVObjectItemLoader RegistryItemLoader(TVClassRegistry& registry, std::string folder = "/node/");

}  // namespace vt
