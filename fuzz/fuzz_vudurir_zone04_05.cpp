// Binds and starts a Vudurir zone 04 or zone 05 node behaviour (the scenes,
// the door, the entrance's limits, the falls, Zizurodo, the pinhole) from
// arbitrary member lines and game state. The input: a byte choosing the
// class, twelve bytes of its flags, a byte whose bits give the first eight
// flags cells of another type, four bytes of the pinhole's saved position
// (any float: NaN, infinities, out of range); the rest are the behaviour's
// member lines. The node holds panels, videos, drawables (the hotspots),
// rails of zero to three points, a cube node and an object of no class a
// behaviour expects, all of which the lines may name. Once started the node
// runs, is left, the behaviour started a second time and left again, and
// then dies while the node's objects live; the node's objects go last.
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "core/camera/mouse_input.h"
#include "core/object/scene.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_cube.h"
#include "game/ages/vudurir/zone04_nodes.h"
#include "game/ages/vudurir/zone05_nodes.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kFlags = 12;
constexpr std::size_t kHeader = 1 + kFlags + 1 + 4;
constexpr std::size_t kPanels = 6;
constexpr std::size_t kVideos = 6;
constexpr std::size_t kDrawables = 6;
constexpr std::size_t kRails = 4;

constexpr std::array<fuzz::StateSpec, kFlags + 1> kState = {{{"broken", TVValueKind::Bool},
                                                             {"here", TVValueKind::Bool},
                                                             {"first", TVValueKind::Bool},
                                                             {"door", TVValueKind::Bool},
                                                             {"solved", TVValueKind::Bool},
                                                             {"guides", TVValueKind::Bool},
                                                             {"dream", TVValueKind::Bool},
                                                             {"key", TVValueKind::Bool},
                                                             {"trap", TVValueKind::Bool},
                                                             {"irrigation", TVValueKind::Bool},
                                                             {"zizurodo", TVValueKind::Bool},
                                                             {"talks", TVValueKind::Bool},
                                                             {"position", TVValueKind::F32}}};

const auto& Makers()
{
    return fuzz::MakersOf<w4_z04_mouth, w4_z04_n020, w4_z04_n050, w4_z04_n090, w4_z04_n200, w4_z04_n230, w4_z05_n030,
                          w4_z05_n050, w4_z05_n060, w4_z05_n121, w4_z05_n130, w4_z05_stenope>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    fuzz::NodeCube cube(node);
    TVInputManager input;
    TVScene& scene = node.scene;
    std::uint32_t bits = 0;
    std::memcpy(&bits, data + kFlags + 2, sizeof bits);
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[kFlags + 1], std::bit_cast<float>(bits));
    node.AddObjects(kPanels, kVideos, kDrawables, 0, [](std::size_t) { return 0; });
    fuzz::AddRails(node, kRails);
    cube.Add(node);

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras, .input = &input};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (behaviour) {
        for (int visit = 0; visit < 2; ++visit) {
            scene.NodeLoadedEvent().Fire();
            node.Frames(4);
            scene.NodeLeavingEvent().Fire();
        }
        behaviour.reset();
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
        {"m_isBathisphereBroken_Name", "broken"},
        {"m_isShaman_z04_n020_Name", "here"},
        {"m_isShaman_first_time_z04_n020_Name", "first"},
        {"m_doorVariable", "door"},
        {"m_shaman_first_time_z04_n050Variable", "first"},
        {"m_dreamworld_puzzle_resolvedVariable", "solved"},
        {"m_is_shaman_z04_n090Variable", "here"},
        {"m_shaman_first_time_z04_n090Variable", "first"},
        {"m_guide_puzzle_resolvedVariable", "guides"},
        {"m_is_shaman_first_time_z04_n200", "first"},
        {"m_isDreamworldPuzzleFinish", "dream"},
        {"m_is_zizurodo_n130_variable", "zizurodo"},
        {"m_is_zizurodo_first_time_n130_variable", "talks"},
        {"m_dozivaz_key_puzzle_is_resolvedVariable", "key"},
        {"m_w4_z06_n030_n040_trappe_variable", "trap"},
        {"m_irrigClosed_variable", "irrigation"},
        {"m_irrigClosedName", "irrigation"},
        {"m_stenopePosName", "position"},
    };
    for (const auto& [member, name] : variables)
        lines.String(member, state + std::string(name));
    for (std::string_view member : {"m_revavo_panel", "m_shaman_panel", "m_shaman_part1_panel", "m_door_panel[0]",
                                    "m_door_panel[1]", "m_shaman_panel_part1", "m_shaman_panel_part2",
                                    "m_zizurodo_panel", "m_manette_panel", "m_trappe_panel", "m_chutePanel",
                                    "m_vortexPanel", "m_luminouWin1_panel", "m_stenopePanel"})
        object(member, "panel", kPanels);
    for (std::string_view member : {"m_revavo_panel_state", "m_shaman_panel_state", "m_shaman_part1_panel_state",
                                    "m_door_panel_state[0][0]", "m_door_panel_state[1][1]", "m_shaman_video_part1",
                                    "m_shaman_video_part2_loop", "m_zizurodo_panel_state", "m_zizurodo_panel_state[0]",
                                    "m_zizurodo_panel_state[1]", "m_manette_panel_video", "m_trappeFerme_video",
                                    "m_trappeOuvre_video", "m_chuteVideo", "m_vortexVideo",
                                    "m_luminouWin1_panel_video", "m_stenopeVideo"})
        object(member, "video", kVideos);
    for (std::string_view member : {"m_hotSpots[0]", "m_hotSpots[1]", "m_hotSpots[3]", "m_h_to_w4_z04_n091",
                                    "m_h_to_w4_z04_n092", "m_h_w4_z05_n131", "m_h_to_w4_z05_n040",
                                    "m_h_to_w4_z05_n070"})
        object(member, "geo", kDrawables);
    for (std::string_view member : {"m_rail", "m_stenopeRail"})
        object(member, "rail", kRails);
    lines.String("m_layerDefault", node + "cube")
        .String("m_stateMasqueBas", "masque_bas")
        .String("m_layer_tete_remplie", "tete_remplie")
        .Integer("m_timeBeforeStart", "s32", -1);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    // Every other class: the replay's flips of the first byte and the
    // fuzzer reach the rest.
    for (const std::uint8_t which : {1, 2, 5, 8, 10, 11}) {
        std::array<std::uint8_t, kHeader> header{};
        header[0] = which;
        for (std::size_t i = 0; i < kFlags; ++i)
            header[1 + i] = static_cast<std::uint8_t>((which + i) % 2);
        header[kFlags + 1] = which % 3 == 0 ? 0x81 : 0;
        const float position = which % 2 == 0 ? 0.25f : 7.5f;
        std::memcpy(header.data() + kFlags + 2, &position, sizeof position);
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
