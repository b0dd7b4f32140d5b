/*
 * Describes nine shipwreck classes as test cases, so a test can load any of them on a bed without
 * hand-written node data. A maker function per class lists the members and variables through a
 * ShipwreckWriter, whose Done turns them into a BehaviourCase. Makers ties class keys to these
 * functions, and ShipwreckCase and ShipwreckKeys answer from that table. EnabledOn and VisibleOn
 * are for afterwards, when a test asks a loaded bed what the class did to its objects.
 */
#include "tests/game/ages/vorer/shipwreck_case.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "core/loading/node_loader.h"
#include "game/ages/vorer/shipwreck_machines.h"
#include "game/ages/vorer/shipwreck_rigging.h"
#include "tests/game/ages/vorer/spare_case_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

// The values index kSpare, so the order here and the order there must change together. Any stands
// for a member whose object class does not matter to the case; Add makes a video for it.
enum class Kind { Panel, Video, Rail, Hotspot, LinkNode, Cube, Interpolator, Any };

// In the order of Kind. The last entry, for Any, repeats the video's name, so Any and Video share
// one spare object.
constexpr std::string_view kSpare[] = {"spare_panel", "spare_video", "spare_rail", "spare_hotspot",
                                       "spare_link",  "spare_cube",  "spare_interpolator", "spare_video"};

std::string_view SpareOf(Kind kind) { return kSpare[static_cast<std::size_t>(kind)]; }

std::string Element(std::string_view member, std::size_t i) { return TVAIObject::ElementName(member, {i}); }

// Creates a node object of the class a member expects. Rails run from 0 to 1 and start at
// kRailStart, so a test can tell a rail the class moved to 0 from one it left alone.
void Add(NodeBuilder& b, const std::string& name, Kind kind)
{
    switch (kind) {
    case Kind::Panel: b.Panel(name); break;
    case Kind::Video:
    case Kind::Any: b.Video(name, kShipwreckVideoFrames); break;
    case Kind::Rail: b.Rail(name, {0.0f, 1.0f}).SetPosition(kRailStart); break;
    case Kind::Hotspot: b.Hotspot(name); break;
    case Kind::LinkNode: b.LinkNode(name); break;
    case Kind::Cube: b.CubeNode(name); break;
    case Kind::Interpolator: b.Interpolator(name, 0.0f, 1.0f, 1000); break;
    }
}

// Unused variables name a spare u32.
class ShipwreckWriter : public SpareCaseWriter<Kind> {
public:
    // The list of kinds leaves out Any because its spare name is the one Video already has. Unused
    // variables share a single path, so a test cannot use that row to drive one of them
    // separately.
    ShipwreckWriter(std::string_view key, TVNodeLocation node)
        : SpareCaseWriter(key, node,
                          {SpareOf, Add,
                           {Kind::Panel, Kind::Video, Kind::Rail, Kind::Hotspot, Kind::LinkNode, Kind::Cube,
                            Kind::Interpolator},
                           {"global.state.shipwreck_keys.spare", TVValueKind::U32, std::int64_t{0}}})
    {
    }
    // Adds a puzzle variable at 0. It is signed, which lets the tests store -1 in it. The limit
    // depends on the class as well as on the path: the basket has 5 in nodes 70 and 80 but 3 in
    // node 100. A test that rewrites the value later leaves the limit as it is.
    ShipwreckWriter& Shared(std::string_view member, std::string_view path, std::int64_t limit)
    {
        Variable(member, {std::string(path), TVValueKind::S32, std::int64_t{0}, limit});
        return *this;
    }
};

ShipwreckWriter In(std::string_view key, std::uint16_t node) { return ShipwreckWriter(key, {2, 1, node}); }

