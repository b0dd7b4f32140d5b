/*
 * Turns a fraction of a frame range into a frame number. Each form clamps the fraction, computes
 * an offset in signed 64-bit and floating-point arithmetic, rounds it in its own way and clamps
 * the frame to the range. The rounding differs between the forms, so they are not interchangeable.
 */
#include "core/math/frame_fraction.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// The frame of a signed offset from `start`, held within the range's bounds
// whichever way the range runs.
std::uint32_t WithinRange(std::int64_t start, std::int64_t offset, std::int64_t a, std::int64_t b)
{
    return static_cast<std::uint32_t>(std::clamp(start + offset, std::min(a, b), std::max(a, b)));
}

// Ties to even, as the game's rounding does; the offsets stay within 2^33,
// far inside the integer's range.
std::int64_t RoundHalfEven(double value)
{
    // Floor keeps rest at 0 or above for negative values too: -2.5 gives -3 and 0.5, and the odd
    // -3 moves up to -2.
    const double floor = std::floor(value);
    const double rest = value - floor;
    auto result = static_cast<std::int64_t>(floor);
    if (rest > 0.5 || (rest == 0.5 && (result & 1) != 0))
        ++result;
    return result;
}

}  // namespace

float ClampFraction(float t)
{
    // A NaN fails every comparison, so clamp would hand it back unchanged.
    if (std::isnan(t))
        return 0.0f;
    return std::clamp(t, 0.0f, 1.0f);
}

std::uint32_t FrameAtRangeFraction(std::uint32_t start, std::uint32_t end, float t)
{
    // Widened before subtracting, so a backward range goes negative: 10 to 3 gives -8 instead of
    // wrapping.
    const std::int64_t span = static_cast<std::int64_t>(end) - start - 1;
    const float position = static_cast<float>(span) * ClampFraction(t) + 0.5f;
    return WithinRange(start, RoundHalfEven(position), start, end);
}

std::uint32_t FractionToFrame(std::uint32_t first, std::uint32_t last, float t)
{
    const std::int64_t span = static_cast<std::int64_t>(last) - first;
    const double position = static_cast<double>(span) * ClampFraction(t) + 0.5;
    // On 0..10, t = 0.25 gives 3.0 and frame 3, where FrameAtFraction rounds 2.5 to 2.
    return WithinRange(first, static_cast<std::int64_t>(std::trunc(position)), first, last);
}

std::uint32_t FrameAtFraction(std::uint32_t start, std::uint32_t end, float t)
{
    const std::int64_t span = static_cast<std::int64_t>(end) - start;
    return WithinRange(start, RoundHalfEven(static_cast<double>(span) * ClampFraction(t)), start, end);
}

std::uint32_t FrameOfVideoFraction(std::uint32_t frameCount, float t)
{
    const std::int64_t span = static_cast<std::int64_t>(frameCount) - 2;
    const double position = static_cast<double>(span) * ClampFraction(t) + 0.5;
    const std::int64_t frame = static_cast<std::int64_t>(std::trunc(position)) + 1;
    // With no frames and t = 1 the frame comes out as 0 and is raised to 1; the upper bound is at
    // least 1 because clamp needs ordered bounds.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(frame, 1, std::max<std::int64_t>(frameCount, 1)));
}

}  // namespace vt
