/*
 * Reads Wine's text registry files into a hive of keys and values, and looks keys up in it.
 * LoadWineRegistry reads the file and ParseWineRegistry runs a Parser over the text, which calls
 * CreateKey and SetValue as it meets key and value lines. Strings are stored as UTF-16 bytes, as
 * in the registry itself, and turned into UTF-8 when read. Key lookups fold ASCII case and follow
 * symbolic links inside the hive. Problems go to the caller's list, and most cost only the line
 * they occur on.
 */
#include "platform/win/registry_hive.h"

#include <algorithm>
#include "platform/win/text_file.h"
#include "platform/win/utf16.h"

namespace vt::win {

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only A to Z are folded; the bytes of other letters must match exactly. FoldedKey folds the same
// way, so keys and values follow one rule.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// Empty components are dropped, so "\Software\\Wine\" gives "Software" and "Wine". The views point
// into path, whose text must outlive them.
std::vector<std::string_view> SplitKeyPath(std::string_view path)
{
    std::vector<std::string_view> components;
    while (!path.empty()) {
        auto end = path.find('\\');
        auto component = path.substr(0, end);
        if (!component.empty())
            components.push_back(component);
        path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
    }
    return components;
}

// Builds the map key for the first count components: "Software", "Wine" with count 1 gives
// "software". A count of 0 gives the empty string, under which the root key is stored.
std::string FoldedKey(const std::vector<std::string_view>& components, std::size_t count)
{
    std::string folded;
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0)
            folded += '\\';
        for (char c : components[i])
            folded += LowerAscii(c);
    }
    return folded;
}

std::u16string DataAsUtf16(const std::vector<std::byte>& data)
{
    std::u16string text;
    // Units are little-endian: the bytes 41 00 make U+0041. Reading stops at the first zero unit
    // or at the end of the data, so a missing terminator does no harm, and an odd last byte is
    // ignored.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        auto unit = static_cast<char16_t>(std::to_integer<unsigned>(data[i]) |
                                          (std::to_integer<unsigned>(data[i + 1]) << 8));
        if (unit == 0)
            break;
        text += unit;
    }
    return text;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The caller must have checked IsHexDigit first; other characters give meaningless values.
unsigned HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    return static_cast<unsigned>(LowerAscii(c) - 'a' + 10);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

void SkipSpaces(std::string_view& text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
}

// Reads an escaped string up to `end` (consumed), as Wine writes names and
// values: C escapes, \x with up to four hex digits, octal with up to three,
// and a backslash before any other character stands for that character. Raw
// bytes are UTF-8 where they form it, else Latin-1. nullopt without `end`.
std::optional<std::u16string> ReadEscaped(std::string_view& text, char end)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size() && text[i] != end) {
        if (text[i] != '\\') {
            std::size_t run = i;
            while (run < text.size() && text[run] != end && text[run] != '\\')
                ++run;
            // The whole run is converted at once, because a character of several UTF-8 bytes would
            // be lost if its bytes were converted one by one.
            out += Utf8ToUtf16(text.substr(i, run - i));
            i = run;
            continue;
        }
        ++i;
        // A backslash as the last character escapes nothing, and the end mark can no longer
        // follow.
        if (i >= text.size())
            return std::nullopt;
        const char c = text[i];
        switch (c) {
        case 'a': out += u'\a'; ++i; break;
        case 'b': out += u'\b'; ++i; break;
        case 'e': out += char16_t{0x1B}; ++i; break;
        case 'f': out += u'\f'; ++i; break;
        case 'n': out += u'\n'; ++i; break;
        case 'r': out += u'\r'; ++i; break;
        case 't': out += u'\t'; ++i; break;
        case 'v': out += u'\v'; ++i; break;
        case 'x': {
            ++i;
            unsigned value = 0;
            int digits = 0;
            // The digits are taken greedily: "\x41b" is the single unit 0x041B, not "A" and "b". A
            // fifth digit is ordinary text.
            while (digits < 4 && i < text.size() && IsHexDigit(text[i])) {
                value = value * 16 + HexValue(text[i]);
                ++i, ++digits;
            }
            // Without any digit, "\x" stands for the letter x, like a backslash before other plain
            // characters.
            if (digits == 0)
                out += u'x';
            else
                out += static_cast<char16_t>(value);
            break;
        }
        default:
            if (c >= '0' && c <= '7') {
                unsigned value = 0;
                int digits = 0;
                while (digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
                    // "\101" gives 1*64 + 0*8 + 1 = 65, the letter A. Three digits reach 511 at
                    // most, which fits one unit.
                    value = value * 8 + static_cast<unsigned>(text[i] - '0');
                    ++i, ++digits;
                }
                out += static_cast<char16_t>(value);
            } else {
                // An escaped end mark or backslash lands here and is consumed, so the loop
                // condition never sees it as the end of the string.
                out += Utf8ToUtf16(text.substr(i, 1));
                ++i;
            }
            break;
        }
    }
    if (i >= text.size())
        return std::nullopt;
    // The caller's view moves only on success; on nullopt it still stands at the start of the
    // string.
    text.remove_prefix(i + 1);
    return out;
}

