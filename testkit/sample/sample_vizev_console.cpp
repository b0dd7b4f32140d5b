/*
 * Turns a few name tables into the files of one console node: timing files, videos, panels,
 * key-frame variables, a rail, glow quads and the member lines that tie them to the console.
 * AddSampleVizevConsole writes the files and SampleVizevConsoleItems lists the object items among
 * them; the two walk the same tables in the same order and have to change together. An object
 * carries its bare name in its record, ItemOf derives the file name from it, and the panels and
 * ConsoleLines refer to it by a dotted path that starts with the node's name. The glow, key-frame
 * and pack builders hold no state and can be called from other sample nodes.
 */
#include "testkit/sample/sample_vizev_console.h"

#include <array>

#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kStateVariableTypeId = 40;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::int32_t kHierarchyLoaderTypeId = 24;
constexpr std::int32_t kInterpolatorTypeId = 14;
constexpr std::int32_t kGeometryVersion = 14;
constexpr std::size_t kRockshipLevels = 9;
constexpr std::size_t kMeterKeyFrames = 17;
constexpr std::uint32_t kVideoFps = 15;
// The connection row has a fourth entry the console binds and leaves alone.
constexpr std::size_t kConnectionEntries = 4;

// The file name of an object: "switch_off" becomes "console_switch_off.bin". Writer and item list
// both go through here, so the prefix can't differ between them.
std::string ItemOf(std::string_view name)
{
    return "console_" + std::string(name) + ".bin";
}

// What the console shows, in front of the start view (which looks along +Y
// with +Z up): the panels in a row above, the four rows of glows below.
struct Placed {
    std::string name;
    // The bare name of the video the panel shows first; the node's name is put in front when the
    // surface is written.
    std::string source;
    std::array<float, 3> position;
};

// Six panels one unit apart, from x -2.5 to 2.5. They are written 0.8 wide, which leaves a gap of
// 0.2 between neighbours. Each source has to be a name from StateVideos, "rockship" or "meter", as
// those are the videos written.
std::vector<Placed> Panels()
{
    return {
        {"switch_panel", "switch_off", {-2.5f, 5, 2.4f}}, {"cover_panel", "cover_open", {-1.5f, 5, 2.4f}},
        {"lever_panel", "lever_state_0", {-0.5f, 5, 2.4f}}, {"button_panel", "button_push", {0.5f, 5, 2.4f}},
        {"rockship_panel", "rockship", {1.5f, 5, 2.4f}},   {"meter_panel", "meter", {2.5f, 5, 2.4f}},
    };
}

// The videos that share the one short timing file "console_state"; the rock ship and the meter
// have timing files of their own and are added after these.
std::vector<std::string> StateVideos()
{
    std::vector<std::string> videos = {"switch_off", "switch_on", "cover_open", "button_push"};
    for (std::size_t i = 0; i < kSampleConsoleLeverStates; ++i)
        videos.push_back(Numbered("lever_state", i));
    return videos;
}

// The member lines, the item list and the file writer all take a row's length from here, so a
// change of length reaches the three of them at once.
std::size_t EntriesOf(std::string_view row)
{
    return row == "connection" ? kConnectionEntries : kSampleConsoleRowLength;
}

// The bare name of a key-frame variable: table "cycle_up" and index 3 give "kf_cycle_up_3". The
// index is the number in the name, not always the member's array index.
std::string KeyFrameName(std::string_view table, std::size_t index)
{
    return Numbered("kf_" + std::string(table), index);
}

