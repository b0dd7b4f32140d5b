#include "testkit/sample/sample_zazuvur_study_garden.h"

#include <array>
#include <set>

#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kInterpolatorTypeId = 14;
constexpr std::int32_t kLightsetTypeId = 20;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::string_view kRail = "desk_rail";
constexpr std::string_view kVideoFile = "zazuvur_puzzle.bik";
constexpr std::size_t kRows = 6;
constexpr std::size_t kGaugeFrames = 11;

std::string ItemOf(std::string_view name)
{
    return "zazuvur_" + std::string(name) + ".bin";
}

struct FrameVariable {
    std::string name;
    std::uint32_t frame;
};

struct NodeContent {
    std::vector<std::string> videos;
    std::vector<std::string> panels;
    bool rail = false;
    std::vector<std::string> lightsets;  // each after its "<name>_source"
    std::vector<FrameVariable> frames;
    MemberLines lines;
};

class ContentWriter {
public:
    explicit ContentWriter(const std::string& nodeName) : m_node(nodeName + ".") {}

    ContentWriter& Panel(std::string_view member, std::string name)
    {
        m_c.lines.String(member, m_node + name);
        m_c.panels.push_back(std::move(name));
        return *this;
    }
    ContentWriter& Video(std::string_view member, std::string name)
    {
        m_c.lines.String(member, m_node + name);
        m_c.videos.push_back(std::move(name));
        return *this;
    }
    ContentWriter& Frame(std::string_view member, std::string name, std::uint32_t frame)
    {
        m_c.lines.String(member, m_node + name);
        m_c.frames.push_back({std::move(name), frame});
        return *this;
    }
    ContentWriter& Lightset(std::string_view member, std::string name)
    {
        m_c.lines.String(member, m_node + name);
        m_c.lightsets.push_back(std::move(name));
        return *this;
    }
    ContentWriter& Rail(std::string_view member)
    {
        m_c.rail = true;
        m_c.lines.String(member, m_node + std::string(kRail));
        return *this;
    }
    ContentWriter& State(std::string_view member, std::string_view path)
    {
        m_c.lines.String(member, "global.state." + std::string(path));
        return *this;
    }
    MemberLines& Lines() { return m_c.lines; }
    NodeContent Done() { return std::move(m_c); }

private:
    std::string m_node;
    NodeContent m_c;
};

NodeContent Desk(const std::string& nodeName)
{
    ContentWriter w(nodeName);
    w.State("m_LampCurrentRailPositionVariable", "zazuvur_general.davur_desk_lamp_position");
    for (std::size_t i = 0; i < 2; ++i)
        w.Lightset(Indexed("m_lampLightSet", i), Numbered("desk_lamp_light", i));
    w.Panel("m_lamp_panel", "desk_lamp_panel").Video("m_lamp_panel_state", "desk_lamp_state");
    w.Rail("m_rail");
    for (std::string_view part : {"flame", "manette", "flyby", "flybyFS"})
        w.Panel("m_" + std::string(part) + "_panel", "desk_" + std::string(part) + "_panel")
            .Video("m_" + std::string(part) + "_panel_state", "desk_" + std::string(part) + "_state");
    w.Panel("m_linking_book_panel", "desk_book_panel").Video("m_linking_bool_panel_state", "desk_book_state");
    w.Frame("m_flame_panel_state_kf", "desk_flame_full_kf", kSampleFlameFullFrame);
    w.Frame("m_linking_bool_panel_state_kf", "desk_book_full_kf", kSampleStudyVideoFrames);
    w.State("m_book_openVariable", "zazuvur_general.z01_n090_book_open");
    return w.Done();
}

std::string Row(std::string_view head, std::size_t row, std::string_view tail)
{
    return std::string(head) + "0" + std::to_string(row + 1) + std::string(tail);
}

NodeContent Puzzle(const std::string& nodeName, bool day)
{
    ContentWriter w(nodeName);
    w.Lines().Bool("m_isDay", day);
    for (std::size_t row = 0; row < kRows; ++row) {
        for (std::string_view button : {"m_bta", "m_btd"})
            w.Panel(Row(button, row, "_panel"), "puzzle_" + Row(button.substr(2), row, "_panel"))
                .Video(Row(button, row, "_panel_state_action"), "puzzle_" + Row(button.substr(2), row, "_state"));
        w.Panel(Row("m_row", row, "_panel"), "puzzle_" + Row("gauge", row, "_panel"))
            .Video(Row("m_row", row, "_panel_state_up"), "puzzle_" + Row("gauge", row, "_state"));
        w.State("m_row" + std::to_string(row + 1) + "Level_variable",
                "power_puzzle.row" + std::to_string(row + 1) + "_powerlevel");
        w.Panel(Indexed("m_lights_panel", row), Numbered("puzzle_light_panel", row))
            .Video(Indexed("m_lights_panel_state", row), Numbered("puzzle_light_state", row));
        const std::array<std::uint32_t, 3> lightFrames = {kSampleLightBelowFrame, kSampleLightAboveFrame,
                                                          kSampleLightAtTargetFrame};
        for (std::size_t kind = 0; kind < lightFrames.size(); ++kind)
            w.Frame(Indexed(Indexed("m_lights_panel_state_kf", row), kind),
                    Numbered(Numbered("puzzle_light_kf", row), kind), lightFrames[kind]);
    }
    for (std::size_t level = 0; level < kGaugeFrames; ++level)
        w.Frame(Indexed("m_row_panel_state_down_kf", level), Numbered("puzzle_gauge_kf", level),
                static_cast<std::uint32_t>(level + 1));
    w.Frame("m_bta_panel_state_action_kf", "puzzle_rest_kf", kSampleButtonRestFrame);
    w.Panel("m_enter_panel", "puzzle_enter_panel").Video("m_enter_panel_state_action", "puzzle_enter_state");
    w.Panel("m_reset_panel", "puzzle_reset_panel").Video("m_reset_panel_video", "puzzle_reset_state");
    w.Panel("m_door_panel", "puzzle_door_panel")
        .Video("m_door_close_video", "puzzle_door_close")
        .Video("m_door_open_video", "puzzle_door_open");
    w.State("m_buttonWaterWheel_variable", "power_puzzle.waterwheel_button_on");
    w.Lines().String("m_incubator_sound", "shared.sound." + std::string(kSampleIncubatorSound));
    return w.Done();
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleDeskNode)
        return Desk(nodeName);
    return Puzzle(nodeName, nodeName == kSampleDayPuzzleNode);
}

