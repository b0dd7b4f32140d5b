/*
 * Writes one text table record, nesting entries in groups. Only the table name goes through
 * WriteCryptedString.
 */
#include "testkit/text_table_writer.h"

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt::testkit {

std::vector<std::byte> TextTableRecord(std::string_view name, std::span<const TextTableGroup> groups,
                                       std::optional<std::uint32_t> groupCountField)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, name);
    out.WriteZeros(8);
    // An override changes the number alone; every group given is still written. The same holds for
    // a group's countField.
    out.WriteU32(groupCountField.value_or(static_cast<std::uint32_t>(groups.size())));
    for (const TextTableGroup& group : groups) {
        WriteString(out, group.name);
        out.WriteU32(group.countField.value_or(static_cast<std::uint32_t>(group.entries.size())));
        out.WriteU32(0);
        for (const TextTableEntry& entry : group.entries) {
            // The key's count is in bytes, written by hand ahead of the raw characters.
            out.WriteU32(static_cast<std::uint32_t>(entry.key.size()));
            out.WriteBytes(entry.key);
            WriteWideString(out, entry.text);
        }
    }
    return out.Take();
}

}  // namespace vt::testkit
