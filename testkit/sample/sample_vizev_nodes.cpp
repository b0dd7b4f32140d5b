/*
 * Describes five small Vizev nodes, each with a single behaviour whose key is the node's name.
 * Every builder starts from Content, which sets the shared file prefix, timing and layout, and
 * then binds the behaviour's variables, panels, videos, hotspots and key frames. ContentOf picks
 * the builder by node name, and both the item list and the files come from its result, so a new
 * node needs a builder, a branch in ContentOf and an entry in SampleVizevNodeNames.
 */
#include "testkit/sample/sample_vizev_nodes.h"

#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

constexpr std::string_view kState = "global.state.revavo_general.";

using NodeContent = SampleNodeContent;

// The node's one behaviour, under the node's own key; its key frames are
// s32 variables of the node.
NodeContent Content(const std::string& nodeName)
{
    NodeContent c(nodeName, {"vizev_", "vizev_state", kSampleVizevStateFrames, {.rowStep = 1.0f}});
    c.Behaviour(nodeName);
    return c;
}

// Makes the variable and binds the member to it in one step. The index is a position in the common
// series of SampleVizevKeyFrame, not a frame number.
NodeContent& KeyFrame(NodeContent& c, std::string_view member, const std::string& variable, std::size_t index)
{
    return c.Own(member, variable, TVValueKind::S32, SampleVizevKeyFrame(index));
}

NodeContent UpperCallButton(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Variable("m_elevator_state_variable", kState, "elevator_state")
        .Panel("m_callbutton_panel", "callbutton_panel", "callbutton_state")
        .Video("m_callbutton_panel_state", "callbutton_state")
        .Name("m_h_to_w3_z01_n200", "hotspot_right");
    // Both door panels first show the call button's video; their own videos are bound as states
    // beside it. The key frames are indices 0 and 1, that is frames 3 and 5.
    for (std::size_t i = 0; i < 2; ++i) {
        c.Panel(Indexed("m_ascenseur_panel", i), Numbered("door_panel", i), "callbutton_state")
            .Video(Indexed("m_ascenseur_panel_state", i), Numbered("door_state", i));
        KeyFrame(c, Indexed("m_ascenseur_panel_state_kf", i), Numbered("door_kf", i), i);
    }
    return c;
}

NodeContent Shaft(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Variable("m_elevator_blocked_up_variable", kState, "elevatorblockedUp")
        .Panel("m_callbutton_panel", "callbutton_panel", "callbutton_state")
        .Video("m_callbutton_panel_state", "callbutton_state")
        .Name("m_h_to_w3_z01_n250", "hotspot_left")
        .Name("m_h_to_w3_z01_n081", "hotspot_right");
    // Four cab panels with two videos each. The name is built in two steps, first the panel and
    // then the state, so panel 2's second video is "cab_state_2_1"; each panel starts with its own
    // state 0.
    for (std::size_t j = 0; j < 4; ++j) {
        const std::string states = "cab_state_" + std::to_string(j);
        c.Panel(Indexed("m_ascenseur_panel", j), Numbered("cab_panel", j), Numbered(states, 0));
        for (std::size_t k = 0; k < 2; ++k)
            c.Video(Indexed("m_ascenseur_panel_state", j, k), Numbered(states, k));
    }
    return c;
}

NodeContent MiddleCallButton(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Variable("m_global_elevator_state", kState, "elevator_state")
        .Panel("m_callbutton_panel", "callbutton_panel", "callbutton_video")
        .Video("m_callbutton_panel_video", "callbutton_video")
        .Name("m_h_to_w3_z02_n010", "hotspot_right");
    // Counts from 1 because the members are named "m_ascenseur01_panel" and "m_ascenseur02_panel";
    // the "0" in the text is part of the name and fits single digits only.
    for (std::size_t i = 1; i <= 2; ++i) {
        const std::string half = "m_ascenseur0" + std::to_string(i) + "_panel";
        c.Panel(half, Numbered("cab_half_panel", i), "callbutton_video")
            .Video(half + "_descend_video", Numbered("descend_video", i));
        // Indices 7 and 8, so the two descents end at frames 17 and 19.
        KeyFrame(c, half + "_descend_video_kf_end", Numbered("descend_end_kf", i), 6 + i);
    }
    return c;
}

// The three panels each have one video and start with it. The bolt and the chest are entries 0 and
// 1 of one array, while the clue has members of its own.
NodeContent OpenedChest(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Variable("m_boulon_position_variable", kState, "w3_z03_boulon_position")
        .Panel("m_panel[0]", "bolt_panel", "bolt_state")
        .Video("m_panel_state[0]", "bolt_state")
        .Panel("m_panel[1]", "chest_panel", "chest_state")
        .Video("m_panel_state[1]", "chest_state")
        .Panel("m_indice_panel", "clue_panel", "clue_state")
        .Video("m_indice_panel_state", "clue_state");
    c.Lines().Integer("m_default_layer_index", "s32", 4);
    return c;
}

NodeContent PrisonDoor(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Variable("m_door_opened_variable", kState, "prisondoor_opened").Name("m_h_to_w3_z05_n040", "hotspot_right");
    // All three panels start with "door_state_0", whatever their index; panel i's own video is
    // bound as state i.
    for (std::size_t i = 0; i < 3; ++i)
        c.Panel(Indexed("m_prisondoor_panel", i), Numbered("door_panel", i), "door_state_0")
            .Video(Indexed("m_prisondoor_panel_state", i), Numbered("door_state", i));
    return c;
}

// The prison door is the fallback: a name that matches none of the four tests gets the door's
// content under that name, not an empty one. A caller with other nodes has to filter the names
// first.
NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleUpperCallNode)
        return UpperCallButton(nodeName);
    if (nodeName == kSampleShaftNode)
        return Shaft(nodeName);
    if (nodeName == kSampleMiddleCallNode)
        return MiddleCallButton(nodeName);
    if (nodeName == kSampleChestNode)
        return OpenedChest(nodeName);
    return PrisonDoor(nodeName);
}

}  // namespace

// The order counts for SampleVizevNodeItems: "callbutton_panel", for instance, is used by three of
// these nodes and keeps the place the first one gives it.
std::vector<std::string_view> SampleVizevNodeNames()
{
    return {kSampleUpperCallNode, kSampleShaftNode, kSampleMiddleCallNode, kSampleChestNode, kSamplePrisonDoorNode};
}

// Odd frames from 3 upwards, a different one for each index: 0 gives 3, 1 gives 5, 7 gives 17.
std::uint32_t SampleVizevKeyFrame(std::size_t index)
{
    return static_cast<std::uint32_t>(2 * index + 3);
}

std::vector<std::string> SampleVizevNodeItems()
{
    // In each node's load order; an item two nodes share is listed once,
    // where the first of them has it.
    return ItemsOfSampleNodes(SampleVizevNodeNames(), ContentOf);
}

// Appends the content for this name to the files already there; it doesn't check that the name is
// one of SampleVizevNodeNames.
void AddSampleVizevNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
