/*
 * Gives one sample node a set of behaviours that drive videos, colours, visibility and movement,
 * together with the videos, panels, variables, interpolators and blocks they act on. The helpers
 * at the top turn small tables into member lines; AddSampleDrivenEffects stores each result as a
 * file of the node and puts its path in a shared load list, which is written at the very end.
 * Behaviours reach their objects only through text addresses, "<node>.<object>", so a renamed
 * object must be renamed in the member lines too.
 */
#include "testkit/sample/sample_driven_effects.h"

#include <algorithm>
#include <string>

#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_particles.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kInterpolatorTypeId = 14;
constexpr std::int32_t kStateVariableTypeId = 40;
// All videos of this node share this one path; addVideo makes several video objects that differ
// only in name.
constexpr std::string_view kTiming = "video/driven.bik";
const std::string kAlphaCount = "numAlphaInterpolatorState";
const std::string kAlphaState = "alphaInterpolatorState";

// Builds the member name of entry e in node n, for example "next_state[1][0]" for the first entry
// of the second node.
std::string Indexed(std::string_view name, std::size_t n, std::size_t e)
{
    return std::string(name) + "[" + std::to_string(n) + "][" + std::to_string(e) + "]";
}

// The cell must be set with the setter of its own kind. Whatever is not S32 is stored as unsigned,
// and callers here pass S32 or U32 only.
std::vector<std::byte> Variable(std::string_view name, TVValueKind kind, std::int32_t value)
{
    TVValue cell(kind);
    if (kind == TVValueKind::S32)
        cell.SetS32(value);
    else
        cell.SetU32(static_cast<std::uint32_t>(value));
    return ObjectRecord(kStateVariableTypeId, StateVariableRecord(name, cell));
}

// One choice within a machine's node: what to play on which panel, the index of the node that
// follows, and its share of the probability. The weights of each node's entries add up to 1 in the
// tables below.
struct Entry {
    std::string panel;  // "NULL": a pause
    // For a pause, the number kSampleMachinePause as text instead of a video's name.
    std::string video;
    std::uint32_t next;
    float weight;
};

// Writes the table as flat member lines: the node count first, then for each node its entry count
// and its entries. The outer index is the node number that Entry::next refers to, so reordering
// the nodes means changing those numbers as well. Play starts at node 0.
MemberLines MachineLines(const std::string& node, std::uint32_t type,
                         const std::vector<std::vector<Entry>>& nodes)
{
    MemberLines lines;
    lines.Integer("m_CCNodeVectorSize", "u32", static_cast<std::int64_t>(nodes.size()))
        .Integer("m_CC_type", "u32", type)
        .Integer("m_starting_node", "u32", 0);
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        lines.Integer("NbrVideosInNode[" + std::to_string(n) + "]", "u32", static_cast<std::int64_t>(nodes[n].size()));
        for (std::size_t e = 0; e < nodes[n].size(); ++e) {
            const Entry& entry = nodes[n][e];
            const bool pause = entry.panel == "NULL";
            // A pause keeps both texts bare. With the node prefix, "NULL" would read "<node>.NULL"
            // and look like the address of a panel.
            lines.String(Indexed("panneau", n, e), pause ? entry.panel : node + entry.panel)
                .String(Indexed("video", n, e), pause ? entry.video : node + entry.video)
                .Integer(Indexed("next_state", n, e), "u32", entry.next)
                .F32(Indexed("probability", n, e), entry.weight)
                .Integer(Indexed("optimization", n, e), "u32", 0);
        }
    }
    return lines;
}

// One state in the list of the two members named.
MemberLines ControllerLines(const std::string& node, std::string_view geometry, const std::string& countMember,
                            const std::string& stateMember)
{
    // The count of 1 goes with the single "[0]" entry; a second state needs both changed. The
    // state is the "glow" interpolator, which is therefore shared by all the controllers.
    MemberLines lines;
    lines.String("m_geometry", node + std::string(geometry))
        .Integer(countMember, "u32", 1)
        .String(stateMember + "[0]", node + "glow");
    return lines;
}

}  // namespace

