/*
 * Builds four nodes of scavengers, a predator and a fruit tree as panels, videos and variables
 * under one behaviour each, and writes them as files. The scavengers' sequence is driven by a
 * table of steps, from which StepMember makes the member names; the other nodes are spelled out or
 * looped by index. ContentOf turns a node name into its content for both the item list and the
 * file writer, so a change to a building function reaches both.
 */
#include "testkit/sample/sample_vorer_scavengers.h"

#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

constexpr std::string_view kPredatorScene = "global.state.predator_scene.";
constexpr std::string_view kForest = "global.state.z12.";

using NodeContent = SampleNodeContent;

// The sequence's steps, as its members and as the node's objects name them.
struct StepNames {
    // The step as the member names spell it; a % marks where the number of a repeated step begins.
    std::string_view member;
    // The same step in the style of the object names, with the number already in its final place.
    std::string_view object;
};
// One row gives one panel and one video, so the fourteen rows make fourteen of both, added in this
// order.
constexpr StepNames kSteps[] = {
    {"Flying", "flying"},         {"Landing", "landing"},         {"Landing%2", "landing_2"},
    {"Waiting", "waiting"},       {"GoEating", "go_eating"},      {"StartEating", "start_eating"},
    {"StopEating", "stop_eating"}, {"DechiqStart", "tear_start"}, {"DechiqStop", "tear_stop"},
    {"StartLook", "start_look"},  {"StopLook", "stop_look"},      {"Leave", "leave"},
    {"Leave%2", "leave_2"},       {"Leave%3", "leave_3"},
};

// "m_Scavenger<what>Panel" with a numbered step's digit after the kind.
std::string StepMember(std::string_view step, std::string_view kind)
{
    // "Landing%2" with "Panel" has its mark at 7 and gives m_ScavengerLandingPanel2; "Flying" with
    // "Video" has no mark and gives m_ScavengerFlyingVideo.
    const std::size_t mark = step.find('%');
    if (mark == std::string_view::npos)
        return "m_Scavenger" + std::string(step) + std::string(kind);
    return "m_Scavenger" + std::string(step.substr(0, mark)) + std::string(kind) + std::string(step.substr(mark + 1));
}

// The node's one behaviour, under the node's own key.
NodeContent Content(std::string_view key, const std::string& nodeName)
{
    NodeContent c(nodeName, {"vorer_", "vorer_scavengers", kSampleScavengerVideoFrames});
    c.Behaviour(key);
    return c;
}

NodeContent ScavengerSequence(const std::string& nodeName)
{
    NodeContent c = Content(kSampleScavengerSequenceNode, nodeName);
    c.Panel("m_EatingPanel", "eating_panel", "predator_eating").Video("m_EatingVideo", "predator_eating");
    // For the row "Landing%2" the video is scavenger_landing_2 and its panel
    // scavenger_landing_2_panel, under the members m_ScavengerLandingVideo2 and
    // m_ScavengerLandingPanel2.
    for (const StepNames& step : kSteps) {
        const std::string video = "scavenger_" + std::string(step.object);
        c.Panel(StepMember(step.member, "Panel"), video + "_panel", video).Video(StepMember(step.member, "Video"), video);
    }
    c.Variable("m_PredatorStates", kPredatorScene, "predator_states")
        .Variable("m_FirstTimeIn", kPredatorScene, "first_time_in10")
        .Variable("m_LeaveZone", kPredatorScene, "leave_zone");
    c.Panel("m_OmniDeadPanel", "dead_omni_panel", "dead_omni").Video("m_OmniDeadStatic", "dead_omni");
    // Written out and not looped because the names follow no common pattern: element 0 has no
    // digit, element 1 has a 2.
    c.Variable(Indexed("m_ScavengerStates", 0), kPredatorScene, "scavenger_states")
        .Variable(Indexed("m_ScavengerStates", 1), kPredatorScene, "scavenger2_states");
    return c;
}

