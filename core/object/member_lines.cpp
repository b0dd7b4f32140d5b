/*
 * Turns the text lines that configure a behaviour into typed value cells, kept in a table searched
 * by name. ParseMemberLines drives the path: it cuts each line into pieces with SplitFields, lets
 * MakeCell choose a parser by the type word, and hands the finished cell to the table. The number
 * parsers answer bad input with nullopt, which MakeCell turns into one logged warning and no cell.
 * Lookups are best made after filling, because Add discards the array groups that ArrayElements
 * builds on demand.
 */
#include "core/object/member_lines.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/log.h"

namespace vt {

namespace {

constexpr char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool IsBlank(char c)
{
    // The cast keeps bytes from 0x80 up out of the test; in a signed char they would be negative
    // and count as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The lines of a text split at CR LF, LF or CR.
template <typename Fn>
void ForEachLine(std::string_view text, Fn&& fn)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            fn(text.substr(start));
            return;
        }
        fn(text.substr(start, end - start));
        // CR LF is one break, so no empty line appears between the two characters. After a
        // trailing break start equals text.size() and the loop ends without a last empty line.
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// "name[1][2]" -> "name" and {1, 2}; nullopt when the name has no brackets or
// they do not hold plain decimal numbers.
std::optional<std::pair<std::string_view, std::vector<std::int64_t>>> SplitArrayName(std::string_view name)
{
    const std::size_t open = name.find('[');
    if (open == std::string_view::npos || open == 0)
        return std::nullopt;
    std::vector<std::int64_t> indices;
    std::size_t at = open;
    while (at < name.size()) {
        if (name[at] != '[')
            return std::nullopt;
        const std::size_t close = name.find(']', at);
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view digits = name.substr(at + 1, close - at - 1);
        std::int64_t index = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // from_chars stops quietly at the first character it cannot use, so the end is checked
        // too; otherwise "[2x]" would pass as 2.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        indices.push_back(index);
        at = close + 1;
    }
    return std::pair{name.substr(0, open), std::move(indices)};
}

}  // namespace

std::vector<std::string_view> SplitTextLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::vector<std::string> SplitFields(std::string_view line)
{
    line = line.substr(0, line.find(';'));
    std::vector<std::string> pieces;
    pieces.reserve(4);
    // "(" splits like ","; ")" and '"' vanish, which they do after trimming too.
    std::size_t start = 0;
    // Running i up to line.size() inclusive closes the last piece, so an empty line still gives
    // one empty piece, by which ParseMemberLines recognises blank lines. "m_offset, vector3(1, 2,
    // 3)" becomes m_offset, vector3, 1, 2 and 3.
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != ',' && line[i] != '(')
            continue;
        std::string& piece = pieces.emplace_back();
        piece.reserve(i - start);
        for (char c : line.substr(start, i - start))
            if (c != ')')
                piece.push_back(c);
        const std::string_view trimmed = TrimBlanks(piece);
        std::string clean;
        // Blanks are trimmed before the quotes go, so blanks just inside the quotes survive.
        // trimmed views piece itself, hence the separate buffer.
        if (trimmed.size() != piece.size() || trimmed.find('"') != std::string_view::npos) {
            for (char c : trimmed)
                if (c != '"')
                    clean.push_back(c);
            piece = std::move(clean);
        }
        start = i + 1;
    }
    return pieces;
}

std::optional<std::int64_t> ParseMemberInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars takes no sign of its own here, so "--1" and "-+1" stay errors.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // The range joins those of int32 and uint32: "-$80000000" and "4294967295" pass, "-2147483649"
    // does not. Within it the negation below cannot overflow.
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::uint32_t>::max();
    constexpr std::uint64_t kMaxNegative = std::uint64_t{1} << 31;
    if (negative ? magnitude > kMaxNegative : magnitude > kMaxPositive)
        return std::nullopt;
    return negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

std::optional<float> ParseMemberFloat(std::string_view text)
{
    std::string clean;
    if (!text.empty() && text.back() == 'f') {
        for (char c : text)
            if (c != 'f' && c != 'F')
                clean.push_back(c);
        text = clean;
    }
    // from_chars takes a minus sign but no plus, so one plus is dropped by hand; a second sign is
    // refused, otherwise "+-1" would read as -1.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return std::nullopt;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    // "1e39" is finite as a double but beyond float, so it is refused here, before the narrowing
    // conversion.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(value);
}

std::optional<bool> ParseMemberBool(std::string_view text)
{
    if (TVAsciiCaseEqual{}(text, "true"))
        return true;
    if (TVAsciiCaseEqual{}(text, "false"))
        return false;
    // The float form takes plain decimals, which leaves hexadecimal to the integer form: "$10"
    // fails as a float, then reads as 16 and gives true.
    if (auto number = ParseMemberFloat(text))
        return *number != 0.0f;
    if (auto number = ParseMemberInteger(text))
        return *number != 0;
    return std::nullopt;
}

