#pragma once
// What the forest's nodes share over every Vorer node's reads: a saved place
// along a rail, held within the rail.

#include <string>

#include "core/math/frame_fraction.h"
#include "game/ages/vorer/vorer_node.h"

namespace vt {

class ForestNode : public VorerNode {
protected:
    explicit ForestNode(const TVBehaviourContext& context) : VorerNode(context) {}

    // A saved place along a rail: within 0..1, a NaN as 0, so that no rail
    // keeps a value a drag cannot leave. A value outside is logged once.
    float Fraction(const std::unique_ptr<TVVariableRef>& variable)
    {
        const float saved = F32(variable);
        const float held = ClampFraction(saved);
        if (!(held == saved))
            ReportOnce("rail place", "the saved rail place " + std::to_string(saved) + " is held at " +
                                         std::to_string(held));
        return held;
    }
};

}  // namespace vt
