/*
 * Builds the test cases for the behaviours of the day zone, one maker function per behaviour key.
 * A maker opens a NightCaseWriter for its node, describes the data members together with the
 * objects, sounds and state variables they refer to, and hands back the finished BehaviourCase.
 * DayZoneCase finds the maker in the table returned by Makers, and DayZoneKeys lists the keys of
 * that same table. Tests may still change the members, states or builders of the case they
 * receive, which has to happen before it is loaded. Timings and limits are mostly written from
 * named constants, so that tests can use the same values.
 */
#include "tests/game/ages/zazuvur/day_zone01_case.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/object/ai_object.h"
#include "game/ages/zazuvur/day_zone01.h"
#include "render/panorama/cube_node.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"

namespace vt::gametest {

namespace {

std::string Element(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}

// The first index is the outer one: for the birds, i is the bird and j the phase.
std::string Element(std::string_view member, std::size_t i, std::size_t j)
{
    return TVAIObject::ElementName(member, {i, j});
}

// World 5 and zone 1 are fixed here, so a maker passes only the node number, which must match the
// one in its behaviour's name.
NightCaseWriter Writer(std::string_view key, std::uint16_t node)
{
    return NightCaseWriter(key, {5, 1, node});
}

// Geometries stand shown, as a node's data leaves them.
void Geometry(NightCaseWriter& w, const std::string& member)
{
    const std::string name = ObjectOf(member);
    // The lambda holds its own copy of the name, so it does not depend on this function's locals
    // when it runs.
    w.Build([name](NodeBuilder& b) {
        auto& drawable = b.Object(name, [](TVEventRegistry& events) { return std::make_unique<AlphaDrawable>(events); });
        // The cast is sound because the factory just above makes an AlphaDrawable.
        static_cast<AlphaDrawable&>(drawable).SetVisible(true);
    });
    // Building the object is not enough: the member must also be given its name, or the behaviour
    // would have nothing to resolve.
    w.Refer(member, name);
}

// Makes one shown geometry for each element from 0 to count - 1, each under its own object name.
void Geometries(NightCaseWriter& w, std::string_view member, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        Geometry(w, Element(member, i));
}

BehaviourCase Opening()
{
    NightCaseWriter w = Writer(w5_z01_n010::kKey, 10);
    Geometries(w, "m_geoToHide", 3);
    // The cube must carry the default name, since no member of this case refers to it.
    w.Build([](NodeBuilder& b) { b.CubeNode(TVCubeNode::kDefaultCubeName); });
    w.Sound("m_sound[0]", "opening_wind").Unused({"m_sound[1]"});
    w.Number("m_startIntroTime", "s32", std::to_string(kIntroMs));
    // std::to_string writes six decimals, so 0.25 becomes 0.250000. A limit with finer digits
    // would reach the behaviour rounded.
    w.Number("m_min_pitch", "f32", std::to_string(kPitchLimits[0]));
    w.Number("m_max_pitch", "f32", std::to_string(kPitchLimits[1]));
    w.Number("m_min_yaw", "f32", std::to_string(kYawLimits[0]));
    w.Number("m_max_yaw", "f32", std::to_string(kYawLimits[1]));
    w.Unused({"m_viduzi_panel", "m_PictureDeviceWidget", "m_waterfall_panel", "m_waterfall_panel_state"});
    for (std::size_t i = 0; i < 3; ++i)
        w.Unused({Element("m_viduzi_panel_state", i)});
    for (std::string_view pair : {"m_transition_panel", "m_transition_panel_state", "m_other_game_interface_bar_widgets"})
        for (std::size_t i = 0; i < 2; ++i)
            w.Unused({Element(pair, i)});
    w.Number("m_timer_length", "s32", "10").Number("m_viduziPauseTime", "s32", "10");
    // The first entry spells out std::pair so that the type of the list can be deduced; the bare
    // braces after it then convert. The counts 3, 4 and 4 make eleven values in all.
    for (auto [member, count] : {std::pair{"m_marker_start_transition_frames", 3},
                                 {"m_marker_before_enter_camera_frames", 4}, {"m_marker_inside_camera_frames", 4}})
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
            w.Number(Element(member, i), "s32", "2");
    BehaviourCase c = w.Done();
    // The node's ambience plays when the opening pauses it.
    c.prepare = [addSounds = c.prepare](BehaviourTestBed& bed) {
        // The earlier hook runs first because it adds the sounds; opening_wind has to exist before
        // it can be looked up and played.
        addSounds(bed);
        bed.sound.Sound("opening_wind")->Play();
    };
    return c;
}

// Unlike the opening, this case names its cube itself and refers to it through m_layer_default, so
// the two names in that line must agree.
BehaviourCase DavurLayer()
{
    NightCaseWriter w = Writer(w5_z01_n020::kKey, 20);
    w.Build([](NodeBuilder& b) { b.CubeNode("davur_cube"); }).Refer("m_layer_default", "davur_cube");
    w.Flag("m_davur_left_variable", kDavurLeftPath);
    w.Number("m_layer_state[0]", "string", "state_davur").Number("m_layer_state[1]", "string", "state_empty");
    return w.Done();
}

BehaviourCase CliffTop()
{
    NightCaseWriter w = Writer(w5_z01_n040::kKey, 40);
    // Two panels but two by two videos: the video member has a second index, the panel member does
    // not.
    w.Objects("m_elevator_panel", NightObject::Panel, 2).Objects("m_elevator_panel_state", NightObject::Video, 2, 2);
    w.Object("m_h_to_w5_z01_n290", NightObject::Hotspot).Flag("m_door_openedVariable", kDayDoorOpenPath);
    // The stored timer starts at 42 while m_timer_length is 10, so a test can tell a value left
    // alone from one set to the full length.
    w.Variable("m_timer_valueVariable", kDayTimerPath, TVValueKind::S32, std::int64_t{42});
    w.Flag("m_power_puzzle_row5Variable", RowOnPath(5));
    Geometry(w, "m_power_glow");
    w.Object("m_lever_panel", NightObject::Panel).Object("m_lever_panel_state", NightObject::Video);
    w.Object("m_rail", NightObject::Rail).Unused({"m_last_node_variable"});
    return w.Number("m_timer_length", "s32", "10").Done();
}

BehaviourCase Dragonfly()
{
    NightCaseWriter w = Writer(w5_z01_n050_libellule::kKey, 50);
    w.Objects("m_libellule_panel", NightObject::Panel, 5).Objects("m_libellule_panel_state", NightObject::Video, 5);
    // Minimum and maximum are both 3, which leaves no spread: a time picked between them is 3
    // whatever the draw.
    for (std::string_view member : {"m_libellule_time_max", "m_libellule_time_min", "m_libellule_panel_state_opt"})
        w.Number(member, "s32", "3");
    return w.Done();
}

// Serves nodes 110 and 160, whose behaviours share the gecko members.
BehaviourCase Gecko(std::string_view key, std::uint16_t node)
{
    NightCaseWriter w = Writer(key, node);
    w.Object("m_GeckoPanel", NightObject::Panel).Object("m_GeckoWaitVideo", NightObject::Video);
    w.Number("m_GeckoHereRandom", "f32", std::to_string(kGeckoChance)).Unused({"m_GeckoFuitVideo"});
    // Only node 110 has the claps and the transition members. They must stay out of the case for
    // node 160, whose behaviour is described by the common part alone.
    if (key == w5_z01_n110::kKey) {
        w.Flag("m_clap1Open_variable", kValve1OpenPath).Flag("m_clap2Open_variable", kValve2OpenPath);
        w.Unused({"m_viduziInStudy_variable", "m_viduziInGarden_variable", "m_TransitionPanel", "m_TransitionVideo"});
        w.Number("m_TransitionSpeed", "f32", "1");
    }
    return w.Done();
}

BehaviourCase Greeting()
{
    NightCaseWriter w = Writer(w5_z01_n130::kKey, 130);
    w.Object("m_yee_panel", NightObject::Panel).Object("m_yee_panel_state", NightObject::Video);
    w.Flag("m_firstTimeInNode_variable", kFirstGreetingPath);
    w.Flag("m_clap1Open_variable", kValve1OpenPath).Flag("m_clap2Open_variable", kValve2OpenPath);
    // One hotspot object, without an index, in spite of the plural member name.
    return w.Object("m_hotspots", NightObject::Hotspot).Done();
}

// Shares node 140 with the birds. Each behaviour still gets a case of its own, as cases are found
// by key and not by node.
BehaviourCase GardenLever()
{
    NightCaseWriter w = Writer(w5_z01_n140_manette::kKey, 140);
    w.Object("m_lever_panel", NightObject::Panel).Object("m_lever_panel_state", NightObject::Video);
    w.Object("m_lever_rail", NightObject::Rail).Flag("m_lever_pulled_variable", kLeverPulledPath);
    Geometries(w, "m_res_ptr_glows", 4);
    return w.Object("m_interpolator", NightObject::Interpolator).Done();
}

BehaviourCase Birds()
{
    NightCaseWriter w = Writer(w5_z01_n140_piaf::kKey, 140);
    // Four birds with three phases each, so twelve panels and twelve videos. These literals have
    // to agree with kBirds and kPhases, which the bird tests loop over.
    w.Objects("m_piaf_panel", NightObject::Panel, 4, 3);
    for (std::size_t b = 0; b < 4; ++b)
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string member = Element("m_piaf_panel_state", b, k);
            const std::string name = ObjectOf(member);
            // Built directly instead of as NightObject::Video, so that the length is known: the
            // tests step a set number of frames and expect the video to have ended.
            w.Build([name](NodeBuilder& builder) { builder.AnimatedTexture(name, {kBirdVideoFrames, kBirdVideoFrames}); });
            w.Refer(member, name);
        }
    w.Flag("m_clap_stateVariable[0]", kValve1OpenPath).Flag("m_clap_stateVariable[1]", kValve2OpenPath);
    // Both limits are in whole seconds. Tests of the return time replace these two members before
    // loading.
    w.Number("m_min_time", "s32", std::to_string(kBirdMinSeconds));
    w.Number("m_max_time", "s32", std::to_string(kBirdMaxSeconds));
    return w.Number("m_piaf_state_opt", "s32", "1").Done();
}

// Key and node are passed separately and must belong together, as nothing here checks one against
// the other.
BehaviourCase Lever(std::string_view key, std::uint16_t node)
{
    NightCaseWriter w = Writer(key, node);
    w.Object("m_lever_panel", NightObject::Panel).Object("m_lever_panel_state", NightObject::Video);
    return w.Object("m_rail", NightObject::Rail).Number("m_railSensitivity", "f32", "0.25").Done();
}

BehaviourCase BridgeLever()
{
    NightCaseWriter w = Writer(w5_z01_n200::kKey, 200);
    w.Object("m_LeverPanel", NightObject::Panel).Object("m_LeverVideo", NightObject::Video);
    // The member speaks of a geometry, but the object made for it is a rail, as for the other
    // levers.
    w.Object("m_LeverGrabGeometry", NightObject::Rail);
    return w.Number("m_LeverBlockedDelta", "f32", std::to_string(kBridgeDelta)).Done();
}

// The night cabin's case with the day's shorter arrays and no joyride key
// frames.
BehaviourCase Cabin()
{
    NightCaseWriter w = Writer(w5_z01_n290::kKey, 290);
    // Two of each here, matching the two rails and the two elevator variables, one for node 040
    // and one for node 190.
    w.Objects("m_lever_panel", NightObject::Panel, 2).Objects("m_lever_panel_state", NightObject::Video, 2);
    w.KeyFrame("m_lever_panel_state_kf").Objects("m_rail", NightObject::Rail, 2);
    w.Flag("m_elevator_at_n040Variable", kElevatorAtTopPath).Flag("m_elevator_at_n190Variable", kElevatorAtFootPath);
    w.Objects("m_glow", NightObject::Link, 3).Object("m_glow_interpolator", NightObject::Interpolator);
    w.Object("m_exterior_lightset_interpolator", NightObject::Interpolator);
    w.Object("m_exterior_lightset", NightObject::Lightset);
    w.Sound("m_sndImpactEnd", "elevator_impact_end").Sound("m_sndElevator_Arrive", "elevator_arrive");
    // The units differ: the arrival time is a whole number of milliseconds, the shake time a
    // fraction in seconds.
    w.Number("m_time_arrive", "u32", std::to_string(kArriveMs)).Number("m_shake_time", "f32", std::to_string(kShakeSeconds));
    for (std::string_view member : {"m_shakeAmplitude", "m_shakeFrequency", "m_shakeTheta", "m_shakeChaos"})
        w.Number(member, "f32", "1");
    w.Unused({"m_railHotspot[0]", "m_railHotspot[1]", "m_last_node_variable", "m_sndImpactStart",
              "m_sndElevator_n040_n130", "m_sndElevator_n040_n190", "m_sndElevator_n130_n040", "m_sndElevator_n190_n040"});
    // These get 0.5 where the single shake above gets 1, so the two groups of shake values stay
    // distinct.
    for (std::string_view member : {"m_railSensitivity", "m_perpetualShake_time", "m_perpetualShakeAmplitude",
                                    "m_perpetualShakeFrequency", "m_perpetualShakeTheta", "m_perpetualShakeChaos"})
        w.Number(member, "f32", "0.5");
    // Four panels, and two rows of four videos, eight in all.
    w.Objects("m_joyride_panel", NightObject::Panel, 4).Objects("m_joyride_panel_state", NightObject::Video, 2, 4);
    w.Objects("m_transition_panel", NightObject::Panel, 2).Objects("m_transition_panel_state", NightObject::Video, 2);
    // Five members with two elements each, all set to 1.
    for (std::string_view member : {"m_world_to_go", "m_zone_to_go", "m_node_to_go",
                                    "m_forward_lightset_marker_frames_nb", "m_backward_lightset_marker_frames_nb"})
        for (std::size_t i = 0; i < 2; ++i)
            w.Number(Element(member, i), "u32", "1");
    return w.Done();
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. A new behaviour needs a row here to be found by DayZoneCase and listed by DayZoneKeys.
const CaseMakers& Makers()
{
    static const CaseMakers makers = {
        {w5_z01_n010::kKey, Opening},
        {w5_z01_n020::kKey, DavurLayer},
        {w5_z01_n040::kKey, CliffTop},
        {w5_z01_n050::kKey,
         [] {
             // This behaviour has no member that needs an object or a value, so the case only
             // names its two variables as unused. The dragonfly shares the node under another key.
             NightCaseWriter w = Writer(w5_z01_n050::kKey, 50);
             return w.Unused({"m_viduziInStudy_variable", "m_viduziInGarden_variable"}).Done();
         }},
        {w5_z01_n050_libellule::kKey, Dragonfly},
        {w5_z01_n110::kKey, [] { return Gecko(w5_z01_n110::kKey, 110); }},
        {w5_z01_n130::kKey, Greeting},
        {w5_z01_n140_manette::kKey, GardenLever},
        {w5_z01_n140_piaf::kKey, Birds},
        {w5_z01_n160::kKey, [] { return Gecko(w5_z01_n160::kKey, 160); }},
        {w5_z01_n190::kKey, [] { return Lever(w5_z01_n190::kKey, 190); }},
        {w5_z01_n200::kKey, BridgeLever},
        {w5_z01_n290::kKey, Cabin},
    };
    return makers;
}

}  // namespace

// The case is returned by value, so a test can alter its copy without affecting the next one that
// asks for the same key.
BehaviourCase DayZoneCase(std::string_view key)
{
    return CaseOf(Makers(), key);
}

// Taken from the same table as the cases, so a loop over these keys covers each behaviour that has
// a maker.
std::vector<std::string_view> DayZoneKeys()
{
    return KeysOf(Makers());
}

}  // namespace vt::gametest