std::vector<std::byte> Utf16Data(const std::u16string& text)
{
    std::vector<std::byte> data;
    // Room for the text and its closing zero unit, which registry strings carry in their data:
    // "AB" becomes 41 00 42 00 00 00.
    data.reserve((text.size() + 1) * 2);
    for (char16_t unit : text) {
        data.push_back(static_cast<std::byte>(unit & 0xFF));
        data.push_back(static_cast<std::byte>(unit >> 8));
    }
    data.push_back(std::byte{0});
    data.push_back(std::byte{0});
    return data;
}

// Parses in a single pass, line by line. m_key is the state between lines: the key named by the
// last header, which later value and "#link" lines apply to, or null when there is none. The
// Parser only borrows the text, the file name and the problem list, so these must outlive Run,
// which is meant to be called once because it uses up the text and gives the hive away.
class Parser {
public:
    Parser(std::string_view text, std::string_view fileName, std::vector<std::string>& problems)
        : m_text(text), m_fileName(fileName), m_problems(problems)
    {
    }

    std::optional<TVRegistryHive> Run()
    {
        std::string_view line;
        // A wrong first line is the only error that rejects the whole file.
        if (!NextLine(line) || line != "WINE REGISTRY Version 2") {
            m_problems.push_back(std::string(m_fileName) + ": not a Wine registry file");
            return std::nullopt;
        }
        while (NextLine(line)) {
            SkipSpaces(line);
            if (line.empty())
                continue;
            switch (line.front()) {
            case ';': ReadComment(line); break;
            case '#': ReadOption(line); break;
            case '[': ReadKey(line); break;
            case '@':
            case '"': ReadValue(line); break;
            default: Problem("unexpected text"); break;
            }
        }
        // A member is not moved by a plain return, so without std::move the whole hive would be
        // copied.
        return std::move(m_hive);
    }

private:
    bool NextLine(std::string_view& line)
    {
        if (m_text.empty())
            return false;
        auto end = m_text.find('\n');
        line = m_text.substr(0, end);
        m_text.remove_prefix(end == std::string_view::npos ? m_text.size() : end + 1);
        // Files with CR LF line ends parse the same as those with LF alone.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Continuation lines that ReadHexBytes fetches are counted too, so a problem in hex data
        // names the line it was found on, not the one where the value began.
        ++m_lineNumber;
        return true;
    }

    void Problem(std::string_view what)
    {
        m_problems.push_back(std::string(m_fileName) + ":" + std::to_string(m_lineNumber) + ": " +
                             std::string(what));
    }

    void ReadComment(std::string_view line)
    {
        constexpr std::string_view relative = ";; All keys relative to ";
        if (line.substr(0, relative.size()) != relative)
            return;
        line.remove_prefix(relative.size());
        std::string raw(line);
        raw += '\n';  // an end mark that no escape can swallow
        std::string_view rest = raw;
        if (auto name = ReadEscaped(rest, '\n'))
            m_hive.SetRootName(Utf16ToUtf8(*name));
    }

    void ReadOption(std::string_view line)
    {
        constexpr std::string_view arch = "#arch=";
        if (line.substr(0, arch.size()) == arch) {
            m_hive.SetArch(std::string(line.substr(arch.size())));
        } else if (line == "#link") {
            // The option applies to the key header above it; before the first key, or after a
            // broken header, it is ignored.
            if (m_key != nullptr)
                m_key->MarkLink();
        }
        // "#time=" and "#class=" carry nothing the program uses.
    }

    void ReadKey(std::string_view line)
    {
        line.remove_prefix(1);
        // Whatever follows the closing bracket is left unread.
        auto name = ReadEscaped(line, ']');
        if (!name) {
            Problem("key name without ']'");
            m_key = nullptr;  // its values would land in the wrong key
            return;
        }
        // A header that repeats an earlier path gets the same key back, so the values of both
        // sections end up together.
        m_key = &m_hive.CreateKey(Utf16ToUtf8(*name));
    }

