/*
 * Finds the game's sources and fills one record for each: a manually named folder first, then the
 * registry keys of the other editions, and discs only when neither gave an installation. The
 * manual and the registry way both end in LocateFromSystem, which gets the folders from
 * ReadGamePaths, maps them to Linux paths and writes a record once the needed ones are resolved.
 * Paths stay in Windows form until that mapping, because the game's own settings use it. Reasons
 * for a refusal collect in the notes. After construction, SetCurrent selects the record that the
 * folder and language getters read.
 */
#include "app/model/game_installation.h"

#include <array>

#include "app/model/config.h"
#include "app/model/edition_of_folder.h"
#include "core/file/dsc_document.h"
#include "core/file/game_strings.h"
#include "core/file/ini_file.h"
#include "core/log.h"
#include "core/object/value.h"
#include "platform/case_insensitive_path.h"
#include "platform/win/text_file.h"

namespace vt {

namespace fs = std::filesystem;

// The constants in which the editions differ, passed along by the locating methods. The members
// are views, so a row must refer to text that outlives it, as the literals here do. Rows that do
// not come from the registry leave the key empty.
struct TGameInstallation::EditionKeys {
    TVEdition edition;
    std::string_view key;
    std::string_view title;          // for the log
    std::string_view productSuffix;  // after the full edition's default folder
    std::string_view systemFolder;   // below the product folder
    std::string_view savegameFolder;  // below My Documents on Windows 5.x; empty for the short demo
};

// Kept in Windows form so that the callers can still replace the savegame folder or join "journal"
// to it before mapping.
struct TGameInstallation::GamePaths {
    std::string data, sound, savegame;  // full Windows paths
};

namespace {

constexpr std::string_view kFullDefaultFolder = "\\DORAZUD\\Vidi IV - Vantorhune";
constexpr std::string_view kDvdSavegameFolder = "vidi4-vantorhune savegames";

// Returns the path in the spelling found on disk, which matters on a case-sensitive file system.
// The error_code overload turns a failing check into "not there" instead of an exception.
std::optional<fs::path> FindExisting(const fs::path& path)
{
    auto found = FindPathCaseInsensitive(path);
    if (!found)
        return std::nullopt;
    std::error_code ec;
    if (!fs::exists(*found, ec))
        return std::nullopt;
    return found;
}

bool IsFile(const fs::path& path)
{
    auto found = FindExisting(path);
    std::error_code ec;
    return found && fs::is_regular_file(*found, ec);
}

bool IsFolder(const fs::path& path)
{
    auto found = FindExisting(path);
    std::error_code ec;
    return found && fs::is_directory(*found, ec);
}

// Every "/exedir/" (any letter case) stands for the system folder.
std::string ReplaceExedir(std::string_view text, const std::string& systemFolderWithSeparator)
{
    // The leading slash belongs to the replaced text, so the folder must bring its own trailing
    // separator. With "C:\Game\bin\", the text "/exedir/../data/" becomes "C:\Game\bin\../data/",
    // and the ".." is left for ResolveWindowsPath. Inserted text is not scanned again.
    constexpr std::string_view exedir = "/exedir/";
    std::string out;
    while (!text.empty()) {
        if (text.size() >= exedir.size() && EqualsIgnoreCaseAscii(text.substr(0, exedir.size()), exedir)) {
            out += systemFolderWithSeparator;
            text.remove_prefix(exedir.size());
        } else {
            out += text.front();
            text.remove_prefix(1);
        }
    }
    return out;
}

// 3 means both archives are there, 2 only data.m4b, 1 only sound.m4b and 0 neither. Data weighs
// more than sound, so comparing scores also ranks incomplete languages.
int LanguageScore(const fs::path& folder, const std::string& language)
{
    return (IsFile(folder / language / "data.m4b") ? 2 : 0) + (IsFile(folder / language / "sound.m4b") ? 1 : 0);
}

std::string EditionTitle(TVEdition edition)
{
    switch (edition) {
    case TVEdition::Full: return "full edition";
    case TVEdition::LongDemo: return "long demo";
    case TVEdition::ShortDemo: return "short demo";
    case TVEdition::Dvd: return "game DVD";
    case TVEdition::None: break;
    }
    return "no edition";
}

std::string SystemLanguage(std::uint16_t languageId)
{
    // The low ten bits hold the primary language and the bits above them the regional variant.
    // Both 0x0407 and 0x0C07 therefore give 7, German, while 0x0409 gives 9 and falls to the
    // English default.
    switch (languageId & 0x3FF) {
    case 7: return "german";
    case 10: return "spanish";
    case 12: return "french";
    case 16: return "italian";
    case 19: return "dutch";
    default: return "english";
    }
}

}  // namespace

// The DVD has no name here, so a manual setting cannot ask for it. Other text, the empty string
// included, gives nullopt.
std::optional<TVEdition> EditionFromName(std::string_view name)
{
    const struct {
        std::string_view name;
        TVEdition edition;
    } names[] = {{"full", TVEdition::Full}, {"longdemo", TVEdition::LongDemo}, {"shortdemo", TVEdition::ShortDemo}};
    for (const auto& entry : names)
        if (EqualsIgnoreCaseAscii(entry.name, name))
            return entry.edition;
    return std::nullopt;
}

std::optional<TVManualInstallation> FindManualInstallation(const win::TVEnvironment& env,
                                                           const std::optional<fs::path>& configFile)
{
    std::error_code ec;
    // A variable that is set but empty counts as not set. The variable wins over the settings file
    // and carries no edition, so that is left to what the folder holds.
    if (auto folder = env(kGameFolderVariable); folder && !folder->empty())
        return TVManualInstallation{fs::absolute(*folder, ec), std::nullopt, std::string(kGameFolderVariable)};
    if (!configFile)
        return std::nullopt;
    auto setting = ReadGameFolderSetting(*configFile);
    if (!setting)
        return std::nullopt;
    TVManualInstallation manual{fs::absolute(setting->folder, ec), EditionFromName(setting->edition),
                                configFile->string()};
    // Only a name that was written but not recognised is worth a warning; an empty one just means
    // that none was given. The folder is used in both cases.
    if (!setting->edition.empty() && !manual.edition)
        TVLog::WarningLine("unknown edition \"" + setting->edition + "\" in " + configFile->string() +
                           "; the folder's layout decides");
    return manual;
}

TVInstallationSources ReadInstallationSources(const win::TVEnvironment& env, const std::optional<fs::path>& configFile,
                                              const fs::path& mountTable)
{
    TVInstallationSources sources;
    if (auto location = win::LocateWinePrefix(env)) {
        std::error_code ec;
        // Without ~/.wine the user simply has no Wine; a prefix named by
        // WINEPREFIX that cannot be read is worth a line.
        if (location->fromEnvironment || fs::exists(location->root / "system.reg", ec)) {
            std::vector<std::string> problems;
            sources.prefix = win::TVWinePrefix::Open(location->root, problems);
            constexpr std::size_t shown = 20;
            for (std::size_t i = 0; i < problems.size() && i < shown; ++i)
                TVLog::WarningLine("Wine prefix " + location->root.string() + ": " + problems[i]);
            // The lines above stop after 20 problems and this one sums up the rest: 25 problems
            // give 20 lines and then "5 more problems".
            if (problems.size() > shown)
                TVLog::WarningLine("Wine prefix " + location->root.string() + ": " +
                                   std::to_string(problems.size() - shown) + " more problems");
        }
    }
    sources.drives = win::ReadDrives(mountTable);
    sources.documentsFallback = win::XdgDocumentsFolder(env);
    sources.systemLanguageId = win::SystemDefaultLanguageId(env);
    sources.manual = FindManualInstallation(env, configFile);
    return sources;
}

// A complete language beats a preferred one that lacks a file. If "german" is asked for but has
// only data.m4b, the system's French has nothing and Dutch is the first complete one in the fixed
// order, the result is "dutch". Only when no candidate is complete do the partial scores count,
// with the given language ahead of the system's at equal score.
std::string ChooseLanguage(const fs::path& soundFolder, const std::string& language, std::uint16_t systemLanguageId)
{
    if (LanguageScore(soundFolder, language) == 3)
        return language;
    const std::string system = SystemLanguage(systemLanguageId);
    static constexpr std::array<std::string_view, 6> order{"english", "dutch", "french", "italian", "german", "spanish"};
    auto firstWithScore = [&](int score) -> std::optional<std::string> {
        for (auto candidate : order)
            if (LanguageScore(soundFolder, std::string(candidate)) == score)
                return std::string(candidate);
        return std::nullopt;
    };
    const int given = LanguageScore(soundFolder, language);
    const int systemScore = LanguageScore(soundFolder, system);
    if (systemScore == 3)
        return system;
    if (auto complete = firstWithScore(3))
        return *complete;
    // Data alone outranks sound alone, so a given language with score 1 still loses to a system
    // language with score 2.
    if (given == 2)
        return language;
    if (systemScore == 2)
        return system;
    if (given == 1)
        return language;
    if (systemScore == 1)
        return system;
    // Reaching this point means that the given and the system's language both score 0, so a hit
    // can only be another language of the fixed order.
    if (auto dataOnly = firstWithScore(2))
        return *dataOnly;
    if (auto soundOnly = firstWithScore(1))
        return *soundOnly;
    return language;
}

// Without a prefix the mapper and the Windows version take their default values, and
// LocateFromRegistry returns at once. The sources need to live only as long as this constructor
// runs.
TGameInstallation::TGameInstallation(const TVInstallationSources& sources)
    : m_sources(&sources), m_mapper(sources.prefix ? sources.prefix->Paths() : win::TVWinePathMapper()),
      m_version(sources.prefix ? sources.prefix->WindowsVersion() : win::TVWindowsVersion{})
{
    static constexpr EditionKeys editionKeys[] = {
        {TVEdition::Full, kFullEditionKey, "full edition", "", "bin", "vidi4-vantorhune savegames"},
        {TVEdition::LongDemo, kLongDemoKey, "long demo", " Long Demo", "bin", "vidi4-vantorhunedemo savegames"},
        {TVEdition::ShortDemo, kShortDemoKey, "short demo", " Demo", "system", ""},
    };
    // LocateManual reports its success only through the records. They all start out not installed,
    // so an installed one at this point must be the one it filled. When it found nothing the
    // result is nullopt, which differs from every edition, and the loop below looks up all three
    // keys.
    const std::optional<TVEdition> manualEdition = [&]() -> std::optional<TVEdition> {
        if (!sources.manual)
            return std::nullopt;
        LocateManual(*sources.manual);
        for (const auto& keys : editionKeys)
            if (RecordOf(keys.edition).Installed)
                return keys.edition;
        return std::nullopt;
    }();
    // Each key is looked up on its own; a copied installation takes the place
    // of its edition's key.
    for (const auto& keys : editionKeys)
        if (keys.edition != manualEdition)
            LocateFromRegistry(keys);
    // The mask leaves out the DVD, so the disc's record has to be asked separately. Any installed
    // edition, even the short demo alone with mask 1, keeps the discs from being scanned.
    m_runFlag = GetInstalledEditions() != 0;
    if (!m_runFlag) {
        ScanDiscDrives();
        m_runFlag = RecordOf(TVEdition::Dvd).Installed;
    }
    m_sources = nullptr;  // only the constructor looks at them
}

// Everything that is not one of the three editions lands in the DVD's slot, None included. The
// caller must therefore pass a real source; the row with TVEdition::None in LocateManual goes only
// to ReadGamePaths, which touches no record.
TVGame& TGameInstallation::RecordOf(TVEdition edition)
{
    switch (edition) {
    case TVEdition::Full: return m_records[0];
    case TVEdition::LongDemo: return m_records[1];
    case TVEdition::ShortDemo: return m_records[2];
    default: return m_records[3];
    }
}

// Unlike RecordOf, this gives None a shared empty record, so a caller can test Installed without
// handling None first.
const TVGame& TGameInstallation::Record(TVEdition edition) const
{
    static const TVGame none;
    switch (edition) {
    case TVEdition::Full: return m_records[0];
    case TVEdition::LongDemo: return m_records[1];
    case TVEdition::ShortDemo: return m_records[2];
    case TVEdition::Dvd: return m_records[3];
    case TVEdition::None: break;
    }
    return none;
}

// The bits add up: the full edition together with the short demo gives 4 | 1 = 5, and 0 means that
// nothing is installed.
std::uint8_t TGameInstallation::GetInstalledEditions() const
{
    return static_cast<std::uint8_t>((m_records[0].Installed ? 4 : 0) | (m_records[1].Installed ? 2 : 0) |
                                     (m_records[2].Installed ? 1 : 0));
}

bool TGameInstallation::IsDVDPresent() const
{
    // The disk is asked anew on each call, as a disc can leave at any time. Without the test for
    // an empty root, the path would be relative and be looked up in the program's working folder.
    return !m_dvdRoot.empty() && IsFile(m_dvdRoot / "common" / "data" / "data.m4b");
}

// All checks come before the first write, so a refusal changes nothing. The record is altered in
// place, which keeps m_current valid if the DVD is selected. Savegame folder, journal folder and
// language stay as they were, since the first two do not lie on the disc.
bool TGameInstallation::FollowDvdTo(const fs::path& root)
{
    TVGame& dvd = RecordOf(TVEdition::Dvd);
    if (!dvd.Installed)
        return false;
    auto data = FindExisting(root / "common" / "data");
    if (!data || !IsFile(*data / "data.m4b"))
        return false;
    dvd.DataFolder = *data;
    dvd.SoundFolder = *data;
    m_dvdRoot = root;
    return true;
}

// The pointer leads into m_records, whose place is fixed for the life of the object. None is
// refused as well, so a selection can be replaced but not cleared.
bool TGameInstallation::SetCurrent(TVEdition edition)
{
    if (edition == TVEdition::None || !Record(edition).Installed)
        return false;
    m_current = &Record(edition);
    m_edition = edition;
    return true;
}

fs::path TGameInstallation::GetSavegameFolder() const
{
    return m_current != nullptr ? m_current->SavegameFolder : fs::path();
}

fs::path TGameInstallation::GetJournalFolder() const
{
    return m_current != nullptr ? m_current->JournalFolder : fs::path();
}

std::string TGameInstallation::GetLanguage() const
{
    return m_current != nullptr ? m_current->Language : std::string();
}

fs::path TGameInstallation::GetSystemFolder() const
{
    return m_current != nullptr ? m_current->SystemFolder : fs::path();
}

void TGameInstallation::Note(std::string text)
{
    // The text is logged before it is moved into the list; after the move its content could no
    // longer be relied on.
    TVLog::WarningLine(text);
    m_notes.push_back(std::move(text));
}

// A failure leaves a note naming the edition and the folder, so callers just return. A folder the
// game can do without should go to m_mapper directly instead, as the product folder does.
std::optional<fs::path> TGameInstallation::Map(const EditionKeys& keys, std::string_view what,
                                               const std::string& windowsPath)
{
    auto path = m_mapper.ToLinux(windowsPath);
    if (!path)
        Note(std::string("Vidi IV ") + std::string(keys.title) + " is not available: its " + std::string(what) +
             " \"" + windowsPath + "\" has no place on this machine");
    return path;
}

// Reads m_sources, so it may be called only while the constructor runs. The fallback is a Linux
// path and is turned into a Windows one, so that callers can join and map both kinds alike.
std::optional<std::string> TGameInstallation::DocumentsWindows() const
{
    if (m_sources->prefix)
        if (auto documents = m_sources->prefix->ShellFolder(win::TVShellFolder::Documents))
            return documents;
    if (m_sources->documentsFallback)
        return win::UnixPathToWindows(*m_sources->documentsFallback);
    return std::nullopt;
}

void TGameInstallation::LocateFromRegistry(const EditionKeys& keys)
{
    if (!m_sources->prefix)
        return;
    const win::TVWinePrefix& prefix = *m_sources->prefix;
    const win::TVRegistryKey* key = prefix.OpenMachineKey(keys.key);
    // A missing key simply means that the edition is not installed, which is no problem to report,
    // so no note is made.
    if (key == nullptr)
        return;
    // A value that is missing, or not a string, gives the default; one whose
    // variables cannot be expanded makes the edition unavailable rather than
    // a folder nobody meant.
    enum class Read { Missing, Found, Broken };
    auto readValue = [&](std::string_view name, std::string& out) {
        const win::TVRegistryValue* value = key->FindValue(name);
        if (value == nullptr)
            return Read::Missing;
        auto text = prefix.ReadExpandedString(*key, name);
        if (text) {
            out = *text;
            return Read::Found;
        }
        // The value is a string but could not be expanded. This is what separates Broken from a
        // value of another type, which counts as missing.
        if (value->AsString()) {
            Note(std::string("Vidi IV ") + std::string(keys.title) + " is not available: \"" + std::string(name) +
                 "\" (\"" + *value->AsString() + "\") cannot be expanded");
            return Read::Broken;
        }
        TVLog::WarningLine(std::string(keys.key) + " \"" + std::string(name) + "\" is not a string; the default is used");
        return Read::Missing;
    };

    std::string product;
    switch (readValue("Product_Path", product)) {
    case Read::Broken: return;
    case Read::Found: break;
    case Read::Missing: {
        // For the long demo and a program folder of "C:\Program Files", the default becomes
        // "C:\Program Files\DORAZUD\Vidi IV - Vantorhune Long Demo". The suffix is appended
        // without a separator, because it extends the folder's name.
        auto programFiles = prefix.ShellFolder(win::TVShellFolder::ProgramFiles);
        product = programFiles.value_or("") + std::string(kFullDefaultFolder) + std::string(keys.productSuffix);
        break;
    }
    }
    std::string system;
    // The default builds on the product folder, so that one has to be settled first.
    switch (readValue("System_Path", system)) {
    case Read::Broken: return;
    case Read::Found: break;
    case Read::Missing: system = win::JoinWindowsPath(product, keys.systemFolder); break;
    }
    std::string language;
    // For the short demo the && stops before the registry is read; LocateFromSystem gives that
    // edition a fixed language.
    if (keys.edition != TVEdition::ShortDemo && readValue("Product_Language", language) == Read::Broken)
        return;
    LocateFromSystem(keys, product, system, language);
}

// Works out the layout, reads the settings, lets the data tell the edition and only then fills
// that edition's record. Each way out before that leaves all records not installed, which the
// constructor takes as a sign to go by the registry alone.
void TGameInstallation::LocateManual(const TVManualInstallation& manual)
{
    const std::string from = " (" + manual.origin + ")";
    auto folder = FindExisting(manual.folder);
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec)) {
        Note("the game folder " + manual.folder.string() + from + " does not exist");
        return;
    }
    // The layout: the installation folder with its "bin" (full edition, long
    // demo) or "system" (short demo), or that folder itself.
    fs::path product = *folder;
    fs::path system;
    bool systemFolderOfTheShortDemo = false;
    // "bin" is tested first, so a folder that has both counts as one with "bin".
    if (IsFolder(product / "bin")) {
        system = product / "bin";
    } else if (IsFolder(product / "system")) {
        system = product / "system";
        systemFolderOfTheShortDemo = true;
    } else if (IsFile(product / "game.ini") || IsFile(product / "game.dsc")) {
        // The setting named the system folder itself, so the installation is its parent. For
        // "/games/vidi/system" the product folder becomes "/games/vidi" and the name marks a
        // possible short demo.
        system = product;
        product = product.parent_path();
        systemFolderOfTheShortDemo = EqualsIgnoreCaseAscii(system.filename().string(), "system");
    } else if (manual.edition) {
        // Neither subfolder nor a settings file was found, but the named edition tells where its
        // system folder would be. The default data folder "../data/" is taken relative to that
        // place.
        system = product / (*manual.edition == TVEdition::ShortDemo ? "system" : "bin");
    } else {
        Note("the game folder " + manual.folder.string() + from + " holds neither a \"bin\" nor a \"system\" folder");
        return;
    }
    auto productWin = win::UnixPathToWindows(product);
    auto systemWin = win::UnixPathToWindows(system);
    if (!productWin || !systemWin) {
        Note("the game folder " + manual.folder.string() + from + " cannot be used: its name holds a backslash");
        return;
    }
    TVLog::WriteLine("Game folder " + folder->string() + from);

    // Where its settings put the data, and what the data holds.
    static constexpr EditionKeys copied{TVEdition::None, "", "copied installation", "", "", ""};
    // Remembered so that the general notes further down are added only when nothing more specific
    // has been noted in between.
    const std::size_t notesBefore = m_notes.size();
    // The edition is not known until the data folder has been looked at, so a neutral row stands
    // in. ReadGamePaths takes only the title from it, for its messages.
    const auto paths = ReadGamePaths(copied, *systemWin);
    if (!paths)
        return;
    const auto data = m_mapper.ToLinux(paths->data);
    if (!data || !IsFile(*data / "data.m4b")) {
        if (m_notes.size() == notesBefore)
            Note("the game folder " + manual.folder.string() + from + " holds no data.m4b where its settings say");
        return;
    }
    // What the folder holds decides; "Edition=" only where it does not tell.
    const TVEditionClue clue = EditionHeldIn(*data);
    // Three sources in falling order: the data itself, the setting, and last the name of the
    // system folder. With "full" in the settings and a flat table in data.m4b, the result is the
    // short demo and a warning follows.
    std::optional<TVEdition> edition = clue.edition;
    if (!edition && manual.edition)
        edition = manual.edition;
    else if (!edition && systemFolderOfTheShortDemo)
        edition = TVEdition::ShortDemo;
    if (!edition) {
        Note("the game folder " + manual.folder.string() + from + " does not show which edition it holds (" +
             clue.clue + "): add \"Edition=\" (full, longdemo or shortdemo) below \"Folder=\" in the [Game] "
             "section of the settings file");
        return;
    }
    if (clue.edition && manual.edition && *manual.edition != *clue.edition)
        TVLog::WarningLine("the game folder " + manual.folder.string() + from + " holds the " +
                           EditionTitle(*clue.edition) + " (" + clue.clue + "), not the " +
                           EditionTitle(*manual.edition) + " its settings name");
    else if (clue.edition)
        TVLog::WriteLine("Game folder " + folder->string() + ": the " + EditionTitle(*edition) + ", as " + clue.clue);

    // Key, product suffix and system folder are not read by LocateFromSystem, so only edition,
    // title and savegame folder matter in these rows.
    static constexpr EditionKeys editionKeys[] = {
        {TVEdition::Full, "", "full edition", "", "bin", "vidi4-vantorhune savegames"},
        {TVEdition::LongDemo, "", "long demo", "", "bin", "vidi4-vantorhunedemo savegames"},
        {TVEdition::ShortDemo, "", "short demo", "", "system", ""},
    };
    // No registry names a language here; the system's is the one asked for,
    // so that an empty name does not win by matching the sound folder itself.
    for (const auto& keys : editionKeys)
        if (keys.edition == *edition)
            LocateFromSystem(keys, *productWin, *systemWin, SystemLanguage(m_sources->systemLanguageId));
    // LocateFromSystem merely logs a missing data.m4b. This check makes sure that a manual folder
    // which was refused leaves at least one note.
    if (!RecordOf(*edition).Installed && m_notes.size() == notesBefore)
        Note("the game folder " + manual.folder.string() + from + " holds no data.m4b where its settings say");
}

