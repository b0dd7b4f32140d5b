#include "testkit/sample/sample_vorer_forest.h"

#include <set>
#include <utility>

#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::string_view kGatePuzzle = "global.state.scavenger_part1.";
constexpr std::string_view kFruitScene = "global.state.z12.";

std::string ItemOf(std::string_view name) { return "vorer_" + std::string(name) + ".bin"; }

std::string Indexed(std::string_view name, std::size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }
std::string Indexed(std::string_view name, std::size_t i, std::size_t j) { return Indexed(Indexed(name, i), j); }
std::string Numbered(std::string_view name, std::size_t i) { return std::string(name) + "_" + std::to_string(i); }
std::string Numbered(std::string_view name, std::size_t i, std::size_t j) { return Numbered(Numbered(name, i), j); }

// What one node holds; the lines name its objects under the node's name.
class NodeContent {
public:
    NodeContent(std::string_view behaviourKey, const std::string& nodeName) : key(behaviourKey), m_node(nodeName + ".") {}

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
    NodeContent& Name(std::string_view member, std::string_view object)
    {
        lines.String(member, m_node + std::string(object));
        return *this;
    }
    NodeContent& Variable(std::string_view member, std::string_view group, std::string_view variable)
    {
        lines.String(member, std::string(group) + std::string(variable));
        return *this;
    }

    std::string key;
    std::vector<std::pair<std::string, std::string>> panels;
    std::vector<std::string> videos;
    std::vector<std::string> rails;
    std::vector<std::string> links;
    MemberLines lines;

private:
    std::string m_node;
};

NodeContent Lock(const std::string& nodeName)
{
    NodeContent c(kSampleForestLockNode, nodeName);
    c.Panel("m_couverclePanel", "lid_panel", "lid").Video("m_couvercleVideo", "lid");
    c.Panel("m_barreGauchePanel", "left_bar_panel", "left_bar").Video("m_barreGaucheVideo", "left_bar");
    for (std::size_t i = 0; i < 3; ++i) {
        c.Panel(Indexed("m_sliderPanel", i), Numbered("slider_panel", i), Numbered("slider", i))
            .Video(Indexed("m_sliderVideo", i), Numbered("slider", i))
            .Rail(Indexed("m_sliderRail", i), Numbered("slider_rail", i))
            .Panel(Indexed("m_barrePanel", i), Numbered("bar_panel", i), Numbered("bar", i))
            .Video(Indexed("m_barreVideo", i), Numbered("bar", i))
            .Variable(Indexed("m_sliderName", i), kGatePuzzle, "sliderPos" + std::to_string(i + 1));
    }
    for (std::size_t h = 0; h < 2; ++h) {
        c.Panel(Indexed("m_hammerPanel", h), Numbered("hammer_panel", h), Numbered("hammer", h, 0));
        for (std::size_t s = 0; s < 6; ++s)
            c.Video(Indexed("m_hammerVideo", h, s), Numbered("hammer", h, s))
                .Rail(Indexed("m_hammerRail", h, s), Numbered("hammer_rail", h, s));
        const std::string n = std::to_string(h + 1);
        c.Video(Indexed("m_hammerSerrureVideo", h), Numbered("hammer_lock", h))
            .Variable(Indexed("m_hammerName", h), kGatePuzzle, "hammerPos" + n)
            .Variable(Indexed("m_hammerControlPointName", h), kGatePuzzle, "hammerCPPos" + n)
            .Variable(Indexed("m_hammerKeyEnterName", h), kGatePuzzle, "hammerKeyEnter" + n);
    }
    c.Variable("m_puzzleGateFinishName", kGatePuzzle, "puzzleGateFinish");
    return c;
}

