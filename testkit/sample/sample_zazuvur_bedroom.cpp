#include "testkit/sample/sample_zazuvur_bedroom.h"

#include <array>
#include <set>
#include <span>

#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::int32_t kInterpolatorTypeId = 14;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::string_view kVideoFile = "zazuvur_bedroom.bik";
constexpr std::string_view kFaderKey = "aigeometryfader";
constexpr std::size_t kRows = 6;
constexpr std::size_t kColumns = 8;
constexpr std::string_view kGeneral = "global.state.zazuvur_general.";

std::string ItemOf(std::string_view name)
{
    return "zazuvur_" + std::string(name) + ".bin";
}

struct FrameVariable {
    std::string name;
    std::uint32_t frame;
};

struct Behaviour {
    std::string key;
    std::string name;
    MemberLines lines;
};

struct NodeContent {
    std::vector<std::string> videos;
    std::vector<std::string> panels;
    std::vector<std::string> links;
    std::vector<std::string> rails;
    std::vector<std::string> interpolators;
    std::vector<FrameVariable> frames;
    std::vector<std::string> blocks;
    std::vector<Behaviour> behaviours;  // the faders first, then the node's
};

class ContentWriter {
public:
    ContentWriter(const std::string& nodeName, std::string_view key) : m_node(nodeName + ".")
    {
        Behave(key);
    }

    // The lines that follow are those of a new behaviour of the node.
    ContentWriter& Behave(std::string_view key)
    {
        m_c.behaviours.push_back({std::string(key), std::string(key), {}});
        return *this;
    }
    ContentWriter& Panel(std::string_view member, std::string name) { return Add(member, m_c.panels, std::move(name)); }
    ContentWriter& Video(std::string_view member, std::string name) { return Add(member, m_c.videos, std::move(name)); }
    ContentWriter& Link(std::string_view member, std::string name) { return Add(member, m_c.links, std::move(name)); }
    ContentWriter& Rail(std::string_view member, std::string name) { return Add(member, m_c.rails, std::move(name)); }
    ContentWriter& Interpolator(std::string_view member, std::string name)
    {
        return Add(member, m_c.interpolators, std::move(name));
    }
    ContentWriter& Block(std::string name)
    {
        m_c.blocks.push_back(std::move(name));
        return *this;
    }
    // A frame variable the node has once, however many members name it.
    ContentWriter& Frame(std::string_view member, const std::string& name, std::uint32_t frame)
    {
        Lines().String(member, m_node + name);
        for (const FrameVariable& known : m_c.frames)
            if (known.name == name)
                return *this;
        m_c.frames.push_back({name, frame});
        return *this;
    }
    ContentWriter& State(std::string_view member, std::string_view variable)
    {
        Lines().String(member, std::string(kGeneral) + std::string(variable));
        return *this;
    }
    // A fader of the loaded range that the member names.
    ContentWriter& Fader(std::string_view member, std::string name)
    {
        Lines().String(member, m_node + name);
        Behaviour fader{std::string(kFaderKey), std::move(name), {}};
        fader.lines.F32("m_alphaMin", kSampleHaloAlphaMin).F32("m_alphaMax", kSampleHaloAlphaMax);
        m_c.behaviours.insert(m_c.behaviours.begin(), std::move(fader));
        return *this;
    }
    MemberLines& Lines() { return m_c.behaviours.back().lines; }
    NodeContent Done() { return std::move(m_c); }

private:
    ContentWriter& Add(std::string_view member, std::vector<std::string>& into, std::string name)
    {
        Lines().String(member, m_node + name);
        into.push_back(std::move(name));
        return *this;
    }

    std::string m_node;
    NodeContent m_c;
};

std::string Key(std::size_t row, std::size_t column)
{
    return "[" + std::to_string(row) + "][" + std::to_string(column) + "]";
}

std::string KeyName(std::string_view base, std::size_t row, std::size_t column)
{
    return std::string(base) + "_" + std::to_string(row) + std::to_string(column);
}