    void ReadValue(std::string_view line)
    {
        if (m_key == nullptr) {
            Problem("value outside a key");
            return;
        }
        TVRegistryValue value;
        // '@' stands for the key's unnamed default value, so no name is read.
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else {
            line.remove_prefix(1);
            auto name = ReadEscaped(line, '"');
            if (!name) {
                Problem("value name without closing '\"'");
                return;
            }
            value.name = Utf16ToUtf8(*name);
        }
        SkipSpaces(line);
        if (line.empty() || line.front() != '=') {
            Problem("value without '='");
            return;
        }
        line.remove_prefix(1);
        SkipSpaces(line);
        // ReadData fills the local value only, so a line that fails leaves the key as it was, even
        // if some bytes had been read.
        if (!ReadData(line, value))
            return;
        m_key->SetValue(std::move(value));
    }

    bool ReadData(std::string_view line, TVRegistryValue& value)
    {
        struct StringForm {
            std::string_view prefix;
            std::uint32_t type;
        };
        // Each prefix takes in the opening quote, so ReadEscaped starts at the first character of
        // the text. No prefix is the start of another, so their order does not matter.
        static constexpr StringForm stringForms[] = {
            {"\"", registry_type::kString},
            {"str:\"", registry_type::kString},
            {"str(2):\"", registry_type::kExpandString},
            {"str(7):\"", registry_type::kMultiString},
        };
        for (const auto& form : stringForms) {
            if (line.substr(0, form.prefix.size()) != form.prefix)
                continue;
            line.remove_prefix(form.prefix.size());
            auto text = ReadEscaped(line, '"');
            if (!text) {
                Problem("string without closing '\"'");
                return false;
            }
            value.type = form.type;
            value.data = Utf16Data(*text);
            return true;
        }
        constexpr std::string_view dword = "dword:";
        if (line.substr(0, dword.size()) == dword) {
            line.remove_prefix(dword.size());
            std::uint32_t number = 0;
            std::size_t digits = 0;
            while (digits < line.size() && IsHexDigit(line[digits])) {
                number = number * 16 + HexValue(line[digits]);
                ++digits;
            }
            // With more than eight digits number has already wrapped around, so the digit count
            // decides and not the value.
            if (digits == 0 || digits > 8) {
                Problem("malformed dword");
                return false;
            }
            value.type = registry_type::kDword;
            // Stored low byte first, as AsDword expects for this type: "dword:0000001f" is 31 and
            // becomes 1f 00 00 00.
            for (int shift = 0; shift < 32; shift += 8)
                value.data.push_back(static_cast<std::byte>((number >> shift) & 0xFF));
            return true;
        }
        constexpr std::string_view hex = "hex:";
        constexpr std::string_view typedHex = "hex(";
        if (line.substr(0, hex.size()) == hex) {
            line.remove_prefix(hex.size());
            value.type = registry_type::kBinary;
        } else if (line.substr(0, typedHex.size()) == typedHex) {
            line.remove_prefix(typedHex.size());
            std::uint32_t type = 0;
            std::size_t digits = 0;
            while (digits < line.size() && IsHexDigit(line[digits])) {
                type = type * 16 + HexValue(line[digits]);
                ++digits;
            }
            line.remove_prefix(digits);
            // The type is itself a hex number of one to eight digits: "hex(7):" gives 7 and
            // "hex(10):" gives 16.
            if (digits == 0 || digits > 8 || line.substr(0, 2) != "):") {
                Problem("malformed hex type");
                return false;
            }
            line.remove_prefix(2);
            value.type = type;
        } else {
            Problem("unknown value form");
            return false;
        }
        return ReadHexBytes(line, value.data);
    }

