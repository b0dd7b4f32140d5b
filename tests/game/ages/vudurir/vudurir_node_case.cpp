/*
 * Builds a ready-made test case for the behaviours of one game age, and gives tests shared checks
 * and lookups to run on them. A behaviour's key leads through the table in Makers to a builder,
 * which opens a writer with Writer, adds the members the behaviour binds and the state rows they
 * point to, and closes with Done. Rows used by several behaviours come from shared helpers such as
 * Irrigation, Shaft and WheelState, so those cases start from the same values. A test takes its
 * own case from VudurirNodeCase, may alter its rows with SetState, and then asks the test bed
 * about videos, rails, drawables and sounds by member name.
 */
#include "tests/game/ages/vudurir/vudurir_node_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include "app/model/state_rules/vudurir_slots.h"
#include "core/loading/node_loader.h"
#include "game/ages/vudurir/ball_network.h"
#include "game/ages/vudurir/bathysphere_shaft.h"
#include "game/ages/vudurir/bell_shaman_nodes.h"
#include "game/ages/vudurir/guides_node.h"
#include "game/ages/vudurir/irrigation_devices.h"
#include "game/ages/vudurir/ring_bell_timer.h"
#include "game/ages/vudurir/wheels_flyby_flowers.h"
#include "game/ages/vudurir/zone02_nodes.h"
#include "game/ages/vudurir/zone04_nodes.h"
#include "game/ages/vudurir/zone05_nodes.h"
#include "game/ages/vudurir/zone06_nodes.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/node_case_writer.h"

