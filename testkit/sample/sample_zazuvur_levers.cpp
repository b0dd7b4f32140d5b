#include "testkit/sample/sample_zazuvur_levers.h"

#include <set>

#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/video_writer.h"
#include "testkit/widget_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::int32_t kQuadWidgetTypeId = 48;
constexpr std::string_view kGeneral = "global.state.zazuvur_general.";
constexpr std::string_view kRail = "lever_track";

std::string ItemOf(std::string_view name)
{
    return "zazuvur_" + std::string(name) + ".bin";
}

struct NodeContent {
    std::vector<std::string> videos;
    std::vector<std::string> panels;
    std::vector<std::string> widgets;
    std::string keyFrame;
    MemberLines lines;
};

NodeContent Lever(const std::string& node, std::string_view panelMember, std::string_view videoMember,
                  std::string_view railMember)
{
    NodeContent c;
    c.videos = {"lever_state"};
    c.panels = {"lever_panel"};
    c.lines.String(panelMember, node + "lever_panel")
        .String(videoMember, node + "lever_state")
        .String(railMember, node + std::string(kRail));
    return c;
}

NodeContent Iris(const std::string& node)
{
    NodeContent c = Lever(node, "m_lever_panel", "m_lever_panel_state", "m_rail");
    c.videos.push_back("iris_state");
    c.panels.push_back("iris_panel");
    c.keyFrame = "iris_open_kf";
    c.lines.F32("m_railSensitivity", 1.0f)
        .String("m_iris_panel", node + "iris_panel")
        .String("m_iris_panel_state", node + "iris_state")
        .String("m_iris_panel_state_kf", node + c.keyFrame)
        .String("m_irisOpenVariable", std::string(kGeneral) + "z01_n020_door_open")
        .String("m_h_to_w1_z02_n010", node + "hotspot_right");
    for (std::size_t i = 0; i < 3; ++i) {
        c.widgets.push_back(Numbered("bar_widget", i));
        c.lines.String(Indexed("m_game_interface_bar_widgets", i), node + c.widgets.back());
    }
    return c;
}

NodeContent Dome(const std::string& node)
{
    NodeContent c = Lever(node, "m_lever_panel", "m_lever_panel_state", "m_rail");
    c.videos.insert(c.videos.end(), {"dome_closed", "dome_open"});
    c.panels.push_back("dome_panel");
    c.lines.F32("m_railSensitivity", 1.0f)
        .String("m_domeDoorOpen_variable", std::string(kGeneral) + "dome_door_open")
        .String("m_dome_panel", node + "dome_panel")
        .String("m_dome_panel_state[0]", node + "dome_closed")
        .String("m_dome_panel_state[1]", node + "dome_open");
    return c;
}

NodeContent Bridge(const std::string& node)
{
    NodeContent c = Lever(node, "m_LeverPanel", "m_LeverVideo", "m_LeverGrabGeometry");
    c.lines.F32("m_LeverBlockedDelta", kSampleBridgeLeverDelta)
        .String("m_hotspotToRight", node + "hotspot_right")
        .String("m_hotspotToLeft", node + "hotspot_left")
        .String("m_bridgeAtRight_variable", std::string(kGeneral) + "bridge_at200");
    for (std::size_t i = 0; i < 3; ++i) {
        c.panels.push_back(Numbered("bridge_panel", i));
        c.lines.String(Indexed("m_BridgePanel", i), node + c.panels.back());
        for (std::size_t j = 0; j < 2; ++j) {
            c.videos.push_back(Numbered(Numbered("bridge_video", i), j));
            c.lines.String(Indexed(Indexed("m_BridgeVideo", i), j), node + c.videos.back());
        }
    }
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    const std::string node = nodeName + ".";
    if (nodeName == kSampleIrisNode)
        return Iris(node);
    if (nodeName == kSampleDomeNode)
        return Dome(node);
    return Bridge(node);
}

std::string BehaviourItem(std::string_view nodeName)
{
    return "ai/" + std::string(nodeName) + "/" + std::string(nodeName) + ".ai";
}

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const std::string& video : content.videos)
        items.push_back(ItemOf(video));
    for (const std::string& panel : content.panels)
        items.push_back(ItemOf(panel));
    items.push_back(ItemOf(kRail));
    if (!content.keyFrame.empty())
        items.push_back(ItemOf(content.keyFrame));
    for (const std::string& widget : content.widgets)
        items.push_back(ItemOf(widget));
    items.push_back(BehaviourItem(nodeName));
    return items;
}

std::vector<std::byte> LeverRail()
{
    RailData rail;
    rail.name = std::string(kRail);
    rail.points = {{{-1, 5, 0}, {}, {0.5f, 0, 0}, 0}, {{1, 5, 0}, {-0.5f, 0, 0}, {}, 1}};
    return ObjectRecord(kRailTypeId, RailRecord(rail));
}

std::vector<std::byte> KeyFrame(std::string_view name, std::uint32_t frame)
{
    TVValue cell(TVValueKind::U32);
    cell.SetU32(frame);
    return ObjectRecord(kStateVariableTypeId, StateVariableRecord(name, cell));
}

}  // namespace

std::vector<std::string_view> SampleZazuvurLeverNodeNames()
{
    return {kSampleIrisNode, kSampleDomeNode, kSampleBridgeNode};
}

std::vector<std::string> SampleZazuvurLeverItems()
{
    // An item two nodes share is listed once, where the first of them has it.
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleZazuvurLeverNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleZazuvurLevers(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    nodeFiles.push_back(
        {"video/zazuvur_lever.bik.alt", WriteAltFile({kSampleLeverVideoFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    const auto add = [&nodeFiles](std::string_view name, std::int32_t typeId, std::span<const std::byte> record) {
        nodeFiles.push_back({ItemOf(name), ObjectRecord(typeId, record), {}, {}});
    };
    for (const std::string& video : content.videos)
        add(video, static_cast<std::int32_t>(kVideoTypeId),
            VideoRecord({video, "/node/video/zazuvur_lever.bik", 0, 0, 0, {}}));
    for (std::size_t i = 0; i < content.panels.size(); ++i) {
        VideoSurfaceFields fields;
        fields.name = content.panels[i];
        // A row in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.5f + static_cast<float>(i % 6), 5, 2.0f - 1.0f * static_cast<float>(i / 6)};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(content.panels[i], static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields));
    }
    nodeFiles.push_back({ItemOf(kRail), LeverRail(), {}, {}});
    if (!content.keyFrame.empty())
        nodeFiles.push_back({ItemOf(content.keyFrame), KeyFrame(content.keyFrame, kSampleIrisOpenFrame), {}, {}});
    for (std::size_t i = 0; i < content.widgets.size(); ++i)
        add(content.widgets[i], kQuadWidgetTypeId,
            QuadWidgetRecord({content.widgets[i], 10.0f + 40.0f * static_cast<float>(i), 10, 32, 32}, {"", "", "", ""}));
    nodeFiles.push_back({BehaviourItem(nodeName), content.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
