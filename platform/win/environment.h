#pragma once
// What the program learns from the process environment: the user's folders as
// Linux desktops name them (XDG), and the language the system speaks. Every
// reader takes the environment as a function, so tests hand in a table.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vt::win {

// One variable's value, nullopt when it is not set.
using TVEnvironment = std::function<std::optional<std::string>(std::string_view name)>;

TVEnvironment ProcessEnvironment();
TVEnvironment FixedEnvironment(std::map<std::string, std::string, std::less<>> values);

// $HOME when it is an absolute path.
std::optional<std::filesystem::path> HomeFolder(const TVEnvironment& env);
// $XDG_CONFIG_HOME when absolute, else ~/.config; likewise $XDG_STATE_HOME and
// ~/.local/state.
std::optional<std::filesystem::path> XdgConfigHome(const TVEnvironment& env);
std::optional<std::filesystem::path> XdgStateHome(const TVEnvironment& env);

// XDG_DOCUMENTS_DIR from the user's user-dirs.dirs, else the home folder, as
// xdg-user-dir answers.
std::optional<std::filesystem::path> XdgDocumentsFolder(const TVEnvironment& env);
// The value of one XDG_*_DIR line of a user-dirs.dirs text ("$HOME/..." or an
// absolute path); nullopt when the line is missing or malformed.
std::optional<std::filesystem::path> ParseUserDirsEntry(std::string_view text, std::string_view name,
                                                        const std::filesystem::path& home);

// The Windows language identifier of the locale the user runs in (LC_ALL, then
// LC_MESSAGES, then LANG), as Wine derives it: primary language in the low 10
// bits, the default sub-language above. "C", "POSIX" and unknown languages
// give US English (0x0409).
std::uint16_t SystemDefaultLanguageId(const TVEnvironment& env);

}  // namespace vt::win
