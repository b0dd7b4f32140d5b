#include "testkit/sample/sample_vorer_lakehouse.h"

#include <set>
#include <utility>

#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::int32_t kInterpolatorTypeId = 14;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::string_view kGeneral = "global.state.dozivaz_general.";
constexpr std::string_view kCanvasNeighbour = "w2_z06_n093";
constexpr std::string_view kChestNeighbour = "w2_z06_n121";

std::string ItemOf(std::string_view name) { return "vorer_lake_" + std::string(name) + ".bin"; }
std::string BehaviourItem(std::string_view key) { return "ai/" + std::string(key) + "/" + std::string(key) + ".ai"; }

struct Rail {
    std::string name;
    std::size_t points;
};

struct Zoom {
    std::string name;
    float from;
    float to;
};

// What one node holds; the lines name its objects under the node's name.
class NodeContent {
public:
    explicit NodeContent(const std::string& nodeName) : key(nodeName), m_node(nodeName + ".") {}

    NodeContent& Panel(std::string_view member, const std::string& panel, const std::string& video)
    {
        panels.emplace_back(panel, video);
        return Name(member, panel);
    }
    NodeContent& Video(std::string_view member, const std::string& video)
    {
        if (videoNames.insert(video).second)
            videos.push_back(video);
        return Name(member, video);
    }
    NodeContent& RailOf(std::string_view member, const std::string& rail, std::size_t points = 2)
    {
        rails.push_back({rail, points});
        return Name(member, rail);
    }
    NodeContent& Link(std::string_view member, const std::string& link)
    {
        links.push_back(link);
        return Name(member, link);
    }
    NodeContent& Interpolator(std::string_view member, const std::string& zoom, float from, float to)
    {
        zooms.push_back({zoom, from, to});
        return Name(member, zoom);
    }
    NodeContent& KeyFrame(std::string_view member, const std::string& variable, std::uint32_t frame)
    {
        keyFrames.emplace_back(variable, frame);
        return Name(member, variable);
    }
    // A member naming an object of the node the sample has already (a hotspot).
    NodeContent& Name(std::string_view member, std::string_view object)
    {
        lines.String(member, m_node + std::string(object));
        return *this;
    }
    NodeContent& Variable(std::string_view member, std::string_view variable)
    {
        lines.String(member, std::string(kGeneral) + std::string(variable));
        return *this;
    }

    std::string key;
    std::vector<std::pair<std::string, std::string>> panels;
    std::vector<std::string> videos;
    std::set<std::string> videoNames;
    std::vector<Rail> rails;
    std::vector<std::string> links;
    std::vector<Zoom> zooms;
    std::vector<std::pair<std::string, std::uint32_t>> keyFrames;
    MemberLines lines;

private:
    std::string m_node;
};

NodeContent Canvas(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Panel("m_toile_panel", "canvas_panel", "canvas_sway").Video("m_toileBalance_panel_video", "canvas_sway");
    c.Video("m_toileSouleve_panel_video", "canvas_lift");
    c.Name("m_hotspotDessin", "hotspot_left").Name("m_hotspotToile", "hotspot_right");
    c.RailOf("m_r_toile", "canvas_rail").Link("m_hs_toile", "canvas_grab");
    c.Name("m_h_to_w2_z06_n092", "hotspot_left").Name("m_h_to_w2_z06_n094", "hotspot_right");
    c.lines.F32("m_posStayOpen", 0.9f).F32("m_rail_sensibility", 0.2f);
    c.Variable("m_toileOpen_variable", "w2_z06_n090_toileopened");
    c.KeyFrame("m_toileSouleve_panel_video_kf_HalfOpen", "canvas_half_kf", kSampleCanvasLiftedFrame / 2);
    c.KeyFrame("m_toileSouleve_panel_video_kf_Open", "canvas_lifted_kf", kSampleCanvasLiftedFrame);
    return c;
}

NodeContent Chest(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Panel("m_coffre_panel", "chest_panel", "chest").Video("m_coffre_panel_video", "chest");
    c.KeyFrame("m_coffre_panel_state_kf[0]", "chest_closed_kf", 1);
    c.KeyFrame("m_coffre_panel_state_kf[1]", "chest_open_kf", kSampleChestOpenFrame);
    c.RailOf("m_rail", "chest_rail", kSampleChestRailPoints).Link("m_hotspotRail", "chest_grab");
    c.lines.F32("m_rail_critical_position", 0.6f).F32("m_rail_sensibility", 0.15f).F32("m_fps_acceleration", 2.0f);
    c.Name("m_hs_to_w2_z06_n121", "hotspot_right");
    return c;
}

NodeContent Telescope(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Panel("m_telescope_panel", "telescope_panel", "telescope_up").Video("m_telescopeUp_panel_video", "telescope_up");
    c.KeyFrame("m_telescopeUp_panel_video_kf_Up", "telescope_risen_kf", kSampleTelescopeRisenFrame);
    c.Name("m_telescopeHotspot", "hotspot_right");
    c.Panel("m_carnet_panel", "notebook_panel", "notebook").Video("m_carnet_panel_video", "notebook");
    c.Name("m_h_to_w2_z06_n171", "hotspot_left");
    c.Link("m_carnet_hs", "notebook_grab").RailOf("m_carnet_rail", "notebook_rail");
    c.lines.F32("m_posStayOpen", 0.9f).F32("m_yaw", 80.0f).F32("m_pitch", -5.0f);
    c.Variable("m_carnetOpen_variable", "w2_z06_n171_carnetopened");
    return c;
}

