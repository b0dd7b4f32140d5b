/*
 * Recognises a sound file by its tag and reads the version behind it, leaving the stream at the
 * caller's own data.
 */
#include "sound/project/sound_file_header.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vt::snd {

std::optional<std::int32_t> ReadSoundFileHeader(TVStream& stream)
{
    std::array<std::byte, 8> tag{};
    const std::size_t got = stream.ReadSome(tag);
    // A file shorter than the tag counts as a mismatch, not as an error.
    if (got != tag.size() || std::memcmp(tag.data(), kSoundFileTag.data(), tag.size()) != 0)
        return std::nullopt;
    return stream.ReadS32();
}

bool IsExternalValueVersion(std::int32_t version)
{
    constexpr std::array<std::int32_t, 5> kVersions = {4, 5, 6, 8, 14};
    return std::find(kVersions.begin(), kVersions.end(), version) != kVersions.end();
}

}  // namespace vt::snd
