#pragma once
// The robustness table every age issue extends. A behaviour is described
// once by its member manifest (every member its class reads, each with a
// value that works) and the node and game state it runs in; the table then
// loads it on a fresh bed once per case, runs frames, a drag and a reload,
// and hands the bed to the test's check of the defined fallback. Run under
// the sanitizers, a case that reads out of bounds or through a dead pointer
// fails there.
//
// The standard cases, from the description alone:
//   no lines                      the behaviour without a single member line
//   members naming nothing        every string member names no object
//   members of another class      every string member names an object of a
//                                 class no behaviour expects ("stranger")
//   variables of another type     every game-state variable holds a cell of
//                                 another type
//   <index> = -1, max + 1, 255, 2^31
//                                 per index member and index variable
// An age test appends its own cases to the table it gets.
//
// Beside it, ExpectManifestBindsQuietly: the full manifest loads without a
// warning and without a box.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/loading/node_location.h"
#include "testkit/object_stream_writer.h"
#include "tests/game/support/state_table.h"

namespace vt::gametest {

class BehaviourTestBed;
class NodeBuilder;

// A member a behaviour reads: its name, its type word and a value that works.
struct ManifestMember {
    std::string name;
    std::string typeWord;
    std::string value;
    // The member indexes something with this many entries.
    std::optional<std::int64_t> indexLimit = std::nullopt;
};
using MemberManifest = std::vector<ManifestMember>;

testkit::MemberLines LinesOf(const MemberManifest& members);

// One behaviour in its node, as the table loads it.
struct BehaviourCase {
    std::string key;
    TVNodeLocation node;
    MemberManifest members;
    std::vector<StateRow> state;
    // The node's other objects.
    std::function<void(NodeBuilder&)> objects;
    // Runs on each fresh bed first: offers a test's own behaviours, adds sounds.
    std::function<void(BehaviourTestBed&)> prepare;
};

struct RobustnessCase {
    std::string name;
    std::function<void(BehaviourCase&)> change;
};

// The name of the object of another class every case's node holds.
inline constexpr std::string_view kStrangerName = "stranger";

std::vector<RobustnessCase> RobustnessTable(const BehaviourCase& behaviour);

// Each case, changed from `behaviour`, on a fresh bed: loaded, 5 frames, a
// drag, the node reloaded, 5 frames; then `check` with the case.
void RunRobustnessTable(const BehaviourCase& behaviour, std::span<const RobustnessCase> cases,
                        const std::function<void(BehaviourTestBed&, const RobustnessCase&)>& check);

// The behaviour with its full manifest loads, binds and activates without a
// warning line and without a box.
void ExpectManifestBindsQuietly(const BehaviourCase& behaviour);

}  // namespace vt::gametest