// Binds each console member to a path. Three roots occur: "global.state." for the live puzzle
// variables, the node's name for the objects written below, and "shared.sound." for the two glow
// sounds. A node path is only text here, so a renamed object has to be renamed in these lines too.
std::vector<std::byte> ConsoleLines(const std::string& nodeName)
{
    const std::string node = nodeName + ".";
    const std::string state = "global.state.rockship_puzzle.";
    MemberLines lines;
    lines.String("m_powerLevel_variable", state + "n070_power")
        .String("m_instantPowerLevel_variable", state + "n070_instant_power")
        .String("m_consoleIsOn_variable", state + "n070_console_is_on")
        .String("m_shiftCounter_variable", state + "n070_shift_counter")
        .String("m_leverState_variable", state + "n070_lever_state")
        .String("m_rockshipLevel_variable", state + "rockship_level")
        .String("m_switch_panel", node + "switch_panel")
        .String("m_switch_panel_video[0]", node + "switch_off")
        .String("m_switch_panel_video[1]", node + "switch_on")
        .String("m_cover_panel", node + "cover_panel")
        .String("m_cover_panel_video", node + "cover_open")
        .String("m_lever_panel", node + "lever_panel")
        .String("m_leverRail", node + std::string(kSampleConsoleRail))
        .String("m_button_panel", node + "button_panel")
        .String("m_button_panel_state_push", node + "button_push")
        .String("m_rockship_panel", node + "rockship_panel")
        .String("m_rockship_panel_video", node + "rockship")
        .String("m_rockshipMeter_panel", node + "meter_panel")
        .String("m_rockshipMeter_panel_video", node + "meter")
        .String("m_soundGlow", "shared.sound." + SampleConsoleSounds()[0])
        .String("m_soundSwitchGlow", "shared.sound." + SampleConsoleSounds()[1]);
    for (std::size_t i = 0; i < kSampleConsoleLeverStates; ++i)
        lines.String(Indexed("m_lever_panel_video_StartStop", i), node + Numbered("lever_state", i));
    // Pairs each row with the member array it fills. The row names are those of
    // kSampleConsoleRows, which name the glow objects; the two tables have to keep the same
    // spelling.
    const std::pair<std::string_view, std::string_view> rows[] = {{"elmo", "m_elmos_geometries"},
                                                                  {"top", "m_top_lights_geometries"},
                                                                  {"bottom", "m_bottom_lights_geometries"},
                                                                  {"connection", "m_connection_lights_geometries"}};
    for (const auto& [row, member] : rows)
        for (std::size_t i = 0; i < EntriesOf(row); ++i)
            lines.String(Indexed(member, i), node + Numbered(row, i));
    for (std::string_view speed : {"m_elmo_fade_speed", "m_top_lights_fade_speed", "m_bottom_lights_fade_speed",
                                   "m_connection_lights_fade_speed"})
        lines.Integer(speed, "s32", 300);
    // The arrays count from 0 but the names count levels from 1: entry 0 refers to "kf_cycle_up_1"
    // (frame 10) and "kf_pos_up_1" (frame 15), entry 8 to level 9 (frames 90 and 95).
    for (std::size_t i = 0; i < kRockshipLevels; ++i) {
        lines.String(Indexed("m_rockship_panel_video_cyclekf_up", i), node + KeyFrameName("cycle_up", i + 1));
        lines.String(Indexed("m_rockship_panel_video_poskf_up", i), node + KeyFrameName("pos_up", i + 1));
    }
    // Unlike the levels, the meter's names count from 0, so array index and name agree.
    for (std::size_t i = 0; i < kMeterKeyFrames; ++i)
        lines.String(Indexed("m_rockshipMeter_panel_video_kf", i), node + KeyFrameName("meter", i));
    return lines.Bytes();
}

}  // namespace

// The frame is stored signed, so it has to fit an s32. The result is a whole object record, ready
// to be a file's content without another ObjectRecord around it.
std::vector<std::byte> SampleKeyFrameVariable(std::string_view name, std::uint32_t frame)
{
    TVValue cell(TVValueKind::S32);
    cell.SetS32(static_cast<std::int32_t>(frame));
    return ObjectRecord(kStateVariableTypeId, StateVariableRecord(name, cell));
}

// Makes one pack of one track for each inner list, in the order given, so that a is the index of
// the pack made from keys[a]. Each inner list needs at least two values, because the spacing of
// the keys is divided by the count less one.
std::vector<std::byte> SamplePackReference(std::string_view name, const std::vector<std::vector<float>>& keys)
{
    std::vector<AnimPackData> packs;
    for (const std::vector<float>& values : keys) {
        AnimPackData pack;
        pack.length = 1;
        AnimTrackData track;
        track.code = 4;
        // Key times run from 0 to 1, the pack's length: three values land at 0, 0.5 and 1.
        for (std::size_t k = 0; k < values.size(); ++k)
            track.keys.push_back(
                AnimKeyData{static_cast<float>(k) / static_cast<float>(values.size() - 1), {values[k]}});
        pack.tracks = {track};
        packs.push_back(pack);
    }
    InterpolatorData fields;
    fields.duration = 1000;
    fields.loop = true;
    fields.ownData = PackInterpolatorData(packs);
    return ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord(name, 2, 0, fields));
}

