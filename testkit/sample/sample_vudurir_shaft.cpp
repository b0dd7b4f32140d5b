#include "testkit/sample/sample_vudurir_shaft.h"

#include <cctype>
#include <set>
#include <utility>

#include "app/model/state_rules/vudurir_slots.h"
#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_vizev_console.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::string_view kTiming = "video/vudurir_shaft.bik";
constexpr std::string_view kStill = "still";

std::string ItemOf(std::string_view name)
{
    return "shaft_" + std::string(name) + ".bin";
}

std::string PathOf(TVStateSlot slot)
{
    const TVStateSlotName& name = StateSlotName(slot);
    return "global.state." + std::string(name.group) + "." + std::string(name.name);
}

// "m_aB[1][2]" names the object "ab_1_2": the loader keeps object names in
// lower case.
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

std::string Indexed(std::string_view member, std::size_t i)
{
    return std::string(member) + "[" + std::to_string(i) + "]";
}

struct Behaviour {
    std::string key;
    MemberLines lines;
};

// One node's objects, each named after the member that names it.
class NodeContent {
public:
    explicit NodeContent(std::string node) : m_node(std::move(node)) {}

    MemberLines& Begin(std::string key)
    {
        behaviours.push_back({std::move(key), {}});
        return behaviours.back().lines;
    }
    MemberLines& Lines() { return behaviours.back().lines; }
    NodeContent& Video(std::string_view member) { return Named(member, videos); }
    NodeContent& Videos(std::string_view member, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            Video(Indexed(member, i));
        return *this;
    }
    NodeContent& Videos2D(std::string_view member, std::size_t rows, std::size_t columns)
    {
        for (std::size_t i = 0; i < rows; ++i)
            Videos(Indexed(member, i), columns);
        return *this;
    }
    NodeContent& Panel(std::string_view member) { return Named(member, panels); }
    NodeContent& Panels(std::string_view member, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            Panel(Indexed(member, i));
        return *this;
    }
    NodeContent& Rail(std::string_view member) { return Named(member, rails); }
    NodeContent& Texture(std::string_view member) { return Named(member, textures); }
    NodeContent& KeyFrame(std::string_view member, std::uint32_t frame)
    {
        keyFrames.emplace_back(ObjectOf(member), frame);
        Lines().String(member, Path(member));
        return *this;
    }
    NodeContent& Sound(std::string_view member, const std::string& sound)
    {
        sounds.push_back(sound);
        Lines().String(member, "shared.sound." + sound);
        return *this;
    }
    NodeContent& Cube(std::string_view member)
    {
        Lines().String(member, m_node + "." + std::string(kSampleDefaultCube));
        return *this;
    }
    NodeContent& Variable(std::string_view member, TVStateSlot slot)
    {
        Lines().String(member, PathOf(slot));
        return *this;
    }
    // The seven variables the shaft's nodes share.
    NodeContent& ShaftVariables()
    {
        return Variable("m_bathy_state", vudurir_slots::kBathysphere)
            .Variable("m_bathydoor_state", vudurir_slots::kBathyDoor)
            .Variable("m_water_level", vudurir_slots::kWaterLevel)
            .Variable("m_drain_state", vudurir_slots::kDrain)
            .Variable("m_irrigation_z05", vudurir_slots::kIrrigation)
            .Variable("m_irrigation_z02", vudurir_slots::kStreams[6])
            .Variable("m_bathy_water", vudurir_slots::kFilled);
    }
    NodeContent& LevelLayers()
    {
        for (std::size_t i = 0; i < 6; ++i)
            Lines().String(Indexed("m_state", i), i == 5 ? kSampleNightState : kSampleDayState);
        return *this;
    }

    std::vector<std::string> videos{std::string(kStill)};
    std::vector<std::string> textures;
    std::vector<std::string> panels;
    std::vector<std::string> rails;
    std::vector<std::pair<std::string, std::uint32_t>> keyFrames;
    std::vector<std::string> sounds;
    std::vector<Behaviour> behaviours;

private:
    std::string Path(std::string_view member) const { return m_node + "." + ObjectOf(member); }
    NodeContent& Named(std::string_view member, std::vector<std::string>& into)
    {
        into.push_back(ObjectOf(member));
        Lines().String(member, Path(member));
        return *this;
    }

    std::string m_node;
};

void Shaft070(NodeContent& c)
{
    c.Begin("w4_z06_n070");
    c.ShaftVariables().Cube("m_layer_default").LevelLayers().Panels("m_waterGeometry", 6);
    c.Panel("m_door_panel").Video("m_door_panel_state").Panel("m_evacuation_panel").Video("m_evacuation_panel_state");
}

void Shaft080(NodeContent& c)
{
    c.Begin("w4_z06_n080");
    c.ShaftVariables().Panels("m_porte_panel", 2).Videos("m_porte_panel_state", 2).Rail("m_porte_r");
    c.Panels("m_barre_panel", 2).Videos2D("m_barre_panel_state", 2, 2).Rail("m_barre_r");
    c.Panel("m_pompe_panel").Video("m_pompe_panel_state").Panels("m_chute_panel", 2).Videos("m_chute_panel_state", 2);
    c.Panels("m_hublot_panel", 5).Videos("m_hublot_panel_state", 11);
}

void Shaft110(NodeContent& c)
{
    c.Begin("w4_z06_n110");
    c.ShaftVariables().Panels("m_bathy", 2).Videos2D("m_bathy_states", 2, 11);
    c.Panel("m_engrenage").Videos("m_engrenage_state", 2).Panel("m_roue_panel").Video("m_roue_panel_state");
    for (std::size_t i = 0; i < 4; ++i)
        c.Rail(Indexed("m_roue_rail", i));
    c.Panel("m_porte").Video("m_porte_state").Sound("m_evacuation_sound", "shaft_drain");
}

