#pragma once
// The dream world's behaviours in their nodes for behaviour tests, written
// like the other Vudurir cases: each object member names an object of the
// node under the member's own name ("m_swoosh01" names "m_swoosh01"), built
// in code. Drawables carry a scene node drawing one triangle, so hiding the
// node shows in its render task; interpolators and animation objects are
// playing when the node loads, so stopping them shows; the members no step
// uses name one spare video.

#include <string>
#include <string_view>
#include <vector>

#include "tests/game/support/robustness.h"

namespace vt {
class TVBase;
}

namespace vt::gametest {
class BehaviourTestBed;
}

namespace vt::gametest::vudurir {

inline constexpr TVNodeLocation kDreamWorldNode{4, 6, 210};
inline constexpr TVNodeLocation kFinalPartANode{4, 6, 300};

// The case of "w4_dreamworld" or "w4_dreamworld_final_part_a".
BehaviourCase DreamSceneCase(std::string_view key);
// What a member of a case names: a drawable, a particle system, an
// interpolator, an animation object (a root node), a clip, a drawable only
// its node of which is hidden (the orbital positions, the emit dummies), a
// hotspot, a quad widget (the white flash).
enum class DreamKind { Drawable, Particles, Interpolator, Animation, Clip, NodeOnly, Hotspot, Overlay };
// The case's members naming objects of that kind, in manifest order.
std::vector<std::string> DreamMembersOf(std::string_view key, DreamKind kind);

// The render task of the node drawable's scene node is drawn.
bool NodeShown(BehaviourTestBed& bed, std::string_view member);

}  // namespace vt::gametest::vudurir