// Finds the settings file and returns the three folders as Windows paths. No settings file at all
// means the game's default folders; one that exists but cannot be used makes the source
// unavailable, with a note.
std::optional<TGameInstallation::GamePaths> TGameInstallation::ReadGamePaths(const EditionKeys& keys,
                                                                             const std::string& systemWin)
{
    auto system = Map(keys, "system folder", systemWin);
    if (!system)
        return std::nullopt;
    // Joined with an empty name to get the trailing separator that ReplaceExedir counts on.
    const std::string exedir = win::JoinWindowsPath(systemWin, "");
    // Returning nullopt from here lets callers write "return unavailable(...)", which notes the
    // reason and ends the method in one step.
    auto unavailable = [&](const std::string& why) {
        Note(std::string("Vidi IV ") + std::string(keys.title) + " is not available: " + why);
        return std::nullopt;
    };

    // The settings file: named by game.dsc, else "Game.ini"; "game.ini" when
    // the named one does not exist.
    std::string settingsWin;
    if (auto dsc = FindExisting(*system / "game.dsc")) {
        TVDscDocument document;
        auto text = win::ReadTextFile(*dsc);
        if (!text || !document.LoadFromText(*text)) {
            TVLog::WarningLine("game.dsc of the " + std::string(keys.title) + " cannot be read: " +
                               (text ? document.LastError() : std::string("read error")));
        } else if (const TVValue* name = GetDscValue(
                       FindDscEntry(FindDscBlock(document.FindBlock("platform"), "preferences_files"), "general"), 0)) {
            if (auto full = win::ResolveWindowsPath(systemWin, ReplaceExedir(name->GetString(), exedir)))
                settingsWin = *full;
            else
                TVLog::WarningLine("game.dsc of the " + std::string(keys.title) + " names \"" + name->GetString() +
                                   "\", which has no full path; game.ini is used");
        }
        // Still empty when game.dsc could not be read, has no such entry, or names a file without
        // a full path.
        if (settingsWin.empty())
            settingsWin = win::JoinWindowsPath(systemWin, "game.ini");
    } else {
        settingsWin = win::JoinWindowsPath(systemWin, "Game.ini");
    }
    // A named file that is not on disk falls back to game.ini in the system folder. That one may
    // be missing too, which the test of settingsFile below catches.
    auto settings = m_mapper.ToLinux(settingsWin);
    if (!settings || !IsFile(*settings))
        settings = *system / "game.ini";
    auto settingsFile = FindExisting(*settings);

    GamePaths paths;
    if (!settingsFile || !IsFile(*settingsFile)) {
        // For a system folder "C:\Game\bin" this leads to "C:\Game\data" and "C:\Game\save". Sound
        // shares the data folder.
        auto data = win::ResolveWindowsPath(systemWin, "../data/");
        auto savegame = win::ResolveWindowsPath(systemWin, "../save/");
        if (!data || !savegame)
            return unavailable("its system folder \"" + systemWin + "\" has no full path");
        paths.data = *data;
        paths.sound = *data;
        paths.savegame = *savegame;
        return paths;
    }
    auto text = win::ReadTextFile(*settingsFile);
    // The file may name other folders than the defaults, so an unreadable one ends the search
    // instead of being treated as missing.
    if (!text)
        return unavailable(settingsFile->string() + " cannot be read");
    const TVIniFile ini = TVIniFile::Parse(*text);
    // Pairs each key with the member it fills. The fallback serves a key that is absent; a key
    // that is present but empty is handled separately in the loop.
    const struct {
        std::string_view key;
        std::string* field;
        std::string_view fallback;
    } entries[] = {
        {"gamedatabin", &paths.data, "/exedir/../data/"},
        {"sound", &paths.sound, "/exedir/../data/"},
        {"savegame", &paths.savegame, "/exedir/../save/"},
    };
    for (const auto& entry : entries) {
        const std::string value = ini.Read("path", entry.key).value_or(std::string(entry.fallback));
        // An empty value leaves the folder as it was: empty, which to the
        // game is its working folder, the system folder it runs from (as for
        // a relative folder below). Never the folder this program runs in.
        if (value.empty()) {
            *entry.field = exedir;
            continue;
        }
        // A relative folder is taken from the system folder, the game's
        // working folder, rather than from wherever this program was started.
        auto full = win::ResolveWindowsPath(systemWin, ReplaceExedir(value, exedir));
        // One folder that cannot be resolved rejects the whole source, even if it is only the
        // sound folder.
        if (!full)
            return unavailable("its \"" + std::string(entry.key) + "\" folder \"" + value + "\" has no full path");
        *entry.field = *full;
    }
    return paths;
}