void Shaft250(NodeContent& c)
{
    c.Begin("w4_z06_n250");
    c.ShaftVariables().Panel("m_bathy_panel").Videos("m_bathy_panel_state", 8);
    c.Panel("m_engr2").Video("m_engr2_state").Panel("m_engr3").Videos("m_engr3_state", 2);
    c.Panel("m_engr4").Videos("m_engr4_state", 6).Panel("m_porte").Videos("m_porte_state", 2);
    c.Panel("m_manette_bathy").Video("m_manette_bathy_state").Rail("m_manette_bathy_r");
    c.Panel("m_manette_porte").Video("m_manette_porte_state").Rail("m_manette_porte_r");
    c.Panel("m_evacuation").Video("m_evacuation_state").Panel("m_ecoulement").Video("m_ecoulement_state");
}

void Cart210(NodeContent& c)
{
    c.Begin("w4_z02_n210");
    c.Panel("m_chariot_panel").Videos("m_chariot_panel_state", 6);
    c.Panel("m_rightTrap_panel").Videos("m_rightTrap_panel_state", 3);
    c.Variable("m_chariotState_variable", vudurir_slots::kDevice2)
        .Variable("m_trapState_variable", vudurir_slots::kDevice2Block);

    c.Begin("w4_z02_small_flowers");
    c.Panel("m_flower_panel").Texture("m_flower_panel_state");
    for (std::uint32_t i = 0; i < 3; ++i)
        for (std::uint32_t j = 0; j < 3; ++j)
            c.KeyFrame("m_flower_panel_state_kf[" + std::to_string(i) + "][" + std::to_string(j) + "]",
                       1 + 6 * i + 3 * j);
    c.Lines().Integer("m_fpsMin", "s32", 8).Integer("m_fpsMax", "s32", 16);
}

void Chest241(NodeContent& c)
{
    c.Begin("w4_z02_n241");
    c.Rail("m_chest_r").Panel("m_chest_panel").Video("m_chest_panel_state").KeyFrame("m_chest_panel_state_kf", 15);
    c.Lines().String("m_subnodeName", kSampleVudurirChestSubnode);
}

NodeContent ContentOf(const std::string& nodeName)
{
    NodeContent c(nodeName);
    const std::pair<std::string_view, void (*)(NodeContent&)> nodes[] = {
        {"w4_z06_n070", Shaft070}, {"w4_z06_n080", Shaft080}, {"w4_z06_n110", Shaft110},
        {"w4_z06_n250", Shaft250}, {"w4_z02_n210", Cart210},  {kSampleVudurirChestNode, Chest241},
    };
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
    for (const auto* names : {&content.videos, &content.textures, &content.panels, &content.rails})
        for (const std::string& name : *names)
            items.push_back(ItemOf(name));
    for (const auto& [frame, value] : content.keyFrames)
        items.push_back(ItemOf(frame));
    for (const Behaviour& behaviour : content.behaviours)
        items.push_back(BehaviourItem(behaviour.key));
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

std::vector<std::string_view> SampleVudurirShaftNodeNames()
{
    return {"w4_z06_n070", "w4_z06_n080", "w4_z06_n110", "w4_z06_n250", "w4_z02_n210", kSampleVudurirChestNode,
            kSampleVudurirChestSubnode};
}

std::vector<std::string> SampleVudurirShaftItems()
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVudurirShaftNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

std::vector<std::string> SampleVudurirShaftSounds(std::string_view nodeName)
{
    return ContentOf(std::string(nodeName)).sounds;
}

void AddSampleVudurirShaftNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    if (content.behaviours.empty())
        return;
    nodeFiles.push_back({std::string(kTiming) + ".alt", WriteAltFile({kSampleShaftFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    const auto add = [&nodeFiles](std::string_view name, std::uint32_t typeId, std::span<const std::byte> record) {
        nodeFiles.push_back({ItemOf(name), ObjectRecord(static_cast<std::int32_t>(typeId), record), {}, {}});
    };
    const std::string timing = "/node/" + std::string(kTiming);
    for (const std::string& video : content.videos)
        add(video, kVideoTypeId, VideoRecord({video, timing, 0, 0, 0, {}}));
    for (const std::string& texture : content.textures)
        add(texture, kAnimatedTextureTypeId,
            AnimatedTextureRecord({texture, 0xFFFFFFFF, {VideoEntry({texture + "_video", timing, 0, 0, 0, {}})}, {}}));
    for (std::size_t i = 0; i < content.panels.size(); ++i) {
        VideoSurfaceFields fields;
        fields.name = content.panels[i];
        fields.sourcePath = nodeName + "." + std::string(kStill);
        // Rows in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.5f + 0.9f * static_cast<float>(i % 7), 5, 2.0f - 0.7f * static_cast<float>(i / 7)};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(content.panels[i], kVideoSurfaceTypeId, VideoSurfaceRecord(fields));
    }
    for (const std::string& rail : content.rails)
        nodeFiles.push_back({ItemOf(rail), ObjectRecord(kRailTypeId, RailRecord(ThreePointRail(rail))), {}, {}});
    for (const auto& [frame, value] : content.keyFrames)
        nodeFiles.push_back({ItemOf(frame), SampleKeyFrameVariable(frame, value), {}, {}});
    for (const Behaviour& behaviour : content.behaviours)
        nodeFiles.push_back({BehaviourItem(behaviour.key), behaviour.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
