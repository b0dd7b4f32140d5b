#include "testkit/sample/sample_vorer_shipwreck.h"

#include <set>
#include <utility>

#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::int32_t kInterpolatorTypeId = 14;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::string_view kShipwreck = "global.state.shipwreck_puzzle.";

std::string ItemOf(std::string_view name) { return "vorer_" + std::string(name) + ".bin"; }

std::string Indexed(std::string_view name, std::size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }
std::string Indexed(std::string_view name, std::size_t i, std::size_t j) { return Indexed(Indexed(name, i), j); }
std::string Numbered(std::string_view name, std::size_t i) { return std::string(name) + "_" + std::to_string(i); }
std::string Numbered(std::string_view name, std::size_t i, std::size_t j) { return Numbered(Numbered(name, i), j); }

struct Behaviour {
    std::string key;
    MemberLines lines;
};

// What one node holds; the lines name its objects under the node's name.
class NodeContent {
public:
    explicit NodeContent(const std::string& nodeName) : m_node(nodeName + ".") {}

    // A panel showing `video` when loaded, named by `member`.
    NodeContent& Panel(std::string_view member, const std::string& panel, const std::string& video)
    {
        panels.emplace_back(panel, video);
        return Name(member, panel);
    }
    NodeContent& Video(std::string_view member, const std::string& video)
    {
        videos.push_back(video);
        return Name(member, video);
    }
    // A video the panels show when loaded, named by no member.
    NodeContent& Unnamed(const std::string& video)
    {
        videos.push_back(video);
        return *this;
    }
    NodeContent& Rail(std::string_view member, const std::string& rail)
    {
        rails.push_back(rail);
        return Name(member, rail);
    }
    NodeContent& Link(std::string_view member, const std::string& link)
    {
        links.push_back(link);
        return Name(member, link);
    }
    NodeContent& KeyFrame(std::string_view member, const std::string& variable, std::uint32_t frame)
    {
        keyFrames.emplace_back(variable, frame);
        return Name(member, variable);
    }
    // A member naming an object of the node the sample has already (a hotspot, the cube).
    NodeContent& Name(std::string_view member, std::string_view object)
    {
        Lines().String(member, m_node + std::string(object));
        return *this;
    }
    NodeContent& Shared(std::string_view member, std::string_view variable)
    {
        Lines().String(member, std::string(kShipwreck) + std::string(variable));
        return *this;
    }
    NodeContent& Behaviour(std::string_view key)
    {
        behaviours.push_back({std::string(key), {}});
        return *this;
    }
    MemberLines& Lines() { return behaviours.back().lines; }

    std::vector<std::pair<std::string, std::string>> panels;
    std::vector<std::string> videos;
    std::vector<std::string> rails;
    std::vector<std::string> links;
    std::vector<std::pair<std::string, std::uint32_t>> keyFrames;
    std::vector<std::string> interpolators;
    std::vector<struct Behaviour> behaviours;

private:
    std::string m_node;
};

// `count` panels named by the member's elements, panel i showing video(i).
template <typename VideoOf>
void Panels(NodeContent& c, std::string_view member, std::string_view panel, std::size_t count, VideoOf video)
{
    for (std::size_t i = 0; i < count; ++i)
        c.Panel(Indexed(member, i), Numbered(panel, i), video(i));
}

NodeContent Cannonballs(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Behaviour(kSampleCannonballNode);
    c.Panel("m_boulet040_panel", "balls_panel", "balls_rest_0").Panel("m_box040_panel", "crate_panel", "crate_0");
    for (std::size_t i = 0; i < 4; ++i)
        c.Video(Indexed("m_boulet040_panel_state_static", i), Numbered("balls_rest", i))
            .Video(Indexed("m_boulet040_panel_state_in", i), Numbered("balls_in", i))
            .Video(Indexed("m_boulet040_panel_state_out", i), Numbered("balls_out", i));
    for (std::size_t i = 0; i < 5; ++i)
        c.Video(Indexed("m_box040_panel_state", i), Numbered("crate", i))
            .KeyFrame(Indexed("m_box040_panel_state_out_maxkf", i), Numbered("crate_out_kf", i),
                      kSampleCrateOutKeyFrames[i]);
    for (std::size_t i = 0; i < 2; ++i)
        c.Link(Indexed("m_crate_hs", i), Numbered("crate_link", i)).Rail(Indexed("m_crate_rail", i), Numbered("crate_rail", i));
    c.Shared("m_crateState_variable", "boxposition_state").Shared("m_ballsState_variable", "ballsbox_state");
    return c;
}

