#pragma once
// Where the game is: the installed full edition, long demo and short demo,
// found through the game's registry keys in a Wine prefix and the game's own
// folder settings (game.dsc, game.ini); a copied installation named by the
// manual setting; or, when none is installed, the game's DVD among the
// mounted CD/DVD volumes. For each source the folders of its data, sound,
// savegames and journal pictures, its system folder and its language.
// Created once at start-up; its constructor decides whether the program can
// run. Used on the GUI thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/edition.h"
#include "platform/win/drives.h"
#include "platform/win/environment.h"
#include "platform/win/wine_prefix.h"

namespace vt {


// One data source. Folders are Linux paths, matched to the disk ignoring case
// where they exist; empty only while the source is not installed.
struct TVGame {
    bool Installed = false;
    bool SavesAllowed = false;  // saving, the save question and music are offered
    std::filesystem::path DataFolder;      // data.m4b and video_1.m4b ... video_8.m4b
    std::string Language;                  // the language sub-folder ("english" ...)
    std::filesystem::path SavegameFolder;  // the .m4s savegames and options.m4o
    std::filesystem::path JournalFolder;   // the journal pictures
    std::filesystem::path SystemFolder;    // game.dsc, game.ini and the shader folder
    std::filesystem::path SoundFolder;     // sound.m4b and the language sub-folders
    std::filesystem::path ProductFolder;   // the installation folder
};

// The game's keys below HKEY_LOCAL_MACHINE, one per edition.
inline constexpr std::string_view kFullEditionKey = "SOFTWARE\\DORAZUD\\Vidi IV - Vantorhune\\1";
inline constexpr std::string_view kLongDemoKey = "SOFTWARE\\DORAZUD\\Vidi IV - Vantorhune Long Demo\\1";
inline constexpr std::string_view kShortDemoKey = "SOFTWARE\\DORAZUD\\Vidi IV - Vantorhune Demo\\1";
// Names a copied installation for one run, before the settings' "Game" / "Folder".
inline constexpr std::string_view kGameFolderVariable = "VANTORHUNE_GAME";

// An installation folder named directly, for a game kept outside a Wine
// prefix: the folder that holds "bin" (full edition, long demo) or "system"
// (short demo), or that system folder itself.
struct TVManualInstallation {
    std::filesystem::path folder;
    std::optional<TVEdition> edition;  // nullopt: told by the folder's layout
    std::string origin;                // where the setting came from, for the log
};

// "full", "longdemo", "shortdemo" (ASCII case ignored).
std::optional<TVEdition> EditionFromName(std::string_view name);
// VANTORHUNE_GAME when set, else the settings file's "Game" keys.
std::optional<TVManualInstallation> FindManualInstallation(const win::TVEnvironment& env,
                                                           const std::optional<std::filesystem::path>& configFile);

// What the locator looks at, gathered beforehand so that tests can hand in
// their own machine.
struct TVInstallationSources {
    std::optional<win::TVWinePrefix> prefix;  // registry, drives, shell folders, Windows version
    std::vector<win::TVDrive> drives;         // mounted volumes, for the game DVD
    // My Documents when the prefix has none (or there is no prefix): XDG's.
    std::optional<std::filesystem::path> documentsFallback;
    std::uint16_t systemLanguageId = 0x0409;
    std::optional<TVManualInstallation> manual;
};

// The machine's sources: the Wine prefix (WINEPREFIX, else ~/.wine), the mount
// table, the XDG documents folder, the locale and the manual setting. Problems
// of the prefix's files are logged.
TVInstallationSources ReadInstallationSources(const win::TVEnvironment& env,
                                              const std::optional<std::filesystem::path>& configFile,
                                              const std::filesystem::path& mountTable =
                                                  std::filesystem::path(win::kProcessMountTable));

// The language whose folders below `soundFolder` are complete, preferring the
// given one, then the system's (by the primary language of its identifier),
// then a fixed order; the given one when no candidate has any of its files.
std::string ChooseLanguage(const std::filesystem::path& soundFolder, const std::string& language,
                           std::uint16_t systemLanguageId);

class TGameInstallation {
public:
    explicit TGameInstallation(const TVInstallationSources& sources);
    TGameInstallation(const TGameInstallation&) = delete;  // the current record points into it
    TGameInstallation& operator=(const TGameInstallation&) = delete;

    // An edition or the game DVD was found: the program can run.
    bool RunFlag() const { return m_runFlag; }
    // 4 full edition, 2 long demo, 1 short demo (the DVD is not in the mask).
    std::uint8_t GetInstalledEditions() const;
    // The record of a source; an empty record for None.
    const TVGame& Record(TVEdition edition) const;
    // Where the game DVD is mounted; empty when it was not found. The volume's
    // folder is what names the drive here, not a letter.
    const std::filesystem::path& DvdRoot() const { return m_dvdRoot; }
    // The DVD's drive still holds the game's data.m4b.
    bool IsDVDPresent() const;
    // The game DVD came back mounted at another folder (an automounter adds a
    // suffix when the old one is still taken): the DVD's record follows it.
    // False, and nothing changes, when the folder holds no game data.
    bool FollowDvdTo(const std::filesystem::path& root);

    TVEdition Edition() const { return m_edition; }
    const TVGame* Current() const { return m_current; }
    // Makes an installed source the current one; false (and nothing changes)
    // for a source that is not installed.
    bool SetCurrent(TVEdition edition);

    // The current record's folders and language; empty when none is selected.
    std::filesystem::path GetSavegameFolder() const;
    std::filesystem::path GetJournalFolder() const;
    std::string GetLanguage() const;
    std::filesystem::path GetSystemFolder() const;

    // Why sources were not taken, as written to the log.
    const std::vector<std::string>& Notes() const { return m_notes; }

private:
    struct EditionKeys;
    struct GamePaths;
    void LocateFromRegistry(const EditionKeys& keys);
    void LocateManual(const TVManualInstallation& manual);
    void LocateFromSystem(const EditionKeys& keys, const std::string& productWin, const std::string& systemWin,
                          const std::string& registryLanguage);
    std::optional<GamePaths> ReadGamePaths(const EditionKeys& keys, const std::string& systemWin);
    void ScanDiscDrives();
    std::optional<std::string> DocumentsWindows() const;
    std::optional<std::filesystem::path> Map(const EditionKeys& keys, std::string_view what,
                                             const std::string& windowsPath);
    void Note(std::string text);
    TVGame& RecordOf(TVEdition edition);

    const TVInstallationSources* m_sources;  // during construction only
    win::TVWinePathMapper m_mapper;
    win::TVWindowsVersion m_version;
    TVGame m_records[4];  // full, long demo, short demo, DVD
    std::filesystem::path m_dvdRoot;
    const TVGame* m_current = nullptr;
    TVEdition m_edition = TVEdition::None;
    bool m_runFlag = false;
    std::vector<std::string> m_notes;
};

}  // namespace vt
