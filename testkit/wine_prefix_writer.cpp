/*
 * Writes a Wine prefix to disk: the drive_c folders, the dosdevices links and the three registry
 * files. WineRegistryWriter gathers keys with value lines that are already escaped, and its Text
 * turns them into the registry's text format. WinePrefixWriter fills a machine and a user registry
 * in its constructor, takes extra drives through MapDrive and touches the disk only in Write. A
 * value belongs to the key opened last, so the order of calls on a registry writer decides where
 * it lands.
 */
#include "testkit/wine_prefix_writer.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace vt::testkit {

namespace {

// Enough UTF-8 decoding for the writer's own inputs: well-formed text.
std::u16string ToUtf16(std::string_view text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        char32_t c = b;
        std::size_t length = 1;
        // The lead byte is tested from the longest sequence down, because a four-byte lead would
        // pass the other tests too. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
        if (b >= 0xF0)
            c = b & 0x07, length = 4;
        else if (b >= 0xE0)
            c = b & 0x0F, length = 3;
        else if (b >= 0xC0)
            c = b & 0x1F, length = 2;
        // The bounds test keeps a sequence cut off at the end of the text from reading past it;
        // the outer loop then ends, as i is at or beyond the size.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // Characters beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which gives
        // D83D and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 | (c >> 10));
            out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The format must take exactly one unsigned value. Results longer than 31 characters would be cut.
std::string Format(const char* format, unsigned value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Turns UTF-16 units into the ASCII escapes of Wine's registry text. The second argument lists the
// characters that need a backslash in the given context, such as quotes in values or brackets in
// key names; a backslash is escaped whether listed or not.
std::string EscapeUtf16(std::u16string_view text, std::string_view escape)
{
    // Indexed by the control character: position 10 holds 'n', so a line feed becomes \n. A dot
    // means there is no short form and an octal escape is used.
    static constexpr char escapes[33] = ".......abtnvfr.............e....";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool nextContinues = i + 1 < text.size();
        // Works on single units, so a surrogate pair comes out as two escapes. Without padding,
        // 0xE9 followed by "a" would be written \xe9a and read as one number; padded it is
        // \x00e9a.
        if (c > 127) {
            // A following hex digit would be read into the escape: pad to four.
            if (nextContinues && text[i + 1] < 128 && IsHexDigit(text[i + 1]))
                out += Format("\\x%04x", c);
            else
                out += Format("\\x%x", c);
            continue;
        }
        if (c < 32) {
            if (escapes[c] != '.')
                out += std::string("\\") + escapes[c];
            else if (nextContinues && text[i + 1] >= u'0' && text[i + 1] <= u'7')
                out += Format("\\%03o", c);
            else
                out += Format("\\%o", c);
            continue;
        }
        const char ascii = static_cast<char>(c);
        if (ascii == '\\' || escape.find(ascii) != std::string_view::npos)
            out += '\\';
        out += ascii;
    }
    return out;
}

// An empty name stands for the key's default value, which is written as an unquoted @ sign.
std::string ValuePrefix(std::string_view name)
{
    if (name.empty())
        return "@=";
    std::string prefix(1, '"');
    prefix += EscapeWineText(name, "\"\"");
    prefix += "\"=";
    return prefix;
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode keeps the line ends as they are in the text. A file that can't be opened also
    // leaves the stream failed, so the one test after the write catches both cases.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void Symlink(const std::filesystem::path& target, const std::filesystem::path& link)
{
    // Creating a link fails where one already exists, so the old one goes first; this lets Write
    // run again on the same root. An error in the removal is ignored here, and the creation throws
    // if the link is still in the way.
    std::error_code ec;
    std::filesystem::remove(link, ec);
    std::filesystem::create_directory_symlink(target, link);
}

}  // namespace

std::string EscapeWineText(std::string_view utf8, std::string_view escape)
{
    return EscapeUtf16(ToUtf16(utf8), escape);
}

// The root name begins with a backslash, since Link appends it directly to "\REGISTRY". An empty
// architecture leaves out the #arch line.
WineRegistryWriter::WineRegistryWriter(std::string rootName, std::string arch)
    : m_rootName(std::move(rootName)), m_arch(std::move(arch))
{
}

// Opens a key that takes the values added until the next call. Keys are not merged: the same path
// given twice makes two sections.
WineRegistryWriter& WineRegistryWriter::Key(std::string_view path)
{
    m_keys.push_back({std::string(path), false, {}});
    return *this;
}

// The reference points into the key list and is valid only until another key is added.
WineRegistryWriter::KeyText& WineRegistryWriter::Current()
{
    if (m_keys.empty())
        throw std::logic_error("a value needs a key first");
    return m_keys.back();
}

// The line has to bring its own line end, because Text joins the lines without a separator.
void WineRegistryWriter::AddValue(std::string line)
{
    Current().values.push_back(std::move(line));
}

WineRegistryWriter& WineRegistryWriter::String(std::string_view name, std::string_view value)
{
    AddValue(ValuePrefix(name) + "\"" + EscapeWineText(value, "\"\"") + "\"\n");
    return *this;
}

WineRegistryWriter& WineRegistryWriter::ExpandString(std::string_view name, std::string_view value)
{
    AddValue(ValuePrefix(name) + "str(2):\"" + EscapeWineText(value, "\"\"") + "\"\n");
    return *this;
}

WineRegistryWriter& WineRegistryWriter::MultiString(std::string_view name, const std::vector<std::string>& values)
{
    // Each string ends with its NUL; the list's final NUL is not written.
    std::u16string joined;
    // The NULs pass through the escaping as octal: "a" and "b" come out as a\0b\0, while a string
    // starting with a digit from 0 to 7 makes the NUL before it \000.
    for (const auto& value : values) {
        joined += ToUtf16(value);
        joined += u'\0';
    }
    AddValue(ValuePrefix(name) + "str(7):\"" + EscapeUtf16(joined, "\"\"") + "\"\n");
    return *this;
}

// Always eight lower-case hex digits, so 10 is written as dword:0000000a.
WineRegistryWriter& WineRegistryWriter::Dword(std::string_view name, std::uint32_t value)
{
    AddValue(ValuePrefix(name) + Format("dword:%08x\n", value));
    return *this;
}

WineRegistryWriter& WineRegistryWriter::Hex(std::string_view name, std::uint32_t type, std::span<const std::byte> data)
{
    std::string line = ValuePrefix(name);
    // Type 3, plain binary, has the short form; other types carry their number in hex, such as
    // hex(6) for a link.
    line += type == 3 ? std::string("hex:") : Format("hex(%x):", type);
    std::size_t count = line.size();
    for (std::size_t i = 0; i < data.size(); ++i) {
        line += Format("%02x", std::to_integer<unsigned>(data[i]));
        count += 2;
        if (i + 1 < data.size()) {
            line += ',';
            // The count is the column reached, with the name and type included on the first line.
            // A continued line starts at 2 for its indent and takes 25 bytes, as 2 + 25 * 3 = 77
            // is the first value above 76. Breaks come only after a comma, so the last byte is
            // never followed by one.
            if (++count > 76) {
                line += "\\\n  ";
                count = 2;
            }
        }
    }
    AddValue(line + "\n");
    return *this;
}

WineRegistryWriter& WineRegistryWriter::Link(std::string_view target)
{
    // Fetching the current key first means a call without a key throws before anything is added.
    // The flag makes Text write the #link line, which goes with the link value below.
    Current().link = true;
    std::u16string full = ToUtf16("\\REGISTRY" + m_rootName + "\\" + std::string(target));
    std::vector<std::byte> data;
    // The target is stored as UTF-16 with the low byte first and no closing NUL. It is an absolute
    // path, such as \REGISTRY\Machine\System\ControlSet001.
    for (char16_t unit : full) {
        data.push_back(static_cast<std::byte>(unit & 0xFF));
        data.push_back(static_cast<std::byte>(unit >> 8));
    }
    return Hex("SymbolicLinkValue", 6, data);
}

std::string WineRegistryWriter::Text() const
{
    std::string text = "WINE REGISTRY Version 2\n;; All keys relative to " + EscapeWineText(m_rootName, "") + "\n";
    if (!m_arch.empty())
        text += "\n#arch=" + m_arch + "\n";
    for (const auto& key : m_keys) {
        std::string path;
        std::string_view rest = key.path;
        // Each part of the path is escaped on its own and the parts are joined by a doubled
        // backslash, so Software\Wine becomes Software\\Wine. Escaping the brackets keeps a name
        // from closing the section header early. A leading backslash drops out, as no separator is
        // added while the path is empty.
        while (!rest.empty()) {
            auto end = rest.find('\\');
            if (!path.empty())
                path += "\\\\";
            path += EscapeWineText(rest.substr(0, end), "[]");
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        // The time stamps are constants, so the same keys and values give the same text on each
        // run.
        text += "\n[" + path + "] 1700000000\n#time=1d9e8c6a1b2c3d4\n";
        if (key.link)
            text += "#link\n";
        for (const auto& value : key.values)
            text += value;
    }
    return text;
}

// Both registries read m_options while they are constructed, so that member must be declared
// before them. The user's registry is rooted at the same SID that names the profile's key in the
// machine registry; the two have to agree for the profile to be matched to its user.
WinePrefixWriter::WinePrefixWriter(std::filesystem::path root, WinePrefixOptions options)
    : m_root(std::move(root)), m_options(std::move(options)), m_system("\\Machine", m_options.win64 ? "win64" : "win32"),
      m_user("\\User\\" + std::string(kUserSid), m_options.win64 ? "win64" : "win32")
{
    const std::string profile = "C:\\users\\" + m_options.user;
    m_system.Key("Software\\Microsoft\\Windows\\CurrentVersion")
        .String("CommonFilesDir", "C:\\Program Files\\Common Files")
        .String("ProgramFilesDir", "C:\\Program Files");
    if (m_options.win64) {
        // Adds to the CurrentVersion key opened above, so it has to come before the next Key call.
        m_system.String("ProgramFilesDir (x86)", "C:\\Program Files (x86)");
        m_system.Key("Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion")
            .String("ProgramFilesDir", "C:\\Program Files (x86)");
    }
    // Windows 10 reports 6.3 in the old value and the real numbers beside it.
    m_system.Key("Software\\Microsoft\\Windows NT\\CurrentVersion")
        .String("CurrentVersion", m_options.major >= 10 ? std::string("6.3")
                                                        : std::to_string(m_options.major) + "." +
                                                              std::to_string(m_options.minor));
    // Continues the Windows NT key. Version 10.0 gives the string 6.3 and the numbers 10 and 0;
    // version 6.1 gives the string 6.1 and no numbers.
    if (m_options.major >= 10)
        m_system.Dword("CurrentMajorVersionNumber", m_options.major).Dword("CurrentMinorVersionNumber", m_options.minor);
    m_system.Key("Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList")
        .ExpandString("ProgramData", "%SystemDrive%\\ProgramData")
        .ExpandString("Public", "%SystemDrive%\\users\\Public");
    m_system.Key("Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + std::string(kUserSid))
        .String("ProfileImagePath", profile);
    m_system.Key("System\\ControlSet001\\Control\\Session Manager\\Environment")
        .ExpandString("TEMP", "%SystemRoot%\\TEMP")
        .ExpandString("windir", "%SystemRoot%");
    // The environment values exist only under ControlSet001, so a reader that asks for
    // CurrentControlSet has to follow this link to find them.
    m_system.Key("System\\CurrentControlSet").Link("System\\ControlSet001");

    m_user.Key("Environment").ExpandString("TEMP", "%USERPROFILE%\\AppData\\Local\\Temp");
    // These two keys describe the same folders, first as finished paths and then with
    // %USERPROFILE% left for the reader to expand. Changing a folder means changing both.
    m_user.Key("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders")
        .String("AppData", profile + "\\AppData\\Roaming")
        .String("Personal", profile + "\\Documents");
    m_user.Key("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders")
        .ExpandString("AppData", "%USERPROFILE%\\AppData\\Roaming")
        .ExpandString("Personal", "%USERPROFILE%\\Documents");
}

// Only remembers the drive; the link is made by Write, so this must be called before it. Mapping c
// or z replaces the standard link, as the extra drives are linked last.
void WinePrefixWriter::MapDrive(char letter, const std::filesystem::path& target)
{
    m_drives.emplace_back(letter, target);
}

// The host's side of the "Personal" folder in the user registry; the two must name the same place.
std::filesystem::path WinePrefixWriter::DocumentsFolder() const
{
    return DriveC() / "users" / m_options.user / "Documents";
}

std::string WinePrefixWriter::ProgramFilesWindows() const
{
    return m_options.win64 ? "C:\\Program Files (x86)" : "C:\\Program Files";
}

// Has to choose the same folder as ProgramFilesWindows, which gives the Windows path for it.
std::filesystem::path WinePrefixWriter::ProgramFilesFolder() const
{
    return DriveC() / (m_options.win64 ? "Program Files (x86)" : "Program Files");
}

// Existing folders are kept and links and registry files replaced, so it can be repeated on one
// root. Failures are thrown and may leave the prefix partly written.
std::filesystem::path WinePrefixWriter::Write() const
{
    namespace fs = std::filesystem;
    fs::create_directories(DriveC() / "windows");
    fs::create_directories(DocumentsFolder());
    fs::create_directories(DriveC() / "users" / "Public");
    fs::create_directories(DriveC() / "ProgramData");
    fs::create_directories(DriveC() / "Program Files");
    if (m_options.win64)
        fs::create_directories(DriveC() / "Program Files (x86)");
    const fs::path dosdevices = m_root / "dosdevices";
    fs::create_directories(dosdevices);
    // The target is relative to the dosdevices folder, so the link still holds when the whole
    // prefix is moved.
    Symlink("../drive_c", dosdevices / "c:");
    Symlink("/", dosdevices / "z:");
    // Setting bit 0x20 lowers an ASCII letter: 'D' (0x44) becomes 'd' (0x64), and the link is
    // named d:.
    for (const auto& [letter, target] : m_drives)
        Symlink(target, dosdevices / (std::string(1, static_cast<char>(letter | 0x20)) + ":"));
    WriteText(m_root / "system.reg", m_system.Text());
    WriteText(m_root / "user.reg", m_user.Text());
    // The default user's registry has no keys, so this file holds just the header lines.
    WriteText(m_root / "userdef.reg", WineRegistryWriter("\\User\\.Default", m_options.win64 ? "win64" : "win32").Text());
    return m_root;
}

}  // namespace vt::testkit
