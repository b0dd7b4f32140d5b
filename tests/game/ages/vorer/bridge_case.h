#pragma once
// The Vorer's bridge nodes in their nodes for behaviour tests. A case names
// every member its class reads; each object member names an object of the
// node built in code under the member's own name ("m_BonesPanel[1]" names
// "m_BonesPanel_1"), and the members no step uses name one spare object of
// the class they expect. The two enter-node blocks append " up" or " down"
// to the Lua global "bridge_runs", so a test sees which ran. The game state
// is the totem puzzle's, as the Vorer tab writes it (the bridge up, the
// bones at 1, 41, 140, 81 and 21); w2_z04_n080 reads a bool of its own.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/support/behaviour_case.h"

namespace vt::gametest {
class BehaviourTestBed;
}

namespace vt::gametest::vorer {

inline constexpr std::string_view kHandDownPath = "global.state.totem_puzzle.is_bridge_down";
inline constexpr std::string_view kOwnBridgePath = "global.state.dozivaz_general.w2_z04_n080_bridge_down";
// The frames of every video of a case: the bones' places go up to 140.
inline constexpr std::uint32_t kBridgeVideoFrames = 140;
// The counterweight's key frames.
inline constexpr std::uint32_t kCounterweightKeyFrames[] = {1, 30, 60};
inline constexpr std::uint32_t kSampleBonePlaces[] = {1, 41, 140, 81, 21};

// "global.state.totem_puzzle.pos_bone_<i>".
std::string BonePath(std::size_t bone);
std::string KeyFramePath(std::size_t index);

// The case of one class key, in its node ("w2_z06_n010" in node 2/6/10).
BehaviourCase BridgeCase(std::string_view key);
std::vector<std::string_view> BridgeKeys();

// The case binds its full manifest quietly, and every row of its robustness
// table leaves the bed in the case's node.
void ExpectBindsAndStaysInItsNode(const BehaviourCase& c);

// Drops the members named `name` or "name[...]".
void DropMembers(BehaviourCase& c, std::string_view name);

float RailAt(BehaviourTestBed& bed, std::string_view member);
// What the enter-node blocks appended, in order: " up", " down".
std::string BlockRuns(BehaviourTestBed& bed);

}  // namespace vt::gametest::vorer
