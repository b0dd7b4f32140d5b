/*
 * Holds the game's option values in a scene object and finds that object again for other code.
 * Binding rebuilds the options for the edition's layout, then fills them from the members and the
 * savegame folder, with the program's settings when there are any. The lookup functions walk the
 * scene's lists afresh at each call and cache nothing, so the pointer they return is good only
 * while the manager object lives.
 */
#include "game/interface/options_manager.h"

#include "app/model/config.h"
#include "app/model/game_installation.h"
#include "core/object/scene.h"
#include "game/kit/behaviour_context.h"

namespace vt {

namespace {

TVOptionsLayout LayoutOf(const TVBehaviourContext& context)
{
    return context.installation != nullptr && context.installation->Edition() == TVEdition::ShortDemo
               ? TVOptionsLayout::ShortDemo
               : TVOptionsLayout::Standard;
}

// The last options manager at or below `object`.
const TVOptionsManager* FindIn(const TVBase& object)
{
    const TVOptionsManager* found = nullptr;
    if (const auto* manager = dynamic_cast<const TVAIOptionsManager*>(&object))
        found = &manager->Options();
    // Children are searched after the object itself and a later hit replaces an earlier one: if a
    // manager has another manager below it, the inner one is returned.
    for (std::size_t i = 0; i < object.GetChildCount(); ++i)
        if (const TVBase* child = object.GetChild(i))
            if (const TVOptionsManager* below = FindIn(*child))
                found = below;
    return found;
}

}  // namespace

TVAIOptionsManager::TVAIOptionsManager(const TVBehaviourContext& context)
    : TVAIObject(context.scene), m_context(context), m_options(LayoutOf(context))
{
}

void TVAIOptionsManager::BindMembers()
{
    // The edition decides the colour's layout when the members are bound,
    // which is when the edition's common objects are made.
    m_options = TVOptionsManager(LayoutOf(m_context));
    const TVOptionMemberLookup members = [this](std::string_view name) -> const TVValue* { return GetMember(name); };
    BindRefArray<TVBaseRef>(m_cursorColorTextures, "m_cursorColorTextures");
    BindRef(m_cursorMaterial, "m_cursorMaterial");
    const std::filesystem::path folder =
        m_context.installation != nullptr ? m_context.installation->GetSavegameFolder() : std::filesystem::path();
    if (m_context.settings != nullptr) {
        m_options.BindMembers(members, folder, *m_context.settings);
        return;
    }
    // Without settings the defaults and the file are read here one by one; the file comes second
    // so that its values replace the defaults.
    m_options.ReadDefaults(members);
    m_options.LoadOptionsFile(folder);
}

const TVOptionsManager* FindLiveOptionsManager(const TVScene& scene)
{
    const TVOptionsManager* found = nullptr;
    // The order of the lists decides between several managers: one in Node wins over one in
    // Shared, and that one over Global.
    for (TVSceneList list : {TVSceneList::Global, TVSceneList::Shared, TVSceneList::Node}) {
        const TVObjectList& objects = scene.List(list);
        for (std::size_t i = 0; i < objects.Count(); ++i)
            if (const TVBase* object = objects.At(i))
                if (const TVOptionsManager* manager = FindIn(*object))
                    found = manager;
    }
    return found;
}

std::uint32_t QualityLevel(const TVScene& scene)
{
    const TVOptionsManager* manager = FindLiveOptionsManager(scene);
    return manager != nullptr ? manager->QualityLevel() : 0;
}

}  // namespace vt
