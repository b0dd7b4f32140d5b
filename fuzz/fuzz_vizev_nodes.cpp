// Binds and starts a Vizev node behaviour (the elevator's nodes, the zone 01
// to 03 nodes, the prison door) from arbitrary member lines and game state.
// The input: a byte choosing the class, seven bytes of its state (elevator
// position, blocked, tension, lever, rock-ship level and zone, door), a spare
// byte, a byte whose bits give the state variables cells of another type,
// four bytes of the bolt's f32, which also give the key frames; the rest are
// the behaviour's member lines. The node holds panels, videos, drawables, key
// frames of either sign and an object of no class a behaviour expects, all of
// which the lines may name. Once started, a few frames run, the node is left
// (the window's Stop) and the behaviour dies.
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/ages/vizev/elevator_nodes.h"
#include "game/ages/vizev/zone01_nodes.h"
#include "game/ages/vizev/zone02_nodes.h"
#include "game/ages/vizev/zone03_prison_door_nodes.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 14;
constexpr std::size_t kPanels = 6;
constexpr std::size_t kVideos = 6;
constexpr std::size_t kDrawables = 4;
constexpr std::size_t kKeyFrames = 4;

constexpr std::array<fuzz::StateSpec, 8> kState = {{{"elevator", TVValueKind::U8},
                                                     {"blocked", TVValueKind::Bool},
                                                     {"tension", TVValueKind::U8},
                                                     {"lever", TVValueKind::S8},
                                                     {"level", TVValueKind::S8},
                                                     {"zone", TVValueKind::U8},
                                                     {"door", TVValueKind::Bool},
                                                     {"bolt", TVValueKind::F32}}};

