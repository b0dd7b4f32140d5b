/*
 * Builds the sample content of five observatory nodes. Each node has its own builder function,
 * which starts from the content ContentFor makes and adds the panels, videos, links and lines that
 * the node's behaviour names. ContentOf picks the builder by node name, and both public entry
 * points go through it, so the item list and the written files come from the same description.
 * Nothing is kept between calls: the content is built anew each time.
 */
#include "testkit/sample/sample_zazuvur_observatory.h"

#include "core/object/value.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

// The type id that goes with StateVariableRecord in Position; the id and the record's layout have
// to change together.
constexpr std::int32_t kStateVariableTypeId = 40;
// A full path, shared by the crystal viewer and the telescope so that both read the same flag.
constexpr std::string_view kAntenna = "global.state.antenna_puzzle.is_activated";
// Ends in a dot because the variable's name is appended to it directly.
constexpr std::string_view kCrystals = "global.state.crystal_viewer.";
// Like kCrystalFrame, a frame number that must stay below kSampleObservatoryVideoFrames (21).
constexpr std::uint32_t kDoorOpenFrame = 15;
constexpr std::uint32_t kCrystalFrame = 4;

using NodeContent = SampleNodeContent;

// Every builder calls this first, so the behaviour is in place before any of its lines is added.
// The node's name serves as the behaviour's key as well.
NodeContent ContentFor(const std::string& nodeName)
{
    // Rows of small panels in front of the start view, seven a row.
    NodeContent c(nodeName, {"zazuvur_", "zazuvur_observatory", kSampleObservatoryVideoFrames,
                             {-3.0f, 1.0f, 2.0f, 0.6f, 7, 0.8f, 0.5f}});
    c.Behaviour(nodeName);
    return c;
}

// Writes the path as a plain string line, so it must be complete, prefix included. Returns the
// content rather than the lines, which lets calls chain with Panel, Video and the like.
NodeContent& State(NodeContent& c, std::string_view member, std::string_view path)
{
    c.Lines().String(member, path);
    return c;
}

// The node's `index`th rail: `points` control points evenly from x -1 to 1,
// each rail below the one before.
NodeContent& Rail(NodeContent& c, std::string_view member, const std::string& name, std::size_t index,
                  std::size_t points)
{
    // Times run from 0 to 1 in equal steps: 9 points step by 0.125, 6 points by 0.2. `points` must
    // be at least 2, since the divisor is points - 1.
    std::vector<float> times;
    for (std::size_t i = 0; i < points; ++i)
        times.push_back(static_cast<float>(i) / static_cast<float>(points - 1));
    // Index 0 lies at z -1 and index 1 at z -2, so rails of one node need different indices to
    // stay apart.
    const float z = -1.0f - static_cast<float>(index);
    return c.Rail(member, name, StraightRailPoints({-1, 5, z}, {1, 5, z}, times));
}

// A variable of the node's own holding a position along its rail.
NodeContent& Position(NodeContent& c, std::string_view member, const std::string& name, float position)
{
    // The cell's kind is fixed to F32 before the value is set. The name is used twice, for the
    // object and inside its record, and the two must agree.
    TVValue cell(TVValueKind::F32);
    cell.SetF32(position);
    return c.Object(member, name, ObjectRecord(kStateVariableTypeId, StateVariableRecord(name, cell)));
}

// The lever and both iris halves each get a panel and a video of their own. The hotspot is named,
// not made here: it is one of the node's sample hotspots.
NodeContent Entrance(const std::string& nodeName)
{
    NodeContent c = ContentFor(nodeName);
    c.Panel("m_lever_panel", "entrance_lever_panel").Video("m_lever_panel_video", "entrance_lever");
    for (std::size_t i = 0; i < 2; ++i)
        c.Panel(Indexed("m_iris_panel", i), Numbered("entrance_iris_panel", i))
            .Video(Indexed("m_iris_panel_video", i), Numbered("entrance_iris", i));
    c.Name("m_irisHotspot", "hotspot_left");
    c.Lines().Integer("m_timer_length", "u32", 10).F32("m_railSensitivity", 1.0f);
    return c;
}

// The slider's position is an object of the node itself, unlike the state that other nodes reach
// through a "global.state." path.
NodeContent Slider(const std::string& nodeName)
{
    NodeContent c = ContentFor(nodeName);
    c.Panel("m_slider_panel", "slider_panel").Video("m_slider_panel_video", "slider");
    Position(c, "m_sliderPosition_variable", "slider_position", kSampleSliderPosition);
    return c;
}

