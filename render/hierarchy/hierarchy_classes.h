#pragma once
// The classes of a node's 3-D hierarchies, offered to the class tables by
// their type ids: 8 the hierarchy transform node, 12 TVLinkNode, 13
// THotspotHierarchy, 22 TVRootNode, 24 THierarchyLoader, 25
// TVInstancedClipGroup and 64 TVLinkClipGroup. Every one of them draws
// through the node drawables of the context.

namespace vt {

class TVClassCatalog;
class TVClassRegistry;
struct TVHierarchyContext;

// The context is not owned and must outlive every registry filled from the
// catalog and every object the factories make.
void OfferHierarchyClasses(TVClassCatalog& catalog, const TVHierarchyContext& context);

// The registry's hotspot hierarchies give their hotspots to the scene list
// they are loaded into.
void JoinHotspotsToScene(TVClassRegistry& registry);

}  // namespace vt
