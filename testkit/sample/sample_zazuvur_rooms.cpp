/*
 * Builds the sample content of six nodes: hearth, oven, sphere room, chamber door, pillow and
 * shelf. Each builder starts from ContentFor and adds its objects and behaviour lines through
 * small helpers that put the right path prefix before a variable or sound. ContentOf chooses the
 * builder for a node name. The item list and the file writer both use it, so they describe the
 * same objects, while the oven's sound list is written by hand and has to follow its builder.
 */
#include "testkit/sample/sample_zazuvur_rooms.h"

#include <algorithm>

#include "testkit/object_stream_writer.h"
#include "testkit/particle_writer.h"
#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

// The type id that goes with ParticleSystemRecord in System; the two must change together.
constexpr std::int32_t kParticleSystemTypeId = 29;
// The group most of these rooms' flags lie in. Variables of other groups go through kState, and
// then the path names the group itself.
constexpr std::string_view kGeneral = "global.state.zazuvur_general.";
constexpr std::string_view kState = "global.state.";

using NodeContent = SampleNodeContent;

// A lever's rail at x, drawn upwards.
std::vector<RailPointData> UpRail(float x)
{
    // The rail keeps x and y and climbs in z from -1 to 1, so rails side by side need nothing but
    // different x values.
    return SmoothRailPoints({x, 5, -1}, {x, 5, 1}, {0, 0, 0.5f});
}

// The behaviour's key is a parameter because it can differ from the node's name: the oven's node
// is w1_z05_n051 but its key is "w1_z05_oven".
NodeContent ContentFor(std::string_view nodeName, std::string_view key)
{
    // Rows of small panels in front of the start view, eight a row.
    NodeContent c(std::string(nodeName),
                  {"zazuvur_", "zazuvur_rooms", kSampleRoomsVideoFrames, {-3.5f, 0.9f, 2.5f, 0.5f, 8, 0.8f, 0.4f}});
    c.Behaviour(key);
    return c;
}

// The path starts with the group, as in "game.been_to_vorer"; the "global.state." prefix is added
// here and must not be passed.
NodeContent& State(NodeContent& c, std::string_view member, std::string_view path)
{
    return c.Variable(member, kState, path);
}

NodeContent& General(NodeContent& c, std::string_view member, std::string_view variable)
{
    return c.Variable(member, kGeneral, variable);
}

NodeContent& Sound(NodeContent& c, std::string_view member, std::string_view name)
{
    return c.Variable(member, "shared.sound.", name);
}

// Sets nothing but the name; the other fields keep the defaults of ParticleSystemData.
NodeContent& System(NodeContent& c, std::string_view member, const std::string& name)
{
    ParticleSystemData data;
    data.name = name;
    return c.Object(member, name, ObjectRecord(kParticleSystemTypeId, ParticleSystemRecord(data)));
}

// Each appends " <mark>" to the script global kSampleFamilyBlocksGlobal.
NodeContent& Block(NodeContent& c, const std::string& name, std::string_view mark)
{
    // For the mark "win" the command reads family_tree_blocks = (family_tree_blocks or '') .. '
    // win'. The "or ''" lets the first block run while the global is still nil. After "win" and
    // then "mess" the global holds " win mess", so the order of runs can be read from it. The mark
    // stands between single quotes and must not contain one.
    const std::string global(kSampleFamilyBlocksGlobal);
    return c.Object(name, CommandBlockRecord(name, std::vector<std::string>{global + " = (" + global + " or '') .. ' " +
                                                                           std::string(mark) + "'"}));
}

// Three panel and video pairs come from one name pattern; "fire" gives the member "m_fire_panel"
// and the panel "hearth_fire_panel".
NodeContent Hearth()
{
    NodeContent c = ContentFor(kSampleHearthNode, "w1_z05_n020");
    General(c, "m_fireStarted_variable", "z05_n020_fire_started");
    for (std::string_view part : {"braise", "soufflet", "fire"})
        c.Panel("m_" + std::string(part) + "_panel", "hearth_" + std::string(part) + "_panel")
            .Video("m_" + std::string(part) + "_panel_video", "hearth_" + std::string(part));
    // The position in this array is the key frame's index: 1, then the loop's start 4 and end 12.
    // All must lie below kSampleRoomsVideoFrames (16).
    const std::uint32_t frames[] = {1, kSampleFireLoopStart, kSampleFireLoopEnd};
    for (std::size_t i = 0; i < 3; ++i)
        c.KeyFrame(Indexed("m_fire_panel_video_kf", i), Numbered("hearth_fire_kf", i), frames[i]);
    c.Link("m_hotspot_soufflet", "hearth_bellows");
    return c;
}

