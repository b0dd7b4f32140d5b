/*
 * Makes the files of sample nodes in memory: state variables, command blocks, behaviour texts, and
 * the object list that names them. SampleNodeFiles builds the set of one node and writes its list
 * last. AddSampleObjects fills the shared archive with its loader rules and objects, then gives
 * each node that has no list its meshes and that set, and extends the list to cover what the node
 * already brought. Names that point from one object to another are built from the same helpers and
 * constants as the files themselves. NestFilePaths rebuilds a finished archive by adding its files
 * again, folder by folder.
 */
#include "testkit/sample_nodes.h"

#include <algorithm>

#include "core/file/game_strings.h"
#include "core/loading/load_lists.h"
#include "core/file/stream.h"
#include "core/object/value.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/widget_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kCommandBlockTypeId = 6;
constexpr std::int32_t kStateVariableTypeId = 40;

std::vector<std::byte> U32Variable(std::string_view name, std::uint32_t value)
{
    TVValue cell(TVValueKind::U32);
    cell.SetU32(value);
    return ObjectRecord(kStateVariableTypeId, StateVariableRecord(name, cell));
}

// Serves both nodes and the shared archive: "controller" gives "ai/", the sample key, then
// "/controller.ai".
std::string BehaviourPath(std::string_view name)
{
    return "ai/" + std::string(kSampleBehaviourKey) + "/" + std::string(name) + ".ai";
}

// The object list names resources without ".bin"; behaviours keep ".ai".
std::string ResourceOf(std::string_view path)
{
    // "objects/visited.bin" becomes "/node/objects/visited".
    std::string resource = "/node/" + std::string(path);
    if (resource.ends_with(".bin"))
        resource.resize(resource.size() - 4);
    return resource;
}

void AddFile(std::vector<M4BFile>& files, std::vector<std::string>& list, std::string path,
             std::vector<std::byte> bytes)
{
    // The name is taken before the path is moved into the file; the other way round the list would
    // get a moved-from string.
    list.push_back(ResourceOf(path));
    files.push_back({std::move(path), std::move(bytes), {}, {}});
}

}  // namespace

// The body is a zero word, the encrypted name, the line count and then each line encrypted on its
// own. The count must equal the lines that follow, or a reader loses its place.
std::vector<std::byte> CommandBlockRecord(std::string_view name, std::span<const std::string> lines)
{
    TVStreamWriter w;
    w.WriteU32(0);
    WriteCryptedString(w, name);
    w.WriteU32(static_cast<std::uint32_t>(lines.size()));
    for (const std::string& line : lines)
        WriteCryptedString(w, line);
    return ObjectRecord(kCommandBlockTypeId, w.Bytes());
}

// The file path, the name inside the record and the controller's m_block all come from here, so
// they change together.
std::string SampleInitBlockName(std::string_view nodeName)
{
    return std::string(nodeName) + "_init";
}

// The script leaves a trace of how it ran. GotoLabel jumps over the ":skipped" line, so a right
// run of node N adds " N:begin", pauses, and adds " N:resumed" once it is woken. The first line
// copes with sample_trace being unset; the later ones rely on it having run.
std::vector<std::string> SampleInitBlockLines(std::string_view nodeName)
{
    const std::string node(nodeName);
    return {
        "sample_trace = (sample_trace or '') .. ' " + node + ":begin'",
        "GotoLabel('wait')",
        "sample_trace = sample_trace .. ' " + node + ":skipped'",
        "Label('wait')",
        "PauseBlock() ; the controller resumes the block when its wait is over",
        "sample_trace = sample_trace .. ' " + node + ":resumed'",
    };
}

