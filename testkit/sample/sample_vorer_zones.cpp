#include "testkit/sample/sample_vorer_zones.h"

#include <set>
#include <utility>

#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::string_view kGeneral = "global.state.dozivaz_general.";
constexpr std::string_view kComm1 = "global.state.comm1_puzzle.";

std::string ItemOf(std::string_view name) { return "vorer_zone_" + std::string(name) + ".bin"; }
std::string Indexed(std::string_view name, std::size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }
std::string Numbered(std::string_view name, std::size_t i) { return std::string(name) + "_" + std::to_string(i); }
std::string BehaviourItem(std::string_view key) { return "ai/" + std::string(key) + "/" + std::string(key) + ".ai"; }

struct Behaviour {
    std::string key;
    MemberLines lines;
};

// What one node holds; the lines name its objects under the node's name.
class NodeContent {
public:
    explicit NodeContent(const std::string& nodeName) : m_node(nodeName + ".") {}

    // A panel showing `video` when loaded, named by `member`.
    NodeContent& Panel(std::string_view member, const std::string& panel, const std::string& video)
    {
        panels.emplace_back(panel, video);
        return Name(member, panel);
    }
    NodeContent& Video(std::string_view member, const std::string& video)
    {
        if (videoNames.insert(video).second)
            videos.push_back(video);
        return Name(member, video);
    }
    NodeContent& Rail(std::string_view member, const std::string& rail)
    {
        rails.push_back(rail);
        return Name(member, rail);
    }
    NodeContent& Link(std::string_view member, const std::string& link)
    {
        links.push_back(link);
        return Name(member, link);
    }
    NodeContent& KeyFrame(std::string_view member, const std::string& variable, std::uint32_t frame)
    {
        keyFrames.emplace_back(variable, frame);
        return Name(member, variable);
    }
    // A member naming an object of the node the sample has already (a hotspot).
    NodeContent& Name(std::string_view member, std::string_view object)
    {
        Lines().String(member, m_node + std::string(object));
        return *this;
    }
    NodeContent& Variable(std::string_view member, std::string_view group, std::string_view variable)
    {
        Lines().String(member, std::string(group) + std::string(variable));
        return *this;
    }
    NodeContent& Behaviour(std::string_view key)
    {
        behaviours.push_back({std::string(key), {}});
        return *this;
    }
    MemberLines& Lines() { return behaviours.back().lines; }

    std::vector<std::pair<std::string, std::string>> panels;
    std::vector<std::string> videos;
    std::set<std::string> videoNames;
    std::vector<std::string> rails;
    std::vector<std::string> links;
    std::vector<std::pair<std::string, std::uint32_t>> keyFrames;
    std::vector<struct Behaviour> behaviours;

private:
    std::string m_node;
};

NodeContent FogHorn(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Behaviour("w2_z02_n010");
    c.Panel("m_foghorn_panel", "foghorn_panel", "foghorn").Video("m_foghorn_panel_video", "foghorn");
    c.Panel("m_linkingbook_panel", "book_panel", "book").Video("m_linkingbook_panel_video", "book");
    c.Video("m_linkingbook_panel_texture", "book_picture");
    c.Panel("m_mailbox_panel", "mailbox_panel", "mailbox").Video("m_mailbox_panel_video", "mailbox");
    c.KeyFrame("m_mailbox_last_frame", "mailbox_closed_kf", kSampleMailboxClosedFrame);
    c.Link("m_fogHornHotspot", "foghorn_link").Link("m_mailboxHotspot", "mailbox_link");
    c.Rail("m_fogHornRail", "foghorn_rail").Rail("m_mailboxRail", "mailbox_rail");
    c.Name("m_h_to_w2_z02_n011", "hotspot_left").Name("m_h_to_w2_z02_n012", "hotspot_right");
    c.Variable("m_podiumup_variable", kGeneral, "linking_chamber_podium_up");
    c.Variable("m_mailBox_open_variable", kGeneral, "linking_chamber_mailbox_open");
    c.Behaviour("w2_z02_breaking_wall");
    c.Panel("m_wall_panel", "wall_panel", "wall").Video("m_wall_panel_video", "wall");
    c.KeyFrame("m_wall_panel_video_kf", "wall_broken_kf", kSampleWallBrokenFrame);
    c.Variable("m_wall_broken_variable", kGeneral, "linking_chamber_wall_broken");
    c.Name("m_h_to_w2_z02_n013", "hotspot_left");
    c.Behaviour("w2_z02_electricsnd");
    c.Lines()
        .String("m_electric_sound", "shared.sound." + std::string(kSampleElectricHum))
        .F32("m_min_timer_length", 2000.0f)
        .F32("m_max_timer_length", 5000.0f);
    return c;
}

NodeContent Rock(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Behaviour("w2_z02_n070");
    c.Name("m_h_to_w2_z02_n071", "hotspot_left");
    c.Panel("m_rock_panel", "rock_panel", "rock_0");
    for (std::size_t i = 0; i < 2; ++i)
        c.Video(Indexed("m_rock_panel_state", i), Numbered("rock", i));
    c.KeyFrame("m_rock_panel_state_kf", "rock_kf", 1);
    c.Panel("m_crab_panel", "crab_panel", "crab").Video("m_crab_panel_state", "crab");
    c.Rail("m_rock_rail", "rock_rail").Link("m_rock_hotspot", "rock_link");
    c.Variable("m_rock_pulledVariable", kGeneral, "roche_pushed");
    c.Variable("m_crab_stateVariable", kGeneral, "w2_z02_n070_crab_state");
    return c;
}

