/*
 * Builds the content of two nodes, a puzzle cell and the sub-node of one of its locks, as
 * behaviours with the panels, videos, textures, glows, rails and variables their members name.
 * Each helper opens a behaviour and then fills its members, so the calls after c.Behaviour belong
 * to that behaviour until the next one is opened. Cell runs the six helpers on one NodeContent;
 * the two nodes share state through global variable paths under kGroup. The item list and the
 * files both come from ContentOf, which keeps them in step.
 */
#include "testkit/sample/sample_vizev_cell.h"

#include <algorithm>
#include <utility>

#include "core/object/value.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_vizev_console.h"

namespace vt::testkit {

namespace {

constexpr std::size_t kSelectors = 3;
constexpr std::size_t kSelectorKeyFrames = 14;
constexpr std::size_t kLocks = 4;
// The index of roc in kMaterials; it is the sub-node's own material and the lock left out of its
// shared ones, so reordering the materials means changing it.
constexpr std::size_t kRoc = 2;
constexpr std::string_view kGroup = "global.state.splinter_cell_puzzle.";
constexpr std::string_view kMaterials[kLocks] = {"quartz", "ruby", "roc", "nara"};
constexpr std::uint8_t kSampleNotes[kSelectors] = {1, 0, 0};

using NodeContent = SampleNodeContent;

// A glow quad of the node at (x, 5, z).
NodeContent& Glow(NodeContent& c, std::string_view member, const std::string& name, float x, float z)
{
    return c.Geometry(member, name, SampleGlowGeometry("cell_", name, x, z));
}

// A rail of two points below the glows.
NodeContent& Rail(NodeContent& c, std::string_view member, const std::string& name)
{
    constexpr float kTimes[] = {0.0f, 1.0f};
    // Time 0 is at x -1 and time 1 at x 1; z -1.8 stays under the lowest glows, at -1.6.
    return c.Rail(member, name, StraightRailPoints({-1, 5, -1.8f}, {1, 5, -1.8f}, kTimes));
}

// Writes into the behaviour opened last. Locks and RocSubNode both call this, so the cell and the
// sub-node bind to the same variables; index 1 gives the paths ending in lock_ruby_state and
// current_frame_ruby.
void LockVariables(MemberLines& lines)
{
    for (std::size_t i = 0; i < kLocks; ++i) {
        const std::string material(kMaterials[i]);
        lines.String(Indexed("m_lock_state_variable", i), std::string(kGroup) + "lock_" + material + "_state")
            .String(Indexed("m_lock_current_frame_variable", i), std::string(kGroup) + "current_frame_" + material);
    }
}

void Lights(NodeContent& c)
{
    c.Behaviour("w3_splinter_cell_lights", kSampleCellLightsName);
    // A pulse of a second per animation: dark stays at 0.1, the middle one at
    // 0.5, lit at 1.
    c.Object("m_reference_interpolator", std::string(kSampleCellReference),
             SamplePackReference(kSampleCellReference, {{0.1f, 0.1f}, {0.5f, 0.5f}, {1.0f, 1.0f}}));
}

void Instrument(NodeContent& c)
{
    c.Behaviour("w3_sc_music_instrument", "cell_instrument");
    for (std::size_t i = 0; i < kSelectors; ++i) {
        c.Own(Indexed("m_current_note_variable", i), Numbered("note", i), TVValueKind::U8, kSampleNotes[i]);
        // The panel names its source, and the video on the next line supplies it, so both need the
        // same selector_state name.
        c.Panel(Indexed("m_select_panel", i), Numbered("selector_panel", i), Numbered("selector_state", i));
        c.Video(Indexed("m_select_panel_state", i), Numbered("selector_state", i));
        for (std::size_t k = 0; k < kSelectorKeyFrames; ++k)
            c.Own(Indexed("m_select_panel_state_keyframe", i, k), Numbered("selector_kf", i, k), TVValueKind::S32,
                  SampleCellSelectorFrame(k));
        Rail(c, Indexed("m_rail", i), Numbered("selector_rail", i));
    }
    c.Own("m_instrument_well_tuned_variable", "tuned", TVValueKind::Bool, 0);
    c.Own("m_selecteur_on_statue_variable", "on_statue", TVValueKind::Bool, 1);
    // Manager binds the same path for its own m_bavette_position_variable, so the two behaviours
    // see one value.
    c.Lines().String("m_bavette_position_variable", std::string(kGroup) + "control_panel_position");
    for (std::size_t i = 0; i < 4; ++i)
        Glow(c, Indexed("m_glare", i), Numbered("glare", i), -0.6f + 0.4f * static_cast<float>(i), 1.6f);
    for (std::size_t i = 0; i < 8; ++i)
        Glow(c, Indexed("m_figurines_glow", i), Numbered("figurine_glow", i), -1.4f + 0.4f * static_cast<float>(i),
             -1.6f);
    // The 3 has to equal the step between the frames of SampleCellSelectorFrame.
    c.Lines().Integer("m_nb_frames_between_keyframes", "s32", 3).F32("m_rail_sensitivity", 1.0f);
}

void Utils(NodeContent& c)
{
    c.Behaviour("w3_sc_utils", "cell_utils");
    // The least yaw is above the greatest, so in degrees the range runs through 0, from 280 up to
    // 360 and on to 80, 160 in all.
    c.Lines().F32("m_MinPitch", -40).F32("m_MaxPitch", 40).F32("m_MinYaw", 280).F32("m_MaxYaw", 80);
    c.Name(Indexed("m_h_to_subnodes", kRoc), "hotspot_left").Name("m_h_to_w3_z05_n100", "hotspot_right");
}

void Locks(NodeContent& c)
{
    c.Behaviour("w3_sc_locks", "cell_locks");
    LockVariables(c.Lines());
    for (std::size_t i = 0; i < kLocks; ++i) {
        c.Panel(Indexed("m_lock_panel", i), Numbered("lock_panel", i), Numbered("lock_state", i));
        c.Texture(Indexed("m_lock_panel_state", i), Numbered("lock_state", i));
        // The cell's locks use the first two frames, 20 and 40; the sub-node goes on to 60 and 80.
        for (std::size_t j = 0; j < 2; ++j)
            c.Own(Indexed("m_lock_panel_state_kf", i, j), Numbered("lock_kf", i, j), TVValueKind::U32,
                  SampleCellLockFrame(j));
    }
}

void Figurines(NodeContent& c)
{
    c.Behaviour("w3_sc_figurines", "cell_figurines");
    c.Lines().String("m_is_bac_at_nara_variable", std::string(kGroup) + "bac_statuette_position")
        .String("m_statue_in_container_variable[0]", std::string(kGroup) + "statue_in_roc_container")
        .String("m_statue_in_container_variable[1]", std::string(kGroup) + "statue_in_nara_container")
        .String("m_nara_roc_is_broken_variable", std::string(kGroup) + "nara_state");
    for (std::size_t i = 0; i < 2; ++i) {
        // The states are numbered two above the panels: panel 0 shows state 2 and panel 1 state 3,
        // while member slots 0 and 1 stay unset.
        const std::string state = Numbered("figurines_state", i + 2);
        c.Panel(Indexed("m_figurines_haut_panel", i), Numbered("figurines_panel", i), state)
            .Video(Indexed("m_figurines_haut_panel_state", i + 2), state);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const float x = -0.4f + 0.4f * static_cast<float>(i);
        Glow(c, Indexed("m_bac_light", i), Numbered("container_light", i), x, -0.8f);
        Glow(c, Indexed("m_statue_in_bac_light", i), Numbered("statue_light", i), x, -1.2f);
    }
    c.Lines().Integer("m_delay_before_flash", "s32", 500);
}

void Manager(NodeContent& c)
{
    c.Behaviour("w3_sc_manager", "cell_manager");
    // These have to repeat the names that the other five helpers pass to c.Behaviour.
    c.Name("m_lights_string", kSampleCellLightsName)
        .Name("m_music_instrument_string", "cell_instrument")
        .Name("m_utils_string", "cell_utils")
        .Name("m_locks_string", "cell_locks")
        .Name("m_figurines_string", "cell_figurines")
        .Variable("m_puzzle_over_variable", kGroup, "puzzleOver")
        .Variable("m_bavette_position_variable", kGroup, "control_panel_position")
        .Name("m_layer_default", kSampleDefaultCube);
    c.Lines()
        .String("m_layer_states[0]", std::string(kSampleNightState))
        .String("m_layer_states[1]", std::string(kSampleDayState));
    for (std::size_t i = 0; i < 3; ++i)
        Glow(c, Indexed("m_mask", i), Numbered("mask", i), -2.0f + 2.0f * static_cast<float>(i), 0.4f);
    c.Panel("m_slider_panel", "slider_panel", "slider_state");
    Rail(c, "m_rail", "slider_rail");
    // The suffix _state_0 has to match the name Numbered makes for s = 0, as the panel shows the
    // first of its two videos.
    for (std::string_view panel : {"bridge", "trap"}) {
        const std::string name(panel);
        c.Panel("m_" + name + "_panel", name + "_panel", name + "_state_0");
        for (std::size_t s = 0; s < 2; ++s)
            c.Video(Indexed("m_" + name + "_panel_state", s), Numbered(name + "_state", s));
    }
    for (std::string_view panel : {"trap_button", "gears", "side_button"}) {
        const std::string name(panel);
        c.Panel("m_" + name + "_panel", name + "_panel", name + "_state");
        c.Video("m_" + name + "_panel_state", name + "_state");
    }
}

NodeContent Content(const std::string& nodeName)
{
    // Two rows of small panels in front of the start view.
    return NodeContent(nodeName, {"cell_", "cell_state", kSampleCellStateFrames,
                                  {.step = 0.7f, .top = 2.4f, .perRow = 8, .width = 0.6f, .height = 0.45f}});
}

NodeContent Cell(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    // Manager's slider panel shows slider_state, but no member names that object, so it is added
    // here by itself.
    c.Unnamed("slider_state");
    Lights(c);
    Instrument(c);
    Utils(c);
    Locks(c);
    Figurines(c);
    Manager(c);
    return c;
}

NodeContent RocSubNode(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Behaviour("w3_sc_subnodes", "cell_subnode");
    c.Lines().Integer("m_this_material", "u8", kRoc);
    c.Panel("m_lock_panel", "own_lock_panel", "own_lock_state").Texture("m_lock_panel_state", "own_lock_state");
    for (std::size_t j = 0; j < 4; ++j)
        c.Own(Indexed("m_lock_panel_state_kf", j), Numbered("own_lock_kf", j), TVValueKind::U32,
              SampleCellLockFrame(j));
    LockVariables(c.Lines());
    for (std::size_t i = 0; i < kLocks; ++i) {
        // The sub-node's own lock already has its panel above, so slots 0, 1 and 3 are filled and
        // 2 stays unset.
        if (i == kRoc)
            continue;
        c.Panel(Indexed("m_shared_lock_panel", i), Numbered("shared_lock_panel", i), Numbered("shared_lock_state", i))
            .Texture(Indexed("m_shared_lock_panel_state", i), Numbered("shared_lock_state", i));
        for (std::size_t j = 0; j < 4; ++j)
            c.Own(Indexed("m_shared_lock_panel_state_kf", i, j), Numbered("shared_lock_kf", i, j), TVValueKind::U32,
                  SampleCellLockFrame(j));
    }
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    // Any name but the cell's gives the sub-node, so callers pass names from
    // SampleVizevCellNodeNames.
    return nodeName == kSampleCellNode ? Cell(nodeName) : RocSubNode(nodeName);
}

}  // namespace

// Frames 2, 5, 8 and so on up to 41 for the last of the 14 key frames.
std::uint32_t SampleCellSelectorFrame(std::size_t k) { return static_cast<std::uint32_t>(2 + 3 * k); }
std::uint32_t SampleCellLockFrame(std::size_t j) { return static_cast<std::uint32_t>(20 + 20 * j); }

std::vector<std::string_view> SampleVizevCellNodeNames()
{
    return {kSampleCellNode, kSampleRocSubNode};
}

std::vector<std::string> SampleVizevCellItems()
{
    return ItemsOfSampleNodes(SampleVizevCellNodeNames(), ContentOf);
}

void AddSampleVizevCell(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const std::vector<std::string_view> names = SampleVizevCellNodeNames();
    // Other nodes are left as they are, so this can be called for each node of the sample.
    if (std::find(names.begin(), names.end(), nodeName) != names.end())
        ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