// The crate video arrays have five entries, one for 0 to 4 balls, while the static cannonball
// array has four. With all four balls in there is no static picture left, and the tests expect the
// last "out" video on a hidden panel instead.
BehaviourCase Node040()
{
    ShipwreckWriter w = In(w2_z01_n040::kKey, 40);
    w.UnusedArray("m_tobox_hs", 4, Kind::LinkNode).UnusedArray("m_tobox_rail", 4, Kind::Rail);
    w.Unused("m_frombox_hs", Kind::LinkNode).Unused("m_frombox_rail", Kind::Rail);
    w.Objects("m_crate_hs", 2, Kind::LinkNode).Objects("m_crate_rail", 2, Kind::Rail);
    w.Object("m_boulet040_panel", Kind::Panel);
    w.Objects("m_boulet040_panel_state_static", 4, Kind::Video);
    w.Objects("m_boulet040_panel_state_in", 4, Kind::Video).Objects("m_boulet040_panel_state_out", 4, Kind::Video);
    w.UnusedVariables("m_boulet040_panel_state_in_maxkf", 4).UnusedVariables("m_boulet040_panel_state_out_maxkf", 4);
    w.Object("m_box040_panel", Kind::Panel).Objects("m_box040_panel_state", 5, Kind::Video);
    w.UnusedVariables("m_box040_panel_state_halfIn_maxkf", 5);
    // The key frames are separate variables with different values, so a wrong index shows up as a
    // wrong frame: entry 0 holds 10, entry 2 holds 30 and entry 4 holds 50. All lie within the 60
    // frames of the videos.
    for (std::size_t i = 0; i < 5; ++i)
        w.Variable(Element("m_box040_panel_state_out_maxkf", i),
                   {OutKeyFramePath(i), TVValueKind::U32, std::int64_t(10 * (i + 1))});
    w.UnusedVariables("m_box040_panel_state_halfOut_maxkf", 5);
    w.Shared("m_crateState_variable", kCratePath, 3).Shared("m_ballsState_variable", kBallsPath, 5);
    w.String("m_hand", "hand").Unused("m_railGrabStartClip", Kind::Any).Unused("m_railGrabEndClip", Kind::Any);
    return w.Done();
}

// Two crate videos serve the crate's states 0 and 2: the tests expect entry 0 for the first and
// entry 1 for the second, and no video for state 1.
BehaviourCase Node050()
{
    ShipwreckWriter w = In(w2_z01_n050::kKey, 50);
    w.Object("m_hs_w2_z01_n030", Kind::Hotspot).Object("m_box_panel", Kind::Panel);
    w.Objects("m_box_panel_state", 2, Kind::Video).Object("m_layer", Kind::Cube);
    w.String("m_layerPontHaut", "state_upper").String("m_layerPontBas", "state_lower");
    w.Shared("m_crateState_variable", kCratePath, 3).Shared("m_elevatorState_variable", kElevatorPath, 2);
    return w.Done();
}

// The winch, lock and lever link nodes are spares here, whereas in node 100 they are real objects
// because the tests check whether they are enabled. The counterweights are a grid of 3 panels by 4
// videos, the panel being the first index.
BehaviourCase Node070()
{
    ShipwreckWriter w = In(w2_z01_n070::kKey, 70);
    w.Unused("m_winch_hs", Kind::LinkNode).Unused("m_lock_hs", Kind::LinkNode).Unused("m_lever_hs", Kind::LinkNode);
    w.Unused("m_winch_rail", Kind::Rail).Unused("m_lever_rail", Kind::Rail);
    w.Objects("m_crate_hs", 2, Kind::LinkNode).Objects("m_crate_rail", 2, Kind::Rail);
    w.Object("m_lever_panel", Kind::Panel).Object("m_lever_panel_state", Kind::Video);
    w.UnusedVariables("m_lever_panel_state_kf_down", 1);
    w.Objects("m_lock_panel", 4, Kind::Panel).Objects("m_lock_panel_state", 4, Kind::Video);
    w.Object("m_winch_panel", Kind::Panel).Object("m_winch_panel_state", Kind::Video);
    w.Objects("m_counterweights_panel", 3, Kind::Panel).Grid("m_counterweights_panel_state", 3, 4, Kind::Video);
    w.Object("m_box_panel", Kind::Panel).Objects("m_box_panel_state", 5, Kind::Video);
    w.UnusedVariables("m_box_panel_state_halfIn_maxkf", 5).UnusedVariables("m_box_panel_state_out_maxkf", 5);
    w.UnusedVariables("m_box_panel_state_halfOut_maxkf", 5);
    w.Object("m_crateBalls_panel", Kind::Panel).Objects("m_crateBalls_panel_state", 5, Kind::Video);
    w.Shared("m_crateState_variable", kCratePath, 3).Shared("m_elevatorBallsState_variable", kBasketPath, 5);
    w.Shared("m_ballsState_variable", kBallsPath, 5);
    w.Unused("m_transitionTo_w2_z01_n100_res", Kind::Any);
    return w.Done();
}

