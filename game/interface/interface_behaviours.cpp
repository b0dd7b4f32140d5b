#include "game/interface/interface_behaviours.h"

#include <memory>
#include <string>

#include "core/loading/class_catalog.h"
#include "game/interface/options_manager.h"
#include "game/kit/behaviour_context.h"

namespace vt {

namespace {

template <typename Behaviour>
TVBehaviourFactory MadeWith(const TVBehaviourContext& context)
{
    return [&context](TVClassRegistry&) -> std::unique_ptr<TVAIObject> { return std::make_unique<Behaviour>(context); };
}

}  // namespace

void OfferInterfaceBehaviours(TVClassCatalog& catalog, const TVBehaviourContext& context)
{
    // In every device mode: the class tables list it among the keys
    // registered always.
    catalog.AddBehaviour(std::string(kOptionsManagerKey), MadeWith<TVAIOptionsManager>(context));
}

}  // namespace vt
