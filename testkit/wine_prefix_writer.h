#pragma once
// Writes a Wine prefix as Wine leaves it: system.reg and user.reg in Wine's
// text form, the dosdevices drive links and the user's folders. Tests and the
// sample installation put the game's keys in it, so the program finds a game
// there exactly as it finds one in a real prefix.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vt::testkit {

// One hive's text, byte for byte as Wine's server saves it.
class WineRegistryWriter {
public:
    // rootName: the hive as Wine names it, "\Machine" or "\User\<sid>";
    // arch: "win64", "win32", or "" for a file without the line.
    WineRegistryWriter(std::string rootName, std::string arch);

    // Starts a key ("Software\DORAZUD\Vidi IV - Vantorhune\1"); the values
    // that follow belong to it.
    WineRegistryWriter& Key(std::string_view path);
    WineRegistryWriter& String(std::string_view name, std::string_view value);  // name "" is "@"
    WineRegistryWriter& ExpandString(std::string_view name, std::string_view value);
    WineRegistryWriter& MultiString(std::string_view name, const std::vector<std::string>& values);
    WineRegistryWriter& Dword(std::string_view name, std::uint32_t value);
    WineRegistryWriter& Hex(std::string_view name, std::uint32_t type, std::span<const std::byte> data);
    // Makes the current key a symbolic link to `target`, a path in this hive.
    WineRegistryWriter& Link(std::string_view target);

    std::string Text() const;

private:
    struct KeyText {
        std::string path;
        bool link = false;
        std::vector<std::string> values;
    };
    KeyText& Current();
    void AddValue(std::string line);

    std::string m_rootName;
    std::string m_arch;
    std::vector<KeyText> m_keys;
};

struct WinePrefixOptions {
    bool win64 = true;
    std::string user = "player";
    // The Windows version the machine keys report.
    unsigned major = 10;
    unsigned minor = 0;
};

class WinePrefixWriter {
public:
    // Starts the hives with the keys a fresh prefix has: Program Files, the
    // Windows version, the user's profile and environment, the shell folders.
    explicit WinePrefixWriter(std::filesystem::path root, WinePrefixOptions options = {});

    WineRegistryWriter& System() { return m_system; }
    WineRegistryWriter& User() { return m_user; }

    // Adds a dosdevices link "<letter>:" to `target` (as given: absolute, or
    // relative to dosdevices). c: (../drive_c) and z: (/) are always there.
    void MapDrive(char letter, const std::filesystem::path& target);

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path DriveC() const { return m_root / "drive_c"; }
    std::filesystem::path DocumentsFolder() const;
    // Program Files as the game, a 32-bit program, sees it.
    std::string ProgramFilesWindows() const;
    std::filesystem::path ProgramFilesFolder() const;
    static constexpr std::string_view kUserSid = "S-1-5-21-0-0-0-1000";

    // Writes everything; returns the prefix folder.
    std::filesystem::path Write() const;

private:
    std::filesystem::path m_root;
    WinePrefixOptions m_options;
    WineRegistryWriter m_system;
    WineRegistryWriter m_user;
    std::vector<std::pair<char, std::filesystem::path>> m_drives;
};

// Escapes a text as Wine writes names and strings: backslash and the two
// `escape` characters get a backslash, control characters C or octal
// escapes, non-ASCII characters \x escapes.
std::string EscapeWineText(std::string_view utf8, std::string_view escape);

}  // namespace vt::testkit
