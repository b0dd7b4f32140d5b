/*
 * Words the warning for a failed class check outside the header's templates; it only logs, and
 * CheckedCast itself returns the nil.
 */
#include "game/kit/checked_cast.h"

#include <string>

#include "core/log.h"
#include "core/object/base_ref.h"

namespace vt {

void WarnWrongClass(std::string_view what, const std::type_info& found, const std::type_info& expected)
{
    TVLog::WarningLine("\"" + std::string(what) + "\" names a " + ClassNameOf(found) + ", not a " + ClassNameOf(expected) +
                       ": the step that needs it does nothing");
}

}  // namespace vt
