#include "tests/game/ages/zazuvur/night_lever_case.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/loading/node_loader.h"
#include "game/ages/zazuvur/bridge_levers.h"
#include "game/ages/zazuvur/lever_panels.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"
#include "game/ages/zazuvur/power_station_book_stand.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {

namespace {

BehaviourCase BridgeLever(std::string_view key, std::uint16_t node)
{
    NightCaseWriter w(key, {1, 1, node});
    w.Object("m_LeverGrabGeometry", NightObject::Rail).Object("m_LeverPanel", NightObject::Panel).Object("m_LeverVideo", NightObject::Video);
    w.Number("m_LeverBlockedDelta", "f32", "0.1");
    w.Object("m_hotspotToRight", NightObject::Hotspot).Object("m_hotspotToLeft", NightObject::Hotspot);
    w.Flag("m_bridgeAtRight_variable", kBridgeAtRightPath);
    w.Unused({"m_LeverGrabHotspot", "m_handle_glow_interpolator"});
    if (key == w1_z01_n200::kKey)
        w.Objects("m_BridgePanel", NightObject::Panel, 3).Objects("m_BridgeVideo", NightObject::Video, 3, 2);
    else
        w.Object("m_bridge_panel", NightObject::Panel).Objects("m_bridge_panel_state", NightObject::Video, 2);
    return w.Done();
}

using CaseMaker = std::function<BehaviourCase()>;

const std::map<std::string_view, CaseMaker>& Makers()
{
    static const std::map<std::string_view, CaseMaker> makers = {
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
             w.Flag("m_door_openedVariable", kDoorOpenedPath).KeyFrame("m_timer_valueVariable");
             w.Unused({"m_elevator_panel_state_kf_to_play_next_video", "m_elevator_at_n190Variable",
                       "m_last_node_variable", "m_WaterTrailPanel", "m_WaterTrailVideo"});
             return w.Number("m_timer_length", "u32", "10").Number("m_WaterTrailStartFrame", "u32", "3").Done();
         }},
        {w1_z01_n190::kKey,
         [] {
             NightCaseWriter w(w1_z01_n190::kKey, {1, 1, 190});
             w.Lever().Objects("m_elevator_panel", NightObject::Panel, 2).Objects("m_elevator_panel_state", NightObject::Video, 2);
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
             w.Flag("m_irisOpenVariable", kIrisOpenPath).KeyFrame("m_timer_valueVariable");
             return w.Number("m_timer_length", "u32", "10").Object("m_cmd_sound_iris", NightObject::Command).Done();
         }},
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

BehaviourCase NightLeverCase(std::string_view key)
{
    const auto found = Makers().find(key);
    if (found == Makers().end()) {
        ADD_FAILURE() << "no case of " << key;
        return {};
    }
    return found->second();
}

std::vector<std::string_view> LeverPanelKeys()
{
    return {w1_z01_n020::kKey, w1_z01_n040::kKey, w1_z01_n190::kKey, w1_z01_n250::kKey, w1_z02_n060::kKey};
}

std::vector<std::string_view> BridgeLeverKeys()
{
    return {w1_z01_n200::kKey, w1_z01_n210::kKey, w1_z01_n230::kKey};
}

}  // namespace vt::gametest
