// Binds and starts a Vizev power console from arbitrary member lines and game
// state. The input: a byte choosing the console, six bytes of its state
// (power, instant power, on, shift counter, lever state, rock-ship level), a
// byte whose bits give the state variables cells of another type, the lever
// rail's point count, four key frames and a fade target; the rest are the
// console's member lines. The node holds panels, videos, the rail, glow
// geometries, key-frame variables and an object of no class the console
// expects, all of which the lines may name. Once started, the console's rows
// fade to the target over a few frames and the console dies mid-fade.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/ages/vizev/power_consoles.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 14;
constexpr std::size_t kPanels = 6;
constexpr std::size_t kVideos = 6;
constexpr std::size_t kGlows = 34;
constexpr std::size_t kKeyFrames = 4;
constexpr std::size_t kRailPoints = 5;
constexpr std::array<fuzz::StateSpec, 6> kState = {{{"power", TVValueKind::S8},
                                                     {"instant_power", TVValueKind::S8},
                                                     {"console_is_on", TVValueKind::Bool},
                                                     {"shift_counter", TVValueKind::U8},
                                                     {"lever_state", TVValueKind::U8},
                                                     {"rockship_level", TVValueKind::S8}}};

std::unique_ptr<PowerConsoleBase> MakeConsole(std::uint8_t which, const TVBehaviourContext& context)
{
    switch (which % 3) {
    case 0: return std::make_unique<w3_z02_n070>(context);
    case 1: return std::make_unique<w3_z02_n230>(context);
    default: return std::make_unique<w3_z04_n130>(context);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    fuzz::AddStateGroup(scene, "rockship_puzzle", kState, data + 1, data[7]);
    // The rail's points are the input's; the key frames' signs too.
    std::vector<TVRailPoint> points(data[8] % kRailPoints);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].parameter = 0.25f * static_cast<float>(i);
    node.Add(std::make_unique<TVRail>(node.events), "rail").SetPoints(std::move(points));
    node.AddObjects(kPanels, kVideos, kGlows, kKeyFrames,
                    [data](std::size_t i) { return static_cast<std::int8_t>(data[9 + i]) * 7; });

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random};
    std::unique_ptr<PowerConsoleBase> console = MakeConsole(data[0], context);
    if (!fuzz::BehaviourNode::LoadLines(*console, {data + kHeader, size - kHeader}))
        return 0;
    console->BindMembersAndRelease();
    scene.NodeLoadedEvent().Fire();
    node.Frames(2);
    const int target = static_cast<std::int8_t>(data[13]);
    for (TElmosFade* row : {&console->Elmos(), &console->TopLights(), &console->BottomLights(),
                            &console->ConnectionLights()})
        row->FadeTo(target);
    node.Frames(6);
    console.reset();
    node.Frames(1);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    std::vector<std::vector<std::byte>> seeds;
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.rockship_puzzle.";
    const std::array<TPowerConsoleShape, 3> shapes = {w3_z02_n070::kShape, w3_z02_n230::kShape, w3_z04_n130::kShape};
    for (std::uint8_t which = 0; which < shapes.size(); ++which) {
        const TPowerConsoleShape& shape = shapes[which];
        testkit::MemberLines lines;
        lines.String("m_powerLevel_variable", state + "power")
            .String("m_instantPowerLevel_variable", state + "instant_power")
            .String("m_consoleIsOn_variable", state + "console_is_on")
            .String("m_shiftCounter_variable", state + "shift_counter")
            .String("m_leverState_variable", state + "lever_state")
            .String("m_rockshipLevel_variable", state + "rockship_level")
            .String("m_switch_panel", node + "panel_0")
            .String("m_switch_panel_video[0]", node + "video_1")
            .String("m_switch_panel_video[1]", node + "video_2")
            .String("m_cover_panel", node + "panel_1")
            .String("m_cover_panel_video", node + "video_1")
            .String("m_cover2_panel", node + "panel_2")
            .String("m_cover2_panel_video_open", node + "video_3")
            .String("m_lever_panel", node + "panel_3")
            .String("m_leverRail", node + "rail")
            .String("m_button_panel", node + "panel_4")
            .String("m_button_panel_state_push", node + "stranger")
            .String("m_rockship_panel", node + "panel_5")
            .String("m_rockship_panel_video", node + "video_5")
            .String("m_rockshipMeter_panel", node + "panel_2")
            .String("m_rockshipMeter_panel_video", node + "video_4")
            .String("m_bridge_panel[1]", node + "panel_1")
            .String("m_bridge_panel_video_retract[1]", node + "video_3")
            .Integer("m_elmo_fade_speed", "s32", 100)
            .Integer("m_top_lights_fade_speed", "s32", -5)
            .Integer("m_connection_lights_fade_speed", "s32", 0);
        for (std::size_t i = 0; i < shape.leverStates; ++i)
            lines.String("m_lever_panel_video_StartStop[" + std::to_string(i) + "]", node + fuzz::Numbered("video", i));
        // A few glows of each row: the rest stay nil, which a row skips.
        for (std::size_t i = 0; i < std::min<std::size_t>(shape.rowLength, 4); ++i) {
            lines.String("m_elmos_geometries[" + std::to_string(i) + "]", node + fuzz::Numbered("geo", i));
            lines.String("m_top_lights_geometries[" + std::to_string(i) + "]", node + fuzz::Numbered("geo", i % 7));
        }
        for (std::size_t i = 0; i < shape.connectionEntries; ++i)
            lines.String("m_connection_lights_geometries[" + std::to_string(i) + "]", node + fuzz::Numbered("geo", 30 + i % 4));
        for (std::size_t i = 0; i < PowerConsoleLeverBase::kRockshipLevels; i += 4) {
            lines.String("m_rockship_panel_video_cyclekf_up[" + std::to_string(i) + "]", node + fuzz::Numbered("kf", i % 4));
            lines.String("m_rockship_panel_video_poskf_up[" + std::to_string(i) + "]", node + fuzz::Numbered("kf", (i + 1) % 4));
        }
        for (std::size_t i = 0; i < PowerConsoleLeverBase::kMeterFrames; i += 8)
            lines.String("m_rockshipMeter_panel_video_kf[" + std::to_string(i) + "]", node + fuzz::Numbered("kf", i % 4));
        const std::string text = lines.Text();
        std::vector<std::array<std::uint8_t, kHeader>> headers = {{which, 2, 1, 1, 2, 1, 9, 0, 3, 10, 20, 30, 40, 3}};
        // Out of every range, variables of another type, a rail without points.
        if (which == 0)
            headers.push_back({which, 0x80, 0xFF, 0, 255, 3, 0x80, 0x15, 0, 0xFF, 0, 7, 1, 0xFF});
        for (const std::array<std::uint8_t, kHeader>& header : headers)
            seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
