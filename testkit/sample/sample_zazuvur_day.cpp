#include "testkit/sample/sample_zazuvur_day.h"

#include <set>
#include <utility>

#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/sample/sample_vizev_console.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::string_view kVideoFile = "zazuvur_day.bik";
constexpr std::string_view kSound = "global.state.sound_puzzle.";
constexpr std::string_view kGeneral = "global.state.zazuvur_general.";
constexpr std::string_view kLive = "global.state.live_action_zazuvur.";

std::string ItemOf(std::string_view name)
{
    return "zazuvur_day_" + std::string(name) + ".bin";
}

std::string BehaviourItem(std::string_view key)
{
    return "ai/" + std::string(key) + "/" + std::string(key) + ".ai";
}

struct NodeContent {
    std::vector<std::string> videos;
    std::vector<std::string> textures;
    std::vector<std::string> panels;
    std::vector<std::string> rails;
    std::vector<std::string> links;
    std::vector<std::pair<std::string, std::uint32_t>> frames;
    std::vector<std::pair<std::string, MemberLines>> behaviours;
};

// Names a behaviour's members after the node's objects as they are made.
class ContentWriter {
public:
    ContentWriter(NodeContent& content, std::string_view node, std::string_view key)
        : m_c(content), m_node(std::string(node) + ".")
    {
        m_c.behaviours.push_back({std::string(key), MemberLines()});
    }
    ContentWriter& Video(std::string_view member, std::string name) { return Add(member, m_c.videos, std::move(name)); }
    ContentWriter& Texture(std::string_view member, std::string name)
    {
        return Add(member, m_c.textures, std::move(name));
    }
    ContentWriter& Panel(std::string_view member, std::string name) { return Add(member, m_c.panels, std::move(name)); }
    ContentWriter& Rail(std::string_view member, std::string name) { return Add(member, m_c.rails, std::move(name)); }
    ContentWriter& Link(std::string_view member, std::string name) { return Add(member, m_c.links, std::move(name)); }
    ContentWriter& Frame(std::string_view member, std::string name, std::uint32_t frame)
    {
        Lines().String(member, m_node + name);
        m_c.frames.push_back({std::move(name), frame});
        return *this;
    }
    ContentWriter& State(std::string_view member, std::string_view path)
    {
        Lines().String(member, path);
        return *this;
    }
    MemberLines& Lines() { return m_c.behaviours.back().second; }

private:
    ContentWriter& Add(std::string_view member, std::vector<std::string>& into, std::string name)
    {
        Lines().String(member, m_node + name);
        into.push_back(std::move(name));
        return *this;
    }

    NodeContent& m_c;
    std::string m_node;
};

void SoundRoom(NodeContent& c)
{
    ContentWriter w(c, kSampleSoundRoomNode, "w5_z02_n030");
    w.State("m_statusVariable", std::string(kSound) + "davur_status")
        .State("m_soundPuzzleCompleted", std::string(kSound) + "is_solved")
        .State("m_sliderPositionVariable", std::string(kSound) + "slider_position");
    w.Panel("m_davurPanel", "davur_panel_0")
        .Panel("m_davurPanel2", "davur_panel_1")
        .Panel("m_davurPanel3", "davur_panel_2")
        .Panel("m_davurPanel4", "davur_panel_3");
    for (std::size_t k = 0; k < 6; ++k)
        w.Video(Indexed("m_davurVideos", k), Numbered("davur", k));
    for (std::size_t i = 0; i < 4; ++i)
        w.Link(Indexed("m_hotspots", i), Numbered("room_way", i));
    w.Lines().String("m_soundDeviceRes", std::string(kSampleSoundRoomNode) + ".sounddevice");
    for (std::size_t i = 0; i < 2; ++i)
        w.Panel(Indexed("m_signalFrontPannels", i), Numbered("front_panel", i))
            .Video(Indexed("m_signalFrontPannelsState", i), Numbered("front_state", i))
            .Panel(Indexed("m_signalBackPannels", i), Numbered("back_panel", i))
            .Video(Indexed("m_signalBackPannelsState", i), Numbered("back_state", i));
    w.Panel("m_sliderPannel", "slider_panel").Video("m_sliderVideo", "slider").Rail("m_sliderRail", "slider_rail");

    ContentWriter device(c, kSampleSoundRoomNode, "sounddevice");
    device.State("m_removePowerVariable", std::string(kSound) + "sound_device_remove_power")
        .State("m_forceFlatLinesVariable", std::string(kSound) + "sound_device_force_flatlines");
    device.Lines()
        .F32("m_signalDisplayTimeSlice", 0.5f)
        .Integer("m_scrollingPeriod", "s32", 2000)
        .F32("m_scrollingRange", 1.0f)
        .Integer("m_fadingPeriod", "s32", 3000)
        .Integer("m_fadingDuration", "s32", 400);
}