// Both the registry and the manual way end here. All folders are first resolved into local
// variables and the record is written only afterwards, so an early return never leaves a
// half-filled record.
void TGameInstallation::LocateFromSystem(const EditionKeys& keys, const std::string& productWin,
                                         const std::string& systemWin, const std::string& registryLanguage)
{
    auto paths = ReadGamePaths(keys, systemWin);
    if (!paths)
        return;
    auto data = Map(keys, "data folder", paths->data);
    if (!data)
        return;
    if (!IsFile(*data / "data.m4b")) {
        TVLog::WriteLine("Vidi IV " + std::string(keys.title) + ": no data.m4b in " + data->string());
        return;
    }
    std::string savegameWin = paths->savegame;
    // Covers Windows 5.0 to 5.2. There the full edition and the long demo keep savegames below My
    // Documents, whatever the "savegame" setting says; on other versions, and for the short demo,
    // the setting stands.
    const bool windows5 = m_version.major == 5 && m_version.minor < 3;
    if (keys.edition != TVEdition::ShortDemo && windows5) {
        auto documents = DocumentsWindows();
        if (!documents) {
            Note("Vidi IV " + std::string(keys.title) + " is not available: My Documents cannot be found");
            return;
        }
        savegameWin = win::JoinWindowsPath(*documents, keys.savegameFolder);
    }
    const std::string journalWin = win::JoinWindowsPath(savegameWin, "journal");
    // Each step runs only if the one before succeeded, so at most one note is made. A valid system
    // folder therefore proves that sound, savegame and journal are valid too, and one test is
    // enough. The product folder bypasses Map because it is optional: without a place it stays
    // empty and no note is made.
    auto sound = Map(keys, "sound folder", paths->sound);
    auto savegame = sound ? Map(keys, "savegame folder", savegameWin) : std::nullopt;
    auto journal = savegame ? Map(keys, "journal folder", journalWin) : std::nullopt;
    auto system = journal ? Map(keys, "system folder", systemWin) : std::nullopt;
    auto product = system ? m_mapper.ToLinux(productWin) : std::nullopt;
    if (!system)
        return;

    TVGame& record = RecordOf(keys.edition);
    record.DataFolder = *data;
    record.SoundFolder = *sound;
    record.SavegameFolder = *savegame;
    record.JournalFolder = *journal;
    record.SystemFolder = *system;
    record.ProductFolder = product.value_or(fs::path());
    if (keys.edition == TVEdition::ShortDemo) {
        record.Language = "English";
        record.SavesAllowed = false;
    } else {
        // ChooseLanguage looks below the sound folder, so that member must have been assigned
        // before this call.
        record.Language = ChooseLanguage(record.SoundFolder, registryLanguage, m_sources->systemLanguageId);
        record.SavesAllowed = true;
    }
    // This flag alone tells the constructor, GetInstalledEditions and SetCurrent that the record
    // can be used, so it is set last.
    record.Installed = true;
}

