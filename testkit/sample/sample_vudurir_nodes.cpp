#include "testkit/sample/sample_vudurir_nodes.h"

#include <set>

#include "app/model/state_rules/vudurir_slots.h"
#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/particle_writer.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_vizev_console.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kParticleSystemTypeId = 29;
constexpr std::size_t kFlowers = 3;
constexpr std::string_view kTiming = "video/vudurir_state.bik";

std::string ItemOf(std::string_view name)
{
    return "vudurir_" + std::string(name) + ".bin";
}

std::string Indexed(std::string_view name, std::size_t index)
{
    return std::string(name) + "[" + std::to_string(index) + "]";
}

std::string Numbered(std::string_view name, std::size_t index)
{
    return std::string(name) + "_" + std::to_string(index);
}

std::string PathOf(TVStateSlot slot)
{
    const TVStateSlotName& name = StateSlotName(slot);
    return "global.state." + std::string(name.group) + "." + std::string(name.name);
}

struct Behaviour {
    std::string key;
    MemberLines lines;
};

// What one node holds and how its lines name it.
struct NodeContent {
    std::vector<std::string> videos;
    std::vector<std::string> textures;
    // Panels with the source each shows when loaded.
    std::vector<std::pair<std::string, std::string>> panels;
    std::vector<std::string> rails;
    std::vector<std::string> keyFrames;
    std::vector<std::string> systems;
    std::vector<std::string> sounds;
    std::vector<Behaviour> behaviours;

    // A panel showing its first source, with the member naming each.
    void Panel(MemberLines& lines, const std::string& node, std::string_view member, const std::string& panel,
               const std::string& source)
    {
        panels.emplace_back(panel, source);
        lines.String(member, node + panel);
    }
    void Video(MemberLines& lines, const std::string& node, std::string_view member, const std::string& video)
    {
        videos.push_back(video);
        lines.String(member, node + video);
    }
    void Sound(MemberLines& lines, std::string_view member, const std::string& sound)
    {
        if (std::find(sounds.begin(), sounds.end(), sound) == sounds.end())
            sounds.push_back(sound);
        lines.String(member, "shared.sound." + sound);
    }
};

MemberLines IrrigationLines()
{
    MemberLines lines;
    const std::pair<std::string_view, TVStateSlot> devices[] = {
        {"m_IrrigationDevice1State_variable", vudurir_slots::kDevice1},
        {"m_IrrigationDevice2State_variable", vudurir_slots::kDevice2},
        {"m_IrrigationDevice2BlockState_variable", vudurir_slots::kDevice2Block},
        {"m_IrrigationDevice3State_variable", vudurir_slots::kDevice3},
        {"m_IrrigationDevice4State_variable", vudurir_slots::kDevice4},
    };
    for (const auto& [member, slot] : devices)
        lines.String(member, PathOf(slot));
    for (std::size_t i = 0; i < vudurir_slots::kStreams.size(); ++i)
        lines.String("m_Ruisseau" + std::to_string(i + 1) + "State_variable", PathOf(vudurir_slots::kStreams[i]));
    return lines;
}