// Nests the records from the inside out: the triangle list and the effect go into a task, the task
// into a level, the level into an instance and the instance into the scene node. The matrix keeps
// local x, turns local y into world +z and local +z, the quad's front, into world -y, against the
// view's direction; its last row moves the quad to (x, 5, z).
M4BFile SampleGlowGeometry(std::string_view prefix, const std::string& name, float x, float z)
{
    TriangleListData quad;
    quad.name = name + "_quad";
    // Counter-clockwise seen from local +z: top left, bottom left, bottom right, top right. The
    // triangles 0 1 2 and 0 2 3 keep that winding and share the diagonal from 0 to 2, so
    // reordering the corners would turn the front around.
    quad.positions = {{-0.15f, 0.15f, 0}, {-0.15f, -0.15f, 0}, {0.15f, -0.15f, 0}, {0.15f, 0.15f, 0}};
    quad.colors = {{1, 0.8f, 0.2f, 1}, {1, 0.8f, 0.2f, 1}, {1, 0.8f, 0.2f, 1}, {1, 0.8f, 0.2f, 1}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    EffectRecord effect;
    effect.name = name + "_glow";
    effect.effectTypeId = effect_ids::kUntextured;
    effect.parameters = {ColorParameter(effect_ids::kEmissive, 0xFFD040FF)};
    RenderTaskData task;
    task.name = name + "_task";
    task.primitive = InlineObject{"ares::IndexedTriangleList", TriangleListRecord(kGeometryVersion, quad)};
    task.effect = InlineObject{"ares::Effect", WriteEffectRecord(effect, kGeometryVersion)};
    const InlineObject tasks[] = {TaskObject(kGeometryVersion, task)};
    const InlineObject levels[] = {LevelObject(kGeometryVersion, name + "_lod", tasks)};
    SceneNodeRecord node;
    node.name = name;
    node.object = InstanceObject(kGeometryVersion, name + "_instance", true, levels);
    // Upright, its front towards the camera.
    node.matrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, x, 5, z, 1};
    // The prefix goes into the file name only; the scene node inside keeps the plain name.
    return {"geometry/" + std::string(prefix) + name + ".bin",
            ExternalObjectFile(kGeometryVersion, "atlas::Node", WriteSceneNodeRecord(node, kGeometryVersion)), {}, {}};
}

std::vector<std::string> SampleConsoleSounds()
{
    return {"console_glow", "console_switch_glow"};
}

std::uint32_t SampleRockshipCycleFrame(int level)
{
    return static_cast<std::uint32_t>(10 * level);
}

// Halfway between the start of this level's cycle and that of the next: level 3 starts at 30, is
// positioned at 35, and level 4 starts at 40. Level 9 gives 95, still within the video's 100
// frames.
std::uint32_t SampleRockshipPositionFrame(int level)
{
    return static_cast<std::uint32_t>(10 * level + 5);
}

// The 17 indices 0 to 16 give frames 1 to 17, inside the meter's 20 frames.
std::uint32_t SampleMeterFrame(std::size_t index)
{
    return static_cast<std::uint32_t>(index + 1);
}

// Leaves out the timing and geometry files, which the writer adds as well but which are not object
// items. The rest follows the writer's order step by step.
std::vector<std::string> SampleVizevConsoleItems()
{
    std::vector<std::string> items;
    for (const std::string& video : StateVideos())
        items.push_back(ItemOf(video));
    items.push_back(ItemOf("rockship"));
    items.push_back(ItemOf("meter"));
    for (const Placed& panel : Panels())
        items.push_back(ItemOf(panel.name));
    for (std::size_t i = 1; i <= kRockshipLevels; ++i) {
        items.push_back(ItemOf(KeyFrameName("cycle_up", i)));
        items.push_back(ItemOf(KeyFrameName("pos_up", i)));
    }
    for (std::size_t i = 0; i < kMeterKeyFrames; ++i)
        items.push_back(ItemOf(KeyFrameName("meter", i)));
    items.push_back(ItemOf(kSampleConsoleRail));
    for (std::string_view row : kSampleConsoleRows)
        for (std::size_t i = 0; i < EntriesOf(row); ++i)
            items.push_back(ItemOf(Numbered(row, i)));
    items.push_back("ai/" + std::string(kSampleConsoleKey) + "/" + std::string(kSampleConsoleName) + ".ai");
    return items;
}

