// Binds and activates a Zazuvur study, lamp desk or garden power puzzle
// behaviour from arbitrary member lines and game state. The input: a byte
// choosing the class, a byte choosing the node the player came from and one
// the node that is current, ten bytes of state (the lamp's position, whose
// f32 comes from four bytes further on, the book and door flags, the six row
// levels, the water wheel), two bytes whose bits give those cells of another
// type, four bytes of the lamp's f32, four of the frame variables' u32; the
// rest are the behaviour's member lines. The node holds panels, videos,
// rails (one without points), lightsets with their interpolators, frame
// variables and an object of no class a behaviour expects, all of which the
// lines may name. The behaviour is activated as the engine does it (an
// invalid cast ends only that call), two node-loaded events fire, frames run
// past two blink periods, it is deactivated and dies.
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
#include "game/ages/zazuvur/garden_power_puzzle.h"
#include "game/ages/zazuvur/study_lamp_desk.h"
#include "game/kit/behaviour_context.h"
#include "render/panorama/lightset.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 23;
constexpr std::size_t kPanels = 6;
constexpr std::size_t kVideos = 6;
constexpr std::size_t kRails = 2;
constexpr std::size_t kLightsets = 2;
constexpr std::size_t kFrames = 4;

constexpr std::array<fuzz::StateSpec, 10> kState = {{{"lamp", TVValueKind::F32},
                                                      {"book", TVValueKind::Bool},
                                                      {"door", TVValueKind::Bool},
                                                      {"row1", TVValueKind::U8},
                                                      {"row2", TVValueKind::U8},
                                                      {"row3", TVValueKind::U8},
                                                      {"row4", TVValueKind::U8},
                                                      {"row5", TVValueKind::U8},
                                                      {"row6", TVValueKind::U8},
                                                      {"wheel", TVValueKind::Bool}}};

// The nodes the behaviours tell apart, and one they do not.
constexpr std::array<TVNodeLocation, 6> kNodes = {
    {{4, 1, 10}, {1, 3, 90}, {1, 3, 91}, {1, 3, 93}, {1, 3, 92}, {1, 4, 110}}};

