/*
 * Runs the program's start-up against temporary folders, a made-up environment and a recorder for
 * message boxes, and checks the outcome, the log and what exists in the Services record. StartUp
 * refuses an unsuitable system first, then checks the required file, and only then makes the event
 * registry and looks for the installation; a stop at either of the first two leaves the record
 * empty. Where it returns Run, some tests go on to select an edition as the main window would,
 * which mounts the archives. The rule for when the file check runs is also tested by itself, as is
 * finding the program's folder.
 */
#include "app/model/startup.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/model/edition_mounts.h"
#include "core/log.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Overlapping matches count too, because the search resumes one character after the last hit: "aa"
// is found twice in "aaa". The tests use it to prove that a line was logged exactly once.
std::size_t Count(const std::string& text, std::string_view part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The member order matters: program is built from dir, and services comes last so that it is
// destroyed while the boxes and the diagnostics stream still exist.
class StartUpTest : public ::testing::Test {
protected:
    enum class Extras { Nowhere, BesideTheProgram, InShare };

    // The state and config folders are left unmade, so a test starts without a config.ini and
    // start-up has to make the log's folder itself. WINEPREFIX is absent until UseSample sets it.
    void SetUp() override
    {
        variables = {{"HOME", (dir / "home").string()},
                     {"XDG_STATE_HOME", (dir / "state").string()},
                     {"XDG_CONFIG_HOME", (dir / "config").string()}};
        fs::create_directories(dir / "home");
        fs::create_directories(program);
    }

    void UseSample() { variables["WINEPREFIX"] = testkit::WriteSampleInstallation(dir / "sample").prefix.string(); }
    void PlaceExtras(Extras where)
    {
        const auto bytes = testkit::WriteExtrasArchive();
        if (where == Extras::BesideTheProgram)
            dir.WriteFile("usr/bin/extras.m4b", bytes);
        if (where == Extras::InShare)
            dir.WriteFile("usr/share/vantorhune-editor/extras.m4b", bytes);
    }
    // The file check asks only whether this file exists, so its content does not matter there.
    void WriteConfig() { dir.WriteFile("config/vantorhune-editor/config.ini", "[Graphics]\nFlares=1\n"); }

    // The operating system version, the draw and the installation sources keep their defaults; a
    // test overrides them on the returned value. The environment is built from variables here, so
    // the tests change the map before calling this.
    TVStartUpSettings Settings(std::vector<std::string> arguments = {})
    {
        TVStartUpSettings settings;
        settings.programFolder = program;
        settings.arguments = std::move(arguments);
        settings.environment = win::FixedEnvironment(variables);
        settings.messages = &boxes;
        settings.diagnostics = &diagnostics;
        return settings;
    }
    // A machine without CD/DVD volumes, whatever this one has mounted.
    std::function<TVInstallationSources()> NoDrives()
    {
        dir.WriteFile("mounts", "");
        // The sources are read when start-up calls this, not when it is made, so the fixture must
        // still be alive then.
        return [this] {
            auto env = win::FixedEnvironment(variables);
            return ReadInstallationSources(env, ConfigFilePath(env), dir / "mounts");
        };
    }
    std::string LogText() const { return testkit::ReadFileText(TVLog::FilePath()); }

    testkit::TempDir dir;
    const fs::path program = dir / "usr/bin";
    std::map<std::string, std::string, std::less<>> variables;
    win::TVMessageBoxRecorder boxes;
    std::ostringstream diagnostics;
    Services services;
};

TEST_F(StartUpTest, TheSamplePrefixIsFoundAndItsEditionMounted)
{
    UseSample();
    // Needed although no file check runs without arguments: selecting the edition mounts this
    // archive, and a missing one would show a box and break the empty check below.
    PlaceExtras(Extras::BesideTheProgram);
    ASSERT_EQ(StartUp(Settings(), services), TVStartUpOutcome::Run);
    EXPECT_TRUE(TVLog::IsOpen());
    EXPECT_EQ(TVLog::Level(), 3);
    EXPECT_EQ(TVLog::FilePath().parent_path(), dir / "state/vantorhune-editor/logs");
    ASSERT_TRUE(services.config && services.fileSystem && services.scene && services.cameraController);
    EXPECT_EQ(services.config->File(), dir / "config/vantorhune-editor/config.ini");

    // What the main window does next: the one installed edition is selected.
    const auto edition = StartupEdition(services.installation->GetInstalledEditions());
    ASSERT_EQ(edition, TVEdition::Full);
    TVEditionHost host;
    TVEditionSwitch editions(*services.installation, *services.fileSystem, *services.scene,
                             *services.cameraController, boxes, host, ExtrasArchivePath(program));
    editions.SelectEdition(*edition);
    EXPECT_EQ(services.installation->Edition(), TVEdition::Full);
    for (auto path : {"/common/map/w1.ini", "/common/map/w2_main.cmp", "/common/music.bin", "/readme.txt",
                      "/localization/language.txt", "/video/video_8.txt",
                      "/global/w2/z01/n020/w2z01n020.m4b"})
        EXPECT_NE(services.fileSystem->FindItem(path), nullptr) << path;
    EXPECT_TRUE(fs::is_directory(services.installation->GetSavegameFolder()));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(diagnostics.str().empty());
    const std::string log = LogText();
    EXPECT_EQ(Count(log, "--Beginning of file--"), 1u);
    EXPECT_EQ(Count(log, "ERROR"), 0u) << log;
    EXPECT_EQ(Count(log, "WARNING"), 0u) << log;

    // Frees the singletons and closes the log. The file stays readable under its old path, which
    // lets the end mark be counted afterwards.
    ShutDown(services);
    EXPECT_FALSE(TVLog::IsOpen());
    EXPECT_FALSE(services.eventRegistry || services.installation || services.config);
    EXPECT_EQ(Count(LogText(), "--End of file--"), 1u);
}

TEST_F(StartUpTest, WithoutAnyInstallationTheProgramStopsWithTheMessage)
{
    PlaceExtras(Extras::BesideTheProgram);
    // The argument forces the file check, and the archive is in place, so start-up gets past it
    // and stops at the missing installation instead.
    auto settings = Settings({"/checkfiles"});
    settings.installationSources = NoDrives();
    EXPECT_EQ(StartUp(settings, services), TVStartUpOutcome::NoGame);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const win::TVMessageBox& box = boxes.Shown()[0];
    EXPECT_EQ(box.text, "Vidi IV needs to be installed to use this application.");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.kind, win::TVMessageKind::Error);
    EXPECT_EQ(box.owner, win::TVMessageOwner::None);
    EXPECT_EQ(Count(LogText(), "ERROR: Vidi IV not found"), 1u);
    // The registry and the installation exist; nothing after them.
    EXPECT_TRUE(services.eventRegistry && services.installation);
    EXPECT_FALSE(services.scene || services.fileSystem || services.clock || services.config);
    // Shutting down must also work on a record that start-up left half filled.
    ShutDown(services);
    EXPECT_FALSE(services.eventRegistry || services.installation);
}