void Microscope(NodeContent& c)
{
    ContentWriter w(c, kSampleMicroscopeNode, "w5_z04_n110");
    w.Panel("m_yee_panel", "yee_panel");
    for (std::size_t i = 0; i < 3; ++i)
        w.Video(Indexed("m_yee_panel_state", i), Numbered("yee", i));
    w.State("m_viduziAtVivarium_variable", std::string(kLive) + "viduzi_at_vivarium")
        .State("m_butterflysOut_variable", std::string(kGeneral) + "butterflys_out");
    for (std::size_t i = 0; i < 3; ++i)
        w.Link(Indexed("m_hotspots", i), Numbered("vivarium_way", i));
    w.Panel("m_microscope_panel", "microscope_panel").Video("m_microscope_panel_state", "microscope");
    for (std::size_t i = 0; i < 3; ++i)
        w.Frame(Indexed("m_microscope_panel_state_kf", i), Numbered("microscope_kf", i), kSampleLensFrames[i]);
    w.Panel("m_lever_panel", "lever_panel").Video("m_lever_panel_state", "lever").Rail("m_microscopeRail", "lever_rail");
    w.State("m_lensState_variable", std::string(kGeneral) + "microscope_lens_state");
    w.Link("m_hotspotTo112", "way_112").Link("m_hotspotTo113", "way_113").Link("m_hotspotTo114", "way_114");

    ContentWriter incubator(c, kSampleMicroscopeNode, "w5_z04_incub");
    incubator.State("m_isRow6Activated", "global.state.power_puzzle.row6_on");
    incubator.Lines().Integer("m_timeMin", "s32", 500).Integer("m_timeMax", "s32", 1500);
    incubator.Lines().Integer("m_incubator.size", "s32", 3);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string prefix = "m_incubator.item[" + std::to_string(i) + "].";
        incubator.Panel(prefix + "m_panel", Numbered("item_panel", i)).Texture(prefix + "m_video", Numbered("item", i));
    }
}

void Lamp(NodeContent& c)
{
    ContentWriter w(c, kSampleLampNode, "w5_z04_n130");
    w.Panel("m_yee_panel", "yee_panel").Video("m_yee_panel_state[0]", "yee_0").Video("m_yee_panel_state[1]", "yee_1");
    w.State("m_viduziInGarden2_variable", std::string(kLive) + "viduzi_in_garden2")
        .State("m_firstTimeInNode_variable", std::string(kLive) + "firstTime_w5_z04_n130");
    w.Link("m_hotspots[0]", "garden_way_0").Link("m_hotspots[1]", "garden_way_1");
    w.Panel("m_lamp_panel", "lamp_panel").Video("m_lamp_panel_state", "lamp");
    w.Panel("m_button_panel", "button_panel").Video("m_button_panel_state", "button");
    w.Rail("m_lampRail", "lamp_rail").Rail("m_lampRail2", "lamp_rail_2");
    w.State("m_lampPosition_variable", "global.state.family_tree.lamp_position")
        .State("m_lampIsOn_variable", "global.state.family_tree.lamp_is_on");
    w.Lines().F32("m_liveActionMinPitch", -10.0f).F32("m_liveActionFixYaw", 90.0f);
}