// The put-in and take-back link nodes are real, since the tests read their enable flags, but their
// rails are spares. The basket pictures end at entry 3, so a basket of 4 has none.
BehaviourCase Node080()
{
    ShipwreckWriter w = In(w2_z01_n080::kKey, 80);
    w.Objects("m_tobox_hs", 4, Kind::LinkNode).UnusedArray("m_tobox_rail", 4, Kind::Rail);
    w.Object("m_frombox_hs", Kind::LinkNode).Unused("m_frombox_rail", Kind::Rail);
    w.Object("m_boulet080_panel", Kind::Panel).Object("m_box080_panel", Kind::Panel);
    w.Object("m_crateBalls080_panel", Kind::Panel);
    w.Objects("m_boulet080_panel_state_in", 4, Kind::Video).Objects("m_boulet080_panel_state_out", 4, Kind::Video);
    w.UnusedVariables("m_boulet080_panel_state_in_maxkf", 4).UnusedVariables("m_boulet080_panel_state_out_maxkf", 4);
    w.Object("m_box080_panel_state_out", Kind::Video).Objects("m_crateBalls080_panel_state", 4, Kind::Video);
    w.Shared("m_ballsState_variable", kBallsPath, 5).Shared("m_crateState_variable", kCratePath, 3);
    w.Shared("m_elevatorBallsState_variable", kBasketPath, 5);
    w.String("m_hand", "hand").Unused("m_railGrabStartClip", Kind::Any).Unused("m_railGrabEndClip", Kind::Any);
    return w.Done();
}

// The crate has three videos here, for baskets 0 to 2, against five in node 70. Larger baskets are
// valid elsewhere and reach this class without an entry to show.
BehaviourCase Node100()
{
    ShipwreckWriter w = In(w2_z01_n100::kKey, 100);
    w.Object("m_winch_hs", Kind::LinkNode).Object("m_lock_hs", Kind::LinkNode);
    w.Objects("m_crate_hs", 2, Kind::LinkNode).Objects("m_crate_rail", 2, Kind::Rail);
    w.Object("m_lever_hs", Kind::LinkNode).Unused("m_lever_rail", Kind::Rail).Unused("m_node050_hs", Kind::Hotspot);
    w.Object("m_lever_panel", Kind::Panel).Object("m_lever_panel_state", Kind::Video);
    w.UnusedVariables("m_lever_panel_state_kf_down", 1);
    w.Objects("m_lock_panel", 4, Kind::Panel).Objects("m_lock_panel_state", 4, Kind::Video);
    w.Object("m_box_panel", Kind::Panel).Objects("m_box_panel_state", 3, Kind::Video);
    w.UnusedVariables("m_box_panel_state_outStart_maxkf", 2).UnusedVariables("m_box_panel_state_halfIn_maxkf", 2);
    w.UnusedVariables("m_box_panel_state_out_maxkf", 3).UnusedVariables("m_box_panel_state_halfOut_maxkf", 3);
    w.Object("m_fullscreen_panel", Kind::Panel).Object("m_fullscreen_panel_state", Kind::Video);
    w.Shared("m_crateState_variable", kCratePath, 3).Shared("m_elevatorBallsState_variable", kBasketPath, 3);
    w.Shared("m_elevatorState_variable", kElevatorPath, 2);
    w.Object("m_layer_default", Kind::Cube);
    w.String("m_bridgeDownTextureSet", "state_down").String("m_bridgeUpTextureSet", "state_up");
    w.UnusedArray("m_transitionTo_w2_z01_n070_res", 2, Kind::Any);
    return w.Done();
}

