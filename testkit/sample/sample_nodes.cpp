/*
 * Builds the synthetic nodes of the sample data in memory: their names and archive paths, the
 * small objects and behaviours in each, and the shared folder's objects. SampleNodes gives the
 * bare nodes, and AddSampleObjects then completes each one that has no object list yet. Every
 * object is written as a file and also entered in the node's object list, and that list, not the
 * order of the files, sets the load order. The command blocks append to script globals such as
 * sample_trace and sample_marks, so the order in which blocks ran can be read back as text.
 */
#include "testkit/sample/sample_nodes.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/file/stream.h"
#include "core/loading/load_lists.h"
#include "core/object/value.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_interface.h"
#include "testkit/sample/sample_interface_nodes.h"
#include "testkit/sample/sample_interface_pages.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_particle_actors.h"
#include "testkit/sample/sample_particles.h"
#include "testkit/sample/sample_videos.h"
#include "testkit/sample/sample_vizev_cell.h"
#include "testkit/sample/sample_vizev_console.h"
#include "testkit/sample/sample_vizev_glows.h"
#include "testkit/sample/sample_vizev_nodes.h"
#include "testkit/sample/sample_vizev_statuettes.h"
#include "testkit/sample/sample_vizev_zone04_06.h"
#include "testkit/sample/sample_mesh_effects.h"
#include "testkit/sample/sample_vorer_bridges.h"
#include "testkit/sample/sample_vorer_forest.h"
#include "testkit/sample/sample_vorer_lakehouse.h"
#include "testkit/sample/sample_vorer_scavengers.h"
#include "testkit/sample/sample_vorer_shipwreck.h"
#include "testkit/sample/sample_vorer_south_forest.h"
#include "testkit/sample/sample_vorer_zones.h"
#include "testkit/sample/sample_zazuvur_cliff.h"
#include "testkit/sample/sample_zazuvur_day_zone01.h"
#include "testkit/sample/sample_zazuvur_levers.h"
#include "testkit/sample/sample_zazuvur_signal.h"
#include "testkit/sample/sample_vudurir_dream_world.h"
#include "testkit/sample/sample_vudurir_nodes.h"
#include "testkit/sample/sample_zazuvur_study_garden.h"
#include "testkit/sample/sample_zazuvur_bedroom.h"
#include "testkit/sample/sample_vudurir_personality.h"
#include "testkit/sample/sample_zazuvur_day.h"
#include "testkit/sample/sample_zazuvur_garden.h"
#include "testkit/sample/sample_zazuvur_observatory.h"
#include "testkit/sample/sample_zazuvur_rooms.h"
#include "testkit/sample/sample_vudurir_shaft.h"
#include "testkit/sample/sample_vudurir_zone04_05.h"
#include "testkit/sample/sample_vudurir_zone06.h"
#include "testkit/sample/sample_vudurir_village.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kStateVariableTypeId = 40;

// The width is a minimum, so a longer number is kept whole: Padded(7, 3) gives "007" and
// Padded(1234, 3) gives "1234".
std::string Padded(unsigned value, int width)
{
    // A 32-bit unsigned has at most ten digits, so sixteen characters hold it with the closing
    // zero at the widths of two and three used here.
    char text[16];
    std::snprintf(text, sizeof text, "%0*u", width, value);
    return text;
}

std::vector<std::byte> U32Variable(std::string_view name, std::uint32_t value)
{
    // The cell is made with its kind first and the value is set through the matching setter, so
    // the record carries both the type and the number.
    TVValue cell(TVValueKind::U32);
    cell.SetU32(value);
    return ObjectRecord(kStateVariableTypeId, StateVariableRecord(name, cell));
}

// The path is relative to its folder, so nodes and the shared folder can both use it; the shared
// rules put "/shared/" in front.
std::string BehaviourPath(std::string_view name)
{
    return "ai/" + std::string(kSampleBehaviourKey) + "/" + std::string(name) + ".ai";
}

// The object list names resources without ".bin"; behaviours keep ".ai".
std::string ResourceOf(std::string_view path)
{
    // For example "objects/visited.bin" becomes "/node/objects/visited". The prefix is the same
    // for every node, so the list never contains the node's own name.
    std::string resource = "/node/" + std::string(path);
    if (resource.ends_with(".bin"))
        resource.resize(resource.size() - 4);
    return resource;
}

