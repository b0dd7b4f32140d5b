#pragma once
// The registry as a Wine prefix keeps it: one text file per hive (system.reg
// for HKEY_LOCAL_MACHINE, user.reg for the user's HKEY_CURRENT_USER). The game
// finds its installation through keys there, so the program reads them as the
// game would under Wine: names ignore ASCII case, symbolic-link keys are
// followed, and values keep the bytes Windows would hand out.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vt::win {

// Windows value types (REG_SZ ...); hex(N) values may carry any other number.
namespace registry_type {
inline constexpr std::uint32_t kString = 1;
inline constexpr std::uint32_t kExpandString = 2;
inline constexpr std::uint32_t kBinary = 3;
inline constexpr std::uint32_t kDword = 4;
inline constexpr std::uint32_t kDwordBigEndian = 5;
inline constexpr std::uint32_t kLink = 6;
inline constexpr std::uint32_t kMultiString = 7;
inline constexpr std::uint32_t kQword = 11;
}  // namespace registry_type

struct TVRegistryValue {
    std::string name;  // "" is the key's default value
    std::uint32_t type = 0;
    std::vector<std::byte> data;  // as Windows stores it: strings in UTF-16LE with their terminator

    // The text of a string or expandable-string value, up to its first NUL, in
    // UTF-8; nullopt for other types.
    std::optional<std::string> AsString() const;
    // A DWORD value (either byte order); nullopt for other types or sizes.
    std::optional<std::uint32_t> AsDword() const;
};

class TVRegistryKey {
public:
    explicit TVRegistryKey(std::string path) : m_path(std::move(path)) {}

    // The components as the file spells them, joined by '\'.
    const std::string& Path() const { return m_path; }
    const std::vector<TVRegistryValue>& Values() const { return m_values; }
    const TVRegistryValue* FindValue(std::string_view name) const;
    std::optional<std::string> ReadString(std::string_view name) const;
    std::optional<std::uint32_t> ReadDword(std::string_view name) const;

    bool IsLink() const { return m_link; }
    void MarkLink() { m_link = true; }
    // Adds a value, replacing one of the same name.
    void SetValue(TVRegistryValue value);

private:
    std::string m_path;
    std::vector<TVRegistryValue> m_values;
    bool m_link = false;
};

class TVRegistryHive {
public:
    // The key at a '\'-separated path below the hive's root, ignoring ASCII
    // case and empty components; symbolic links on the way are followed.
    const TVRegistryKey* FindKey(std::string_view path) const;

    // Creates the key and its parents as needed.
    TVRegistryKey& CreateKey(std::string_view path);

    // The hive's own name, as Wine records it ("\Machine", "\User\S-1-5-21-...").
    const std::string& RootName() const { return m_rootName; }
    void SetRootName(std::string name) { m_rootName = std::move(name); }
    // "win32", "win64", or empty when the file does not say.
    const std::string& Arch() const { return m_arch; }
    void SetArch(std::string arch) { m_arch = std::move(arch); }
    std::size_t KeyCount() const { return m_keys.size(); }

private:
    const TVRegistryKey* FindKeyFollowingLinks(std::vector<std::string_view> components, int depth) const;
    const TVRegistryKey* FindExact(const std::vector<std::string_view>& components) const;
    std::optional<std::vector<std::string>> LinkTarget(const TVRegistryKey& link) const;

    std::unordered_map<std::string, TVRegistryKey> m_keys;  // by ASCII-folded path
    std::string m_rootName;
    std::string m_arch;
};

// Parses the text Wine writes ("WINE REGISTRY Version 2"). A text without that
// header is refused (nullopt). A malformed line is skipped and described in
// `problems` ("<fileName>:<line>: ..."), as Wine itself does, so that one bad
// entry does not hide the rest of the hive.
std::optional<TVRegistryHive> ParseWineRegistry(std::string_view text, std::string_view fileName,
                                                std::vector<std::string>& problems);
// Reads and parses a file; a missing or unreadable file is nullopt with a problem.
std::optional<TVRegistryHive> LoadWineRegistry(const std::filesystem::path& file,
                                               std::vector<std::string>& problems);

}  // namespace vt::win
