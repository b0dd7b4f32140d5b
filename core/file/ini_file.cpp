/*
 * Keeps an INI text as a list of classified lines, so comments, blank lines and lines it does not
 * understand survive an edit. Classify gives a line its kind and name, both on parsing and when
 * Write builds a new one, and the lookups rely on these. FindEntry serves reading, testing,
 * writing and deleting, so they agree on which of several equal keys counts. ParseIniInteger
 * stands apart and turns a value's text into a number.
 */
#include "core/file/ini_file.h"

#include <charconv>

#include "core/file/game_strings.h"

namespace vt {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string OneLine(std::string_view text)
{
    // A line break inside a key or value would split the entry into two lines when the text is
    // parsed again.
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r')
            c = ' ';
    return out;
}

}  // namespace

TVIniFile::Line TVIniFile::Classify(std::string text)
{
    Line line;
    std::string_view trimmed = Trim(text);
    if (!trimmed.empty() && trimmed.front() == '[') {
        auto close = trimmed.find(']');
        line.kind = Line::Kind::Section;
        // Text after the "]" is ignored, and without a "]" the rest of the line is the name: "[
        // Video ] x" gives "Video".
        line.name = Trim(trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    } else if (!trimmed.empty() && trimmed.front() != ';') {
        auto equals = trimmed.find('=');
        // A line without "=" or with nothing before it keeps the default kind; lookups pass over
        // it, but its text is kept.
        if (equals != std::string_view::npos) {
            auto name = Trim(trimmed.substr(0, equals));
            if (!name.empty()) {
                line.kind = Line::Kind::Entry;
                line.name = name;
            }
        }
    }
    // The trimmed views point into `text`, so it may be moved only after the name has been taken
    // from them.
    line.text = std::move(text);
    return line;
}

TVIniFile TVIniFile::Parse(std::string_view text)
{
    TVIniFile ini;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A final newline adds no empty line: "a\n\nb\n" gives three lines, the middle one empty.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ini.m_lines.push_back(Classify(std::string(line)));
    }
    return ini;
}

std::optional<std::size_t> TVIniFile::FindEntry(std::string_view section, std::string_view key) const
{
    // Lines before the first header belong to no section and are not found. When a section name
    // occurs again, its later parts are searched too, and the first matching key wins.
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Line::Kind::Section)
            inSection = EqualsIgnoreCaseAscii(line.name, section);
        else if (inSection && line.kind == Line::Kind::Entry && EqualsIgnoreCaseAscii(line.name, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> TVIniFile::Read(std::string_view section, std::string_view key) const
{
    auto index = FindEntry(section, key);
    if (!index)
        return std::nullopt;
    std::string_view text = m_lines[*index].text;
    // Cuts at the first "=" only, so "a=b=c" reads as "b=c".
    std::string_view value = Trim(Trim(text).substr(Trim(text).find('=') + 1));
    // Removes one matching pair of quotes and keeps the blanks inside it. The size test stops a
    // lone quote from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

bool TVIniFile::HasKey(std::string_view section, std::string_view key) const
{
    return FindEntry(section, key).has_value();
}

void TVIniFile::Write(std::string_view section, std::string_view key, std::string_view value)
{
    if (auto index = FindEntry(section, key)) {
        // The file's own spelling of the key stays.
        m_lines[*index] = Classify(m_lines[*index].name + "=" + OneLine(value));
        return;
    }
    std::string entry = OneLine(Trim(key)) + "=" + OneLine(value);
    // After the last non-blank line of the first section of that name, so that
    // a blank line before the next section stays where it was.
    std::optional<std::size_t> insertAt;
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Line::Kind::Section) {
            // The next header ends the search, whatever its name. With "[a]", "x=1", a blank line
            // and "[b]", insertAt goes from 1 to 2, and the new entry lands before the blank line.
            if (insertAt)
                break;
            inSection = EqualsIgnoreCaseAscii(line.name, section);
            if (inSection)
                insertAt = i + 1;
        } else if (inSection && !Trim(line.text).empty()) {
            insertAt = i + 1;
        }
    }
    if (insertAt) {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(*insertAt), Classify(std::move(entry)));
        return;
    }
    std::string header(1, '[');
    header += OneLine(Trim(section));
    header += ']';
    // No such section exists yet: the header goes in first, so that FindEntry sees the entry as
    // lying inside it.
    m_lines.push_back(Classify(std::move(header)));
    m_lines.push_back(Classify(std::move(entry)));
}

void TVIniFile::Delete(std::string_view section, std::string_view key)
{
    // Removes the first match only, so a later duplicate becomes the one that Read finds. The
    // section header stays even when its last entry goes.
    if (auto index = FindEntry(section, key))
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*index));
}

std::string TVIniFile::Text() const
{
    std::string text;
    for (const auto& line : m_lines) {
        text += line.text;
        // The last line gets a newline too, and a "\r" that Parse removed is not restored.
        text += '\n';
    }
    return text;
}

std::optional<long long> ParseIniInteger(std::string_view text)
{
    text = Trim(text);
    bool negative = false;
    // The sign comes before the base prefix, so "-0x10" is -16.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // Digits must follow the prefix: "0x" or "$" alone stays in base 10 and fails to convert.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // The end check refuses trailing text such as "12abc". A second sign fails as well, because
    // from_chars takes no minus for an unsigned type.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // The profile reader's integers are 32 bits wide; larger texts are not numbers.
    constexpr unsigned long long limit = 0x80000000ull;
    // Decimal text spans -2147483648 to 2147483647. Hexadecimal without a minus may use all 32
    // bits, so "$80000000" passes where "2147483648" does not.
    if (magnitude > (negative ? limit : limit - 1) && !(base == 16 && !negative && magnitude <= 0xFFFFFFFFull))
        return std::nullopt;
    long long value = static_cast<long long>(magnitude);
    if (base == 16 && magnitude > limit - 1)
        value -= 0x100000000ll;  // "$FFFFFFFF" is -1, as a 32-bit integer
    return negative ? -value : value;
}

}  // namespace vt