std::size_t TVAsciiCaseHash::operator()(std::string_view text) const noexcept
{
    std::uint64_t h = 14695981039346656037ull;
    for (char c : text) {
        // Letters are folded exactly as in TVAsciiCaseEqual; names that compare equal must hash
        // equal or lookups would miss them. The unsigned cast stops bytes from 0x80 up being
        // sign-extended into the upper bits.
        h ^= static_cast<unsigned char>(LowerAscii(c));
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

bool TVAsciiCaseEqual::operator()(std::string_view a, std::string_view b) const noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

void TVMemberTable::Add(std::string name, std::unique_ptr<TVValue> cell)
{
    // Must run before name is moved from and before the entry is pushed, so that the size is its
    // coming position. try_emplace leaves an existing key alone, which keeps a repeated name
    // pointing at its first entry.
    m_index.try_emplace(name, m_entries.size());
    m_entries.push_back({std::move(name), std::move(cell)});
    // The groups hold views into the entry names, and growing m_entries can move those strings, so
    // they are rebuilt at the next lookup. References returned earlier by ArrayElements may dangle
    // from here on.
    m_arrays.clear();
    m_arraysBuilt = false;
}

TVValue* TVMemberTable::Find(std::string_view name) const
{
    const auto it = m_index.find(name);
    // The table keeps ownership. Each cell has its own allocation, so the pointer stays valid when
    // m_entries grows.
    return it != m_index.end() ? m_entries[it->second].cell.get() : nullptr;
}

const std::vector<TVMemberTable::ArrayElement>& TVMemberTable::ArrayElements(std::string_view base) const
{
    if (!m_arraysBuilt) {
        for (const Entry& entry : m_entries) {
            if (auto split = SplitArrayName(entry.name)) {
                auto& elements = m_arrays[std::string(split->first)];
                elements.push_back({entry.name, std::move(split->second)});
            }
        }
        m_arraysBuilt = true;
    }
    static const std::vector<ArrayElement> kNone;
    const auto it = m_arrays.find(base);
    return it != m_arrays.end() ? it->second : kNone;
}

namespace {

// Makes the cell of one line, or nothing (after a warning) when the value
// cannot be read. Pieces 2 and on are the values.
std::unique_ptr<TVValue> MakeCell(const std::vector<std::string>& pieces, std::string_view owner,
                                  TVEventRegistry* events, bool& warned)
{
    const std::string& name = pieces[0];
    const std::string& word = pieces[1];
    auto bad = [&](std::string_view value) {
        TVLog::WarningLine("AI member \"" + std::string(owner) + "." + name + "\" (" + word +
                           ") has no readable value: \"" + std::string(value) + "\"");
        warned = true;
        return nullptr;
    };

    const std::optional<TVValueKind> kind = ValueKindOfTypeWord(word);
    if (!kind) {
        TVLog::WarningLine("Unknown AI line type: " + word);
        warned = true;
        // Unlike an unreadable value, an unknown type word still gives a cell, so the name can be
        // found although it holds no value.
        return std::make_unique<TVValue>(TVValueKind::Empty, events);
    }
    auto cell = std::make_unique<TVValue>(*kind, events);
    const std::string& value = pieces[2];
    switch (*kind) {
    case TVValueKind::String:
        cell->SetString(value);
        break;
    case TVValueKind::F32: {
        const auto f = ParseMemberFloat(value);
        if (!f)
            return bad(value);
        cell->SetF32(*f);
        break;
    }
    case TVValueKind::U8:
    case TVValueKind::U16:
    case TVValueKind::U32:
    case TVValueKind::S8:
    case TVValueKind::S16:
    case TVValueKind::S32: {
        const auto i = ParseMemberInteger(value);
        if (!i)
            return bad(value);
        // ParseMemberInteger stays within -2^31 to 2^32 - 1, so one of the two setters takes the
        // number without loss: 3000000000 goes through SetU32, -5 through SetS32. The declared
        // width plays no part in this choice.
        if (*i > std::numeric_limits<std::int32_t>::max())
            cell->SetU32(static_cast<std::uint32_t>(*i));
        else
            cell->SetS32(static_cast<std::int32_t>(*i));
        break;
    }
    case TVValueKind::Bool: {
        const auto b = ParseMemberBool(value);
        if (!b)
            return bad(value);
        cell->SetBool(*b);
        break;
    }
    case TVValueKind::Vector3:
    case TVValueKind::Vector2: {
        const std::size_t n = *kind == TVValueKind::Vector3 ? 3 : 2;
        float c[3] = {0.0f, 0.0f, 0.0f};
        for (std::size_t i = 0; i < n; ++i) {
            // A missing component reads as empty text, which ParseMemberFloat refuses, so
            // "vector3(1, 2)" warns and gives no cell. Surplus pieces are ignored.
            const std::string_view text = 2 + i < pieces.size() ? std::string_view(pieces[2 + i]) : "";
            const auto f = ParseMemberFloat(text);
            if (!f)
                return bad(text);
            c[i] = *f;
        }
        if (n == 3)
            cell->SetVector3({c[0], c[1], c[2]});
        else
            cell->SetVector2({c[0], c[1]});
        break;
    }
    case TVValueKind::Empty:
    case TVValueKind::Name:
        break;
    }
    return cell;
}

}  // namespace

std::size_t ParseMemberLines(std::string_view text, TVMemberTable& table, std::string_view owner,
                             TVEventRegistry* events)
{
    std::size_t warnings = 0;
    ForEachLine(text, [&](std::string_view line) {
        std::vector<std::string> pieces = SplitFields(line);
        if (pieces.size() < 3) {
            // Blank and comment-only lines are common; a name without a value is
            // a mistake in the data worth one line.
            const bool empty = pieces.size() == 1 && pieces[0].empty();
            if (!empty) {
                TVLog::WarningLine("AI line of \"" + std::string(owner) + "\" has no value: \"" +
                                   std::string(TrimBlanks(line)) + "\"");
                ++warnings;
            }
            return;
        }
        bool warned = false;
        std::unique_ptr<TVValue> cell = MakeCell(pieces, owner, events, warned);
        if (warned)
            ++warnings;
        // MakeCell has finished with pieces[0] by now, so the name can be moved out. No cell means
        // an unreadable value, already counted above, and the member stays out of the table.
        if (cell)
            table.Add(std::move(pieces[0]), std::move(cell));
    });
    return warnings;
}

}  // namespace vt
