#include "testkit/sample/sample_zazuvur_rooms.h"

#include <algorithm>
#include <set>

#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/particle_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::int32_t kParticleSystemTypeId = 29;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::string_view kVideoFile = "zazuvur_rooms.bik";
constexpr std::string_view kGeneral = "global.state.zazuvur_general.";
constexpr std::string_view kState = "global.state.";

std::string ItemOf(std::string_view name)
{
    return "zazuvur_" + std::string(name) + ".bin";
}

struct FrameVariable {
    std::string name;
    std::uint32_t value;
};

struct Block {
    std::string name;
    std::string mark;
};

struct Behaviour {
    std::string key;
    MemberLines lines;
};

struct NodeContent {
    std::vector<std::string> videos;
    std::vector<std::string> panels;
    std::vector<std::string> rails;
    std::vector<std::string> links;
    std::vector<std::string> systems;
    std::vector<FrameVariable> variables;
    std::vector<Block> blocks;
    std::vector<Behaviour> behaviours;
};

class ContentWriter {
public:
    ContentWriter(std::string_view nodeName, std::string_view key) : m_node(std::string(nodeName) + ".")
    {
        m_c.behaviours.push_back({std::string(key), {}});
    }

    ContentWriter& Panel(std::string_view member, std::string name) { return Add(member, m_c.panels, std::move(name)); }
    ContentWriter& Video(std::string_view member, std::string name) { return Add(member, m_c.videos, std::move(name)); }
    ContentWriter& Rail(std::string_view member, std::string name) { return Add(member, m_c.rails, std::move(name)); }
    ContentWriter& Link(std::string_view member, std::string name) { return Add(member, m_c.links, std::move(name)); }
    ContentWriter& System(std::string_view member, std::string name)
    {
        return Add(member, m_c.systems, std::move(name));
    }
    ContentWriter& Variable(std::string_view member, std::string name, std::uint32_t value)
    {
        Lines().String(member, m_node + name);
        m_c.variables.push_back({std::move(name), value});
        return *this;
    }
    // A member naming an object of the node made elsewhere (the hotspots).
    ContentWriter& Refer(std::string_view member, std::string_view name)
    {
        Lines().String(member, m_node + std::string(name));
        return *this;
    }
    ContentWriter& State(std::string_view member, std::string_view path)
    {
        Lines().String(member, std::string(kState) + std::string(path));
        return *this;
    }
    ContentWriter& General(std::string_view member, std::string_view variable)
    {
        Lines().String(member, std::string(kGeneral) + std::string(variable));
        return *this;
    }
    ContentWriter& Sound(std::string_view member, std::string_view name)
    {
        Lines().String(member, "shared.sound." + std::string(name));
        return *this;
    }
    ContentWriter& Block(std::string name, std::string mark)
    {
        m_c.blocks.push_back({std::move(name), std::move(mark)});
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

NodeContent Hearth()
{
    ContentWriter w(kSampleHearthNode, "w1_z05_n020");
    w.General("m_fireStarted_variable", "z05_n020_fire_started");
    for (std::string_view part : {"braise", "soufflet", "fire"})
        w.Panel("m_" + std::string(part) + "_panel", "hearth_" + std::string(part) + "_panel")
            .Video("m_" + std::string(part) + "_panel_video", "hearth_" + std::string(part));
    const std::uint32_t frames[] = {1, kSampleFireLoopStart, kSampleFireLoopEnd};
    for (std::size_t i = 0; i < 3; ++i)
        w.Variable(Indexed("m_fire_panel_video_kf", i), Numbered("hearth_fire_kf", i), frames[i]);
    w.Link("m_hotspot_soufflet", "hearth_bellows");
    return w.Done();
}

NodeContent OvenNode()
{
    ContentWriter w(kSampleOvenNode, "w1_z05_oven");
    for (std::size_t d = 0; d < 3; ++d) {
        w.Rail(Indexed("m_dial_rail", d), Numbered("oven_dial_rail", d));
        w.Panel(Indexed("m_dial_panel", d), Numbered("oven_dial_panel", d));
        w.Video(Indexed("m_dial_panel_video", d), Numbered("oven_dial", d));
        w.General(Indexed("m_dialPosition_variable", d), "z05_n051_dial" + std::to_string(d + 1) + "_pos");
        w.Link(Indexed("m_fireGeo", d), Numbered("oven_flame", d));
        w.Sound(Indexed("m_ovenGasSound", d), Numbered("oven_gas", d));
    }
    for (std::size_t b = 0; b < 2; ++b) {
        w.Variable(Indexed("m_currentTimeToStart_variable", b), Numbered("oven_time_to_start", b), 0);
        w.Variable(Indexed("m_currentTimeToStop_variable", b), Numbered("oven_time_to_stop", b), 0);
        w.System(Indexed("m_smokeParticles", b), Numbered("oven_smoke", b));
        w.Sound(Indexed("m_ovenStartSound", b), Numbered("oven_start", b));
        w.Lines()
            .Integer(Indexed("m_minSmokeParticles", b), "u32", kSampleSmokeMin[b])
            .Integer(Indexed("m_maxSmokeParticles", b), "u32", kSampleSmokeMax[b]);
    }
    w.Refer("m_smokeEmitter", "oven_smoke_0.emitter");
    w.Lines()
        .F32("m_isOnThreshold", kSampleOvenThreshold)
        .F32("m_minSpeedSmokePart", 1.0f)
        .F32("m_maxSpeedSmokePart", 4.0f)
        .Integer("m_ovenWorld", "u32", 1)
        .Integer("m_ovenZone", "u32", 5)
        .Integer("m_ovenNode", "u32", 51);
    return w.Done();
}

NodeContent SphereRoom()
{
    ContentWriter w(kSampleSphereRoomNode, "w1_z06_n010");
    w.State("m_firstTimeInNode_variable", "live_action_zazuvur.firstTime_w1_z06_n010");
    w.State("m_beenToVorer_variable", "game.been_to_vorer").State("m_beenToVizev_variable", "game.been_to_vizev");
    w.State("m_splinter_cell_resolved_variable", "vizev_puzzle_state.m_splinter_cell_done");
    w.State("m_totem_resolved_variable", "vorer_puzzle_state.m_totem_done");
    w.General("m_bridge_at_200_variable", "bridge_at200").General("m_spherePivoted_variable", "z06_n010_sphere_pivoted");
    w.Panel("m_ach_panel", "sphere_dozivaz_panel").Video("m_ach_panel_state", "sphere_dozivaz");
    w.Panel("m_bridge_panel", "sphere_bridge_panel");
    w.Video("m_bridge_panel_state[0]", "sphere_bridge_pivoted").Video("m_bridge_panel_state[1]", "sphere_bridge");
    w.Refer("m_hotspotToOutside", "hotspot_right").Refer("m_book_hotspots[0]", "hotspot_left");
    w.Panel("m_lever_panel", "sphere_lever_panel").Video("m_lever_panel_state", "sphere_lever");
    for (std::size_t i = 0; i < 2; ++i) {
        w.Panel(Indexed("m_flyBy_panel", i), Numbered("sphere_flyby_panel", i));
        w.Video(Indexed("m_flyBy_panel_state", i), Numbered("sphere_flyby", i));
        w.Panel(Indexed("m_flyBy_transition_panel", i), Numbered("sphere_transition_panel", i));
        w.Video(Indexed("m_flyBy_transition_panel_state", i), Numbered("sphere_transition", i));
    }
    w.Refer("m_layer_default", "layer_default");
    w.Lines().String("m_layer_state[0]", "state_default").String("m_layer_state[1]", "state_night");
    return w.Done();
}

NodeContent ChamberDoor()
{
    ContentWriter w(kSampleChamberDoorNode, "w1_z06_n020");
    w.Panel("m_lever_panel", "door_lever_panel");
    w.Video("m_lever_panel_state[0]", "door_lever").Video("m_lever_panel_state[1]", "door_lever_back");
    w.Panel("m_linking_chamber_panel", "door_panel");
    w.Video("m_linking_chamber_panel_state[0]", "door_shut").Video("m_linking_chamber_panel_state[1]", "door_open");
    w.General("m_linking_chamber_openedVariable", "z06_n020_door_opened");
    return w.Refer("m_h_to_w1_z06_n010", "hotspot_right").Done();
}

NodeContent Pillow()
{
    ContentWriter w(kSamplePillowNode, "w1_z07_n020");
    w.General("m_pillowName", "z07_n020_pillow_moved");
    w.Rail("m_rail", "pillow_rail").Panel("m_panel", "pillow_panel").Video("m_video", "pillow");
    return w.Refer("m_hotspotSubNode", "hotspot_right").Done();
}

NodeContent Shelf()
{
    ContentWriter w(kSampleShelfNode, "w1_z07_n030");
    for (std::size_t i = 0; i < 16; ++i)
        w.Panel(Indexed("m_BooksPanels", i), Numbered("shelf_book_panel", i))
            .Video(Indexed("m_BooksVideos", i), Numbered("shelf_book", i));
    w.Refer("m_WinCommandBlock", "win");
    w.Refer("m_HotspotToSwitchToNode250", "hotspot_left").Refer("m_HotspotToSwitchToNode031", "hotspot_right");
    w.Panel("m_bibliPanel", "shelf_panel").Video("m_bibliVideo[0]", "shelf_opening");
    return w.Block("win", "win").Block("no_mess", "tidy").Block("dozivaz_mess", "mess").Done();
}

NodeContent ContentOf(std::string_view nodeName)
{
    if (nodeName == kSampleHearthNode)
        return Hearth();
    if (nodeName == kSampleOvenNode)
        return OvenNode();
    if (nodeName == kSampleSphereRoomNode)
        return SphereRoom();
    if (nodeName == kSampleChamberDoorNode)
        return ChamberDoor();
    if (nodeName == kSamplePillowNode)
        return Pillow();
    return Shelf();
}

std::string BehaviourItem(const Behaviour& behaviour)
{
    return "ai/" + behaviour.key + "/" + behaviour.key + ".ai";
}

std::vector<std::string> ItemsOf(std::string_view nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const auto* names : {&content.videos, &content.panels, &content.rails, &content.links, &content.systems})
        for (const std::string& name : *names)
            items.push_back(ItemOf(name));
    for (const FrameVariable& variable : content.variables)
        items.push_back(ItemOf(variable.name));
    for (const struct Block& block : content.blocks)
        items.push_back(ItemOf(block.name));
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

std::vector<std::string_view> SampleZazuvurRoomNodeNames()
{
    return {kSampleHearthNode,      kSampleOvenNode,   kSampleSphereRoomNode,
            kSampleChamberDoorNode, kSamplePillowNode, kSampleShelfNode};
}

std::vector<std::string> SampleZazuvurRoomItems()
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleZazuvurRoomNodeNames())
        for (std::string& item : ItemsOf(node))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleZazuvurRooms(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const std::vector<std::string_view> nodes = SampleZazuvurRoomNodeNames();
    if (std::find(nodes.begin(), nodes.end(), nodeName) == nodes.end())
        return;
    const NodeContent content = ContentOf(nodeName);
    nodeFiles.push_back({"video/" + std::string(kVideoFile) + ".alt",
                         WriteAltFile({kSampleRoomsVideoFrames, kVideoFps, 1, {1}, {}}),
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
        fields.position = {-3.5f + 0.9f * static_cast<float>(i % 8), 5, 2.5f - 0.5f * static_cast<float>(i / 8)};
        fields.width = 0.8f;
        fields.height = 0.4f;
        add(content.panels[i], ObjectRecord(static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields)));
    }
    for (std::size_t i = 0; i < content.rails.size(); ++i)
        add(content.rails[i], RailOf(content.rails[i], static_cast<float>(i)));
    for (const std::string& link : content.links)
        add(link, ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(link, "")));
    for (const std::string& system : content.systems) {
        ParticleSystemData data;
        data.name = system;
        add(system, ObjectRecord(kParticleSystemTypeId, ParticleSystemRecord(data)));
    }
    for (const FrameVariable& variable : content.variables) {
        TVValue cell(TVValueKind::U32);
        cell.SetU32(variable.value);
        add(variable.name, ObjectRecord(kStateVariableTypeId, StateVariableRecord(variable.name, cell)));
    }
    const std::string global(kSampleFamilyBlocksGlobal);
    for (const struct Block& block : content.blocks)
        add(block.name, CommandBlockRecord(block.name, std::vector<std::string>{global + " = (" + global + " or '') .. ' " +
                                                                              block.mark + "'"}));
    for (const Behaviour& behaviour : content.behaviours)
        nodeFiles.push_back({BehaviourItem(behaviour), behaviour.lines.Bytes(), {}, {}});
}

std::vector<std::string> SampleZazuvurRoomSounds(std::string_view nodeName)
{
    if (nodeName != kSampleOvenNode)
        return {};
    return {Numbered("oven_gas", 0), Numbered("oven_gas", 1), Numbered("oven_gas", 2), Numbered("oven_start", 0),
            Numbered("oven_start", 1)};
}

}  // namespace vt::testkit
