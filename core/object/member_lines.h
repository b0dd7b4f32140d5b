#pragma once
// Member property lines: the text form in which the game configures a
// behaviour (a ".ai" resource). Each line gives a member name, a type word and
// the value, with an optional comment after ";":
//
//   m_speed, f32, 2.5f        ; seconds
//   m_target, string, "global.door"
//   m_offset, vector3(1, 2, 3)
//
// Parsing gives a table of typed value cells. A line the engine cannot use
// (an unknown type word, a missing or unreadable value) is reported once in the
// log and leaves its member at the reader's default; nothing in a line stops
// the load.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/object/value.h"

namespace vt {

// The pieces of one line: only the text before the first ";" counts, "("
// becomes "," and ")" goes, the text is split at ",", and each piece is trimmed
// of blanks and control characters on both sides and loses every double quote.
// Shared with other readers of the game's comma-separated text lines.
std::vector<std::string> SplitFields(std::string_view line);

// The lines of a text, split at CR LF, LF or CR (no empty last line for a
// text that ends in a line break).
std::vector<std::string_view> SplitTextLines(std::string_view text);

// The number forms of the lines. Integers: an optional sign, then decimal
// digits or hexadecimal after "$" or "0x", within -2^31 .. 2^32 - 1 (the
// caller's cell wraps the value to its width). Floats: "." as the separator
// whatever the locale, an optional exponent; a text ending in a lower-case "f"
// loses every "f" and "F" first ("1.5f"); infinities and NaN are refused.
// Booleans: "true" or "false" in any letter case, or a number (non-zero true).
std::optional<std::int64_t> ParseMemberInteger(std::string_view text);
std::optional<float> ParseMemberFloat(std::string_view text);
std::optional<bool> ParseMemberBool(std::string_view text);

// Hash and equality that ignore ASCII letter case, for lookups by string_view
// without building a lower-case copy.
struct TVAsciiCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept;
};
struct TVAsciiCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};

// The members of one behaviour in line order. Names ignore ASCII case; a
// repeated name adds a second entry and lookups find the first. Lookups go
// through a hash index, so binding costs the same per member in a table of
// four members and in one of four hundred.
class TVMemberTable {
public:
    struct Entry {
        std::string name;
        std::unique_ptr<TVValue> cell;
    };
    // An element of an array member: the name before the first "[" and the
    // indices of a name such as "m_lights[2][0]".
    struct ArrayElement {
        std::string_view name;
        std::vector<std::int64_t> indices;
    };

    TVMemberTable() = default;
    TVMemberTable(const TVMemberTable&) = delete;
    TVMemberTable& operator=(const TVMemberTable&) = delete;

    void Add(std::string name, std::unique_ptr<TVValue> cell);
    // The first cell of that name; nullptr when there is none.
    TVValue* Find(std::string_view name) const;
    std::size_t Count() const { return m_entries.size(); }
    const Entry& At(std::size_t index) const { return m_entries[index]; }
    // Every element of the array member `base` (ASCII case ignored), in line
    // order; names whose brackets do not hold plain numbers are left out.
    const std::vector<ArrayElement>& ArrayElements(std::string_view base) const;

private:
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t, TVAsciiCaseHash, TVAsciiCaseEqual> m_index;
    // Built on the first array lookup (member names are fixed by then).
    mutable std::unordered_map<std::string, std::vector<ArrayElement>, TVAsciiCaseHash, TVAsciiCaseEqual> m_arrays;
    mutable bool m_arraysBuilt = false;
};

// Parses every line of `text` into `table`, cells bound to `events`. Lines
// with fewer than three pieces are skipped (with a warning when they hold
// anything). An unknown type word logs "Unknown AI line type: <word>" and
// stores a cell without a value; an unreadable value logs a warning naming
// `owner` and the member and stores nothing. Returns the number of lines that
// were warned about.
std::size_t ParseMemberLines(std::string_view text, TVMemberTable& table, std::string_view owner,
                             TVEventRegistry* events);

}  // namespace vt
