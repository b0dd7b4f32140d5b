// Binds, activates and ticks a behaviour of Zazuvur's kitchen, linking
// chamber or bedroom from arbitrary member lines and game state. The input:
// a byte choosing the class (its top bit gives the last node "none"), a byte
// choosing the node the player came from and one the node shown (their top
// bits set the family puzzle solved and the chamber's first visit), eight
// bytes of state (fire, first visit, sphere pivoted, bridge, pillow, three
// delays), a byte whose bits give those cells of another type, and four
// bytes of the dials' float, so NaN, infinities and huge values come in; the
// rest are the behaviour's member lines. The node holds panels, videos of 0,
// 20 and 40 frames, rails of zero to two points, link nodes, hotspots, two
// smoke systems, sounds, a cube and an object of no class a behaviour
// expects, all of which the lines may name. The behaviour is made active,
// activated twice as the engine does it (an invalid cast ends only that
// call), the node-loaded event fires, frames of all sizes run, it is
// deactivated, made inactive and dies before another frame.
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/invalid_cast.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_cube.h"
#include "fuzz/node_particles.h"
#include "fuzz/node_history.h"
#include "game/ages/zazuvur/family_tree_pillow.h"
#include "game/ages/zazuvur/kitchen_oven.h"
#include "game/ages/zazuvur/linking_chamber.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 16;
constexpr std::size_t kStateBytes = 3;
constexpr std::size_t kStrangeByte = 11;
constexpr std::size_t kDialBytes = 12;
constexpr std::size_t kPanels = 4;
constexpr std::size_t kVideos = 3;
constexpr std::size_t kRails = 3;
constexpr std::size_t kHotspotsAndLinks = 2;
constexpr std::size_t kSystems = 2;
constexpr std::size_t kSounds = 3;

constexpr std::array<fuzz::StateSpec, 9> kState = {{{"fire", TVValueKind::Bool},
                                                    {"first", TVValueKind::Bool},
                                                    {"pivoted", TVValueKind::Bool},
                                                    {"bridge", TVValueKind::Bool},
                                                    {"pillow", TVValueKind::Bool},
                                                    {"start0", TVValueKind::U32},
                                                    {"stop0", TVValueKind::U32},
                                                    {"start1", TVValueKind::U32},
                                                    {"dial", TVValueKind::F32}}};

constexpr std::array<TVNodeLocation, 8> kNodes = {{{1, 5, 51},
                                                   {1, 6, 10},
                                                   {1, 6, 50},
                                                   {1, 7, 30},
                                                   {1, 7, 31},
                                                   {1, 7, 20},
                                                   {6, 1, 21},
                                                   {1, 5, 20}}};

// Frame steps from none to a long stall, in seconds.
constexpr std::array<double, 4> kSteps = {0.0, 0.016, 0.1, 3.5};

const auto& Makers()
{
    return fuzz::MakersOf<w1_z05_n020, w1_z05_n050, w1_z05_n052, w1_z05_oven, w1_z06_n010, w1_z06_n020, w1_z06_n040,
                          w1_z06_n050, w1_z07_n030, w1_z07_n020, w1_z07_n040>();
}

// What the shared fuzz node lacks: the smoke systems and the cube.
struct RoomObjects {
    explicit RoomObjects(fuzz::BehaviourNode& node) : cube(node), particles(node) {}

    void Add(fuzz::BehaviourNode& node, TVClassRegistry& registry)
    {
        fuzz::AddRails(node, kRails);
        fuzz::AddHotspotsAndLinks(node, registry, kHotspotsAndLinks);
        for (std::size_t i = 0; i < kSystems; ++i) {
            testkit::ParticleSystemData data;
            data.name = fuzz::Numbered("smoke", i);
            particles.Add(node, data);
        }
        for (std::size_t i = 0; i < kSounds; ++i)
            node.Add(std::make_unique<fuzz::PlayingSound>(node.events), fuzz::Numbered("sound", i));
        cube.Add(node);
    }

    fuzz::NodeCube cube;
    fuzz::NodeParticles particles;
};

