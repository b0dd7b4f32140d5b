#include "core/file/game_file_header.h"

#include <array>
#include <cstring>

#include "core/file/stream.h"

namespace vt {

std::optional<std::int32_t> ReadFileHeader(TVStream& stream)
{
    static_assert(kGameFileTag.size() == 8);
    if (stream.Remaining() < kGameFileTag.size()) {
        stream.Skip(stream.Remaining());
        return std::nullopt;
    }
    const auto tag = stream.ReadView(kGameFileTag.size());
    // The tag holds no zero byte, so comparing all eight bytes is the same as
    // comparing the text up to the first zero byte.
    if (std::memcmp(tag.data(), kGameFileTag.data(), kGameFileTag.size()) != 0)
        return std::nullopt;
    return static_cast<std::int32_t>(stream.ReadU32());
}

}  // namespace vt
