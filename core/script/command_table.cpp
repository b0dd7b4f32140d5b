/*
 * Registers command rows with the script engine, leaving out 3-D rows when there is no 3-D device.
 */
#include "core/script/command_table.h"

#include "core/loading/class_catalog.h"

namespace vt {

bool TypeIdThreeDOnly(std::int32_t typeId)
{
    const TVTypeIdSlot* slot = FindTypeIdSlot(typeId);
    return slot != nullptr && slot->threeDOnly;
}

std::size_t RegisterCommandRows(TVScriptEngine& engine, std::span<const TVCommandRow> rows, bool threeD)
{
    std::size_t registered = 0;
    for (const TVCommandRow& row : rows) {
        if (row.threeDOnly && !threeD)
            continue;
        engine.RegisterCommand(row.name, row.invoke);
        // Skipped rows don't count: three rows, one of them 3-D, give 2 without a device.
        ++registered;
    }
    return registered;
}

}  // namespace vt
