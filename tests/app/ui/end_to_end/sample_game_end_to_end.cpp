/*
 * Prepares the machine and fills the script before a test's body adds its own steps.
 */
#include "sample_game_end_to_end.h"

namespace vt::e2e {

SampleGameEndToEnd::SampleGameEndToEnd()
{
    PrepareMachine(dir);
    script.Add("a new game starts at the start node", [this] { return scene.NodeShown("w6_z01_n021"); });
    AddOpenSampleGame(script, boxes, shown);
}

}  // namespace vt::e2e