// objectCount leaves out the list itself, so the result holds one file more. A count below
// kSampleNodeBaseObjects is raised to it, because the base objects are written in any case.
std::vector<M4BFile> SampleNodeFiles(const SampleNode& node, std::size_t objectCount)
{
    const std::string name = node.Name();
    std::vector<M4BFile> files;
    std::vector<std::string> list;
    objectCount = std::max(objectCount, kSampleNodeBaseObjects);
    files.reserve(objectCount + 1);
    list.reserve(objectCount);

    AddFile(files, list, "objects/visited.bin", U32Variable("visited", node.node));
    AddFile(files, list, "objects/" + SampleInitBlockName(name) + ".bin",
            CommandBlockRecord(SampleInitBlockName(name), SampleInitBlockLines(name)));
    AddFile(files, list, BehaviourPath("controller"),
            MemberLines()
                .String("m_block", name + "." + SampleInitBlockName(name))
                .String("m_variable", name + ".visited")
                .Raw("m_delay, f32, 0.5f ; seconds before the block goes on")
                .Vec3("m_offset", {1, 2, 3})
                .Bool("m_enabled", true)
                .Integer("m_count", "u32", node.node)
                .Bytes());

    const std::vector<std::string> blockLines = {"Label('top')", "sample_count = (sample_count or 0) + 1"};
    // The remainder picks the kind, so variables, blocks and behaviours take turns. With i = 8 the
    // remainder is 2, which gives actor_8; its target is var_6, as 8 - 2 = 6 divides by 3 and is
    // therefore a variable's index.
    for (std::size_t i = kSampleNodeBaseObjects; i < objectCount; ++i) {
        const std::string index = std::to_string(i);
        switch (i % 3) {
        case 0:
            AddFile(files, list, "objects/var_" + index + ".bin", U32Variable("var_" + index, static_cast<std::uint32_t>(i)));
            break;
        case 1:
            AddFile(files, list, "objects/block_" + index + ".bin", CommandBlockRecord("block_" + index, blockLines));
            break;
        default:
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
    // Added directly and not through AddFile, so that the list does not name itself.
    files.push_back({std::string(kSampleObjectList), BinarizerLog(list), {}, {}});
    return files;
}

void AddSampleObjects(M4BFolder& shared, std::vector<SampleNode>& nodes)
{
    // Each rule starts with the resource name of a file added below: the object without ".bin",
    // the behaviour with its ".ai". A rename must reach both places.
    const std::vector<SpecialRule> rules = {
        {"/shared/objects/" + std::string(kSampleWorld1SharedObject), std::string(kSampleWorld1SharedObject), "1,0,0"},
        {"/shared/" + BehaviourPath(kSampleSharedBehaviour), std::string(kSampleSharedBehaviour), "0,0,0"},
    };
    const std::string text = SpecialLoaderText(rules);
    shared.AddFile("special_loader.txt", text);
    // The short demo reads its own copy.
    shared.AddFile("special_loader2.txt", text);
    shared.AddFile("objects/" + std::string(kSampleWorld1SharedObject) + ".bin",
                   U32Variable(kSampleWorld1SharedObject, 1));
    shared.AddFile(BehaviourPath(kSampleSharedBehaviour),
                   MemberLines().String("m_variable", "shared." + std::string(kSampleWorld1SharedObject)).Bytes());

    for (SampleNode& node : nodes) {
        // A node that has an object list keeps its files as they are, so going over it again does
        // not give it a second set of objects.
        const bool hasList = std::any_of(node.files.begin(), node.files.end(),
                                         [](const M4BFile& file) { return file.name == kSampleObjectList; });
        if (hasList)
            continue;
        // What the node brings already (the interface of the first node) is
        // loaded after the base objects, then the meshes.
        std::vector<std::string> extra;
        // The names follow the order of kSampleInterfaceItems, not the order in which the node
        // holds the files.
        for (std::string_view item : kSampleInterfaceItems)
            if (std::any_of(node.files.begin(), node.files.end(), [item](const M4BFile& file) { return file.name == item; }))
                extra.push_back(ResourceOf(item));
        const SampleMeshes meshes = AddSampleMeshes(node.files, node.Name());
        extra.insert(extra.end(), meshes.objects.begin(), meshes.objects.end());
        extra.insert(extra.end(), meshes.drawables.begin(), meshes.drawables.end());
        // The loop runs over the returned set, not over node.files, so pushing to node.files
        // inside it is sound.
        for (M4BFile& file : SampleNodeFiles(node)) {
            if (file.name == kSampleObjectList) {
                // The list from SampleNodeFiles covers only its own objects. Its names are read
                // back, the extra ones go behind them, and the whole list is written anew.
                TVStream stream(file.bytes, std::string(kSampleObjectList));
                std::vector<std::string> names;
                ReadBinarizerNames(stream, names);
                names.insert(names.end(), extra.begin(), extra.end());
                file.bytes = BinarizerLog(names);
            }
            node.files.push_back(std::move(file));
        }
    }
}

// Works on a copy and leaves the given archive alone. Subfolders are rebuilt first, by recursion,
// then the folder's own files are added by name.
M4BFolder NestFilePaths(const M4BFolder& archive)
{
    M4BFolder nested;
    nested.name = archive.name;
    nested.folders.reserve(archive.folders.size());
    for (const M4BFolder& folder : archive.folders)
        nested.folders.push_back(NestFilePaths(folder));
    for (const M4BFile& file : archive.files) {
        M4BFile& added = nested.AddFile(file.name, file.bytes);
        // AddFile takes only a name and bytes, so the two header fields are carried over by hand;
        // otherwise values set in the source archive would be lost.
        added.sizeField = file.sizeField;
        added.offsetField = file.offsetField;
    }
    return nested;
}

}  // namespace vt::testkit