namespace vt::gametest::vudurir {

namespace {

using Kind = NodeCaseWriter::Kind;

// Turns a state slot into the dotted path the case rows use, "global.state." followed by the
// slot's group, a dot and its name. Device, block and stream paths pass through here, so those
// rows follow the slot table if a slot is renamed, while the general and shaft paths are spelled
// out by hand.
std::string PathOf(TVStateSlot slot)
{
    const TVStateSlotName& name = StateSlotName(slot);
    return "global.state." + std::string(name.group) + "." + std::string(name.name);
}

// A case of the node: rails of three points, animated textures of one
// video, the flowers' charged frames under their own group.
NodeCaseWriter Writer(std::string_view key, TVNodeLocation node)
{
    // These are defaults for a whole case; the builders give array lengths per member. The three
    // rail points are evenly spaced, so the middle one sits at exactly 0.5.
    NodeCaseLayout layout;
    layout.videoFrames = kCaseVideoFrames;
    layout.textureFrames = kCaseVideoFrames;
    layout.textureVideos = 1;
    layout.railPoints = {0.0f, 0.5f, 1.0f};
    // The prefix ends with its dot because an object name is put straight after it, as
    // SmallFlowers does by hand with the same group. The bell and ball board frames belong to
    // other groups, so their builders write full paths with Variable.
    layout.keyGroup = "global.state.vudurir_flowers.";
    return NodeCaseWriter(key, node, std::move(layout));
}

// Every variable of the irrigation, at the sample game's values.
NodeCaseWriter& Irrigation(NodeCaseWriter& w)
{
    // This table, kValues and kLimits are read with one index, so a device added or moved here
    // needs the same change in both lists. At index 1, for example, device 2 gets value 4 and
    // limit 6; at index 2 its block gets 0 and 3.
    constexpr std::pair<std::string_view, TVStateSlot> kDevices[] = {
        {"m_IrrigationDevice1State_variable", vudurir_slots::kDevice1},
        {"m_IrrigationDevice2State_variable", vudurir_slots::kDevice2},
        {"m_IrrigationDevice2BlockState_variable", vudurir_slots::kDevice2Block},
        {"m_IrrigationDevice3State_variable", vudurir_slots::kDevice3},
        {"m_IrrigationDevice4State_variable", vudurir_slots::kDevice4},
    };
    // Each starting value stays below the limit at its index: 1 of 2, 4 of 6, 0 of 3, 2 of 3 and 0
    // of 2.
    constexpr std::int64_t kValues[] = {1, 4, 0, 2, 0};
    constexpr std::int64_t kLimits[] = {2, 6, 3, 3, 2};
    for (std::size_t i = 0; i < std::size(kDevices); ++i)
        w.Variable(kDevices[i].first, {.path = PathOf(kDevices[i].second), .kind = TVValueKind::U8,
                                       .value = kValues[i], .indexLimit = kLimits[i]});
    // Stream numbers run from 1 to 9 here and in StreamPath, which shifts them to array positions.
    // Streams 3, 5 and 6 start on and the other six off, so stream 3 gives
    // m_Ruisseau3State_variable with true and stream 4 gives false.
    for (int stream = 1; stream <= 9; ++stream)
        w.Variable("m_Ruisseau" + std::to_string(stream) + "State_variable",
                   {StreamPath(stream), TVValueKind::Bool, stream == 3 || stream == 5 || stream == 6});
    // Returning the same writer by reference lets a builder go on chaining, as in
    // Irrigation(w).Panel(...). The reference is to the caller's local, so it must not outlive
    // that builder.
    return w;
}

// The shaft's seven variables: up, filled, door and drain closed, level
// 4, no inflow.
NodeCaseWriter& Shaft(NodeCaseWriter& w)
{
    // Six of the seven rows lie in the shaft's own state group. The exception is m_irrigation_z02,
    // which is bound to stream 7, the same path and the same false start that Irrigation gives to
    // m_Ruisseau7State_variable. A test that opens the inflow therefore has two separate rows to
    // set.
    const std::pair<std::string_view, StateRow> variables[] = {
        {"m_bathy_state", {ShaftPath("bathysphere"), TVValueKind::Bool, true}},
        {"m_bathydoor_state", {ShaftPath("bathydoor"), TVValueKind::Bool, false}},
        {"m_water_level", {.path = ShaftPath("water_level"), .kind = TVValueKind::U8, .value = std::int64_t{4},
                           .indexLimit = 6}},
        {"m_drain_state", {ShaftPath("drain"), TVValueKind::Bool, false}},
        {"m_irrigation_z05", {ShaftPath("irrigation"), TVValueKind::Bool, false}},
        {"m_irrigation_z02", {StreamPath(7), TVValueKind::Bool, false}},
        {"m_bathy_water", {ShaftPath("water_filled"), TVValueKind::Bool, true}},
    };
    for (const auto& [member, row] : variables)
        w.Variable(member, row);
    return w;
}

// Streams 1 and 2 start off and stream 3 on, a combination that none of the three named layer
// strings below spells out. A test that wants one of those layers has to set the streams first;
// r1off_r2on_r3on, for instance, needs stream 2 turned on.
BehaviourCase N070()
{
    NodeCaseWriter w = Writer(w4_z01_n070::kKey, {4, 1, 70});
    Irrigation(w);
    // The four side arrays share one length, taken from the node's own constant, so the case
    // follows the node if the number of side videos changes.
    for (std::string_view videos : {"m_engInterDroit_panel_video", "m_engInterGauche_panel_video",
                                    "m_fluxDroit_panel_video", "m_fluxGauche_panel_video"})
        w.Videos(videos, w4_z01_n070::kSideVideos);
    for (std::string_view panel : {"m_Chariot_panel", "m_engInterDroit_panel", "m_engInterGauche_panel", "m_fluxDroit_panel",
                                   "m_fluxGauche_panel", "m_roueAube_panel", "m_transmission_panel"})
        w.Panel(panel);
    w.Video("m_Chariot_panel_video").Video("m_roueAube_panel_video").Video("m_transmission_panel_video_loop");
    w.Of(Kind::Rail, "m_r_Chariot").Of(Kind::Cube, "m_layer_default");
    w.String("m_layer_r1off_r2on_r3on", "r1off_r2on_r3on").String("m_layer_r1on_r2on_r3off", "r1on_r2on_r3off");
    w.String("m_layer_r1on_r2on_r3on", "r1on_r2on_r3on");
    w.Sound("m_rightWater_sound").Sound("m_leftWater_sound").Sound("m_leftMech_sound").Sound("m_rightMech_sound");
    // The grab and contextual states have different numbers, so a node that took one for the other
    // would show the wrong state. This case and Z06N240 use 1 for grab and 2 for contextual; N160,
    // N200, N290 and N300 use them the other way round.
    return w.Number("m_railGrabState", "s32", "1").Number("m_railContextualState", "s32", "2").Done();
}

// Irrigation leaves streams 7, 8 and 9 off, which is the combination named by the
// r7off_r8off_r9off layer. Turning on 7 and 8 gives r7on_r8on_r9off, and adding 9 gives
// r7on_r8on_r9on.
BehaviourCase N160()
{
    NodeCaseWriter w = Writer(w4_z02_n160::kKey, {4, 2, 160});
    Irrigation(w);
    w.Panel("m_eauDroite_panel").Panel("m_irrig1_droite_panel").Panel("m_irrig1_gauche_panel").Panel("m_irrig1_milieu_panel");
    w.Video("m_eauDroite_panel_video_loop");
    for (std::string_view videos : {"m_irrig1_droite_panel_video", "m_irrig1_gauche_panel_video", "m_irrig1_milieu_panel_video"})
        w.Videos(videos, 2);
    // These arrays go through UnusedArray, with a length but no kind of object. A member that the
    // node starts to read has to move to one of the typed calls.
    for (std::string_view unused : {"m_eauDroite_panel_video", "m_irrig1_droite_panel_video_kf_maxrail",
                                    "m_irrig1_gauche_panel_video_kf_maxrail", "m_irrig1_milieu_panel_video_kf_maxrail"})
        w.UnusedArray(unused, 2);
    w.Array(Kind::Rail, "m_r_wheel", w4_z02_n160::kWheels).Of(Kind::Cube, "m_layer_default");
    w.String("m_layer_r7off_r8off_r9off", "r7off_r8off_r9off").String("m_layer_r7on_r8on_r9on", "r7on_r8on_r9on");
    w.String("m_layer_r7on_r8on_r9off", "r7on_r8on_r9off");
    w.Of(Kind::Geometry, "m_water_fx").Sound("m_water_r9_sound");
    return w.Number("m_railContextualState", "s32", "1").Number("m_railGrabState", "s32", "2").Done();
}

// The six cart textures are separate members with names of their own, not elements of an array, so
// each gets its own Video call. The traps and the rope have three pictures each, and the block row
// written by Irrigation has an index limit of 3.
BehaviourCase N190()
{
    NodeCaseWriter w = Writer(w4_z02_n190::kKey, {4, 2, 190});
    Irrigation(w).Panel("m_chariot_panel");
    for (std::string_view texture : {"m_chariot_front_left_texture", "m_chariot_front_center_texture",
                                     "m_chariot_front_right_texture", "m_chariot_back_left_texture",
                                     "m_chariot_back_center_texture", "m_chariot_back_right_texture"})
        w.Video(texture);
    w.Panel("m_leftTrap_panel").Panel("m_rope_panel").Panel("m_rightTrap_panel");
    w.Videos("m_leftTrap_panel_state", 3).Videos("m_rope_panel_state", 3).Videos("m_rightTrap_panel_state", 3);
    return w.Done();
}

// The starting streams, with 3, 5 and 6 on and 4 off, are the combination of the
// r3on_r4off_r5on_r6on layer. The other three layers need a change first; turning stream 4 on, for
// example, gives r3on_r4on_r5on_r6on.
BehaviourCase N200()
{
    NodeCaseWriter w = Writer(w4_z02_n200::kKey, {4, 2, 200});
    Irrigation(w).Panel("m_cric1_panel").Panel("m_cric2_panel").Panel("m_cric3_panel");
    for (std::string_view videos : {"m_cric1_panel_video", "m_cric2_panel_video", "m_cric3_panel_video"})
        w.Videos(videos, w4_z02_n200::kJackPictures);
    w.Videos("m_cric2_panel_static", 3).UnusedArray("m_cric1_panel_video_kfmax", w4_z02_n200::kJackPictures);
    w.Panel("m_riviereDroite_panel").Video("m_riviereDroite_panel_video_loop").UnusedArray("m_riviereDroite_panel_video", 2);
    w.Panel("m_trappeDroite_panel").Panel("m_trappeGauche_panel");
    // The two trap doors differ in length, four videos on the right and three on the left, so an
    // index that is valid for one may be out of range for the other.
    w.Videos("m_trappeDroite_panel_video", 4).Videos("m_trappeGauche_panel_video", 3);
    w.Array(Kind::Rail, "m_r_poignee", 2);
    w.Of(Kind::Geometry, "m_waterLeftR4_fx").Of(Kind::Geometry, "m_waterRightR6_fx").Sound("m_waterRightR6_sound");
    w.Unused({"m_layer_default"});
    // The state string is the member name without its first eight characters, the length of
    // "m_layer_". So m_layer_r3on_r4on_r5on_r6off becomes r3on_r4on_r5on_r6off. A name added to
    // this list must carry the same prefix, or the cut falls in the wrong place.
    for (std::string_view layer : {"m_layer_r3off_r4off_r5off_r6off", "m_layer_r3on_r4on_r5on_r6on",
                                   "m_layer_r3on_r4on_r5on_r6off", "m_layer_r3on_r4off_r5on_r6on"})
        w.String(layer, layer.substr(8));
    return w.Number("m_railContextualState", "s32", "1").Number("m_railGrabState", "s32", "2").Done();
}

// One cart video is paired with two rails, left and right, so a test has to name the rail it
// drags. Device 2, at value 4 of 6, comes from Irrigation.
BehaviourCase N290()
{
    NodeCaseWriter w = Writer(w4_z02_n290::kKey, {4, 2, 290});
    Irrigation(w).Panel("m_chariot_panel").Video("m_chariot_panel_video");
    w.Of(Kind::Rail, "m_r_railDroite").Of(Kind::Rail, "m_r_railGauche");
    w.Panel("m_rope_panel").Videos("m_rope_panel_state", 3);
    return w.Number("m_railContextualState", "s32", "1").Number("m_railGrabState", "s32", "2").Done();
}

// The four moving parts have three pictures each, while device 2 has six values, so a device value
// can't be used directly as an index into the cart's pictures. The hotspot is named after the node
// of the N290 case.
BehaviourCase N300()
{
    NodeCaseWriter w = Writer(w4_z02_n300::kKey, {4, 2, 300});
    Irrigation(w).Panel("m_chariot_panel").Panel("m_crochet_panel").Panel("m_leftTrap_panel").Panel("m_rightTrap_panel");
    w.Videos("m_chariot_panel_video", 3).Videos("m_crochet_panel_video", 3);
    w.Videos("m_leftTrap_panel_static", 3).Videos("m_rightTrap_panel_static", 3);
    w.Of(Kind::Hotspot, "m_h_w4_z02_n290").Of(Kind::Rail, "m_r_chariot");
    return w.Number("m_railContextualState", "s32", "1").Number("m_railGrabState", "s32", "2").Done();
}

// Both key flags start true, so the case opens with the key puzzle won and the key gone. A test of
// the earlier stages has to clear m_is_age_key_success_variable and m_AgeKeyGoneState separately,
// since they are two rows.
BehaviourCase N120()
{
    NodeCaseWriter w = Writer(w4_z05_n120::kKey, {4, 5, 120});
    Irrigation(w).Panel("m_roue_panel").Panel("m_roue_panel_d").Panel("m_roue_panel_g");
    w.Videos("m_roue_panel_video", 2).Videos("m_roue_panel_video_d", 2).Videos("m_roue_panel_video_g", 2);
    w.Panel("m_dozivaz_key_panel").Video("m_dozivaz_key_panel_texture").Video("m_dozivaz_key_panel_texture_fin");
    w.Variable("m_is_age_key_success_variable", {std::string(kKeySuccessPath), TVValueKind::Bool, true});
    w.Variable("m_AgeKeyGoneState", {std::string(kKeyGonePath), TVValueKind::Bool, true});
    w.Of(Kind::Hotspot, "m_h_w4_z05_n121").Of(Kind::Geometry, "m_water_sfx").Of(Kind::Geometry, "m_mist_sfx");
    w.Videos("m_water_video", w4_z05_n120::kWaterVideos);
    // The wheel rails form a table of kWheelRails rows by two, and ElementName builds each
    // element's name from the pair of indexes. The pairs run row by row: (0, 0), (0, 1), (1, 0)
    // and so on.
    for (std::size_t i = 0; i < w4_z05_n120::kWheelRails; ++i)
        for (std::size_t j = 0; j < 2; ++j)
            w.Of(Kind::Rail, TVAIObject::ElementName("m_r_wheel", {i, j}));
    w.Unused({"m_water_panel", "m_transitionagekey_panel", "m_transitionagekey_panel_state", "m_irrigClosed_variable",
              "m_ai_chute", "m_interpolatorFadeIn", "m_interpolatorFadeOut", "m_sunGlare"});
    return w.String("m_gateCloseState", "closed").String("m_gateOpenState", "open").Done();
}

// Device 3 as a single row, for behaviours that read it through m_wheelState_variable without the
// rest of the irrigation. Path, value 2 and limit 3 equal what Irrigation writes for that device,
// so a change to one should be made in the other to keep the cases starting alike.
StateRow WheelState()
{
    return {.path = DevicePath(3), .kind = TVValueKind::U8, .value = std::int64_t{2}, .indexLimit = 3};
}

// This behaviour has sounds and the wheel state but no panel, and it is given the same location as
// the N070 case, 4, 1, 70. The key, not the location, tells the two apart in the table.
BehaviourCase Irri3Snd()
{
    NodeCaseWriter w = Writer(w4_z01_irri3snd::kKey, {4, 1, 70});
    w.Sound("m_roue_aube_sound").Sound("m_leftMech_sound").Sound("m_rightMech_sound");
    return w.Variable("m_wheelState_variable", WheelState()).Done();
}

BehaviourCase N050()
{
    NodeCaseWriter w = Writer(w4_z01_n050::kKey, {4, 1, 50});
    w.Panel("m_leftWheel_panel").Video("m_leftWheel_panel_state");
    return w.Variable("m_wheelState_variable", WheelState()).Done();
}

// The left wheel has three pictures, matching the limit of 3 in WheelState, so each wheel value
// has an index of its own. The right wheel has a single video.
BehaviourCase N060()
{
    NodeCaseWriter w = Writer(w4_z01_n060::kKey, {4, 1, 60});
    w.Panel("m_wheel_panel").Videos("m_wheel_panel_state", 3).Panel("m_rightWheel_panel").Video("m_rightWheel_panel_state");
    return w.Variable("m_wheelState_variable", WheelState()).Done();
}

// The small picture is a video and the big one an animated texture, so a test must look them up as
// different types. The m_nodeToGo elements hold 5, 1 and 10, which differs from this node's own
// location 4, 1, 10 only in the first number.
BehaviourCase N010()
{
    NodeCaseWriter w = Writer(w4_z01_n010::kKey, {4, 1, 10});
    w.Panel("m_smallFlyBy_panel").Video("m_smallFlyBy_panel_state");
    w.Panel("m_bigFlyBy_panel").Of(Kind::AnimatedTexture, "m_bigFlyBy_panel_state");
    return w.Number("m_nodeToGo[0]", "s32", "5").Number("m_nodeToGo[1]", "s32", "1").Number("m_nodeToGo[2]", "s32", "10").Done();
}

// Panels, textures, charging sounds and particle systems come in threes, one per flower, and must
// keep equal lengths; the spitting sound is single and shared. The minimum rate, 10, is half the
// maximum, 20, so the two ends can be told apart in a test.
BehaviourCase BigFlowers()
{
    NodeCaseWriter w = Writer(w4_z02_big_flowers::kKey, {4, 2, 10});
    w.Array(Kind::Panel, "m_flower_panel", 3).Array(Kind::AnimatedTexture, "m_flower_panel_state", 3);
    w.KeyFrames("m_flower_panel_state_kf", 3, 20).Sounds("m_flowerChargingSound", 3);
    w.Array(Kind::Particles, "m_particleSystem", 3).UnusedArray("m_renderer", 3);
    w.Number("m_fpsMin", "s32", "10").Number("m_fpsMax", "s32", "20").Number("m_startChargingFrame", "s32", "5");
    return w.Sound("m_flowerSpittingSound").Done();
}

// Only the water level is bound here, so Shaft isn't used. The level starts at 0 instead of
// Shaft's 4, and the row is given no index limit.
BehaviourCase Z06N030()
{
    NodeCaseWriter w = Writer(w4_z06_n030::kKey, {4, 6, 30});
    w.Variable("m_water_level", {.path = ShaftPath("water_level"), .kind = TVValueKind::U8, .value = std::int64_t{0}});
    return w.Panel("m_door_panel").Video("m_door_panel_state").Done();
}

// Names the state of level i "level" plus its number, so index 0 gives level0 and index 3 gives
// level3, and adds the default cube. The count comes from the node's kLevels constant, so new
// levels are named without an edit here.
NodeCaseWriter& LevelLayers(NodeCaseWriter& w)
{
    for (std::size_t i = 0; i < TVVudurirShaftNode::kLevels; ++i)
        w.String(TVAIObject::ElementName("m_state", {i}), "level" + std::to_string(i));
    return w.Of(Kind::Cube, "m_layer_default");
}

BehaviourCase Z06N070()
{
    NodeCaseWriter w = Writer(w4_z06_n070::kKey, {4, 6, 70});
    Shaft(w).Of(Kind::Hotspot, "m_hotspot_prec").Of(Kind::Hotspot, "m_hotspot_next");
    LevelLayers(w).Array(Kind::Geometry, "m_waterGeometry", TVVudurirShaftNode::kLevels);
    w.Panel("m_door_panel").Video("m_door_panel_state").Panel("m_evacuation_panel").Video("m_evacuation_panel_state");
    return w.Done();
}

// Two door panels share one rail, as do the two bar panels, so dragging a rail concerns a pair of
// pictures and not one.
BehaviourCase Z06N080()
{
    NodeCaseWriter w = Writer(w4_z06_n080::kKey, {4, 6, 80});
    Shaft(w).Array(Kind::Panel, "m_porte_panel", 2).Videos("m_porte_panel_state", 2).Of(Kind::Rail, "m_porte_r");
    // The first size of a two-dimensional array is the number of panels and the second the number
    // of pictures per panel. The first must therefore equal the length of the matching panel
    // array, here 2 and 2.
    w.Array(Kind::Panel, "m_barre_panel", 2).Array2D(Kind::Video, "m_barre_panel_state", 2, 2);
    w.Of(Kind::Rail, "m_barre_r").Panel("m_pompe_panel").Video("m_pompe_panel_state");
    w.Array(Kind::Panel, "m_chute_panel", 2).Videos("m_chute_panel_state", 2);
    w.Array(Kind::Panel, "m_hublot_panel", w4_z06_n080::kPortholes);
    w.Videos("m_hublot_panel_state", w4_z06_n080::kPortholePictures);
    return w.Unused({"m_cache_panel", "m_cache_panel_state", "m_outside_h"}).Done();
}

// The wheel has one panel and one video but kWheelRails rails, so tests need an element name to
// reach a particular rail. The cage has two panels, each with kBathyPictures videos.
BehaviourCase Z06N110()
{
    NodeCaseWriter w = Writer(w4_z06_n110::kKey, {4, 6, 110});
    Shaft(w).Array(Kind::Panel, "m_bathy", 2).Array2D(Kind::Video, "m_bathy_states", 2, w4_z06_n110::kBathyPictures);
    w.Panel("m_engrenage").Videos("m_engrenage_state", 2).Panel("m_roue_panel").Video("m_roue_panel_state");
    w.Array(Kind::Rail, "m_roue_rail", w4_z06_n110::kWheelRails).Panel("m_porte").Video("m_porte_state");
    for (std::string_view hotspot : {"m_h_to_120", "m_h_to_060", "m_h_to_290", "m_h_to_300"})
        w.Of(Kind::Hotspot, hotspot);
    return w.Sound("m_evacuation_sound").Done();
}

// The moving parts have unequal picture counts: eight for the cage, six for m_engr4, two for
// m_engr3 and the door, and one for m_engr2. The two levers have a panel, a video and a rail each.
BehaviourCase Z06N250()
{
    NodeCaseWriter w = Writer(w4_z06_n250::kKey, {4, 6, 250});
    Shaft(w).Panel("m_bathy_panel").Videos("m_bathy_panel_state", 8).Panel("m_engr2").Video("m_engr2_state");
    w.Panel("m_engr3").Videos("m_engr3_state", 2).Panel("m_engr4").Videos("m_engr4_state", 6);
    w.Panel("m_porte").Videos("m_porte_state", 2);
    w.Panel("m_manette_bathy").Video("m_manette_bathy_state").Of(Kind::Rail, "m_manette_bathy_r");
    w.Panel("m_manette_porte").Video("m_manette_porte_state").Of(Kind::Rail, "m_manette_porte_r");
    w.Array(Kind::Hotspot, "m_next_node_h", 2).Panel("m_evacuation").Video("m_evacuation_state");
    return w.Panel("m_ecoulement").Video("m_ecoulement_state").Done();
}

// The layer names cover kLevels levels, but the water geometry has its own count, kWaters. The two
// constants belong to different arrays and must not be swapped.
BehaviourCase Z06N290()
{
    NodeCaseWriter w = Writer(w4_z06_n290::kKey, {4, 6, 290});
    Shaft(w).Panel("m_drain_panel").Video("m_drain_panel_state").Of(Kind::Hotspot, "m_hotspot_prec");
    LevelLayers(w).Array(Kind::Geometry, "m_waterGeometry", w4_z06_n290::kWaters);
    return w.Unused({"m_evacuation", "m_evacuation_state"}).Done();
}

// Device 2 as a single row for behaviours that watch the cart through m_chariotState_variable.
// Value 4 and limit 6 repeat Irrigation's entry for the same device, and the limit equals the six
// cart videos of Z02N210 and Z02N220.
StateRow CartState()
{
    return {.path = DevicePath(2), .kind = TVValueKind::U8, .value = std::int64_t{4}, .indexLimit = 6};
}

// No typed member is added, so the case consists of names the node lists but leaves unused. The
// last array is four hotspots long.
BehaviourCase Z02N010()
{
    NodeCaseWriter w = Writer(w4_z02_n010::kKey, {4, 2, 10});
    w.Unused({"m_firstTimeInNodeVariable", "m_viduzi_deadVariable", "m_dozivaz_panel", "m_dozivaz_panel_state"});
    return w.UnusedArray("m_hotSpots", 4).Done();
}

BehaviourCase Z02N110()
{
    NodeCaseWriter w = Writer(w4_z02_n110::kKey, {4, 2, 110});
    w.Panel("m_wheel_panel").Videos("m_wheel_panel_state", 3).Panel("m_rightWheel_panel").Video("m_rightWheel_panel_state");
    return w.Variable("m_wheelState_variable", WheelState()).Done();
}

BehaviourCase Z02N201()
{
    NodeCaseWriter w = Writer(w4_z02_n201::kKey, {4, 2, 201});
    w.Variable("m_chariotState_variable", CartState());
    w.Variable("m_river3State_variable", {StreamPath(3), TVValueKind::Bool, true}).Of(Kind::Cube, "m_layerdefault");
    // One side yields two members with two different state strings. "Droit", for example, gives
    // m_layerCrochetDroit with "Droit" and m_layerCrochetDroit_r3off with "Droit_dry". With six
    // different strings, a mix-up of side or of stream state shows in the chosen layer. Stream 3
    // starts on, as in Irrigation.
    for (std::string_view side : {"Droit", "Centre", "Gauche"}) {
        const std::string member = "m_layerCrochet" + std::string(side);
        w.String(member, side).String(member + "_r3off", std::string(side) + "_dry");
    }
    return w.Done();
}

// Both rows have limits equal to their video counts: six for the cart, three for the trap. The
// trap starts at 1, whereas Irrigation starts the same path at 0, so expectations from the other
// cart cases don't carry over.
BehaviourCase Z02N210()
{
    NodeCaseWriter w = Writer(w4_z02_n210::kKey, {4, 2, 210});
    w.Panel("m_chariot_panel").Videos("m_chariot_panel_state", 6).Panel("m_rightTrap_panel").Videos("m_rightTrap_panel_state", 3);
    w.Variable("m_chariotState_variable", CartState());
    return w.Variable("m_trapState_variable", {.path = BlockPath(), .kind = TVValueKind::U8, .value = std::int64_t{1},
                                               .indexLimit = 3}).Done();
}

BehaviourCase Z02N220()
{
    NodeCaseWriter w = Writer(w4_z02_n220::kKey, {4, 2, 220});
    w.Panel("m_chariot_panel").Videos("m_chariot_panel_state", 6);
    return w.Variable("m_chariotState_variable", CartState()).Done();
}

BehaviourCase Z02N241()
{
    NodeCaseWriter w = Writer(w4_z02_n241::kKey, {4, 2, 241});
    w.Of(Kind::Rail, "m_chest_r").Of(Kind::Hotspot, "m_w4_z02_n242_hs").Panel("m_chest_panel").Video("m_chest_panel_state");
    w.KeyFrames("m_chest_panel_state_kf", 1, 12);
    // KeyFrames names its members as array elements even when there is one, but this node's member
    // has no index. The rename must follow KeyFrames, because MemberOf finds the entry by the name
    // that call gave it.
    MemberOf(w.Case(), "m_chest_panel_state_kf[0]").name = "m_chest_panel_state_kf";
    w.String("m_subnodeName", "w4_z02_n242");
    // The return location 4, 2, 241 is this case's own, so going back from the subnode named above
    // leads to the node that opened it.
    return w.Number("m_goBackWorld", "s32", "4").Number("m_goBackZone", "s32", "2").Number("m_goBackNode", "s32", "241").Done();
}

BehaviourCase SmallFlowers()
{
    NodeCaseWriter w = Writer(w4_z02_small_flowers::kKey, {4, 2, 20});
    w.Panel("m_flower_panel").Of(Kind::AnimatedTexture, "m_flower_panel_state");
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            // The frames are written by hand because the member has two indexes. The formula 2 +
            // 8i + 3j gives 2, 5, 8 for the first row, 10, 13, 16 for the second and 18, 21, 24
            // for the third. The nine values differ and rise, so a wrong row or column shows as a
            // wrong frame. The cast is needed because braces refuse to narrow an unsigned index.
            const std::string element = TVAIObject::ElementName("m_flower_panel_state_kf", {i, j});
            w.Variable(element, {"global.state.vudurir_flowers." + ObjectOf(element), TVValueKind::S32,
                                 std::int64_t{static_cast<std::int64_t>(2 + 8 * i + 3 * j)}});
        }
    return w.Number("m_fpsMin", "s32", "10").Number("m_fpsMax", "s32", "20").Done();
}

// Makes a boolean row from a complete path, for paths already built by GeneralPath or ShaftPath or
// held in a constant. The overload with three arguments builds the path from group and name.
StateRow Flag(std::string_view path, bool value)
{
    return {std::string(path), TVValueKind::Bool, value};
}

BehaviourCase Z04Mouth()
{
    NodeCaseWriter w = Writer(w4_z04_mouth::kKey, {4, 4, 10});
    w.Unused({"m_cinPanel", "m_glow_effect", "m_nextVisionVariable", "m_shaman_first_time_z04_n020Variable",
              "m_shaman_z04_n020Variable"});
    return w.UnusedArray("m_cinVideo", 4).Done();
}

// The shaman is present but the first-visit flag is false, so the case opens on a later visit. A
// test of the first meeting has to set that flag itself.
BehaviourCase Z04N020()
{
    NodeCaseWriter w = Writer(w4_z04_n020::kKey, {4, 4, 20});
    w.Panel("m_revavo_panel").Video("m_revavo_panel_state").Panel("m_shaman_panel").Video("m_shaman_panel_state");
    w.Array(Kind::Hotspot, "m_hotSpots", w4_z04_n020::kHotspots);
    w.Variable("m_isBathisphereBroken_Name", Flag(GeneralPath("is_bathisphere_broken"), true));
    w.Variable("m_isShaman_z04_n020_Name", Flag(GeneralPath("is_shaman_z04_n020"), true));
    w.Variable("m_isShaman_first_time_z04_n020_Name", Flag(GeneralPath("is_shaman_first_time_z04_n020"), false));
    w.Unused({"m_isShaman_z04_n090_Name", "m_is_shaman_hotel_n50_Name", "m_is_zizurodo_n130_Name"});
    return w.Number("m_liveActionMinPitch", "f32", "-20").Done();
}

// Starts with the dream puzzle finished, the shaman on his first visit and the door shut. The
// puzzle flag is the one that Z04N230 starts as false.
BehaviourCase Z04N050()
{
    NodeCaseWriter w = Writer(w4_z04_n050::kKey, {4, 4, 50});
    w.Panel("m_shaman_part1_panel").Video("m_shaman_part1_panel_state");
    w.Variable("m_dreamworld_puzzle_resolvedVariable", Flag(kDreamFinishedPath, true));
    w.Variable("m_shaman_first_time_z04_n050Variable", Flag(GeneralPath("is_shaman_first_time_z04_n050"), true));
    w.Variable("m_doorVariable", Flag(GeneralPath("is_z04_door_open"), false));
    w.Array(Kind::Panel, "m_door_panel", w4_z04_n050::kLeaves);
    // Rows are door leaves and columns are the views of a leaf, in step with the panel array of
    // kLeaves just above.
    w.Array2D(Kind::Video, "m_door_panel_state", w4_z04_n050::kLeaves, w4_z04_n050::kLeafViews);
    w.Array(Kind::Hotspot, "m_hotSpots", w4_z04_n050::kHotspots);
    w.Unused({"m_shaman_part2_panel", "m_shaman_part2_panel_state", "m_pauseCmd", "m_resumeCmd"});
    // The seven angles share the value 12.5, so this case can't show which of them the node used;
    // a test that depends on one must give it a value of its own.
    for (std::string_view f : {"m_liveActionMinPitch[0]", "m_liveActionMinPitch[1]", "m_liveActionMinPitch[2]",
                               "m_liveActionStartYaw[0]", "m_liveActionStartYaw[1]", "m_liveActionEndYaw[0]",
                               "m_liveActionEndYaw[1]"})
        w.Number(f, "f32", "12.5");
    return w.Number("m_liveActionNoRestrictionFrame", "s32", "40").Done();
}

// The shaman appears in two parts, each with its own panel, and the second part's video is the one
// named as a loop. Both flags start true, so the case opens on a first visit.
BehaviourCase Z04N090()
{
    NodeCaseWriter w = Writer(w4_z04_n090::kKey, {4, 4, 90});
    w.Panel("m_shaman_panel_part1").Panel("m_shaman_panel_part2").Video("m_shaman_video_part1");
    w.Video("m_shaman_video_part2_loop");
    w.Of(Kind::Hotspot, "m_h_to_w4_z04_n091").Of(Kind::Hotspot, "m_h_to_w4_z04_n092");
    w.Variable("m_is_shaman_z04_n090Variable", Flag(GeneralPath("is_shaman_z04_n090"), true));
    w.Variable("m_shaman_first_time_z04_n090Variable", Flag(GeneralPath("is_shaman_first_time_z04_n090"), true));
    w.Unused({"m_shaman_video_part1_tr_start", "m_shaman_video_part2_tr_end", "m_h_to_w4_z04_n050"});
    return w.Number("m_liveActionMinPitch", "f32", "-15").Number("m_liveActionNoRestrictionFrame", "s32", "7").Done();
}

// The puzzle flag is given as a literal path because its group isn't one of those covered by
// GeneralPath or ShaftPath. It starts true together with the first-visit flag.
BehaviourCase Z04N200()
{
    NodeCaseWriter w = Writer(w4_z04_n200::kKey, {4, 4, 200});
    w.Panel("m_shaman_panel").Video("m_shaman_panel_state").Array(Kind::Hotspot, "m_hotSpots", w4_z04_n200::kHotspots);
    w.Variable("m_guide_puzzle_resolvedVariable", Flag("global.state.3guides_puzzle.3guidesPuzzle_won", true));
    w.Variable("m_is_shaman_first_time_z04_n200", Flag(GeneralPath("is_shaman_first_time_z04_n200"), true));
    w.Of(Kind::Cube, "m_layerDefault").String("m_stateMasqueBas", "masque_bas");
    w.Unused({"m_liveActionFisishStartDream", "m_transition"});
    return w.Number("m_timeBeforeStart", "s32", "2").Number("m_orientationSpeed", "f32", "0.5").Done();
}

// The dream puzzle starts unfinished here, unlike in Z04N050, which reads the same path.
BehaviourCase Z04N230()
{
    NodeCaseWriter w = Writer(w4_z04_n230::kKey, {4, 4, 230});
    w.Variable("m_isDreamworldPuzzleFinish", Flag(kDreamFinishedPath, false));
    w.Of(Kind::Cube, "m_layerDefault").String("m_stateMasqueBas", "masque_bas");
    // The minimum yaw, 300, is larger than the maximum, 60, so a plain test of min <= yaw <= max
    // would accept nothing. The order matters: sorting the two numbers would describe a different
    // window.
    w.Number("m_MinPitch", "f32", "-30").Number("m_MaxPitch", "f32", "25").Number("m_MinYaw", "f32", "300");
    w.Number("m_MaxYaw", "f32", "60");
    w.Unused({"m_isGuidePuzzleFinish", "m_liveActionFisishStartDream", "m_isEnteringTheDreamWorld", "m_panelFullscreen",
              "m_videoFullscreen", "m_cmd_eye_glow"});
    return w.Number("m_timeBeforeStartDreamworld", "s32", "3").Done();
}

// Both flags start true, and both paths are also read by Z05N130 with the same start, so the two
// cases agree on the character's presence and the key puzzle's success.
BehaviourCase Z05N030()
{
    NodeCaseWriter w = Writer(w4_z05_n030::kKey, {4, 5, 30});
    w.Panel("m_zizurodo_panel").Video("m_zizurodo_panel_state");
    w.Variable("m_is_zizurodo_n130_variable", Flag(GeneralPath("is_zizurodo_n130"), true));
    return w.Variable("m_dozivaz_key_puzzle_is_resolvedVariable", Flag(kKeySuccessPath, true)).Done();
}

BehaviourCase Z05N050()
{
    NodeCaseWriter w = Writer(w4_z05_n050::kKey, {4, 5, 50});
    w.Panel("m_manette_panel").Video("m_manette_panel_video").Of(Kind::Rail, "m_rail");
    w.UnusedArray("m_dozivaz_panel", 2).UnusedArray("m_dozivaz_panel_state", 2).UnusedArray("m_hotSpots", 3);
    w.Unused({"m_dozivaz_n050", "m_w4_z06_n140_bridgeUp_variable", "m_doorOpen_sound", "m_doorClose_sound",
              "m_w4_z06_n030_n040_trappe_variable"});
    return w.Number("m_liveActionMinPitch", "f32", "-10").Done();
}

// One trap panel has two videos, one for closing and one for opening, so a test must check which
// of them plays, not just whether the panel is visible. The trap flag starts false.
BehaviourCase Z05N060()
{
    NodeCaseWriter w = Writer(w4_z05_n060::kKey, {4, 5, 60});
    w.Panel("m_manette_panel").Video("m_manette_panel_video");
    w.Panel("m_trappe_panel").Video("m_trappeFerme_video").Video("m_trappeOuvre_video");
    w.Panel("m_chutePanel").Video("m_chuteVideo").Panel("m_vortexPanel").Video("m_vortexVideo");
    for (std::string_view way : {"m_h_to_w4_z05_n040", "m_h_to_w4_z05_n070", "m_h_to_w4_z05_n080", "m_h_to_w4_z05_n090"})
        w.Of(Kind::Hotspot, way);
    w.Variable("m_w4_z06_n030_n040_trappe_variable", Flag(kTrapPath, false));
    // This member is bound to the same state as m_irrigation_z05 in Shaft and m_irrigClosedName in
    // Z05Stenope. It starts false here and in Shaft but true in Z05Stenope.
    w.Variable("m_irrigClosed_variable", Flag(ShaftPath("irrigation"), false));
    return w.String("m_layer_tete_remplie", "tete_remplie").Unused({"m_rail"}).Done();
}

BehaviourCase Z05N121()
{
    NodeCaseWriter w = Writer(w4_z05_n121::kKey, {4, 5, 121});
    w.Panel("m_luminouWin1_panel").Video("m_luminouWin1_panel_video");
    w.Unused({"m_AgeKeyWinState", "m_luminouReset_panel", "m_luminouReset_panel_video", "m_luminouWait_panel",
              "m_luminouWait_panel_video"});
    // The triple 4, 5, 120 is the location of the N120 case, the node this one returns to. The
    // elements are world, zone and node, in that order.
    return w.Number("m_prevNode[0]", "s32", "4").Number("m_prevNode[1]", "s32", "5").Number("m_prevNode[2]", "s32", "120").Done();
}

BehaviourCase Z05N130()
{
    NodeCaseWriter w = Writer(w4_z05_n130::kKey, {4, 5, 130});
    w.Panel("m_zizurodo_panel").Videos("m_zizurodo_panel_state", 2).Of(Kind::Hotspot, "m_h_w4_z05_n131");
    w.Variable("m_is_zizurodo_n130_variable", Flag(GeneralPath("is_zizurodo_n130"), true));
    w.Variable("m_is_zizurodo_first_time_n130_variable", Flag(GeneralPath("is_zizurodo_first_time_n130"), true));
    w.Variable("m_dozivaz_key_puzzle_is_resolvedVariable", Flag(kKeySuccessPath, true));
    w.Unused({"m_testPeronalityBeginVariable", "m_h_w4_z05_n030"});
    return w.Number("m_liveActionMinPitch", "f32", "-10").Done();
}

// The position starts at 0.25, away from both 0 and 1. The middle yaw, 50, is not halfway between
// 10 and 70: the first stretch spans 40 and the second 20, so a node that ignored the middle value
// would give other angles.
BehaviourCase Z05Stenope()
{
    NodeCaseWriter w = Writer(w4_z05_stenope::kKey, {4, 5, 140});
    w.Variable("m_stenopePosName", {std::string(kStenopePath), TVValueKind::F32, 0.25});
    w.Variable("m_irrigClosedName", Flag(ShaftPath("irrigation"), true));
    w.Panel("m_stenopePanel").Video("m_stenopeVideo").Of(Kind::Rail, "m_stenopeRail");
    w.Number("m_pitch", "f32", "-12").Number("m_yawStart", "f32", "10").Number("m_yawMid", "f32", "50");
    return w.Number("m_yawEnd", "f32", "70").Unused({"m_stenopeVideoOmbre"}).Done();
}

// Builds the path from group and name, so Flag("mainage_general", "is_shaman_n10", true) gives
// global.state.mainage_general.is_shaman_n10. The value must be passed: with two literals alone,
// the shorter overload would be chosen and the second literal would convert to true.
StateRow Flag(std::string_view group, std::string_view name, bool value)
{
    return {"global.state." + std::string(group) + "." + std::string(name), TVValueKind::Bool, value};
}

BehaviourCase RingBell()
{
    NodeCaseWriter w = Writer(w4_ring_bell::kKey, {4, 3, 20});
    w.Variable("m_isShamanN20", Flag("mainage_general", "is_shaman_n20", true));
    // The general delays run from 4000 to 8000 and the last ones from 1000 to 2000. The ranges
    // don't overlap, so a measured delay shows which pair it came from, and the 500 before the
    // sound lies below both.
    w.Number("m_timeBeforeRingBellMin", "s32", "4000").Number("m_timeBeforeRingBellMax", "s32", "8000");
    w.Number("m_timeBeforeRingBellLastMin", "s32", "1000").Number("m_timeBeforeRingBellLastMax", "s32", "2000");
    w.Number("m_timeBeforeStartSound", "s32", "500");
    return w.Of(Kind::Block, "m_commandBlock").Done();
}

BehaviourCase Bell()
{
    NodeCaseWriter w = Writer(w4_z03_bell::kKey, {4, 3, 20});
    w.Panel("m_bell_panel").Video("m_bell_video");
    // Loaded beside a ring-bell of its own name, as in the zone's node.
    return w.String("m_ringBellAi", "w4_z03_n020." + std::string(w4_ring_bell::kKey)).Done();
}

BehaviourCase Z03N010()
{
    NodeCaseWriter w = Writer(w4_z03_n010::kKey, {4, 3, 10});
    w.Panel("m_shaman_panel").Video("m_shaman_panel_state");
    w.Variable("m_isShaman_n10", Flag("mainage_general", "is_shaman_n10", true));
    w.UnusedArray("m_hotSpots", 2).Unused({"m_ringBellAi"});
    return w.Number("m_liveActionMinPitch", "f32", "0.5").Done();
}

BehaviourCase Z03N020()
{
    NodeCaseWriter w = Writer(w4_z03_n020::kKey, {4, 3, 20});
    w.Variable("m_isShaman_n20", Flag("mainage_general", "is_shaman_n20", true));
    w.Panel("m_corde").Video("m_corde_static");
    w.Array(Kind::Panel, "m_shaman_panel", 2).Array(Kind::AnimatedTexture, "m_shaman_panel_state", 2);
    w.Array(Kind::Panel, "m_bellPanel", 2).Videos("m_bellVideo", 2);
    for (int ring = 2; ring <= 5; ++ring) {
        // The four arrays are named m_cloche2_kf to m_cloche5_kf, so ring starts at 2 and not at
        // 0. Frames are 4 * ring + i: 8, 9, 10 for the first array, then 12 to 14, 16 to 18 and 20
        // to 22. The gap between arrays keeps the twelve frames distinct.
        const std::string member = "m_cloche" + std::to_string(ring) + "_kf";
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string element = TVAIObject::ElementName(member, {i});
            w.Variable(element, {"global.state.vudurir_bells." + ObjectOf(element), TVValueKind::S32,
                                 std::int64_t{ring * 4 + static_cast<std::int64_t>(i)}});
        }
    }
    return w.Unused({"m_ringBellAi"}).Done();
}

