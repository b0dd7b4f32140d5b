// The Vizev's statuette nodes in their nodes, the splinter cell lights listed
// first where a node lights them: what each shows for the Nara, selector,
// tray, flap, breaker and door, the seat's and the tray's rail ranges by the
// consoles' power, the seat's camera by the node the player comes from, the
// angle limits reset with the behaviour, and bad data.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "game/ages/vizev/statuette_nodes_cell_lights.h"
#include "render/video/video.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// Ends in a dot, so that a variable's name can be appended directly.
constexpr std::string_view kGroup = "global.state.splinter_cell_puzzle.";
constexpr std::string_view kLightsName = "cell_lights";

std::string Element(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}
std::string Element(std::string_view member, std::size_t i, std::size_t j)
{
    return TVAIObject::ElementName(member, {i, j});
}

// Tells Writer::Done which kind of object to build for a recorded name.
enum class Kind { Panel, Video, Hotspot, Glow, Rail, Cube };

// A node's case written member by member; the state is the sample game's
// unless a test changes it.
class Writer {
public:
    Writer(std::string_view key, TVNodeLocation node)
        : m_prefix(TVNodeLoader::NodeName(node.world, node.zone, node.node) + ".")
    {
        // The part shared by all the nodes: seven flags, all false, and the rail with its panel
        // and video. A node's builder function adds the rest, and a test then changes single flags
        // with SetFlag.
        m_case.key = std::string(key);
        m_case.node = node;
        for (const auto& [member, name] : {std::pair{"m_nara_state_variable", "nara_state"},
                                           {"m_selecteur_position_variable", "selecteur_position"},
                                           {"m_bac_statuette_position_variable", "bac_statuette_position"},
                                           {"m_statue_in_nara_container_variable", "statue_in_nara_container"},
                                           {"m_statue_in_roc_container_variable", "statue_in_roc_container"},
                                           {"m_elevator_z06_n070_position_variable", "elevator_w3_z06_n070_position"},
                                           {"m_instrument_well_tuned_variable", "instrument_well_tuned"}})
            Flag(member, std::string(kGroup) + name, false);
        Of(Kind::Panel, {"m_rail_panel"}).Of(Kind::Video, {"m_rail_panel_state"}).Of(Kind::Rail, {"m_rail"});
        KeyFrame(Element("m_rail_panel_state_kf", 0), 0).KeyFrame(Element("m_rail_panel_state_kf", 1), 1);
    }

    // Records the object for Done to build and writes the manifest member that names it, so the
    // two cannot drift apart. Nothing is built yet.
    Writer& Of(Kind kind, std::initializer_list<std::string> members)
    {
        for (const std::string& member : members) {
            m_objects.emplace_back(ObjectOf(member), kind);
            String(member, m_prefix + ObjectOf(member));
        }
        return *this;
    }
    Writer& Array(Kind kind, std::string_view member, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            Of(kind, {Element(member, i)});
        return *this;
    }
    // Row first, then column, so the first index in a test's Element call is the row: for the
    // seat's prison door that is the flap position, and the second index is the door's state.
    Writer& Array2D(Kind kind, std::string_view member, std::size_t rows, std::size_t columns)
    {
        for (std::size_t i = 0; i < rows; ++i)
            for (std::size_t j = 0; j < columns; ++j)
                Of(kind, {Element(member, i, j)});
        return *this;
    }
    Writer& String(std::string_view member, std::string value)
    {
        m_case.members.push_back({std::string(member), "string", std::move(value)});
        return *this;
    }
    Writer& Float(std::string_view member, float value)
    {
        m_case.members.push_back({std::string(member), "f32", std::to_string(value)});
        return *this;
    }
    Writer& Number(std::string_view member, std::int32_t value)
    {
        m_case.members.push_back({std::string(member), "s32", std::to_string(value)});
        return *this;
    }
    // The path goes to two places, the state with its value and the manifest as the member's text.
    // The member thus names a variable that exists in the case.
    Writer& Flag(std::string_view member, std::string path, bool value)
    {
        m_case.state.push_back({path, TVValueKind::Bool, value});
        return String(member, path);
    }
    // A key frame member names a variable too, not a number. The path is made from the member's
    // name, which gives members of different names different variables, and the state holds the
    // frame for the index.
    Writer& KeyFrame(std::string_view member, std::size_t index)
    {
        const std::string path = std::string(kGroup) + "kf_" + ObjectOf(member);
        m_case.state.push_back({path, TVValueKind::S32, std::int64_t{KeyFrameAt(index)}});
        return String(member, path);
    }
    // Names the lights behaviour, which is not among the objects of this case. Load puts it into
    // the node under that name.
    Writer& Lights() { return String("m_lights_string", m_prefix + std::string(kLightsName)); }

