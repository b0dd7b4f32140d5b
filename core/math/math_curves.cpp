/*
 * Computes the ease curve, view angles and the sine table in double and narrows only the results.
 * RoundToInt fixes the table's entries, which GetSineTable builds once and then shares by
 * reference.
 */
#include "core/math/math_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt {

std::int64_t RoundToInt(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto result = static_cast<std::int64_t>(floor);
    // The test is against 0 because an odd negative leaves -1: -2.5 has floor -3 and goes to -2.
    if (fraction > 0.5 || (fraction == 0.5 && (result % 2) != 0))
        ++result;
    return result;
}

float EaseInOut(float t, float easeIn, float easeOut)
{
    double a = easeIn;
    double b = easeOut;
    const double sum = a + b;
    if (sum == 0)
        return t;
    if (sum > 1) {
        a /= sum;
        b /= sum;
    }
    // k makes the three pieces meet and end at 1. With a = b = 0.25 it is 2/3, and at x = 0.25
    // both the first piece and the middle give 1/6.
    const double k = 1.0 / (2.0 - a - b);
    const double x = t;
    // A zero fraction leaves its piece empty, so it is never divided by.
    if (a > 0 && x < a)
        return static_cast<float>(k / a * x * x);
    if (x >= 1.0 - b) {
        if (b <= 0)
            return 1.0f;
        const double rest = 1.0 - x;
        return static_cast<float>(1.0 - k / b * rest * rest);
    }
    return static_cast<float>(k * (2.0 * x - a));
}

float AngleBetweenDirections(float pitch1, float yaw1, float pitch2, float yaw2)
{
    constexpr double kToRadians = std::numbers::pi / 180.0;
    // Yaws of 350 and 10 differ by 340, which folds to the short way round, 20.
    double dyaw = std::fabs(static_cast<double>(yaw2) - yaw1);
    if (dyaw > 180)
        dyaw = 360 - dyaw;
    const double p1 = pitch1 * kToRadians;
    const double p2 = pitch2 * kToRadians;
    // The dot product of the two unit view vectors, written out in pitch and yaw.
    const double cosine = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dyaw * kToRadians);
    // Rounding can push equal directions just past 1, where acos has no value.
    return static_cast<float>(std::acos(std::clamp(cosine, -1.0, 1.0)) / kToRadians);
}

void BuildSineTable(std::span<std::int32_t, kSineTableSize> table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::int32_t>(RoundToInt(std::sin(static_cast<double>(i) * 100.0 / 16384.0) * 16384.0));
}

const SineTable& GetSineTable()
{
    static const SineTable table = [] {
        SineTable t{};
        BuildSineTable(t);
        return t;
    }();
    return table;
}

}  // namespace vt
