#pragma once
// The animation and hierarchy classes of the engine core, offered to the class
// tables by their type ids: 8 the hierarchy transform node, 12 TVLinkNode,
// 14 TVInterpolatorObject, 22 TVRootNode, 31 TVRail. Interpolator objects and
// root nodes advance by the frame clock's step, so the clock goes with them.

namespace vt {

class TVClassCatalog;
class TVClock;

// The clock is not owned and must outlive every object the factories make.
void RegisterAnimationClasses(TVClassCatalog& catalog, const TVClock& clock);

}  // namespace vt