NodeContent TelescopeView(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.lines.F32("m_MinPitch", kSampleTelescopeLimits[0])
        .F32("m_MaxPitch", kSampleTelescopeLimits[1])
        .F32("m_MinYaw", kSampleTelescopeLimits[2])
        .F32("m_MaxYaw", kSampleTelescopeLimits[3])
        .F32("m_InitialYaw", 90.0f)
        .F32("m_InitialPitch", 5.0f)
        .F32("m_MinFOV", kSampleTelescopeZoomedFov)
        .F32("m_MaxFOV", kSampleTelescopeFov)
        .F32("m_Inertia", 0.5f)
        .F32("m_MouseSensitivity", 0.3f);
    c.Interpolator("m_fovinterpolator", "zoom_in", kSampleTelescopeFov, kSampleTelescopeZoomedFov);
    c.Interpolator("m_fovinterpolatorR", "zoom_back", kSampleTelescopeZoomedFov, kSampleTelescopeFov);
    c.lines.F32("m_shakeAmplitude", 0.2f).F32("m_shakeFrequency", 1.0f).F32("m_shakeTheta", 0.0f).F32("m_shakeChaos", 0.1f);
    c.lines.Integer("m_world", "u8", 2).Integer("m_zone", "u8", 6).Integer("m_node", "u8", 170);
    c.Link("m_lensGeometry", "lens").Link("m_lensGeometryHighLight", "lens_highlight");
    c.lines.F32("m_lensCameraDistance", 2.0f);
    return c;
}

bool Plain(std::string_view nodeName) { return nodeName == kCanvasNeighbour || nodeName == kChestNeighbour; }

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleLakehouseCanvasNode)
        return Canvas(nodeName);
    if (nodeName == kSampleLakehouseChestNode)
        return Chest(nodeName);
    if (nodeName == kSampleLakehouseTelescopeNode)
        return Telescope(nodeName);
    return TelescopeView(nodeName);
}

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    if (Plain(nodeName))
        return {};
    const NodeContent c = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const std::string& video : c.videos)
        items.push_back(ItemOf(video));
    for (const Rail& rail : c.rails)
        items.push_back(ItemOf(rail.name));
    for (const std::string& link : c.links)
        items.push_back(ItemOf(link));
    for (const Zoom& zoom : c.zooms)
        items.push_back(ItemOf(zoom.name));
    for (const auto& [panel, video] : c.panels)
        items.push_back(ItemOf(panel));
    for (const auto& [variable, frame] : c.keyFrames)
        items.push_back(ItemOf(variable));
    items.push_back(BehaviourItem(c.key));
    return items;
}

}  // namespace

std::vector<std::string_view> SampleVorerLakehouseNodeNames()
{
    return {kSampleLakehouseCanvasNode, kSampleLakehouseChestNode, kSampleLakehouseTelescopeNode, kSampleLakehouseTelescopeViewNode,
            kCanvasNeighbour,  kChestNeighbour};
}

std::vector<std::string> SampleVorerLakehouseItems()
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVorerLakehouseNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleVorerLakehouseNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    if (Plain(nodeName))
        return;
    const NodeContent c = ContentOf(nodeName);
    nodeFiles.push_back(
        {"video/vorer_lakehouse.bik.alt", WriteAltFile({kSampleLakehouseVideoFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    const auto add = [&nodeFiles](std::string_view name, std::vector<std::byte> record) {
        nodeFiles.push_back({ItemOf(name), std::move(record), {}, {}});
    };
    for (const std::string& video : c.videos)
        add(video, ObjectRecord(kVideoTypeId, VideoRecord({video, "/node/video/vorer_lakehouse.bik", 0, 0, 0, {}})));
    for (std::size_t i = 0; i < c.rails.size(); ++i) {
        RailData rail;
        rail.name = c.rails[i].name;
        const float x = -1.5f + static_cast<float>(i);
        const std::size_t points = c.rails[i].points;
        for (std::size_t p = 0; p < points; ++p) {
            const float t = static_cast<float>(p) / static_cast<float>(points - 1);
            rail.points.push_back({{x, 4.5f, -1.0f + t}, {}, {}, t});
        }
        add(rail.name, ObjectRecord(kRailTypeId, RailRecord(rail)));
    }
    for (const std::string& link : c.links)
        add(link, ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(link, "")));
    for (const Zoom& zoom : c.zooms) {
        InterpolatorData data;
        data.duration = kSampleTelescopeZoomMilliseconds;
        data.ownNumbers = {std::to_string(zoom.from), std::to_string(zoom.to)};
        add(zoom.name, ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord(zoom.name, 0, 0, data)));
    }
    for (std::size_t i = 0; i < c.panels.size(); ++i) {
        const auto& [panel, source] = c.panels[i];
        VideoSurfaceFields fields;
        fields.name = panel;
        fields.sourcePath = nodeName + "." + source;
        // A row in front of the start view, which looks along +Y with +Z up.
        fields.position = {-1.5f + static_cast<float>(i), 5, 1.0f};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(panel, ObjectRecord(kVideoSurfaceTypeId, VideoSurfaceRecord(fields)));
    }
    for (const auto& [variable, frame] : c.keyFrames) {
        TVValue cell(TVValueKind::U32);
        cell.SetU32(frame);
        add(variable, ObjectRecord(kStateVariableTypeId, StateVariableRecord(variable, cell)));
    }
    nodeFiles.push_back({BehaviourItem(c.key), c.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
