/*
 * Checks how a TGameInstallation is put together from its sources: a Wine prefix with its
 * registry, the mounted drives, the system language, a folder named by hand and a fallback for the
 * documents. The tests write small files and registry keys into a temporary folder, gather the
 * sources, construct the object and compare its records, its edition mask and its notes. The
 * constructor does the searching, so files, keys and sources must be in place before it runs. The
 * fixture holds one prefix for a whole test, while table tests whose rows need different prefixes
 * build a fresh one per row. The helpers that choose a language or gather the sources are also
 * called directly.
 */
#include "app/model/game_installation.h"

#include <gtest/gtest.h>

#include "testkit/sample/sample_installation.h"
#include "testkit/support/temp_dir.h"
#include "testkit/wine_prefix_writer.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// The files that make a folder hold the game: data.m4b and sound.m4b, and for
// each language its own pair (or only the given one of them).
void WriteGameData(const testkit::TempDir& dir, const fs::path& folder, const std::vector<std::string>& complete,
                   const std::vector<std::string>& dataOnly = {})
{
    // WriteFile takes names relative to the temporary folder, so the absolute folder is cut down
    // first: dir/dvd/common/data becomes "dvd/common/data". The folder must lie below dir, or the
    // name would begin with "..".
    const auto below = fs::relative(folder, dir.Path()).string();
    dir.WriteFile(below + "/data.m4b", "m4b");
    dir.WriteFile(below + "/sound.m4b", "m4b");
    for (const auto& language : complete) {
        dir.WriteFile(below + "/" + language + "/data.m4b", "m4b");
        dir.WriteFile(below + "/" + language + "/sound.m4b", "m4b");
    }
    // A language listed here lacks its sound.m4b and so counts as incomplete. A name given in both
    // lists would still be complete, as the loop above has already written both of its files.
    for (const auto& language : dataOnly)
        dir.WriteFile(below + "/" + language + "/data.m4b", "m4b");
}

// Looks for a part of a note, so a test depends on the telling words and not on the paths around
// them. An installation without notes gives false for whatever text is asked.
bool HasNote(const TGameInstallation& installation, std::string_view part)
{
    for (const auto& note : installation.Notes())
        if (note.find(part) != std::string::npos)
            return true;
    return false;
}

// The order of the members matters: writer is initialised from dir, so dir must be declared before
// it. It is then also destroyed after the writer, which keeps the temporary folder there as long
// as the prefix writer lives.
class GameInstallationTest : public ::testing::Test {
protected:
    // The folder of an installation below the prefix's Program Files.
    fs::path Installed(std::string_view name) const { return writer->ProgramFilesFolder() / "DORAZUD" / name; }
    std::string InstalledWindows(std::string_view name) const
    {
        return writer->ProgramFilesWindows() + "\\DORAZUD\\" + std::string(name);
    }
    // Replaces the prefix writer by one with other options at the same place. Keys already added
    // through the old writer are gone with it, so this call belongs at the very start of a test,
    // before System() or Installed() is used.
    void MakePrefix(testkit::WinePrefixOptions options) { writer.emplace(dir / "prefix", options); }

    // Writes the prefix to disk, opens it again and copies the fixture's fields into the result.
    // Keys, drives and the manual folder have to be set before this call, because later changes to
    // the fixture do not reach the sources already returned.
    TVInstallationSources Sources()
    {
        TVInstallationSources sources;
        std::vector<std::string> problems;
        sources.prefix = win::TVWinePrefix::Open(writer->Write(), problems);
        // ASSERT_TRUE would not compile here, since it leaves with a plain return and this
        // function returns a value. A problem is therefore recorded as a failure and the test runs
        // on.
        EXPECT_TRUE(problems.empty());
        sources.drives = drives;
        sources.systemLanguageId = languageId;
        sources.manual = manual;
        return sources;
    }

    testkit::TempDir dir;
    std::optional<testkit::WinePrefixWriter> writer{std::in_place, dir / "prefix"};
    std::vector<win::TVDrive> drives;
    std::uint16_t languageId = 0x0409;
    std::optional<TVManualInstallation> manual;
};

