/*
 * Builds the files and item names of three sample nodes: a clearing, an age key and a joyride
 * node. Each builder starts from Content, which opens the node's one behaviour, and then chains
 * that behaviour's members with the panels, videos and key frames they refer to. ContentOf picks
 * the builder by node name. Both the item list and the file output go through it, so an object
 * added to a builder shows up in both.
 */
#include "testkit/sample/sample_vorer_south_forest.h"

#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

// Each group ends with its dot; the variable's own name is passed apart from it.
constexpr std::string_view kHunt = "global.state.comm2_puzzle.";
constexpr std::string_view kGeneral = "global.state.dozivaz_general.";
constexpr std::string_view kAgeKey = "global.state.w2_z05_171.";
constexpr std::uint32_t kCreatureKeyFrames[] = {24, 30};

using NodeContent = SampleNodeContent;

// The node's one behaviour, under the node's own key.
NodeContent Content(std::string_view key, const std::string& nodeName)
{
    NodeContent c(nodeName, {"vorer_", "vorer_south_forest", kSampleSouthForestVideoFrames});
    // Opened before the builders add anything, so that their members have a behaviour to belong
    // to.
    c.Behaviour(key);
    return c;
}

NodeContent Clearing(const std::string& nodeName)
{
    NodeContent c = Content(kSampleClearingNode, nodeName);
    c.Variable("m_isPredArriveN40Name", kHunt, "isPredArriveN40")
        .Variable("m_isComm2PuzzleFinishName", kHunt, "isComm2PuzzleFinish")
        .Variable("m_isPredIntroPlayed", kHunt, "isPredIntroPlayed")
        .Variable("m_posPredName", kHunt, "posPred")
        .Variable("m_posNoOmniName", kHunt, "posNoOmni")
        .Variable("m_isBackSubNodeName", kHunt, "isBackSubNode")
        .Variable("m_lastPosOmniShowName", kHunt, "lastPosOmniShow");
    // The letter goes into both names: for 'C' the member m_posOmniName[eOmniC] follows the
    // variable posOmniC.
    for (const char omni : {'A', 'B', 'C', 'D'})
        c.Variable("m_posOmniName[eOmni" + std::string(1, omni) + "]", kHunt, "posOmni" + std::string(1, omni));
    for (std::size_t n = 0; n < 5; ++n) {
        // A nest's panel starts with its open look; the closed one is only made available to the
        // behaviour.
        c.Panel(Indexed("m_panelNid", n), Numbered("nest_panel", n), Numbered("nest_open", n));
        c.Video(Indexed("m_videoNidOpen", n, 0), Numbered("nest_open", n))
            .Video(Indexed("m_videoNidClose", n, 0), Numbered("nest_closed", n));
    }
    // Starts on the waiting video of nest 1, where the sample game has the predator. If that place
    // changes, this name and the fixed 1 in m_videoPredMove below have to change with it.
    c.Panel("m_panelPred", "predator_panel", "predator_wait_1");
    for (std::size_t p = 0; p < 5; ++p)
        c.Video(Indexed("m_videoPredWait", p), Numbered("predator_wait", p))
            .Video(Indexed("m_videoPredWaitBreaker", p), Numbered("predator_breaker", p))
            .Video(Indexed("m_videoPredMove", 1, p), Numbered("predator_move", 1, p));
    // The frame has to lie within the shared video length: 20 of kSampleSouthForestVideoFrames
    // (40).
    c.Video("m_videoPredFallLeft", "predator_fall").KeyFrame("m_videoFruitLeftPred_kf", "predator_fallen_frame", 20);
    c.Panel("m_panelPlant", "plant_panel", "plant_grow").Video("m_videoPlantGrow", "plant_grow");
    c.Lines().F32("m_cinePitch", -10.0f).F32("m_cineYaw", 30.0f);
    return c;
}

NodeContent AgeKey(const std::string& nodeName)
{
    NodeContent c = Content(kSampleAgeKeyNode, nodeName);
    // Panel, video and key frame share the index i, so kCreatureKeyFrames needs an entry for each
    // creature: 24 for the first, 30 for the second, both below the 40 frames of the videos.
    for (std::size_t i = 0; i < 2; ++i)
        c.Panel(Indexed("m_mainagekey_panel", i), Numbered("creature_panel", i), Numbered("creature", i))
            .Video(Indexed("m_mainagekey_panel_state", i), Numbered("creature", i))
            .KeyFrame(Indexed("m_mainagekey_panel_state_kf", i), Numbered("creature_out", i), kCreatureKeyFrames[i]);
    c.Panel("m_omni02_panel", "omni_panel", "omni_intro")
        .Video(Indexed("m_omni02_panel_state", 0), "omni_intro")
        .Video(Indexed("m_omni02_panel_state", 1), "omni_leaving");
    c.Variable("m_firstTimeIn090_variable", kGeneral, "firstTime_w2_z05_n090");
    // Each minimum stays below its maximum, 2000 to 4000 and 1000 to 3000, which leaves a real
    // range between them.
    c.Lines().Integer("m_timePauseMin", "u32", 2000)
        .Integer("m_timePauseMax", "u32", 4000)
        .Integer("m_timeComebackMin", "u32", 1000)
        .Integer("m_timeComebackMax", "u32", 3000);
    return c;
}

NodeContent Joyride(const std::string& nodeName)
{
    NodeContent c = Content(kSampleJoyrideNode, nodeName);
    c.Panel("m_luminou_panel", "plant_panel", "plant_look")
        .Video("m_luminou_panel_texture", "plant_look")
        .Video("m_luminou_panel_texture_fin", "plant_won");
    c.Variable("m_AgeKeyWinState", kAgeKey, "is_age_key_success")
        .Variable("m_AgeKeyGoneState", kAgeKey, "is_age_key_gone")
        .Variable("m_finalJoyRideDone_variable", kGeneral, "final_joyride_done");
    c.Panel("m_omni6_panel", "omni_panel", "omni_idle_0");
    // The panel above starts with the first of these four videos, so its name must stay the one
    // made for k = 0.
    for (std::size_t k = 0; k < 4; ++k)
        c.Video(Indexed("m_omni6_panel_state", k), Numbered("omni_idle", k));
    c.Panel("m_transitionagekey_panel", "to_age_key_panel", "to_age_key")
        .Video("m_transitionagekey_panel_state", "to_age_key")
        .Panel("m_joyride_panel", "joyride_panel", "joyride")
        .Video("m_joyride_panel_state", "joyride");
    c.Lines().F32("m_minPitch", -60.0f).F32("m_maxPitch", 60.0f).F32("m_minYaw", 0.0f).F32("m_maxYaw", 360.0f);
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleClearingNode)
        return Clearing(nodeName);
    if (nodeName == kSampleAgeKeyNode)
        return AgeKey(nodeName);
    // Taken for every name but the two above, so a node added to the name list needs its own test
    // before this line.
    return Joyride(nodeName);
}

}  // namespace

std::vector<std::string_view> SampleVorerSouthForestNodeNames()
{
    return {kSampleClearingNode, kSampleAgeKeyNode, kSampleJoyrideNode};
}

std::vector<std::string> SampleVorerSouthForestItems()
{
    return ItemsOfSampleNodes(SampleVorerSouthForestNodeNames(), ContentOf);
}

void AddSampleVorerSouthForestNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
