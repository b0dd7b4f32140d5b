/*
 * Builds the contents of four nodes: the sound room, the microscope, the lamp and the intro.
 * ContentOf creates one SampleNodeContent for a node and hands it to the matching function, which
 * opens a behaviour and then binds panels, videos, rails and state variables to it. Opening
 * another behaviour redirects the members that follow, so the calls are grouped by behaviour. The
 * item list and the added files both go through ContentOf.
 */
#include "testkit/sample/sample_zazuvur_day.h"

#include <algorithm>

#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

constexpr std::string_view kSound = "global.state.sound_puzzle.";
constexpr std::string_view kGeneral = "global.state.zazuvur_general.";
constexpr std::string_view kLive = "global.state.live_action_zazuvur.";

using NodeContent = SampleNodeContent;

// Takes the whole path, so callers join a prefix constant themselves or write out paths from other
// groups, such as the power puzzle's.
NodeContent& State(NodeContent& c, std::string_view member, std::string_view path)
{
    c.Lines().String(member, path);
    return c;
}

// The node's `k`th rail, drawn upwards.
NodeContent& Rail(NodeContent& c, std::string_view member, const std::string& name, std::size_t k)
{
    // Rail 0 stands at x -1 and rail 1 at x 0, so rails of one node need different values of k to
    // stand apart.
    const float x = -1.0f + static_cast<float>(k);
    return c.Rail(member, name, SmoothRailPoints({x, 5, -1}, {x, 5, 0}, {0, 0, 0.5f}));
}

void SoundRoom(NodeContent& c)
{
    c.Behaviour("w5_z02_n030");
    State(c, "m_statusVariable", std::string(kSound) + "davur_status");
    State(c, "m_soundPuzzleCompleted", std::string(kSound) + "is_solved");
    State(c, "m_sliderPositionVariable", std::string(kSound) + "slider_position");
    // The members are written out because their numbering is uneven: the first has no number and
    // the rest run from 2 to 4, while the object names run from 0 to 3.
    c.Panel("m_davurPanel", "davur_panel_0")
        .Panel("m_davurPanel2", "davur_panel_1")
        .Panel("m_davurPanel3", "davur_panel_2")
        .Panel("m_davurPanel4", "davur_panel_3");
    for (std::size_t k = 0; k < 6; ++k)
        c.Video(Indexed("m_davurVideos", k), Numbered("davur", k));
    for (std::size_t i = 0; i < 4; ++i)
        c.Link(Indexed("m_hotspots", i), Numbered("room_way", i));
    // Names this node's second behaviour, so the last part must match the key opened further down.
    c.Lines().String("m_soundDeviceRes", std::string(kSampleSoundRoomNode) + ".sounddevice");
    for (std::size_t i = 0; i < 2; ++i)
        c.Panel(Indexed("m_signalFrontPannels", i), Numbered("front_panel", i))
            .Video(Indexed("m_signalFrontPannelsState", i), Numbered("front_state", i))
            .Panel(Indexed("m_signalBackPannels", i), Numbered("back_panel", i))
            .Video(Indexed("m_signalBackPannelsState", i), Numbered("back_state", i));
    c.Panel("m_sliderPannel", "slider_panel").Video("m_sliderVideo", "slider");
    Rail(c, "m_sliderRail", "slider_rail", 0);

    // The power, flat line, scrolling and fading members belong to this behaviour and must stay
    // below this call.
    c.Behaviour("sounddevice");
    State(c, "m_removePowerVariable", std::string(kSound) + "sound_device_remove_power");
    State(c, "m_forceFlatLinesVariable", std::string(kSound) + "sound_device_force_flatlines");
    c.Lines()
        .F32("m_signalDisplayTimeSlice", 0.5f)
        .Integer("m_scrollingPeriod", "s32", 2000)
        .F32("m_scrollingRange", 1.0f)
        .Integer("m_fadingPeriod", "s32", 3000)
        .Integer("m_fadingDuration", "s32", 400);
}