std::string KeyOf(std::string_view nodeName)
{
    return nodeName == kSampleDeskNode ? std::string(kSampleDeskNode) : std::string(kSampleNightPuzzleNode);
}

// The two puzzle nodes share the key and so its folder name; each node has
// its own archive.
std::string BehaviourItem(std::string_view nodeName)
{
    return "ai/" + KeyOf(nodeName) + "/" + KeyOf(nodeName) + ".ai";
}

std::string SourceOf(std::string_view lightset)
{
    return std::string(lightset) + "_source";
}

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const std::string& video : content.videos)
        items.push_back(ItemOf(video));
    for (const std::string& panel : content.panels)
        items.push_back(ItemOf(panel));
    if (content.rail)
        items.push_back(ItemOf(kRail));
    for (const std::string& lightset : content.lightsets) {
        items.push_back(ItemOf(SourceOf(lightset)));
        items.push_back(ItemOf(lightset));
    }
    for (const FrameVariable& frame : content.frames)
        items.push_back(ItemOf(frame.name));
    items.push_back(BehaviourItem(nodeName));
    return items;
}

std::vector<std::byte> DeskRail()
{
    RailData rail;
    rail.name = std::string(kRail);
    rail.points = {{{-1, 5, -1}, {}, {0.5f, 0, 0}, 0}, {{1, 5, -1}, {-0.5f, 0, 0}, {}, 1}};
    return ObjectRecord(kRailTypeId, RailRecord(rail));
}

std::vector<std::byte> FrameRecord(const FrameVariable& frame)
{
    TVValue cell(TVValueKind::U32);
    cell.SetU32(frame.frame);
    return ObjectRecord(kStateVariableTypeId, StateVariableRecord(frame.name, cell));
}

}  // namespace

std::vector<std::string_view> SampleZazuvurStudyGardenNodeNames()
{
    return {kSampleDeskNode, kSampleNightPuzzleNode, kSampleDayPuzzleNode};
}

std::vector<std::string> SampleZazuvurStudyGardenItems()
{
    // An item two nodes share is listed once, where the first of them has it.
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleZazuvurStudyGardenNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleZazuvurStudyGarden(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    nodeFiles.push_back({"video/" + std::string(kVideoFile) + ".alt",
                         WriteAltFile({kSampleStudyVideoFrames, kVideoFps, 1, {1}, {}}),
                         {},
                         {}});
    const auto add = [&nodeFiles](std::string_view name, std::int32_t typeId, std::span<const std::byte> record) {
        nodeFiles.push_back({ItemOf(name), ObjectRecord(typeId, record), {}, {}});
    };
    for (const std::string& video : content.videos)
        add(video, static_cast<std::int32_t>(kVideoTypeId),
            VideoRecord({video, "/node/video/" + std::string(kVideoFile), 0, 0, 0, {}}));
    for (std::size_t i = 0; i < content.panels.size(); ++i) {
        VideoSurfaceFields fields;
        fields.name = content.panels[i];
        // Rows in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.5f + static_cast<float>(i % 6), 5, 2.0f - 0.7f * static_cast<float>(i / 6)};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(content.panels[i], static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields));
    }
    if (content.rail)
        nodeFiles.push_back({ItemOf(kRail), DeskRail(), {}, {}});
    for (const std::string& lightset : content.lightsets) {
        InterpolatorData glow;
        glow.duration = 1500;
        glow.loop = true;
        add(SourceOf(lightset), kInterpolatorTypeId, InterpolatorObjectRecord(SourceOf(lightset), 0, 0, glow));
        LightsetRecord light;
        light.name = lightset;
        light.sourcePath = nodeName + "." + SourceOf(lightset);
        add(lightset, kLightsetTypeId, WriteLightsetRecord(light));
    }
    for (const FrameVariable& frame : content.frames)
        nodeFiles.push_back({ItemOf(frame.name), FrameRecord(frame), {}, {}});
    nodeFiles.push_back({BehaviourItem(nodeName), content.lines.Bytes(), {}, {}});
}

std::vector<std::string> SampleZazuvurStudyGardenSounds(std::string_view nodeName)
{
    if (nodeName == kSampleNightPuzzleNode || nodeName == kSampleDayPuzzleNode)
        return {std::string(kSampleIncubatorSound)};
    return {};
}

}  // namespace vt::testkit
