#pragma once
// Scalar helpers of the animation tracks and the panorama effects: the ease
// curve, the angle between two view directions, half-to-even rounding and the
// fixed-point sine table that per-pixel loops read instead of calling sin.

#include <array>
#include <cstdint>
#include <span>

namespace vt {

// Nearest integer, ties to the even neighbour (the rounding the game's data was
// made with), independent of the floating-point environment.
std::int64_t RoundToInt(double value);

// Ease-in over the first fraction a of [0, 1], linear in the middle, ease-out
// over the last fraction b; runs from 0 at t = 0 to 1 at t = 1. Fractions that
// add up to more than 1 are scaled down to fit.
float EaseInOut(float t, float easeIn, float easeOut);

// Angle in degrees (0..180) between two directions given as pitch and yaw in
// degrees.
float AngleBetweenDirections(float pitch1, float yaw1, float pitch2, float yaw2);

// One turn of sine in 1030 steps of 100/16384 rad, scaled by 16384.
inline constexpr std::size_t kSineTableSize = 1030;
// Angles for FastSin are in units of 1/16384 rad; this many make one turn.
inline constexpr std::int32_t kFastSinTurn = 102943;
using SineTable = std::array<std::int32_t, kSineTableSize>;

void BuildSineTable(std::span<std::int32_t, kSineTableSize> table);
// The table, built on first use (thread-safe) and never changed afterwards.
const SineTable& GetSineTable();

// Table lookup with integer arithmetic only. Angles outside 0..kFastSinTurn-1
// still index inside the table.
inline std::int32_t FastSin(const SineTable& table, std::int32_t angle)
{
    std::int32_t index = (angle / 100) % static_cast<std::int32_t>(kSineTableSize);
    if (index < 0)
        index += static_cast<std::int32_t>(kSineTableSize);
    return table[static_cast<std::size_t>(index)];
}
inline std::int32_t FastSin(std::int32_t angle) { return FastSin(GetSineTable(), angle); }

}  // namespace vt