    BehaviourCase Done()
    {
        // The list is copied into the closure because the writer is gone by the time the node is
        // built. The case is then moved out, so Done ends the use of a writer.
        m_case.objects = [objects = m_objects](NodeBuilder& b) {
            for (const auto& [name, kind] : objects)
                switch (kind) {
                case Kind::Panel: b.Panel(name); break;
                case Kind::Video: b.Video(name, kNodeVideoFrames); break;
                case Kind::Hotspot: b.Hotspot(name); break;
                case Kind::Glow:
                    b.Object(name, [](TVEventRegistry& events) { return std::make_unique<RecordingGlow>(events); });
                    break;
                // Three points, so that point 2 exists, at position 0.75, where the tray test
                // expects its rail.
                case Kind::Rail: b.Rail(name, {0.0f, 0.25f, 0.75f}); break;
                case Kind::Cube: b.CubeNode(name); break;
                }
        };
        return std::move(m_case);
    }

private:
    std::string m_prefix;
    BehaviourCase m_case;
    std::vector<std::pair<std::string, Kind>> m_objects;
};

void Camera(Writer& w, std::initializer_list<std::string> members)
{
    // Pitches 20 .. 30, yaws 40 .. 50 and, flap down, 60 .. 70.
    float value = 10;
    // The addition takes place before the value is passed on, so the first member gets 20 and a
    // sixth one 70. The order of the names decides which limit gets which angle.
    for (const std::string& member : members)
        w.Float(member, value += 10);
}

BehaviourCase Seat()
{
    Writer w(w3_z05_n070::kKey, {3, 5, 70});
    // The initial pitch 25 and yaw 65 lie inside the limits written below for the lowered flap, 20
    // to 30 and 60 to 70. The angles for coming back, 1 and 2, differ from them, so a test can
    // tell which pair was used.
    w.Float("m_InitPitch", 25).Float("m_InitYaw", 65).Float("m_InitPitchBackFrom70_90", 1).Float("m_InitYawBackFrom70_90", 2);
    Camera(w, {"m_MinPitch", "m_MaxPitch", "m_MinYaw", "m_MaxYaw", "m_MinYawBavetteBasse", "m_MaxYawBavetteBasse"});
    w.String("m_layerBavetteHaute", "flap_up").String("m_layerBavetteBasse", "flap_down").String("m_layerAnim", "anim");
    w.Of(Kind::Panel, {"m_slider_panel", "m_bouton_siege_panel", "m_breaker_panel", "m_transition_panel",
                       "m_bavette_panel"});
    w.Of(Kind::Video, {"m_slider_panel_state", "m_breaker_panel_state", "m_transition_panel_state"});
    w.Array(Kind::Video, "m_bouton_siege_panel_state", 2).Array(Kind::Video, "m_bavette_panel_state", 2);
    w.Array(Kind::Video, "m_bavette_sound", 2).KeyFrame("m_breaker_panel_state_kf", 2);
    w.Array(Kind::Panel, "m_prison_door_panel", 2).Array2D(Kind::Video, "m_prison_door_panel_state", 2, 2);
    w.Array(Kind::Panel, "m_prison_lock_panel", 2).Array2D(Kind::Video, "m_prison_lock_panel_state", 2, 2);
    w.Of(Kind::Cube, {"m_layer_default"}).Of(Kind::Hotspot, {"m_h_to_w3_z05_n050"});
    // Flap down, breaker ok and door open are the seat's starting point. Tests that leave these
    // flags alone depend on it, such as the camera test with its yaw limits of 60 to 70.
    w.Flag("m_bavette_position_variable", std::string(kGroup) + "control_panel_position", true);
    w.Flag("m_breaker_ok_variable", std::string(kBreakerPath), true);
    w.Flag("m_prison_door_opened_variable", std::string(kPrisonDoorPath), true);
    w.Array(Kind::Glow, "m_bac_light", 3).Array(Kind::Glow, "m_fig_bac_light", 3);
    return w.Lights().Done();
}

