// Binds and activates a Zazuvur lever or bridge-lever node behaviour from
// arbitrary member lines and game state. The input: a byte choosing the
// class, a byte choosing the node the player came from and one the node that
// is current, four bytes of flags (iris, elevator, door, bridge), a byte
// whose bits give those flags cells of another type, four bytes of the key
// frames' and the timer's u32; the rest are the behaviour's member lines. The
// node holds panels, videos, rails (one without points), quad widgets, an
// interpolator, key frames and an object of no class a behaviour expects, all
// of which the lines may name. The behaviour is activated as the engine does
// it (an invalid cast ends only that call), two node-loaded events fire, a
// few frames run, it is deactivated and dies.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/animation/interpolator_object.h"
#include "core/script/engine_procedures.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_history.h"
#include "game/ages/zazuvur/bridge_levers.h"
#include "game/ages/zazuvur/lever_panels.h"
#include "game/kit/behaviour_context.h"
#include "render/widget/widget_quad.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 12;
constexpr std::size_t kPanels = 4;
constexpr std::size_t kVideos = 4;
constexpr std::size_t kRails = 2;
constexpr std::size_t kWidgets = 3;
constexpr std::size_t kKeyFrames = 3;

constexpr std::array<fuzz::StateSpec, 4> kState = {{{"iris", TVValueKind::Bool},
                                                     {"elevator", TVValueKind::Bool},
                                                     {"door", TVValueKind::Bool},
                                                     {"bridge", TVValueKind::Bool}}};

// The nodes the behaviours tell apart, and one they do not.
constexpr std::array<TVNodeLocation, 8> kNodes = {{{5, 1, 10}, {1, 1, 290}, {1, 1, 41}, {1, 1, 200},
                                                   {1, 1, 210}, {1, 1, 230}, {1, 1, 20}, {1, 3, 10}}};

const auto& Makers()
{
    return fuzz::MakersOf<w1_z01_n020, w1_z01_n040, w1_z01_n190, w1_z01_n250, w1_z02_n060, w1_z01_n200, w1_z01_n210,
                          w1_z01_n230>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    fuzz::AddStateGroup(scene, "g", kState, data + 3, data[7]);
    std::uint32_t frame = 0;
    std::memcpy(&frame, data + 8, sizeof frame);
    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });
    fuzz::AddFrameVariables(node, kKeyFrames, frame);
    fuzz::AddRailsFirstStraight(node, kRails);
    const TVWidgetContext widgets{.host = {.cameras = &node.cameras}};
    for (std::size_t i = 0; i < kWidgets; ++i)
        node.Add(std::make_unique<TVQuadWidget>(node.events, widgets, nullptr, &scene), fuzz::Numbered("widget", i));
    auto light = std::make_unique<TVInterpolatorObject>(node.events, &node.clock);
    light->SetKinds(0, 0);
    node.Add(std::move(light), "light");

    fuzz::NodeHistory history{node};
    history.CameThrough(kNodes, data[1], data[2]);

    TVScriptWarnings warnings{node.events};
    const TVBehaviourContext context{.scene = scene, .nodes = &history.loader, .clock = node.clock,
                                     .random = node.random, .cameras = &node.cameras, .warnings = &warnings};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    fuzz::Activate(*behaviour);
    scene.NodeLoadedEvent().Fire();
    fuzz::Activate(*behaviour);
    scene.NodeLoadedEvent().Fire();
    node.Frames(2);
    fuzz::DeactivateAndFree(behaviour);
    node.Frames(1);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    const auto object = [&](std::string_view member, std::string_view kind, std::size_t i, std::size_t count) {
        lines.String(member, node + fuzz::Numbered(kind, i % count));
    };
    std::size_t n = 0;
    for (std::string_view member : {"m_lever_panel", "m_iris_panel", "m_elevator_coming_panel", "m_bibliotheque_panel",
                                    "m_dome_panel", "m_LeverPanel", "m_bridge_panel"})
        object(member, "panel", n++, kPanels);
    for (std::string_view member : {"m_lever_panel_state", "m_iris_panel_state", "m_elevator_coming_panel_state",
                                    "m_LeverVideo"})
        object(member, "video", n++, kVideos);
    object("m_rail", "rail", 0, kRails);
    object("m_LeverGrabGeometry", "rail", 1, kRails);
    object("m_iris_panel_state_kf", "kf", 0, kKeyFrames);
    object("m_timer_valueVariable", "kf", 1, kKeyFrames);
    object("m_interpolatorFlashingLight", "light", 0, 1);
    lines.String("m_irisOpenVariable", state + "iris")
        .String("m_elevator_at_n040Variable", state + "elevator")
        .String("m_door_openedVariable", state + "door")
        .String("m_domeDoorOpen_variable", state + "iris")
        .String("m_bridgeAtRight_variable", state + "bridge")
        .String("m_h_to_w1_z02_n010", node + "stranger")
        .String("m_hotspotToLeft", node + "widget_0")
        .F32("m_railSensitivity", 0.5f)
        .F32("m_LeverBlockedDelta", 0.1f);
    for (std::size_t i = 0; i < 3; ++i) {
        object(fuzz::Indexed("m_game_interface_bar_widgets", i), "widget", i, kWidgets);
        object(fuzz::Indexed("m_BridgePanel", i), "panel", i, kPanels);
        object(fuzz::Indexed(fuzz::Indexed("m_BridgeVideo", i), i % 2), "video", i, kVideos);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        object(fuzz::Indexed("m_elevator_panel", i), "panel", i, kPanels);
        object(fuzz::Indexed("m_elevator_panel_state", i), "video", i, kVideos);
        object(fuzz::Indexed(fuzz::Indexed("m_elevator_panel_state", i), 1), "video", i + 1, kVideos);
        object(fuzz::Indexed(fuzz::Indexed("m_elevator_panel_state_kf", i), 0), "kf", i, kKeyFrames);
        object(fuzz::Indexed("m_bridge_panel_state", i), "video", i + 2, kVideos);
        object(fuzz::Indexed("m_dome_panel_state", i), "video", i, kVideos);
        object(fuzz::Indexed("m_bibliotheque_panel_state", i), "video", i, kVideos);
    }
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        // Set flags and frames inside the videos for every other seed; for
        // the rest cleared flags of another type and the last frame there is.
        const std::array<std::uint8_t, kHeader> header =
            which % 2 == 0 ? std::array<std::uint8_t, kHeader>{which, which, static_cast<std::uint8_t>(3 + which % 3),
                                                                1, 1, 1, 1, 0, 5, 0, 0, 0}
                           : std::array<std::uint8_t, kHeader>{which, 2, 7, 0, 0, 0, 0, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