const auto& Makers()
{
    return fuzz::MakersOf<w3_ascenseur, w3_z01_n200, w3_ascenseur_static, w3_z01_n100, w3_z01_n190, w3_z05_n020,
                          w3_z02_n020, w3_z01_n080, w3_z01_n110, w3_z01_n251, w3_z01_n252, w3_z01_n271, w3_z02_n060,
                          w3_z02_n201, w3_z02_n210, w3_z02_n104, w3_z02_n500, w3_z03_n050, w3_z03_n053, w3_z05_n030>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    std::uint32_t boltBits = 0;
    std::memcpy(&boltBits, data + 10, sizeof boltBits);
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[9], std::bit_cast<float>(boltBits));
    node.AddObjects(kPanels, kVideos, kDrawables, kKeyFrames,
                    [data](std::size_t i) { return static_cast<std::int8_t>(data[10 + i]) * 7; });

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    scene.NodeLoadedEvent().Fire();
    node.Frames(2);
    node.LeaveAndFree(behaviour);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    const auto panel = [&](std::string_view member, std::size_t i) { lines.String(member, node + fuzz::Numbered("panel", i % kPanels)); };
    const auto video = [&](std::string_view member, std::size_t i) { lines.String(member, node + fuzz::Numbered("video", i % kVideos)); };
    const auto frame = [&](std::string_view member, std::size_t i) { lines.String(member, node + fuzz::Numbered("kf", i % kKeyFrames)); };
    const auto geo = [&](std::string_view member, std::size_t i) { lines.String(member, node + fuzz::Numbered("geo", i % kDrawables)); };
    for (std::string_view member : {"m_global_elevator_stateVariable", "m_global_elevator_state", "m_elevator_state_variable"})
        lines.String(member, state + "elevator");
    lines.String("m_elevator_blocked_up_variable", state + "blocked")
        .String("m_tension", state + "tension")
        .String("m_leverPosVariable", state + "lever")
        .String("m_rockship_level", state + "level")
        .String("m_rockshipZoneVariable", state + "zone")
        .String("m_door_opened_variable", state + "door")
        .String("m_boulon_position_variable", state + "bolt")
        .Integer("m_elevator_present_level", "s32", 1)
        .Integer("m_default_layer", "s32", 9)
        .Integer("m_default_layer_index", "s32", -1)
        .F32("m_MinPitch", -20.0f)
        .F32("m_MaxPitch", 30.0f)
        .F32("m_MinYaw", 300.0f)
        .F32("m_MaxYaw", 60.0f)
        .String("m_button_panel_state_push", node + "stranger");
    std::size_t n = 0;
    for (std::string_view member : {"m_asccontrole_panel", "m_elevator_panel", "m_ascenseur_panel", "m_callbutton_panel",
                                    "m_ascenseur01_panel", "m_ascenseur02_panel", "m_tensiometre_slide", "m_lever_panel",
                                    "m_cadran_panel", "m_linking_book_panel", "m_trapPanel", "m_unlockPanel",
                                    "m_wheelPanel", "m_cylinderPanel", "m_rockPanel", "m_leverPanel", "m_indice_panel"})
        panel(member, n++);
    for (std::string_view member :
         {"m_asccontrole_panel_state", "m_elevator_panel_state", "m_ascenseur_panel_video_static",
          "m_callbutton_panel_state", "m_callbutton_panel_video", "m_ascenseur01_panel_descend_video",
          "m_ascenseur02_panel_descend_video", "m_tensiometre_slide_video", "m_lever_panel_state",
          "m_cadran_panel_state", "m_linking_book_panel_state", "m_trapPanelState", "m_unlockPanelState",
          "m_wheelPanelState", "m_cylinderPanelState", "m_rockState", "m_leverVideo", "m_indice_panel_state"})
        video(member, n++);
    for (std::string_view member : {"m_h_to_w3_z01_n200", "m_h_to_w3_z05_n010", "m_h_to_w3_z02_n010",
                                    "m_h_to_w3_z01_n250", "m_h_to_w3_z01_n081", "m_h_to_w1_z06_n010",
                                    "m_rockship_hotspot", "m_exitZone2Hotspot", "m_exitZone4Hotspot",
                                    "m_h_to_w3_z05_n040", "m_crystal_geo", "m_stelmosGeoToHide"})
        geo(member, n++);
    for (std::string_view member : {"m_asccontrole_panel_state_kf_neutral", "m_ascenseur01_panel_descend_video_kf_end",
                                    "m_ascenseur02_panel_descend_video_kf_end"})
        frame(member, n++);
    // A few entries of each table: the rest stay nil, which every step skips.
    for (std::size_t i = 0; i < 9; i += 4)
        frame(fuzz::Indexed("m_tensiometre_slide_video_KF", i), i);
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::string_view member : {"m_ascenseur_panel", "m_windowPanels", "m_panel", "m_panel_inside_chest",
                                        "m_prisondoor_panel"})
            panel(fuzz::Indexed(member, i), i + 1);
        for (std::string_view member : {"m_ascenseur_panel_state", "m_windowVideoZ02ToZ04", "m_panel_state",
                                        "m_panel_states_inside_chest", "m_prisondoor_panel_state",
                                        "m_leverRailState_StartStop"})
            video(fuzz::Indexed(member, i), i + 2);
        frame(fuzz::Indexed("m_ascenseur_panel_state_kf", i), i);
        video(fuzz::Indexed(fuzz::Indexed("m_ascenseur_panel_state", i), 1), i);
    }
    for (std::size_t i = 0; i < 6; i += 5)
        lines.Integer(fuzz::Indexed("m_rock_sound_frames", i), "s32", static_cast<std::int64_t>(i) - 2);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    // Every other class: the replay's sweep of the first byte and the fuzzer
    // reach the rest, and twenty seeds of this size made the sanitizer
    // build's replay take minutes.
    for (std::uint8_t which = 0; which < Makers().size(); which += 2) {
        // In range for every other seed; for the rest out of every range,
        // variables of another type and an infinite bolt.
        const std::array<std::uint8_t, kHeader> header =
            which % 4 == 0 ? std::array<std::uint8_t, kHeader>{which, 1, 1, 4, 1, 2, 2, 1, 0, 0, 0x00, 0x00, 0x00, 0x3F}
                           : std::array<std::uint8_t, kHeader>{which, 255, 0, 9, 0x80, 0x7F, 4, 0, 0, 0x15, 0x00, 0x00, 0x80, 0x7F};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
