/*
 * Describes three nodes built around the same lever. Lever creates the content, opens the node's
 * behaviour and adds panel, video and rail; Iris, Dome and Bridge then add their own members to
 * that still open behaviour. ContentOf picks the builder by name, for the item listing as well as
 * for the files.
 */
#include "testkit/sample/sample_zazuvur_levers.h"

#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/widget_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kQuadWidgetTypeId = 48;
constexpr std::string_view kGeneral = "global.state.zazuvur_general.";
constexpr std::string_view kRail = "lever_track";

using NodeContent = SampleNodeContent;

// The lever every node has: its panel and video, its rail across the view.
NodeContent Lever(const std::string& nodeName, std::string_view panelMember, std::string_view videoMember,
                  std::string_view railMember)
{
    // The lever is added before anything else, so its panel is the first one in the layout of each
    // node.
    NodeContent c(nodeName, {"zazuvur_", "zazuvur_lever", kSampleLeverVideoFrames, {-2.5f, 1.0f, 2.0f, 1.0f}});
    c.Behaviour(nodeName);
    c.Panel(panelMember, "lever_panel").Video(videoMember, "lever_state");
    // The rail runs level from x -1 to 1, five units in front of the start view.
    c.Rail(railMember, std::string(kRail), SmoothRailPoints({-1, 5, 0}, {1, 5, 0}, {0.5f, 0, 0}));
    return c;
}

NodeContent Iris(const std::string& nodeName)
{
    NodeContent c = Lever(nodeName, "m_lever_panel", "m_lever_panel_state", "m_rail");
    c.Lines().F32("m_railSensitivity", 1.0f);
    c.Panel("m_iris_panel", "iris_panel").Video("m_iris_panel_state", "iris_state");
    c.KeyFrame("m_iris_panel_state_kf", "iris_open_kf", kSampleIrisOpenFrame);
    c.Variable("m_irisOpenVariable", kGeneral, "z01_n020_door_open").Name("m_h_to_w1_z02_n010", "hotspot_right");
    // The widgets start at x 10, 50 and 90; being 32 wide, they leave gaps of 8. The one string
    // names both the object and its record, so the two cannot differ.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string widget = Numbered("bar_widget", i);
        c.Object(Indexed("m_game_interface_bar_widgets", i), widget,
                 ObjectRecord(kQuadWidgetTypeId, QuadWidgetRecord({widget, 10.0f + 40.0f * static_cast<float>(i), 10, 32, 32},
                                                                  {"", "", "", ""})));
    }
    return c;
}

NodeContent Dome(const std::string& nodeName)
{
    NodeContent c = Lever(nodeName, "m_lever_panel", "m_lever_panel_state", "m_rail");
    c.Lines().F32("m_railSensitivity", 1.0f);
    c.Variable("m_domeDoorOpen_variable", kGeneral, "dome_door_open");
    // One panel has two videos, index 0 for the closed dome and index 1 for the open one.
    c.Panel("m_dome_panel", "dome_panel").Video("m_dome_panel_state[0]", "dome_closed");
    c.Video("m_dome_panel_state[1]", "dome_open");
    return c;
}

NodeContent Bridge(const std::string& nodeName)
{
    // This behaviour spells its lever members differently and calls the rail a grab geometry,
    // which is why Lever takes the member names as arguments.
    NodeContent c = Lever(nodeName, "m_LeverPanel", "m_LeverVideo", "m_LeverGrabGeometry");
    c.Lines().F32("m_LeverBlockedDelta", kSampleBridgeLeverDelta);
    c.Name("m_hotspotToRight", "hotspot_right").Name("m_hotspotToLeft", "hotspot_left");
    c.Variable("m_bridgeAtRight_variable", kGeneral, "bridge_at200");
    // Each panel is followed by its own two videos, six in all, with the panel as first index and
    // the video as second.
    for (std::size_t i = 0; i < 3; ++i) {
        c.Panel(Indexed("m_BridgePanel", i), Numbered("bridge_panel", i));
        for (std::size_t j = 0; j < 2; ++j)
            c.Video(Indexed(Indexed("m_BridgeVideo", i), j), Numbered(Numbered("bridge_video", i), j));
    }
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleIrisNode)
        return Iris(nodeName);
    if (nodeName == kSampleDomeNode)
        return Dome(nodeName);
    // The bridge is the fallback for any name that is not the iris or the dome.
    return Bridge(nodeName);
}

}  // namespace

std::vector<std::string_view> SampleZazuvurLeverNodeNames()
{
    return {kSampleIrisNode, kSampleDomeNode, kSampleBridgeNode};
}

std::vector<std::string> SampleZazuvurLeverItems()
{
    return ItemsOfSampleNodes(SampleZazuvurLeverNodeNames(), ContentOf);
}

void AddSampleZazuvurLevers(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    // The name must be one of SampleZazuvurLeverNodeNames, as it goes to ContentOf without a
    // check.
    ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