TEST_F(GameInstallationTest, EachEditionIsFoundThroughItsKey)
{
    // Rows differ in the system folder ("system" for the short demo, "bin" for the others) and in
    // whether saving is allowed, which the short demo does not. The short demo is expected to
    // report "English" although its key is given "english" below, so its language is not simply
    // the registry text.
    const struct {
        std::string_view key;
        std::string_view folder;
        std::string_view system;
        TVEdition edition;
        bool saves;
        std::string_view language;
    } editions[] = {
        {kFullEditionKey, "Vidi IV - Vantorhune", "bin", TVEdition::Full, true, "french"},
        {kLongDemoKey, "Vidi IV - Vantorhune Long Demo", "bin", TVEdition::LongDemo, true, "english"},
        {kShortDemoKey, "Vidi IV - Vantorhune Demo", "system", TVEdition::ShortDemo, false, "English"},
    };
    for (const auto& e : editions) {
        // The disk spells the folders in its own case.
        const fs::path product = Installed(e.folder);
        // The content does not matter: writing a file is what creates the system folder that
        // System_Path names.
        dir.WriteFile(fs::relative(product / e.system / "readme.txt", dir.Path()).string(), "x");
        WriteGameData(dir, product / "Data", {"french", "english"});
        // In a 64-bit prefix the keys of 32-bit programs lie below Wow6432Node. substr(9) drops
        // the leading "Software\", eight letters and a backslash, so that the extra level can be
        // put between it and the rest of the key.
        writer->System()
            .Key("Software\\Wow6432Node\\" + std::string(e.key.substr(9)))
            .String("Product_Path", InstalledWindows(e.folder))
            .String("System_Path", InstalledWindows(e.folder) + "\\" + std::string(e.system))
            .String("Product_Language", e.edition == TVEdition::Full ? "French" : "english");
    }
    auto sources = Sources();
    TGameInstallation installation(sources);
    EXPECT_TRUE(installation.RunFlag());
    // The mask has one bit per edition: 4 for the full one, 2 for the long demo and 1 for the
    // short demo. Here 4 + 2 + 1 gives 7.
    EXPECT_EQ(installation.GetInstalledEditions(), 7);
    EXPECT_TRUE(installation.Notes().empty());
    for (const auto& e : editions) {
        const TVGame& game = installation.Record(e.edition);
        const fs::path product = Installed(e.folder);
        EXPECT_TRUE(game.Installed) << e.folder;
        EXPECT_EQ(game.SavesAllowed, e.saves) << e.folder;
        // fs::equivalent asks whether two paths reach the same folder, whatever their spelling.
        // The record goes through the prefix's drive link while product does not, so a plain
        // comparison of the paths would fail.
        EXPECT_TRUE(fs::equivalent(game.DataFolder, product / "Data")) << game.DataFolder;
        // Pins the spelling, which fs::equivalent leaves open: the record carries the name as the
        // disk has it, "Data". That matters on a case-sensitive file system, where "data" would
        // not be found.
        EXPECT_EQ(game.DataFolder.filename(), "Data");
        EXPECT_TRUE(fs::equivalent(game.SoundFolder, product / "Data"));
        EXPECT_TRUE(fs::equivalent(game.SystemFolder, product / e.system));
        EXPECT_TRUE(fs::equivalent(game.ProductFolder, product));
        // Windows 10: the savegames go where game.ini says, by default beside the data.
        EXPECT_EQ(game.SavegameFolder.filename(), "save");
        EXPECT_EQ(game.JournalFolder, game.SavegameFolder / "journal");
        // The registry's "French" is complete on disk, so it stays as written.
        EXPECT_EQ(game.Language, e.edition == TVEdition::Full ? "French" : std::string(e.language));
    }
    EXPECT_FALSE(installation.Record(TVEdition::Dvd).Installed);
    EXPECT_FALSE(installation.Record(TVEdition::None).Installed);
}

TEST_F(GameInstallationTest, MissingValuesFallBackToTheDefaultFolders)
{
    // A 32-bit prefix: one Program Files, keys without Wow6432Node.
    MakePrefix({.win64 = false});
    WriteGameData(dir, Installed("Vidi IV - Vantorhune") / "data", {"english"});
    // No language folders at all: data.m4b and sound.m4b in the data folder itself are enough for
    // the short demo to count as installed.
    WriteGameData(dir, Installed("Vidi IV - Vantorhune Demo") / "data", {});
    fs::create_directories(Installed("Vidi IV - Vantorhune") / "bin");
    fs::create_directories(Installed("Vidi IV - Vantorhune Demo") / "system");
    writer->System().Key(std::string(kFullEditionKey)).Dword("Product_Path", 7);  // not a string: the default
    // Asking for the key is enough to create it. It has no values, so the product and system
    // folders both come from the defaults.
    writer->System().Key(std::string(kShortDemoKey));
    auto sources = Sources();
    TGameInstallation installation(sources);
    // Bits 4 and 1 without 2: the long demo has neither a key nor files here.
    EXPECT_EQ(installation.GetInstalledEditions(), 4 | 1);
    EXPECT_TRUE(fs::equivalent(installation.Record(TVEdition::Full).SystemFolder,
                               Installed("Vidi IV - Vantorhune") / "bin"));
    // Without "Product_Language" the empty name is scored like any other, and
    // the sound folder itself holds both files.
    EXPECT_EQ(installation.Record(TVEdition::Full).Language, "");
    EXPECT_TRUE(fs::equivalent(installation.Record(TVEdition::ShortDemo).SystemFolder,
                               Installed("Vidi IV - Vantorhune Demo") / "system"));
}

