/*
 * Turns a list-length member into a loop bound between 0 and kMaxMemberListSize, so that a bad
 * number in the data cannot cause a huge read.
 */
#include "game/interface/list_size.h"

#include <string>

#include "core/log.h"
#include "core/object/ai_object.h"

namespace vt {

std::uint32_t ReadListSize(const TVAIObject& behaviour, std::string_view member)
{
    const TVValue* cell = behaviour.GetMember(member);
    if (cell == nullptr)
        return 0;
    // 64 bits hold both ranges: an S32 of -1 stays negative, a U32 of 4294967295 stays positive.
    std::int64_t size = 0;
    switch (cell->Kind()) {
    case TVValueKind::U8:
    case TVValueKind::U16:
    case TVValueKind::U32:
        size = cell->GetU32();
        break;
    case TVValueKind::S8:
    case TVValueKind::S16:
    case TVValueKind::S32:
        size = cell->GetS32();
        break;
    default:
        // A float, a text or a vector says no count.
        return 0;
    }
    if (size < 0)
        return 0;
    // 256 passes unchanged; 300 is logged and becomes 256.
    if (size > kMaxMemberListSize) {
        TVLog::WarningLine("\"" + behaviour.Name() + "\": " + std::string(member) + " = " + std::to_string(size) +
                           " is more than " + std::to_string(kMaxMemberListSize) + " entries; only those are read");
        return kMaxMemberListSize;
    }
    return static_cast<std::uint32_t>(size);
}

}  // namespace vt
