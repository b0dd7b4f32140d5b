/*
 * Binds named references into a caller's list, and resolves a reference as a quad widget, telling
 * a name that leads nowhere, which gives nil, from an object of another class, which throws.
 */
#include "game/ages/zazuvur/night_references.h"

#include <typeinfo>

#include "core/object/invalid_cast.h"
#include "render/widget/widget_quad.h"

namespace vt {

void BindUnusedRefs(const TVAIObject& behaviour, NightRefList& into, std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members) {
        std::unique_ptr<TVBaseRef> reference;
        behaviour.BindRef(reference, member);
        into.push_back(std::move(reference));
    }
}

TVQuadWidget* QuadWidgetOf(TVBaseRef* reference)
{
    TVBase* found = reference != nullptr ? reference->Resolve() : nullptr;
    if (found == nullptr)
        return nullptr;
    if (auto* widget = dynamic_cast<TVQuadWidget*>(found))
        return widget;
    // Dereferencing found makes typeid give the object's run-time class, so the error names what
    // was really there. The reference cannot be nil here, since that would have left found nil.
    throw TVInvalidCastError(reference->Name(), typeid(*found), typeid(TVQuadWidget));
}

}  // namespace vt