void AddSampleDrivenEffects(std::vector<SampleNode>& nodes)
{
    const auto at = std::find_if(nodes.begin(), nodes.end(),
                                 [](const SampleNode& n) { return n.Name() == kSampleDrivenNode; });
    // Without the driven node in the set there is nothing to do, and the nodes stay as they are.
    if (at == nodes.end())
        return;
    SampleNode& sample = *at;
    const std::string name = sample.Name();
    const std::string node = name + ".";
    // The list starts with the meshes, then the particles, so these come ahead of the behaviours
    // that name them.
    std::vector<std::string> list = AddSampleMeshes(sample.files, name).objects;
    const SampleParticles particles = AddSampleParticles(sample.files, name);
    list.insert(list.end(), particles.objects.begin(), particles.objects.end());

    const auto addItem = [&](std::string_view object, std::vector<std::byte> bytes) {
        sample.files.push_back({"objects/" + std::string(object) + ".bin", std::move(bytes), {}, {}});
        list.push_back("/node/objects/" + std::string(object));
    };
    const auto addBehaviour = [&](std::string_view key, std::string_view behaviour, const MemberLines& lines) {
        // Unlike objects, behaviours keep their extension in the list:
        // "ai/aisequencefader/fader.ai" is listed as "/node/ai/aisequencefader/fader.ai".
        const std::string path = "ai/" + std::string(key) + "/" + std::string(behaviour) + ".ai";
        sample.files.push_back({path, lines.Bytes(), {}, {}});
        list.push_back("/node/" + path);
    };
    // The timing file is stored beside the path the videos name, with ".alt" appended. It gets no
    // entry in the load list.
    sample.files.push_back({std::string(kTiming) + ".alt", WriteAltFile({kSampleDrivenFrames, 15, 1, {1}, {}}), {}, {}});
    const auto addVideo = [&](std::string_view video) {
        addItem(video, ObjectRecord(static_cast<std::int32_t>(kVideoTypeId),
                                    VideoRecord({std::string(video), "/node/" + std::string(kTiming), 0, 0, 0, {}})));
    };
    // Counts the panels placed so far, nine to a row. The three machine panels, four fader panels,
    // "marked_panel" and "drift_panel" fill the first row exactly, from x = -3 to x = 3; a tenth
    // would begin a second row at z = -0.9. Steps of 0.75 and 0.6 leave a gap of 0.15 around
    // panels of 0.6 by 0.45.
    std::size_t panels = 0;
    const auto addPanel = [&](std::string_view panel, std::string_view source) {
        VideoSurfaceFields fields;
        fields.name = std::string(panel);
        fields.sourcePath = node + std::string(source);
        // A row across the start view, which looks along +Y with +Z up.
        fields.position = {-3.0f + 0.75f * static_cast<float>(panels % 9), 5, -1.5f + 0.6f * static_cast<float>(panels / 9)};
        fields.width = 0.6f;
        fields.height = 0.45f;
        ++panels;
        addItem(panel, ObjectRecord(static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields)));
    };

    // The machines' videos and panels, their variables, then the machines.
    for (const char* machine : {"m1", "m2", "m3"}) {
        // Both videos of a machine are added before its panel, which starts out with the idle one
        // as its source.
        for (const char* state : {"_idle", "_turn"})
            addVideo(std::string(machine) + state);
        addPanel(std::string(machine) + "_panel", std::string(machine) + "_idle");
    }
    // The value 1 is the index of the pause node in the table of panelMachine, which
    // "machine_save" uses.
    addItem("machine_node", Variable("machine_node", TVValueKind::U32, 1));
    addItem("kf_first", Variable("kf_first", TVValueKind::U32, 2));
    // Two frames are left out at the end. kSampleDrivenFrames has to be at least 4, or this would
    // fall below "kf_first"; with 1 it would even wrap round to a huge unsigned number.
    addItem("kf_last", Variable("kf_last", TVValueKind::U32, static_cast<std::int32_t>(kSampleDrivenFrames) - 2));
    const std::string pause = std::to_string(kSampleMachinePause);
    // Node 0 plays idle and returns to itself with weight 0.6, or plays the turn with 0.4 and goes
    // on to node 1, which pauses and leads back to node 0.
    const auto panelMachine = [&](const std::string& m) {
        return MachineLines(node, 2,
                            {{{m + "_panel", m + "_idle", 0, 0.6f}, {m + "_panel", m + "_turn", 1, 0.4f}},
                             {{"NULL", pause, 0, 1}}});
    };
    addBehaviour("ccstatemachine", "machine", panelMachine("m1"));
    // The same graph as the first machine on videos and a panel of its own, plus the address of
    // the variable for its current state.
    MemberLines save = panelMachine("m2");
    save.String("m_currentState", node + "machine_node");
    addBehaviour("ccstatemachinesave", "machine_save", save);
    MemberLines keyFrames = MachineLines(node, 3,
                                         {{{"m3_panel", "m3_idle", 0, 0.5f}, {"m3_panel", "m3_turn", 1, 0.5f}},
                                          {{"m3_panel", "m3_turn", 0, 1}}});
    // These pairs are the three entries of the table above, two in node 0 and one in node 1. An
    // entry added there needs its pair here to get a frame range. All three share the same two
    // variables.
    for (const auto& [n, e] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}})
        keyFrames.String(Indexed("start_kf", n, e), node + "kf_first").String(Indexed("stop_kf", n, e), node + "kf_last");
    addBehaviour("ccstatemachinekf", "machine_kf", keyFrames);

    // The colour controllers, on one looping ramp.
    InterpolatorData ramp;
    ramp.duration = 2000;
    ramp.loop = true;
    addItem("glow", ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord("glow", 0, 0, ramp)));
    addBehaviour("aigeometrycolorcontroller", "colour", ControllerLines(node, kSampleLoadedMesh, kAlphaCount, kAlphaState));
    addBehaviour("aigeometrycolorcontrollermodulatevertexalpha", "colour_blend",
                 ControllerLines(node, kSampleSkeleton, kAlphaCount, kAlphaState));
    addBehaviour("aigeometrycolorcontrollervertexalpha", "colour_vertex",
                 ControllerLines(node, kSampleSkeleton, kAlphaCount, kAlphaState));
    // The address goes one level deeper here, to the "renderer" within the smoke system rather
    // than to an object of the node.
    addBehaviour("aigeometrycolorcontrollerpssprite", "colour_sprites",
                 ControllerLines(node, std::string(kSampleSmokeSystem) + ".renderer", kAlphaCount, kAlphaState));

    // The fader's panels and its count.
    addVideo("fader_clip");
    MemberLines fader;
    // The count of 4 must match the loop below, which writes one "m_geometry[i]" for each panel.
    // The address of "fader_count" may be written before that object exists, since it is only text
    // at this point.
    fader.Integer("m_geometryCount", "s32", 4).Bool("m_invertCount", false).String("m_visibilityVariable", node + "fader_count");
    for (int i = 0; i < 4; ++i) {
        const std::string panel = "fader_panel_" + std::to_string(i);
        addPanel(panel, "fader_clip");
        fader.String("m_geometry[" + std::to_string(i) + "]", node + panel);
    }
    // Signed, unlike the variables of the machines.
    addItem("fader_count", Variable("fader_count", TVValueKind::S32, kSampleFaderCount));
    addBehaviour("aisequencefader", "fader", fader);

    // The markers' video, panel and blocks.
    addVideo("marked_clip");
    addPanel("marked_panel", "marked_clip");
    MemberLines markers;
    markers.Integer("m_capacity", "s32", 2).String("m_video", node + "marked_clip");
    const int frames[] = {2, 5};
    for (int i = 0; i < 2; ++i) {
        const std::string block = "marker_" + std::to_string(frames[i]);
        // Each block appends its own name to "sample_marks", starting from an empty text while
        // that is unset. After both have run in frame order it reads " marker_2 marker_5", so the
        // text shows which ran and in what order.
        addItem(block, CommandBlockRecord(block, std::vector<std::string>{"sample_marks = (sample_marks or '') .. ' " +
                                                                          block + "'"}));
        const std::string index = "[" + std::to_string(i) + "]";
        // "command" takes the block's full address, "name" the bare one. The two indices written
        // here go with "m_capacity" of 2.
        markers.Integer("frame" + index, "s32", frames[i])
            .Bool("enable" + index, true)
            .String("command" + index, node + block)
            .String("name" + index, block);
    }
    addBehaviour("aivideomarkers", "markers", markers);

    // The path and what it moves.
    addPanel("drift_panel", "marked_clip");
    // "num_waypoint" must equal the number of "waypoint[i]" lines. The waypoints are addresses of
    // objects in the node, not coordinates, so the path depends on where those objects stand.
    MemberLines drift;
    drift.Bool("m_bGenerateSmoothPath", true)
        .F32("m_speed", 1.5f)
        .F32("m_accel", 0)
        .F32("m_min_cylinder_ray", 0.2f)
        .F32("m_max_cylinder_ray", 0.6f)
        .String("m_geometry", node + "drift_panel")
        .Integer("num_waypoint", "s32", 3)
        .String("waypoint[0]", node + std::string(kSampleSkeleton))
        .String("waypoint[1]", node + std::string(kSampleLoadedMesh))
        .String("waypoint[2]", node + std::string(kSampleZoneLink));
    addBehaviour("aisplinepathloadwaypoint", kSampleDriftPath, drift);

    // The drowsy set.
    InterpolatorData fade;
    // Only the duration is set; the ramp for "glow" also turns looping on, this one leaves it at
    // its default.
    fade.duration = 3000;
    addItem("drowsy_fade", ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord("drowsy_fade", 0, 0, fade)));
    addBehaviour("w1_z01_drowsy", "drowsy",
                 MemberLines()
                     .Integer("m_geo.size", "u32", 2)
                     .String("m_geo.item[0].m_geometry", node + std::string(kSampleZoneLink))
                     .String("m_geo.item[1].m_geometry", node + std::string(kSampleSkeleton))
                     .String("m_interpolator", node + "drowsy_fade"));

    // Written after the last addItem and addBehaviour, because the log takes the list as it stands
    // now.
    sample.files.push_back({std::string(kSampleObjectList), BinarizerLog(list), {}, {}});
}

}  // namespace vt::testkit