BehaviourCase Tray()
{
    Writer w(w3_z05_n080::kKey, {3, 5, 80});
    // With four names the limits come out as pitch 20 to 30 and yaw 40 to 50; the tray has no
    // second pair of yaw limits for a flap.
    Camera(w, {"m_MinPitch", "m_MaxPitch", "m_MinYaw", "m_MaxYaw"});
    w.Of(Kind::Panel, {"m_slider_panel", "m_lateral_button_panel"});
    w.Of(Kind::Video, {"m_slider_panel_state", "m_lateral_button_panel_state"});
    w.KeyFrame("m_slider_panel_state_keyframe_neutral", 2);
    w.Array(Kind::Panel, "m_transit_panel", 2).Array(Kind::Video, "m_transit_panel_state", 2);
    w.Array(Kind::Glow, "m_bac_light", 3).Array(Kind::Glow, "m_fig_bac_light", 3);
    return w.Lights().Done();
}

void NaraLayers(Writer& w)
{
    w.Of(Kind::Cube, {"m_layer_default"});
    w.String("m_layerNaraOk", "nara_ok").String("m_layerNaraBroken", "nara_broken");
    w.String("m_layerNaraBrokenNoElev", "nara_broken_no_elev");
}

BehaviourCase ZoneSix(std::string_view key, std::uint16_t node)
{
    Writer w(key, {3, 6, node});
    NaraLayers(w);
    // Node 040 is the one without a selector panel. The container panel belongs to 040 and 050, so
    // 050 has both.
    const bool sel = key != w3_z06_n040::kKey;
    const bool con = key == w3_z06_n040::kKey || key == w3_z06_n050::kKey;
    if (sel)
        w.Of(Kind::Panel, {"m_sel_panel"}).Array(Kind::Video, "m_sel_panel_state", 2);
    if (con)
        w.Of(Kind::Panel, {"m_con_panel"}).Array(Kind::Video, "m_con_panel_state", 2);
    if (key != w3_z06_n030::kKey)
        w.Of(Kind::Hotspot, {"m_hotspot_node_070"});
    if (key == w3_z06_n050::kKey) {
        w.Flag("m_n052_pierre_charged", std::string(kStoneChargedPath), true);
        // The stone's charge is a flag and goes in with its state. The statuette's is an S32
        // variable under a fixed path, which no writer method adds, so just the member is written
        // here.
        w.String("m_n052_statuette_charged", std::string(kStatuetteChargedPath));
        w.Of(Kind::Glow, {"m_pierre_charged", "m_statuette_charged_glow", "m_statuette_charged_lo"});
        w.Number("m_energy_fade_speed", 0);
        for (std::string_view number : {"m_delay1_final", "m_delay2_final", "m_Last_ID", "m_energy_fade_method"})
            w.Number(number, 3);
    }
    if (key == w3_z06_n060::kKey) {
        w.Of(Kind::Panel, {"m_fig_droit_panel", "m_fig_gauche_panel"});
        w.Of(Kind::Video, {"m_fig_droit_panel_state", "m_fig_gauche_panel_state"});
        w.KeyFrame("m_fig_droit_panel_state_kf", 3).KeyFrame("m_fig_gauche_panel_state_kf", 4);
    }
    BehaviourCase c = w.Done();
    // Adds the variable behind m_n052_statuette_charged. It has to wait until after Done, since
    // the writer keeps its case private.
    if (key == w3_z06_n050::kKey)
        c.state.push_back({std::string(kStatuetteChargedPath), TVValueKind::S32, std::int64_t{1}});
    return c;
}