BehaviourCase Z03N021()
{
    NodeCaseWriter w = Writer(w4_z03_n021::kKey, {4, 3, 21});
    w.Array(Kind::Panel, "m_panel", 2).Videos("m_video", 2).Of(Kind::Rail, "m_rail");
    return w.Unused({"m_ringBellAi"}).Done();
}

// The shaman is present and the first-visit flag is false, the same later-visit start as in
// Z04N020. The three arrays differ in length: two panels, two videos, three hotspots.
BehaviourCase Z03N090()
{
    NodeCaseWriter w = Writer(w4_z03_n090::kKey, {4, 3, 90});
    w.Array(Kind::Panel, "m_shaman_panel", 2).Videos("m_shaman_panel_state", 2);
    w.Array(Kind::Hotspot, "m_hotSpot", 3).Panel("m_panelBol").Video("m_stateBol");
    w.Variable("m_is_shaman_n90", Flag("mainage_general", "is_shaman_n90", true));
    w.Variable("m_is_shaman_first_time_n90", Flag("mainage_general", "is_shaman_first_time_n90", false));
    return w.Number("m_liveActionMinPitch", "f32", "0.5").Done();
}

// The stored personality is a signed byte holding 1 and the node's guide is -2, so they don't
// match at the start. The negative number needs the s8 type; the dream guide type in Guides
// likewise starts at -1.
BehaviourCase Temple()
{
    NodeCaseWriter w = Writer(w4_z03_temple::kKey, {4, 3, 110});
    w.Variable("m_testPersonalityDoneName", Flag("personality_test", "player_personality_testDone", true));
    w.Variable("m_testPersonalityVarName",
               {"global.state.personality_test.player_personality_var", TVValueKind::S8, std::int64_t{1}});
    return w.Of(Kind::Hotspot, "m_subNodeHotspot").Number("m_guideAtNode", "s8", "-2").Done();
}

