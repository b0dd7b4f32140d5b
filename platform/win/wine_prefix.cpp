/*
 * Answers questions about a Wine prefix from its two registry hives: Windows version,
 * architecture, environment variables and well-known folders. The prefix is located from the
 * environment, then opened, which loads both hives once; the queries after that only read them.
 * Folder lookups and variable expansion call each other, since a registry value may name variables
 * whose values come from other registry values. A depth counter is passed through that whole
 * circle to end it. Lookups that should see what a 32-bit program sees go through the redirecting
 * machine-key method, while the others read the machine hive directly.
 */
#include "platform/win/wine_prefix.h"

#include <array>
#include <charconv>
#include <utility>

namespace vt::win {

namespace {

constexpr std::string_view kCurrentVersion = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr std::string_view kNtCurrentVersion = "Software\\Microsoft\\Windows NT\\CurrentVersion";
constexpr std::string_view kProfileList = "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
constexpr std::string_view kSystemEnvironment = "System\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr std::string_view kUserShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr std::string_view kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Ends variables that refer to themselves: with a PATH of "%PATH%;C:\x" each round adds one to the
// depth until the expansion gives up with nullopt.
constexpr int kMaxExpansionDepth = 8;

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// The whole text must be a decimal number that fits 32 bits. Empty text, a sign, a space or
// trailing characters such as "6a" give nullopt.
std::optional<std::uint32_t> ParseNumber(std::string_view text)
{
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "6.1" or "6.1.7601": major and minor.
std::optional<TVWindowsVersion> ParseVersionText(std::string_view text)
{
    auto dot = text.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    auto rest = text.substr(dot + 1);
    auto major = ParseNumber(text.substr(0, dot));
    // For "6.1.7601" the rest is "1.7601", cut at its dot to "1". Without a second dot find
    // returns npos and substr keeps all of it.
    auto minor = ParseNumber(rest.substr(0, rest.find('.')));
    if (!major || !minor)
        return std::nullopt;
    return TVWindowsVersion{*major, *minor};
}

}  // namespace

std::optional<TVWindowsVersion> WindowsVersionFromWineName(std::string_view name)
{
    // Several names share a version, as win10 and win11 do, so the mapping cannot be turned round
    // to get a name back.
    static constexpr std::array<std::pair<std::string_view, TVWindowsVersion>, 20> versions{{
        {"win11", {10, 0}},    {"win10", {10, 0}},  {"win81", {6, 3}},   {"win8", {6, 2}},
        {"win2008r2", {6, 1}}, {"win7", {6, 1}},    {"win2008", {6, 0}}, {"vista", {6, 0}},
        {"win2003", {5, 2}},   {"winxp64", {5, 2}}, {"winxp", {5, 1}},   {"win2k", {5, 0}},
        {"winme", {4, 90}},    {"win98", {4, 10}},  {"win95", {4, 0}},   {"nt40", {4, 0}},
        {"nt351", {3, 51}},    {"win31", {3, 10}},  {"win30", {3, 0}},   {"win20", {2, 0}},
    }};
    for (const auto& [wineName, version] : versions)
        if (EqualsIgnoringAsciiCase(wineName, name))
            return version;
    return std::nullopt;
}

std::optional<TVWinePrefixLocation> LocateWinePrefix(const TVEnvironment& env)
{
    // An empty WINEPREFIX counts as unset and leads to the default folder below. The flag in the
    // result is true only when the variable supplied the root.
    if (auto prefix = env("WINEPREFIX"); prefix && !prefix->empty()) {
        std::filesystem::path root(*prefix);
        // Wine itself refuses a relative WINEPREFIX; so do we.
        if (!root.is_absolute())
            return std::nullopt;
        return TVWinePrefixLocation{root, true};
    }
    auto home = HomeFolder(env);
    if (!home)
        return std::nullopt;
    return TVWinePrefixLocation{*home / ".wine", false};
}

// The machine hive is required, but a prefix without a readable user.reg still opens with an empty
// user hive. User keys are then simply not found, and the reason stays in `problems`.
std::optional<TVWinePrefix> TVWinePrefix::Open(const std::filesystem::path& root, std::vector<std::string>& problems)
{
    auto machine = LoadWineRegistry(root / "system.reg", problems);
    if (!machine)
        return std::nullopt;
    auto user = LoadWineRegistry(root / "user.reg", problems);
    return TVWinePrefix(root, std::move(*machine), user ? std::move(*user) : TVRegistryHive());
}

// `root` has been moved from by the time the dosdevices path is built, so that path uses m_root.
// Members initialise in declaration order, so m_root must stay declared before m_paths.
TVWinePrefix::TVWinePrefix(std::filesystem::path root, TVRegistryHive machine, TVRegistryHive user)
    : m_root(std::move(root)), m_machine(std::move(machine)), m_user(std::move(user)),
      m_paths(m_root / "dosdevices")
{
}

bool TVWinePrefix::Is64Bit() const
{
    if (m_machine.Arch() == "win64")
        return true;
    if (m_machine.Arch() == "win32")
        return false;
    // Prefixes made before Wine wrote the architecture show it by the 32-bit view.
    return m_machine.FindKey("Software\\Wow6432Node") != nullptr;
}

// Gives a 32-bit program's view: "Software\X" is looked up as "Software\Wow6432Node\X" first and
// as written second. The fallback serves 32-bit prefixes, which have no such node, and keys found
// only in the plain view. Paths outside "Software\" are not redirected.
const TVRegistryKey* TVWinePrefix::OpenMachineKey(std::string_view path) const
{
    constexpr std::string_view software = "Software\\";
    if (path.size() > software.size() && EqualsIgnoringAsciiCase(path.substr(0, software.size()), software)) {
        std::string redirected = "Software\\Wow6432Node\\" + std::string(path.substr(software.size()));
        if (const TVRegistryKey* key = m_machine.FindKey(redirected))
            return key;
    }
    return m_machine.FindKey(path);
}

const TVRegistryKey* TVWinePrefix::OpenUserKey(std::string_view path) const
{
    return m_user.FindKey(path);
}

// Tries sources from the most specific to the least: the version chosen in the user's Wine
// settings, the numeric pair, then the version text. A source that is absent or does not parse
// passes to the next, and the default-constructed version is the last resort.
TVWindowsVersion TVWinePrefix::WindowsVersion() const
{
    if (const TVRegistryKey* wine = OpenUserKey("Software\\Wine")) {
        if (auto name = wine->ReadString("Version"))
            if (auto version = WindowsVersionFromWineName(*name))
                return *version;
    }
    if (const TVRegistryKey* nt = OpenMachineKey(kNtCurrentVersion)) {
        auto major = nt->ReadDword("CurrentMajorVersionNumber");
        auto minor = nt->ReadDword("CurrentMinorVersionNumber");
        // Both numbers are needed; one alone is ignored in favour of the text, so halves from
        // different sources never mix.
        if (major && minor)
            return {*major, *minor};
        if (auto text = nt->ReadString("CurrentVersion"))
            if (auto version = ParseVersionText(*text))
                return *version;
    }
    return {};
}

std::optional<std::string> TVWinePrefix::ExpandEnvironment(std::string_view text) const
{
    return Expand(text, 0);
}

// Replaces each %name% from left to right. For "%USERPROFILE%\Docs" the name between the two signs
// is looked up, its expanded value appended, and the loop goes on with "\Docs". One unknown
// variable makes the whole result nullopt, so callers never get a path with a hole in it.
std::optional<std::string> TVWinePrefix::Expand(std::string_view text, int depth) const
{
    if (depth > kMaxExpansionDepth)
        return std::nullopt;
    std::string out;
    while (!text.empty()) {
        auto open = text.find('%');
        if (open == std::string_view::npos) {
            out += text;
            break;
        }
        auto close = text.find('%', open + 1);
        if (close == std::string_view::npos) {
            // A lone '%' is an ordinary character, as Windows keeps it.
            out += text;
            break;
        }
        out += text.substr(0, open);
        auto name = text.substr(open + 1, close - open - 1);
        if (name.empty()) {
            // An empty name is no variable, so both signs are kept as they stand.
            out += "%%";
        } else {
            // The depth grows here and nowhere else; the other methods must pass on the one they
            // receive, or a cycle would not end.
            auto value = Variable(name, depth + 1);
            if (!value)
                return std::nullopt;
            out += *value;
        }
        text.remove_prefix(close + 1);
    }
    return out;
}

// The user's environment wins over the system's, and both win over the values worked out for the
// session. The first string found decides: if its own expansion fails, no later source is tried.
std::optional<std::string> TVWinePrefix::Variable(std::string_view name, int depth) const
{
    for (const TVRegistryKey* key : {OpenUserKey("Environment"), m_machine.FindKey(kSystemEnvironment)}) {
        if (key == nullptr)
            continue;
        if (auto value = key->ReadString(name))
            return Expand(*value, depth);
    }
    return SessionVariable(name, depth);
}

// For a user hive named "\User\S-1-5-21-..." this reads ProfileImagePath from the profile list key
// ending in that SID. An empty user hive has no root name and so no profile.
std::optional<std::string> TVWinePrefix::UserProfile(int depth) const
{
    // The user hive is named after the user's SID; the profile list holds that
    // user's folder.
    constexpr std::string_view userRoot = "\\User\\";
    const std::string& root = m_user.RootName();
    if (root.size() > userRoot.size() && EqualsIgnoringAsciiCase(root.substr(0, userRoot.size()), userRoot)) {
        std::string key = std::string(kProfileList) + "\\" + root.substr(userRoot.size());
        if (const TVRegistryKey* profile = m_machine.FindKey(key))
            if (auto path = profile->ReadString("ProfileImagePath"))
                return Expand(*path, depth);
    }
    return std::nullopt;
}

// Supplies variables that neither Environment key holds. Those that do not depend on the user come
// first, so they still resolve when no profile can be found.
std::optional<std::string> TVWinePrefix::SessionVariable(std::string_view name, int depth) const
{
    auto is = [&](std::string_view candidate) { return EqualsIgnoringAsciiCase(name, candidate); };
    if (is("SystemDrive"))
        return "C:";
    if (is("SystemRoot") || is("windir"))
        return "C:\\windows";
    if (is("ProgramFiles"))
        return ProgramFilesFolder(depth);
    if (is("ProgramFiles(x86)")) {
        if (const TVRegistryKey* key = m_machine.FindKey(kCurrentVersion))
            if (auto value = ReadExpanded(*key, "ProgramFilesDir (x86)", depth))
                return value;
        // No default path here: without the registry value the variable counts as undefined.
        return std::nullopt;
    }
    if (is("ProgramData") || is("ALLUSERSPROFILE") || is("PUBLIC")) {
        const bool isPublic = is("PUBLIC");
        if (const TVRegistryKey* list = m_machine.FindKey(kProfileList))
            if (auto value = ReadExpanded(*list, isPublic ? "Public" : "ProgramData", depth))
                return value;
        return isPublic ? "C:\\users\\Public" : "C:\\ProgramData";
    }
    // From here on each variable is derived from the profile folder, so without one they are all
    // undefined.
    auto profile = UserProfile(depth);
    if (!profile)
        return std::nullopt;
    if (is("USERPROFILE"))
        return profile;
    if (is("USERNAME")) {
        auto slash = profile->find_last_of("\\/");
        return slash == std::string::npos ? *profile : profile->substr(slash + 1);
    }
    if (is("APPDATA"))
        return *profile + "\\AppData\\Roaming";
    if (is("LOCALAPPDATA"))
        return *profile + "\\AppData\\Local";
    return std::nullopt;
}

std::optional<std::string> TVWinePrefix::ReadExpandedString(const TVRegistryKey& key, std::string_view name) const
{
    return ReadExpanded(key, name, 0);
}

// Expands only values typed as expandable strings; a plain string keeps its '%' signs. A missing
// value, another type and a failed expansion all give nullopt, which lets callers go on to their
// next source.
std::optional<std::string> TVWinePrefix::ReadExpanded(const TVRegistryKey& key, std::string_view name,
                                                      int depth) const
{
    const TVRegistryValue* value = key.FindValue(name);
    if (value == nullptr)
        return std::nullopt;
    auto text = value->AsString();
    if (!text)
        return std::nullopt;
    if (value->type == registry_type::kExpandString)
        return Expand(*text, depth);
    return text;
}

// Finds the folder for 32-bit programs. A 64-bit prefix names it in the "(x86)" value of the plain
// key, so that is read first. Then comes ProgramFilesDir, looked up through the 32-bit view, and
// last a fixed path that depends on the architecture.
std::optional<std::string> TVWinePrefix::ProgramFilesFolder(int depth) const
{
    if (Is64Bit()) {
        if (const TVRegistryKey* key = m_machine.FindKey(kCurrentVersion))
            if (auto value = ReadExpanded(*key, "ProgramFilesDir (x86)", depth))
                return value;
    }
    if (const TVRegistryKey* key = OpenMachineKey(kCurrentVersion))
        if (auto value = ReadExpanded(*key, "ProgramFilesDir", depth))
            return value;
    return Is64Bit() ? "C:\\Program Files (x86)" : "C:\\Program Files";
}

std::optional<std::string> TVWinePrefix::ShellFolder(TVShellFolder folder) const
{
    switch (folder) {
    case TVShellFolder::Documents:
        // "User Shell Folders" is asked first; "Shell Folders" gets its turn when the first has no
        // "Personal" string, or one that fails to expand or expands to nothing.
        for (std::string_view keyPath : {kUserShellFolders, kShellFolders}) {
            if (const TVRegistryKey* key = OpenUserKey(keyPath)) {
                // "User Shell Folders" may hold plain strings with variables too.
                if (auto value = key->ReadString("Personal"))
                    if (auto expanded = ExpandEnvironment(*value); expanded && !expanded->empty())
                        return expanded;
            }
        }
        return std::nullopt;
    case TVShellFolder::ProgramFiles:
        return ProgramFilesFolder(0);
    }
    // Reached only for a value outside the cases above.
    return std::nullopt;
}

}  // namespace vt::win
