#pragma once
// A fresh folder under the system's temporary folder, removed with its contents
// when the object goes; tests and fixtures write their files into it.

#include <filesystem>
#include <span>
#include <string_view>

namespace vt::testkit {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

    // Writes a file (creating parent folders) and returns its path.
    std::filesystem::path WriteFile(std::string_view relativePath, std::span<const std::byte> bytes) const;
    std::filesystem::path WriteFile(std::string_view relativePath, std::string_view text) const;

private:
    std::filesystem::path m_path;
};

std::string ReadFileText(const std::filesystem::path& path);

}  // namespace vt::testkit
