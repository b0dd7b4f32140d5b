/*
 * Writes the whole sample installation to disk: it clears the target folder, writes the prefix
 * with its registry keys, gathers the nodes' files in memory, packs them into archives and adds a
 * saved game. The edition's layout decides, among other things, whether archives are nested or
 * flattened into folders. The common archive, the shared archive and the nodes are filled step by
 * step by many helpers, and all of that has to be finished before they are packed into data.m4b.
 * The start template and the saved game draw on the same state groups, zeroed in one and with
 * played values in the other.
 */
#include "testkit/sample/sample_installation.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "testkit/dsc_writer.h"
#include "testkit/node_map_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/panorama_writer.h"
#include "testkit/sample/live_states.h"
#include "testkit/sample/sample_close_up.h"
#include "testkit/sample/sample_driven_effects.h"
#include "testkit/sample/sample_effects.h"
#include "testkit/sample/sample_interface.h"
#include "testkit/sample/sample_interface_nodes.h"
#include "testkit/sample/sample_interface_pages.h"
#include "testkit/sample/sample_nodes.h"
#include "testkit/sample/sample_route_maps.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_particle_actors.h"
#include "testkit/sample/sample_sound.h"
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
#include "testkit/sample/sample_vudurir_village.h"
#include "testkit/sample/sample_vudurir_shaft.h"
#include "testkit/sample/sample_vudurir_zone04_05.h"
#include "testkit/sample/sample_vudurir_zone06.h"
#include "testkit/sample/vizev_states.h"
#include "testkit/sample/vorer_states.h"
#include "testkit/sample/vudurir_states.h"
#include "testkit/sample/zazuvur_states.h"
#include "testkit/savegame_writer.h"
#include "testkit/wine_prefix_writer.h"