TEST(RequiredFileCheck, RunsForCheckfilesAndWhenSettingsAreMissingOrTheDrawSaysSo)
{
    // The columns are read in order of decision. Without arguments there is no check, even if
    // config.ini is missing. A first argument equal to /checkfiles in any case, or a missing
    // config.ini, runs it without a draw. Otherwise one draw decides, and of the values tried only
    // 1 runs it. "/checkfiles2" is not the switch: with a config.ini it falls through to the draw,
    // and 2 means no check.
    const struct {
        std::vector<std::string> arguments;
        bool configExists;
        std::uint32_t draw;
        bool runs;
        int draws;
    } cases[] = {
        {{}, false, 1, false, 0},
        {{"/checkfiles"}, true, 0, true, 0},
        {{"/CheckFiles", "more"}, true, 0, true, 0},
        {{"game.m4s"}, false, 0, true, 0},
        {{"game.m4s"}, true, 0, false, 1},
        {{"game.m4s"}, true, 1, true, 1},
        {{"game.m4s"}, true, 4, false, 1},
        {{"/checkfiles2"}, true, 2, false, 1},
    };
    for (const auto& c : cases) {
        int draws = 0;
        auto draw = [&](std::uint32_t range) {
            // The range is part of the rule, and the counter shows that a number is drawn only
            // when nothing else has decided.
            EXPECT_EQ(range, 5u);
            ++draws;
            return c.draw;
        };
        EXPECT_EQ(RequiredFileCheckRuns(c.arguments, c.configExists, draw), c.runs)
            << (c.arguments.empty() ? "" : c.arguments[0]) << c.configExists << c.draw;
        EXPECT_EQ(draws, c.draws);
    }
}

