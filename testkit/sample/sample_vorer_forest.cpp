/*
 * Builds three forest nodes as named objects plus the member lines of a behaviour, then writes
 * them out as files. ContentOf picks the building function by node name, and both the item list
 * and the file writer go through it, which keeps the two in step. Objects refer to each other by
 * name, so a panel must be given a video that the same function also adds. Nothing is kept between
 * calls: the content is built anew each time.
 */
#include "testkit/sample/sample_vorer_forest.h"

#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

constexpr std::string_view kGatePuzzle = "global.state.scavenger_part1.";
constexpr std::string_view kFruitScene = "global.state.z12.";

using NodeContent = SampleNodeContent;

// The node's one behaviour, under the node's own key.
NodeContent Content(std::string_view key, const std::string& nodeName)
{
    // The braces hold the item prefix, the name of the timing file and the frame count shared by
    // the node's videos.
    NodeContent c(nodeName, {"vorer_", "vorer_forest", kSampleForestVideoFrames});
    c.Behaviour(key);
    return c;
}

NodeContent Lock(const std::string& nodeName)
{
    NodeContent c = Content(kSampleForestLockNode, nodeName);
    c.Panel("m_couverclePanel", "lid_panel", "lid").Video("m_couvercleVideo", "lid");
    c.Panel("m_barreGauchePanel", "left_bar_panel", "left_bar").Video("m_barreGaucheVideo", "left_bar");
    // Members and objects count from zero but the game's variables from one: slider 0 follows
    // sliderPos1, slider 2 follows sliderPos3.
    for (std::size_t i = 0; i < 3; ++i) {
        c.Panel(Indexed("m_sliderPanel", i), Numbered("slider_panel", i), Numbered("slider", i))
            .Video(Indexed("m_sliderVideo", i), Numbered("slider", i))
            .Rail(Indexed("m_sliderRail", i), Numbered("slider_rail", i))
            .Panel(Indexed("m_barrePanel", i), Numbered("bar_panel", i), Numbered("bar", i))
            .Video(Indexed("m_barreVideo", i), Numbered("bar", i))
            .Variable(Indexed("m_sliderName", i), kGatePuzzle, "sliderPos" + std::to_string(i + 1));
    }
    // Video s and rail s of a hammer share their indices; two hammers of six make twelve of both.
    for (std::size_t h = 0; h < 2; ++h) {
        c.Panel(Indexed("m_hammerPanel", h), Numbered("hammer_panel", h), Numbered("hammer", h, 0));
        for (std::size_t s = 0; s < 6; ++s)
            c.Video(Indexed("m_hammerVideo", h, s), Numbered("hammer", h, s))
                .Rail(Indexed("m_hammerRail", h, s), Numbered("hammer_rail", h, s));
        // One-based number for the variable names: hammer 1 follows hammerPos2, hammerCPPos2 and
        // hammerKeyEnter2.
        const std::string n = std::to_string(h + 1);
        c.Video(Indexed("m_hammerSerrureVideo", h), Numbered("hammer_lock", h))
            .Variable(Indexed("m_hammerName", h), kGatePuzzle, "hammerPos" + n)
            .Variable(Indexed("m_hammerControlPointName", h), kGatePuzzle, "hammerCPPos" + n)
            .Variable(Indexed("m_hammerKeyEnterName", h), kGatePuzzle, "hammerKeyEnter" + n);
    }
    c.Variable("m_puzzleGateFinishName", kGatePuzzle, "puzzleGateFinish");
    return c;
}

NodeContent Gate(const std::string& nodeName)
{
    NodeContent c = Content(kSampleForestGateNode, nodeName);
    c.Variable("m_puzzleGateFinishName", kGatePuzzle, "puzzleGateFinish")
        .Variable("m_firstTimeGateFinishName", kGatePuzzle, "firstTimepuzzleGateFinish");
    c.Panel("m_gatePanel", "gate_panel", "gate_opening").Video("m_gateVideo", "gate_opening");
    // The first index is the panel, the second its still, six stills in all; panel i starts on
    // still 0 of its own pair.
    for (std::size_t i = 0; i < 3; ++i) {
        c.Panel(Indexed("m_gateStaticPanel", i), Numbered("gate_still_panel", i), Numbered("gate_still", i, 0));
        for (std::size_t k = 0; k < 2; ++k)
            c.Video(Indexed("m_gateStaticFrame", i, k), Numbered("gate_still", i, k));
    }
    return c;
}

NodeContent FruitTree(const std::string& nodeName)
{
    NodeContent c = Content(kSampleFruitTreeNode, nodeName);
    c.Variable("m_predFirstTimeName", kFruitScene, "isPredFirstTime")
        .Variable("m_n200ActionStartName", kFruitScene, "isN200ActionStart")
        .Variable("m_n200LeaveName", kFruitScene, "isN200OmniLeave")
        .Variable("m_n200FruitOmniName", kFruitScene, "isN200FruitOmni")
        .Variable("m_n200FruitOnGroundName", kFruitScene, "isN200FuitOnGround")
        .Variable("m_posFruitName", kFruitScene, "N200PosFruit");
    c.Panel("m_panelTree", "tree_panel", "tree").Video("m_videoTree", "tree");
    // The literal fruit_0 has to equal the name Numbered gives for index 0 below, or the panel
    // would name a video the node lacks. The same holds for omni1_0 and omni2_0.
    c.Panel("m_panelFruit", "fruit_panel", "fruit_0");
    for (std::size_t i = 0; i < 3; ++i)
        c.Video(Indexed("m_videoFruit", i), Numbered("fruit", i));
    c.Rail("m_rail", "fruit_rail").Link("m_hotspot", "fruit_grab");
    c.Panel("m_panelOmni1", "omni1_panel", "omni1_0");
    for (std::size_t i = 0; i < 4; ++i)
        c.Video(Indexed("m_videoOmni1", i), Numbered("omni1", i));
    c.Panel("m_panelOmni2", "omni2_panel", "omni2_0");
    for (std::size_t i = 0; i < 3; ++i)
        c.Video(Indexed("m_videoOmni2", i), Numbered("omni2", i));
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleForestLockNode)
        return Lock(nodeName);
    if (nodeName == kSampleForestGateNode)
        return Gate(nodeName);
    // Also reached by a name that matches neither test, so a node added to the list below needs
    // its own test here.
    return FruitTree(nodeName);
}

}  // namespace

std::vector<std::string_view> SampleVorerForestNodeNames()
{
    return {kSampleForestGateNode, kSampleForestLockNode, kSampleFruitTreeNode};
}

std::vector<std::string> SampleVorerForestItems() { return ItemsOfSampleNodes(SampleVorerForestNodeNames(), ContentOf); }

void AddSampleVorerForestNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