// Writes a file and its list entry together, so that neither can be added without the other and
// the list keeps the order of the calls.
void AddFile(std::vector<M4BFile>& files, std::vector<std::string>& list, std::string path,
             std::vector<std::byte> bytes)
{
    // The list entry has to be derived first, because the next line moves the path away.
    list.push_back(ResourceOf(path));
    files.push_back({std::move(path), std::move(bytes), {}, {}});
}

}  // namespace

// With world 3, zone 5 and node 92 this gives "w3_z05_n092". The same string is the prefix by
// which scripts and behaviours address the node's objects, as in "w3_z05_n092.visited".
std::string SampleNode::Name() const
{
    return "w" + std::to_string(world) + "_z" + Padded(zone, 2) + "_n" + Padded(node, 3);
}

std::string SampleNode::FolderPath() const
{
    return "global/w" + std::to_string(world) + "/z" + Padded(zone, 2) + "/n" + Padded(node, 3);
}

// The file name repeats the numbers without underscores, unlike Name(): world 3, zone 5, node 92
// gives "global/w3/z05/n092/w3z05n092.m4b".
std::string SampleNode::ArchivePath() const
{
    return FolderPath() + "/w" + std::to_string(world) + "z" + Padded(zone, 2) + "n" + Padded(node, 3) + ".m4b";
}

std::vector<SampleNode> SampleNodes()
{
    // Each row ends in an empty file list, which other code fills. The all-zero row is a node like
    // the others, named "w0_z00_n000". Name and paths come from the numbers alone, so two equal
    // rows would produce the same archive path.
    return {
        {1, 1, 10, {}}, {1, 1, 20, {}},  {1, 2, 10, {}}, {2, 1, 10, {}}, {2, 1, 20, {}}, {3, 1, 80, {}},
        {3, 1, 190, {}}, {3, 2, 20, {}}, {3, 2, 70, {}}, {3, 3, 53, {}}, {3, 5, 30, {}}, {6, 1, 21, {}},
        {1, 1, 30, {}}, {2, 4, 80, {}},  {2, 6, 10, {}}, {2, 6, 20, {}},
        {1, 2, 60, {}}, {1, 1, 200, {}}, {4, 1, 70, {}},  {4, 2, 200, {}}, {2, 7, 50, {}}, {1, 1, 310, {}},
        {3, 2, 202, {}}, {6, 1, 40, {}}, {6, 1, 41, {}},  {6, 1, 42, {}},  {6, 1, 43, {}},  {6, 1, 60, {}},
        {6, 1, 70, {}},  {2, 1, 40, {}}, {2, 1, 80, {}},  {2, 1, 100, {}}, {2, 1, 150, {}}, {2, 1, 170, {}},
        {1, 3, 90, {}}, {1, 4, 110, {}}, {5, 4, 110, {}},
        {0, 0, 0, {}},
        {4, 6, 70, {}}, {4, 6, 80, {}},  {4, 6, 110, {}}, {4, 6, 250, {}}, {4, 2, 210, {}}, {4, 2, 241, {}},
        {4, 2, 242, {}}, {1, 1, 270, {}},
        {1, 9, 30, {}},  {1, 9, 60, {}},  {1, 6, 50, {}},  {1, 9, 61, {}},  {1, 9, 62, {}},  {1, 9, 63, {}},
        {1, 1, 290, {}}, {1, 1, 140, {}},
        {5, 2, 31, {}},
        {3, 5, 80, {}},  {3, 6, 40, {}},
        {2, 12, 150, {}}, {2, 12, 151, {}}, {2, 12, 200, {}},
        {3, 4, 170, {}}, {3, 4, 200, {}}, {3, 6, 80, {}},  {3, 6, 91, {}},  {3, 4, 10, {}},
        {4, 3, 60, {}},  {4, 3, 70, {}},  {4, 3, 80, {}},
        {2, 2, 10, {}},  {2, 2, 70, {}},  {2, 3, 70, {}},
        {2, 5, 80, {}},  {2, 5, 90, {}},  {2, 5, 170, {}},
        {4, 4, 20, {}},  {4, 4, 230, {}}, {4, 4, 250, {}}, {4, 5, 60, {}},  {4, 5, 140, {}},
        {3, 5, 90, {}},  {3, 5, 92, {}},
        {2, 6, 90, {}},  {2, 6, 120, {}}, {2, 6, 170, {}}, {2, 6, 180, {}}, {2, 6, 93, {}},  {2, 6, 121, {}},
        {5, 2, 30, {}},  {5, 4, 130, {}},
        {1, 2, 30, {}},  {1, 2, 41, {}},  {1, 2, 150, {}}, {1, 2, 160, {}},
        {5, 1, 10, {}},  {5, 1, 40, {}},  {5, 1, 140, {}}, {5, 1, 290, {}},
        {4, 3, 20, {}},  {4, 3, 50, {}},  {4, 3, 100, {}},
        {4, 6, 61, {}},  {4, 6, 20, {}},  {4, 6, 200, {}},
        {4, 6, 400, {}}, {4, 6, 410, {}}, {4, 6, 420, {}}, {4, 6, 310, {}},
        {1, 5, 20, {}},  {1, 5, 51, {}},  {1, 6, 10, {}},  {1, 6, 20, {}},  {1, 7, 20, {}},  {1, 7, 30, {}},
        {2, 7, 10, {}},  {2, 7, 60, {}},  {2, 12, 130, {}}, {2, 12, 190, {}},
        {1, 4, 120, {}}, {1, 4, 122, {}}, {1, 4, 130, {}}, {1, 4, 131, {}},
    };
}

