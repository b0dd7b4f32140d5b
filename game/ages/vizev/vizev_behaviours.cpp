#include "game/ages/vizev/vizev_behaviours.h"

namespace vt {

// The age's puzzles and machines are not written yet: each joins this table
// with one line when its source does.
void OfferVizevBehaviours(TVClassCatalog& /*catalog*/, const TVBehaviourContext& /*context*/) {}

}  // namespace vt
