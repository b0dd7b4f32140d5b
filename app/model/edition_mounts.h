#pragma once
// Switching the program to one data source (the full edition, the long demo,
// the short demo or the game DVD): tearing down what came from the previous
// one, mounting the new one's archives in their fixed order, mounting the
// program's own extras.m4b over them, and preloading what every node needs.
// Runs on the GUI thread, with the frame clock off.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/game_installation.h"
#include "core/file/archive_fs.h"
#include "platform/win/message_box.h"

namespace vt {

class TM4BFileSystem;
class TVBase;
class TVCameraController;
class TVScene;
class TVSoundSystem;
class TVStream;

// The program's own archive.
inline constexpr std::string_view kExtrasArchiveName = "extras.m4b";

// Where the program's own files lie: beside the program, or, for an installed
// copy (<prefix>/bin/vantorhune-editor), in <prefix>/share/vantorhune-editor.
// In the order they are looked in.
std::vector<std::filesystem::path> ProgramDataFolders(const std::filesystem::path& programFolder);
// The first of those folders that holds the file; nullopt when none does.
std::optional<std::filesystem::path> FindProgramFile(const std::filesystem::path& programFolder,
                                                     std::string_view name);
// The extras.m4b the program mounts, the one the start-up checks: the file
// found, else the one beside the program (whose mount then reports it missing).
std::filesystem::path ExtrasArchivePath(const std::filesystem::path& programFolder);

// The source that is selected without asking, by the mask of installed
// editions (4 full, 2 long demo, 1 short demo): none installed means the DVD;
// with two or more the user chooses.
std::optional<TVEdition> StartupEdition(std::uint8_t installedEditions);

// One row of the mount table. External rows are files on disk, internal rows
// items of an archive mounted before. A fatal row's failure shows an error
// box; the others only log a warning.
struct TVArchiveMount {
    enum class Kind : std::uint8_t { External, Internal };
    Kind kind = Kind::External;
    std::filesystem::path file;  // External
    std::string item;            // Internal
    std::string folder;          // the mount point
    bool fatal = false;

    bool operator==(const TVArchiveMount&) const = default;
};

// The rows of the source's table in mount order, without those the edition
// lacks. The folders and language are the record's.
std::vector<TVArchiveMount> GameArchiveMounts(const TVGame& game, TVEdition edition);
// Sets the table mode of the edition and mounts its rows in order; every row
// is tried whatever became of the rows before it.
void MountGameArchives(TM4BFileSystem& files, const TVGame& game, TVEdition edition);

// Shader groups preloaded around the mount of extras.m4b (Direct3D mode only).
inline constexpr std::string_view kShadersBeforeExtras[] = {
    "ps_lightmap_0_mod_2_add", "ps_lightmap_0_mod_3_add", "ps_lightmap_1_mod_1_add", "ps_lightmap_1_mod_2_add",
    "ps_lightmap_2_mod_0_add", "ps_lightmap_2_mod_1_add", "ps_lightmap_3_mod_0_add",
};
inline constexpr std::string_view kShadersAfterExtras[] = {"ps_lightmap_0_mod_1_add", "ps_lightmap_1_mod_0_add"};

// The short demo runs without the transition fades.
inline constexpr std::string_view kTransitionFades[] = {
    "global.transition_fade.fullscreen", "global.transition_fade.bookscreen", "global.transition_fade.widescreen"};
inline constexpr std::string_view kHandCursorPath = "global.cursor.hand_a";
// The music table, "/common/music.bin", is the music player's
// (kMusicTablePath, sound/music/music_player.h).

// What the switch asks of the subsystems it does not hold: the node loader,
// renderer and game flows. Each call does nothing until its subsystem fills
// it in, so a program without one of them still switches. Calls come in the
// order the switch makes them; tests record them. The sound steps are told
// here too; the switch itself carries them out on the sound system it is
// given.
class TVEditionHost {
public:
    virtual ~TVEditionHost() = default;

    // The game of the source being left.
    virtual bool IsGameLoaded() { return false; }
    // False when the game was not saved (cancelled or failed).
    virtual bool SaveGame() { return true; }
    virtual void ClearSavegame() {}

    // The tear-down, in this order (the scene and the archives the switch
    // clears itself, the scene after the music, the archives last).
    virtual void ResetNodeLoader() {}        // forgets the node and its behaviours
    virtual void DetachHandCursor() {}       // the hand-click overlay's node
    virtual void ResetScreenEffects() {}     // shadow and projector
    // What a close-up view of the node being left may have set, which its
    // freed objects can no longer take back: mouse look suspended, motion
    // paused, the hand hidden, a chain effect on over their geometries.
    virtual void EndCloseUp() {}
    virtual void ClearMusic() {}
    virtual void ClearShaders() {}
    virtual void ForgetOptionsManager() {}
    virtual void ClearFonts() {}
    virtual void ClearSounds() {}            // sound manager and sound-bank loader

    // The set-up.
    virtual bool Direct3DMode() const { return false; }
    virtual void LoadFont(std::string_view /*name*/) {}
    // Empties the viewer's world, zone and node lists and fills the world
    // list, leaving it without selection.
    virtual void FillWorldList() {}
    virtual void InitShaderLoader() {}
    virtual void PreloadShader(std::string_view /*name*/) {}
    virtual void ClearLoadedBehaviours() {}  // the node loader's list
    // Loads the common object list, creates and activates its objects.
    virtual void LoadCommonObjects() {}
    // nullptr when the scene has no such node.
    virtual void AttachHandCursor(TVBase* /*node*/) {}
    virtual void RegisterSoundBanks() {}
    virtual void LoadSpecialList(TVEdition /*edition*/) {}
    // The music table, the stream at the item's start.
    virtual void LoadMusicTable(TVStream& /*stream*/) {}
    // A new game of the new source, without the save question.
    virtual void NewGameWithoutSaveQuestion() {}
};

class TVEditionSwitch {
public:
    // Nothing is owned; everything must outlive the switch. `extrasArchive`
    // is the file the start-up checked (ExtrasArchivePath). `sound` null: a
    // program without sound.
    TVEditionSwitch(TGameInstallation& installation, TM4BFileSystem& files, TVScene& scene,
                    TVCameraController& camera, win::TVMessageBoxes& messages, TVEditionHost& host,
                    std::filesystem::path extrasArchive, TVSoundSystem* sound = nullptr);

    // Makes the source current. Nothing happens for the current source, one
    // that is not installed, or when the user cancels the save question (or
    // the save fails).
    void SelectEdition(TVEdition edition);

    // The table kind of the current source's archives.
    TVArchiveTable ArchiveTable() const { return ArchiveTableOf(m_installation.Edition()); }
    const std::filesystem::path& ExtrasArchive() const { return m_extrasArchive; }

private:
    bool LeaveCurrentGame();
    void TearDown();
    void ClearMusic();
    void ClearSounds();
    void SetUp(TVEdition edition);
    void RegisterSoundFiles(const TVGame& game, TVEdition edition);
    void PreloadShaders(std::span<const std::string_view> names);
    void LoadMusicTable(const TVGame& game);
    void MakeSavegameFolder(const TVGame& game);

    TGameInstallation& m_installation;
    TM4BFileSystem& m_files;
    TVScene& m_scene;
    TVCameraController& m_camera;
    win::TVMessageBoxes& m_messages;
    TVEditionHost& m_host;
    std::filesystem::path m_extrasArchive;
    TVSoundSystem* m_sound;
};

}  // namespace vt
