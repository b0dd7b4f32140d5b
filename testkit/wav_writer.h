#pragma once
// Sample data for tests and benchmarks: PCM bytes, WAV files (canonical or
// with any chunk layout), and IMA ADPCM in the sound banks' stored layout,
// made by an encoder of our own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vt::testkit {

std::vector<std::byte> Pcm16Bytes(std::span<const std::int16_t> samples);
std::vector<std::byte> Pcm8Bytes(std::span<const std::uint8_t> samples);

// The 44-byte header of integer PCM followed by `data`.
std::vector<std::byte> WavFile(std::uint32_t channels, std::uint32_t sampleRate, std::uint32_t bitsPerSample,
                               std::span<const std::byte> data);

// A RIFF/WAVE file of chunks in the order they are added.
class WavBuilder {
public:
    // The "fmt " chunk; a size above 16 pads it, and the extensible tag
    // (0xFFFE) gets its sub-format's tag written where a reader looks for it.
    WavBuilder& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t sampleRate,
                       std::uint16_t bitsPerSample, std::uint32_t chunkSize = 16, std::uint16_t subFormat = 1);
    // Any chunk; an odd size gets its pad byte.
    WavBuilder& Chunk(std::string_view id, std::span<const std::byte> body);
    // The "data" chunk, its size field as given or the body's size.
    WavBuilder& Data(std::span<const std::byte> body, std::optional<std::uint32_t> declaredSize = {});
    std::vector<std::byte> Build() const;

private:
    std::vector<std::byte> m_chunks;
};

struct AdpcmSample {
    // 28-byte block header, 20 bytes a channel of PCM preamble, code bytes.
    std::vector<std::byte> stored;
    // What a decoder gives: the preamble, then two samples per code byte,
    // interleaved for two channels.
    std::vector<std::int16_t> decoded;
};

// Encodes interleaved samples: the first ten frames go into the preamble (padded
// with silence), the rest into codes, high nibble first; for two channels each
// code byte holds one frame (left high, right low); for one channel an odd
// last sample is repeated to fill its byte.
AdpcmSample EncodeAdpcm(std::uint32_t channels, std::span<const std::int16_t> interleaved,
                        std::uint8_t firstStepIndex = 0);

}  // namespace vt::testkit
