// What a behaviour's value handler reads from an interpolator's event.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/kit/interpolator_value.h"

namespace vt {
namespace {

TEST(InterpolatorValue, ReadsEachKindAtItsOwnWidthAndUnknownKindsAsZero)
{
    const float single = 0.25F;
    const double dbl = 1.0 + 1e-12;  // not representable as a float
    EXPECT_EQ(InterpolatorValue(TVInterpolatorValueKind::Single, &single), 0.25);
    EXPECT_EQ(InterpolatorValue(TVInterpolatorValueKind::Double, &dbl), dbl);
    EXPECT_EQ(InterpolatorValue(static_cast<TVInterpolatorValueKind>(2), &dbl), 0.0);
    EXPECT_EQ(InterpolatorValue(TVInterpolatorValueKind::Double, nullptr), 0.0);
}

}  // namespace
}  // namespace vt
