#pragma once
// The animation classes of the engine core, offered to the class tables by
// their type ids: 14 TVInterpolatorObject and 31 TVRail. Interpolator objects
// advance by the frame clock's step, so the clock goes with them. The drawn
// hierarchies (8, 12, 22) are the renderer's.

namespace vt {

class TVClassCatalog;
class TVClock;

// The clock is not owned and must outlive every object the factories make.
void RegisterAnimationClasses(TVClassCatalog& catalog, const TVClock& clock);

}  // namespace vt
