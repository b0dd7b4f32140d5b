#include "testkit/sample/sample_vizev_glows.h"

#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_vizev_console.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kHierarchyLoaderTypeId = 24;
constexpr std::uint32_t kVideoFps = 15;
constexpr std::size_t kRockshipLevels = 9;
constexpr std::size_t kCablePanels = 2;
constexpr std::string_view kPuzzle = "global.state.rockship_puzzle.";
constexpr std::string_view kSplinterCell = "global.state.splinter_cell_puzzle.";

// The behaviour members of the glows, in kSampleGlows' order.
constexpr std::string_view kGlowMembers[std::size(kSampleGlows)] = {
    "m_glowGardenCables",     "m_glowDockingCables", "m_glowNearestCables", "m_glowFuse",
    "m_glowMusicalInstrument", "m_glowElevator",     "m_glowFigurines"};
constexpr std::string_view kConductorMembers[std::size(kSampleConductorRows)] = {
    "m_glowGardenConductor", "m_glowDockingConductor", "m_glowNearestConductor"};
// The console variables' prefixes, in kSampleConductorRows' order.
constexpr std::string_view kConsoles[std::size(kSampleConductorRows)] = {"n070_", "n230_", "z04n130_"};
constexpr std::string_view kLineMembers[std::size(kSampleConductorRows)] = {"garden", "docking", "nearest"};

std::string ItemOf(std::string_view name)
{
    return "glows_" + std::string(name) + ".bin";
}

std::string Numbered(std::string_view name, std::size_t index)
{
    return std::string(name) + "_" + std::to_string(index);
}

std::string Indexed(std::string_view name, std::size_t index)
{
    return std::string(name) + "[" + std::to_string(index) + "]";
}

std::string BehaviourItem(std::string_view key)
{
    return "ai/" + std::string(key) + "/" + std::string(key) + ".ai";
}

std::vector<std::string> Videos()
{
    std::vector<std::string> videos;
    for (std::size_t i = 0; i < kCablePanels; ++i)
        videos.push_back(Numbered("cable_state", i));
    for (std::size_t level = 1; level <= kRockshipLevels; ++level)
        videos.push_back(Numbered("rockship_level", level));
    videos.push_back("bridge_state");
    videos.push_back("lever_state_0");
    videos.push_back("lever_state_1");
    return videos;
}

// Panels with the video each shows when loaded.
std::vector<std::pair<std::string, std::string>> Panels()
{
    return {{"cable_panel_0", "cable_state_0"},   {"cable_panel_1", "cable_state_1"},
            {"rockship_panel", "rockship_level_1"}, {"bridge_panel", "bridge_state"},
            {"lever_panel", "lever_state_0"}};
}

// Every glow geometry with its place: the conductor rows one above the
// other, the seven glows and the St. Elmo glow below them.
struct Placed {
    std::string name;
    float x;
    float z;
};

std::vector<Placed> Geometries()
{
    std::vector<Placed> placed;
    for (std::size_t r = 0; r < std::size(kSampleConductorRows); ++r)
        for (std::size_t i = 0; i < kSampleConductorCounts[r]; ++i)
            placed.push_back({Numbered(kSampleConductorRows[r], i), -1.2f + 0.4f * static_cast<float>(i),
                              0.8f - 0.4f * static_cast<float>(r)});
    for (std::size_t g = 0; g < std::size(kSampleGlows); ++g)
        placed.push_back({std::string(kSampleGlows[g]), -1.2f + 0.4f * static_cast<float>(g), -0.6f});
    placed.push_back({std::string(kSampleStElmoGlow), 1.8f, -1.0f});
    return placed;
}

