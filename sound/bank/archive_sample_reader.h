#pragma once
// Sample data read straight from the archives: a SampleReader over one
// archive item, reading with positional reads on the archive file's own
// reader, so that the mixer's threads read while the main thread mounts and
// loads; and the lookup of the external sample files by path.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "core/file/archive_fs.h"
#include "sound/bank/sb0_bank.h"

namespace vt {

class ArchiveSampleReader final : public SampleReader {
public:
    // Keeps the archive file open until the reader goes, even when the item
    // is unmounted meanwhile.
    explicit ArchiveSampleReader(const TM4BItem& item);

    std::uint64_t Size() const override { return m_size; }
    // Offsets count from the item's start; nothing is read past its end,
    // and a failed read delivers nothing.
    std::size_t ReadAt(std::uint64_t offset, std::span<std::byte> out) const override;

private:
    TM4BReader m_reader;
    std::uint64_t m_base;
    std::uint64_t m_size;
};

class ArchiveSampleFiles final : public SampleFileLookup {
public:
    explicit ArchiveSampleFiles(const TM4BFileSystem& files) : m_files(files) {}
    std::shared_ptr<SampleReader> OpenSampleFile(std::string_view path) override;

private:
    const TM4BFileSystem& m_files;
};

}  // namespace vt
