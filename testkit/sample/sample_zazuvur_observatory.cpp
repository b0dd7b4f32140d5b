#include "testkit/sample/sample_zazuvur_observatory.h"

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
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::int32_t kInterpolatorTypeId = 14;
constexpr std::int32_t kLightsetTypeId = 20;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::string_view kVideoFile = "zazuvur_observatory.bik";
constexpr std::string_view kAntenna = "global.state.antenna_puzzle.is_activated";
constexpr std::string_view kCrystals = "global.state.crystal_viewer.";
constexpr std::uint32_t kDoorOpenFrame = 15;
constexpr std::uint32_t kCrystalFrame = 4;

std::string ItemOf(std::string_view name)
{
    return "zazuvur_" + std::string(name) + ".bin";
}

struct Rail {
    std::string name;
    std::size_t points;
};

struct NodeContent {
    std::vector<std::string> videos;
    std::vector<std::string> panels;
    std::vector<std::string> links;
    std::vector<Rail> rails;
    std::vector<std::string> lightsets;  // each after its "<name>_source"
    std::vector<std::pair<std::string, std::uint32_t>> frames;
    std::vector<std::pair<std::string, float>> positions;
    MemberLines lines;
};

class ContentWriter {
public:
    explicit ContentWriter(const std::string& nodeName) : m_node(nodeName + ".") {}