// Block names carry the node's name, so the full address repeats it:
// "w1_z01_n010.w1_z01_n010_init". The controller's m_block is built the same way.
std::string SampleInitBlockName(std::string_view nodeName)
{
    return std::string(nodeName) + "_init";
}

std::string SampleDeinitBlockName(std::string_view nodeName)
{
    return std::string(nodeName) + "_deinit";
}

// Returns the script of the init block. It traces its start, jumps over one line, waits, and
// traces again once resumed, so a correct run leaves ":begin" and ":resumed" in sample_trace but
// not ":skipped".
std::vector<std::string> SampleInitBlockLines(std::string_view nodeName)
{
    const std::string node(nodeName);
    // Only the first line needs "or ''", since sample_trace may still be nil there; the later
    // lines run after it has become a string. The ":skipped" line stands between the jump and its
    // label, so it shows up only if GotoLabel failed to jump.
    std::vector<std::string> lines = {
        "sample_trace = (sample_trace or '') .. ' " + node + ":begin'",
        "GotoLabel('wait')",
        "sample_trace = sample_trace .. ' " + node + ":skipped'",
        "Label('wait')",
    };
    // One chosen node also drives the camera, a rail, a lightset and a drawable before it waits.
    // The objects named here are addressed as "node.object", so the names must match what
    // AddScriptedObjects and the mesh code put into that node.
    if (nodeName == kSampleScriptedNode) {
        char yaw[32];
        // %g drops trailing zeros, so a yaw of 1.5 is written as "1.5" and not "1.500000"; it
        // keeps six significant digits.
        std::snprintf(yaw, sizeof yaw, "%g", static_cast<double>(kSampleScriptedYaw));
        const std::string rail = "'" + node + "." + std::string(kSampleRail) + "'";
        lines.push_back("CameraSetYaw(" + std::string(yaw) + ") ; the view turns");
        lines.push_back("RailSetSegmentValue(" + rail + ", -1, 1)");
        lines.push_back("RailSetPosition(" + rail + ", 1)");
        lines.push_back("LightsetPlay('" + node + "." + std::string(kSampleLightset) + "')");
        lines.push_back("GeometrySetVisibility('" + node + "." + std::string(kSampleHiddenDrawable) + "', 0)");
        // The script tests whether SoundWaitSignalStop is defined before calling it, and otherwise
        // falls back to a plain pause. Either way the block has a place to wait before the
        // ":resumed" line.
        lines.push_back("if SoundWaitSignalStop then SoundWaitSignalStop('shared.sound.ambient_" + node +
                        "') else PauseBlock() end");
    } else {
        lines.push_back("PauseBlock() ; something resumes the block when its wait is over");
    }
    // This must stay the last line, after the wait of both branches, because its mark tells that
    // the block really went on.
    lines.push_back("sample_trace = sample_trace .. ' " + node + ":resumed'");
    return lines;
}

