#pragma once
// What the program does before any window exists: it opens the log, checks
// the system it runs on, its own required files and the installed game, and
// creates the engine singletons. A failed check tells the user and ends the
// program before any window is shown. Runs on the GUI thread, once.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/game_installation.h"
#include "app/model/services.h"
#include "platform/win/environment.h"
#include "platform/win/message_box.h"

namespace vt {

// The operating system's version, as far as the start-up looks at it.
struct TVOsVersion {
    std::uint32_t platformId = 2;  // 1: Windows 95/98, 2: the NT family
    std::uint32_t major = 10;
};
// The platform's answer. Linux is never the Windows NT 4 the game's systems
// refuse, so it answers as a current NT-family system does.
TVOsVersion QueryOsVersion();
// Only the platform and the major version count: NT 3.x and Windows 95 pass.
bool IsWindowsNT4(const TVOsVersion& version);

// The command-line parameter that forces the required-file check, in any case.
inline constexpr std::string_view kCheckFilesParameter = "/checkfiles";
// The files that must lie beside the program.
inline constexpr std::string_view kRequiredFiles[] = {"extras.m4b"};

enum class TVStartUpOutcome : std::uint8_t {
    Run,           // the program goes on to its windows
    Incompatible,  // Windows NT 4
    MissingFiles,  // the required-file check ran and found a file missing
    NoGame,        // no installed edition and no game DVD
};

struct TVStartUpSettings {
    // The folder of the program file (RunningProgramFolder).
    std::filesystem::path programFolder;
    // The command line after the program's name.
    std::vector<std::string> arguments;
    // The user's folders (config.ini, the log), the Wine prefix and the manual
    // installation setting come from it.
    win::TVEnvironment environment = win::ProcessEnvironment();
    // The start-up's boxes and those the log shows; not owned. Null: no boxes.
    win::TVMessageBoxes* messages = nullptr;
    TVOsVersion osVersion = QueryOsVersion();
    // The one-in-five draw; empty: the program's generator in the services,
    // which draws 0 first, as every fresh process does.
    std::function<std::uint32_t(std::uint32_t range)> draw;
    // Where the game is looked for; empty: the machine, through the environment.
    std::function<TVInstallationSources()> installationSources;
    TVEngineHosts hosts;
    // Where a log that cannot be made is reported; null: stderr.
    std::ostream* diagnostics = nullptr;
};

// Runs the start-up steps; the services hold what they created (after a
// failed game check the event registry and the installation). On NoGame and
// the other failures the program ends without a window, after ShutDown.
TVStartUpOutcome StartUp(const TVStartUpSettings& settings, Services& services);
// Frees the singletons in the shut-down order and closes the log last.
void ShutDown(Services& services);

// The log's folder: $XDG_STATE_HOME/vantorhune-editor (~/.local/state by
// default); nullopt without a home folder.
std::optional<std::filesystem::path> LogBaseFolder(const win::TVEnvironment& env);

// Whether the required-file check runs for this command line: always for
// "/checkfiles", never without a parameter; for any other first parameter
// when config.ini is missing, or else when the draw in 0..4 gives 1.
bool RequiredFileCheckRuns(std::span<const std::string> arguments, bool configFileExists,
                           const std::function<std::uint32_t(std::uint32_t range)>& draw);
// The required files that are in none of the program's data folders, in
// list order; each is told to the user and written to the log.
std::vector<std::string> CheckRequiredFiles(const std::filesystem::path& programFolder,
                                            win::TVMessageBoxes* messages);

// The folder of the running program file; from `argv0` when the system does
// not tell.
std::filesystem::path RunningProgramFolder(std::string_view argv0);

}  // namespace vt