// Appends to the node's files and leaves what is already there. The blocks below set the load
// order that SampleVizevConsoleItems repeats.
void AddSampleVizevConsole(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    // Frame count and rate fix a video's length: 100 frames at 15 a second are about 6.7 seconds
    // for the rock ship.
    nodeFiles.push_back({"video/console_rockship.bik.alt", WriteAltFile({kSampleRockshipFrames, kVideoFps, 1, {1}, {}}),
                         {}, {}});
    nodeFiles.push_back({"video/console_meter.bik.alt", WriteAltFile({kSampleMeterFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    nodeFiles.push_back({"video/console_state.bik.alt", WriteAltFile({kSampleStateFrames, kVideoFps, 1, {1}, {}}), {}, {}});

    // Wraps a bare record in its object type and files it under the item name; geometry, timing
    // files and key frames, which come complete, are pushed directly.
    const auto add = [&nodeFiles](std::string_view name, std::int32_t typeId, std::span<const std::byte> record) {
        nodeFiles.push_back({ItemOf(name), ObjectRecord(typeId, record), {}, {}});
    };
    // The record names the video by its ".bik" path, whose timing file above has the same path
    // with ".alt" added. Several videos may name one file, as the state videos do with "state".
    const auto video = [&add](std::string_view name, std::string_view file) {
        add(name, static_cast<std::int32_t>(kVideoTypeId),
            VideoRecord({std::string(name), "/node/video/console_" + std::string(file) + ".bik", 0, 0, 0, {}}));
    };
    for (const std::string& name : StateVideos())
        video(name, "state");
    video("rockship", "rockship");
    video("meter", "meter");
    for (const Placed& panel : Panels()) {
        VideoSurfaceFields fields;
        fields.name = panel.name;
        // A dotted path to the video object, such as "w3_z02_n070.switch_off", not a file name.
        fields.sourcePath = nodeName + "." + panel.source;
        fields.position = panel.position;
        fields.width = 0.8f;
        fields.height = 0.6f;
        add(panel.name, static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields));
    }
    // Starts at 1 because the index is the level, both in the name and in the frame computed from
    // it.
    for (std::size_t i = 1; i <= kRockshipLevels; ++i) {
        const int level = static_cast<int>(i);
        nodeFiles.push_back({ItemOf(KeyFrameName("cycle_up", i)),
                             SampleKeyFrameVariable(KeyFrameName("cycle_up", i), SampleRockshipCycleFrame(level)), {}, {}});
        nodeFiles.push_back({ItemOf(KeyFrameName("pos_up", i)),
                             SampleKeyFrameVariable(KeyFrameName("pos_up", i), SampleRockshipPositionFrame(level)), {}, {}});
    }
    for (std::size_t i = 0; i < kMeterKeyFrames; ++i)
        nodeFiles.push_back({ItemOf(KeyFrameName("meter", i)), SampleKeyFrameVariable(KeyFrameName("meter", i), SampleMeterFrame(i)),
                             {}, {}});

    RailData rail;
    rail.name = std::string(kSampleConsoleRail);
    // One point for each lever state, in a line along x: t 0, 0.5 and 1 give x -2.5, -2 and -1.5.
    for (float t : kSampleConsoleRailTimes)
        rail.points.push_back({{-2.5f + t, 5, 1.6f}, {}, {}, t});
    add(kSampleConsoleRail, kRailTypeId, RailRecord(rail));

    // The row's place in the table sets its height: z is -0.8, -1.2, -1.6 and -2 from the first
    // row to the last. Along a row x goes from -1.2 to 0 in steps of 0.4, wider than the 0.3 of a
    // quad, so the glows don't touch.
    for (std::size_t r = 0; r < std::size(kSampleConsoleRows); ++r) {
        const std::string_view row = kSampleConsoleRows[r];
        for (std::size_t i = 0; i < EntriesOf(row); ++i) {
            const std::string name = Numbered(row, i);
            const M4BFile geometry = SampleGlowGeometry("console_", name, -1.2f + 0.4f * static_cast<float>(i),
                                                  -0.8f - 0.4f * static_cast<float>(r));
            nodeFiles.push_back(geometry);
            // The loader takes its path from the geometry file's own name with "/node/" in front,
            // so the two can't drift apart. It shares its bare name with the scene node it loads.
            add(name, kHierarchyLoaderTypeId, HierarchyLoaderRecord("/node/" + geometry.name));
        }
    }
    nodeFiles.push_back({"ai/" + std::string(kSampleConsoleKey) + "/" + std::string(kSampleConsoleName) + ".ai",
                         ConsoleLines(nodeName), {}, {}});
}

}  // namespace vt::testkit
