#pragma once
// The key table of Vudurir.

namespace vt {

class TVClassCatalog;
struct TVBehaviourContext;

// Offers every behaviour of the age under its class key, each made with the
// context, which must outlive what the catalog's factories make.
void OfferVudurirBehaviours(TVClassCatalog& catalog, const TVBehaviourContext& context);

}  // namespace vt
