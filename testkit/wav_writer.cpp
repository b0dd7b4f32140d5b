/*
 * Builds PCM byte buffers, RIFF/WAVE files and IMA ADPCM samples in memory. WavBuilder appends
 * finished chunks to one buffer, and Build puts the RIFF header in front, so the order of calls is
 * the order in the file. EncodeAdpcm runs one Encoder per channel and records, beside the stored
 * bytes, the samples a decoder would rebuild from them.
 */
#include "testkit/wav_writer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/file/stream.h"

namespace vt::testkit {
namespace {

// The standard IMA ADPCM step sizes. A step index runs from 0 to 88 and must be clamped to that
// range before each lookup.
constexpr std::array<int, 89> kSteps = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the code without its sign bit: small differences (0 to 3) lower the step index by
// one, larger ones raise it by 2 to 8.
constexpr std::array<int, 8> kIndexMoves = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr std::uint32_t kPreambleFrames = 10;

// The running state of one channel. Each code depends on the state the codes before it left, so
// samples must be encoded in order and channels must not share an encoder.
struct Encoder {
    int predictor = 0;
    int index = 0;

    // Picks the code that comes nearest, then follows the decoder's step so
    // the two stay in the same state.
    std::uint8_t Encode(int sample, std::int16_t& decoded)
    {
        int step = kSteps[static_cast<std::size_t>(index)];
        int delta = sample - predictor;
        std::uint8_t code = 0;
        if (delta < 0) {
            code = 8;
            delta = -delta;
        }
        // The three bits stand for a step, half a step and a quarter step. From predictor 0 and
        // index 0 (step 7), sample 10 sets bit 4 and leaves 3, sets bit 2 (7 >> 1 is 3) and leaves
        // 0, which gives code 6.
        for (std::uint8_t bit = 4; bit != 0; bit >>= 1, step >>= 1) {
            if (delta >= step) {
                code |= bit;
                delta -= step;
            }
        }
        // The loop has shifted the step down, so it is read again for the decoder's arithmetic.
        step = kSteps[static_cast<std::size_t>(index)];
        // An eighth of the step is added whatever the code is. In the example above that is 0 + 7
        // + 3 = 10, so the predictor becomes 10 and the index moves from 0 to 6.
        int difference = (step >> 3) + ((code & 4) ? step : 0) + ((code & 2) ? step >> 1 : 0) +
                         ((code & 1) ? step >> 2 : 0);
        predictor = std::clamp((code & 8) ? predictor - difference : predictor + difference, -32768, 32767);
        index = std::clamp(index + kIndexMoves[code & 7], 0, 88);
        decoded = static_cast<std::int16_t>(predictor);
        return code;
    }
};

}  // namespace

std::vector<std::byte> Pcm16Bytes(std::span<const std::int16_t> samples)
{
    std::vector<std::byte> bytes(samples.size() * 2);
    // An empty vector or span may have a null data pointer, which memcpy must not be given even
    // for zero bytes.
    if (!bytes.empty())
        std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

std::vector<std::byte> Pcm8Bytes(std::span<const std::uint8_t> samples)
{
    std::vector<std::byte> bytes(samples.size());
    if (!bytes.empty())
        std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

std::vector<std::byte> WavFile(std::uint32_t channels, std::uint32_t sampleRate, std::uint32_t bitsPerSample,
                               std::span<const std::byte> data)
{
    return WavBuilder()
        .Format(1, static_cast<std::uint16_t>(channels), sampleRate, static_cast<std::uint16_t>(bitsPerSample))
        .Data(data)
        .Build();
}

// The block alignment counts at least one byte per channel, so 2 channels of 16 bits give 4 and 2
// channels of 4 bits give 2. A chunk size below 16 cuts the fields short through the final resize.
WavBuilder& WavBuilder::Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t sampleRate,
                               std::uint16_t bitsPerSample, std::uint32_t chunkSize, std::uint16_t subFormat)
{
    TVStreamWriter w;
    std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * std::max(1, bitsPerSample / 8));
    w.WriteU16(tag);
    w.WriteU16(channels);
    w.WriteU32(sampleRate);
    w.WriteU32(blockAlign * sampleRate);
    w.WriteU16(blockAlign);
    w.WriteU16(bitsPerSample);
    if (chunkSize > 16)
        w.WriteZeros(chunkSize - 16);
    auto body = w.Take();
    // The sub-format tag takes bytes 24 and 25 of the body, so it is written only when the chunk
    // has at least 26 bytes, whatever the format tag is.
    if (chunkSize >= 26)
        std::memcpy(body.data() + 24, &subFormat, 2);
    body.resize(chunkSize);
    return Chunk("fmt ", body);
}

// The id should have four characters: longer ones are cut, shorter ones are not padded. The size
// field leaves out the pad byte, so a 3-byte body is declared as 3 and takes 4 + 4 + 3 + 1 = 12
// bytes.
WavBuilder& WavBuilder::Chunk(std::string_view id, std::span<const std::byte> body)
{
    TVStreamWriter w;
    w.WriteBytes(id.substr(0, 4));
    w.WriteU32(static_cast<std::uint32_t>(body.size()));
    w.WriteBytes(body);
    if (body.size() % 2 != 0)
        w.WriteU8(0);
    auto bytes = w.Take();
    m_chunks.insert(m_chunks.end(), bytes.begin(), bytes.end());
    return *this;
}

WavBuilder& WavBuilder::Data(std::span<const std::byte> body, std::optional<std::uint32_t> declaredSize)
{
    // Kept as an index because Chunk may reallocate the buffer. The size field lies 4 bytes after
    // it, behind the id; overwriting it leaves the body and its pad byte as they are.
    std::size_t at = m_chunks.size();
    Chunk("data", body);
    if (declaredSize) {
        std::uint32_t size = *declaredSize;
        std::memcpy(m_chunks.data() + at + 4, &size, 4);
    }
    return *this;
}

std::vector<std::byte> WavBuilder::Build() const
{
    TVStreamWriter w;
    w.WriteBytes("RIFF");
    // The RIFF size covers the "WAVE" word and the chunks but not its own 8 bytes. A 16-byte
    // format chunk and 4 bytes of data make 24 + 12 + 4 = 40, in a file of 48 bytes.
    w.WriteU32(static_cast<std::uint32_t>(m_chunks.size() + 4));
    w.WriteBytes("WAVE");
    w.WriteBytes(m_chunks);
    return w.Take();
}

// Takes one or two channels, as there are two encoders. Samples that don't fill a whole frame at
// the end are ignored, and input shorter than the preamble still yields ten decoded frames.
AdpcmSample EncodeAdpcm(std::uint32_t channels, std::span<const std::int16_t> interleaved,
                        std::uint8_t firstStepIndex)
{
    AdpcmSample out;
    const std::size_t frames = interleaved.size() / channels;
    auto sampleAt = [&](std::size_t frame, std::uint32_t channel) -> std::int16_t {
        return frame < frames ? interleaved[frame * channels + channel] : 0;
    };

    std::array<Encoder, 2> encoders;
    for (std::uint32_t c = 0; c < channels; ++c) {
        // The preamble is stored as plain PCM, so coding goes on from its last frame, and the
        // header has to carry this same predictor for a decoder to start in step.
        encoders[c].predictor = sampleAt(kPreambleFrames - 1, c);
        encoders[c].index = std::min<int>(firstStepIndex, 88);
    }
    TVStreamWriter w;
    // The header adds up to 16 + (2 + 1 + 1) + (2 + 1 + 5) = 28 bytes. For one channel the second
    // predictor is that of an untouched encoder, 0.
    w.WriteZeros(16);
    w.WriteS16(static_cast<std::int16_t>(encoders[0].predictor));
    w.WriteU8(firstStepIndex);
    w.WriteZeros(1);
    w.WriteS16(static_cast<std::int16_t>(encoders[1].predictor));
    w.WriteU8(channels == 2 ? firstStepIndex : 0);
    w.WriteZeros(5);
    for (std::uint32_t f = 0; f < kPreambleFrames; ++f) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            w.WriteS16(sampleAt(f, c));
            out.decoded.push_back(sampleAt(f, c));
        }
    }
    if (channels == 2) {
        for (std::size_t f = kPreambleFrames; f < frames; ++f) {
            std::int16_t left, right;
            std::uint8_t high = encoders[0].Encode(sampleAt(f, 0), left);
            std::uint8_t low = encoders[1].Encode(sampleAt(f, 1), right);
            w.WriteU8(static_cast<std::uint8_t>(high << 4 | low));
            out.decoded.push_back(left);
            out.decoded.push_back(right);
        }
    } else {
        // Two samples go through the same encoder per byte. Thirteen samples leave three after the
        // preamble, so two bytes are written and 14 samples decoded, one more than came in.
        for (std::size_t f = kPreambleFrames; f < frames; f += 2) {
            std::int16_t first, second;
            std::uint8_t high = encoders[0].Encode(sampleAt(f, 0), first);
            std::uint8_t low = encoders[0].Encode(f + 1 < frames ? sampleAt(f + 1, 0) : sampleAt(f, 0), second);
            w.WriteU8(static_cast<std::uint8_t>(high << 4 | low));
            out.decoded.push_back(first);
            out.decoded.push_back(second);
        }
    }
    out.stored = w.Take();
    return out;
}

}  // namespace vt::testkit
