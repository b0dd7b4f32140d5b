#include "platform/case_insensitive_path.h"

#include <algorithm>
#include <optional>
#include <string>

namespace vt {

namespace {

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<std::filesystem::path> FindPathCaseInsensitive(const std::filesystem::path& path)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return path;
    // A relative path stays relative: the walk starts at "" and lists ".".
    std::filesystem::path found = path.root_path();
    for (const auto& component : path.relative_path()) {
        std::filesystem::path next = found / component;
        const std::string wanted = component.string();
        if (wanted != "." && wanted != ".." && !std::filesystem::exists(next, ec)) {
            // Entries that differ only in case (possible here, never on
            // Windows) come in the order the file system keeps, which differs
            // from machine to machine: the first name in byte order is taken,
            // so a lookup gives the same file everywhere.
            std::optional<std::string> chosen;
            const auto folder = found.empty() ? std::filesystem::path(".") : found;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
                std::string name = entry.path().filename().string();
                if (SameIgnoringAsciiCase(name, wanted) && (!chosen || name < *chosen))
                    chosen = std::move(name);
            }
            if (!chosen)
                return std::nullopt;
            next = found / *chosen;
        }
        found = std::move(next);
    }
    return found;
}

}  // namespace vt
