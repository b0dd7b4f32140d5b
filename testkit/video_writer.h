#pragma once
// Writers of the videos' timing, byte for byte as the video timing reads it:
// synthetic ".bik" files that hold the container header, the audio track
// tables and the frame offset table and no pictures, ".alt" timing files,
// the video object's record (type 41), and the records of what shows videos:
// the animated texture (type 3), the panel (type 27) and the picture
// texture (type 39).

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

inline constexpr std::uint32_t kVideoTypeId = 41;
inline constexpr std::uint32_t kAnimatedTextureTypeId = 3;
inline constexpr std::uint32_t kVideoSurfaceTypeId = 27;
inline constexpr std::uint32_t kPictureTextureTypeId = 39;

// An object inside a record: its type id and its record.
struct EmbeddedObject {
    std::uint32_t typeId = 0;
    std::vector<std::byte> record;
};

struct AnimatedTextureFields {
    std::string name;
    std::uint32_t textureFactor = 0xFFFFFFFF;  // A8R8G8B8
    // Videos (type 41), or for malformed-input tests anything else.
    std::vector<EmbeddedObject> videos;
    // For malformed-input tests: written instead of the true count.
    std::optional<std::uint32_t> countField;
};
// 4 bytes, the scrambled name, the texture factor, the video count and the
// (type id, record) entries.
std::vector<std::byte> AnimatedTextureRecord(const AnimatedTextureFields& texture);
// A video object as an entry of an animated texture.
EmbeddedObject VideoEntry(const VideoRecordFields& video);

struct VideoSurfaceFields {
    std::string name;
    std::string sourcePath;
    std::array<float, 3> position{0, 4, 0};
    std::array<float, 3> orientation{0, 0, 0};  // degrees
    float width = 1;
    float height = 1;
    std::int32_t renderLayer = 4;
    std::int32_t layerGroup = 4;
    std::uint8_t visible = 1;
};
// 4 bytes, the scrambled name and source path, position, orientation, width,
// height (f32), render layer, layer group (s32), the visible byte.
std::vector<std::byte> VideoSurfaceRecord(const VideoSurfaceFields& panel);

struct PictureTextureFields {
    std::string name;
    std::string format = "PNG";
    std::vector<std::byte> picture;
    // For malformed-input tests: a byte count other than the picture's.
    std::optional<std::uint32_t> claimedSize;
};
// 4 bytes, the scrambled name, the format word (u8 length), the byte count
// and the picture.
std::vector<std::byte> PictureTextureRecord(const PictureTextureFields& texture);

}  // namespace vt::testkit