// Makes the node's own files: three base objects, then numbered filler up to objectCount, then the
// object list. The result is independent of node.files, which AddSampleObjects merges it into.
std::vector<M4BFile> SampleNodeFiles(const SampleNode& node, std::size_t objectCount)
{
    const std::string name = node.Name();
    std::vector<M4BFile> files;
    std::vector<std::string> list;
    // A smaller request is raised to the base count, since the three files below are written in
    // any case; the filler loop then runs zero times.
    objectCount = std::max(objectCount, kSampleNodeBaseObjects);
    // One place more than the objects, for the object list, which is a file but not an entry of
    // itself.
    files.reserve(objectCount + 1);
    list.reserve(objectCount);

    // The value is the node number, so the variables of nodes with different numbers can be told
    // apart by their content.
    AddFile(files, list, "objects/visited.bin", U32Variable("visited", node.node));
    AddFile(files, list, "objects/" + SampleInitBlockName(name) + ".bin",
            CommandBlockRecord(SampleInitBlockName(name), SampleInitBlockLines(name)));
    // The controller names the block and the variable written just above, so those two must keep
    // their names and stay in the list. Its other lines cover one member of each further form: raw
    // text with a trailing remark, vector, bool and integer.
    AddFile(files, list, BehaviourPath("controller"),
            MemberLines()
                .String("m_block", name + "." + SampleInitBlockName(name))
                .String("m_variable", name + ".visited")
                .Raw("m_delay, f32, 0.5f ; seconds before the block goes on")
                .Vec3("m_offset", {1, 2, 3})
                .Bool("m_enabled", true)
                .Integer("m_count", "u32", node.node)
                .Bytes());

    // Each run adds one to sample_count, starting from zero when the variable is still nil. All
    // filler blocks share these lines, so the count is the total over all of them.
    const std::vector<std::string> blockLines = {"Label('top')", "sample_count = (sample_count or 0) + 1"};
    for (std::size_t i = kSampleNodeBaseObjects; i < objectCount; ++i) {
        const std::string index = std::to_string(i);
        // The filler cycles through variable, block and behaviour by the remainder of i: 6 gives
        // var_6, 7 gives block_7 and 8 gives actor_8. The index in each name keeps the paths
        // distinct.
        switch (i % 3) {
        case 0:
            AddFile(files, list, "objects/var_" + index + ".bin", U32Variable("var_" + index, static_cast<std::uint32_t>(i)));
            break;
        case 1:
            AddFile(files, list, "objects/block_" + index + ".bin", CommandBlockRecord("block_" + index, blockLines));
            break;
        default:
            // Here i leaves remainder 2, so i - 2 is a multiple of three and names a variable of
            // the first case: actor_8 targets var_6. Changing the order of the cases would break
            // that link. Odd indices are enabled, so actor_5 is and actor_8 is not.
            AddFile(files, list, BehaviourPath("actor_" + index),
                    MemberLines()
                        .String("m_target", name + ".var_" + std::to_string(i - 2))
                        .F32("m_speed", 2.5f)
                        .Integer("m_index", "u32", static_cast<std::int64_t>(i))
                        .Bool("m_enabled", (i & 1) != 0)
                        .Bytes());
            break;
        }
    }
    // Written last, when the list holds every object added above. It is pushed directly and not
    // through AddFile, which would enter the list in itself.
    files.push_back({std::string(kSampleObjectList), BinarizerLog(list), {}, {}});
    return files;
}