BehaviourCase Door()
{
    Writer w(w3_z05_n050::kKey, {3, 5, 50});
    // Three videos for each of the two door panels: index 0 is expected for the closed door and
    // index 2 for the open one.
    w.Array(Kind::Panel, "m_prison_door_panel", 2).Array2D(Kind::Video, "m_prison_door_panel_state", 2, 3);
    w.Of(Kind::Panel, {"m_lever_panel", "m_mecanisme_panel"});
    w.Of(Kind::Video, {"m_lever_panel_state", "m_mecanisme_panel_state", "m_prison_door_panel_state_kf"});
    w.KeyFrame("m_mecanisme_panel_state_kf_unlock", 3).KeyFrame("m_mecanisme_panel_state_kf_lock", 4);
    w.Flag("m_door_opened_variable", std::string(kPrisonDoorPath), true);
    w.Flag("m_breakerOkVariable", std::string(kBreakerPath), true);
    return w.Of(Kind::Hotspot, {"m_h_to_w3_z05_n030"}).Float("m_rail_sensitivity", 0.5f).Done();
}

BehaviourCase Button()
{
    Writer w(w3_z06_n070::kKey, {3, 6, 70});
    w.Of(Kind::Panel, {"m_sel_panel", "m_bouton_panel", "m_transition_panel", "m_bulles_61", "m_bulles_62"});
    w.Array(Kind::Video, "m_sel_panel_state", 2);
    w.Of(Kind::Video, {"m_bouton_panel_state", "m_transition_panel_state", "m_bulles_61_state", "m_bulles_62_state"});
    // A second rail beside the m_rail that the writer's constructor adds; the button test looks at
    // this one.
    return w.Of(Kind::Rail, {"m_bouton_r"}).Done();
}

std::vector<BehaviourCase> AllCases()
{
    return {Door(),
            Seat(),
            Tray(),
            ZoneSix(w3_z06_n030::kKey, 30),
            ZoneSix(w3_z06_n040::kKey, 40),
            ZoneSix(w3_z06_n050::kKey, 50),
            ZoneSix(w3_z06_n060::kKey, 60),
            Button()};
}

// Changes an entry that the case already holds, so the path has to be one its builder wrote.
void SetFlag(BehaviourCase& c, std::string_view path, bool value)
{
    StateOf(c, path).value = value;
}

// The lights of a three-point pack interpolator, as in the sample, first.
struct Powers {
    // The garden's 2 is enough power for the seat to show its tray lights, so tests about
    // something else can pass {}.
    std::int64_t garden = 2, docking = 0, nearest = 0;
};

// Adds the three power variables alone. The behaviour that sums them up comes from Load, unless
// withLights is false.
void AddLights(BehaviourCase& c, const Powers& powers)
{
    c.state.push_back({std::string(kGardenPowerPath), TVValueKind::S8, powers.garden});
    c.state.push_back({std::string(kDockingPowerPath), TVValueKind::S8, powers.docking});
    c.state.push_back({std::string(kNearestPowerPath), TVValueKind::S8, powers.nearest});
}

std::unique_ptr<BehaviourTestBed> Load(const BehaviourCase& c, std::optional<TVNodeLocation> previous = std::nullopt,
                                       bool withLights = true)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    bed->SetState(c.state);
    // Loads the previous node first, without any recipe, so that the node under test is entered
    // from there.
    if (previous)
        bed->Load(*previous);
    NodeRecipe recipe;
    recipe.Objects(c.objects);
    // The lights go into the recipe before the node's own behaviour, which refers to them by name
    // through m_lights_string. They get no manifest lines, since these tests need just the power
    // they report.
    if (withLights)
        recipe.Behaviour(std::string(w3_splinter_cell_lights::kKey), {}, std::string(kLightsName));
    recipe.Behaviour(c.key, LinesOf(c.members));
    bed->Load(c.node, recipe);
    return bed;
}

TVRail& RailOf(BehaviourTestBed& bed, std::string_view member = "m_rail")
{
    return *bed.Find<TVRail>(ObjectOf(member));
}

bool Visible(BehaviourTestBed& bed, std::string_view member)
{
    return bed.Find<TVDrawable>(ObjectOf(member))->IsVisible();
}