// The literal paths the family tree reads: "global.state.game.last_node"
// (a string), the puzzle and the chamber's first visit.
void AddLiteralState(TVScene& scene, bool fresh, bool solved, bool firstVisit)
{
    TVBase* state = scene.ResolvePath("global.state");
    if (state == nullptr)
        return;
    const auto variable = [](TVBase& group, std::string_view name, TVValueKind kind) -> TVValue& {
        auto cell = std::make_unique<TVStateVariable>(group.Events());
        cell->SetName(std::string(name));
        TVValue& value = cell->CreateValue(kind);
        group.AddChild(std::move(cell));
        return value;
    };
    variable(fuzz::Container(*state, "game"), "last_node", TVValueKind::String).SetString(fresh ? "none" : "w1_z07_n020");
    variable(fuzz::Container(*state, "family_tree"), "puzzle_solved", TVValueKind::Bool).SetBool(solved);
    variable(fuzz::Container(*state, "live_action_zazuvur"), "firstTime_w1_z06_n010", TVValueKind::Bool)
        .SetBool(firstVisit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    std::uint32_t dialBits = 0;
    std::memcpy(&dialBits, data + kDialBytes, sizeof dialBits);
    fuzz::AddStateGroup(scene, "g", kState, data + kStateBytes, data[kStrangeByte], std::bit_cast<float>(dialBits));
    AddLiteralState(scene, (data[0] & 0x80) != 0, (data[1] & 0x80) != 0, (data[2] & 0x80) != 0);
    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });

    fuzz::NodeHistory history(node);
    RoomObjects objects(node);
    objects.Add(node, history.registry);
    history.CameThrough(kNodes, data[1] & 0x7F, data[2] & 0x7F);

    TVScriptWarnings warnings{node.events};
    const TVBehaviourContext context{.scene = scene, .nodes = &history.loader, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras, .warnings = &warnings};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0] & 0x7F, context, {data + kHeader, size - kHeader});
    if (behaviour) {
        CallStoppingAtInvalidCast(behaviour->Name(), [&] { behaviour->SetActive(true); });
        fuzz::Activate(*behaviour);
        fuzz::Activate(*behaviour);
        scene.NodeLoadedEvent().Fire();
        for (double step : kSteps) {
            node.now += std::chrono::duration_cast<TVClock::TimePoint::duration>(std::chrono::duration<double>(step));
            node.clock.Tick();
            scene.Update();
        }
        node.Frames(2);
        fuzz::Deactivate(*behaviour);
        CallStoppingAtInvalidCast(behaviour->Name(), [&] { behaviour->SetActive(false); });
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
    // One text for each room's classes: each binds what it reads and leaves
    // the rest.
    const auto indexed = [](std::string_view member, std::size_t i) { return TVAIObject::ElementName(member, {i}); };
    testkit::MemberLines kitchen;
    kitchen.String("m_fireStarted_variable", state + "fire")
        .String("m_fire_panel", node + "panel_0")
        .String("m_fire_panel_video", node + "video_1")
        .String("m_braise_panel", node + "panel_1")
        .String("m_braise_panel_video", node + "video_0")
        .String("m_fire_panel_video_kf[1]", state + "start0")
        .String("m_fire_panel_video_kf[2]", state + "stop0")
        .String("m_hotspot_soufflet", node + "link_0")
        .String("m_fawcet_panel", node + "panel_2")
        .String("m_fawcet_panel_video", node + "video_2")
        .String("m_fawcet_rail", node + "rail_0")
        .String("m_can1_panel", node + "panel_3")
        .String("m_can1_panel_video", node + "video_1")
        .String("m_smokeEmitter", node + "smoke_0.emitter")
        .F32("m_isOnThreshold", 0.5f)
        .Integer("m_minSmokeParticles[0]", "u32", 4000000000)
        .Integer("m_maxSmokeParticles[0]", "u32", 3)
        .Integer("m_ovenWorld", "u32", 1)
        .Integer("m_ovenZone", "u32", 5)
        .Integer("m_ovenNode", "u32", 51);
    for (std::size_t i = 0; i < 3; ++i)
        kitchen.String(indexed("m_dial_rail", i), node + fuzz::Numbered("rail", i))
            .String(indexed("m_dial_panel", i), node + fuzz::Numbered("panel", i))
            .String(indexed("m_dial_panel_video", i), node + fuzz::Numbered("video", i))
            .String(indexed("m_dialPosition_variable", i), state + "dial")
            .String(indexed("m_fireGeo", i), node + fuzz::Numbered("link", i % 2))
            .String(indexed("m_ovenGasSound", i), node + fuzz::Numbered("sound", i));
    for (std::size_t b = 0; b < 2; ++b)
        kitchen.String(indexed("m_currentTimeToStart_variable", b), state + (b == 0 ? "start0" : "start1"))
            .String(indexed("m_currentTimeToStop_variable", b), state + "stop0")
            .String(indexed("m_smokeParticles", b), node + fuzz::Numbered("smoke", b))
            .String(indexed("m_ovenStartSound", b), node + fuzz::Numbered("sound", b + 1));
    testkit::MemberLines chamber;
    chamber.String("m_firstTimeInNode_variable", state + "first")
        .String("m_totem_resolved_variable", state + "pillow")
        .String("m_spherePivoted_variable", state + "pivoted")
        .String("m_bridge_at_200_variable", state + "bridge")
        .String("m_ach_panel", node + "panel_0")
        .String("m_ach_panel_state", node + "video_0")
        .String("m_bridge_panel", node + "panel_1")
        .String("m_bridge_panel_state[0]", node + "video_2")
        .String("m_hotspotToOutside", node + "hotspot_0")
        .String("m_book_hotspots[1]", node + "stranger")
        .String("m_lever_panel", node + "panel_2")
        .String("m_lever_panel_state", node + "video_1")
        .String("m_lever_panel_state[1]", node + "video_1")
        .String("m_layer_default", node + "cube")
        .String("m_layer_state[1]", "state_night")
        .String("m_linking_chamber_panel", node + "panel_3")
        .String("m_linking_chamber_panel_state[1]", node + "video_2")
        .String("m_linking_chamber_openedVariable", state + "bridge")
        .String("m_h_to_w1_z06_n010", node + "hotspot_1")
        .String("m_elevator_panel", node + "panel_0")
        .String("m_elevator_panel_state[1]", node + "video_1")
        .String("m_h_to_w1_z06_n050", node + "hotspot_0")
        .String("m_wall_button_panel", node + "panel_1");
    for (std::size_t b = 0; b < 2; ++b)
        chamber.String(indexed("m_flyBy_panel", b), node + fuzz::Numbered("panel", b + 2))
            .String(indexed("m_flyBy_panel_state", b), node + fuzz::Numbered("video", b))
            .String(indexed("m_flyBy_transition_panel", b), node + fuzz::Numbered("panel", b));
    testkit::MemberLines bedroom;
    bedroom.String("m_WinCommandBlock", node + "stranger")
        .String("m_HotspotToSwitchToNode250", node + "hotspot_0")
        .String("m_HotspotToSwitchToNode031", node + "hotspot_1")
        .String("m_bibliPanel", node + "panel_2")
        .String("m_bibliVideo[0]", node + "video_0")
        .String("m_pillowName", state + "pillow")
        .String("m_stateName", state + "pillow")
        .String("m_rail", node + "rail_2")
        .String("m_panel", node + "panel_3")
        .String("m_video", node + "video_2")
        .String("m_hotspotSubNode", node + "hotspot_1");
    for (std::size_t b = 0; b < 2; ++b)
        bedroom.String(indexed("m_BooksPanels", b), node + fuzz::Numbered("panel", b + 1))
            .String(indexed("m_BooksVideos", b), node + fuzz::Numbered("video", b + 1));
    // The classes in Makers' order: four of the kitchen, four of the
    // chamber, then the bedroom's.
    const std::string texts[] = {kitchen.Text(), chamber.Text(), bedroom.Text()};
    const auto textOf = [&texts](std::size_t which) -> const std::string& {
        return texts[which < 4 ? 0 : which < 8 ? 1 : 2];
    };

    std::vector<std::vector<std::byte>> seeds;
    const float dials[] = {0.5f, std::bit_cast<float>(0x7FC00000u), -1.0f, 2.0f, 1e30f, 1.0f};
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        // Every flag set and a delay for every other seed; for the rest
        // cleared flags, a few of another type.
        std::array<std::uint8_t, kHeader> header =
            which % 2 == 0 ? std::array<std::uint8_t, kHeader>{static_cast<std::uint8_t>(which | 0x80), 1, 0x83, 1, 1, 1,
                                                               1, 1, 250, 100, 255, 0}
                           : std::array<std::uint8_t, kHeader>{which, 0x84, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0x21};
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(dials[which % std::size(dials)]);
        std::memcpy(header.data() + kDialBytes, &bits, sizeof bits);
        seeds.push_back(fuzz::SeedOf(header, textOf(which)));
    }
    return seeds;
}
