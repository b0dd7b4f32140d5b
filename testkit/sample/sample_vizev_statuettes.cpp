#include "testkit/sample/sample_vizev_statuettes.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_vizev_console.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kHierarchyLoaderTypeId = 24;
constexpr std::int32_t kInterpolatorTypeId = 14;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::uint32_t kVideoFps = 15;
constexpr std::size_t kLights = 36;
constexpr std::size_t kSidePairs = 4;
constexpr std::size_t kTrayLights = 3;
constexpr std::string_view kGroup = "global.state.splinter_cell_puzzle.";
constexpr std::string_view kTrayKey = "w3_z05_n080";
constexpr std::string_view kNaraKey = "w3_z06_n040";
constexpr std::string_view kLightsKey = "w3_splinter_cell_lights";

std::string ItemOf(std::string_view name)
{
    return "statuettes_" + std::string(name) + ".bin";
}

std::string Numbered(std::string_view name, std::size_t index)
{
    return std::string(name) + "_" + std::to_string(index);
}

std::string Indexed(std::string_view name, std::size_t index)
{
    return std::string(name) + "[" + std::to_string(index) + "]";
}

std::string BehaviourItem(std::string_view key, std::string_view name)
{
    return "ai/" + std::string(key) + "/" + std::string(name) + ".ai";
}

struct Glow {
    std::string name;
    float x;
    float z;
};

// What one node holds and how its lines name it.
struct NodeContent {
    // Panels with the video each shows when loaded.
    std::vector<std::pair<std::string, std::string>> panels;
    std::vector<std::string> videos;
    std::vector<std::pair<std::string, std::uint32_t>> keyFrames;
    std::string rail;
    std::vector<float> railTimes;
    std::vector<Glow> glows;
    bool lights = false;
    std::string key;
    MemberLines lines;
};

// The lights in four rows of nine, the side glows and the tuning glow
// beside them, the tray and figure lights below.
std::vector<Glow> TrayGlows()
{
    std::vector<Glow> glows;
    for (std::size_t i = 0; i < kLights; ++i)
        glows.push_back({Numbered("light", i), -1.6f + 0.4f * static_cast<float>(i % 9),
                         1.2f - 0.4f * static_cast<float>(i / 9)});
    for (std::size_t j = 0; j < kSidePairs; ++j)
        for (std::size_t k = 0; k < 2; ++k)
            glows.push_back({Numbered(Numbered("side", j), k), k == 0 ? -2.2f : 2.2f, 1.2f - 0.4f * static_cast<float>(j)});
    glows.push_back({"tuning", 0.0f, 1.8f});
    for (std::size_t i = 0; i < kTrayLights; ++i) {
        glows.push_back({Numbered("tray", i), -0.4f + 0.4f * static_cast<float>(i), -0.8f});
        glows.push_back({Numbered("figure", i), -0.4f + 0.4f * static_cast<float>(i), -1.2f});
    }
    return glows;
}

// The situation's variables every statuette node reads, and the selector's
// panel, key frames and rail.
void SharedLines(NodeContent& c, const std::string& node)
{
    const std::pair<std::string_view, std::string_view> variables[] = {
        {"m_nara_state_variable", "nara_state"},
        {"m_selecteur_position_variable", "selecteur_position"},
        {"m_bac_statuette_position_variable", "bac_statuette_position"},
        {"m_statue_in_nara_container_variable", "statue_in_nara_container"},
        {"m_statue_in_roc_container_variable", "statue_in_roc_container"},
        {"m_elevator_z06_n070_position_variable", "elevator_w3_z06_n070_position"}};
    for (const auto& [member, name] : variables)
        c.lines.String(member, std::string(kGroup) + std::string(name));
    c.lines.String("m_rail_panel", node + "selector_panel")
        .String("m_rail_panel_state", node + "selector_state")
        .String("m_rail", node + c.rail);
    c.panels.emplace_back("selector_panel", "selector_state");
    c.videos.push_back("selector_state");
    for (std::size_t i = 0; i < std::size(kSampleSelectorFrames); ++i) {
        c.keyFrames.emplace_back(Numbered("selector_kf", i), kSampleSelectorFrames[i]);
        c.lines.String(Indexed("m_rail_panel_state_kf", i), node + Numbered("selector_kf", i));
    }
}