BehaviourCase Guides()
{
    NodeCaseWriter w = Writer(w4_z03_n050::kKey, {4, 3, 50});
    // The three guides have the same set of members, so the names are put together from the
    // guide's word: "wind" gives m_wind_guide_panel with two videos and m_wind_guide_cine_panel
    // with one. Only the fire guide also has an explanation panel, added after the loop.
    for (std::string_view guide : {"wind", "water", "fire"}) {
        const std::string g(guide);
        w.Panel("m_" + g + "_guide_panel").Videos("m_" + g + "_guide_panel_video", 2);
        w.Panel("m_" + g + "_guide_cine_panel").Video("m_" + g + "_guide_cine_video");
    }
    w.Panel("m_fire_guide_explanation_panel").Video("m_fire_guide_explanation_video");
    w.Panel("m_firefx_blow_panel").Video("m_firefx_blow_video").Panel("m_windfx_blow_panel").Video("m_windfx_blow_video");
    w.Panel("m_tissu_panel").Video("m_tissu_video").Panel("m_fireWaterBallPanel").Videos("m_fireWaterBallVideo", 3);
    for (std::string_view way : {"m_h_to_w4_z03_n051", "m_h_to_w4_z03_n060", "m_h_to_w4_z03_n070", "m_h_to_w4_z03_n080"})
        w.Of(Kind::Hotspot, way);
    w.Variable("m_isShamanHotel", Flag("mainage_general", "is_shaman_hotel_n50", true));
    w.Variable("m_isTestPersonalityBegin", Flag("mainage_general", "is_test_personality_begin_n50", false));
    w.Of(Kind::Geometry, "m_dreamSphere");
    for (std::string_view incense : {"m_insense_bubble", "m_insense_fire", "m_insense_polen"})
        w.Of(Kind::Geometry, incense);
    w.Of(Kind::Cube, "m_layer_default").String("m_podium_high", "podium_high").String("m_default", "default");
    w.Unused({"m_h_to_w4_z03_n040", "m_h_boule", "m_ombreArrivalPanel", "m_ombreArrivalVideo", "m_sky",
              "m_lsDreamworld", "m_journalWidget", "m_bubble_ps", "m_fire_ps", "m_testPersonalityAmulet",
              "m_testPersonalityHeadLine", "m_player_personality_type"});
    w.Number("m_timerBeforeBallStart", "s32", "3000").Number("m_liveActionMinPitch", "f32", "0.5");
    return w.Number("m_force_associated_guide_type", "s8", "-1").String("m_dreamworld", "dreamworld").Done();
}