void Intro(NodeContent& c)
{
    ContentWriter w(c, kSampleIntroNode, "w6_z01_n021");
    w.Panel("m_introPanel", "intro_panel").Video("m_introState[0]", "intro_0").Video("m_introState[1]", "intro_1");
}

NodeContent ContentOf(std::string_view nodeName)
{
    NodeContent c;
    if (nodeName == kSampleSoundRoomNode)
        SoundRoom(c);
    else if (nodeName == kSampleMicroscopeNode)
        Microscope(c);
    else if (nodeName == kSampleLampNode)
        Lamp(c);
    else if (nodeName == kSampleIntroNode)
        Intro(c);
    return c;
}

std::vector<std::string> ItemsOf(std::string_view nodeName)
{
    const NodeContent c = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const auto* names : {&c.videos, &c.textures, &c.panels, &c.rails, &c.links})
        for (const std::string& name : *names)
            items.push_back(ItemOf(name));
    for (const auto& [name, frame] : c.frames)
        items.push_back(ItemOf(name));
    for (const auto& [key, lines] : c.behaviours)
        items.push_back(BehaviourItem(key));
    return items;
}

std::vector<std::byte> StraightRail(const std::string& name, std::size_t k)
{
    RailData rail;
    rail.name = name;
    const float x = -1.0f + static_cast<float>(k);
    rail.points = {{{x, 5, -1}, {}, {0, 0, 0.5f}, 0}, {{x, 5, 0}, {0, 0, -0.5f}, {}, 1}};
    return ObjectRecord(kRailTypeId, RailRecord(rail));
}

}  // namespace

std::vector<std::string_view> SampleZazuvurDayNodeNames()
{
    return {kSampleSoundRoomNode, kSampleMicroscopeNode, kSampleLampNode, kSampleIntroNode};
}

std::vector<std::string> SampleZazuvurDayItems()
{
    // An item two nodes share is listed once, where the first of them has it.
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleZazuvurDayNodeNames())
        for (std::string& item : ItemsOf(node))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleZazuvurDay(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent c = ContentOf(nodeName);
    if (c.behaviours.empty())
        return;
    nodeFiles.push_back({"video/" + std::string(kVideoFile) + ".alt",
                         WriteAltFile({kSampleDayVideoFrames, kVideoFps, 1, {1}, {}}),
                         {},
                         {}});
    const std::string timing = "/node/video/" + std::string(kVideoFile);
    const auto add = [&nodeFiles](std::string_view name, std::uint32_t typeId, std::span<const std::byte> record) {
        nodeFiles.push_back({ItemOf(name), ObjectRecord(static_cast<std::int32_t>(typeId), record), {}, {}});
    };
    for (const std::string& video : c.videos)
        add(video, kVideoTypeId, VideoRecord({video, timing, 0, 0, 0, {}}));
    for (const std::string& texture : c.textures)
        add(texture, kAnimatedTextureTypeId,
            AnimatedTextureRecord({texture, 0xFFFFFFFF, {VideoEntry({texture + "_video", timing, 0, 0, 0, {}})}, {}}));
    for (std::size_t i = 0; i < c.panels.size(); ++i) {
        VideoSurfaceFields fields;
        fields.name = c.panels[i];
        // Rows in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.5f + 0.9f * static_cast<float>(i % 6), 5, 2.0f - 0.7f * static_cast<float>(i / 6)};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(c.panels[i], kVideoSurfaceTypeId, VideoSurfaceRecord(fields));
    }
    for (std::size_t k = 0; k < c.rails.size(); ++k)
        nodeFiles.push_back({ItemOf(c.rails[k]), StraightRail(c.rails[k], k), {}, {}});
    for (const std::string& link : c.links)
        nodeFiles.push_back({ItemOf(link), ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(link, "")), {}, {}});
    for (const auto& [name, frame] : c.frames)
        nodeFiles.push_back({ItemOf(name), SampleKeyFrameVariable(name, frame), {}, {}});
    for (const auto& [key, lines] : c.behaviours)
        nodeFiles.push_back({BehaviourItem(key), lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