NodeContent CartNode(const std::string& node)
{
    NodeContent c;
    MemberLines lines = IrrigationLines();
    const std::pair<std::string_view, std::string> sides[] = {{"m_engInterDroit", "gear_right"},
                                                              {"m_engInterGauche", "gear_left"},
                                                              {"m_fluxDroit", "flow_right"},
                                                              {"m_fluxGauche", "flow_left"}};
    for (const auto& [member, name] : sides) {
        for (std::size_t i = 0; i < 3; ++i)
            c.Video(lines, node, Indexed(std::string(member) + "_panel_video", i), Numbered(name, i));
        c.Panel(lines, node, std::string(member) + "_panel", name + "_panel", Numbered(name, 2));
    }
    c.Video(lines, node, "m_Chariot_panel_video", "cart");
    c.Video(lines, node, "m_roueAube_panel_video", "paddle_wheel");
    c.Video(lines, node, "m_transmission_panel_video_loop", "transmission");
    c.Panel(lines, node, "m_Chariot_panel", "cart_panel", "cart");
    c.Panel(lines, node, "m_roueAube_panel", "paddle_wheel_panel", "paddle_wheel");
    c.Panel(lines, node, "m_transmission_panel", "transmission_panel", "transmission");
    c.rails.push_back("cart_rail");
    lines.String("m_r_Chariot", node + "cart_rail")
        .String("m_layer_default", node + std::string(kSampleDefaultCube))
        .String("m_layer_r1off_r2on_r3on", kSampleDayState)
        .String("m_layer_r1on_r2on_r3off", kSampleNightState)
        .String("m_layer_r1on_r2on_r3on", kSampleDayState)
        .Integer("m_railGrabState", "s32", 1)
        .Integer("m_railContextualState", "s32", 2);
    c.Sound(lines, "m_rightWater_sound", "water_right");
    c.Sound(lines, "m_leftWater_sound", "water_left");
    c.Sound(lines, "m_leftMech_sound", "mechanism_left");
    c.Sound(lines, "m_rightMech_sound", "mechanism_right");
    c.behaviours.push_back({node.substr(0, node.size() - 1), std::move(lines)});

    MemberLines wheel;
    c.Sound(wheel, "m_roue_aube_sound", "paddle_wheel");
    c.Sound(wheel, "m_leftMech_sound", "mechanism_left");
    c.Sound(wheel, "m_rightMech_sound", "mechanism_right");
    wheel.String("m_wheelState_variable", PathOf(vudurir_slots::kDevice3));
    c.behaviours.push_back({"w4_z01_irri3snd", std::move(wheel)});
    return c;
}

void Flowers(NodeContent& c, const std::string& node)
{
    MemberLines lines;
    for (std::size_t i = 0; i < kFlowers; ++i) {
        c.textures.push_back(Numbered("flower", i));
        lines.String(Indexed("m_flower_panel_state", i), node + Numbered("flower", i));
        c.Panel(lines, node, Indexed("m_flower_panel", i), Numbered("flower_panel", i), Numbered("flower", i));
        c.keyFrames.push_back(Numbered("flower_kf", i));
        lines.String(Indexed("m_flower_panel_state_kf", i), node + Numbered("flower_kf", i));
        c.systems.push_back(Numbered("flower_burst", i));
        lines.String(Indexed("m_particleSystem", i), node + Numbered("flower_burst", i))
            .String(Indexed("m_renderer", i), node + Numbered("flower_burst", i));
        c.Sound(lines, Indexed("m_flowerChargingSound", i), Numbered("flower_charging", i));
    }
    c.Sound(lines, "m_flowerSpittingSound", "flower_spitting");
    lines.Integer("m_fpsMin", "s32", 10).Integer("m_fpsMax", "s32", 20).Integer("m_startChargingFrame", "s32", 4);
    c.behaviours.push_back({"w4_z02_big_flowers", std::move(lines)});
}

