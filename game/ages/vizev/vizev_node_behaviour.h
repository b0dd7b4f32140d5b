#pragma once
// VizevNodeBehaviour: what the Vizev's node behaviours share. They resolve
// their members at once when the node's objects exist and, when the node has
// loaded, show what the game state says; none changes a variable. Over the
// binding and the steps of every age's nodes, the base gives the typed reads
// of the game state every node does, each nil-safe: a member naming nothing
// reads 0, a cell of another type gives one warning and reads 0 too.

#include <cstdint>

#include "core/object/value.h"
#include "game/kit/age_node_behaviour.h"

namespace vt {

class VizevNodeBehaviour : public AgeNodeBehaviour {
protected:
    explicit VizevNodeBehaviour(const TVBehaviourContext& context);

    // The cell of a state variable when it holds a value of `kind`; nil when
    // the member names none, and for a cell of another type (warned).
    const TVValue* StateCell(TVBaseRef& variable, TVValueKind kind) const;
    // A state variable's value as the game saves it (s8, u8, s32 or bool); 0 when
    // there is no cell of that kind.
    int ReadState(TVBaseRef& variable, TVValueKind kind) const;
    // A key-frame variable's frame; 0 when it names none, or a negative one.
    std::uint32_t KeyFrame(TVBaseRef& variable) const;
    // A speed or delay of the lines, an s32 of milliseconds, as the rows and
    // interpolators count it: a negative one is none.
    static std::uint32_t MillisecondsOf(std::int32_t milliseconds);
};

}  // namespace vt
