#pragma once
// Windows paths ("C:\Program Files\...") as the game's registry keys and
// settings files give them, and their places in the Linux file system: a
// drive is what the Wine prefix's dosdevices link for it points at, and every
// component is matched ignoring ASCII case, as Windows matches it. A folder of
// the Linux file system that no drive reaches is written as Wine writes it,
// "\\?\unix\home\...", so one path form serves both.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vt::win {

// The full form of an absolute Windows path, as the system's full-path
// expansion gives it, but lexically only: '/' and '\' both separate, empty and
// "." components go, ".." removes the component before it and never climbs
// above the root; "c:" becomes "C:". The result has no trailing separator
// except for a bare root ("C:\"). nullopt for relative paths, drive-relative
// paths ("C:data", "\data") and network paths, which the program cannot place.
std::optional<std::string> FullWindowsPath(std::string_view path);

// `path` resolved against the folder `base` (a full path): an absolute path
// stays itself, a rooted one ("\data") takes the drive of `base`, a relative
// one is appended. Then the full form; nullopt when that cannot be made.
std::optional<std::string> ResolveWindowsPath(std::string_view base, std::string_view path);

// "C:\x" + "data.m4b" with exactly one separator between.
std::string JoinWindowsPath(std::string_view folder, std::string_view name);

// The Wine form of an absolute Linux path ("\\?\unix\home\me\vidi4"); nullopt
// for relative paths and for names that hold a backslash, which no Windows
// path can spell.
std::optional<std::string> UnixPathToWindows(const std::filesystem::path& path);

// Maps full Windows paths onto Linux through a prefix's dosdevices folder.
// Without one only "\\?\unix\" paths map.
class TVWinePathMapper {
public:
    TVWinePathMapper() = default;
    explicit TVWinePathMapper(std::filesystem::path dosdevices) : m_dosdevices(std::move(dosdevices)) {}

    // The Linux path of a Windows path: each component that exists matched
    // ignoring ASCII case, the first missing one and those after it kept as
    // written (a savegame folder may not exist yet). nullopt when the path has
    // no full form or its drive has no dosdevices entry.
    std::optional<std::filesystem::path> ToLinux(std::string_view windowsPath) const;

    const std::filesystem::path& DosDevices() const { return m_dosdevices; }

private:
    std::filesystem::path m_dosdevices;
};

}  // namespace vt::win