NodeContent RestingPredator(const std::string& nodeName)
{
    NodeContent c = Content(kSampleRestingPredatorNode, nodeName);
    // The set's size goes before its elements and must equal the number of items the loop writes,
    // here items 0 and 1.
    c.Lines().Integer("m_geo.size", "u32", 2);
    for (std::size_t i = 0; i < 2; ++i)
        c.Link("m_geo.item[" + std::to_string(i) + "].m_geometry", Numbered("predator_rock", i));
    c.Panel("m_PredatorStartingPanel", "predator_arriving_panel", "predator_arriving")
        .Video("m_PredatorStartingVideo", "predator_arriving");
    // One panel with two videos: it starts on the resting one, and the breathing one is reached
    // through its own member.
    c.Panel("m_PredatorEndPanel", "predator_resting_panel", "predator_resting")
        .Video("m_PredatorEndVideo", "predator_resting")
        .Video("m_PredatorBreathingVideo", "predator_breathing");
    c.Variable("m_FirstTimeInNode", kPredatorScene, "first_time_in60")
        .Variable("m_LeaveToZone12", kPredatorScene, "quit_predator");
    return c;
}

NodeContent FruitScavenger(const std::string& nodeName)
{
    NodeContent c = Content(kSampleFruitScavengerNode, nodeName);
    c.Variable("m_scavEatingFishName", kForest, "isScavEatingFish").Variable("m_fruitOnFloorName", kForest, "isFruitOnFloor");
    // The panel starts on the first of its two videos, so fruit_tree_0 must match what Numbered
    // gives for index 0; likewise fish_scavenger_0 below.
    c.Panel("m_treePanel", "fruit_tree_panel", "fruit_tree_0");
    for (std::size_t i = 0; i < 2; ++i)
        c.Video(Indexed("m_treeVideo", i), Numbered("fruit_tree", i));
    c.Panel("m_scavPanel", "fish_scavenger_panel", "fish_scavenger_0");
    for (std::size_t i = 0; i < 3; ++i)
        c.Video(Indexed("m_scavVideo", i), Numbered("fish_scavenger", i));
    // The omni's panel shows the empty clearing until the fruit brings it.
    c.Unnamed("fruit_omni_away").Panel("m_omniPanel", "fruit_omni_panel", "fruit_omni_away");
    // No panel starts on this video; the behaviour has it through this member alone.
    c.Video("m_omniVideo", "fruit_omni");
    // The minimum must not exceed the maximum: 2 and 4 cycles.
    c.Lines().Integer("m_minCycleEat", "u32", 2).Integer("m_maxCycleEat", "u32", 4);
    return c;
}

NodeContent Perch(const std::string& nodeName)
{
    NodeContent c = Content(kSamplePerchNode, nodeName);
    // Here s is part of the member's name, not an index: m_panelScav2 and m_panelScav3, with the
    // videos in m_videoScav2 and m_videoScav3. Two times seven videos and the single one of
    // scavenger 4 make fifteen.
    for (std::size_t s = 2; s <= 3; ++s) {
        const std::string n = std::to_string(s);
        c.Panel("m_panelScav" + n, "perch_scavenger" + n + "_panel", Numbered("perch_scavenger" + n, 0));
        for (std::size_t i = 0; i < 7; ++i)
            c.Video(Indexed("m_videoScav" + n, i), Numbered("perch_scavenger" + n, i));
    }
    c.Panel("m_panelScav4", "perch_scavenger4_panel", "perch_scavenger4").Video("m_videoScav4", "perch_scavenger4");
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleScavengerSequenceNode)
        return ScavengerSequence(nodeName);
    if (nodeName == kSampleRestingPredatorNode)
        return RestingPredator(nodeName);
    if (nodeName == kSampleFruitScavengerNode)
        return FruitScavenger(nodeName);
    // The perch takes whatever name is left, so a further node needs a test before this line.
    return Perch(nodeName);
}

}  // namespace

std::vector<std::string_view> SampleVorerScavengerNodeNames()
{
    return {kSampleScavengerSequenceNode, kSampleRestingPredatorNode, kSampleFruitScavengerNode, kSamplePerchNode};
}

std::vector<std::string> SampleVorerScavengerItems()
{
    return ItemsOfSampleNodes(SampleVorerScavengerNodeNames(), ContentOf);
}

void AddSampleVorerScavengerNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
