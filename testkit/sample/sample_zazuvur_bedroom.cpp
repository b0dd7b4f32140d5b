/*
 * Builds the contents of two bedroom nodes, the key board and the cabinet, each as a chain of
 * calls on one SampleNodeContent. Both builders start from ContentFor, put the faders in first,
 * then open the node's behaviour and bind its members, so the order of calls matters. ContentOf
 * picks the builder and serves both the item list and the node's files, which keeps the two in
 * step. The solved pattern is a public function that also fills the board's solution array.
 */
#include "testkit/sample/sample_zazuvur_bedroom.h"

#include <initializer_list>

#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

constexpr std::string_view kFaderKey = "aigeometryfader";
constexpr std::size_t kRows = 6;
constexpr std::size_t kColumns = 8;
constexpr std::string_view kGeneral = "global.state.zazuvur_general.";

using NodeContent = SampleNodeContent;

// A lever's rail at x, drawn upwards.
std::vector<RailPointData> UpRail(float x)
{
    return SmoothRailPoints({x, 5, -1}, {x, 5, 1}, {0, 0, 0.5f});
}

NodeContent ContentFor(const std::string& nodeName)
{
    // Rows of small panels in front of the start view, a row of keys each.
    return NodeContent(nodeName, {"zazuvur_", "zazuvur_bedroom", kSampleBedroomVideoFrames,
                                  {-3.5f, 0.9f, 2.5f, 0.5f, kColumns, 0.8f, 0.4f}});
}

// The faders of the loaded range, before the behaviour naming them.
void Faders(NodeContent& c, std::initializer_list<std::string> names)
{
    // Each name opens a behaviour of its own, and the two alpha lines belong to the one just
    // opened. Calling this after the node's behaviour is opened would leave a fader as the target
    // of the members that follow.
    for (const std::string& name : names) {
        c.Behaviour(kFaderKey, name);
        c.Lines().F32("m_alphaMin", kSampleHaloAlphaMin).F32("m_alphaMax", kSampleHaloAlphaMax);
    }
}

NodeContent& State(NodeContent& c, std::string_view member, std::string_view variable)
{
    return c.Variable(member, kGeneral, variable);
}

// Each appends " <block name>" to the script global "bedroom_lasers".
NodeContent& LaserBlock(NodeContent& c, const std::string& name)
{
    // The "or ''" lets the first block run while the global is still nil. Running the right block
    // and then the left one leaves " snd_startrightlazer snd_startleftlazer", so the string
    // records the order too.
    return c.Object(name, CommandBlockRecord(name, std::vector<std::string>{
                                                       "bedroom_lasers = (bedroom_lasers or '') .. ' " + name + "'"}));
}

std::string Key(std::size_t row, std::size_t column)
{
    return "[" + std::to_string(row) + "][" + std::to_string(column) + "]";
}

// Row and column are joined without a separator, which stays unambiguous only while both are
// single digits: row 2, column 5 gives "_25". The 6 by 8 board keeps to that.
std::string KeyName(std::string_view base, std::size_t row, std::size_t column)
{
    return std::string(base) + "_" + std::to_string(row) + std::to_string(column);
}

NodeContent KeyBoard(const std::string& nodeName)
{
    NodeContent c = ContentFor(nodeName);
    // These names are repeated below where the lamp and necklace members refer to their faders, so
    // a rename has to be made in both places.
    Faders(c, {Numbered("board_halo40", 0), Numbered("board_halo40", 1), Numbered("board_halo60", 0),
               Numbered("board_halo60", 1), "board_glint"});
    c.Behaviour(kSampleKeyBoardNode);
    State(c, "m_lamp40Open_variable", "z09_n040_lamp_open");
    State(c, "m_lamp60Open_variable", "z09_n060_lamp_open");
    for (std::string_view lamp : {"40", "60"})
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string base = "m_lamp" + std::string(lamp);
            c.Link(Indexed(base + "geo", i), Numbered("board_lamp" + std::string(lamp), i));
            c.Name(Indexed(base + "faders_name", i), Numbered("board_halo" + std::string(lamp), i));
        }
    for (std::size_t r = 0; r < kRows; ++r)
        for (std::size_t col = 0; col < kColumns; ++col) {
            c.Panel("m_key_panel" + Key(r, col), KeyName("board_key_panel", r, col))
                .Video("m_key_panel_video" + Key(r, col), KeyName("board_key", r, col));
            // Every key passes the same name and frame, so the 48 members all refer to one
            // variable holding frame 7. Only index 1 is bound.
            c.KeyFrame("m_key_panel_video_kf" + Key(r, col) + "[1]", "board_key_pressed_kf", kSampleKeyPressedFrame);
            c.Lines().Bool("solutionArray" + Key(r, col), SampleKeyBoardSolved(r, col));
        }
    c.Panel("m_descente_panel", "board_descent_panel").Video("m_descente_panel_video", "board_descent");
    c.Panel("m_fplacebutton_panel", "board_fireplace_panel").Video("m_fplacebutton_panel_video", "board_fireplace");
    c.Panel("m_ctrlpnwin_panel", "board_window_panel");
    c.Video("m_ctrlpnwin_panel_video[0]", "board_window").Video("m_ctrlpnwin_panel_video[1]", "board_window_open");
    c.Panel("m_necklace_panel", "board_necklace_panel").Video("m_necklace_panel_state", "board_necklace");
    State(c, "m_amuletOnFloor_variable", "necklace_on_ground").Name("m_necklacefader_name", "board_glint");
    // World 1, zone 6 and node 50 together spell w1_z06_n050, which is kSampleBelowBoardNode; the
    // two must change together.
    c.Lines().Integer("m_worldToGo", "u32", 1).Integer("m_zoneToGo", "u32", 6).Integer("m_nodeToGo", "u32", 50);
    LaserBlock(c, "snd_startrightlazer");
    LaserBlock(c, "snd_startleftlazer");
    return c;
}

