/*
 * Builds the objects and member lines of the shaft, cart and chest sample nodes. ContentOf looks a
 * node up in a table of fill functions and runs the match on a NodeContent, a wrapper that turns
 * each member name into an object name and passes both to SampleNodeContent. A fill calls Begin
 * first, since that opens the behaviour its later calls describe. The public functions build the
 * content afresh on each call, so they share no state between calls.
 */
#include "testkit/sample/sample_vudurir_shaft.h"

#include <cctype>

#include "app/model/state_rules/vudurir_slots.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/sample/sample_panorama.h"

namespace vt::testkit {

namespace {

// Begin hands this name to Unnamed and Panel shows it, so both must go on using one string.
constexpr std::string_view kStill = "still";

// A slot with group "g" and name "n" gives "global.state.g.n".
std::string PathOf(TVStateSlot slot)
{
    const TVStateSlotName& name = StateSlotName(slot);
    return "global.state." + std::string(name.group) + "." + std::string(name.name);
}

// "m_aB[1][2]" names the object "ab_1_2": the loader keeps object names in
// lower case.
std::string ObjectOf(std::string_view member)
{
    std::string name;
    // Searching back from position 0 can match only at the start, so this tests for a prefix: a
    // name without "m_" is kept whole. "m_a[1]" and "m_a_1" both give "a_1", and names that differ
    // only in case meet too, so one node must not use such pairs. The cast to unsigned char is
    // needed because tolower is undefined for negative values.
    for (char c : member.substr(member.rfind("m_", 0) == 0 ? 2 : 0))
        if (c == '[')
            name += '_';
        else if (c != ']')
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// One node's objects, each named after the member that names it. Its panels
// show the node's still, in rows of seven; its rails have three points.
class NodeContent {
public:
    // The prefix and the video name here make the file names the header lists, so change them
    // together.
    explicit NodeContent(const std::string& node)
        : content(node, {"shaft_", "vudurir_shaft", kSampleShaftFrames, {-2.5f, 0.9f, 2.0f, 0.7f, 7}})
    {
    }

    NodeContent& Begin(std::string_view key)
    {
        content.Behaviour(key).Unnamed(std::string(kStill));
        return *this;
    }
    MemberLines& Lines() { return content.Lines(); }
    NodeContent& Video(std::string_view member)
    {
        content.Video(member, ObjectOf(member));
        return *this;
    }
    // A count of 2 for "m_porte_panel_state" gives objects "porte_panel_state_0" and
    // "porte_panel_state_1".
    NodeContent& Videos(std::string_view member, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            Video(Indexed(member, i));
        return *this;
    }
    // The row index is appended before the column: "m_bathy_states" with 2 and 11 makes 22 videos,
    // "bathy_states_0_0" to "bathy_states_1_10".
    NodeContent& Videos2D(std::string_view member, std::size_t rows, std::size_t columns)
    {
        for (std::size_t i = 0; i < rows; ++i)
            Videos(Indexed(member, i), columns);
        return *this;
    }
    NodeContent& Panel(std::string_view member)
    {
        content.Panel(member, ObjectOf(member), std::string(kStill));
        return *this;
    }
    NodeContent& Panels(std::string_view member, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            Panel(Indexed(member, i));
        return *this;
    }
    // Every rail gets the same points, so a node's rails differ only in name.
    NodeContent& Rail(std::string_view member)
    {
        constexpr float kTimes[] = {0.0f, 0.5f, 1.0f};
        content.Rail(member, ObjectOf(member), StraightRailPoints({0, 5, -1.5f}, {2, 5, -1.5f}, kTimes));
        return *this;
    }
    NodeContent& Texture(std::string_view member)
    {
        content.Texture(member, ObjectOf(member));
        return *this;
    }
    // Key frames here are s32 variables, as the shaft's behaviours read them.
    NodeContent& KeyFrame(std::string_view member, std::uint32_t frame)
    {
        content.Own(member, ObjectOf(member), TVValueKind::S32, frame);
        return *this;
    }
    // The bare name is kept for SampleVudurirShaftSounds, while the member line needs the full
    // path: "shaft_drain" is written as "shared.sound.shaft_drain".
    NodeContent& Sound(std::string_view member, const std::string& sound)
    {
        sounds.push_back(sound);
        Lines().String(member, "shared.sound." + sound);
        return *this;
    }
    NodeContent& Cube(std::string_view member)
    {
        content.Name(member, kSampleDefaultCube);
        return *this;
    }
    NodeContent& Variable(std::string_view member, TVStateSlot slot)
    {
        Lines().String(member, PathOf(slot));
        return *this;
    }
    // The seven variables the shaft's nodes share.
    NodeContent& ShaftVariables()
    {
        // kStreams counts from 0, so index 6 is the stream the header calls 7.
        return Variable("m_bathy_state", vudurir_slots::kBathysphere)
            .Variable("m_bathydoor_state", vudurir_slots::kBathyDoor)
            .Variable("m_water_level", vudurir_slots::kWaterLevel)
            .Variable("m_drain_state", vudurir_slots::kDrain)
            .Variable("m_irrigation_z05", vudurir_slots::kIrrigation)
            .Variable("m_irrigation_z02", vudurir_slots::kStreams[6])
            .Variable("m_bathy_water", vudurir_slots::kFilled);
    }
    NodeContent& LevelLayers()
    {
        // The test for 5 picks the last level, so it must move with the loop's bound.
        for (std::size_t i = 0; i < 6; ++i)
            Lines().String(Indexed("m_state", i), i == 5 ? kSampleNightState : kSampleDayState);
        return *this;
    }

    SampleNodeContent content;
    // Bare names in the order of the Sound calls, held apart from the content because they are not
    // objects of the node.
    std::vector<std::string> sounds;
};

// Six water panels and two more make eight, so the last one starts a second row.
void Shaft070(NodeContent& c)
{
    c.Begin("w4_z06_n070");
    c.ShaftVariables().Cube("m_layer_default").LevelLayers().Panels("m_waterGeometry", 6);
    c.Panel("m_door_panel").Video("m_door_panel_state").Panel("m_evacuation_panel").Video("m_evacuation_panel_state");
}

void Shaft080(NodeContent& c)
{
    c.Begin("w4_z06_n080");
    c.ShaftVariables().Panels("m_porte_panel", 2).Videos("m_porte_panel_state", 2).Rail("m_porte_r");
    c.Panels("m_barre_panel", 2).Videos2D("m_barre_panel_state", 2, 2).Rail("m_barre_r");
    c.Panel("m_pompe_panel").Video("m_pompe_panel_state").Panels("m_chute_panel", 2).Videos("m_chute_panel_state", 2);
    // Panels and videos are counted separately: five panels here have eleven videos between them.
    c.Panels("m_hublot_panel", 5).Videos("m_hublot_panel_state", 11);
}

void Shaft110(NodeContent& c)
{
    c.Begin("w4_z06_n110");
    c.ShaftVariables().Panels("m_bathy", 2).Videos2D("m_bathy_states", 2, 11);
    c.Panel("m_engrenage").Videos("m_engrenage_state", 2).Panel("m_roue_panel").Video("m_roue_panel_state");
    for (std::size_t i = 0; i < 4; ++i)
        c.Rail(Indexed("m_roue_rail", i));
    c.Panel("m_porte").Video("m_porte_state").Sound("m_evacuation_sound", "shaft_drain");
}

void Shaft250(NodeContent& c)
{
    c.Begin("w4_z06_n250");
    c.ShaftVariables().Panel("m_bathy_panel").Videos("m_bathy_panel_state", 8);
    c.Panel("m_engr2").Video("m_engr2_state").Panel("m_engr3").Videos("m_engr3_state", 2);
    c.Panel("m_engr4").Videos("m_engr4_state", 6).Panel("m_porte").Videos("m_porte_state", 2);
    c.Panel("m_manette_bathy").Video("m_manette_bathy_state").Rail("m_manette_bathy_r");
    c.Panel("m_manette_porte").Video("m_manette_porte_state").Rail("m_manette_porte_r");
    c.Panel("m_evacuation").Video("m_evacuation_state").Panel("m_ecoulement").Video("m_ecoulement_state");
}

void Cart210(NodeContent& c)
{
    c.Begin("w4_z02_n210");
    c.Panel("m_chariot_panel").Videos("m_chariot_panel_state", 6);
    c.Panel("m_rightTrap_panel").Videos("m_rightTrap_panel_state", 3);
    c.Variable("m_chariotState_variable", vudurir_slots::kDevice2)
        .Variable("m_trapState_variable", vudurir_slots::kDevice2Block);

    // A second Begin on the same content puts the flowers in the cart's node with lines of their
    // own, so the cart's members must all be added above it.
    c.Begin("w4_z02_small_flowers");
    c.Panel("m_flower_panel").Texture("m_flower_panel_state");
    // The frames are 1, 4, 7, then 7, 10, 13, then 13, 16, 19: each row starts on the frame where
    // the one before ends, and the last stays below kSampleShaftFrames.
    for (std::uint32_t i = 0; i < 3; ++i)
        for (std::uint32_t j = 0; j < 3; ++j)
            c.KeyFrame("m_flower_panel_state_kf[" + std::to_string(i) + "][" + std::to_string(j) + "]",
                       1 + 6 * i + 3 * j);
    c.Lines().Integer("m_fpsMin", "s32", 8).Integer("m_fpsMax", "s32", 16);
}

void Chest241(NodeContent& c)
{
    c.Begin("w4_z02_n241");
    c.Rail("m_chest_r").Panel("m_chest_panel").Video("m_chest_panel_state").KeyFrame("m_chest_panel_state_kf", 15);
    // The sub-node is only named here; it has no fill function of its own.
    c.Lines().String("m_subnodeName", kSampleVudurirChestSubnode);
}

// A name outside the table runs no fill, so the result has no behaviour. The table's names are
// distinct, so at most one fill runs.
NodeContent ContentOf(const std::string& nodeName)
{
    NodeContent c(nodeName);
    const std::pair<std::string_view, void (*)(NodeContent&)> nodes[] = {
        {"w4_z06_n070", Shaft070}, {"w4_z06_n080", Shaft080}, {"w4_z06_n110", Shaft110},
        {"w4_z06_n250", Shaft250}, {"w4_z02_n210", Cart210},  {kSampleVudurirChestNode, Chest241},
    };
    for (const auto& [name, fill] : nodes)
        if (name == nodeName)
            fill(c);
    return c;
}

}  // namespace

std::vector<std::string_view> SampleVudurirShaftNodeNames()
{
    // A node added to ContentOf's table must be listed here too, or SampleVudurirShaftItems misses
    // its objects.
    return {"w4_z06_n070", "w4_z06_n080", "w4_z06_n110", "w4_z06_n250", "w4_z02_n210", kSampleVudurirChestNode,
            kSampleVudurirChestSubnode};
}

std::vector<std::string> SampleVudurirShaftItems()
{
    return ItemsOfSampleNodes(SampleVudurirShaftNodeNames(),
                              [](const std::string& node) { return ContentOf(node).content; });
}

std::vector<std::string> SampleVudurirShaftSounds(std::string_view nodeName)
{
    // Only Shaft110 adds a sound, so any other node gives an empty list.
    return ContentOf(std::string(nodeName)).sounds;
}

void AddSampleVudurirShaftNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const SampleNodeContent content = ContentOf(nodeName).content;
    // Nodes without a fill, such as the chest's sub-node, stop here and leave nodeFiles as it was.
    if (!content.Items().empty())
        content.AddTo(nodeFiles);
}

}  // namespace vt::testkit
