#pragma once
// What the tests of Zazuvur's kitchen, linking chamber, bedroom and study share
// beside the night case writer: a link node that keeps its alpha, a case
// loaded on a fresh bed with its saved NaNs, and the robustness row whose
// videos have no frames.

#include <memory>
#include <optional>

#include "render/hierarchy/hierarchy_link.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"

namespace vt::gametest {

// A link node that keeps the alpha it is given (-1 until then).
class AlphaLinkNode final : public TVLinkNode {
public:
    using TVLinkNode::TVLinkNode;
    void SetAlpha(float value) override { alpha = value; }
    float alpha = -1;
};

// A fresh bed with the case's sounds and state, f32 NaNs stored as a
// savegame brings them; `previous` is loaded first when given.
std::unique_ptr<BehaviourTestBed> LoadedRoom(const BehaviourCase& c, std::optional<TVNodeLocation> previous = {});

// The row "videos without frames": every video member names one video of
// the node without a frame.
RobustnessCase FramelessVideosRow();

}  // namespace vt::gametest
