/*
 * Builds the sample node behind each Vizev behaviour key: its location, its objects, its numbers
 * and the state variables it binds. Each maker chains calls on a NodeCaseWriter and ends with
 * Done, which hands back the finished BehaviourCase. The makers sit in one table, and both
 * VizevNodeCase and VizevNodeKeys read it, so a new entry reaches every test that walks the keys.
 * Tests may change the returned case before loading it. Once it is loaded, FrameOf and GlowOf look
 * objects up in the test bed by manifest member name.
 */
#include "tests/game/ages/vizev/vizev_node_case.h"

#include <gtest/gtest.h>

#include <map>

#include "core/loading/node_loader.h"
#include "game/ages/vizev/conductor_glows.h"
#include "game/ages/vizev/elevator_nodes.h"
#include "game/ages/vizev/zone01_nodes.h"
#include "game/ages/vizev/zone02_nodes.h"
#include "game/ages/vizev/tutorial_device.h"
#include "game/ages/vizev/zone03_prison_door_nodes.h"
#include "tests/game/support/node_case_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {

namespace {

using Kind = NodeCaseWriter::Kind;

// The node cases' objects: 30-frame videos and rails of three points.
NodeCaseWriter Writer(std::string_view key, TVNodeLocation node)
{
    NodeCaseWriter::Layout layout;
    layout.railPoints = {0.0f, 0.5f, 1.0f};
    return NodeCaseWriter(key, node, std::move(layout));
}

StateRow Flag(std::string_view path, bool value) { return {std::string(path), TVValueKind::Bool, value}; }
// The number travels as a 64-bit integer, and the kind beside it says that the state variable is
// an S8. States of another width need their row written out, as the statuette's S32 does.
StateRow Power(std::string_view path, std::int64_t value) { return {std::string(path), TVValueKind::S8, value}; }

// The three consoles start out different: the garden is on with power 2, the docking console is on
// with power 0, and the nearest one is off with power 0. Tests that need another mix override
// these rows.
BehaviourCase ConductorGlows()
{
    NodeCaseWriter w = Writer(w3_z02_n202::kKey, {3, 2, 202});
    w.Glows("m_glowGardenConductor", w3_z02_n202::kGardenConductors);
    w.Glows("m_glowDockingConductor", w3_z02_n202::kDockingConductors);
    w.Glows("m_glowNearestConductor", w3_z02_n202::kNearestConductors);
    // Panels and videos are made from the same count, so each cable panel has a state video with
    // the same index.
    w.Panels("m_cable_panel", w3_z02_n202::kCablePanels).Videos("m_cable_panel_state", w3_z02_n202::kCablePanels);
    for (std::string_view glow : {"m_glowGardenCables", "m_glowDockingCables", "m_glowNearestCables", "m_glowFuse",
                                  "m_glowMusicalInstrument", "m_glowElevator", "m_glowFigurines"})
        w.Glow(glow);
    w.Variable("m_gardenPower_variable", Power(kGardenPowerPath, 2));
    w.Variable("m_dockingPower_variable", Power(kDockingPowerPath, 0));
    w.Variable("m_nearestPower_variable", Power(kNearestPowerPath, 0));
    w.Variable("m_gardenConsoleOn_variable", Flag(kGardenOnPath, true));
    w.Variable("m_dockingConsoleOn_variable", Flag(kDockingOnPath, true));
    w.Variable("m_nearestConsoleOn_variable", Flag(kNearestOnPath, false));
    w.Variable("m_fuseState_variable", Flag(kBreakerPath, true));
    w.Variable("m_selectorState_variable", Flag(kSelectorPath, true));
    // Numbers are written as text next to their type name. Taking them from the game's own
    // constants keeps the case in step when a delay or speed is changed there.
    w.Number("m_timeToStart", "s32", std::to_string(kGlowStartDelay));
    for (std::string_view speed : {"m_garden_fade_speed", "m_docking_fade_speed", "m_nearest_fade_speed"})
        w.Number(speed, "s32", std::to_string(kConductorSpeed));
    for (std::string_view speed : {"m_fuse_fade_speed", "m_muse_fade_speed", "m_elevator_fade_speed",
                                   "m_figurines_fade_speed"})
        w.Number(speed, "s32", std::to_string(kConsumerSpeed));
    return w.Done();
}

// Both charges start set, the stone as a Bool and the statuette as an S32 of 1, so a test that
// wants an unlit row has to clear them itself.
BehaviourCase TutorialDevice()
{
    NodeCaseWriter w = Writer(w3_tutorial_device::kKey, {3, 2, 52});
    w.Variable("m_n052_pierre_charged", Flag(kStoneChargedPath, true));
    w.Variable("m_n052_statuette_charged", {std::string(kStatuetteChargedPath), TVValueKind::S32, std::int64_t{1}});
    w.Panel("m_manivelle_panel").Video("m_manivelle_panel_video").Of(Kind::Rail, "m_manivelle_rail");
    // The two pedestal videos must be animated textures: the tests look the descent up by that
    // type, and a plain video in its place is the bad binding that one of them checks. The crank's
    // video is a plain one.
    w.Panel("m_socle_panel").Of(Kind::AnimatedTexture, "m_socle_panel_video_monte").Of(Kind::AnimatedTexture, "m_socle_panel_video_descend");
    w.Of(Kind::Rail, "m_socle_rail").Glow("m_pierre_charged").Glow("m_statuette_charged_glow").Glow("m_statuette_charged_lo");
    w.Glow("m_energy_transfer").Number("m_energy_fade_speed", "s32", std::to_string(kDeviceFadeSpeed));
    // These members all get the same 3, and the next group the same 0.25. A test that has to tell
    // two of them apart by value must set them itself.
    for (std::string_view number : {"m_delay1_final", "m_delay2_final", "m_Last_ID", "m_energy_fade_method",
                                    "m_TimerLength"})
        w.Number(number, "s32", "3");
    for (std::string_view number : {"m_shake_time", "m_shakeAmplitude", "m_shakeFrequency", "m_shakeTheta",
                                    "m_shakeChaos"})
        w.Number(number, "f32", "0.25");
    return w.UnusedArray("m_sounds", w3_tutorial_device::kSounds).Unused({"m_choc_command_block"}).Done();
}

// The sub-node is split into its world, zone and node numbers from kBookSubNode, the same constant
// the test passes as the previous node. Typing the numbers here instead could let the two drift
// apart.
BehaviourCase CircuitBook()
{
    NodeCaseWriter w = Writer(w3_circuit_book_open::kKey, {3, 2, 150});
    w.Panel("m_bookPanel").Video("m_bookPanelStateOpen").Video("m_bookPanelStateClose");
    w.Number("m_bookSubNodeW", "s32", std::to_string(kBookSubNode.world));
    w.Number("m_bookSubNodeZ", "s32", std::to_string(kBookSubNode.zone));
    w.Number("m_bookSubNodeN", "s32", std::to_string(kBookSubNode.node));
    for (std::string_view number : {"m_bookLookAtPitch", "m_bookLookAtYaw", "m_bookLookAtSpeed"})
        w.Number(number, "f32", "12");
    return w.Done();
}

BehaviourCase Rockship()
{
    NodeCaseWriter w = Writer(w3_rockship::kKey, {3, 2, 202});
    w.Panel("m_rockship_panel").Videos("m_RockShipState", w3_rockship::kLevels);
    // The level starts at 2, the one level that also fills the bridge panel. The limit is 9, which
    // for this one-based level is still a good value; for the zero-based lever in TutorialLever
    // the limit of 2 is already the first bad one.
    w.Variable("m_rockship_level", {.path = std::string(kRockshipLevelState), .kind = TVValueKind::S8,
                                    .value = std::int64_t{2}, .indexLimit = 9});
    return w.Panel("m_bridgePanel").Video("m_bridgePanelState").Done();
}

// Shares node 3/2/202 with ConductorGlows and Rockship. That is no clash, because cases are looked
// up by behaviour key and not by location.
BehaviourCase TutorialLever()
{
    NodeCaseWriter w = Writer(w3_z02_tutor_state::kKey, {3, 2, 202});
    w.Panel("m_leverPanel").Videos("m_leverPanelStates", w3_z02_tutor_state::kLeverPositions);
    w.Variable("m_leverPosVariable", {.path = std::string(kGardenLeverPath), .kind = TVValueKind::S8,
                                      .value = std::int64_t{1}, .indexLimit = 2});
    w.Glow("m_stElmoGeometry").Number("m_crystalDecayRate", "f32", "0.5");
    return w.Unused({"m_crystalPowerVariable"}).Done();
}

// One shared row for the cases that bind the elevator state, so they all start at the same middle
// level.
StateRow Elevator() { return {std::string(kElevatorPath), TVValueKind::U8, std::int64_t{kElevatorMiddleLevel}}; }

// Serves two keys that stand in the same node and have the same manifest members. A member added
// here therefore appears in both cases.
BehaviourCase ControlPanel(std::string_view key, TVNodeLocation node)
{
    NodeCaseWriter w = Writer(key, node);
    w.Panel("m_asccontrole_panel").Video("m_asccontrole_panel_state").KeyFrame("m_asccontrole_panel_state_kf_neutral", KeyFrameAt(4));
    w.Variable("m_global_elevator_stateVariable", Elevator());
    w.UnusedArray("m_joyride_panel", 2).UnusedArray("m_joyride_panel_state", 2);
    // Three names with two elements each make six numbers, from m_world_to_go[0] to
    // m_node_to_go[1], all with the value 3.
    for (std::string_view number : {"m_world_to_go", "m_zone_to_go", "m_node_to_go"})
        for (std::size_t i = 0; i < 2; ++i)
            w.Number(TVAIObject::ElementName(number, {i}), "s32", "3");
    return w.Done();
}

// The call nodes differ only in key, location and the hotspot that leads into the elevator, so
// those are the parameters and the rest is common.
BehaviourCase CallNode(std::string_view key, TVNodeLocation node, std::string_view hotspot)
{
    NodeCaseWriter w = Writer(key, node);
    w.Variable("m_elevator_state_variable", Elevator());
    w.Panel("m_callbutton_panel").Video("m_callbutton_panel_state").Hotspot(hotspot);
    // KeyFrameAt is passed as a function and gives each element its own frame: element 0 gets 2
    // and element 1 gets 5.
    w.Panels("m_ascenseur_panel", 2).Videos("m_ascenseur_panel_state", 2).KeyFrames("m_ascenseur_panel_state_kf", 2, KeyFrameAt);
    w.UnusedArray("m_callbutton_sound", 2);
    return w.Done();
}

const CaseMakers& Makers()
{
    // Built once, on the first call, and then kept for the whole run. The entries hold functions
    // rather than finished cases, so a node is written only when its maker is called, and one
    // test's changes do not reach another's case.
    static const CaseMakers makers = {
        {w3_ascenseur::kKey, [] { return ControlPanel(w3_ascenseur::kKey, {3, 1, 200}); }},
        {w3_z01_n200::kKey, [] { return ControlPanel(w3_z01_n200::kKey, {3, 1, 200}); }},
        {w3_ascenseur_static::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_ascenseur_static::kKey, {3, 2, 10});
             w.Panel("m_elevator_panel").Video("m_elevator_panel_state");
             w.Variable("m_global_elevator_stateVariable", Elevator());
             return w.Number("m_elevator_present_level", "s32", "1").Done();
         }},
        {w3_z01_n100::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z01_n100::kKey, {3, 1, 100});
             w.Panel("m_ascenseur_panel").Video("m_ascenseur_panel_video_static");
             return w.Variable("m_global_elevator_state", Elevator()).Done();
         }},
        {w3_z01_n190::kKey, [] { return CallNode(w3_z01_n190::kKey, {3, 1, 190}, "m_h_to_w3_z01_n200"); }},
        {w3_z05_n020::kKey, [] { return CallNode(w3_z05_n020::kKey, {3, 5, 20}, "m_h_to_w3_z05_n010"); }},
        {w3_z02_n020::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z02_n020::kKey, {3, 2, 20});
             w.Panel("m_callbutton_panel").Video("m_callbutton_panel_video");
             w.Panel("m_ascenseur01_panel").Panel("m_ascenseur02_panel");
             w.Video("m_ascenseur01_panel_descend_video").Video("m_ascenseur02_panel_descend_video");
             // The two descents end on different frames, 26 for the first and 29 for the second,
             // so a test can tell which key frame was used. Both fit in a 30-frame video.
             w.KeyFrame("m_ascenseur01_panel_descend_video_kf_end", KeyFrameAt(8));
             w.KeyFrame("m_ascenseur02_panel_descend_video_kf_end", KeyFrameAt(9));
             w.Hotspot("m_h_to_w3_z02_n010").Variable("m_global_elevator_state", Elevator());
             w.Unused({"m_ascenseur01_panel_monte_video", "m_ascenseur02_panel_monte_video"});
             return w.UnusedArray("m_callbutton_sound", 2).Done();
         }},
        {w3_z01_n080::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z01_n080::kKey, {3, 1, 80});
             w.Variable("m_elevator_blocked_up_variable", {std::string(kBlockedUpPath), TVValueKind::Bool, true});
             w.Panel("m_callbutton_panel").Video("m_callbutton_panel_state").Panels("m_ascenseur_panel", 4);
             // The state videos have two indices, four panels by two states, so the eight names
             // are built one at a time; the Videos call takes only a single count.
             for (std::size_t j = 0; j < 4; ++j)
                 for (std::size_t k = 0; k < 2; ++k)
                     w.Video(TVAIObject::ElementName("m_ascenseur_panel_state", {j, k}));
             w.Hotspot("m_h_to_w3_z01_n250").Hotspot("m_h_to_w3_z01_n081");
             return w
                 .Unused({"m_splinter_cell_selecteur_position_variable", "m_splinter_cell_nara_broken_variable",
                          "m_elevatorBlocked_sound", "m_elevatorAscCourrant_sound", "m_elevatorDefect_sound"})
                 .Done();
         }},
        {w3_z01_n110::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z01_n110::kKey, {3, 1, 110});
             w.Panel("m_tensiometre_slide").Video("m_tensiometre_slide_video");
             // Each tension has its own key frame, three frames from the next, so the frame the
             // slide stands on tells which tension was read.
             w.KeyFrames("m_tensiometre_slide_video_KF", w3_z01_n110::kTensions, KeyFrameAt);
             return w
                 .Variable("m_tension", {.path = std::string(kTensionPath), .kind = TVValueKind::U8,
                                         .value = std::int64_t{4}, .indexLimit = 9})
                 .Done();
         }},
        {w3_z01_n251::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z01_n251::kKey, {3, 1, 251});
             w.Panel("m_lever_panel").Video("m_lever_panel_state").Panel("m_cadran_panel").Video("m_cadran_panel_state");
             return w.Number("m_last_frame_before_auto", "s32", "12").Done();
         }},
        {w3_z01_n252::kKey,
         [] { return Writer(w3_z01_n252::kKey, {3, 1, 252}).Panel("m_lever_panel").Video("m_lever_panel_state").Done(); }},
        {w3_z01_n271::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z01_n271::kKey, {3, 1, 271});
             w.Panel("m_linking_book_panel").Video("m_linking_book_panel_state").Hotspot("m_h_to_w1_z06_n010");
             return w
                 .Unused({"m_rail_book", "m_flyby_panel", "m_flyby_fullscreen_panel", "m_flyby_panel_state",
                          "m_flyby_fullscreen_panel_state", "m_linking_book_panel_state_kf"})
                 .Done();
         }},
        {w3_z02_n060::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z02_n060::kKey, {3, 2, 60});
             w.Panel("m_trapPanel").Video("m_trapPanelState");
             // Node 201 below binds this same trap-lock state under another member name. Both
             // cases start it as false.
             w.Variable("m_z02_n069_traplock", {std::string(kTrapLockPath), TVValueKind::Bool, false});
             // World, zone and node are all 2, so a mix-up between the three would not show with
             // these values.
             for (std::string_view number : {"m_trapDestW", "m_trapDestZ", "m_trapDestN"})
                 w.Number(number, "s32", "2");
             return w.Done();
         }},
        {w3_z02_n201::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z02_n201::kKey, {3, 2, 201});
             w.Panel("m_unlockPanel").Video("m_unlockPanelState").Unused({"m_openPanelState"});
             w.Variable("m_z02_n060_traplock", {std::string(kTrapLockPath), TVValueKind::Bool, false});
             for (std::string_view number : {"m_destW", "m_destZ", "m_destN"})
                 w.Number(number, "s32", "2");
             return w.Done();
         }},
        {w3_z02_n210::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z02_n210::kKey, {3, 2, 210});
             w.Hotspot("m_rockship_hotspot");
             // The same state as in the Rockship case, with the same starting level, but here it
             // drives a hotspot and no index limit is given.
             return w.Variable("m_rockship_level", {std::string(kRockshipLevelState), TVValueKind::S8, std::int64_t{2}})
                 .Done();
         }},
        {w3_z02_n104::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z02_n104::kKey, {3, 2, 104});
             w.Panel("m_wheelPanel").Video("m_wheelPanelState").Panel("m_cylinderPanel").Video("m_cylinderPanelState");
             w.Panel("m_rockPanel").Video("m_rockState").Panel("m_leverPanel").Videos("m_leverRailState_StartStop", 2);
             // The garden lever state is the one TutorialLever binds, and it has the same start
             // and limit. Keep the two rows alike when the lever gains a position.
             w.Variable("m_leverPosVariable", {.path = std::string(kGardenLeverPath), .kind = TVValueKind::S8,
                                               .value = std::int64_t{1}, .indexLimit = 2});
             w.Of(Kind::Geometry, "m_crystal_geo");
             // Every one of these is 0.5, including the high and low power. A test that depends on
             // the gap between two of them has to set its own values.
             for (std::string_view number : {"m_maximumPower", "m_powerPerTurn", "m_highPower", "m_lowPower",
                                             "m_magnetDecayRate", "m_crystalDecayRate", "m_transferRate", "m_rockSpeed",
                                             "m_crystal_min_power"})
                 w.Number(number, "f32", "0.5");
             w.Unused({"m_leverRailState", "m_stElmoFireGeo", "m_crystalPowerVariable"});
             w.UnusedArray("m_leverRailState_kf", 2).UnusedArray("m_leverRailState_StartStop_kf_squished", 2);
             w.UnusedArray("m_crystal_sound", 2);
             // Spreads the sounds ten frames apart, at 0, 10, 20 and so on, so that no two fall on
             // the same frame.
             for (std::size_t i = 0; i < w3_z02_n104::kRockSounds; ++i)
                 w.Number(TVAIObject::ElementName("m_rock_sound_frames", {i}), "s32", std::to_string(10 * i));
             return w.Done();
         }},
        {w3_z02_n500::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z02_n500::kKey, {3, 2, 500});
             w.Panels("m_windowPanels", 4).Videos("m_windowVideoZ02ToZ04", 4).Panel("m_leverPanel").Video("m_leverVideo");
             w.Hotspot("m_exitZone2Hotspot").Hotspot("m_exitZone4Hotspot").Of(Kind::Geometry, "m_stelmosGeoToHide");
             w.Variable("m_rockshipZoneVariable", {std::string(kRockshipZonePath), TVValueKind::U8, std::int64_t{2}});
             // The starting view has to lie inside its limits: pitch 10 is between -20 and 30, and
             // yaw 150 is midway between 100 and 200. Move a limit and its starting value
             // together.
             w.Number("m_MinPitch", "f32", "-20").Number("m_MaxPitch", "f32", "30");
             w.Number("m_MinYaw", "f32", "100").Number("m_MaxYaw", "f32", "200");
             w.Number("m_initialYaw", "f32", "150").Number("m_initialPitch", "f32", "10");
             w.Unused({"m_powerAtDock_variable", "m_soundFalseStart", "m_soundTrueStart"});
             w.UnusedArray("m_windowVideoZ04ToZ02", 4);
             for (std::string_view number : {"m_timeWaitZ02ToZ04", "m_timeWaitZ04ToZ02", "m_elmo_fade_speed"})
                 w.Number(number, "s32", "500");
             return w.Done();
         }},
        {w3_z03_n050::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z03_n050::kKey, {3, 3, 50});
             // Node 53 binds the same bolt position, also at 0.5. The row is an F32, so it takes a
             // fraction where most of the other rows take a flag or a whole number.
             w.Variable("m_boulon_position_variable", {std::string(kBoltPath), TVValueKind::F32, 0.5});
             w.Panels("m_panel", 2).Videos("m_panel_state", 2);
             w.Panels("m_panel_inside_chest", 3).Videos("m_panel_states_inside_chest", 3);
             w.Number("m_default_layer", "s32", "2").Number("m_chest_fps", "s32", "15");
             return w.Unused({"m_last_node_variable", "m_panel_state_kf", "m_h_to_w3_z03_n053"}).Done();
         }},
        {w3_z03_n053::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z03_n053::kKey, {3, 3, 53});
             w.Variable("m_boulon_position_variable", {std::string(kBoltPath), TVValueKind::F32, 0.5});
             w.Panels("m_panel", 2).Videos("m_panel_state", 2).Panel("m_indice_panel").Video("m_indice_panel_state");
             return w.Number("m_default_layer_index", "s32", "3").Done();
         }},
        {w3_z02_n202::kKey, ConductorGlows},
        {w3_tutorial_device::kKey, TutorialDevice},
        {w3_circuit_book_open::kKey, CircuitBook},
        {w3_rockship::kKey, Rockship},
        {w3_z02_tutor_state::kKey, TutorialLever},
        {w3_z05_n030::kKey,
         [] {
             NodeCaseWriter w = Writer(w3_z05_n030::kKey, {3, 5, 30});
             w.Panels("m_prisondoor_panel", 3).Videos("m_prisondoor_panel_state", 3).Hotspot("m_h_to_w3_z05_n040");
             // The door starts open, so a test of the closed door has to set this flag to false.
             return w.Variable("m_door_opened_variable", {std::string(kPrisonDoorPath), TVValueKind::Bool, true}).Done();
         }},
    };
    return makers;
}

}  // namespace