NodeContent CrateLoading(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Behaviour(kSampleCrateLoadingNode);
    c.Panel("m_boulet080_panel", "balls_panel", "balls_in_0").Panel("m_box080_panel", "crate_panel", "crate_in");
    c.Panel("m_crateBalls080_panel", "crate_balls_panel", "crate_balls_0");
    c.Unnamed("crate_in");
    for (std::size_t i = 0; i < 4; ++i)
        c.Video(Indexed("m_boulet080_panel_state_in", i), Numbered("balls_in", i))
            .Video(Indexed("m_boulet080_panel_state_out", i), Numbered("balls_out", i))
            .Video(Indexed("m_crateBalls080_panel_state", i), Numbered("crate_balls", i))
            .Link(Indexed("m_tobox_hs", i), Numbered("to_crate_link", i));
    c.Video("m_box080_panel_state_out", "crate_out").Link("m_frombox_hs", "from_crate_link");
    c.Shared("m_ballsState_variable", "ballsbox_state").Shared("m_crateState_variable", "boxposition_state");
    c.Shared("m_elevatorBallsState_variable", "elevator_ballsbox_state");
    return c;
}

NodeContent ElevatorTop(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Behaviour(kSampleElevatorTopNode);
    c.Panel("m_lever_panel", "lever_panel", "lever").Video("m_lever_panel_state", "lever");
    c.Panel("m_box_panel", "crate_panel", "crate_0");
    c.Panel("m_fullscreen_panel", "fullscreen_panel", "fullscreen").Video("m_fullscreen_panel_state", "fullscreen");
    for (std::size_t i = 0; i < 4; ++i)
        c.Panel(Indexed("m_lock_panel", i), Numbered("lock_panel", i), Numbered("lock", i))
            .Video(Indexed("m_lock_panel_state", i), Numbered("lock", i));
    for (std::size_t i = 0; i < 3; ++i)
        c.Video(Indexed("m_box_panel_state", i), Numbered("crate", i));
    for (std::size_t i = 0; i < 2; ++i)
        c.Link(Indexed("m_crate_hs", i), Numbered("crate_link", i)).Rail(Indexed("m_crate_rail", i), Numbered("crate_rail", i));
    c.Link("m_winch_hs", "winch_link").Link("m_lock_hs", "lock_link").Link("m_lever_hs", "lever_link");
    c.Shared("m_crateState_variable", "boxposition_state").Shared("m_elevatorBallsState_variable", "elevator_ballsbox_state");
    c.Shared("m_elevatorState_variable", "bridge_state");
    // The bridge down is the cube's day, up its night.
    c.Name("m_layer_default", kSampleDefaultCube);
    c.Lines().String("m_bridgeDownTextureSet", std::string(kSampleDayState)).String("m_bridgeUpTextureSet", std::string(kSampleNightState));
    return c;
}

NodeContent Rigging(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Behaviour(kSampleRiggingNode);
    const auto grid = [&c](std::string_view member, std::string_view video, std::size_t rows,
                           std::initializer_list<std::size_t> states) {
        for (std::size_t i = 0; i < rows; ++i)
            for (std::size_t s : states)
                c.Video(Indexed(member, i, s), Numbered(video, i, s));
    };
    grid("m_corde_panel_video", "rope", 5, {0, 1});
    grid("m_poids_panel_video", "weight", 2, {1, 2});
    grid("m_roulette_panel_video", "pulley", 2, {0, 1});
    grid("m_voile_panel_video", "sail", 9, {0, 2});
    c.Video("m_loquet_panel_video[0]", "latch").Video("m_winch_panel_state[0]", "winch");
    c.Video("m_voile1_panel_video[2]", "first_sail_2").Video("m_voile1_panel_video[3]", "first_sail_3");
    for (std::size_t i = 0; i < 5; ++i)
        c.Video(Indexed("m_rope_panel_video", i), Numbered("moving_rope", i));
    Panels(c, "m_corde_panel", "rope_panel", 5, [](std::size_t i) { return Numbered("rope", i, 0); });
    c.Panel("m_loquet_panel", "latch_panel", "latch").Panel("m_winch_panel", "winch_panel", "winch");
    Panels(c, "m_poids_panel", "weight_panel", 2, [](std::size_t i) { return Numbered("weight", i, 2); });
    Panels(c, "m_roulette_panel", "pulley_panel", 2, [](std::size_t i) { return Numbered("pulley", i, 0); });
    c.Panel("m_voile1_panel", "first_sail_panel", "first_sail_2");
    Panels(c, "m_voile_panel", "sail_panel", 9, [](std::size_t i) { return Numbered("sail", i, 0); });
    Panels(c, "m_rope_panel", "moving_rope_panel", 5, [](std::size_t i) { return Numbered("moving_rope", i); });
    c.Link("m_winch_hs", "winch_link").Name("m_h_to_w2_z01_n160", "hotspot_left").Name("m_h_to_w2_z01_n171", "hotspot_right");
    c.Behaviour(kSampleRockingKey);
    c.interpolators.push_back("rocking");
    c.Name("m_interpolator", "rocking");
    c.Lines().F32("m_maxAngle", 5.0f).F32("m_yawAxeRotation", 30.0f);
    return c;
}