TEST_F(GameInstallationTest, BrokenKeysMakeTheEditionUnavailableNeverTheWorkingFolder)
{
    // Each row breaks one value and leaves the others at their defaults. "Games\Vidi" has no drive
    // letter, "Q:" is a drive the prefix does not have, and %NOT_SET% is a variable without a
    // value. The last row gives a path that resolves well but leads to a folder that does not
    // exist.
    const struct {
        const char* productPath;  // nullptr: the default
        const char* systemPath;   // nullptr: the default
        const char* gameIni;      // nullptr: none
        const char* note;         // what the log says; nullptr: nothing but "no data.m4b"
    } cases[] = {
        {"Games\\Vidi", nullptr, nullptr, "has no place on this machine"},
        {"%NOT_SET%\\Vidi", nullptr, nullptr, "cannot be expanded"},
        {nullptr, "Q:\\Vidi\\bin", nullptr, "has no place on this machine"},
        // An empty folder is the system folder, which holds no data.m4b here.
        {nullptr, nullptr, "[path]\ngamedatabin=\n", nullptr},
        {nullptr, nullptr, "[path]\nsavegame=\\\\server\\saves\n", "has no full path"},
        {nullptr, nullptr, "[path]\ngamedatabin=Q:\\data\n", "has no place on this machine"},
        {nullptr, nullptr, "[path]\ngamedatabin=/exedir/../nothing here/\n", nullptr},
    };
    for (const auto& c : cases) {
        // Every row gets its own folder and prefix in place of the fixture's, so the values and
        // the game.ini of one row cannot leak into the next.
        testkit::TempDir caseDir;
        testkit::WinePrefixWriter prefix(caseDir / "prefix");
        const fs::path product = prefix.ProgramFilesFolder() / "DORAZUD" / "Vidi IV - Vantorhune";
        // The default folders hold a complete game in every row. If a broken value quietly fell
        // back to its default, the edition would be found and the checks below would fail; this is
        // what tells a missing value from a broken one.
        WriteGameData(caseDir, product / "data", {"english"});
        fs::create_directories(product / "bin");
        if (c.gameIni != nullptr)
            caseDir.WriteFile(fs::relative(product / "bin" / "game.ini", caseDir.Path()).string(), c.gameIni);
        auto& key = prefix.System().Key("Software\\Wow6432Node\\DORAZUD\\Vidi IV - Vantorhune\\1");
        if (c.productPath != nullptr) {
            // The type of the registry value has to fit the text: variables between percent signs
            // are expanded in an expandable string, while a plain string is taken literally.
            // Writing the %NOT_SET% row as a plain string would test something else.
            if (std::string_view(c.productPath).find('%') != std::string_view::npos)
                key.ExpandString("Product_Path", c.productPath);
            else
                key.String("Product_Path", c.productPath);
        }
        if (c.systemPath != nullptr)
            key.String("System_Path", c.systemPath);
        TVInstallationSources sources;
        std::vector<std::string> problems;
        sources.prefix = win::TVWinePrefix::Open(prefix.Write(), problems);
        TGameInstallation installation(sources);
        const TVGame& full = installation.Record(TVEdition::Full);
        EXPECT_FALSE(full.Installed) << c.gameIni;
        EXPECT_FALSE(installation.RunFlag());
        // A failed edition leaves these folders empty instead of half filled. For the row with the
        // server path this means that a bad savegame folder alone also takes away a data folder
        // that could have been used.
        EXPECT_TRUE(full.DataFolder.empty() && full.SavegameFolder.empty());
        // Rows without a note demand an empty list: settings that are well formed but lead to a
        // folder without data.m4b are no reason for a note when the edition comes from the
        // registry.
        if (c.note != nullptr)
            EXPECT_TRUE(HasNote(installation, c.note)) << c.note;
        else
            EXPECT_TRUE(installation.Notes().empty());
    }
}

TEST_F(GameInstallationTest, GameDscAndGameIniRules)
{
    const fs::path product = Installed("Vidi IV - Vantorhune");
    const fs::path bin = product / "bin";
    const auto binText = fs::relative(bin, dir.Path()).string();
    // Each row gives the files in the system folder and the three folders expected from them.
    // "/exedir/" stands for the system folder bin, so "/exedir/../data/" is bin/../data, which is
    // product/data. In the same way "..\mine" becomes product/mine.
    const struct {
        const char* gameDsc;  // nullptr: none
        const char* settingsName;
        const char* settings;  // nullptr: none
        fs::path data, sound, save;
    } cases[] = {
        // No settings file: beside the system folder.
        {nullptr, "game.ini", nullptr, product / "data", product / "data", product / "save"},
        // game.ini, its "/exedir/" in any case, quotes, a relative folder taken from the system folder.
        {nullptr, "Game.ini", "[Path]\ngamedatabin=/EXEDIR/../data/\nsound = \"/exedir/../snd/\"\nsavegame=..\\mine\n",
         product / "data", product / "snd", product / "mine"},
        // game.dsc names the settings file.
        {"{platform\n {preferences_files\n  general (\"/exedir/prefs/general.ini\")\n }\n}\n", "prefs/general.ini",
         "[path]\nsavegame=/exedir/../dsc/\n", product / "data", product / "data", product / "dsc"},
        // game.dsc naming a file that is not there: game.ini.
        {"{platform\n {preferences_files\n  general (\"/exedir/missing.ini\")\n }\n}\n", "game.ini",
         "[path]\nsavegame=/exedir/../ini/\n", product / "data", product / "data", product / "ini"},
        // game.dsc without the entry, or one that cannot be read: game.ini.
        {"{platform\n}\n", "game.ini", "[path]\nsavegame=/exedir/../ini/\n", product / "data", product / "data",
         product / "ini"},
        {"{platform\n {preferences_files\n  general (1-)\n }\n}\n", "game.ini", "[path]\nsavegame=/exedir/../ini/\n",
         product / "data", product / "data", product / "ini"},
        // A settings file of junk: every folder by its default.
        {nullptr, "Game.ini", "\xFF\xFE[path\n=\n\x01gamedatabin\n", product / "data", product / "data", product / "save"},
    };
    WriteGameData(dir, product / "data", {"english"});
    // A second complete folder, for the row that sends the sound to "snd" while the data stays in
    // "data". The two must differ, or a mix-up of the fields would go unseen.
    WriteGameData(dir, product / "snd", {"english"});
    writer->System().Key("Software\\Wow6432Node\\DORAZUD\\Vidi IV - Vantorhune\\1");
    // One set of sources serves all rows, since just the files in bin change. The installation is
    // constructed anew in each pass and so reads game.dsc and the settings file again.
    auto sources = Sources();
    for (const auto& c : cases) {
        // Clears what the row before has left. A game.dsc or game.ini that stayed behind would
        // decide the folders of a row that is meant to have none.
        fs::remove_all(bin);
        fs::create_directories(bin);
        if (c.gameDsc != nullptr)
            dir.WriteFile(binText + "/game.dsc", c.gameDsc);
        if (c.settings != nullptr)
            dir.WriteFile(binText + "/" + c.settingsName, c.settings);
        TGameInstallation installation(sources);
        const TVGame& game = installation.Record(TVEdition::Full);
        ASSERT_TRUE(game.Installed) << c.settingsName;
        // The record reaches the folders through the prefix's drive link.
        EXPECT_EQ(fs::weakly_canonical(game.DataFolder), fs::weakly_canonical(c.data)) << c.settingsName;
        EXPECT_EQ(fs::weakly_canonical(game.SoundFolder), fs::weakly_canonical(c.sound)) << c.settingsName;
        // The savegame folders of the table are not created by the test. weakly_canonical resolves
        // links and ".." as far as the path exists and keeps the rest, whereas fs::equivalent
        // reports an error when neither path exists.
        EXPECT_EQ(fs::weakly_canonical(game.SavegameFolder), fs::weakly_canonical(c.save)) << c.settingsName;
    }
}