// Takes the first CD/DVD volume that has the game data and a language folder, and reads no
// settings from it. A disc that does not fit is skipped and the next drive is tried.
void TGameInstallation::ScanDiscDrives()
{
    // Map reads only the title of this row, for its notes.
    static constexpr EditionKeys dvd{TVEdition::Dvd, "", "DVD", "", "", kDvdSavegameFolder};
    static constexpr std::array<std::string_view, 7> languages{"english", "french", "dutch", "spanish",
                                                               "italian", "german", "japanese"};
    for (std::size_t i = 0; i < m_sources->drives.size() && i < 256; ++i) {
        const win::TVDrive& drive = m_sources->drives[i];
        if (drive.type != win::TVDriveType::CdRom)
            continue;
        auto data = FindExisting(drive.root / "common" / "data");
        if (!data || !IsFile(*data / "data.m4b"))
            continue;
        std::string language;
        // Here sound.m4b alone marks a language as present, and the first in the list wins: a disc
        // with French and German gives "french".
        for (auto candidate : languages) {
            if (IsFile(*data / std::string(candidate) / "sound.m4b")) {
                language = candidate;
                break;
            }
        }
        // Folders and language come from the same drive: the first that has both.
        if (language.empty()) {
            Note("the game DVD at " + drive.root.string() + " has no language folder");
            continue;
        }
        // From here on a failure ends the scan instead of moving to the next drive, because the
        // savegame folder does not depend on the disc and would fail for another one as well.
        auto documents = DocumentsWindows();
        if (!documents) {
            Note("the game DVD cannot be used: My Documents cannot be found");
            return;
        }
        const std::string savegameWin = win::JoinWindowsPath(*documents, kDvdSavegameFolder);
        auto savegame = Map(dvd, "savegame folder", savegameWin);
        // Mapped only after the savegame folder succeeded, so testing the journal covers both.
        auto journal = savegame ? Map(dvd, "journal folder", win::JoinWindowsPath(savegameWin, "journal")) : std::nullopt;
        if (!journal)
            return;
        // System and product folder are left empty for the DVD, so GetSystemFolder returns an
        // empty path while it is selected.
        TVGame& record = RecordOf(TVEdition::Dvd);
        record.DataFolder = *data;
        record.SoundFolder = *data;
        record.SavegameFolder = *savegame;
        record.JournalFolder = *journal;
        record.Language = language;
        record.SavesAllowed = true;
        record.Installed = true;
        // The mount folder is kept beside the record, since IsDVDPresent tests it later and
        // FollowDvdTo replaces it.
        m_dvdRoot = drive.root;
        return;
    }
}

}  // namespace vt
