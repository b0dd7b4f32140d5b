/*
 * Builds the workshop, winch and Viduzi nodes of zone 06. ContentOf picks one builder by node
 * name; the builder gets a content with its behaviour already open from Content, adds panels,
 * videos, markers and variables, and returns it. The workshop's puzzle board is computed:
 * NodePosition places a centre and a ring around it, and the link markers are derived from those
 * positions.
 */
#include "testkit/sample/sample_vudurir_zone06.h"

#include <cmath>
#include <numbers>

#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

constexpr std::string_view kGeneral = "global.state.mainage_general.";
constexpr std::string_view kLive = "global.state.live_action_main_age.";
constexpr std::string_view kShaft = "global.state.bathysphere_puzzle.";
constexpr std::string_view kWorkshop = "global.state.revavokey_puzzle.";
constexpr std::size_t kBalls = 18;
constexpr std::size_t kKeyFrames = 72;
// Nodes on the ring, numbered 1 to 24; node 0 is the centre and is not counted.
constexpr std::size_t kRing = 24;
constexpr float kRingRadius = 2.0f;
// The board's links as its nodes' pairs, in the links' order.
constexpr std::uint8_t kLinkNodes[36][2] = {
    {0, 1},   {1, 2},   {2, 3},   {3, 4},   {2, 4},   {4, 5},   {5, 6},   {6, 7},   {7, 8},   {6, 8},   {8, 9},   {9, 10},
    {10, 11}, {11, 12}, {10, 12}, {12, 13}, {13, 14}, {14, 15}, {15, 16}, {14, 16}, {16, 17}, {17, 18}, {18, 19}, {19, 20},
    {18, 20}, {20, 21}, {21, 22}, {22, 23}, {23, 24}, {22, 24}, {1, 24},  {0, 5},   {0, 9},   {0, 13},  {0, 17},  {0, 21},
};
// Entry i names node 3 + 4 * i, from 3 up to 23, and becomes m_goodSolution_variable[i], so the
// order matters.
constexpr std::string_view kGoodSolutions[] = {"good_sol_ball_color_at_3",  "good_sol_ball_color_at_7",
                                               "good_sol_ball_color_at_11", "good_sol_ball_color_at_15",
                                               "good_sol_ball_color_at_19", "good_sol_ball_color_at_23"};

using NodeContent = SampleNodeContent;

// Opens the behaviour for the builders, which therefore add members at once. No panel layout is
// given, so SampleNodeContent's default applies.
NodeContent Content(std::string_view key, const std::string& nodeName)
{
    NodeContent c(nodeName, {"zone06_", "vudurir_zone06", kSampleZone06VideoFrames});
    c.Behaviour(key);
    return c;
}

Vector3 NodePosition(std::size_t k)
{
    // The centre must be handled first: k is unsigned, so k - 1 would wrap to a huge number for 0.
    if (k == 0)
        return kSampleBoardCentre;
    // Ring nodes are 360 / 24 = 15 degrees apart. Node 1 is at angle 0, 2 units from the centre
    // along x; node 7 is at 90 degrees, 2 units along z; node 13 lies opposite node 1. The height
    // stays that of the centre.
    const double angle = 2.0 * std::numbers::pi * static_cast<double>(k - 1) / static_cast<double>(kRing);
    return {kSampleBoardCentre.x + kRingRadius * static_cast<float>(std::cos(angle)), kSampleBoardCentre.y,
            kSampleBoardCentre.z + kRingRadius * static_cast<float>(std::sin(angle))};
}