const auto& Makers()
{
    return fuzz::MakersOf<w1_z03_n010, w1_z03_n060, w1_z03_oil_lamp_effect, w1_z03_n090, w1_z03_lampe_livre,
                          w1_z04_n110>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    std::uint16_t strange = 0;
    std::memcpy(&strange, data + 13, sizeof strange);
    float lamp = 0;
    std::memcpy(&lamp, data + 15, sizeof lamp);
    // Ten bits for ten cells: a group of the first eight, then the last two.
    fuzz::AddStateGroup(scene, "g", std::span(kState).first(8), data + 3, static_cast<std::uint8_t>(strange), lamp);
    fuzz::AddStateGroup(scene, "h", std::span(kState).last(2), data + 11, static_cast<std::uint8_t>(strange >> 8));
    std::uint32_t frame = 0;
    std::memcpy(&frame, data + 19, sizeof frame);
    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });
    fuzz::AddFrameVariables(node, kFrames, frame);
    fuzz::AddRailsFirstStraight(node, kRails);
    for (std::size_t i = 0; i < kLightsets; ++i) {
        auto source = std::make_unique<TVInterpolatorObject>(node.events, &node.clock);
        source->SetKinds(0, 0);
        auto& interpolator = node.Add(std::move(source), fuzz::Numbered("light", i));
        auto lightset = std::make_unique<TVLightset>(node.events, &scene);
        lightset->SetSource(&interpolator);
        node.Add(std::move(lightset), fuzz::Numbered("lightset", i));
    }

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
    node.Frames(12);
    fuzz::DeactivateAndFree(behaviour);
    node.Frames(1);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const auto rowed = [](std::string_view head, std::size_t row, std::string_view tail) {
        return std::string(head) + "0" + std::to_string(row + 1) + std::string(tail);
    };
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    const auto object = [&](const std::string& member, std::string_view kind, std::size_t i, std::size_t count) {
        lines.String(member, node + fuzz::Numbered(kind, i % count));
    };
    std::size_t n = 0;
    for (std::string_view member : {"m_lock_panel", "m_lamp_panel", "m_flame_panel", "m_manette_panel",
                                    "m_linking_book_panel", "m_flyby_panel", "m_flybyFS_panel", "m_enter_panel",
                                    "m_reset_panel", "m_door_panel"})
        object(std::string(member), "panel", n++, kPanels);
    for (std::string_view member : {"m_lamp_panel_state", "m_flame_panel_state", "m_manette_panel_state",
                                    "m_linking_bool_panel_state", "m_flyby_panel_state", "m_flybyFS_panel_state",
                                    "m_enter_panel_state_action", "m_reset_panel_video", "m_door_close_video",
                                    "m_door_open_video"})
        object(std::string(member), "video", n++, kVideos);
    object("m_rail", "rail", 0, kRails);
    object("m_flame_panel_state_kf", "kf", 0, kFrames);
    object("m_linking_bool_panel_state_kf", "kf", 1, kFrames);
    object("m_bta_panel_state_action_kf", "kf", 2, kFrames);
    object("m_click_interpolator", "light", 0, kLightsets);
    object("m_hotspotRailBook", "stranger", 0, 1);
    object("m_h_to_w3_z04_n010", "panel", 0, kPanels);
    lines.String("m_LampCurrentRailPositionVariable", "global.state.g.lamp")
        .String("m_book_openVariable", "global.state.g.book")
        .String("m_door_unlockedVariable", "global.state.g.door")
        .String("m_doorOpen_variable", "global.state.g.door")
        .String("m_buttonWaterWheel_variable", "global.state.h.wheel")
        .Bool("m_isDay", true);
    for (std::size_t i = 0; i < 2; ++i) {
        object(fuzz::Indexed("m_lampLightSet", i), "lightset", i, kLightsets);
        object(fuzz::Indexed("m_door_panel", i), "panel", i + 1, kPanels);
        object(fuzz::Indexed("m_door_panel_state", i), "video", i + 1, kVideos);
        object(fuzz::Indexed("m_lock_panel_state", i), "video", i + 2, kVideos);
    }
    for (std::size_t row = 0; row < w1_z04_n110::kRows; ++row) {
        object(rowed("m_bta", row, "_panel"), "panel", row, kPanels);
        object(rowed("m_btd", row, "_panel"), "panel", row + 1, kPanels);
        object(rowed("m_row", row, "_panel"), "panel", row + 2, kPanels);
        object(rowed("m_bta", row, "_panel_state_action"), "video", row, kVideos);
        object(rowed("m_btd", row, "_panel_state_action"), "video", row + 1, kVideos);
        object(rowed("m_row", row, "_panel_state_up"), "video", row + 2, kVideos);
        object(fuzz::Indexed("m_lights_panel", row), "panel", row + 3, kPanels);
        object(fuzz::Indexed("m_lights_panel_state", row), "video", row + 3, kVideos);
        for (std::size_t kind = 0; kind < 3; ++kind)
            object(fuzz::Indexed(fuzz::Indexed("m_lights_panel_state_kf", row), kind), "kf", row + kind, kFrames);
        lines.String("m_row" + std::to_string(row + 1) + "Level_variable",
                     "global.state.g.row" + std::to_string(row + 1));
    }
    for (std::size_t level = 0; level < w1_z04_n110::kGaugeFrames; ++level)
        object(fuzz::Indexed("m_row_panel_state_down_kf", level), "kf", level, kFrames);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        // Every other seed: the lamp fully up, the book open, the rows at
        // their targets with the wheel on; the rest: a lamp of NaN's bytes,
        // rows past the gauge, every cell of another type.
        const std::array<std::uint8_t, kHeader> header =
            which % 2 == 0
                ? std::array<std::uint8_t, kHeader>{which, 2, 1, 0, 1, 1, 9, 6, 5, 5, 6, 3, 1, 0, 0,
                                                    0x00, 0x00, 0x80, 0x3F, 5, 0, 0, 0}
                : std::array<std::uint8_t, kHeader>{which, 0, 5, 0, 0, 0, 11, 255, 0, 5, 5, 3, 0, 0xFF, 0x03,
                                                    0x00, 0x00, 0xC0, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