// The rest frame of node k (1..24) is k + 1, every other key frame the
// videos' last: a ball shown at another node's frame, or at a travel's,
// stands out.
BehaviourCase Z06N061()
{
    using Board = w4_z06_n061;
    NodeCaseWriter w = Writer(Board::kKey, {4, 6, 61});
    w.Array(Kind::Panel, "m_ball_panel", Board::kBalls).Videos("m_ball_panel_state", Board::kBalls);
    for (std::size_t i = 0; i < Board::kKeyFrames; ++i) {
        // The position in kRestKeyFrames is the node number, so the search starts at 1 and leaves
        // out entry 0, which is no node. If key frame i stands at position 5, the frame is 5 + 1 =
        // 6. A key frame not found from position 1 on, one that stands only at entry 0 included,
        // gets the last video frame.
        const auto rest = std::find(Board::kRestKeyFrames.begin() + 1, Board::kRestKeyFrames.end(), i);
        const std::int64_t frame = rest != Board::kRestKeyFrames.end() ? rest - Board::kRestKeyFrames.begin() + 1
                                                                        : std::int64_t{kCaseVideoFrames};
        const std::string element = TVAIObject::ElementName("m_ball_panel_kf", {i});
        // The frames go under the board's own state group, which is why they are written with
        // Variable and a full path instead of relying on the layout's key group.
        w.Variable(element, {"global.state.revavokey_board." + ObjectOf(element), TVValueKind::S32, frame});
    }
    w.Array(Kind::Geometry, "m_node_panel", Board::kNodes).Array(Kind::Geometry, "m_link_panel", Board::kLinks);
    w.Panel("m_door_panel").Videos("m_door_panel_state", 2).Panel("m_resetButton_panel").Video("m_resetButton_panel_state");
    w.Panel("m_success_white").UnusedArray("m_goodSolution_variable", 6);
    // The unused solutions are a table of ten rows by six, listed as ten arrays of six because
    // UnusedArray takes a single length.
    for (std::size_t i = 0; i < 10; ++i)
        w.UnusedArray(TVAIObject::ElementName("m_possibleSolutions_variable", {i}), 6);
    w.Unused({"m_numGoodSolutionsByPlayer_variable", "m_isRevavoKeyVisited_variable", "m_isPuzzleSolved_variable",
              "m_success_interpolator"});
    w.UnusedArray("m_sounds", 5);
    // The way back is 4, 6, 60, the location of the Z06N060 case, whereas the subnode itself sits
    // at 61.
    return w.Number("m_goBackWorld", "s32", "4").Number("m_goBackZone", "s32", "6").Number("m_goBackNode", "s32", "60").Done();
}

