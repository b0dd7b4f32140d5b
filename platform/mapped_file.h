#pragma once
// A whole file mapped read-only into memory. Readers on the main thread take
// views of the mapping (no copy); other threads read through ReadAt, which uses
// pread on the file's own descriptor and so shares no seek position.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace vt {

class MappedFile {
public:
    // nullptr with `error` filled when the file cannot be opened or mapped. An
    // empty file maps to an empty view.
    static std::unique_ptr<MappedFile> Open(const std::filesystem::path& path, std::string& error);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::uint64_t Size() const { return m_size; }
    std::span<const std::byte> Bytes() const { return {m_data, static_cast<std::size_t>(m_size)}; }

    // Reads up to out.size() bytes at an absolute offset; fewer only at the end
    // of the file. Safe to call from several threads at once. nullopt on an
    // input/output error.
    std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::byte> out) const;

private:
    struct Key {};

public:
    // Only Open makes one; the key keeps the constructor private in effect.
    MappedFile(Key, std::filesystem::path path, int descriptor, const std::byte* data,
               std::uint64_t size);

private:

    std::filesystem::path m_path;
    int m_descriptor = -1;
    const std::byte* m_data = nullptr;
    std::uint64_t m_size = 0;
};

}  // namespace vt
