// Binds and starts the splinter cell lights and a Vizev statuette node from
// arbitrary member lines and game state. The input: a byte choosing the node
// class, seven bytes of its state (Nara, selector, tray, the statuette in the
// Nara and in the rock container, elevator, breaker), three bytes of the
// consoles' powers, a byte whose bits give the variables cells of another
// type, a byte of the rail's point count (0 to 4) and a byte choosing the
// reference interpolator (a pack, a formula, another class, none); the rest
// are the member lines, which both behaviours read. The lights come first in
// the node, as the game lists them, so the node's Start may light them. A few
// frames run, the node is left and both behaviours die.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/interpolator_object.h"
#include "core/file/stream.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/scene.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/ages/vizev/statuette_nodes_cell_lights.h"
#include "game/kit/behaviour_context.h"
#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

// Counts every byte read before the member lines: one for the class, ten for the entries of
// kState, then the type bits, the rail and the reference. A new state variable needs a larger
// header, shifted offsets 11 to 13 and longer seed arrays.
constexpr std::size_t kHeader = 14;
constexpr std::size_t kPanels = 6;
constexpr std::size_t kVideos = 6;
constexpr std::size_t kDrawables = 6;
constexpr std::size_t kKeyFrames = 3;

// The order is the input's layout: the entries take bytes 1 to 10 in turn, so nara is byte 1 and
// z04n130_power byte 10. Moving one changes what existing inputs mean. The names must also match
// those the seeds' member lines use.
constexpr std::array<fuzz::StateSpec, 10> kState = {{{"nara", TVValueKind::Bool},
                                                      {"selector", TVValueKind::Bool},
                                                      {"tray", TVValueKind::Bool},
                                                      {"in_nara", TVValueKind::Bool},
                                                      {"in_roc", TVValueKind::Bool},
                                                      {"elevator", TVValueKind::Bool},
                                                      {"breaker", TVValueKind::Bool},
                                                      {"n070_power", TVValueKind::S8},
                                                      {"n230_power", TVValueKind::S8},
                                                      {"z04n130_power", TVValueKind::S8}}};

// The first byte, modulo the eight classes, indexes this list: 11 gives 3, which is w3_z06_n030.
// Reordering it gives stored inputs another class.
const auto& Makers()
{
    return fuzz::MakersOf<w3_z05_n050, w3_z05_n070, w3_z05_n080, w3_z06_n030, w3_z06_n040, w3_z06_n050, w3_z06_n060,
                          w3_z06_n070>();
}