// The largest of the nodes: its members are indexed by button, by door, and by door, shape and
// colour together. The loop bounds 6, 5 and 8 by 6 are the sizes of those member arrays, so each
// index gets its line.
NodeContent CrystalViewer(const std::string& nodeName)
{
    NodeContent c = ContentFor(nodeName);
    c.Lines().Bool("m_Activated", true);
    for (std::size_t b = 0; b < 6; ++b)
        c.Panel(Indexed("m_bt_panel", b), Numbered("viewer_button_panel", b))
            .Video(Indexed("m_bt_panel_state", b), Numbered("viewer_button", b));
    for (std::size_t d = 0; d < 5; ++d) {
        // The door's digit stands in the middle of names, where Indexed and Numbered cannot put
        // it. For d = 2 the open flag is "global.state.crystal_viewer.current_door2_open".
        const std::string door = std::to_string(d);
        c.Panel(Indexed("m_door_panel", d), Numbered("viewer_door_panel", d))
            .Video(Indexed("m_door_panel_state", d), Numbered("viewer_door", d));
        c.Panel(Indexed("m_crystal_panel", d), Numbered("viewer_crystal_panel", d))
            .Video(Indexed("m_crystal_panel_state", d), Numbered("viewer_crystal", d));
        // The five doors pass the same key frame name and the same frame, so they share one
        // description. A door with a frame of its own would need a name of its own too.
        c.KeyFrame(Indexed("m_door_panel_state_kf_open", d), "viewer_door_open_kf", kDoorOpenFrame);
        // One frame for every crystal: the sample tells no two apart.
        for (std::size_t s = 0; s < 8; ++s)
            for (std::size_t k = 0; k < 6; ++k)
                c.KeyFrame("m_crystal_panel_state_kf[" + door + "][" + std::to_string(s) + "][" + std::to_string(k) + "]",
                        "viewer_crystal_kf", kCrystalFrame);
        State(c, Indexed("m_doorOpen_variable", d), std::string(kCrystals) + "current_door" + door + "_open");
        State(c, Indexed("m_doorShape_variable", d), std::string(kCrystals) + "current_door" + door + "_shape");
        State(c, Indexed("m_doorColor_variable", d), std::string(kCrystals) + "current_door" + door + "_color");
    }
    c.Panel("m_screen_panel", "viewer_screen_panel").Video("m_screen_panel_state", "viewer_screen");
    // The same 8 by 6 table as each door has, once more for the screen. With the doors' 5 times 48
    // lines this makes 288 members that name "viewer_crystal_kf", all with frame 4.
    for (std::size_t s = 0; s < 8; ++s)
        for (std::size_t k = 0; k < 6; ++k)
            c.KeyFrame("m_screen_panel_state_kf[" + std::to_string(s) + "][" + std::to_string(k) + "]", "viewer_crystal_kf",
                    kCrystalFrame);
    c.Panel("m_slider_panel", "viewer_slider_panel").Video("m_slider_panel_state", "viewer_slider");
    c.Panel("m_reostat_panel", "viewer_reostat_panel").Video("m_reostat_panel_state", "viewer_reostat");
    // The indices 0 and 1 keep the two rails apart, at z -1 and z -2. The point counts, 9 and 6,
    // give the slider steps of 0.125 and the rheostat steps of 0.2.
    Rail(c, "m_sliderRail", "viewer_slider_rail", 0, 9);
    Rail(c, "m_reostatRail", "viewer_reostat_rail", 1, 6);
    State(c, "m_antennaActivated_variable", kAntenna);
    State(c, "m_currentCrystalShape_variable", std::string(kCrystals) + "current_crytal_shape");
    State(c, "m_currentCrystalColor_variable", std::string(kCrystals) + "current_crytal_color");
    c.Panel("m_static_panel", "viewer_static_panel").Video("m_static_panel_loop_state", "viewer_static");
    // A short glitch.
    c.Lightset("m_lightsetGlitch", "viewer_glitch", {0, 1, 300});
    // The glitch time equals the last value given to the lightset above; change both together.
    c.Lines().Integer("m_timeToWaitForCrystal", "u32", 2000).Integer("m_TimeOfShortGlitch", "u32", 300);
    return c;
}

