#pragma once
// Writers of the game's object data, byte for byte as the class registry and
// the loader registry read them: object streams (the "ruv/b0-l" header with a
// type id, then the class's record), external object files (the header with a
// format version, then a class name and the record), object references inside
// records, game-state variables, command blocks, member property lines of
// behaviours, binarizer logs, special loader rules and the quality table.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/file/stream.h"
#include "core/math/math_vector.h"

namespace vt {
class TVValue;
}

namespace vt::testkit {

void WriteGameFileHeader(TVStreamWriter& out, std::int32_t typeIdOrVersion);

// An object stream: the header with the type id, then the record.
std::vector<std::byte> ObjectRecord(std::int32_t typeId, std::span<const std::byte> record);
// An external object file: the header with the version, the class name, the record.
std::vector<std::byte> ExternalObjectFile(std::int32_t version, std::string_view className,
                                          std::span<const std::byte> record);

// Object references inside a record: none, an object that follows inline, or
// an external file by name.
void WriteNoObject(TVStreamWriter& out);
void WriteInlineObject(TVStreamWriter& out, std::string_view className, std::span<const std::byte> record);
void WriteExternalObject(TVStreamWriter& out, std::string_view fileName);

// The record of a game-state variable (type id 40): 4 bytes, the scrambled
// name, the value's type code and the value.
std::vector<std::byte> StateVariableRecord(std::string_view name, const TVValue& value);
// A record whose type code has no value kind (the loader keeps no cell).
std::vector<std::byte> StateVariableRecordWithCode(std::string_view name, std::uint32_t typeCode);

// The record of a command block (type id 6): 4 bytes, the scrambled name, a
// u32 line count and the scrambled lines, behind the object stream header.
std::vector<std::byte> CommandBlockRecord(std::string_view name, std::span<const std::string> lines);

struct QualityEntry {
    std::string name;
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;  // (level, value)
};
// The record of a quality table (type id 65).
std::vector<std::byte> QualityRecord(std::string_view objectName, std::span<const QualityEntry> entries);

// Member property lines, one per call, in the forms the game's ".ai" files use.
// Names and values that the lines cannot carry (",", ";", "(", ")", '"' or a
// line break) are refused with std::invalid_argument.
class MemberLines {
public:
    MemberLines& String(std::string_view name, std::string_view value);
    MemberLines& F32(std::string_view name, float value);
    MemberLines& Integer(std::string_view name, std::string_view typeWord, std::int64_t value);
    MemberLines& Bool(std::string_view name, bool value);
    MemberLines& Vec3(std::string_view name, const vt::Vector3& value);
    MemberLines& Vec2(std::string_view name, const vt::Vector2& value);
    // A line as given, for malformed input.
    MemberLines& Raw(std::string_view line);

    const std::string& Text() const { return m_text; }
    std::vector<std::byte> Bytes() const;

private:
    MemberLines& Line(std::string_view name, std::string_view typeWord, std::string_view values);
    std::string m_text;
};

// A binarizer log: 8 header bytes, a u32 count, the resource names.
std::vector<std::byte> BinarizerLog(std::span<const std::string> names);

// Special loader rules: "file=", "name=" and "node=world,zone,node" lines.
struct SpecialRule {
    std::string file;
    std::string name;
    std::string node;  // "4,6,0"; written as given
};
std::string SpecialLoaderText(std::span<const SpecialRule> rules);

}  // namespace vt::testkit