namespace {

// Adds the rail, the lightset with its interpolator, and the deinit block that belong to the
// scripted node. The init script plays the rail and the lightset by the same name constants.
void AddScriptedObjects(std::vector<M4BFile>& files, std::vector<std::string>& list, const std::string& node)
{
    constexpr std::int32_t kInterpolatorTypeId = 14;
    constexpr std::int32_t kLightsetTypeId = 20;
    constexpr std::int32_t kRailTypeId = 31;
    RailData rail;
    rail.name = std::string(kSampleRail);
    // Handles a third of the way along: the grip moves evenly with the rail.
    const Vector3 start{kSampleRailStart[0], kSampleRailStart[1], kSampleRailStart[2]};
    const Vector3 end{kSampleRailEnd[0], kSampleRailEnd[1], kSampleRailEnd[2]};
    // With x running from 0 to 3 the handles lie at 1 and 2, and a cubic Bezier over 0, 1, 2, 3
    // reduces to x = 3t, which is even motion.
    const Vector3 third{(end.x - start.x) / 3, (end.y - start.y) / 3, (end.z - start.z) / 3};
    // Handles are offsets from their own point, so the one at the end is negated to lead back
    // towards the start. The outer handles stay zero, and the parameters run from 0 to 1.
    rail.points = {{start, {}, third, 0}, {end, {-third.x, -third.y, -third.z}, {}, 1}};
    rail.follower = std::string(kSampleHotspotNames[1]);
    InterpolatorData glow;
    glow.duration = 2000;
    glow.loop = true;
    LightsetRecord light;
    light.name = std::string(kSampleLightset);
    // The lightset finds its interpolator by this full path, so it must agree with the name the
    // interpolator is written under below. The interpolator is also listed ahead of the lightset
    // that refers to it.
    light.sourcePath = node + "." + std::string(kSampleLightsetSource);
    const std::vector<std::string> deinit = {"sample_marks = (sample_marks or '') .. ' " + node + "_deinit'"};
    const std::pair<std::string, std::vector<std::byte>> objects[] = {
        {"objects/" + rail.name + ".bin", ObjectRecord(kRailTypeId, RailRecord(rail))},
        {"objects/" + std::string(kSampleLightsetSource) + ".bin",
         ObjectRecord(kInterpolatorTypeId, InterpolatorObjectRecord(kSampleLightsetSource, 0, 0, glow))},
        {"objects/" + light.name + ".bin", ObjectRecord(kLightsetTypeId, WriteLightsetRecord(light))},
        {"objects/" + SampleDeinitBlockName(node) + ".bin",
         CommandBlockRecord(SampleDeinitBlockName(node), deinit)},
    };
    // Stops the build when an object is added here without updating the count constant that is
    // declared elsewhere.
    static_assert(std::size(objects) == kSampleScriptedObjects);
    for (const auto& [path, bytes] : objects) {
        list.push_back(ResourceOf(path));
        files.push_back({path, bytes, {}, {}});
    }
}

// Blocks that mark their runs in "sample_marks" beside the node's own init
// block, which traces and waits.
void AddMarkingBlocks(std::vector<M4BFile>& files, std::vector<std::string>& list, const std::string& node)
{
    // The deinit block has the same name and path as the one AddScriptedObjects writes, so one
    // node must not go through both functions.
    const std::string blocks[] = {node + "_marks_init", SampleDeinitBlockName(node)};
    for (const std::string& block : blocks) {
        // Each block appends its own name after a space, so sample_marks reads as the sequence of
        // runs, for example " w1_z01_n010_marks_init w1_z01_n010_deinit".
        const std::vector<std::string> lines = {"sample_marks = (sample_marks or '') .. ' " + block + "'"};
        AddFile(files, list, "objects/" + block + ".bin", CommandBlockRecord(block, lines));
    }
}

}  // namespace

