#pragma once
// The header of the sound files (".snd" projects, sequences and the external
// files of sound values): the 8-byte tag "ruv/b0-l" and a u32 format version.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/file/stream.h"

namespace vt::snd {

inline constexpr std::string_view kSoundFileTag = "ruv/b0-l";
// The version of projects and sequences.
inline constexpr std::int32_t kSoundFileVersion = 4;

// The version after a matching tag; nullopt for another tag (the tag's bytes
// are consumed either way, as far as they go). A stream that ends after the
// tag throws TVStreamError.
std::optional<std::int32_t> ReadSoundFileHeader(TVStream& stream);

// The versions an external sound value file may have.
bool IsExternalValueVersion(std::int32_t version);

}  // namespace vt::snd
