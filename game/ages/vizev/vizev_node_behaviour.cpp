/*
 * Turns state variables into plain numbers for the node behaviours. ReadState relies on StateCell
 * to find the cell and check its kind, while KeyFrame reads its variable directly, without that
 * check. A failed read gives 0, so a caller cannot tell it from a stored 0.
 */
#include "game/ages/vizev/vizev_node_behaviour.h"

#include <algorithm>
#include <string>

#include "core/log.h"
#include "core/object/state_variable.h"

namespace vt {

VizevNodeBehaviour::VizevNodeBehaviour(const TVBehaviourContext& context) : AgeNodeBehaviour(context) {}

const TVValue* VizevNodeBehaviour::StateCell(TVBaseRef& variable, TVValueKind kind) const
{
    auto* state = As<TVStateVariable>(variable);
    const TVValue* cell = state != nullptr ? state->Value() : nullptr;
    if (cell == nullptr)
        return nullptr;
    if (cell->Kind() != kind) {
        TVLog::WarningLine(Name() + ": \"" + variable.Name() + "\" holds a " + std::string(TypeWordOf(cell->Kind())) +
                           ", not a " + std::string(TypeWordOf(kind)) + "; read as 0");
        return nullptr;
    }
    return cell;
}

int VizevNodeBehaviour::ReadState(TVBaseRef& variable, TVValueKind kind) const
{
    const TVValue* cell = StateCell(variable, kind);
    if (cell == nullptr)
        return 0;
    // A kind outside these four gives 0 without a warning, even when the cell matches it.
    switch (kind) {
    case TVValueKind::S8: return cell->GetS8();
    case TVValueKind::U8: return cell->GetU8();
    case TVValueKind::S32: return cell->GetS32();
    case TVValueKind::Bool: return cell->GetBool() ? 1 : 0;
    default: return 0;
    }
}

std::uint32_t VizevNodeBehaviour::KeyFrame(TVBaseRef& variable) const
{
    auto* frame = As<TVStateVariable>(variable);
    // The clamp comes before the cast, because -1 cast to unsigned would become frame 4294967295.
    return frame != nullptr ? static_cast<std::uint32_t>(std::max(frame->GetS32(), 0)) : 0;
}

std::uint32_t VizevNodeBehaviour::MillisecondsOf(std::int32_t milliseconds)
{
    return static_cast<std::uint32_t>(std::max(milliseconds, 0));
}

}  // namespace vt
