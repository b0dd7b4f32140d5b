#pragma once
// The runs of the scene's initialisation and clean-up blocks: every command
// block of class exactly TVCommandBlock whose name ends in "_init" (or
// "_deinit"), first those of the shared list in list order, then those of
// the node list; the global forms run the global list alone. The blocks are
// taken before the first one runs, so a block that loads, frees or starts
// others changes neither which blocks run nor how often: none runs twice,
// and one freed by an earlier block is skipped.

#include <string_view>

namespace vt {

class TVScene;

inline constexpr std::string_view kInitBlockSuffix = "_init";
inline constexpr std::string_view kDeinitBlockSuffix = "_deinit";

void RunInitBlocks(TVScene& scene);
void RunDeinitBlocks(TVScene& scene);
void RunNodeInitBlocks(TVScene& scene);
void RunNodeDeinitBlocks(TVScene& scene);
void RunGlobalInitBlocks(TVScene& scene);
void RunGlobalDeinitBlocks(TVScene& scene);

// What a node load runs: with the node's world, zone and node numbers all 0
// (the empty reset node) the node list's blocks alone, otherwise the shared
// and the node list's.
void RunNodeLoadedBlocks(TVScene& scene, bool resetNode);
void RunNodeLeavingBlocks(TVScene& scene, bool resetNode);

}  // namespace vt
