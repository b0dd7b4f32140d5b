/*
 * Builds the four sample nodes of zones 04 and 05 that have content. ContentOf finds the fill
 * function for a node name and runs it on a NodeContent, which derives object names from member
 * names and forwards the rest to SampleNodeContent. Flags and variables are written as state
 * paths, while ways, cubes and unused members refer to objects by name. The content is built anew
 * on each call, both for listing the items and for adding them to a node's files.
 */
#include "testkit/sample/sample_vudurir_zone04_05.h"

#include <cctype>
#include <limits>
#include <utility>

#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/sample/sample_panorama.h"

namespace vt::testkit {

namespace {

constexpr std::string_view kStill = "still";
// Ends in a dot because General joins the variable's name straight onto it.
constexpr std::string_view kGeneral = "global.state.mainage_general.";

// "m_aB[1]" names the object "ab_1": the loader keeps object names in lower
// case.
std::string ObjectOf(std::string_view member)
{
    std::string name;
    // Only a leading "m_" is dropped. A closing bracket adds nothing, so "m_hotSpots[1]" gives
    // "hotspots_1"; members that differ only in case would share one object name.
    for (char c : member.substr(member.rfind("m_", 0) == 0 ? 2 : 0))
        if (c == '[')
            name += '_';
        else if (c != ']')
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// One node's objects, each named after the member that names it. Its panels
// stand in one row and show the node's still.
class NodeContent {
public:
    // The row length is the largest size_t, so the panels of a node never wrap to a second row.
    explicit NodeContent(const std::string& node)
        : content(node, {"zone_", "vudurir_zone", kSampleVudurirZoneFrames,
                         {-2.5f, 0.9f, 1.0f, 0.7f, std::numeric_limits<std::size_t>::max()}})
    {
    }

    // Must come before the other calls of a fill: it opens the behaviour they add to and brings in
    // the still that Panel and Unused refer to.
    NodeContent& Begin(std::string_view key)
    {
        content.Behaviour(key).Unnamed(std::string(kStill));
        return *this;
    }
    NodeContent& Video(std::string_view member)
    {
        content.Video(member, ObjectOf(member));
        return *this;
    }
    NodeContent& Panel(std::string_view member)
    {
        content.Panel(member, ObjectOf(member), std::string(kStill));
        return *this;
    }
    // All rails share one line and one set of times, so only their names tell them apart.
    NodeContent& Rail(std::string_view member)
    {
        constexpr float kTimes[] = {0.0f, 0.5f, 1.0f};
        content.Rail(member, ObjectOf(member), StraightRailPoints({0, 5, -1.5f}, {2, 5, -1.5f}, kTimes));
        return *this;
    }
    // The node's first or second sample hotspot.
    NodeContent& Way(std::string_view member, std::size_t hotspot)
    {
        // The index is not checked, so it must lie within kSampleHotspotNames; the fills below
        // pass 0 or 1.
        content.Name(member, kSampleHotspotNames[hotspot]);
        return *this;
    }
    // Takes a full path, unlike General, which puts kGeneral in front: "stenope_pos" becomes
    // "global.state.mainage_general.stenope_pos".
    NodeContent& Flag(std::string_view member, std::string_view path) { return Line(member, path); }
    NodeContent& General(std::string_view member, std::string_view name)
    {
        content.Variable(member, kGeneral, name);
        return *this;
    }
    NodeContent& Cube(std::string_view member)
    {
        content.Name(member, kSampleDefaultCube);
        return *this;
    }
    NodeContent& Line(std::string_view member, std::string_view value)
    {
        content.Lines().String(member, value);
        return *this;
    }
    NodeContent& Real(std::string_view member, float value)
    {
        content.Lines().F32(member, value);
        return *this;
    }
    // Members no step uses name the node's still.
    NodeContent& Unused(std::initializer_list<std::string_view> members)
    {
        // Each member still gets a line with the name of an object that the node has, because
        // Begin added the still.
        for (std::string_view member : members)
            content.Name(member, kStill);
        return *this;
    }

    SampleNodeContent content;
};

void Scene020(NodeContent& c)
{
    c.Begin("w4_z04_n020");
    c.Panel("m_revavo_panel").Video("m_revavo_panel_state").Panel("m_shaman_panel").Video("m_shaman_panel_state");
    // Three members share two hotspots, so the second and third name the same object.
    c.Way("m_hotSpots[0]", 0).Way("m_hotSpots[1]", 1).Way("m_hotSpots[2]", 1);
    c.General("m_isBathisphereBroken_Name", "is_bathisphere_broken").General("m_isShaman_z04_n020_Name", "is_shaman_z04_n020");
    c.General("m_isShaman_first_time_z04_n020_Name", "is_shaman_first_time_z04_n020");
    c.General("m_isShaman_z04_n090_Name", "is_shaman_z04_n090").General("m_is_shaman_hotel_n50_Name", "is_shaman_hotel_n50");
    c.General("m_is_zizurodo_n130_Name", "is_zizurodo_n130").Real("m_liveActionMinPitch", -20.0f);
}

void Entrance230(NodeContent& c)
{
    c.Begin("w4_z04_n230");
    c.Flag("m_isDreamworldPuzzleFinish", "global.state.dream_world_puzzle.isDreamworldPuzzleFinish");
    c.Flag("m_isGuidePuzzleFinish", "global.state.3guides_puzzle.3guidesPuzzle_won");
    c.Flag("m_liveActionFisishStartDream", "global.state.dream_world_puzzle.isLiveActionFinishStartDream");
    c.Cube("m_layerDefault").Line("m_stateMasqueBas", kSampleNightState);
    c.Real("m_MinPitch", kSampleEntrancePitch[0]).Real("m_MaxPitch", kSampleEntrancePitch[1]);
    // The yaw range passes through 0, from 300 up to 360 and on to 60, which is 120 degrees. That
    // is why the minimum is the larger number; do not sort the two.
    c.Real("m_MinYaw", kSampleEntranceYaw[0]).Real("m_MaxYaw", kSampleEntranceYaw[1]);
    c.Unused({"m_isEnteringTheDreamWorld", "m_panelFullscreen", "m_videoFullscreen", "m_cmd_eye_glow"});
    // The wrapper has no call for integers, so this goes to the content's lines directly.
    c.content.Lines().Integer("m_timeBeforeStartDreamworld", "s32", 3);
}

void Falls060(NodeContent& c)
{
    c.Begin("w4_z05_n060");
    c.Panel("m_manette_panel").Video("m_manette_panel_video");
    // One panel has two videos, for the trap door shut and opening.
    c.Panel("m_trappe_panel").Video("m_trappeFerme_video").Video("m_trappeOuvre_video");
    c.Panel("m_chutePanel").Video("m_chuteVideo").Panel("m_vortexPanel").Video("m_vortexVideo");
    c.Way("m_h_to_w4_z05_n040", 0).Way("m_h_to_w4_z05_n070", 1).Way("m_h_to_w4_z05_n080", 1).Way("m_h_to_w4_z05_n090", 1);
    c.General("m_w4_z06_n030_n040_trappe_variable", "w4_z05_n040_n060_trappe_ouverte_variable");
    // The same path as Pinhole140's m_irrigClosedName, so both nodes read one irrigation state.
    c.Flag("m_irrigClosed_variable", "global.state.bathysphere_puzzle.irrigation");
    c.Line("m_layer_tete_remplie", kSampleNightState).Rail("m_rail");
}

// The behaviour's key differs from the node's name: ContentOf finds this fill by
// kSamplePinholeNode, but the lines belong to "w4_z05_stenope".
void Pinhole140(NodeContent& c)
{
    c.Begin("w4_z05_stenope");
    c.General("m_stenopePosName", "stenope_pos").Flag("m_irrigClosedName", "global.state.bathysphere_puzzle.irrigation");
    c.Panel("m_stenopePanel").Video("m_stenopeVideo").Rail("m_stenopeRail").Unused({"m_stenopeVideoOmbre"});
    c.Real("m_pitch", kSamplePinholePitch).Real("m_yawStart", kSamplePinholeYaws[0]);
    // The yaws are not evenly spaced: halfway between 10 and 70 is 40, but the middle one is 50.
    // Interpolation must therefore go through the middle value and not straight from start to end.
    c.Real("m_yawMid", kSamplePinholeYaws[1]).Real("m_yawEnd", kSamplePinholeYaws[2]);
}

// Returns the inner content without the wrapper, so the function can be passed to
// ItemsOfSampleNodes as it is. A name that is not in the table gives content with no behaviour.
SampleNodeContent ContentOf(const std::string& nodeName)
{
    NodeContent c(nodeName);
    const std::pair<std::string_view, void (*)(NodeContent&)> nodes[] = {
        {"w4_z04_n020", Scene020}, {"w4_z04_n230", Entrance230}, {"w4_z05_n060", Falls060}, {kSamplePinholeNode, Pinhole140}};
    for (const auto& [name, fill] : nodes)
        if (name == nodeName)
            fill(c);
    return c.content;
}

}  // namespace

std::vector<std::string_view> SampleVudurirZoneNodeNames()
{
    // These names must match the table in ContentOf; a node added only there would not appear in
    // SampleVudurirZoneItems.
    return {"w4_z04_n020", "w4_z04_n230", "w4_z05_n060", kSamplePinholeNode};
}

std::vector<std::string> SampleVudurirZoneItems()
{
    return ItemsOfSampleNodes(SampleVudurirZoneNodeNames(), ContentOf);
}

void AddSampleVudurirZoneNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const SampleNodeContent content = ContentOf(nodeName);
    // For a name without a fill the item list is empty and nodeFiles is left alone.
    if (!content.Items().empty())
        content.AddTo(nodeFiles);
}

}  // namespace vt::testkit
