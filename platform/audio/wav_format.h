#pragma once
// Reading the RIFF/WAVE header of a stream's file through its procedures.

#include <cstdint>
#include <optional>

#include "platform/audio/audio_types.h"

namespace vt::audio {

// The highest sample rate a stream may have; anything faster is not a sound
// file but a broken header.
inline constexpr std::uint32_t kMaxSourceRate = 384000;

struct WavFormat {
    std::uint32_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t bitsPerSample = 0;
    // Where the samples begin, from the start of the file.
    std::uint64_t dataStart = 0;
    // The samples' size in bytes, whole frames only, cut to what the file's
    // length says is there.
    std::uint64_t dataBytes = 0;

    std::uint32_t BytesPerFrame() const { return channels * (bitsPerSample / 8); }
};

struct WavParseResult {
    std::optional<WavFormat> format;
    ErrorCode error = ErrorCode::Ok;
};

// Accepts integer PCM of 8 or 16 bits with one or two channels at any rate up
// to kMaxSourceRate, in the plain or the extensible format chunk; chunks other
// than "fmt " and "data" are skipped. Seeks to 0 first (a file that cannot
// seek cannot be played) and leaves the file positioned at the data.
// Exceptions from the procedures reach the caller.
WavParseResult ParseWavHeader(UserFile& file);

}  // namespace vt::audio