TEST(StatuetteNodes, TheNaraLayerRule)
{
    // The first argument is whether the Nara is broken. The second makes a difference only when it
    // is, so both calls with false give the same layer.
    EXPECT_EQ(TVizevStatuetteNode::NaraLayerMember(false, false), "m_layerNaraOk");
    EXPECT_EQ(TVizevStatuetteNode::NaraLayerMember(false, true), "m_layerNaraOk");
    EXPECT_EQ(TVizevStatuetteNode::NaraLayerMember(true, false), "m_layerNaraBroken");
    EXPECT_EQ(TVizevStatuetteNode::NaraLayerMember(true, true), "m_layerNaraBrokenNoElev");
}

TEST(StatuetteNodes, TheSeatsRangeByPowerAndBreakerAndTheTraysByPower)
{
    struct Row {
        Powers powers;
        bool breaker;
        float seatUpper;
        float trayUpper;
    };
    // The seat's full range needs the breaker and a total of at least 4: 3 still gives 0.1. A
    // total of 37 closes it again, while the tray keeps its full range there. The tray has 0.55 at
    // 4 and 1.0 at 11. The last row adds up to 256, which is 0 in a signed byte, so both nodes
    // behave as without power.
    const Row rows[] = {
        {{0, 0, 0}, true, 0.1f, 0.55f},   {{3, 0, 0}, true, 0.1f, 0.55f},   {{4, 0, 0}, true, 1.0f, 0.55f},
        {{4, 0, 0}, false, 0.1f, 0.55f},  {{10, 1, 0}, true, 1.0f, 1.0f},   {{12, 12, 12}, true, 1.0f, 1.0f},
        {{30, 7, 0}, true, 0.1f, 1.0f},   {{-5, 0, 0}, true, 0.1f, 0.55f},  {{127, 127, 2}, true, 0.1f, 0.55f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.powers.garden << "+" << row.powers.docking << "+"
                                          << row.powers.nearest << " breaker " << row.breaker);
        BehaviourCase seat = Seat();
        AddLights(seat, row.powers);
        SetFlag(seat, kBreakerPath, row.breaker);
        auto seatBed = Load(seat);
        EXPECT_FLOAT_EQ(RailOf(*seatBed).RangeUpper(), row.seatUpper);
        EXPECT_FLOAT_EQ(RailOf(*seatBed).RangeLower(), 0.0f);
        EXPECT_EQ(RailOf(*seatBed).CurrentPoint(), 0u);

        BehaviourCase tray = Tray();
        AddLights(tray, row.powers);
        auto trayBed = Load(tray);
        EXPECT_FLOAT_EQ(RailOf(*trayBed).RangeUpper(), row.trayUpper);
        // The tray's rail stands on its last point even where the range ends at 0.55, below that
        // point's position of 0.75.
        EXPECT_EQ(RailOf(*trayBed).CurrentPoint(), 2u);
        EXPECT_FLOAT_EQ(RailOf(*trayBed).Position(), 0.75f);
    }
}

TEST(StatuetteNodes, TheTrayLightsFollowTheTrayAndTheStatuette)
{
    struct Row {
        bool broken, tray, inNara, inRoc;
        std::vector<std::string> shown;
    };
    // The tray position, 0 or 1, shifts everything by one: bac lights 0 and 1 become 1 and 2. The
    // figure's light is the tray position for the rock container and one more for the Nara
    // container, so tray 1 with the statuette in the Nara gives 2. A broken Nara shows none, even
    // with both containers set.
    const Row rows[] = {
        {false, false, false, false, {"m_bac_light[0]", "m_bac_light[1]"}},
        {false, false, true, false, {"m_bac_light[0]", "m_bac_light[1]", "m_fig_bac_light[1]"}},
        {false, false, false, true, {"m_bac_light[0]", "m_bac_light[1]", "m_fig_bac_light[0]"}},
        {false, true, true, false, {"m_bac_light[1]", "m_bac_light[2]", "m_fig_bac_light[2]"}},
        {false, true, false, true, {"m_bac_light[1]", "m_bac_light[2]", "m_fig_bac_light[1]"}},
        {true, true, true, true, {}},
    };
    for (const Row& row : rows)
        for (bool seat : {true, false}) {
            SCOPED_TRACE(::testing::Message() << row.broken << row.tray << row.inNara << row.inRoc << " seat " << seat);
            BehaviourCase c = seat ? Seat() : Tray();
            AddLights(c, {});
            SetFlag(c, std::string(kGroup) + "nara_state", row.broken);
            SetFlag(c, std::string(kGroup) + "bac_statuette_position", row.tray);
            SetFlag(c, std::string(kGroup) + "statue_in_nara_container", row.inNara);
            SetFlag(c, std::string(kGroup) + "statue_in_roc_container", row.inRoc);
            auto bed = Load(c);
            std::vector<std::string> shown;
            for (std::string_view member : {"m_bac_light", "m_fig_bac_light"})
                for (std::size_t i = 0; i < 3; ++i)
                    if (Visible(*bed, Element(member, i)))
                        shown.push_back(Element(member, i));
            EXPECT_EQ(shown, row.shown);
        }
}

