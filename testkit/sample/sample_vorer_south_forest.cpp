#include "testkit/sample/sample_vorer_south_forest.h"

#include <set>
#include <utility>

#include "core/object/value.h"
#include "testkit/object_stream_writer.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::string_view kHunt = "global.state.comm2_puzzle.";
constexpr std::string_view kGeneral = "global.state.dozivaz_general.";
constexpr std::string_view kAgeKey = "global.state.w2_z05_171.";
constexpr std::uint32_t kCreatureKeyFrames[] = {24, 30};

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
    // A u32 variable of the node holding `value`.
    NodeContent& Frame(std::string_view member, const std::string& variable, std::uint32_t value)
    {
        frames.emplace_back(variable, value);
        return Name(member, variable);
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
    std::vector<std::pair<std::string, std::uint32_t>> frames;
    MemberLines lines;

private:
    std::string m_node;
};

NodeContent Clearing(const std::string& nodeName)
{
    NodeContent c(kSampleClearingNode, nodeName);
    c.Variable("m_isPredArriveN40Name", kHunt, "isPredArriveN40")
        .Variable("m_isComm2PuzzleFinishName", kHunt, "isComm2PuzzleFinish")
        .Variable("m_isPredIntroPlayed", kHunt, "isPredIntroPlayed")
        .Variable("m_posPredName", kHunt, "posPred")
        .Variable("m_posNoOmniName", kHunt, "posNoOmni")
        .Variable("m_isBackSubNodeName", kHunt, "isBackSubNode")
        .Variable("m_lastPosOmniShowName", kHunt, "lastPosOmniShow");
    for (const char omni : {'A', 'B', 'C', 'D'})
        c.Variable("m_posOmniName[eOmni" + std::string(1, omni) + "]", kHunt, "posOmni" + std::string(1, omni));
    for (std::size_t n = 0; n < 5; ++n) {
        c.Panel(Indexed("m_panelNid", n), Numbered("nest_panel", n), Numbered("nest_open", n));
        c.Video(Indexed("m_videoNidOpen", n, 0), Numbered("nest_open", n))
            .Video(Indexed("m_videoNidClose", n, 0), Numbered("nest_closed", n));
    }
    c.Panel("m_panelPred", "predator_panel", "predator_wait_1");
    for (std::size_t p = 0; p < 5; ++p)
        c.Video(Indexed("m_videoPredWait", p), Numbered("predator_wait", p))
            .Video(Indexed("m_videoPredWaitBreaker", p), Numbered("predator_breaker", p))
            .Video(Indexed("m_videoPredMove", 1, p), Numbered("predator_move", 1, p));
    c.Video("m_videoPredFallLeft", "predator_fall").Frame("m_videoFruitLeftPred_kf", "predator_fallen_frame", 20);
    c.Panel("m_panelPlant", "plant_panel", "plant_grow").Video("m_videoPlantGrow", "plant_grow");
    c.lines.F32("m_cinePitch", -10.0f).F32("m_cineYaw", 30.0f);
    return c;
}

NodeContent AgeKey(const std::string& nodeName)
{
    NodeContent c(kSampleAgeKeyNode, nodeName);
    for (std::size_t i = 0; i < 2; ++i)
        c.Panel(Indexed("m_mainagekey_panel", i), Numbered("creature_panel", i), Numbered("creature", i))
            .Video(Indexed("m_mainagekey_panel_state", i), Numbered("creature", i))
            .Frame(Indexed("m_mainagekey_panel_state_kf", i), Numbered("creature_out", i), kCreatureKeyFrames[i]);
    c.Panel("m_omni02_panel", "omni_panel", "omni_intro")
        .Video(Indexed("m_omni02_panel_state", 0), "omni_intro")
        .Video(Indexed("m_omni02_panel_state", 1), "omni_leaving");
    c.Variable("m_firstTimeIn090_variable", kGeneral, "firstTime_w2_z05_n090");
    c.lines.Integer("m_timePauseMin", "u32", 2000)
        .Integer("m_timePauseMax", "u32", 4000)
        .Integer("m_timeComebackMin", "u32", 1000)
        .Integer("m_timeComebackMax", "u32", 3000);
    return c;
}