void Microscope(NodeContent& c)
{
    c.Behaviour("w5_z04_n110");
    c.Panel("m_yee_panel", "yee_panel");
    for (std::size_t i = 0; i < 3; ++i)
        c.Video(Indexed("m_yee_panel_state", i), Numbered("yee", i));
    State(c, "m_viduziAtVivarium_variable", std::string(kLive) + "viduzi_at_vivarium");
    State(c, "m_butterflysOut_variable", std::string(kGeneral) + "butterflys_out");
    for (std::size_t i = 0; i < 3; ++i)
        c.Link(Indexed("m_hotspots", i), Numbered("vivarium_way", i));
    c.Panel("m_microscope_panel", "microscope_panel").Video("m_microscope_panel_state", "microscope");
    // These variables are signed, unlike the u32 key frames of the other Zazuvur nodes. The loop
    // reads the first three entries of kSampleLensFrames, so the array must hold at least that
    // many.
    for (std::size_t i = 0; i < 3; ++i)
        c.Own(Indexed("m_microscope_panel_state_kf", i), Numbered("microscope_kf", i), TVValueKind::S32,
              kSampleLensFrames[i]);
    c.Panel("m_lever_panel", "lever_panel").Video("m_lever_panel_state", "lever");
    Rail(c, "m_microscopeRail", "lever_rail", 0);
    State(c, "m_lensState_variable", std::string(kGeneral) + "microscope_lens_state");
    c.Link("m_hotspotTo112", "way_112").Link("m_hotspotTo113", "way_113").Link("m_hotspotTo114", "way_114");

    c.Behaviour("w5_z04_incub");
    // This is the path the power station binds as its sixth row, so the incubator follows the same
    // state as that node.
    State(c, "m_isRow6Activated", "global.state.power_puzzle.row6_on");
    c.Lines().Integer("m_timeMin", "s32", 500).Integer("m_timeMax", "s32", 1500);
    // The size has to equal the number of items the loop below writes.
    c.Lines().Integer("m_incubator.size", "s32", 3);
    for (std::size_t i = 0; i < 3; ++i) {
        // For i = 1 the members become "m_incubator.item[1].m_panel" and
        // "m_incubator.item[1].m_video".
        const std::string prefix = "m_incubator.item[" + std::to_string(i) + "].";
        c.Panel(prefix + "m_panel", Numbered("item_panel", i)).Texture(prefix + "m_video", Numbered("item", i));
    }
}

void Lamp(NodeContent& c)
{
    c.Behaviour("w5_z04_n130");
    // The microscope uses these object names too; they stay separate because each node has its own
    // content, built with its own node name.
    c.Panel("m_yee_panel", "yee_panel").Video("m_yee_panel_state[0]", "yee_0").Video("m_yee_panel_state[1]", "yee_1");
    State(c, "m_viduziInGarden2_variable", std::string(kLive) + "viduzi_in_garden2");
    State(c, "m_firstTimeInNode_variable", std::string(kLive) + "firstTime_w5_z04_n130");
    c.Link("m_hotspots[0]", "garden_way_0").Link("m_hotspots[1]", "garden_way_1");
    c.Panel("m_lamp_panel", "lamp_panel").Video("m_lamp_panel_state", "lamp");
    c.Panel("m_button_panel", "button_panel").Video("m_button_panel_state", "button");
    Rail(c, "m_lampRail", "lamp_rail", 0);
    // Passing 1 here puts the second rail beside the first instead of on top of it.
    Rail(c, "m_lampRail2", "lamp_rail_2", 1);
    State(c, "m_lampPosition_variable", "global.state.family_tree.lamp_position");
    State(c, "m_lampIsOn_variable", "global.state.family_tree.lamp_is_on");
    c.Lines().F32("m_liveActionMinPitch", -10.0f).F32("m_liveActionFixYaw", 90.0f);
}

void Intro(NodeContent& c)
{
    c.Behaviour("w6_z01_n021");
    c.Panel("m_introPanel", "intro_panel").Video("m_introState[0]", "intro_0").Video("m_introState[1]", "intro_1");
}

// Any name that is not one of the first three nodes gets the intro's content, so unknown names
// have to be stopped by the caller.
NodeContent ContentOf(const std::string& nodeName)
{
    NodeContent c(nodeName, {"zazuvur_day_", "zazuvur_day", kSampleDayVideoFrames, {-2.5f, 0.9f, 2.0f, 0.7f}});
    if (nodeName == kSampleSoundRoomNode)
        SoundRoom(c);
    else if (nodeName == kSampleMicroscopeNode)
        Microscope(c);
    else if (nodeName == kSampleLampNode)
        Lamp(c);
    else
        Intro(c);
    return c;
}

}  // namespace

std::vector<std::string_view> SampleZazuvurDayNodeNames()
{
    return {kSampleSoundRoomNode, kSampleMicroscopeNode, kSampleLampNode, kSampleIntroNode};
}

std::vector<std::string> SampleZazuvurDayItems()
{
    return ItemsOfSampleNodes(SampleZazuvurDayNodeNames(), ContentOf);
}

void AddSampleZazuvurDay(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    // Kept in a local because both iterators below must come from the same vector, and each call
    // returns a new one.
    const std::vector<std::string_view> nodes = SampleZazuvurDayNodeNames();
    // A node outside the list is left unchanged; without the test it would receive the intro's
    // files.
    if (std::find(nodes.begin(), nodes.end(), nodeName) != nodes.end())
        ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