TEST(StatuetteNodes, TheSeatLightsAndShowsTrayLightsOnlyWithTheFlapDownTheBreakerOkAndPower)
{
    struct Row {
        bool flapDown, breaker;
        Powers powers;
        bool lit;
    };
    // One row with all three conditions met, then three rows that each take away a single one.
    const Row rows[] = {{true, true, {2, 0, 0}, true},
                        {false, true, {2, 0, 0}, false},
                        {true, false, {2, 0, 0}, false},
                        {true, true, {0, 0, 0}, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.flapDown << row.breaker << row.powers.garden);
        BehaviourCase c = Seat();
        AddLights(c, row.powers);
        SetFlag(c, std::string(kGroup) + "control_panel_position", row.flapDown);
        SetFlag(c, kBreakerPath, row.breaker);
        auto bed = Load(c);
        // Light 1 is among the lit ones at either tray position, so it alone tells whether the
        // tray lights are shown at all.
        EXPECT_EQ(Visible(*bed, "m_bac_light[1]"), row.lit);
        EXPECT_EQ(Visible(*bed, "m_slider_panel"), row.flapDown);
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w3_z05_n050"), !row.flapDown);
        // Index 1 stands for the lowered flap. The door and lock panels exist once for each flap
        // position, and the set for the other position has to be hidden.
        const std::size_t d = row.flapDown ? 1 : 0;
        EXPECT_TRUE(Visible(*bed, Element("m_prison_door_panel", d)));
        EXPECT_FALSE(Visible(*bed, Element("m_prison_door_panel", 1 - d)));
        EXPECT_FALSE(Visible(*bed, Element("m_prison_lock_panel", 1 - d)));
        EXPECT_EQ(ShownOn(*bed, Element("m_prison_door_panel", d)),
                  ObjectNamed(*bed, Element("m_prison_door_panel_state", d, 0)))
            << "the door is open";
        EXPECT_EQ(ShownOn(*bed, "m_bouton_siege_panel"), ObjectNamed(*bed, Element("m_bouton_siege_panel_state", d)));
    }
}

TEST(StatuetteNodes, TheSeatsCameraByTheNodeThePlayerComesFrom)
{
    struct Row {
        TVNodeLocation from;
        bool reset;
    };
    // Coming from nodes 80 to 90 of zone 5 leaves the initial angles unused; 79 and 91 lie just
    // outside. Node 85 of zone 4 has a number inside the range but the wrong zone, so the zone has
    // to be compared as well.
    const Row rows[] = {{{3, 5, 79}, true}, {{3, 5, 80}, false}, {{3, 5, 90}, false}, {{3, 5, 91}, true},
                        {{3, 4, 85}, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.from.zone << "/" << row.from.node);
        BehaviourCase c = Seat();
        AddLights(c, {});
        auto bed = Load(c, row.from);
        // Both sides are bools: the camera must stand at the initial angle when a reset is
        // expected and must not when it isn't. The limits below apply in either case.
        EXPECT_EQ(bed->cameras.Pitch() == 25.0f, row.reset) << bed->cameras.Pitch();
        EXPECT_EQ(bed->cameras.Yaw() == 65.0f, row.reset) << bed->cameras.Yaw();
        EXPECT_FLOAT_EQ(bed->cameras.PitchMin(), 20.0f);
        EXPECT_FLOAT_EQ(bed->cameras.PitchMax(), 30.0f);
        EXPECT_FLOAT_EQ(bed->cameras.YawMin(), 60.0f) << "the flap is down";
        EXPECT_FLOAT_EQ(bed->cameras.YawMax(), 70.0f);
    }
}

