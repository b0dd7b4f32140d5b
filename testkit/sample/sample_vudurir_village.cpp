#include "testkit/sample/sample_vudurir_village.h"

#include <set>

#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_vizev_console.h"
#include "testkit/video_writer.h"
#include "testkit/widget_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kQuadWidgetTypeId = 48;
constexpr std::string_view kTiming = "video/vudurir_village.bik";
constexpr std::string_view kGeneral = "global.state.mainage_general.";
constexpr std::string_view kTest = "global.state.personality_test.";

std::string ItemOf(std::string_view name)
{
    return "village_" + std::string(name) + ".bin";
}

std::string BehaviourItem(std::string_view key)
{
    return "ai/" + std::string(key) + "/" + std::string(key) + ".ai";
}

std::string Indexed(std::string_view name, std::size_t index)
{
    return std::string(name) + "[" + std::to_string(index) + "]";
}

struct Behaviour {
    std::string key;
    MemberLines lines;
};

// What one node holds; each member names an object of the node.
struct NodeContent {
    explicit NodeContent(std::string_view nodeName) : node(std::string(nodeName) + ".") {}

    std::string node;
    std::vector<std::string> videos;
    std::vector<std::string> textures;
    std::vector<std::string> panels;
    std::vector<std::string> widgets;
    std::vector<std::pair<std::string, std::uint32_t>> keyFrames;
    std::vector<Behaviour> behaviours;

    void Add(MemberLines& lines, std::string_view member, std::vector<std::string>& list, const std::string& name)
    {
        if (std::find(list.begin(), list.end(), name) == list.end())
            list.push_back(name);
        lines.String(member, node + name);
    }
    void Video(MemberLines& lines, std::string_view member, const std::string& name) { Add(lines, member, videos, name); }
    void Texture(MemberLines& lines, std::string_view member, const std::string& name)
    {
        Add(lines, member, textures, name);
    }
    void Panel(MemberLines& lines, std::string_view member, const std::string& name) { Add(lines, member, panels, name); }
    void Widget(MemberLines& lines, std::string_view member, const std::string& name)
    {
        Add(lines, member, widgets, name);
    }
};

void BellNode(NodeContent& c)
{
    MemberLines ring;
    ring.String("m_isShamanN20", std::string(kGeneral) + "is_shaman_n20")
        .Integer("m_timeBeforeRingBellMin", "s32", 4000)
        .Integer("m_timeBeforeRingBellMax", "s32", 8000)
        .Integer("m_timeBeforeRingBellLastMin", "s32", 2000)
        .Integer("m_timeBeforeRingBellLastMax", "s32", 3000)
        .Integer("m_timeBeforeStartSound", "s32", 500)
        .String("m_commandBlock", "");
    c.behaviours.push_back({"w4_ring_bell", std::move(ring)});

    MemberLines bell;
    c.Panel(bell, "m_bell_panel", "bell_panel");
    c.Video(bell, "m_bell_video", "bell");
    bell.String("m_ringBellAi", c.node + "w4_ring_bell");
    c.behaviours.push_back({"w4_z03_bell", std::move(bell)});

    MemberLines shaman;
    shaman.String("m_isShaman_n20", std::string(kGeneral) + "is_shaman_n20");
    c.Panel(shaman, "m_corde", "rope_panel");
    c.Video(shaman, "m_corde_static", "rope_static");
    for (std::size_t i = 0; i < 2; ++i) {
        c.Panel(shaman, Indexed("m_shaman_panel", i), "shaman_panel_" + std::to_string(i));
        c.Texture(shaman, Indexed("m_shaman_panel_state", i), "shaman_" + std::to_string(i));
        c.Panel(shaman, Indexed("m_bellPanel", i), "small_bell_panel_" + std::to_string(i));
        c.Video(shaman, Indexed("m_bellVideo", i), "small_bell_" + std::to_string(i));
    }
    // Ring r starts the shaman at 100 r, the bells a little after.
    for (std::uint32_t count = 2; count <= 5; ++count)
        for (std::uint32_t i = 0; i < 3; ++i) {
            const std::string name = "cloche" + std::to_string(count) + "_kf_" + std::to_string(i);
            c.keyFrames.emplace_back(name, 100 * count + 10 * i);
            shaman.String("m_cloche" + std::to_string(count) + "_kf[" + std::to_string(i) + "]", c.node + name);
        }
    shaman.String("m_ringBellAi", c.node + "w4_ring_bell");
    c.behaviours.push_back({"w4_z03_n020", std::move(shaman)});
}