NodeContent Cabinet(const std::string& nodeName)
{
    NodeContent c = ContentFor(nodeName);
    Faders(c, {"cabinet_halo"});
    c.Behaviour(kSampleCabinetNode);
    c.Panel("m_panel", "cabinet_panel").Video("m_video", "cabinet");
    c.Panel("m_button_panel", "cabinet_button_panel").Video("m_button_panel_state", "cabinet_button");
    c.Panel("m_doors_panel", "cabinet_doors_panel").Video("m_doors_panel_state", "cabinet_doors");
    c.KeyFrame("m_doors_panel_state_kf_open", "cabinet_doors_open_kf", kSampleDoorsOpenFrame);
    // The first member has no number and the others count from 2, while the nodes count from 1: i
    // = 1 binds "m_subnodeName2" to "w1_z09_n062".
    for (std::size_t i = 0; i < 3; ++i)
        c.Lines().String(i == 0 ? "m_subnodeName" : "m_subnodeName" + std::to_string(i + 1),
                         "w1_z09_n06" + std::to_string(i + 1));
    for (std::size_t i = 0; i < 2; ++i)
        c.Link(Indexed("m_railHotspot", i), Numbered("cabinet_grab", i))
            .Rail(Indexed("m_rail", i), Numbered("cabinet_rail", i), UpRail(static_cast<float>(i)));
    c.Lines().F32("m_returnSpeed", 1.5f);
    State(c, "m_doorsOpen_variable", "z09_n060_drawer_open");
    State(c, "m_bigDoorOpen_variable", "z09_n060_door_open");
    // The key board binds its m_lamp60Open_variable to this same path, so both nodes follow one
    // lamp state.
    State(c, "m_lamp60Open_variable", "z09_n060_lamp_open");
    c.Panel("m_lamp60geo[0]", "cabinet_lamp_panel").Panel("m_lamp60geo[1]", "cabinet_lamp_glow_panel");
    c.Name("m_lamp60faders_name", "cabinet_halo");
    // From here on the members belong to a second behaviour of the same node, so cabinet members
    // have to stay above this call.
    c.Behaviour("w1_z09_plants");
    for (std::size_t i = 0; i < 2; ++i) {
        c.Panel(Indexed("m_plant_panel", i), Numbered("plant_panel", i))
            .Video(Indexed("m_plant_panel_state", i), Numbered("plant", i));
        c.Interpolator(Indexed("m_interpolator", i), Numbered("plant_wind", i), {0, 1, 2000, true});
        // The maximum is added to the minimum: interpolator value 0 gives 8 frames a second, 0.5
        // gives 16 and 1 gives 24.
        c.Lines()
            .Integer(Indexed("m_minFPS", i), "u32", kSamplePlantMinFps)
            .Integer(Indexed("m_maxFPS", i), "u32", kSamplePlantMaxFps);
    }
    return c;
}

// Any name other than the key board's yields the cabinet's content under that name, so callers
// must pass one of the two listed nodes.
NodeContent ContentOf(const std::string& nodeName)
{
    return nodeName == kSampleKeyBoardNode ? KeyBoard(nodeName) : Cabinet(nodeName);
}

}  // namespace

// Columns 2 and 5 are pressed in row 2. With eight columns the diagonals never meet on a key, so
// each of the six rows has two pressed keys, 12 in all.
bool SampleKeyBoardSolved(std::size_t row, std::size_t column)
{
    return column == row || column == kColumns - 1 - row;
}

std::vector<std::string_view> SampleZazuvurBedroomNodeNames()
{
    return {kSampleKeyBoardNode, kSampleCabinetNode};
}

std::vector<std::string> SampleZazuvurBedroomItems()
{
    return ItemsOfSampleNodes(SampleZazuvurBedroomNodeNames(), ContentOf);
}

void AddSampleZazuvurBedroom(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
