#include "platform/win/windows_path.h"

#include <vector>

#include "platform/case_insensitive_path.h"

namespace vt::win {

namespace {

constexpr std::string_view kUnixRoot = "\\\\?\\unix";

// Works on ASCII letters alone, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass unchanged.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDriveLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (LowerAscii(text[i]) != LowerAscii(prefix[i]))
            return false;
    return true;
}

std::string WithBackslashes(std::string_view path)
{
    std::string s(path);
    for (char& c : s)
        if (c == '/')
            c = '\\';
    return s;
}

bool HasDrive(std::string_view s)
{
    return s.size() >= 2 && IsDriveLetter(s[0]) && s[1] == ':';
}

struct SplitPath {
    std::string root;  // "C:" or the unix root, without the separator after it
    std::vector<std::string> components;
};

// A full path's root and its folded components; nullopt when it has none.
std::optional<SplitPath> Split(std::string_view path)
{
    std::string s = WithBackslashes(path);
    std::string_view view = s;
    SplitPath split;
    if (view.substr(0, 4) == "\\\\?\\") {
        std::string_view after = view.substr(4);
        if (StartsWithIgnoringAsciiCase(after, "unix") && (after.size() == 4 || after[4] == '\\')) {
            split.root = kUnixRoot;
            view = after.substr(4);
        } else if (HasDrive(after) && after.size() >= 3 && after[2] == '\\') {
            // The prefix is dropped before a drive, so "\\?\c:\x" and "C:\x" get the same full
            // form.
            view = after;
        } else {
            return std::nullopt;
        }
    }
    if (split.root.empty()) {
        // The separator is required: "C:" and "C:data" depend on a current folder. A network path
        // stops here too, as it starts with no drive.
        if (!HasDrive(view) || view.size() < 3 || view[2] != '\\')
            return std::nullopt;
        split.root.assign(1, UpperAscii(view[0]));
        split.root += ':';
        // The separator stays in front; the loop below skips the empty component it makes.
        view.remove_prefix(2);
    }
    while (!view.empty()) {
        auto end = view.find('\\');
        std::string_view component = view.substr(0, end);
        view.remove_prefix(end == std::string_view::npos ? view.size() : end + 1);
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            if (!split.components.empty())
                split.components.pop_back();
            continue;
        }
        split.components.emplace_back(component);
    }
    return split;
}

std::string Join(const SplitPath& split)
{
    // The separator after the root is unconditional, which is what makes a bare root "C:\".
    std::string out = split.root + "\\";
    for (std::size_t i = 0; i < split.components.size(); ++i) {
        if (i != 0)
            out += '\\';
        out += split.components[i];
    }
    return out;
}

}  // namespace

std::optional<std::string> FullWindowsPath(std::string_view path)
{
    auto split = Split(path);
    if (!split)
        return std::nullopt;
    return Join(*split);
}

std::optional<std::string> ResolveWindowsPath(std::string_view base, std::string_view path)
{
    const std::string p = WithBackslashes(path);
    // These need no base. "C:data" also goes this way and ends as nullopt, since it is never
    // resolved against the base.
    if (p.substr(0, 2) == "\\\\" || HasDrive(p))
        return FullWindowsPath(p);
    auto baseSplit = Split(base);
    if (!baseSplit)
        return std::nullopt;
    if (!p.empty() && p.front() == '\\')
        return FullWindowsPath(baseSplit->root + p);
    // With base "C:\Games\App", "..\data" gives "C:\Games\data". The doubled separator after a
    // bare root is folded away, and an empty path gives the base itself.
    return FullWindowsPath(Join(*baseSplit) + "\\" + p);
}

std::string JoinWindowsPath(std::string_view folder, std::string_view name)
{
    std::string out(folder);
    if (!out.empty() && out.back() != '\\' && out.back() != '/')
        out += '\\';
    out += name;
    return out;
}

std::optional<std::string> UnixPathToWindows(const std::filesystem::path& path)
{
    if (!path.is_absolute())
        return std::nullopt;
    SplitPath split;
    split.root = kUnixRoot;
    for (const auto& component : path.lexically_normal().relative_path()) {
        std::string name = component.string();
        // A trailing '/' shows up as an empty last component.
        if (name.empty())
            continue;
        if (name.find('\\') != std::string::npos)
            return std::nullopt;
        split.components.push_back(std::move(name));
    }
    return Join(split);
}

std::optional<std::filesystem::path> TVWinePathMapper::ToLinux(std::string_view windowsPath) const
{
    auto split = Split(windowsPath);
    if (!split)
        return std::nullopt;
    std::filesystem::path current;
    if (split->root == kUnixRoot) {
        current = "/";
    } else {
        if (m_dosdevices.empty())
            return std::nullopt;
        const std::string drive = {LowerAscii(split->root[0]), ':'};
        std::error_code ec;
        std::filesystem::path entry = m_dosdevices / drive;
        // symlink_status looks at the link itself, so a drive whose target is missing still counts
        // as an entry. The lower-case name is tried first, and a differently spelled one is
        // searched for only when that is absent.
        if (!std::filesystem::exists(std::filesystem::symlink_status(entry, ec))) {
            auto found = FindPathCaseInsensitive(entry);
            if (!found)
                return std::nullopt;
            entry = *found;
        }
        current = entry;
    }
    bool existing = true;
    for (const auto& component : split->components) {
        if (existing) {
            if (auto found = FindPathCaseInsensitive(current / component)) {
                current = *found;
                continue;
            }
            // Nothing can exist below a missing folder, so the remaining components are appended
            // without a lookup.
            existing = false;
        }
        current /= component;
    }
    return current;
}

}  // namespace vt::win
