/*
 * Builds the test data for twelve night nodes, one complete case for each class key. A test asks
 * NightLeverCase for a key, which goes to CaseOf with the table that Makers holds; each maker
 * fills a NightCaseWriter of its own with members, objects and state flags and returns what Done
 * gives. The order of KeyFrame calls inside a maker matters, because each call takes the next
 * frame number.
 */
#include "tests/game/ages/zazuvur/night_lever_case.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/loading/node_loader.h"
#include "game/ages/zazuvur/bridge_levers.h"
#include "game/ages/zazuvur/joyride_elevators.h"
#include "game/ages/zazuvur/lever_panels.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"
#include "game/ages/zazuvur/power_station_book_stand.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {

namespace {

// Shared by the three bridge-lever nodes. The node number has to agree with the key: w1_z01_n200
// goes with 200, giving the location {1, 1, 200}.
BehaviourCase BridgeLever(std::string_view key, std::uint16_t node)
{
    NightCaseWriter w(key, {1, 1, node});
    w.Object("m_LeverGrabGeometry", NightObject::Rail).Object("m_LeverPanel", NightObject::Panel).Object("m_LeverVideo", NightObject::Video);
    w.Number("m_LeverBlockedDelta", "f32", "0.1");
    w.Object("m_hotspotToRight", NightObject::Hotspot).Object("m_hotspotToLeft", NightObject::Hotspot);
    w.Flag("m_bridgeAtRight_variable", kBridgeAtRightPath);
    w.Unused({"m_LeverGrabHotspot", "m_handle_glow_interpolator"});
    // Node 200 has arrays here, three panels with two videos for each, while nodes 210 and 230
    // have one panel under another name with two videos.
    if (key == w1_z01_n200::kKey)
        w.Objects("m_BridgePanel", NightObject::Panel, 3).Objects("m_BridgeVideo", NightObject::Video, 3, 2);
    else
        w.Object("m_bridge_panel", NightObject::Panel).Objects("m_bridge_panel_state", NightObject::Video, 2);
    return w.Done();
}

BehaviourCase Cabin()
{
    NightCaseWriter w(w1_z01_n290::kKey, {1, 1, 290});
    w.Objects("m_lever_panel", NightObject::Panel, 2).Objects("m_lever_panel_state", NightObject::Video, 2);
    // As the first key frame written here this one gets kKeyFrameBase, 7. The eight joyride key
    // frames further down then run from 8 to 15, so a KeyFrame call added above them would shift
    // their values.
    w.KeyFrame("m_lever_panel_state_kf").Objects("m_rail", NightObject::Rail, 2);
    w.Flag("m_elevator_at_n040Variable", kElevatorAtTopPath).Flag("m_elevator_at_n190Variable", kElevatorAtFootPath);
    w.Objects("m_glow", NightObject::Link, 3).Object("m_glow_interpolator", NightObject::Interpolator);
    w.Object("m_exterior_lightset_interpolator", NightObject::Interpolator);
    w.Object("m_exterior_lightset", NightObject::Lightset);
    w.Sound("m_sndImpactEnd", "elevator_impact_end").Sound("m_sndElevator_Arrive", "elevator_arrive");
    // Number takes its value as text, so the constants that tests time the ride by go through
    // std::to_string: 1500 becomes "1500" and 2.0f becomes "2.000000".
    w.Number("m_time_arrive", "u32", std::to_string(kArriveMs)).Number("m_shake_time", "f32", std::to_string(kShakeSeconds));
    w.Number("m_shakeAmplitude", "f32", "3").Number("m_shakeFrequency", "f32", "2");
    w.Number("m_shakeTheta", "f32", "0").Number("m_shakeChaos", "f32", "0");
    w.Unused({"m_railHotspot[0]", "m_railHotspot[1]", "m_last_node_variable", "m_sndImpactStart",
              "m_sndElevator_n040_n130", "m_sndElevator_n040_n190", "m_sndElevator_n130_n040", "m_sndElevator_n190_n040"});
    for (std::string_view member : {"m_railSensitivity", "m_perpetualShake_time", "m_perpetualShakeAmplitude",
                                    "m_perpetualShakeFrequency", "m_perpetualShakeTheta", "m_perpetualShakeChaos"})
        w.Number(member, "f32", "0.5");
    w.Objects("m_joyride_panel", NightObject::Panel, 4).Objects("m_joyride_panel_state", NightObject::Video, 2, 4);
    // The order matches the two-by-four videos above: element [row][p] holds 8 + 4 * row + p, so
    // [1][2] holds 14.
    for (std::size_t row = 0; row < 2; ++row)
        for (std::size_t p = 0; p < 4; ++p)
            w.KeyFrame(TVAIObject::ElementName("m_joyride_panel_state_kf", {row, p}));
    for (std::size_t i = 0; i < 3; ++i)
        w.Unused({TVAIObject::ElementName("m_transition_panel", {i}), TVAIObject::ElementName("m_transition_panel_state", {i})});
    // Only the first entry names std::pair; the bare braces take their type from it, so one entry
    // has to keep it spelled out. In all 3 + 3 + 3 + 4 + 6 = 19 members are written.
    for (auto [member, count] : {std::pair{"m_world_to_go", 3}, {"m_zone_to_go", 3}, {"m_node_to_go", 3},
                                 {"m_forward_lightset_marker_frames_nb", 4}, {"m_backward_lightset_marker_frames_nb", 6}})
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
            w.Number(TVAIObject::ElementName(member, {i}), "u32", "1");
    return w.Done();
}

BehaviourCase PowerStation()
{
    NightCaseWriter w(w1_z01_n140::kKey, {1, 1, 140});
    w.Object("m_accu_panel", NightObject::Panel).Object("m_bt_panel", NightObject::Panel);
    w.Object("m_accu_panel_video", NightObject::Video).Object("m_bt_panel_video", NightObject::Video);
    // The key frames of this case are numbered in writing order: accu 7 to 10, bt 11 to 13, eaud
    // 14 to 21, eaug 22 to 29, roue 30 to 35. The highest lie past the 30 frames of a video, so a
    // test that compares frames has to set smaller ones first.
    for (std::size_t i = 0; i < 4; ++i)
        w.KeyFrame(TVAIObject::ElementName("m_accu_panel_video_kf", {i}));
    for (std::size_t i = 0; i < 3; ++i)
        w.KeyFrame(TVAIObject::ElementName("m_bt_panel_video_kf", {i}));
    for (std::string_view part : {"m_eaud_panel", "m_eaug_panel", "m_roue_panel", "m_lightning_panel", "m_lumiere_panel"})
        w.Objects(part, NightObject::Panel, 2);
    for (std::string_view video : {"m_eaud_panel_video", "m_eaug_panel_video", "m_roue_panel_video",
                                   "m_lightning_panel_video", "m_lumiere_panel_state"})
        w.Objects(video, NightObject::Video, 2);
    // Index i picks the video and j the key frame, the order in which the tests ask for them. The
    // jets have four for each video and the wheel three, giving 2 * (4 + 4 + 3) = 22.
    for (auto [member, columns] : {std::pair{"m_eaud_panel_video_kf", 4}, {"m_eaug_panel_video_kf", 4},
                                   {"m_roue_panel_video_kf", 3}})
        for (std::size_t i = 0; i < 2; ++i)
            for (std::size_t j = 0; j < static_cast<std::size_t>(columns); ++j)
                w.KeyFrame(TVAIObject::ElementName(member, {i, j}));
    // Rows count from 1 in the paths and from 0 in the member: row 3 is m_rowsOnVariable[2] and
    // names global.state.power_puzzle.row3_on.
    for (int row = 1; row <= 6; ++row)
        w.Flag(TVAIObject::ElementName("m_rowsOnVariable", {static_cast<std::size_t>(row - 1)}), RowOnPath(row));
    w.Flag("m_clap1OpenVariable", kValve1OpenPath).Flag("m_clap2OpenVariable", kValve2OpenPath);
    w.Object("m_lightning_lightset", NightObject::Lightset);
    w.Sound("m_wheelLoop_sound", "wheel_loop").Sound("m_wheelStart_sound", "wheel_start");
    for (std::string_view member : {"m_shake_time", "m_shakeAmplitude", "m_shakeFrequency", "m_shakeTheta", "m_shakeChaos"})
        w.Number(member, "f32", "1");
    return w.Done();
}

// The table is built on the first call and kept until the program ends, so the reference stays
// good. It holds functions and not finished cases; a maker takes no argument, so lambdas supply
// the bridge levers' key and number.
const CaseMakers& Makers()
{
    static const CaseMakers makers = {
        {w1_z01_n020::kKey,
         [] {
             NightCaseWriter w(w1_z01_n020::kKey, {1, 1, 20});
             w.Lever().Object("m_iris_panel", NightObject::Panel).Object("m_iris_panel_state", NightObject::Video);
             w.KeyFrame("m_iris_panel_state_kf").Flag("m_irisOpenVariable", kIrisOpenPath);
             w.Object("m_h_to_w1_z02_n010", NightObject::Hotspot).Objects("m_game_interface_bar_widgets", NightObject::Widget, 3);
             w.Unused({"m_timer_valueVariable", "m_last_node_variable"});
             return w.Number("m_timer_length", "u32", "10").Done();
         }},
        {w1_z01_n040::kKey,
         [] {
             NightCaseWriter w(w1_z01_n040::kKey, {1, 1, 40});
             w.Lever().Object("m_elevator_coming_panel", NightObject::Panel).Object("m_elevator_coming_panel_state", NightObject::Video);
             w.Objects("m_elevator_panel", NightObject::Panel, 2).Objects("m_elevator_panel_state", NightObject::Video, 2, 2);
             for (std::size_t i = 0; i < 2; ++i)
                 for (std::size_t j = 0; j < 2; ++j)
                     w.KeyFrame(TVAIObject::ElementName("m_elevator_panel_state_kf", {i, j}));
             w.Object("m_h_to_w1_z01_n290", NightObject::Hotspot).Flag("m_elevator_at_n040Variable", kElevatorAtTopPath);
             // The timer variable is written as a key frame, so it stands under kKeyFramePrefix
             // and is numbered after the four above. Nothing in this case writes kTimerPath.
             w.Flag("m_door_openedVariable", kDoorOpenedPath).KeyFrame("m_timer_valueVariable");
             w.Unused({"m_elevator_panel_state_kf_to_play_next_video", "m_elevator_at_n190Variable",
                       "m_last_node_variable", "m_WaterTrailPanel", "m_WaterTrailVideo"});
             return w.Number("m_timer_length", "u32", "10").Number("m_WaterTrailStartFrame", "u32", "3").Done();
         }},
        {w1_z01_n190::kKey,
         [] {
             NightCaseWriter w(w1_z01_n190::kKey, {1, 1, 190});
             w.Lever().Objects("m_elevator_panel", NightObject::Panel, 2).Objects("m_elevator_panel_state", NightObject::Video, 2);
             // Two key frames for each of the two videos; node 040 has the same four key frames
             // but four videos.
             for (std::size_t i = 0; i < 2; ++i)
                 for (std::size_t j = 0; j < 2; ++j)
                     w.KeyFrame(TVAIObject::ElementName("m_elevator_panel_state_kf", {i, j}));
             w.Object("m_h_to_w1_z01_n290", NightObject::Hotspot).Object("m_interpolatorFlashingLight", NightObject::Interpolator);
             w.Unused({"m_elevator_at_n040Variable", "m_elevator_at_n190Variable", "m_last_node_variable"});
             return w.Number("m_timer_length", "u32", "10").Done();
         }},
        {w1_z01_n250::kKey,
         [] {
             NightCaseWriter w(w1_z01_n250::kKey, {1, 1, 250});
             w.Lever().Object("m_bibliotheque_panel", NightObject::Panel).Objects("m_bibliotheque_panel_state", NightObject::Video, 2);
             return w.Object("m_h_to_w1_z07_n030", NightObject::Hotspot).Unused({"m_lightset"}).Done();
         }},
        {w1_z02_n060::kKey,
         [] {
             NightCaseWriter w(w1_z02_n060::kKey, {1, 2, 60});
             w.Lever().Flag("m_domeDoorOpen_variable", kDomeOpenPath).Object("m_dome_panel", NightObject::Panel);
             return w.Objects("m_dome_panel_state", NightObject::Video, 2).Done();
         }},
        {w1_z01_n200::kKey, [] { return BridgeLever(w1_z01_n200::kKey, 200); }},
        {w1_z01_n210::kKey, [] { return BridgeLever(w1_z01_n210::kKey, 210); }},
        {w1_z01_n230::kKey, [] { return BridgeLever(w1_z01_n230::kKey, 230); }},
        {w1_z01_n021::kKey,
         [] {
             NightCaseWriter w(w1_z01_n021::kKey, {1, 1, 21});
             // As the first key frame of this case the timer variable holds 7, which is below the
             // length of 10 written next.
             w.Flag("m_irisOpenVariable", kIrisOpenPath).KeyFrame("m_timer_valueVariable");
             return w.Number("m_timer_length", "u32", "10").Object("m_cmd_sound_iris", NightObject::Command).Done();
         }},
        {w1_z01_n290::kKey, Cabin},
        {w1_z01_n140::kKey, PowerStation},
        {w1_z01_n270::kKey,
         [] {
             NightCaseWriter w(w1_z01_n270::kKey, {1, 1, 270});
             w.Flag("m_beento_w1_z06_n010Variable", kBeenToLinkingChamberPath);
             w.Object("m_linking_book_panel", NightObject::Panel).Object("m_linking_book_panel_state", NightObject::Video);
             w.Object("m_flybyFS_panel", NightObject::Panel).Object("m_flybyFS_panel_state", NightObject::Video);
             w.Object("m_h_to_w4_z01_n010", NightObject::Link);
             return w.Unused({"m_z01n190Elevator_variable", "m_linking_book_panel_state_kf", "m_rail_book",
                              "m_hotspotRailBook", "m_flyby_panel", "m_flyby_panel_state"})
                 .Done();
         }},
    };
    return makers;
}

}  // namespace

// Any number goes into the path as it is; only 1 to 6 match flags that the power station case
// writes.
std::string RowOnPath(int row)
{
    return "global.state.power_puzzle.row" + std::to_string(row) + "_on";
}

// The case is returned by value, so a test can edit its state rows and members before loading it.
// Both key lists below hold only keys that the table has.
BehaviourCase NightLeverCase(std::string_view key)
{
    return CaseOf(Makers(), key);
}

// These are the five classes whose makers call Lever(); a new case that calls it belongs here as
// well.
std::vector<std::string_view> LeverPanelKeys()
{
    return {w1_z01_n020::kKey, w1_z01_n040::kKey, w1_z01_n190::kKey, w1_z01_n250::kKey, w1_z02_n060::kKey};
}

std::vector<std::string_view> BridgeLeverKeys()
{
    return {w1_z01_n200::kKey, w1_z01_n210::kKey, w1_z01_n230::kKey};
}

}  // namespace vt::gametest
