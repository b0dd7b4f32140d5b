/*
 * Offers the game behaviours to one catalog before either registry is filled from it, so the two
 * fills differ only in the threeD flag.
 */
#include "tests/game/support/device_registries.h"

#include "game/viewer_engine.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {

DeviceRegistries::DeviceRegistries(BehaviourTestBed& bed) : threeD{bed.scene, bed.files}, software{bed.scene, bed.files}
{
    OfferGameBehaviours(catalog, bed.context);
    FillClassRegistry(threeD, catalog, /*threeD=*/true);
    FillClassRegistry(software, catalog, /*threeD=*/false);
}

}  // namespace vt::gametest
