/*
 * Registers two animation types with the catalog under their type ids, each with its name and a
 * factory.
 */
#include "core/animation/animation_classes.h"

#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/class_catalog.h"

namespace vt {

void RegisterAnimationClasses(TVClassCatalog& catalog, const TVClock& clock)
{
    // The factory lambda copies this pointer, so it stays usable after the function returns.
    const TVClock* const time = &clock;
    catalog.AddTypeId(TVInterpolatorObject::kTypeId,
                      {"TVInterpolatorObject", [time](const TVClassContext& context) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVInterpolatorObject>(context.registry.Events(), time);
                       }});
    catalog.AddTypeId(TVRail::kTypeId, {"TVRail", MakeObjectFactory<TVRail>()});
}

}  // namespace vt