NodeContent Tray(const std::string& node)
{
    NodeContent c;
    c.key = std::string(kTrayKey);
    c.lights = true;
    c.rail = "tray_rail";
    c.railTimes.assign(std::begin(kSampleTrayRailTimes), std::end(kSampleTrayRailTimes));
    c.glows = TrayGlows();
    SharedLines(c, node);
    c.panels.emplace_back("slider_panel", "slider_state");
    c.panels.emplace_back("lateral_button_panel", "lateral_button_state");
    c.videos.push_back("slider_state");
    c.videos.push_back("lateral_button_state");
    c.lines.F32("m_MinPitch", -30).F32("m_MaxPitch", 30).F32("m_MinYaw", 300).F32("m_MaxYaw", 60);
    c.lines.String("m_slider_panel", node + "slider_panel")
        .String("m_slider_panel_state", node + "slider_state")
        .String("m_lateral_button_panel", node + "lateral_button_panel")
        .String("m_lateral_button_panel_state", node + "lateral_button_state")
        .String("m_lights_string", node + std::string(kSampleCellLights));
    for (std::size_t i = 0; i < kTrayLights; ++i)
        c.lines.String(Indexed("m_bac_light", i), node + Numbered("tray", i))
            .String(Indexed("m_fig_bac_light", i), node + Numbered("figure", i));
    return c;
}

NodeContent Nara(const std::string& node)
{
    NodeContent c;
    c.key = std::string(kNaraKey);
    c.rail = "selector_rail";
    c.railTimes = {0.0f, 1.0f};
    SharedLines(c, node);
    c.panels.emplace_back("container_panel", "container_state_0");
    for (std::size_t i = 0; i < 2; ++i) {
        c.videos.push_back(Numbered("container_state", i));
        c.lines.String(Indexed("m_con_panel_state", i), node + Numbered("container_state", i));
    }
    c.lines.String("m_con_panel", node + "container_panel")
        .String("m_hotspot_node_070", node + "hotspot_right")
        .String("m_layer_default", node + std::string(kSampleDefaultCube))
        .String("m_layerNaraOk", std::string(kSampleDayState))
        .String("m_layerNaraBroken", std::string(kSampleNightState))
        .String("m_layerNaraBrokenNoElev", "state_nara_broken_no_elev");
    return c;
}

std::vector<std::byte> LightsLines(const std::string& node)
{
    MemberLines lines;
    for (std::size_t i = 0; i < kLights; ++i)
        lines.String(Indexed("m_lights", i), node + Numbered("light", i));
    for (std::size_t j = 0; j < kSidePairs; ++j)
        for (std::size_t k = 0; k < 2; ++k)
            lines.String(Indexed(Indexed("m_side_glows", j), k), node + Numbered(Numbered("side", j), k));
    lines.String("m_tuning_glow", node + "tuning")
        .String("m_reference_interpolator", node + std::string(kSampleCellLightsReference));
    return lines.Bytes();
}

// A pulse of a second per animation: dark stays at 0.1, the middle one at
// 0.5, lit swings from 0.6 to 1 and back.
std::vector<std::byte> ReferenceRecord()
{
    const std::array<std::vector<float>, 3> values = {{{0.1f, 0.1f}, {0.5f, 0.5f}, {0.6f, 1.0f, 0.6f}}};
    std::vector<AnimPackData> packs;
    for (const std::vector<float>& keys : values) {
        AnimPackData pack;
        pack.length = 1;
        AnimTrackData track;
        track.code = 4;
        for (std::size_t k = 0; k < keys.size(); ++k)
            track.keys.push_back(
                AnimKeyData{static_cast<float>(k) / static_cast<float>(keys.size() - 1), {keys[k]}});
        pack.tracks = {track};
        packs.push_back(pack);
    }
    InterpolatorData fields;
    fields.duration = 1000;
    fields.loop = true;
    fields.ownData = PackInterpolatorData(packs);
    return ObjectRecord(kInterpolatorTypeId,
                        InterpolatorObjectRecord(kSampleCellLightsReference, 2, 0, fields));
}