NodeContent Scavenger(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Behaviour(kSampleScavengerNode);
    c.Panel("m_scav3_panel", "scavenger_panel", "nobody").Unnamed("nobody");
    c.Video("m_scav3_panel_video[0]", "scavenger");
    c.Name("m_hotspotTo160", "hotspot_right");
    c.Lines().String("m_firstTimeInNode_variable", "global.state.dozivaz_general.firstTime_w2_z01_n150")
        .F32("m_purcentOfScavThere", 0.0f);
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleCannonballNode)
        return Cannonballs(nodeName);
    if (nodeName == kSampleCrateLoadingNode)
        return CrateLoading(nodeName);
    if (nodeName == kSampleElevatorTopNode)
        return ElevatorTop(nodeName);
    if (nodeName == kSampleRiggingNode)
        return Rigging(nodeName);
    return Scavenger(nodeName);
}

std::string BehaviourItem(std::string_view key) { return "ai/" + std::string(key) + "/" + std::string(key) + ".ai"; }

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent c = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const auto* names : {&c.videos, &c.rails, &c.links, &c.interpolators})
        for (const std::string& name : *names)
            items.push_back(ItemOf(name));
    for (const auto& [panel, video] : c.panels)
        items.push_back(ItemOf(panel));
    for (const auto& [variable, frame] : c.keyFrames)
        items.push_back(ItemOf(variable));
    for (const struct Behaviour& b : c.behaviours)
        items.push_back(BehaviourItem(b.key));
    return items;
}

}  // namespace

std::vector<std::string_view> SampleVorerShipwreckNodeNames()
{
    return {kSampleCannonballNode, kSampleCrateLoadingNode, kSampleElevatorTopNode, kSampleScavengerNode,
            kSampleRiggingNode};
}

std::vector<std::string> SampleVorerShipwreckItems()
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVorerShipwreckNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleVorerShipwreckNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent c = ContentOf(nodeName);
    nodeFiles.push_back(
        {"video/vorer_shipwreck.bik.alt", WriteAltFile({kSampleShipwreckVideoFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    const auto add = [&nodeFiles](std::string_view name, std::vector<std::byte> record) {
        nodeFiles.push_back({ItemOf(name), std::move(record), {}, {}});
    };
    for (const std::string& video : c.videos)
        add(video, ObjectRecord(kVideoTypeId, VideoRecord({video, "/node/video/vorer_shipwreck.bik", 0, 0, 0, {}})));
    for (std::size_t i = 0; i < c.rails.size(); ++i) {
        RailData rail;
        rail.name = c.rails[i];
        const float x = -1.5f + static_cast<float>(i);
        rail.points = {{{x, 4.5f, -1.0f}, {}, {}, 0}, {{x, 4.5f, 0.0f}, {}, {}, 1}};
        add(rail.name, ObjectRecord(kRailTypeId, RailRecord(rail)));
    }
    for (const std::string& link : c.links)
        add(link, ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(link, "")));
    for (const std::string& interpolator : c.interpolators) {
        // Two seconds from 0 to 1; the rocking makes it loop.
        InterpolatorData fields;
        fields.duration = 2000;
        add(interpolator, ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord(interpolator, 0, 0, fields)));
    }
    for (std::size_t i = 0; i < c.panels.size(); ++i) {
        const auto& [panel, source] = c.panels[i];
        VideoSurfaceFields fields;
        fields.name = panel;
        fields.sourcePath = nodeName + "." + source;
        // Rows in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.5f + static_cast<float>(i % 6), 5, 2.0f - 0.7f * static_cast<float>(i / 6)};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(panel, ObjectRecord(kVideoSurfaceTypeId, VideoSurfaceRecord(fields)));
    }
    for (const auto& [variable, frame] : c.keyFrames) {
        TVValue cell(TVValueKind::U32);
        cell.SetU32(frame);
        add(variable, ObjectRecord(kStateVariableTypeId, StateVariableRecord(variable, cell)));
    }
    for (const struct Behaviour& b : c.behaviours)
        nodeFiles.push_back({BehaviourItem(b.key), b.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
