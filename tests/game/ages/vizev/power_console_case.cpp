/*
 * Turns a console's spec and starting state into a behaviour case: member rows, the state rows
 * that the variable members point to, and a builder for the node's objects. Members and objects
 * are written in separate halves that meet by name alone, so m_top_lights_geometries[2] works
 * because both halves form "top_2". The shape sets the array lengths in both. The rows are written
 * at once, while the objects are made later, when the stored lambda is called.
 */
#include "tests/game/ages/vizev/power_console_case.h"

#include "core/loading/node_loader.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {

namespace {

constexpr std::string_view kKeyGroup = "global.state.rockship_keys.";

// Array members are written with brackets, as in m_bridge_panel[1], while the objects and key
// variables they name use an underscore, as in bridge_panel_1.
std::string Indexed(std::string_view name, std::size_t index)
{
    return std::string(name) + "[" + std::to_string(index) + "]";
}

std::string Numbered(std::string_view name, std::size_t index)
{
    return std::string(name) + "_" + std::to_string(index);
}

}  // namespace

std::string ConsoleVariable(const ConsoleSpec& console, std::string_view name)
{
    // No separator is put between prefix and name, so a prefix has to bring its own: "x_" and
    // "power" give "global.state.rockship_puzzle.x_power".
    return "global.state.rockship_puzzle." + std::string(console.prefix) + std::string(name);
}

std::string GeometryName(std::string_view row, std::size_t index)
{
    return Numbered(row, index);
}