// The telescope's five screen parts follow one naming pattern, so a loop makes them; the button,
// glow and lens have irregular names and are written out one by one.
NodeContent Telescope(const std::string& nodeName)
{
    NodeContent c = ContentFor(nodeName);
    for (std::string_view part : {"main", "vert", "horiz", "needle_vert", "needle_horiz"}) {
        // One part gives four names. "needle_vert" becomes the members "m_needle_vert_panel" and
        // "m_needle_vert_panel_video", the panel "telescope_needle_vert_panel" and the video
        // "telescope_needle_vert".
        const std::string member = "m_" + std::string(part) + "_panel";
        c.Panel(member, "telescope_" + std::string(part) + "_panel").Video(member + "_video", "telescope_" + std::string(part));
    }
    c.Panel("m_crystal_button", "telescope_button_panel").Video("m_crystal_button_state", "telescope_button");
    c.KeyFrame("m_crystal_button_state_pressedIn", "telescope_button_in_kf", kSampleCrystalButtonFrame);
    State(c, "m_antennaActivated_variable", kAntenna);
    c.Link("m_buttonGlow", "telescope_button_glow");
    c.Name("m_hotspotLeft", "hotspot_left").Name("m_hotspotRight", "hotspot_right");
    c.Link("m_lensGeometry", "telescope_lens").Link("m_lensGeometryHighLight", "telescope_lens_highlight");
    c.Link("m_lensGeometryMoonHighLight", "telescope_lens_moon");
    c.Lines().F32("m_minPitch", kSampleObservatoryTelescopeMinPitch).F32("m_maxPitch", kSampleObservatoryTelescopeMaxPitch);
    c.Lines().F32("m_sensitivity", 1.0f).F32("m_lensCameraDistance", 0.5f);
    return c;
}

// The chair is made of link nodes, sounds and numbers; it adds no panel and no video.
NodeContent Chair(const std::string& nodeName)
{
    NodeContent c = ContentFor(nodeName);
    c.Link("m_telChair_Actor", "chair");
    for (std::size_t i = 0; i < 4; ++i)
        c.Link(Indexed("m_button_Geo", i), Numbered("chair_button", i));
    c.Link("m_buttonGlow", "chair_button_glow");
    // Both paths are built from the constants that SampleZazuvurObservatorySounds returns, so a
    // renamed sound stays the same in the behaviour and in the list.
    State(c, "m_soundUpDown", "shared.sound." + std::string(kSampleChairUpDownSound));
    State(c, "m_soundLeftRight", "shared.sound." + std::string(kSampleChairLeftRightSound));
    c.Lines().F32("m_chairMinPitch", kSampleChairMinPitch).F32("m_chairMaxPitch", kSampleChairMaxPitch);
    c.Lines().F32("m_chairInertia", 0.5f).Integer("m_timeBetweenFrames", "u32", 20);
    return c;
}

// The last return has no test of its own: a name that matches none of the four above gets the
// chair's content under that name. Callers must therefore pass a name from
// SampleZazuvurObservatoryNodeNames, and a new node needs a branch here as well as an entry there.
NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleEntranceNode)
        return Entrance(nodeName);
    if (nodeName == kSampleSliderNode)
        return Slider(nodeName);
    if (nodeName == kSampleCrystalViewerNode)
        return CrystalViewer(nodeName);
    if (nodeName == kSampleObservatoryTelescopeNode)
        return Telescope(nodeName);
    return Chair(nodeName);
}

}  // namespace

std::vector<std::string_view> SampleZazuvurObservatoryNodeNames()
{
    return {kSampleEntranceNode, kSampleSliderNode, kSampleCrystalViewerNode, kSampleObservatoryTelescopeNode, kSampleChairNode};
}

// Goes over all five nodes, whichever node the caller has in mind, because the list covers what
// any of them adds.
std::vector<std::string> SampleZazuvurObservatoryItems()
{
    return ItemsOfSampleNodes(SampleZazuvurObservatoryNodeNames(), ContentOf);
}

// Does not check the name, see ContentOf; AddSampleZazuvurRooms, by contrast, ignores a name it
// does not know.
void AddSampleZazuvurObservatory(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    ContentOf(nodeName).AddTo(nodeFiles);
}

// Empty for every node but the chair, the one builder here that names sounds.
std::vector<std::string> SampleZazuvurObservatorySounds(std::string_view nodeName)
{
    if (nodeName == kSampleChairNode)
        return {std::string(kSampleChairUpDownSound), std::string(kSampleChairLeftRightSound)};
    return {};
}

}  // namespace vt::testkit
