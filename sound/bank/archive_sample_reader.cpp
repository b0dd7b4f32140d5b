/*
 * Serves sample data by turning offsets within an item into positions in its archive, and opens
 * external sample files by path, giving null for an unknown path.
 */
#include "sound/bank/archive_sample_reader.h"

#include <algorithm>

namespace vt {

ArchiveSampleReader::ArchiveSampleReader(const TM4BItem& item)
    : m_reader(item.Stream().OpenReader()), m_base(item.Offset()), m_size(item.Size())
{
}

std::size_t ArchiveSampleReader::ReadAt(std::uint64_t offset, std::span<std::byte> out) const
{
    if (offset >= m_size || out.empty())
        return 0;
    // For a 1000-byte item, 256 bytes asked at offset 900 become 100.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), m_size - offset));
    return m_reader.ReadAt(m_base + offset, out.first(n)).value_or(0);
}

std::shared_ptr<SampleReader> ArchiveSampleFiles::OpenSampleFile(std::string_view path)
{
    const TM4BItem* item = m_files.FindItem(path);
    if (item == nullptr)
        return nullptr;
    return std::make_shared<ArchiveSampleReader>(*item);
}

}  // namespace vt
