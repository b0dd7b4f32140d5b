#pragma once
// The writer of the game's text tables (object type 37), byte for byte as the
// text table classes read them: a scrambled table name, groups with a plain
// name, entries with a plain key and a UTF-16 text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vt::testkit {

struct TextTableEntry {
    // Written with its u32 count whatever its length, so tests can write
    // keys longer than the engine reads.
    std::string key;
    std::u16string text;
};

struct TextTableGroup {
    std::string name;
    std::vector<TextTableEntry> entries;
    // For malformed-input tests: written instead of the true entry count.
    std::optional<std::uint32_t> countField;
};

std::vector<std::byte> TextTableRecord(std::string_view name, std::span<const TextTableGroup> groups,
                                       std::optional<std::uint32_t> groupCountField = {});

}  // namespace vt::testkit