TEST(StatuetteNodes, TheSeatAndTheTrayResetTheAngleLimitsWhenTheyGo)
{
    // Takes a copy of each case, because AddLights writes to it.
    for (BehaviourCase c : {Seat(), Tray()}) {
        SCOPED_TRACE(c.key);
        AddLights(c, {});
        auto bed = Load(c);
        // Shows that the node did set a limit of its own. Without this, the check for -90 after
        // leaving would also pass for a node that never touched the camera.
        EXPECT_NE(bed->cameras.PitchMin(), -90.0f);
        // Loading another node removes the behaviour, and with it the limits must go back to -90
        // and 90.
        bed->Load({3, 5, 10});
        EXPECT_FLOAT_EQ(bed->cameras.PitchMin(), -90.0f);
        EXPECT_FLOAT_EQ(bed->cameras.PitchMax(), 90.0f);
    }
}

TEST(StatuetteNodes, TheZoneSixNodesShowSelectorTrayAndFigures)
{
    for (bool selector : {false, true})
        for (bool broken : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "selector " << selector << " broken " << broken);
            BehaviourCase n040 = ZoneSix(w3_z06_n040::kKey, 40);
            SetFlag(n040, kSelectorPath, selector);
            SetFlag(n040, std::string(kGroup) + "nara_state", broken);
            // The tray is set opposite to the selector, so a container panel that followed the
            // wrong variable would show the wrong video. With the selector on the tray is at 0,
            // and video 0 is expected.
            SetFlag(n040, std::string(kGroup) + "bac_statuette_position", !selector);
            auto bed = Load(n040, std::nullopt, false);
            EXPECT_EQ(HotspotOn(*bed, "m_hotspot_node_070"), broken);
            EXPECT_EQ(ShownOn(*bed, "m_con_panel"), ObjectNamed(*bed, Element("m_con_panel_state", selector ? 0 : 1)));
            EXPECT_EQ(ShownOn(*bed, "m_rail_panel"), ObjectNamed(*bed, "m_rail_panel_state"));
            EXPECT_EQ(FrameOf(*bed, "m_rail_panel_state"), static_cast<std::uint32_t>(KeyFrameAt(selector ? 1 : 0)));
            EXPECT_EQ(RailOf(*bed).CurrentPoint(), selector ? 1u : 0u);
            // The position goes from 0 to 1 with the selector, although the rail's point 1 lies at
            // 0.25. Point and position are therefore checked separately.
            EXPECT_FLOAT_EQ(RailOf(*bed).Position(), selector ? 1.0f : 0.0f);

            BehaviourCase n060 = ZoneSix(w3_z06_n060::kKey, 60);
            SetFlag(n060, kSelectorPath, selector);
            // The statuette is in exactly one container in each round, so one of the two figures
            // is visible and the other hidden.
            SetFlag(n060, std::string(kGroup) + "statue_in_roc_container", selector);
            SetFlag(n060, std::string(kGroup) + "statue_in_nara_container", !selector);
            auto figures = Load(n060, std::nullopt, false);
            EXPECT_EQ(FrameOf(*figures, "m_fig_droit_panel_state"),
                      selector ? static_cast<std::uint32_t>(KeyFrameAt(3)) : 1u);
            EXPECT_EQ(Visible(*figures, "m_fig_gauche_panel"), selector) << "the left figure needs the rock container";
            EXPECT_EQ(Visible(*figures, "m_fig_droit_panel"), !selector) << "the right one the Nara container";
            EXPECT_EQ(ShownOn(*figures, "m_sel_panel"), ObjectNamed(*figures, Element("m_sel_panel_state", selector)));
        }
}