NodeContent Omnis(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Behaviour("w2_z03_n020_070_072");
    c.Variable("m_isPlayerSendWarningVariable", kComm1, "isPlayerSendWarning");
    constexpr std::size_t kClips[] = {7, 5, 5};
    for (std::size_t panel = 0; panel < 3; ++panel) {
        const std::string clips = "omni" + std::to_string(panel + 1);
        c.Panel(Indexed("m_panelOmni", panel), Numbered("omni_panel", panel), Numbered(clips, 0));
        for (std::size_t i = 0; i < kClips[panel]; ++i)
            c.Video(Indexed("m_videoOmni" + std::to_string(panel + 1), i), Numbered(clips, i));
    }
    c.Behaviour("w2_z03_n070");
    c.Variable("m_plan_derouleVariable", kComm1, "isPlanDeroule");
    for (std::size_t i = 0; i < 3; ++i) {
        c.Variable(Indexed("m_posWheelName", i), kComm1, "posWheel" + std::to_string(i + 1));
        c.Panel(Indexed("m_panelWheel", i), Numbered("wheel_panel", i), Numbered("wheel", i));
        c.Video(Indexed("m_videoWheel", i), Numbered("wheel", i));
    }
    c.Name("m_h_to_w2_z03_n100", "hotspot_right");
    c.Panel("m_plan_panel", "plan_panel", "plan").Video("m_plan_panel_state", "plan");
    c.KeyFrame("m_plan_panel_state_kf", "plan_kf", kSamplePlanUnrolledFrame);
    c.Rail("m_plan_rail", "plan_rail").Link("m_plan_hotspot", "plan_link");
    c.Lines().Integer("m_plan_fps", "u32", 10);
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleFogHornNode)
        return FogHorn(nodeName);
    if (nodeName == kSampleRockNode)
        return Rock(nodeName);
    return Omnis(nodeName);
}

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent c = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const auto* names : {&c.videos, &c.rails, &c.links})
        for (const std::string& name : *names)
            items.push_back(ItemOf(name));
    for (const auto& [panel, video] : c.panels)
        items.push_back(ItemOf(panel));
    for (const auto& [variable, frame] : c.keyFrames)
        items.push_back(ItemOf(variable));
    for (const struct Behaviour& b : c.behaviours)
        items.push_back(BehaviourItem(b.key));
    return items;
}

}  // namespace

std::vector<std::string_view> SampleVorerZoneNodeNames() { return {kSampleFogHornNode, kSampleRockNode, kSampleOmniNode}; }

std::vector<std::string> SampleVorerZoneItems()
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVorerZoneNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

std::vector<std::string> SampleVorerZoneSounds(std::string_view nodeName)
{
    if (nodeName == kSampleFogHornNode)
        return {std::string(kSampleElectricHum)};
    return {};
}

void AddSampleVorerZoneNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent c = ContentOf(nodeName);
    nodeFiles.push_back(
        {"video/vorer_zones.bik.alt", WriteAltFile({kSampleVorerZoneVideoFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    const auto add = [&nodeFiles](std::string_view name, std::vector<std::byte> record) {
        nodeFiles.push_back({ItemOf(name), std::move(record), {}, {}});
    };
    for (const std::string& video : c.videos)
        add(video, ObjectRecord(kVideoTypeId, VideoRecord({video, "/node/video/vorer_zones.bik", 0, 0, 0, {}})));
    for (std::size_t i = 0; i < c.rails.size(); ++i) {
        RailData rail;
        rail.name = c.rails[i];
        const float x = -1.5f + static_cast<float>(i);
        rail.points = {{{x, 4.5f, -1.0f}, {}, {}, 0}, {{x, 4.5f, 0.0f}, {}, {}, 1}};
        add(rail.name, ObjectRecord(kRailTypeId, RailRecord(rail)));
    }
    for (const std::string& link : c.links)
        add(link, ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(link, "")));
    for (std::size_t i = 0; i < c.panels.size(); ++i) {
        const auto& [panel, source] = c.panels[i];
        VideoSurfaceFields fields;
        fields.name = panel;
        fields.sourcePath = nodeName + "." + source;
        // Rows in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.5f + static_cast<float>(i % 6), 5, 2.0f - 0.7f * static_cast<float>(i / 6)};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(panel, ObjectRecord(kVideoSurfaceTypeId, VideoSurfaceRecord(fields)));
    }
    for (const auto& [variable, frame] : c.keyFrames) {
        TVValue cell(TVValueKind::U32);
        cell.SetU32(frame);
        add(variable, ObjectRecord(kStateVariableTypeId, StateVariableRecord(variable, cell)));
    }
    for (const struct Behaviour& b : c.behaviours)
        nodeFiles.push_back({BehaviourItem(b.key), b.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
