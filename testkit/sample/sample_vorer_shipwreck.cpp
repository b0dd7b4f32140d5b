/*
 * Builds five shipwreck nodes, from the cannonballs and crates to the elevator and the rigging,
 * and writes them as files. A thin class over the shared content writer fixes the item prefix,
 * timing file and frame count, and adds a short way to name the puzzle's variables. The
 * cannonball, loading and elevator nodes name some of the same variables, so one puzzle state
 * shows in several nodes. ContentOf maps a node name to its building function for both the item
 * list and the file writer.
 */
#include "testkit/sample/sample_vorer_shipwreck.h"

#include "testkit/sample/sample_node_content.h"
#include "testkit/sample/sample_panorama.h"

namespace vt::testkit {

namespace {

// Shared puts this in front of a variable's name; variables outside the puzzle must not go through
// Shared.
constexpr std::string_view kShipwreck = "global.state.shipwreck_puzzle.";

// What one node holds; the lines name its objects under the node's name.
class NodeContent : public SampleNodeContent {
public:
    explicit NodeContent(const std::string& nodeName)
        : SampleNodeContent(nodeName, {"vorer_", "vorer_shipwreck", kSampleShipwreckVideoFrames})
    {
    }
    // Returns the derived type, so that one Shared can follow another in a chain; a reference to
    // the base class would not offer it.
    NodeContent& Shared(std::string_view member, std::string_view variable)
    {
        Variable(member, kShipwreck, variable);
        return *this;
    }
};

// `count` panels named by the member's elements, panel i showing video(i).
template <typename VideoOf>
void Panels(NodeContent& c, std::string_view member, std::string_view panel, std::size_t count, VideoOf video)
{
    // The caller's function chooses the starting video, since the groups differ in which state
    // they start from. The name it returns must belong to a video that the node also adds.
    for (std::size_t i = 0; i < count; ++i)
        c.Panel(Indexed(member, i), Numbered(panel, i), video(i));
}

NodeContent Cannonballs(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Behaviour(kSampleCannonballNode);
    c.Panel("m_boulet040_panel", "balls_panel", "balls_rest_0").Panel("m_box040_panel", "crate_panel", "crate_0");
    // Four ball states with a resting, an in and an out video make twelve videos.
    for (std::size_t i = 0; i < 4; ++i)
        c.Video(Indexed("m_boulet040_panel_state_static", i), Numbered("balls_rest", i))
            .Video(Indexed("m_boulet040_panel_state_in", i), Numbered("balls_in", i))
            .Video(Indexed("m_boulet040_panel_state_out", i), Numbered("balls_out", i));
    // Five crate states, each with the key frame that ends its way out; kSampleCrateOutKeyFrames
    // needs at least five entries, or the loop reads past its end.
    for (std::size_t i = 0; i < 5; ++i)
        c.Video(Indexed("m_box040_panel_state", i), Numbered("crate", i))
            .KeyFrame(Indexed("m_box040_panel_state_out_maxkf", i), Numbered("crate_out_kf", i),
                      kSampleCrateOutKeyFrames[i]);
    for (std::size_t i = 0; i < 2; ++i)
        c.Link(Indexed("m_crate_hs", i), Numbered("crate_link", i)).Rail(Indexed("m_crate_rail", i), Numbered("crate_rail", i));
    // CrateLoading names the same two variables, and ElevatorTop shares the crate's position, so
    // the names have to stay alike in all of them.
    c.Shared("m_crateState_variable", "boxposition_state").Shared("m_ballsState_variable", "ballsbox_state");
    return c;
}

NodeContent CrateLoading(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Behaviour(kSampleCrateLoadingNode);
    c.Panel("m_boulet080_panel", "balls_panel", "balls_in_0").Panel("m_box080_panel", "crate_panel", "crate_in");
    c.Panel("m_crateBalls080_panel", "crate_balls_panel", "crate_balls_0");
    // The crate panel starts on this video but no member names it, so it is added without a member
    // line. Without it the panel would refer to a video the node lacks.
    c.Unnamed("crate_in");
    // Index i is the same ball state in all four arrays: balls_in, balls_out, crate_balls and the
    // link to the crate.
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
    // The four locks have a panel and a video each, whereas the crate below has one panel for
    // three videos.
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
    // The constants name the cube's states, so these lines follow if a state is renamed.
    c.Lines().String("m_bridgeDownTextureSet", std::string(kSampleDayState)).String("m_bridgeUpTextureSet", std::string(kSampleNightState));
    return c;
}

NodeContent Rigging(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Behaviour(kSampleRiggingNode);
    // Adds a video for each pair of a row and a listed state. The states are given as a list
    // because they need not start at 0 or be consecutive, and the state keeps its number in both
    // the member and the video name.
    const auto grid = [&c](std::string_view member, std::string_view video, std::size_t rows,
                           std::initializer_list<std::size_t> states) {
        for (std::size_t i = 0; i < rows; ++i)
            for (std::size_t s : states)
                c.Video(Indexed(member, i, s), Numbered(video, i, s));
    };
    grid("m_corde_panel_video", "rope", 5, {0, 1});
    // The weights have states 1 and 2 but no 0: two rows make four videos, the last being element
    // [1][2].
    grid("m_poids_panel_video", "weight", 2, {1, 2});
    grid("m_roulette_panel_video", "pulley", 2, {0, 1});
    // Nine sails in states 0 and 2 make eighteen videos; state 1 is left out.
    grid("m_voile_panel_video", "sail", 9, {0, 2});
    c.Video("m_loquet_panel_video[0]", "latch").Video("m_winch_panel_state[0]", "winch");
    // Only elements 2 and 3 of the first sail's array are filled, and the video names keep those
    // numbers.
    c.Video("m_voile1_panel_video[2]", "first_sail_2").Video("m_voile1_panel_video[3]", "first_sail_3");
    for (std::size_t i = 0; i < 5; ++i)
        c.Video(Indexed("m_rope_panel_video", i), Numbered("moving_rope", i));
    Panels(c, "m_corde_panel", "rope_panel", 5, [](std::size_t i) { return Numbered("rope", i, 0); });
    c.Panel("m_loquet_panel", "latch_panel", "latch").Panel("m_winch_panel", "winch_panel", "winch");
    // Starts on state 2, unlike the ropes, pulleys and sails, which start on 0: the grid above
    // adds no weight video for state 0.
    Panels(c, "m_poids_panel", "weight_panel", 2, [](std::size_t i) { return Numbered("weight", i, 2); });
    Panels(c, "m_roulette_panel", "pulley_panel", 2, [](std::size_t i) { return Numbered("pulley", i, 0); });
    // Element 2 is the lowest one the first sail has, so its panel starts there.
    c.Panel("m_voile1_panel", "first_sail_panel", "first_sail_2");
    Panels(c, "m_voile_panel", "sail_panel", 9, [](std::size_t i) { return Numbered("sail", i, 0); });
    Panels(c, "m_rope_panel", "moving_rope_panel", 5, [](std::size_t i) { return Numbered("moving_rope", i); });
    c.Link("m_winch_hs", "winch_link").Name("m_h_to_w2_z01_n160", "hotspot_left").Name("m_h_to_w2_z01_n171", "hotspot_right");
    // Begins the node's second behaviour. The interpolator and the two angles below belong to it,
    // so further rigging members have to be added above this line.
    c.Behaviour(kSampleRockingKey);
    c.Interpolator("m_interpolator", "rocking");
    c.Lines().F32("m_maxAngle", 5.0f).F32("m_yawAxeRotation", 30.0f);
    return c;
}

NodeContent Scavenger(const std::string& nodeName)
{
    NodeContent c(nodeName);
    c.Behaviour(kSampleScavengerNode);
    // The panel starts on a video without a member, and the scavenger's own video is reached
    // through element 0 below.
    c.Panel("m_scav3_panel", "scavenger_panel", "nobody").Unnamed("nobody");
    c.Video("m_scav3_panel_video[0]", "scavenger");
    c.Name("m_hotspotTo160", "hotspot_right");
    // The full name is written as a plain string, because this variable lies outside the shipwreck
    // puzzle and Shared would put the wrong prefix before it.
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
    // Any name not tested above ends here, so a new node needs both a test and an entry in the
    // list below.
    return Scavenger(nodeName);
}

}  // namespace

std::vector<std::string_view> SampleVorerShipwreckNodeNames()
{
    // The order of the tests in ContentOf does not matter, but this is the order in which the
    // nodes are handed on for the item list.
    return {kSampleCannonballNode, kSampleCrateLoadingNode, kSampleElevatorTopNode, kSampleScavengerNode,
            kSampleRiggingNode};
}

std::vector<std::string> SampleVorerShipwreckItems()
{
    return ItemsOfSampleNodes(SampleVorerShipwreckNodeNames(), ContentOf);
}

void AddSampleVorerShipwreckNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
