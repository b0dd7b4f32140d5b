#include "testkit/sample/sample_vizev_nodes.h"

#include <algorithm>
#include <set>

#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_vizev_console.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::string_view kState = "global.state.revavo_general.";

std::string ItemOf(std::string_view name)
{
    return "vizev_" + std::string(name) + ".bin";
}

std::string Indexed(std::string_view name, std::size_t index)
{
    return std::string(name) + "[" + std::to_string(index) + "]";
}

std::string Numbered(std::string_view name, std::size_t index)
{
    return std::string(name) + "_" + std::to_string(index);
}

// What one node holds and how its lines name it.
struct NodeContent {
    // Panels with the video each shows when loaded.
    std::vector<std::pair<std::string, std::string>> panels;
    std::vector<std::string> videos;
    // Key-frame variables with the table entry they give.
    std::vector<std::pair<std::string, std::size_t>> keyFrames;
    MemberLines lines;
};

NodeContent UpperCallButton(const std::string& node)
{
    NodeContent c;
    c.panels = {{"callbutton_panel", "callbutton_state"}, {"door_panel_0", "callbutton_state"},
                {"door_panel_1", "callbutton_state"}};
    c.videos = {"callbutton_state", "door_state_0", "door_state_1"};
    c.keyFrames = {{"door_kf_0", 0}, {"door_kf_1", 1}};
    c.lines.String("m_elevator_state_variable", std::string(kState) + "elevator_state")
        .String("m_callbutton_panel", node + "callbutton_panel")
        .String("m_callbutton_panel_state", node + "callbutton_state")
        .String("m_h_to_w3_z01_n200", node + "hotspot_right");
    for (std::size_t i = 0; i < 2; ++i)
        c.lines.String(Indexed("m_ascenseur_panel", i), node + Numbered("door_panel", i))
            .String(Indexed("m_ascenseur_panel_state", i), node + Numbered("door_state", i))
            .String(Indexed("m_ascenseur_panel_state_kf", i), node + Numbered("door_kf", i));
    return c;
}

NodeContent Shaft(const std::string& node)
{
    NodeContent c;
    c.panels = {{"callbutton_panel", "callbutton_state"}};
    c.videos = {"callbutton_state"};
    c.lines.String("m_elevator_blocked_up_variable", std::string(kState) + "elevatorblockedUp")
        .String("m_callbutton_panel", node + "callbutton_panel")
        .String("m_callbutton_panel_state", node + "callbutton_state")
        .String("m_h_to_w3_z01_n250", node + "hotspot_left")
        .String("m_h_to_w3_z01_n081", node + "hotspot_right");
    for (std::size_t j = 0; j < 4; ++j) {
        c.panels.emplace_back(Numbered("cab_panel", j), Numbered("cab_state_" + std::to_string(j), 0));
        c.lines.String(Indexed("m_ascenseur_panel", j), node + Numbered("cab_panel", j));
        for (std::size_t k = 0; k < 2; ++k) {
            const std::string video = Numbered("cab_state_" + std::to_string(j), k);
            c.videos.push_back(video);
            c.lines.String(Indexed(Indexed("m_ascenseur_panel_state", j), k), node + video);
        }
    }
    return c;
}

NodeContent MiddleCallButton(const std::string& node)
{
    NodeContent c;
    c.panels = {{"callbutton_panel", "callbutton_video"}, {"cab_half_panel_1", "callbutton_video"},
                {"cab_half_panel_2", "callbutton_video"}};
    c.videos = {"callbutton_video", "descend_video_1", "descend_video_2"};
    c.keyFrames = {{"descend_end_kf_1", 7}, {"descend_end_kf_2", 8}};
    c.lines.String("m_global_elevator_state", std::string(kState) + "elevator_state")
        .String("m_callbutton_panel", node + "callbutton_panel")
        .String("m_callbutton_panel_video", node + "callbutton_video")
        .String("m_h_to_w3_z02_n010", node + "hotspot_right");
    for (std::size_t i = 1; i <= 2; ++i) {
        const std::string half = "m_ascenseur0" + std::to_string(i) + "_panel";
        c.lines.String(half, node + Numbered("cab_half_panel", i))
            .String(half + "_descend_video", node + Numbered("descend_video", i))
            .String(half + "_descend_video_kf_end", node + Numbered("descend_end_kf", i));
    }
    return c;
}