// Holds objects and no state variable, so the four puzzle states have no row here that a test
// could set. In the grids the first number is the count of panels and the second the videos per
// panel, such as 9 sails with 3 videos apiece.
BehaviourCase Node170()
{
    ShipwreckWriter w = In(w2_z01_n170::kKey, 170);
    w.Object("m_winch_hs", Kind::LinkNode).Unused("m_winch_rail", Kind::Rail);
    w.Objects("m_corde_panel", 5, Kind::Panel).Object("m_loquet_panel", Kind::Panel).Object("m_winch_panel", Kind::Panel);
    w.Objects("m_poids_panel", 2, Kind::Panel).Objects("m_roulette_panel", 2, Kind::Panel);
    w.Object("m_voile1_panel", Kind::Panel).Objects("m_voile_panel", 9, Kind::Panel);
    w.Objects("m_rope_panel", 5, Kind::Panel);
    w.Grid("m_corde_panel_video", 5, 2, Kind::Video).Objects("m_loquet_panel_video", 2, Kind::Video);
    w.Objects("m_winch_panel_state", 3, Kind::Video).Grid("m_poids_panel_video", 2, 3, Kind::Video);
    w.Grid("m_roulette_panel_video", 2, 2, Kind::Video).Objects("m_voile1_panel_video", 4, Kind::Video);
    w.Grid("m_voile_panel_video", 9, 3, Kind::Video).Objects("m_rope_panel_video", 5, Kind::Video);
    w.Object("m_h_to_w2_z01_n160", Kind::Hotspot).Object("m_h_to_w2_z01_n171", Kind::Hotspot);
    return w.Done();
}

// The trap's row goes straight into the finished case, because Variable would also need a member
// name to attach it to.
BehaviourCase Node140()
{
    ShipwreckWriter w = In(w2_z01_n140::kKey, 140);
    w.Object("m_piege_panel", Kind::Panel).Object("m_chime_panel", Kind::Panel);
    w.Object("m_piegeOuvre_panel_video", Kind::Video).Object("m_piegeFerme_panel_video", Kind::Video);
    w.Object("m_chime_panel_video", Kind::Video);
    BehaviourCase c = w.Done();
    // The trap is named by the class, not by a line.
    c.state.push_back({std::string(w2_z01_n140::kTrapPath), TVValueKind::Bool, false});
    return c;
}

BehaviourCase Node150()
{
    ShipwreckWriter w = In(w2_z01_n150::kKey, 150);
    w.Object("m_scav3_panel", Kind::Panel).Objects("m_scav3_panel_video", 4, Kind::Video);
    w.Object("m_hotspotTo160", Kind::Hotspot);
    w.Variable("m_firstTimeInNode_variable", {std::string(kFirstVisitPath), TVValueKind::Bool, false});
    w.Number("m_purcentOfScavThere", "f32", "0.5");
    return w.Done();
}

// Shares node 170 with the class of Node170 but is a case of its own, holding just the
// interpolator and the two angles.
BehaviourCase Tangage()
{
    ShipwreckWriter w = In(w2_z01_tangage::kKey, 170);
    w.Object("m_interpolator", Kind::Interpolator).Number("m_maxAngle", "f32", "45");
    w.Number("m_yawAxeRotation", "f32", "90");
    return w.Done();
}

// Built on first use and kept for the rest of the run. A class without an entry here is missing
// from ShipwreckKeys too, so a new maker must be added to the table.
const CaseMakers& Makers()
{
    static const CaseMakers makers = {
        {w2_z01_n040::kKey, Node040}, {w2_z01_n050::kKey, Node050}, {w2_z01_n070::kKey, Node070},
        {w2_z01_n080::kKey, Node080}, {w2_z01_n100::kKey, Node100}, {w2_z01_n170::kKey, Node170},
        {w2_z01_n140::kKey, Node140}, {w2_z01_n150::kKey, Node150}, {w2_z01_tangage::kKey, Tangage},
    };
    return makers;
}

}  // namespace

// Node040 and the tests both take the path from here, which lets a test find the row of one key
// frame again: index 2 gives the path ending in box_out_2, holding 30.
std::string OutKeyFramePath(std::size_t index)
{
    return "global.state.shipwreck_keys.box_out_" + std::to_string(index);
}

BehaviourCase ShipwreckCase(std::string_view key)
{
    return CaseOf(Makers(), key);
}

std::vector<std::string_view> ShipwreckKeys()
{
    return KeysOf(Makers());
}

// Asks the common base class, so one function serves link nodes and hotspots alike.
bool EnabledOn(BehaviourTestBed& bed, std::string_view member)
{
    const TVBase* object = ObjectNamed(bed, member);
    return object != nullptr && object->Shown();
}

// Visibility is separate from what the panel shows: a hidden panel can still have a video
// attached, and the tests check the two independently.
bool VisibleOn(BehaviourTestBed& bed, std::string_view member)
{
    auto* panel = bed.Find<TVVideoSurface>(ObjectOf(member));
    return panel != nullptr && panel->IsVisible();
}

}  // namespace vt::gametest::vorer