// Gives element i the frame 3 * i + 2: 0 gives 2, 4 gives 14 and 9 gives 29. The results are all
// different and start past frame 1, where a waiting video rests, so a jump to a key frame can be
// seen. Index 9 is the last that fits in a 30-frame video, since 10 would give 32.
std::int32_t KeyFrameAt(std::size_t i)
{
    return static_cast<std::int32_t>(3 * i + 2);
}

// Returns the case by value, so the caller can change states, members or objects before loading
// it.
BehaviourCase VizevNodeCase(std::string_view key)
{
    return CaseOf(Makers(), key);
}

// Reads the keys from the same table as VizevNodeCase, so each key returned here can be passed
// straight to it.
std::vector<std::string_view> VizevNodeKeys()
{
    return KeysOf(Makers());
}

// The member must be bound to a TVVideo in a loaded bed, because the result of the lookup is used
// without a check.
std::uint32_t FrameOf(BehaviourTestBed& bed, std::string_view videoMember)
{
    return bed.Find<TVVideo>(ObjectOf(videoMember))->CurrentFrame();
}

// Finds a glow by type as well as by name, so an object of another type under that name counts as
// missing too.
RecordingGlow& GlowOf(BehaviourTestBed& bed, std::string_view member)
{
    auto* glow = bed.Find<RecordingGlow>(ObjectOf(member));
    if (glow == nullptr) {
        // Records the failure without stopping the test. The caller still needs a reference, so it
        // gets a static glow that outlives this call and is shared by all later misses.
        ADD_FAILURE() << "no glow " << member;
        static RecordingGlow none(bed.events);
        return none;
    }
    return *glow;
}

}  // namespace vt::gametest