NodeContent KeyBoard(const std::string& nodeName)
{
    ContentWriter w(nodeName, kSampleKeyBoardNode);
    w.State("m_lamp40Open_variable", "z09_n040_lamp_open").State("m_lamp60Open_variable", "z09_n060_lamp_open");
    for (std::string_view lamp : {"40", "60"})
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string base = "m_lamp" + std::string(lamp);
            w.Link(Indexed(base + "geo", i), Numbered("board_lamp" + std::string(lamp), i));
            w.Fader(Indexed(base + "faders_name", i), Numbered("board_halo" + std::string(lamp), i));
        }
    for (std::size_t r = 0; r < kRows; ++r)
        for (std::size_t c = 0; c < kColumns; ++c) {
            w.Panel("m_key_panel" + Key(r, c), KeyName("board_key_panel", r, c))
                .Video("m_key_panel_video" + Key(r, c), KeyName("board_key", r, c));
            w.Frame("m_key_panel_video_kf" + Key(r, c) + "[1]", "board_key_pressed_kf", kSampleKeyPressedFrame);
            w.Lines().Bool("solutionArray" + Key(r, c), SampleKeyBoardSolved(r, c));
        }
    w.Panel("m_descente_panel", "board_descent_panel").Video("m_descente_panel_video", "board_descent");
    w.Panel("m_fplacebutton_panel", "board_fireplace_panel").Video("m_fplacebutton_panel_video", "board_fireplace");
    w.Panel("m_ctrlpnwin_panel", "board_window_panel");
    w.Video("m_ctrlpnwin_panel_video[0]", "board_window").Video("m_ctrlpnwin_panel_video[1]", "board_window_open");
    w.Panel("m_necklace_panel", "board_necklace_panel").Video("m_necklace_panel_state", "board_necklace");
    w.State("m_amuletOnFloor_variable", "necklace_on_ground").Fader("m_necklacefader_name", "board_glint");
    w.Lines().Integer("m_worldToGo", "u32", 1).Integer("m_zoneToGo", "u32", 6).Integer("m_nodeToGo", "u32", 50);
    return w.Block("snd_startrightlazer").Block("snd_startleftlazer").Done();
}

NodeContent Cabinet(const std::string& nodeName)
{
    ContentWriter w(nodeName, kSampleCabinetNode);
    w.Panel("m_panel", "cabinet_panel").Video("m_video", "cabinet");
    w.Panel("m_button_panel", "cabinet_button_panel").Video("m_button_panel_state", "cabinet_button");
    w.Panel("m_doors_panel", "cabinet_doors_panel").Video("m_doors_panel_state", "cabinet_doors");
    w.Frame("m_doors_panel_state_kf_open", "cabinet_doors_open_kf", kSampleDoorsOpenFrame);
    for (std::size_t i = 0; i < 3; ++i)
        w.Lines().String(i == 0 ? "m_subnodeName" : "m_subnodeName" + std::to_string(i + 1),
                         "w1_z09_n06" + std::to_string(i + 1));
    for (std::size_t i = 0; i < 2; ++i)
        w.Link(Indexed("m_railHotspot", i), Numbered("cabinet_grab", i)).Rail(Indexed("m_rail", i), Numbered("cabinet_rail", i));
    w.Lines().F32("m_returnSpeed", 1.5f);
    w.State("m_doorsOpen_variable", "z09_n060_drawer_open").State("m_bigDoorOpen_variable", "z09_n060_door_open");
    w.State("m_lamp60Open_variable", "z09_n060_lamp_open");
    w.Panel("m_lamp60geo[0]", "cabinet_lamp_panel").Panel("m_lamp60geo[1]", "cabinet_lamp_glow_panel");
    w.Fader("m_lamp60faders_name", "cabinet_halo");
    w.Behave("w1_z09_plants");
    for (std::size_t i = 0; i < 2; ++i) {
        w.Panel(Indexed("m_plant_panel", i), Numbered("plant_panel", i)).Video(Indexed("m_plant_panel_state", i), Numbered("plant", i));
        w.Interpolator(Indexed("m_interpolator", i), Numbered("plant_wind", i));
        w.Lines().Integer(Indexed("m_minFPS", i), "u32", kSamplePlantMinFps).Integer(Indexed("m_maxFPS", i), "u32", kSamplePlantMaxFps);
    }
    return w.Done();
}