// Two counts are at work here: three dials, each with a flame and a gas sound, but two burners
// with smoke, delays and a start sound. The loops are kept apart for that reason.
NodeContent OvenNode()
{
    NodeContent c = ContentFor(kSampleOvenNode, "w1_z05_oven");
    for (std::size_t d = 0; d < 3; ++d) {
        // The dial's number is also its rail's x, so the three rails stand at x 0, 1 and 2.
        c.Rail(Indexed("m_dial_rail", d), Numbered("oven_dial_rail", d), UpRail(static_cast<float>(d)));
        c.Panel(Indexed("m_dial_panel", d), Numbered("oven_dial_panel", d));
        c.Video(Indexed("m_dial_panel_video", d), Numbered("oven_dial", d));
        // The game state counts dials from 1 while the members count from 0: d = 0 reads
        // "z05_n051_dial1_pos".
        General(c, Indexed("m_dialPosition_variable", d), "z05_n051_dial" + std::to_string(d + 1) + "_pos");
        c.Link(Indexed("m_fireGeo", d), Numbered("oven_flame", d));
        Sound(c, Indexed("m_ovenGasSound", d), Numbered("oven_gas", d));
    }
    for (std::size_t b = 0; b < 2; ++b) {
        // KeyFrame serves here to make plain u32 variables; they hold delays that start at 0, not
        // frames of a video.
        c.KeyFrame(Indexed("m_currentTimeToStart_variable", b), Numbered("oven_time_to_start", b), 0);
        c.KeyFrame(Indexed("m_currentTimeToStop_variable", b), Numbered("oven_time_to_stop", b), 0);
        System(c, Indexed("m_smokeParticles", b), Numbered("oven_smoke", b));
        Sound(c, Indexed("m_ovenStartSound", b), Numbered("oven_start", b));
        // Burner 0 gets the range 2 to 10 and burner 1 the range 3 to 30. Both arrays have two
        // entries, which bounds this loop.
        c.Lines()
            .Integer(Indexed("m_minSmokeParticles", b), "u32", kSampleSmokeMin[b])
            .Integer(Indexed("m_maxSmokeParticles", b), "u32", kSampleSmokeMax[b]);
    }
    // Refers to the first smoke system by the name the loop above gave it, so renaming
    // "oven_smoke" there means changing this string too.
    c.Name("m_smokeEmitter", "oven_smoke_0.emitter");
    // World 1, zone 5 and node 51 spell out the node's own name, w1_z05_n051. They are separate
    // numbers here and do not follow kSampleOvenNode if it changes.
    c.Lines()
        .F32("m_isOnThreshold", kSampleOvenThreshold)
        .F32("m_minSpeedSmokePart", 1.0f)
        .F32("m_maxSpeedSmokePart", 4.0f)
        .Integer("m_ovenWorld", "u32", 1)
        .Integer("m_ovenZone", "u32", 5)
        .Integer("m_ovenNode", "u32", 51);
    return c;
}

// The progress flags lie in several groups of the game state, so they go through State with the
// group in the path; the bridge and the sphere are in the general group.
NodeContent SphereRoom()
{
    NodeContent c = ContentFor(kSampleSphereRoomNode, "w1_z06_n010");
    State(c, "m_firstTimeInNode_variable", "live_action_zazuvur.firstTime_w1_z06_n010");
    State(c, "m_beenToVorer_variable", "game.been_to_vorer");
    State(c, "m_beenToVizev_variable", "game.been_to_vizev");
    State(c, "m_splinter_cell_resolved_variable", "vizev_puzzle_state.m_splinter_cell_done");
    State(c, "m_totem_resolved_variable", "vorer_puzzle_state.m_totem_done");
    General(c, "m_bridge_at_200_variable", "bridge_at200");
    General(c, "m_spherePivoted_variable", "z06_n010_sphere_pivoted");
    c.Panel("m_ach_panel", "sphere_dozivaz_panel").Video("m_ach_panel_state", "sphere_dozivaz");
    c.Panel("m_bridge_panel", "sphere_bridge_panel");
    // One panel, two videos: the pivoted one takes index 0 and the other index 1, so the order
    // matters.
    c.Video("m_bridge_panel_state[0]", "sphere_bridge_pivoted").Video("m_bridge_panel_state[1]", "sphere_bridge");
    // Both hotspots are ones the node already has; these lines point to them by name and make
    // nothing.
    c.Name("m_hotspotToOutside", "hotspot_right").Name("m_book_hotspots[0]", "hotspot_left");
    c.Panel("m_lever_panel", "sphere_lever_panel").Video("m_lever_panel_state", "sphere_lever");
    for (std::size_t i = 0; i < 2; ++i) {
        c.Panel(Indexed("m_flyBy_panel", i), Numbered("sphere_flyby_panel", i));
        c.Video(Indexed("m_flyBy_panel_state", i), Numbered("sphere_flyby", i));
        c.Panel(Indexed("m_flyBy_transition_panel", i), Numbered("sphere_transition_panel", i));
        c.Video(Indexed("m_flyBy_transition_panel_state", i), Numbered("sphere_transition", i));
    }
    // The layer is given by its name and its two states as strings: index 0 is the default state
    // and index 1 the night state.
    c.Name("m_layer_default", "layer_default");
    c.Lines().String("m_layer_state[0]", "state_default").String("m_layer_state[1]", "state_night");
    return c;
}