namespace vt::testkit {

namespace fs = std::filesystem;

namespace {

// The text of the marker file. RemoveEarlierSample checks only that the file exists, so the
// wording can change without orphaning samples written earlier.
constexpr std::string_view kReadme =
    "A synthetic installation of Vidi IV for Vantorhune Editor's tests and its run command.\r\n"
    "Every file in it was made by the editor's testkit; nothing comes from the game.\r\n";

// What sets the editions apart on disk. WriteSampleInstallation reads it in place of testing the
// edition, except for the registry language and the saved game, which it ties to the edition
// itself.
struct EditionLayout {
    std::string_view key;     // below HKEY_LOCAL_MACHINE\Software\Wow6432Node
    std::string_view system;  // the system folder below the product folder
    int videos;               // video_1.m4b ... video_<n>.m4b
    bool nested;              // shared.m4b and common.m4b inside data.m4b, folder tables
    bool localised;           // language folders
};

// The long demo has the full edition's shape with fewer videos; the short demo alone has flat
// archives, no language folders and no video archives.
EditionLayout LayoutOf(SampleEdition edition)
{
    switch (edition) {
    case SampleEdition::Full: return {"DORAZUD\\Vidi IV - Vantorhune\\1", "bin", 8, true, true};
    case SampleEdition::LongDemo: return {"DORAZUD\\Vidi IV - Vantorhune Long Demo\\1", "bin", 4, true, true};
    case SampleEdition::ShortDemo: return {"DORAZUD\\Vidi IV - Vantorhune Demo\\1", "system", 0, false, false};
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    throw std::invalid_argument("unknown sample edition");
}

// Replaces the file at `path` and creates its missing parent folders, so callers need not prepare
// any folder.
void WriteBytes(const fs::path& path, std::span<const std::byte> bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check because closing flushes the buffer: a full disk may show itself only
    // here, and the destructor would swallow that error.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Goes through the binary writer, so line ends stay as the text has them; texts for the game spell
// out \r\n themselves.
void WriteText(const fs::path& path, std::string_view text)
{
    WriteBytes(path, std::as_bytes(std::span(text.data(), text.size())));
}

// Starts an archive with its origin item. The origin is only the item's content: the folder's own
// name is not set here, which matters where the short demo turns archives into folders.
M4BFolder ArchiveNamed(std::string_view origin)
{
    M4BFolder archive;
    archive.AddFile(kSampleOriginItem, origin);
    return archive;
}

// Makes way for a new sample without deleting anything else: a missing root or an empty folder is
// accepted as it is, a folder with the marker is removed, and anything else throws.
void RemoveEarlierSample(const fs::path& root)
{
    std::error_code ec;
    // symlink_status looks at root itself and not at what it points to, so a symbolic link does
    // not count as a folder and ends in the exception below, even if it leads to an earlier
    // sample.
    if (!fs::exists(fs::symlink_status(root, ec)))
        return;
    const bool folder = fs::is_directory(fs::symlink_status(root, ec));
    if (folder && fs::is_empty(root, ec))
        return;
    // If the emptiness check fails with an error, it yields false and the folder lands here, where
    // the marker still has to be found before anything is deleted.
    if (!folder || !fs::exists(root / kSampleMarker, ec))
        throw std::runtime_error(root.string() + " exists and is no sample installation; it is left as it is");
    // remove_all removes the prefix's drive links without following them.
    fs::remove_all(root, ec);
    // A partly failed removal must stop the run, or old files would mix with the new sample.
    if (ec)
        throw std::runtime_error("cannot remove the earlier sample installation " + root.string() + ": " +
                                 ec.message());
}

}  // namespace

// The name serves as the folder below DORAZUD, both in the Linux path and in the Windows path
// written to the registry, so the two cannot drift apart.
std::string_view SampleProductName(SampleEdition edition)
{
    switch (edition) {
    case SampleEdition::Full: return "Vidi IV - Vantorhune";
    case SampleEdition::LongDemo: return "Vidi IV - Vantorhune Long Demo";
    case SampleEdition::ShortDemo: return "Vidi IV - Vantorhune Demo";
    }
    throw std::invalid_argument("unknown sample edition");
}

// The item's path within the common archive, where WriteSampleInstallation stores the bytes of
// SampleStartTemplate for the same edition.
std::string_view SampleStartTemplateName(SampleEdition edition)
{
    switch (edition) {
    case SampleEdition::Full: return "save/full.m4s";
    case SampleEdition::LongDemo: return "save/long.m4s";
    case SampleEdition::ShortDemo: return "save/short.m4s";
    }
    throw std::invalid_argument("unknown sample edition");
}

// Only the short demo starts from the version-1 template; the others share StartTemplate.
std::vector<std::byte> SampleStartTemplate(SampleEdition edition)
{
    SavegameContents contents = edition == SampleEdition::ShortDemo ? Version1Template() : StartTemplate();
    // The groups merged first win, so the template keeps its own values and the zeroed groups only
    // add the variables it lacks.
    MergeSaveGroups(contents.groups, ZeroedSaveGroups(SampleSavedGameGroups()));
    return WriteSavegame(contents);
}

// Collects the states with their played values; SampleStartTemplate zeroes them, SampleSavedGame
// takes them as they are. The order counts: where two sets hold the same variable, the one merged
// earlier wins.
std::vector<SaveGroup> SampleSavedGameGroups()
{
    std::vector<SaveGroup> groups;
    MergeSaveGroups(groups, ZazuvurSampleStates());
    MergeSaveGroups(groups, VorerSampleStates());
    MergeSaveGroups(groups, VizevSampleStates());
    MergeSaveGroups(groups, VudurirSampleStates());
    MergeSaveGroups(groups, SampleVudurirGuidePlaces());
    return groups;
}

// Begins with the start template, replaces its title and place, and then rebuilds its groups so
// that played values come before start values.
SavegameContents SampleSavedGame()
{
    SavegameContents contents = StartTemplate();
    contents.title = std::u16string(kSampleSavedGameTitle);
    contents.world = 1;
    contents.zone = 1;
    contents.node = 10;
    contents.yaw = 90;
    // The ages' played values first, so that they win over the template's start values.
    std::vector<SaveGroup> groups = SampleSavedGameGroups();
    // The template's groups are read here and replaced only on the next line; assigning the played
    // groups first would lose the template's variables.
    MergeSaveGroups(groups, contents.groups);
    contents.groups = std::move(groups);
    return contents;
}

// Gives each world that occurs in `nodes` one settings file and one node map, in which the nodes
// form a chain in the order of the list. A world without nodes gets neither.
void AddSampleWorldMaps(M4BFolder& common, const std::vector<SampleNode>& nodes)
{
    // Keyed by world number, so the files are added in ascending order of worlds, while the names
    // within a world keep the order of `nodes`.
    std::map<unsigned, std::vector<std::string>> worlds;
    for (const SampleNode& node : nodes)
        worlds[node.world].push_back(node.Name());
    for (const auto& [world, names] : worlds) {
        std::string prefix = "w";
        prefix += std::to_string(world);
        // One map serves the whole world: its default entry names it.
        common.AddFile("map/" + prefix + ".ini", "[nodes]\r\n" + prefix + "_z00_n000=main\r\n");
        std::vector<NodeMapPoint> points;
        std::vector<NodeMapLink> links;
        // Links store point indices in 8 bits, so the map stops at 255 points, indices 0 to 254;
        // further nodes of the world are left off the map.
        for (std::size_t i = 0; i < names.size() && i < 255; ++i) {
            points.push_back({names[i], 0});
            // Each point after the first is joined to the one before it, once in each direction.
            // Three nodes give four links: 0 to 1, 1 to 0, 1 to 2 and 2 to 1.
            if (i > 0) {
                links.push_back({static_cast<std::uint8_t>(i - 1), static_cast<std::uint8_t>(i), 1});
                links.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i - 1), 1});
            }
        }
        common.AddFile("map/" + prefix + "_main.cmp", WriteNodeMap(points, {links, {}, {}}));
    }
}

