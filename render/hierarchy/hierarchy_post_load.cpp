/*
 * Joins loaded hierarchies in two passes over the scene's shared and node lists, and builds the
 * loader that link nodes fetch their zones with. The first pass completes links, roots and rails.
 * The second lets clip groups copy the result, so it starts only after both lists are done.
 */
#include "render/hierarchy/hierarchy_post_load.h"

#include <typeinfo>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_root.h"

namespace vt {

void AttachLoadedHierarchies(TVScene& scene, const TVObjectItemLoader& load)
{
    for (TVSceneList kind : {TVSceneList::Shared, TVSceneList::Node}) {
        const TVObjectList& list = scene.List(kind);
        // By index: a loaded hierarchy may bring objects of its own.
        for (std::size_t i = 0; i < list.Count(); ++i) {
            TVBase* object = list.At(i);
            // The exact type is compared, so a class derived from TVLinkNode does not load a zone
            // here.
            if (typeid(*object) == typeid(TVLinkNode))
                static_cast<TVLinkNode*>(object)->AttachLoaded(load);
            else if (auto* root = dynamic_cast<TVRootNode*>(object))
                root->ResolveLink(scene);
            else if (auto* rail = dynamic_cast<TVRail*>(object))
                rail->ResolveFollower(list);
        }
    }
    // The clip groups copy what the step above completed.
    for (TVSceneList kind : {TVSceneList::Shared, TVSceneList::Node}) {
        const TVObjectList& list = scene.List(kind);
        for (std::size_t i = 0; i < list.Count(); ++i)
            if (auto* group = dynamic_cast<TVClipGroup*>(list.At(i)))
                group->AfterHierarchiesAttached();
    }
}

TVObjectItemLoader RegistryItemLoader(TVClassRegistry& registry, std::string folder)
{
    // The registry is captured by reference and must outlive the loader.
    return [&registry, folder = std::move(folder)](std::string_view itemPath) -> std::unique_ptr<TVBase> {
        // With the default folder, "notshared/a7/root.bin" becomes "/node/notshared/a7/root.bin".
        TVBase* object = registry.LoadObject(folder + std::string(itemPath), TVLoadScope::Node);
        if (!object)
            return nullptr;
        // Detaching from the node list makes the caller the only owner.
        return registry.Scene().List(TVSceneList::Node).Detach(object);
    };
}

}  // namespace vt
