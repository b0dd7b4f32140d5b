#pragma once
// A Wine prefix seen as the Windows the game was installed into: its machine
// and user registry, its drives, the shell folders and the Windows version it
// reports. Lookups answer as they would for the game, a 32-bit program.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/environment.h"
#include "platform/win/registry_hive.h"
#include "platform/win/windows_path.h"

namespace vt::win {

enum class TVShellFolder {
    Documents,     // My Documents (CSIDL_PERSONAL)
    ProgramFiles,  // Program Files as a 32-bit program sees it (CSIDL_PROGRAM_FILES)
};

struct TVWindowsVersion {
    std::uint32_t major = 10;
    std::uint32_t minor = 0;
    bool operator==(const TVWindowsVersion&) const = default;
};

struct TVWinePrefixLocation {
    std::filesystem::path root;
    bool fromEnvironment = false;  // WINEPREFIX named it, rather than the default ~/.wine
};

// WINEPREFIX when set (an absolute path), else ~/.wine; nullopt when neither
// can be formed. Whether a prefix is there is for TVWinePrefix::Open to say.
std::optional<TVWinePrefixLocation> LocateWinePrefix(const TVEnvironment& env);

class TVWinePrefix {
public:
    // Reads system.reg (required) and user.reg (a prefix without one has no
    // user settings). Problems of either file are added to `problems`; a
    // malformed line costs only that line.
    static std::optional<TVWinePrefix> Open(const std::filesystem::path& root, std::vector<std::string>& problems);

    TVWinePrefix(std::filesystem::path root, TVRegistryHive machine, TVRegistryHive user);

    const std::filesystem::path& Root() const { return m_root; }
    const TVRegistryHive& Machine() const { return m_machine; }
    const TVRegistryHive& User() const { return m_user; }
    bool Is64Bit() const;

    // A key below HKEY_LOCAL_MACHINE as a 32-bit program opens it: in a 64-bit
    // prefix "Software\X" is redirected to "Software\Wow6432Node\X"; the plain
    // key serves when the redirected one does not exist.
    const TVRegistryKey* OpenMachineKey(std::string_view path) const;
    const TVRegistryKey* OpenUserKey(std::string_view path) const;

    // The version the prefix reports: the user's "Software\Wine" "Version"
    // setting (winecfg's), else the machine's "Windows NT\CurrentVersion"
    // numbers, else Windows 10 as Wine assumes.
    TVWindowsVersion WindowsVersion() const;

    // Replaces each %NAME% by the variable from the prefix's user and system
    // environment, or those Wine sets for a session (USERPROFILE, SystemDrive,
    // ProgramFiles, ...). nullopt when a variable is unknown.
    std::optional<std::string> ExpandEnvironment(std::string_view text) const;

    // A string value, expanded when it is an expandable string. nullopt when
    // the value is missing, not a string, or cannot be expanded.
    std::optional<std::string> ReadExpandedString(const TVRegistryKey& key, std::string_view name) const;

    // The Windows path of a shell folder: from the user's "User Shell Folders"
    // (expanded) or "Shell Folders"; Program Files from the machine's
    // "ProgramFilesDir" values, else Wine's default. nullopt when none is set.
    std::optional<std::string> ShellFolder(TVShellFolder folder) const;

    const TVWinePathMapper& Paths() const { return m_paths; }

private:
    std::optional<std::string> Variable(std::string_view name, int depth) const;
    std::optional<std::string> Expand(std::string_view text, int depth) const;
    std::optional<std::string> SessionVariable(std::string_view name, int depth) const;
    std::optional<std::string> UserProfile(int depth) const;
    std::optional<std::string> ReadExpanded(const TVRegistryKey& key, std::string_view name, int depth) const;
    std::optional<std::string> ProgramFilesFolder(int depth) const;

    std::filesystem::path m_root;
    TVRegistryHive m_machine;
    TVRegistryHive m_user;
    TVWinePathMapper m_paths;
};

// Wine's names for the versions winecfg offers ("winxp", "win7", "win10" ...).
std::optional<TVWindowsVersion> WindowsVersionFromWineName(std::string_view name);

}  // namespace vt::win
