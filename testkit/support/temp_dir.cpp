/*
 * Creates a uniquely named folder, writes files below it and deletes the whole tree on
 * destruction, with a helper that reads a file back as text.
 */
#include "testkit/support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vt::testkit {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vantorhune-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so afterwards the pattern itself is the path of
    // the new folder.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing; a failed removal passes
    // silently.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path TempDir::WriteFile(std::string_view relativePath,
                                         std::span<const std::byte> bytes) const
{
    // The path has to be relative, as joining an absolute one would discard m_path. An existing
    // file is replaced.
    std::filesystem::path path = m_path / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

std::filesystem::path TempDir::WriteFile(std::string_view relativePath, std::string_view text) const
{
    return WriteFile(relativePath, {reinterpret_cast<const std::byte*>(text.data()), text.size()});
}

std::string ReadFileText(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, not an exception.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace vt::testkit
