// Binds and starts a Vudurir zone 06 behaviour (the workshop board, the
// bridge and its winch, the memories door, the trap door and Dozivaz's
// scene, Viduzi, the masks, the globe, Revavo, the crank) from arbitrary
// member lines and game state. The input: a byte choosing the class,
// thirteen bytes of its state (flags, the lever as an s8, the visits as a
// u8, the dream and final states as s32), a byte whose bits give the first
// eight cells of another type, four bytes of a float that places a board
// marker (any float: NaN, infinities, beyond any screen); the rest are the
// behaviour's member lines. The node holds panels, videos, drawables (the
// hotspots and markers), key-frame variables, rails of zero to three points,
// a cube node, interpolators, a root node with a clip and an object of no
// class a behaviour expects, all of which the lines may name. Once started
// the node runs, the camera turns, the node is left, the behaviour started a
// second time and left again, the camera turns once more, and then the
// behaviour dies while the node's objects live; they go last.
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "core/object/resource.h"
#include "core/object/scene.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_cube.h"
#include "game/ages/vudurir/ball_network.h"
#include "game/ages/vudurir/zone06_nodes.h"
#include "game/kit/behaviour_context.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/mesh/scene_graph_resources.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kStates = 13;
constexpr std::size_t kHeader = 1 + kStates + 1 + 4;
constexpr std::size_t kPanels = 6;
constexpr std::size_t kVideos = 6;
constexpr std::size_t kDrawables = 6;
constexpr std::size_t kKeyFrames = 4;
constexpr std::size_t kRails = 4;
constexpr std::size_t kInterpolators = 2;

constexpr std::array<fuzz::StateSpec, kStates> kState = {{{"bridge", TVValueKind::Bool},
                                                          {"bathysphere", TVValueKind::Bool},
                                                          {"solved", TVValueKind::Bool},
                                                          {"dreamt", TVValueKind::Bool},
                                                          {"played", TVValueKind::Bool},
                                                          {"first", TVValueKind::Bool},
                                                          {"dead", TVValueKind::Bool},
                                                          {"explosion", TVValueKind::Bool},
                                                          {"personality", TVValueKind::Bool},
                                                          {"lever", TVValueKind::S8},
                                                          {"visits", TVValueKind::U8},
                                                          {"dream", TVValueKind::S32},
                                                          {"final", TVValueKind::S32}}};

const auto& Makers()
{
    return fuzz::MakersOf<w4_z06_n061, w4_z06_n010, w4_z06_n020, w4_z06_n140, w4_z06_n060, w4_z06_n160, w4_z06_n161,
                          w4_z06_n200, w4_z06_n210, w4_z06_n220, w4_z06_n230, w4_z06_n240>();
}

