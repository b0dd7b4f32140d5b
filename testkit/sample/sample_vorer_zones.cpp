/*
 * Builds the files, item names and sound names of three sample nodes from Vorer's zones 02 and 03.
 * Each builder opens one or more behaviours in turn and adds to each its members along with the
 * objects they refer to. ContentOf chooses the builder by node name and serves both the item list
 * and the file output, so the two agree. The sounds are listed separately and must be kept in step
 * with the behaviours by hand.
 */
#include "testkit/sample/sample_vorer_zones.h"

#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

constexpr std::string_view kGeneral = "global.state.dozivaz_general.";
constexpr std::string_view kComm1 = "global.state.comm1_puzzle.";

using NodeContent = SampleNodeContent;

NodeContent Content(const std::string& nodeName)
{
    // No behaviour is opened here, because two of the three nodes hold several; each builder opens
    // its own.
    return NodeContent(nodeName, {"vorer_zone_", "vorer_zones", kSampleVorerZoneVideoFrames});
}

NodeContent FogHorn(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    // Members belong to the behaviour opened last, so the lines up to the next Behaviour call must
    // stay below this one.
    c.Behaviour("w2_z02_n010");
    c.Panel("m_foghorn_panel", "foghorn_panel", "foghorn").Video("m_foghorn_panel_video", "foghorn");
    c.Panel("m_linkingbook_panel", "book_panel", "book").Video("m_linkingbook_panel_video", "book");
    c.Video("m_linkingbook_panel_texture", "book_picture");
    c.Panel("m_mailbox_panel", "mailbox_panel", "mailbox").Video("m_mailbox_panel_video", "mailbox");
    // The closed look is a frame of the mailbox video, not a video of its own: frame 24 of 30.
    c.KeyFrame("m_mailbox_last_frame", "mailbox_closed_kf", kSampleMailboxClosedFrame);
    c.Link("m_fogHornHotspot", "foghorn_link").Link("m_mailboxHotspot", "mailbox_link");
    c.Rail("m_fogHornRail", "foghorn_rail").Rail("m_mailboxRail", "mailbox_rail");
    c.Name("m_h_to_w2_z02_n011", "hotspot_left").Name("m_h_to_w2_z02_n012", "hotspot_right");
    c.Variable("m_podiumup_variable", kGeneral, "linking_chamber_podium_up");
    c.Variable("m_mailBox_open_variable", kGeneral, "linking_chamber_mailbox_open");
    c.Behaviour("w2_z02_breaking_wall");
    c.Panel("m_wall_panel", "wall_panel", "wall").Video("m_wall_panel_video", "wall");
    c.KeyFrame("m_wall_panel_video_kf", "wall_broken_kf", kSampleWallBrokenFrame);
    c.Variable("m_wall_broken_variable", kGeneral, "linking_chamber_wall_broken");
    // The left hotspot serves two behaviours of this node: the one above leads to n011 through it,
    // this one to n013.
    c.Name("m_h_to_w2_z02_n013", "hotspot_left");
    c.Behaviour("w2_z02_electricsnd");
    c.Lines()
        .String("m_electric_sound", "shared.sound." + std::string(kSampleElectricHum))
        .F32("m_min_timer_length", 2000.0f)
        .F32("m_max_timer_length", 5000.0f);
    return c;
}

NodeContent Rock(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Behaviour("w2_z02_n070");
    c.Name("m_h_to_w2_z02_n071", "hotspot_left");
    c.Panel("m_rock_panel", "rock_panel", "rock_0");
    // The panel starts with rock_0, the first of these two states.
    for (std::size_t i = 0; i < 2; ++i)
        c.Video(Indexed("m_rock_panel_state", i), Numbered("rock", i));
    c.KeyFrame("m_rock_panel_state_kf", "rock_kf", 1);
    c.Panel("m_crab_panel", "crab_panel", "crab").Video("m_crab_panel_state", "crab");
    c.Rail("m_rock_rail", "rock_rail").Link("m_rock_hotspot", "rock_link");
    c.Variable("m_rock_pulledVariable", kGeneral, "roche_pushed");
    c.Variable("m_crab_stateVariable", kGeneral, "w2_z02_n070_crab_state");
    return c;
}

NodeContent Omnis(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Behaviour("w2_z03_n020_070_072");
    c.Variable("m_isPlayerSendWarningVariable", kComm1, "isPlayerSendWarning");
    // The clips of each panel, 7 + 5 + 5 = 17 in all; the loop below needs one entry per panel.
    constexpr std::size_t kClips[] = {7, 5, 5};
    for (std::size_t panel = 0; panel < 3; ++panel) {
        // Panels count from 0 but clip names from 1: panel 0 shows omni1, whose seven videos are
        // m_videoOmni1 with the indices 0 to 6.
        const std::string clips = "omni" + std::to_string(panel + 1);
        c.Panel(Indexed("m_panelOmni", panel), Numbered("omni_panel", panel), Numbered(clips, 0));
        for (std::size_t i = 0; i < kClips[panel]; ++i)
            c.Video(Indexed("m_videoOmni" + std::to_string(panel + 1), i), Numbered(clips, i));
    }
    c.Behaviour("w2_z03_n070");
    c.Variable("m_plan_derouleVariable", kComm1, "isPlanDeroule");
    for (std::size_t i = 0; i < 3; ++i) {
        // The same shift by one: wheel 0 follows the variable posWheel1, while its panel and video
        // keep the index 0.
        c.Variable(Indexed("m_posWheelName", i), kComm1, "posWheel" + std::to_string(i + 1));
        c.Panel(Indexed("m_panelWheel", i), Numbered("wheel_panel", i), Numbered("wheel", i));
        c.Video(Indexed("m_videoWheel", i), Numbered("wheel", i));
    }
    c.Name("m_h_to_w2_z03_n100", "hotspot_right");
    c.Panel("m_plan_panel", "plan_panel", "plan").Video("m_plan_panel_state", "plan");
    // Frame 27 has to stay below kSampleVorerZoneVideoFrames, 30, as do the mailbox's and the
    // wall's frames.
    c.KeyFrame("m_plan_panel_state_kf", "plan_kf", kSamplePlanUnrolledFrame);
    c.Rail("m_plan_rail", "plan_rail").Link("m_plan_hotspot", "plan_link");
    c.Lines().Integer("m_plan_fps", "u32", 10);
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleFogHornNode)
        return FogHorn(nodeName);
    if (nodeName == kSampleRockNode)
        return Rock(nodeName);
    // Any name other than the two above gets the omni node's content.
    return Omnis(nodeName);
}

}  // namespace

std::vector<std::string_view> SampleVorerZoneNodeNames() { return {kSampleFogHornNode, kSampleRockNode, kSampleOmniNode}; }

std::vector<std::string> SampleVorerZoneItems() { return ItemsOfSampleNodes(SampleVorerZoneNodeNames(), ContentOf); }

std::vector<std::string> SampleVorerZoneSounds(std::string_view nodeName)
{
    // Only the fog horn node has a behaviour that names a sound; any other name gives an empty
    // list.
    if (nodeName == kSampleFogHornNode)
        return {std::string(kSampleElectricHum)};
    return {};
}

void AddSampleVorerZoneNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