    ContentWriter& Panel(std::string_view member, std::string name) { return Add(member, m_c.panels, std::move(name)); }
    ContentWriter& Video(std::string_view member, std::string name) { return Add(member, m_c.videos, std::move(name)); }
    ContentWriter& Link(std::string_view member, std::string name) { return Add(member, m_c.links, std::move(name)); }
    ContentWriter& Lightset(std::string_view member, std::string name)
    {
        return Add(member, m_c.lightsets, std::move(name));
    }
    ContentWriter& RailOf(std::string_view member, std::string name, std::size_t points)
    {
        Lines().String(member, m_node + name);
        m_c.rails.push_back({std::move(name), points});
        return *this;
    }
    // A frame variable the node has once, however many members name it.
    ContentWriter& Frame(std::string_view member, const std::string& name, std::uint32_t frame)
    {
        Lines().String(member, m_node + name);
        for (const auto& known : m_c.frames)
            if (known.first == name)
                return *this;
        m_c.frames.emplace_back(name, frame);
        return *this;
    }
    ContentWriter& Position(std::string_view member, std::string name, float position)
    {
        Lines().String(member, m_node + name);
        m_c.positions.emplace_back(std::move(name), position);
        return *this;
    }
    // A member naming one of the node's objects another member brought.
    ContentWriter& Named(std::string_view member, std::string_view name)
    {
        Lines().String(member, m_node + std::string(name));
        return *this;
    }
    ContentWriter& State(std::string_view member, std::string_view path)
    {
        Lines().String(member, path);
        return *this;
    }
    MemberLines& Lines() { return m_c.lines; }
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

NodeContent Entrance(const std::string& nodeName)
{
    ContentWriter w(nodeName);
    w.Panel("m_lever_panel", "entrance_lever_panel").Video("m_lever_panel_video", "entrance_lever");
    for (std::size_t i = 0; i < 2; ++i)
        w.Panel(Indexed("m_iris_panel", i), Numbered("entrance_iris_panel", i))
            .Video(Indexed("m_iris_panel_video", i), Numbered("entrance_iris", i));
    w.Named("m_irisHotspot", "hotspot_left");
    w.Lines().Integer("m_timer_length", "u32", 10).F32("m_railSensitivity", 1.0f);
    return w.Done();
}

NodeContent Slider(const std::string& nodeName)
{
    ContentWriter w(nodeName);
    w.Panel("m_slider_panel", "slider_panel").Video("m_slider_panel_video", "slider");
    w.Position("m_sliderPosition_variable", "slider_position", kSampleSliderPosition);
    return w.Done();
}

NodeContent CrystalViewer(const std::string& nodeName)
{
    ContentWriter w(nodeName);
    w.Lines().Bool("m_Activated", true);
    for (std::size_t b = 0; b < 6; ++b)
        w.Panel(Indexed("m_bt_panel", b), Numbered("viewer_button_panel", b))
            .Video(Indexed("m_bt_panel_state", b), Numbered("viewer_button", b));
    for (std::size_t d = 0; d < 5; ++d) {
        const std::string door = std::to_string(d);
        w.Panel(Indexed("m_door_panel", d), Numbered("viewer_door_panel", d))
            .Video(Indexed("m_door_panel_state", d), Numbered("viewer_door", d));
        w.Panel(Indexed("m_crystal_panel", d), Numbered("viewer_crystal_panel", d))
            .Video(Indexed("m_crystal_panel_state", d), Numbered("viewer_crystal", d));
        w.Frame(Indexed("m_door_panel_state_kf_open", d), "viewer_door_open_kf", kDoorOpenFrame);
        // One frame for every crystal: the sample tells no two apart.
        for (std::size_t s = 0; s < 8; ++s)
            for (std::size_t c = 0; c < 6; ++c)
                w.Frame("m_crystal_panel_state_kf[" + door + "][" + std::to_string(s) + "][" + std::to_string(c) + "]",
                        "viewer_crystal_kf", kCrystalFrame);
        w.State(Indexed("m_doorOpen_variable", d), std::string(kCrystals) + "current_door" + door + "_open")
            .State(Indexed("m_doorShape_variable", d), std::string(kCrystals) + "current_door" + door + "_shape")
            .State(Indexed("m_doorColor_variable", d), std::string(kCrystals) + "current_door" + door + "_color");
    }
    w.Panel("m_screen_panel", "viewer_screen_panel").Video("m_screen_panel_state", "viewer_screen");
    for (std::size_t s = 0; s < 8; ++s)
        for (std::size_t c = 0; c < 6; ++c)
            w.Frame("m_screen_panel_state_kf[" + std::to_string(s) + "][" + std::to_string(c) + "]", "viewer_crystal_kf",
                    kCrystalFrame);
    w.Panel("m_slider_panel", "viewer_slider_panel").Video("m_slider_panel_state", "viewer_slider");
    w.Panel("m_reostat_panel", "viewer_reostat_panel").Video("m_reostat_panel_state", "viewer_reostat");
    w.RailOf("m_sliderRail", "viewer_slider_rail", 9).RailOf("m_reostatRail", "viewer_reostat_rail", 6);
    w.State("m_antennaActivated_variable", kAntenna)
        .State("m_currentCrystalShape_variable", std::string(kCrystals) + "current_crytal_shape")
        .State("m_currentCrystalColor_variable", std::string(kCrystals) + "current_crytal_color");
    w.Panel("m_static_panel", "viewer_static_panel").Video("m_static_panel_loop_state", "viewer_static");
    w.Lightset("m_lightsetGlitch", "viewer_glitch");
    w.Lines().Integer("m_timeToWaitForCrystal", "u32", 2000).Integer("m_TimeOfShortGlitch", "u32", 300);
    return w.Done();
}

NodeContent Telescope(const std::string& nodeName)
{
    ContentWriter w(nodeName);
    for (std::string_view part : {"main", "vert", "horiz", "needle_vert", "needle_horiz"}) {
        const std::string member = "m_" + std::string(part) + "_panel";
        w.Panel(member, "telescope_" + std::string(part) + "_panel").Video(member + "_video", "telescope_" + std::string(part));
    }
    w.Panel("m_crystal_button", "telescope_button_panel").Video("m_crystal_button_state", "telescope_button");
    w.Frame("m_crystal_button_state_pressedIn", "telescope_button_in_kf", kSampleCrystalButtonFrame);
    w.State("m_antennaActivated_variable", kAntenna);
    w.Link("m_buttonGlow", "telescope_button_glow");
    w.Named("m_hotspotLeft", "hotspot_left").Named("m_hotspotRight", "hotspot_right");
    w.Link("m_lensGeometry", "telescope_lens").Link("m_lensGeometryHighLight", "telescope_lens_highlight");
    w.Link("m_lensGeometryMoonHighLight", "telescope_lens_moon");
    w.Lines().F32("m_minPitch", kSampleObservatoryTelescopeMinPitch).F32("m_maxPitch", kSampleObservatoryTelescopeMaxPitch);
    w.Lines().F32("m_sensitivity", 1.0f).F32("m_lensCameraDistance", 0.5f);
    return w.Done();
}

NodeContent Chair(const std::string& nodeName)
{
    ContentWriter w(nodeName);
    w.Link("m_telChair_Actor", "chair");
    for (std::size_t i = 0; i < 4; ++i)
        w.Link(Indexed("m_button_Geo", i), Numbered("chair_button", i));
    w.Link("m_buttonGlow", "chair_button_glow");
    w.State("m_soundUpDown", "shared.sound." + std::string(kSampleChairUpDownSound))
        .State("m_soundLeftRight", "shared.sound." + std::string(kSampleChairLeftRightSound));
    w.Lines().F32("m_chairMinPitch", kSampleChairMinPitch).F32("m_chairMaxPitch", kSampleChairMaxPitch);
    w.Lines().F32("m_chairInertia", 0.5f).Integer("m_timeBetweenFrames", "u32", 20);
    return w.Done();
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleEntranceNode)
        return Entrance(nodeName);
    if (nodeName == kSampleSliderNode)
        return Slider(nodeName);
    if (nodeName == kSampleCrystalViewerNode)
        return CrystalViewer(nodeName);
    if (nodeName == kSampleObservatoryTelescopeNode)
        return Telescope(nodeName);
    return Chair(nodeName);
}

