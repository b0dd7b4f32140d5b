/*
 * Fills a class catalog with one factory per hierarchy class, keyed by type id, and hooks a
 * registry so that hotspot hierarchies join its scene on insertion. A factory takes the event
 * registry, and where needed the scene, from the class context it is called with. The hierarchy
 * context comes from a pointer captured when the classes were offered, so objects made for
 * different registries share that one context.
 */
#include "render/hierarchy/hierarchy_classes.h"

#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_loader.h"
#include "render/hierarchy/hierarchy_node.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/hierarchy/hotspot_hierarchy.h"

namespace vt {

void OfferHierarchyClasses(TVClassCatalog& catalog, const TVHierarchyContext& context)
{
    // The lambdas capture this address, not a copy, so a factory sees the context as it stands
    // when an object is made.
    const TVHierarchyContext* const shared = &context;
    catalog.AddTypeId(TVHierarchyNode::kTypeId,
                      {"TVHierarchyNode", [shared](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVHierarchyNode>(c.registry.Events(), shared, &c.registry);
                       }});
    catalog.AddTypeId(TVLinkNode::kTypeId, {"TVLinkNode", [shared](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                                                return std::make_unique<TVLinkNode>(c.registry.Events(), shared,
                                                                                    &c.registry);
                                            }});
    catalog.AddTypeId(THotspotHierarchy::kTypeId,
                      {"THotspotHierarchy", [shared](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<THotspotHierarchy>(c.registry.Events(), shared, c.registry);
                       }});
    // TVRootNode takes the context by reference. The dereference is valid because the pointer was
    // formed from a reference, as long as the context is still alive.
    catalog.AddTypeId(TVRootNode::kTypeId, {"TVRootNode", [shared](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                                                return std::make_unique<TVRootNode>(c.registry.Events(), *shared,
                                                                                    &c.registry);
                                            }});
    catalog.AddTypeId(THierarchyLoader::kTypeId,
                      {"THierarchyLoader", [shared](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<THierarchyLoader>(c.registry.Events(), shared, c.registry);
                       }});
    // The clock is read from the context at creation and the group stores that pointer. The
    // context therefore needs its clock before the first group is made; one set later does not
    // reach existing groups.
    catalog.AddTypeId(TVInstancedClipGroup::kTypeId,
                      {"TVInstancedClipGroup", [shared](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVInstancedClipGroup>(c.registry.Events(), &c.registry.Scene(),
                                                                         shared->clock, shared, &c.registry);
                       }});
    // Nothing is captured here: this group gets its copies from the source's own CloneTree, so its
    // constructor takes no hierarchy context.
    catalog.AddTypeId(TVLinkClipGroup::kTypeId,
                      {"TVLinkClipGroup", [](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVLinkClipGroup>(c.registry.Events(), &c.registry.Scene());
                       }});
}

void JoinHotspotsToScene(TVClassRegistry& registry)
{
    // Held as a pointer so that the hook can capture it by value; the hook runs after this
    // function has returned, when a reference to a local would dangle.
    TVScene* scene = &registry.Scene();
    // The hook receives inserted objects of other classes too; the cast lets those pass untouched.
    // Hotspot hierarchies are handed the same list the object was inserted into.
    registry.AddInsertHook([scene](TVBase& object, TVSceneList list) {
        if (auto* hotspots = dynamic_cast<THotspotHierarchy*>(&object))
            hotspots->JoinScene(*scene, list);
    });
}

}  // namespace vt