NodeContent Workshop(const std::string& nodeName)
{
    NodeContent c = Content(kSampleWorkshopNode, nodeName);
    c.Lines().Integer("m_goBackWorld", "s32", 4).Integer("m_goBackZone", "s32", 6).Integer("m_goBackNode", "s32", 60);
    // The panel shows the video of its own ball, so both calls must use the same "ball" name.
    for (std::size_t b = 0; b < kBalls; ++b)
        c.Panel(Indexed("m_ball_panel", b), Numbered("ball_panel", b), Numbered("ball", b))
            .Video(Indexed("m_ball_panel_state", b), Numbered("ball", b));
    // Key frame i holds frame i + 2, so the values run from 2 to 73.
    for (std::size_t i = 0; i < kKeyFrames; ++i)
        c.KeyFrame(Indexed("m_ball_panel_kf", i), Numbered("ball_kf", i), static_cast<std::uint32_t>(i + 2));
    // Runs up to and including kRing, because the centre makes 25 nodes.
    for (std::size_t k = 0; k <= kRing; ++k)
        c.Link(Indexed("m_node_panel", k), Numbered("node_marker", k), NodePosition(k));
    // A link's marker stands midway between its two nodes: link 0 joins the centre to node 1, so
    // its marker is 1 unit from the centre along x. The 36 links are 24 along the ring, 6 from the
    // centre and 6 that skip one ring node, such as 2 to 4. The index j ties a marker to its link,
    // so reordering kLinkNodes renames the markers.
    for (std::size_t j = 0; j < std::size(kLinkNodes); ++j) {
        const Vector3 a = NodePosition(kLinkNodes[j][0]);
        const Vector3 b = NodePosition(kLinkNodes[j][1]);
        c.Link(Indexed("m_link_panel", j), Numbered("link_marker", j),
               {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
    }
    c.Panel("m_door_panel", "door_panel", "door_closed")
        .Video(Indexed("m_door_panel_state", 0), "door_closed")
        .Video(Indexed("m_door_panel_state", 1), "door_open");
    c.Panel("m_resetButton_panel", "reset_panel", "reset").Video("m_resetButton_panel_state", "reset");
    // Shows the door's second video, added above, so it brings no video of its own.
    c.Panel("m_success_white", "success_white", "door_open").Interpolator("m_success_interpolator", "success_fade");
    for (std::size_t i = 0; i < std::size(kGoodSolutions); ++i)
        c.Variable(Indexed("m_goodSolution_variable", i), kWorkshop, kGoodSolutions[i]);
    c.Variable("m_isRevavoKeyVisited_variable", kWorkshop, "is_revavo_key_visited")
        .Variable("m_isPuzzleSolved_variable", kWorkshop, "is_puzzle_solved");
    return c;
}

NodeContent Winch(const std::string& nodeName)
{
    NodeContent c = Content(kSampleWinchNode, nodeName);
    c.Panel("m_pont_panel", "pont_panel", "pont_descend").Video("m_pontDescend_panel_video", "pont_descend");
    c.Panel("m_bobine_panel", "bobine_panel", "bobine").Video("m_bobine_panel_state", "bobine");
    c.Rail("m_bobine_r", "bobine_rail", 3).Name("m_h_to_w4_z06_n140", kSampleHotspotNames[1]);
    c.Variable("m_w4_z06_n140_bridgeUp", kGeneral, "w4_z06_n140_bridgeUp").Variable("m_bathy_state", kShaft, "bathysphere");
    // The panel shows the video of state 0; state 1 is the other position.
    c.Panel("m_bathy_panel", "bathy_panel", "bathy_down")
        .Video(Indexed("m_bathy_panel_state", 0), "bathy_down")
        .Video(Indexed("m_bathy_panel_state", 1), "bathy_up");
    return c;
}

NodeContent Viduzi(const std::string& nodeName)
{
    NodeContent c = Content(kSampleViduziNode, nodeName);
    c.Panel("m_yee_panel", "yee_panel", "yee_first");
    // The position in this array is the state's index, so "yee_loop" is m_yee_panel_state[3]. The
    // panel above shows the first entry.
    constexpr std::string_view kVideos[] = {"yee_first", "yee_later", "yee_second", "yee_loop", "yee_dead"};
    for (std::size_t i = 0; i < std::size(kVideos); ++i)
        c.Video(Indexed("m_yee_panel_state", i), std::string(kVideos[i]));
    c.Variable("m_number_times_in_this_nodeVariable", kLive, "number_visits_w4_z06_n200")
        .Variable("m_firstTimeInNodeVariable", kLive, "firstTimeInNode_w4_z06_n200")
        .Variable("m_viduzi_deadVariable", kLive, "viduzi_dead")
        .Variable("m_dream_state_var", "global.state.dream_world_puzzle.", "dream_state");
    // The globe stands at the same point as the workshop board's centre, but in a different node.
    c.Link("m_memory_globe", "memory_globe", kSampleBoardCentre).Interpolator("m_memory_globe_i", "memory_globe_turn");
    c.Name(Indexed("m_hotSpots", 0), kSampleHotspotNames[0]).Name(Indexed("m_hotSpots", 1), kSampleHotspotNames[1]);
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleWorkshopNode)
        return Workshop(nodeName);
    if (nodeName == kSampleWinchNode)
        return Winch(nodeName);
    // Any name but the other two gets this content, so callers must pass one of the names listed
    // in SampleVudurirZone06NodeNames.
    return Viduzi(nodeName);
}

}  // namespace

std::vector<std::string_view> SampleVudurirZone06NodeNames()
{
    return {kSampleWorkshopNode, kSampleWinchNode, kSampleViduziNode};
}

std::vector<std::string> SampleVudurirZone06Items()
{
    return ItemsOfSampleNodes(SampleVudurirZone06NodeNames(), ContentOf);
}

void AddSampleVudurirZone06Node(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    // Adds files for whatever name it gets, without a test for empty content, because each builder
    // returns some.
    ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