void AddZoneObjects(fuzz::BehaviourNode& node, float markerAt)
{
    node.AddObjects(kPanels, kVideos, kDrawables, kKeyFrames,
                    [](std::size_t i) { return static_cast<std::int32_t>(i * 40) - 20; });
    fuzz::AddRails(node, kRails);
    auto marker = std::make_unique<TVNodeDrawable>(node.events, &node.hierarchies);
    marker->AttachNode(MakeResource<TVSceneNode>());
    marker->SetPosition(markerAt, 5, markerAt);
    node.Add(std::move(marker), "marker");
    for (std::size_t i = 0; i < kInterpolators; ++i) {
        auto interpolator = std::make_unique<TVInterpolatorObject>(node.events, &node.clock);
        interpolator->SetKinds(0, 0);
        node.Add(std::move(interpolator), fuzz::Numbered("interpolator", i));
    }
    node.Add(std::make_unique<TVRootNode>(node.events, &node.clock), "root");
    node.Add(std::make_unique<TVAnimClip>(node.events), "clip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    fuzz::NodeCube cube(node);
    TVScene& scene = node.scene;
    std::uint32_t bits = 0;
    std::memcpy(&bits, data + kStates + 2, sizeof bits);
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[kStates + 1]);
    AddZoneObjects(node, std::bit_cast<float>(bits));
    cube.Add(node);

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (behaviour) {
        for (int visit = 0; visit < 2; ++visit) {
            scene.NodeLoadedEvent().Fire();
            node.Frames(2);
            node.cameras.SetYaw(static_cast<float>(37 * (visit + 1)));
            node.Frames(2);
            scene.NodeLeavingEvent().Fire();
        }
        node.cameras.SetPitch(-20);
        node.Frames(1);
        behaviour.reset();
        node.cameras.SetPitch(20);
        node.Frames(1);
    }
    // The node's objects go while the contexts they were made with exist.
    scene.ClearAll();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    testkit::MemberLines lines;
    fuzz::ObjectNamer object{lines};
    const std::pair<std::string_view, std::string_view> variables[] = {
        {"m_w4_z06_n140_bridgeUp", "bridge"},
        {"m_bathy_state", "bathysphere"},
        {"m_isPuzzleSolved_variable", "solved"},
        {"m_dreamworld_variable", "dreamt"},
        {"m_cinematic_current_node_has_already_playedVariable", "played"},
        {"m_firstTimeInNodeVariable", "first"},
        {"m_first_time_n230", "first"},
        {"m_viduzi_deadVariable", "dead"},
        {"m_bathysphereExplosion_variable", "explosion"},
        {"m_personality_done", "personality"},
        {"m_w4_z06_n210_manette_pulled_variable", "lever"},
        {"m_number_times_in_this_nodeVariable", "visits"},
        {"m_dream_state_var", "dream"},
        {"m_final_puzzle", "final"},
    };
    for (const auto& [member, name] : variables)
        lines.String(member, state + std::string(name));
    // The board: every ball on a panel, every key frame, a marker placed
    // by the header's float among the plain ones.
    for (std::size_t b = 0; b < w4_z06_n061::kBalls; ++b) {
        object(TVAIObject::ElementName("m_ball_panel", {b}), "panel", kPanels);
        object(TVAIObject::ElementName("m_ball_panel_state", {b}), "video", kVideos);
    }
    for (std::size_t i = 0; i < w4_z06_n061::kKeyFrames; ++i)
        object(TVAIObject::ElementName("m_ball_panel_kf", {i}), "kf", kKeyFrames);
    lines.String("m_node_panel[0]", node + "marker");
    for (std::size_t k = 1; k < w4_z06_n061::kNodes; ++k)
        object(TVAIObject::ElementName("m_node_panel", {k}), "geo", kDrawables);
    for (std::size_t j = 0; j < w4_z06_n061::kLinks; j += 5)
        object(TVAIObject::ElementName("m_link_panel", {j}), "geo", kDrawables);
    for (std::string_view member : {"m_door_panel", "m_resetButton_panel", "m_success_white", "m_pont_panel",
                                    "m_bobine_panel", "m_bathy_panel", "m_trappe_panel", "m_poignee_panel",
                                    "m_ach_panel", "m_yee_panel", "m_live_panel[0]", "m_live_panel[1]",
                                    "m_rail_panel[0]", "m_black", "m_revavo_panel", "m_manivelle_panel"})
        object(std::string(member), "panel", kPanels);
    for (std::string_view member : {"m_door_panel_state[0]", "m_resetButton_panel_state", "m_pont_panel_state[1]",
                                    "m_pontDescend_panel_video", "m_bobine_panel_state", "m_bathy_panel_state[1]",
                                    "m_trappe_panel_video", "m_poignee_panel_state", "m_ach_panel_state[1]",
                                    "m_yee_panel_state[4]", "m_live_panel_state[1][5]", "m_live_panel_state[0][0]",
                                    "m_rail_panel_state[0]", "m_revavo_panel_state", "m_manivelle_panel_video"})
        object(std::string(member), "video", kVideos);
    for (std::string_view member : {"m_h_to_w4_z06_n140", "m_h_to_w4_z06_n020", "m_doorHotspot", "m_puzzleHotspot[0]",
                                    "m_puzzleHotspot[1]", "m_hotSpots[0]", "m_hotSpots[3]", "m_memory_globe"})
        object(std::string(member), "geo", kDrawables);
    for (std::string_view member : {"m_bobine_r", "m_rail[0]", "m_rail[1]", "m_r_poignee"})
        object(std::string(member), "rail", kRails);
    lines.String("m_memory_globe_i", node + "interpolator_0")
        .String("m_memories02AnimMac", node + "root")
        .String("m_memories02AnimClip", node + "clip")
        .String("m_layer_default", node + "cube")
        .String("m_layer", node + "cube")
        .String("m_layer_PontBas", "pont_bas")
        .String("m_state[0]", "closed")
        .F32("m_liveActionMinPitch", -30)
        .Integer("m_goBackNode", "s32", -1);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    // Every other class: the replay's flips of the first byte and the
    // fuzzer reach the rest.
    for (const std::uint8_t which : {0, 2, 4, 5, 7, 8, 10}) {
        std::array<std::uint8_t, kHeader> header{};
        header[0] = which;
        for (std::size_t i = 0; i < kStates; ++i)
            header[1 + i] = static_cast<std::uint8_t>((which + i) % 2);
        header[kStates + 1] = which % 3 == 0 ? 0x81 : 0;
        const float markerAt = which == 0 ? 1e30f : which % 2 == 0 ? 0.5f : -3.0f;
        std::memcpy(header.data() + kStates + 2, &markerAt, sizeof markerAt);
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
