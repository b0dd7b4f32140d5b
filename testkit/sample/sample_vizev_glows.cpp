/*
 * Describes the conductor node once, as a SampleNodeContent, and derives both the item list and
 * the files from that description. ContentOf runs three builders in turn, one for each behaviour;
 * each opens its behaviour first and then adds panels, videos, variables, glows and plain settings
 * to it. The conductor tables are parallel arrays indexed by row, so an entry added to or moved in
 * one has to be matched in the others.
 */
#include "testkit/sample/sample_vizev_glows.h"

#include "testkit/sample/sample_node_content.h"
#include "testkit/sample/sample_vizev_console.h"

namespace vt::testkit {

namespace {

constexpr std::size_t kRockshipLevels = 9;
constexpr std::size_t kCablePanels = 2;
constexpr std::string_view kPuzzle = "global.state.rockship_puzzle.";
constexpr std::string_view kSplinterCell = "global.state.splinter_cell_puzzle.";

// The behaviour members of the glows, in kSampleGlows' order.
constexpr std::string_view kGlowMembers[std::size(kSampleGlows)] = {
    "m_glowGardenCables",     "m_glowDockingCables", "m_glowNearestCables", "m_glowFuse",
    "m_glowMusicalInstrument", "m_glowElevator",     "m_glowFigurines"};
// The array member each conductor row fills, in kSampleConductorRows' order.
constexpr std::string_view kConductorMembers[std::size(kSampleConductorRows)] = {
    "m_glowGardenConductor", "m_glowDockingConductor", "m_glowNearestConductor"};
// The console variables' prefixes, in kSampleConductorRows' order.
constexpr std::string_view kConsoles[std::size(kSampleConductorRows)] = {"n070_", "n230_", "z04n130_"};
// The part of the member names that differs by row: "garden" gives "m_gardenPower_variable",
// "m_gardenConsoleOn_variable" and "m_garden_fade_speed".
constexpr std::string_view kLineMembers[std::size(kSampleConductorRows)] = {"garden", "docking", "nearest"};

using NodeContent = SampleNodeContent;

// A glow quad of the node at (x, 5, z).
NodeContent& Glow(NodeContent& c, std::string_view member, const std::string& name, float x, float z)
{
    // The file prefix has to be the one given to the content in ContentOf, so that geometry and
    // objects are named alike.
    return c.Geometry(member, name, SampleGlowGeometry("glows_", name, x, z));
}

// The conductor glows: the conductor rows one above the other, the seven
// glows below them.
void ConductorGlows(NodeContent& c)
{
    c.Behaviour("w3_z02_n202");
    for (std::size_t r = 0; r < std::size(kSampleConductorRows); ++r) {
        // Row r lies at z 0.8 - 0.4 r, that is 0.8, 0.4 and 0. The longest rows have seven glows
        // and reach from x -1.2 to 1.2.
        for (std::size_t i = 0; i < kSampleConductorCounts[r]; ++i)
            Glow(c, Indexed(kConductorMembers[r], i), Numbered(kSampleConductorRows[r], i),
                 -1.2f + 0.4f * static_cast<float>(i), 0.8f - 0.4f * static_cast<float>(r));
        const std::string line(kLineMembers[r]);
        // Row 0 reads "n070_power" and "n070_console_is_on", the same game state variables the
        // sample console's lines are bound to.
        c.Variable("m_" + line + "Power_variable", kPuzzle, std::string(kConsoles[r]) + "power")
            .Variable("m_" + line + "ConsoleOn_variable", kPuzzle, std::string(kConsoles[r]) + "console_is_on");
        c.Lines().Integer("m_" + line + "_fade_speed", "s32", kSampleConductorSpeed);
    }
    // Each cable panel has one video of its own, which is also the one it shows first.
    for (std::size_t i = 0; i < kCablePanels; ++i)
        c.Panel(Indexed("m_cable_panel", i), Numbered("cable_panel", i), Numbered("cable_state", i))
            .Video(Indexed("m_cable_panel_state", i), Numbered("cable_state", i));
    for (std::size_t g = 0; g < std::size(kSampleGlows); ++g)
        Glow(c, kGlowMembers[g], std::string(kSampleGlows[g]), -1.2f + 0.4f * static_cast<float>(g), -0.6f);
    for (std::string_view speed : {"m_fuse_fade_speed", "m_muse_fade_speed", "m_elevator_fade_speed",
                                   "m_figurines_fade_speed"})
        c.Lines().Integer(speed, "s32", kSampleConsumerSpeed);
    // These two come from the splinter cell's puzzle state, not from the rock ship's as the power
    // variables above do.
    c.Variable("m_fuseState_variable", kSplinterCell, "breaker_ok")
        .Variable("m_selectorState_variable", kSplinterCell, "selecteur_position");
    c.Lines().Integer("m_timeToStart", "s32", kSampleGlowsStartDelay);
}

void Rockship(NodeContent& c)
{
    c.Behaviour("w3_rockship");
    c.Panel("m_rockship_panel", "rockship_panel", "rockship_level_1")
        .Variable("m_rockship_level", kPuzzle, "rockship_level")
        .Panel("m_bridgePanel", "bridge_panel", "bridge_state")
        .Video("m_bridgePanelState", "bridge_state");
    // Array entry i holds level i + 1, so entry 0 is "rockship_level_1", the video the panel
    // starts with.
    for (std::size_t i = 0; i < kRockshipLevels; ++i)
        c.Video(Indexed("m_RockShipState", i), Numbered("rockship_level", i + 1));
}

// The tutorial lever and the St. Elmo glow beside the glows.
void TutorLever(NodeContent& c)
{
    c.Behaviour("w3_z02_tutor_state");
    c.Panel("m_leverPanel", "lever_panel", "lever_state_0")
        .Video("m_leverPanelStates[0]", "lever_state_0")
        .Video("m_leverPanelStates[1]", "lever_state_1")
        .Variable("m_leverPosVariable", "global.state.w3_tutorial_device.", "n104_lever_pos");
    // Right of the rows, which end at x 1.2, and below the seven glows at z -0.6, so it overlaps
    // neither.
    Glow(c, "m_stElmoGeometry", std::string(kSampleStElmoGlow), 1.8f, -1.0f);
}

// The order of the three calls is the order in which the behaviours and their objects enter the
// content, so swapping them changes the item list as well.
NodeContent ContentOf(const std::string& nodeName)
{
    // A row of panels above the glows, in front of the start view.
    NodeContent c(nodeName, {"glows_", "glows_state", kSampleGlowsStateFrames, {.left = -2.0f, .top = 2.2f}});
    ConductorGlows(c);
    Rockship(c);
    TutorLever(c);
    return c;
}

}  // namespace

std::vector<std::string> SampleVizevGlowsItems()
{
    // Builds the whole content only to read its item names, which keeps the list in step with what
    // AddSampleVizevGlows writes.
    return ContentOf(std::string(kSampleGlowsNode)).Items();
}

void AddSampleVizevGlows(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