TEST_F(GameInstallationTest, AnEmptyFolderInTheSettingsIsTheGamesWorkingFolder)
{
    // The field stays as it was, empty: to the game its working folder, the
    // system folder it runs from. The edition is installed when its data
    // archive is found there.
    const fs::path product = Installed("Vidi IV - Vantorhune");
    const fs::path bin = product / "bin";
    const auto binText = fs::relative(bin, dir.Path()).string();
    WriteGameData(dir, product / "data", {"english"});
    writer->System().Key("Software\\Wow6432Node\\DORAZUD\\Vidi IV - Vantorhune\\1");
    auto sources = Sources();
    // Each row leaves one or more settings out and one empty, which are different things: a
    // missing "sound" gives product/data, while "sound=" gives bin.
    const struct {
        const char* settings;
        fs::path data, sound, save;
    } cases[] = {
        {"[path]\nsound=\n", product / "data", bin, product / "save"},
        {"[path]\nsavegame=\n", product / "data", product / "data", bin},
        {"[path]\ngamedatabin=\nsound=/exedir/../data/\n", bin, product / "data", product / "save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        fs::remove_all(bin);
        dir.WriteFile(binText + "/game.ini", c.settings);
        // Needed by the last row, whose data folder is bin itself; without this file that edition
        // would not be installed. WriteFile also creates bin again after it was removed above.
        dir.WriteFile(binText + "/data.m4b", "m4b");
        TGameInstallation installation(sources);
        const TVGame& game = installation.Record(TVEdition::Full);
        ASSERT_TRUE(game.Installed);
        EXPECT_TRUE(installation.Notes().empty());
        EXPECT_EQ(fs::weakly_canonical(game.DataFolder), fs::weakly_canonical(c.data));
        EXPECT_EQ(fs::weakly_canonical(game.SoundFolder), fs::weakly_canonical(c.sound));
        EXPECT_EQ(fs::weakly_canonical(game.SavegameFolder), fs::weakly_canonical(c.save));
    }
}

TEST_F(GameInstallationTest, WindowsFiveKeepsSavegamesInMyDocuments)
{
    // The major version alone decides: 5.0, 5.1 and 5.2 use the documents folder, while 4.0 below
    // and 6.0 and 10.0 above use "save". A test for "5 or lower" or "5 or higher" would fail on
    // one of the outer rows.
    const struct {
        unsigned major, minor;
        bool documents;
    } versions[] = {{5, 0, true}, {5, 1, true}, {5, 2, true}, {4, 0, false}, {6, 0, false}, {10, 0, false}};
    for (const auto& v : versions) {
        testkit::TempDir caseDir;
        // The Windows version is fixed when the writer is made, so each version needs a prefix of
        // its own.
        testkit::WinePrefixWriter prefix(caseDir / "prefix", {.major = v.major, .minor = v.minor});
        for (std::string_view name : {"Vidi IV - Vantorhune", "Vidi IV - Vantorhune Long Demo", "Vidi IV - Vantorhune Demo"}) {
            WriteGameData(caseDir, prefix.ProgramFilesFolder() / "DORAZUD" / name / "data", {"english"});
            prefix.System().Key("Software\\Wow6432Node\\DORAZUD\\" + std::string(name) + "\\1");
        }
        TVInstallationSources sources;
        std::vector<std::string> problems;
        sources.prefix = win::TVWinePrefix::Open(prefix.Write(), problems);
        TGameInstallation installation(sources);
        ASSERT_EQ(installation.GetInstalledEditions(), 7);
        const auto& full = installation.Record(TVEdition::Full);
        const auto& longDemo = installation.Record(TVEdition::LongDemo);
        const auto& shortDemo = installation.Record(TVEdition::ShortDemo);
        if (v.documents) {
            // Compares the spelled path, unlike the tests that resolve links first: the record
            // must go through the prefix's "c:" entry. The folder name then differs between the
            // full edition and the long demo, so the two never share their savegames.
            EXPECT_EQ(full.SavegameFolder.parent_path(), prefix.Root() / "dosdevices" / "c:" / "users" / "player" / "Documents");
            EXPECT_EQ(full.SavegameFolder.filename(), "vidi4-vantorhune savegames");
            EXPECT_EQ(longDemo.SavegameFolder.filename(), "vidi4-vantorhunedemo savegames");
        } else {
            EXPECT_EQ(full.SavegameFolder.filename(), "save");
            EXPECT_EQ(longDemo.SavegameFolder.filename(), "save");
        }
        // The short demo always keeps its game.ini folder.
        EXPECT_EQ(shortDemo.SavegameFolder.filename(), "save");
        for (const TVGame* game : {&full, &longDemo, &shortDemo})
            EXPECT_EQ(game->JournalFolder, game->SavegameFolder / "journal");
    }
}

TEST(ChooseLanguage, PrefersCompleteFolders)
{
    // The rows together fix the ranking. What a folder holds counts first: both files, then
    // data.m4b alone, then sound.m4b alone. Among folders that hold the same, the given language
    // wins, then the system's, then a fixed order. In the first row "french" is given but has no
    // sound.m4b, so the complete "english" is chosen.
    const struct {
        std::vector<std::string> complete, dataOnly, soundOnly;
        bool filesInFolder;  // data.m4b and sound.m4b directly in the sound folder
        std::string given;
        std::uint16_t system;
        std::string chosen;
    } cases[] = {
        {{"english"}, {"french"}, {}, false, "french", 0x0409, "english"},   // a complete folder beats an incomplete given one
        {{"german", "english"}, {}, {}, false, "french", 0x0407, "german"},  // the system's, when complete
        {{"english", "german"}, {}, {}, false, "german", 0x0409, "german"},  // a complete given one stays
        {{"spanish", "dutch"}, {}, {}, false, "", 0x0409, "dutch"},          // the fixed order
        {{}, {"french"}, {"italian"}, false, "french", 0x0410, "french"},    // given data beats system sound
        {{}, {"spanish"}, {"italian"}, false, "", 0x0409, "spanish"},       // data only before sound only
        {{}, {}, {"italian"}, false, "german", 0x0410, "italian"},
        {{}, {}, {"german"}, false, "", 0x0409, "german"},
        {{}, {}, {}, false, "klingon", 0x0409, "klingon"},                   // nothing anywhere: as given
        {{}, {}, {}, true, "", 0x0409, ""},                                  // the sound folder itself is complete
    };
    for (const auto& c : cases) {
        testkit::TempDir dir;
        // Made in advance so that the row without any files still passes a folder that exists.
        fs::create_directories(dir / "sound");
        if (c.filesInFolder) {
            dir.WriteFile("sound/data.m4b", "x");
            dir.WriteFile("sound/sound.m4b", "x");
        }
        for (const auto& l : c.complete) {
            dir.WriteFile("sound/" + l + "/data.m4b", "x");
            dir.WriteFile("sound/" + l + "/sound.m4b", "x");
        }
        for (const auto& l : c.dataOnly)
            dir.WriteFile("sound/" + l + "/data.m4b", "x");
        for (const auto& l : c.soundOnly)
            dir.WriteFile("sound/" + l + "/sound.m4b", "x");
        // An empty given name means the sound folder itself, as appending nothing to the path
        // leaves it unchanged. That is why the last row, with both files directly in the folder,
        // expects an empty result and not the system's language.
        EXPECT_EQ(ChooseLanguage(dir / "sound", c.given, c.system), c.chosen) << c.given;
    }
}

TEST_F(GameInstallationTest, TheDvdIsOneDriveWithFoldersAndLanguage)
{
    // Builds a disc and adds it to the fixture's drives. The folders and the language's SOUND.M4B
    // are in capitals, so finding them needs a search that ignores case. The language folder holds
    // no data.m4b, which shows that the sound archive alone is enough on a DVD.
    auto makeDvd = [&](std::string_view name, std::vector<std::string> languages, std::string_view fileSystem) {
        const fs::path root = dir / "media" / name;
        WriteGameData(dir, root / "COMMON" / "DATA", {});
        for (const auto& language : languages)
            dir.WriteFile(fs::relative(root / "COMMON" / "DATA" / language / "SOUND.M4B", dir.Path()).string(), "x");
        drives.push_back({root, "/dev/sr0", std::string(fileSystem), win::DriveTypeOf(fileSystem)});
    };
    // The order of these calls is the order of the drives, and the first acceptable one wins.
    // "fixed-copy" fails by its file system and "no-language" by its missing language folder, so
    // "first" is taken and "second" is never reached although it would do.
    makeDvd("fixed-copy", {"english"}, "ext4");   // not a DVD drive
    makeDvd("no-language", {}, "iso9660");        // not accepted
    makeDvd("first", {"french"}, "iso9660");
    makeDvd("second", {"english"}, "udf");
    auto sources = Sources();
    TGameInstallation installation(sources);
    ASSERT_TRUE(installation.RunFlag());
    // The DVD has no bit in the mask: it can be played, as RunFlag says, while no edition counts
    // as installed.
    EXPECT_EQ(installation.GetInstalledEditions(), 0);
    // Kept as a reference on purpose, because the checks after FollowDvdTo read the changed
    // folders through it. A copy would still show the old ones.
    const TVGame& dvd = installation.Record(TVEdition::Dvd);
    ASSERT_TRUE(dvd.Installed);
    EXPECT_EQ(dvd.DataFolder, dir / "media" / "first" / "COMMON" / "DATA");
    EXPECT_EQ(dvd.SoundFolder, dvd.DataFolder);
    EXPECT_EQ(dvd.Language, "french");
    EXPECT_EQ(installation.DvdRoot(), dir / "media" / "first");
    EXPECT_TRUE(dvd.SavesAllowed);
    // The DVD cannot be written to, and its savegames go to the documents folder even though this
    // prefix has the default Windows version, under which an installed edition uses "save".
    EXPECT_EQ(dvd.SavegameFolder.filename(), "vidi4-vantorhune savegames");
    EXPECT_EQ(dvd.JournalFolder, dvd.SavegameFolder / "journal");
    EXPECT_TRUE(HasNote(installation, "no language folder"));

    EXPECT_TRUE(installation.IsDVDPresent());
    // IsDVDPresent looks at the disk at each call. Removing data.m4b changes its answer on the
    // same object, with no new search.
    fs::remove(dir / "media" / "first" / "COMMON" / "DATA" / "data.m4b");
    EXPECT_FALSE(installation.IsDVDPresent());

    // Mounted again under another folder: the record follows the disc, not a
    // folder without the game.
    EXPECT_FALSE(installation.FollowDvdTo(dir / "media" / "fixed-copy" / "nothing"));
    EXPECT_EQ(installation.DvdRoot(), dir / "media" / "first");
    // The new mount spells its folders in small letters, so the record has to look the names up
    // again and cannot just swap the root in the old path.
    WriteGameData(dir, dir / "media" / "first1" / "common" / "data", {"french"});
    EXPECT_TRUE(installation.FollowDvdTo(dir / "media" / "first1"));
    EXPECT_EQ(installation.DvdRoot(), dir / "media" / "first1");
    EXPECT_EQ(dvd.DataFolder, dir / "media" / "first1" / "common" / "data");
    EXPECT_EQ(dvd.SoundFolder, dvd.DataFolder);
    EXPECT_TRUE(installation.IsDVDPresent());
}

TEST_F(GameInstallationTest, TheDvdIsNotScannedWhenAnEditionIsInstalled)
{
    // A disc that would be accepted on its own, with a proper drive type and a complete language.
    // The record can therefore stay empty only because the short demo was found first.
    WriteGameData(dir, dir / "media" / "dvd" / "common" / "data", {"english"});
    drives.push_back({dir / "media" / "dvd", "/dev/sr0", "iso9660", win::TVDriveType::CdRom});
    WriteGameData(dir, Installed("Vidi IV - Vantorhune Demo") / "data", {});
    writer->System().Key("Software\\Wow6432Node\\DORAZUD\\Vidi IV - Vantorhune Demo\\1");
    auto sources = Sources();
    TGameInstallation installation(sources);
    EXPECT_EQ(installation.GetInstalledEditions(), 1);
    EXPECT_FALSE(installation.Record(TVEdition::Dvd).Installed);
    EXPECT_FALSE(installation.IsDVDPresent());
}

TEST(GameInstallation, DvdWithoutAPrefixSavesBelowXdgDocuments)
{
    testkit::TempDir dir;
    WriteGameData(dir, dir / "dvd" / "common" / "data", {"german"});
    TVInstallationSources sources;
    sources.drives.push_back({dir / "dvd", "/dev/sr0", "udf", win::TVDriveType::CdRom});
    // Without a prefix and without a fallback there is no place for the savegames. The disc is
    // complete, yet the program may not run, and a note gives the reason.
    TGameInstallation withoutDocuments(sources);
    EXPECT_FALSE(withoutDocuments.RunFlag());
    EXPECT_TRUE(HasNote(withoutDocuments, "My Documents cannot be found"));

    fs::create_directories(dir / "Documents");
    sources.documentsFallback = dir / "Documents";
    TGameInstallation installation(sources);
    ASSERT_TRUE(installation.RunFlag());
    EXPECT_EQ(installation.Record(TVEdition::Dvd).SavegameFolder, dir / "Documents" / "vidi4-vantorhune savegames");
    EXPECT_EQ(installation.Record(TVEdition::Dvd).Language, "german");
}

TEST(GameInstallation, NothingFoundMeansTheProgramCannotRun)
{
    TVInstallationSources sources;
    TGameInstallation installation(sources);
    EXPECT_FALSE(installation.RunFlag());
    EXPECT_EQ(installation.GetInstalledEditions(), 0);
    // With nothing current, Current() is a null pointer that callers must check. The getters below
    // return empty values in this state, so they can be called without that check.
    EXPECT_EQ(installation.Current(), nullptr);
    // Choosing an edition that is not installed is refused, and Edition() stays at None.
    EXPECT_FALSE(installation.SetCurrent(TVEdition::Full));
    EXPECT_EQ(installation.Edition(), TVEdition::None);
    EXPECT_TRUE(installation.GetSavegameFolder().empty());
    EXPECT_TRUE(installation.GetLanguage().empty());
}

TEST_F(GameInstallationTest, ManualFolderTakesThePlaceOfItsEditionsKey)
{
    // A copy outside the prefix, and a registry key for the full edition that points nowhere.
    const fs::path copy = dir / "games" / "Vidi4";
    WriteGameData(dir, copy / "data", {"english"});
    dir.WriteFile("games/Vidi4/data/video_8.m4b", "m4b");  // of the full edition only
    fs::create_directories(copy / "Bin");
    writer->System()
        .Key("Software\\Wow6432Node\\DORAZUD\\Vidi IV - Vantorhune\\1")
        .String("Product_Path", "C:\\nowhere");
    WriteGameData(dir, Installed("Vidi IV - Vantorhune Long Demo") / "data", {"english"});
    writer->System().Key("Software\\Wow6432Node\\DORAZUD\\Vidi IV - Vantorhune Long Demo\\1");
    // The third field names where the setting came from. It is used for the text of notes, as the
    // missing folder in ManualFolderLayouts shows.
    manual = TVManualInstallation{copy, std::nullopt, "VANTORHUNE_GAME"};
    auto sources = Sources();
    TGameInstallation installation(sources);
    // 4 comes from the folder named by hand and 2 from the registry. The manual folder replaces
    // the key of its own edition, here a broken one, and leaves the other editions to be found as
    // usual.
    EXPECT_EQ(installation.GetInstalledEditions(), 4 | 2);
    const TVGame& full = installation.Record(TVEdition::Full);
    // Plain comparison works here, because a folder named by hand is used as given and does not
    // pass through the prefix's drive link. "Bin" below also keeps its capital letter from the
    // disk.
    EXPECT_EQ(full.ProductFolder, copy);
    EXPECT_EQ(full.SystemFolder, copy / "Bin");
    EXPECT_EQ(full.DataFolder, copy / "data");
    EXPECT_EQ(full.SavegameFolder, copy / "save");
    EXPECT_TRUE(installation.SetCurrent(TVEdition::Full));
    EXPECT_EQ(installation.GetSystemFolder(), copy / "Bin");
    EXPECT_EQ(installation.GetLanguage(), "english");
    EXPECT_EQ(installation.GetJournalFolder(), copy / "save" / "journal");
    EXPECT_EQ(installation.Edition(), TVEdition::Full);
    // A failed change keeps the edition chosen before; it does not fall back to None.
    EXPECT_FALSE(installation.SetCurrent(TVEdition::ShortDemo));
    EXPECT_EQ(installation.Edition(), TVEdition::Full);
}

TEST(GameInstallation, ManualFolderLayouts)
{
    // Rows that expect None must give a note, since HasNote takes a string_view and one cannot be
    // made from a null pointer. In the others the edition follows from the video archive (8 or 5
    // for the full edition, 4 for the long demo), from a "system" folder, or from the edition
    // told.
    const struct {
        const char* systemFolder;  // created below the named folder ("" : the folder itself)
        const char* settingsFile;  // in the system folder, or nullptr
        std::optional<TVEdition> told;
        const char* video;         // a video archive beside data.m4b, or nullptr
        TVEdition expected;  // None: nothing found
        const char* note;
    } cases[] = {
        {"bin", nullptr, std::nullopt, "video_8.m4b", TVEdition::Full, nullptr},
        {"bin", nullptr, std::nullopt, "video_4.m4b", TVEdition::LongDemo, nullptr},
        {"system", nullptr, std::nullopt, nullptr, TVEdition::ShortDemo, nullptr},
        // "Edition=" where nothing else tells.
        {"bin", nullptr, TVEdition::LongDemo, nullptr, TVEdition::LongDemo, nullptr},
        {"", "game.ini", std::nullopt, "video_5.m4b", TVEdition::Full, nullptr},
        {"", nullptr, std::nullopt, nullptr, TVEdition::None, "neither a \"bin\" nor a \"system\" folder"},
        {"bin", "game.ini", std::nullopt, nullptr, TVEdition::None, "holds no data.m4b"},
        {"bin", nullptr, std::nullopt, nullptr, TVEdition::None, "add \"Edition=\""},
    };
    for (const auto& c : cases) {
        testkit::TempDir dir;
        // With an empty systemFolder the named folder is the system folder itself: dir/vidi/bin,
        // with the data in dir/vidi/data. Otherwise a product folder is named: dir/vidi/copy, with
        // the system folder dir/vidi/copy/bin and the data in dir/vidi/copy/data.
        const fs::path named = dir / "vidi" / (std::string(c.systemFolder).empty() ? "bin" : "copy");
        const fs::path system = std::string(c.systemFolder).empty() ? named : named / c.systemFolder;
        fs::create_directories(system);
        // Where nothing should be found, game.ini sends the data to a folder that does not exist,
        // which gives the "holds no data.m4b" note. In the row expecting the full edition the file
        // is empty, and its mere presence marks the named folder as a system folder.
        const std::string gameIni = c.expected == TVEdition::None ? "[path]\ngamedatabin=/exedir/../empty/\n" : "";
        if (c.settingsFile != nullptr)
            dir.WriteFile(fs::relative(system / c.settingsFile, dir.Path()).string(), gameIni);
        WriteGameData(dir, system.parent_path() / "data", {"english"});
        if (c.video != nullptr)
            dir.WriteFile(fs::relative(system.parent_path() / "data" / c.video, dir.Path()).string(), "m4b");
        TVInstallationSources sources;
        sources.manual = TVManualInstallation{named, c.told, "config.ini"};
        TGameInstallation installation(sources);
        if (c.expected == TVEdition::None) {
            EXPECT_EQ(installation.GetInstalledEditions(), 0) << c.note;
            EXPECT_TRUE(HasNote(installation, c.note)) << c.note;
        } else {
            EXPECT_TRUE(installation.Record(c.expected).Installed) << c.systemFolder;
            EXPECT_EQ(installation.Record(c.expected).SystemFolder, system);
        }
    }

    TVInstallationSources missing;
    missing.manual = TVManualInstallation{"/no/such/folder", std::nullopt, "VANTORHUNE_GAME"};
    TGameInstallation installation(missing);
    EXPECT_FALSE(installation.RunFlag());
    EXPECT_TRUE(HasNote(installation, "/no/such/folder (VANTORHUNE_GAME) does not exist"));
}

TEST(GameInstallation, ACopiedInstallationIsToldByWhatItHolds)
{
    // Whole sample installations, named by their folder or by their system
    // folder, with no "Edition=" or a wrong one: the archives tell.
    const struct {
        testkit::SampleEdition sample;
        TVEdition expected;
        std::uint8_t mask;
    } editions[] = {
        {testkit::SampleEdition::Full, TVEdition::Full, 4},
        {testkit::SampleEdition::LongDemo, TVEdition::LongDemo, 2},
        {testkit::SampleEdition::ShortDemo, TVEdition::ShortDemo, 1},
    };
    for (const auto& e : editions) {
        testkit::TempDir dir;
        testkit::SampleInstallationOptions options;
        options.edition = e.sample;
        const testkit::SampleInstallation sample = testkit::WriteSampleInstallation(dir / "sample", options);
        // Without the videos, the start template still tells the full
        // edition from the long demo.
        for (int i = 1; i <= 8; ++i)
            fs::remove(sample.data / ("video_" + std::to_string(i) + ".m4b"));
        // Always differs from the expected edition: the full one is told to be the short demo, and
        // both demos are told to be the full one.
        const TVEdition wrong = e.expected == TVEdition::Full ? TVEdition::ShortDemo : TVEdition::Full;
        for (const fs::path& named : {sample.product, sample.system}) {
            // Two ways to name the folder times two settings make four runs per sample. What is
            // told must not matter in any of them.
            for (std::optional<TVEdition> told : {std::optional<TVEdition>(), std::optional<TVEdition>(wrong)}) {
                SCOPED_TRACE(named.string() + (told ? " with a wrong edition" : ""));
                TVInstallationSources sources;
                sources.manual = TVManualInstallation{named, told, "config.ini"};
                TGameInstallation installation(sources);
                EXPECT_TRUE(installation.Record(e.expected).Installed);
                EXPECT_EQ(installation.Record(e.expected).SystemFolder, sample.system);
                EXPECT_EQ(installation.Record(e.expected).DataFolder, sample.data);
                // Comparing the whole mask also shows that the wrongly told edition was not
                // recorded beside the right one.
                EXPECT_EQ(installation.GetInstalledEditions(), e.mask);
            }
        }
    }
}

TEST(GameInstallation, ManualSettingFromEnvironmentBeforeConfig)
{
    testkit::TempDir dir;
    const auto config = dir.WriteFile("config.ini", "[Game]\nFolder=/from/config\nEdition=ShortDemo\n");
    using win::FixedEnvironment;
    auto fromEnv = FindManualInstallation(FixedEnvironment({{"VANTORHUNE_GAME", "/from/env"}}), config);
    ASSERT_TRUE(fromEnv);
    EXPECT_EQ(fromEnv->folder, "/from/env");
    // The two places are not mixed: a folder from the environment does not take up the
    // "Edition=ShortDemo" that the config file holds for its own folder.
    EXPECT_EQ(fromEnv->edition, std::nullopt);
    // A variable that is set but empty counts as not set, so the config file is asked.
    auto fromConfig = FindManualInstallation(FixedEnvironment({{"VANTORHUNE_GAME", ""}}), config);
    ASSERT_TRUE(fromConfig);
    EXPECT_EQ(fromConfig->folder, "/from/config");
    EXPECT_EQ(fromConfig->edition, TVEdition::ShortDemo);
    EXPECT_FALSE(FindManualInstallation(FixedEnvironment({}), std::nullopt));
    // A config file that does not exist is the same as none: the result is empty and nothing is
    // thrown.
    EXPECT_FALSE(FindManualInstallation(FixedEnvironment({}), dir / "missing.ini"));
    // Names are matched without regard to case but must be complete. "demo" could mean either demo
    // and gives no edition.
    EXPECT_EQ(EditionFromName("LONGDEMO"), TVEdition::LongDemo);
    EXPECT_EQ(EditionFromName("demo"), std::nullopt);
}

TEST(GameInstallation, SourcesFromTheMachine)
{
    testkit::TempDir dir;
    testkit::WinePrefixWriter prefix(dir / "prefix");
    WriteGameData(dir, prefix.ProgramFilesFolder() / "DORAZUD" / "Vidi IV - Vantorhune" / "data", {"english"});
    prefix.System().Key("Software\\Wow6432Node\\DORAZUD\\Vidi IV - Vantorhune\\1");
    // The reader opens the prefix from disk by the WINEPREFIX path, so the files must be written
    // before ReadInstallationSources is called.
    prefix.Write();
    // One line in the form of a Linux mount table: device, mount folder, file system, options and
    // two numbers. The iso9660 entry becomes the single drive expected below.
    const auto mounts = dir.WriteFile("mounts", "/dev/sr0 /media/dvd iso9660 ro 0 0\n");
    auto env = win::FixedEnvironment({{"WINEPREFIX", (dir / "prefix").string()}, {"HOME", dir.Path().string()},
                                      {"LANG", "de_DE.UTF-8"}});
    auto sources = ReadInstallationSources(env, std::nullopt, mounts);
    ASSERT_TRUE(sources.prefix);
    ASSERT_EQ(sources.drives.size(), 1u);
    // "de_DE.UTF-8" is turned into the Windows language id 0x0407, the one for which the
    // ChooseLanguage test expects "german".
    EXPECT_EQ(sources.systemLanguageId, 0x0407);
    // No documents folder was set up in this home, so the home folder itself is the fallback.
    EXPECT_EQ(sources.documentsFallback, dir.Path());
    EXPECT_FALSE(sources.manual);
    TGameInstallation installation(sources);
    EXPECT_EQ(installation.GetInstalledEditions(), 4);

    // A home without ~/.wine has no prefix, and says nothing about it.
    auto bare = ReadInstallationSources(win::FixedEnvironment({{"HOME", (dir / "empty").string()}}), std::nullopt,
                                        dir / "no-mounts");
    EXPECT_FALSE(bare.prefix);
    EXPECT_TRUE(bare.drives.empty());
}

}  // namespace
}  // namespace vt