BehaviourCase ConsoleCase(const ConsoleSpec& console, const ConsoleState& state)
{
    const TPowerConsoleShape shape = console.shape;
    const std::string node = TVNodeLoader::NodeName(console.node.world, console.node.zone, console.node.node) + ".";
    BehaviourCase c;
    c.key = std::string(console.key);
    c.node = console.node;
    // Objects are named with the node's prefix in front, which ends in a dot, whereas the variable
    // helper below writes its path unchanged. Mixing them up gives a name that matches nothing.
    const auto object = [&c, &node](std::string member, std::string_view name) {
        c.members.push_back({std::move(member), "string", node + std::string(name)});
    };
    const auto variable = [&c](std::string member, std::string path) {
        c.members.push_back({std::move(member), "string", std::move(path)});
    };

    variable("m_powerLevel_variable", ConsoleVariable(console, "power"));
    variable("m_instantPowerLevel_variable", ConsoleVariable(console, "instant_power"));
    variable("m_consoleIsOn_variable", ConsoleVariable(console, "console_is_on"));
    variable("m_shiftCounter_variable", ConsoleVariable(console, "shift_counter"));
    variable("m_leverState_variable", ConsoleVariable(console, "lever_state"));
    object("m_switch_panel", "switch_panel");
    object("m_switch_panel_video[0]", "switch_off");
    object("m_switch_panel_video[1]", "switch_on");
    object("m_cover_panel", "cover_panel");
    object("m_cover_panel_video", "cover_open");
    object("m_lever_panel", "lever_panel");
    object("m_leverRail", "lever_rail");
    object("m_button_panel", "button_panel");
    object("m_button_panel_state_push", "button_push");
    for (std::size_t i = 0; i < shape.leverStates; ++i) {
        object(Indexed("m_lever_panel_video_StartStop", i), Numbered("lever_state", i));
        // Lever state i is worth power i, so state 3 gives power 3 and a test can read one from
        // the other.
        c.members.push_back({Indexed("m_powerAtState", i), "s8", std::to_string(i)});
    }
    // The elmos and both rows of lights share one length; the connection lights have a count of
    // their own.
    for (std::size_t i = 0; i < shape.rowLength; ++i) {
        object(Indexed("m_elmos_geometries", i), GeometryName("elmo", i));
        object(Indexed("m_top_lights_geometries", i), GeometryName("top", i));
        object(Indexed("m_bottom_lights_geometries", i), GeometryName("bottom", i));
    }
    for (std::size_t i = 0; i < shape.connectionEntries; ++i)
        object(Indexed("m_connection_lights_geometries", i), GeometryName("connection", i));
    for (std::string_view speed : {"m_elmo_fade_speed", "m_top_lights_fade_speed", "m_bottom_lights_fade_speed",
                                   "m_connection_lights_fade_speed"})
        c.members.push_back({std::string(speed), "s32", std::to_string(kFadeSpeed)});
    c.members.push_back({"m_delayBtwElmos", "s32", "100"});
    variable("m_soundGlow", "shared.sound.glow");
    variable("m_soundSwitchGlow", "shared.sound.switch_glow");
    // The connection panel shares the cover panel's object, so the builder makes no separate one.
    object("m_connection_panel", "cover_panel");

    // The lever state carries the number of lever states as its limit because it indexes the
    // arrays of that length written above.
    c.state = {
        {ConsoleVariable(console, "power"), TVValueKind::S8, state.power},
        {ConsoleVariable(console, "instant_power"), TVValueKind::S8, state.instantPower},
        {ConsoleVariable(console, "console_is_on"), TVValueKind::Bool, state.on},
        {ConsoleVariable(console, "shift_counter"), TVValueKind::U8, state.shiftCounter},
        {.path = ConsoleVariable(console, "lever_state"), .kind = TVValueKind::U8, .value = state.leverState,
         .indexLimit = static_cast<std::int64_t>(shape.leverStates)},
    };

    if (console.rockship) {
        variable("m_rockshipLevel_variable", std::string(kRockshipLevelPath));
        object("m_rockship_panel", "rockship_panel");
        object("m_rockship_panel_video", "rockship");
        object("m_rockshipMeter_panel", "meter_panel");
        object("m_rockshipMeter_panel_video", "meter");
        // Members count from 0 but key names and key frames count from 1:
        // m_rockship_panel_video_cyclekf_up[0] names cycle_up_1, which holds CycleKeyFrame(1). The
        // meter frames further down count from 0 on both sides.
        for (std::size_t i = 0; i < PowerConsoleLeverBase::kRockshipLevels; ++i) {
            const std::string cycle = std::string(kKeyGroup) + Numbered("cycle_up", i + 1);
            const std::string position = std::string(kKeyGroup) + Numbered("pos_up", i + 1);
            variable(Indexed("m_rockship_panel_video_cyclekf_up", i), cycle);
            variable(Indexed("m_rockship_panel_video_poskf_up", i), position);
            c.state.push_back({cycle, TVValueKind::S32, std::int64_t{CycleKeyFrame(i + 1)}});
            c.state.push_back({position, TVValueKind::S32, std::int64_t{PositionKeyFrame(i + 1)}});
        }
        for (std::size_t i = 0; i < PowerConsoleLeverBase::kMeterFrames; ++i) {
            const std::string frame = std::string(kKeyGroup) + Numbered("meter", i);
            variable(Indexed("m_rockshipMeter_panel_video_kf", i), frame);
            c.state.push_back({frame, TVValueKind::S32, std::int64_t{MeterKeyFrame(i)}});
        }
        c.state.push_back({.path = std::string(kRockshipLevelPath), .kind = TVValueKind::S8,
                           .value = state.rockshipLevel, .indexLimit = 10});
    }
    // The bridges and the second cover depend on the console's key. The same two conditions stand
    // in the object builder below, and a change to one side alone leaves members naming objects
    // that are not there.
    if (console.key == w3_z02_n230::kKey)
        for (std::size_t i = 0; i < w3_z02_n230::kBridges; ++i) {
            object(Indexed("m_bridge_panel", i), Numbered("bridge_panel", i));
            object(Indexed("m_bridge_panel_video_retract", i), Numbered("bridge_retract", i));
        }
    if (console.key == w3_z04_n130::kKey) {
        object("m_cover2_panel", "cover2_panel");
        object("m_cover2_panel_video_open", "cover2_open");
    }

    // Shape and console are captured by copy because the lambda is called after this function has
    // returned.
    c.objects = [shape, console](NodeBuilder& b) {
        for (std::string_view panel : {"switch_panel", "cover_panel", "lever_panel", "button_panel"})
            b.Panel(panel);
        for (std::string_view video : {"switch_off", "switch_on", "cover_open", "button_push"})
            b.Video(video, 4);
        std::vector<float> points;
        for (std::size_t i = 0; i < shape.leverStates; ++i) {
            b.Video(Numbered("lever_state", i), 4);
            // The rail gets one point per lever state, 0.25 apart, so state 3 lies at 0.75.
            // Changing the number of states changes the rail with it.
            points.push_back(0.25f * static_cast<float>(i));
        }
        b.Rail("lever_rail", points, &b.LinkNode("lever_grip"));
        for (std::size_t i = 0; i < shape.rowLength; ++i)
            for (std::string_view row : {"elmo", "top", "bottom"})
                b.NodeDrawable(GeometryName(row, i));
        for (std::size_t i = 0; i < shape.connectionEntries; ++i)
            b.NodeDrawable(GeometryName("connection", i));
        // These four objects match the rockship and meter members written under the same flag
        // above.
        if (console.rockship) {
            b.Panel("rockship_panel");
            b.Panel("meter_panel");
            b.Video("rockship", kRockshipFrames);
            b.Video("meter", kMeterFrames);
        }
        if (console.key == w3_z02_n230::kKey)
            for (std::size_t i = 0; i < w3_z02_n230::kBridges; ++i) {
                b.Panel(Numbered("bridge_panel", i));
                b.Video(Numbered("bridge_retract", i), 4);
            }
        if (console.key == w3_z04_n130::kKey) {
            b.Panel("cover2_panel");
            b.Video("cover2_open", 4);
        }
    };
    // The sounds are registered under the last part of the paths given to m_soundGlow and
    // m_soundSwitchGlow, without "shared.sound." in front.
    c.prepare = [](BehaviourTestBed& bed) {
        bed.sound.AddSound("glow");
        bed.sound.AddSound("switch_glow");
    };
    return c;
}

}  // namespace vt::gametest