std::string BehaviourItem(std::string_view nodeName)
{
    return "ai/" + std::string(nodeName) + "/" + std::string(nodeName) + ".ai";
}

std::string SourceOf(std::string_view lightset)
{
    return std::string(lightset) + "_source";
}

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const auto* names : {&content.videos, &content.panels, &content.links})
        for (const std::string& name : *names)
            items.push_back(ItemOf(name));
    for (const Rail& rail : content.rails)
        items.push_back(ItemOf(rail.name));
    for (const std::string& lightset : content.lightsets) {
        items.push_back(ItemOf(SourceOf(lightset)));
        items.push_back(ItemOf(lightset));
    }
    for (const auto& frame : content.frames)
        items.push_back(ItemOf(frame.first));
    for (const auto& position : content.positions)
        items.push_back(ItemOf(position.first));
    items.push_back(BehaviourItem(nodeName));
    return items;
}

std::vector<std::byte> RailRecordOf(const Rail& rail, float z)
{
    RailData data;
    data.name = rail.name;
    const float last = static_cast<float>(rail.points - 1);
    for (std::size_t i = 0; i < rail.points; ++i) {
        const float at = static_cast<float>(i) / last;
        data.points.push_back({{-1 + 2 * at, 5, z}, {}, {}, at});
    }
    return ObjectRecord(kRailTypeId, RailRecord(data));
}

}  // namespace

std::vector<std::string_view> SampleZazuvurObservatoryNodeNames()
{
    return {kSampleEntranceNode, kSampleSliderNode, kSampleCrystalViewerNode, kSampleObservatoryTelescopeNode, kSampleChairNode};
}

std::vector<std::string> SampleZazuvurObservatoryItems()
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleZazuvurObservatoryNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleZazuvurObservatory(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent content = ContentOf(nodeName);
    nodeFiles.push_back({"video/" + std::string(kVideoFile) + ".alt",
                         WriteAltFile({kSampleObservatoryVideoFrames, kVideoFps, 1, {1}, {}}),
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
        fields.position = {-3.0f + 1.0f * static_cast<float>(i % 7), 5, 2.0f - 0.6f * static_cast<float>(i / 7)};
        fields.width = 0.8f;
        fields.height = 0.5f;
        add(content.panels[i], ObjectRecord(static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields)));
    }
    for (const std::string& link : content.links)
        add(link, ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(link, "")));
    for (std::size_t i = 0; i < content.rails.size(); ++i)
        add(content.rails[i].name, RailRecordOf(content.rails[i], -1.0f - static_cast<float>(i)));
    for (const std::string& lightset : content.lightsets) {
        InterpolatorData glitch;
        glitch.duration = 300;
        add(SourceOf(lightset), ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord(SourceOf(lightset), 0, 0, glitch)));
        LightsetRecord light;
        light.name = lightset;
        light.sourcePath = nodeName + "." + SourceOf(lightset);
        add(lightset, ObjectRecord(kLightsetTypeId, WriteLightsetRecord(light)));
    }
    for (const auto& [name, frame] : content.frames) {
        TVValue cell(TVValueKind::U32);
        cell.SetU32(frame);
        add(name, ObjectRecord(kStateVariableTypeId, StateVariableRecord(name, cell)));
    }
    for (const auto& [name, position] : content.positions) {
        TVValue cell(TVValueKind::F32);
        cell.SetF32(position);
        add(name, ObjectRecord(kStateVariableTypeId, StateVariableRecord(name, cell)));
    }
    nodeFiles.push_back({BehaviourItem(nodeName), content.lines.Bytes(), {}, {}});
}

std::vector<std::string> SampleZazuvurObservatorySounds(std::string_view nodeName)
{
    if (nodeName == kSampleChairNode)
        return {std::string(kSampleChairUpDownSound), std::string(kSampleChairLeftRightSound)};
    return {};
}

}  // namespace vt::testkit
