#pragma once
// The key table of the in-game interface.

namespace vt {

class TVClassCatalog;
struct TVBehaviourContext;

// Offers every interface behaviour under its class key, each made with the
// context, which must outlive what the catalog's factories make.
void OfferInterfaceBehaviours(TVClassCatalog& catalog, const TVBehaviourContext& context);

}  // namespace vt
