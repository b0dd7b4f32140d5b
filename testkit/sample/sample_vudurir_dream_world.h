#pragma once
// Vudurir's dream world in the sample installation, loaded by the node
// loader:
// - w4_z06_n400, the memories ("w4_dreamworld_puzzle"): a link clip group
//   of 42 copies of the quad "memory" (its effects "creature_01",
//   "creature_effect" and "dream_glow01"), a path "path_<i>" per memory
//   ("aisplinepath"), the orbital template "memory_orbital" (forces
//   "orbital_0" and "hand_repulsor"), the fade template, the formation's
//   directions round the camera (memory 0 straight ahead, memory 16 to the
//   right) and the node's two hotspots in turn as the memories' hotspots;
// - w4_z06_n410, the dream world ("w4_dreamworld"), and w4_z06_n420, the
//   final confrontation ("w4_dreamworld_final_part_a"): their drawables as
//   link nodes, their particle systems, interpolators, and (n420) the
//   characters and the good black hole as root nodes with their clips;
// - w4_z06_n310, the final puzzle ("w4_final_puzzle"): five puzzle objects
//   (halos as link nodes, at yaws kSampleFinalPuzzleYaws) and ten icons,
//   icon i listed under object i / 2 and placed as its variables
//   "final_puzzle_w4_z06_n310.icon<NN>_object" and "_position" say.
// The lines name the variables the Vudurir tab writes. The sample game is a
// first visit of the dream world: the memories wait hidden far out.
//
// Into each node's files, in load order, SampleVudurirDreamItems(); the
// geometry files (geometry/dream_<name>.bin) beside them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleMemoriesNode = "w4_z06_n400";
inline constexpr std::string_view kSampleDreamWorldNode = "w4_z06_n410";
inline constexpr std::string_view kSampleFinalPartANode = "w4_z06_n420";
inline constexpr std::string_view kSampleFinalPuzzleNode = "w4_z06_n310";
inline constexpr std::string_view kSampleMemories = "memories";
inline constexpr float kSampleMemoriesFar = 40.0f;
inline constexpr float kSampleMemoriesNear = 9.0f;
inline constexpr float kSampleFinalPuzzlePitchOffset = 12.0f;
inline constexpr float kSampleFinalPuzzleDepth = 6.0f;
inline constexpr float kSampleFinalPuzzleYaws[5] = {-40.0f, -20.0f, 0.0f, 20.0f, 40.0f};

std::vector<std::string_view> SampleVudurirDreamNodeNames();
// The object items AddSampleVudurirDreamNode adds to any of the nodes, in load order.
std::vector<std::string> SampleVudurirDreamItems();
// Adds nothing to a node not listed.
void AddSampleVudurirDreamNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName);

// The object of the final puzzle's icon i (from 0), and of the memories'
// directions: memory i's, whose length is not 1.
std::string SampleFinalPuzzleIcon(std::size_t i);
struct SampleMemoryDirection {
    float x, y, z;
};
SampleMemoryDirection SampleMemoryDirectionOf(std::size_t i);

}  // namespace vt::testkit