// Works in one pass with no rollback: a failure throws and leaves what was written so far in
// `root`.
SampleInstallation WriteSampleInstallation(const fs::path& root, const SampleInstallationOptions& options)
{
    // Asked before the removal, so an unknown edition throws while an earlier sample is still
    // intact.
    const EditionLayout layout = LayoutOf(options.edition);
    RemoveEarlierSample(root);
    fs::create_directories(root);
    // Written before the rest, so that a run that fails later leaves a folder the next run
    // recognises and may replace.
    WriteText(root / kSampleMarker, kReadme);

    SampleInstallation sample;
    sample.root = root;
    // Works on its own list, which the helpers extend with files; the caller's options stay
    // unchanged. The list must not be empty from here on, because the interface and the videos go
    // to its front node.
    sample.nodes = options.nodes.empty() ? SampleNodes() : options.nodes;

    WinePrefixWriter prefix(root / "prefix");
    const std::string productName(SampleProductName(options.edition));
    // The Windows spelling of sample.product, for the registry values. Both are built from the
    // same parts and have to name the same folder.
    const std::string productWindows = prefix.ProgramFilesWindows() + "\\DORAZUD\\" + productName;
    sample.prefix = prefix.Root();
    sample.product = prefix.ProgramFilesFolder() / "DORAZUD" / productName;
    sample.system = sample.product / std::string(layout.system);
    sample.data = sample.product / "data";
    // Only the path is set here; WriteBytes creates the folder when the saved game is written at
    // the end.
    sample.savegames = sample.product / "save";
    // The game is a 32-bit program: its keys live in the 32-bit view of a 64-bit prefix.
    auto& key = prefix.System()
                    .Key("Software\\Wow6432Node\\" + std::string(layout.key))
                    .String("Product_Path", productWindows)
                    .String("System_Path", productWindows + "\\" + std::string(layout.system));
    // The short demo's key goes without a language value, in line with its missing language
    // folders.
    if (options.edition != SampleEdition::ShortDemo)
        key.String("Product_Language", options.registryLanguage);
    // Comes after the last value, since the language is still added to the key just above.
    prefix.Write();

    // The system folder: game.dsc names the settings file, which names the folders.
    const DscBlock dsc{"",
                       {DscBlock{"platform",
                                 {DscBlock{"preferences_files",
                                           {DscEntry{"general", {DscQuoted{"/exedir/game.ini"}}}}}}}}};
    WriteText(sample.system / "game.dsc", WriteDscDocument(dsc));
    // If /exedir stands for the system folder, one step up is the product folder, so these entries
    // lead to sample.data and sample.savegames. Renaming either folder means changing both places.
    WriteText(sample.system / "game.ini",
              "[path]\r\ngamedatabin=/exedir/../data/\r\nsound=/exedir/../data/\r\nsavegame=/exedir/../save/\r\n");

    // Stays open for a long stretch: maps, templates, interface, videos, music and finally the
    // list of common objects go in before it is packed into data.m4b.
    M4BFolder common = ArchiveNamed("common.m4b");
    AddSampleWorldMaps(common, sample.nodes);
    AddSampleRouteMaps(common);
    common.AddFile(std::string(SampleStartTemplateName(options.edition)), SampleStartTemplate(options.edition));
    // The interface font goes to the common archive; the first node gets a
    // video, a text table and a widget panel.
    AddSampleInterface(common, sample.nodes.front().files, sample.nodes.front().Name());
    // It also shows videos, an animated texture and a picture on panels.
    AddSampleVideos(common, sample.nodes.front().files, sample.nodes.front().Name());
    // The garden power console stands in its own node.
    // So do the elevator's, the chest's and the prison door's nodes.
    const std::vector<std::string_view> vizevNodes = SampleVizevNodeNames();
    const std::vector<std::string_view> leverNodes = SampleZazuvurLeverNodeNames();
    const std::vector<std::string_view> vudurirNodes = SampleVudurirNodeNames();
    const std::vector<std::string_view> studyNodes = SampleZazuvurStudyGardenNodeNames();
    const std::vector<std::string_view> bedroomNodes = SampleZazuvurBedroomNodeNames();
    const std::vector<std::string_view> zoneFourSixNodes = SampleVizevZoneFourSixNodeNames();
    const std::vector<std::string_view> observatoryNodes = SampleZazuvurObservatoryNodeNames();
    // Two kinds of helpers run here: those behind a name check, and those called for each node,
    // which receive the name and have to tell by it whether the node concerns them. A new helper
    // of the second kind must leave foreign nodes alone.
    for (SampleNode& node : sample.nodes) {
        if (node.Name() == kSampleConsoleNode)
            AddSampleVizevConsole(node.files, node.Name());
        if (std::find(vizevNodes.begin(), vizevNodes.end(), node.Name()) != vizevNodes.end())
            AddSampleVizevNode(node.files, node.Name());
        if (std::find(leverNodes.begin(), leverNodes.end(), node.Name()) != leverNodes.end())
            AddSampleZazuvurLevers(node.files, node.Name());
        AddSampleZazuvurCliff(node.files, node.Name());
        AddSampleZazuvurDayZone01(node.files, node.Name());
        if (std::find(vudurirNodes.begin(), vudurirNodes.end(), node.Name()) != vudurirNodes.end())
            AddSampleVudurirNode(node.files, node.Name());
        AddSampleVudurirShaftNode(node.files, node.Name());
        AddSampleVudurirZoneNode(node.files, node.Name());
        AddSampleZazuvurSignal(node.files, node.Name());
        AddSampleVizevStatuettes(node.files, node.Name());
        AddSampleVudurirPersonalityNode(node.files, node.Name());
        AddSampleVizevCell(node.files, node.Name());
        AddSampleZazuvurDay(node.files, node.Name());
        AddSampleZazuvurGarden(node.files, node.Name());
        AddSampleVudurirVillageNode(node.files, node.Name());
        AddSampleVudurirDreamNode(node.files, node.Name());
        AddSampleZazuvurRooms(node.files, node.Name());
        // These nodes are single ones with a name constant, so a plain comparison replaces the
        // list search.
        if (node.Name() == kSampleMeshEffectsNode)
            AddSampleMeshEffects(node.files, node.Name());
        if (node.Name() == kSampleGlowsNode)
            AddSampleVizevGlows(node.files, node.Name());
        if (node.Name() == kSampleSwarmNode)
            AddSampleParticleActors(node.files, node.Name());
        if (std::find(studyNodes.begin(), studyNodes.end(), node.Name()) != studyNodes.end())
            AddSampleZazuvurStudyGarden(node.files, node.Name());
        if (std::find(bedroomNodes.begin(), bedroomNodes.end(), node.Name()) != bedroomNodes.end())
            AddSampleZazuvurBedroom(node.files, node.Name());
        if (std::find(zoneFourSixNodes.begin(), zoneFourSixNodes.end(), node.Name()) != zoneFourSixNodes.end())
            AddSampleVizevZoneFourSix(node.files, node.Name());
        if (std::find(observatoryNodes.begin(), observatoryNodes.end(), node.Name()) != observatoryNodes.end())
            AddSampleZazuvurObservatory(node.files, node.Name());
    }
    // And the Vorer's bridge nodes theirs.
    const std::vector<std::string_view> bridgeNodes = SampleVorerBridgeNodeNames();
    for (SampleNode& node : sample.nodes)
        if (std::find(bridgeNodes.begin(), bridgeNodes.end(), node.Name()) != bridgeNodes.end())
            AddSampleVorerBridgeNode(node.files, node.Name());
    const std::vector<std::string_view> shipwreckNodes = SampleVorerShipwreckNodeNames();
    for (SampleNode& node : sample.nodes)
        if (std::find(shipwreckNodes.begin(), shipwreckNodes.end(), node.Name()) != shipwreckNodes.end())
            AddSampleVorerShipwreckNode(node.files, node.Name());
    const std::vector<std::string_view> forestNodes = SampleVorerForestNodeNames();
    for (SampleNode& node : sample.nodes)
        if (std::find(forestNodes.begin(), forestNodes.end(), node.Name()) != forestNodes.end())
            AddSampleVorerForestNode(node.files, node.Name());
    const std::vector<std::string_view> zoneNodes = SampleVorerZoneNodeNames();
    for (SampleNode& node : sample.nodes)
        if (std::find(zoneNodes.begin(), zoneNodes.end(), node.Name()) != zoneNodes.end())
            AddSampleVorerZoneNode(node.files, node.Name());
    const std::vector<std::string_view> southForestNodes = SampleVorerSouthForestNodeNames();
    for (SampleNode& node : sample.nodes)
        if (std::find(southForestNodes.begin(), southForestNodes.end(), node.Name()) != southForestNodes.end())
            AddSampleVorerSouthForestNode(node.files, node.Name());
    const std::vector<std::string_view> lakehouseNodes = SampleVorerLakehouseNodeNames();
    for (SampleNode& node : sample.nodes)
        if (std::find(lakehouseNodes.begin(), lakehouseNodes.end(), node.Name()) != lakehouseNodes.end())
            AddSampleVorerLakehouseNode(node.files, node.Name());
    const std::vector<std::string_view> zone06Nodes = SampleVudurirZone06NodeNames();
    for (SampleNode& node : sample.nodes)
        if (std::find(zone06Nodes.begin(), zone06Nodes.end(), node.Name()) != zone06Nodes.end())
            AddSampleVudurirZone06Node(node.files, node.Name());
    const std::vector<std::string_view> scavengerNodes = SampleVorerScavengerNodeNames();
    for (SampleNode& node : sample.nodes)
        if (std::find(scavengerNodes.begin(), scavengerNodes.end(), node.Name()) != scavengerNodes.end())
            AddSampleVorerScavengerNode(node.files, node.Name());
    // Each node gets a looping tone and the world one music sequence; the
    // sample's sound also puts music.bin into the common archive.
    M4BFolder sound = ArchiveNamed("sound.m4b");
    // One entry per node, in node order; the effects below are tied to the entry just pushed, so a
    // node's entry has to come before its effects.
    std::vector<SampleSoundNode> soundNodes;
    std::vector<SampleSoundEffect> effects;
    for (const SampleNode& node : sample.nodes) {
        soundNodes.push_back({node.world, node.zone, node.node});
        if (node.Name() == kSampleConsoleNode)
            for (std::string& name : SampleConsoleSounds())
                effects.push_back({soundNodes.back(), std::move(name)});
        // Uses the same list as the loop that added the files, so the sounds go to the very nodes
        // that got the Vudurir files.
        if (std::find(vudurirNodes.begin(), vudurirNodes.end(), node.Name()) != vudurirNodes.end())
            for (std::string& name : SampleVudurirSounds(node.Name()))
                effects.push_back({soundNodes.back(), std::move(name)});
        for (std::string& name : SampleZazuvurStudyGardenSounds(node.Name()))
            effects.push_back({soundNodes.back(), std::move(name)});
        for (std::string& name : SampleZazuvurObservatorySounds(node.Name()))
            effects.push_back({soundNodes.back(), std::move(name)});
        for (std::string& name : SampleZazuvurGardenSounds(node.Name()))
            effects.push_back({soundNodes.back(), std::move(name)});
        for (std::string& name : SampleVudurirShaftSounds(node.Name()))
            effects.push_back({soundNodes.back(), std::move(name)});
        for (std::string& name : SampleVorerZoneSounds(node.Name()))
            effects.push_back({soundNodes.back(), std::move(name)});
        for (std::string& name : SampleZazuvurRoomSounds(node.Name()))
            effects.push_back({soundNodes.back(), std::move(name)});
    }
    // Needs the complete lists of the loop above, and has to run before common is packed because
    // it adds to that archive too.
    AddSampleSound(sound, common, soundNodes, effects);
    // These helpers take the whole node list or the menu node and add more files to it, so they
    // too have to run before the nodes are packed below.
    AddSampleCloseUp(sample.nodes);
    AddSampleDrivenEffects(sample.nodes);
    for (SampleNode& node : sample.nodes)
        if (node.Name() == kSampleMenuNode)
            AddSampleMenu(node.files);
    AddSampleInterfacePages(sample.nodes);
    M4BFolder shared = ArchiveNamed("shared.m4b");
    // Runs after the helpers above have given the nodes their files, and fills the shared archive
    // and the nodes in one go.
    AddSampleObjects(shared, sample.nodes);
    // The common objects: the quality table the videos' panels need and the
    // live game state, which the shared archive carries.
    shared.AddFile(std::string(kSampleLiveStateFile), SampleLiveStateFile());
    // Then the interface's global behaviours, which the menu node's find.
    std::vector<std::string> commonObjects{std::string(kSampleQualityResource), std::string(kSampleLiveStateResource)};
    // The call adds the objects to common and returns their resource names, which join the two
    // names already in the list.
    for (std::string& resource : AddSampleInterfaceObjects(common))
        commonObjects.push_back(std::move(resource));
    // Written last of the list's steps: a resource added to commonObjects after this line would be
    // missing from the log.
    common.AddFile("binarizer_loader.log", BinarizerLog(commonObjects));
    // The last step that changes the nodes; it is told whether the edition nests its archives, as
    // the packing is.
    AddSamplePanoramas(sample.nodes, layout.nested);

    M4BFolder data = ArchiveNamed("data.m4b");
    // The nested editions hold shared and common as archives within data.m4b, the short demo as
    // plain folders of it.
    if (layout.nested) {
        data.AddArchive("shared/shared.m4b", shared);
        data.AddArchive("common/common.m4b", common);
    } else {
        // ArchiveNamed gave them no folder name, so they get it here, before they are moved;
        // neither may be used after the moves.
        shared.name = "shared";
        common.name = "common";
        data.folders.push_back(std::move(shared));
        data.folders.push_back(std::move(common));
    }
    // Copies the files instead of moving them, because sample.nodes is returned to the caller, who
    // still finds each node's files in it.
    for (const SampleNode& node : sample.nodes) {
        M4BFolder archive = ArchiveNamed(node.Name());
        for (const M4BFile& file : node.files)
            archive.files.push_back(file);
        if (layout.nested) {
            // Here the node becomes an archive of its own at its archive path.
            data.AddArchive(node.ArchivePath(), NestFilePaths(archive));
        } else {
            // Without nesting, the node's files, its origin item among them, go straight into its
            // folder within data.m4b.
            M4BFolder& folder = data.Folder(node.FolderPath());
            for (M4BFile& file : archive.files)
                folder.files.push_back(std::move(file));
        }
    }
    WriteBytes(sample.data / "data.m4b", WriteArchiveAs(data, layout.nested));
    WriteBytes(sample.data / "sound.m4b", WriteArchiveAs(sound, layout.nested));
    // Counts from 1 as the file names do: the long demo gets video_1.m4b to video_4.m4b, and the
    // short demo, with 0, skips the loop.
    for (int i = 1; i <= layout.videos; ++i) {
        const std::string name = "video_" + std::to_string(i);
        M4BFolder video = ArchiveNamed(name + ".m4b");
        video.AddFile(name + ".txt", "a placeholder of the videos of " + name + ".m4b");
        // The fixed true agrees with layout.nested, as only the nested editions have videos; the
        // language archives below, also tied to the nested editions, do the same.
        WriteBytes(sample.data / (name + ".m4b"), WriteArchiveAs(video, true));
    }
    if (layout.localised) {
        // Each language gets a pair of small archives that hold just their origin and the
        // language's name, enough to tell which one answered. An empty list writes none.
        for (const std::string& language : options.languages) {
            M4BFolder localData = ArchiveNamed(language + "/data.m4b");
            localData.AddFile("language.txt", language);
            WriteBytes(sample.data / language / "data.m4b", WriteArchiveAs(localData, true));
            M4BFolder localSound = ArchiveNamed(language + "/sound.m4b");
            localSound.AddFile("language.txt", language);
            WriteBytes(sample.data / language / "sound.m4b", WriteArchiveAs(localSound, true));
        }
    }
    // The short demo offers no open or save; the other editions have a game saved.
    if (options.edition != SampleEdition::ShortDemo) {
        // Left empty for the short demo, so callers can tell from the path whether there is a
        // saved game.
        sample.savedGame = sample.savegames / std::string(kSampleSavedGameFile);
        WriteBytes(sample.savedGame, WriteSavegame(SampleSavedGame()));
    }
    return sample;
}

// Returns the bytes and writes no file; the caller decides where the archive goes. The spot lies
// under kProjectorSpotItem, the path the screen effects read it from.
std::vector<std::byte> WriteExtrasArchive()
{
    M4BFolder extras = ArchiveNamed("extras.m4b");
    extras.AddFile("readme.txt",
                   "Vantorhune Editor's own archive, mounted over the game's data. It holds the "
                   "program's shaders and pictures; all of it is made by the editor's build.\r\n");
    extras.AddFile(std::string(kProjectorSpotItem), ProjectorSpotPicture());
    return WriteFolderTableArchive(extras);
}

}  // namespace vt::testkit
