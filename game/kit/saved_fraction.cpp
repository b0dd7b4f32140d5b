/*
 * Holds a saved fraction to 0..1 and logs a member's first correction with the number before and
 * after.
 */
#include "game/kit/saved_fraction.h"

#include <charconv>

#include "core/log.h"
#include "core/math/frame_fraction.h"

namespace vt {

namespace {

std::string NumberText(float value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

float TVSavedFractionReader::Read(float saved, std::string_view member)
{
    const float fraction = ClampFraction(saved);
    // NaN equals nothing, so it fails this test and is reported, as is 1.5, which comes back as 1.
    if (fraction == saved)
        return fraction;
    if (m_warned.insert(std::string(member)).second)
        TVLog::WarningLine("The saved fraction " + m_owner + "." + std::string(member) + " is " + NumberText(saved) +
                           ", read as " + NumberText(fraction));
    return fraction;
}

}  // namespace vt
