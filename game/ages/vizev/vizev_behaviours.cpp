#include "game/ages/vizev/vizev_behaviours.h"

#include <memory>
#include <string>

#include "core/loading/class_catalog.h"
#include "game/ages/vizev/power_consoles.h"
#include "game/kit/behaviour_context.h"

namespace vt {

namespace {

template <typename Behaviour>
void Offer(TVClassCatalog& catalog, const TVBehaviourContext& context)
{
    catalog.AddBehaviour(std::string(Behaviour::kKey), [&context](TVClassRegistry&) -> std::unique_ptr<TVAIObject> {
        return std::make_unique<Behaviour>(context);
    });
}

}  // namespace

// Each of the age's puzzles and machines joins this table with one line when
// its source does.
void OfferVizevBehaviours(TVClassCatalog& catalog, const TVBehaviourContext& context)
{
    Offer<w3_z02_n070>(catalog, context);
    Offer<w3_z02_n230>(catalog, context);
    Offer<w3_z04_n130>(catalog, context);
}

}  // namespace vt
