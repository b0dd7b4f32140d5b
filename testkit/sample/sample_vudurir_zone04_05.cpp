#include "testkit/sample/sample_vudurir_zone04_05.h"

#include <cctype>
#include <set>
#include <utility>

#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::string_view kTiming = "video/vudurir_zone.bik";
constexpr std::string_view kStill = "still";
constexpr std::string_view kGeneral = "global.state.mainage_general.";

std::string ItemOf(std::string_view name)
{
    return "zone_" + std::string(name) + ".bin";
}

// "m_aB[1]" names the object "ab_1": the loader keeps object names in lower
// case.
std::string ObjectOf(std::string_view member)
{
    std::string name;
    for (char c : member.substr(member.rfind("m_", 0) == 0 ? 2 : 0))
        if (c == '[')
            name += '_';
        else if (c != ']')
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

struct Behaviour {
    std::string key;
    MemberLines lines;
};

// One node's objects, each named after the member that names it.
class NodeContent {
public:
    explicit NodeContent(std::string node) : m_node(std::move(node)) {}

    NodeContent& Begin(std::string key)
    {
        behaviour = {std::move(key), {}};
        return *this;
    }
    NodeContent& Video(std::string_view member) { return Named(member, videos); }
    NodeContent& Panel(std::string_view member) { return Named(member, panels); }
    NodeContent& Rail(std::string_view member) { return Named(member, rails); }
    // The node's first or second sample hotspot.
    NodeContent& Way(std::string_view member, std::size_t hotspot)
    {
        return Line(member, m_node + "." + std::string(kSampleHotspotNames[hotspot]));
    }
    NodeContent& Flag(std::string_view member, std::string_view path) { return Line(member, path); }
    NodeContent& General(std::string_view member, std::string_view name)
    {
        return Line(member, std::string(kGeneral) + std::string(name));
    }
    NodeContent& Cube(std::string_view member) { return Line(member, m_node + "." + std::string(kSampleDefaultCube)); }
    NodeContent& Line(std::string_view member, std::string_view value)
    {
        behaviour.lines.String(member, value);
        return *this;
    }
    NodeContent& Real(std::string_view member, float value)
    {
        behaviour.lines.F32(member, value);
        return *this;
    }
    // Members no step uses name the node's still.
    NodeContent& Unused(std::initializer_list<std::string_view> members)
    {
        for (std::string_view member : members)
            Line(member, m_node + "." + std::string(kStill));
        return *this;
    }

    std::vector<std::string> videos{std::string(kStill)};
    std::vector<std::string> panels;
    std::vector<std::string> rails;
    Behaviour behaviour;

private:
    NodeContent& Named(std::string_view member, std::vector<std::string>& into)
    {
        into.push_back(ObjectOf(member));
        return Line(member, m_node + "." + ObjectOf(member));
    }

    std::string m_node;
};

void Scene020(NodeContent& c)
{
    c.Begin("w4_z04_n020");
    c.Panel("m_revavo_panel").Video("m_revavo_panel_state").Panel("m_shaman_panel").Video("m_shaman_panel_state");
    c.Way("m_hotSpots[0]", 0).Way("m_hotSpots[1]", 1).Way("m_hotSpots[2]", 1);
    c.General("m_isBathisphereBroken_Name", "is_bathisphere_broken").General("m_isShaman_z04_n020_Name", "is_shaman_z04_n020");
    c.General("m_isShaman_first_time_z04_n020_Name", "is_shaman_first_time_z04_n020");
    c.General("m_isShaman_z04_n090_Name", "is_shaman_z04_n090").General("m_is_shaman_hotel_n50_Name", "is_shaman_hotel_n50");
    c.General("m_is_zizurodo_n130_Name", "is_zizurodo_n130").Real("m_liveActionMinPitch", -20.0f);
}

void Entrance230(NodeContent& c)
{
    c.Begin("w4_z04_n230");
    c.Flag("m_isDreamworldPuzzleFinish", "global.state.dream_world_puzzle.isDreamworldPuzzleFinish");
    c.Flag("m_isGuidePuzzleFinish", "global.state.3guides_puzzle.3guidesPuzzle_won");
    c.Flag("m_liveActionFisishStartDream", "global.state.dream_world_puzzle.isLiveActionFinishStartDream");
    c.Cube("m_layerDefault").Line("m_stateMasqueBas", kSampleNightState);
    c.Real("m_MinPitch", kSampleEntrancePitch[0]).Real("m_MaxPitch", kSampleEntrancePitch[1]);
    c.Real("m_MinYaw", kSampleEntranceYaw[0]).Real("m_MaxYaw", kSampleEntranceYaw[1]);
    c.Unused({"m_isEnteringTheDreamWorld", "m_panelFullscreen", "m_videoFullscreen", "m_cmd_eye_glow"});
    c.behaviour.lines.Integer("m_timeBeforeStartDreamworld", "s32", 3);
}

void Falls060(NodeContent& c)
{
    c.Begin("w4_z05_n060");
    c.Panel("m_manette_panel").Video("m_manette_panel_video");
    c.Panel("m_trappe_panel").Video("m_trappeFerme_video").Video("m_trappeOuvre_video");
    c.Panel("m_chutePanel").Video("m_chuteVideo").Panel("m_vortexPanel").Video("m_vortexVideo");
    c.Way("m_h_to_w4_z05_n040", 0).Way("m_h_to_w4_z05_n070", 1).Way("m_h_to_w4_z05_n080", 1).Way("m_h_to_w4_z05_n090", 1);
    c.General("m_w4_z06_n030_n040_trappe_variable", "w4_z05_n040_n060_trappe_ouverte_variable");
    c.Flag("m_irrigClosed_variable", "global.state.bathysphere_puzzle.irrigation");
    c.Line("m_layer_tete_remplie", kSampleNightState).Rail("m_rail");
}

void Pinhole140(NodeContent& c)
{
    c.Begin("w4_z05_stenope");
    c.General("m_stenopePosName", "stenope_pos").Flag("m_irrigClosedName", "global.state.bathysphere_puzzle.irrigation");
    c.Panel("m_stenopePanel").Video("m_stenopeVideo").Rail("m_stenopeRail").Unused({"m_stenopeVideoOmbre"});
    c.Real("m_pitch", kSamplePinholePitch).Real("m_yawStart", kSamplePinholeYaws[0]);
    c.Real("m_yawMid", kSamplePinholeYaws[1]).Real("m_yawEnd", kSamplePinholeYaws[2]);
}

NodeContent ContentOf(const std::string& nodeName)
{
    NodeContent c(nodeName);
    const std::pair<std::string_view, void (*)(NodeContent&)> nodes[] = {
        {"w4_z04_n020", Scene020}, {"w4_z04_n230", Entrance230}, {"w4_z05_n060", Falls060}, {kSamplePinholeNode, Pinhole140}};
    for (const auto& [name, fill] : nodes)
        if (name == nodeName)
            fill(c);
    return c;
}

std::string BehaviourItem(std::string_view key)
{
    return "ai/" + std::string(key) + "/" + std::string(key) + ".ai";
}

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    std::vector<std::string> items;
    if (content.behaviour.key.empty())
        return items;
    for (const auto* names : {&content.videos, &content.panels, &content.rails})
        for (const std::string& name : *names)
            items.push_back(ItemOf(name));
    items.push_back(BehaviourItem(content.behaviour.key));
    return items;
}

