// Binds and activates one of the behaviours of Zazuvur's zone 01 by day
// from arbitrary member lines and game state. The input: a byte choosing the
// class, seven flag bytes (the two claps, the door, row 5, the first visit,
// the lever, Davur gone) and a timer byte, a byte whose bits give those
// variables cells of another type, a byte of bird and sender for a video end
// the test sends itself, a byte shaping the animated textures' videos; the
// rest are the behaviour's member lines. The node holds panels, videos,
// drawables, key frames, rails, animated textures, a sound and an object of
// no class a behaviour expects, all of which the lines may name. The
// behaviour is bound, activated, started on the node-loaded event, run for
// frames (the birds' videos end, delays run out), told of a bird's end,
// stopped on the node-leaving event, run again and freed with calls still
// pending.
#include <array>
#include <memory>
#include <string>

#include "core/object/invalid_cast.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/ages/zazuvur/day_zone01.h"
#include "game/kit/behaviour_context.h"
#include "render/video/animated_texture.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kFlags = 8;
constexpr std::size_t kHeader = 1 + kFlags + 3;
constexpr std::size_t kTextures = 4;

constexpr std::array<fuzz::StateSpec, kFlags> kState = {{{"clap1", TVValueKind::Bool},
                                                         {"clap2", TVValueKind::Bool},
                                                         {"door", TVValueKind::Bool},
                                                         {"row5", TVValueKind::Bool},
                                                         {"first", TVValueKind::Bool},
                                                         {"pulled", TVValueKind::Bool},
                                                         {"davur", TVValueKind::Bool},
                                                         {"timer", TVValueKind::S32}}};

const auto& Makers()
{
    return fuzz::MakersOf<w5_z01_n010, w5_z01_n020, w5_z01_n040, w5_z01_n050, w5_z01_n050_libellule, w5_z01_n110,
                          w5_z01_n130, w5_z01_n140_manette, w5_z01_n140_piaf, w5_z01_n160, w5_z01_n190, w5_z01_n200,
                          w5_z01_n290>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[1 + kFlags]);
    node.AddObjects(3, 3, 3, 2, [](std::size_t i) { return static_cast<std::int32_t>(i) * 7 - 1; });
    fuzz::AddRails(node, 3);
    TVAnimatedTextureContext textures;
    fuzz::AddAnimatedTextures(node, textures, kTextures, data[3 + kFlags]);
    node.Add(std::make_unique<fuzz::PlayingSound>(node.events), "sound");

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    std::unique_ptr<TVAIObject> behaviour = Makers()[data[0] % Makers().size()](context);
    if (!fuzz::BehaviourNode::LoadLines(*behaviour, {data + kHeader, size - kHeader}))
        return 0;
    behaviour->Create(behaviour->Name());
    behaviour->BindMembersAndRelease();
    fuzz::Activate(*behaviour);
    CallStoppingAtInvalidCast(behaviour->Name(), [&] { scene.NodeLoadedEvent().Fire(); });
    node.Frames(4);
    if (auto* birds = dynamic_cast<w5_z01_n140_piaf*>(behaviour.get())) {
        const std::uint8_t end = data[2 + kFlags];
        TVBase* sender = fuzz::BehaviourNode::Find(scene, fuzz::Numbered("texture", (end >> 4) % kTextures));
        birds->BirdVideoEnded(sender, end & 0x0F);
    }
    node.Frames(4);
    CallStoppingAtInvalidCast(behaviour->Name(), [&] { scene.NodeLeavingEvent().Fire(); });
    node.Frames(2);
    fuzz::DeactivateAndFree(behaviour);
    node.Frames(2);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    lines.String("m_geoToHide[0]", node + "geo_0")
        .String("m_geoToHide[2]", node + "panel_1")
        .Integer("m_startIntroTime", "s32", 100)
        .F32("m_min_pitch", -10)
        .F32("m_max_pitch", 10)
        .String("m_layer_default", node + "stranger")
        .String("m_davur_left_variable", state + "davur")
        .String("m_layer_state[1]", "state_empty")
        .String("m_elevator_panel[0]", node + "panel_0")
        .String("m_elevator_panel_state[0][1]", node + "video_1")
        .String("m_h_to_w5_z01_n290", node + "geo_1")
        .String("m_door_openedVariable", state + "door")
        .String("m_timer_valueVariable", state + "timer")
        .String("m_power_puzzle_row5Variable", state + "row5")
        .String("m_power_glow", node + "geo_2")
        .String("m_lever_panel", node + "panel_2")
        .String("m_lever_panel_state", node + "video_2")
        .String("m_rail", node + "rail_2")
        .String("m_lever_rail", node + "panel_0")
        .String("m_libellule_panel[0]", node + "panel_1")
        .String("m_libellule_panel_state[0]", node + "video_1")
        .String("m_libellule_panel_state[3]", node + "texture_2")
        .String("m_clap1Open_variable", state + "clap1")
        .String("m_clap2Open_variable", state + "clap2")
        .String("m_GeckoPanel", node + "panel_0")
        .String("m_GeckoWaitVideo", node + "video_2")
        .F32("m_GeckoHereRandom", 0.5f)
        .String("m_yee_panel", node + "panel_1")
        .String("m_yee_panel_state", node + "video_1")
        .String("m_firstTimeInNode_variable", state + "first")
        .String("m_hotspots", node + "geo_0")
        .String("m_lever_pulled_variable", state + "pulled")
        .String("m_res_ptr_glows[3]", node + "geo_1")
        .String("m_piaf_panel[1][0]", node + "panel_0")
        .String("m_piaf_panel_state[1][0]", node + "texture_1")
        .String("m_piaf_panel[1][1]", node + "panel_1")
        .String("m_piaf_panel_state[1][1]", node + "texture_3")
        .String("m_piaf_panel[1][2]", node + "panel_2")
        .String("m_piaf_panel_state[1][2]", node + "texture_2")
        .String("m_piaf_panel_state[2][0]", node + "video_1")
        .String("m_clap_stateVariable[0]", state + "clap1")
        .String("m_clap_stateVariable[1]", state + "clap2")
        .Integer("m_min_time", "s32", 0)
        .Integer("m_max_time", "s32", 1)
        .String("m_LeverPanel", node + "panel_2")
        .String("m_LeverVideo", node + "video_2")
        .String("m_LeverGrabGeometry", node + "rail_1")
        .F32("m_LeverBlockedDelta", 0.1f)
        .String("m_lever_panel[0]", node + "panel_0")
        .String("m_rail[0]", node + "rail_2")
        .String("m_elevator_at_n040Variable", state + "door")
        .String("m_elevator_at_n190Variable", state + "row5")
        .String("m_joyride_panel[0]", node + "panel_1")
        .String("m_joyride_panel_state[0][0]", node + "video_2")
        .String("m_sndImpactEnd", node + "sound");
    const std::string text = lines.Text();

    // One seed per class, the state's two shapes taking turns: the replay's
    // flips of every byte cover the rest.
    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        const std::array<std::uint8_t, kHeader> header =
            which % 2 == 0 ? std::array<std::uint8_t, kHeader>{which, 0, 0, 1, 1, 1, 0, 0, 5, 0, 0x11, 0x21}
                           : std::array<std::uint8_t, kHeader>{which, 1, 0, 0, 0, 0, 1, 1, 0xFF, 0x7F, 0x32, 0x10};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
