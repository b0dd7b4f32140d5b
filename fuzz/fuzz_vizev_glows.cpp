// Binds and starts a Vizev glow machine (the conductor glows, the tutorial
// device, the circuit book, the rock ship, the tutorial lever) from arbitrary
// member lines and game state. The input: a byte choosing the class, eleven
// bytes of its state (the three lines' powers and consoles, the fuse, the
// selector, the rock-ship level, the lever, the two charge flags), a byte
// whose bits give the first eight variables cells of another type; the rest
// are the behaviour's member lines. The node holds panels, videos,
// drawables, key frames, animated textures of a video without frames (which
// stop at the next tick), rails and an object of no class a behaviour
// expects, all of which the lines may name. Once started, the textures play,
// frames run past the light-up, the node is left and the behaviour dies.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/scene.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/ages/vizev/conductor_glows.h"
#include "game/ages/vizev/tutorial_device.h"
#include "game/kit/behaviour_context.h"
#include "render/video/animated_texture.h"
#include "render/video/video_procedures.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 13;
constexpr std::size_t kPanels = 4;
constexpr std::size_t kVideos = 4;
constexpr std::size_t kDrawables = 8;
constexpr std::size_t kKeyFrames = 1;
constexpr std::size_t kTextures = 2;
constexpr std::size_t kRails = 2;

constexpr std::array<fuzz::StateSpec, 11> kState = {{{"garden", TVValueKind::S8},
                                                      {"docking", TVValueKind::S8},
                                                      {"nearest", TVValueKind::S8},
                                                      {"garden_on", TVValueKind::Bool},
                                                      {"docking_on", TVValueKind::Bool},
                                                      {"nearest_on", TVValueKind::Bool},
                                                      {"fuse", TVValueKind::Bool},
                                                      {"selector", TVValueKind::Bool},
                                                      {"level", TVValueKind::S8},
                                                      {"lever", TVValueKind::S8},
                                                      {"statuette", TVValueKind::S32}}};

const auto& Makers()
{
    return fuzz::MakersOf<w3_z02_n202, w3_tutorial_device, w3_circuit_book_open, w3_rockship, w3_z02_tutor_state>();
}

void AddTexturesAndRails(fuzz::BehaviourNode& node, TVAnimatedTextureContext& textures)
{
    for (std::size_t i = 0; i < kTextures; ++i) {
        auto texture = std::make_unique<TVAnimatedTexture>(node.events, textures, nullptr);
        texture->AddVideo(std::make_unique<TVVideo>(node.events, node.videos, nullptr));
        node.Add(std::move(texture), fuzz::Numbered("texture", i));
    }
    for (std::size_t i = 0; i < kRails; ++i) {
        auto rail = std::make_unique<TVRail>(node.events);
        // The second rail has no points at all.
        if (i == 0) {
            std::vector<TVRailPoint> points(2);
            points[1].position = {1, 0, 0};
            points[1].parameter = 1.0f;
            rail->SetPoints(std::move(points));
        }
        node.Add(std::move(rail), fuzz::Numbered("rail", i));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVAnimatedTextureContext textures;
    TVScene& scene = node.scene;
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[12]);
    node.AddObjects(kPanels, kVideos, kDrawables, kKeyFrames, [](std::size_t) { return 3; });
    AddTexturesAndRails(node, textures);

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    scene.NodeLoadedEvent().Fire();
    for (std::size_t i = 0; i < kTextures; ++i)
        VideoPlay(fuzz::BehaviourNode::Find(scene, fuzz::Numbered("texture", i)));
    node.Frames(4);
    node.LeaveAndFree(behaviour);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    const auto geo = [&](std::string_view member, std::size_t i) { lines.String(member, node + fuzz::Numbered("geo", i % kDrawables)); };
    lines.String("m_gardenPower_variable", state + "garden")
        .String("m_dockingPower_variable", state + "docking")
        .String("m_nearestPower_variable", state + "nearest")
        .String("m_gardenConsoleOn_variable", state + "garden_on")
        .String("m_dockingConsoleOn_variable", state + "docking_on")
        .String("m_nearestConsoleOn_variable", state + "nearest_on")
        .String("m_fuseState_variable", state + "fuse")
        .String("m_selectorState_variable", state + "selector")
        .String("m_rockship_level", state + "level")
        .String("m_leverPosVariable", state + "lever")
        .String("m_n052_pierre_charged", state + "fuse")
        .String("m_n052_statuette_charged", state + "statuette")
        .Integer("m_timeToStart", "s32", 0)
        .Integer("m_garden_fade_speed", "s32", 0)
        .Integer("m_docking_fade_speed", "s32", -5)
        .Integer("m_nearest_fade_speed", "s32", 50)
        .Integer("m_fuse_fade_speed", "s32", 100)
        .Integer("m_energy_fade_speed", "s32", 50)
        .Integer("m_bookSubNodeW", "s32", 0)
        .String("m_manivelle_panel", node + "panel_0")
        .String("m_manivelle_panel_video", node + "video_1")
        .String("m_manivelle_rail", node + "rail_0")
        .String("m_socle_panel", node + "panel_1")
        .String("m_socle_panel_video_monte", node + "texture_1")
        .String("m_socle_panel_video_descend", node + "texture_0")
        .String("m_socle_rail", node + "rail_1")
        .String("m_bookPanel", node + "panel_2")
        .String("m_bookPanelStateOpen", node + "video_2")
        .String("m_bookPanelStateClose", node + "stranger")
        .String("m_rockship_panel", node + "panel_3")
        .String("m_bridgePanel", node + "panel_0")
        .String("m_bridgePanelState", node + "video_3")
        .String("m_leverPanel", node + "panel_1")
        .String("m_glowFigurines", node + "stranger");
    std::size_t n = 0;
    for (std::string_view member : {"m_glowGardenCables", "m_glowDockingCables", "m_glowNearestCables", "m_glowFuse",
                                    "m_glowMusicalInstrument", "m_glowElevator", "m_pierre_charged",
                                    "m_statuette_charged_glow", "m_statuette_charged_lo", "m_energy_transfer",
                                    "m_stElmoGeometry"})
        geo(member, n++);
    // A few entries of each table: the rest stay nil, which every step skips.
    for (std::size_t i = 0; i < 7; i += 3) {
        for (std::string_view member : {"m_glowGardenConductor", "m_glowDockingConductor", "m_glowNearestConductor"})
            geo(fuzz::Indexed(member, i), n++);
        lines.String(fuzz::Indexed("m_RockShipState", i), node + fuzz::Numbered("video", i % kVideos));
    }
    for (std::size_t i = 0; i < 2; ++i) {
        lines.String(fuzz::Indexed("m_cable_panel", i), node + fuzz::Numbered("panel", i + 2));
        lines.String(fuzz::Indexed("m_cable_panel_state", i), node + fuzz::Numbered("video", i + 2));
        lines.String(fuzz::Indexed("m_leverPanelStates", i), node + fuzz::Numbered("video", i));
    }
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        // In range for the even classes; for the odd ones out of every range
        // and variables of another type.
        const std::array<std::uint8_t, kHeader> header =
            which % 2 == 0 ? std::array<std::uint8_t, kHeader>{which, 2, 5, 21, 1, 1, 1, 1, 0, 2, 1, 1, 0}
                           : std::array<std::uint8_t, kHeader>{which, 0x7F, 0x80, 20, 1, 0, 1, 0, 1, 10, 0xFF, 0x80, 0x5A};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
