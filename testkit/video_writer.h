#pragma once
// Writers of the videos' timing, byte for byte as the video timing reads it:
// synthetic ".bik" files that hold the container header, the audio track
// tables and the frame offset table and no pictures, ".alt" timing files,
// and the video object's record (type 41).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vt::testkit {

struct BinkVideo {
    std::array<char, 4> signature{'B', 'I', 'K', 'i'};
    std::uint32_t frameCount = 0;
    // Written at offset 8 instead of the frame count, which lies at 16.
    std::optional<std::uint32_t> frameCountField;
    std::uint32_t width = 4;
    std::uint32_t height = 4;
    std::uint32_t fpsNumerator = 15;
    std::uint32_t fpsDenominator = 1;
    std::uint32_t audioTracks = 0;
    // For malformed-input tests: written instead of the true track count.
    std::optional<std::uint32_t> audioTrackCountField;
    // 1-based; their frame offsets get bit 0.
    std::vector<std::uint32_t> keyframes;
    // For malformed-input tests: fewer offsets than frames.
    std::optional<std::uint32_t> offsetCount;
};

// The header, the video flags, the audio track count, 12 bytes per track and
// one u32 offset per frame (frames of 16 bytes, key frames with bit 0).
std::vector<std::byte> WriteBinkVideo(const BinkVideo& video);

struct AltTiming {
    std::uint32_t frameCount = 0;
    std::uint32_t fpsNumerator = 15;
    std::uint32_t fpsDenominator = 1;
    std::vector<std::uint32_t> keyframes;
    // For malformed-input tests: written instead of the true key frame count.
    std::optional<std::uint32_t> keyframeCountField;
};
std::vector<std::byte> WriteAltFile(const AltTiming& timing);

struct VideoRecordFields {
    std::string name;
    std::string fileName;
    std::uint8_t looping = 0;
    std::uint8_t flag1 = 0;
    std::uint8_t flag2 = 0;
    // When set, the marker byte is 1 and the object follows: its type id
    // and record.
    std::optional<std::pair<std::uint32_t, std::vector<std::byte>>> markerObject;
};
// 4 bytes, the scrambled name, 1 byte, the plain file name, the looping byte
// and two flag bytes, 4 bytes, the marker byte and the marker object.
std::vector<std::byte> VideoRecord(const VideoRecordFields& video);

}  // namespace vt::testkit