void GuidesNode(NodeContent& c)
{
    MemberLines lines;
    for (std::string_view guide : {"wind", "water", "fire"}) {
        const std::string g(guide);
        c.Panel(lines, "m_" + g + "_guide_panel", g + "_guide_panel");
        for (std::size_t i = 0; i < 2; ++i)
            c.Video(lines, Indexed("m_" + g + "_guide_panel_video", i), g + (i == 0 ? "_guide_waiting" : "_guide_test"));
        c.Panel(lines, "m_" + g + "_guide_cine_panel", g + "_cine_panel");
        c.Video(lines, "m_" + g + "_guide_cine_video", g + "_cine");
    }
    c.Panel(lines, "m_fire_guide_explanation_panel", "fire_explanation_panel");
    c.Video(lines, "m_fire_guide_explanation_video", "fire_explanation");
    for (std::string_view blow : {"firefx", "windfx"}) {
        const std::string b(blow);
        c.Panel(lines, "m_" + b + "_blow_panel", b + "_blow_panel");
        c.Video(lines, "m_" + b + "_blow_video", b + "_blow");
    }
    c.Panel(lines, "m_tissu_panel", "cloth_panel");
    c.Video(lines, "m_tissu_video", "cloth");
    c.Panel(lines, "m_fireWaterBallPanel", "ball_panel");
    for (std::size_t i = 0; i < 3; ++i)
        c.Video(lines, Indexed("m_fireWaterBallVideo", i), "ball_" + std::to_string(i));
    for (std::string_view way : {"n040", "n051", "n060", "n070", "n080"})
        c.Widget(lines, "m_h_to_w4_z03_" + std::string(way), "way_to_" + std::string(way));
    c.Widget(lines, "m_dreamSphere", "dream_sphere");
    for (std::string_view incense : {"m_insense_bubble", "m_insense_fire", "m_insense_polen"})
        c.Widget(lines, incense, std::string(incense.substr(2)));
    lines.String("m_isShamanHotel", std::string(kGeneral) + "is_shaman_hotel_n50")
        .String("m_isTestPersonalityBegin", std::string(kGeneral) + "is_test_personality_begin_n50")
        .String("m_layer_default", c.node + std::string(kSampleDefaultCube))
        .String("m_podium_high", kSampleNightState)
        .String("m_default", kSampleDayState)
        .String("m_player_personality_type", std::string(kTest) + "player_personality_var")
        .String("m_player_personality_testDone_variable", std::string(kTest) + "player_personality_testDone")
        .Integer("m_timerBeforeBallStart", "s32", 2000)
        .String("m_dreamworld", "w4_z07_n010");
    c.behaviours.push_back({"w4_z03_n050", std::move(lines)});
}

void TempleNode(NodeContent& c)
{
    MemberLines lines;
    lines.String("m_testPersonalityDoneName", std::string(kTest) + "player_personality_testDone")
        .String("m_testPersonalityVarName", std::string(kTest) + "player_personality_var")
        .Integer("m_guideAtNode", "s8", kSampleTempleGuide);
    c.Widget(lines, "m_subNodeHotspot", "temple_way_in");
    c.behaviours.push_back({"w4_z03_temple", std::move(lines)});
}

NodeContent ContentOf(const std::string& nodeName)
{
    NodeContent c(nodeName);
    if (nodeName == kSampleBellNode)
        BellNode(c);
    else if (nodeName == kSampleGuidesNode)
        GuidesNode(c);
    else if (nodeName == kSampleTempleNode)
        TempleNode(c);
    return c;
}

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const auto* names : {&content.videos, &content.textures, &content.panels, &content.widgets})
        for (const std::string& name : *names)
            items.push_back(ItemOf(name));
    for (const auto& [name, frame] : content.keyFrames)
        items.push_back(ItemOf(name));
    for (const Behaviour& behaviour : content.behaviours)
        items.push_back(BehaviourItem(behaviour.key));
    return items;
}

}  // namespace

std::vector<std::string_view> SampleVudurirVillageNodeNames()
{
    return {kSampleBellNode, kSampleGuidesNode, kSampleTempleNode};
}

std::vector<std::string> SampleVudurirVillageItems()
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVudurirVillageNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleVudurirVillageNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    if (content.behaviours.empty())
        return;
    nodeFiles.push_back({std::string(kTiming) + ".alt", WriteAltFile({kSampleVillageFrames, kVideoFps, 1, {1}, {}}), {}, {}});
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
        // Rows in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.5f + 0.9f * static_cast<float>(i % 7), 5, 2.0f - 0.7f * static_cast<float>(i / 7)};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(content.panels[i], kVideoSurfaceTypeId, VideoSurfaceRecord(fields));
    }
    for (std::size_t i = 0; i < content.widgets.size(); ++i) {
        const float x = 40.0f + 120.0f * static_cast<float>(i % 6);
        const float y = 420.0f + 60.0f * static_cast<float>(i / 6);
        add(content.widgets[i], kQuadWidgetTypeId,
            QuadWidgetRecord({content.widgets[i], x, y, 100, 40}, {"", "", "", ""}));
    }
    for (const auto& [name, frame] : content.keyFrames)
        nodeFiles.push_back({ItemOf(name), SampleKeyFrameVariable(name, frame), {}, {}});
    for (const Behaviour& behaviour : content.behaviours)
        nodeFiles.push_back({BehaviourItem(behaviour.key), behaviour.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
