/*
 * Moves the running program from one data source to another. SelectEdition checks the request,
 * lets the user save or cancel, tears down the old source and sets up the new one; nothing is torn
 * down until the user has agreed. The mount table is built as plain rows first and then carried
 * out, so its order can be inspected without mounting anything. The order of steps matters
 * throughout: content goes before the archives it came from, and archives are mounted before
 * anything is loaded from them.
 */
#include "app/model/edition_mounts.h"

#include <system_error>

#include "core/camera/camera_controller.h"
#include "core/file/archive_fs.h"
#include "core/log.h"
#include "core/object/base.h"
#include "core/object/scene.h"
#include "sound/sound_system.h"

namespace vt {

namespace fs = std::filesystem;

// For /usr/bin the second folder is /usr/share/vantorhune-editor.
std::vector<fs::path> ProgramDataFolders(const fs::path& programFolder)
{
    return {programFolder, programFolder.parent_path() / "share" / "vantorhune-editor"};
}

std::optional<fs::path> FindProgramFile(const fs::path& programFolder, std::string_view name)
{
    for (const fs::path& folder : ProgramDataFolders(programFolder)) {
        std::error_code ec;
        fs::path file = folder / name;
        // The error code keeps an inaccessible folder from throwing; the search just goes on to
        // the next one. A directory of that name does not count as the file.
        if (fs::is_regular_file(file, ec))
            return file;
    }
    return std::nullopt;
}

fs::path ExtrasArchivePath(const fs::path& programFolder)
{
    return FindProgramFile(programFolder, kExtrasArchiveName).value_or(programFolder / kExtrasArchiveName);
}

// Only masks with a single bit name an edition. 3, 5, 6 and 7 combine several and give nullopt, as
// does any value outside the mask.
std::optional<TVEdition> StartupEdition(std::uint8_t installedEditions)
{
    switch (installedEditions) {
    case 0: return TVEdition::Dvd;
    case 4: return TVEdition::Full;
    case 2: return TVEdition::LongDemo;
    case 1: return TVEdition::ShortDemo;
    default: return std::nullopt;
    }
}

// The internal rows come last because their items lie inside archives that the external rows
// mount. The full edition and the DVD get 14 rows, the long demo 10 with its four videos, and the
// short demo only data.m4b and sound.m4b.
std::vector<TVArchiveMount> GameArchiveMounts(const TVGame& game, TVEdition edition)
{
    using Kind = TVArchiveMount::Kind;
    const bool shortDemo = edition == TVEdition::ShortDemo;
    const bool allVideos = edition == TVEdition::Full || edition == TVEdition::Dvd;
    std::vector<TVArchiveMount> rows;
    auto external = [&](fs::path file, std::string_view folder, bool fatal) {
        rows.push_back({Kind::External, std::move(file), {}, std::string(folder), fatal});
    };
    external(game.DataFolder / "data.m4b", "/", true);
    if (!shortDemo)
        external(game.DataFolder / game.Language / "data.m4b", "/localization", false);
    external(game.SoundFolder / "sound.m4b", "/sound", false);
    // Shares the mount point "/sound" with the row before it, so the language's sounds join the
    // common ones.
    if (!shortDemo)
        external(game.SoundFolder / game.Language / "sound.m4b", "/sound", false);
    const int videos = shortDemo ? 0 : allVideos ? 8 : 4;
    for (int i = 1; i <= videos; ++i)
        external(game.DataFolder / ("video_" + std::to_string(i) + ".m4b"), "/video", false);
    if (!shortDemo) {
        rows.push_back({Kind::Internal, {}, "/shared/shared.m4b", "/shared", true});
        rows.push_back({Kind::Internal, {}, "/common/common.m4b", "/common", true});
    }
    return rows;
}

void MountGameArchives(TM4BFileSystem& files, const TVGame& game, TVEdition edition)
{
    // The table kind has to be set before the first mount, as it tells the file system how to read
    // the archives.
    files.SetTable(ArchiveTableOf(edition));
    for (const TVArchiveMount& row : GameArchiveMounts(game, edition)) {
        if (row.kind == TVArchiveMount::Kind::External)
            files.MountExternal(row.file, row.folder, row.fatal);
        else
            files.MountInternal(row.item, row.folder, row.fatal);
    }
}

TVEditionSwitch::TVEditionSwitch(TGameInstallation& installation, TM4BFileSystem& files, TVScene& scene,
                                 TVCameraController& camera, win::TVMessageBoxes& messages, TVEditionHost& host,
                                 fs::path extrasArchive, TVSoundSystem* sound)
    : m_installation(installation), m_files(files), m_scene(scene), m_camera(camera), m_messages(messages),
      m_host(host), m_extrasArchive(std::move(extrasArchive)), m_sound(sound)
{
}

// Both early checks come before the save question, so a request that leads nowhere neither bothers
// the user nor clears the savegame.
void TVEditionSwitch::SelectEdition(TVEdition edition)
{
    if (edition == m_installation.Edition())
        return;
    if (edition == TVEdition::None || !m_installation.Record(edition).Installed)
        return;
    if (!LeaveCurrentGame())
        return;
    // At the first selection no source is current and there is nothing to tear down.
    if (m_installation.Edition() != TVEdition::None)
        TearDown();
    SetUp(edition);
}

// Returns false when the switch must not go on; the savegame is then left as it is. The question
// is asked only when a game is loaded and its source allows saving, otherwise the savegame is
// cleared at once.
bool TVEditionSwitch::LeaveCurrentGame()
{
    const TVGame* current = m_installation.Current();
    if (m_host.IsGameLoaded() && current != nullptr && current->SavesAllowed) {
        const win::TVMessageBox question{"Do you want to save this game?", "New game", win::TVMessageKind::Question,
                                         win::TVMessageButtons::YesNoCancel, win::TVMessageOwner::None};
        switch (m_messages.Show(question)) {
        case win::TVMessageResult::Yes:
            if (!m_host.SaveGame())
                return false;
            break;
        case win::TVMessageResult::No: break;
        case win::TVMessageResult::Cancel:
        // Ok is not among the buttons offered; it is treated like Cancel, so no game is dropped
        // without a clear answer.
        case win::TVMessageResult::Ok: return false;
        }
    }
    m_host.ClearSavegame();
    return true;
}

void TVEditionSwitch::TearDown()
{
    m_host.ResetNodeLoader();
    m_host.DetachHandCursor();
    m_host.ResetScreenEffects();
    // The node's objects are freed below without being deactivated: the
    // close-up state they would have taken back goes here, the camera's
    // narrowed limits and field of view with it.
    m_host.EndCloseUp();
    m_camera.ResetAngleLimits();
    m_camera.SetFieldOfView(TVCameraController::kDefaultFieldOfView);
    ClearMusic();
    m_scene.ClearAll();
    m_host.ClearShaders();
    m_host.ForgetOptionsManager();
    m_host.ClearFonts();
    ClearSounds();
    // Everything that may still use the archives has been cleared by now.
    m_files.Unmount("/");
}

// Also runs before the scene is cleared. The host is told whether or not there is a sound system.
void TVEditionSwitch::ClearMusic()
{
    m_host.ClearMusic();
    if (m_sound != nullptr)
        m_sound->MusicPlayer().Clear();
}

void TVEditionSwitch::ClearSounds()
{
    m_host.ClearSounds();
    // Before the archives go: the banks read their samples from them.
    if (m_sound != nullptr) {
        m_sound->Manager().Clear();
        m_sound->BankLoader().Clear();
    }
}

// Each step relies on those before it: the source becomes current first, then its archives are
// mounted, and only then are fonts, shaders, objects and sounds loaded from them.
void TVEditionSwitch::SetUp(TVEdition edition)
{
    m_installation.SetCurrent(edition);
    const TVGame& game = m_installation.Record(edition);

    MountGameArchives(m_files, game, edition);
    if (m_host.Direct3DMode())
        m_host.LoadFont("vantorhune_18");
    m_host.FillWorldList();

    m_host.InitShaderLoader();
    PreloadShaders(kShadersBeforeExtras);
    // The program's own archive is always a folder table, whatever the
    // edition's archives are; it is mounted from where the start-up found it.
    m_files.SetTable(TVArchiveTable::Folders);
    m_files.MountExternal(m_extrasArchive, "/", true);
    // Back to the edition's own kind, since the switch to folders was meant for the extras archive
    // alone.
    m_files.SetTable(ArchiveTableOf(edition));
    // The shader loader is started a second time now that the extras are mounted, and the second
    // group is loaded through it.
    m_host.InitShaderLoader();
    PreloadShaders(kShadersAfterExtras);

    m_host.ClearLoadedBehaviours();
    m_host.LoadCommonObjects();
    // Has to follow LoadCommonObjects, which creates and activates the common objects. A fade that
    // does not resolve is skipped.
    if (edition == TVEdition::ShortDemo)
        for (std::string_view path : kTransitionFades)
            if (TVBase* fade = m_scene.ResolvePath(path))
                fade->SetActive(false);
    // The path is resolved only after the common objects exist; when there is no such node, the
    // host gets null.
    m_host.AttachHandCursor(m_scene.ResolvePath(kHandCursorPath));
    RegisterSoundFiles(game, edition);
    m_host.LoadSpecialList(edition);
    LoadMusicTable(game);

    m_camera.SetPitch(0);
    m_camera.SetYaw(0);
    MakeSavegameFolder(game);
    // The save question was already settled in LeaveCurrentGame, before the old source was torn
    // down.
    m_host.NewGameWithoutSaveQuestion();
    // Applies the pitch and yaw set above, along with whatever the new game did to the camera.
    m_camera.Update();
}

void TVEditionSwitch::RegisterSoundFiles(const TVGame& game, TVEdition edition)
{
    m_host.RegisterSoundBanks();
    if (m_sound != nullptr)
        m_sound->RegisterSoundFiles(game.Language, edition == TVEdition::ShortDemo);
}

// Outside Direct3D mode no shader is requested.
void TVEditionSwitch::PreloadShaders(std::span<const std::string_view> names)
{
    if (!m_host.Direct3DMode())
        return;
    for (std::string_view name : names)
        m_host.PreloadShader(name);
}

// The host gets the table even when there is no sound system. A source that does not save ends at
// the same warning as a missing table.
void TVEditionSwitch::LoadMusicTable(const TVGame& game)
{
    // Only a source that saves keeps the music state the table drives.
    if (game.SavesAllowed) {
        if (auto stream = m_files.OpenItem(kMusicTablePath)) {
            if (m_sound != nullptr) {
                m_sound->MusicPlayer().Load(*stream);
                // The music player has read from the stream, and the host expects it at the start
                // of the item.
                stream->Seek(0);
            }
            m_host.LoadMusicTable(*stream);
            return;
        }
    }
    TVLog::WarningLine("How can I play music if music.bin is missing ?");
}

void TVEditionSwitch::MakeSavegameFolder(const TVGame& game)
{
    // The locator never leaves an installed source without a savegame folder;
    // an empty one would mean the working folder.
    if (game.SavegameFolder.empty())
        return;
    // A folder that cannot be made is only logged, and the switch carries on without it.
    std::error_code ec;
    fs::create_directories(game.SavegameFolder, ec);
    if (ec)
        TVLog::WarningLine("The savegame folder " + game.SavegameFolder.string() + " cannot be made: " + ec.message());
}

}  // namespace vt
