/*
 * Ties the options manager's scene object to its options: the catalog's factory creates the
 * object, binding fills its options from its members and the savegame folder, and a search hands
 * callers the manager that counts in a scene. The edition found in the services picks the layout
 * at construction and again at binding, so whatever the options held before binding is replaced.
 */
#include "app/model/options_manager_behaviour.h"

#include "app/model/services.h"
#include "core/loading/class_catalog.h"
#include "core/object/scene.h"

namespace vt {

namespace {

TVOptionsLayout LayoutOf(const Services& services)
{
    // With no installation the layout is Standard, as for the editions other than the short demo.
    return services.installation && services.installation->Edition() == TVEdition::ShortDemo
               ? TVOptionsLayout::ShortDemo
               : TVOptionsLayout::Standard;
}

// The last options manager at or below `object`.
const TVOptionsManager* FindIn(const TVBase& object)
{
    // Depth first, with later finds replacing earlier ones: if an object is itself a manager and
    // has manager children B and C, the result moves from the object to B and ends at C.
    const TVOptionsManager* found = nullptr;
    if (const auto* manager = dynamic_cast<const TVAIOptionsManager*>(&object))
        found = &manager->Options();
    for (std::size_t i = 0; i < object.GetChildCount(); ++i)
        if (const TVBase* child = object.GetChild(i))
            if (const TVOptionsManager* below = FindIn(*child))
                found = below;
    return found;
}

}  // namespace

TVAIOptionsManager::TVAIOptionsManager(TVScene& scene, Services& services)
    : TVAIObject(scene), m_services(services), m_options(LayoutOf(services))
{
}

void TVAIOptionsManager::BindMembers()
{
    // The edition decides the colour's layout when the members are bound,
    // which is when the edition's common objects are made.
    m_options = TVOptionsManager(LayoutOf(m_services));
    const TVOptionMemberLookup members = [this](std::string_view name) -> const TVValue* { return GetMember(name); };
    BindRefArray<TVBaseRef>(m_cursorColorTextures, "m_cursorColorTextures");
    BindRef(m_cursorMaterial, "m_cursorMaterial");
    const std::filesystem::path folder =
        m_services.installation ? m_services.installation->GetSavegameFolder() : std::filesystem::path();
    // With a config, one call gets members, folder and config together. Without one, the defaults
    // must come before the options file, or they would be applied over what the file gave. The
    // folder is empty when there is no installation.
    if (m_services.config) {
        m_options.BindMembers(members, folder, *m_services.config);
        return;
    }
    m_options.ReadDefaults(members);
    m_options.LoadOptionsFile(folder);
}

void RegisterOptionsManagerBehaviour(TVClassCatalog& catalog, Services& services)
{
    // The factory keeps a reference to the services, so they must outlive the catalog's use of it;
    // the scene comes from the registry at each creation.
    catalog.AddBehaviour(std::string(kOptionsManagerKey),
                         [&services](TVClassRegistry& registry) -> std::unique_ptr<TVAIObject> {
                             return std::make_unique<TVAIOptionsManager>(registry.Scene(), services);
                         });
}

// Later lists win, so a manager in the Node list hides one in Shared or Global. The pointer leads
// into a live scene object and must not be kept beyond that object's life; nullptr when the scene
// has none.
const TVOptionsManager* FindLiveOptionsManager(const TVScene& scene)
{
    const TVOptionsManager* found = nullptr;
    for (TVSceneList list : {TVSceneList::Global, TVSceneList::Shared, TVSceneList::Node}) {
        const TVObjectList& objects = scene.List(list);
        for (std::size_t i = 0; i < objects.Count(); ++i)
            if (const TVBase* object = objects.At(i))
                if (const TVOptionsManager* manager = FindIn(*object))
                    found = manager;
    }
    return found;
}

}  // namespace vt