std::vector<std::byte> GlowsLines(const std::string& node)
{
    MemberLines lines;
    for (std::size_t r = 0; r < std::size(kSampleConductorRows); ++r) {
        for (std::size_t i = 0; i < kSampleConductorCounts[r]; ++i)
            lines.String(Indexed(kConductorMembers[r], i), node + Numbered(kSampleConductorRows[r], i));
        const std::string line(kLineMembers[r]);
        lines.String("m_" + line + "Power_variable", std::string(kPuzzle) + std::string(kConsoles[r]) + "power")
            .String("m_" + line + "ConsoleOn_variable",
                    std::string(kPuzzle) + std::string(kConsoles[r]) + "console_is_on")
            .Integer("m_" + line + "_fade_speed", "s32", kSampleConductorSpeed);
    }
    for (std::size_t i = 0; i < kCablePanels; ++i)
        lines.String(Indexed("m_cable_panel", i), node + Numbered("cable_panel", i))
            .String(Indexed("m_cable_panel_state", i), node + Numbered("cable_state", i));
    for (std::size_t g = 0; g < std::size(kSampleGlows); ++g)
        lines.String(kGlowMembers[g], node + std::string(kSampleGlows[g]));
    for (std::string_view speed : {"m_fuse_fade_speed", "m_muse_fade_speed", "m_elevator_fade_speed",
                                   "m_figurines_fade_speed"})
        lines.Integer(speed, "s32", kSampleConsumerSpeed);
    lines.String("m_fuseState_variable", std::string(kSplinterCell) + "breaker_ok")
        .String("m_selectorState_variable", std::string(kSplinterCell) + "selecteur_position")
        .Integer("m_timeToStart", "s32", kSampleGlowsStartDelay);
    return lines.Bytes();
}

std::vector<std::byte> RockshipLines(const std::string& node)
{
    MemberLines lines;
    lines.String("m_rockship_panel", node + "rockship_panel")
        .String("m_rockship_level", std::string(kPuzzle) + "rockship_level")
        .String("m_bridgePanel", node + "bridge_panel")
        .String("m_bridgePanelState", node + "bridge_state");
    for (std::size_t i = 0; i < kRockshipLevels; ++i)
        lines.String(Indexed("m_RockShipState", i), node + Numbered("rockship_level", i + 1));
    return lines.Bytes();
}

std::vector<std::byte> TutorLines(const std::string& node)
{
    MemberLines lines;
    lines.String("m_leverPanel", node + "lever_panel")
        .String("m_leverPanelStates[0]", node + "lever_state_0")
        .String("m_leverPanelStates[1]", node + "lever_state_1")
        .String("m_leverPosVariable", "global.state.w3_tutorial_device.n104_lever_pos")
        .String("m_stElmoGeometry", node + std::string(kSampleStElmoGlow));
    return lines.Bytes();
}

}  // namespace

std::vector<std::string> SampleVizevGlowsItems()
{
    std::vector<std::string> items;
    for (const std::string& video : Videos())
        items.push_back(ItemOf(video));
    for (const auto& [panel, source] : Panels())
        items.push_back(ItemOf(panel));
    for (const Placed& geometry : Geometries())
        items.push_back(ItemOf(geometry.name));
    for (std::string_view key : {"w3_z02_n202", "w3_rockship", "w3_z02_tutor_state"})
        items.push_back(BehaviourItem(key));
    return items;
}

void AddSampleVizevGlows(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const std::string node = nodeName + ".";
    nodeFiles.push_back(
        {"video/glows_state.bik.alt", WriteAltFile({kSampleGlowsStateFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    const auto add = [&nodeFiles](std::string_view name, std::int32_t typeId, std::span<const std::byte> record) {
        nodeFiles.push_back({ItemOf(name), ObjectRecord(typeId, record), {}, {}});
    };
    for (const std::string& video : Videos())
        add(video, static_cast<std::int32_t>(kVideoTypeId),
            VideoRecord({video, "/node/video/glows_state.bik", 0, 0, 0, {}}));
    const std::vector<std::pair<std::string, std::string>> panels = Panels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        VideoSurfaceFields fields;
        fields.name = panels[i].first;
        fields.sourcePath = node + panels[i].second;
        // A row above the glows, in front of the start view.
        fields.position = {-2.0f + static_cast<float>(i), 5, 2.2f};
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(fields.name, static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields));
    }
    for (const Placed& placed : Geometries()) {
        const M4BFile geometry = SampleGlowGeometry("glows_", placed.name, placed.x, placed.z);
        nodeFiles.push_back(geometry);
        add(placed.name, kHierarchyLoaderTypeId, HierarchyLoaderRecord("/node/" + geometry.name));
    }
    nodeFiles.push_back({BehaviourItem("w3_z02_n202"), GlowsLines(node), {}, {}});
    nodeFiles.push_back({BehaviourItem("w3_rockship"), RockshipLines(node), {}, {}});
    nodeFiles.push_back({BehaviourItem("w3_z02_tutor_state"), TutorLines(node), {}, {}});
}

}  // namespace vt::testkit