NodeContent JacksNode(const std::string& node)
{
    NodeContent c;
    MemberLines lines = IrrigationLines();
    for (const std::string jack : {"jack1", "jack2", "jack3"}) {
        const std::string member = "m_cric" + jack.substr(4);
        for (std::size_t j = 0; j < 16; ++j)
            c.Video(lines, node, Indexed(member + "_panel_video", j), Numbered(jack, j));
        c.Panel(lines, node, member + "_panel", jack + "_panel", Numbered(jack, 0));
    }
    for (std::size_t i = 0; i < 3; ++i)
        c.Video(lines, node, Indexed("m_cric2_panel_static", i), Numbered("jack2_still", i));
    c.Video(lines, node, "m_riviereDroite_panel_video_loop", "river");
    c.Panel(lines, node, "m_riviereDroite_panel", "river_panel", "river");
    for (std::size_t i = 0; i < 4; ++i)
        c.Video(lines, node, Indexed("m_trappeDroite_panel_video", i), Numbered("trap_right", i));
    for (std::size_t i = 0; i < 3; ++i)
        c.Video(lines, node, Indexed("m_trappeGauche_panel_video", i), Numbered("trap_left", i));
    c.Panel(lines, node, "m_trappeDroite_panel", "trap_right_panel", "trap_right_0");
    c.Panel(lines, node, "m_trappeGauche_panel", "trap_left_panel", "trap_left_0");
    for (std::size_t i = 0; i < 2; ++i) {
        c.rails.push_back(Numbered("handle", i));
        lines.String(Indexed("m_r_poignee", i), node + Numbered("handle", i));
    }
    // The streams' water: panels over a water video, shown or hidden.
    c.Video(lines, node, "m_riviereDroite_panel_video[0]", "water");
    c.Panel(lines, node, "m_waterLeftR4_fx", "water_r4_panel", "water");
    c.Panel(lines, node, "m_waterRightR6_fx", "water_r6_panel", "water");
    c.Sound(lines, "m_waterRightR6_sound", "water_r6");
    lines.Integer("m_railContextualState", "s32", 1).Integer("m_railGrabState", "s32", 2);
    c.behaviours.push_back({node.substr(0, node.size() - 1), std::move(lines)});
    Flowers(c, node);
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    return nodeName == kSampleCartNode ? CartNode(nodeName + ".") : JacksNode(nodeName + ".");
}

std::string BehaviourItem(std::string_view key)
{
    return "ai/" + std::string(key) + "/" + std::string(key) + ".ai";
}

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const auto* names : {&content.videos, &content.textures})
        for (const std::string& name : *names)
            items.push_back(ItemOf(name));
    for (const auto& [panel, source] : content.panels)
        items.push_back(ItemOf(panel));
    for (const auto* names : {&content.rails, &content.keyFrames, &content.systems})
        for (const std::string& name : *names)
            items.push_back(ItemOf(name));
    for (const Behaviour& behaviour : content.behaviours)
        items.push_back(BehaviourItem(behaviour.key));
    return items;
}

RailData CartRail(std::string name)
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

std::vector<std::string_view> SampleVudurirNodeNames()
{
    return {kSampleCartNode, kSampleJacksNode};
}

std::vector<std::string> SampleVudurirNodeItems()
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVudurirNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

std::vector<std::string> SampleVudurirSounds(std::string_view nodeName)
{
    return ContentOf(std::string(nodeName)).sounds;
}

void AddSampleVudurirNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    nodeFiles.push_back({std::string(kTiming) + ".alt",
                         WriteAltFile({kSampleVudurirStateFrames, kVideoFps, 1, {1}, {}}), {}, {}});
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
        const auto& [panel, source] = content.panels[i];
        VideoSurfaceFields fields;
        fields.name = panel;
        fields.sourcePath = nodeName + "." + source;
        // Rows in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.5f + 0.9f * static_cast<float>(i % 7), 5, 2.0f - 0.7f * static_cast<float>(i / 7)};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(panel, kVideoSurfaceTypeId, VideoSurfaceRecord(fields));
    }
    for (const std::string& rail : content.rails)
        nodeFiles.push_back({ItemOf(rail), ObjectRecord(kRailTypeId, RailRecord(CartRail(rail))), {}, {}});
    for (const std::string& frame : content.keyFrames)
        nodeFiles.push_back({ItemOf(frame), SampleKeyFrameVariable(frame, kSampleFlowerChargedFrame), {}, {}});
    for (const std::string& system : content.systems) {
        ParticleSystemData data;
        data.name = system;
        nodeFiles.push_back({ItemOf(system), ObjectRecord(kParticleSystemTypeId, ParticleSystemRecord(data)), {}, {}});
    }
    for (const Behaviour& behaviour : content.behaviours)
        nodeFiles.push_back({BehaviourItem(behaviour.key), behaviour.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
