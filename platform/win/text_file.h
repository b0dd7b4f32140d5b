#pragma once
// Reads a whole text file the settings and registry readers take in. No
// exceptions: a missing file, a folder in its place or a read error is nullopt.

#include <filesystem>
#include <optional>
#include <string>

namespace vt::win {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

}  // namespace vt::win