    // Comma-separated bytes; a line that ends in a backslash continues on the next.
    bool ReadHexBytes(std::string_view line, std::vector<std::byte>& data)
    {
        // Each turn handles one physical line, and a lone backslash after the bytes leads to
        // another. An empty list is valid and leaves data empty.
        for (;;) {
            SkipSpaces(line);
            while (!line.empty() && IsHexDigit(line.front())) {
                unsigned byte = 0;
                std::size_t digits = 0;
                while (digits < line.size() && IsHexDigit(line[digits])) {
                    // The cap makes an overflow stick: once byte reaches 0x100 it stays there, and
                    // the test below rejects it. Without it "100000041" would wrap around in 32
                    // bits and pass as 0x41.
                    byte = std::min(byte * 16 + HexValue(line[digits]), 0x100u);
                    ++digits;
                }
                if (byte > 0xFF) {
                    Problem("hex byte out of range");
                    return false;
                }
                data.push_back(static_cast<std::byte>(byte));
                line.remove_prefix(digits);
                SkipSpaces(line);
                // The comma is optional, so both the last byte of a list and a comma just before
                // the continuation backslash are accepted.
                if (!line.empty() && line.front() == ',')
                    line.remove_prefix(1);
                SkipSpaces(line);
            }
            if (line.empty())
                return true;
            if (line != "\\") {
                Problem("malformed hex data");
                return false;
            }
            // NextLine moves the parser itself forward, so Run carries on after the last
            // continuation line and does not see these lines again.
            if (!NextLine(line)) {
                Problem("hex data continues past the end of the file");
                return false;
            }
        }
    }

    std::string_view m_text;
    std::string_view m_fileName;
    std::vector<std::string>& m_problems;
    TVRegistryHive m_hive;
    // Points into m_hive.
    TVRegistryKey* m_key = nullptr;
    std::size_t m_lineNumber = 0;
};

}  // namespace

std::optional<std::string> TVRegistryValue::AsString() const
{
    // Multi-strings are refused, since conversion stops at the first zero unit and would give only
    // their first part. Variables in an expandable string are left unexpanded.
    if (type != registry_type::kString && type != registry_type::kExpandString)
        return std::nullopt;
    return Utf16ToUtf8(DataAsUtf16(data));
}

std::optional<std::uint32_t> TVRegistryValue::AsDword() const
{
    // The size is checked before any byte is indexed, since a typed hex line can give the dword
    // type any number of bytes.
    if (data.size() != 4)
        return std::nullopt;
    auto b = [&](std::size_t i) { return std::to_integer<std::uint32_t>(data[i]); };
    if (type == registry_type::kDword)
        return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
    // Here the first byte is the highest: 00 00 00 1f gives 31.
    if (type == registry_type::kDwordBigEndian)
        return b(3) | (b(2) << 8) | (b(1) << 16) | (b(0) << 24);
    return std::nullopt;
}

const TVRegistryValue* TVRegistryKey::FindValue(std::string_view name) const
{
    // A plain scan is enough to find the one match, because SetValue keeps names unique under the
    // same comparison.
    for (const auto& value : m_values)
        if (EqualsIgnoringAsciiCase(value.name, name))
            return &value;
    return nullptr;
}

std::optional<std::string> TVRegistryKey::ReadString(std::string_view name) const
{
    const TVRegistryValue* value = FindValue(name);
    return value != nullptr ? value->AsString() : std::nullopt;
}

std::optional<std::uint32_t> TVRegistryKey::ReadDword(std::string_view name) const
{
    const TVRegistryValue* value = FindValue(name);
    return value != nullptr ? value->AsDword() : std::nullopt;
}

// A later value with the same name, in any ASCII case, replaces the earlier one in its place and
// brings its own spelling.
void TVRegistryKey::SetValue(TVRegistryValue value)
{
    for (auto& existing : m_values) {
        if (EqualsIgnoringAsciiCase(existing.name, value.name)) {
            existing = std::move(value);
            return;
        }
    }
    m_values.push_back(std::move(value));
}

TVRegistryKey& TVRegistryHive::CreateKey(std::string_view path)
{
    const auto components = SplitKeyPath(path);
    TVRegistryKey* key = nullptr;
    // Parents exist implicitly in Wine's files; make them real so that a
    // lookup of "Software\DORAZUD" finds what the file spells only below it.
    for (std::size_t count = 0; count <= components.size(); ++count) {
        // Starting at count 0 creates the root as well, so an empty path returns the root.
        // "Software\Wine" ensures three entries: "", "software" and "software\wine".
        std::string folded = FoldedKey(components, count);
        auto it = m_keys.find(folded);
        if (it == m_keys.end()) {
            // The spelling is kept from the first time a key is met; a later path that differs
            // only in case finds this entry and leaves it unchanged.
            std::string spelled;
            for (std::size_t i = 0; i < count; ++i) {
                if (i != 0)
                    spelled += '\\';
                spelled += components[i];
            }
            it = m_keys.emplace(std::move(folded), TVRegistryKey(std::move(spelled))).first;
        }
        key = &it->second;
    }
    return *key;
}