// The lever and the door each have one panel with two videos. For the door, index 0 is the shut
// video and index 1 the open one.
NodeContent ChamberDoor()
{
    NodeContent c = ContentFor(kSampleChamberDoorNode, "w1_z06_n020");
    c.Panel("m_lever_panel", "door_lever_panel");
    c.Video("m_lever_panel_state[0]", "door_lever").Video("m_lever_panel_state[1]", "door_lever_back");
    c.Panel("m_linking_chamber_panel", "door_panel");
    c.Video("m_linking_chamber_panel_state[0]", "door_shut").Video("m_linking_chamber_panel_state[1]", "door_open");
    General(c, "m_linking_chamber_openedVariable", "z06_n020_door_opened");
    c.Name("m_h_to_w1_z06_n010", "hotspot_right");
    return c;
}

// The member m_pillowName takes a variable's path, like the other General lines, not a name for
// the pillow.
NodeContent Pillow()
{
    NodeContent c = ContentFor(kSamplePillowNode, "w1_z07_n020");
    General(c, "m_pillowName", "z07_n020_pillow_moved");
    c.Rail("m_rail", "pillow_rail", UpRail(0)).Panel("m_panel", "pillow_panel").Video("m_video", "pillow");
    c.Name("m_hotspotSubNode", "hotspot_right");
    return c;
}

// Sixteen books fill two rows of eight, and the shelf's own panel is added after them.
NodeContent Shelf()
{
    NodeContent c = ContentFor(kSampleShelfNode, "w1_z07_n030");
    for (std::size_t i = 0; i < 16; ++i)
        c.Panel(Indexed("m_BooksPanels", i), Numbered("shelf_book_panel", i))
            .Video(Indexed("m_BooksVideos", i), Numbered("shelf_book", i));
    // Refers to the block made further down by the same name "win". The other two blocks are added
    // as objects without a line here that names them.
    c.Name("m_WinCommandBlock", "win");
    c.Name("m_HotspotToSwitchToNode250", "hotspot_left").Name("m_HotspotToSwitchToNode031", "hotspot_right");
    c.Panel("m_bibliPanel", "shelf_panel").Video("m_bibliVideo[0]", "shelf_opening");
    Block(c, "win", "win");
    Block(c, "no_mess", "tidy");
    Block(c, "dozivaz_mess", "mess");
    return c;
}

// Falls through to the shelf for any name that is not one of the other five, so callers have to
// make sure the name is a listed one.
NodeContent ContentOf(std::string_view nodeName)
{
    if (nodeName == kSampleHearthNode)
        return Hearth();
    if (nodeName == kSampleOvenNode)
        return OvenNode();
    if (nodeName == kSampleSphereRoomNode)
        return SphereRoom();
    if (nodeName == kSampleChamberDoorNode)
        return ChamberDoor();
    if (nodeName == kSamplePillowNode)
        return Pillow();
    return Shelf();
}

}  // namespace

// The list that decides which names AddSampleZazuvurRooms accepts; a new node needs an entry here
// and a branch in ContentOf.
std::vector<std::string_view> SampleZazuvurRoomNodeNames()
{
    return {kSampleHearthNode,      kSampleOvenNode,   kSampleSphereRoomNode,
            kSampleChamberDoorNode, kSamplePillowNode, kSampleShelfNode};
}

std::vector<std::string> SampleZazuvurRoomItems()
{
    // The lambda bridges the parameter types: the callback is handed a std::string, while
    // ContentOf takes a string_view.
    return ItemsOfSampleNodes(SampleZazuvurRoomNodeNames(), [](const std::string& node) { return ContentOf(node); });
}

void AddSampleZazuvurRooms(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const std::vector<std::string_view> nodes = SampleZazuvurRoomNodeNames();
    // Without this check an unknown node would get the shelf's content, because ContentOf returns
    // the shelf when nothing else matches.
    if (std::find(nodes.begin(), nodes.end(), nodeName) != nodes.end())
        ContentOf(nodeName).AddTo(nodeFiles);
}

std::vector<std::string> SampleZazuvurRoomSounds(std::string_view nodeName)
{
    // The names repeat those OvenNode gives its Sound lines, three gas and two start sounds. A
    // dial or burner added there has to be added here by hand.
    if (nodeName != kSampleOvenNode)
        return {};
    return {Numbered("oven_gas", 0), Numbered("oven_gas", 1), Numbered("oven_gas", 2), Numbered("oven_start", 0),
            Numbered("oven_start", 1)};
}

}  // namespace vt::testkit
