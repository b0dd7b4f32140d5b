#pragma once
// The number an interpolator's value event carries. Handlers get the value's
// kind and address; every behaviour reads them here so that a double-kind
// interpolator is never read as two floats, and a kind the engine does not
// know (or no value at all) reads as 0 instead of whatever the bytes say.

#include "core/animation/interpolator.h"

namespace vt {

double InterpolatorValue(TVInterpolatorValueKind kind, const void* value);

}  // namespace vt