TEST_F(StartUpTest, TheRequiredFileIsCheckedWhereItIsMounted)
{
    UseSample();
    const struct {
        std::vector<std::string> arguments;
        bool config;
        Extras extras;
        std::optional<std::uint32_t> draw;  // nullopt: a fresh process's generator
        TVStartUpOutcome outcome;
    } cases[] = {
        {{"/CHECKFILES"}, true, Extras::Nowhere, {}, TVStartUpOutcome::MissingFiles},
        {{"/checkfiles"}, true, Extras::BesideTheProgram, {}, TVStartUpOutcome::Run},
        {{"/checkfiles"}, true, Extras::InShare, {}, TVStartUpOutcome::Run},
        {{"saved.m4s"}, false, Extras::Nowhere, {}, TVStartUpOutcome::MissingFiles},
        {{"saved.m4s"}, true, Extras::Nowhere, 1, TVStartUpOutcome::MissingFiles},
        // The first draw of a fresh process is 0: no check.
        {{"saved.m4s"}, true, Extras::Nowhere, {}, TVStartUpOutcome::Run},
        {{}, false, Extras::Nowhere, {}, TVStartUpOutcome::Run},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.arguments.empty() ? "" : c.arguments[0]) << " config " << c.config
                                        << " extras " << int(c.extras));
        // An archive or config.ini left by the previous row would change this row's result. The
        // program folder goes with usr and has to be made again.
        fs::remove_all(dir / "usr");
        fs::remove_all(dir / "config");
        fs::create_directories(program);
        PlaceExtras(c.extras);
        if (c.config)
            WriteConfig();
        boxes.Clear();
        Services fresh;
        auto settings = Settings(c.arguments);
        if (c.draw)
            settings.draw = [value = *c.draw](std::uint32_t) { return value; };
        ASSERT_EQ(StartUp(settings, fresh), c.outcome);
        if (c.outcome == TVStartUpOutcome::MissingFiles) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, "The following file is missing: extras.m4b\r\n");
            EXPECT_EQ(boxes.Shown()[0].caption, "Missing file");
            EXPECT_EQ(boxes.Shown()[0].kind, win::TVMessageKind::Error);
            // Earlier rows log the same line, so a count of one also shows that their text is not
            // in this start-up's log.
            EXPECT_EQ(Count(LogText(), "ERROR: missing: extras.m4b"), 1u);
            EXPECT_FALSE(fresh.eventRegistry);
            // The rest needs the singletons, which a stopped start-up never made.
            continue;
        }
        // The archive mounted is the one the check found; without a check a
        // missing one is reported by its mount.
        TVEditionHost host;
        TVEditionSwitch editions(*fresh.installation, *fresh.fileSystem, *fresh.scene, *fresh.cameraController,
                                 boxes, host, ExtrasArchivePath(program));
        editions.SelectEdition(TVEdition::Full);
        // With the archive in neither place, the path handed to the mount is the one beside the
        // program, as the message shows.
        if (c.extras == Extras::Nowhere) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text,
                      "Error loading external file \"" + (program / "extras.m4b").string() + "\": file not found");
        } else {
            EXPECT_TRUE(boxes.Shown().empty());
            EXPECT_NE(fresh.fileSystem->FindItem("/readme.txt"), nullptr);
        }
    }
}

TEST_F(StartUpTest, OnlyWindowsNT4IsRefused)
{
    UseSample();
    // Both numbers must match: {2, 4} is refused, while {1, 4} shares only the second and {2, 3}
    // and {2, 5} only the first. The last row is the version the running system reports.
    const struct {
        TVOsVersion version;
        bool refused;
    } cases[] = {
        {{2, 4}, true}, {{1, 4}, false}, {{2, 3}, false}, {{2, 5}, false}, {QueryOsVersion(), false},
    };
    EXPECT_FALSE(IsWindowsNT4(QueryOsVersion()));
    for (const auto& c : cases) {
        boxes.Clear();
        Services fresh;
        auto settings = Settings({"/checkfiles"});  // a refusal comes before the file check
        settings.osVersion = c.version;
        // No archive is placed in this test, so a version that is let through ends at the file
        // check. That is why those rows only ask for an outcome other than Incompatible.
        const auto outcome = StartUp(settings, fresh);
        if (!c.refused) {
            EXPECT_NE(outcome, TVStartUpOutcome::Incompatible);
            continue;
        }
        EXPECT_EQ(outcome, TVStartUpOutcome::Incompatible);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Vantorhune Editor is not compatible with Windows NT 4.");
        EXPECT_EQ(boxes.Shown()[0].caption, "Error");
        EXPECT_EQ(Count(LogText(), "ERROR: NT4?"), 1u);
        EXPECT_FALSE(fresh.eventRegistry);
    }
}

TEST_F(StartUpTest, ALogThatCannotBeMadeIsToldOnceAndTheProgramRunsOn)
{
    UseSample();
    // A plain file under this name keeps the log folder from being created below it.
    dir.WriteFile("state", "a file where the folder should be");
    EXPECT_EQ(StartUp(Settings(), services), TVStartUpOutcome::Run);
    EXPECT_FALSE(TVLog::IsOpen());
    EXPECT_EQ(Count(diagnostics.str(), "\n"), 1u);
    EXPECT_NE(diagnostics.str().find((dir / "state/vantorhune-editor/logs").string() + " cannot be made"),
              std::string::npos)
        << diagnostics.str();
    ShutDown(services);

    // Without a home folder there is nowhere for the log, nor for config.ini.
    variables.clear();
    // The cleared map also lost the sample's prefix; without it the start-up could stop for lack
    // of an installation rather than run on.
    variables["WINEPREFIX"] = (dir / "sample/prefix").string();
    // Emptied so that the exact comparison below sees only the second start-up's message.
    diagnostics.str("");
    Services homeless;
    EXPECT_EQ(StartUp(Settings(), homeless), TVStartUpOutcome::Run);
    EXPECT_EQ(diagnostics.str(), "vantorhune-editor: no home folder for the log; running without a log file\n");
    EXPECT_EQ(homeless.config->File(), fs::path());
}

TEST(RunningProgram, ItsFolderIsTheExecutablesFolder)
{
    // The argument must not influence the result while the system can name the running executable.
    // The check below looks for this test program by its file name, so renaming the test target
    // means changing it here too.
    const fs::path folder = RunningProgramFolder("ignored");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::exists(folder / "vt_app_model_tests"));
}

}  // namespace
}  // namespace vt
