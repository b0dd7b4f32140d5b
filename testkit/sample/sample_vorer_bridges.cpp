/*
 * Describes each of three bridge nodes as a plain NodeContent, then turns that description into
 * item names or into file records. All three start from WithBridge, which supplies the panel, the
 * two videos and the two enter-node blocks, and add their own members. The description holds bare
 * names; member lines and block commands use them with the node's name and a dot in front. ItemsOf
 * and AddSampleVorerBridgeNode walk the same lists in the same order, and a change to one has to
 * be made in the other.
 */
#include "testkit/sample/sample_vorer_bridges.h"

#include <set>
#include <utility>

#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::string_view kTotem = "global.state.totem_puzzle.";
constexpr std::size_t kBones = 5;
constexpr std::size_t kLids = 14;

// Turns a bare name into its file name: "bridge_up" becomes "vorer_bridge_up.bin". The node's name
// is not part of it, so different nodes may have items of the same name.
std::string ItemOf(std::string_view name) { return "vorer_" + std::string(name) + ".bin"; }

struct Variable {
    std::string name;
    TVValueKind kind;
    // Holds a Bool as well, where any value but 0 means true.
    std::uint32_t value;
};

// What one node holds and how its lines name it.
struct NodeContent {
    // Panels with the video each shows when loaded.
    std::vector<std::pair<std::string, std::string>> panels;
    std::vector<std::string> videos;
    std::vector<std::string> rails;
    std::vector<Variable> variables;
    // The enter-node blocks, up then down, with their lines.
    std::vector<std::pair<std::string, std::vector<std::string>>> blocks;
    // The text of the behaviour's file. It refers to the entries above by full name, so each name
    // in a line needs its entry in one of the lists or must exist elsewhere.
    MemberLines lines;
};

// The bridge's panel shows its up or down video, the node's left hotspot is
// off while the bridge is up.
NodeContent WithBridge(const std::string& node)
{
    NodeContent c;
    c.panels = {{"bridge_panel", "bridge_up"}};
    c.videos = {"bridge_up", "bridge_down"};
    // Builds a block's two commands: show the given video on the bridge's panel, and switch the
    // left hotspot on (1) or off (0) by whether the way is open.
    const auto block = [&node](std::string_view video, bool way) {
        return std::vector<std::string>{"PanelSetStateVideo('" + node + "bridge_panel', '" + node + std::string(video) + "')",
                                        "HotspotEnable('" + node + "hotspot_left', " + (way ? "1" : "0") + ")"};
    };
    c.blocks = {{"enter_bridge_up", block("bridge_up", false)}, {"enter_bridge_down", block("bridge_down", true)}};
    // Index 0 is the raised bridge and index 1 the lowered one, the same order as in the blocks.
    c.lines.String("m_EnterNode[0]", node + "enter_bridge_up").String("m_EnterNode[1]", node + "enter_bridge_down");
    return c;
}

NodeContent Zone04Bridge(const std::string& node)
{
    NodeContent c = WithBridge(node);
    // This node keeps the bridge's state in a variable of its own, which starts as true. The other
    // two nodes read the shared one in the game state instead, so they add no file for it.
    c.variables = {{"bridge_is_down", TVValueKind::Bool, 1}};
    c.lines.String("m_BridgeIsDown", node + "bridge_is_down");
    return c;
}

NodeContent BoneMechanism(const std::string& node)
{
    NodeContent c = WithBridge(node);
    c.lines.String("m_BridgeIsDown", std::string(kTotem) + "is_bridge_down");
    // Each bone needs a panel, a video and a rail of its own, but its position is a game state
    // variable and gets no file. The winning numbers are 1, 22, 43, 64 and 85.
    for (std::size_t i = 0; i < kBones; ++i) {
        c.panels.emplace_back(Numbered("bone_panel", i), Numbered("bone_video", i));
        c.videos.push_back(Numbered("bone_video", i));
        c.rails.push_back(Numbered("bone_rail", i));
        c.lines.String(Indexed("m_BonesPanel", i), node + Numbered("bone_panel", i))
            .String(Indexed("m_BonesVideo", i), node + Numbered("bone_video", i))
            .String(Indexed("m_BonesGrabGeometry", i), node + Numbered("bone_rail", i))
            .String(Indexed("m_BonesGlobalState", i), std::string(kTotem) + Numbered("pos_bone", i))
            .Integer(Indexed("m_WinningNumber", i), "u32", static_cast<std::int64_t>(21 * i + 1));
    }
    for (std::size_t i = 0; i < kLids; ++i) {
        // The raised video is the only one a lid has, so every lid's panel is loaded showing it.
        c.panels.emplace_back(Numbered("lid_panel", i), Numbered("lid_raised", i));
        c.videos.push_back(Numbered("lid_raised", i));
        c.lines.String(Indexed("m_BoiteAPainPanels", i), node + Numbered("lid_panel", i))
            .String(Indexed("m_BoiteAPainLeve", i), node + Numbered("lid_raised", i));
    }
    c.panels.emplace_back("handle_panel", "handle_video");
    c.panels.emplace_back("counterweight_panel", "counterweight_video");
    c.videos.insert(c.videos.end(), {"handle_video", "counterweight_video"});
    // The bridge lines in this chain reuse the panel and the videos from WithBridge, with the
    // raised bridge as the loose video and the lowered one as the winning video. They add no new
    // items.
    c.lines.String("m_HandlePanel", node + "handle_panel")
        .String("m_HandleVideoWin", node + "handle_video")
        .String("m_contrepoid_panel", node + "counterweight_panel")
        .String("m_contrepoid_panel_state", node + "counterweight_video")
        .String("m_h_to_w2_z06_n011", node + "hotspot_right")
        .String("m_BridgePanel[0]", node + "bridge_panel")
        .String("m_BridgeVideoLoose", node + "bridge_up")
        .String("m_BridgeVideoWin", node + "bridge_down")
        .F32("m_BonesBlockingRailMax", 0.95f)
        .F32("m_HandleBlockingPos", 0.4f)
        .F32("m_HandleBlockingPosAlreadyWin", 0.8f)
        .Integer("m_WinningDelta", "u32", 5);
    // The number of key frames follows the table's size, so the variables and the lines that name
    // them grow together.
    for (std::size_t i = 0; i < std::size(kSampleCounterweightKeyFrames); ++i) {
        c.variables.push_back({Numbered("counterweight_kf", i), TVValueKind::U32, kSampleCounterweightKeyFrames[i]});
        c.lines.String(Indexed("m_contrepoid_panel_state_kf", i), node + Numbered("counterweight_kf", i));
    }
    return c;
}

