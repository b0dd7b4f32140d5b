#pragma once
// The one way a behaviour turns a float into an integer: numbers come from
// rails, saved games and member lines, and a cast of a NaN or of a value
// beyond the target type is undefined. Truncated toward zero as the game's
// conversion does, then held to T's range; NaN gives 0.

#include <cmath>
#include <concepts>
#include <limits>

namespace vt {

template <std::integral T>
T TruncToRange(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kLowest = static_cast<double>(std::numeric_limits<T>::lowest());
    // The largest value of a 64-bit type rounds up to 2^63 or 2^64 as a
    // double, so a value that reaches it is already out of range.
    constexpr double kAboveMax = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= kLowest)
        return std::numeric_limits<T>::lowest();
    if (value >= kAboveMax)
        return std::numeric_limits<T>::max();
    return static_cast<T>(std::trunc(value));
}

}  // namespace vt
