// Binds and activates a Vorer zone 02 behaviour (fog horn and mailbox
// nodes, the book close-up, the rock and crab, the parasail, the plan, the
// wall, the electric sound) from arbitrary member lines and game state. The
// input: a byte choosing the class (its top bits: the node the player came
// from, n011 to n014), six bytes of state (podium, mailbox, rock, crab,
// joyride, wall; the crab a u32 of its byte repeated), a byte whose bits
// give those variables cells of another type, a byte seeding the generator,
// the rest the behaviour's member lines. The node holds panels, videos (the
// first without frames), rails (the first without points), hotspots, link
// nodes, key frames, a cube, sounds and an object of no class a behaviour
// expects. Once activated (twice), frames run, the behaviour deactivates and
// dies, and the frames after must not reach it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_cube.h"
#include "fuzz/node_history.h"
#include "game/ages/vorer/zone02_nodes.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 9;
constexpr std::size_t kPanels = 3;
constexpr std::size_t kVideos = 4;
constexpr std::size_t kKeyFrames = 2;
constexpr std::size_t kRails = 2;
constexpr std::size_t kLinks = 2;
constexpr std::size_t kSounds = 2;
constexpr fuzz::StateSpec kState[] = {{"podium", TVValueKind::Bool}, {"mailbox", TVValueKind::Bool},
                                      {"rock", TVValueKind::Bool},   {"crab", TVValueKind::U32},
                                      {"joyride", TVValueKind::Bool}, {"wall", TVValueKind::Bool}};

const auto& Makers()
{
    return fuzz::MakersOf<w2_z02_n010, w2_z02_n012, w2_z02_n020, w2_z02_n070, w2_z02_n190, w2_z02_n230,
                          w2_z02_breaking_wall, w2_z02_electricsnd>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    fuzz::NodeHistory history{node};
    history.Enter(2, 2, static_cast<std::uint16_t>(11 + ((data[0] >> 6) & 3)));
    history.Enter(2, 2, 10);
    node.random.Seed(data[8]);
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[7]);

    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });
    fuzz::AddFrameVariablesSevenThenLargest(node, kKeyFrames);
    fuzz::AddRails(node, kRails + 1);
    fuzz::AddHotspotsAndLinks(node, history.registry, kLinks);
    fuzz::NodeCube cube(node);
    cube.Add(node);
    for (std::size_t i = 0; i < kSounds; ++i)
        node.Add(std::make_unique<fuzz::PlayingSound>(node.events), fuzz::Numbered("sound", i));

    const TVBehaviourContext context{
        .scene = scene, .nodes = &history.loader, .clock = node.clock, .random = node.random};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0] & 0x3F, context, {data + kHeader, size - kHeader});
    if (behaviour)
        node.VisitAsLoader(behaviour, 40);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = "n.";
    const std::string state = "global.state.g.";
    const auto object = [&node](std::string_view kind, std::size_t i) { return node + fuzz::Numbered(kind, i); };
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    for (std::string_view panel : {"m_foghorn_panel", "m_linkingbook_panel", "m_mailbox_panel", "m_linking_book_panel",
                                   "m_flyby_fullscreen_panel", "m_rock_panel", "m_crab_panel", "m_plante_panel",
                                   "m_parasail_shaking_panel", "m_plan_panel[0]", "m_plan_panel[1]", "m_wall_panel"})
        lines.String(panel, object("panel", panel.size() % kPanels));
    for (std::string_view video : {"m_foghorn_panel_video", "m_linkingbook_panel_video", "m_linkingbook_panel_texture",
                                   "m_mailbox_panel_video", "m_linking_book_panel_state", "m_flyby_fullscreen_panel_state",
                                   "m_rock_panel_state[0]", "m_rock_panel_state[1]", "m_plante_panel_video[0]",
                                   "m_parasail_shaking_panel_video", "m_plan_panel_state[0]", "m_plan_panel_state[1]",
                                   "m_wall_panel_video"})
        lines.String(video, object("video", video.size() % kVideos));
    lines.String("m_mailbox_last_frame", object("kf", 1))
        .String("m_wall_panel_video_kf", object("kf", 0))
        .String("m_fogHornRail", object("rail", 2))
        .String("m_mailboxRail", object("rail", 0))
        .String("m_h_to_w2_z02_n011", object("hotspot", 0))
        .String("m_h_to_w2_z02_n012", object("hotspot", 1))
        .String("m_h_to_w2_z02_n021", object("hotspot", 0))
        .String("m_h_to_w2_z02_n071", object("hotspot", 1))
        .String("m_h_to_w2_z12_n010", object("hotspot", 0))
        .String("m_h_to_w4_z01_n010", node + "stranger")
        .String("m_rock_hotspot", object("link", 0))
        .String("m_layer_default", node + "cube")
        .String("m_layer[0]", "day")
        .String("m_layer[1]", "night")
        .String("m_podiumup_variable", state + "podium")
        .String("m_mailBox_open_variable", state + "mailbox")
        .String("m_rock_pulledVariable", state + "rock")
        .String("m_crab_stateVariable", state + "crab")
        .String("m_joyrideDoneVariable", state + "joyride")
        .String("m_wall_broken_variable", state + "wall")
        .String("m_electric_sound", object("sound", 1))
        .F32("m_min_timer_length", 100.0f)
        .F32("m_max_timer_length", 300.0f);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        seeds.push_back(fuzz::SeedOf(std::array<std::uint8_t, kHeader>{which, 1, 0, 1, 3, 0, 1, 0, 4}, text));
        seeds.push_back(fuzz::SeedOf(
            std::array<std::uint8_t, kHeader>{static_cast<std::uint8_t>(which | 0x40), 0, 1, 0, 2, 1, 0, 0x08, 9}, text));
    }
    return seeds;
}
