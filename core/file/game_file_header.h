#pragma once
// The header that begins the game's object streams and external object files:
// the 8-byte tag "ruv/b0-l" and a u32 that is the record's type id (object
// streams) or the file's format version (external geometry and sound files).

#include <cstdint>
#include <optional>
#include <string_view>

namespace vt {

class TVStream;

inline constexpr std::string_view kGameFileTag = "ruv/b0-l";

// Reads the tag and, when it matches, the u32 that follows, as the signed
// number the loaders compare. The 8 tag bytes are consumed in either case (a
// shorter stream is consumed whole). A wrong tag gives nullopt, so a file
// whose number reads as -1 is not mistaken for a bad signature. A stream that
// ends after a good tag throws TVStreamError like any short record.
std::optional<std::int32_t> ReadFileHeader(TVStream& stream);

}  // namespace vt
