// Binds and starts a Vudurir behaviour (the irrigation nodes, the zone 01
// wheels and fly-by, the big flowers) from arbitrary member lines and game
// state. The input: a byte choosing the class, sixteen bytes of its state
// (the four devices and device 2's block, the nine streams, the age key's
// two flags), a byte whose bits give the first eight variables cells of
// another type, a byte giving the flowers' frame counts and the key frames;
// the rest are the behaviour's member lines. The node holds panels, videos,
// drawables, rails of zero to three points, animated textures, particle
// systems, a cube node, sounds, key frames of either sign and an object of
// no class a behaviour expects, all of which the lines may name. Once
// started, frames run long enough for short flowers to charge and spit, the
// node is left and the behaviour dies; then the state changes, which no
// freed behaviour may hear.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/services/sound_services.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_cube.h"
#include "fuzz/node_particles.h"
#include "game/ages/vudurir/irrigation_devices.h"
#include "game/ages/vudurir/wheels_flyby_flowers.h"
#include "game/kit/behaviour_context.h"
#include "render/video/animated_texture.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 19;
constexpr std::size_t kPanels = 6;
constexpr std::size_t kVideos = 6;
constexpr std::size_t kDrawables = 4;
constexpr std::size_t kKeyFrames = 4;
constexpr std::size_t kRails = 4;
constexpr std::size_t kTextures = 3;
constexpr std::size_t kSounds = 3;

constexpr std::array<fuzz::StateSpec, 16> kState = {{{"device1", TVValueKind::U8},
                                                      {"device2", TVValueKind::U8},
                                                      {"block", TVValueKind::U8},
                                                      {"device3", TVValueKind::U8},
                                                      {"device4", TVValueKind::U8},
                                                      {"stream1", TVValueKind::Bool},
                                                      {"stream2", TVValueKind::Bool},
                                                      {"stream3", TVValueKind::Bool},
                                                      {"stream4", TVValueKind::Bool},
                                                      {"stream5", TVValueKind::Bool},
                                                      {"stream6", TVValueKind::Bool},
                                                      {"stream7", TVValueKind::Bool},
                                                      {"stream8", TVValueKind::Bool},
                                                      {"stream9", TVValueKind::Bool},
                                                      {"key_success", TVValueKind::Bool},
                                                      {"key_gone", TVValueKind::Bool}}};

const auto& Makers()
{
    return fuzz::MakersOf<w4_z01_n070, w4_z02_n160, w4_z02_n190, w4_z02_n200, w4_z02_n290, w4_z02_n300, w4_z05_n120,
                          w4_z01_irri3snd, w4_z01_n050, w4_z01_n060, w4_z01_n010, w4_z02_big_flowers>();
}

// What the shared fuzz node lacks, over its clock, cameras and generator.
struct VudurirObjects {
    explicit VudurirObjects(fuzz::BehaviourNode& node) : cube(node), particles(node) {}

    void Add(fuzz::BehaviourNode& node, std::uint8_t shape)
    {
        fuzz::AddRails(node, kRails);
        fuzz::AddAnimatedTextures(node, textures, kTextures, shape);
        for (std::size_t i = 0; i < 2; ++i) {
            testkit::ParticleSystemData data;
            data.name = fuzz::Numbered("particles", i);
            particles.Add(node, data);
        }
        cube.Add(node);
        for (std::size_t i = 0; i < kSounds; ++i)
            node.Add(std::make_unique<fuzz::PlayingSound>(node.events), fuzz::Numbered("sound", i));
    }