NodeContent Crossing(const std::string& node)
{
    NodeContent c = WithBridge(node);
    c.lines.String("m_BridgeIsDown", std::string(kTotem) + "is_bridge_down")
        .String("m_MovingFromZ6N20ToZ6N30", node + "hotspot_right");
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    const std::string node = nodeName + ".";
    if (nodeName == kSampleZone04BridgeNode)
        return Zone04Bridge(node);
    if (nodeName == kSampleBoneNode)
        return BoneMechanism(node);
    // Any name that is neither of the two above ends up here, so the caller has to pass one of the
    // three listed nodes.
    return Crossing(node);
}

std::string BehaviourItem(std::string_view nodeName)
{
    return "ai/" + std::string(nodeName) + "/" + std::string(nodeName) + ".ai";
}

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    // Videos come before the panels that show them, and the behaviour that names everything comes
    // last. The timing file is left out because it is not an object item.
    const NodeContent content = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const std::string& video : content.videos)
        items.push_back(ItemOf(video));
    for (const auto& [panel, source] : content.panels)
        items.push_back(ItemOf(panel));
    for (const std::string& rail : content.rails)
        items.push_back(ItemOf(rail));
    for (const Variable& variable : content.variables)
        items.push_back(ItemOf(variable.name));
    for (const auto& [block, lines] : content.blocks)
        items.push_back(ItemOf(block));
    items.push_back(BehaviourItem(nodeName));
    return items;
}

std::vector<std::byte> VariableRecord(const Variable& variable)
{
    // The cell is created with its kind first, and the setter has to fit that kind. Only Bool and
    // U32 occur in the contents above; another kind would need its own branch.
    TVValue cell(variable.kind);
    if (variable.kind == TVValueKind::Bool)
        cell.SetBool(variable.value != 0);
    else
        cell.SetU32(variable.value);
    return ObjectRecord(kStateVariableTypeId, StateVariableRecord(variable.name, cell));
}

}  // namespace

std::vector<std::string_view> SampleVorerBridgeNodeNames()
{
    return {kSampleZone04BridgeNode, kSampleBoneNode, kSampleCrossingNode};
}

std::vector<std::string> SampleVorerBridgeItems()
{
    // In each node's load order; an item two nodes share is listed once,
    // where the first of them has it.
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVorerBridgeNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleVorerBridgeNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    // A single timing file serves all the node's videos: each video record below names the same
    // path without ".alt". A different length for one video would need a second file.
    nodeFiles.push_back(
        {"video/vorer_bridge.bik.alt", WriteAltFile({kSampleVorerVideoFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    const auto add = [&nodeFiles](std::string_view name, std::vector<std::byte> record) {
        nodeFiles.push_back({ItemOf(name), std::move(record), {}, {}});
    };
    for (const std::string& video : content.videos)
        add(video, ObjectRecord(kVideoTypeId, VideoRecord({video, "/node/video/vorer_bridge.bik", 0, 0, 0, {}})));
    for (std::size_t i = 0; i < content.panels.size(); ++i) {
        const auto& [panel, source] = content.panels[i];
        VideoSurfaceFields fields;
        fields.name = panel;
        // The source is given by its full name, node and dot included, while the record's own name
        // stays bare.
        fields.sourcePath = nodeName + "." + source;
        // Rows in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.5f + static_cast<float>(i % 6), 5, 2.0f - 0.8f * static_cast<float>(i / 6)};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(panel, ObjectRecord(kVideoSurfaceTypeId, VideoSurfaceRecord(fields)));
    }
    for (std::size_t i = 0; i < content.rails.size(); ++i) {
        // Each bone's rail runs upwards beside its panel.
        RailData rail;
        rail.name = content.rails[i];
        // The bridge's panel has index 0, so bone i's panel has index i + 1 and its rail stands
        // one unit to the left: panel 1 is placed at x = -1.5, rail 0 at x = -2.5. Another panel
        // before the bones would shift the panels but not the rails.
        const float x = -2.5f + static_cast<float>(i);
        // Two points, one unit apart in height, with times 0 and 1. At y = 4.5 the rail is nearer
        // to the start view than the panels at y = 5.
        rail.points = {{{x, 4.5f, 1.0f}, {}, {}, 0}, {{x, 4.5f, 2.0f}, {}, {}, 1}};
        add(rail.name, ObjectRecord(kRailTypeId, RailRecord(rail)));
    }
    for (const Variable& variable : content.variables)
        add(variable.name, VariableRecord(variable));
    for (const auto& [block, lines] : content.blocks)
        add(block, CommandBlockRecord(block, lines));
    // Added last, when all the items its lines name are already in the list.
    nodeFiles.push_back({BehaviourItem(nodeName), content.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