StateRow LiveFlag(std::string_view name, bool value)
{
    return {"global.state.live_action_main_age." + std::string(name), TVValueKind::Bool, value};
}

// One row shared by Z06N010, Z06N020 and Z06N140, so those three cases open with the bridge up.
// Changing the value here changes the start of each of them.
StateRow BridgeUp()
{
    return Flag(GeneralPath("w4_z06_n140_bridgeUp"), true);
}

// The lever state is a signed byte and not a flag, and it starts at -1, which is neither 0 nor 1.
// Z06N160 and Z06N161 share it, so a test that wants a particular lever position should set the
// row explicitly.
StateRow LeverPulled()
{
    return {std::string(kLeverPulledPath), TVValueKind::S8, std::int64_t{-1}};
}

// Shared by Z06N200 and Z06N220, which both start the dream state at 0 as a 32-bit number.
StateRow DreamState()
{
    return {std::string(kDreamStatePath), TVValueKind::S32, std::int64_t{0}};
}

BehaviourCase Z06N010()
{
    NodeCaseWriter w = Writer(w4_z06_n010::kKey, {4, 6, 10});
    w.Variable("m_w4_z06_n140_bridgeUp", BridgeUp());
    return w.Panel("m_pont_panel").Videos("m_pont_panel_state", 2).Done();
}