NodeContent Gate(const std::string& nodeName)
{
    NodeContent c(kSampleForestGateNode, nodeName);
    c.Variable("m_puzzleGateFinishName", kGatePuzzle, "puzzleGateFinish")
        .Variable("m_firstTimeGateFinishName", kGatePuzzle, "firstTimepuzzleGateFinish");
    c.Panel("m_gatePanel", "gate_panel", "gate_opening").Video("m_gateVideo", "gate_opening");
    for (std::size_t i = 0; i < 3; ++i) {
        c.Panel(Indexed("m_gateStaticPanel", i), Numbered("gate_still_panel", i), Numbered("gate_still", i, 0));
        for (std::size_t k = 0; k < 2; ++k)
            c.Video(Indexed("m_gateStaticFrame", i, k), Numbered("gate_still", i, k));
    }
    return c;
}

NodeContent FruitTree(const std::string& nodeName)
{
    NodeContent c(kSampleFruitTreeNode, nodeName);
    c.Variable("m_predFirstTimeName", kFruitScene, "isPredFirstTime")
        .Variable("m_n200ActionStartName", kFruitScene, "isN200ActionStart")
        .Variable("m_n200LeaveName", kFruitScene, "isN200OmniLeave")
        .Variable("m_n200FruitOmniName", kFruitScene, "isN200FruitOmni")
        .Variable("m_n200FruitOnGroundName", kFruitScene, "isN200FuitOnGround")
        .Variable("m_posFruitName", kFruitScene, "N200PosFruit");
    c.Panel("m_panelTree", "tree_panel", "tree").Video("m_videoTree", "tree");
    c.Panel("m_panelFruit", "fruit_panel", "fruit_0");
    for (std::size_t i = 0; i < 3; ++i)
        c.Video(Indexed("m_videoFruit", i), Numbered("fruit", i));
    c.Rail("m_rail", "fruit_rail").Link("m_hotspot", "fruit_grab");
    c.Panel("m_panelOmni1", "omni1_panel", "omni1_0");
    for (std::size_t i = 0; i < 4; ++i)
        c.Video(Indexed("m_videoOmni1", i), Numbered("omni1", i));
    c.Panel("m_panelOmni2", "omni2_panel", "omni2_0");
    for (std::size_t i = 0; i < 3; ++i)
        c.Video(Indexed("m_videoOmni2", i), Numbered("omni2", i));
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleForestLockNode)
        return Lock(nodeName);
    if (nodeName == kSampleForestGateNode)
        return Gate(nodeName);
    return FruitTree(nodeName);
}

std::string BehaviourItem(std::string_view key) { return "ai/" + std::string(key) + "/" + std::string(key) + ".ai"; }

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent c = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const auto* names : {&c.videos, &c.rails, &c.links})
        for (const std::string& name : *names)
            items.push_back(ItemOf(name));
    for (const auto& [panel, video] : c.panels)
        items.push_back(ItemOf(panel));
    items.push_back(BehaviourItem(c.key));
    return items;
}

}  // namespace

std::vector<std::string_view> SampleVorerForestNodeNames()
{
    return {kSampleForestGateNode, kSampleForestLockNode, kSampleFruitTreeNode};
}

std::vector<std::string> SampleVorerForestItems()
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVorerForestNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleVorerForestNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent c = ContentOf(nodeName);
    nodeFiles.push_back(
        {"video/vorer_forest.bik.alt", WriteAltFile({kSampleForestVideoFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    const auto add = [&nodeFiles](std::string_view name, std::vector<std::byte> record) {
        nodeFiles.push_back({ItemOf(name), std::move(record), {}, {}});
    };
    for (const std::string& video : c.videos)
        add(video, ObjectRecord(kVideoTypeId, VideoRecord({video, "/node/video/vorer_forest.bik", 0, 0, 0, {}})));
    for (std::size_t i = 0; i < c.rails.size(); ++i) {
        // Short rails side by side below the panels.
        RailData rail;
        rail.name = c.rails[i];
        const float x = -2.5f + 0.3f * static_cast<float>(i);
        rail.points = {{{x, 4.5f, -1.0f}, {}, {}, 0}, {{x, 4.5f, -0.5f}, {}, {}, 1}};
        add(rail.name, ObjectRecord(kRailTypeId, RailRecord(rail)));
    }
    for (const std::string& link : c.links)
        add(link, ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(link, "")));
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
    nodeFiles.push_back({BehaviourItem(c.key), c.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
