#pragma once
// The class registries the program fills from the catalog of every game
// behaviour: one for a device with 3D, one for a device without, so a test
// sees which keys make their class on which.

#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"

namespace vt::gametest {

class BehaviourTestBed;

struct DeviceRegistries {
    explicit DeviceRegistries(BehaviourTestBed& bed);

    TVClassCatalog catalog;
    TVClassRegistry threeD;
    TVClassRegistry software;
};

}  // namespace vt::gametest