// The shaft row here has the same path and true start as Shaft's m_bathy_state. Only that one is
// bound, so the shaft's other six variables are absent from this case.
BehaviourCase Z06N020()
{
    NodeCaseWriter w = Writer(w4_z06_n020::kKey, {4, 6, 20});
    w.Panel("m_pont_panel").Video("m_pontDescend_panel_video").Panel("m_bobine_panel").Video("m_bobine_panel_state");
    w.Of(Kind::Rail, "m_bobine_r").Of(Kind::Hotspot, "m_h_to_w4_z06_n140");
    w.Variable("m_w4_z06_n140_bridgeUp", BridgeUp());
    w.Variable("m_bathy_state", {ShaftPath("bathysphere"), TVValueKind::Bool, true});
    return w.Panel("m_bathy_panel").Videos("m_bathy_panel_state", 2).Done();
}

BehaviourCase Z06N140()
{
    NodeCaseWriter w = Writer(w4_z06_n140::kKey, {4, 6, 140});
    w.Variable("m_w4_z06_n140_bridgeUp", BridgeUp());
    w.Of(Kind::Cube, "m_layer_default").Of(Kind::Hotspot, "m_h_to_w4_z06_n020");
    return w.String("m_layer_PontBas", "pont_bas").String("m_layer_PontHaut", "pont_haut").Done();
}

// The puzzle starts unsolved and the dream world unvisited. The two layer strings are in index
// order, closed at 0 and open at 1.
BehaviourCase Z06N060()
{
    NodeCaseWriter w = Writer(w4_z06_n060::kKey, {4, 6, 60});
    w.Variable("m_dreamworld_variable", Flag("vudurir_puzzle_visited", "m_dreamworld_visited", false));
    w.Variable("m_isPuzzleSolved_variable", Flag(kMemoriesSolvedPath, false));
    w.Of(Kind::Hotspot, "m_doorHotspot").Array(Kind::Hotspot, "m_puzzleHotspot", 2);
    w.String("m_state[0]", "memories_closed").String("m_state[1]", "memories_open");
    // The layer states are the default cube's.
    w.Bare(Kind::Cube, "layer_default");
    return w.Of(Kind::Model, "m_memories02AnimMac").Of(Kind::Clip, "m_memories02AnimClip").Done();
}

BehaviourCase Z06N160()
{
    NodeCaseWriter w = Writer(w4_z06_n160::kKey, {4, 6, 160});
    w.Panel("m_trappe_panel").Video("m_trappe_panel_video").Panel("m_poignee_panel").Video("m_poignee_panel_state");
    w.Variable("m_w4_z06_n210_manette_pulled_variable", LeverPulled());
    w.Of(Kind::Cube, "m_layer").String("m_state[0]", "pulled").String("m_state[1]", "not_pulled");
    return w.Unused({"m_poignee_r", "m_cinematic_current_node_has_already_playedVariable"}).Done();
}

BehaviourCase Z06N161()
{
    NodeCaseWriter w = Writer(w4_z06_n161::kKey, {4, 6, 161});
    w.Panel("m_ach_panel").Videos("m_ach_panel_state", 2);
    w.Variable("m_cinematic_current_node_has_already_playedVariable", LiveFlag("cinematic_w4_z06_n161_has_played", true));
    return w.Variable("m_w4_z06_n210_manette_pulled_variable", LeverPulled()).Done();
}

BehaviourCase Z06N200()
{
    NodeCaseWriter w = Writer(w4_z06_n200::kKey, {4, 6, 200});
    w.Panel("m_yee_panel").Videos("m_yee_panel_state", w4_z06_n200::kViduziVideos);
    // The visit count, 3, and the first-time flag, true, are independent rows. Changing one with
    // SetState leaves the other as it is, so a test of a given visit should set both.
    w.Variable("m_number_times_in_this_nodeVariable", {"global.state.live_action_main_age.number_visits_w4_z06_n200",
                                                        TVValueKind::U8, std::int64_t{3}});
    w.Variable("m_firstTimeInNodeVariable", LiveFlag("firstTimeInNode_w4_z06_n200", true));
    w.Variable("m_viduzi_deadVariable", Flag(kViduziDeadPath, false)).Variable("m_dream_state_var", DreamState());
    w.Of(Kind::Geometry, "m_memory_globe").Of(Kind::Interpolator, "m_memory_globe_i");
    return w.UnusedArray("m_hotSpots", 2).Done();
}

// The first-time flag starts false and the final puzzle at 0, so the case opens on a later visit
// with the puzzle not advanced. Live panels, rail panels, rails and hotspots come in pairs.
BehaviourCase Z06N210()
{
    NodeCaseWriter w = Writer(w4_z06_n210::kKey, {4, 6, 210});
    w.Array(Kind::Panel, "m_live_panel", 2).Array2D(Kind::Video, "m_live_panel_state", 2, w4_z06_n210::kLiveVideos);
    w.Array(Kind::Panel, "m_rail_panel", 2).Videos("m_rail_panel_state", 2).Array(Kind::Rail, "m_rail", 2);
    w.Array(Kind::Hotspot, "m_hotSpots", 2).Variable("m_firstTimeInNodeVariable", LiveFlag("firstTimeInNode_w4_z06_n210", false));
    w.Variable("m_viduzi_deadVariable", Flag(kViduziDeadPath, false));
    w.Variable("m_final_puzzle", {std::string(kFinalPuzzlePath), TVValueKind::S32, std::int64_t{0}});
    w.Panel("m_black").Of(Kind::Geometry, "m_memory_globe").Of(Kind::Interpolator, "m_memory_globe_i");
    w.Unused({"m_ending_full_panel", "m_ending_full_panel_state", "m_live_mask_panel", "m_live_mask_panel_state",
              "m_mask_panel", "m_mask_panel_state", "w4_z06_n210_manette_pulled", "m_fade_interpolator",
              "m_rail_panel_state_kf"});
    // The bulbs and the ambient sounds are given by plain object names instead of m_ members,
    // hence the Bare calls. The bulb numbers run from 1 to 4, not from 0.
    for (int bulb = 1; bulb <= 4; ++bulb)
        w.Bare(Kind::Geometry, "lightflare_bulb" + std::to_string(bulb));
    for (std::string_view sound : {"Amb_TO_Kitchen_RT_LP", "Amb_TO_Night_Ins_Far_LP", "Amb_TO_Wind_Night_LP"})
        w.BareSound(sound);
    return w.Number("m_timer_total_length", "s32", "12000").Done();
}

BehaviourCase Z06N220()
{
    NodeCaseWriter w = Writer(w4_z06_n220::kKey, {4, 6, 220});
    w.Variable("m_dream_state_var", DreamState());
    w.Of(Kind::Geometry, "m_memory_globe").Of(Kind::Interpolator, "m_memory_globe_i");
    return w.Unused({"m_mask_h", "m_cmd_eye_glow"}).Done();
}

// The three flags start true: first visit, bathysphere broken and personality test done. The
// broken flag has the same path and start as in Z04N020.
BehaviourCase Z06N230()
{
    NodeCaseWriter w = Writer(w4_z06_n230::kKey, {4, 6, 230});
    w.Variable("m_first_time_n230", LiveFlag("firstTimeInNode_w4_z06_n230", true));
    w.Variable("m_bathysphereExplosion_variable", Flag(GeneralPath("is_bathisphere_broken"), true));
    w.Variable("m_personality_done", Flag("personality_test", "player_personality_testDone", true));
    w.Panel("m_revavo_panel").Video("m_revavo_panel_state").Array(Kind::Hotspot, "m_hotSpots", w4_z06_n230::kHotspots);
    return w.Number("m_liveActionMinPitch", "f32", "-25").Done();
}