    fuzz::NodeCube cube;
    TVAnimatedTextureContext textures;
    fuzz::NodeParticles particles;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    VudurirObjects extra(node);
    TVScene& scene = node.scene;
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[17]);
    const std::uint8_t shape = data[18];
    node.AddObjects(kPanels, kVideos, kDrawables, kKeyFrames,
                    [shape](std::size_t i) { return static_cast<std::int8_t>(shape) * static_cast<int>(i + 1) / 8; });
    extra.Add(node, shape);

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (behaviour) {
        scene.NodeLoadedEvent().Fire();
        node.Frames(12);
        // A change while shown reaches the copies only.
        if (auto* device = dynamic_cast<TVStateVariable*>(scene.ResolvePath("global.state.g.device2")))
            if (TVValue* cell = device->Value())
                cell->SetU8(static_cast<std::uint8_t>(cell->GetU8() + 1));
        scene.NodeLeavingEvent().Fire();
        behaviour.reset();
        // Nothing hears this one.
        if (auto* block = dynamic_cast<TVStateVariable*>(scene.ResolvePath("global.state.g.block")))
            if (TVValue* cell = block->Value())
                cell->SetU8(static_cast<std::uint8_t>(cell->GetU8() + 1));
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
    constexpr std::string_view kVariables[] = {
        "m_IrrigationDevice1State_variable", "m_IrrigationDevice2State_variable",
        "m_IrrigationDevice2BlockState_variable", "m_IrrigationDevice3State_variable",
        "m_IrrigationDevice4State_variable"};
    for (std::size_t i = 0; i < std::size(kVariables); ++i)
        lines.String(kVariables[i], state + std::string(kState[i].name));
    for (int stream = 1; stream <= 9; ++stream)
        lines.String("m_Ruisseau" + std::to_string(stream) + "State_variable", state + "stream" + std::to_string(stream));
    lines.String("m_wheelState_variable", state + "device3")
        .String("m_is_age_key_success_variable", state + "key_success")
        .String("m_AgeKeyGoneState", state + "key_gone")
        .String("m_layer_default", node + "cube")
        .String("m_layer_r1on_r2on_r3off", "r1on_r2on_r3off")
        .String("m_layer_r7on_r8on_r9on", "r7on_r8on_r9on")
        .Integer("m_fpsMin", "s32", 12)
        .Integer("m_fpsMax", "s32", 5)
        .Integer("m_startChargingFrame", "s32", 2)
        .Integer("m_nodeToGo[0]", "s32", -1);
    for (std::string_view member : {"m_Chariot_panel", "m_engInterDroit_panel", "m_fluxGauche_panel", "m_roueAube_panel",
                                    "m_irrig1_droite_panel", "m_eauDroite_panel", "m_chariot_panel", "m_rope_panel",
                                    "m_cric1_panel", "m_cric2_panel", "m_trappeDroite_panel", "m_riviereDroite_panel",
                                    "m_crochet_panel", "m_leftTrap_panel", "m_roue_panel", "m_dozivaz_key_panel",
                                    "m_leftWheel_panel", "m_wheel_panel", "m_rightWheel_panel", "m_smallFlyBy_panel",
                                    "m_bigFlyBy_panel"})
        object(member, "panel", kPanels);
    for (std::string_view member : {"m_Chariot_panel_video", "m_roueAube_panel_video", "m_transmission_panel_video_loop",
                                    "m_eauDroite_panel_video_loop", "m_chariot_panel_video", "m_riviereDroite_panel_video_loop",
                                    "m_chariot_back_center_texture", "m_dozivaz_key_panel_texture",
                                    "m_leftWheel_panel_state", "m_rightWheel_panel_state", "m_smallFlyBy_panel_state"})
        object(member, "video", kVideos);
    for (std::string_view member : {"m_r_Chariot", "m_r_railDroite", "m_r_railGauche", "m_r_chariot"})
        object(member, "rail", kRails);
    for (std::string_view member : {"m_water_fx", "m_waterLeftR4_fx", "m_waterRightR6_fx", "m_h_w4_z02_n290",
                                    "m_h_w4_z05_n121", "m_water_sfx", "m_mist_sfx"})
        object(member, "geo", kDrawables);
    for (std::string_view member : {"m_rightWater_sound", "m_leftMech_sound", "m_water_r9_sound", "m_waterRightR6_sound",
                                    "m_roue_aube_sound", "m_rightMech_sound", "m_flowerSpittingSound"})
        object(member, "sound", kSounds);
    object("m_bigFlyBy_panel_state", "texture", kTextures);
    // A few entries of each table: the rest stay nil, which every step skips.
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::string_view member : {"m_engInterDroit_panel_video", "m_fluxGauche_panel_video", "m_irrig1_droite_panel_video",
                                        "m_rope_panel_state", "m_leftTrap_panel_state", "m_cric2_panel_static",
                                        "m_trappeDroite_panel_video", "m_chariot_panel_video", "m_roue_panel_video",
                                        "m_wheel_panel_state", "m_water_video"})
            object(fuzz::Indexed(member, i), "video", kVideos);
        object(fuzz::Indexed("m_flower_panel", i), "panel", kPanels);
        object(fuzz::Indexed("m_flower_panel_state", i), "texture", kTextures);
        object(fuzz::Indexed("m_flower_panel_state_kf", i), "kf", kKeyFrames);
        object(fuzz::Indexed("m_flowerChargingSound", i), "sound", kSounds);
        object(fuzz::Indexed("m_particleSystem", i), "particles", 2);
        object(fuzz::Indexed("m_r_wheel", i), "rail", kRails);
        object(fuzz::Indexed(fuzz::Indexed("m_r_wheel", i), 1), "rail", kRails);
    }
    for (std::size_t j = 0; j < 16; j += 5)
        object(fuzz::Indexed("m_cric1_panel_video", j), "video", kVideos);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    // Half the classes, the flowers among them: the replay's flips of the
    // first byte and the fuzzer reach the rest, and the sanitizer build's
    // replay stays short.
    for (const std::uint8_t which : {0, 3, 5, 6, 9, 11}) {
        // In range for every other seed; for the rest out of every range,
        // variables of another type and flowers of one frame.
        const std::array<std::uint8_t, kHeader> header =
            which % 2 == 0
                ? std::array<std::uint8_t, kHeader>{which, 1, 4, 0, 2, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0x3A}
                : std::array<std::uint8_t, kHeader>{which, 7, 200, 3, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0x21, 0x11};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
