/*
 * Runs the checks that come before any window and builds the services step by step. StartUp opens
 * the log first so that later failures can be written to it, then tests the system version, the
 * required files and the installed game, and creates the engine only when all of them pass. Each
 * failure returns its own outcome at once, leaving the later service slots empty, which ShutDown
 * copes with.
 */
#include "app/model/startup.h"

#include <iostream>
#include <system_error>

#include "app/model/config.h"
#include "app/model/edition_mounts.h"
#include "core/file/game_strings.h"
#include "core/log.h"

namespace vt {

namespace fs = std::filesystem;

namespace {

void ShowError(win::TVMessageBoxes* messages, std::string text, std::string caption)
{
    if (messages != nullptr)
        messages->Show({std::move(text), std::move(caption), win::TVMessageKind::Error, win::TVMessageButtons::Ok,
                        win::TVMessageOwner::None});
}

void OpenLog(const TVStartUpSettings& settings, Services& services)
{
    // Set before the log is opened, so that boxes the log shows while opening already have
    // somewhere to go.
    services.log.ShowBoxesWith(settings.messages);
    std::ostream& diagnostics = settings.diagnostics != nullptr ? *settings.diagnostics : std::cerr;
    const auto base = LogBaseFolder(settings.environment);
    if (!base)
        diagnostics << "vantorhune-editor: no home folder for the log; running without a log file\n";
    else if (!services.log.Open(*base, 3))
        diagnostics << "vantorhune-editor: the log folder " << (*base / "logs").string()
                    << " cannot be made; running without a log file\n";
}

}  // namespace

TVOsVersion QueryOsVersion()
{
    return {};
}

bool IsWindowsNT4(const TVOsVersion& version)
{
    // Both numbers must match: platform 2 with major 4 is refused, while platform 1 with major 4
    // passes.
    return version.platformId == 2 && version.major == 4;
}

std::optional<fs::path> LogBaseFolder(const win::TVEnvironment& env)
{
    auto state = win::XdgStateHome(env);
    if (!state)
        return std::nullopt;
    return *state / "vantorhune-editor";
}

bool RequiredFileCheckRuns(std::span<const std::string> arguments, bool configFileExists,
                           const std::function<std::uint32_t(std::uint32_t range)>& draw)
{
    // Also keeps front() below from being called on an empty span.
    if (arguments.empty())
        return false;
    if (ToLowerAscii(arguments.front()) == kCheckFilesParameter)
        return true;
    if (!configFileExists)
        return true;
    // The draw is used up only when a first parameter other than the check one is given and the
    // config file exists. Of the results 0 to 4 only 1 starts the check, so a first draw of 0
    // skips it.
    return draw(5) == 1;
}

std::vector<std::string> CheckRequiredFiles(const fs::path& programFolder, win::TVMessageBoxes* messages)
{
    std::vector<std::string> missing;
    for (std::string_view name : kRequiredFiles)
        if (!FindProgramFile(programFolder, name))
            missing.emplace_back(name);
    if (missing.empty())
        return missing;
    // Each name ends with its own line break, so a single missing file gives "extras.m4b" plus a
    // break, and the same text serves the box and the log.
    std::string list;
    for (const std::string& name : missing)
        list += name + "\r\n";
    if (missing.size() == 1)
        ShowError(messages, "The following file is missing: " + list, "Missing file");
    else
        ShowError(messages, "The following files are missing:\r\n" + list, "Missing files");
    TVLog::ErrorLine("missing: " + list);
    return missing;
}

TVStartUpOutcome StartUp(const TVStartUpSettings& settings, Services& services)
{
    OpenLog(settings, services);

    if (IsWindowsNT4(settings.osVersion)) {
        ShowError(settings.messages, "Vantorhune Editor is not compatible with Windows NT 4.", "Error");
        TVLog::ErrorLine("NT4?");
        return TVStartUpOutcome::Incompatible;
    }

    const std::optional<fs::path> configFile = ConfigFilePath(settings.environment);
    // With an error code exists does not throw; a path that cannot be examined counts as no config
    // file, which makes the check run for any first parameter.
    std::error_code ec;
    const bool configExists = configFile && fs::exists(*configFile, ec);
    // A copy, because the settings are const and an empty draw is replaced here by one on the
    // services' generator.
    auto draw = settings.draw;
    if (!draw)
        draw = [&services](std::uint32_t range) { return services.random.Next(range); };
    // The files are looked for only if the first call says so; a skipped check goes on as if
    // nothing were missing.
    if (RequiredFileCheckRuns(settings.arguments, configExists, draw) &&
        !CheckRequiredFiles(settings.programFolder, settings.messages).empty())
        return TVStartUpOutcome::MissingFiles;

    // Comes before CreateEngine, which asserts that the registry exists and hands it to the
    // singletons it makes.
    services.CreateEventRegistry();
    const TVInstallationSources sources = settings.installationSources
                                              ? settings.installationSources()
                                              : ReadInstallationSources(settings.environment, configFile);
    // The installation stays in the services even when its run flag is false, and FreeAll releases
    // it later.
    if (!services.CreateInstallation(sources).RunFlag()) {
        ShowError(settings.messages, "Vidi IV needs to be installed to use this application.", "Error");
        TVLog::ErrorLine("Vidi IV not found");
        return TVStartUpOutcome::NoGame;
    }

    services.CreateEngine(configFile.value_or(fs::path()), settings.hosts);
    return TVStartUpOutcome::Run;
}

void ShutDown(Services& services)
{
    services.FreeAll();
}

fs::path RunningProgramFolder(std::string_view argv0)
{
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    // The fallback resolves a relative argv0 against the current folder: "bin/editor" started in
    // /opt gives /opt/bin.
    if (ec || program.empty())
        program = fs::absolute(fs::path(argv0), ec);
    return program.parent_path();
}

}  // namespace vt
