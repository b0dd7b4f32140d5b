// Binds and starts a behaviour of Vudurir's shaft or of zone 02's views
// (the six shaft nodes, the arrival, the wheel, the three cart views, the
// chest, the small flowers) from arbitrary member lines and game state. The
// input: a byte choosing the class, eleven bytes of its state (the
// bathysphere, its door, the water level, the drain, the two inflows, the
// filling, the cart, the trap, stream 3, the wheel), a byte whose bits give
// the first eight variables cells of another type, a byte giving the
// flowers' frame counts and the key frames; the rest are the behaviour's
// member lines. The node holds panels, videos, drawables, rails of zero to
// three points, animated textures (one without videos), a cube node, a
// sound, key frames of either sign and an object of no class a behaviour
// expects. Once started, frames run long enough for short flowers to open
// and close many times, the node is left and the behaviour dies; then the
// frames run on, and no freed behaviour may hear the flowers stop.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/object/scene.h"
#include "core/services/sound_services.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_cube.h"
#include "game/ages/vudurir/bathysphere_shaft.h"
#include "game/ages/vudurir/zone02_nodes.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 14;
constexpr std::size_t kPanels = 6;
constexpr std::size_t kVideos = 6;
constexpr std::size_t kDrawables = 4;
constexpr std::size_t kKeyFrames = 4;
constexpr std::size_t kRails = 4;
constexpr std::size_t kTextures = 3;

constexpr std::array<fuzz::StateSpec, 11> kState = {{{"bathysphere", TVValueKind::Bool},
                                                      {"bathydoor", TVValueKind::Bool},
                                                      {"water_level", TVValueKind::U8},
                                                      {"drain", TVValueKind::Bool},
                                                      {"z05", TVValueKind::Bool},
                                                      {"z02", TVValueKind::Bool},
                                                      {"filled", TVValueKind::Bool},
                                                      {"cart", TVValueKind::U8},
                                                      {"trap", TVValueKind::U8},
                                                      {"stream3", TVValueKind::Bool},
                                                      {"wheel", TVValueKind::U8}}};

const auto& Makers()
{
    return fuzz::MakersOf<w4_z06_n030, w4_z06_n070, w4_z06_n080, w4_z06_n110, w4_z06_n250, w4_z06_n290, w4_z02_n010,
                          w4_z02_n110, w4_z02_n201, w4_z02_n210, w4_z02_n220, w4_z02_n241, w4_z02_small_flowers>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    fuzz::RailsTexturesCube extra(node);
    TVScene& scene = node.scene;
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[12]);
    const std::uint8_t shape = data[13];
    node.AddObjects(kPanels, kVideos, kDrawables, kKeyFrames,
                    [shape](std::size_t i) { return static_cast<std::int8_t>(shape) * static_cast<int>(i + 1) / 8; });
    extra.Add(node, kRails, kTextures, shape);
    node.Add(std::make_unique<fuzz::PlayingSound>(node.events), "sound_0");

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (behaviour) {
        scene.NodeLoadedEvent().Fire();
        node.Frames(24);
        scene.NodeLeavingEvent().Fire();
        node.Frames(2);
        behaviour.reset();
        node.Frames(4);
    }
    scene.ClearAll();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    testkit::MemberLines lines;
    fuzz::ObjectNamer object{lines};
    constexpr std::pair<std::string_view, std::string_view> kVariables[] = {
        {"m_bathy_state", "bathysphere"}, {"m_bathydoor_state", "bathydoor"}, {"m_water_level", "water_level"},
        {"m_drain_state", "drain"},       {"m_irrigation_z05", "z05"},        {"m_irrigation_z02", "z02"},
        {"m_bathy_water", "filled"},      {"m_chariotState_variable", "cart"}, {"m_trapState_variable", "trap"},
        {"m_river3State_variable", "stream3"}, {"m_wheelState_variable", "wheel"}};
    for (const auto& [member, name] : kVariables)
        lines.String(member, state + std::string(name));
    lines.String("m_layer_default", node + "cube")
        .String("m_layerdefault", node + "cube")
        .String("m_state[2]", "two")
        .String("m_layerCrochetCentre_r3off", "centre_dry")
        .String("m_subnodeName", "")
        .Integer("m_fpsMin", "s32", 12)
        .Integer("m_fpsMax", "s32", 5);
    for (std::string_view member : {"m_door_panel", "m_evacuation_panel", "m_pompe_panel", "m_engrenage", "m_roue_panel",
                                    "m_porte", "m_bathy_panel", "m_engr4", "m_drain_panel", "m_wheel_panel",
                                    "m_rightWheel_panel", "m_chariot_panel", "m_rightTrap_panel", "m_chest_panel",
                                    "m_flower_panel"})
        object(member, "panel", kPanels);
    for (std::string_view member : {"m_door_panel_state", "m_evacuation_panel_state", "m_pompe_panel_state",
                                    "m_roue_panel_state", "m_porte_state", "m_manette_bathy_state", "m_drain_panel_state",
                                    "m_rightWheel_panel_state", "m_chest_panel_state"})
        object(member, "video", kVideos);
    for (std::string_view member : {"m_porte_r", "m_manette_bathy_r", "m_chest_r"})
        object(member, "rail", kRails);
    for (std::string_view member : {"m_hotspot_prec", "m_hotspot_next", "m_h_to_120", "m_h_to_300", "m_w4_z02_n242_hs"})
        object(member, "geo", kDrawables);
    object("m_evacuation_sound", "sound", 1);
    object("m_flower_panel_state", "texture", kTextures);
    object("m_chest_panel_state_kf", "kf", kKeyFrames);
    for (std::size_t i = 0; i < 6; ++i) {
        for (std::string_view member : {"m_hublot_panel_state", "m_chariot_panel_state", "m_bathy_panel_state",
                                        "m_engr4_state", "m_wheel_panel_state", "m_rightTrap_panel_state"})
            object(fuzz::Indexed(member, i), "video", kVideos);
        for (std::string_view member : {"m_waterGeometry", "m_hublot_panel"})
            object(fuzz::Indexed(member, i), "geo", kDrawables);
        object(fuzz::Indexed("m_roue_rail", i), "rail", kRails);
        object(fuzz::Indexed(fuzz::Indexed("m_bathy_states", i % 2), i), "video", kVideos);
        object(fuzz::Indexed(fuzz::Indexed("m_flower_panel_state_kf", i % 3), i % 3), "kf", kKeyFrames);
    }
    object("m_bathy[1]", "panel", kPanels);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    // Every other class: the replay's flips of the first byte and the fuzzer
    // reach the rest.
    for (const std::uint8_t which : {1, 2, 3, 4, 9, 11, 12}) {
        const std::array<std::uint8_t, kHeader> header =
            which % 2 == 0 ? std::array<std::uint8_t, kHeader>{which, 1, 0, 5, 0, 0, 0, 1, 4, 0, 1, 2, 0, 0x3A}
                           : std::array<std::uint8_t, kHeader>{which, 0, 1, 255, 1, 1, 1, 0, 6, 3, 0, 7, 0x21, 0x11};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