RailData ThreePointRail(std::string name)
{
    RailData rail;
    rail.name = std::move(name);
    for (std::size_t i = 0; i < 3; ++i) {
        RailPointData point;
        point.position = {static_cast<float>(i), 5, -1.5f};
        point.parameter = 0.5f * static_cast<float>(i);
        rail.points.push_back(point);
    }
    return rail;
}

}  // namespace

std::vector<std::string_view> SampleVudurirZoneNodeNames()
{
    return {"w4_z04_n020", "w4_z04_n230", "w4_z05_n060", kSamplePinholeNode};
}

std::vector<std::string> SampleVudurirZoneItems()
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVudurirZoneNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleVudurirZoneNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    if (content.behaviour.key.empty())
        return;
    nodeFiles.push_back(
        {std::string(kTiming) + ".alt", WriteAltFile({kSampleVudurirZoneFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    const auto add = [&nodeFiles](std::string_view name, std::uint32_t typeId, std::span<const std::byte> record) {
        nodeFiles.push_back({ItemOf(name), ObjectRecord(static_cast<std::int32_t>(typeId), record), {}, {}});
    };
    const std::string timing = "/node/" + std::string(kTiming);
    for (const std::string& video : content.videos)
        add(video, kVideoTypeId, VideoRecord({video, timing, 0, 0, 0, {}}));
    for (std::size_t i = 0; i < content.panels.size(); ++i) {
        VideoSurfaceFields fields;
        fields.name = content.panels[i];
        fields.sourcePath = nodeName + "." + std::string(kStill);
        // A row in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.5f + 0.9f * static_cast<float>(i), 5, 1.0f};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(content.panels[i], kVideoSurfaceTypeId, VideoSurfaceRecord(fields));
    }
    for (const std::string& rail : content.rails)
        nodeFiles.push_back({ItemOf(rail), ObjectRecord(kRailTypeId, RailRecord(ThreePointRail(rail))), {}, {}});
    nodeFiles.push_back({BehaviourItem(content.behaviour.key), content.behaviour.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