// Adds at most one object, under the name the seeds' m_reference_interpolator line uses. It must
// run before the behaviours bind.
void AddReference(fuzz::BehaviourNode& node, std::uint8_t which)
{
    switch (which % 4) {
    case 0: {
        testkit::AnimPackData pack;
        pack.length = 1;
        testkit::AnimTrackData track;
        track.code = 4;
        // One track going from 0 at key 0 to 1 at key 1, the pack's length. The same pack is
        // stored three times below.
        track.keys = {testkit::AnimKeyData{0, {0.0f}}, testkit::AnimKeyData{1, {1.0f}}};
        pack.tracks = {track};
        testkit::InterpolatorData fields;
        fields.duration = 1000;
        fields.ownData = testkit::PackInterpolatorData({pack, pack, pack});
        // The object is filled by its own loader from a written record, so this case runs the
        // stream reading too.
        const std::vector<std::byte> record = testkit::InterpolatorObjectRecord("reference", 2, 0, fields);
        auto reference = std::make_unique<TVInterpolatorObject>(node.events, &node.clock);
        TVStream stream(record, "reference.bin");
        reference->LoadFromStream(stream);
        node.Add(std::move(reference), "reference");
        break;
    }
    case 1: {
        auto reference = std::make_unique<TVInterpolatorObject>(node.events, &node.clock);
        reference->SetKinds(0, 0);
        node.Add(std::move(reference), "reference");
        break;
    }
    // Neither a record nor SetKinds here, so the object keeps what its constructor gave it. No
    // seed reaches this case: their last bytes are 0, 1, 3, 5 and 7, which give remainders 0, 1
    // and 3.
    case 2: node.Add(std::make_unique<TVInterpolatorObject>(node.events, &node.clock), "reference"); break;
    // Nothing is added, so a line naming the reference has no object to find.
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every fixed offset read below, up to data[13], relies on this check. An input of exactly 14
    // bytes passes and has empty member lines.
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    // The group's name is part of the path in the seeds' member lines, so the two must change
    // together.
    fuzz::AddStateGroup(scene, "rockship_puzzle", kState, data + 1, static_cast<std::uint8_t>(data[11]));
    // The three key frames reuse state bytes 1 to 3, read as signed: 0x80 gives -640, 0xFF gives
    // -5 and 1 gives 5.
    node.AddObjects(kPanels, kVideos, kDrawables, kKeyFrames,
                    [data](std::size_t i) { return static_cast<std::int8_t>(data[1 + i]) * 5; });
    // Three points get the parameters 0, 0.5 and 1; four end at 1.5. With none the rail is still
    // added, so its name is found but it has no points.
    std::vector<TVRailPoint> points(data[12] % 5);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].parameter = static_cast<float>(i) / 2.0f;
    node.Add(std::make_unique<TVRail>(node.events), "rail").SetPoints(points);
    AddReference(node, data[13]);

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    const std::span<const std::uint8_t> lines{data + kHeader, size - kHeader};
    auto lights = std::make_unique<w3_splinter_cell_lights>(context);
    // Rejected lines end the run while the lights still belong to this function, before the node
    // gets them.
    if (!fuzz::BehaviourNode::LoadLines(*lights, lines))
        return 0;
    // The node takes ownership and the local pointer is empty from here on, so later calls go
    // through this reference. It is valid as long as the node keeps the lights.
    w3_splinter_cell_lights& shared = node.Add(std::move(lights), "lights");
    // Declared after the node, so on an early return the behaviour is destroyed first, while the
    // scene and clock it was built with still exist.
    std::unique_ptr<TVAIObject> behaviour = Makers()[data[0] % Makers().size()](context);
    if (!fuzz::BehaviourNode::LoadLines(*behaviour, lines))
        return 0;
    // Binding waits until the rail, the reference and the lights are in the node, since the lines
    // name them. The lights bind before the behaviour that may use them.
    shared.BindMembersAndRelease();
    behaviour->BindMembersAndRelease();
    scene.NodeLoadedEvent().Fire();
    node.Frames(3);
    // Takes the whole byte, not the remainder used for the rail: 255 gives an empty rail but is
    // passed here as 255. The frame after it runs the lights in that state.
    shared.LightsOn(data[12]);
    node.Frames(1);
    // Only the node class is handed over; the lights belong to the node.
    node.LeaveAndFree(behaviour);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    // The consoles' powers are where the lights look for them.
    const std::string state = "global.state.rockship_puzzle.";
    testkit::MemberLines lines;
    fuzz::ObjectNamer next{lines};
    // Some variables serve two members, such as in_nara and tray. The last pair names an S8
    // variable where the others name Bool ones.
    for (const auto& [member, variable] :
         std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"m_nara_state_variable", "nara"}, {"m_selecteur_position_variable", "selector"},
             {"m_bac_statuette_position_variable", "tray"}, {"m_statue_in_nara_container_variable", "in_nara"},
             {"m_statue_in_roc_container_variable", "in_roc"}, {"m_elevator_z06_n070_position_variable", "elevator"},
             {"m_breaker_ok_variable", "breaker"}, {"m_breakerOkVariable", "breaker"},
             {"m_bavette_position_variable", "tray"}, {"m_door_opened_variable", "selector"},
             {"m_prison_door_opened_variable", "in_nara"}, {"m_n052_pierre_charged", "in_roc"},
             {"m_n052_statuette_charged", "n070_power"}})
        lines.String(member, state + std::string(variable));
    for (std::string_view member : {"m_rail", "m_bouton_r"})
        lines.String(member, node + "rail");
    lines.String("m_reference_interpolator", node + "reference").String("m_lights_string", node + "lights");
    lines.String("m_layer_default", node + "stranger").String("m_layerNaraOk", "ok").F32("m_MaxYaw", 60.0f);
    // Twelve members draw on six panels, so some must share one.
    for (std::string_view member : {"m_rail_panel", "m_lever_panel", "m_mecanisme_panel", "m_slider_panel",
                                    "m_bouton_siege_panel", "m_breaker_panel", "m_lateral_button_panel",
                                    "m_sel_panel", "m_con_panel", "m_fig_droit_panel", "m_fig_gauche_panel",
                                    "m_bouton_panel"})
        next(member, "panel", kPanels);
    for (std::string_view member : {"m_rail_panel_state", "m_lever_panel_state", "m_mecanisme_panel_state",
                                    "m_slider_panel_state", "m_breaker_panel_state", "m_lateral_button_panel_state",
                                    "m_fig_droit_panel_state", "m_fig_gauche_panel_state", "m_bouton_panel_state"})
        next(member, "video", kVideos);
    for (std::string_view member : {"m_mecanisme_panel_state_kf_unlock", "m_fig_droit_panel_state_kf",
                                    "m_fig_gauche_panel_state_kf"})
        next(member, "kf", kKeyFrames);
    for (std::size_t i = 0; i < 2; ++i) {
        next(fuzz::Indexed("m_rail_panel_state_kf", i), "kf", kKeyFrames);
        for (std::string_view member : {"m_prison_door_panel", "m_prison_lock_panel"})
            next(fuzz::Indexed(member, i), "panel", kPanels);
        for (std::string_view member : {"m_sel_panel_state", "m_con_panel_state", "m_bouton_siege_panel_state"})
            next(fuzz::Indexed(member, i), "video", kVideos);
        next(fuzz::Indexed(fuzz::Indexed("m_prison_door_panel_state", i), 1), "video", kVideos);
        // Names element 1 of rows 0 and 3 only.
        next(fuzz::Indexed(fuzz::Indexed("m_side_glows", i * 3), 1), "geo", kDrawables);
    }
    for (std::size_t i = 0; i < 3; ++i)
        for (std::string_view member : {"m_bac_light", "m_fig_bac_light"})
            next(fuzz::Indexed(member, i), "geo", kDrawables);
    // Names entries 0, 7, 14, 21, 28 and 35, so both ends of the range are covered and the rest
    // stay unnamed.
    for (std::size_t i = 0; i < 36; i += 7)
        next(fuzz::Indexed("m_lights", i), "geo", kDrawables);
    next("m_tuning_glow", "geo", kDrawables);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    // One seed per class, all with the same text; only the header differs.
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        // Even classes get three rail points and the pack. Odd ones get the opposite Bools, two
        // powers at the S8 maximum of 127, type bits 2 and 5, and a rail of 0 to 3 points: class 5
        // has two points and the formula.
        const std::array<std::uint8_t, kHeader> header =
            which % 2 == 0 ? std::array<std::uint8_t, kHeader>{which, 0, 1, 1, 1, 0, 0, 1, 2, 3, 0, 0, 3, 0}
                           : std::array<std::uint8_t, kHeader>{which, 1, 0, 0, 0, 1, 1, 0, 127, 127, 2, 0x24,
                                                               static_cast<std::uint8_t>(which / 2), which};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