NodeContent Joyride(const std::string& nodeName)
{
    NodeContent c(kSampleJoyrideNode, nodeName);
    c.Panel("m_luminou_panel", "plant_panel", "plant_look")
        .Video("m_luminou_panel_texture", "plant_look")
        .Video("m_luminou_panel_texture_fin", "plant_won");
    c.Variable("m_AgeKeyWinState", kAgeKey, "is_age_key_success")
        .Variable("m_AgeKeyGoneState", kAgeKey, "is_age_key_gone")
        .Variable("m_finalJoyRideDone_variable", kGeneral, "final_joyride_done");
    c.Panel("m_omni6_panel", "omni_panel", "omni_idle_0");
    for (std::size_t k = 0; k < 4; ++k)
        c.Video(Indexed("m_omni6_panel_state", k), Numbered("omni_idle", k));
    c.Panel("m_transitionagekey_panel", "to_age_key_panel", "to_age_key")
        .Video("m_transitionagekey_panel_state", "to_age_key")
        .Panel("m_joyride_panel", "joyride_panel", "joyride")
        .Video("m_joyride_panel_state", "joyride");
    c.lines.F32("m_minPitch", -60.0f).F32("m_maxPitch", 60.0f).F32("m_minYaw", 0.0f).F32("m_maxYaw", 360.0f);
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleClearingNode)
        return Clearing(nodeName);
    if (nodeName == kSampleAgeKeyNode)
        return AgeKey(nodeName);
    return Joyride(nodeName);
}

std::string BehaviourItem(std::string_view key) { return "ai/" + std::string(key) + "/" + std::string(key) + ".ai"; }

std::vector<std::string> ItemsOf(const std::string& nodeName)
{
    const NodeContent c = ContentOf(nodeName);
    std::vector<std::string> items;
    for (const std::string& video : c.videos)
        items.push_back(ItemOf(video));
    for (const auto& [variable, value] : c.frames)
        items.push_back(ItemOf(variable));
    for (const auto& [panel, video] : c.panels)
        items.push_back(ItemOf(panel));
    items.push_back(BehaviourItem(c.key));
    return items;
}

}  // namespace

std::vector<std::string_view> SampleVorerSouthForestNodeNames()
{
    return {kSampleClearingNode, kSampleAgeKeyNode, kSampleJoyrideNode};
}

std::vector<std::string> SampleVorerSouthForestItems()
{
    std::vector<std::string> items;
    std::set<std::string> listed;
    for (std::string_view node : SampleVorerSouthForestNodeNames())
        for (std::string& item : ItemsOf(std::string(node)))
            if (listed.insert(item).second)
                items.push_back(std::move(item));
    return items;
}

void AddSampleVorerSouthForestNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const NodeContent c = ContentOf(nodeName);
    nodeFiles.push_back({"video/vorer_south_forest.bik.alt",
                         WriteAltFile({kSampleSouthForestVideoFrames, kVideoFps, 1, {1}, {}}),
                         {},
                         {}});
    const auto add = [&nodeFiles](std::string_view name, std::vector<std::byte> record) {
        nodeFiles.push_back({ItemOf(name), std::move(record), {}, {}});
    };
    for (const std::string& video : c.videos)
        add(video, ObjectRecord(kVideoTypeId, VideoRecord({video, "/node/video/vorer_south_forest.bik", 0, 0, 0, {}})));
    for (const auto& [variable, value] : c.frames) {
        TVValue cell(TVValueKind::U32);
        cell.SetU32(value);
        add(variable, ObjectRecord(kStateVariableTypeId, StateVariableRecord(variable, cell)));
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
    nodeFiles.push_back({BehaviourItem(c.key), c.lines.Bytes(), {}, {}});
}

}  // namespace vt::testkit