TEST(StatuetteNodes, TheDoorByItsVariable)
{
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        BehaviourCase c = Door();
        SetFlag(c, kPrisonDoorPath, open);
        auto bed = Load(c, std::nullopt, false);
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w3_z05_n030"), open);
        // Both door panels follow the one variable. The middle video, index 1, is expected in
        // neither position.
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(ShownOn(*bed, Element("m_prison_door_panel", i)),
                      ObjectNamed(*bed, Element("m_prison_door_panel_state", i, open ? 2 : 0)));
        // The unlock key frame, index 3, belongs to the open door; for the closed door the
        // mechanism is at frame 1.
        EXPECT_EQ(FrameOf(*bed, "m_mecanisme_panel_state"), open ? static_cast<std::uint32_t>(KeyFrameAt(3)) : 1u);
    }
}

TEST(StatuetteNodes, TheButtonAndTheChargeRows)
{
    auto button = Load(Button(), std::nullopt, false);
    EXPECT_EQ(FrameOf(*button, "m_bouton_panel_state"), 1u);
    EXPECT_EQ(RailOf(*button, "m_bouton_r").CurrentPoint(), 0u);

    auto charges = Load(ZoneSix(w3_z06_n050::kKey, 50), std::nullopt, false);
    auto* n050 = charges->Find<w3_z06_n050>(w3_z06_n050::kKey);
    ASSERT_NE(n050, nullptr) << charges->LogSinceStart();
    // The statuette's variable is 1 and gives level 2, while the stone's flag is true and gives
    // level 1. The rows thus have to be read from their own variables.
    EXPECT_EQ(n050->StatuetteRow().Level(), 2);
    EXPECT_EQ(n050->StoneRow().Level(), 1);
}

TEST(StatuetteNodes, ATrayRailOfTooFewPointsAndLightsNamingAPanel)
{
    // The tray wants point 2, so a rail needs three points. Two is the largest count that falls
    // short, and 0 is the empty rail. In both cases the rail stays at point 0 and the log says
    // which point was not there.
    for (std::size_t points : {0u, 2u}) {
        SCOPED_TRACE(points);
        BehaviourCase c = Tray();
        AddLights(c, {12, 0, 0});
        // Keeps the case's own builder in the closure and adds the short rail after it, so the
        // other objects stay as they were.
        c.objects = [objects = c.objects, points](NodeBuilder& b) {
            objects(b);
            b.Rail("m_rail_short", std::vector<float>(points, 0.5f));
        };
        MemberOf(c, "m_rail").value = TVNodeLoader::NodeName(3, 5, 80) + ".m_rail_short";
        auto bed = Load(c);
        EXPECT_EQ(RailOf(*bed, "m_rail_short").CurrentPoint(), 0u);
        EXPECT_NE(bed->LogSinceStart().find("no point 2"), std::string::npos) << bed->LogSinceStart();
    }
    BehaviourCase c = Tray();
    AddLights(c, {12, 0, 0});
    // The name leads to a panel, which exists but is no lights behaviour. The garden's 12 is then
    // not seen: the range ends at 0.55, as without power, instead of at 1.0.
    MemberOf(c, "m_lights_string").value = TVNodeLoader::NodeName(3, 5, 80) + ".m_slider_panel";
    auto bed = Load(c);
    EXPECT_FLOAT_EQ(RailOf(*bed).RangeUpper(), 0.55f) << "read as power 0";
    EXPECT_NE(bed->LogSinceStart().find("m_lights_string"), std::string::npos) << bed->LogSinceStart();
}

TEST(StatuetteNodes, TheManifestsBindQuietlyAndBadDataIsSurvived)
{
    for (const BehaviourCase& c : AllCases()) {
        SCOPED_TRACE(c.key);
        // Seat and tray are left out of the quiet check because their m_lights_string names the
        // lights behaviour, which the case itself does not contain. They still go through the
        // robustness table.
        if (c.key != w3_z05_n070::kKey && c.key != w3_z05_n080::kKey)
            ExpectManifestBindsQuietly(c);
        RunRobustnessTable(c, RobustnessTable(c), [](BehaviourTestBed&, const RobustnessCase&) {});
    }
}

}  // namespace
}  // namespace vt::gametest
