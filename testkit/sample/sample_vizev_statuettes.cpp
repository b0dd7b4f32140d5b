/*
 * Builds the contents of two statuette nodes in memory, then either lists their item names or
 * appends their files to a node. ContentOf picks the builder; each builder starts from Content,
 * which sets the file prefix and the panel layout, and adds its parts to one SampleNodeContent.
 * Member lines go to the behaviour opened last, so a Behaviour call has to come before the members
 * that belong to it. Listing and writing run the same builders, which keeps the names and the
 * files in step.
 */
#include "testkit/sample/sample_vizev_statuettes.h"

#include <algorithm>
#include <span>
#include <utility>

#include "testkit/sample/sample_node_content.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_vizev_console.h"

namespace vt::testkit {

namespace {

constexpr std::size_t kLights = 36;
constexpr std::size_t kSidePairs = 4;
constexpr std::size_t kTrayLights = 3;
constexpr std::string_view kGroup = "global.state.splinter_cell_puzzle.";
constexpr std::string_view kLightsKey = "w3_splinter_cell_lights";

using NodeContent = SampleNodeContent;

// A glow quad of the node at (x, 5, z).
NodeContent& Glow(NodeContent& c, std::string_view member, const std::string& name, float x, float z)
{
    return c.Geometry(member, name, SampleGlowGeometry("statuettes_", name, x, z));
}

// The lights in four rows of nine, the side glows and the tuning glow
// beside them, with the lights' pack reference.
void Lights(NodeContent& c)
{
    // Opens the lights' own behaviour, which takes the glows and the interpolator below as its
    // members. Tray calls this before NodeBehaviour, so the lights are listed ahead of the
    // behaviour that refers to them by name.
    c.Behaviour(kLightsKey, kSampleCellLights);
    // Column i % 9 runs to the right and row i / 9 downwards, both in steps of 0.4: light 13 is
    // column 4 of row 1, at x = 0 and z = 0.8. The last light, 35, is at x = 1.6 and z = 0.
    for (std::size_t i = 0; i < kLights; ++i)
        Glow(c, Indexed("m_lights", i), Numbered("light", i), -1.6f + 0.4f * static_cast<float>(i % 9),
             1.2f - 0.4f * static_cast<float>(i / 9));
    // Pair j has the height of light row j, so the number of pairs matches the four rows. At 2.2
    // to either side the glows lie outside the rows, which end at 1.6.
    for (std::size_t j = 0; j < kSidePairs; ++j)
        for (std::size_t k = 0; k < 2; ++k)
            Glow(c, Indexed("m_side_glows", j, k), Numbered("side", j, k), k == 0 ? -2.2f : 2.2f,
                 1.2f - 0.4f * static_cast<float>(j));
    Glow(c, "m_tuning_glow", "tuning", 0.0f, 1.8f);
    // A pulse of a second per animation: dark stays at 0.1, the middle one at
    // 0.5, lit swings from 0.6 to 1 and back.
    c.Object("m_reference_interpolator", std::string(kSampleCellLightsReference),
             SamplePackReference(kSampleCellLightsReference, {{0.1f, 0.1f}, {0.5f, 0.5f}, {0.6f, 1.0f, 0.6f}}));
}

// The node's behaviour with the situation's variables every statuette node
// reads, and the selector's panel, key frames and rail.
NodeContent& NodeBehaviour(NodeContent& c, const std::string& nodeName, const std::string& rail,
                           std::span<const float> railTimes)
{
    // From here on member lines belong to the node's behaviour, no longer to the lights' one.
    c.Behaviour(nodeName);
    const std::pair<std::string_view, std::string_view> variables[] = {
        {"m_nara_state_variable", "nara_state"},
        {"m_selecteur_position_variable", "selecteur_position"},
        {"m_bac_statuette_position_variable", "bac_statuette_position"},
        {"m_statue_in_nara_container_variable", "statue_in_nara_container"},
        {"m_statue_in_roc_container_variable", "statue_in_roc_container"},
        {"m_elevator_z06_n070_position_variable", "elevator_w3_z06_n070_position"}};
    for (const auto& [member, name] : variables)
        c.Variable(member, kGroup, name);
    c.Panel("m_rail_panel", "selector_panel", "selector_state")
        .Video("m_rail_panel_state", "selector_state")
        .Rail("m_rail", rail, StraightRailPoints({-1, 5, -1.8f}, {1, 5, -1.8f}, railTimes));
    // Position 0 gives frame 2 and position 1 frame 12. Both have to stay below
    // kSampleStatuetteStateFrames (20), or the state video would not contain them.
    for (std::size_t i = 0; i < std::size(kSampleSelectorFrames); ++i)
        c.Own(Indexed("m_rail_panel_state_kf", i), Numbered("selector_kf", i), TVValueKind::S32,
              kSampleSelectorFrames[i]);
    return c;
}

// A row of panels above the lights, in front of the start view.
NodeContent Content(const std::string& nodeName)
{
    return NodeContent(nodeName,
                       {"statuettes_", "statuettes_state", kSampleStatuetteStateFrames, {.left = -1.5f, .top = 2.4f}});
}

NodeContent Tray(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    Lights(c);
    NodeBehaviour(c, nodeName, "tray_rail", kSampleTrayRailTimes);
    c.Lines().F32("m_MinPitch", -30).F32("m_MaxPitch", 30).F32("m_MinYaw", 300).F32("m_MaxYaw", 60);
    c.Panel("m_slider_panel", "slider_panel", "slider_state")
        .Video("m_slider_panel_state", "slider_state")
        .Panel("m_lateral_button_panel", "lateral_button_panel", "lateral_button_state")
        .Video("m_lateral_button_panel_state", "lateral_button_state")
        .Name("m_lights_string", kSampleCellLights);
    // The tray and figure lights stand at x = -0.4, 0 and 0.4, in two rows below the lowest light
    // row at z = 0.
    for (std::size_t i = 0; i < kTrayLights; ++i) {
        const float x = -0.4f + 0.4f * static_cast<float>(i);
        Glow(c, Indexed("m_bac_light", i), Numbered("tray", i), x, -0.8f);
        Glow(c, Indexed("m_fig_bac_light", i), Numbered("figure", i), x, -1.2f);
    }
    return c;
}

NodeContent Nara(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    constexpr float kSelectorRailTimes[] = {0.0f, 1.0f};
    NodeBehaviour(c, nodeName, "selector_rail", kSelectorRailTimes);
    // The panel below names its first video by the literal "container_state_0", so it has to match
    // what Numbered gives for i = 0.
    for (std::size_t i = 0; i < 2; ++i)
        c.Video(Indexed("m_con_panel_state", i), Numbered("container_state", i));
    c.Panel("m_con_panel", "container_panel", "container_state_0")
        .Name("m_hotspot_node_070", "hotspot_right").Name("m_layer_default", kSampleDefaultCube);
    c.Lines()
        .String("m_layerNaraOk", std::string(kSampleDayState))
        .String("m_layerNaraBroken", std::string(kSampleNightState))
        .String("m_layerNaraBrokenNoElev", "state_nara_broken_no_elev");
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    // Every name other than the tray's gives the Nara's content, so a caller with an unchecked
    // name has to test it first.
    return nodeName == kSampleTrayNode ? Tray(nodeName) : Nara(nodeName);
}

}  // namespace

std::vector<std::string_view> SampleVizevStatuetteNodeNames()
{
    return {kSampleTrayNode, kSampleNaraNode};
}

std::vector<std::string> SampleVizevStatuetteItems()
{
    // Each node's items, the selector's of both.
    std::vector<std::string> items;
    // Nothing is filtered here: an item name that both contents produce appears once for each
    // node.
    for (std::string_view nodeName : SampleVizevStatuetteNodeNames())
        for (std::string& item : ContentOf(std::string(nodeName)).Items())
            items.push_back(std::move(item));
    return items;
}

void AddSampleVizevStatuettes(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const std::vector<std::string_view> names = SampleVizevStatuetteNodeNames();
    // Without this test ContentOf would treat a foreign node as the Nara's room and add files to
    // it.
    if (std::find(names.begin(), names.end(), nodeName) != names.end())
        ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