BehaviourCase Z06N240()
{
    NodeCaseWriter w = Writer(w4_z06_n240::kKey, {4, 6, 240});
    w.Panel("m_manivelle_panel").Video("m_manivelle_panel_video").Of(Kind::Rail, "m_r_poignee");
    w.Unused({"m_trappe_panel", "m_trappe_panel_state"});
    return w.Number("m_railGrabState", "s32", "1").Number("m_railContextualState", "s32", "2").Done();
}

// Pairs each behaviour's key with the function that builds its case. The functions sit in an
// unnamed namespace, so a new builder can't be reached from outside until it has an entry here;
// VudurirNodeCase and VudurirNodeKeys both read this table. It is filled once, on the first call,
// and holds functions rather than finished cases.
const CaseMakers& Makers()
{
    static const CaseMakers makers = {
        {w4_z01_n070::kKey, N070},         {w4_z02_n160::kKey, N160},       {w4_z02_n190::kKey, N190},
        {w4_z02_n200::kKey, N200},         {w4_z02_n290::kKey, N290},       {w4_z02_n300::kKey, N300},
        {w4_z05_n120::kKey, N120},         {w4_z01_irri3snd::kKey, Irri3Snd}, {w4_z01_n050::kKey, N050},
        {w4_z01_n060::kKey, N060},         {w4_z01_n010::kKey, N010},       {w4_z02_big_flowers::kKey, BigFlowers},
        {w4_z06_n030::kKey, Z06N030},      {w4_z06_n070::kKey, Z06N070},    {w4_z06_n080::kKey, Z06N080},
        {w4_z06_n110::kKey, Z06N110},      {w4_z06_n250::kKey, Z06N250},    {w4_z06_n290::kKey, Z06N290},
        {w4_z02_n010::kKey, Z02N010},      {w4_z02_n110::kKey, Z02N110},    {w4_z02_n201::kKey, Z02N201},
        {w4_z02_n210::kKey, Z02N210},      {w4_z02_n220::kKey, Z02N220},    {w4_z02_n241::kKey, Z02N241},
        {w4_z02_small_flowers::kKey, SmallFlowers},
        {w4_z04_mouth::kKey, Z04Mouth},    {w4_z04_n020::kKey, Z04N020},    {w4_z04_n050::kKey, Z04N050},
        {w4_z04_n090::kKey, Z04N090},      {w4_z04_n200::kKey, Z04N200},    {w4_z04_n230::kKey, Z04N230},
        {w4_z05_n030::kKey, Z05N030},      {w4_z05_n050::kKey, Z05N050},    {w4_z05_n060::kKey, Z05N060},
        {w4_z05_n121::kKey, Z05N121},      {w4_z05_n130::kKey, Z05N130},    {w4_z05_stenope::kKey, Z05Stenope},
        {w4_ring_bell::kKey, RingBell},    {w4_z03_bell::kKey, Bell},       {w4_z03_n010::kKey, Z03N010},
        {w4_z03_n020::kKey, Z03N020},      {w4_z03_n021::kKey, Z03N021},    {w4_z03_n090::kKey, Z03N090},
        {w4_z03_temple::kKey, Temple},     {w4_z03_n050::kKey, Guides},
        {w4_z06_n061::kKey, Z06N061},
        {w4_z06_n010::kKey, Z06N010},      {w4_z06_n020::kKey, Z06N020},    {w4_z06_n140::kKey, Z06N140},
        {w4_z06_n060::kKey, Z06N060},      {w4_z06_n160::kKey, Z06N160},    {w4_z06_n161::kKey, Z06N161},
        {w4_z06_n200::kKey, Z06N200},      {w4_z06_n210::kKey, Z06N210},    {w4_z06_n220::kKey, Z06N220},
        {w4_z06_n230::kKey, Z06N230},      {w4_z06_n240::kKey, Z06N240},
    };
    return makers;
}

}  // namespace

// Devices are numbered from 1, so device 3 reads kSlots[2]. The argument must be 1 to 4. Device
// 2's block has a slot of its own and is reached through BlockPath instead.
std::string DevicePath(int device)
{
    constexpr TVStateSlot kSlots[] = {vudurir_slots::kDevice1, vudurir_slots::kDevice2, vudurir_slots::kDevice3,
                                      vudurir_slots::kDevice4};
    return PathOf(kSlots[device - 1]);
}

// Joins a name to the age's general group, so "is_z04_door_open" becomes
// global.state.mainage_general.is_z04_door_open. The name is used as given, and its spelling must
// match the state's exactly.
std::string GeneralPath(std::string_view name)
{
    return "global.state.mainage_general." + std::string(name);
}

// The shaft's states live under the group bathysphere_puzzle, so "drain" becomes
// global.state.bathysphere_puzzle.drain. The inflow from stream 7 isn't in this group; its path
// comes from StreamPath(7).
std::string ShaftPath(std::string_view name)
{
    return "global.state.bathysphere_puzzle." + std::string(name);
}

std::string BlockPath()
{
    return PathOf(vudurir_slots::kDevice2Block);
}

// Streams count from 1, so stream 7 reads entry 6 of kStreams. The number must be at least 1: the
// subtraction is done before the cast, and 0 would turn into a huge unsigned index.
std::string StreamPath(int stream)
{
    return PathOf(vudurir_slots::kStreams[static_cast<std::size_t>(stream - 1)]);
}

// Hands the case back by value, so a test can change its rows without touching the case another
// test gets for the same key.
BehaviourCase VudurirNodeCase(std::string_view key)
{
    return CaseOf(Makers(), key);
}

std::vector<std::string_view> VudurirNodeKeys()
{
    return KeysOf(Makers());
}

// The trace adds the key to the message of a failed check inside the loop, so a failure in a long
// list names its behaviour.
void ExpectCasesBindQuietly(std::span<const std::string_view> keys)
{
    for (std::string_view key : keys) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(VudurirNodeCase(key));
    }
}

// The table of disturbed variants is derived from the same base case they are run against, so the
// base is built once per key and kept constant.
void RunCasesRobustness(std::span<const std::string_view> keys)
{
    for (std::string_view key : keys) {
        SCOPED_TRACE(key);
        const BehaviourCase base = VudurirNodeCase(key);
        RunRobustnessTable(base, RobustnessTable(base), [](BehaviourTestBed& bed, const RobustnessCase& robustness) {
            // One variant has an extra demand: it must leave at least one warning. The match is by
            // exact name, so if that variant is renamed in the table this text has to follow, or
            // the check no longer runs.
            if (robustness.name == "members of another class") {
                EXPECT_GT(bed.Warnings(), 0u);
            }
        });
    }
}

// Changes the starting value of a row already in the case and keeps the row's kind. For a boolean
// row the number is reduced to true or false, so SetState(c, StreamPath(3), 0) turns stream 3 off,
// while SetState(c, BlockPath(), 2) stores 2. Without the branch, a boolean row would hold an
// integer.
void SetState(BehaviourCase& c, const std::string& path, std::int64_t value)
{
    StateRow& row = StateOf(c, path);
    if (row.kind == TVValueKind::Bool)
        row.value = value != 0;
    else
        row.value = value;
}

// Takes the member name as written in the builders; ObjectOf turns it into the name of the object
// in the bed. The result is passed on unchecked, unlike in the yes-or-no helpers below.
TVRail* RailNamed(BehaviourTestBed& bed, std::string_view member)
{
    return bed.Find<TVRail>(ObjectOf(member));
}

// A video that isn't found counts as not playing. A test expecting false therefore also passes on
// a misspelt member, so it helps to have seen true for the same name first.
bool Playing(BehaviourTestBed& bed, std::string_view videoMember)
{
    TVVideo* video = VideoNamed(bed, videoMember);
    return video != nullptr && video->IsPlaying();
}

// Tells whether the video is set to loop, which is a separate question from whether it is playing.
// As in Playing, a video that isn't found gives false.
bool Looping(BehaviourTestBed& bed, std::string_view videoMember)
{
    TVVideo* video = VideoNamed(bed, videoMember);
    return video != nullptr && video->Looping();
}

// Looks the object up as a TVDrawable, the general type, so one helper serves different kinds of
// drawn objects. False means hidden or not found.
bool VisibleOn(BehaviourTestBed& bed, std::string_view drawableMember)
{
    auto* drawable = bed.Find<TVDrawable>(ObjectOf(drawableMember));
    return drawable != nullptr && drawable->IsVisible();
}

// Sounds are asked of the bed's recording sound system and not through Find, but the member name
// is turned into an object name in the same way.
RecordingSound* SoundOf(BehaviourTestBed& bed, std::string_view member)
{
    return bed.sound.Sound(ObjectOf(member));
}

bool SoundPlaying(BehaviourTestBed& bed, std::string_view member)
{
    RecordingSound* sound = SoundOf(bed, member);
    return sound != nullptr && sound->IsPlaying();
}

}  // namespace vt::gametest::vudurir