NodeContent ContentOf(const std::string& nodeName)
{
    const std::string node = nodeName + ".";
    return nodeName == kSampleTrayNode ? Tray(node) : Nara(node);
}

}  // namespace

std::vector<std::string_view> SampleVizevStatuetteNodeNames()
{
    return {kSampleTrayNode, kSampleNaraNode};
}

std::vector<std::string> SampleVizevStatuetteItems()
{
    std::vector<std::string> items;
    for (std::string_view nodeName : SampleVizevStatuetteNodeNames()) {
        const NodeContent c = ContentOf(std::string(nodeName));
        for (const std::string& video : c.videos)
            items.push_back(ItemOf(video));
        for (const auto& [panel, source] : c.panels)
            items.push_back(ItemOf(panel));
        for (const auto& [name, frame] : c.keyFrames)
            items.push_back(ItemOf(name));
        items.push_back(ItemOf(c.rail));
        for (const Glow& glow : c.glows)
            items.push_back(ItemOf(glow.name));
        if (c.lights) {
            items.push_back(ItemOf(kSampleCellLightsReference));
            items.push_back(BehaviourItem(kLightsKey, kSampleCellLights));
        }
        items.push_back(BehaviourItem(c.key, c.key));
    }
    return items;
}

void AddSampleVizevStatuettes(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const std::vector<std::string_view> names = SampleVizevStatuetteNodeNames();
    if (std::find(names.begin(), names.end(), nodeName) == names.end())
        return;
    const std::string node = nodeName + ".";
    NodeContent c = ContentOf(nodeName);
    nodeFiles.push_back({"video/statuettes_state.bik.alt",
                         WriteAltFile({kSampleStatuetteStateFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    const auto add = [&nodeFiles](std::string_view name, std::int32_t typeId, std::span<const std::byte> record) {
        nodeFiles.push_back({ItemOf(name), ObjectRecord(typeId, record), {}, {}});
    };
    for (const std::string& video : c.videos)
        add(video, static_cast<std::int32_t>(kVideoTypeId),
            VideoRecord({video, "/node/video/statuettes_state.bik", 0, 0, 0, {}}));
    for (std::size_t i = 0; i < c.panels.size(); ++i) {
        VideoSurfaceFields fields;
        fields.name = c.panels[i].first;
        fields.sourcePath = node + c.panels[i].second;
        // A row above the lights, in front of the start view.
        fields.position = {-1.5f + static_cast<float>(i), 5, 2.4f};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(fields.name, static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields));
    }
    for (const auto& [name, frame] : c.keyFrames)
        nodeFiles.push_back({ItemOf(name), SampleKeyFrameVariable(name, frame), {}, {}});
    RailData rail;
    rail.name = c.rail;
    for (float t : c.railTimes)
        rail.points.push_back({{-1.0f + 2.0f * t, 5, -1.8f}, {}, {}, t});
    add(c.rail, kRailTypeId, RailRecord(rail));
    for (const Glow& glow : c.glows) {
        const M4BFile geometry = SampleGlowGeometry("statuettes_", glow.name, glow.x, glow.z);
        nodeFiles.push_back(geometry);
        add(glow.name, kHierarchyLoaderTypeId, HierarchyLoaderRecord("/node/" + geometry.name));
    }
    if (c.lights) {
        nodeFiles.push_back({ItemOf(kSampleCellLightsReference), ReferenceRecord(), {}, {}});
        nodeFiles.push_back({BehaviourItem(kLightsKey, kSampleCellLights), LightsLines(node), {}, {}});
    }
    nodeFiles.push_back({BehaviourItem(c.key, c.key), c.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