NodeContent ContentOf(const std::string& nodeName)
{
    return nodeName == kSampleKeyBoardNode ? KeyBoard(nodeName) : Cabinet(nodeName);
}

std::string BehaviourItem(const Behaviour& behaviour)
{
    return "ai/" + behaviour.key + "/" + behaviour.name + ".ai";
}

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const auto* names : {&content.videos, &content.panels, &content.links, &content.rails, &content.interpolators})
        for (const std::string& name : *names)
            items.push_back(ItemOf(name));
    for (const FrameVariable& frame : content.frames)
        items.push_back(ItemOf(frame.name));
    for (const std::string& block : content.blocks)
        items.push_back(ItemOf(block));
    for (const Behaviour& behaviour : content.behaviours)
        items.push_back(BehaviourItem(behaviour));
    return items;
}

std::vector<std::byte> RailOf(const std::string& name, float x)
{
    RailData rail;
    rail.name = name;
    rail.points = {{{x, 5, -1}, {}, {0, 0, 0.5f}, 0}, {{x, 5, 1}, {0, 0, -0.5f}, {}, 1}};
    return ObjectRecord(kRailTypeId, RailRecord(rail));
}

}  // namespace

bool SampleKeyBoardSolved(std::size_t row, std::size_t column)
{
    return column == row || column == kColumns - 1 - row;
}

std::vector<std::string_view> SampleZazuvurBedroomNodeNames()
{
    return {kSampleKeyBoardNode, kSampleCabinetNode};
}

std::vector<std::string> SampleZazuvurBedroomItems()
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleZazuvurBedroomNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleZazuvurBedroom(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    nodeFiles.push_back({"video/" + std::string(kVideoFile) + ".alt",
                         WriteAltFile({kSampleBedroomVideoFrames, kVideoFps, 1, {1}, {}}),
                         {},
                         {}});
    const auto add = [&nodeFiles](std::string_view name, std::vector<std::byte> bytes) {
        nodeFiles.push_back({ItemOf(name), std::move(bytes), {}, {}});
    };
    for (const std::string& video : content.videos)
        add(video, ObjectRecord(static_cast<std::int32_t>(kVideoTypeId),
                                VideoRecord({video, "/node/video/" + std::string(kVideoFile), 0, 0, 0, {}})));
    for (std::size_t i = 0; i < content.panels.size(); ++i) {
        VideoSurfaceFields fields;
        fields.name = content.panels[i];
        // Rows of small panels in front of the start view (+Y ahead, +Z up).
        fields.position = {-3.5f + 0.9f * static_cast<float>(i % kColumns), 5,
                           2.5f - 0.5f * static_cast<float>(i / kColumns)};
        fields.width = 0.8f;
        fields.height = 0.4f;
        add(content.panels[i], ObjectRecord(static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields)));
    }
    for (const std::string& link : content.links)
        add(link, ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(link, "")));
    for (std::size_t i = 0; i < content.rails.size(); ++i)
        add(content.rails[i], RailOf(content.rails[i], static_cast<float>(i)));
    for (const std::string& interpolator : content.interpolators) {
        InterpolatorData wind;
        wind.duration = 2000;
        wind.loop = true;
        add(interpolator, ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord(interpolator, 0, 0, wind)));
    }
    for (const FrameVariable& frame : content.frames) {
        TVValue cell(TVValueKind::U32);
        cell.SetU32(frame.frame);
        add(frame.name, ObjectRecord(kStateVariableTypeId, StateVariableRecord(frame.name, cell)));
    }
    for (const std::string& block : content.blocks)
        add(block, CommandBlockRecord(block, std::vector<std::string>{"bedroom_lasers = (bedroom_lasers or '') .. ' " +
                                                                     block + "'"}));
    for (const Behaviour& behaviour : content.behaviours)
        nodeFiles.push_back({BehaviourItem(behaviour), behaviour.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