// Fills the shared folder first, then completes every node that has no object list. Files a node
// brought itself stay in place and are entered in the new list if their names are known here.
void AddSampleObjects(M4BFolder& shared, std::vector<SampleNode>& nodes)
{
    // The paths follow the form of ResourceOf, without ".bin" but with ".ai" for the behaviour.
    // They must match the files added below, so renaming an object means changing both places;
    // using one constant for both keeps them together.
    std::vector<SpecialRule> rules = {
        {"/shared/objects/" + std::string(kSampleWorld1SharedObject), std::string(kSampleWorld1SharedObject), "1,0,0"},
        {"/shared/" + BehaviourPath(kSampleSharedBehaviour), std::string(kSampleSharedBehaviour), "0,0,0"},
        {"/shared/objects/" + std::string(kSampleSharedInitBlock), std::string(kSampleSharedInitBlock), "0,0,0"},
        {"/shared/objects/" + std::string(kSampleSharedDeinitBlock), std::string(kSampleSharedDeinitBlock), "0,0,0"},
    };
    // The guide's rules have to join before the text is made from the vector, or they would be
    // absent from both loader files.
    for (SpecialRule& rule : SampleVudurirGuideSharedRules())
        rules.push_back(std::move(rule));
    AddSampleVudurirGuideSharedObjects(shared);
    const std::string text = SpecialLoaderText(rules);
    shared.AddFile("special_loader.txt", text);
    // The short demo reads its own copy.
    shared.AddFile("special_loader2.txt", text);
    shared.AddFile("objects/" + std::string(kSampleWorld1SharedObject) + ".bin",
                   U32Variable(kSampleWorld1SharedObject, 1));
    shared.AddFile("objects/" + std::string(kSampleSharedInitBlock) + ".bin",
                   CommandBlockRecord(kSampleSharedInitBlock,
                                      std::vector<std::string>{"sample_marks = (sample_marks or '') .. ' shared_init'"}));
    shared.AddFile("objects/" + std::string(kSampleSharedDeinitBlock) + ".bin",
                   CommandBlockRecord(kSampleSharedDeinitBlock,
                                      std::vector<std::string>{"sample_marks = (sample_marks or '') .. ' shared_deinit'"}));
    // The shared behaviour refers to the variable as "shared.<name>", with "shared" where a node's
    // behaviour has the node's name.
    shared.AddFile(BehaviourPath(kSampleSharedBehaviour),
                   MemberLines().String("m_variable", "shared." + std::string(kSampleWorld1SharedObject)).Bytes());

    for (SampleNode& node : nodes) {
        // A node that already has an object list is left exactly as it is. Since the work below
        // always ends by adding one, a node completed once is also skipped on a later call.
        const bool hasList = std::any_of(node.files.begin(), node.files.end(),
                                         [](const M4BFile& file) { return file.name == kSampleObjectList; });
        if (hasList)
            continue;
        // What the node brings already (the interface of the first node) is
        // loaded after the base objects, then the 3-D content.
        std::vector<std::string> extra;
        // Gathers every item name that any sample content may use, in the order in which items are
        // to load. It is a list of candidates, the same for each node; the node's own files decide
        // below which of them count.
        std::vector<std::string> items(std::begin(kSampleInterfaceItems), std::end(kSampleInterfaceItems));
        for (std::string& item : SampleVideoItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVizevConsoleItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVizevNodeItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVorerBridgeItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVorerShipwreckItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVorerForestItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVorerZoneItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVorerSouthForestItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVorerLakehouseItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVorerScavengerItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleZazuvurLeverItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleZazuvurCliffItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleZazuvurDayZone01Items())
            items.push_back(std::move(item));
        for (std::string& item : SampleVudurirNodeItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVizevGlowsItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleZazuvurStudyGardenItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleZazuvurBedroomItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleZazuvurObservatoryItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVudurirShaftItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVudurirZoneItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleZazuvurSignalItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVudurirPersonalityItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleZazuvurDayItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleZazuvurGardenItems())
            items.push_back(std::move(item));
        // New content needs its item list appended here too: a file whose name is in none of these
        // lists stays in the node but never enters the object list through this path.
        for (std::string& item : SampleMenuItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleMeshEffectsItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleInterfacePageItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleParticleActorItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVizevStatuetteItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVizevZoneFourSixItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVizevCellItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVudurirVillageItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleVudurirZone06Items())
            items.push_back(std::move(item));
        for (std::string& item : SampleVudurirDreamItems())
            items.push_back(std::move(item));
        for (std::string& item : SampleZazuvurRoomItems())
            items.push_back(std::move(item));
        // Keeps the candidates the node really has, in candidate order and not file order. A name
        // given by two of the lists would be entered twice, so each item belongs in one list. The
        // check runs before the meshes and particles, whose names are appended separately.
        for (const std::string& item : items)
            if (std::any_of(node.files.begin(), node.files.end(), [&item](const M4BFile& file) { return file.name == item; }))
                extra.push_back(ResourceOf(item));
        const SampleMeshes meshes = AddSampleMeshes(node.files, node.Name());
        // These names go in unchanged, without ResourceOf, so they must already have the
        // "/node/..." form of the list. The same holds for the particles below.
        extra.insert(extra.end(), meshes.objects.begin(), meshes.objects.end());
        // The scripted objects follow the meshes in the list, and the particles come after both.
        if (node.Name() == kSampleScriptedNode)
            AddScriptedObjects(node.files, extra, node.Name());
        if (node.Name() == kSampleResetNode)
            AddMarkingBlocks(node.files, extra, node.Name());
        const SampleParticles particles = AddSampleParticles(node.files, node.Name());
        extra.insert(extra.end(), particles.objects.begin(), particles.objects.end());
        // The base objects are made last but load first, because the list is put together again
        // below. Called without a count, this uses the default number of objects.
        for (M4BFile& file : SampleNodeFiles(node)) {
            // The finished list is read back into names, the extras are put behind the base
            // objects, and the whole is written again. A base list of A, B, C with extras D, E
            // thus becomes A, B, C, D, E.
            if (file.name == kSampleObjectList) {
                TVStream stream(file.bytes, std::string(kSampleObjectList));
                std::vector<std::string> names;
                ReadBinarizerNames(stream, names);
                names.insert(names.end(), extra.begin(), extra.end());
                // The bytes are replaced only after all names have been read out of them, since
                // the stream was opened on the old content.
                file.bytes = BinarizerLog(names);
            }
            // The list file moves over with its new content, and the node now counts as complete
            // for the check at the top of the loop.
            node.files.push_back(std::move(file));
        }
    }
}

}  // namespace vt::testkit
