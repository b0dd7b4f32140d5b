#pragma once
// How a folder's key table offers its behaviours to the class catalog: each
// behaviour is made with the one behaviour context the viewer engine fills,
// which must outlive what the catalog's factories make.

#include <memory>
#include <string>

#include "core/loading/class_catalog.h"
#include "game/kit/behaviour_context.h"

namespace vt {

// A factory that makes a `Behaviour` with the context.
template <typename Behaviour>
TVBehaviourFactory MadeWith(const TVBehaviourContext& context)
{
    return [&context](TVClassRegistry&) -> std::unique_ptr<TVAIObject> { return std::make_unique<Behaviour>(context); };
}

// Offers a `Behaviour` under the class key it names itself (`Behaviour::kKey`).
template <typename Behaviour>
void Offer(TVClassCatalog& catalog, const TVBehaviourContext& context)
{
    catalog.AddBehaviour(std::string(Behaviour::kKey), MadeWith<Behaviour>(context));
}

}  // namespace vt
