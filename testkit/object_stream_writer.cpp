/*
 * Builds object data in memory, in a binary form and a text form. The binary functions fill a
 * local stream writer and return its bytes, and larger records nest smaller ones by passing those
 * bytes on as a finished record. Whether the tag and type id come first depends on the function:
 * ObjectRecord and CommandBlockRecord add them, while the state variable and quality records are
 * returned bare for the caller to wrap. MemberLines gathers text instead, one line per call, and
 * its typed methods all end in Line.
 */
#include "testkit/object_stream_writer.h"

#include <charconv>
#include <stdexcept>

#include "core/file/game_file_header.h"
#include "core/file/game_strings.h"
#include "core/object/value.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kCommandBlockTypeId = 6;

std::string FloatText(float value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        throw std::invalid_argument("float not writable");
    return std::string(buffer, end);
}

// These characters separate or quote the parts of a line, so one inside a name or value would
// change how the line splits.
void RequireLineSafe(std::string_view text)
{
    if (text.find_first_of(",;()\"\r\n") != std::string_view::npos)
        throw std::invalid_argument("a member line cannot carry \"" + std::string(text) + "\"");
}

}  // namespace

void WriteGameFileHeader(TVStreamWriter& out, std::int32_t typeIdOrVersion)
{
    out.WriteBytes(kGameFileTag);
    out.WriteS32(typeIdOrVersion);
}

std::vector<std::byte> ObjectRecord(std::int32_t typeId, std::span<const std::byte> record)
{
    TVStreamWriter out;
    WriteGameFileHeader(out, typeId);
    out.WriteBytes(record);
    return out.Take();
}

std::vector<std::byte> ExternalObjectFile(std::int32_t version, std::string_view className,
                                          std::span<const std::byte> record)
{
    TVStreamWriter out;
    WriteGameFileHeader(out, version);
    WriteString(out, className);
    out.WriteBytes(record);
    return out.Take();
}

void WriteNoObject(TVStreamWriter& out)
{
    out.WriteU8(0);
}

// The empty string stands where WriteExternalObject puts its file name, so an empty name is what
// marks the object as following inline. The class name and record must come straight after it.
void WriteInlineObject(TVStreamWriter& out, std::string_view className, std::span<const std::byte> record)
{
    out.WriteU8(1);
    WriteString(out, "");
    WriteString(out, className);
    out.WriteBytes(record);
}

void WriteExternalObject(TVStreamWriter& out, std::string_view fileName)
{
    out.WriteU8(1);
    WriteString(out, fileName);
}

std::vector<std::byte> StateVariableRecord(std::string_view name, const TVValue& value)
{
    // Looked up before anything is written, so a value of a kind without a code throws and yields
    // no partial record.
    const auto code = TypeCodeOf(value.Kind());
    if (!code)
        throw std::invalid_argument("the value's kind has no stream type code");
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, name);
    out.WriteU32(*code);
    value.WriteValue(out);
    return out.Take();
}

// Stops after the type code, with no value bytes behind it.
std::vector<std::byte> StateVariableRecordWithCode(std::string_view name, std::uint32_t typeCode)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, name);
    out.WriteU32(typeCode);
    return out.Take();
}

std::vector<std::byte> CommandBlockRecord(std::string_view name, std::span<const std::string> lines)
{
    TVStreamWriter w;
    w.WriteU32(0);
    WriteCryptedString(w, name);
    w.WriteU32(static_cast<std::uint32_t>(lines.size()));
    for (const std::string& line : lines)
        WriteCryptedString(w, line);
    // Unlike the state variable and quality records, this one comes back with its header, so
    // passing it to ObjectRecord again would write the header twice.
    return ObjectRecord(kCommandBlockTypeId, w.Bytes());
}

// The count before each entry's pairs is that entry's own, and a zero word closes each pair, so a
// pair takes 12 bytes. An entry without pairs is still written, with a count of 0.
std::vector<std::byte> QualityRecord(std::string_view objectName, std::span<const QualityEntry> entries)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteString(out, objectName);
    out.WriteU32(0);
    out.WriteU32(static_cast<std::uint32_t>(entries.size()));
    for (const QualityEntry& entry : entries) {
        WriteString(out, entry.name);
        out.WriteU32(static_cast<std::uint32_t>(entry.pairs.size()));
        for (const auto& [level, value] : entry.pairs) {
            out.WriteS32(level);
            out.WriteS32(value);
            out.WriteU32(0);
        }
    }
    return out.Take();
}

// `values` brings its own leading separator, because the vector forms have none: Integer gives
// "count, s32, 5" for the type word "s32", while Vec3 gives "pos, vector3(1, 2, 3)".
MemberLines& MemberLines::Line(std::string_view name, std::string_view typeWord, std::string_view values)
{
    RequireLineSafe(name);
    m_text.append(name).append(", ").append(typeWord).append(values).append("\r\n");
    return *this;
}

MemberLines& MemberLines::String(std::string_view name, std::string_view value)
{
    // Checked here because Line checks only the name, and by then the value is already wrapped in
    // quotes that the check would refuse.
    RequireLineSafe(value);
    return Line(name, "string", ", \"" + std::string(value) + "\"");
}

MemberLines& MemberLines::F32(std::string_view name, float value)
{
    return Line(name, "f32", ", " + FloatText(value) + "f");
}

MemberLines& MemberLines::Integer(std::string_view name, std::string_view typeWord, std::int64_t value)
{
    return Line(name, typeWord, ", " + std::to_string(value));
}

MemberLines& MemberLines::Bool(std::string_view name, bool value)
{
    return Line(name, "bool", value ? ", true" : ", false");
}

MemberLines& MemberLines::Vec3(std::string_view name, const vt::Vector3& value)
{
    std::string values(1, '(');
    values.append(FloatText(value.x)).append(", ").append(FloatText(value.y)).append(", ");
    values.append(FloatText(value.z)).append(1, ')');
    return Line(name, "vector3", values);
}

MemberLines& MemberLines::Vec2(std::string_view name, const vt::Vector2& value)
{
    std::string values(1, '(');
    values.append(FloatText(value.x)).append(", ").append(FloatText(value.y)).append(1, ')');
    return Line(name, "vector2", values);
}

// Skips the character check but still adds the line break, so later lines start cleanly.
MemberLines& MemberLines::Raw(std::string_view line)
{
    m_text.append(line).append("\r\n");
    return *this;
}

// Returns a copy of the text without a terminating zero; lines added later do not show up in it.
std::vector<std::byte> MemberLines::Bytes() const
{
    const auto* data = reinterpret_cast<const std::byte*>(m_text.data());
    return {data, data + m_text.size()};
}

std::vector<std::byte> BinarizerLog(std::span<const std::string> names)
{
    TVStreamWriter out;
    out.WriteBytes(kGameFileTag);
    out.WriteU32(static_cast<std::uint32_t>(names.size()));
    for (const std::string& name : names)
        WriteString(out, name);
    return out.Take();
}

std::string SpecialLoaderText(std::span<const SpecialRule> rules)
{
    std::string text;
    for (const SpecialRule& rule : rules) {
        text += "file=" + rule.file + "\r\n";
        // An empty name leaves out the whole line, so such a rule has just its file and node
        // lines.
        if (!rule.name.empty())
            text += "name=" + rule.name + "\r\n";
        text += "node=" + rule.node + "\r\n";
    }
    return text;
}

}  // namespace vt::testkit