// Looks up the path as it stands, without following links.
const TVRegistryKey* TVRegistryHive::FindExact(const std::vector<std::string_view>& components) const
{
    auto it = m_keys.find(FoldedKey(components, components.size()));
    return it != m_keys.end() ? &it->second : nullptr;
}

std::optional<std::vector<std::string>> TVRegistryHive::LinkTarget(const TVRegistryKey& link) const
{
    const TVRegistryValue* value = link.FindValue("SymbolicLinkValue");
    if (value == nullptr || value->type != registry_type::kLink)
        return std::nullopt;
    std::string target = Utf16ToUtf8(DataAsUtf16(value->data));
    // "\REGISTRY\Machine\System\ControlSet001": only links into this hive resolve.
    std::string_view rest = target;
    constexpr std::string_view registryRoot = "\\REGISTRY";
    if (!StartsWithIgnoringAsciiCase(rest, registryRoot))
        return std::nullopt;
    rest.remove_prefix(registryRoot.size());
    // With the root name "\Machine", the example target loses "\REGISTRY" and then "\Machine",
    // which leaves "\System\ControlSet001" and so the components "System" and "ControlSet001". A
    // hive whose file gave no root name cannot resolve any link.
    if (m_rootName.empty() || !StartsWithIgnoringAsciiCase(rest, m_rootName))
        return std::nullopt;
    rest.remove_prefix(m_rootName.size());
    // The match must end at a component border, or "\Machine" would also accept
    // "\Machine2\System".
    if (!rest.empty() && rest.front() != '\\')
        return std::nullopt;
    // Returned as owned strings, because views would point into target, which ends with this
    // function.
    std::vector<std::string> components;
    for (auto component : SplitKeyPath(rest))
        components.emplace_back(component);
    return components;
}

// depth is the number of links followed so far: sixteen are allowed, and a seventeenth gives
// nullptr.
const TVRegistryKey* TVRegistryHive::FindKeyFollowingLinks(std::vector<std::string_view> components,
                                                           int depth) const
{
    // Windows stops resolving after a bounded number of links; so do we, which
    // also ends loops of links pointing at each other.
    if (depth > 16)
        return nullptr;
    // Any parent may be a link, so each prefix is tested from the top down, not just the full
    // path.
    for (std::size_t count = 1; count <= components.size(); ++count) {
        std::vector<std::string_view> prefix(components.begin(), components.begin() + static_cast<std::ptrdiff_t>(count));
        const TVRegistryKey* key = FindExact(prefix);
        if (key == nullptr)
            return nullptr;
        if (!key->IsLink())
            continue;
        auto target = LinkTarget(*key);
        // A link that leads out of this hive or is malformed makes the key count as not found.
        if (!target)
            return nullptr;
        // The target replaces the prefix and the remaining components follow: if
        // "System\CurrentControlSet" links to "System\ControlSet001", then
        // "System\CurrentControlSet\Services" becomes "System\ControlSet001\Services". The search
        // starts over from the top, since the new path may cross links too. The views into target
        // stay valid because target lives until the recursive call returns.
        std::vector<std::string_view> redirected(target->begin(), target->end());
        redirected.insert(redirected.end(), components.begin() + static_cast<std::ptrdiff_t>(count),
                          components.end());
        return FindKeyFollowingLinks(std::move(redirected), depth + 1);
    }
    // No component was a link, so the path can be taken literally. An empty path skips the loop
    // and asks for the root.
    return FindExact(components);
}

const TVRegistryKey* TVRegistryHive::FindKey(std::string_view path) const
{
    return FindKeyFollowingLinks(SplitKeyPath(path), 0);
}

std::optional<TVRegistryHive> ParseWineRegistry(std::string_view text, std::string_view fileName,
                                                std::vector<std::string>& problems)
{
    return Parser(text, fileName, problems).Run();
}

std::optional<TVRegistryHive> LoadWineRegistry(const std::filesystem::path& file,
                                               std::vector<std::string>& problems)
{
    auto text = ReadTextFile(file);
    if (!text) {
        problems.push_back(file.string() + ": cannot be read");
        return std::nullopt;
    }
    // Parse problems carry just the file name, as in "system.reg:12: malformed dword", while an
    // unreadable file is reported with its path as given.
    return ParseWineRegistry(*text, file.filename().string(), problems);
}

}  // namespace vt::win