NodeContent OpenedChest(const std::string& node)
{
    NodeContent c;
    c.panels = {{"bolt_panel", "bolt_state"}, {"chest_panel", "chest_state"}, {"clue_panel", "clue_state"}};
    c.videos = {"bolt_state", "chest_state", "clue_state"};
    c.lines.String("m_boulon_position_variable", std::string(kState) + "w3_z03_boulon_position")
        .String("m_panel[0]", node + "bolt_panel")
        .String("m_panel_state[0]", node + "bolt_state")
        .String("m_panel[1]", node + "chest_panel")
        .String("m_panel_state[1]", node + "chest_state")
        .String("m_indice_panel", node + "clue_panel")
        .String("m_indice_panel_state", node + "clue_state")
        .Integer("m_default_layer_index", "s32", 4);
    return c;
}

NodeContent PrisonDoor(const std::string& node)
{
    NodeContent c;
    c.lines.String("m_door_opened_variable", std::string(kState) + "prisondoor_opened")
        .String("m_h_to_w3_z05_n040", node + "hotspot_right");
    for (std::size_t i = 0; i < 3; ++i) {
        c.panels.emplace_back(Numbered("door_panel", i), "door_state_0");
        c.videos.push_back(Numbered("door_state", i));
        c.lines.String(Indexed("m_prisondoor_panel", i), node + Numbered("door_panel", i))
            .String(Indexed("m_prisondoor_panel_state", i), node + Numbered("door_state", i));
    }
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    const std::string node = nodeName + ".";
    if (nodeName == kSampleUpperCallNode)
        return UpperCallButton(node);
    if (nodeName == kSampleShaftNode)
        return Shaft(node);
    if (nodeName == kSampleMiddleCallNode)
        return MiddleCallButton(node);
    if (nodeName == kSampleChestNode)
        return OpenedChest(node);
    return PrisonDoor(node);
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
    for (const auto& [panel, source] : content.panels)
        items.push_back(ItemOf(panel));
    for (const auto& [frame, index] : content.keyFrames)
        items.push_back(ItemOf(frame));
    items.push_back(BehaviourItem(nodeName));
    return items;
}

}  // namespace

std::vector<std::string_view> SampleVizevNodeNames()
{
    return {kSampleUpperCallNode, kSampleShaftNode, kSampleMiddleCallNode, kSampleChestNode, kSamplePrisonDoorNode};
}

std::uint32_t SampleVizevKeyFrame(std::size_t index)
{
    return static_cast<std::uint32_t>(2 * index + 3);
}

std::vector<std::string> SampleVizevNodeItems()
{
    // In each node's load order; an item two nodes share is listed once,
    // where the first of them has it.
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVizevNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleVizevNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    nodeFiles.push_back(
        {"video/vizev_state.bik.alt", WriteAltFile({kSampleVizevStateFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    const auto add = [&nodeFiles](std::string_view name, std::uint32_t typeId, std::span<const std::byte> record) {
        nodeFiles.push_back({ItemOf(name), ObjectRecord(static_cast<std::int32_t>(typeId), record), {}, {}});
    };
    for (const std::string& video : content.videos)
        add(video, kVideoTypeId, VideoRecord({video, "/node/video/vizev_state.bik", 0, 0, 0, {}}));
    for (std::size_t i = 0; i < content.panels.size(); ++i) {
        const auto& [panel, source] = content.panels[i];
        VideoSurfaceFields fields;
        fields.name = panel;
        fields.sourcePath = nodeName + "." + source;
        // A row in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.5f + static_cast<float>(i % 6), 5, 2.0f - 1.0f * static_cast<float>(i / 6)};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(panel, kVideoSurfaceTypeId, VideoSurfaceRecord(fields));
    }
    for (const auto& [frame, index] : content.keyFrames)
        nodeFiles.push_back({ItemOf(frame), SampleKeyFrameVariable(frame, SampleVizevKeyFrame(index)), {}, {}});
    nodeFiles.push_back({BehaviourItem(nodeName), content.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
