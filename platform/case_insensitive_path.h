#pragma once
// Windows finds "Data\Global.M4B" whatever the case on disk; the game's files
// and registry entries rely on that, so paths into an installation are matched
// component by component, ignoring ASCII case.

#include <filesystem>
#include <optional>

namespace vt {

// The existing path that matches `path` ignoring the case of each component; an
// exact match wins over a case-folded one, and of several case-folded ones the
// first in byte order. nullopt when no such path exists.
std::optional<std::filesystem::path> FindPathCaseInsensitive(const std::filesystem::path& path);

}  // namespace vt
